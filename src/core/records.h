#pragma once

#include <array>
#include <cstdint>

#include "core/data_string.h"

namespace quorvath {

// The data files know two widths of number: a 16-bit Integer and a 32-bit Long.
using Integer = std::int16_t;
using Long = std::int32_t;

// Each record lists its fields in file order through Fields(visitor): the
// codec, the content compiler and the tests all walk the same list, so the
// order is written down exactly once. Fields with no name of their own are
// called Unknown..., kept, and written back unchanged.

// One roster slot.
struct Character {
  Long Id = 0;  // own roster index while in use; 0 = empty slot
  Long Level = 0;
  DataString Name;
  Long MaxLevel = 0;
  Integer Race = 0;
  Integer Class = 0;
  Integer Sex = 0;
  Integer Alignment = 0;
  Integer Age = 0;
  Integer AgeDays = 0;
  Integer Status = 0;
  Integer PartyNo = 0;
  Integer PartySlot = 0;
  Integer MazeFloor = 0;  // > 0 out in the maze, 0 free in town, -1 in the town party
  Integer MazeX = 0;
  Integer MazeY = 0;
  Long Gold = 0;
  Long Exp = 0;
  Long Marks = 0;
  Long AC = 0;
  Long BattleAC = 0;
  Long Rip = 0;
  Long HP = 0;
  Long MaxHP = 0;
  Integer Str = 0;
  Integer IQ = 0;
  Integer Piety = 0;
  Integer Vitality = 0;
  Integer Agility = 0;
  Integer Luck = 0;
  Integer NinjaFlag = 0;
  Integer Regen = 0;
  std::array<Integer, 13> ItemId{};     // slots 1..12; 0 is never filled
  std::array<Integer, 13> ItemState{};  // low 4 bits equip category, 0x10 cursed, 0x20 unidentified, 0x40 unusable
  std::array<Integer, 120> SpellKnown{};     // element list + 3*level + 30*spell
  std::array<Integer, 30> SpellPoints{};     // element list + 3*level
  std::array<Integer, 30> MaxSpellPoints{};  // element list + 3*level
  std::array<Integer, 25> Resist{};
  Long AbilityMask1 = 0;
  Long AbilityMask2 = 0;
  Long Criticals = 0;
  Long EventMarks = 0;

  // SpellKnown(list, level, spell) and SpellPoints(list, level) as the rules
  // name them.
  Integer& Known(int list, int level, int spell) { return SpellKnown.at(list + 3 * level + 30 * spell); }
  Integer& Points(int list, int level) { return SpellPoints.at(list + 3 * level); }
  Integer& MaxPoints(int list, int level) { return MaxSpellPoints.at(list + 3 * level); }

  template <class V>
  void Fields(V&& v) {
    v("Id", Id);
    v("Level", Level);
    v("Name", Name);
    v("MaxLevel", MaxLevel);
    v("Race", Race);
    v("Class", Class);
    v("Sex", Sex);
    v("Alignment", Alignment);
    v("Age", Age);
    v("AgeDays", AgeDays);
    v("Status", Status);
    v("PartyNo", PartyNo);
    v("PartySlot", PartySlot);
    v("MazeFloor", MazeFloor);
    v("MazeX", MazeX);
    v("MazeY", MazeY);
    v("Gold", Gold);
    v("Exp", Exp);
    v("Marks", Marks);
    v("AC", AC);
    v("BattleAC", BattleAC);
    v("Rip", Rip);
    v("HP", HP);
    v("MaxHP", MaxHP);
    v("Str", Str);
    v("IQ", IQ);
    v("Piety", Piety);
    v("Vitality", Vitality);
    v("Agility", Agility);
    v("Luck", Luck);
    v("NinjaFlag", NinjaFlag);
    v("Regen", Regen);
    v("ItemId", ItemId);
    v("ItemState", ItemState);
    v("SpellKnown", SpellKnown);
    v("SpellPoints", SpellPoints);
    v("MaxSpellPoints", MaxSpellPoints);
    v("Resist", Resist);
    v("AbilityMask1", AbilityMask1);
    v("AbilityMask2", AbilityMask2);
    v("Criticals", Criticals);
    v("EventMarks", EventMarks);
  }
};

struct Monster {
  Long MonsterNo = 0;
  Long MonLevel = 0;
  DataString Name;
  DataString UnidentifiedName;
  Integer MonsterType = 0;  // bit set tested against AbilityMask1; 1024 undead
  std::array<Integer, 3> GroupDice{};
  std::array<Integer, 3> HPDice{};
  Integer Unknown1 = 0;
  Integer DeadCount = 0;  // the group's dead during a battle
  Long BattleStatus = 0;
  Integer Initiative = 0;
  Integer Identified = 0;  // identified flag of a group header
  Integer AC = 0;
  Integer Unknown2 = 0;
  Integer Str = 0;
  Integer Agility = 0;
  Integer Luck = 0;
  Long BattleHP = 0;
  Long BattleMaxHP = 0;
  Integer Reach = 0;
  Integer Attacks = 0;
  std::array<Integer, 3> DmgDice{};
  Long Exp = 0;
  Long MonGold = 0;
  Integer MonRegen = 0;
  Integer WizLevel = 0;
  Integer CleLevel = 0;
  Integer SpellChance = 0;
  Integer Unknown3 = 0;
  Integer Unknown4 = 0;
  Integer FleeChance = 0;
  Integer HelpChance = 0;
  Integer BreathChance = 0;
  Integer Unknown5 = 0;
  std::array<Integer, 11> ExtraAttack{};
  Integer FateChance = 0;
  Integer Unknown6 = 0;
  std::array<Integer, 25> MonResist{};
  Integer Defeated = 0;
  Integer CommonItem = 0;
  Integer RareItem = 0;

