/*
 * Drives character creation on screen by showing one of two layouts over a Creation object: the
 * making frame for list-choice steps, or the bonus and class frames side by side for spending
 * points. Start builds a fresh Creation and asks for the name; from then on every key and click on
 * the three lists comes through eventFilter, which asks the Creation for the next screen and calls
 * ShowMaking, ShowBonus or Finish. Frames are placed by hand in Lay rather than by a layout, so
 * Lay reruns on every screen change, resize and font change.
 */
#include "ui/creation_panel.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/main_window.h"
#include "ui/qt_ui.h"
#include "ui/style.h"

namespace quorvath::ui {

CreationPanel::CreationPanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent)
    : QWidget(parent), frontEnd_(frontEnd), ui_(ui) {
  setObjectName(QStringLiteral("creation"));

  // The frames are children of the panel with no layout around them; only Lay gives them a
  // position.
  fraMaking_ = MakeFrame(this, "fraMaking", QString());
  auto* making = new QVBoxLayout(fraMaking_);
  lstMaking_ = MakeList(fraMaking_, "lstMaking");
  // Sized to its lines with no scroll bar, so adjustSize in Lay can shrink the frame around the
  // question's choices.
  lstMaking_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  lstMaking_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  making->addWidget(lstMaking_);

  fraBounas_ = MakeFrame(this, "fraBounas", QStringLiteral("能力値"));
  auto* grid = new QGridLayout(fraBounas_);
  grid->setVerticalSpacing(0);
  grid->setHorizontalSpacing(16);
  lstStatus_ = MakeList(fraBounas_, "lstStatus");
  lstStatus_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lstStatus_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lstStatus_->setFrameShape(QFrame::NoFrame);
  lstStatus_->setUniformItemSizes(true);
  // One row per attribute name; the row number is the attribute index given to Points(), Lower and
  // Raise.
  for (const char* name : kAttributeNames) new QListWidgetItem(Q(name), lstStatus_);
  // The list spans one grid row per attribute so each value label in column 1 gets its own row;
  // FitRows makes both the same height, and the zero vertical spacing keeps them level.
  grid->addWidget(lstStatus_, 0, 0, kAttributeCount, 1);
  for (std::size_t i = 0; i < lblPoint_.size(); ++i) {
    lblPoint_[i] = MakeLabel(fraBounas_, "lblPoint");
    lblPoint_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(lblPoint_[i], static_cast<int>(i), 1);
  }
  grid->addWidget(new QLabel(QStringLiteral("ボーナス"), fraBounas_), kAttributeCount, 0);
  lblBounasPoint_ = MakeLabel(fraBounas_, "lblBounasPoint");
  lblBounasPoint_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(lblBounasPoint_, kAttributeCount, 1);

  fraClass_ = MakeFrame(this, "fraClass", QStringLiteral("職業"));
  auto* classes = new QVBoxLayout(fraClass_);
  lstClass_ = MakeList(fraClass_, "lstClass");
  classes->addWidget(lstClass_);

  // Keys go to the list itself but mouse presses go to its viewport, so both are filtered; this
  // lets one press choose a line instead of only selecting it.
  for (QListWidget* list : {lstMaking_, lstStatus_, lstClass_}) {
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
  }
  fraMaking_->hide();
  fraBounas_->hide();
  fraClass_->hide();
}

bool CreationPanel::Start() {
  // Any earlier Creation is replaced; before the first Start, Current() returns null and
  // eventFilter passes everything on.
  creation_ = std::make_unique<Creation>(frontEnd_.game, ui_);
  fraMaking_->hide();
  fraBounas_->hide();
  fraClass_->hide();
  bool named = false;
  // named stays false unless AskName returns true, and then the frames stay hidden.
  ui_.Guarded([&] { named = creation_->AskName(); });
  if (named) ShowMaking();
  return named;
}

