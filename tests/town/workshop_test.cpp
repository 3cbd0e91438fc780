// The star-reading house's workshops: arms fusion by the recipe table and
// the making of an artificial human, played through a scripted Ui.
#include <gtest/gtest.h>

#include <memory>

#include "../core/temp_dir.h"
#include "../support/scripted_ui.h"
#include "core/codec.h"
#include "core/data_files.h"
#include "core/file_io.h"
#include "core/string_table.h"
#include "status/equipment.h"
#include "town/arms_fusion.h"
#include "town/artificial_human.h"
#include "town/town_menus.h"

namespace quorvath {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

constexpr int kRecipe1503 = 3;  // listed from 181: 439, 395, 399 -> 494

class WorkshopTest : public ::testing::Test {
 protected:
  // Every item from number 1 on gets its number as Code, a numbered name that said lines can be
  // checked against, and kind 8. Item 0 is left as it is.
  void SetUp() override {
    game_->DataDir = dir_.Path();
    for (int no = 1; no < kItemCount; ++no) {
      Item& item = game_->Items[no];
      item.Code = static_cast<Integer>(no);
      item.Name = "item" + std::to_string(no);
      item.Kind = 8;
    }
  }
  // Puts roster slot k in town (MazeFloor -1) with fixed class, race, sex and alignment. It is
  // then appended at Party[PartyCount + 1], so Party fills from index 1.
  Character& AddMember(int k) {
    Character& c = game_->Roster[k];
    c.Id = k;
    c.Name = "m" + std::to_string(k);
    c.MazeFloor = -1;
    c.Class = 1;
    c.Race = 1;
    c.Sex = 1;
    c.Alignment = 2;
    game_->Party[++game_->PartyCount] = static_cast<Integer>(k);
    return c;
  }
  // Sets one item slot and its state bits; 0 means a plain item.
  void Give(int k, int slot, int item, Integer state = 0) {
    game_->Roster[k].ItemId[slot] = static_cast<Integer>(item);
    game_->Roster[k].ItemState[slot] = state;
  }
  // Splits a total over two monsters, so 181 becomes 90 + 91. DefeatedTotal must therefore add
  // across entries.
  void SetDefeated(int total) {
    game_->Monsters[3].Defeated = static_cast<Integer>(total / 2);
    game_->Monsters[400].Defeated = static_cast<Integer>(total - total / 2);
  }
  // Decodes QEL1.DAT again on each call, so it shows the latest save.
  std::unique_ptr<PlayerTables> Saved() const {
    auto saved = std::make_unique<PlayerTables>();
    DecodePlayerTables(ReadWholeFile(dir_ / "QEL1.DAT"), *saved);
    return saved;
  }

