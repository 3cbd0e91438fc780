#pragma once

#include <QGroupBox>
#include <vector>

#include "status/catalogue.h"

class QGridLayout;
class QLabel;

namespace quorvath::ui {

// fraInspect: an item's catalogue page, in place of the sheet.
class InspectFrame : public QGroupBox {
  Q_OBJECT

 public:
  explicit InspectFrame(QWidget* parent = nullptr);
  void ShowPage(const InspectPage& page);

 private:
  QLabel* lblKind_ = nullptr;
  QGridLayout* users_ = nullptr;
  QGridLayout* equipment_ = nullptr;
  QGridLayout* details_ = nullptr;
};

// fraMonster: a monster's catalogue page, in place of the sheet.
class MonsterFrame : public QGroupBox {
  Q_OBJECT

 public:
  explicit MonsterFrame(QWidget* parent = nullptr);
  void ShowPage(const MonsterPage& page);

 private:
  QGridLayout* rows_ = nullptr;
  QLabel* lstAttacks_ = nullptr;
  QLabel* lstDefences_ = nullptr;
};

}  // namespace quorvath::ui
