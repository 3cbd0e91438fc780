/*
 * Runs RunSquareEvent and RunBossAftermath for a two-member party in a maze, with events parsed
 * from inline floor files and a text table whose entries name their own ids. MazeFixture supplies
 * game_, the scripted dice, and ui_, whose transcript records what was shown and whose answers
 * stand in for the player. Its Saved() gives the game as it was saved. Each test sets roster,
 * flags and dice, runs an event, then compares the transcript and the changed state. Save failures
 * are provoked by pointing DataDir at a missing folder.
 */
#include "maze/events.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/helpers.h"
#include "core/party.h"
#include "maze_fixture.h"

namespace quorvath {
namespace {

using testing::MazeFixture;

// Every text reads "T" and its number, so that a transcript shows which text
// the engine picked whatever the game's own table holds.
const StringTable& Texts() {
  // Built once, on first use: ids 1 to 3100, each reading T and its number.
  static const StringTable table = [] {
    std::string source;
    for (int id = 1; id <= 3100; ++id) source += std::to_string(id) + "\tT" + std::to_string(id) + "\n";
    return StringTable::Parse(source);
  }();
  return table;
}

// A party of two (アン, ボブ) on floor 1, (5, 5), facing north.
class EventsTest : public MazeFixture {
 protected:
  // StandAt takes floor, x, y and facing in that order, as the later call StandAt(13, 3, 4, 1)
  // also shows.
  EventsTest() {
    game_->CurrentPartyNo = 1;
    StandAt(1, 5, 5, 0);
    AddMember(1, "アン");
    AddMember(2, "ボブ");
  }

  // A floor file of its own: `events` after the floor line.
  EventBook Book(const std::string& events, int floor = 1) {
    EventBook book;
    std::vector<ScriptProblem> problems;
    // Padded to two digits, floor 1 giving floor01.toml, since the parser wants the name to match
    // the floor line.
    const std::string name = std::string("floor") + (floor < 10 ? "0" : "") + std::to_string(floor) + ".toml";
    ParseEventFile("floor = " + std::to_string(floor) + "\n" + events, name, book, problems);
    // Problems fail the test but the book is still returned, so the test goes on with whatever
    // events were accepted.
    for (const ScriptProblem& p : problems) ADD_FAILURE() << p.Line << ": " << p.Message;
    return book;
  }
  // One event on the party's square, any facing, doing `steps`.
  SquareEventResult Run(const std::string& steps, const std::string& more = "") {
    // more goes between the floor line and the event, where the riddle test puts its [answers]
    // table; the book is kept in book_ for the run.
    book_ = Book(more + "[[event]]\nx = 5\ny = 5\nkind = \"event\"\ndo = [" + steps + "]\n");
    return RunSquareEvent(*game_, ui_, book_, Texts());
  }
  // What the player saw and was asked, in order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const std::string& line : ui_.transcript) {
      // redraw entries are dropped, so expected transcripts list only say, ask and input lines.
      if (line != "redraw") out.push_back(line);
    }
    return out;
  }
  Character& Ann() { return game_->Roster[1]; }
  Character& Bob() { return game_->Roster[2]; }
  void FillPack(Character& c, int item = 7) {
    for (std::size_t k = 1; k <= 12; ++k) c.ItemId[k] = static_cast<Integer>(item);
  }
};