  TempDir dir_;
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  ScriptedUi ui_;
};

TEST_F(WorkshopTest, RecipesAreRevealedAsMonstersFall) {
  game_->Monsters[7].Defeated = -5;  // a damaged counter takes nothing away
  struct Case {
    int defeated;
    bool listed;
  };
  for (const Case c : {Case{180, false}, Case{181, true}}) {
    SetDefeated(c.defeated);
    EXPECT_EQ(DefeatedTotal(*game_), c.defeated);
    const auto lines = FusionLines(*game_);
    // Every recipe has a line whether revealed or not, 54 in all.
    ASSERT_EQ(lines.size(), 54U);
    EXPECT_EQ(lines[0].text, StringText(1500));
    EXPECT_EQ(lines[2].data, 2);
    EXPECT_EQ(lines[kRecipe1503].text, c.listed ? StringText(1503) : StringText(3024)) << c.defeated;
    EXPECT_EQ(lines[kRecipe1503].data, c.listed ? kRecipe1503 : kFusionPlaceholder) << c.defeated;
    EXPECT_EQ(lines[4].data, kFusionPlaceholder);  // 1504 needs 201
  }
  // The placeholder's label is string 501 alone. A real recipe's label adds two newlines and its
  // own text, 1600 for recipe 0.
  EXPECT_EQ(FusionLabel(kFusionPlaceholder), StringText(501));
  EXPECT_EQ(FusionLabel(0), StringText(501) + "\n\n" + StringText(1600));
}

TEST_F(WorkshopTest, FusionTakesOneOfEachMaterialFromAcrossTheParty) {
  // Recipe 1500: 437, 397, 446 -> 448. The product is one a mage cannot use.
  game_->Items[448].ClassMask = 2;
  Character& a = AddMember(1);
  Character& b = AddMember(2);
  // All twelve of member 1's slots are filled before slot 5 becomes a material, so using 437 is
  // what frees a slot.
  for (int slot = 1; slot <= 12; ++slot) Give(1, slot, 10);  // a full pack
  Give(1, 5, 437);
  // Two 397s: only the one in slot 1 is taken, and slot 2 keeps its copy.
  Give(2, 1, 397);
  Give(2, 2, 397);
  Give(2, 3, 446);
  // -1 answers the confirmation yes.
  ui_.answers = {"-1"};
  EXPECT_TRUE(FuseRecipe(*game_, ui_, 0));
  EXPECT_EQ(a.ItemId[5], 448) << "the first member with room, in party order";
  // State 64 (0x40) marks the product as unusable, because its class mask 2 leaves out the
  // member's class 1.
  EXPECT_EQ(a.ItemState[5], 64);
  EXPECT_EQ(b.ItemId[1], 0);
  EXPECT_EQ(b.ItemId[2], 397);
  EXPECT_EQ(b.ItemId[3], 0);
  EXPECT_EQ(game_->Items[448].Obtained, 1);
  EXPECT_EQ(ui_.Said().back(), "item448を手に入れた");
  // Read back from the file, so the product and its count reached the disk, not just memory.
  EXPECT_EQ(Saved()->Roster[1].ItemId[5], 448);
  EXPECT_EQ(Saved()->Items[448].Obtained, 1);
}

TEST_F(WorkshopTest, FusionRefusalsChangeNothing) {
  AddMember(1);
  Give(1, 1, 437);
  Give(1, 2, 397);  // 446 is missing
  // A copy taken before any attempt and compared after each one.
  const Character before = game_->Roster[1];
  struct Case {
    const char* what;
    int data;
    std::string answer;
    std::vector<std::string> said;
  };
  // A no with a material still lacking says nothing, so the question comes before the material
  // check.
  const Case cases[] = {
      {"a missing material", 0, "-1", {StringText(3022)}},
      {"a recipe not yet revealed", kFusionPlaceholder, "-1", {"合体できません"}},
      {"the player says no", 0, "0", {}},
  };
  for (const Case& c : cases) {
    ui_.transcript.clear();
    ui_.answers = {c.answer};
    EXPECT_FALSE(FuseRecipe(*game_, ui_, c.data)) << c.what;
    EXPECT_EQ(ui_.Said(), c.said) << c.what;
    EXPECT_EQ(game_->Roster[1].ItemId, before.ItemId) << c.what;
    EXPECT_EQ(game_->Items[448].Obtained, 0) << c.what;
  }
  // No case reached a save, so the data file was never created.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "QEL1.DAT"));
}

TEST_F(WorkshopTest, AWornMaterialTakesItsArmourWithIt) {
  Character& a = AddMember(1);
  // Kind 3 with AC 4, so wearing item 216 changes the member's AC.
  game_->Items[216].Kind = 3;
  game_->Items[216].ItemAC = 4;
  Give(1, 1, 216);
  Give(1, 2, 197);
  // AC computed before anything is worn gives the baseline.
  RecomputeEquipment(*game_, 1);
  const Long bare = a.AC;
  WearItem(*game_, 1, 1, 3);
  ASSERT_NE(a.AC, bare);
  ui_.answers = {"-1"};
  ASSERT_TRUE(FuseRecipe(*game_, ui_, 1));  // 216 + 197 -> 217
  // Using up the worn 216 brings AC back to the baseline.
  EXPECT_EQ(a.AC, bare);
}

TEST_F(WorkshopTest, AFailedSaveLeavesTheMaterials) {
  AddMember(1);
  Give(1, 1, 216);
  Give(1, 2, 197);
  // A plain file named blocked becomes DataDir, so writing QEL1.DAT under it fails.
  WriteFileAtomically(dir_ / "blocked", "x");
  game_->DataDir = dir_ / "blocked";  // a file where the data folder should be
  ui_.answers = {"-1"};
  // The failed save surfaces as DataFileError. The checks after it show the materials and the
  // Obtained count as they were before.
  EXPECT_THROW(FuseRecipe(*game_, ui_, 1), DataFileError);
  EXPECT_EQ(game_->Roster[1].ItemId[1], 216);
  EXPECT_EQ(game_->Roster[1].ItemId[2], 197);
  EXPECT_EQ(game_->Items[217].Obtained, 0);
}

// Weapons (kind 1) are told apart by name: 妖刀村正 gives 256 and the samurai flag, 魔剣 and 聖剣 give
// 512, and 竜騎士の槍 gives 128 with sex 2. Every other kind maps to one class with sex 1.
TEST(ArtificialNature, ClassComesFromTheMaterial) {
  struct Case {
    int kind;
    const char* name;
    int classCode;
    int sex;
    bool samurai;
  };
  const Case cases[] = {
      {1, "妖刀村正", 256, 1, true},    {1, "魔剣ダーク", 512, 1, false}, {1, "聖剣エクス", 512, 1, false},
      {1, "竜騎士の槍", 128, 2, false}, {1, "ロングソード", 1, 1, false}, {2, "盾", 4, 1, false},
      {3, "鎧", 2, 1, false},           {4, "小手", 8, 1, false},         {5, "靴", 1024, 1, false},
      {6, "兜", 16, 1, false},          {7, "指輪", 16384, 1, false},     {9, "竪琴", 32, 1, false},
      {10, "錫杖", 8192, 1, false},     {8, "刀の鞘", 1, 1, false},
  };
  for (const Case& c : cases) {
    Item item;
    item.Kind = static_cast<Integer>(c.kind);
    item.Name = c.name;
    const ArtificialNature n = NatureOf(item);
    EXPECT_EQ(n.classCode, c.classCode) << c.name;
    EXPECT_EQ(n.sex, c.sex) << c.name;
    EXPECT_EQ(n.samurai, c.samurai) << c.name;
  }
}

// Of the filled slots, only the plain item in 1 and the unusable one in 7 qualify. Worn, cursed
// and unidentified items and the orb are left out, and each line's data is its slot.
TEST_F(WorkshopTest, OnlyFreeUnwornKnownItemsCanBecomeABody) {
  AddMember(1);
  Give(1, 1, 100);
  Give(1, 2, 101, 1);     // worn
  Give(1, 3, 102, 0x10);  // cursed
  Give(1, 4, 103, 0x20);  // unidentified
  Give(1, 5, kSpiritOrb);
  Give(1, 7, 104, 0x40);  // unusable is fine
  const auto lines = ArtificialHumanMaterials(*game_, 1);
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0].text, "item100");
  EXPECT_EQ(lines[0].data, 1);
  EXPECT_EQ(lines[1].data, 7);
}

