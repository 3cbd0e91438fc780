/*
 * Builds a fixed six-member party for testing a floor. Parties gives each floor a level and item
 * lists, and MakeStandardParty resets roster slots 1..6 from the template in slot 0 and gives each
 * member its seat's class, attributes and name. TrainMember then levels the member up, sets its
 * deeper spell points and hands Arm its items. Arm puts the items into inventory slots and drives
 * EquipWalk the way a player would. The result is party 1, standing on game.Floor.
 */
#include "qeldata/standard_party.h"

#include <algorithm>
#include <cstddef>

#include "core/classes.h"
#include "core/helpers.h"
#include "status/equipment.h"
#include "town/creation.h"
#include "town/level_up.h"

namespace quorvath::qeldata {
namespace {

constexpr int kHuman = 1;
constexpr int kMale = 1;
constexpr int kGood = 1;

// Item numbers of the tiers (see data/README.md).
const std::vector<int> kIron{2, 256, 237, 219};
const std::vector<int> kSteel1{225, 256, 237, 219, 203};
const std::vector<int> kSteel{225, 263, 239, 202, 203};
const std::vector<int> kSilver1{212, 263, 239, 202, 203};
const std::vector<int> kSilver{212, 269, 210, 209, 154};
const std::vector<int> kSilverLegs{212, 269, 210, 209, 154, 182};
const std::vector<int> kMithril{74, 275, 241, 220, 152, 187};
const std::vector<int> kMagisteel{74, 286, 245, 228, 170, 191};
const std::vector<int> kMagisteelGreat{118, 286, 245, 228, 170, 191};
const std::vector<int> kDragon{141, 294, 248, 232, 172, 193};
const std::vector<int> kDragonGreat{145, 294, 248, 232, 172, 193};
const std::vector<int> kDivine{146, 326, 250, 235, 175, 199};

// Indexed by floor; StandardPartyOf never reaches entry 0. Each entry gives a level, the front
// arms, the second fighter's arms when that list is not empty, and the back-row arms. For example,
// floor 12 gives level 19, with kMagisteel for members 1 and 3 and kMagisteelGreat for member 2.
const std::array<StandardParty, 16>& Parties() {
  static const std::array<StandardParty, 16> parties{{
      {1, kIron, {}, {216, 6}},
      {1, kIron, {}, {216, 6}},
      {3, kSteel1, {}, {216, 6}},
      {5, kSteel, {}, {257, 6}},
      {7, kSilver1, {}, {257, 35}},
      {9, kSilver, {}, {265, 35}},
      {11, kSilverLegs, {}, {265, 35}},
      {13, kMithril, {}, {272, 83}},
      {14, kMithril, {}, {272, 83}},
      {14, kMithril, {}, {272, 83}},
      {17, kMagisteel, {}, {285, 83}},
      {19, kMagisteel, kMagisteelGreat, {285, 83}},
      {22, kDragon, {}, {295, 83}},
      {25, kDragon, kDragonGreat, {295, 83}},
      {28, kDivine, {}, {299, 83}},
      {31, kDivine, {}, {299, 83}},
  }};
  return parties;
}

struct Seat {
  Integer classCode;
  Attributes attributes;  // 力 知恵 信仰心 生命力 素早さ 運
  const char* name;
};

// Well-rolled members of a player who put the bonus points where the class
// wants them.
constexpr std::array<Seat, 6> kSeats{{
    {kClassFighter, {17, 8, 8, 16, 13, 11}, "ファイター１"},
    {kClassFighter, {17, 8, 8, 16, 13, 11}, "ファイター２"},
    {kClassCleric, {13, 10, 17, 14, 11, 11}, "クレリック"},
    {kClassThief, {12, 10, 8, 13, 17, 14}, "シーフ"},
    {kClassWizard, {9, 17, 9, 11, 13, 11}, "ウィザード１"},
    {kClassWizard, {9, 17, 9, 11, 13, 11}, "ウィザード２"},
}};

void Arm(Game& game, Ui& ui, int k, const std::vector<int>& arms) {
  Character& c = game.Roster[At(k)];
  int slot = 1;
  for (const int item : arms) {
    // An item number out of range leaves its slot free for the next item, and any items after slot
    // 12 are dropped.
    if (slot > 12 || item < 1 || item >= kItemCount) continue;
    c.ItemId[At(slot)] = static_cast<Integer>(item);
    c.ItemState[At(slot)] = CanEquip(game, k, item);
    ++slot;
  }
  EquipWalk walk(game, ui, k);
  walk.Start();
  // Each step takes the first line with nonzero data, so the walk equips the first offer at every
  // choice; it chooses 0 when no line has data.
  while (walk.Active()) {
    const auto& lines = walk.Lines();
    const auto first =
        std::find_if(lines.begin(), lines.end(), [](const ListLine& l) { return l.data != 0; });
    walk.Choose(first != lines.end() ? first->data : 0);
  }
}

}  // namespace

void TrainMember(Game& game, Ui& ui, int k, int level, const std::vector<int>& arms) {
  if (k < 1 || k >= kRosterSize) return;
  Character& c = game.Roster[At(k)];
  while (c.Level < level) LevelUp(game, ui, k);
  // Deeper spell levels hold as many points as spells known there, as the
  // training grounds count them.
  for (int list = 0; list <= 1; ++list) {
    // Level 1 keeps the points set at creation. At each deeper level, two known spells out of
    // three give 2 points.
    for (int spellLevel = 2; spellLevel <= 9; ++spellLevel) {
      Integer known = 0;
      for (int spell = 1; spell <= 3; ++spell)
        known = static_cast<Integer>(known + (c.Known(list, spellLevel, spell) != 0));
      c.MaxPoints(list, spellLevel) = known;
    }
  }
  Arm(game, ui, k, arms);
  // Set after Arm, so battle AC starts from the AC the new equipment leaves.
  c.BattleAC = c.AC;
  c.HP = c.MaxHP;
  c.Status = 0;
}

const StandardParty& StandardPartyOf(int floor) {
  // Any floor outside 1..15 gets the floor 1 party.
  return Parties()[At(floor >= 1 && floor <= 15 ? floor : 1)];
}

void MakeStandardParty(Game& game, Ui& ui, const StandardParty& party) {
  game.PartyCount = 0;
  for (int k = 1; k <= 6; ++k) {
    const Seat& seat = kSeats[At(k - 1)];
    Character& c = game.Roster[At(k)];
    // Copying the template clears whatever this slot held before; the seat's fields are then
    // written over it.
    c = game.Roster[0];
    c.Id = k;
    c.Name = seat.name;
    c.Race = kHuman;
    c.Sex = kMale;
    c.Alignment = kGood;
    c.Age = 18;
    c.Class = seat.classCode;
    c.Level = c.MaxLevel = 1;
    SetAttributes(c, seat.attributes);
    SetRaceValues(c);
    c.BattleAC = c.AC;
    ApplyClassGifts(c);
    c.HP = c.MaxHP = StartingHitPoints(game, c.Class, c.Vitality);
    if (const ClassInfo* row = FindClass(c.Class); row != nullptr && row->firstSpells != kNoSpellList) {
      const int count = LearnFirstSpells(game, c, row->firstSpells);
      // Whatever the roll gives, the first-level points are capped at 4.
      c.MaxPoints(row->firstSpells, 1) =
          static_cast<Integer>(std::min<Long>(game.Roll(1, c.IQ / 4, count), 4));
    }
    // Members 1..3 take the front arms, with member 2 taking the second set when the floor has
    // one. Members 4..6, the thief and the wizards, take the caster arms.
    const bool front = k <= 3;
    TrainMember(game, ui, k, party.Level,
                !front                                  ? party.CasterArms
                : (k == 2 && !party.SecondArms.empty()) ? party.SecondArms
                                                        : party.FrontArms);
    c.PartyNo = 1;
    c.PartySlot = static_cast<Integer>(k);
    c.MazeFloor = static_cast<Integer>(game.Floor);
    game.Party[At(k)] = static_cast<Integer>(k);
    // Counts the members placed so far, so it ends at 6.
    game.PartyCount = static_cast<Integer>(k);
  }
  game.CurrentPartyNo = 1;
}

}  // namespace quorvath::qeldata
