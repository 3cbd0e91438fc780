/*
 * Tests the content checker by writing small data sets into a scratch folder, running Diagnose on
 * it, and then looking for one expected problem line or for none. The helpers build the text of
 * each data file: floor maps through MapRows, chest traps, spells, an armoury of items 1..499, one
 * monster, encounter rows and floor events. Each helper lays its fields out line by line, so a
 * field lands on a line number that the expected `file:line` message can name. Every case starts
 * from WriteEmptySources and then writes only the files its fault needs. Event cases start from
 * EventWorld, which on its own gives no problems. Most expected texts are joined onto the folder
 * path, so a match also proves the problem names the right file.
 */
#include "qeldata/checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "core/ini.h"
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
  // The walls are laid with Between, so each one stands on both neighbouring squares and the four
  // squares (5..6, 5..6) are shut in from both sides.
  MapRows m;
  for (int i = 5; i <= 6; ++i) {
    // Only the north wall of (5,5) takes `gap`. With the default 0 the room stays sealed; with a
    // door character it opens onto the rest of the floor.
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

// One fault of the data set: the files to write, each as a path relative to the scratch folder
// with its full text.
struct Case {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;
  std::string expected;  // part of one problem line
};

// Each case gets its own fresh folder, so a fault in one case never shows in another.
std::vector<Case> Cases() {
  // GroupDice [2, 5, 0] is 2d5+0, which rolls 2..10 monsters. That is one more than the largest
  // group of nine, so the "group can exceed nine" case needs no change to it.
  const std::string monster1 = "[[monster]]\nindex = 1\nMonsterNo = 1\nGroupDice = [2, 5, 0]\n";
  MapRows oneSided;
  // Between walls every side of (10,10), on the square and on its neighbours alike.
  for (const char side : {'n', 'e', 's', 'w'}) oneSided.Between(10, 10, side);
  // Put then writes a blank over each of (10,10)'s own sides, so only the neighbours' walls keep
  // it shut. The checker must still count the square as unreachable.
  for (const char side : {'n', 'e', 's', 'w'}) oneSided.Put(10, 10, side, ' ');
  MapRows badFlags;
  // One wall is enough to make this a drawn floor. The second argument to Text carries a flags
  // line whose value 4 lies outside darkness (1) and teleport-proof (2), whose mask is 3.
  badFlags.Put(0, 0, 'n', '-');
  return {
      {"a closed room",
       {{"floors/floor02.txt", ClosedRoom().Text()}, {"events/floor02.toml", "floor = 2\n"}},
       "floors/floor02.txt:17: 4 open squares cannot be reached from (0,0): (5,5), (6,5), (5,6), (6,6)"},
      {"a square only its neighbours' walls shut off",
       {{"floors/floor09.txt", oneSided.Text()}, {"events/floor09.toml", "floor = 9\n"}},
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
       "monsters.toml:4: monster 1: GroupDice 2d5+0 gives 2..10 in a group; a group is 1..9 monsters"},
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
      {"a recipe line without its product",
       {{"recipes.txt", "# name\tlisted\tmaterials\tproduct\n1500\t0\t437 397\n"}},
       "recipes.txt: recipes.txt line 2: expected name<TAB>listed<TAB>materials<TAB>product"},
      {"a recipe that names a material twice",
       {{"recipes.txt", "1500\t0\t437 437\t448\n"}},
       "recipes.txt: recipe 1500 names a material twice"},
      {"a recipe whose name is not in the string table",
       {{"recipes.txt", "1499\t0\t437\t448\n"}},
       "recipes.txt: recipe 1499: strings.txt has no text 1499 (its name)"},
      {"a recipe listed twice",
       {{"recipes.txt", "1500\t0\t437\t448\n1500\t9\t397\t448\n"}},
       "recipes.txt: recipe 1500 is listed twice"},
  };
}

// Each case is written over empty sources in its own folder. The check passes if any problem line
// contains the expected text.
TEST(QeldataCheck, FindsTheFaultAndNamesItsFileAndLine) {
  for (const Case& c : Cases()) {
    TempDir dir;
    WriteEmptySources(dir.Path());
    // Paths such as "floors/floor02.txt" are relative, so joining them with `/` creates files
    // inside the scratch folder.
    for (const auto& [name, text] : c.files) WriteText(dir / name, text);
    const auto problems = Diagnose(dir.Path());
    // The expected text is joined onto the folder path, so it must begin with the file's relative
    // path. A message naming the right fault in another file does not match.
    EXPECT_TRUE(AnyHas(problems, (dir.Path() / c.expected).string())) << c.what << ":\n" << Joined(problems);
  }
}

// Doors, hidden doors included, are passable whatever their wall bit says.
TEST(QeldataCheck, DoorsAndHiddenDoorsOpenAClosedRoom) {
  // 'D' and 'd' each fill the one gap ClosedRoom allows, the north wall of (5,5). An empty problem
  // list shows that the four room squares then count as reachable from (0,0).
  for (const char door : {'D', 'd'}) {
    TempDir dir;
    WriteEmptySources(dir.Path());
    WriteText(dir / "floors" / "floor02.txt", ClosedRoom(door).Text());
    WriteText(dir / "events" / "floor02.toml", "floor = 2\n");
    const auto problems = Diagnose(dir.Path());
    EXPECT_TRUE(problems.empty()) << "door '" << door << "':\n" << Joined(problems);
  }
}

// The data folder of the source tree must pass every check. Any problem found there is printed
// line by line through Joined.
TEST(QeldataCheck, ShippedContentHasNoProblems) {
  const auto problems = Diagnose(QUORVATH_SOURCE_DIR "/data");
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// Two spells: entry 1 the chest spell, entry 2 a first-level mage spell whose
// fields are written one a line from line 12 on, in this order: SpellNo,
// SpellLevel, KnowSlot, Name, EffectType, Attribute, TargetKind, SpellFlags,
// EffectDice. `change` replaces fields of entry 2 by name.
std::string TwoSpells(const std::map<std::string, std::string>& change) {
  std::string text =
      "[[spell]]\nindex = 1\nSpellNo = 1\nSchool = 1\nSpellLevel = 2\nKnowSlot = 1\nName = \"DISBA\"\n"
      "EffectType = 18\n\n[[spell]]\nindex = 2\n";
  // A vector rather than the map fixes the order, so line numbers stay the same whatever `change`
  // holds. A key of `change` that is not in this list is never written.
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"SpellNo", "2"},     {"SpellLevel", "1"}, {"KnowSlot", "1"},
      {"Name", "\"GLAY\""}, {"EffectType", "2"}, {"Attribute", "2"},
      {"TargetKind", "1"},  {"SpellFlags", "5"}, {"EffectDice", "[2, 4, 0]"},
  };
  for (const auto& [name, value] : fields) {
    const auto it = change.find(name);
    // The replacement is written verbatim, so a string value must carry its own quotes, as
    // "\"DISBA\"" does.
    text += name + " = " + (it == change.end() ? value : it->second) + "\n";
  }
  return text;
}

