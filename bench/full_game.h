#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "core/game.h"

namespace quorvath::bench {

// A game as large as a late save gets: every roster slot taken, every item,
// monster, spell and trap named in Japanese, every number non-zero. Built
// from a fixed seed, so every run measures the same bytes.
std::unique_ptr<Game> MakeFullGame(std::uint64_t seed = 20240601);

// The full game written once to a temp folder (QEL1.DAT through
// SaveGameData, QEL2.DAT through the master codec), shared by every
// benchmark and removed when the program ends.
struct FullGameFiles {
  std::unique_ptr<Game> game;  // DataDir points at the folder
  std::filesystem::path dir;
  std::uintmax_t playerBytes = 0;
  std::uintmax_t masterBytes = 0;
};
const FullGameFiles& SharedFullGameFiles();

}  // namespace quorvath::bench
