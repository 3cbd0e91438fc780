#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include "core/ui.h"
#include "ui/hooks.h"

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;

namespace quorvath::ui {

// The key code the game's rules speak in for a Qt key: 'A'..'Z' = 65..90,
// '0'..'9' = 48..57, Enter 13, Esc 27, Backspace 8, Space 32, Ctrl 17, ...
// Keys the rules never ask about give 0.
int VirtualKeyCode(int qtKey);

// The message box: a title, a text, and one of three ways to answer it (type
// a line, press any key, say yes or no). The town and the maze use dlgInpBox;
// battle uses its twin dlgInpBox2, which is stricter about keys so that a
// player hammering through a fight does not skip a message by accident.
class MessageBox : public QDialog {
  Q_OBJECT

 public:
  MessageBox(bool battle, const Hooks& hooks, QWidget* parent = nullptr);

  // Shows the box until it is answered. Returns the typed text (kInput), the
  // code of the key that closed it as decimal text (kMessage), or "-1" for
  // yes and "0" for no (kYesNo).
  QString Run(const QString& title, const QString& text, MessageMode mode, const QString& defaultText);

  // Battle messages sit in the upper part of the main window, centred, so the
  // monsters stay in view. Applies to every later Run as well.
  void PlaceOver(QWidget* mainWindow);

  // The text size of the window the box belongs to; the box grows with it.
  void SetTextSize(int pointSize);

  // The window manager's close button answers like Esc.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Returns true when the key is used up here and must not reach the text.
  bool HandleKey(const QKeyEvent& event);
  bool HandleKeyOutsideBattle(int code, bool typesCharacter);
  bool HandleKeyInBattle(int code);
  void Answer(int answer);
  void Close();
  void Place();
  void FitToText(const QString& title);

  bool battle_;
  Hooks hooks_;
  MessageMode mode_ = MessageMode::kMessage;
  int answer_ = 0;
  int textSize_ = 0;
  QPointer<QWidget> placeOver_;

  QGroupBox* fraInpBox_;
  QLabel* lblMsg_;
  QLineEdit* txtMsg_;
  QLabel* lblYes_;
  QLabel* lblNo_;
};

}  // namespace quorvath::ui
