/*
 * Exercises the inn through StayAtInn: a room number, weeks typed into a ScriptedUi, and a Game
 * whose dice can be scripted. Each InnTest starts with アリス in roster slot 1 and the party, with 5
 * of 10 HP and 100000 gold, and Add appends further members. Scripted dice are listed in the order
 * a stay draws them: an old-age roll where it applies, the hit point roll r, six attribute draws,
 * then spell draws. ScriptLeft then proves none went unused. Saved compares QEL1.DAT on disk with
 * the game in memory.
 */
#include "town/inn.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "../core/temp_dir.h"
#include "../support/saved_game.h"
#include "../support/scripted_ui.h"
#include "core/helpers.h"
#include "town/level_up.h"

namespace quorvath {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

// Room numbers as StayAtInn takes them; kVip = 4 is also the VIP line's index in InnRoomLines.
constexpr int kKennel = 0;
constexpr int kCot = 1;
constexpr int kVip = 4;
// A die result that changes no attribute: u = 0.499.
constexpr Long kKeep = 500;

class InnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_->DataDir = dir_.Path();
    Add(1, "アリス");
    game_->CurChar = 1;
  }

  // Fills in a living level 1 member and appends roster index k to Party. PartySlot is the new
  // PartyCount, so members sit at 1, 2, and so on in the order they are added.
  Character& Add(int k, const char* name) {
    Character& c = game_->Roster[static_cast<std::size_t>(k)];
    c.Id = k;
    c.Name = name;
    c.Level = 1;
    c.MaxLevel = 1;
    c.Race = 1;
    c.Class = 1;
    c.Sex = 1;
    c.Alignment = 1;
    c.Age = 20;
    c.HP = 5;
    c.MaxHP = 10;
    c.Vitality = 10;
    c.Gold = 100000;
    c.MazeFloor = -1;
    c.PartyNo = game_->CurrentPartyNo;
    c.PartySlot = static_cast<Integer>(++game_->PartyCount);
    game_->Party[static_cast<std::size_t>(game_->PartyCount)] = static_cast<Integer>(k);
    return c;
  }
  Character& C() { return game_->Roster[1]; }
  // Only rooms other than the kennel read typed weeks, so the kennel gets no queued answer.
  InnOutcome Stay(int room, std::string weeks = "") {
    if (room != kKennel) ui_.answers.push_back(std::move(weeks));
    return StayAtInn(*game_, ui_, room);
  }
  // QEL1.DAT holds the game as it is now: the change was saved, whole.
  ::testing::AssertionResult Saved() const { return testing::SavedAsInMemory(dir_.Path(), *game_); }

  TempDir dir_;
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  ScriptedUi ui_;
};

TEST_F(InnTest, RoomsAndKeys) {
  const auto lines = InnRoomLines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4].text, "5)Ｖ Ｉ Ｐ ル ー ム      １Ｗ／１５０ ＨＰ＋１０");
  const std::pair<int, int> cases[] = {{'1', 0}, {'6', 5}, {27, 5}, {8, 5}, {'7', -1}, {'A', -1}};
  for (const auto& [key, line] : cases) EXPECT_EQ(InnLineForKey(key), line) << key;
  EXPECT_EQ(InnRoomPrompt(*game_, 1), "いらっしゃいませ\nアリス　さん\nどの部屋に泊まりますか？");
}

