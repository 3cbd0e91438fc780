// compile(decompile(files)) must give back the very bytes of any well-formed
// pair of data files, not only of files this project wrote.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <type_traits>

#include "core/codec.h"
#include "qeldata/commands.h"
#include "qeldata_test_util.h"

namespace quorvath::qeldata {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteText;

// Pieces of CP932 text, chosen for what tends to break a round trip.
const std::vector<std::string> kTextPieces = {
    "A",        "z",        "7",        " ",    "\"",   "\\",
    "#",        "=",        "\n",       "\t",   "\r",   std::string(1, '\0'),
    "\x1B",     "\x7F",
    "\x82\xA0",  // あ
    "\x8C\x95",  // 剣
    "\xB1",      // half-width katakana
    "\x81\x60",  // wave dash / full-width tilde
    "\x81\x5C",  // horizontal bar
    "\x81\x7C",  // full-width minus
    "\x81\xE0",  // ≒, and its NEC duplicate:
    "\x87\x90",
    "\x87\x40",              // circled one (NEC row 13)
    "\xED\x40", "\xFA\x5C",  // one IBM character under its NEC-selected and IBM codes
    "\xEE\xEF", "\xFA\x40",  // small roman one, both codes
    "\xF0\x40",              // user-defined area
    "\x80",     "\xA0",     "\xFD",     "\xFE", "\xFF",  // single bytes CP932 does not define
    "\x81\x7F", "\x85\x40", "\x81\x20",                  // lead bytes with a trail that is not one
};

class RandomFiller {
 public:
  explicit RandomFiller(std::uint32_t seed) : rng_(seed) {}

  template <class T>
  void operator()(const char* /*name*/, T& field) {
    if constexpr (std::is_same_v<T, Integer> || std::is_same_v<T, Long>) {
      field = Number<T>();
    } else if constexpr (std::is_same_v<T, DataString>) {
      field = DataString::FromCp932(Text());
    } else {
      for (auto& element : field) (*this)("", element);
    }
  }

