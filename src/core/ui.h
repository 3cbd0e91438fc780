#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvath {

class RosterWindow;

// The places of the main window; one is shown at a time, the party panel
// stays below them.
enum class Place {
  kCastleTown,
  kEdgeOfTown,
  kStarReading,
  kTavern,
  kInn,
  kShop,
  kTemple,
  kTrainingGrounds,
  kMaze,
  // The star-reading house's workshop list, for arms fusion or for making an
  // artificial human.
  kArmsFusion,
  kArtificialHuman,
};

// The three modes of the message box.
enum class MessageMode {
  kInput = 1,    // one line of text to type; the answer is the text
  kMessage = 2,  // a plain message; the answer is the code of the key that closed it
  kYesNo = 3,    // a question; the answer is "-1" for yes, "0" for no
};

// One line of a list: its text and the number it stands for.
struct ListLine {
  std::string text;
  int data = 0;
};

// The list picker: a prompt, the lines, and optionally the belongings panel
// that shows what the selected character carries.
struct SelectBoxView {
  std::string prompt;
  std::vector<ListLine> lines;
  bool showItems = false;
  // For the belongings panel: the heading and the item lines of the
  // character a line stands for.
  std::function<std::string(int data)> itemsHeading;
  std::function<std::vector<std::string>(int data)> itemLines;
};

// The ranking and collection list of the star-reading house.
struct RankingView {
  std::vector<std::string> lines;
  std::string countText;  // the count label; empty for the rankings
};

// The one door between the rules and the windows. Every call is synchronous,
// like the modal window it stands for: it returns the player's answer. The Qt
// front end answers with real windows; the tests answer from a script.
class Ui {
 public:
  virtual ~Ui() = default;

  // The message box. Returns the typed text (kInput), the closing key's code
  // (kMessage) or "-1"/"0" (kYesNo).
  virtual std::string Message(std::string_view title, std::string_view text, MessageMode mode,
                              std::string_view defaultText) = 0;
  // The list picker. Returns the data of the chosen line, -1 when the player
  // backed out.
  virtual int PickFromList(const SelectBoxView& view) = 0;
  // The party panel under the main window answers which member acts: it is
  // enabled and focused until the player picks a member (the result is the
  // member's roster index) or backs out with Esc or Backspace (-1).
  virtual int ChoosePartyMember() = 0;
  // Runs the roster window until the window's rules close it.
  virtual void RunRosterWindow(RosterWindow& window) = 0;
  virtual void ShowRanking(const RankingView& view) = 0;
  // The status window for game.CurChar, opened in the given context (0 from
  // the training grounds, 1 after creation, 2 in the tavern, 3 in camp).
  virtual void ShowStatus(int context) = 0;

  // Notices: something the windows show has changed.
  virtual void PartyChanged() = 0;
  virtual void PlayScene(int scene) = 0;
  // Shows one place of the main window (its frame, caption and focus).
  virtual void ShowPlace(Place place) = 0;
  // Closes the main window the way the player's close does, ending the game.
  virtual void Quit() = 0;
  // The settings form (music of each scene, monster pictures), modal.
  virtual void ShowSettings() {}

  // The maze: the party stepped or turned, the view must be drawn again
  // (with the status line under it).
  virtual void RedrawMaze() {}
  // The arrow over the view after PartyMove's move 0..3 (0 step, 1 right,
  // 2 about-face, 3 left), hidden again a moment later.
  virtual void ShowMoveArrow(int /*move*/) {}
  // A step changed member `position`'s (1..6) hit points: the text of its
  // HP line on the party panel.
  virtual void ShowMemberHP(int /*position*/, std::string_view /*text*/) {}

  // Battle: the picture of the monster with this true name; "" takes the
  // picture down.
  virtual void ShowMonsterPicture(std::string_view /*name*/) {}
};

// Shorthands for the message box.
inline void Say(Ui& ui, std::string_view text, std::string_view title = "") {
  ui.Message(title, text, MessageMode::kMessage, "");
}
inline bool Ask(Ui& ui, std::string_view text, std::string_view title = "") {
  return ui.Message(title, text, MessageMode::kYesNo, "") == "-1";
}

}  // namespace quorvath
