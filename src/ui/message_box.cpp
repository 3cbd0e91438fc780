#include "ui/message_box.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/style.h"

namespace quorvath::ui {

namespace {

constexpr int kVkBack = 8;
constexpr int kVkReturn = 13;
constexpr int kVkControl = 17;
constexpr int kVkEscape = 27;
constexpr int kVkSpace = 32;
constexpr int kVkN = 'N';
constexpr int kVkY = 'Y';

// The width of the box at the classic text size; the height follows the text.
constexpr int kBoxWidthTwips = 6000;
// The longest line, in full-width characters, the game's texts are written
// in (the story files break their texts so).
constexpr int kLineChars = 24;
// How far below the main window's top edge a battle message sits.
constexpr int kBattleTopTwips = 500;

// Whether a key types something, the way the old key-press event saw it:
// printable characters and the four editing keys, never a lone Shift, Ctrl
// or arrow.
bool TypesCharacter(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
    case Qt::Key_Tab: return true;
    default: break;
  }
  const QString text = event.text();
  return !text.isEmpty() && text.at(0) >= QChar(u' ') && text.at(0) != QChar(u'\x7f');
}

}  // namespace

int VirtualKeyCode(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return kVkBack;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kVkReturn;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return kVkControl;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Escape: return kVkEscape;
    case Qt::Key_Space: return kVkSpace;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
  }
}

MessageBox::MessageBox(bool battle, const Hooks& hooks, QWidget* parent)
    : QDialog(parent), battle_(battle), hooks_(hooks) {
  setObjectName(battle ? QStringLiteral("dlgInpBox2") : QStringLiteral("dlgInpBox"));
  setModal(true);
  // With no text box showing, the box itself takes the keys (given the focus
  // in Run); a click must never take the focus away from the text box.
  setFocusPolicy(Qt::NoFocus);

  fraInpBox_ = MakeFrame(this, "fraInpBox", {});
  lblMsg_ = MakeLabel(fraInpBox_, "lblMsg");
  lblMsg_->setWordWrap(true);
  lblMsg_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblMsg_->setTextFormat(Qt::PlainText);
  txtMsg_ = new QLineEdit(fraInpBox_);
  txtMsg_->setObjectName(QStringLiteral("txtMsg"));
  lblYes_ = MakeLabel(fraInpBox_, "lblYes", QStringLiteral("Y)ES [Enter]"));
  lblNo_ = MakeLabel(fraInpBox_, "lblNo", QStringLiteral("N)O [ESC or BS]"));
  for (QLabel* label : {lblYes_, lblNo_}) {
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
  }
  fraInpBox_->installEventFilter(this);
  txtMsg_->installEventFilter(this);

  auto* answers = new QHBoxLayout;
  answers->addWidget(lblYes_);
  answers->addStretch(1);
  answers->addWidget(lblNo_);
  auto* inner = new QVBoxLayout(fraInpBox_);
  inner->setContentsMargins(12, 12, 12, 12);
  inner->setSpacing(10);
  inner->addWidget(lblMsg_);
  inner->addWidget(txtMsg_);
  inner->addLayout(answers);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 4, 8, 8);
  outer->addWidget(fraInpBox_);

  AddMusicTimer(this, hooks_);
}

QString MessageBox::Run(const QString& title, const QString& text, MessageMode mode,
                        const QString& defaultText) {
  mode_ = mode;
  answer_ = 0;
  setWindowTitle(LiteralTitle(title));
  SetCaption(fraInpBox_, title);
  lblMsg_->setText(text);

  const bool input = mode == MessageMode::kInput;
  const bool yesNo = mode == MessageMode::kYesNo;
  txtMsg_->setVisible(input);
  lblYes_->setVisible(yesNo);
  lblNo_->setVisible(yesNo);
  txtMsg_->setText(input ? defaultText : QString());

  FitToText(title);
  Place();

  if (input) {
    txtMsg_->selectAll();
    txtMsg_->setFocus();
  } else {
    setFocus();
  }
  exec();

  switch (mode_) {
    case MessageMode::kInput: return txtMsg_->text();
    case MessageMode::kYesNo: return answer_ == -1 ? QStringLiteral("-1") : QStringLiteral("0");
    case MessageMode::kMessage: break;
  }
  return QString::number(answer_);
}

void MessageBox::SetTextSize(int pointSize) {
  if (pointSize <= 0 || pointSize == textSize_) return;
  textSize_ = pointSize;
  setStyleSheet(QStringLiteral("QWidget { font-size: %1pt; }").arg(pointSize));
}

