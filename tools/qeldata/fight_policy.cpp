#include "qeldata/fight_policy.h"

#include <algorithm>
#include <array>

#include "core/classes.h"

namespace quorvath::qeldata {
namespace {

constexpr int kEffectDamage = 2;
constexpr int kEffectHeal = 7;
constexpr int kEffectHealAll = 29;
constexpr int kTargetOne = 1;
constexpr int kTargetGroup = 2;

bool Offered(const Battle& b, int command) {
  const auto& lines = b.CommandLines();
  return std::any_of(lines.begin(), lines.end(), [&](const ListLine& l) { return l.data == command; });
}

int Alive(const Battle& b, int group) {
  int n = 0;
  for (int m = 1; m <= kGroupSize; ++m) {
    const Monster& mon = b.Mon(group, m);
    if (mon.MonsterNo > 0 && (mon.BattleStatus & kStatusDead) == 0) ++n;
  }
  return n;
}

// Whether a group sends a spell of `attribute` back or feeds on it: a
// player who has seen it once casts elsewhere.
bool Turns(const Battle& b, int group, int attribute) {
  const Monster& head = b.Mon(group, 0);
  const auto resist = [&](int a) {
    return a >= 1 && a < static_cast<int>(head.MonResist.size()) ? head.MonResist[At(a)] : 0;
  };
  return resist(10) < 0 || resist(10) > 100 || resist(attribute) < 0 || resist(attribute) > 100;
}

bool CanCast(const Character& c, const Spell& s) {
  const int list = s.School == 0 ? 0 : 1;
  if (s.SpellLevel < 1 || s.SpellLevel > 9 || s.KnowSlot < 1 || s.KnowSlot > 3) return false;
  if ((s.SpellFlags & 1) == 0) return false;
  auto& cc = const_cast<Character&>(c);
  return cc.Known(list, s.SpellLevel, s.KnowSlot) != 0 && cc.Points(list, s.SpellLevel) > 0;
}

double Average(const std::array<Integer, 3>& dice) { return dice[0] * (dice[1] + 1) / 2.0 + dice[2]; }

// The caster's pick for this turn: its most telling damage spell, or, for a
// member of the priest list, a heal when somebody is down to half. Index into
// Spells, 0 for none; `member` gets the member to heal.
int PickSpell(const Game& game, const Battle& b, const Character& c, int& member, int& row) {
  if ((c.Status & kStatusSilenced) != 0) return 0;
  int weakest = 0;
  double lowest = 0.5;
  for (int i = 1; i <= game.PartyCount && i <= 6; ++i) {
    const Character& m = game.Roster[At(game.Party[At(i)])];
    if ((m.Status & kStatusOutOfAction) != 0 || m.MaxHP <= 0) continue;
    const double share = static_cast<double>(m.HP) / static_cast<double>(m.MaxHP);
    if (share < lowest) {
      lowest = share;
      weakest = game.Party[At(i)];
    }
  }
  const auto& lines = b.GroupLines();
  int best = 0;
  int bestRow = 0;
  double bestValue = 0;
  for (int i = 1; i < kSpellCount; ++i) {
    const Spell& s = game.Spells[At(i)];
    if (!CanCast(c, s)) continue;
    double value = 0;
    int target = 0;
    if (s.EffectType == kEffectDamage) {
      // Worth the number of monsters it reaches that take it.
      int reached = 0;
      bool turned = false;
      for (std::size_t r = 0; r < lines.size(); ++r) {
        const int g = lines[r].data;
        if (Turns(b, g, s.Attribute)) {
          turned = true;
          continue;
        }
        const int n = s.TargetKind == kTargetOne ? 1 : Alive(b, g);
        if (s.TargetKind == kTargetOne || s.TargetKind == kTargetGroup) {
          if (n > reached) {
            reached = n;
            target = static_cast<int>(r);
          }
        } else {
          reached += n;
        }
      }
      if (s.TargetKind != kTargetOne && s.TargetKind != kTargetGroup && turned) reached = 0;
      value = Average(s.EffectDice) * reached;
    } else if (weakest != 0 && (s.EffectType == kEffectHeal || s.EffectType == kEffectHealAll)) {
      // A heal comes first: a fallen member deals nothing.
      value = 10000 + s.SpellLevel;
    }
    if (value > bestValue) {
      bestValue = value;
      best = i;
      bestRow = target;
    }
  }
  member = weakest;
  row = bestRow;
  return best;
}

// One member's command by the fixed policy. False when it took none (the
// caller then parries).
bool Command(Game& game, Battle& b, int& panelChoice, const Character& c) {
  const int position = b.CurrentMember();
  if (c.Class == kClassThief) {
    if (Offered(b, kCmdAmbush) && b.Choose(kCmdAmbush)) return b.ChooseGroupLine(0);
    if (Offered(b, kCmdHide)) return b.Choose(kCmdHide);
  }
  int member = 0;
  int row = 0;
  if (const int spell = PickSpell(game, b, c, member, row); spell != 0 && Offered(b, kCmdSpell)) {
    panelChoice = member;
    b.Choose(kCmdSpell);
    b.EnterSpell(game.Spells[At(spell)].Name.Utf8());
    if (b.Mode() == CommandMode::kChooseGroup) return b.ChooseGroupLine(row);
    return b.CurrentMember() != position;
  }
  if (Offered(b, kCmdFight) && b.Choose(kCmdFight)) return b.ChooseGroupLine(0);
  return false;
}

}  // namespace

void ChooseCommands(Game& game, Battle& b, int& panelChoice) {
  // Each pass gives one member a command; a member the policy could not
  // serve parries, so the input always moves on.
  for (int guard = 0; guard < 64 && b.Phase() == BattlePhase::kCommands && !Offered(b, kCmdStart); ++guard) {
    if (b.Mode() != CommandMode::kCommandList) b.Back();
    const int position = b.CurrentMember();
    const Character& c = game.Roster[At(game.Party[At(position)])];
    if (!Command(game, b, panelChoice, c) && b.CurrentMember() == position &&
        b.Phase() == BattlePhase::kCommands) {
      if (b.Mode() != CommandMode::kCommandList) b.Back();
      b.Choose(kCmdParry);
    }
  }
}

}  // namespace quorvath::qeldata
