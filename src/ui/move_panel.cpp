/*
 * Builds the coordinate-teleport panel and keeps its three offset boxes to digits and "-". Text is
 * filtered twice: the event filter drops a printable key that would add anything else before the
 * box sees it, and the textEdited handler strips whatever still gets in, such as pasted text.
 * Enter or Esc in any box calls onRun with the three texts or onCancel, when set. Open resets the
 * boxes for each cast.
 */
#include "ui/move_panel.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "ui/style.h"

namespace quorvath::ui {
namespace {

// Whatever reaches a box, by key or by paste, keeps only these.
QString OnlyOffsetCharacters(const QString& text) {
  QString out;
  for (const QChar ch : text) {
    // ASCII digits only; isDigit alone would also keep full-width and other scripts' digits.
    if (ch.isDigit() && ch.unicode() < 128) out += ch;
    if (ch == QLatin1Char('-')) out += ch;
  }
  return out;
}

}  // namespace

MovePanel::MovePanel(QWidget* parent) : QGroupBox(QStringLiteral("転移魔法"), parent) {
  setObjectName(QStringLiteral("fraMove"));
  auto* grid = new QGridLayout(this);
  QLabel* hint = MakeLabel(this, "lblMoveHint",
                           QStringLiteral("転移する値を入力してください\nマイナスで逆方向へ転移します"));
  grid->addWidget(hint, 0, 0, 1, 2);
  const char* names[] = {"txtXMove", "txtYMove", "txtZMove"};
  const char* captions[] = {"東（Ｘ）", "南（Ｙ）", "下（Ｚ）"};
  QLineEdit* boxes[3] = {};
  for (int i = 0; i < 3; ++i) {
    boxes[i] = new QLineEdit(QStringLiteral("0"), this);
    boxes[i]->setObjectName(QString::fromLatin1(names[i]));
    // A typed offset never needs more; the rules clamp far smaller anyway.
    boxes[i]->setMaxLength(12);
    grid->addWidget(MakeLabel(this, "lblMoveAxis", QString::fromUtf8(captions[i])), i + 1, 0);
    grid->addWidget(boxes[i], i + 1, 1);
    QLineEdit* box = boxes[i];
    connect(box, &QLineEdit::textEdited, this, [box](const QString& text) {
      const QString kept = OnlyOffsetCharacters(text);
      if (kept == text) return;
      // The cursor moves back by the characters removed: "1a2" with the cursor after "a" keeps
      // "12" and puts the cursor at 2 - 1 = 1, right after "1".
      const int cursor = box->cursorPosition() - static_cast<int>(text.size() - kept.size());
      box->setText(kept);
      box->setCursorPosition(std::max(0, cursor));
    });
    box->installEventFilter(this);
  }
  txtXMove_ = boxes[0];
  txtYMove_ = boxes[1];
  txtZMove_ = boxes[2];
  grid->addWidget(MakeLabel(this, "lblMoveEnter", QStringLiteral("Ｅｎｔｅｒで転移")), 4, 0, 1, 2);
  grid->addWidget(MakeLabel(this, "lblMoveEsc", QStringLiteral("ＥＳＣで中止")), 5, 0, 1, 2);
  grid->setRowStretch(6, 1);
}

void MovePanel::Open() {
  for (QLineEdit* box : {txtXMove_, txtYMove_, txtZMove_}) box->setText(QStringLiteral("0"));
  show();
  // The floor (Z) box is the one focused and selected on opening.
  txtZMove_->setFocus();
  txtZMove_->selectAll();
}

bool MovePanel::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (box == nullptr) return QGroupBox::eventFilter(watched, event);
  if (event->type() == QEvent::FocusIn) {
    // After the click that gave the focus has placed the cursor.
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (onRun) onRun(S(txtXMove_->text()), S(txtYMove_->text()), S(txtZMove_->text()));
        // Used up here so the box does not also act on Enter or Esc.
        return true;
      case Qt::Key_Escape:
        if (onCancel) onCancel();
        return true;
      default: break;
    }
    // Anything printable but a digit or "-" is dropped as typed.
    const QString text = key->text();
    // Keys held with Ctrl pass on to the box's own handling; anything they paste is cleaned by
    // textEdited.
    if (!text.isEmpty() && text.at(0).isPrint() && OnlyOffsetCharacters(text) != text &&
        !(key->modifiers() & Qt::ControlModifier))
      return true;
  }
  return QGroupBox::eventFilter(watched, event);
}

}  // namespace quorvath::ui
