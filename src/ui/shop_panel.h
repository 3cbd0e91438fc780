#pragma once

#include <QGroupBox>

#include "town/shop.h"
#include "ui/place_panel.h"

class QLabel;
class QListWidget;

namespace quorvath::ui {

// The shop: fraShop with its menu lstShop and the kind list lstBuy, and the
// goods or belongings list lstShopItem, shown in the frame's place. The
// party panel answers who is served.
class ShopPanel : public PlacePanel {
 public:
  ShopPanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent = nullptr);

  void Enter() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AskWhoComesIn();
  void ChooseMember();
  void RunMenu(int line);
  void RunKind(int line);
  void RunItem(int data);
  // Back to the menu with the greeting: the frame shown, the lists hidden.
  void BackToMenu();
  // Esc on the goods or belongings: the frame comes back with the greeting.
  void CloseItems();
  void ShowItems(const std::vector<ListLine>& lines, const std::string& label);
  void SetLabel(const std::string& text);

  ShopStep step_ = ShopStep::kMenu;
  int kind_ = 0;
  QLabel* lblMsg_ = nullptr;
  QGroupBox* fraShop_ = nullptr;
  QListWidget* lstShop_ = nullptr;
  QListWidget* lstBuy_ = nullptr;
  QListWidget* lstShopItem_ = nullptr;
};

}  // namespace quorvath::ui
