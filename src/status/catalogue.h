#pragma once

#include <string>
#include <vector>

#include "core/game.h"

namespace quorvath {

// One caption and its value on a catalogue page.
struct PageRow {
  std::string label;
  std::string value;
};

// The item catalogue page (fraInspect): what an item is, who may use it and
// what it does.
//  - kind: Kind 1..7 the equipment words, 8 "アイテム", 10 "法具", 11 and 128
//    (the story's own items) "イベント", 12 "護符・宝珠", any other "不明";
//  - users: one line each for races, classes, sexes and alignments, every
//    name marked "○" when RaceMask / ClassMask / SexMask / AlignMask lets it
//    use the item, "×" when not;
//  - first group: ItemAC, ItemRegen, Range (1 short, 2 middle, 3 long),
//    TwoHanded, OffHand ("○" or "×");
//  - second group: Swings, DmgDice as "aDb+c", ST, the Class line (the classes
//    that may use it, as abbreviations), MP and SP (whether it casts a spell
//    when used: UseSpell), Price, Cursed.
struct InspectPage {
  std::string caption;
  std::string kind;
  std::vector<PageRow> users;
  std::vector<PageRow> equipment;
  std::vector<PageRow> details;
};
InspectPage ItemPage(const Game& game, int itemId);

// The monster catalogue page (fraMonster): Name, UnidentifiedName, GroupDice,
// HPDice, AC, Str, Agility, Luck, Attacks, DmgDice, Exp, WizLevel, CleLevel;
// the special attacks from FleeChance, HelpChance, BreathChance, the
// ExtraAttack chances and the critical-hit chance (ExtraAttack 0..9 in the
// order fear, sleep, poison, paralysis, silence, confusion, stoning, drain,
// critical); the defences from MonResist of attributes 1 physical, 2 fire,
// 3 cold, 4 lightning, 5 wind, 6 earth, 7 spirit, 8 darkness, 10 magic:
// a value above 100 reflects, exactly 100 nullifies, below 0 absorbs.
struct MonsterPage {
  std::string caption;
  std::vector<PageRow> rows;
  std::vector<std::string> attacks;
  std::vector<std::string> defences;
};
MonsterPage MonsterCataloguePage(const Game& game, int monsterId);

// A random entry the party has met: an item obtained at least once, a
// monster defeated at least once; 0 when there is none.
int RandomObtainedItem(Game& game);
int RandomDefeatedMonster(Game& game);

}  // namespace quorvath
