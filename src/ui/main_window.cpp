#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/party.h"
#include "core/roster_window.h"
#include "ui/place_panel.h"
#include "ui/qt_ui.h"
#include "ui/style.h"

namespace quorvath::ui {
namespace {

constexpr int kDefaultLeft = 100;
constexpr int kDefaultTop = 100;
// 640 x 560 pixels at 96 dpi: the smallest window in which every place, the
// maze with its key line, the party panel of six and the battle panels keep
// all of their text at the default text size. It opens at that size, and the
// player cannot make it smaller.
constexpr int kDefaultWidth = 9600;
constexpr int kDefaultHeight = 8400;
// How soon a close that had to wait for a handler is tried again.
constexpr int kCloseRetryMilliseconds = 50;

bool IsInput(const QEvent& event) {
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: return true;
    default: return false;
  }
}

}  // namespace

FocusKeeper::FocusKeeper(MainWindow* main) : main_(main), before_(QApplication::focusWidget()) {
  if (before_ == nullptr && main != nullptr) before_ = main->focusWidget();
}

FocusKeeper::~FocusKeeper() {
  if (before_ != nullptr && before_->isVisible() && before_->isEnabled()) {
    QWidget* window = before_->window();
    window->activateWindow();
    if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
    before_->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (main_ != nullptr && main_->isVisible()) main_->FocusPlace();
}

MainWindow::MainWindow(FrontEnd& frontEnd, QtUi& ui) : frontEnd_(frontEnd), ui_(ui) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(Q(kTownCaption));
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);

  lblMsg_ = MakeLabel(central, "lblMsg");
  lblMsg_->setAlignment(Qt::AlignCenter);
  // The maze's key line wraps in a narrow window rather than losing its ends.
  lblMsg_->setWordWrap(true);
  lblMsg_->hide();
  layout->addWidget(lblMsg_);

  placeArea_ = new QStackedWidget(central);
  layout->addWidget(placeArea_, 1);
  BuildTown();

  lblMove_ = MakeLabel(central, "lblMove");
  lblMove_->setFont(ArrowFont());
  lblMove_->setAlignment(Qt::AlignCenter);
  lblMove_->hide();

  BuildPartyPanel();
  layout->addWidget(fraParty_, 0);
  setCentralWidget(central);
  setMinimumSize(MinimumPixels());
  AddMusicTimer(this, frontEnd_.hooks);
  ApplyFontSize();
}

void MainWindow::BuildTown() {
  const TownMenu kinds[] = {TownMenu::kCastleTown, TownMenu::kEdgeOfTown, TownMenu::kStarReading};
  const char* frames[] = {"fraVerandil", "fraEdgeOfTowm", "fraRank"};
  const char* lists[] = {"lstVerandil", "lstEdgeOfTown", "lstRank"};
  for (std::size_t i = 0; i < menus_.size(); ++i) {
    Menu& m = menus_[i];
    m.menu = kinds[i];
    // Each menu sits in the middle of the place area, as wide as its lines.
    auto* holder = new QWidget(placeArea_);
    auto* centre = new QGridLayout(holder);
    m.frame = MakeFrame(holder, frames[i], Q(TownMenuCaption(kinds[i])));
    auto* inner = new QVBoxLayout(m.frame);
    m.list = MakeList(m.frame, lists[i]);
    m.list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m.list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m.list->installEventFilter(this);
    m.list->viewport()->installEventFilter(this);
    inner->addWidget(m.list);
    centre->addWidget(m.frame, 1, 1);
    centre->setColumnStretch(0, 1);
    centre->setColumnStretch(2, 1);
    centre->setRowStretch(0, 1);
    centre->setRowStretch(2, 1);
    placeArea_->addWidget(holder);
    FillMenu(m);
  }
}

