/*
 * Tests the character status screen on the fixture's town party of three, with ScriptedUi
 * answering every prompt and recording what was shown. Each test builds a StatusScreen for one
 * context, drives it by command id (Run) or by key letter (RunLetter), then checks Mode(), the
 * sheet and list texts, the UI transcript, and the roster the screen changed. Commands that end or
 * change something are also checked against QEL1.DAT through Saved(). That file lands in the
 * test's own folder because the fixture points DataDir there. The identify test scripts the dice
 * so that every branch of the roll is reached.
 */
#include "status/status_screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "../support/saved_game.h"
#include "core/string_table.h"
#include "status_fixture.h"

namespace quorvath {
namespace {

using testing::StatusFixture;

// Keeps only each line's text, so whole lists can be compared while the line data is checked
// separately or ignored.
std::vector<std::string> Texts(const std::vector<ListLine>& lines) {
  std::vector<std::string> texts;
  for (const ListLine& line : lines) texts.push_back(line.text);
  return texts;
}

class StatusScreenTest : public StatusFixture {
 protected:
  // QEL1.DAT holds the game as it is now: the change was saved, whole.
  ::testing::AssertionResult Saved() const { return testing::SavedAsInMemory(dir_.Path(), *game_); }
};

TEST_F(StatusScreenTest, SheetShowsEveryValue) {
  Character& c = Hero();
  c.Status = kStatusPoisoned;
  c.Marks = 12;
  c.AC = -3;
  c.Rip = 2;
  c.Gold = 1500;
  c.Exp = 4321;
  c.Sex = 2;
  c.Race = 2;
  c.Alignment = 1;
  c.Class = 16;
  c.Str = 18;
  c.Luck = 7;
  c.HP = 5;
  c.MaxHP = 120;
  // Points(list, level) feeds the sheet's nine slash-separated counts, level 1 first, with list 0
  // on the wizard row and list 1 on the cleric row.
  c.Points(0, 1) = 3;
  c.Points(0, 9) = 1;
  c.Points(1, 2) = 2;
  StatusScreen screen(*game_, ui_, kContextTavern);
  const StatusSheet sheet = screen.Sheet();
  EXPECT_EQ(sheet.windowCaption, "アリス");
  EXPECT_EQ(sheet.frameCaption, "アリス");
  EXPECT_EQ(sheet.values[kSheetStatus], "毒");
  EXPECT_EQ(sheet.values[kSheetMarks], "12");
  EXPECT_EQ(sheet.values[kSheetAC], "-3");
  EXPECT_EQ(sheet.values[kSheetRip], "2");
  EXPECT_EQ(sheet.values[kSheetAge], "20");
  EXPECT_EQ(sheet.values[kSheetGold], "1500");
  EXPECT_EQ(sheet.values[kSheetExp], "4321");
  EXPECT_EQ(sheet.values[kSheetSex], "女");
  EXPECT_EQ(sheet.values[kSheetRace], "Ｅｌｆ");
  EXPECT_EQ(sheet.values[kSheetClass], "Ｌ－Ｓａｇ");
  EXPECT_EQ(sheet.values[kSheetLevel], "5");
  EXPECT_EQ(sheet.values[kSheetStr], "18");
  EXPECT_EQ(sheet.values[kSheetLuck], "7");
  EXPECT_EQ(sheet.values[kSheetWizardPoints], "3 / 0 / 0 / 0 / 0 / 0 / 0 / 0 / 1");
  EXPECT_EQ(sheet.values[kSheetClericPoints], "0 / 2 / 0 / 0 / 0 / 0 / 0 / 0 / 0");
  // Both HP numbers are right-aligned in eight columns: "5" gets seven spaces in front of it and
  // "120" gets five.
  EXPECT_EQ(sheet.values[kSheetHP], "ＨＰ       5 /     120");
  EXPECT_EQ(std::string(kSheetCaptions[kSheetAC]), "Ａ・Ｃ");

  // Mark 0x10 puts a prefix on the frame caption only; the window caption stays the bare name.
  c.EventMarks = 0x10;
  EXPECT_EQ(screen.Sheet().frameCaption, "  〈Ψ〉アリス");
  EXPECT_EQ(screen.Sheet().windowCaption, "アリス");
}

// With AC 4, mark 0x40 gives 1 (4 − 3) and 0x80 gives −1 (4 − 5). Both together (0xC0) still give
// −1, so the larger bonus wins instead of the two adding to −4. Mark 0x100 changes nothing.
TEST_F(StatusScreenTest, SheetWorksOutBattleACFromThePartyShields) {
  Hero().AC = 4;
  StatusScreen screen(*game_, ui_, kContextCamp);
  for (const auto& [effects, battleAC] :
       std::vector<std::pair<Long, Long>>{{0, 4}, {0x40, 1}, {0x80, -1}, {0xC0, -1}, {0x100, 4}}) {
    game_->PartyEffects = effects;
    // Sheet() is called only for its side effect: it writes the hero's BattleAC.
    screen.Sheet();
    EXPECT_EQ(Hero().BattleAC, battleAC) << "effects " << effects;
  }
}

// The marks are "-" for cursed, "?" for unidentified (which also shows the unidentified name), "#"
// for unusable and "*" for state 1. Two spaces mean none of these.
TEST_F(StatusScreenTest, ItemListClosesGapsAndMarksEachSlot) {
  Character& c = Hero();
  c.ItemId[2] = kCursedRing;
  c.ItemState[2] = kSlotCursed | 7;
  c.ItemId[4] = kHelm;
  c.ItemState[4] = kSlotUnidentified | 6;
  c.ItemId[5] = kElvenCloak;
  c.ItemState[5] = kSlotUnusable;
  c.ItemId[7] = kSword;
  c.ItemState[7] = 1;
  c.ItemId[12] = kShield;
  StatusScreen screen(*game_, ui_, kContextTavern);
  const std::vector<ListLine> lines = screen.Items();
  EXPECT_EQ(Texts(lines), (std::vector<std::string>{"01:- 呪いの指輪", "02:? ？ヘルム", "03:# エルフのマント",
                                                    "04:* ロングソード", "05:  ラージシールド"}));
  // A line's data is its position from 1, which after compaction is also the slot number.
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].data, static_cast<int>(i) + 1);
  // Items() compacts the roster's own slots in order (2, 4, 5, 7, 12 become 1 to 5), not just the
  // view. So the sword's state 1 from slot 7 ends up in slot 4.
  EXPECT_EQ(c.ItemId[1], kCursedRing);
  EXPECT_EQ(c.ItemState[4], 1) << "the state moved with its item";
  EXPECT_EQ(c.ItemId[12], 0);
}