// One line per kind of step: what the player sees and what changes.
TEST_F(EventsTest, EachStepDoesWhatItSays) {
  struct Case {
    const char* name;
    const char* steps;
    std::function<void(Game&)> setUp;
    std::vector<std::string> answers;
    std::vector<Long> dice;
    std::vector<std::string> shown;
    std::function<void(Game&, const SquareEventResult&)> check;
  };
  const auto none = [](Game&) {};
  const auto nothing = [](Game&, const SquareEventResult&) {};
  // An answer of -1 is yes and 0 is no to an ask; each case's dice must all be consumed by its
  // step.
  const Case cases[] = {
      {"texts", "{ texts = [350, 352] }", none, {}, {}, {"say: T350", "say: T351", "say: T352"}, nothing},
      {"ask yes",
       R"({ ask = 366, yes = [{ say = "はい" }], no = [{ say = "いいえ" }] })",
       none,
       {"-1"},
       {},
       {"ask: T366", "say: はい"},
       nothing},
      {"ask no",
       R"({ ask = "行く？", yes = [{ say = "はい" }], no = [{ say = "いいえ" }] })",
       none,
       {"0"},
       {},
       {"ask: 行く？", "say: いいえ"},
       nothing},
      {"if holds",
       R"({ if = { carries = [62], flag = 4 }, then = [{ say = "有" }], else = [{ say = "無" }] })",
       [](Game& g) {
         // Bob's third slot is enough for carries, and flag 4 counts as set at 9, not only at 1.
         g.Roster[2].ItemId[3] = 62;
         g.GameVars[4] = 9;
       },
       {},
       {},
       {"say: 有"},
       nothing},
      {"if fails",
       R"({ if = { carries = [62], flag = 4 }, then = [{ say = "有" }], else = [{ say = "無" }] })",
       [](Game& g) { g.Roster[2].ItemId[3] = 62; },
       {},
       {},
       {"say: 無"},
       nothing},
      {"set_flag",
       "{ set_flag = 4 }",
       none,
       {},
       {},
       {},
       [](Game& g, const SquareEventResult&) { EXPECT_EQ(g.GameVars[4], 1); }},
      {"take one copy from the first holder",
       "{ take = [53] }",
       [](Game& g) {
         // Ann holds 53 between two other items and Bob a second copy; only Ann's copy goes and
         // her later items shift up.
         g.Roster[1].ItemId[1] = 7;
         g.Roster[1].ItemId[2] = 53;
         g.Roster[1].ItemId[3] = 8;
         g.Roster[2].ItemId[1] = 53;
       },
       {},
       {},
       {},
       [](Game& g, const SquareEventResult&) {
         EXPECT_EQ(g.Roster[1].ItemId[2], 8) << "the pack closes up";
         EXPECT_EQ(g.Roster[1].ItemId[3], 0);
         EXPECT_EQ(g.Roster[2].ItemId[1], 53);
       }},
      {"spin",
       "{ spin = true }",
       none,
       {},
       {2},
       {},
       [](Game& g, const SquareEventResult&) { EXPECT_EQ(g.Facing, 2); }},
      {"despair",
       "{ despair = true }",
       [](Game& g) {
         // Ann drops from 30 HP to 1, while the dead Bob is skipped.
         g.Roster[1].HP = 30;
         g.Roster[2].Status = kStatusDead;
         g.Roster[2].HP = 0;
       },
       {},
       {},
       {"say: T3027", "say: T3028"},
       [](Game& g, const SquareEventResult&) {
         EXPECT_EQ(g.Roster[1].HP, 1);
         EXPECT_EQ(g.Roster[2].HP, 0) << "the dead stay dead";
       }},
      {"trap",
       "{ trap = true }",
       [](Game& g) { g.PartyEffects = 0x4; },
       {},
       {},
       {"say: トラップの上に浮かんでいる"},
       nothing},
      {"teleport",
       "{ teleport = [1, 7, 8] }",
       [](Game& g) { g.Facing = 3; },
       {},
       {},
       {},
       [](Game& g, const SquareEventResult& r) {
         EXPECT_EQ((MazeSquare{g.Floor, g.PosX, g.PosY}), (MazeSquare{1, 7, 8}));
         // The teleport keeps the facing set in setUp and carries Bob's MazeX with the party.
         EXPECT_EQ(g.Facing, 3);
         EXPECT_EQ(g.Roster[2].MazeX, 7);
         EXPECT_FALSE(r.Moved) << "a teleport is part of the step: the encounter roll follows";
       }},
      {"chute taken",
       "{ chute = [10, 1, 19] }",
       none,
       {"-1"},
       {},
       {"say: \n下へと続く深い穴がある\n落ちたら戻ってこれそうもない", "ask: 下へ行きますか？",
        "say: シュート！！"},
       [](Game& g, const SquareEventResult& r) {
         // Answering yes takes the chute, and r.Moved reports that the party changed square this
         // way, unlike the teleport.
         EXPECT_EQ((MazeSquare{g.Floor, g.PosX, g.PosY}), (MazeSquare{10, 1, 19}));
         EXPECT_TRUE(r.Moved);
       }},
      {"chute refused",
       "{ chute = [10, 1, 19] }",
       none,
       {"0"},
       {},
       {"say: \n下へと続く深い穴がある\n落ちたら戻ってこれそうもない", "ask: 下へ行きますか？"},
       [](Game& g, const SquareEventResult& r) {
         EXPECT_EQ(g.Floor, 1);
         EXPECT_FALSE(r.Moved);
       }},
      {"battle",
       "{ texts = [304] }, { battle = 667, roll = 2, music = 14 }",
       none,
       {},
       {2},
       {"say: T304"},
       [](Game& g, const SquareEventResult& r) {
         // Group 669 is the base 667 plus the queued die of 2 for roll = 2.
         EXPECT_EQ(r.Group, 669);
         EXPECT_EQ(g.BattleMusicScene, 14);
       }},
      {"signboard read in its turn",
       "{ signboard = 2, item = 180, stock = 100, also = [3033] }",
       [](Game& g) {
         // With the board counter GameVars[1] at 1, board 2 is read: 100 is added to the 5 on
         // sale, giving 105, and the counter moves to 2.
         g.GameVars[1] = 1;
         g.Items[180].ShopStock = 5;
       },
       {},
       {},
       {"say: T990", "say: T991", "say: T3069", "say: T3033"},
       [](Game& g, const SquareEventResult&) {
         EXPECT_EQ(g.Items[180].ShopStock, 105);
         EXPECT_EQ(g.GameVars[1], 2);
       }},
      {"signboard out of turn",
       "{ signboard = 3, item = 259, stock = 100 }",
       [](Game& g) { g.GameVars[1] = 1; },
       {},
       {},
       {},
       [](Game& g, const SquareEventResult&) {
         // Board 3 at counter 1 is skipped silently: no text, no stock, counter unchanged.
         EXPECT_EQ(g.Items[259].ShopStock, 0);
         EXPECT_EQ(g.GameVars[1], 1);
       }},
      {"give to the first free slot",
       "{ give = 119 }",
       [](Game& g) { g.Roster[1].ItemId.fill(7); },
       {},
       {},
       {"say: T1080"},
       [](Game& g, const SquareEventResult&) {
         // With Ann's pack full the item goes to Bob's first slot, its state being CanEquip's
         // result plus 0x20, and Bob becomes CurChar.
         EXPECT_EQ(g.Roster[2].ItemId[1], 119);
         EXPECT_EQ(g.Roster[2].ItemState[1], CanEquip(g, 2, 119) | 0x20);
         EXPECT_EQ(g.CurChar, 2);
       }},
      {"give with its own line",
       "{ give = 53, text = 1078 }",
       none,
       {},
       {},
       {"say: T1078"},
       [](Game& g, const SquareEventResult&) { EXPECT_EQ(g.Roster[1].ItemId[1], 53); }},
      {"give to a full party",
       "{ give = 53, text = 1078 }",
       [](Game& g) {
         // With both packs full the give shows its own line, then T1053, and nobody receives the
         // item.
         g.Roster[1].ItemId.fill(7);
         g.Roster[2].ItemId.fill(8);
       },
       {},
       {},
       {"say: T1078", "say: T1053"},
       [](Game& g, const SquareEventResult&) { EXPECT_FALSE(PartyCarries(g, 53)); }},
      {"goal picked by the made one",
       "{ goal = 60 }",
       [](Game& g) { g.Roster[2].Race = 512; },
       {},
       {},
       {"say: T3050", "say: ボブT3052"},
       [](Game& g, const SquareEventResult&) { EXPECT_EQ(g.Roster[2].ItemId[1], 60); }},
      {"goal with nobody to pick it",
       "{ goal = 60 }",
       none,
       {},
       {},
       {"say: T3050", "say: T3051"},
       [](Game& g, const SquareEventResult&) { EXPECT_FALSE(PartyCarries(g, 60)); }},
      {"goal while a treasure is carried",
       "{ goal = 60 }",
       [](Game& g) {
         // A carried 61 stops the goal after its first line, though Bob could pick it up.
         g.Roster[2].Race = 512;
         g.Roster[1].ItemId[1] = 61;
       },
       {},
       {},
       {"say: T3050"},
       [](Game& g, const SquareEventResult&) { EXPECT_FALSE(PartyCarries(g, 60)); }},
      {"goal to a full maker",
       "{ goal = 61 }",
       [](Game& g) {
         // Bob picks the goal but his pack is full, so T1053 follows and nobody receives 61.
         g.Roster[2].Race = 512;
         g.Roster[2].ItemId.fill(7);
       },
       {},
       {},
       {"say: T3050", "say: ボブT3052", "say: T1053"},
       [](Game& g, const SquareEventResult&) { EXPECT_FALSE(PartyCarries(g, 61)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rebuilds game_ and repeats the constructor's setup, so no case sees another's
    // roster, flags or dice.
    game_ = std::make_unique<Game>();
    game_->DataDir = dir_.Path();
    game_->CurrentPartyNo = 1;
    StandAt(1, 5, 5, 0);
    AddMember(1, "アン");
    AddMember(2, "ボブ");
    c.setUp(*game_);
    ui_.Reset();
    ui_.answers.assign(c.answers.begin(), c.answers.end());
    for (const Long d : c.dice) game_->dice.Script({d});
    const SquareEventResult r = Run(c.steps);
    EXPECT_EQ(Shown(), c.shown);
    c.check(*game_, r);
    // A leftover die would mean the step rolled fewer times than the case expects.
    EXPECT_EQ(game_->dice.ScriptLeft(), 0U);
  }
}

// What an event changes is saved with it; when the save fails nothing of
// it is kept, and the failure goes on to the boundary.
TEST_F(EventsTest, AnEventSavesWhatItChangedOrKeepsNoneOfIt) {
  Run("{ give = 53 }, { set_flag = 4 }");
  EXPECT_EQ(Saved()->Roster[1].ItemId[1], 53);
  EXPECT_EQ(Saved()->GameVars[4], 1);

  // A missing folder makes the event's save fail.
  game_->DataDir = dir_.Path() / "gone";
  ui_.Reset();
  EXPECT_THROW(Run("{ take = [53] }, { set_flag = 5 }, { give = 54 }"), DataFileError);
  // Ann still holds 53 in slot 1 and has no 54 in slot 2: the take, the flag and the give are
  // rolled back together.
  EXPECT_EQ(Ann().ItemId[1], 53);
  EXPECT_EQ(Ann().ItemId[2], 0);
  EXPECT_EQ(game_->GameVars[5], 0);
}

TEST_F(EventsTest, RiddleAnswersAreFoldedAndNeedAReader) {
  // Typed text is folded before comparing, so key, half-width ｶｷﾞ and hiragana かぎ each match one
  // of these.
  const std::string answers = "[answers]\nsun = [\"カギ\", \"ＫＥＹ\"]\n";
  const std::string riddle =
      R"({ riddle = "sun", texts = [360, 361], question = 366, right = [{ give = 53, text = 1078 }] })";
  struct Case {
    int iq;
    const char* typed;  // nullptr: no question is asked
    std::vector<std::string> shown;
    bool given;
  };
  const Case cases[] = {
      {19, "key", {"say: T360", "say: T361", "input: T366", "say: T1078"}, true},
      {19, "ｶｷﾞ", {"say: T360", "say: T361", "input: T366", "say: T1078"}, true},
      {19, "かぎ", {"say: T360", "say: T361", "input: T366", "say: T1078"}, true},
      {19, "ドア", {"say: T360", "say: T361", "input: T366", "say: T1079"}, false},
      {19, "", {"say: T360", "say: T361", "input: T366", "say: T1079"}, false},
      {18, nullptr, {"say: T600"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed == nullptr ? "no reader" : c.typed);
    ui_.Reset();
    // Emptying Ann's pack each round lets a given 53 land in her slot 1, so PartyCarries reflects
    // only this case.
    Ann().ItemId.fill(0);
    // At IQ 19 Bob brings the input prompt; at 18 the riddle shows T600 and asks nothing.
    Bob().IQ = static_cast<Integer>(c.iq);
    if (c.typed != nullptr) ui_.answers = {c.typed};
    Run(riddle, answers);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(PartyCarries(*game_, 53), c.given);
  }
}

// The gatekeeper of floor 1: all seven keys open the fight, and the won
// fight's aftermath runs on that square and facing only.
TEST_F(EventsTest, TheBossMeetingWantsAllSevenKeys) {
  const EventBook book = Book(R"([[event]]
x = 19
y = 11
facing = 1
kind = "boss"
when = { not_flag = 3 }
do = [
  { texts = [401, 402] },
  { if = { carries = [53, 54, 55, 56, 57, 58, 59] }, then = [{ texts = [420, 421] }, { battle = 670, music = 14 }], else = [{ texts = [416, 417] }] },
]
after = [{ take = [53] }, { set_flag = 3 }, { texts = [424] }]
)");
  StandAt(1, 19, 11, 1);
  // key - 52 puts keys 53 to 58 into Ann's slots 1 to 6; 59 is missing, so the else branch runs
  // and no battle follows.
  for (int key = 53; key <= 58; ++key)
    Ann().ItemId[static_cast<std::size_t>(key - 52)] = static_cast<Integer>(key);
  EXPECT_EQ(RunSquareEvent(*game_, ui_, book, Texts()).Group, 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"say: T401", "say: T402", "say: T416", "say: T417"}));

  ui_.Reset();
  // With Bob holding 59, all seven keys are in the party, split over two members.
  Bob().ItemId[1] = 59;
  const SquareEventResult r = RunSquareEvent(*game_, ui_, book, Texts());
  EXPECT_EQ(r.Group, 670);
  EXPECT_EQ(game_->BattleMusicScene, 14);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"say: T401", "say: T402", "say: T420", "say: T421"}));

  // Elsewhere, or facing away, a won battle has no aftermath.
  ui_.Reset();
  // Each misplaced run clears FixedEncounter, returns 0, takes no key and shows nothing, as the
  // final transcript holds only T424.
  for (const auto& [x, facing] : {std::pair{18, 1}, std::pair{19, 0}}) {
    StandAt(1, x, 11, facing);
    game_->FixedEncounter = 670;
    EXPECT_EQ(RunBossAftermath(*game_, ui_, book, Texts()), 0);
    EXPECT_EQ(game_->FixedEncounter, 0);
    EXPECT_TRUE(PartyCarries(*game_, 53));
  }
  StandAt(1, 19, 11, 1);
  game_->FixedEncounter = 670;
  EXPECT_EQ(RunBossAftermath(*game_, ui_, book, Texts()), 0);
  EXPECT_EQ(game_->FixedEncounter, 0);
  // On the right square and facing, 53 is taken, flag 3 set and saved, and T424 shown; 54, not
  // named in take, stays.
  EXPECT_FALSE(PartyCarries(*game_, 53));
  EXPECT_EQ(game_->GameVars[3], 1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"say: T424"});
  EXPECT_EQ(Saved()->GameVars[3], 1);
  EXPECT_TRUE(PartyCarries(*game_, 54));
}