// Chest traps whose kinds are all in order; `name` gives each entry's name
// (on line 5 * i).
std::string NamedTraps(const std::function<std::string(int)>& name) {
  std::string text;
  for (int i = 1; i <= 20; ++i) {
    text += "\n[[trap]]\nindex = " + std::to_string(i) + "\nTrapKind = " + std::to_string(i) +
            "\nTrapName = \"" + name(i) + "\"\n";
  }
  return text;
}

// Each fault writes a single file over empty sources. The expected line numbers follow the layouts
// of TwoSpells and NamedTraps.
TEST(QeldataCheck, SpellAndTrapFaultsNameTheirFileAndLine) {
  struct Fault {
    const char* what;
    std::string file;
    std::string text;
    std::string expected;  // part of one problem line
  };
  const std::vector<Fault> faults = {
      {"a spell name twice", "spells.toml", TwoSpells({{"Name", "\"DISBA\""}}),
       "spells.toml:15: spell 2: Name 'DISBA' is already spell 1"},
      {"a SpellNo twice", "spells.toml", TwoSpells({{"SpellNo", "1"}}),
       "spells.toml:12: spell 2: SpellNo 1 is already spell 1"},
      {"an effect code the game does not know", "spells.toml", TwoSpells({{"EffectType", "30"}}),
       "spells.toml:16: spell 2: EffectType 30 is no effect the game knows (1..29)"},
      {"no effect code at all", "spells.toml", TwoSpells({{"EffectType", "0"}}),
       "spells.toml:16: spell 2: EffectType 0 is no effect the game knows"},
      {"a heal aimed at a monster", "spells.toml", TwoSpells({{"EffectType", "7"}}),
       "spells.toml:18: spell 2: TargetKind is 1; EffectType 7 (healing) takes 4"},
      {"a target kind beyond the known ones", "spells.toml", TwoSpells({{"TargetKind", "6"}}),
       "spells.toml:18: spell 2: TargetKind is 6; EffectType 2 (damage) takes 1 or 2 or 3"},
      {"a shield that asks for a monster group", "spells.toml",
       TwoSpells({{"EffectType", "23"}, {"TargetKind", "2"}, {"EffectDice", "[0, 0, 0]"}}),
       "spells.toml:18: spell 2: TargetKind is 2; EffectType 23 (magic shield) takes 0"},
      {"a damage spell marked for camp", "spells.toml", TwoSpells({{"SpellFlags", "3"}}),
       "spells.toml:19: spell 2: SpellFlags has 2, but EffectType 2 (damage) does nothing in camp"},
      {"a drain marked for monsters", "spells.toml", TwoSpells({{"EffectType", "27"}}),
       "spells.toml:19: spell 2: SpellFlags has 4, but EffectType 27 (drain) does nothing on a monster's "
       "turn"},
      {"a flag bit nobody reads", "spells.toml", TwoSpells({{"SpellFlags", "13"}}),
       "spells.toml:19: spell 2: SpellFlags is 13; only 1 (battle), 2 (camp) and 4 (monsters) mean anything"},
      {"damage dice that roll nothing", "spells.toml", TwoSpells({{"EffectDice", "[0, 4, 0]"}}),
       "spells.toml:20: spell 2: EffectDice [0, 4, 0] roll nothing"},
      {"a camp protection of neither shield", "spells.toml",
       TwoSpells(
           {{"EffectType", "5"}, {"TargetKind", "0"}, {"SpellFlags", "3"}, {"EffectDice", "[4, 0, 0]"}}),
       "spells.toml:20: spell 2: a protection spell cast in camp gives 3 or 5, not 4"},
      {"an attribute outside the resistance tables", "spells.toml", TwoSpells({{"Attribute", "25"}}),
       "spells.toml:17: spell 2: Attribute 25 is outside the resistance tables (0..24)"},
      {"a second chest spell", "spells.toml",
       TwoSpells(
           {{"EffectType", "18"}, {"TargetKind", "0"}, {"SpellFlags", "0"}, {"EffectDice", "[0, 0, 0]"}}),
       "spells.toml:16: spell 2: spell 1 is already the chest spell"},
      {"no chest spell", "spells.toml",
       "[[spell]]\nindex = 2\nSpellNo = 2\nSpellLevel = 1\nKnowSlot = 1\nName = \"GLAY\"\nEffectType = 2\n"
       "Attribute = 2\nTargetKind = 1\nSpellFlags = 5\nEffectDice = [2, 4, 0]\n",
       "spells.toml: no spell has EffectType 18"},
      {"a spell in entry 0", "spells.toml", "[[spell]]\nindex = 0\nName = \"ZERO\"\n\n" + TwoSpells({}),
       "spells.toml:1: spell 0: entry 0 is the empty spell and must stay blank"},
      {"an empty spell-book cell", "spells.toml", TwoSpells({}),
       "spells.toml: spell-book cells without a spell among entries 1..54: mage level 1 slot 2, mage level 1 "
       "slot 3"},
      {"a spell the battle never looks at", "spells.toml",
       "[[spell]]\nindex = 55\nSpellNo = 55\nSpellLevel = 1\nKnowSlot = 2\nName = \"LATE\"\nEffectType = 6\n",
       "spells.toml: spell-book cells without a spell among entries 1..54: mage level 1 slot 1, mage level 1 "
       "slot 2"},
      {"a trap name twice", "chest_traps.toml", NamedTraps([](int i) {
         // Traps 2 and 12 get the same name, and every other trap gets a distinct name built from
         // its number. So the only duplicate is the one reported at trap 12's TrapName line.
         return i == 2 || i == 12 ? std::string("ドクバリ") : "ワナ" + std::to_string(i);
       }),
       "chest_traps.toml:60: trap 12: TrapName 'ドクバリ' is already trap 2"},
  };
  // Each fault gets a fresh folder and is matched against the problems by its file-prefixed text.
  for (const Fault& f : faults) {
    TempDir dir;
    WriteEmptySources(dir.Path());
    WriteText(dir / f.file, f.text);
    const auto problems = Diagnose(dir.Path());
    EXPECT_TRUE(AnyHas(problems, (dir.Path() / f.expected).string())) << f.what << ":\n" << Joined(problems);
  }
}

// A complete armoury of items 1..499, each item the game names of a kind fit
// for its use and everything else a weapon. Each entry takes seven lines, so
// item i's Kind is on line 7 * i; `edit` may rewrite an entry or drop it ("").
std::string Armoury(const std::function<std::string(int, const std::string&)>& edit) {
  // These items get the kinds their uses demand. Items 53..61 default to kind 128, and every other
  // item is kind 1. For example, item 57 is written as "Kind = 128", which is the text its fault
  // case replaces.
  const std::map<int, int> kinds = {{48, 12}, {49, 7},  {62, 11}, {63, 11},
                                    {159, 4}, {434, 8}, {435, 8}, {494, 3}};
  std::string text;
  for (int i = 1; i <= 499; ++i) {
    // Items 53..61 default to kind 128. Item 57, for instance, is reported as a key of fate that
    // must be 11 or 128.
    int kind = i >= 53 && i <= 61 ? 128 : 1;
    // A match in `kinds` overrides that default. For example, 159 becomes 4 and 494 becomes 3.
    if (const auto it = kinds.find(i); it != kinds.end()) kind = it->second;
    const std::string n = std::to_string(i);
    const std::string entry = "\n[[item]]\nindex = " + n + "\nCode = " + n + "\nName = \"I" + n +
                              "\"\nUnidentifiedName = \"U\"\nKind = " + std::to_string(kind) + "\n";
    // An empty std::function leaves every entry as built. An edit that returns "" drops the entry
    // and shifts all later line numbers up by seven, which is why the cases that drop an item
    // expect no line number.
    text += edit ? edit(i, entry) : entry;
  }
  return text;
}

