#pragma once

#include <QDialog>
#include <QListWidget>

#include "core/roster_window.h"
#include "ui/hooks.h"

namespace quorvath::ui {

class QtUi;

// frmCharacterList: the roster, one line per character, and "Ｒ）戻る".
class CharacterList : public QDialog {
  Q_OBJECT

 public:
  CharacterList(QWidget* parent, QtUi& ui, const Hooks& hooks);

  // Shows the window over its parent until the window's rules close it.
  void Run(RosterWindow& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  void Fill();
  void Act();

  QtUi& ui_;
  QListWidget* list_ = nullptr;
  RosterWindow* window_ = nullptr;
};

}  // namespace quorvath::ui