TEST_F(EventsTest, RepeatedBattlesCountToTheirLimitThenReward) {
  const EventBook book = Book(R"([[event]]
x = 5
y = 5
kind = "battle"
do = [{ battle = 1 }]
after = [{ repeat_battle = 1, limit = 3, music = 13, reward = [{ give = 196 }] }]
)");
  game_->BattleRepeatCount = 1;  // one fight of another repeated battle
  game_->BattleMusicScene = 12;
  game_->FixedEncounter = 1;
  // A return of 1 asks for another fight of group 1: the count goes from 1 to 2 and the tune
  // becomes the step's music 13.
  EXPECT_EQ(RunBossAftermath(*game_, ui_, book, Texts()), 1);
  EXPECT_EQ(game_->FixedEncounter, 1) << "the next fight is an event battle too";
  EXPECT_EQ(game_->BattleMusicScene, 13);
  EXPECT_EQ(game_->BattleRepeatCount, 2);
  // The next fight reaches limit = 3, so 0 is returned and the reward is given with give's default
  // line T1080.
  EXPECT_EQ(RunBossAftermath(*game_, ui_, book, Texts()), 0);
  EXPECT_EQ(game_->BattleRepeatCount, 3);
  EXPECT_EQ(Ann().ItemId[1], 196);
  EXPECT_EQ(Ann().ItemState[1], CanEquip(*game_, 1, 196) | 0x20);
  EXPECT_EQ(Shown(), std::vector<std::string>{"say: T1080"});
}

