#include "town/creation.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "../core/temp_dir.h"
#include "../support/saved_game.h"
#include "../support/scripted_ui.h"
#include "../support/seeded_dice.h"
#include "core/codec.h"
#include "core/file_io.h"

namespace quorvath {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

class CreationTest : public ::testing::Test {
 protected:
  void SetUp() override { game_->DataDir = dir_.Path(); }

  // Walks a creation up to the bonus screen: the name, race, alignment
  // (unless the race decides it) and sex, with the 6d10 bonus roll given.
  Creation& Begin(const char* name, int race, int alignment, int sex, Long bonusRoll) {
    ui_.answers.push_back(name);
    creation_ = std::make_unique<Creation>(*game_, ui_);
    EXPECT_TRUE(creation_->AskName());
    EXPECT_EQ(creation_->Choose(race), CreationScreen::kMaking);
    if (creation_->Step() == CreationStep::kAlignment) creation_->Choose(alignment);
    game_->dice.Script({bonusRoll});
    EXPECT_EQ(creation_->Choose(sex), CreationScreen::kBonus);
    return *creation_;
  }
  // Spends every point left on `rows`, in turn, as far as each will go.
  static void Spend(Creation& c, std::initializer_list<int> rows) {
    for (const int row : rows) {
      while (c.Raise(row)) {
      }
    }
  }
  // QEL1.DAT holds the game as it is now: the change was saved, whole.
  ::testing::AssertionResult Saved() const { return testing::SavedAsInMemory(dir_.Path(), *game_); }

