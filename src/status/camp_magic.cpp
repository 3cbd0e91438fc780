/*
 * Carries out spells cast in camp, outside battle, and the coordinate teleport that one of them
 * leads to. CastCampSpell finds the spell by its typed name. It then charges the caster's points,
 * or lets the used item crumble, and asks for a target for the effect codes that need one. Finally
 * it dispatches on the spell's effect code to the helpers above it. The CampCast it returns tells
 * the camp window to stay, open the teleport panel, appraise, or leave, and TeleportByCoordinates
 * is the second step of that panel. Nothing here saves the game.
 */
#include "status/camp_magic.h"

#include <algorithm>

#include "core/helpers.h"
#include "core/party.h"
#include "core/roster_window.h"
#include "core/saturating.h"
#include "core/string_table.h"
#include "core/text.h"
#include "maze/maze.h"
#include "status/item_commands.h"

namespace quorvath {
namespace {

// Roster index 0 never counts as a character here. A failed or cancelled pick therefore reads as
// no target.
bool ValidCharacter(int k) { return k >= 1 && k < kRosterSize; }
// Item 0 means an empty slot, which MaybeBreak writes when the broken-into item is not valid.
bool ValidItem(int id) { return id >= 1 && id < kItemCount; }

// Only spells 1..60 can be found by name, even when kSpellCount is larger.
constexpr int kNamedSpells = 60;
// The SpellFlags bit a spell needs before it can be cast in camp.
constexpr int kCastOutsideBattle = 2;
// A target whose Race has this bit cancels any spell aimed at them.
constexpr Integer kRaceAngel = 0x100;
// Full cure keeps the out-of-action marks (and the unnamed high bits) and
// clears afraid, asleep, poisoned, paralysed, stoned and confused.
constexpr Integer kFullCureKeeps = static_cast<Integer>(0xEFE0);
constexpr Long kFullCureAmount = 134217727;
constexpr Long kStrongShieldAmount = 5;
// The Hall of Pain: no spell finds or moves the party there.
bool InHall(const Game& game) { return game.Floor >= 12 && game.Floor <= 14; }

const char* kCastTitle = "呪文を唱える";

// Only ASCII letters are changed. UTF-8 bytes of Japanese names lie outside a..z and pass through
// untouched.
std::string Upper(std::string_view typed) {
  std::string out(typed);
  for (char& ch : out) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return out;
}

std::string Num(long long v) { return FullWidthNumber(v); }

// Where on the maze: "城から東に　Ｘ南にＹ地下Ｆ階にいます".
std::string Whereabouts(long long x, long long y, long long floor) {
  return StringText(1010) + Num(x) + StringText(1011) + Num(y) + StringText(1012) + Num(floor) +
         StringText(1013);
}

void SetBits(Long& v, Long bits) { v |= bits; }

// The shield spells: the stronger one (5 points) and the lesser ones each
// work once until the party goes home.
CampCast Protect(Game& game, Ui& ui, Long amount) {
  // An EffectDice[0] of 5 sets kEffectStrongShield, and any other amount sets kEffectShield, so
  // both shields can be active at once.
  const Long bit = amount == kStrongShieldAmount ? kEffectStrongShield : kEffectShield;
  if ((game.PartyEffects & bit) != 0) return {CampNext::kStay, kCastTitle, "すでに効いている"};
  SetBits(game.PartyEffects, bit);
  Say(ui, StringText(1018));
  // BattleAC is worked out from AC, not from the current BattleAC. With AC 3, the strong shield
  // cast after a lesser one gives −2, not 3 minus both amounts.
  ForEachMember(game, [&](int, Character& c) { c.BattleAC = SaturatingAdd(Long{c.AC}, -amount); });
  return {};
}

CampCast Locate(Game& game, Ui& ui) {
  // The roster window makes whoever it picks the current character; the
  // caster stays the one shown in camp.
  const Integer casterIndex = game.CurChar;
  const int k = PickRosterCharacter(game, ui, RosterMode::kView);
  game.CurChar = casterIndex;
  if (!ValidCharacter(k)) {
    Say(ui, StringText(1015));
    return {};
  }
  const Character& c = game.Roster[At(k)];
  const Character& caster = game.Roster[At(game.CurChar)];
  const std::string name = c.Name.Utf8();
  std::string text;
  // A positive MazeFloor means the character is in the maze. Otherwise only text 1017 follows the
  // name.
  if (c.MazeFloor > 0) {
    // The caster and members of the caster's party get their own messages, without coordinates.
    if (k == game.CurChar) {
      text = name + StringText(2258);
    } else if (c.PartyNo == caster.PartyNo) {
      text = name + StringText(2257);
    } else {
      text = name + StringText(1016) + "\n" + Whereabouts(c.MazeX, c.MazeY, c.MazeFloor);
    }
  } else {
    text = name + StringText(1016) + "\n" + StringText(1017);
  }
  return {CampNext::kStay, StringText(1008), text};
}

CampCast Location(const Game& game) {
  // In the Hall, the facing and coordinates are withheld.
  if (InHall(game)) return {CampNext::kStay, StringText(1008), StringText(1009) + "\n" + StringText(2256)};
  // The clamp keeps any Facing value on one of the four texts 1004..1007.
  const std::string facing = StringText(1004 + std::clamp<int>(game.Facing, 0, 3));
  return {CampNext::kStay, StringText(1008),
          facing + "\n" + StringText(1009) + "\n" + Whereabouts(game.PosX, game.PosY, game.Floor)};
}

void Raise(Game& game, Ui& ui, Character& t) {
  // Only the dead can be raised. Ashes, lost, or not dead all fail with text 1062.
  if ((t.Status & (kStatusLost | kStatusAshes)) != 0 || (t.Status & kStatusDead) == 0) {
    Say(ui, StringText(1062));
    return;
  }
  // A roll of 1..Vitality (at least 1) below 5 fails. With Vitality 4 or less every roll fails, so
  // the target always turns to ashes.
  if (game.Roll(1, std::max<int>(1, t.Vitality), 0) < 5) {
    t.Status = kStatusAshes;
    Say(ui, t.Name.Utf8() + StringText(1021));
    return;
  }
  // Only the dead bit is cleared; every other status bit stays.
  t.Status = static_cast<Integer>(t.Status & ~kStatusDead);
  t.HP = 1;
  t.Rip = SaturatingAdd(t.Rip, 1);
  // Vitality never drops below 1.
  if (t.Vitality >= 2) --t.Vitality;
  Say(ui, StringText(1020));
}

void Resurrect(Game& game, Ui& ui, int k) {
  Character& t = game.Roster[At(k)];
  // Works on the dead or on ashes, but never on the lost.
  if ((t.Status & kStatusLost) != 0 || (t.Status & (kStatusDead | kStatusAshes)) == 0) {
    Say(ui, StringText(1062));
    return;
  }
  // A roll below 4 fails, so with Vitality 3 or less resurrection always fails.
  if (game.Roll(1, std::max<int>(1, t.Vitality), 0) < 4) {
    if ((t.Status & kStatusAshes) != 0) {
      const std::string name = t.Name.Utf8();
      // The vanished character's slot is overwritten with a copy of roster entry 0, and
      // GatherParty runs after the change.
      t = game.Roster[0];
      GatherParty(game);
      Say(ui, name + "は消滅した！！！");
    } else {
      t.Status = kStatusAshes;
      Say(ui, t.Name.Utf8() + StringText(1021));
    }
    return;
  }
  t.HP = t.MaxHP;
  t.Rip = SaturatingAdd(t.Rip, 1);
  t.Status = static_cast<Integer>(t.Status & 0x800);
  if (t.Vitality > 1) --t.Vitality;
  Say(ui, StringText(1020));
}

// Back to the stairs up to the castle, at the cost of every purse.
void Escape(Game& game, Ui& ui) {
  Say(ui, StringText(1018));
  game.PosX = game.PosY = 0;
  game.PrevX = game.PrevY = 0;
  game.Floor = 1;
  ForEachMember(game, [](int, Character& c) {
    c.MazeX = c.MazeY = 0;
    c.MazeFloor = 1;
    c.Gold = 0;
  });
  // Runs after every position is reset, so floor 1 is the floor loaded.
  LoadFloor(game);
}

// The first slot holding the used item may crumble into what it breaks into.
void MaybeBreak(Game& game, int itemId) {
  if (!ValidItem(itemId) || !ValidCharacter(game.CurChar)) return;
  const Item& item = game.Items[At(itemId)];
  // The roll is 1..100, so a UseBreakChance of 30 breaks on rolls 1 to 29.
  if (game.Roll(1, 100, 0) >= item.UseBreakChance) return;
  Character& c = game.Roster[At(game.CurChar)];
  // Only slots 1..12 are searched, and only the first slot holding the item changes.
  for (int k = 1; k <= 12; ++k) {
    if (c.ItemId[At(k)] != itemId) continue;
    // A broken item that names no real item leaves the slot empty rather
    // than holding a number no table has.
    const int broken = item.BrokenItem;
    c.ItemId[At(k)] = static_cast<Integer>(ValidItem(broken) ? broken : 0);
    // The new item's state comes from CanEquip for the current character. An empty slot gets 0.
    c.ItemState[At(k)] = ValidItem(broken) ? CanEquip(game, game.CurChar, broken) : Integer{0};
    return;
  }
}

// The typed offset: forgiving about what was typed, and small enough that no
// coordinate can overflow whatever is added to it.
long long Offset(std::string_view typed) {
  // Rounds half to even and clamps to −9999..9999.
  return ReadTypedNumber(typed, Rounding::kHalfToEven, -9999, 9999);
}

// Values are clamped before the cast, so anything out of range saturates rather than wraps.
Integer ToInteger(long long v) { return static_cast<Integer>(std::clamp<long long>(v, -32768, 32767)); }

}  // namespace

int FindSpellByName(const Game& game, std::string_view typed) {
  const std::string name = Upper(typed);
  // An empty name matches nothing, not even a spell whose name is empty.
  if (name.empty()) return 0;
  for (int i = 1; i <= kNamedSpells && i < kSpellCount; ++i) {
    if (game.Spells[At(i)].Name.Utf8() == name) return i;
  }
  return 0;
}

void HealMember(Game& /*game*/, Ui& ui, Character& target, Long amount) {
  const std::string name = target.Name.Utf8();
  if ((target.Status & kStatusGone) != 0) {
    Say(ui, name + StringText(1024) + "効果がなかった");
    return;
  }
  // Example: HP 10/30 with amount 8 gives 18, which is below 30, so the new HP is shown. Amount 25
  // gives 35, so HP becomes 30 and the member is shown fully healed.
  if (SaturatingAdd(target.HP, amount) < target.MaxHP) {
    target.HP = SaturatingAdd(target.HP, amount);
    Say(ui, name + StringText(1024) + Num(amount) + StringText(1025) + "\n" + Num(target.HP) + "/" +
                Num(target.MaxHP));
    return;
  }
  // max keeps HP that is already above MaxHP instead of lowering it.
  target.HP = std::max(target.HP, target.MaxHP);
  Say(ui, name + "は全快した");
}

CampCast CastCampSpell(Game& game, Ui& ui, std::string_view spellText, bool byMember, int itemId) {
  if (!ValidCharacter(game.CurChar)) return {};
  const int index = FindSpellByName(game, spellText);
  // An unknown name and a spell without the camp flag give the same message, 1001.
  if (index == 0 || (game.Spells[At(index)].SpellFlags & kCastOutsideBattle) == 0) {
    Say(ui, StringText(1001));
    return {};
  }
  const Spell& s = game.Spells[At(index)];
  Character& caster = game.Roster[At(game.CurChar)];
  if (byMember) {
    // A null entry from KnownEntry counts as not known. The point is spent before any target is
    // chosen, so a cancelled pick still costs it.
    const Integer* known = KnownEntry(caster, s);
    if (known == nullptr || *known == 0) {
      Say(ui, StringText(1002));
      return {};
    }
    Integer* points = PointsEntry(caster, s);
    if (*points <= 0) {
      Say(ui, StringText(1003));
      return {};
    }
    --*points;
  }

  Character* target = nullptr;
  const int code = s.EffectType;
  // The effect codes that act on one chosen party member.
  const bool needsTarget = code == 1 || code == 7 || code == 9 || code == 10 || code == 15 || code == 20;
  if (needsTarget) {
    const int k = PickPartyMember(game, ui, false);
    // A cancelled pick returns before MaybeBreak, so the item is not at risk.
    if (!ValidCharacter(k)) return {};
    target = &game.Roster[At(k)];
    // An angel target skips the switch, but the point is already spent and an item may still
    // break.
    if ((target->Race & kRaceAngel) != 0) {
      Say(ui, target->Name.Utf8() + StringText(1024) + "呪文を無効化した");
      target = nullptr;
    }
  }

  CampCast result;
  if (!needsTarget || target != nullptr) {
    switch (code) {
      case 1: Raise(game, ui, *target); break;
      case 3: result = Location(game); break;
      case 5: result = Protect(game, ui, s.EffectDice[0]); break;
      case 6:
        SetBits(game.PartyEffects, kEffectLevitation);
        result = {CampNext::kStay, kCastTitle, "浮かんだ"};
        break;
      case 7:
        HealMember(game, ui, *target, game.Roll(s.EffectDice[0], s.EffectDice[1], s.EffectDice[2]));
        break;
      case 8: result = Locate(game, ui); break;
      // The pointer difference recovers the roster index, which Resurrect needs because it may
      // overwrite the slot.
      case 9: Resurrect(game, ui, static_cast<int>(target - game.Roster.data())); break;
      case 10:
        Say(ui, StringText(1020));
        target->Status = static_cast<Integer>(target->Status & ~kStatusParalysed);
        break;
      case 11:
        Say(ui, StringText(1018));
        SetBits(game.PartyEffects, kEffectIdentify);
        break;
      case 14:
        if (InHall(game)) {
          Say(ui, StringText(1062));
        } else {
          Escape(game, ui);
          // kLeave makes the window save and close, since the party now stands on floor 1.
          result.next = CampNext::kLeave;
        }
        break;
      case 15:
        // The status is masked before the heal, so HealMember's kStatusGone check sees the cured
        // status.
        target->Status = static_cast<Integer>(target->Status & kFullCureKeeps);
        HealMember(game, ui, *target, kFullCureAmount);
        break;
      case 20:
        Say(ui, StringText(1020));
        target->Status = static_cast<Integer>(target->Status & ~kStatusPoisoned);
        break;
      case 21:
        if (InHall(game)) {
          Say(ui, StringText(1062));
        } else {
          // The panel asks for the offsets, and TeleportByCoordinates then does the move.
          result.next = CampNext::kTeleportPanel;
        }
        break;
      case 22:
        // Appraisal opens only when the caster holds items.
        if (HoldsItems(game, game.CurChar)) {
          result.next = CampNext::kAppraise;
        } else {
          result = {CampNext::kStay, "鑑定", "アイテムを持ってません"};
        }
        break;
      case 26:
        SetBits(game.PartyEffects, kEffectCompass);
        result = {CampNext::kStay, kCastTitle, StringText(1018)};
        break;
      case 29:
        // Each member gets a separate roll.
        ForEachMember(game, [&](int, Character& c) {
          HealMember(game, ui, c, game.Roll(s.EffectDice[0], s.EffectDice[1], s.EffectDice[2]));
        });
        break;
      default: break;
    }
  }
  // Runs for every item use that reached this point, even when the effect found no target.
  if (!byMember) MaybeBreak(game, itemId);
  return result;
}

TeleportResult TeleportByCoordinates(Game& game, Ui& ui, std::string_view xText, std::string_view yText,
                                     std::string_view zText) {
  // The floor reached counts from the leader's MazeFloor when Party[1] is a valid roster index,
  // and from game.Floor otherwise.
  const long long dz = Offset(zText);
  const int leader = game.Party[1];
  const long long from = ValidCharacter(leader) ? game.Roster[At(leader)].MazeFloor : game.Floor;
  const long long f = dz + from;
  long long x = Offset(xText) + game.PosX;
  long long y = Offset(yText) + game.PosY;
  // Floors 1..15 count as the maze. Any other floor skips the wrapping, the checks and LoadFloor.
  const bool onMaze = f > 0 && f < 16;
  if (onMaze) {
    // One wrap only: a square further off than one floor's width stays off
    // the floor, and the check for rock afterwards treats it as solid.
    if (x >= kFloorSide)
      x -= kFloorSide;
    else if (x < 0)
      x += kFloorSide;
    // The same single wrap applies to y. A y of −1 becomes kFloorSide−1, but −kFloorSide−1 stays
    // negative.
    if (y >= kFloorSide)
      y -= kFloorSide;
    else if (y < 0)
      y += kFloorSide;
    const int alignments = PartyAlignment(game);
    const bool onSquare = x >= 0 && x < kFloorSide && y >= 0 && y < kFloorSide;
    // CellFlags is read only for squares on the floor, so a square off the floor is never
    // teleport-proof.
    const bool proof =
        onSquare && (CellFlags(game, static_cast<int>(f), static_cast<int>(x), static_cast<int>(y)) &
                     kCellTeleportProof) != 0;
    // Floors 9, 8 and 7 each admit only certain PartyAlignment values. This check applies even to
    // squares off the floor.
    const bool barred = (f == 9 && alignments != 4 && alignments != 6) ||
                        (f == 8 && alignments != 1 && alignments != 3) ||
                        (f == 7 && alignments != 2 && alignments != 5 && alignments != 7);
    if (proof || barred) {
      Say(ui, "パーティーは元の位置に戻された\n");
      return TeleportResult::kRefused;
    }
  }
  ForEachMember(game, [&](int, Character& c) {
    // Members take the absolute floor f, while game.Floor adds dz to its own value. The two differ
    // when the leader's MazeFloor differs from game.Floor.
    c.MazeFloor = ToInteger(f);
    c.MazeX = ToInteger(x);
    c.MazeY = ToInteger(y);
  });
  game.Floor = ToInteger(dz + game.Floor);
  game.PosX = game.PrevX = ToInteger(x);
  game.PosY = game.PrevY = ToInteger(y);
  if (onMaze) LoadFloor(game);
  return TeleportResult::kMoved;
}

}  // namespace quorvath