// What the typed number of weeks does in the cot (10 gold and 1 HP a week).
TEST_F(InnTest, WeeksAreReadRoundedAndBounded) {
  // Rounding goes half to even, so both 1.5 and 2.5 give 2. A full-width digit reads as its
  // number. 3000 is the most weeks allowed, and text, negatives or 0.4 mean no stay at all.
  struct Case {
    const char* typed;
    long long weeks;  // weeks paid for; 0 = no stay
    bool refused;     // the "too long" message
  } cases[] = {
      {"3000", 3000, false},       {"3001", 0, true}, {"0.4", 0, false},
      {"1.5", 2, false},           {"2.5", 2, false}, {"", 0, false},
      {"abc", 0, false},           {"-3", 0, false},  {"７", 7, false},
      {"99999999999999", 0, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    // Each case starts from a fresh member, so gold and age from the case before do not carry
    // over.
    C() = Character{};
    game_->PartyCount = 0;
    Add(1, "アリス");
    ui_.Reset();
    const InnOutcome outcome = Stay(kCot, k.typed);
    EXPECT_EQ(outcome, k.weeks > 0 ? InnOutcome::kNextMember : InnOutcome::kClosed);
    EXPECT_EQ(C().Gold, 100000 - 10 * k.weeks);
    // Each week adds 7 days. The age rises by whole years only past 365 days; for example, 3000
    // weeks is 21000 days, which gives 57 years and 195 days.
    EXPECT_EQ(C().AgeDays, (7 * k.weeks) % 365);
    EXPECT_EQ(C().Age, 20 + (7 * k.weeks) / 365 * (7 * k.weeks > 365));
    const auto said = ui_.Said();
    if (k.refused) {
      EXPECT_EQ(said, (std::vector<std::string>{"そんな長く寝ると体をこわしますよ [ジュデッカ宿主]"}));
    } else if (k.weeks == 0) {
      EXPECT_TRUE(said.empty());
    } else {
      ASSERT_FALSE(said.empty());
      EXPECT_EQ(said.front(), "アリスは\n眠っている・・・ [簡易寝台]");
    }
  }
}

TEST_F(InnTest, ExactlyEnoughGoldEndsAtZeroOneLessIsRefused) {
  // Three VIP weeks at 150 gold cost exactly the 450 on hand.
  C().Gold = 3 * 150;
  EXPECT_EQ(Stay(kVip, "3"), InnOutcome::kNextMember);
  EXPECT_EQ(C().Gold, 0);
  EXPECT_EQ(C().HP, 10);  // 5 + 30, cut to the maximum
  EXPECT_TRUE(Saved());

  // One gold short refuses the stay and changes nothing.
  C().Gold = 3 * 150 - 1;
  C().HP = 5;
  ui_.Reset();
  EXPECT_EQ(Stay(kVip, "3"), InnOutcome::kClosed);
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"お金が足りませんよ [ジュデッカ宿主]"}));
  EXPECT_EQ(C().Gold, 3 * 150 - 1);
  EXPECT_EQ(C().HP, 5);
  // The 21 days come from the first, paid stay. Only that stay counts as a VIP visit in
  // GameVars[2].
  EXPECT_EQ(C().AgeDays, 21);
  EXPECT_EQ(game_->GameVars[2], 1);
}

TEST_F(InnTest, KennelIsFreeAndTakesOneDay) {
  // 365 days plus one night passes a year: age 21, day 1.
  C().AgeDays = 365;
  EXPECT_EQ(Stay(kKennel), InnOutcome::kNextMember);
  EXPECT_EQ(C().Gold, 100000);
  EXPECT_EQ(C().HP, 5);
  EXPECT_EQ(C().Age, 21);
  EXPECT_EQ(C().AgeDays, 1);
  EXPECT_EQ(ui_.Said().front(), "アリスは\n寝苦しそうに眠っている・・・ [いぬごや]");
}

TEST_F(InnTest, FiftyThreeWeeksAreOneBirthday) {
  Stay(kCot, "53");
  EXPECT_EQ(C().Age, 21);
  EXPECT_EQ(C().AgeDays, 6);
  EXPECT_EQ(ui_.Said()[1], "ハッピーバースデー\n＼(^o^)／\nアリスは\n誕生日を迎えました");
  EXPECT_EQ(ui_.Said()[2], "次のＬＶまであと１０００ポイントです");
}

// The age test uses the age before this stay's days are added, so 80 turning 81 draws no death
// roll and the scripted 1 stays unused.
TEST_F(InnTest, OldAgeIsTestedBeforeTheBirthday) {
  // 80 going on 81 during this stay: no death roll at all.
  C().Age = 80;
  C().AgeDays = 360;
  game_->dice.Script({1});
  Stay(kCot, "1");
  EXPECT_EQ(C().Age, 81);
  EXPECT_EQ(game_->dice.ScriptLeft(), 1u);

  // 81: one roll of three ends the character.
  SCOPED_TRACE("dice seed 7");
  game_->dice = Dice(7);
  game_->dice.Script({2});
  Stay(kCot, "1");
  EXPECT_EQ(C().Id, 1);

  Add(2, "ボブ");
  ui_.Reset();
  game_->dice.Script({1});
  // A death with another member present closes the room and moves ボブ up to Party[1]. The roster
  // slot is emptied and saved.
  EXPECT_EQ(Stay(kCot, "1"), InnOutcome::kClosed);
  EXPECT_EQ(C().Id, 0);
  EXPECT_EQ(C().Name.Utf8(), "");
  EXPECT_EQ(game_->PartyCount, 1);
  EXPECT_EQ(game_->Party[1], 2);
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"アリスは\n眠っている・・・ [簡易寝台]", "・・・・・・・・",
                                                  "どうやら私はここまでのようだ・・・",
                                                  "アリスは\n静かに息を引き取った"}));
  EXPECT_TRUE(Saved());
  // No move to town happens while the party still has a member.
  EXPECT_TRUE(ui_.places.empty());
}