  TempDir dir_;
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  testing::SeededDice seed_{*game_, 7};
  ScriptedUi ui_;
  std::unique_ptr<Creation> creation_;
};

TEST(CreationRules, BonusPointsAtEveryBoundary) {
  const std::pair<int, int> cases[] = {
      {6, 5},   {19, 5},  {20, 6},  {25, 6},  {26, 7},  {29, 7},  {30, 8},  {34, 8},
      {35, 9},  {38, 9},  {39, 10}, {42, 10}, {43, 15}, {44, 15}, {45, 16}, {46, 16},
      {47, 17}, {48, 17}, {49, 18}, {50, 18}, {51, 19}, {60, 28},
  };
  for (const auto& [roll, points] : cases) EXPECT_EQ(BonusPoints(roll), points) << "roll " << roll;
}

// The die of each class, seen through the lowest and highest of many rolls
// with 生命力 10: one die too big or too small shows at once.
TEST(CreationRules, HitPointDieByClass) {
  struct Case {
    int classCode;
    Long low, high;
  };
  const Case cases[] = {
      {1, 6, 15}, {4, 6, 15},  {128, 6, 15},  {512, 6, 15},  {2, 2, 6},     {16, 2, 6},     {64, 2, 6},
      {8, 2, 11}, {32, 2, 11}, {1024, 2, 11}, {8192, 2, 11}, {256, 11, 20}, {2048, 11, 20}, {16384, 11, 20},
  };
  Game game;
  game.dice.Seed(3);
  for (const Case& c : cases) {
    std::set<Long> seen;
    for (int i = 0; i < 400; ++i) seen.insert(StartingHitPoints(game, c.classCode, 10));
    EXPECT_EQ(*seen.begin(), c.low) << "class " << c.classCode << " seed 3";
    EXPECT_EQ(*seen.rbegin(), c.high) << "class " << c.classCode << " seed 3";
  }
}

TEST(CreationRules, ValkyrieOnlyForNeutralWomen) {
  const Attributes strong{18, 18, 18, 18, 18, 18};
  auto offers = [&](int alignment, int sex) { return ClassAdmits(128, strong, alignment, sex); };
  EXPECT_TRUE(offers(2, 2));
  EXPECT_FALSE(offers(2, 1));
  EXPECT_FALSE(offers(1, 2));
  EXPECT_FALSE(offers(4, 2));
  // Just short of one minimum closes it too.
  EXPECT_FALSE(ClassAdmits(128, {11, 0, 12, 11, 11, 0}, 2, 2));
  EXPECT_TRUE(ClassAdmits(128, {11, 0, 12, 11, 12, 0}, 2, 2));
}

TEST(CreationRules, ClassListOrderAndAlignmentRules) {
  auto codes = [](const std::vector<ListLine>& lines) {
    std::vector<int> out;
    for (const auto& l : lines) out.push_back(l.data);
    return out;
  };
  const Attributes strong{18, 18, 18, 18, 18, 18};
  EXPECT_EQ(codes(AdmittedClasses(strong, 1, 1)), (std::vector<int>{1, 2, 4, 16, 256, 512, 32, 16384}));
  EXPECT_EQ(codes(AdmittedClasses(strong, 2, 2)), (std::vector<int>{1, 2, 8, 128, 256, 32, 8192}));
  EXPECT_EQ(codes(AdmittedClasses(strong, 4, 1)), (std::vector<int>{1, 2, 4, 8, 16, 1024, 8192, 16384}));
  const auto lines = AdmittedClasses(strong, 2, 2);
  EXPECT_EQ(lines[3].text, "ワルキュリア");
  EXPECT_EQ(lines.back().text, "陰陽師");
  // A human man with nothing spent: no class at all.
  EXPECT_TRUE(AdmittedClasses(WithSex(*RaceBase(1), 1), 2, 1).empty());
}

TEST_F(CreationTest, AHumanFighterFromNameToSavedRecord) {
  Creation& c = Begin("ゆうしゃ", 1, 2, 1, 45);
  EXPECT_EQ(c.BonusGranted(), 16);
  EXPECT_EQ(c.Points(), (Attributes{9, 8, 6, 9, 9, 7}));
  EXPECT_FALSE(c.ClassOpen());
  Spend(c, {0, 3});  // 力 to 18, the rest into 生命力
  EXPECT_EQ(c.Points(), (Attributes{18, 8, 6, 16, 9, 7}));
  ASSERT_TRUE(c.ClassOpen());
  EXPECT_EQ(c.ClassLines().front().text, "戦士");
  EXPECT_EQ(c.ChooseClass(1), CreationScreen::kMaking);
  EXPECT_EQ(c.Caption(), "このキャラクターを使いますか？");
  EXPECT_FALSE(Saved()) << "nothing is written before はい";

  game_->Roster[1].Id = 1;                // the first free slot is 2
  game_->Roster[2].Status = kStatusDead;  // a leftover in the free slot
  game_->dice.Script({15, 150, 12});      // age, gold, hit points
  EXPECT_EQ(c.Choose(1), CreationScreen::kDone);
  EXPECT_EQ(c.Created(), 2);
  Character& r = game_->Roster[2];
  EXPECT_EQ(r.Id, 2);
  EXPECT_EQ(r.Name, "ゆうしゃ");
  EXPECT_EQ(r.Level, 1);
  EXPECT_EQ(r.MaxLevel, 1);
  EXPECT_EQ(r.Race, 1);
  EXPECT_EQ(r.Class, 1);
  EXPECT_EQ(r.Sex, 1);
  EXPECT_EQ(r.Alignment, 2);
  EXPECT_EQ(r.Age, 15);
  EXPECT_EQ(r.Gold, 150);
  EXPECT_EQ(r.HP, 12);
  EXPECT_EQ(r.MaxHP, 12);
  EXPECT_EQ(AttributesOf(r), (Attributes{18, 8, 6, 16, 9, 7}));
  EXPECT_EQ(r.AC, 10);
  EXPECT_EQ(r.BattleAC, 10);
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.EventMarks, 0) << "16 points is below 20";
  EXPECT_EQ(r.Points(0, 1), 0);
  EXPECT_EQ(game_->dice.ScriptLeft(), 0U);

  auto saved = std::make_unique<PlayerTables>();
  DecodePlayerTables(ReadWholeFile(dir_ / "QEL1.DAT"), *saved);
  EXPECT_EQ(saved->Roster[2].Name, "ゆうしゃ");
}

TEST_F(CreationTest, MageSpellsAndPointsCappedAtFour) {
  Creation& c = Begin("まほう", 2, 1, 2, 51);  // an elf woman: 19 points, 20 or more is not reached
  EXPECT_EQ(c.BonusGranted(), 19);
  Spend(c, {1, 2, 3});
  ASSERT_TRUE(c.ClassOpen());
  c.ChooseClass(2);
  // age, gold, hit points (1d4 + 1 from 生命力 9); a first pass with no
  // spell, a second with two;
  // the points roll comes up 5 and is held to 4.
  game_->dice.Script({14, 120, 4, 3, 4, 2, 9, 1, 6, 5});
  c.Choose(1);
  Character& r = game_->Roster[1];
  EXPECT_NE(r.Known(0, 1, 1), 0);
  EXPECT_EQ(r.Known(0, 1, 2), 0);
  EXPECT_NE(r.Known(0, 1, 3), 0);
  EXPECT_EQ(r.Points(0, 1), 4);
  EXPECT_EQ(r.MaxPoints(0, 1), 4);
  EXPECT_EQ(r.Resist[10], 3) << "an elf's resistance";
  EXPECT_EQ(r.AC, 12);
  EXPECT_EQ(game_->dice.ScriptLeft(), 0U);
}

