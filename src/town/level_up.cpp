/*
 * Applies one level to a roster character: the level and hit points rise, each attribute may move
 * by a point, and spells may be marked known. Class 1024 also gets an armour class from its level
 * when nothing is worn. Each change is told to the player through Say.
 */
#include "town/level_up.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "core/helpers.h"
#include "core/saturating.h"
#include "core/text.h"

namespace quorvath {
namespace {

// One attribute after a level: age wears it down, training builds it up.
// The draw is u = (1d1000 - 1) / 1000, uniform in [0, 1) to three places.
std::string ChangeAttributes(Game& game, Character& c) {
  struct Attribute {
    Integer* value;
    const char* name;
  };
  const std::array<Attribute, 6> attributes{{{&c.Str, "力"},
                                             {&c.IQ, "知恵"},
                                             {&c.Piety, "信仰心"},
                                             {&c.Vitality, "生命力"},
                                             {&c.Agility, "素早さ"},
                                             {&c.Luck, "運"}}};
  // Per attribute, u < p lowers it (100 in 1000 up to age 50, 400 above) and u over 0.65 raises it
  // (349 in 1000). Lowering needs a value of at least 1, and raising needs at most 18.
  const double p = c.Age > 50 ? 0.4 : 0.1;
  std::string lines;
  for (const Attribute& a : attributes) {
    const double u = static_cast<double>(game.Roll(1, 1000, 0) - 1) / 1000.0;
    if (u < p && *a.value >= 1) {
      --*a.value;
      lines += std::string(a.name) + "が１ポイント下がった\n";
    } else if (u > 0.65 && *a.value <= 18) {
      ++*a.value;
      lines += std::string(a.name) + "が１ポイント上がった\n";
    }
  }
  return lines;
}

// One learning pass over list `list` (0 mage, 1 priest, 2 the third list,
// which nobody learns from here) up to spell level `maxLevel`.
int LearnPass(Game& game, Character& c, int list, int maxLevel) {
  if (list == 2) return 0;
  const int attribute = list == 0 ? c.IQ : c.Piety;
  int learnt = 0;
  for (int i = 1; i <= std::min(maxLevel, 9); ++i) {
    for (int s = 1; s <= 3; ++s) {
      // A roll is drawn for every spell, known or not. Example: IQ 15 rolls 1d8, so a level-3
      // spell is learnt on 4 to 8; -1 marks it known.
      if (i < game.Roll(1, attribute - 7, 0) && c.Known(list, i, s) == 0) {
        c.Known(list, i, s) = -1;
        ++learnt;
      }
    }
  }
  return learnt;
}

int LearnSpells(Game& game, Character& c) {
  const int l = c.Level;
  switch (c.Class) {
    case 2: return LearnPass(game, c, 0, (l + 1) / 2);
    case 4: return LearnPass(game, c, 1, (l + 1) / 2);
    // Levels 2, 3, 6, 7 and so on learn from list 0 and the rest from list 1, up to spell level
    // l/4+1; for example, level 6 reaches list 0's level 2.
    case 16: return LearnPass(game, c, (l % 4 == 2 || l % 4 == 3) ? 0 : 1, l / 4 + 1);
    case 128:
    case 512: return LearnPass(game, c, 1, l / 3);
    case 256: return LearnPass(game, c, 0, l / 3);
    case 64: return LearnPass(game, c, 2, l / 3) + LearnPass(game, c, 0, l / 3);
    case 4096: return LearnPass(game, c, 2, l / 3) + LearnPass(game, c, 1, l / 3);
    default: return 0;
  }
}

}  // namespace

Long LevelHitPoints(Game& game, const Character& c) {
  return HitPointsForRoll(game, game.Roll(1, HitDieSize(c), 1));
}

void LevelUp(Game& game, Ui& ui, int rosterIndex) {
  Character& c = game.Roster.at(static_cast<std::size_t>(rosterIndex));
  c.Level = SaturatingAdd(c.Level, 1);
  c.MaxLevel = std::max(c.MaxLevel, c.Level);

  // A level regained after a drain brings back only a little.
  const Long gain = c.Level < c.MaxLevel ? game.Roll(1, 3, 0) : LevelHitPoints(game, c);
  // Example: level 5 with MaxLevel 8 becomes 6 and gains 1d3. Level 7 becoming 8 equals MaxLevel
  // and gets the full roll.
  c.HP = SaturatingAdd(c.HP, gain);
  c.MaxHP = SaturatingAdd(c.MaxHP, gain);
  Say(ui, c.Name.Utf8() + "はＬＶが上がった\n最大ＨＰが" + FullWidthNumber(gain) + "ポイントあがった",
      "ＬＶＵＰ");

  const std::string changes = ChangeAttributes(game, c);
  if (!changes.empty()) Say(ui, changes);

  const int learnt = LearnSpells(game, c);
  if (learnt > 0) Say(ui, FullWidthNumber(learnt) + "個の呪文を憶えた");

  // Worn means any of state entries 0..9 has a low-four-bit set. When bare, AC is 8 - Level/3
  // (level 30 gives -2), and -255 once Level/3 reaches 264.
  if (c.Class == 1024) {
    bool wearsAnything = false;
    for (std::size_t i = 0; i <= 9; ++i) wearsAnything = wearsAnything || (c.ItemState[i] & 0xF) != 0;
    if (!wearsAnything) c.AC = c.Level / 3 >= 264 ? -255 : 8 - c.Level / 3;
  }
}

}  // namespace quorvath
