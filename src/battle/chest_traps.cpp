/*
 * Carries out a sprung chest trap and hands out a chest's treasure. SpringChestTrap switches on
 * the trap kind, and each case picks its victims through the TrapRun helper. A victim is the
 * handler named by game.CurChar, a random member (who then becomes the handler), or each member in
 * turn. Luck and resistance rolls decide who escapes, and each outcome is told through the Ui as
 * it happens. Only the teleporter returns true, which leaves the rock check to the caller.
 * HandOutTreasure draws items up to the chest's level and gives each one to the first member with
 * a free slot.
 */
#include "battle/chest_traps.h"

#include <vector>

#include "battle/battle_rules.h"
#include "core/helpers.h"
#include "maze/maze.h"

namespace quorvath {

using namespace battle_rules;

namespace {

// The teleporter moves nobody when game.Floor is at least this.
constexpr int kDeepFloor = 15;

std::string NameOf(const Character& c) { return c.Name.Utf8(); }
// "name" + a string-table ending ("は\n死んだ・・・" and the like).
std::string Ending(const Character& c, int text) { return NameOf(c) + StringText(text); }

constexpr int kTextDied = 1066;
constexpr int kTextPoisoned = 1067;
constexpr int kTextParalysed = 1068;
constexpr int kTextAvoided = 1074;

// Bundles the game and Ui with the dice and message helpers the trap cases share. It holds only
// the two references, so a change such as CurChar goes straight into the game.
class TrapRun {
 public:
  TrapRun(Game& g, Ui& u) : game(g), ui(u) {}

  // The roll is 1..Luck. Most cases let a roll of 10 or more escape, so a member with Luck 9 or
  // less never escapes by luck.
  Long LuckRoll(const Character& c) { return game.Roll(1, c.Luck, 0); }
  Long D100() { return game.Roll(1, 100, 0); }
  // Succeeds when the resistance is at least the d100 roll, so a higher resistance escapes more
  // often.
  bool ResistRoll(const Character& c, int attribute) { return ResistOf(c.Resist, attribute) >= D100(); }

  // The member who handles the chest; null when CurChar names nobody.
  Character* Handler() { return ValidRoster(game.CurChar) ? &game.Roster[At(game.CurChar)] : nullptr; }
  // 1d(party size) over the party order; the victim handles the chest from
  // now on.
  Character* RandomMember() {
    const std::vector<int> members = MemberIndices(game);
    if (members.empty()) return nullptr;
    const int n = static_cast<int>(members.size());
    // The clamp keeps the pick a valid position in members even if Roll strays out of 1..n.
    const int pick = std::clamp(static_cast<int>(game.Roll(1, n, 0)), 1, n);
    game.CurChar = static_cast<Integer>(members[At(pick - 1)]);
    return &game.Roster[At(game.CurChar)];
  }
  // Every member, or only those not lost, ashes or dead.
  template <class F>
  void Each(bool includeGone, F&& f) {
    ForEachMember(game, [&](int, Character& c) {
      // Gone means any kGoneMask bit, which covers lost, ashes or dead.
      if (includeGone || (c.Status & kGoneMask) == 0) f(c);
    });
  }
  void Tell(const std::string& text) { Say(ui, text); }
  // Only tells the damage; the caller changes HP itself.
  void Damage(Character& c, Long damage) { Tell(About(NameOf(c), Number(damage) + "のダメージを受けた")); }
  // Other status bits are left as they were.
  void Kill(Character& c) {
    SetBits(c.Status, kStatusDead);
    c.HP = 0;
  }