TEST_F(WorkshopTest, AnArtificialHumanIsBornInTheFirstFreeSlotFromSeven) {
  Character& a = AddMember(2);
  Item& spear = game_->Items[120];
  spear.Kind = 1;
  spear.Name = "聖竜の槍";  // 槍 before 聖剣 or 魔剣: not in the name
  spear.ST = 5;
  spear.ItemAC = -3;
  spear.DmgDice = {4, 8, 2};
  spear.Swings = 2;
  spear.ItemRegen = 1;
  // The orb in slot 1 and the spear in slot 2 are used up; item 55 in slot 3 stays.
  Give(2, 1, kSpiritOrb);
  Give(2, 2, 120);
  Give(2, 3, 55);
  // 1 is empty but never used; 7 and 8 are taken; 9 holds a deleted
  // character's gold.
  game_->Roster[7].Id = 7;
  game_->Roster[8].Id = 8;
  game_->Roster[9].Gold = 5000;
  game_->Roster[9].ItemId[1] = 300;
  // -1 confirms, and the empty name takes シード, as the check below shows.
  ui_.answers = {"-1", ""};
  // Member 2, with the material in its slot 2.
  ASSERT_TRUE(MakeArtificialHuman(*game_, ui_, 2, 2));
  // Slot 9 counts as free because its Id is 0, even with gold and an item left over. Both are
  // cleared at birth.
  const Character& c = game_->Roster[9];
  EXPECT_EQ(c.Id, 9);
  EXPECT_EQ(c.Name.Utf8(), "シード");
  EXPECT_EQ(c.Class, 128);
  EXPECT_EQ(c.Sex, 2);
  EXPECT_EQ(c.Race, 512);
  EXPECT_EQ(c.Alignment, 2);
  EXPECT_EQ(c.Level, 1);
  EXPECT_EQ(c.Age, 1);
  EXPECT_EQ(c.AgeDays, 1);
  EXPECT_EQ(c.AC, 10);
  EXPECT_EQ(c.HP, 100);
  EXPECT_EQ(c.MaxHP, 100);
  EXPECT_EQ((std::array<int, 6>{c.Str, c.IQ, c.Piety, c.Vitality, c.Agility, c.Luck}),
            (std::array<int, 6>{15, 13, 13, 14, 12, 11}));
  EXPECT_EQ(c.Resist[12], 100);
  EXPECT_EQ(c.Resist[13], 100);
  EXPECT_EQ(c.Resist[17], 100);
  EXPECT_EQ(c.Gold, 0);
  EXPECT_EQ(c.ItemId[1], 0);
  EXPECT_EQ(game_->Roster[1].Id, 0);
  EXPECT_EQ(a.ItemId[1], 0);
  EXPECT_EQ(a.ItemId[2], 0);
  EXPECT_EQ(a.ItemId[3], 55);
  const auto said = ui_.Said();
  // said[0] to said[9] run from ／ to ＊, then the birth line follows.
  ASSERT_EQ(said.size(), 12U);
  EXPECT_EQ(said[0], "／");
  EXPECT_EQ(said[9], "＊");
  EXPECT_EQ(said[10], "\n誕生しました！");
  EXPECT_EQ(ui_.transcript.back(), "say: 我名は\nシード\n今後ともよろしく・・・・ [シード]");
  EXPECT_EQ(ui_.places, (std::vector<Place>{Place::kStarReading}));
  EXPECT_EQ(Saved()->Roster[9].Name.Utf8(), "シード");
  EXPECT_EQ(TownMenuLines(*game_, TownMenu::kStarReading).size(), 11U) << "the orb is gone, so is the A line";
}