TEST_F(CreationTest, TwentyPointsOrMoreMarksTheRecord) {
  for (const auto& [roll, mark] : {std::pair{52, 1}, std::pair{51, 0}}) {
    game_->Roster[1] = Character{};
    Creation& c = Begin("いちばん", 1, 2, 1, roll);
    Spend(c, {0, 1, 2, 3, 4, 5});
    c.ChooseClass(c.ClassLines().front().data);
    game_->dice.Script({13, 110, 6});
    c.Choose(1);
    EXPECT_EQ(game_->Roster[1].EventMarks, mark) << "roll " << roll;
  }
}

TEST_F(CreationTest, AFairyMageHasTwoHitPoints) {
  Creation& c = Begin("ようせい", 32, 2, 2, 20);  // 6 points; 生命力 stays at 2
  EXPECT_EQ(c.Points()[3], 2);
  c.Raise(1);  // 知恵 12
  Spend(c, {0});
  ASSERT_EQ(c.Points()[3], 2);
  c.ChooseClass(2);
  game_->dice.Script({16, 160});  // age and gold; the hit points roll their own die
  c.Choose(1);
  EXPECT_EQ(game_->Roster[1].HP, 2);
  EXPECT_EQ(game_->Roster[1].MaxHP, 2);
}

TEST_F(CreationTest, DemonsAndAngelsAreNeverAskedTheirAlignment) {
  for (const auto& [race, alignment] : {std::pair{128, 4}, std::pair{256, 1}}) {
    ui_.answers.push_back("だれか");
    Creation c(*game_, ui_);
    ASSERT_TRUE(c.AskName());
    c.Choose(race);
    EXPECT_EQ(c.Step(), CreationStep::kSex) << race;
    EXPECT_EQ(c.Alignment(), alignment) << race;
  }
  Creation c(*game_, ui_);
  ui_.answers.push_back("ひと");
  c.AskName();
  c.Choose(1);
  EXPECT_EQ(c.Step(), CreationStep::kAlignment);
  EXPECT_EQ(c.Caption(), "属性を選んでください");
}

TEST_F(CreationTest, PointsStayBetweenTheBaseAndEighteen) {
  Creation& c = Begin("てすと", 16, 2, 2, 20);  // a hobbit woman: 運 16, 6 points
  EXPECT_FALSE(c.Lower(5)) << "not below the base";
  EXPECT_TRUE(c.Raise(5));
  EXPECT_TRUE(c.Raise(5));
  EXPECT_EQ(c.Points()[5], 18);
  EXPECT_FALSE(c.Raise(5)) << "18 is the ceiling";
  EXPECT_EQ(c.BonusLeft(), 4);
  EXPECT_TRUE(c.Lower(5));
  EXPECT_EQ(c.BonusLeft(), 5);
  Spend(c, {4});  // 素早さ 11 -> 16
  EXPECT_EQ(c.BonusLeft(), 0);
  EXPECT_FALSE(c.Raise(0)) << "no points left";
  EXPECT_FALSE(c.Raise(6));
  EXPECT_FALSE(c.Lower(-1));
  c.Lower(4);
  EXPECT_FALSE(c.ClassOpen()) << "a point left keeps the class list shut";
  EXPECT_EQ(c.ChooseClass(8), CreationScreen::kBonus);
  c.Raise(4);
  ASSERT_TRUE(c.ClassOpen());
  EXPECT_EQ(c.ChooseClass(1024), CreationScreen::kBonus) << "a class not listed";
  EXPECT_EQ(c.ChooseClass(8), CreationScreen::kMaking);
}

TEST_F(CreationTest, SayingNoWritesNothing) {
  Creation& c = Begin("まよい", 1, 1, 1, 30);
  Spend(c, {0});
  c.ChooseClass(1);
  EXPECT_EQ(c.Choose(0), CreationScreen::kDone);
  EXPECT_EQ(c.Created(), 0);
  EXPECT_EQ(game_->Roster[1].Id, 0);
  EXPECT_FALSE(Saved());
}

