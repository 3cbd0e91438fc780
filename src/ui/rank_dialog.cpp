#include "ui/rank_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "ui/style.h"

namespace quorvath::ui {

RankDialog::RankDialog(const Hooks& hooks, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fdlgRank"));
  setWindowTitle(QStringLiteral("vidavi"));
  setModal(true);

  lstRanking_ = MakeList(this, "lstRanking");
  // The lines are laid out in full-width characters; only a fixed-pitch font
  // keeps their columns straight.
  lstRanking_->setFont(TextFont());
  lbl_ = MakeLabel(this, "lbl",
                   QStringLiteral("ＰａｇｅＵｐ　ＰａｇｅＤｏｗｎ 矢印キーでスクロール　Ｅｓｃで戻る"));
  lblCount_ = MakeLabel(this, "lblCount");
  lblCount_->setTextFormat(Qt::PlainText);

  // The keys and the count each take a line of their own: side by side they
  // are wider than a small screen.
  auto* footer = new QVBoxLayout;
  footer->addWidget(lbl_);
  footer->addWidget(lblCount_, 0, Qt::AlignRight);
  auto* page = new QVBoxLayout(this);
  page->addWidget(lstRanking_, 1);
  page->addLayout(footer);
  lstRanking_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);

  lstRanking_->installEventFilter(this);
  lstRanking_->viewport()->installEventFilter(this);
  AddMusicTimer(this, hooks);
}

void RankDialog::Run(const RankingView& view) {
  lstRanking_->clear();
  for (const std::string& line : view.lines) lstRanking_->addItem(Q(line));
  if (lstRanking_->count() > 0) lstRanking_->setCurrentRow(0);
  lblCount_->setText(Q(view.countText));
  lblCount_->setVisible(!view.countText.empty());
  lstRanking_->setFocus();
  FitAndCentre(this, parentWidget(), QSize(480, 360));
  exec();
}

bool RankDialog::ClosesList(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Backspace;
}

bool RankDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lstRanking_ && event->type() == QEvent::KeyPress &&
      ClosesList(static_cast<QKeyEvent*>(event)->key())) {
    accept();
    return true;
  }
  // A click anywhere on the list puts it away, like a key.
  if (watched == lstRanking_->viewport() && event->type() == QEvent::MouseButtonPress) {
    accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void RankDialog::keyPressEvent(QKeyEvent* event) {
  if (ClosesList(event->key())) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace quorvath::ui
