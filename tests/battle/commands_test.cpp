/*
 * Tests the command menu that the battle builds for each party member. Commands reduces the menu
 * to each line's data value, so a test compares the offered commands in order. Every test sets up
 * members through the fixture, calls Fight and then BeginCommands, and drives the menu with
 * Letter, ChooseGroupLine and Back. It then checks the mode, the current member, the caption and
 * the action recorded for a member.
 */
#include "battle_fixture.h"
#include "core/string_table.h"

namespace quorvath::testing {
namespace {

class CommandsTest : public BattleFixture {
 protected:
  // Lines are compared by their data value, not their text, so relabelling a command leaves these
  // expectations intact.
  std::vector<int> Commands(const Battle& b) {
    std::vector<int> out;
    for (const ListLine& l : b.CommandLines()) out.push_back(l.data);
    return out;
  }
  bool Offers(const Battle& b, int command) {
    const auto c = Commands(b);
    return std::find(c.begin(), c.end(), command) != c.end();
  }
};

// With both members asleep or afraid, no member gets a turn: the list falls through to start, back
// and redo, and no caption names anyone.
TEST_F(CommandsTest, APartyThatCannotActGoesStraightToTheStart) {
  Member("アリス").Status = kStatusAsleep;
  Member("ボブ").Status = kStatusAfraid;
  Battle& b = Fight();
  b.BeginCommands();
  EXPECT_EQ(Commands(b), (std::vector<int>{kCmdStart, kCmdBack, kCmdRedo}));
  EXPECT_EQ(b.Caption(), "");
}

// Class code 4 is one that the class table lets dispel, and the known slot set to -1 gives a
// spell, so Spell and Dispel both appear between Parry and Item.
TEST_F(CommandsTest, FirstMemberListsEveryCommandTheyMayUse) {
  Character& c = Member("クレア", 4);
  c.Known(1, 1, 2) = -1;
  Battle& b = Fight();
  b.BeginCommands();
  EXPECT_EQ(Commands(b), (std::vector<int>{kCmdFight, kCmdParry, kCmdSpell, kCmdDispel, kCmdItem, kCmdFlee,
                                           kCmdStatus, kCmdReorder}));
  EXPECT_EQ(b.StateLabel(1), "１００");
  EXPECT_EQ(b.Caption(), "クレアはどうしますか？");
}

// The back rows fight only with a weapon that reaches; the hidden ambush
// instead, and a skilled thief may steal.
TEST_F(CommandsTest, BackRowsAndHiddenMembers) {
  // Each row sets up the fourth member's weapon, status, class code and level. `expect` lists only
  // the leading commands that row must offer.
  struct Case {
    int weapon;
    int status;
    int classBit;
    int level;
    std::vector<int> expect;  // the first lines
  };
  const std::vector<Case> cases = {
      {0, 0, 1, 1, {kCmdParry}},
      {kSword, 0, 1, 1, {kCmdParry}},
      {kBow, 0, 1, 1, {kCmdFight, kCmdParry}},
      {0, kStatusHiding, 1, 1, {kCmdAmbush, kCmdParry}},
      {0, kStatusHiding, 8, 12, {kCmdAmbush, kCmdSteal, kCmdParry, kCmdHide}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon * 100 + c.classBit);
    // The party is emptied and refilled with three sleepers, so the fourth member, in the back
    // rows, is the first who can act, as the ASSERT on CurrentMember checks.
    game_->PartyCount = 0;
    for (const char* name : {"一", "二", "三"}) Member(name).Status = kStatusAsleep;
    Character& back = Member("四", c.classBit);
    back.Status = static_cast<Integer>(c.status);
    back.Level = c.level;
    if (c.weapon != 0) Equip(4, c.weapon, 1);
    // Dropping the old battle makes Fight build a fresh one for this row's party instead of
    // reusing the last row's menu.
    battle_.reset();
    Battle& b = Fight();
    b.BeginCommands();
    ASSERT_EQ(b.CurrentMember(), 4);
    const auto got = Commands(b);
    // Only a prefix as long as `expect` is compared, since the tail of the list varies by row.
    // Back is required as the final line in every row.
    EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + static_cast<long>(c.expect.size())), c.expect);
    EXPECT_EQ(got.back(), kCmdBack);
  }
}

TEST_F(CommandsTest, ThirdGroupIsOutOfReachOfAShortWeapon) {
  Member("アリス");
  Equip(1, kSword, 1);
  Battle& b = Fight(1);
  Fight(2);
  Fight(3);
  b.BeginCommands();
  ASSERT_TRUE(b.Letter('F'));
  EXPECT_EQ(b.StateLabel(1), "戦う");
  EXPECT_FALSE(b.ChooseGroupLine(2));
  EXPECT_EQ(Last(), StringText(3023));
  EXPECT_EQ(b.Mode(), CommandMode::kChooseGroup);
  EXPECT_TRUE(b.ChooseGroupLine(1));
  EXPECT_EQ(b.Action(1).target, 2);
  EXPECT_EQ(b.Action(1).action, kActFight);
}

// F and S each open a chooser. Backing out of either returns to the list on member 1 with action
// 0, so nothing half-chosen is kept.
TEST_F(CommandsTest, BackingOutOfATargetOrASpellWritesNoAction) {
  Character& c = Member("メイジ", 2);
  c.Known(0, 1, 1) = -1;
  Member("ボブ");
  Battle& b = Fight();
  b.BeginCommands();
  for (int letter : {'F', 'S'}) {
    ASSERT_TRUE(b.Letter(letter));
    b.Back();
    EXPECT_EQ(b.Mode(), CommandMode::kCommandList);
    EXPECT_EQ(b.CurrentMember(), 1);
    EXPECT_EQ(b.Action(1).action, 0);
  }
  // Parry moves on; B) comes back to the first member.
  ASSERT_TRUE(b.Letter('P'));
  EXPECT_EQ(b.CurrentMember(), 2);
  b.Back();
  EXPECT_EQ(b.CurrentMember(), 1);
  // Z is no command, so Letter reports it as not taken.
  EXPECT_FALSE(b.Letter('Z'));
}

// With only a sword, U is still taken (Letter returns true) but just reports that there is nothing
// to use. The member stays on the list with no action.
TEST_F(CommandsTest, NoUsableItemKeepsTheMemberAtTheList) {
  Member("アリス");
  Equip(1, kSword, 1);
  Battle& b = Fight();
  b.BeginCommands();
  EXPECT_TRUE(b.Letter('U'));
  EXPECT_EQ(Last(), "使えるアイテムをもっていません");
  EXPECT_EQ(b.Mode(), CommandMode::kCommandList);
  EXPECT_EQ(b.Action(1).action, 0);
}

}  // namespace
}  // namespace quorvath::testing
