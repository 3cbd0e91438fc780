/*
 * Builds the party panel rows and belongings lists, offers member pickers through Ui, and moves
 * items, gold and positions among party members. Most walks go through MemberIndices or check each
 * Party entry against the roster bounds, so a bad index is skipped. BringPartyToTown and LeaveGame
 * change roster state inside ChangeAndSave. After any change that erases or moves members,
 * GatherParty must run so that Party and PartyCount match the roster again.
 */
#include "core/party.h"

#include <algorithm>
#include <climits>

#include "core/data_files.h"
#include "core/helpers.h"
#include "core/save_point.h"
#include "core/scenes.h"
#include "core/string_table.h"
#include "core/text.h"

namespace quorvath {

std::vector<PartyRow> PartyPanelRows(const Game& game) {
  std::vector<PartyRow> rows;
  // Only the first six positions are shown, whatever PartyCount says.
  for (int i = 1; i <= game.PartyCount && i <= 6; ++i) {
    const int k = game.Party[static_cast<std::size_t>(i)];
    if (k < 1 || k >= kRosterSize) continue;
    const Character& c = game.Roster[static_cast<std::size_t>(k)];
    PartyRow row;
    row.rosterIndex = k;
    row.line = ToFullWidth(std::to_string(i) + "：" + c.Name.Utf8());
    row.classText = ClassAbbrev(c.Alignment, c.Class);
    row.acText = std::to_string(c.BattleAC);
    const bool poisoned = (c.Status & kStatusPoisoned) != 0;
    const char* mark = " ";
    // A "+" means regenerating and not poisoned, and a "-" means poisoned without regeneration.
    // Both or neither show a space: Regen 2 while poisoned gives " ".
    if (c.Regen >= 1 && !poisoned) {
      mark = "+";
    } else if (poisoned && c.Regen < 1) {
      mark = "-";
    }
    row.hpText = std::to_string(c.HP) + mark;
    // The last column shows the status word when any status bit is set, and otherwise MaxHP.
    row.stateText = c.Status != 0 ? StatusWord(c.Status) : std::to_string(c.MaxHP);
    rows.push_back(std::move(row));
  }
  return rows;
}

void RefreshParty(Game& game, Ui& ui) {
  GatherParty(game);
  ui.PartyChanged();
}

std::vector<std::string> BelongingsLines(const Game& game, int rosterIndex) {
  std::vector<std::string> lines;
  if (rosterIndex < 1 || rosterIndex >= kRosterSize) return lines;
  const Character& c = game.Roster[static_cast<std::size_t>(rosterIndex)];
  // Only slots that hold an item are numbered, so with slot 3 empty, slot 4 is listed as 03.
  int number = 0;
  for (std::size_t k = 1; k <= 12; ++k) {
    const int id = c.ItemId[k];
    if (id <= 0 || id >= kItemCount) continue;
    const Item& item = game.Items[static_cast<std::size_t>(id)];
    const int state = c.ItemState[k];
    std::string mark = "  ";
    std::string name = item.Name.Utf8();
    // Curse outranks the other marks: a cursed item that is still unidentified shows "- " with its
    // real name.
    if ((state & kSlotCursed) != 0) {
      mark = "- ";
    } else if ((state & kSlotUnidentified) != 0) {
      mark = "? ";
      name = item.UnidentifiedName.Utf8();
    } else if ((state & kSlotUnusable) != 0) {
      mark = "# ";
    } else if (state >= 1 && state <= 8) {
      mark = "* ";
    }
    lines.push_back(FormatNumberMask(++number, "00") + ":" + mark + name);
  }
  return lines;
}

int PickPartyMember(Game& game, Ui& ui, bool showItems) {
  SelectBoxView view;
  view.prompt = "キャラクターを選んでください";
  view.showItems = showItems;
  for (int i = 1; i <= game.PartyCount; ++i) {
    const int k = game.Party[static_cast<std::size_t>(i)];
    // at() throws on an out-of-range Party entry instead of reading past the roster.
    view.lines.push_back({game.Roster.at(static_cast<std::size_t>(k)).Name.Utf8(), k});
  }
  if (showItems) {
    // The lambdas hold game by reference; they are only used during the PickFromList call below.
    view.itemsHeading = [&game](int k) {
      if (k < 1 || k >= kRosterSize) return std::string();
      return game.Roster[static_cast<std::size_t>(k)].Name.Utf8() + "の\n持ち物";
    };
    view.itemLines = [&game](int k) { return BelongingsLines(game, k); };
  }
  return ui.PickFromList(view);
}

int PickFromList(Ui& ui, const std::vector<std::string>& texts, const std::vector<int>& data,
                 std::string_view prompt) {
  SelectBoxView view;
  view.prompt = std::string(prompt);
  // Texts and data are paired by position up to the shorter list. An empty text drops its line, so
  // that data value cannot be picked.
  for (std::size_t i = 0; i < texts.size() && i < data.size(); ++i) {
    if (!texts[i].empty()) view.lines.push_back({texts[i], data[i]});
  }
  return ui.PickFromList(view);
}

// Removes only the first copy found, taking the earliest member and then the lowest slot.
bool TakeFromParty(Game& game, int item) {
  for (const int k : MemberIndices(game)) {
    Character& c = game.Roster[static_cast<std::size_t>(k)];
    for (std::size_t slot = 1; slot <= 12; ++slot) {
      if (c.ItemId[slot] != item) continue;
      c.ItemId[slot] = 0;
      c.ItemState[slot] = 0;
      // CompactItems works on game.CurChar, so CurChar is pointed at this member for the call and
      // then restored.
      const Integer keep = game.CurChar;
      game.CurChar = static_cast<Integer>(k);
      CompactItems(game);
      game.CurChar = keep;
      return true;
    }
  }
  return false;
}

bool PartyCarries(const Game& game, int item) {
  for (const int k : MemberIndices(game)) {
    const Character& c = game.Roster[static_cast<std::size_t>(k)];
    for (std::size_t slot = 1; slot <= 12; ++slot) {
      if (c.ItemId[slot] == item) return true;
    }
  }
  return false;
}

void GatherGoldInto(Game& game, int rosterIndex) {
  if (rosterIndex < 1 || rosterIndex >= kRosterSize) return;
  Character& taker = game.Roster[static_cast<std::size_t>(rosterIndex)];
  // Listing the taker as seen keeps its own purse from being moved into itself.
  std::vector<int> seen{rosterIndex};
  for (const int k : MemberIndices(game)) {
    // A damaged party may name one character twice; its purse is emptied once.
    if (std::find(seen.begin(), seen.end(), k) != seen.end()) continue;
    seen.push_back(k);
    Character& other = game.Roster[static_cast<std::size_t>(k)];
    // Gold is capped at INT32_MAX. With the taker at 2147483000 and the other at 1000, room is
    // 647, so 647 moves and 353 stays behind. Negative gold clamps to 0 and moves nothing.
    const long long room = static_cast<long long>(INT32_MAX) - taker.Gold;
    const long long moved = std::clamp<long long>(other.Gold, 0, std::max<long long>(room, 0));
    taker.Gold = static_cast<Long>(taker.Gold + moved);
    other.Gold = static_cast<Long>(other.Gold - moved);
  }
}

bool BringPartyToTown(Game& game) {
  game.PartyEffects = 0;
  ForEachMember(game, [](int, Character& c) {
    c.MazeFloor = -1;
    c.MazeY = 0;
    c.MazeX = 0;
  });
  // Members with any kStatusLost bit are overwritten with the slot 0 template. Members with any
  // kStatusDisabled bit end on MazeFloor 0 instead of the -1 set by the first pass.
  ForEachMember(game, [&game](int, Character& c) {
    if ((c.Status & kStatusLost) != 0) {
      c = game.Roster[0];
      return;
    }
    c.Status = static_cast<Integer>(c.Status & ~(kStatusPoisoned | kStatusAfraid));
    if ((c.Status & kStatusDisabled) != 0) c.MazeFloor = 0;
    c.BattleAC = c.AC;
  });
  game.Floor = -1;
  // The members still standing are picked up again here; an erased slot's
  // party position must not keep pointing at it.
  GatherParty(game);
  // Returns true only when a member carried item 60 or 61. One copy of each is taken, and every
  // remaining member gets EventMarks bit 0x10.
  if (!PartyCarries(game, 60) && !PartyCarries(game, 61)) return false;
  TakeFromParty(game, 60);
  TakeFromParty(game, 61);
  ForEachMember(game, [](int, Character& c) { c.EventMarks |= 0x10; });
  return true;
}

void ShowTownReturn(Ui& ui, bool ending) {
  ui.PartyChanged();
  if (ending) {
    // Strings 3053 to 3064 are shown in order, and only when ending is true.
    for (int id = 3053; id <= 3064; ++id) Say(ui, StringText(id));
  }
  ui.ShowPlace(Place::kCastleTown);
  ui.PlayScene(kSceneCastleTown);
}

void ReturnToTown(Game& game, Ui& ui) {
  bool ending = false;
  // The lambda sets ending while ChangeAndSave runs, and the town screens are shown after it
  // returns.
  ChangeAndSave(game, ui, [&] { ending = BringPartyToTown(game); });
  ShowTownReturn(ui, ending);
}

}  // namespace quorvath

