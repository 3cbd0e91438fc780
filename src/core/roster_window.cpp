/*
 * Runs the roster picker. It lists the characters that qualify for the mode, then acts on the
 * chosen line: it may add a character to the party, delete, rename or move one, or show a status
 * sheet. The window holds references to Game and Ui, and Fill rebuilds its lines after changes
 * that alter who qualifies. The last line is always the back line, carrying data 0.
 * PickRosterCharacter builds the window, lets the Ui drive Choose and Back, and reads Result once
 * the window closes.
 */
#include "core/roster_window.h"

#include "core/cp932.h"
#include "core/data_files.h"
#include "core/helpers.h"
#include "core/save_point.h"
#include "core/text.h"

namespace quorvath {
namespace {

constexpr const char* kBackLine = "Ｒ）戻る";

}  // namespace

// number is the line's position in the list, not the roster index. Ashes is tested before Dead, so
// a character with both bits shows only Ashes. "Out" is added for any floor above 0.
std::string RosterLine(const Game& game, int index, int number) {
  const Character& c = game.Roster.at(static_cast<std::size_t>(index));
  std::string line = FormatNumberMask(number, "!@@") + "）" + FormatMask(c.Name.Utf8(), "!@@@@@@@@@@@@ ") +
                     "ＬＶ" + FormatNumberMask(c.Level, "@@@@@") +
                     FormatMask(ClassAbbrev(c.Alignment, c.Class), "! @@@@@") +
                     FormatMask(RaceAbbrev(c.Race), "! @@@ ");
  line = ToFullWidth(line);
  if ((c.Status & kStatusAshes) != 0) {
    line += "Ａｓｈｅｓ．";
  } else if ((c.Status & kStatusDead) != 0) {
    line += "Ｄｅａｄ．";
  }
  if (c.MazeFloor > 0) line += "Ｏｕｔ";
  return line;
}

// Returns an alignment bit mask. A party alignment of 3 allows 1|2, 2 allows 1|2|4, and 6 allows
// 2|4. Any other value allows 2 on the first filling and 8 on refills.
int AllowedAlignments(int partyAlignment, bool firstFilling) {
  switch (partyAlignment) {
    case 3: return 1 | 2;
    case 2: return 1 | 2 | 4;
    case 6: return 2 | 4;
    default: return firstFilling ? 2 : 8;
  }
}

RosterWindow::RosterWindow(Game& game, Ui& ui, RosterMode mode) : game_(game), ui_(ui), mode_(mode) {
  Fill(true);
}

// View, delete, rename, status and move modes fall to the default case and list every used slot.
bool RosterWindow::Qualifies(const Character& c, int allowed) const {
  switch (mode_) {
    case RosterMode::kJoinParty: return c.Id > 0 && c.MazeFloor == 0 && (c.Alignment & allowed) != 0;
    case RosterMode::kFromMaze: return c.Id > 0 && c.MazeFloor > 0;
    case RosterMode::kFree: return c.Id > 0 && c.MazeFloor == 0;
    default: return c.Id > 0;
  }
}

// The allowed mask is worked out again from the current party on each fill. Each line's data is
// the character's Id, which matches its roster index because Move renumbers Ids. The selection
// goes back to the first line.
void RosterWindow::Fill(bool firstFilling) {
  const int allowed = AllowedAlignments(PartyAlignment(game_), firstFilling);
  lines_.clear();
  for (int k = 1; k < kRosterSize; ++k) {
    const Character& c = game_.Roster[static_cast<std::size_t>(k)];
    if (!Qualifies(c, allowed)) continue;
    lines_.push_back({RosterLine(game_, k, static_cast<int>(lines_.size()) + 1), c.Id});
  }
  lines_.push_back({kBackLine, 0});
  selected_ = 0;
}

// Gives 0 for the back line or a selection out of range.
int RosterWindow::Result() const { return selected_ < lines_.size() ? lines_[selected_].data : 0; }

bool RosterWindow::Choose(std::size_t line) {
  if (line >= lines_.size()) return false;
  selected_ = line;
  if (line + 1 == lines_.size()) return true;
  const int c = lines_[line].data;
  if (c < 1 || c >= kRosterSize) return true;
  game_.CurChar = static_cast<Integer>(c);
  Character& ch = game_.Roster[static_cast<std::size_t>(c)];
  switch (mode_) {
    case RosterMode::kJoinParty: {
      // A full party of six closes the window without adding anyone. Party and PartySlot count
      // from 1, so the new member takes slot PartyCount.
      if (game_.PartyCount >= 6) return true;
      ++game_.PartyCount;
      ch.MazeFloor = -1;
      ch.PartyNo = game_.CurrentPartyNo;
      ch.PartySlot = game_.PartyCount;
      game_.Party[static_cast<std::size_t>(game_.PartyCount)] = static_cast<Integer>(ch.Id);
      ui_.PartyChanged();
      // The refill passes false, so later additions use the tighter refill masks.
      if (game_.PartyCount >= 6) return true;
      Fill(false);
      return false;
    }
    case RosterMode::kFromMaze:
      if (IsPartyDown(game_, ch.PartyNo)) {
        Say(ui_, "そのパーティーは全滅しています");
        return false;
      }
      return true;
    case RosterMode::kView:
    case RosterMode::kFree: return true;
    case RosterMode::kDelete:
      if (!Ask(ui_, ch.Name.Utf8() + "を削除します　よいですか？", "キャラクターの削除")) return false;
      // Copies Roster[0] over the slot. ChangeAndSave restores the roster and rethrows if the save
      // fails.
      ChangeAndSave(game_, ui_, [&] { ch = game_.Roster[0]; });
      return true;
    case RosterMode::kRename: {
      const std::string name =
          ui_.Message("キャラクターの名前の変更", "新しい名前を入力して下さい", MessageMode::kInput, "");
      // Empty input, a refused name or a name already in the roster keeps the window open.
      if (name.empty()) return false;
      if (const auto refusal = NameRefusal(name)) {
        Say(ui_, *refusal);
        return false;
      }
      if (RosterSlotNamed(game_, name) != 0) {
        Say(ui_, "同じ名前のキャラクターがいますよ");
        return false;
      }
      ChangeAndSave(game_, ui_, [&] { ch.Name = name; });
      return true;
    }
    case RosterMode::kStatus: ui_.ShowStatus(0); return false;
    case RosterMode::kMove: return Move(c);
  }
  return true;
}

// Works in two steps. The first choice stores the source in game_.RosterMoveFrom and waits. The
// second shifts every slot between the two one place toward the source, then puts the mover at the
// target: from 2 to 5, slots 3, 4, 5 become 2, 3, 4 and the mover lands in 5. Picking the source
// twice leaves the order as it was. Nothing is saved here.
bool RosterWindow::Move(int target) {
  if (game_.RosterMoveFrom == 0) {
    game_.RosterMoveFrom = static_cast<Integer>(target);
    Say(ui_, game_.Roster[static_cast<std::size_t>(target)].Name.Utf8() + "を\nどこに移動させますか？");
    return false;
  }
  const int source = game_.RosterMoveFrom;
  game_.RosterMoveFrom = 0;
  auto& r = game_.Roster;
  Character moving = std::move(r[static_cast<std::size_t>(source)]);
  const int step = target > source ? 1 : -1;
  for (int i = source; i != target; i += step) {
    r[static_cast<std::size_t>(i)] = std::move(r[static_cast<std::size_t>(i + step)]);
  }
  r[static_cast<std::size_t>(target)] = std::move(moving);
  // Every used slot's Id is set to its new index, because lines and Result use Id as the roster
  // index.
  for (int i = 1; i < kRosterSize; ++i) {
    if (r[static_cast<std::size_t>(i)].Id > 0) r[static_cast<std::size_t>(i)].Id = i;
  }
  Fill(true);
  return false;
}

// Only the join and from-maze modes refuse an empty list. Other modes open the window with just
// the back line.
int PickRosterCharacter(Game& game, Ui& ui, RosterMode mode) {
  RosterWindow window(game, ui, mode);
  if (!window.HasCharacters()) {
    if (mode == RosterMode::kJoinParty) {
      Say(ui, "パーティーを組めるキャラクターがいません");
      return 0;
    }
    if (mode == RosterMode::kFromMaze) {
      Say(ui, "洞窟の中には誰もいません");
      return 0;
    }
  }
  ui.RunRosterWindow(window);
  return window.Result();
}

}  // namespace quorvath