  template <class V>
  void Fields(V&& v) {
    v("MonsterNo", MonsterNo);
    v("MonLevel", MonLevel);
    v("Name", Name);
    v("UnidentifiedName", UnidentifiedName);
    v("MonsterType", MonsterType);
    v("GroupDice", GroupDice);
    v("HPDice", HPDice);
    v("Unknown1", Unknown1);
    v("DeadCount", DeadCount);
    v("BattleStatus", BattleStatus);
    v("Initiative", Initiative);
    v("Identified", Identified);
    v("AC", AC);
    v("Unknown2", Unknown2);
    v("Str", Str);
    v("Agility", Agility);
    v("Luck", Luck);
    v("BattleHP", BattleHP);
    v("BattleMaxHP", BattleMaxHP);
    v("Reach", Reach);
    v("Attacks", Attacks);
    v("DmgDice", DmgDice);
    v("Exp", Exp);
    v("MonGold", MonGold);
    v("MonRegen", MonRegen);
    v("WizLevel", WizLevel);
    v("CleLevel", CleLevel);
    v("SpellChance", SpellChance);
    v("Unknown3", Unknown3);
    v("Unknown4", Unknown4);
    v("FleeChance", FleeChance);
    v("HelpChance", HelpChance);
    v("BreathChance", BreathChance);
    v("Unknown5", Unknown5);
    v("ExtraAttack", ExtraAttack);
    v("FateChance", FateChance);
    v("Unknown6", Unknown6);
    v("MonResist", MonResist);
    v("Defeated", Defeated);
    v("CommonItem", CommonItem);
    v("RareItem", RareItem);
  }
};

struct Item {
  Integer Code = 0;
  Integer ItemLevel = 0;
  DataString Name;
  DataString UnidentifiedName;
  Integer Kind = 0;
  Integer OffHand = 0;
  Integer TwoHanded = 0;
  Integer Range = 0;
  Integer ShopStock = 0;
  Integer UseBreakChance = 0;
  Integer BreakChance = 0;
  Integer BrokenItem = 0;
  Long Price = 0;
  Integer ST = 0;
  std::array<Integer, 3> DmgDice{};
  Integer Swings = 0;
  Integer ItemAC = 0;
  Integer PowerNo = 0;
  Integer UseSpell = 0;
  Integer ItemRegen = 0;
  // Weapon effects: 1st fear, 2nd sleep, 5th silence, 6th confusion, 10th
  // critical-hit chance (elements 0, 1, 4, 5 and 9).
  std::array<Integer, 13> WeaponEffects{};
  Integer Cursed = 0;  // -1 = cursed
  std::array<Integer, 25> ItemResist{};
  Long ItemAbility1 = 0;
  Long ItemAbility2 = 0;
  Integer SexMask = 0;
  Integer AlignMask = 0;
  Integer RaceMask = 0;
  Integer ClassMask = 0;
  Integer Obtained = 0;
  Integer Unknown1 = 0;
  Integer Unknown2 = 0;

  template <class V>
  void Fields(V&& v) {
    v("Code", Code);
    v("ItemLevel", ItemLevel);
    v("Name", Name);
    v("UnidentifiedName", UnidentifiedName);
    v("Kind", Kind);
    v("OffHand", OffHand);
    v("TwoHanded", TwoHanded);
    v("Range", Range);
    v("ShopStock", ShopStock);
    v("UseBreakChance", UseBreakChance);
    v("BreakChance", BreakChance);
    v("BrokenItem", BrokenItem);
    v("Price", Price);
    v("ST", ST);
    v("DmgDice", DmgDice);
    v("Swings", Swings);
    v("ItemAC", ItemAC);
    v("PowerNo", PowerNo);
    v("UseSpell", UseSpell);
    v("ItemRegen", ItemRegen);
    v("WeaponEffects", WeaponEffects);
    v("Cursed", Cursed);
    v("ItemResist", ItemResist);
    v("ItemAbility1", ItemAbility1);
    v("ItemAbility2", ItemAbility2);
    v("SexMask", SexMask);
    v("AlignMask", AlignMask);
    v("RaceMask", RaceMask);
    v("ClassMask", ClassMask);
    v("Obtained", Obtained);
    v("Unknown1", Unknown1);
    v("Unknown2", Unknown2);
  }
};

struct Spell {
  Integer SpellNo = 0;
  Integer School = 0;  // 0 mage, 1 priest
  Integer SpellLevel = 0;
  Integer KnowSlot = 0;
  DataString Name;
  Integer EffectType = 0;  // 18 = the chest spell
  Integer Attribute = 0;
  Integer TargetKind = 0;  // 1 or 2 a monster group, 4 a party member
  Integer SpellFlags = 0;  // 1 battle, 2 camp, 4 monsters
  std::array<Integer, 3> EffectDice{};

  template <class V>
  void Fields(V&& v) {
    v("SpellNo", SpellNo);
    v("School", School);
    v("SpellLevel", SpellLevel);
    v("KnowSlot", KnowSlot);
    v("Name", Name);
    v("EffectType", EffectType);
    v("Attribute", Attribute);
    v("TargetKind", TargetKind);
    v("SpellFlags", SpellFlags);
    v("EffectDice", EffectDice);
  }
};

struct ChestTrap {
  Integer Unknown1 = 0;
  Integer Unknown2 = 0;
  Integer TrapKind = 0;  // 1..20
  DataString Note;       // first text, shown nowhere
  DataString TrapName;   // shown by inspecting, typed to disarm

  template <class V>
  void Fields(V&& v) {
    v("Unknown1", Unknown1);
    v("Unknown2", Unknown2);
    v("TrapKind", TrapKind);
    v("Note", Note);
    v("TrapName", TrapName);
  }
};

}  // namespace quorvath