namespace quorvath {

void LeaveGame(Game& game) {
  // Saved last, and undone whole when the save fails: the player may then
  // choose to play on, and must find the party exactly as it was.
  ChangeAndSave(game, [&game] {
    for (int i = 1; i <= game.PartyCount && i <= 6; ++i) {
      const int k = game.Party[static_cast<std::size_t>(i)];
      if (k < 1 || k >= kRosterSize) continue;
      Character& c = game.Roster[static_cast<std::size_t>(k)];
      // Below floor 1, members leave the party (PartyNo 0) and their position is reset to 0, 0, 0.
      // On a floor, they keep PartyNo and store the current spot, and their Party entry is
      // cleared.
      if (game.Floor < 1) {
        c.MazeX = 0;
        c.MazeY = 0;
        c.MazeFloor = 0;
        c.PartyNo = 0;
      } else {
        c.MazeX = game.PosX;
        c.MazeY = game.PosY;
        c.MazeFloor = game.Floor;
        c.BattleAC = c.AC;
        game.Party[static_cast<std::size_t>(i)] = 0;
      }
    }
    // Any roster character still on floor -1, as BringPartyToTown leaves its members, is moved to
    // floor 0 with no party.
    for (int k = 1; k < kRosterSize; ++k) {
      Character& c = game.Roster[static_cast<std::size_t>(k)];
      if (c.MazeFloor == -1) {
        c.MazeFloor = 0;
        c.PartyNo = 0;
      }
    }
  });
}

}  // namespace quorvath
