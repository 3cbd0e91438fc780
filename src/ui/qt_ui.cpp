/*
 * Turns the rules' questions into modal dialogs and their notices into changes on the main window.
 * Each dialog is made the first time it is needed and kept in a QPointer, so one destroyed
 * elsewhere is made again on the next call. While closing_ is set, each question gets a back-out
 * answer without opening anything, and BackOutPick counts those answers. Guarded runs rule code
 * against a SavePoint and restores the game if it throws. Busy combines rulesDepth_ with whether a
 * modal widget is up.
 */
#include "ui/qt_ui.h"

#include <QApplication>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "core/codec.h"
#include "core/save_point.h"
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

namespace {

// A handler that keeps asking after this many backed-out answers while the
// game closes is not going to stop by itself.
constexpr int kMaxBackOuts = 1000;

// The player's name for where they are, for the internal-error message.
const char* PlaceName(Place place) {
  // Every Place value has its own line; the empty string after the switch is reached only by a
  // value outside them.
  switch (place) {
    case Place::kCastleTown: return "城下";
    case Place::kEdgeOfTown: return "町外れ";
    case Place::kStarReading: return "星占所";
    case Place::kTavern: return "酒場";
    case Place::kInn: return "宿屋";
    case Place::kShop: return "商店";
    case Place::kTemple: return "寺院";
    case Place::kTrainingGrounds: return "訓練場";
    case Place::kMaze: return "迷宮";
    case Place::kArmsFusion: return "武具合体";
    case Place::kArtificialHuman: return "人造人間創造";
  }
  return "";
}

}  // namespace

QtUi::QtUi(FrontEnd& frontEnd) : frontEnd_(frontEnd) {}

QtUi::~QtUi() { CloseDialogs(); }

std::string QtUi::Message(std::string_view title, std::string_view text, MessageMode mode,
                          std::string_view defaultText) {
  if (closing_) return BackOut(mode);
  // A reference, so a box made here is kept in message_ or battleMessage_ for the next call;
  // battle and ordinary messages use different boxes.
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
  // The pointer is checked again because a QPointer goes null if its box was destroyed while it
  // ran; deleteLater waits for the event loop, out of the box's own call stack.
  if (nested && box != nullptr) box->deleteLater();
  // Closing may have begun while the box was up; the caller then gets the back-out answer, so it
  // unwinds as it would on Esc.
  return closing_ ? BackOut(mode) : answer;
}

int QtUi::PickFromList(const SelectBoxView& view) {
  if (closing_) return BackOutPick();
  if (select_.isNull()) select_ = new SelectBox(frontEnd_.hooks, main_);
  const FocusKeeper keeper(main_);
  const int answer = select_->Run(view);
  return closing_ ? BackOutPick() : answer;
}

int QtUi::ChoosePartyMember() {
  if (closing_) return BackOutPick();
  // Without a main window there is no party panel, and -1 is taken as backing out.
  const int answer = main_ != nullptr ? main_->ChoosePartyMember() : -1;
  return closing_ ? BackOutPick() : answer;
}

void QtUi::RunRosterWindow(RosterWindow& window) {
  if (closing_) {
    window.Back();
    return;
  }
  if (roster_.isNull()) roster_ = new CharacterList(main_, *this, frontEnd_.hooks);
  const FocusKeeper keeper(main_);
  roster_->Run(window);
}

void QtUi::ShowRanking(const RankingView& view) {
  if (closing_) return;
  if (rank_.isNull()) rank_ = new RankDialog(frontEnd_.hooks, main_);
  const FocusKeeper keeper(main_);
  rank_->Run(view);
}

void QtUi::ShowStatus(int context) {
  if (closing_) return;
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
  Game& game = frontEnd_.game;
  // The game as it was: what the player keeps when the rules fail half-way.
  const SavePoint before(game);
  // Remembered so the place the player was in can be shown again after a restore.
  const Place place = main_ != nullptr ? main_->CurrentPlace() : Place::kCastleTown;
  std::string saveError;
  std::string internalError;
  // Counted while the rules run, so Busy stays true even when no dialog is up.
  ++rulesDepth_;
  try {
    rules();
  } catch (const DataFileError& e) {
    saveError = e.what();
  } catch (const std::exception& e) {
    internalError = e.what();
  } catch (...) {
    internalError = "不明な例外";
  }
  // Decremented before any message is shown, so while the error box is up Busy depends on the
  // modal widget alone.
  --rulesDepth_;
  if (saveError.empty() && internalError.empty()) return true;

  // The whole game goes back to the SavePoint; the place, the party panel and the maze are then
  // redrawn to match it.
  before.Restore(game);
  if (main_ != nullptr) {
    if (main_->CurrentPlace() != place) main_->ShowPlace(place);
    main_->RefreshPartyPanel();
  }
  RedrawMaze();
  if (!saveError.empty()) {
    std::cerr << "quorvath: " << saveError << "\n";
    // While the game is closing, the error goes only to the error stream.
    if (closing_) return false;  // nobody left to read it
    Message("エラー", "データを保存できませんでした。\n" + saveError, MessageMode::kMessage, "");
    return false;
  }
  // Names the dialog that was up when the rules failed, or frmMain when none was.
  const QWidget* window = QApplication::activeModalWidget();
  std::cerr << "quorvath: 内部エラー（" << PlaceName(place) << ", "
            << (window != nullptr ? S(window->objectName()) : std::string("frmMain"))
            << "）: " << internalError << "\n";
  if (closing_) return false;
  Message("内部エラー",
          std::string("内部エラーが起きました（") + PlaceName(place) + "）。\n" + internalError +
              "\n最後に保存したデータはそのままです。",
          MessageMode::kMessage, "");
  return false;
}

bool QtUi::Busy() const { return rulesDepth_ > 0 || QApplication::activeModalWidget() != nullptr; }

void QtUi::SetClosing(bool closing) {
  closing_ = closing;
  // Every change of state starts the back-out count afresh.
  backOuts_ = 0;
  if (closing) CloseDialogs();
}

std::string QtUi::BackOut(MessageMode mode) {
  BackOutPick();
  switch (mode) {
    case MessageMode::kInput: return "";
    case MessageMode::kYesNo: return "0";
    case MessageMode::kMessage: break;
  }
  return "27";  // Esc
}

int QtUi::BackOutPick() {
  // The 1001st back-out since SetClosing throws; inside Guarded it lands in the std::exception
  // handler and, because closing is set, is written only to the error stream.
  if (++backOuts_ > kMaxBackOuts) throw std::runtime_error("終了中に同じ質問が繰り返されました");
  return -1;
}

void QtUi::CloseDialogs() {
  for (QWidget* w :
       std::initializer_list<QWidget*>{message_, battleMessage_, select_, rank_, roster_, status_}) {
    // Dialogs already destroyed read as null through their QPointer and are skipped.
    if (w != nullptr) w->close();
  }
  for (const QPointer<MessageBox>& w : nested_) {
    if (w != nullptr) w->close();
  }
  // Emptied after closing, so the list holds no pointers to boxes that are finished with.
  nested_.clear();
}

}  // namespace quorvath::ui