TEST_F(CreationTest, NamesRefusedBeforeAnythingIsMade) {
  game_->Roster[3].Id = 3;
  game_->Roster[3].Name = "アリス";
  struct Case {
    const char* typed;
    const char* said;  // nullptr: nothing said
    int status;        // status sheets opened
  };
  const Case cases[] = {
      {"", nullptr, 0},
      {"アリス", nullptr, 1},
      {"あいうえおかきくけこさしす", "名前は１２文字までです", 0},
      {"한글", "その名前には使えない文字が含まれています", 0},
  };
  for (const Case& k : cases) {
    ScriptedUi ui;
    ui.answers.push_back(k.typed);
    // After a refusal the box asks again; this player gives up.
    if (k.said != nullptr) ui.answers.push_back("");
    Creation c(*game_, ui);
    EXPECT_FALSE(c.AskName()) << k.typed;
    EXPECT_EQ(ui.transcript.front(), "input: 名前を入力してください [名前]");
    EXPECT_EQ(ui.Said(), k.said ? std::vector<std::string>{k.said} : std::vector<std::string>{}) << k.typed;
    EXPECT_EQ(ui.statusShown, k.status) << k.typed;
  }
  EXPECT_EQ(game_->CurChar, 3) << "the sheet shown is the namesake's";
  ui_.answers.push_back("あいうえおかきくけこさし");  // twelve is fine
  EXPECT_TRUE(Creation(*game_, ui_).AskName());
  EXPECT_FALSE(Saved());
}

// A refused name comes back in the box to be corrected, not typed afresh.
TEST_F(CreationTest, RefusedNameComesBackForCorrecting) {
  struct RecordingUi : ScriptedUi {
    std::vector<std::string> defaults;
    std::string Message(std::string_view title, std::string_view text, MessageMode mode,
                        std::string_view defaultText) override {
      if (mode == MessageMode::kInput) defaults.emplace_back(defaultText);
      return ScriptedUi::Message(title, text, mode, defaultText);
    }
  } ui;
  ui.answers = {"あいうえおかきくけこさしす", "あいうえおかきくけこさし"};
  Creation c(*game_, ui);
  ASSERT_TRUE(c.AskName());
  EXPECT_EQ(ui.defaults, (std::vector<std::string>{"", "あいうえおかきくけこさしす"}));
  EXPECT_EQ(c.Name(), "あいうえおかきくけこさし");
}

// Esc on the lists steps back one screen: sex to alignment (to race for a
// demon or an angel), alignment to race, race out of the creation.
TEST_F(CreationTest, BackStepsOneScreen) {
  const struct {
    int race;
    CreationStep from;
    CreationStep to;
  } cases[] = {
      {1, CreationStep::kAlignment, CreationStep::kRace},
      {1, CreationStep::kSex, CreationStep::kAlignment},
      {128, CreationStep::kSex, CreationStep::kRace},
      {256, CreationStep::kSex, CreationStep::kRace},
  };
  for (const auto& k : cases) {
    ui_.answers.push_back("リナ");
    Creation c(*game_, ui_);
    ASSERT_TRUE(c.AskName());
    c.Choose(k.race);
    if (k.from == CreationStep::kSex && c.Step() == CreationStep::kAlignment) c.Choose(2);
    ASSERT_EQ(c.Step(), k.from);
    EXPECT_EQ(c.Back(), CreationScreen::kMaking);
    EXPECT_EQ(c.Step(), k.to) << "race " << k.race;
  }
  ui_.answers.push_back("リナ");
  Creation c(*game_, ui_);
  ASSERT_TRUE(c.AskName());
  EXPECT_EQ(c.Back(), CreationScreen::kDone) << "Esc on the races leaves";
  EXPECT_FALSE(Saved());
}

// Enter on the attributes says why it does not go on to the classes.
TEST_F(CreationTest, WhyNoClassYet) {
  Creation& c = Begin("リナ", 1, 1, 1, 6);  // 5 points
  EXPECT_EQ(c.WhyNoClass(), "ボーナスポイントが残っています");
  Spend(c, {0, 1, 2, 3, 4, 5});
  EXPECT_EQ(c.WhyNoClass(), std::nullopt) << "戦士 opens with 力 13";
}

}  // namespace
}  // namespace quorvath
