/*
 * Rule helpers shared by the game: experience totals per class and level, level drain with its
 * hit-point and attribute losses, short display words, equip checks, item slot housekeeping, party
 * gathering and spell table lookups. Each works in place on Game or a Character. Every die goes
 * through game.Roll, so results queued with Dice::Script are used in the order these functions
 * roll.
 */
#include "core/helpers.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/classes.h"

namespace quorvath {
namespace {

// Columns of the experience table, in the order of the class bits below.
constexpr std::array<int, 12> kExpClasses{1, 2, 4, 8, 16, 32, 128, 256, 512, 1024, 8192, 16384};

// Rows for levels 1..20, then B and S: from level 21 on the total is
// B + (n - 20) * S. B is not always the level-20 total; some classes jump.
constexpr std::array<std::array<Long, 12>, 22> kExpTable{{
    {1000, 900, 1200, 800, 1500, 1000, 1100, 1300, 1350, 1800, 900, 1300},
    {2500, 2300, 2600, 2000, 3000, 2400, 2650, 2600, 2700, 4000, 2450, 2600},
    {5000, 4500, 5100, 4000, 6500, 4600, 5000, 5500, 5500, 7000, 4500, 5300},
    {13000, 12000, 14000, 10000, 15500, 14000, 13400, 14000, 13500, 15500, 13000, 13500},
    {35000, 31000, 35000, 30000, 42000, 33000, 36800, 36700, 37000, 44444, 32000, 35904},
    {85034, 80034, 85034, 78034, 90034, 82039, 85034, 87034, 87034, 91220, 80939, 87034},
    {133040, 140040, 133040, 103040, 140040, 144930, 133040, 139040, 139040, 140921, 143003, 130765},
    {190900, 200900, 190900, 150900, 220900, 204920, 190900, 199999, 199999, 233904, 204403, 197049},
    {266005, 286005, 266005, 216005, 306063, 294029, 276005, 271543, 271543, 333202, 290394, 270494},
    {366002, 386002, 366002, 316002, 406044, 383049, 379002, 388777, 388777, 450443, 389203, 386049},
    {501001, 521001, 501001, 451001, 551032, 520933, 521001, 539195, 540001, 589033, 520049, 528393},
    {674056, 704056, 674056, 604056, 747056, 710934, 704056, 699940, 710056, 767043, 710009, 685043},
    {900012, 950012, 900012, 800012, 1000819, 951093, 950012, 985000, 999101, 1020819, 951182, 970955},
    {1189011, 1259016, 1189016, 1059016, 1309016, 1264983, 1289016, 1299016, 1300001, 1359016, 1264940,
     1284032},
    {1553016, 1621231, 1521231, 1321231, 1721221, 1629093, 1641231, 1670034, 1705554, 1794434, 1620492,
     1658690},
    {1950123, 2040123, 1940123, 1650123, 2240123, 2079504, 2020123, 2120123, 2140123, 2260123, 2053303,
     2104933},
    {2409554, 2509401, 2409044, 2029110, 2834214, 2519033, 2499401, 2584394, 2634394, 2840394, 2503943,
     2560594},
    {2905412, 3025990, 2995202, 2445412, 3442323, 3034039, 3005302, 3100393, 3159675, 3459393, 3020393,
     3100003},
    {3450023, 3590776, 3575630, 2915427, 4120234, 3594049, 3590400, 3749220, 3803849, 4150432, 3575940,
     3739034},
    {4034033, 4243354, 4204033, 3424093, 4850932, 4259303, 4273354, 4444930, 4502348, 4890494, 4220393,
     4404939},
    {4034033, 4244033, 4204033, 4204033, 4830932, 4259303, 4273354, 4444930, 4502348, 5864084, 4220393,
     4404939},
    {600495, 662933, 640594, 536934, 809404, 669830, 699094, 717033, 739201, 813930, 661920, 700933},
}};

}  // namespace

// Scales Vitality by the class row with integer division. A class FindClass does not know falls
// back to Vitality + 2, so Vitality 10 gives a die of 12.
int HitDieSize(const Character& c) {
  const ClassInfo* row = FindClass(c.Class);
  if (row == nullptr) return c.Vitality + 2;
  return c.Vitality * row->dieTimes / row->dieOver + row->dieAdd;
}

// Rolls below 10 map straight to a loss: 1 to 4 give 1, 5 gives 5, 6 and 7 give 2, 8 and 9 give 3.
// Only rolls of 10 and up roll more dice. From 22 on the count of d8 grows with the roll, so r =
// 22 gives 6d8+5.
Long HitPointsForRoll(Game& game, Long r) {
  if (r <= 4) return 1;
  if (r == 5) return 5;
  if (r <= 7) return 2;
  if (r <= 9) return 3;
  if (r == 10) return game.Roll(1, 5, 1);
  if (r <= 12) return game.Roll(2, 8, 2);
  if (r <= 15) return game.Roll(3, 8, 3);
  if (r <= 18) return game.Roll(4, 8, 4);
  if (r <= 21) return game.Roll(5, 8, 5);
  return game.Roll(static_cast<int>(r - 16), 8, 5);
}

// classBit must equal one of the listed column bits exactly. A combined mask, an unlisted bit or n
// <= 0 gives 0.
Long ExpForLevel(int n, int classBit) {
  const auto column = std::find(kExpClasses.begin(), kExpClasses.end(), classBit);
  if (n <= 0 || column == kExpClasses.end()) return 0;
  const auto col = static_cast<std::size_t>(column - kExpClasses.begin());
  if (n <= 20) return kExpTable[static_cast<std::size_t>(n - 1)][col];
  // Past every level a character can reach in play the total would leave the
  // file's 32 bits; it stops at the largest value instead of wrapping.
  const std::int64_t total =
      static_cast<std::int64_t>(kExpTable[20][col]) + static_cast<std::int64_t>(n - 20) * kExpTable[21][col];
  return static_cast<Long>(std::min<std::int64_t>(total, INT32_MAX));
}

// The loop runs n times even when the level already stopped at 1, so level 2 drained by 3 still
// loses three rolls of hit points. Exp becomes the total for the level below the new one: level 5
// drained by 2 of class bit 1 ends at level 3 with 2500. Level 1 gets ExpForLevel(0), which is 0.
void DrainLevels(Game& game, Character& c, int n) {
  c.Level = std::max<Long>(c.Level - n, 1);
  c.Exp = ExpForLevel(c.Level - 1, c.Class);
  for (int i = 0; i < n; ++i) {
    // HitDieSize is read again each pass, so a Vitality point lost in one pass shrinks the die of
    // the next. Dice are taken in a fixed order: this roll, any rolls inside HitPointsForRoll,
    // then the six attribute rolls.
    const Long r = game.Roll(1, HitDieSize(c), 1);
    const Long h = HitPointsForRoll(game, r);
    c.MaxHP = std::max<Long>(c.MaxHP - h, 1);
    c.HP = std::min(c.HP, c.MaxHP);
    for (Integer* attribute : {&c.Str, &c.IQ, &c.Piety, &c.Vitality, &c.Agility, &c.Luck}) {
      // One chance in five per attribute, and an attribute already at 0 stays there.
      if (game.Roll(1, 5, 0) == 1 && *attribute > 0) --*attribute;
    }
  }
}

// The table runs worst first and the first set bit wins, so dead and poisoned (0x24) gives 死. Zero
// or only unlisted bits give an empty string.
std::string StatusWord(int status) {
  static constexpr std::array<std::pair<int, const char*>, 11> kWords{{
      {kStatusLost, "消滅"},
      {kStatusAshes, "灰燼"},
      {kStatusDead, "死"},
      {kStatusStoned, "石化"},
      {kStatusParalysed, "麻痺"},
      {kStatusConfused, "混乱"},
      {kStatusAsleep, "睡眠"},
      {kStatusAfraid, "恐怖"},
      {kStatusPoisoned, "毒"},
      {kStatusSilenced, "沈黙"},
      {kStatusHiding, "隠れている"},
  }};
  for (const auto& [bit, word] : kWords) {
    if ((status & bit) != 0) return word;
  }
  return {};
}

// One bit per race. A mask with several bits, or an unlisted value, gives an empty string.
std::string RaceAbbrev(int race) {
  switch (race) {
    case 1: return "Ｈｕｍ";
    case 2: return "Ｅｌｆ";
    case 4: return "Ｄｗａ";
    case 8: return "Ｇｎｏ";
    case 16: return "Ｈｏｂ";
    case 32: return "Ｆａｉ";
    case 64: return "Ｄｒａ";
    case 128: return "Ｄｅｍ";
    case 256: return "Ａｎｇ";
    case 512: return "Ｍｕｔ";
    default: return {};
  }
}

// An unknown alignment drops the prefix and an unknown class drops the abbreviation, so alignment
// 4 with an unknown class gives "Ｃ－".
std::string ClassAbbrev(int alignment, int classBit) {
  std::string out;
  switch (alignment) {
    case 1: out = "Ｌ－"; break;
    case 2: out = "Ｎ－"; break;
    case 4: out = "Ｃ－"; break;
    default: break;
  }
  const ClassInfo* row = FindClass(classBit);
  return row != nullptr ? out + row->abbrev : out;
}

// Kinds 0, 8, 11 and anything above 12 fall to the default word.
std::string KindWord(int kind) {
  switch (kind) {
    case 1: return "武器";
    case 2: return "盾";
    case 3: return "鎧";
    case 4: return "小手";
    case 5: return "靴";
    case 6: return "兜";
    case 7: return "アクセサリ";
    case 9: return "楽器";
    case 10: return "法具";
    case 12: return "護符・宝珠";
    default: return "その他";
  }
}

// Each of the four masks must share at least one bit with the character. The result is an
// ItemState flag: 0 when the item fits, 64 when it does not. Indices outside the tables throw
// std::out_of_range from at().
Integer CanEquip(const Game& game, int rosterIndex, int itemIndex) {
  const Character& c = game.Roster.at(static_cast<std::size_t>(rosterIndex));
  const Item& item = game.Items.at(static_cast<std::size_t>(itemIndex));
  const bool fits = (item.ClassMask & c.Class) != 0 && (item.SexMask & c.Sex) != 0 &&
                    (item.AlignMask & c.Alignment) != 0 && (item.RaceMask & c.Race) != 0;
  return fits ? 0 : 64;
}

// Slots run 1..12 and slot 0 is not used, so 0 means the pack is full.
int FirstFreeSlot(const Character& c) {
  for (int slot = 1; slot <= 12; ++slot) {
    if (c.ItemId[static_cast<std::size_t>(slot)] == 0) return slot;
  }
  return 0;
}

// Overwrites whatever the slot held. The new state is marked unidentified and carries CanEquip's
// flag for this character.
void PutFoundItem(Game& game, int rosterIndex, int slot, int item) {
  Character& c = game.Roster.at(static_cast<std::size_t>(rosterIndex));
  c.ItemId.at(static_cast<std::size_t>(slot)) = static_cast<Integer>(item);
  c.ItemState.at(static_cast<std::size_t>(slot)) =
      static_cast<Integer>(CanEquip(game, rosterIndex, item) | kSlotUnidentified);
}

// Bit 2 is set before any member is read, so it is in every result: members of alignment 1 and 4
// give 7.
int PartyAlignment(const Game& game) {
  int set = 2;
  for (int i = 1; i <= game.PartyCount; ++i)
    set |= game.Roster.at(static_cast<std::size_t>(game.Party.at(i))).Alignment;
  return set;
}

// Goes by each character's PartyNo over the whole roster, not by the Party array. A party number
// nobody has counts as down, since 0 members equal 0 down.
bool IsPartyDown(const Game& game, int partyNo) {
  int members = 0;
  int down = 0;
  for (int k = 1; k < kRosterSize; ++k) {
    const Character& c = game.Roster[static_cast<std::size_t>(k)];
    if (c.PartyNo != partyNo) continue;
    ++members;
    if ((c.Status & kStatusOutOfAction) != 0) ++down;
  }
  return members == down;
}

// Works on game.CurChar. Filled slots move forward in order and the rest are zeroed, so items in
// slots 2 and 5 end in 1 and 2.
void CompactItems(Game& game) {
  Character& c = game.Roster.at(static_cast<std::size_t>(game.CurChar));
  std::size_t next = 1;
  for (std::size_t k = 1; k <= 12; ++k) {
    if (c.ItemId[k] == 0) continue;
    c.ItemId[next] = c.ItemId[k];
    c.ItemState[next] = c.ItemState[k];
    ++next;
  }
  for (; next <= 12; ++next) {
    c.ItemId[next] = 0;
    c.ItemState[next] = 0;
  }
}

// Stops at six and skips any entry outside 1..50, such as the 0 of an empty position.
std::vector<int> MemberIndices(const Game& game) {
  std::vector<int> members;
  for (int i = 1; i <= game.PartyCount && i <= 6; ++i) {
    const int k = game.Party[static_cast<std::size_t>(i)];
    if (k >= 1 && k < kRosterSize) members.push_back(k);
  }
  return members;
}

// Rebuilds Party from the roster: living entries (Id >= 1) on the current floor in the current
// party, at most the first six in roster order. With none found, Party stays cleared and
// PartyCount stays 0.
void GatherParty(Game& game) {
  game.PartyCount = 0;
  game.Party.fill(0);
  std::vector<int> members;
  for (int k = 1; k < kRosterSize; ++k) {
    const Character& c = game.Roster[static_cast<std::size_t>(k)];
    if (c.Id >= 1 && c.MazeFloor == game.Floor && c.PartyNo == game.CurrentPartyNo) members.push_back(k);
    if (members.size() == 6) break;
  }
  if (members.empty()) return;
  // Members who cannot act (lost, ashes, dead, stoned, paralysed, asleep)
  // move behind everyone else, in member order.
  Integer behind = 7;
  for (const int k : members) {
    Character& c = game.Roster[static_cast<std::size_t>(k)];
    // Numbers from 7 up sort after the slots 1..6 that the last loop hands out. Members in slots
    // 1, 2 and 3 with the second one dead get 1, 7 and 3, and leave the sort in the order 1, 3, 7.
    if ((c.Status & 0x63A) != 0) c.PartySlot = behind++;
  }
  // A stable sort keeps roster order among members with equal slots.
  std::stable_sort(members.begin(), members.end(), [&](int a, int b) {
    return game.Roster[static_cast<std::size_t>(a)].PartySlot <
           game.Roster[static_cast<std::size_t>(b)].PartySlot;
  });
  // Party gets each member's Id, and PartySlot is renumbered 1..count in the sorted order.
  for (std::size_t i = 0; i < members.size(); ++i) {
    game.Party[i + 1] = static_cast<Integer>(game.Roster[static_cast<std::size_t>(members[i])].Id);
    game.Roster[static_cast<std::size_t>(members[i])].PartySlot = static_cast<Integer>(i + 1);
  }
  game.PartyCount = static_cast<Integer>(members.size());
}

Integer* KnownEntry(Character& c, const Spell& s) {
  // PointsEntry is called only to check the school and level. The entry is given only when those
  // and KnowSlot 0..3 are all in range.
  if (s.KnowSlot < 0 || s.KnowSlot > 3 || PointsEntry(c, s) == nullptr) return nullptr;
  return &c.Known(s.School, s.SpellLevel, s.KnowSlot);
}

Integer* PointsEntry(Character& c, const Spell& s) {
  // Schools 0..2 and levels 0..9. Anything else gives nullptr. The pointer refers into the
  // character and lives as long as it does.
  if (s.School < 0 || s.School > 2 || s.SpellLevel < 0 || s.SpellLevel > 9) return nullptr;
  return &c.Points(s.School, s.SpellLevel);
}

}  // namespace quorvath
