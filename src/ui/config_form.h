#pragma once

#include <QDialog>
#include <memory>

#include "sound/settings_draft.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvath::ui {

class FileOpen;
class QtUi;
struct FrontEnd;

// frmConfig: the music of each scene and the picture of each monster
// defeated so far. It edits working copies; OK writes them to QEL.ini and
// then hands the music to the scene table, Cancel forgets them.
class ConfigForm : public QDialog {
  Q_OBJECT

 public:
  ConfigForm(FrontEnd& frontEnd, QtUi& ui, QWidget* parent = nullptr);
  ~ConfigForm() override;

  // OK: a settings file that cannot be written is told to the player and the
  // form stays open with nothing changed.
  void accept() override;

 private:
  int SelectedScene() const;
  QString StartFolder(const QString& current) const;
  void SelectBGMFile();
  void SelectPictureFile();

  FrontEnd& frontEnd_;
  QtUi& ui_;
  SettingsDraft draft_;
  FileOpen* chooser_ = nullptr;

  QComboBox* cboBGM_;
  QLineEdit* txtFile_;
  QPushButton* cmdBGMFile_;
  QListWidget* lst_;
  QLineEdit* txtName_;
  QPushButton* cmdFile_;
  QPushButton* cmdOK_;
  QPushButton* cmdCancel_;
};

}  // namespace quorvath::ui
