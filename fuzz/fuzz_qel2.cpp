// QEL2.DAT as the game reads it. Any input the decoder accepts must encode
// back to exactly the same bytes; any it refuses must leave the tables alone.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvath;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto tables = std::make_unique<MasterTables>();
  tables->ChestTraps[20].TrapName = "見張り";
  tables->MazeCellFlags[kMazeLayerSize - 1] = 12345;
  try {
    DecodeMasterTables(bytes, *tables);
  } catch (const DataFileError&) {
    if (tables->ChestTraps[20].TrapName != "見張り" || tables->MazeCellFlags[kMazeLayerSize - 1] != 12345) {
      std::abort();
    }
    return 0;
  }
  if (EncodeMasterTables(*tables) != bytes) std::abort();
  return 0;
}
