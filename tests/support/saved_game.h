#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/codec.h"
#include "core/file_io.h"
#include "core/game.h"

namespace quorvath::testing {

// Whether QEL1.DAT in `dir` is a whole player file holding exactly the
// player's side of `game`: the change made in memory was saved, all of it.
inline ::testing::AssertionResult SavedAsInMemory(const std::filesystem::path& dir, const Game& game) {
  const std::filesystem::path file = dir / "QEL1.DAT";
  if (!std::filesystem::exists(file)) return ::testing::AssertionFailure() << "QEL1.DAT was never written";
  const std::string bytes = ReadWholeFile(file);
  auto saved = std::make_unique<PlayerTables>();
  try {
    DecodePlayerTables(bytes, *saved);
  } catch (const DataFileError& e) {
    return ::testing::AssertionFailure() << "QEL1.DAT does not read back: " << e.what();
  }
  const std::string now = EncodePlayerTables(game);
  if (bytes == now) return ::testing::AssertionSuccess() << "QEL1.DAT holds the game as it is in memory";
  std::size_t at = 0;
  while (at < bytes.size() && at < now.size() && bytes[at] == now[at]) ++at;
  return ::testing::AssertionFailure()
         << "QEL1.DAT differs from the game in memory from byte " << at << " on (" << bytes.size()
         << " bytes saved, " << now.size() << " in memory)";
}

}  // namespace quorvath::testing