void CreationPanel::ShowMaking() {
  fraBounas_->hide();
  fraClass_->hide();
  SetCaption(fraMaking_, Q(creation_->Caption()));
  lstMaking_->clear();
  for (const ListLine& line : creation_->Lines()) {
    auto* item = new QListWidgetItem(Q(line.text), lstMaking_);
    // The line's data, not its row, is what Choose receives.
    item->setData(Qt::UserRole, line.data);
  }
  lstMaking_->setCurrentRow(0);
  fraMaking_->show();
  Lay();
  lstMaking_->setFocus();
}

void CreationPanel::ShowBonus() {
  fraMaking_->hide();
  RefreshBonus();
  fraBounas_->show();
  fraClass_->show();
  FitRows();
  // Lay places only visible frames, so it must run after the shows above.
  Lay();
  lstStatus_->setCurrentRow(0);
  lstStatus_->setFocus();
}

void CreationPanel::Finish() {
  fraMaking_->hide();
  fraBounas_->hide();
  fraClass_->hide();
  // With no callback set, Finish only hides the frames.
  if (finished_) finished_();
}

void CreationPanel::RefreshBonus() {
  for (std::size_t i = 0; i < lblPoint_.size(); ++i)
    lblPoint_[i]->setText(QString::number(creation_->Points()[i]));
  lblBounasPoint_->setText(QString::number(creation_->BonusLeft()));
  // Every change of a value opens or closes classes.
  lstClass_->clear();
  for (const ListLine& line : creation_->ClassLines()) {
    auto* item = new QListWidgetItem(Q(line.text), lstClass_);
    item->setData(Qt::UserRole, line.data);
  }
}

void CreationPanel::ChooseMaking() {
  auto* item = lstMaking_->currentItem();
  if (item == nullptr || !creation_) return;
  // next stays kMaking unless Choose's result is stored, and then the making screen is simply
  // redrawn.
  CreationScreen next = CreationScreen::kMaking;
  ui_.Guarded([&] { next = creation_->Choose(item->data(Qt::UserRole).toInt()); });
  switch (next) {
    case CreationScreen::kMaking: ShowMaking(); break;
    case CreationScreen::kBonus: ShowBonus(); break;
    case CreationScreen::kDone: Finish(); break;
  }
}

void CreationPanel::ChooseClass(QListWidgetItem* item) {
  if (item == nullptr || !creation_) return;
  // Only a kMaking result changes the screen; any other result leaves the frames as they are.
  if (creation_->ChooseClass(item->data(Qt::UserRole).toInt()) == CreationScreen::kMaking) ShowMaking();
}