TEST_F(StatusScreenTest, CommandMenuFollowsContextAndCondition) {
  struct Case {
    int context;
    Integer classBit;
    Integer status;
    std::vector<int> commands;
  };
  const std::vector<int> camp = {kCommandCast, kCommandEquip,       kCommandGive,
                                 kCommandUse,  kCommandCollectGold, kCommandDrop};
  auto join = [](std::vector<int> a, std::initializer_list<int> b) {
    a.insert(a.end(), b);
    return a;
  };
  // The training grounds and the screen after creation offer only the spell book and leaving. A
  // dead member in the tavern loses cast and use. At camp, class 16 adds identify and appraise,
  // class 8192 adds identify alone, fear takes both away, and paralysis leaves only give and
  // collect gold besides moving and leaving.
  const Case cases[] = {
      {kContextTrainingGrounds, 1, 0, {kCommandSpellBook, kCommandLeave}},
      {kContextAfterCreation, 16, 0, {kCommandSpellBook, kCommandLeave}},
      {kContextTavern,
       16,
       kStatusDead,
       {kCommandEquip, kCommandGive, kCommandCollectGold, kCommandDrop, kCommandNext, kCommandPrevious,
        kCommandSpellBook, kCommandLeave}},
      {kContextCamp, 1, 0, join(camp, {kCommandNext, kCommandPrevious, kCommandSpellBook, kCommandLeave})},
      {kContextCamp, 16, 0,
       join(camp, {kCommandIdentify, kCommandAppraise, kCommandNext, kCommandPrevious, kCommandSpellBook,
                   kCommandLeave})},
      {kContextCamp, 8192, kStatusPoisoned,
       join(camp, {kCommandIdentify, kCommandNext, kCommandPrevious, kCommandSpellBook, kCommandLeave})},
      {kContextCamp, 16, kStatusAfraid,
       join(camp, {kCommandNext, kCommandPrevious, kCommandSpellBook, kCommandLeave})},
      {kContextCamp,
       16,
       kStatusParalysed,
       {kCommandGive, kCommandCollectGold, kCommandNext, kCommandPrevious, kCommandSpellBook, kCommandLeave}},
  };
  for (const Case& t : cases) {
    Hero().Class = t.classBit;
    Hero().Status = t.status;
    std::vector<int> ids;
    for (const ListLine& line : StatusCommands(*game_, 1, t.context)) {
      ids.push_back(line.data);
      // A line's data doubles as its string-table id, so its text is exactly that entry.
      EXPECT_EQ(line.text, StringText(line.data));
    }
    EXPECT_EQ(ids, t.commands) << "context " << t.context << " class " << t.classBit << " status "
                               << t.status;
  }
  EXPECT_EQ(StringText(kCommandEquip), "E)装備");
  EXPECT_EQ(StringText(kCommandPrevious), "B)前へ");
}

