// QEL1.DAT as the game reads it. Any input the decoder accepts must encode
// back to exactly the same bytes; any it refuses must leave the tables alone.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvath;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto tables = std::make_unique<PlayerTables>();
  tables->Roster[1].Name = "見張り";
  tables->GameVars[50] = 12345;
  try {
    DecodePlayerTables(bytes, *tables);
  } catch (const DataFileError&) {
    if (tables->Roster[1].Name != "見張り" || tables->GameVars[50] != 12345) std::abort();
    return 0;
  }
  if (EncodePlayerTables(*tables) != bytes) std::abort();
  return 0;
}
