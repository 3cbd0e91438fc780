#include "qeldata/checks.h"

#include <gtest/gtest.h>

#include <functional>

#include "qeldata_test_util.h"

namespace quorvath::qeldata {
namespace {

using testing::AnyHas;
using testing::Diagnose;
using testing::Joined;
using testing::MapRows;
using testing::TempDir;
using testing::WriteEmptySources;
using testing::WriteText;

// A 2x2 room at (5..6, 5..6), walled on both sides all round; `gap` may
// open one of its walls.
MapRows ClosedRoom(char gap = 0) {
  MapRows m;
  for (int i = 5; i <= 6; ++i) {
    m.Between(i, 5, 'n', gap != 0 && i == 5 ? gap : 0);
    m.Between(i, 6, 's');
    m.Between(5, i, 'w');
    m.Between(6, i, 'e');
  }
  return m;
}

// Twenty chest traps, one line each field: entry i's TrapKind is on line
// 5 * i - 1. `kind` gives each entry's kind.
std::string Traps(const std::function<int(int)>& kind) {
  std::string text;
  for (int i = 1; i <= 20; ++i) {
    text += "\n[[trap]]\nindex = " + std::to_string(i) + "\nTrapKind = " + std::to_string(kind(i)) +
            "\nTrapName = \"WANA\"\n";
  }
  return text;
}

struct Case {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;
  std::string expected;  // part of one problem line
};

std::vector<Case> Cases() {
  const std::string monster1 = "[[monster]]\nindex = 1\nMonsterNo = 1\nGroupDice = [2, 5, 0]\n";
  MapRows oneSided;
  for (const char side : {'n', 'e', 's', 'w'}) oneSided.Between(10, 10, side);
  for (const char side : {'n', 'e', 's', 'w'}) oneSided.Put(10, 10, side, ' ');
  MapRows badFlags;
  badFlags.Put(0, 0, 'n', '-');
  return {
      {"a closed room",
       {{"floors/floor02.txt", ClosedRoom().Text()}},
       "floors/floor02.txt:17: 4 open squares cannot be reached from (0,0): (5,5), (6,5), (5,6), (6,6)"},
      {"a square only its neighbours' walls shut off",
       {{"floors/floor09.txt", oneSided.Text()}},
       "floors/floor09.txt:32: 1 open square cannot be reached from (0,0): (10,10)"},
      {"a flag the game does not know",
       {{"floors/floor01.txt", badFlags.Text("", "= 1 1 0 0 4\n")}},
       "floors/floor01.txt:61: square (1,1): flags value 4 holds more than darkness (1) and teleport-proof "
       "(2)"},
      {"a trap kind out of range",
       {{"chest_traps.toml", Traps([](int i) { return i == 7 ? 25 : i; })}},
       "chest_traps.toml:34: trap 7: TrapKind is 25; it must be 1..20"},
      {"the kind nobody has then",
       {{"chest_traps.toml", Traps([](int i) { return i == 7 ? 25 : i; })}},
       "chest_traps.toml: no trap among entries 1..20 has TrapKind 7"},
      {"a trap kind twice",
       {{"chest_traps.toml", Traps([](int i) { return i == 9 ? 3 : i; })}},
       "chest_traps.toml:44: trap 9: TrapKind 3 is already trap 3"},
      {"a gap in the items",
       {{"items.toml", "[[item]]\nindex = 1\nCode = 1\n\n[[item]]\nindex = 4\nCode = 4\n"}},
       "items.toml:5: items 2..3 are missing, but item 4 is in use"},
      {"an item code that is not its index",
       {{"items.toml", "[[item]]\nindex = 1\nCode = 1\n\n[[item]]\nindex = 2\nName = \"X\"\nCode = 5\n"}},
       "items.toml:8: item 2: Code is 5; it must equal the index"},
      {"an encounter naming a missing monster",
       {{"monsters.toml", monster1 + "\n[[monster]]\nindex = 2\nName = \"NOBODY\"\n"},
        {"encounters.toml", "[[row]]\nindex = 5\ncolumns = [0, 1, 1, 1, 2, 0, 0]\n"}},
       "encounters.toml:3: row 5: group 2 is monster 2, which does not exist"},
      {"an encounter whose group can exceed nine",
       {{"monsters.toml", monster1},
        {"encounters.toml", "[[row]]\nindex = 5\ncolumns = [0, 1, 1, 1, 0, 0, 0]\n"}},
       "monsters.toml:4: monster 1: GroupDice 2d5+0 gives up to 10 in a group, more than 9 (encounter row "
       "5)"},
      {"a spell name in small letters",
       {{"spells.toml", "[[spell]]\nindex = 1\nName = \"halito\"\nSchool = 0\nSpellLevel = 1\n"}},
       "spells.toml:3: spell 1: Name 'halito' must be capital Latin letters A-Z only"},
      {"two spells in one slot",
       {{"spells.toml",
         "[[spell]]\nindex = 1\nName = \"AB\"\nSpellLevel = 2\nKnowSlot = 1\n\n"
         "[[spell]]\nindex = 2\nName = \"CD\"\nSpellLevel = 2\nKnowSlot = 1\n"}},
       "spells.toml:11: spell 2: School 0, level 2, slot 1 is already spell 1"},
      {"a spell slot SpellKnown has no room for",
       {{"spells.toml", "[[spell]]\nindex = 1\nName = \"AB\"\nSchool = 1\nSpellLevel = 9\nKnowSlot = 4\n"}},
       "spells.toml:6: spell 1: KnowSlot is 4; it must be 0..3"},
      {"a text whose bytes are not CP932",
       {{"items.toml", "[[item]]\nindex = 1\nCode = 1\nName = { cp932 = \"41FF\" }\n"}},
       "items.toml:4: item 1: Name holds bytes that are not CP932"},
  };
}

TEST(QeldataCheck, FindsTheFaultAndNamesItsFileAndLine) {
  for (const Case& c : Cases()) {
    TempDir dir;
    WriteEmptySources(dir.Path());
    for (const auto& [name, text] : c.files) WriteText(dir / name, text);
    const auto problems = Diagnose(dir.Path());
    EXPECT_TRUE(AnyHas(problems, (dir.Path() / c.expected).string())) << c.what << ":\n" << Joined(problems);
  }
}

// Doors, hidden doors included, are passable whatever their wall bit says.
TEST(QeldataCheck, DoorsAndHiddenDoorsOpenAClosedRoom) {
  for (const char door : {'D', 'd'}) {
    TempDir dir;
    WriteEmptySources(dir.Path());
    WriteText(dir / "floors" / "floor02.txt", ClosedRoom(door).Text());
    const auto problems = Diagnose(dir.Path());
    EXPECT_TRUE(problems.empty()) << "door '" << door << "':\n" << Joined(problems);
  }
}

TEST(QeldataCheck, ShippedContentHasNoProblems) {
  const auto problems = Diagnose(QUORVATH_SOURCE_DIR "/data");
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

}  // namespace
}  // namespace quorvath::qeldata
