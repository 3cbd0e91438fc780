/*
 * Builds the text pages the catalogue shows for an item or a monster, and picks a random item
 * already obtained or monster already defeated. Each page is filled from the game's tables through
 * small formatters: full-width numbers, ○ or × for each bit of a mask, and dice written as aDb+c.
 * An id out of range gives an empty page.
 */
#include "status/catalogue.h"

#include <algorithm>

#include "core/classes.h"
#include "core/helpers.h"
#include "core/string_table.h"
#include "core/text.h"

namespace quorvath {
namespace {

std::string Num(long long v) { return FullWidthNumber(v); }
std::string YesNo(bool v) { return v ? "○" : "×"; }

// The shop's word for the kind, but for the kinds the catalogue names its
// own way (instruments and the rest are 不明 here).
std::string CatalogueKind(int kind) {
  // Kinds 8, 11 and 128 get the catalogue's own words, the other listed kinds take the shop's
  // word, and any other kind is 不明.
  switch (kind) {
    case 8: return "アイテム";
    case 11:
    case 128: return "イベント";
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
    case 12: return KindWord(kind);
    default: return "不明";
  }
}

// "Ｈｕｍ○　Ｅｌｆ×　…": each name marked by whether `mask` lets it in.
struct Named {
  int bit;
  std::string name;
};
std::string Marked(const std::vector<Named>& names, int mask) {
  std::string out;
  for (const Named& n : names) {
    // A full-width space goes between entries, with none before the first.
    if (!out.empty()) out += "　";
    out += n.name + YesNo((mask & n.bit) != 0);
  }
  return out;
}

std::vector<Named> Races() {
  std::vector<Named> out;
  // Nine bits, from 1 to 256, each paired with its race abbreviation.
  for (int bit = 1; bit <= 256; bit <<= 1) out.push_back({bit, RaceAbbrev(bit)});
  return out;
}

std::vector<Named> Classes() {
  std::vector<Named> out;
  for (const ClassInfo& row : ClassTable()) {
    // Rows with code 0 or an empty abbreviation are left out.
    if (row.code != 0 && row.abbrev[0] != '\0') out.push_back({row.code, row.abbrev});
  }
  return out;
}

std::string DiceText(const std::array<Integer, 3>& d) {
  std::string out = Num(d[0]) + "Ｄ" + Num(d[1]);
  // A zero bonus is left off, so dice of 2, 6, 0 show as ２Ｄ６.
  if (d[2] != 0) out += "＋" + Num(d[2]);
  return out;
}

std::string RangeWord(int range) {
  switch (range) {
    case 1: return "短距離";
    case 2: return "中距離";
    case 3: return "長距離";
    default: return "";
  }
}

// A uniformly random index among those `met` says yes to; 0 for none.
template <class Met>
int RandomMet(Game& game, int count, Met met) {
  std::vector<int> ids;
  // Index 0 is never a candidate.
  for (int i = 1; i < count; ++i) {
    if (met(i)) ids.push_back(i);
  }
  if (ids.empty()) return 0;
  // With three matches, a roll of 2 picks ids[1]. The clamp pulls any roll outside 1..size onto
  // the nearer end.
  const Long pick = game.Roll(1, static_cast<int>(ids.size()), 0);
  return ids[At(static_cast<int>(std::clamp<Long>(pick, 1, static_cast<Long>(ids.size())) - 1))];
}

}  // namespace

InspectPage ItemPage(const Game& game, int itemId) {
  InspectPage page;
  if (itemId < 1 || itemId >= kItemCount) return page;
  const Item& it = game.Items[At(itemId)];
  page.caption = it.Name.Utf8();
  page.kind = CatalogueKind(it.Kind);
  page.users = {
      {"種族", Marked(Races(), it.RaceMask)},
      {"職業", Marked(Classes(), it.ClassMask)},
      {"性別", Marked({{1, "男"}, {2, "女"}}, it.SexMask)},
      {"属性", Marked({{1, "秩序"}, {2, "中立"}, {4, "混沌"}}, it.AlignMask)},
  };
  page.equipment = {
      {"ＡＣ", Num(it.ItemAC)},
      {"リジェネ", Num(it.ItemRegen)},
      {"レンジ", RangeWord(it.Range)},
      {"両手持ち", YesNo(it.TwoHanded != 0)},
      {"セカンダリー", YesNo(it.OffHand != 0)},
  };
  std::string classes;
  for (const Named& n : Classes()) {
    // Lists only the allowed classes, joined by full-width spaces, unlike the ○/× row above.
    if ((it.ClassMask & n.bit) != 0) classes += (classes.empty() ? "" : "　") + n.name;
  }
  page.details = {
      {"最低攻撃回数", Num(it.Swings)},
      {"ａＤｂ＋ｃ", DiceText(it.DmgDice)},
      {"ＳＴ増加値", Num(it.ST)},
      {"Ｃｌａｓｓ", classes},
      {"ＭＰ", it.UseSpell != 0 ? "ＭＰあり" : "ＭＰなし"},
      {"ＳＰ", it.PowerNo != 0 ? "ＳＰあり" : "ＳＰなし"},
      {"値段", Num(it.Price)},
      {"呪われている", YesNo(it.Cursed != 0)},
  };
  return page;
}

MonsterPage MonsterCataloguePage(const Game& game, int monsterId) {
  MonsterPage page;
  if (monsterId < 1 || monsterId >= kMonsterCount) return page;
  const Monster& m = game.Monsters[At(monsterId)];
  page.caption = m.Name.Utf8();
  page.rows = {
      {"不確定名", m.UnidentifiedName.Utf8()},
      {"出現数", DiceText(m.GroupDice)},
      {"ＨＰ", DiceText(m.HPDice)},
      {"ＡＣ", Num(m.AC)},
      {"力", Num(m.Str)},
      {"素早さ", Num(m.Agility)},
      {"運", Num(m.Luck)},
      {"攻撃回数", Num(m.Attacks)},
      {"ダメージ", DiceText(m.DmgDice)},
      {"経験値", Num(m.Exp)},
      {"Ｗｉｚａｒｄ", Num(m.WizLevel)},
      {"Ｃｌｅｒｉｃ", Num(m.CleLevel)},
  };
  // A chance above zero is enough to list the action.
  if (m.FleeChance > 0) page.attacks.push_back("逃げる");
  if (m.HelpChance > 0) page.attacks.push_back("仲間を呼ぶ");
  if (m.BreathChance > 0) page.attacks.push_back("ブレス");
  struct Extra {
    int index;
    const char* word;
  };
  static constexpr Extra kExtras[] = {
      {0, "追加攻撃：恐怖"}, {1, "追加攻撃：睡眠"},   {2, "追加攻撃：毒"},
      {3, "追加攻撃：麻痺"}, {4, "追加攻撃：沈黙"},   {5, "追加攻撃：混乱"},
      {6, "追加攻撃：石化"}, {8, "エナジードレイン"}, {9, "クリティカルヒット"},
  };
  for (const Extra& e : kExtras) {
    // Only the indices in kExtras are shown, each when its value is positive.
    if (m.ExtraAttack[At(e.index)] > 0) page.attacks.push_back(e.word);
  }
  struct Defence {
    int attribute;
    const char* name;
  };
  static constexpr Defence kDefences[] = {
      {1, "物理"}, {2, "炎　"}, {3, "冷気"}, {4, "雷撃"},  {5, "風　"},
      {6, "大地"}, {7, "精神"}, {8, "闇　"}, {10, "魔法"},
  };
  for (const Defence& d : kDefences) {
    const int v = m.MonResist[At(d.attribute)];
    // A negative value reads as reflection, exactly 100 as immunity and above 100 as absorption;
    // 0..99 adds nothing.
    if (v < 0) page.defences.push_back(std::string(d.name) + "反射");
    if (v == 100) page.defences.push_back(std::string(d.name) + "無効");
    if (v > 100) page.defences.push_back(std::string(d.name) + "吸収");
  }
  return page;
}

int RandomObtainedItem(Game& game) {
  // Candidates are ids 1 to min(kItemCount, 501)−1, so at most 500.
  return RandomMet(game, std::min(kItemCount, 501), [&](int i) { return game.Items[At(i)].Obtained > 0; });
}

int RandomDefeatedMonster(Game& game) {
  // The same bound of at most 500 applies to monsters, and a monster counts once defeated.
  return RandomMet(game, std::min(kMonsterCount, 501),
                   [&](int i) { return game.Monsters[At(i)].Defeated > 0; });
}

}  // namespace quorvath