// Rewrites the entry of item `target` only.
std::function<std::string(int, const std::string&)> OnItem(
    int target, std::function<std::string(const std::string&)> change) {
  // Both the target and the change are captured by value, so the returned function stays usable
  // after OnItem returns.
  return [target, change](int i, const std::string& entry) { return i == target ? change(entry) : entry; };
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // Only the first occurrence is replaced, and `from` must occur. If it does not, find gives npos
  // and std::string::replace throws std::out_of_range.
  return text.replace(text.find(from), from.size(), to);
}

TEST(QeldataCheck, ACompleteArmouryHasNoProblems) {
  TempDir dir;
  WriteEmptySources(dir.Path());
  // Armoury({}) passes an empty edit, so every entry is written as built. Items 1..499 with their
  // fitting kinds must yield no problem at all.
  WriteText(dir / "items.toml", Armoury({}));
  const auto problems = Diagnose(dir.Path());
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// Each fault edits one entry of the full armoury. Some also write a spells file for the UseSpell
// checks.
TEST(QeldataCheck, FindsTheArmourysFaults) {
  struct Fault {
    const char* what;
    std::function<std::string(int, const std::string&)> edit;
    std::string spells;    // spells.toml, when the fault needs one
    std::string expected;  // part of one problem line, after the folder
  };
  // Returning "" removes the item's whole entry from items.toml.
  const auto drop = [](const std::string&) { return std::string(); };
  const auto add = [](std::string line) {
    return [line](const std::string& entry) { return entry + line + "\n"; };
  };
  // Spell 1 (GLAY) has SpellFlags 5, so it works in battle. Spell 2 (DISBA) has no SpellFlags
  // line, so UseSpell 2 is reported as working neither in battle nor in camp. UseSpell 9 matches
  // no SpellNo at all.
  const std::string twoSpells =
      "[[spell]]\nindex = 1\nSpellNo = 1\nName = \"GLAY\"\nSpellLevel = 1\nKnowSlot = 1\nSpellFlags = 5\n\n"
      "[[spell]]\nindex = 2\nSpellNo = 2\nName = \"DISBA\"\nSchool = 1\nSpellLevel = 2\nKnowSlot = 1\n";
  // Item 218's Kind line is 7*218 = 1526 and item 159's is 1113. Items 446 and 499 are needed by
  // fusion recipes 1500 and 1547, so dropping either is reported without a line.
  const std::vector<Fault> faults = {
      {"a key of fate missing", OnItem(55, drop), "",
       "items.toml: item 55 does not exist, but the game needs it as a key of fate"},
      {"a key of fate that can be sold and dropped",
       OnItem(57, [](const std::string& e) { return Replaced(e, "Kind = 128", "Kind = 1"); }), "",
       "items.toml:399: item 57: Kind is 1, but as a key of fate it must be 11 or 128"},
      {"the stealing gauntlets worn as an accessory",
       OnItem(159, [](const std::string& e) { return Replaced(e, "Kind = 4", "Kind = 7"); }), "",
       "items.toml:1113: item 159: Kind is 7, but as the gauntlets that let a hidden member steal it must be "
       "4"},
      {"a recipe material missing", OnItem(446, drop), "",
       "items.toml: item 446 does not exist, but the game needs it as a material of fusion recipe 1500"},
      {"a recipe product missing", OnItem(499, drop), "",
       "items.toml: item 499 does not exist, but the game needs it as the product of fusion recipe 1547"},
      {"a VIP prize of a kind no shop counter lists",
       OnItem(218, [](const std::string& e) { return Replaced(e, "Kind = 1", "Kind = 11"); }), "",
       "items.toml:1526: item 218: Kind is 11, but as a VIP room prize it must be 1, 2, 3, 4, 5, 6, 7, 8, 9, "
       "10 "
       "or 12"},
      {"a VIP prize the shop never stocks", OnItem(8, add("ShopStock = -1")), "",
       "items.toml:57: item 8: ShopStock is -1: a VIP room prize left at the shop would never be on sale"},
      {"a broken item missing", OnItem(30, add("BrokenItem = 500")), "",
       "items.toml:211: item 30: BrokenItem 500 is not an item in use"},
      {"an item without a name",
       OnItem(300, [](const std::string& e) { return Replaced(e, "Name = \"I300\"\n", ""); }), "",
       "items.toml:2095: item 300: the item has no Name"},
      {"a power that does not exist", OnItem(77, add("PowerNo = 22")), "",
       "items.toml:540: item 77: PowerNo is 22; it must be 0 (none) or a power 1..21"},
      {"a use spell that is no spell", OnItem(40, add("UseSpell = 9")), twoSpells,
       "items.toml:281: item 40: UseSpell 9 is no spell's SpellNo"},
      {"a use spell that works nowhere", OnItem(40, add("UseSpell = 2")), twoSpells,
       "items.toml:281: item 40: UseSpell 2 is DISBA, which works neither in battle nor in camp"},
  };
  for (const Fault& f : faults) {
    TempDir dir;
    WriteEmptySources(dir.Path());
    WriteText(dir / "items.toml", Armoury(f.edit));
    // The spells file is written only for faults that give one. The others keep the empty spells
    // of WriteEmptySources.
    if (!f.spells.empty()) WriteText(dir / "spells.toml", f.spells);
    const auto problems = Diagnose(dir.Path());
    EXPECT_TRUE(AnyHas(problems, (dir.Path() / f.expected).string())) << f.what << ":\n" << Joined(problems);
  }
}

// One [[event]] of a floor file, five lines from its header on: x, y, kind
// and do (on one line, so every step's line is the do's line); `more` adds
// lines such as a facing or a `when` before the do.
std::string Ev(int x, int y, const std::string& kind, const std::string& steps,
               const std::string& more = "") {
  return "[[event]]\nx = " + std::to_string(x) + "\ny = " + std::to_string(y) + "\nkind = \"" + kind +
         "\"\n" + more + "do = [" + steps + "]\n";
}

// A floor file: `floor = N` on line 1, then the events.
std::string FloorEvents(int floor, const std::string& events) {
  return "floor = " + std::to_string(floor) + "\n" + events;
}

// An all-open floor with square (x, y) walled on its own four sides.
MapRows OpenWithRock(int x, int y) {
  // The blank rest of the floor stays open, and only this square's own four sides are walled.
  MapRows m;
  m.Put(x, y, 'n', '-');
  m.Put(x, y, 's', '-');
  m.Put(x, y, 'e', '|');
  m.Put(x, y, 'w', '|');
  return m;
}

using Files = std::vector<std::pair<std::string, std::string>>;

// Empty sources first, then the given files written over them by relative path.
void WriteFiles(const std::filesystem::path& dir, const Files& files) {
  WriteEmptySources(dir);
  for (const auto& [name, text] : files) WriteText(dir / name, text);
}

// Each fault writes its own map and events files. A floor with neither falls back to what
// WriteEmptySources leaves.
TEST(QeldataCheck, EventPlacesAndTheWalkNameTheirFileAndLine) {
  // A floor counts as drawn once it has a wall: one rock square in a corner.
  const std::string open = OpenWithRock(19, 19).Text();
  // (10,10): a text on its north wall, and a teleport for every other
  // facing; the square south of it is walled off, so the party can only
  // step in eastward, westward or southward, and is sent away at once.
  MapRows teleportFirst;
  // The wall on (10,10)'s north side is where the text facing north can be read.
  teleportFirst.Put(10, 10, 'n', '-');
  // This wall on the north side of (10,11) is the one that walls off the square south of (10,10),
  // as the comment above describes.
  teleportFirst.Put(10, 11, 'n', '-');
  // A bare trap step serves as the body of events whose content does not matter to the check.
  const std::string trap = "{ trap = true }";
  struct Fault {
    const char* what;
    Files files;
    std::string expected;  // part of one problem line
  };
  const std::vector<Fault> faults = {
      {"a stair down into rock",
       {{"floors/floor01.txt", open},
        {"floors/floor02.txt", OpenWithRock(3, 3).Text()},
        {"events/floor01.toml",
         FloorEvents(1, Ev(5, 5, "stairs-down", "{ stairs = \"down\", to = [2, 3, 3] }"))}},
       "events/floor01.toml:6: floor 1 (5,5) stairs-down: its target floor 2 (3,3) is solid rock"},
      {"an event behind walls",
       {{"floors/floor01.txt", ClosedRoom().Text()},
        {"events/floor01.toml", FloorEvents(1, Ev(6, 6, "trap", trap))}},
       "events/floor01.toml:2: floor 1 (6,6) trap: the party cannot reach the square from the start at floor "
       "1 "
       "(0,0)"},
      {"an event on a floor with no map",
       {{"floors/floor01.txt", open}, {"events/floor04.toml", FloorEvents(4, Ev(1, 1, "trap", trap))}},
       "events/floor04.toml:2: floor 4 (1,1) trap: floor 4 has no map, so the square is not there"},
      {"an event in rock",
       {{"floors/floor01.txt", OpenWithRock(8, 8).Text()},
        {"events/floor01.toml", FloorEvents(1, Ev(8, 8, "trap", trap))}},
       "events/floor01.toml:2: floor 1 (8,8) trap: the square is solid rock"},
      {"a signboard on an open side",
       {{"floors/floor01.txt", open},
        {"events/floor01.toml", FloorEvents(1, Ev(2, 2, "signboard", trap, "facing = 0\n"))}},
       "events/floor01.toml:2: floor 1 (2,2) signboard (facing north): it is read off the north side, which "
       "has "
       "no wall"},
      {"a facing the party never takes there",
       {{"floors/floor01.txt", teleportFirst.Text()},
        {"events/floor01.toml",
         FloorEvents(1, Ev(10, 10, "text", trap, "facing = 0\n") +
                            Ev(10, 10, "teleport", "{ teleport = [1, 0, 5] }", "facing = [1, 2, 3]\n"))}},
       "events/floor01.toml:2: floor 1 (10,10) text (facing north): the party reaches the square but never "
       "faces "
       "north there"},
      {"an event behind one without a `when`",
       {{"floors/floor01.txt", open},
        {"events/floor01.toml",
         FloorEvents(1, Ev(4, 4, "trap", trap) + Ev(4, 4, "text", trap, "facing = 2\n"))}},
       "events/floor01.toml:7: floor 1 (4,4) text (facing south): it never runs: the trap of line 2 comes "
       "first "
       "on this square and facing, and has no `when`"},
      {"a second aftermath on one square and facing",
       {{"floors/floor01.txt", open},
        {"events/floor01.toml", FloorEvents(1, Ev(4, 4, "boss", "{ battle = 670 }", "when = { flag = 3 }\n") +
                                                   "after = [{ trap = true }]\n" +
                                                   Ev(4, 4, "boss", "{ battle = 671 }", "facing = 1\n") +
                                                   "after = [{ spin = true }]\n")}},
       "events/floor01.toml:9: floor 1 (4,4) boss (facing east): its `after` never runs: the boss of line 2 "
       "has "
       "one for the same square and facing, and comes first"},
      {"a floor no way leads to",
       {{"floors/floor01.txt", open},
        {"floors/floor02.txt", open},
        {"floors/floor03.txt", open},
        {"events/floor01.toml",
         FloorEvents(1, Ev(5, 5, "stairs-down", "{ stairs = \"down\", to = [3, 1, 1] }"))},
        {"events/floor02.toml", "floor = 2\n"},
        {"events/floor03.toml", "floor = 3\n"}},
       "floors/floor02.txt:1: no stairs, gate, chute or teleport the party can reach from the start leads to "
       "floor 2"},
      {"a floor part its stair does not reach",
       {{"floors/floor01.txt", open},
        {"floors/floor02.txt", ClosedRoom().Text()},
        {"events/floor01.toml",
         FloorEvents(1, Ev(5, 5, "stairs-down", "{ stairs = \"down\", to = [2, 0, 0] }"))},
        {"events/floor02.toml", "floor = 2\n"}},
       "floors/floor02.txt:17: 4 open squares cannot be reached from (0,0): (5,5), (6,5), (5,6), (6,6)"},
      {"what the reader of the events refuses",
       {{"events/floor01.toml", FloorEvents(1, Ev(5, 5, "trap", trap, "facing = [0, 4]\n"))}},
       "events/floor01.toml:6: facing = 4 is outside 0..3"},
  };
  // The same loop as the other fault tables, with every file of a case written by WriteFiles.
  for (const Fault& f : faults) {
    TempDir dir;
    WriteFiles(dir.Path(), f.files);
    const auto problems = Diagnose(dir.Path());
    EXPECT_TRUE(AnyHas(problems, (dir.Path() / f.expected).string())) << f.what << ":\n" << Joined(problems);
  }
}

// A part walled off from the start is fine when a teleport, gate, chute or
// stair lands in it: the walk follows them as the party does.
TEST(QeldataCheck, ASealedPartReachedByATeleportIsReachable) {
  // Each way sends the party from (0,1), outside the sealed room, to (5,5) inside it. This
  // includes a teleport nested in the yes branch of an ask. The trap at (6,6) must then count as
  // reachable, so no problem is expected.
  for (const std::string way :
       {"{ teleport = [1, 5, 5] }", "{ ask = \"入る？\", yes = [{ teleport = [1, 5, 5] }] }",
        "{ chute = [1, 5, 5] }", "{ stairs = \"down\", to = [1, 5, 5] }"}) {
    TempDir dir;
    WriteFiles(dir.Path(), {{"floors/floor01.txt", ClosedRoom().Text()},
                            {"events/floor01.toml",
                             FloorEvents(1, Ev(0, 1, "event", way) + Ev(6, 6, "trap", "{ trap = true }"))}});
    const auto problems = Diagnose(dir.Path());
    EXPECT_TRUE(problems.empty()) << way << ":\n" << Joined(problems);
  }
}

// A teleport that always fires cannot be walked across: what lies only
// beyond it is out of reach. One behind a `when`, or behind an event with a
// `when` that may run instead, may leave the party where it is.
TEST(QeldataCheck, NobodyWalksOverATeleport) {
  // The corridor's north and south walls run from x 0 to 4, and its east and west ends are closed.
  MapRows corridor;  // row 3 from (0,3) to (4,3), walled all round
  for (int x = 0; x <= 4; ++x) {
    corridor.Between(x, 3, 'n');
    corridor.Between(x, 3, 's');
  }
  corridor.Between(4, 3, 'e');
  corridor.Between(0, 3, 'w');
  // The only way into the corridor is the north side of (0,3), so the party enters at x 0 and must
  // pass (2,3) to reach (3,3) and (4,3).
  corridor.Between(0, 3, 'n', ' ');  // the way in from the rest of the floor
  // The teleport target (9,9) lies outside the corridor, so the walk cannot continue beyond the
  // teleport square.
  const std::string teleport = "{ teleport = [1, 9, 9] }";
  const std::string flagged = "when = { flag = 3 }\n";
  // The flag says whether (3,3) and (4,3) are expected to be cut off. That holds only when the
  // teleport fires on every visit. A `when` on the teleport, or a conditional text placed first on
  // the square, may leave the party standing at (2,3).
  const std::vector<std::pair<std::string, bool>> squares = {
      {Ev(2, 3, "teleport", teleport), true},
      {Ev(2, 3, "teleport", teleport, flagged), false},
      {Ev(2, 3, "text", "{ texts = [1] }", flagged) + Ev(2, 3, "teleport", teleport), false},
  };
  for (const auto& [events, blocked] : squares) {
    TempDir dir;
    WriteFiles(dir.Path(),
               {{"floors/floor01.txt", corridor.Text()},
                {"events/floor01.toml", FloorEvents(1, events + Ev(9, 9, "event", "{ set_flag = 3 }"))}});
    const auto problems = Diagnose(dir.Path());
    // The expected text carries no folder, and EXPECT_EQ also checks that the problem is absent in
    // the two unblocked cases.
    EXPECT_EQ(AnyHas(problems, "2 open squares cannot be reached from (0,0): (3,3), (4,3)"), blocked)
        << events << Joined(problems);
  }
}

// While a drawn floor has no events file, its stairs and teleports are
// unknown: nothing is said about what lies beyond them, nor about the ways
// out that a written floor's file does not have yet.
TEST(QeldataCheck, ReachabilityWaitsForTheEventsOnTheWay) {
  // Floor 2 is a sealed room entered by stairs at (0,0), and it has no events file. Floor 3's trap
  // sits inside a sealed room, and no way leads to it.
  TempDir dir;
  WriteFiles(dir.Path(), {{"floors/floor01.txt", OpenWithRock(19, 19).Text()},
                          {"floors/floor02.txt", ClosedRoom().Text()},
                          {"floors/floor03.txt", ClosedRoom().Text()},
                          {"events/floor01.toml",
                           FloorEvents(1, Ev(5, 5, "stairs-down", "{ stairs = \"down\", to = [2, 0, 0] }"))},
                          {"events/floor03.toml", FloorEvents(3, Ev(6, 6, "trap", "{ trap = true }"))}});
  // The second Diagnose in the message runs only if the expectation fails, because gtest evaluates
  // the streamed message only on failure.
  EXPECT_TRUE(Diagnose(dir.Path()).empty()) << Joined(Diagnose(dir.Path()));
  // Floor 1's file alone, with no stairs yet, on a drawn maze of three floors.
  WriteText(dir / "events" / "floor01.toml", FloorEvents(1, Ev(2, 2, "trap", "{ trap = true }")));
  std::filesystem::remove(dir / "events" / "floor03.toml");
  EXPECT_TRUE(Diagnose(dir.Path()).empty()) << Joined(Diagnose(dir.Path()));
}

// One monster, each field on its own line from line 3 on, in this order:
// MonsterNo, Name, UnidentifiedName, GroupDice, HPDice, Agility, CommonItem,
// RareItem, BreathChance, Unknown5, ExtraAttack. `change` replaces fields by
// name; an empty value leaves the field out (a comment keeps the lines).
std::string OneMonster(const std::map<std::string, std::string>& change) {
  std::string text = "[[monster]]\nindex = 1\n";
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"MonsterNo", "1"},
      {"Name", "\"穴蔵鼠\""},
      {"UnidentifiedName", "\"小さな獣\""},
      {"GroupDice", "[1, 4, 1]"},
      {"HPDice", "[1, 8, 0]"},
      {"Agility", "7"},
      {"CommonItem", "1"},
      {"RareItem", "0"},
      {"BreathChance", "0"},
      {"Unknown5", "0"},
      {"ExtraAttack", "{ 2 = 10 }"},
  };
  for (const auto& [name, value] : fields) {
    const auto it = change.find(name);
    const std::string v = it == change.end() ? value : it->second;
    // An empty value writes a comment line instead of the field, so the lines of the following
    // fields do not move.
    text += v.empty() ? "# no " + name + "\n" : name + " = " + v + "\n";
  }
  return text;
}

