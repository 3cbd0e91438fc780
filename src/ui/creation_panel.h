#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "town/creation.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace quorvath::ui {

class QtUi;
struct FrontEnd;

// The three frames of character creation over the training grounds:
// fraMaking (race, alignment, sex and the final question), fraBounas (the
// six attributes with their points) and fraClass (the classes they open).
class CreationPanel : public QWidget {
 public:
  CreationPanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent);

  // Asks for the name; true when the race list is up, false when the player
  // is back at the menu straight away.
  bool Start();
  // Called once the creation is over, made or discarded.
  void SetFinished(std::function<void()> finished) { finished_ = std::move(finished); }
  const Creation* Current() const { return creation_.get(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ShowMaking();
  void ShowBonus();
  void Finish();
  void ChooseMaking();
  void ChooseClass(QListWidgetItem* item);
  void RefreshBonus();
  void Lay();
  void FitRows();

  FrontEnd& frontEnd_;
  QtUi& ui_;
  std::unique_ptr<Creation> creation_;
  std::function<void()> finished_;

  QGroupBox* fraMaking_ = nullptr;
  QListWidget* lstMaking_ = nullptr;
  QGroupBox* fraBounas_ = nullptr;
  QListWidget* lstStatus_ = nullptr;
  std::array<QLabel*, kAttributeCount> lblPoint_{};
  QLabel* lblBounasPoint_ = nullptr;
  QGroupBox* fraClass_ = nullptr;
  QListWidget* lstClass_ = nullptr;
};

}  // namespace quorvath::ui
