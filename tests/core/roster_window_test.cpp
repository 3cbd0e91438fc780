/*
 * Checks the roster window, PickRosterCharacter, in each mode: moving, renaming, deleting, joining
 * a party and picking from the maze. ScriptedUi supplies list choices, where -1 closes the window,
 * and typed answers, and records what was said and which lists were shown. Saved compares QEL1.DAT
 * in the temporary data folder with the game in memory, to tell whether a mode saved its change.
 */
#include "core/roster_window.h"

#include <gtest/gtest.h>

#include <memory>

#include "../support/saved_game.h"
#include "../support/scripted_ui.h"
#include "core/codec.h"
#include "core/file_io.h"
#include "temp_dir.h"

namespace quorvath {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

class RosterWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { game_->DataDir = dir_.Path(); }

  // A new entry defaults to level 1, class 1, race 1 and alignment 2. MazeFloor stays 0, which the
  // join tests treat as in town and free to join.
  Character& Add(int k, const char* name, Integer alignment = 2) {
    Character& c = game_->Roster[k];
    c.Id = k;
    c.Name = name;
    c.Level = 1;
    c.Alignment = alignment;
    c.Class = 1;
    c.Race = 1;
    return c;
  }
  // Names lists the first six roster names in slot order, to check moves.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (int k = 1; k <= 6; ++k) out.push_back(game_->Roster[k].Name.Utf8());
    return out;
  }
  // QEL1.DAT holds the game as it is now: the change was saved, whole.
  ::testing::AssertionResult Saved() const { return testing::SavedAsInMemory(dir_.Path(), *game_); }

  TempDir dir_;
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  ScriptedUi ui_;
};

// Choices are list positions counted from 0: 1 picks B, then 4 sends it to position 5. C, D and E
// shift up by one. Every Id is renumbered to its new slot and RosterMoveFrom is cleared.
TEST_F(RosterWindowTest, MoveShiftsTheCharactersBetweenAndRenumbers) {
  for (int k = 1; k <= 6; ++k) Add(k, std::string(1, static_cast<char>('A' + k - 1)).c_str());
  ui_.rosterChoices = {1, 4, -1};  // pick B (position 2), then position 5
  EXPECT_EQ(PickRosterCharacter(*game_, ui_, RosterMode::kMove), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C", "D", "E", "B", "F"}));
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(game_->Roster[k].Id, k);
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"Bを\nどこに移動させますか？"}));
  EXPECT_EQ(game_->RosterMoveFrom, 0);
  EXPECT_FALSE(Saved()) << "moving does not save by itself";

  // Moving from position 5 to position 2 shifts the characters between them down again.
  ui_.rosterChoices = {4, 1, -1};  // and back again, walking the other way
  PickRosterCharacter(*game_, ui_, RosterMode::kMove);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
}

// Closing after the first pick keeps RosterMoveFrom at 3 for the next opening. Picking the same
// position then leaves ABC unchanged and clears it.
TEST_F(RosterWindowTest, MoveOntoItselfAndAHalfMadeMoveSurvivesClosing) {
  for (int k = 1; k <= 3; ++k) Add(k, std::string(1, static_cast<char>('A' + k - 1)).c_str());
  ui_.rosterChoices = {2, -1};
  PickRosterCharacter(*game_, ui_, RosterMode::kMove);
  EXPECT_EQ(game_->RosterMoveFrom, 3);
  ui_.rosterChoices = {2, -1};
  PickRosterCharacter(*game_, ui_, RosterMode::kMove);
  EXPECT_EQ(Names()[0] + Names()[1] + Names()[2], "ABC");
  EXPECT_EQ(game_->RosterMoveFrom, 0);
}