TEST_F(StatusScreenTest, NextAndPreviousWrapAroundTheParty) {
  StatusScreen screen(*game_, ui_, kContextTavern);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    screen.RunLetter('N');
    seen.push_back(screen.Shown());
  }
  // Starting on member 1, N steps 2, 3 and then wraps to 1. Previous from 2 then wraps backwards
  // through 1, 3, 2.
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2}));
  seen.clear();
  for (int i = 0; i < 3; ++i) {
    screen.Run(kCommandPrevious);
    seen.push_back(screen.Shown());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 2}));
  // Training grounds: no N)次へ, so the key does nothing.
  StatusScreen view(*game_, ui_, kContextTrainingGrounds);
  EXPECT_EQ(view.RunLetter('N'), 0);
  EXPECT_EQ(view.Shown(), 2);
}

TEST_F(StatusScreenTest, LeavingSaves) {
  // Key 27 is Escape, which goes through Back(). The file is removed before each pass so that each
  // way of leaving must write it anew.
  for (const int key : {int{'L'}, 27}) {
    std::filesystem::remove(dir_ / "QEL1.DAT");
    StatusScreen screen(*game_, ui_, kContextTrainingGrounds);
    if (key == 'L') {
      EXPECT_EQ(screen.RunLetter(key), kCommandLeave);
    } else {
      screen.Back();
    }
    EXPECT_EQ(screen.Mode(), StatusMode::kClosed);
    EXPECT_TRUE(Saved());
  }
}

TEST_F(StatusScreenTest, SpellBookShowsKnownSpells) {
  Character& c = Hero();
  // The known-spell table is indexed by list, level and number, and the label index joins the last
  // two as digits: level 9, number 3 becomes 93.
  c.Known(0, 1, 1) = 1;
  c.Known(0, 9, 3) = 1;
  c.Known(1, 4, 2) = 1;
  c.Known(0, 4, 0) = 1;  // no spell has number 0: never shown
  StatusScreen screen(*game_, ui_, kContextAfterCreation);
  screen.Run(kCommandSpellBook);
  EXPECT_EQ(screen.Mode(), StatusMode::kSpellBook);
  auto known = [&](int list) {
    std::vector<std::string> names;
    for (const SpellLabel& label : screen.SpellBookLabels(list)) {
      if (label.known) names.push_back(std::to_string(label.index) + " " + label.name);
    }
    return names;
  };
  EXPECT_EQ(known(0), (std::vector<std::string>{"11 HYDE", "93 YHVH"}));
  EXPECT_EQ(known(1), (std::vector<std::string>{"42 PARABRES"}));
  // Every cleric-list label is returned, known or not; the known flag decides what the book marks.
  EXPECT_EQ(screen.SpellBookLabels(1).size(), 27U);
  screen.Dismiss();
  EXPECT_EQ(screen.Mode(), StatusMode::kCommands);
}