TEST_F(WorkshopTest, ARefusedNameIsAskedAgain) {
  AddMember(1);
  Give(1, 1, kSpiritOrb);
  Give(1, 2, 100);
  // The long name is refused and asked again, so all three answers are used up and ゼロ is kept.
  ui_.answers = {"-1", "とても長すぎる名前の人造人間です", "ゼロ"};
  ASSERT_TRUE(MakeArtificialHuman(*game_, ui_, 1, 2));
  EXPECT_EQ(game_->Roster[7].Name.Utf8(), "ゼロ");
  // Slot 7 is the first free slot. Class 1 comes from item 100's kind 8, set in SetUp.
  EXPECT_EQ(game_->Roster[7].Class, 1);
  EXPECT_TRUE(ui_.answers.empty());
}

TEST_F(WorkshopTest, AFullTrainingGroundRefusesAndKeepsTheItems) {
  AddMember(1);
  Give(1, 1, kSpiritOrb);
  Give(1, 2, 100);
  // Every slot from 7 up is taken; slots below 7 are never used.
  for (int k = 7; k < kRosterSize; ++k) game_->Roster[k].Id = k;
  ui_.answers = {"-1"};
  EXPECT_FALSE(MakeArtificialHuman(*game_, ui_, 1, 2));
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"訓練場に空きがありません"}));
  EXPECT_EQ(game_->Roster[1].ItemId[1], kSpiritOrb);
  EXPECT_EQ(game_->Roster[1].ItemId[2], 100);
}

TEST_F(WorkshopTest, AFailedSaveUnmakesTheArtificialHuman) {
  AddMember(1);
  Give(1, 1, kSpiritOrb);
  Give(1, 2, 100);
  WriteFileAtomically(dir_ / "blocked", "x");
  // DataDir is replaced by a file, so the save after the birth throws.
  game_->DataDir = dir_ / "blocked";
  ui_.answers = {"-1", "ゼロ"};
  EXPECT_THROW(MakeArtificialHuman(*game_, ui_, 1, 2), DataFileError);
  // The new slot is emptied again, and both items are back with member 1.
  EXPECT_EQ(game_->Roster[7].Id, 0);
  EXPECT_EQ(game_->Roster[1].ItemId[1], kSpiritOrb);
  EXPECT_EQ(game_->Roster[1].ItemId[2], 100);
}

TEST_F(WorkshopTest, TheStarReadingMenuOpensTheWorkshops) {
  RunTownMenu(*game_, ui_, TownMenu::kStarReading, 9);
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{StringText(1063)}));
  AddMember(1);
  Give(1, 1, kSpiritOrb);
  RunTownMenu(*game_, ui_, TownMenu::kStarReading, 9);
  ui_.answers = {"0", "-1"};
  RunTownMenu(*game_, ui_, TownMenu::kStarReading, 11);
  RunTownMenu(*game_, ui_, TownMenu::kStarReading, 11);
  EXPECT_EQ(ui_.places, (std::vector<Place>{Place::kArmsFusion, Place::kArtificialHuman}));
  EXPECT_EQ(ui_.transcript.back(), "ask: 霊珠とアイテムを使って人造人間を作ります\nよいですか？");
}

}  // namespace
}  // namespace quorvath