bool CreationPanel::eventFilter(QObject* watched, QEvent* event) {
  if (!creation_) return QWidget::eventFilter(watched, event);
  const bool press = event->type() == QEvent::MouseButtonPress;
  // key is null for every non-key event; enter covers both the main Return key and the keypad
  // Enter.
  const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
  const bool enter = key != nullptr && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);

  if (watched == lstMaking_ && enter) {
    ChooseMaking();
    return true;
  }
  if (watched == lstMaking_ && key != nullptr &&
      (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Backspace)) {
    // One screen back; from the race list, out of the creation.
    if (creation_->Back() == CreationScreen::kDone) {
      Finish();
    } else {
      ShowMaking();
    }
    return true;
  }
  // Every press on the viewport is swallowed, even between lines, so the list's own selection
  // handling never runs; a press on blank space does nothing.
  if (watched == lstMaking_->viewport() && press) {
    if (auto* item = lstMaking_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
      lstMaking_->setCurrentItem(item);
      ChooseMaking();
    }
    return true;
  }

  if (watched == lstStatus_ && key != nullptr) {
    const int row = lstStatus_->currentRow();
    // Left lowers and Right raises the current row's attribute, and the labels refresh only when
    // the Creation accepts the change; Up and Down fall through so the list moves its row.
    if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
      if (key->key() == Qt::Key_Left ? creation_->Lower(row) : creation_->Raise(row)) RefreshBonus();
      return true;
    }
    if (enter) {
      // A reason is shown as a message and focus stays on the attributes; without one the class
      // list takes the focus.
      if (const auto why = creation_->WhyNoClass()) {
        ui_.Message("", *why, MessageMode::kMessage, "");
      } else {
        lstClass_->setFocus();
      }
      return true;
    }
  }

  if (watched == lstClass_ && event->type() == QEvent::FocusIn) {
    // The class list holds the focus only with every point spent and a class
    // to pick; otherwise the player goes on spending.
    if (creation_->ClassOpen()) {
      lstClass_->setCurrentRow(0);
    } else {
      // Returning false below lets this focus change finish first; the zero-delay timer then moves
      // focus back, and tying it to lstStatus_ drops the call if that list is gone.
      QTimer::singleShot(0, lstStatus_, [list = lstStatus_] { list->setFocus(); });
    }
    return false;
  }
  if (watched == lstClass_ && enter) {
    if (creation_->ClassOpen()) ChooseClass(lstClass_->currentItem());
    return true;
  }
  if (watched == lstClass_->viewport() && press) {
    // A press while no class is open sends focus back to the attributes instead of selecting
    // anything.
    if (!creation_->ClassOpen()) {
      lstStatus_->setFocus();
    } else if (auto* item = lstClass_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
      ChooseClass(item);
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void CreationPanel::FitRows() {
  // The values stand level with their attribute names.
  const QFontMetrics metrics = lstStatus_->fontMetrics();
  // The row height is the font height plus six pixels; with a 14-pixel font each row, and each
  // value label, is 20 pixels tall.
  const int rowHeight = metrics.height() + 6;
  int nameWidth = 0;
  for (const char* name : kAttributeNames)
    nameWidth = std::max(nameWidth, metrics.horizontalAdvance(Q(name)));
  for (int r = 0; r < lstStatus_->count(); ++r)
    lstStatus_->item(r)->setSizeHint(QSize(nameWidth + 24, rowHeight));
  // For a widest name of 60 pixels the items are 84 wide and the list 92; its height is exactly
  // one row per attribute.
  lstStatus_->setFixedSize(nameWidth + 32, rowHeight * kAttributeCount);
  for (QLabel* label : lblPoint_) {
    label->setFixedHeight(rowHeight);
    // Wide enough for three digits in this font.
    label->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("888")));
  }
}

void CreationPanel::Lay() {
  const int w = width();
  const int h = height();
  if (fraMaking_->isVisible()) {
    // The question is the frame's caption: the frame is at least as wide.
    const int captionWidth = fraMaking_->fontMetrics().horizontalAdvance(fraMaking_->title()) + 48;
    // For an 800-pixel panel the frame is at least 200 wide, or wider when its caption needs more.
    fraMaking_->setMinimumWidth(std::max(captionWidth, w / 4));
    fraMaking_->adjustSize();
    // Centred across and one third of the way down; for w = 800 and a 300-wide frame the left edge
    // is 250, and max keeps it on screen when the frame is larger than the panel.
    fraMaking_->move(std::max(0, (w - fraMaking_->width()) / 2), std::max(0, (h - fraMaking_->height()) / 3));
  }
  if (fraBounas_->isVisible()) {
    fraBounas_->adjustSize();
    const int left = w / 5;
    const int top = h / 10;
    fraBounas_->move(left, top);
    // The class frame sits right of the bonus frame with a gap of 5% of its width, at the same top
    // and height, and at least as wide; with w = 800 and a 200-wide bonus frame it starts at x =
    // 370.
    const int classWidth = std::max(fraClass_->sizeHint().width(), fraBounas_->width());
    fraClass_->setGeometry(left + static_cast<int>(1.05 * fraBounas_->width()), top, classWidth,
                           fraBounas_->height());
  }
}

void CreationPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Frames are not in a layout, so each resize must place them again.
  Lay();
}

void CreationPanel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A new font or style changes the text metrics, so row sizes are recomputed before the frames
  // are placed again.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    FitRows();
    Lay();
  }
}

}  // namespace quorvath::ui
