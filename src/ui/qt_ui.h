#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "core/ui.h"
#include "ui/hooks.h"

namespace quorvath::ui {

class CharacterList;
class MainWindow;
class MessageBox;
class RankDialog;
class SelectBox;
class StatusWindow;
struct FrontEnd;

// The windows' side of the door between rules and windows: every question
// becomes a modal window, every notice a change on the main window.
class QtUi : public Ui {
 public:
  explicit QtUi(FrontEnd& frontEnd);
  ~QtUi() override;

  void SetMainWindow(MainWindow* window) { main_ = window; }
  // While the battle picture is up, messages use the battle twin of the
  // message box, placed over the main window.
  void SetInBattle(bool inBattle) { inBattle_ = inBattle; }

  std::string Message(std::string_view title, std::string_view text, MessageMode mode,
                      std::string_view defaultText) override;
  int PickFromList(const SelectBoxView& view) override;
  int ChoosePartyMember() override;
  void RunRosterWindow(RosterWindow& window) override;
  void ShowRanking(const RankingView& view) override;
  void ShowStatus(int context) override;
  void PartyChanged() override;
  void PlayScene(int scene) override;
  void ShowPlace(Place place) override;
  void Quit() override;
  void ShowSettings() override;
  void RedrawMaze() override;
  void ShowMoveArrow(int move) override;
  void ShowMemberHP(int position, std::string_view text) override;
  void ShowMonsterPicture(std::string_view name) override;

  // Runs a piece of rule code from a window's handler. Whatever it throws
  // (a data file that cannot be written, a damaged record, a fault of our
  // own) stops here: the game goes back to how it was before the call, so a
  // half-done change is never saved afterwards, and the player is told.
  // False when that happened.
  bool Guarded(const std::function<void()>& rules);
  // True while rule code is running or a dialog is up: a close must wait
  // until the handler below has unwound.
  bool Busy() const;
  // While the game is closing every dialog up is answered "back out", so is
  // every question asked meanwhile, and no window opens: the handler waiting
  // below unwinds the way it does when the player presses Esc.
  void SetClosing(bool closing);
  // Closes every dialog (the main window is going away).
  void CloseDialogs();

 private:
  FrontEnd& frontEnd_;
  MainWindow* main_ = nullptr;
  bool inBattle_ = false;
  // Answers a question with "back out" while closing; rules that ask again
  // and again are stopped (with an exception) after a while.
  std::string BackOut(MessageMode mode);
  int BackOutPick();

  bool closing_ = false;
  int backOuts_ = 0;
  int rulesDepth_ = 0;  // Guarded calls on the stack
  QPointer<MessageBox> message_;
  QPointer<MessageBox> battleMessage_;
  std::vector<QPointer<MessageBox>> nested_;  // boxes raised over an open box
  QPointer<SelectBox> select_;
  QPointer<RankDialog> rank_;
  QPointer<CharacterList> roster_;
  QPointer<StatusWindow> status_;
};

}  // namespace quorvath::ui