TEST_F(EventsTest, AnAftermathWhoseSaveFailsIsUndoneAndTold) {
  const EventBook book = Book(R"([[event]]
x = 5
y = 5
kind = "boss"
do = [{ battle = 9 }]
after = [{ set_flag = 7 }, { give = 62 }]
)");
  game_->DataDir = dir_.Path() / "gone";
  game_->FixedEncounter = 9;
  // The failed save does not escape here: 0 is returned, the flag and the give are undone, the
  // encounter is cleared and the player is told.
  EXPECT_EQ(RunBossAftermath(*game_, ui_, book, Texts()), 0);
  EXPECT_EQ(game_->GameVars[7], 0);
  EXPECT_FALSE(PartyCarries(*game_, 62));
  EXPECT_EQ(game_->FixedEncounter, 0);
  ASSERT_FALSE(ui_.Said().empty());
  // rfind with position 0 can only match at the start, so this checks the last line begins with
  // the message.
  EXPECT_EQ(ui_.Said().back().rfind("データを保存できませんでした。", 0), 0U);
}

// The EXP trader: 1d50 = 1 brings him, 1d10 sets the rate, whatever is
// typed is read as an amount of gold.
TEST_F(EventsTest, TheTraderSellsExperienceForTypedGold) {
  struct Case {
    const char* typed;
    Long gold, exp;  // Ann's afterwards; she starts with 1000 gold and no EXP
    const char* line;
  };
  // At 10 gold a point, 250 buys 25 EXP and -250 reads the same. 25.5 costs 26 gold for 2 EXP, the
  // other 6 not returned. 1e308 reads only its 1, costing 1 gold for nothing. 2147483648 clamps to
  // the 32-bit maximum, and exactly 1000 is still refused with 1000 gold.
  const Case cases[] = {
      {"250", 750, 25, "アンは\n２５ＥＸＰ手に入れた"},
      {"-250", 750, 25, "アンは\n２５ＥＸＰ手に入れた"},
      {"25.5", 974, 2, "アンは\n２ＥＸＰ手に入れた"},
      {"", 1000, 0, "アンは\n０ＥＸＰ手に入れた"},
      {"たくさん", 1000, 0, "アンは\n０ＥＸＰ手に入れた"},
      {"1e308", 999, 0, "アンは\n０ＥＸＰ手に入れた"},
      {"2147483648", 1000, 0, "アンは\nお金が足りなかった"},
      {"1000", 1000, 0, "アンは\nお金が足りなかった"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ui_.Reset();
    game_->ChanceEventSpent = 0;
    Ann().Gold = 1000;
    Ann().Exp = 0;
    Bob().Gold = 0;
    game_->dice.Script({1, 1});  // he is there; 10 gold a point
    ui_.answers = {c.typed};
    Run(R"({ action = "trader" })");
    // The one typed amount applies to each member in turn; Bob, with no gold, gets only the
    // shortfall line and no prompt of his own.
    const std::vector<std::string> shown{"say: T655",
                                         "say: T656",
                                         "say: T657",
                                         "say: T658",
                                         "say: T659",
                                         "input: T660\n今日の相場は１ＥＸＰあたり１０Ｇだ！",
                                         std::string("say: ") + c.line,
                                         "say: ボブは\nお金が足りなかった"};
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(Ann().Gold, c.gold);
    EXPECT_EQ(Ann().Exp, c.exp);
    EXPECT_EQ(game_->ChanceEventSpent, -1);
  }
}

TEST_F(EventsTest, TheTraderIsGoneAfterTheFirstVisitEvenWhenHeWasNotThere) {
  // A die other than 1 keeps him away, yet ChanceEventSpent still becomes -1, so the second run
  // rolls nothing.
  game_->dice.Script({2});  // not this time
  Run(R"({ action = "trader" })");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(game_->ChanceEventSpent, -1);
  game_->dice.Script({1, 1});
  Run(R"({ action = "trader" })");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(game_->dice.ScriptLeft(), 2U) << "nothing is rolled for him again";
}

TEST_F(EventsTest, TheHiddenMeetingWantsItsSquareAndTenMinutesOfPlay) {
  const std::string hidden = "[[event]]\nkind = \"hidden\"\ndo = [{ action = \"hidden_meeting\" }]\n";
  const EventBook book = Book(hidden, 13);
  const Long now = SecondsAfterMidnight();
  struct Case {
    const char* name;
    std::vector<Long> dice;  // y, x, facing (0-based), then 1d96 and 1d11
    Long startedAgo;         // seconds, may pass midnight
    bool meets;
    Integer spent;
  };
  // On the wrong facing no chance is spent and only three dice are rolled; once square and facing
  // match, the chance is spent whatever follows. Too soon stops before the 1d96, a 1d96 of 4
  // fails, and 3 goes on to the 1d11.
  const Case cases[] = {
      {"another square", {4, 3, 2}, 1000, false, 0},
      {"too soon", {4, 3, 1}, 60, false, -1},
      {"the die says no", {4, 3, 1, 4}, 1000, false, -1},
      {"met", {4, 3, 1, 3, 4}, 1000, true, -1},
      {"met after a night's play", {4, 3, 1, 3, 4}, 86400 - 60, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.Reset();
    StandAt(13, 3, 4, 1);
    game_->ChanceEventSpent = 0;
    // now - startedAgo can be negative; adding 86400 before the second modulo keeps the start
    // within 0..86399, so the last case starts on the previous day, 23 hours 59 minutes back.
    game_->PlayStartSeconds = static_cast<Long>(((now - c.startedAgo) % 86400 + 86400) % 86400);
    for (const Long d : c.dice) game_->dice.Script({d});
    // The meeting's ask is answered yes, leading to T999 and battle group 676.
    if (c.meets) ui_.answers = {"-1"};
    const SquareEventResult r = RunSquareEvent(*game_, ui_, book, Texts());
    EXPECT_EQ(game_->dice.ScriptLeft(), 0U);
    EXPECT_EQ(game_->ChanceEventSpent, c.spent);
    if (c.meets) {
      EXPECT_EQ(Shown(),
                (std::vector<std::string>{"say: T995", "say: T996", "say: T997", "ask: T998", "say: T999"}));
      EXPECT_EQ(r.Group, 676);
      EXPECT_EQ(game_->BattleMusicScene, 13);
    } else {
      EXPECT_TRUE(Shown().empty());
      EXPECT_EQ(r.Group, 0);
    }
  }
}

TEST_F(EventsTest, ConditionsAndPrimitives) {
  Condition when;
  when.Lacks = {56};
  // Lacks holds while no member carries 56; Bob's twelfth slot is enough to break it.
  EXPECT_TRUE(ConditionHolds(*game_, when));
  Bob().ItemId[12] = 56;
  EXPECT_FALSE(ConditionHolds(*game_, when));
  when = Condition{};
  when.Race = 512;
  EXPECT_FALSE(ConditionHolds(*game_, when));
  // Race looks at the party only, so a match at roster 9 outside the party does not count.
  game_->Roster[9].Race = 512;  // not in the party
  EXPECT_FALSE(ConditionHolds(*game_, when));

  EXPECT_FALSE(LacksItem(*game_, 56, false));
  EXPECT_TRUE(LacksItem(*game_, 57, false));
  game_->Roster[9].ItemId[4] = 57;
  // With false LacksItem looks at the party alone, so 57 held by roster 9 is still lacking; with
  // true that character counts too.
  EXPECT_TRUE(LacksItem(*game_, 57, false));
  EXPECT_FALSE(LacksItem(*game_, 57, true));
  // With PartyCount at 0 no member can hold an item or offer a free slot, so FreeItemSlot gives
  // -1.
  game_->PartyCount = 0;
  EXPECT_TRUE(LacksItem(*game_, 56, false)) << "an empty party lacks everything";
  EXPECT_EQ(FreeItemSlot(*game_), -1);
}

}  // namespace
}  // namespace quorvath