TEST_F(StatusScreenTest, EquipCommandRunsTheWalkAndSaves) {
  const int sword = Give(1, kSword);
  StatusScreen screen(*game_, ui_, kContextTavern);
  screen.RunLetter('E');
  ASSERT_EQ(screen.Mode(), StatusMode::kEquip);
  EXPECT_EQ(screen.EquipCaption(), "利き手の装備を選んで下さい");
  // The first step asks for the weapon hand and lists the one weapon held, plus a last line to
  // wear nothing.
  EXPECT_EQ(Texts(screen.EquipLines()), (std::vector<std::string>{"ロングソード", "なにもつけない"}));
  screen.Run(kCommandGive);  // the command list is shut while equipping
  // An empty transcript shows that Give neither opened a picker nor showed a message.
  EXPECT_TRUE(ui_.transcript.empty());
  // ChooseEquipment takes the inventory slot that Give returned. The sword's AC −1 then lowers the
  // hero's AC from 10 to 9.
  screen.ChooseEquipment(sword);
  EXPECT_EQ(screen.Mode(), StatusMode::kCommands);
  EXPECT_EQ(Hero().AC, 9);
  EXPECT_TRUE(Saved());
}

TEST_F(StatusScreenTest, ItemCommandsNeedAnItem) {
  // Member 3 holds nothing. Class 16 puts identify and appraise on the camp menu, so all five
  // commands are reached and each one refuses.
  Hero(3).Class = 16;
  game_->CurChar = 3;
  StatusScreen screen(*game_, ui_, kContextCamp);
  for (const int command : {kCommandGive, kCommandDrop, kCommandUse, kCommandIdentify, kCommandAppraise}) {
    screen.Run(command);
    EXPECT_EQ(screen.Mode(), StatusMode::kCommands);
  }
  EXPECT_EQ(ui_.transcript, (std::vector<std::string>{
                                "say: アイテムを持ってません [アイテムを渡す]",
                                "say: アイテムを持ってません [アイテムを捨てる]",
                                "say: アイテムを持ってません [アイテムを使う]",
                                "say: アイテムを持ってません [アイテムの識別]",
                                "say: アイテムを持ってません [アイテムの鑑定]",
                            }));
}

TEST_F(StatusScreenTest, GiveMovesItemsUntilTheGiverHasNoneLeft) {
  Give(1, kHelm, kSlotUnidentified);
  Give(1, kElvenCloak);
  StatusScreen screen(*game_, ui_, kContextTavern);
  // The recipient is picked from the list before the item is. The pick answers with roster index
  // 2.
  ui_.picks.push_back(2);
  screen.RunLetter('T');
  ASSERT_EQ(ui_.pickers.size(), 1U);
  EXPECT_TRUE(ui_.pickers[0].showItems);
  ASSERT_EQ(screen.Mode(), StatusMode::kChooseItem);
  EXPECT_EQ(screen.PanelTitle(), "アイテムを渡す");
  EXPECT_EQ(screen.PanelText(), "どれを渡しますか？");
  screen.ChooseItem(1);
  // Still unidentified in the new hands; the list stays open for the next.
  EXPECT_EQ(Hero(2).ItemId[1], kHelm);
  EXPECT_EQ(Hero(2).ItemState[1], kSlotUnidentified);
  EXPECT_EQ(screen.Mode(), StatusMode::kChooseItem);
  EXPECT_EQ(Texts(screen.Items()), (std::vector<std::string>{"01:  エルフのマント"}));
  screen.ChooseItem(1);
  EXPECT_EQ(Hero(2).ItemId[2], kElvenCloak);
  // The state is worked out again for the new owner, because the cloak's RaceMask 2 excludes a
  // race 1 member.
  EXPECT_EQ(Hero(2).ItemState[2], kSlotUnusable) << "a human cannot wear the elven cloak";
  EXPECT_EQ(screen.Mode(), StatusMode::kCommands) << "nothing left to give";
  EXPECT_TRUE(ui_.Said().empty());
  EXPECT_TRUE(Saved());
}