void MainWindow::BuildPartyPanel() {
  fraParty_ = MakeFrame(this, "fraParty", QStringLiteral("パーティー"));
  auto* grid = new QGridLayout(fraParty_);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(0);
  const char* headings[] = {"名前", "属性＆職業", "Ａ・Ｃ", "Ｈ・Ｐ", "状態"};
  for (int c = 0; c < 5; ++c) {
    auto* h = new QLabel(Q(headings[c]), fraParty_);
    h->setAlignment(c >= 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(h, 0, c);
  }
  lstParty_ = MakeList(fraParty_, "lstParty");
  lstParty_->setUniformItemSizes(true);
  lstParty_->setFrameShape(QFrame::NoFrame);
  lstParty_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lstParty_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lstParty_->setEnabled(false);
  lstParty_->installEventFilter(this);
  lstParty_->viewport()->installEventFilter(this);
  grid->addWidget(lstParty_, 1, 0, 6, 1);
  auto makeColumn = [&](std::array<QLabel*, 6>& labels, const char* name, int column) {
    for (int r = 0; r < 6; ++r) {
      labels[static_cast<std::size_t>(r)] = MakeLabel(fraParty_, name);
      labels[static_cast<std::size_t>(r)]->setAlignment(column >= 2 ? Qt::AlignRight | Qt::AlignVCenter
                                                                    : Qt::AlignLeft | Qt::AlignVCenter);
      grid->addWidget(labels[static_cast<std::size_t>(r)], r + 1, column);
    }
  };
  makeColumn(lblClass_, "lblClass", 1);
  makeColumn(lblAC_, "lblAC", 2);
  makeColumn(lblHP_, "lblHP", 3);
  makeColumn(lblState_, "lblState", 4);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(3, 1);
  grid->setColumnStretch(4, 2);
  fraParty_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void MainWindow::FillMenu(Menu& m) {
  const int current = std::max(0, m.list->currentRow());
  m.list->clear();
  for (const ListLine& line : TownMenuLines(frontEnd_.game, m.menu)) {
    auto* item = new QListWidgetItem(Q(line.text), m.list);
    item->setData(Qt::UserRole, line.data);
  }
  m.list->setCurrentRow(std::min(current, m.list->count() - 1));
}

void MainWindow::RefreshPartyPanel() {
  const auto rows = PartyPanelRows(frontEnd_.game);
  lstParty_->clear();
  for (std::size_t r = 0; r < 6; ++r) {
    const bool used = r < rows.size();
    if (used) {
      auto* item = new QListWidgetItem(Q(rows[r].line), lstParty_);
      item->setData(Qt::UserRole, rows[r].rosterIndex);
    }
    lblClass_[r]->setText(used ? Q(rows[r].classText) : QString());
    lblAC_[r]->setText(used ? Q(rows[r].acText) : QString());
    lblHP_[r]->setText(used ? Q(rows[r].hpText) : QString());
    lblState_[r]->setText(used ? Q(rows[r].stateText) : QString());
  }
  ApplyFontSize();
}

void MainWindow::AddPlace(Place place, PlacePanel* panel) {
  // One panel may serve two places (the star-reading house's workshop).
  if (placeArea_->indexOf(panel) < 0) {
    panel->setParent(placeArea_);
    placeArea_->addWidget(panel);
  }
  places_[place] = panel;
}

void MainWindow::AddBattlePanel(QWidget* panel) {
  panel->setParent(placeArea_);
  placeArea_->addWidget(panel);
  battlePanel_ = panel;
}

void MainWindow::ShowBattlePanel() {
  if (battlePanel_ == nullptr) return;
  placeArea_->setCurrentWidget(battlePanel_);
  lstParty_->setEnabled(false);
}

bool MainWindow::BattlePanelShown() const {
  return battlePanel_ != nullptr && placeArea_->currentWidget() == battlePanel_;
}

int MainWindow::ChoosePartyMember() {
  if (choosing_ != nullptr || lstParty_->count() == 0) return -1;
  QWidget* before = QApplication::focusWidget();
  lstParty_->setEnabled(true);
  lstParty_->setCurrentRow(0);
  lstParty_->setFocus();
  QEventLoop loop;
  choosing_ = &loop;
  chosen_ = -1;
  // The handler that asked is suspended until the answer: nothing else of
  // the window may run meanwhile (a step in the maze under the camp's
  // question), so its input is held here and keys go to the party panel.
  qApp->installEventFilter(this);
  loop.exec();
  qApp->removeEventFilter(this);
  choosing_ = nullptr;
  lstParty_->setEnabled(false);
  if (before != nullptr && before->isVisible() && before->isEnabled()) {
    before->setFocus();
  } else {
    FocusPlace();
  }
  return chosen_;
}

void MainWindow::ShowPlace(Place place) {
  if (auto it = places_.find(place); it != places_.end()) {
    place_ = place;
    setWindowTitle(Q(place == Place::kMaze ? kMazeCaption : kTownCaption));
    placeArea_->setCurrentWidget(it->second);
    lstParty_->setEnabled(false);
    it->second->Enter();
    return;
  }
  int index = -1;
  switch (place) {
    case Place::kCastleTown: index = 0; break;
    case Place::kEdgeOfTown: index = 1; break;
    case Place::kStarReading: index = 2; break;
    default: break;
  }
  if (index < 0) {
    // The tavern, inn, shop, temple, training grounds and the maze have no
    // frame of their own yet: the player stays at the menu they came from.
    ui_.Message("", "この施設はまだ準備中です", MessageMode::kMessage, "");
    frontEnd_.music.PlayBGM(place_ == Place::kEdgeOfTown ? 3 : place_ == Place::kStarReading ? 8 : 2);
    return;
  }
  place_ = place;
  setWindowTitle(Q(place == Place::kMaze ? kMazeCaption : kTownCaption));
  placeArea_->setCurrentIndex(index);
  Menu& m = menus_[static_cast<std::size_t>(index)];
  FillMenu(m);
  m.list->setCurrentRow(0);
  lstParty_->setEnabled(false);
  m.list->setFocus();
}

MainWindow::Menu* MainWindow::MenuOf(QObject* watched) {
  for (Menu& m : menus_) {
    if (watched == m.list || watched == m.list->viewport()) return &m;
  }
  return nullptr;
}

void MainWindow::RunMenuLine(Menu& m, int line) {
  if (line < 0) return;
  for (int row = 0; row < m.list->count(); ++row) {
    if (m.list->item(row)->data(Qt::UserRole).toInt() == line) m.list->setCurrentRow(row);
  }
  ui_.Guarded([&] { RunTownMenu(frontEnd_.game, ui_, m.menu, line); });
}

QSize MainWindow::MinimumPixels() const {
  const double dpi = ScreenDpi(this);
  return {TwipsToPixels(kDefaultWidth, dpi), TwipsToPixels(kDefaultHeight, dpi)};
}

void MainWindow::FocusPlace() {
  if (auto it = places_.find(place_); it != places_.end()) {
    QWidget* panel = it->second;
    QWidget* last = panel->focusWidget();
    if (last != nullptr && last->isVisible() && last->isEnabled() && panel->isAncestorOf(last)) {
      last->setFocus(Qt::OtherFocusReason);
    } else {
      panel->setFocus(Qt::OtherFocusReason);
    }
    return;
  }
  for (std::size_t i = 0; i < menus_.size(); ++i) {
    if (placeArea_->currentIndex() == static_cast<int>(i)) menus_[i].list->setFocus(Qt::OtherFocusReason);
  }
}

bool MainWindow::BlockedWhileChoosing(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (choosing_ == nullptr || widget == nullptr || !IsInput(*event) || widget->window() != this) return false;
  if (widget == lstParty_ || widget == lstParty_->viewport()) return false;
  // A key meant for the answer still reaches it, whatever was clicked. A key
  // the panel leaves unused travels up to its parents: it ends there.
  if (event->type() == QEvent::KeyPress && !forwarding_) {
    auto* key = static_cast<QKeyEvent*>(event);
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    forwarding_ = true;
    QApplication::sendEvent(lstParty_, &copy);
    forwarding_ = false;
  }
  return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (BlockedWhileChoosing(watched, event)) return true;
  if (choosing_ != nullptr && (watched == lstParty_ || watched == lstParty_->viewport())) {
    if (event->type() == QEvent::KeyPress) {
      const int k = static_cast<QKeyEvent*>(event)->key();
      if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (auto* item = lstParty_->currentItem()) chosen_ = item->data(Qt::UserRole).toInt();
        choosing_->quit();
        return true;
      }
      if (k == Qt::Key_Escape || k == Qt::Key_Backspace) {
        chosen_ = -1;
        choosing_->quit();
        return true;
      }
      if (k >= Qt::Key_1 && k <= Qt::Key_6) {
        // A member's number picks that member at once; a number past the
        // last member picks the last one.
        if (auto* item = lstParty_->item(std::min(k - Qt::Key_1, lstParty_->count() - 1))) {
          chosen_ = item->data(Qt::UserRole).toInt();
          choosing_->quit();
        }
        return true;
      }
    } else if (event->type() == QEvent::MouseButtonPress && watched == lstParty_->viewport()) {
      if (auto* item = lstParty_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        chosen_ = item->data(Qt::UserRole).toInt();
        choosing_->quit();
      }
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Control) {
      if (frontEnd_.hooks.save) frontEnd_.hooks.save();
      return true;
    }
    if (Menu* m = MenuOf(watched)) {
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (auto* item = m->list->currentItem()) RunMenuLine(*m, item->data(Qt::UserRole).toInt());
        return true;
      }
      int code = 0;
      if (key->key() == Qt::Key_Escape) code = 27;
      if (key->key() == Qt::Key_Backspace) code = 8;
      if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) code = 'A' + (key->key() - Qt::Key_A);
      if (code != 0) {
        RunMenuLine(*m, TownMenuLineForKey(frontEnd_.game, m->menu, code));
        return true;
      }
    }
  } else if (event->type() == QEvent::MouseButtonPress) {
    if (Menu* m = MenuOf(watched); m != nullptr && watched == m->list->viewport()) {
      auto* press = static_cast<QMouseEvent*>(event);
      if (auto* item = m->list->itemAt(press->position().toPoint())) {
        m->list->setCurrentItem(item);
        RunMenuLine(*m, item->data(Qt::UserRole).toInt());
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Control) {
    if (frontEnd_.hooks.save) frontEnd_.hooks.save();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void MainWindow::ApplyFontSize() {
  // Text grows and shrinks with the window so every panel stays readable
  // from a small window to a maximised one. The size goes through a style
  // sheet: with the game's look in place, plain font propagation stops at the
  // first child.
  const int size = std::clamp(std::min(width() / 56, height() / 42), 8, 20);
  // A new style sheet re-polishes every child: only when the size changes,
  // not on every party refresh (the maze refreshes the party on each step).
  if (size != fontSize_) {
    fontSize_ = size;
    centralWidget()->setStyleSheet(
        QStringLiteral("QWidget { font-size: %1pt; } #lblMove { font-size: %2pt; }").arg(size).arg(size * 3));
  }
  const int rowHeight = QFontMetrics(TextFont(size)).height() + 4;
  for (int r = 0; r < lstParty_->count(); ++r) lstParty_->item(r)->setSizeHint(QSize(10, rowHeight));
  for (auto* column : {&lblClass_, &lblAC_, &lblHP_, &lblState_}) {
    for (QLabel* label : *column) label->setFixedHeight(rowHeight);
  }
  lstParty_->setFixedHeight(rowHeight * 6);
  // The name column keeps room for the longest name the roster takes.
  const QFontMetrics metrics(TextFont(size));
  lstParty_->setMinimumWidth(metrics.horizontalAdvance(QString(kNameMaxChars + 2, QChar(0xFF37))) + 8);
  for (Menu& m : menus_) m.list->updateGeometry();
  lblMove_->adjustSize();
  lblMove_->move((width() - lblMove_->width()) / 2, (height() - lblMove_->height()) / 2);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  ApplyFontSize();
}

void MainWindow::LoadPlacement() {
  const std::string section(kTownCaption);
  const double dpi = ScreenDpi(this);
  const auto get = [&](const char* key, long fallback) {
    return static_cast<int>(frontEnd_.settings.GetNumber(section, key, fallback));
  };
  const int left = TwipsToPixels(get("Left", kDefaultLeft), dpi);
  const int top = TwipsToPixels(get("Top", kDefaultTop), dpi);
  // A placement stored smaller than the game's text needs (the old 5000-twip
  // default among them) opens at the smallest size that shows it all.
  const int w = std::max(TwipsToPixels(get("Width", kDefaultWidth), dpi), MinimumPixels().width());
  const int h = std::max(TwipsToPixels(get("Height", kDefaultHeight), dpi), MinimumPixels().height());
  resize(w, h);
  move(left, top);
  menus_[0].list->setCurrentRow(0);
}

void MainWindow::StorePlacement() {
  if (isMinimized() || isMaximized() || isFullScreen()) return;
  const std::string section = S(windowTitle());
  const double dpi = ScreenDpi(this);
  const QRect g = geometry();
  frontEnd_.settings.SetNumber(section, "Left", PixelsToTwips(g.x(), dpi));
  frontEnd_.settings.SetNumber(section, "Top", PixelsToTwips(g.y(), dpi));
  frontEnd_.settings.SetNumber(section, "Width", PixelsToTwips(g.width(), dpi));
  frontEnd_.settings.SetNumber(section, "Height", PixelsToTwips(g.height(), dpi));
  try {
    frontEnd_.settings.Save();
  } catch (const std::exception&) {
    // The placement is a comfort, not game data: a settings folder we cannot
    // write must not keep the player from leaving.
  }
}

void MainWindow::Stop() {
  stopping_ = true;
  close();
}

void MainWindow::DeferClose() {
  // Every question backs out, the party panel stops asking, and the close
  // comes back once the handler has unwound.
  ui_.SetClosing(true);
  if (choosing_ != nullptr) choosing_->quit();
  if (closeRetry_) return;
  closeRetry_ = true;
  QTimer::singleShot(kCloseRetryMilliseconds, this, [this] {
    closeRetry_ = false;
    close();
  });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  if (battleCommands_ && !stopping_) {
    event->ignore();
    return;
  }
  if (ui_.Busy()) {
    // A handler below is waiting on a dialog or the party panel; the game's
    // state is theirs until they return.
    DeferClose();
    event->ignore();
    return;
  }
  ui_.SetClosing(false);  // the closing order may have to ask
  StorePlacement();
  if (!ui_.Guarded([&] { LeaveGame(frontEnd_.game); })) {
    // The game is as it was before the try; the last save stays on disk.
    // When the system is stopping the game nobody is there to answer.
    if (!stopping_ && !Ask(ui_, "データを保存できませんでした。\n保存せずに終了しますか？", "終了") &&
        !stopping_) {
      event->ignore();
      return;
    }
  }
  closing_ = true;
  ui_.SetClosing(true);
  if (choosing_ != nullptr) choosing_->quit();
  frontEnd_.music.PlayBGM(0);
  event->accept();
  QApplication::quit();
}

}  // namespace quorvath::ui