// Each case gets a fresh ScriptedUi and renames slot 1. An empty answer is refused without a
// message. Any name already on the roster is refused, even slot 1's own name. Bad text gets
// NameRefusal's message.
TEST_F(RosterWindowTest, RenameRefusals) {
  Add(1, "アリス");
  Add(2, "ボブ");
  Add(3, "A～B");
  struct Case {
    const char* typed;
    const char* said;  // nullptr: refused silently
  };
  const Case cases[] = {
      {"", nullptr},
      {"アリス", "同じ名前のキャラクターがいますよ"},
      {"ボブ", "同じ名前のキャラクターがいますよ"},
      {"😀", "その名前には使えない文字が含まれています"},
      {"ＡＢＣＤＥＦＧＨＩＪＫＬＭ", "名前は１２文字までです"},
      // A look-alike the data file stores with the same bytes is the same name.
      {"A〜B", "同じ名前のキャラクターがいますよ"},
      {"ア\nリス", "その名前には使えない文字が含まれています"},
      {"\t", "その名前には使えない文字が含まれています"},
      {"　 ", "空白だけの名前は付けられません"},
  };
  for (const auto& c : cases) {
    ScriptedUi ui;
    ui.rosterChoices = {0, -1};
    ui.answers = {c.typed};
    PickRosterCharacter(*game_, ui, RosterMode::kRename);
    EXPECT_EQ(game_->Roster[1].Name, "アリス") << c.typed;
    EXPECT_EQ(ui.Said(), c.said ? std::vector<std::string>{c.said} : std::vector<std::string>{}) << c.typed;
  }
  EXPECT_FALSE(Saved());
}

TEST_F(RosterWindowTest, RenameSavesAndCloses) {
  Add(1, "アリス");
  ui_.rosterChoices = {0};
  ui_.answers = {"ＡＢＣＤＥＦＧＨＩＪＫＬ"};
  // A successful rename returns slot 1, saves at once, and closes without another choice being
  // scripted.
  EXPECT_EQ(PickRosterCharacter(*game_, ui_, RosterMode::kRename), 1);
  EXPECT_EQ(game_->Roster[1].Name, "ＡＢＣＤＥＦＧＨＩＪＫＬ");
  auto loaded = std::make_unique<PlayerTables>();
  DecodePlayerTables(ReadWholeFile(dir_ / "QEL1.DAT"), *loaded);
  EXPECT_EQ(loaded->Roster[1].Name, "ＡＢＣＤＥＦＧＨＩＪＫＬ");
  EXPECT_EQ(ui_.transcript[1], "input: 新しい名前を入力して下さい [キャラクターの名前の変更]");
}

// The first answer, "0", declines and nothing changes. The second, "-1", confirms: the slot's Id,
// name and gold are cleared and the game is saved.
TEST_F(RosterWindowTest, DeleteAsksFirst) {
  Add(1, "アリス");
  Add(2, "ボブ").Gold = 99;
  ui_.rosterChoices = {1, -1};
  ui_.answers = {"0"};
  PickRosterCharacter(*game_, ui_, RosterMode::kDelete);
  EXPECT_EQ(game_->Roster[2].Name, "ボブ");
  EXPECT_FALSE(Saved());
  ui_.rosterChoices = {1};
  ui_.answers = {"-1"};
  PickRosterCharacter(*game_, ui_, RosterMode::kDelete);
  EXPECT_EQ(game_->Roster[2].Id, 0);
  EXPECT_EQ(game_->Roster[2].Name, "");
  EXPECT_EQ(game_->Roster[2].Gold, 0);
  EXPECT_TRUE(Saved());
  EXPECT_EQ(ui_.transcript[3], "ask: ボブを削除します　よいですか？ [キャラクターの削除]");
}

// Choice 0 each time joins the next character, because members who have joined are no longer
// offered. After the sixth join the window closes by itself. Joined members get MazeFloor -1 and
// PartySlot 1 to 6, while H stays at 0.
TEST_F(RosterWindowTest, JoiningStopsAtSix) {
  for (int k = 1; k <= 8; ++k) Add(k, std::string(1, static_cast<char>('A' + k - 1)).c_str());
  game_->CurrentPartyNo = 0;
  ui_.rosterChoices = {0, 0, 0, 0, 0, 0};
  PickRosterCharacter(*game_, ui_, RosterMode::kJoinParty);
  EXPECT_EQ(game_->PartyCount, 6);
  EXPECT_TRUE(ui_.rosterChoices.empty()) << "the sixth member closes the window";
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(game_->Party[i], i);
    EXPECT_EQ(game_->Roster[i].MazeFloor, -1);
    EXPECT_EQ(game_->Roster[i].PartySlot, i);
  }
  EXPECT_EQ(game_->Roster[7].MazeFloor, 0);
}