TEST_F(StatusScreenTest, GiveRefusesFixedItemsAndFullHands) {
  Give(1, kCursedRing, kSlotCursed);
  Give(1, kSword, 1);
  Give(1, kShield);
  // Member 3's twelve helms fill every slot, so the third give finds no room.
  for (int i = 0; i < 12; ++i) Give(3, kHelm);
  StatusScreen screen(*game_, ui_, kContextTavern);
  // The pairs are the slot to give and the recipient. One is cursed, one is equipped (state 1) and
  // one is going to the full member.
  for (const auto& [slot, recipient] : std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {3, 3}}) {
    ui_.picks.push_back(recipient);
    screen.Run(kCommandGive);
    screen.ChooseItem(slot);
    EXPECT_EQ(screen.Mode(), StatusMode::kCommands);
  }
  EXPECT_EQ(ui_.Said(),
            (std::vector<std::string>{"呪われている！ [アイテムを渡す]", "装備しています [アイテムを渡す]",
                                      "アイテムがいっぱいですよ [アイテムを渡す]"}));
  // The refused items stay where they were, and nobody received anything.
  EXPECT_EQ(Hero().ItemId[3], kShield);
  EXPECT_EQ(Hero(2).ItemId[1], 0);
  // Backing out of the recipient picker starts nothing.
  ui_.picks.push_back(-1);
  screen.Run(kCommandGive);
  EXPECT_EQ(screen.Mode(), StatusMode::kCommands);
}

TEST_F(StatusScreenTest, DropThrowsAwayWhatIsNotFixed) {
  // The keepsake's kind 128, the cursed ring and the equipped sword each block dropping, in that
  // order.
  Give(1, kKeepsake);
  Give(1, kCursedRing, kSlotCursed);
  Give(1, kSword, 1);
  Give(1, kHelm, kSlotUnidentified);
  StatusScreen screen(*game_, ui_, kContextTavern);
  for (const int slot : {1, 2, 3}) {
    screen.RunLetter('D');
    ASSERT_EQ(screen.Mode(), StatusMode::kChooseItem);
    screen.ChooseItem(slot);
    EXPECT_EQ(screen.Mode(), StatusMode::kCommands);
  }
  EXPECT_EQ(ui_.Said(),
            (std::vector<std::string>{"捨てられない [アイテムを捨てる]", "呪われている！ [アイテムを捨てる]",
                                      "装備しています [アイテムを捨てる]"}));
  screen.RunLetter('D');
  screen.ChooseItem(4);
  EXPECT_EQ(screen.Mode(), StatusMode::kNotice);
  EXPECT_TRUE(screen.PanelShown());
  // The notice repeats the item's list text, mark and unidentified name included. The notice stays
  // up until Dismiss.
  EXPECT_EQ(screen.PanelText(), "? ？ヘルムを捨てました");
  EXPECT_EQ(Texts(screen.Items()).size(), 3U);
  screen.Dismiss();
  EXPECT_FALSE(screen.PanelShown());
  EXPECT_TRUE(Saved());
}

TEST_F(StatusScreenTest, CollectGoldPoolsThePartyPurse) {
  Hero(1).Gold = 10;
  Hero(2).Gold = 200;
  Hero(3).Gold = 3000;
  game_->CurChar = 2;
  StatusScreen screen(*game_, ui_, kContextTavern);
  screen.RunLetter('P');
  // Everyone's gold, 10 + 200 + 3000, goes to the current member 2.
  EXPECT_EQ(Hero(2).Gold, 3210);
  EXPECT_EQ(Hero(1).Gold + Hero(3).Gold, 0);
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"お金を集めました [お金を集める]"}));
  EXPECT_EQ(screen.Sheet().values[kSheetGold], "3210");

  // More than one purse can hold: the rest stays with the others.
  Hero(1).Gold = INT_MAX - 5;
  Hero(3).Gold = 100;
  screen.Run(kCommandCollectGold);
  EXPECT_EQ(Hero(2).Gold, INT_MAX);
  EXPECT_EQ(static_cast<long long>(Hero(1).Gold) + Hero(3).Gold, 3210 + 100 - 5);
}

