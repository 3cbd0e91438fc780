#include "ui/qt_ui.h"

#include <QApplication>

#include "core/codec.h"
#include "ui/battle_panel.h"
#include "ui/character_list.h"
#include "ui/config_form.h"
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
  QPointer<MessageBox>& box = inBattle_ ? battleMessage_ : message_;
  if (box.isNull()) box = new MessageBox(inBattle_, frontEnd_.hooks, main_);
  if (inBattle_ && main_ != nullptr) box->PlaceOver(main_);
  return S(box->Run(Q(title), Q(text), mode, Q(defaultText)));
}

int QtUi::PickFromList(const SelectBoxView& view) {
  if (select_.isNull()) select_ = new SelectBox(frontEnd_.hooks, main_);
  return select_->Run(view);
}

int QtUi::ChoosePartyMember() { return main_ != nullptr ? main_->ChoosePartyMember() : -1; }

void QtUi::RunRosterWindow(RosterWindow& window) {
  if (roster_.isNull()) roster_ = new CharacterList(main_, *this, frontEnd_.hooks);
  roster_->Run(window);
}

void QtUi::ShowRanking(const RankingView& view) {
  if (rank_.isNull()) rank_ = new RankDialog(frontEnd_.hooks, main_);
  rank_->Run(view);
}

void QtUi::ShowStatus(int context) {
  if (status_.isNull()) status_ = new StatusWindow(frontEnd_.game, *this, frontEnd_.hooks, main_);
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

void QtUi::ShowMonsterPicture(std::string_view name) {
  if (main_ == nullptr) return;
  if (auto* battle = main_->findChild<BattlePanel*>()) battle->ShowMonster(name);
}

void QtUi::ShowSettings() {
  ConfigForm form(frontEnd_, *this, main_);
  form.exec();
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
}

}  // namespace quorvath::ui