// When the only member dies, the party count drops to 0 and the UI is sent to the castle town,
// scene 2.
TEST_F(InnTest, LastMemberDyingSendsThePartyBackToTown) {
  C().Age = 90;
  game_->dice.Script({1});
  EXPECT_EQ(Stay(kKennel), InnOutcome::kPartyGone);
  EXPECT_EQ(game_->PartyCount, 0);
  EXPECT_EQ(ui_.places, (std::vector<Place>{Place::kCastleTown}));
  EXPECT_EQ(ui_.scenes, (std::vector<int>{2}));
}

// A stay refills every spell list's Points up to its MaxPoints, whatever the list and level.
TEST_F(InnTest, RestRestoresSpellPointsAndCutsHitPoints) {
  C().MaxPoints(0, 1) = 3;
  C().MaxPoints(1, 9) = 2;
  C().MaxPoints(2, 4) = 1;
  Stay(kVip, "10");
  EXPECT_EQ(C().HP, C().MaxHP);
  EXPECT_EQ(C().Points(0, 1), 3);
  EXPECT_EQ(C().Points(1, 9), 2);
  EXPECT_EQ(C().Points(2, 4), 1);
}

TEST_F(InnTest, HitPointGainTable) {
  // 戦士 with 生命力 10 rolls 1d13 + 1.
  const std::pair<Long, Long> cases[] = {{2, 1}, {4, 1}, {5, 5}, {6, 2}, {7, 2}, {8, 3}, {9, 3}};
  for (const auto& [r, g] : cases) {
    game_->dice.Script({r});
    EXPECT_EQ(LevelHitPoints(*game_, C()), g) << "r = " << r;
  }
  game_->dice.Script({11, 9});  // 2d8 + 2 rolled as a whole
  EXPECT_EQ(LevelHitPoints(*game_, C()), 9);
}

// Exp exactly at the level 1 threshold is enough to rise, and a first-time level adds r = 5 to
// MaxHP, 10 → 15. A level-up returns kStayOpen, which keeps the room open.
TEST_F(InnTest, EnoughExperienceRaisesALevelAndKeepsTheRoomOpen) {
  C().Exp = static_cast<Long>(ExpForLevel(1, 1));
  game_->dice.Script({5, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep});
  EXPECT_EQ(Stay(kCot, "1"), InnOutcome::kStayOpen);
  EXPECT_EQ(C().Level, 2);
  EXPECT_EQ(C().MaxLevel, 2);
  EXPECT_EQ(C().MaxHP, 15);
  EXPECT_EQ(C().HP, 11);  // 5 + 1 a week + 5
  EXPECT_EQ(ui_.Said().back(), "アリスはＬＶが上がった\n最大ＨＰが５ポイントあがった [ＬＶＵＰ]");
  EXPECT_EQ(game_->dice.ScriptLeft(), 0u);

  // A regained level (below the highest ever reached) brings 1d3.
  C().Exp = static_cast<Long>(ExpForLevel(2, 1));
  C().MaxLevel = 5;
  game_->dice.Script({3, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep});
  Stay(kKennel);
  EXPECT_EQ(C().Level, 3);
  EXPECT_EQ(C().MaxHP, 18);
}

// At 60 the draws split as follows. u = 0 lowers 力 10 → 9, and the same draw leaves 知恵 at 0. u =
// 0.9 raises 信仰心 18 → 19 but not 生命力, already 19. u = 0.5 and 0.65 change nothing.
TEST_F(InnTest, AttributesWearWithAgeAndGrowWithTraining) {
  C().Exp = static_cast<Long>(ExpForLevel(1, 1));
  C().Age = 60;  // down on u < 0.4
  C().Str = 10;
  C().IQ = 0;
  C().Piety = 18;
  C().Vitality = 19;
  C().Agility = 10;
  C().Luck = 10;
  // r, then u = 0, 0, 0.9, 0.9, 0.5, 0.65
  game_->dice.Script({4, 1, 1, 901, 901, 501, 651});
  Stay(kKennel);
  EXPECT_EQ(C().Str, 9);
  EXPECT_EQ(C().IQ, 0);  // nothing below 0
  EXPECT_EQ(C().Piety, 19);
  EXPECT_EQ(C().Vitality, 19);  // 19 does not rise
  EXPECT_EQ(C().Agility, 10);
  EXPECT_EQ(C().Luck, 10);
  EXPECT_EQ(ui_.Said().back(), "力が１ポイント下がった\n信仰心が１ポイント上がった\n");
}