// Alignments offered: 秩序 1, 中立 2, 混沌 4.
TEST_F(RosterWindowTest, JoiningKeepsAlignmentsApart) {
  Add(1, "L", 1);
  Add(2, "N", 2);
  Add(3, "C", 4);
  Add(4, "L2", 1);
  Add(5, "Out", 2).MazeFloor = 3;
  // The last line of each list is the return entry, with data 0. Out (on floor 3) is never
  // offered. After L (1) joins, C (4) is dropped. After N joins, only L2 remains.
  ui_.rosterChoices = {0, 0, -1};  // L joins; C is no longer offered; N joins
  PickRosterCharacter(*game_, ui_, RosterMode::kJoinParty);
  ASSERT_EQ(ui_.rosterLists.size(), 3U);
  auto data = [](const std::vector<ListLine>& lines) {
    std::vector<int> out;
    for (const auto& l : lines) out.push_back(l.data);
    return out;
  };
  EXPECT_EQ(data(ui_.rosterLists[0]), (std::vector<int>{1, 2, 3, 4, 0}));
  EXPECT_EQ(data(ui_.rosterLists[1]), (std::vector<int>{2, 4, 0}));
  EXPECT_EQ(data(ui_.rosterLists[2]), (std::vector<int>{4, 0}));
  EXPECT_EQ(ui_.rosterLists[0].back().text, "Ｒ）戻る");

  // Each row is the party's alignment bits, whether the first flag is set, and the mask
  // AllowedAlignments must return. For example, 7 gives 2 with the flag set and 8 without it.
  const std::tuple<int, bool, int> sets[] = {
      {2, true, 7}, {3, true, 3}, {6, true, 6}, {7, true, 2}, {7, false, 8}, {3, false, 3}, {6, false, 6},
  };
  for (const auto& [party, first, allowed] : sets) {
    EXPECT_EQ(AllowedAlignments(party, first), allowed) << party << " " << first;
  }
}

// Character A is already in a party, and nobody is in the maze. Both calls return 0 and say why
// without opening a list.
TEST_F(RosterWindowTest, NobodyToPickIsSaidWithoutOpening) {
  Add(1, "A").MazeFloor = -1;
  EXPECT_EQ(PickRosterCharacter(*game_, ui_, RosterMode::kJoinParty), 0);
  EXPECT_EQ(PickRosterCharacter(*game_, ui_, RosterMode::kFromMaze), 0);
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"パーティーを組めるキャラクターがいません",
                                                  "洞窟の中には誰もいません"}));
  EXPECT_TRUE(ui_.rosterLists.empty());
}

TEST_F(RosterWindowTest, AFallenPartyInTheMazeCannotBePicked) {
  Character& a = Add(1, "A");
  a.MazeFloor = 2;
  a.PartyNo = 4;
  a.Status = kStatusDead;
  Character& b = Add(2, "B");
  b.MazeFloor = 5;
  b.PartyNo = 5;
  // Picking A, whose party 4 is down, is refused with a message and the window stays open. B is
  // then picked and its slot, 2, is returned.
  ui_.rosterChoices = {0, 1};
  EXPECT_EQ(PickRosterCharacter(*game_, ui_, RosterMode::kFromMaze), 2);
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"そのパーティーは全滅しています"}));
}

TEST_F(RosterWindowTest, RosterLineShowsLevelClassRaceAndState) {
  Character& c = Add(3, "ナギ");
  c.Level = 12;
  c.Alignment = 4;
  c.Class = 1024;
  c.Race = 64;
  c.Status = kStatusDead;
  c.MazeFloor = 7;
  // The second argument sets the leading number. The line also shows name, level,
  // alignment-prefixed class, race, and the dead state with the "out" marker for a character on
  // floor 7.
  const std::string line = RosterLine(*game_, 3, 1);
  EXPECT_EQ(line.rfind("１", 0), 0U) << line;
  for (const char* part : {"ナギ", "ＬＶ", "１２", "Ｃ－Ｎｉｎ", "Ｄｒａ", "Ｄｅａｄ．Ｏｕｔ"}) {
    EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
  }
  // Ashes outranks Dead in the state text.
  c.Status = kStatusAshes | kStatusDead;
  c.MazeFloor = 0;
  EXPECT_EQ(RosterLine(*game_, 3, 1).find("Ｄｅａｄ"), std::string::npos);
  EXPECT_NE(RosterLine(*game_, 3, 1).find("Ａｓｈｅｓ．"), std::string::npos);
}

}  // namespace
}  // namespace quorvath
