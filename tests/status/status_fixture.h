#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "../core/temp_dir.h"
#include "../support/scripted_ui.h"
#include "core/game.h"

namespace quorvath::testing {

// A small town party and a shelf of items to hand them. Saving goes to a
// folder of the test's own.
class StatusFixture : public ::testing::Test {
 protected:
  // Item ids of the shelf.
  static constexpr int kSword = 10;        // weapon, AC -1, resist 3 = 20
  static constexpr int kGreatAxe = 11;     // two-handed weapon
  static constexpr int kDagger = 12;       // weapon that also fits the other hand
  static constexpr int kShield = 13;       // other hand, AC -2, regen 1
  static constexpr int kArmour = 14;       // kind 3, AC -4, resist 3 = 50, ability 0x4
  static constexpr int kHelm = 15;         // kind 6, ability2 0x10
  static constexpr int kCursedRing = 16;   // kind 7, cursed, AC +2
  static constexpr int kCursedBlade = 17;  // cursed two-handed weapon
  static constexpr int kPowerRing = 18;    // kind 7, hidden power set per test, breaks into kShards
  static constexpr int kShards = 19;
  static constexpr int kKeepsake = 20;      // kind 128: cannot be thrown away
  static constexpr int kCursedShield = 21;  // cursed, other hand only
  static constexpr int kElvenCloak = 22;    // kind 3, elves only

  void SetUp() override {
    game_->DataDir = dir_.Path();
    auto item = [&](int id, const char* name, int kind) -> Item& {
      Item& it = game_->Items[static_cast<std::size_t>(id)];
      it.Code = static_cast<Integer>(id);
      it.Name = name;
      it.UnidentifiedName = std::string("？") + name;
      it.Kind = static_cast<Integer>(kind);
      it.ClassMask = it.SexMask = it.AlignMask = it.RaceMask = -1;
      return it;
    };
    item(kSword, "ロングソード", 1).ItemAC = -1;
    game_->Items[kSword].ItemResist[3] = 20;
    item(kGreatAxe, "グレートアクス", 1).TwoHanded = 1;
    item(kDagger, "ダガー", 1).OffHand = 1;
    Item& shield = item(kShield, "ラージシールド", 2);
    shield.OffHand = 1;
    shield.ItemAC = -2;
    shield.ItemRegen = 1;
    Item& armour = item(kArmour, "プレートメイル", 3);
    armour.ItemAC = -4;
    armour.ItemResist[3] = 50;
    armour.ItemAbility1 = 0x4;
    item(kHelm, "ヘルム", 6).ItemAbility2 = 0x10;
    Item& ring = item(kCursedRing, "呪いの指輪", 7);
    ring.Cursed = -1;
    ring.ItemAC = 2;
    Item& blade = item(kCursedBlade, "妖刀", 1);
    blade.Cursed = -1;
    blade.TwoHanded = 1;
    Item& power = item(kPowerRing, "力の指輪", 7);
    power.BreakChance = 30;
    power.BrokenItem = kShards;
    item(kShards, "指輪のかけら", 7).RaceMask = 2;  // only elves can wear the pieces
    item(kKeepsake, "形見", 128);
    Item& cursedShield = item(kCursedShield, "呪いの盾", 2);
    cursedShield.OffHand = 1;
    cursedShield.Cursed = -1;
    item(kElvenCloak, "エルフのマント", 3).RaceMask = 2;

    Member(1, "アリス", 1);
    Member(2, "ボルグ", 4);
    Member(3, "セシル", 16);
    game_->CurChar = 1;
  }

  // A human of the town party.
  Character& Member(int k, const char* name, int classBit) {
    Character& c = game_->Roster[static_cast<std::size_t>(k)];
    c.Id = k;
    c.Name = name;
    c.Level = 5;
    c.Race = 1;
    c.Class = static_cast<Integer>(classBit);
    c.Sex = 1;
    c.Alignment = 2;
    c.Age = 20;
    c.HP = 20;
    c.MaxHP = 30;
    c.Str = c.IQ = c.Piety = c.Vitality = c.Agility = c.Luck = 12;
    c.AC = c.BattleAC = 10;
    c.MazeFloor = -1;
    game_->Party[static_cast<std::size_t>(++game_->PartyCount)] = static_cast<Integer>(k);
    return c;
  }

  Character& Hero(int k = 1) { return game_->Roster[static_cast<std::size_t>(k)]; }

  // Puts an item in the character's next free slot; returns the slot.
  int Give(int k, int id, Integer state = 0) {
    Character& c = Hero(k);
    for (std::size_t s = 1; s <= 12; ++s) {
      if (c.ItemId[s] == 0) {
        c.ItemId[s] = static_cast<Integer>(id);
        c.ItemState[s] = state;
        return static_cast<int>(s);
      }
    }
    ADD_FAILURE() << "no free slot";
    return 0;
  }

  TempDir dir_;
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  ScriptedUi ui_;
};

}  // namespace quorvath::testing
