#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "ui/hooks.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvath::ui {

// The places a player may start looking for a file: the root, the home
// folder, and the real disks mounted on this machine (USB sticks under
// /media and the like). Pseudo filesystems never show.
QStringList DrivePaths();

// The file chooser the game opens for a tune or a picture of the player's
// own: a drive, a folder, then a file matching the kind asked for.
class FileOpen : public QDialog {
  Q_OBJECT

 public:
  explicit FileOpen(const Hooks& hooks, QWidget* parent = nullptr);

  // Shows the chooser at startFolder (the home folder when that is gone),
  // listing files that match pattern ("*.mid", "*.bmp;*.jpg;*.gif;*.png").
  // Returns the chosen file's full path, "" when the player cancels.
  QString Run(const QString& startFolder, const QString& pattern);

  // Cancel, Esc and closing the window all choose nothing.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillDrives(const QString& folder);
  void SetFolder(const QString& folder);
  void EnterFolder(int row);
  void Choose();

  QStringList filters_;
  QString folder_;
  QString result_;

  QLabel* lbl_;
  QComboBox* dvl_;
  QLabel* lblFolder_;
  QListWidget* drl_;
  QListWidget* fll_;
  QLineEdit* txtFile_;
  QPushButton* cmdOK_;
  QPushButton* cmdCancel_;
};

}  // namespace quorvath::ui