// Random rows for every floor (row 20 f) and every event battle, all of
// monster 1; `change` replaces a row's columns, an empty text drops the row.
std::string AllEncounters(const std::map<int, std::string>& change) {
  // Rows are kept in a std::map, so they are written in ascending order whatever order they are
  // added in.
  std::map<int, std::string> rows;
  for (int floor = 1; floor <= 15; ++floor) {
    // Floor f's random row is numbered 20f: 20 for floor 1, up to 300 for floor 15. Column 1
    // repeats the number, column 2 holds the floor and column 3 names monster 1.
    const int no = 20 * floor;
    rows[no] = "[0, " + std::to_string(no) + ", " + std::to_string(floor) + ", 1, 0, 0, 0]";
  }
  std::vector<int> events = {1, 222, 638, 643, 661, 662, 663, 666, 667, 668, 669, 670, 671};
  for (int no = 673; no <= 687; ++no) events.push_back(no);
  // Event battle rows have floor 0 in column 2. Among them are 670 and 671, which the boss in
  // EventWorld rolls with `roll = 1`.
  for (const int no : events) rows[no] = "[0, " + std::to_string(no) + ", 0, 1, 0, 0, 0]";
  // A change overwrites a built row or adds a new one. For example, {40, ...41...} gives row 40 a
  // mismatched encounter number, and {46, ...} adds a row on floor 16.
  for (const auto& [no, columns] : change) rows[no] = columns;
  std::string text;
  for (const auto& [no, columns] : rows) {
    // An empty text leaves the row out. Dropping 140 removes floor 7's only random row.
    if (!columns.empty()) text += "[[row]]\nindex = " + std::to_string(no) + "\ncolumns = " + columns + "\n";
  }
  return text;
}