// Spell 2 is already known, marked -1, yet all three spell draws are used. Draw 2 teaches spell 1,
// and draw 1 leaves spell 3 unknown, so one new spell is reported.
TEST_F(InnTest, MagesLearnSpellsByTheirLevel) {
  C().Class = 2;
  C().IQ = 10;
  C().Exp = static_cast<Long>(ExpForLevel(1, 2));
  C().Known(0, 1, 2) = -1;
  // r, six attribute draws, then level 1's three spells: 1 < 1d3?
  game_->dice.Script({4, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, 2, 3, 1});
  Stay(kKennel);
  EXPECT_EQ(C().Known(0, 1, 1), -1);
  EXPECT_EQ(C().Known(0, 1, 3), 0);
  EXPECT_EQ(C().Known(0, 2, 1), 0);
  EXPECT_EQ(ui_.Said().back(), "１個の呪文を憶えた");
  EXPECT_EQ(game_->dice.ScriptLeft(), 0u);
}

// A class 1024 character rising to level 3 with AC 10 gets AC 7.
TEST_F(InnTest, BareNinjaArmourFollowsTheLevel) {
  C().Class = 1024;
  C().AC = 10;
  C().Level = 2;
  C().MaxLevel = 2;
  C().Exp = static_cast<Long>(ExpForLevel(2, 1024));
  game_->dice.Script({4, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep});
  Stay(kKennel);
  EXPECT_EQ(C().AC, 7);

  // With ItemId[3] and ItemState[3] set, the next level leaves AC unchanged at 7.
  C().ItemId[3] = 5;
  C().ItemState[3] = 2;
  C().Exp = static_cast<Long>(ExpForLevel(3, 1024));
  game_->dice.Script({4, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep});
  Stay(kKennel);
  EXPECT_EQ(C().AC, 7);
}

// GameVars[2] counts VIP stays. The stay taking it from 9 to 10 gives item 218 into the first
// empty slot and marks it obtained. The 11th stay gives nothing and says only two lines.
TEST_F(InnTest, OnlyTheListedVipStaysGivePrizes) {
  game_->Items[218].Name = "賞品";
  game_->GameVars[2] = 9;
  Stay(kVip, "1");
  EXPECT_EQ(game_->GameVars[2], 10);
  EXPECT_EQ(C().ItemId[1], 218);
  EXPECT_EQ(game_->Items[218].Obtained, 1);
  const auto said = ui_.Said();
  EXPECT_EQ(said[1], "パンパカパーン！！");
  EXPECT_EQ(said[2], "おめでとうございます\nアナタは１０回目の\nＶＩＰルームのお客様です");
  EXPECT_EQ(said[4], "アリスは\n賞品を\n手に入れた");

  ui_.Reset();
  Stay(kVip, "1");
  EXPECT_EQ(game_->GameVars[2], 11);
  EXPECT_EQ(C().ItemId[2], 0);
  EXPECT_EQ(ui_.Said().size(), 2u);
}

// All twelve pack slots are full, so the prize from the 6000th VIP stay goes into the shop stock
// instead.
TEST_F(InnTest, APrizeForAFullPackWaitsAtTheShop) {
  for (std::size_t i = 1; i <= 12; ++i) C().ItemId[i] = 1;
  game_->GameVars[2] = 5999;
  // Starting from a stock of -1, the prize still leaves the stock at 1.
  game_->Items[489].ShopStock = -1;  // never on sale: kept there all the same
  Stay(kVip, "1");
  EXPECT_EQ(game_->Items[489].ShopStock, 1);
  EXPECT_EQ(game_->Items[489].Obtained, 1);
  const auto said = ui_.Said();
  EXPECT_EQ(said[4], "おや？持ち物がいっぱいですね？\nではトロメア商店に預けておきましょう");
  EXPECT_EQ(said[5].rfind("ちなみにＶＩＰルームでの景品はこれが最後です\n", 0), 0u);
}

// The count is capped at INT32_MAX rather than wrapping.
TEST_F(InnTest, TheVipCountStopsAtItsLargestValue) {
  game_->GameVars[2] = INT32_MAX;
  Stay(kVip, "1");
  EXPECT_EQ(game_->GameVars[2], INT32_MAX);
}

}  // namespace
}  // namespace quorvath