  // Most records filled, some left blank so the sources leave them out.
  template <class Rec, std::size_t N>
  void Records(std::array<Rec, N>& table) {
    for (Rec& rec : table) {
      if (Pick(4) != 0) rec.Fields(*this);
    }
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  template <class T>
  T Number() {
    switch (Pick(10)) {
      case 0:
      case 1:
      case 2:
      case 3: return 0;
      case 4: return std::numeric_limits<T>::min();
      case 5: return std::numeric_limits<T>::max();
      case 6: return static_cast<T>(Pick(40) - 8);
      default:
        return std::uniform_int_distribution<T>(std::numeric_limits<T>::min(),
                                                std::numeric_limits<T>::max())(rng_);
    }
  }

  std::string Text() {
    std::string bytes;
    if (Pick(3) == 0) return bytes;
    const int pieces = 1 + Pick(Pick(20) == 0 ? 200 : 8);
    for (int i = 0; i < pieces; ++i)
      bytes += kTextPieces[static_cast<std::size_t>(Pick(static_cast<int>(kTextPieces.size())))];
    if (Pick(10) == 0) bytes += "\x82";  // a lead byte cut off by the end
    return bytes;
  }

  std::mt19937 rng_;
};

// Decompiles the files in `dat`, compiles the result, and returns the
// folder holding the compiled pair.
std::filesystem::path DecompileCompile(const TempDir& dir, std::string& log) {
  std::ostringstream out;
  std::ostringstream err;
  const int decompiled = RunQeldata({"decompile", (dir / "dat").string(), (dir / "src").string()}, out, err);
  const int compiled = RunQeldata({"compile", (dir / "src").string(), (dir / "again").string()}, out, err);
  log =
      "decompile " + std::to_string(decompiled) + ", compile " + std::to_string(compiled) + "\n" + err.str();
  return dir / "again";
}

std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "sizes " + std::to_string(a.size()) + " / " + std::to_string(b.size()) +
         ", first difference at byte " + std::to_string(i);
}

TEST(QeldataRoundTrip, RandomFilesComeBackByteForByte) {
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    RandomFiller fill(seed);
    auto player = std::make_unique<PlayerTables>();
    auto master = std::make_unique<MasterTables>();
    fill.Records(player->Roster);
    fill.Records(player->Monsters);
    fill.Records(player->Items);
    fill("GameVars", player->GameVars);
    fill.Records(master->Spells);
    fill.Records(master->ChestTraps);
    fill("EncounterTable", master->EncounterTable);
    fill("MazeWalls", master->MazeWalls);
    fill("MazeDoors", master->MazeDoors);
    fill("MazeCellFlags", master->MazeCellFlags);
    // Some floors all zero (their maps are left out), one with walls but
    // no doors or flags.
    for (int x = 0; x < kFloorSide; ++x) {
      for (int y = 0; y < kFloorSide; ++y) {
        master->WallsAt(0, x, y) = master->DoorsAt(0, x, y) = master->CellFlagsAt(0, x, y) = 0;
        master->DoorsAt(5, x, y) = master->CellFlagsAt(5, x, y) = 0;
        master->WallsAt(5, x, y) = static_cast<Integer>((x + y) % 16);
      }
    }

    TempDir dir;
    const std::string qel1 = EncodePlayerTables(*player);
    const std::string qel2 = EncodeMasterTables(*master);
    WriteText(dir / "dat" / "QEL1.DAT", qel1);
    WriteText(dir / "dat" / "QEL2.DAT", qel2);
    std::string log;
    const auto again = DecompileCompile(dir, log);
    const std::string back1 = ReadBytes(again / "QEL1.DAT");
    const std::string back2 = ReadBytes(again / "QEL2.DAT");
    EXPECT_TRUE(back1 == qel1) << "seed " << seed << ": QEL1.DAT " << FirstDifference(qel1, back1) << "\n"
                               << log;
    EXPECT_TRUE(back2 == qel2) << "seed " << seed << ": QEL2.DAT " << FirstDifference(qel2, back2) << "\n"
                               << log;
    EXPECT_FALSE(std::filesystem::exists(dir / "src" / "floors" / "floor00.txt")) << "seed " << seed;
  }
}

TEST(QeldataRoundTrip, ShippedContentComesBackByteForByte) {
  TempDir dir;
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunQeldata({"compile", QUORVATH_SOURCE_DIR "/data", (dir / "dat").string()}, out, err), kExitOk)
      << err.str();
  std::string log;
  const auto again = DecompileCompile(dir, log);
  for (const char* name : {"QEL1.DAT", "QEL2.DAT"}) {
    const std::string first = ReadBytes(dir / "dat" / name);
    const std::string second = ReadBytes(again / name);
    EXPECT_TRUE(first == second) << name << " " << FirstDifference(first, second) << "\n" << log;
  }
}

// Texts are written as plain strings wherever that is exact, so decompiled
// sources stay readable; only bytes a string cannot give back go to hex.
TEST(QeldataRoundTrip, TextsAreHexOnlyWhereAStringWouldChangeThem) {
  auto player = std::make_unique<PlayerTables>();
  auto master = std::make_unique<MasterTables>();
  player->Items[1].Code = 1;
  player->Items[1].Name =
      DataString::FromCp932("\x83\x8D\x83\x93\x83\x4F\x83\x5C\x81\x5B\x83\x68");  // ロングソード
  player->Items[2].Code = 2;
  player->Items[2].Name = DataString::FromCp932("\x87\x90");  // NEC code of ≒
  player->Items[3].Code = 3;
  player->Items[3].Name = DataString::FromCp932("a\"b\\c");
  TempDir dir;
  WriteSources(*player, *master, dir.Path());
  const std::string items = ReadBytes(dir / "items.toml");
  EXPECT_NE(items.find("Name = \"ロングソード\""), std::string::npos) << items;
  EXPECT_NE(items.find("Name = { cp932 = \"8790\" }"), std::string::npos) << items;
  EXPECT_NE(items.find("Name = \"a\\\"b\\\\c\""), std::string::npos) << items;
}

}  // namespace
}  // namespace quorvath::qeldata