TEST_F(StatusScreenTest, IdentifyByTheDiceAndFrightOnAPoorTry) {
  game_->Items[kHelm].ItemLevel = 10;
  Character& sage = Hero(3);
  sage.Level = 3;
  game_->CurChar = 3;
  struct Case {
    std::vector<Long> dice;  // 1d(level)+1, 1d50, then 1d25 when it fails
    const char* said;
    bool identified;
    bool afraid;
  };
  const Case cases[] = {
      {{11, 2}, "識別できました", true, false},
      {{2, 1}, "識別できました", true, false},     // a 1 on the d50 always names it
      {{4, 2, 1}, "恐怖に犯された", false, true},  // a 1 on the d25 frightens even a fair try
      {{4, 2, 7}, "恐怖に犯された", false, true},  // below half the item's level
      {{5, 2, 7}, "識別できなかった", false, false},
      {{10, 50, 2}, "識別できなかった", false, false},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.dice.front());
    // Status and inventory are reset so that fear from one case does not carry over and the helm
    // is always in slot 1.
    sage.Status = 0;
    sage.ItemId.fill(0);
    sage.ItemState.fill(0);
    Give(3, kHelm, kSlotUnidentified);
    ui_.transcript.clear();
    // Each die is scripted as its own entry. ScriptLeft() being 0 afterwards shows that every case
    // rolled exactly the dice it listed.
    for (const Long d : t.dice) game_->dice.Script({d});
    StatusScreen screen(*game_, ui_, kContextCamp);
    screen.RunLetter('I');
    ASSERT_EQ(screen.Mode(), StatusMode::kChooseItem);
    screen.ChooseItem(1);
    EXPECT_EQ(game_->dice.ScriptLeft(), 0U);
    EXPECT_EQ(screen.Mode(), StatusMode::kCommands);
    EXPECT_EQ(ui_.Said(), (std::vector<std::string>{std::string(t.said) + " [アイテムの識別]"}));
    EXPECT_EQ((sage.ItemState[1] & kSlotUnidentified) == 0, t.identified);
    EXPECT_EQ(sage.Status == kStatusAfraid, t.afraid);
    // A frightened Sage is offered neither identify nor appraise any more.
    std::vector<int> ids;
    for (const ListLine& line : screen.Commands()) ids.push_back(line.data);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kCommandIdentify), t.afraid ? 0 : 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kCommandAppraise), t.afraid ? 0 : 1);
  }
}

TEST_F(StatusScreenTest, IdentifiedItemsAreNotIdentifiedAgain) {
  // Class 8192 can identify. Giving the helm with state 0 makes it already identified, so the
  // refusal comes before any die and none are scripted.
  Hero(3).Class = 8192;
  game_->CurChar = 3;
  Give(3, kHelm);
  StatusScreen screen(*game_, ui_, kContextCamp);
  screen.Run(kCommandIdentify);
  screen.ChooseItem(1);
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"既に識別されています [アイテムの識別]"}));
  EXPECT_EQ(game_->dice.ScriptLeft(), 0U);
}

TEST_F(StatusScreenTest, EscapeCancelsAnItemCommand) {
  Give(1, kSword);
  StatusScreen screen(*game_, ui_, kContextTavern);
  screen.Run(kCommandDrop);
  // Back() during the item choice cancels the drop: the panel closes and the sword stays.
  screen.Back();
  EXPECT_EQ(screen.Mode(), StatusMode::kCommands);
  EXPECT_FALSE(screen.PanelShown());
  EXPECT_EQ(Hero().ItemId[1], kSword);
}

TEST_F(StatusScreenTest, CastAsksForTheSpellAndRemembersIt) {
  // The player's side, keeping the text each prompt started with.
  struct PromptUi : testing::ScriptedUi {
    std::vector<std::string> defaults;
    std::string Message(std::string_view title, std::string_view text, MessageMode mode,
                        std::string_view defaultText) override {
      if (mode == MessageMode::kInput) defaults.emplace_back(defaultText);
      return ScriptedUi::Message(title, text, mode, defaultText);
    }
  } ui;
  StatusScreen screen(*game_, ui, kContextCamp);
  // Each cast asks once, and all three answers are used. The second answer is empty, so the third
  // prompt still starts with DIL.
  ui.answers = {"DIL", "", "MAPKIT"};
  for (int i = 0; i < 3; ++i) screen.RunLetter('S');
  EXPECT_EQ(ui.defaults, (std::vector<std::string>{"", "DIL", "DIL"})) << "an empty answer is not remembered";
  EXPECT_EQ(ui.transcript.front(), "input: 呪文を入力して下さい [呪文を唱える]");
  // Casting returns to the command list after every answer, whether the answer was empty or not.
  EXPECT_EQ(screen.Mode(), StatusMode::kCommands);
}

}  // namespace
}  // namespace quorvath
