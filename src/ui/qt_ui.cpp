#include "ui/qt_ui.h"

#include <QApplication>

#include "core/codec.h"
#include "ui/character_list.h"
#include "ui/main_window.h"
#include "ui/maze_panel.h"
#include "ui/message_box.h"
#include "ui/rank_dialog.h"
#include "ui/select_box.h"
#include "ui/status_window.h"
#include "ui/style.h"

namespace quorvath::ui {

QtUi::QtUi(FrontEnd& frontEnd) : frontEnd_(frontEnd) {}

QtUi::~QtUi() { CloseDialogs(); }

std::string QtUi::Message(std::string_view title, std::string_view text, MessageMode mode,
                          std::string_view defaultText) {
  QPointer<MessageBox>& shared = inBattle_ ? battleMessage_ : message_;
  if (shared.isNull()) shared = new MessageBox(inBattle_, frontEnd_.hooks, main_);
  // A message raised while a box is up (the save that Ctrl runs failing while
  // a name is typed) gets a box of its own: reusing the open one would turn
  // the question under it into a plain message and lose what was typed.
  QPointer<MessageBox> box = shared;
  const bool nested = box->isVisible();
  if (nested) {
    box = new MessageBox(inBattle_, frontEnd_.hooks, main_);
    nested_.push_back(box);
  }
  if (main_ != nullptr) box->SetTextSize(main_->TextSize());
  if (inBattle_ && main_ != nullptr) box->PlaceOver(main_);
  const FocusKeeper keeper(main_);
  const std::string answer = S(box->Run(Q(title), Q(text), mode, Q(defaultText)));
  if (nested && box != nullptr) box->deleteLater();
  return answer;
}

int QtUi::PickFromList(const SelectBoxView& view) {
  if (select_.isNull()) select_ = new SelectBox(frontEnd_.hooks, main_);
  const FocusKeeper keeper(main_);
  return select_->Run(view);
}

int QtUi::ChoosePartyMember() { return main_ != nullptr ? main_->ChoosePartyMember() : -1; }

void QtUi::RunRosterWindow(RosterWindow& window) {
  if (roster_.isNull()) roster_ = new CharacterList(main_, *this, frontEnd_.hooks);
  const FocusKeeper keeper(main_);
  roster_->Run(window);
}

void QtUi::ShowRanking(const RankingView& view) {
  if (rank_.isNull()) rank_ = new RankDialog(frontEnd_.hooks, main_);
  const FocusKeeper keeper(main_);
  rank_->Run(view);
}

void QtUi::ShowStatus(int context) {
  if (status_.isNull()) status_ = new StatusWindow(frontEnd_.game, *this, frontEnd_.hooks, main_);
  const FocusKeeper keeper(main_);
  status_->Run(context);
  // Hit points, armour class and gold may have changed under the party panel.
  PartyChanged();
}

void QtUi::PartyChanged() {
  if (main_ != nullptr) main_->RefreshPartyPanel();
}

void QtUi::PlayScene(int scene) { frontEnd_.music.PlayBGM(scene); }

void QtUi::ShowPlace(Place place) {
  if (main_ != nullptr) main_->ShowPlace(place);
}

// The maze's notices go to the maze panel, wherever the main window keeps it.
static MazePanel* MazeOf(MainWindow* main) {
  return main != nullptr ? main->findChild<MazePanel*>() : nullptr;
}

void QtUi::RedrawMaze() {
  if (MazePanel* maze = MazeOf(main_)) maze->Redraw();
}

void QtUi::ShowMoveArrow(int move) {
  if (MazePanel* maze = MazeOf(main_)) maze->ShowMoveArrow(move);
}

void QtUi::ShowMemberHP(int position, std::string_view text) {
  if (MazePanel* maze = MazeOf(main_)) maze->ShowMemberHP(position, Q(text));
}

void QtUi::Quit() {
  if (main_ != nullptr) main_->close();
}

bool QtUi::Guarded(const std::function<void()>& rules) {
  try {
    rules();
    return true;
  } catch (const DataFileError& e) {
    Message("エラー", std::string("データを保存できませんでした。\n") + e.what(), MessageMode::kMessage, "");
    return false;
  }
}

void QtUi::CloseDialogs() {
  for (QWidget* w : std::initializer_list<QWidget*>{message_, battleMessage_, select_, rank_, roster_}) {
    if (w != nullptr) w->close();
  }
  for (const QPointer<MessageBox>& w : nested_) {
    if (w != nullptr) w->close();
  }
  nested_.clear();
}

}  // namespace quorvath::ui
