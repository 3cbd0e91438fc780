#include "town/tavern.h"

#include <array>

#include "core/data_files.h"
#include "core/menu_keys.h"
#include "core/party.h"
#include "core/roster_window.h"
#include "core/save_point.h"
#include "core/scenes.h"
#include "core/string_table.h"
#include "core/text.h"

namespace quorvath {
namespace {

constexpr std::array<const char*, 5> kMenu{
    "A)仲 間 に 入 れ る",        "R)仲 間 か ら は ず す", "I)調 べ る",
    "G)お 金 を 山 分 け す る ", "C)城 へ 戻 る ",
};
constexpr int kBackLine = 4;
constexpr int kMaxMembers = 6;

// With an empty party this shows string-table text 1063 and returns false, so the member commands
// stop before any panel opens.
bool NeedParty(const Game& game, Ui& ui) {
  if (game.PartyCount > 0) return true;
  Say(ui, StringText(1063));
  return false;
}

// The member the party panel answered with, or 0 when the player backed out
// (or the answer is no member of this party).
int ChosenMember(const Game& game, Ui& ui) {
  // The answer is a roster index, checked against the first six Party entries; 0, a negative value
  // or anyone outside the party gives 0.
  const int k = ui.ChoosePartyMember();
  for (int i = 1; i <= game.PartyCount && i <= kMaxMembers; ++i) {
    if (k > 0 && game.Party[static_cast<std::size_t>(i)] == k) return k;
  }
  return 0;
}

void Add(Game& game, Ui& ui) {
  // At six members the roster picker is not opened at all.
  if (game.PartyCount >= kMaxMembers) {
    Say(ui, "これ以上メンバーを増やせません");
    return;
  }
  PickRosterCharacter(game, ui, RosterMode::kJoinParty);
  RefreshParty(game, ui);
}

void Remove(Game& game, Ui& ui) {
  if (!NeedParty(game, ui)) return;
  const int k = ChosenMember(game, ui);
  if (k == 0) return;
  Character& c = game.Roster[static_cast<std::size_t>(k)];
  // Only the character's own fields are cleared here; RefreshParty runs after these changes.
  c.MazeFloor = 0;
  c.PartyNo = 0;
  c.PartySlot = 0;
  RefreshParty(game, ui);
}

void Inspect(Game& game, Ui& ui) {
  if (!NeedParty(game, ui)) return;
  const int k = ChosenMember(game, ui);
  if (k == 0) return;
  game.CurChar = static_cast<Integer>(k);
  ui.ShowStatus(2);
  ui.PartyChanged();
}

void Share(Game& game, Ui& ui) {
  if (!NeedParty(game, ui)) return;
  // Whole numbers throughout: every member gets the same, the remainder of
  // the division is the only gold that goes, and no sum is ever so large
  // that a coin is lost or made in the rounding.
  long long total = 0;
  for (int i = 1; i <= game.PartyCount; ++i) total += game.Member(i).Gold;
  long long share = total / game.PartyCount;
  // Rounds toward minus infinity: a total of -7 over 2 members gives -7/2 = -3 with remainder -1,
  // so the share becomes -4.
  if (total % game.PartyCount < 0) --share;
  ChangeAndSave(game, ui, [&] {
    for (int i = 1; i <= game.PartyCount; ++i) game.Member(i).Gold = static_cast<Long>(share);
  });
  // "##############0": a share of nothing still shows its 0.
  Say(ui, "お金を山分けしました\n一人" + ToFullWidth(FormatNumberMask(share, "##############0")) + "です");
}

}  // namespace

std::vector<ListLine> TavernMenuLines() {
  std::vector<ListLine> lines;
  for (std::size_t i = 0; i < kMenu.size(); ++i) lines.push_back({kMenu[i], static_cast<int>(i)});
  return lines;
}

int TavernLineForKey(int key) { return MenuLineForKey(TavernMenuLines(), key, kBackLine); }

void RunTavern(Game& game, Ui& ui, int line) {
  switch (line) {
    case 0: Add(game, ui); break;
    case 1: Remove(game, ui); break;
    case kTavernInspectLine: Inspect(game, ui); break;
    case 3: Share(game, ui); break;
    case kBackLine:
      ui.ShowPlace(Place::kCastleTown);
      ui.PlayScene(kSceneCastleTown);
      break;
    default: break;
  }
}

bool InspectMember(Game& game, Ui& ui, int position) {
  // Position is 1-based; 0, 7 or more, or more than PartyCount gives false with nothing shown.
  if (position < 1 || position > kMaxMembers || position > game.PartyCount) return false;
  game.CurChar = game.Party[static_cast<std::size_t>(position)];
  ui.ShowStatus(2);
  ui.PartyChanged();
  return true;
}

PartyOrder::PartyOrder(const Game& game) {
  for (int i = 1; i <= game.PartyCount && i <= kMaxMembers; ++i) {
    const int k = game.Party[static_cast<std::size_t>(i)];
    // Entries outside the roster are skipped, so the panel can hold fewer lines than PartyCount.
    if (k < 1 || k >= kRosterSize) continue;
    lines_.push_back({game.Roster[static_cast<std::size_t>(k)].Name.Utf8(), k});
  }
}

int PartyOrder::MoveUp(int row) {
  const int n = static_cast<int>(lines_.size());
  // A bad row, or a list of fewer than two lines, moves nothing and returns the row unchanged.
  if (row < 0 || row >= n || n < 2) return row;
  // With lines A, B, C, row 0 gives B, C, A and returns 2; row 2 swaps with row 1 to give A, C, B
  // and returns 1.
  if (row == 0) {
    ListLine top = lines_.front();
    lines_.erase(lines_.begin());
    lines_.push_back(std::move(top));
    return n - 1;
  }
  std::swap(lines_[static_cast<std::size_t>(row)], lines_[static_cast<std::size_t>(row - 1)]);
  return row - 1;
}

int PartyOrder::MoveDown(int row) {
  const int n = static_cast<int>(lines_.size());
  if (row < 0 || row >= n || n < 2) return row;
  // With A, B, C, row 2 gives C, A, B and returns 0.
  if (row == n - 1) {
    ListLine bottom = lines_.back();
    lines_.pop_back();
    lines_.insert(lines_.begin(), std::move(bottom));
    return 0;
  }
  std::swap(lines_[static_cast<std::size_t>(row)], lines_[static_cast<std::size_t>(row + 1)]);
  return row + 1;
}

void PartyOrder::Apply(Game& game, Ui& ui) const {
  // Only positions 1 up to the number of lines are rewritten, each with its roster index, and that
  // roster entry's PartySlot is set to match.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto position = static_cast<Integer>(i + 1);
    game.Party[i + 1] = static_cast<Integer>(lines_[i].data);
    game.Roster[static_cast<std::size_t>(lines_[i].data)].PartySlot = position;
  }
  RefreshParty(game, ui);
}

}  // namespace quorvath