void WriteBestiary(const std::filesystem::path& dir, const std::string& monsters,
                   const std::string& encounters) {
  WriteEmptySources(dir);
  // The only item written is item 1, the CommonItem of OneMonster's defaults, so the monster's
  // loot refers to an item in use.
  WriteText(dir / "items.toml",
            "[[item]]\nindex = 1\nCode = 1\nName = \"傷薬\"\nUnidentifiedName = \"薬\"\n");
  WriteText(dir / "monsters.toml", monsters);
  WriteText(dir / "encounters.toml", encounters);
}

// Only the problems of the bestiary and the encounter table: the one-item
// armoury of the fixture lacks the items the game names, which is not
// what these tests look at.
std::vector<std::string> BestiaryProblems(const std::filesystem::path& dir) {
  // Only lines naming monsters.toml or encounters.toml are kept. Their paths carry the folder, so
  // the file name is matched as a substring.
  std::vector<std::string> lines;
  for (const std::string& line : Diagnose(dir)) {
    if (line.find("monsters.toml") != std::string::npos || line.find("encounters.toml") != std::string::npos)
      lines.push_back(line);
  }
  return lines;
}

TEST(QeldataCheck, AWholeBestiaryHasNoProblems) {
  TempDir dir;
  // The one default monster appears in every random and event row, and none of those lines may
  // report a problem.
  WriteBestiary(dir.Path(), OneMonster({}), AllEncounters({}));
  const auto problems = BestiaryProblems(dir.Path());
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(QeldataCheck, FindsTheBestiarysFaults) {
  struct Fault {
    const char* what;
    std::string monsters;
    std::string encounters;
    std::string expected;  // part of one problem line
  };
  // Every fault but the encounter ones uses the complete table, so only the monster's own fault
  // shows.
  const std::string fine = AllEncounters({});
  const std::vector<Fault> faults = {
      {"a group that can be empty", OneMonster({{"GroupDice", "[1, 4, -1]"}}), fine,
       "monsters.toml:6: monster 1: GroupDice 1d4-1 gives 0..3 in a group; a group is 1..9 monsters"},
      {"a group of ten", OneMonster({{"GroupDice", "[1, 10, 0]"}}), fine,
       "monsters.toml:6: monster 1: GroupDice 1d10+0 gives 1..10 in a group"},
      {"no group dice at all", OneMonster({{"GroupDice", ""}}), fine,
       "monster 1: GroupDice 0d0+0 gives 0..0 in a group"},
      {"hit-point dice of no sides", OneMonster({{"HPDice", "[2, 0, 0]"}}), fine,
       "monsters.toml:7: monster 1: HPDice 2d0+0 gives 0 hit points at worst"},
      {"faster than the rounds count", OneMonster({{"Agility", "51"}}), fine,
       "monsters.toml:8: monster 1: Agility (speed) is 51; it must be 1..50"},
      {"no speed at all", OneMonster({{"Agility", "0"}}), fine,
       "monsters.toml:8: monster 1: Agility (speed) is 0; it must be 1..50"},
      {"loot that is not in the armoury", OneMonster({{"CommonItem", "7"}}), fine,
       "monsters.toml:9: monster 1: CommonItem 7 is not an item in use"},
      {"rare loot beyond the table", OneMonster({{"RareItem", "600"}}), fine,
       "monsters.toml:10: monster 1: RareItem 600 is not an item in use"},
      {"no name", OneMonster({{"Name", ""}}), fine, "monster 1: the monster has no Name"},
      {"no name while unidentified", OneMonster({{"UnidentifiedName", ""}}), fine,
       "monster 1: the monster has no UnidentifiedName"},
      {"a name CP932 cannot store", OneMonster({{"Name", "\"竜\U0001F409\""}}), fine,
       "monsters.toml:4: monster 1: Name: '\U0001F409' (U+1F409) has no CP932 code"},
      {"a MonsterNo that is not its index", OneMonster({{"MonsterNo", "2"}}), fine,
       "monsters.toml:3: monster 1: MonsterNo is 2; it must equal the index"},
      {"a breath of no element", OneMonster({{"BreathChance", "20"}}), fine,
       "monsters.toml:12: monster 1: the monster breathes (BreathChance 20), but its breath attribute "
       "Unknown5 is "
       "0"},
      {"a chance above a hundred", OneMonster({{"ExtraAttack", "{ 8 = 120 }"}}), fine,
       "monsters.toml:13: monster 1: ExtraAttack[8] is 120; it is a percentage, 0..100"},
      {"a row read under another number", OneMonster({}), AllEncounters({{40, "[0, 41, 2, 1, 0, 0, 0]"}}),
       "row 40: the encounter number (column 1) is 41; it must equal the row's index"},
      {"a row of no monsters", OneMonster({}), AllEncounters({{45, "[0, 45, 2, 0, 0, 0, 0]"}}),
       "row 45: the row names no monster in groups 1..4"},
      {"a floor without encounters", OneMonster({}), AllEncounters({{140, ""}}),
       "encounters.toml: floor 7 has no random encounter rows"},
      {"a row beyond the floors", OneMonster({}), AllEncounters({{46, "[0, 46, 16, 1, 0, 0, 0]"}}),
       "row 46: the floor (column 2) is 16; it must be 0..15"},
  };
  for (const Fault& f : faults) {
    TempDir dir;
    WriteBestiary(dir.Path(), f.monsters, f.encounters);
    const auto problems = Diagnose(dir.Path());
    // The expected text here is matched without the folder prefix, since several messages name no
    // file.
    EXPECT_TRUE(AnyHas(problems, f.expected)) << f.what << ":\n" << Joined(problems);
  }
}

// The shipped QEL.ini shows a picture for a monster by its name: a monster
// renamed in the bestiary would silently lose its picture.
TEST(QeldataCheck, ShippedPicturesBelongToMonstersAndExist) {
  const std::filesystem::path data = QUORVATH_SOURCE_DIR "/data";
  std::vector<Problem> loadProblems;
  // The problems of loading are collected but not checked here. This test looks only at the
  // monster names and the pictures.
  const Content content = LoadSources(data, loadProblems);
  std::set<std::string> names;
  for (const Monster& m : content.Player->Monsters) {
    // Entries with MonsterNo 0 or below do not count as monsters, so their names cannot claim a
    // picture.
    if (m.MonsterNo > 0) names.insert(m.Name.Utf8());
  }
  const IniFile ini = IniFile::Load(data / "QEL.ini");
  const auto keys = ini.Keys("画像");
  // A non-empty 画像 section keeps the loop below from passing without checking anything.
  EXPECT_FALSE(keys.empty());
  for (const std::string& name : keys) {
    EXPECT_TRUE(names.count(name) == 1) << name << " is no monster of monsters.toml";
    // Each picture path in the ini is relative to the data folder.
    const std::string bytes = testing::ReadBytes(data / ini.Get("画像", name));
    // The first eight bytes must be the PNG file signature, so each file named must be a PNG
    // image.
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n") << name << ": " << ini.Get("画像", name);
  }
}

// Two floors of events that hold together, with the tables, texts and maps
// they name: floor 1's stairs down meet floor 2's stairs up, each floor has
// its signboard, the boss's battle rolls rows that exist, the flag it sets
// is the one it tests. A riddle and a text share a square: the riddle's
// `when` lets the text run. Flag 9 belongs to floor 3, which has no events
// yet, so nobody can tell whether it is set.
Files EventWorld() {
  // Floor 1 gets walls on the north sides of (5,5) and (9,9), where the riddle, the text and the
  // signboard facing north are read. Floor 2's wall at (6,6) serves its own signboard.
  MapRows floor1;
  floor1.Between(5, 5, 'n');
  floor1.Between(9, 9, 'n');
  MapRows floor2;
  floor2.Between(6, 6, 'n');
  const std::string events1 =
      "floor = 1\n"
      "[answers]\n"
      "sun = [\"カギ\", \"鍵\", \"ＫＥＹ\"]\n" +
      Ev(0, 0, "exit", "{ exit = true }", "facing = [0, 3]\n") +
      Ev(3, 3, "stairs-down", "{ stairs = \"down\", to = [2, 3, 3] }") +
      Ev(5, 5, "riddle",
         "{ riddle = \"sun\", texts = [360, 361], question = 362, right = [{ give = 53, text = 1078 }] }",
         "facing = 0\nwhen = { lacks = [53] }\n") +
      Ev(5, 5, "text", "{ texts = [400, 401] }", "facing = 0\n") +
      Ev(7, 7, "boss", "{ texts = [400] }, { battle = 670, roll = 1, music = 14 }",
         "when = { not_flag = 3, flag = 9, carries = [53] }\n") +
      "after = [{ take = 53 }, { set_flag = 3 }]\n" +
      Ev(9, 9, "signboard", "{ signboard = 1, item = 225, stock = 10 }", "facing = 0\n") +
      Ev(11, 11, "goal", "{ goal = 60 }");
  const std::string events2 =
      FloorEvents(2, Ev(3, 3, "stairs-up", "{ stairs = \"up\", to = [1, 3, 3] }") +
                         Ev(6, 6, "signboard", "{ signboard = 2, item = 180, stock = 100 }", "facing = 0\n"));
  // These strings.txt entries hold the texts the riddle and its reward name (360..362, 1078), and
  // 3068..3069. The story file holds 400 and 401, the texts the floor 1 events show.
  return {{"items.toml", Armoury({})},
          {"monsters.toml", OneMonster({})},
          {"encounters.toml", AllEncounters({})},
          {"strings.txt", "360\t一\n361\t二\n362\t答えは？\n1078\t正しい\n3068\t広告一\n3069\t広告二\n"},
          {"story/floor01.txt", "400\t門番\n401\t語る\n"},
          {"floors/floor01.txt", floor1.Text()},
          {"floors/floor02.txt", floor2.Text()},
          {"events/floor01.toml", events1},
          {"events/floor02.toml", events2}};
}

TEST(QeldataCheck, EventsThatHoldTogetherHaveNoProblems) {
  TempDir dir;
  // EventWorld on its own must be free of problems, so each fault in the next test shows only what
  // its overwritten files add.
  WriteFiles(dir.Path(), EventWorld());
  const auto problems = Diagnose(dir.Path());
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// Floor 1's file with one event at (2,2): its header on line 2 (where the
// problems of its `when` are told), the `when` (if any) on line 6, its steps
// on the line after.
std::string OneEvent(const std::string& steps, const std::string& when = "") {
  return FloorEvents(1, Ev(2, 2, "event", steps, when.empty() ? "" : "when = " + when + "\n"));
}

TEST(QeldataCheck, EventStepsNameWhatExists) {
  struct Fault {
    const char* what;
    Files files;           // written over EventWorld()
    std::string expected;  // part of one problem line
  };
  // The riddle gives item 53 on a right answer, and it uses the `sun` answers and texts 360 and
  // 362 that EventWorld provides.
  const std::string riddle = "{ riddle = \"sun\", texts = [360], question = 362, right = [{ give = 53 }] }";
  Files laterFloors;  // every floor written, as far as files go
  // Padding to two digits gives floor03..floor09 and then floor10..floor15. Each file holds only
  // its floor line, so every floor has an events file but no events.
  for (int f = 3; f <= 15; ++f) {
    laterFloors.push_back(
        {"events/floor" + std::string(f < 10 ? "0" : "") + std::to_string(f) + ".toml", FloorEvents(f, "")});
  }
  const std::vector<Fault> faults = {
      {"a text of a run that nobody wrote",
       {{"events/floor01.toml", OneEvent("{ texts = [400, 402] }")}},
       "events/floor01.toml:6: floor 1 (2,2) event: text 402 is in neither strings.txt nor story/*.txt"},
      {"the signboard's advertisement missing",
       {{"events/floor01.toml", OneEvent("{ signboard = 1, item = 225, stock = 10, also = [401] }")},
        {"strings.txt", "360\t一\n"}},
       "events/floor01.toml:6: floor 1 (2,2) event: text 3068 is in neither"},
      {"a line the game cannot show",
       {{"events/floor01.toml", OneEvent("{ say = \"竜\U0001F409\" }")}},
       "events/floor01.toml:6: floor 1 (2,2) event: '竜\U0001F409' has a character without a CP932 code"},
      {"an item beyond the armoury",
       {{"events/floor01.toml", OneEvent("{ give = 500 }")}},
       "events/floor01.toml:6: floor 1 (2,2) event: item 500 is not an item in use in items.toml"},
      {"a condition on an item without a name",
       {{"events/floor01.toml", OneEvent("{ texts = [400] }", "{ carries = [300] }")},
        {"items.toml",
         Armoury(OnItem(300, [](const std::string& e) { return Replaced(e, "Name = \"I300\"\n", ""); }))}},
       "events/floor01.toml:2: floor 1 (2,2) event: item 300 has no Name in items.toml"},
      {"a rolled battle past the rows written",
       {{"events/floor01.toml", OneEvent("{ battle = 670, roll = 2 }")}},
       "events/floor01.toml:6: floor 1 (2,2) event: battle group 672: encounters.toml has no row 672 naming "
       "a "
       "monster"},
      {"a battle on a floor's random list",
       {{"events/floor01.toml", OneEvent("{ battle = 20 }")}},
       "events/floor01.toml:6: floor 1 (2,2) event: battle group 20: encounter row 20 is on floor 1's random "
       "list; an event battle's row is on floor 0"},
      {"a group of the hidden meeting, which the engine rolls, without its row",
       {{"events/floor13.toml",
         "floor = 13\n[[event]]\nkind = \"hidden\"\ndo = [{ action = \"hidden_meeting\" }]\n"},
        {"encounters.toml", AllEncounters({{677, ""}})}},
       "events/floor13.toml:4: floor 13 hidden (any square): battle group 677: encounters.toml has no row "
       "677"},
      {"signboard goods the board cannot bring on sale",
       {{"items.toml", Armoury(OnItem(225, [](const std::string& e) { return e + "ShopStock = -11\n"; }))}},
       "items.toml:1576: item 225: ShopStock is -11: after the floor-1 signboard adds 10 the shop still "
       "would "
       "not sell it"},
      {"signboard goods no shop counter lists",
       {{"items.toml",
         Armoury(OnItem(180, [](const std::string& e) { return Replaced(e, "Kind = 1", "Kind = 11"); }))}},
       "items.toml:1260: item 180: Kind is 11, but as the goods of the floor-2 signboard it must be 1, 2,"},
      {"an answer written twice (its other written forms are welcome)",
       {{"events/floor01.toml",
         "floor = 1\n[answers]\nsun = [\"ｶｷﾞ\", \"カギ\", \"かぎ\", \"鍵\", \"カギ\"]\n" +
             Ev(5, 5, "riddle", riddle, "facing = 0\n")}},
       "events/floor01.toml:9: floor 1 (5,5) riddle (facing north): answers sun: 'カギ' is listed twice"},
      {"an answer nobody can type",
       {{"events/floor01.toml",
         "floor = 1\n[answers]\nsun = [\"\U0001F511\"]\n" + Ev(5, 5, "riddle", riddle)}},
       "events/floor01.toml:8: floor 1 (5,5) riddle: answers sun: '\U0001F511' has a character without a "
       "CP932 code"},
      {"a flag of the signboards",
       {{"events/floor01.toml", OneEvent("{ set_flag = 1 }")}},
       "events/floor01.toml:6: floor 1 (2,2) event: set_flag 1: flags 1 and 2 are"},
      {"a flag tested that nothing sets",
       {{"events/floor01.toml", OneEvent("{ texts = [400] }", "{ flag = 4 }")}},
       "events/floor01.toml:2: floor 1 (2,2) event: flag 4 is tested, but no event sets it"},
      {"a signboard on the wrong floor",
       {{"events/floor01.toml", OneEvent("{ signboard = 2, item = 180, stock = 100 }")}},
       "events/floor01.toml:6: floor 1 (2,2) event: signboard 2 belongs on floor 2"},
      {"a signboard twice",
       {{"events/floor02.toml",
         FloorEvents(2, Ev(3, 3, "stairs-up", "{ stairs = \"up\", to = [1, 3, 3] }") +
                            Ev(6, 6, "signboard", "{ signboard = 2, item = 180, stock = 100 }") +
                            Ev(7, 7, "signboard", "{ signboard = 2, item = 180, stock = 100 }"))}},
       "events/floor02.toml:16: floor 2 (7,7) signboard: signboard 2 is also floor 2 (6,6) signboard (line "
       "11)"},
      {"a signboard whose board before it is missing",
       {{"events/floor01.toml", OneEvent("{ texts = [400] }")}},
       "events/floor02.toml:12: floor 2 (6,6) signboard (facing north): signboard 2 is never read: no event "
       "has "
       "signboard 1"},
      {"stairs up that go down",
       {{"events/floor01.toml", OneEvent("{ stairs = \"up\", to = [2, 9, 9] }")}},
       "events/floor01.toml:6: floor 1 (2,2) event: the stairs up to floor 2 (9,9) lead down"},
      {"the two ends of a staircase that do not meet",
       {{"events/floor02.toml",
         FloorEvents(2, Ev(3, 3, "stairs-up", "{ stairs = \"up\", to = [1, 4, 3] }"))}},
       "events/floor01.toml:14: floor 1 (3,3) stairs-down: the stairs down to floor 2 (3,3) land on stairs "
       "that "
       "lead to floor 1 (4,3), not back here"},
      {"an altar of an item that ends nothing",
       {{"events/floor01.toml", OneEvent("{ goal = 62 }")}},
       "events/floor01.toml:6: floor 1 (2,2) event: goal 62: the quest ends with item 60 or 61"},
      {"an aftermath without a battle",
       {{"events/floor01.toml", OneEvent("{ texts = [400] }") + "after = [{ give = 53 }]\n"}},
       "events/floor01.toml:2: after runs once the event's battle is won, but do has no battle"},
      {"the texts the engine shows of its own, once every floor is written", laterFloors,
       "events/floor01.toml: the maze's events show texts 600, 655, 656"},
      {"a story text that strings.txt has",
       {{"story/floor01.txt", "400\t門番\n3068\t広告\n"}},
       "story/floor01.txt:2: text 3068 is already in strings.txt (line 5)"},
      {"a story line without its tab",
       {{"story/floor02.txt", "# floor 2\n500 門\n"}},
       "story/floor02.txt:2: expected id<TAB>text"},
      {"a story line too wide for the message box",
       {{"story/floor01.txt",
         "400\t門番\n401\t一二三四五六七八九十\\n一二三四五六七八九十一二三四五六七八九十一二三四五\n"}},
       "story/floor01.txt:2: text 401: line 2 '一二三四五六七八九十一二三四五六七八九十一二三四五' is 25 "
       "full-width characters wide; a story line holds at most 24"},
      {"a story text of seven lines",
       {{"story/floor01.txt", "400\t門番\n401\t一\\n二\\n三\\n四\\n五\\n六\\n七\n"}},
       "story/floor01.txt:2: text 401 has 7 lines; a story text has at most 6"},
      {"a story text with half-width digits",
       {{"story/floor01.txt", "400\t門番\n401\t地下11階\n"}},
       "story/floor01.txt:2: text 401 has the half-width '1'"},
      {"an empty text",
       {{"strings.txt", "360\t一\n361\t二\n362\t\n1078\t正しい\n3068\t広告一\n3069\t広告二\n"}},
       "strings.txt:3: text 362 is empty"},
      {"a text the game cannot show",
       {{"story/floor01.txt", "400\t門番\n401\t竜\U0001F409\n"}},
       "story/floor01.txt:2: text 401 has a character without a CP932 code"},
  };
  // EventWorld is written first, and each fault then overwrites only the files it names, keeping
  // the rest of the world consistent.
  for (const Fault& f : faults) {
    TempDir dir;
    WriteFiles(dir.Path(), EventWorld());
    // Files not named by a fault keep EventWorld's text. Floor 2's signboard is still there when
    // floor 1's file is replaced, so it is reported as never read.
    for (const auto& [name, text] : f.files) WriteText(dir / name, text);
    const auto problems = Diagnose(dir.Path());
    EXPECT_TRUE(AnyHas(problems, (dir.Path() / f.expected).string())) << f.what << ":\n" << Joined(problems);
  }
}

}  // namespace
}  // namespace quorvath::qeldata