void MessageBox::FitToText(const QString& title) {
  // Polished first: before its first showing the box does not know its
  // frame's margins yet, and a size taken then cuts the last lines off.
  ensurePolished();
  // The frame's layout remembers the height of the last text until the event
  // loop gets round to it; the box is sized before that, so the frame is
  // told now, or a reused box keeps a shorter message's height.
  fraInpBox_->layout()->invalidate();
  fraInpBox_->layout()->activate();
  fraInpBox_->updateGeometry();
  layout()->invalidate();
  layout()->activate();
  const QMargins outer = layout()->contentsMargins();
  const QMargins inner = fraInpBox_->layout()->contentsMargins();
  const int chrome = outer.left() + outer.right() + inner.left() + inner.right() + 2;
  // At least the classic width; wider when the answers or the caption need
  // it at a large text size, and never wider than the screen.
  int width = TwipsToPixels(kBoxWidthTwips, ScreenDpi(this));
  if (lblYes_->isVisibleTo(this)) {
    width = std::max(width, lblYes_->sizeHint().width() + lblNo_->sizeHint().width() + 24 + chrome);
  }
  width = std::max(width, fraInpBox_->fontMetrics().horizontalAdvance(Literal(title)) + 32 + chrome);
  const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
  const int screenRoom = screen != nullptr ? screen->availableGeometry().width() - 32 : QWIDGETSIZE_MAX;
  // The text keeps the lines it was written in. The game's long texts are
  // written in lines of at most kLineChars full-width characters: the box
  // holds such a line at its own text size, so a run of messages keeps one
  // width and no sentence is broken in the middle (such a line fits any main
  // window at the text size it gives the box). A longer line widens the box
  // as far as the main window; only a line longer still wraps.
  const QFontMetricsF metrics(lblMsg_->font());
  qreal longest = metrics.horizontalAdvance(QString(kLineChars, QChar(0xFF37)));
  for (const QString& line : lblMsg_->text().split(QLatin1Char('\n'))) {
    longest = std::max(longest, metrics.horizontalAdvance(line));
  }
  int textRoom = screenRoom;
  if (const QWidget* over = parentWidget(); over != nullptr && over->isVisible()) {
    textRoom = std::min(textRoom, over->window()->width());
  }
  width = std::max(width, std::min(static_cast<int>(std::ceil(longest)) + 1 + chrome, textRoom));
  width = std::min(width, screenRoom);
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                   : layout()->totalSizeHint().height();
  setFixedSize(width, height);
}

void MessageBox::PlaceOver(QWidget* mainWindow) {
  placeOver_ = mainWindow;
  Place();
}

void MessageBox::Place() {
  if (placeOver_ == nullptr) {
    // Outside battle the box opens over the middle of the window it belongs to.
    CentreOver(this, parentWidget());
    return;
  }
  const QRect main = placeOver_->frameGeometry();
  // Before the box is first shown its window border is unknown; it wears the
  // same border as the main window.
  const int border = isVisible() ? frameGeometry().width() - width() : main.width() - placeOver_->width();
  const int top = main.top() + TwipsToPixels(kBattleTopTwips, ScreenDpi(placeOver_));
  move(main.left() + (main.width() - width() - border) / 2, top);
}

void MessageBox::reject() {
  // Closing the window is the player's Esc: no to a question, the Esc code for
  // a message, and for a prompt whatever Esc does to the text here.
  switch (mode_) {
    case MessageMode::kInput:
      if (battle_) txtMsg_->clear();
      break;
    case MessageMode::kMessage: answer_ = kVkEscape; break;
    case MessageMode::kYesNo: answer_ = 0; break;
  }
  Close();
}

bool MessageBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched == txtMsg_) {
    return HandleKey(static_cast<const QKeyEvent&>(*event));
  }
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == lblYes_) {
      Answer(-1);
      return true;
    }
    if (watched == lblNo_) {
      Answer(0);
      return true;
    }
    // A click anywhere on the message puts it away, but a question must be
    // answered.
    if (watched == fraInpBox_ && mode_ != MessageMode::kYesNo) {
      Close();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void MessageBox::keyPressEvent(QKeyEvent* event) {
  // Never QDialog's own Esc and Enter handling: the rules below decide. A key
  // the text box let through has been judged already on its way in.
  if (focusWidget() != txtMsg_) HandleKey(*event);
  event->accept();
}

bool MessageBox::HandleKey(const QKeyEvent& event) {
  const int code = VirtualKeyCode(event.key());
  if (code == kVkControl) {
    // Ctrl saves wherever the player is; a held key saves once, not once per
    // repeat.
    if (!event.isAutoRepeat() && hooks_.save) hooks_.save();
    if (battle_ || mode_ == MessageMode::kYesNo) return false;
  }
  return battle_ ? HandleKeyInBattle(code) : HandleKeyOutsideBattle(code, TypesCharacter(event));
}

bool MessageBox::HandleKeyOutsideBattle(int code, bool typesCharacter) {
  if (mode_ == MessageMode::kYesNo) {
    if (code == kVkY || code == kVkReturn) {
      Answer(-1);
    } else if (code == kVkN || code == kVkEscape || code == kVkBack) {
      Answer(0);
    }
    return true;
  }
  // Every key remembers itself; the rules may want to know which one put a
  // message away.
  answer_ = code;
  if (mode_ == MessageMode::kInput) {
    if (code == kVkReturn || code == kVkEscape) {
      Close();
      return true;
    }
    return false;
  }
  if (typesCharacter) Close();
  return true;
}

bool MessageBox::HandleKeyInBattle(int code) {
  switch (mode_) {
    case MessageMode::kYesNo:
      if (code == kVkY || code == kVkReturn) {
        Answer(-1);
      } else if (code == kVkN || code == kVkEscape || code == kVkBack) {
        Answer(0);
      }
      return true;
    case MessageMode::kMessage:
      // Only the keys a player means as "go on" move a fight along.
      if (code == kVkBack || code == kVkSpace || code == kVkReturn || code == kVkEscape) Answer(code);
      return true;
    case MessageMode::kInput:
      if (code == kVkReturn) {
        Close();
        return true;
      }
      if (code == kVkEscape) {
        // Esc in battle means "never mind": the prompt answers nothing.
        txtMsg_->clear();
        Close();
        return true;
      }
      return false;
  }
  return false;
}

void MessageBox::Answer(int answer) {
  answer_ = answer;
  Close();
}

void MessageBox::Close() { QDialog::done(QDialog::Accepted); }

}  // namespace quorvath::ui
