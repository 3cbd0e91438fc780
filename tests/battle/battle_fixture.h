#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "../core/temp_dir.h"
#include "../support/scripted_ui.h"
#include "battle/battle.h"
#include "core/game.h"

namespace quorvath::testing {

// A party below ground on floor 1, a small bestiary built here, a spell or
// two, and a fight ready to be filled. Saving goes to a folder of the test's
// own. Every scripted die and answer must be used by the end of a test.
class BattleFixture : public ::testing::Test {
 protected:
  static constexpr int kBeast = 1;   // a weak monster
  static constexpr int kGiant = 2;   // level 40: no running from it
  static constexpr int kSword = 30;  // weapon, range 1, slays type 4
  static constexpr int kBow = 31;    // weapon, range 3
  static constexpr int kWand = 32;   // casts GLAY when used
  static constexpr int kSalve = 33;  // casts DIOS (one member) when used
  static constexpr int kGlay = 2;    // spell: damage to one monster
  static constexpr int kDios = 5;    // spell: heal one member
  static constexpr int kHalito = 6;  // spell: damage to every monster

  void SetUp() override {
    game_->DataDir = dir_.Path();
    game_->dice.Seed(20240611);
    game_->Floor = 1;
    game_->CurrentPartyNo = 1;

    Monster& beast = game_->Monsters[kBeast];
    beast.MonsterNo = kBeast;
    beast.MonLevel = 1;
    beast.Name = "スライム";
    beast.UnidentifiedName = "なにか";
    beast.HPDice = {0, 0, 10};
    beast.GroupDice = {0, 0, 2};
    beast.AC = 10;
    beast.Str = 10;
    beast.Agility = 10;
    beast.Luck = 5;
    beast.Attacks = 1;
    beast.DmgDice = {1, 1, 0};
    beast.Exp = 100;
    beast.MonGold = 60;
    // Hard to upset, so that the weapon's extra effects never muddle a test.
    for (int a : {12, 13, 16, 17, 21}) beast.MonResist[static_cast<std::size_t>(a)] = 100;
    Monster& giant = game_->Monsters[kGiant];
    giant = beast;
    giant.MonsterNo = kGiant;
    giant.MonLevel = 40;
    giant.Name = "ジャイアント";

    Item& sword = MakeItem(kSword, "ロングソード", 1);
    sword.DmgDice = {1, 6, 0};
    sword.Swings = 1;
    sword.Range = 1;
    sword.ItemAbility2 = 4;
    Item& bow = MakeItem(kBow, "ロングボウ", 1);
    bow.DmgDice = {1, 4, 0};
    bow.Range = 3;
    MakeItem(kWand, "炎の杖", 10).UseSpell = kGlay;
    MakeItem(kSalve, "軟膏", 8).UseSpell = kDios;

    MakeSpell(kGlay, "GLAY", 0, 1, 2, 1).EffectDice = {2, 4, 0};
    game_->Spells[kGlay].Attribute = 2;
    MakeSpell(kDios, "DIOS", 1, 1, 7, 4).EffectDice = {1, 8, 0};
    MakeSpell(kHalito, "HALITO", 0, 2, 2, 3).EffectDice = {1, 8, 0};
  }

  void TearDown() override {
    EXPECT_EQ(game_->dice.ScriptLeft(), 0u) << "scripted dice left unused";
    EXPECT_TRUE(ui_.answers.empty()) << "scripted answers left unused";
    EXPECT_TRUE(ui_.members.empty()) << "scripted member choices left unused";
  }

  Item& MakeItem(int id, const char* name, int kind) {
    Item& it = game_->Items[static_cast<std::size_t>(id)];
    it.Code = static_cast<Integer>(id);
    it.Name = name;
    it.UnidentifiedName = "？" + std::string(name);
    it.Kind = static_cast<Integer>(kind);
    it.ClassMask = it.SexMask = it.AlignMask = it.RaceMask = -1;
    return it;
  }

  Spell& MakeSpell(int index, const char* name, int school, int level, int effect, int targetKind) {
    Spell& s = game_->Spells[static_cast<std::size_t>(index)];
    s.SpellNo = static_cast<Integer>(index);
    s.School = static_cast<Integer>(school);
    s.SpellLevel = static_cast<Integer>(level);
    s.KnowSlot = 1;
    s.Name = name;
    s.EffectType = static_cast<Integer>(effect);
    s.TargetKind = static_cast<Integer>(targetKind);
    s.SpellFlags = 5;
    return s;
  }

  // A member of the party at the next position: a level-1 human.
  Character& Member(const char* name, int classBit = 1) {
    const int k = game_->PartyCount + 1;
    Character& c = game_->Roster[static_cast<std::size_t>(k)];
    c = Character{};
    c.Id = k;
    c.Name = name;
    c.Level = 1;
    c.Race = 1;
    c.Class = static_cast<Integer>(classBit);
    c.Sex = 1;
    c.Alignment = 2;
    c.HP = c.MaxHP = 100;
    c.Str = c.IQ = c.Piety = c.Vitality = c.Agility = c.Luck = 12;
    c.AC = c.BattleAC = 10;
    c.PartyNo = 1;
    c.PartySlot = static_cast<Integer>(k);
    c.MazeFloor = 1;
    game_->Party[static_cast<std::size_t>(k)] = static_cast<Integer>(k);
    game_->PartyCount = static_cast<Integer>(k);
    return c;
  }
  Character& Hero(int k) { return game_->Roster[static_cast<std::size_t>(k)]; }

  void Equip(int k, int item, int category) {
    Character& c = Hero(k);
    for (std::size_t s = 1; s <= 12; ++s) {
      if (c.ItemId[s] == 0) {
        c.ItemId[s] = static_cast<Integer>(item);
        c.ItemState[s] = static_cast<Integer>(category);
        return;
      }
    }
  }

  // The fight, with `count` of monster `no` as group `group`, all with `hp`
  // hit points, identified.
  Battle& Fight(int group = 1, int no = kBeast, int count = 1, Long hp = 50) {
    if (!battle_) battle_ = std::make_unique<Battle>(*game_, ui_);
    battle_->SetGroup(group, game_->Monsters[static_cast<std::size_t>(no)], count, hp, true);
    return *battle_;
  }

  void Script(std::initializer_list<Long> rolls) { game_->dice.Script(rolls); }

  // Messages shown that contain `part`.
  int SaidCount(const std::string& part) const {
    const auto said = ui_.Said();
    return static_cast<int>(std::count_if(
        said.begin(), said.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; }));
  }
  bool Said(const std::string& part) const { return SaidCount(part) > 0; }
  std::string Last() const { return ui_.Said().empty() ? std::string() : ui_.Said().back(); }

  TempDir dir_;
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  ScriptedUi ui_;
  std::unique_ptr<Battle> battle_;
};

}  // namespace quorvath::testing