  Game& game;
  Ui& ui;
};

// The judgement traps: every member still standing of one alignment is
// brought down to 1 hit point.
void Judgement(TrapRun& t, int alignment, const char* spared, const char* struck) {
  // A member escapes with a luck roll of 10 or more or a different alignment. Anyone struck keeps
  // 1 HP, so this trap never kills.
  t.Each(false, [&](Character& c) {
    if (t.LuckRoll(c) >= 10 || c.Alignment != alignment) {
      t.Tell(About(NameOf(c), spared));
    } else {
      c.HP = 1;
      t.Tell(About(NameOf(c), struck));
    }
  });
}

}  // namespace

bool SpringChestTrap(Game& game, Ui& ui, int kind, bool eventBattle) {
  TrapRun t(game, ui);
  switch (kind) {
    case 1: {
      t.Tell("ゲンコツが飛んできた！");
      Character* c = t.Handler();
      if (c == nullptr) break;
      t.Tell(About(NameOf(*c), "ダメージを受けた"));
      // HP is halved, rounding down, and 1 is added: 9 becomes 5 and 1 stays 1.
      if ((c->Status & kGoneMask) == 0) c->HP = c->HP / 2 + 1;
      break;
    }
    case 2:
    case 3: {
      t.Tell(kind == 2 ? "げっ！ 毒針が飛んできた" : "暗闇が襲ってきたっ");
      Character* c = t.Handler();
      if (c == nullptr) break;
      // Attribute 14 is met against poison and 15 against paralysis, the same pairing the
      // monsters' extra attacks use.
      if (t.ResistRoll(*c, kind == 2 ? 14 : 15) || t.LuckRoll(*c) >= 10) break;
      SetBits(c->Status, kind == 2 ? kStatusPoisoned : kStatusParalysed);
      t.Tell(Ending(*c, kind == 2 ? kTextPoisoned : kTextParalysed));
      break;
    }
    case 4:
      t.Tell("うぐぅ、体が重い・・・");
      t.Each(false, [&](Character& c) {
        // A luck roll above 9 spares the member. Otherwise HP halves, rounding down.
        if (t.LuckRoll(c) > 9) return;
        t.Damage(c, c.HP / 2);
        c.HP = c.HP / 2;
      });
      break;
    case 5: {
      t.Tell("運が悪いねぇ～");
      Character* c = t.RandomMember();
      if (c == nullptr) break;
      // Luck of 1 or less is kept 19 times in 20.
      if (c->Luck <= 1 && game.Roll(1, 20, 0) != 1) {
        t.Tell("しかし " + NameOf(*c) + "は\n" + "悪運が強かった");
        break;
      }
      c->Luck = static_cast<Integer>(c->Luck - 1);
      t.Tell(NameOf(*c) + "の運が下がった");
      break;
    }
    case 6: {
      t.Tell("悲劇が襲ってきたっ");
      Character* c = t.RandomMember();
      if (c == nullptr) break;
      if (t.LuckRoll(*c) > 9) {
        t.Tell(About(NameOf(*c), "悲劇を免れた"));
        break;
      }
      t.Tell(About(NameOf(*c), "ＭＰが無くなった"));
      // Spell points of both lists are emptied at every level from 1 to 9.
      for (int level = 1; level <= 9; ++level) {
        c->Points(kMageList, level) = 0;
        c->Points(kPriestList, level) = 0;
      }
      break;
    }
    case 7: {
      t.Tell("ΨΦ＠＃ゞ々〆§∴※≒∽◎Ж");
      t.Tell("意味不明！！");
      Character* c = t.RandomMember();
      if (c == nullptr) break;
      // SaturatingAdd keeps the 1..5 years added from overflowing Age.
      c->Age = SaturatingAdd(c->Age, static_cast<Integer>(game.Roll(1, 5, 0)));
      t.Tell(About(NameOf(*c), "年老いた"));
      break;
    }
    case 8:
      t.Tell("おおっと　テレポーター");
      // Breaking here returns false, so no rock check follows.
      if (game.Floor >= kDeepFloor || eventBattle) break;
      // Anywhere on this floor, facing any way; a square of solid rock is
      // the teleporter's own danger, and the caller tests for it.
      game.PosX = static_cast<Integer>(WrapCoordinate(static_cast<int>(game.Roll(1, kFloorSide, -1))));
      // Each coordinate is a 0-based roll passed through WrapCoordinate. The facing below is taken
      // mod 4 twice, so even a negative roll lands in 0..3.
      game.PosY = static_cast<Integer>(WrapCoordinate(static_cast<int>(game.Roll(1, kFloorSide, -1))));
      game.Facing = static_cast<Integer>(((game.Roll(1, 4, -1) % 4) + 4) % 4);
      game.PrevX = game.PosX;
      game.PrevY = game.PosY;
      ui.RedrawMaze();
      // This is the only case that returns true.
      return true;
    case 9:
      t.Tell("バイオハザードだ！");
      // Members already gone are included as well.
      t.Each(true, [&](Character& c) {
        if (t.ResistRoll(c, 14) || t.LuckRoll(c) > 6) {
          t.Tell(Ending(c, kTextAvoided));
          return;
        }
        SetBits(c.Status, kStatusPoisoned);
        t.Tell(Ending(c, kTextPoisoned));
      });
      break;
    case 10:
      t.Tell("ダルニフォルトが炸裂した！");
      t.Each(false, [&](Character& c) {
        // A member has three separate chances to escape: a d100 against resistance 5, a luck roll
        // above 9, and a resistance roll on 10.
        if (t.D100() <= ResistOf(c.Resist, 5) || t.LuckRoll(c) > 9 || t.ResistRoll(c, 10)) {
          t.Tell(Ending(c, kTextAvoided));
          return;
        }
        const Long damage = game.Roll(20, 20, 1);
        t.Damage(c, damage);
        // Adding the negated damage through SaturatingAdd keeps HP from wrapping. HP below 1 then
        // kills.
        c.HP = SaturatingAdd(c.HP, -damage);
        if (c.HP < 1) {
          t.Kill(c);
          t.Tell(Ending(c, kTextDied));
        }
      });
      break;
    case 11: {
      t.Tell("鎮魂歌が聞こえてきた・・・");
      Character* c = t.Handler();
      if (c == nullptr) break;
      if (t.ResistRoll(*c, 9) || t.LuckRoll(*c) >= 10) {
        t.Tell(About(NameOf(*c), "効果が無かった"));
        break;
      }
      t.Kill(*c);
      t.Tell(Ending(*c, kTextDied));
      break;
    }
    case 12:
      t.Tell("混沌たる者共に審判を！");
      Judgement(t, 4, "審判を受けなかった", "審判を受けた");
      break;
    case 13:
      t.Tell("秩序たる者共に天罰を！");
      Judgement(t, 1, "天罰を受けなかった", "天罰を受けた");
      break;
    case 14: {
      t.Tell("ブレイクウェポン！！");
      Character* c = t.RandomMember();
      if (c == nullptr) break;
      // Each of slots 1..12 whose state is 1 is emptied. An invalid item id gives an empty name in
      // the message.
      for (int k = 1; k <= 12; ++k) {
        if (c->ItemState[At(k)] != 1) continue;
        const int id = c->ItemId[At(k)];
        const std::string item = ValidItem(id) ? game.Items[At(id)].Name.Utf8() : std::string();
        t.Tell(NameOf(*c) + "の" + item + "は\n" + "壊れた・・・");
        c->ItemId[At(k)] = 0;
        c->ItemState[At(k)] = 0;
      }
      break;
    }
    case 15:
      t.Tell("心無き者共に怒りを！");
      Judgement(t, 2, "ダメージを受けなかった", "ダメージを受けた");
      break;
    case 16: {
      t.Tell("バンパイアの瞳がこちらを睨んだ！");
      Character* c = t.RandomMember();
      if (c == nullptr) break;
      // Members below level 2 are always spared, so a drain never starts from level 1.
      if (t.D100() < ResistOf(c->Resist, 20) || c->Level < 2) {
        t.Tell(Ending(*c, kTextAvoided));
        break;
      }
      DrainLevels(game, *c, 1);
      t.Tell(About(NameOf(*c), "ＬＶが１つ落ちた"));
      break;
    }
    case 17:
    case 18:
    case 19: {
      static constexpr const char* kLines[] = {"メドゥサに睨まれた！！", "ウサギが飛び出した！！",
                                               "汝に －Ｅｎｄ　Ｏｆ　Ｄｅｓｔｉｎｙ－　を！！"};
      t.Tell(kLines[kind - 17]);
      Character* c = t.RandomMember();
      if (c == nullptr) break;
      // Stone meets resistance 18 and beheading meets 21, matching the attributes of the monsters'
      // stone and beheading attacks.
      const int attribute = kind == 17 ? 18 : kind == 18 ? 21 : 23;
      const bool resisted = t.ResistRoll(*c, attribute);
      // Luck is rolled only after resistance fails.
      const bool lucky = !resisted && (kind == 18 ? t.LuckRoll(*c) > 9 : t.LuckRoll(*c) >= 10);
      if (resisted || lucky) {
        t.Tell(Ending(*c, kTextAvoided));
      } else if (kind == 17) {
        SetBits(c->Status, kStatusStoned);
        t.Tell(About(NameOf(*c), "石化した！"));
      } else if (kind == 18) {
        t.Kill(*c);
        t.Tell(About(NameOf(*c), "首をはねられた！"));
      } else {
        // The member is marked lost with HP 0, without the dead bit.
        SetBits(c->Status, kStatusLost);
        c->HP = 0;
        t.Tell(NameOf(*c) + "の運命は途切れた・・・");
      }
      break;
    }
    case 20:
      t.Tell("地獄へ堕ちろ！");
      // Gone members are included as well.
      t.Each(true, [&](Character& c) {
        if (t.ResistRoll(c, 9) || t.LuckRoll(c) > 7) {
          t.Tell(Ending(c, kTextAvoided));
          return;
        }
        t.Kill(c);
        t.Tell(Ending(c, kTextDied));
      });
      break;
    default: break;  // a damaged table entry: the chest simply opens
  }
  return false;
}

void HandOutTreasure(Game& game, Ui& ui, int chestLevel) {
  std::vector<int> candidates;
  // Index 0 is skipped, and items with level 0 or below never qualify.
  for (int i = 1; i < kItemCount; ++i) {
    const int level = game.Items[At(i)].ItemLevel;
    if (level > 0 && level <= chestLevel) candidates.push_back(i);
  }
  // There are one to three draws with replacement, so the same item can be given twice.
  const int draws = static_cast<int>(game.Roll(1, 3, 0));
  bool placed = false;
  for (int d = 0; d < draws; ++d) {
    if (candidates.empty()) break;
    const int n = static_cast<int>(candidates.size());
    const int item = candidates[At(std::clamp(static_cast<int>(game.Roll(1, n, 0)), 1, n) - 1)];
    // Members are tried in party order, and FirstFreeSlot returns 0 when a pack is full.
    for (const int k : MemberIndices(game)) {
      const Character& c = game.Roster[At(k)];
      const int slot = FirstFreeSlot(c);
      if (slot == 0) continue;
      PutFoundItem(game, k, slot, item);
      Item& record = game.Items[At(item)];
      record.Obtained = SaturatingAdd(record.Obtained, Integer{1});
      Say(ui, About(NameOf(c), record.Name.Utf8() + "を手に入れた"));
      placed = true;
      break;
    }
  }
  // This message also shows when no item qualifies for the chest level.
  if (!placed) Say(ui, "パーティーの持ち物はいっぱいだった");
}

}  // namespace quorvath
