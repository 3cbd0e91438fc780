/*
 * Runs the shop as a walk through three lists in one spot: lstShop_ holds the menu, lstBuy_ the
 * kinds of goods, and lstShopItem_ the goods or belongings the current step works on. Entering
 * asks for a customer through a zero-delay timer, and the menu is unlocked only after someone
 * comes in. step_ records which menu action the goods list serves, and kind_ records which kind is
 * being bought. Rule calls go through Guarded, and the lists are refilled from the game
 * afterwards. Keys and clicks reach the panel through the event filter it installs on each list
 * and its viewport.
 */
#include "ui/shop_panel.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/qt_ui.h"
#include "ui/style.h"

namespace quorvath::ui {
namespace {

// Each item keeps its line's data under Qt::UserRole, and the handlers read that back instead of
// the row.
void Fill(QListWidget* list, const std::vector<ListLine>& lines) {
  list->clear();
  for (const ListLine& line : lines) {
    auto* item = new QListWidgetItem(Q(line.text), list);
    item->setData(Qt::UserRole, line.data);
  }
}

// Every line of a menu shows at once, in the font it is shown in.
void ShowAllRows(QListWidget* list) {
  // A list not shown before has not taken the window's text size yet.
  list->ensurePolished();
  // Lines mixing scripts may stand a pixel taller than others: every row counts.
  int rows = 0;
  for (int r = 0; r < list->count(); ++r) rows += list->sizeHintForRow(r);
  // The height is the sum of the row heights plus both frame edges and 4 spare pixels: six rows of
  // 20 with a frame of 1 give 120 + 2 + 4 = 126.
  list->setFixedHeight(rows + 2 * list->frameWidth() + 4);
  list->show();
}

}  // namespace

ShopPanel::ShopPanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent) : PlacePanel(frontEnd, ui, parent) {
  setObjectName(QStringLiteral("shop"));
  auto* centre = new QGridLayout(this);
  lblMsg_ = MakeLabel(this, "lblShopMsg");
  lblMsg_->setAlignment(Qt::AlignCenter);
  fraShop_ = MakeFrame(this, "fraShop", Q(kShopCaption));
  auto* inner = new QVBoxLayout(fraShop_);
  lstShop_ = MakeList(fraShop_, "lstShop");
  lstBuy_ = MakeList(fraShop_, "lstBuy");
  for (QListWidget* list : {lstShop_, lstBuy_}) {
    list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    inner->addWidget(list);
  }
  Fill(lstShop_, ShopMenuLines());
  Fill(lstBuy_, ShopKindLines());
  for (QListWidget* list : {lstShop_, lstBuy_}) list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lstBuy_->hide();
  lstShopItem_ = MakeList(this, "lstShopItem");
  lstShopItem_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  lstShopItem_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lstShopItem_->hide();
  centre->addWidget(lblMsg_, 0, 1, Qt::AlignBottom | Qt::AlignHCenter);
  centre->addWidget(fraShop_, 1, 1, Qt::AlignTop | Qt::AlignHCenter);
  // The goods take all the height the place has; a long stock scrolls.
  centre->addWidget(lstShopItem_, 1, 1, 2, 1);
  centre->setColumnStretch(0, 1);
  centre->setColumnStretch(2, 1);
  centre->setRowStretch(2, 1);
  for (QListWidget* list : {lstShop_, lstBuy_, lstShopItem_}) {
    // Keys arrive at the list and clicks at its viewport, so both are filtered.
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
  }
}

void ShopPanel::SetLabel(const std::string& text) { lblMsg_->setText(Q(text)); }

void ShopPanel::Enter() { AskWhoComesIn(); }

void ShopPanel::AskWhoComesIn() {
  step_ = ShopStep::kMenu;
  lstShopItem_->hide();
  lstBuy_->hide();
  ShowAllRows(lstShop_);
  fraShop_->show();
  // The menu stays disabled until a member has come in.
  fraShop_->setEnabled(false);
  lstShop_->setCurrentRow(-1);
  SetLabel(ShopEntryText());
  // The question is put off until the event loop runs again, so Enter returns and the panel is on
  // screen before the party panel is asked.
  QTimer::singleShot(0, this, [this] { ChooseMember(); });
}

void ShopPanel::ChooseMember() {
  auto* main = qobject_cast<MainWindow*>(window());
  // The timer may fire after the party has moved on; then nobody is asked.
  if (main == nullptr || main->CurrentPlace() != Place::kShop || !isVisible()) return;
  const int k = ChooseCustomer(Place::kShop);
  // Backing out has already taken the party to the castle town, so the label is only emptied; a
  // result of 0 leaves everything as it is.
  if (k < 0) SetLabel("");
  if (k <= 0) return;
  SetLabel(ShopWelcome(frontEnd_.game, k));
  fraShop_->setEnabled(true);
  lstShop_->setCurrentRow(0);
  lstShop_->setFocus();
}

void ShopPanel::BackToMenu() {
  step_ = ShopStep::kMenu;
  SetLabel(ShopGreeting(frontEnd_.game, frontEnd_.game.CurChar));
  lstShopItem_->hide();
  lstBuy_->hide();
  ShowAllRows(lstShop_);
  fraShop_->show();
  // Coming back keeps the menu line used last; only a fresh menu starts at the first line.
  if (lstShop_->currentRow() < 0) lstShop_->setCurrentRow(0);
  lstShop_->setFocus();
}

void ShopPanel::CloseItems() {
  // Only buying has a level between the goods and the menu.
  if (step_ != ShopStep::kBuying) {
    BackToMenu();
    return;
  }
  // Buying goes back to the kinds, so that another can be looked at.
  SetLabel(ShopGreeting(frontEnd_.game, frontEnd_.game.CurChar));
  lstShopItem_->hide();
  fraShop_->show();
  lstBuy_->setFocus();
}

void ShopPanel::ShowItems(const std::vector<ListLine>& lines, const std::string& label) {
  SetLabel(label);
  Fill(lstShopItem_, lines);
  // Wide enough for the longest line in the font it is shown in.
  int width = 0;
  for (int r = 0; r < lstShopItem_->count(); ++r) {
    width = std::max(width, lstShopItem_->fontMetrics().horizontalAdvance(lstShopItem_->item(r)->text()));
  }
  // The width is the longest line plus both frame edges and 32 spare pixels: a 200-pixel line with
  // a frame of 1 needs 234.
  lstShopItem_->setMinimumWidth(width + 2 * lstShopItem_->frameWidth() + 32);
  fraShop_->hide();
  lstShopItem_->show();
  lstShopItem_->setCurrentRow(0);
  lstShopItem_->setFocus();
}

void ShopPanel::RunMenu(int line) {
  if (line < 0) return;
  Game& game = frontEnd_.game;
  lstShop_->setCurrentRow(line);
  std::vector<ListLine> lines;
  switch (line) {
    case kShopBuyLine:
      step_ = ShopStep::kBuying;
      SetLabel(ShopBuyPrompt(game, game.CurChar, true));
      lstShop_->hide();
      ShowAllRows(lstBuy_);
      lstBuy_->setCurrentRow(0);
      lstBuy_->setFocus();
      return;
    case kShopSellLine:
    case kShopUncurseLine:
    case kShopIdentifyLine: {
      const ShopStep step = line == kShopSellLine      ? ShopStep::kSelling
                            : line == kShopUncurseLine ? ShopStep::kUncursing
                                                       : ShopStep::kIdentifying;
      // If the rules throw, lines stays empty and the shop goes back to the menu.
      ui_.Guarded([&] { lines = OpenShopList(game, ui_, step); });
      if (lines.empty()) {
        BackToMenu();
        return;
      }
      // step_ changes only once there is a list for it to serve.
      step_ = step;
      ShowItems(lines, ShopListPrompt(step));
      return;
    }
    case kShopPoolLine:
      ui_.Guarded([&] { PoolGold(game, ui_); });
      // Refreshed after pooling, so the gold shown matches the game.
      ui_.PartyChanged();
      lstShop_->setFocus();
      return;
    // Leaving asks who comes in next, and the menu is locked again.
    case kShopLeaveLine: AskWhoComesIn(); return;
    default: return;
  }
}

void ShopPanel::RunKind(int line) {
  if (line < 0) return;
  lstBuy_->setCurrentRow(line);
  if (line == kShopKindBackLine) {
    BackToMenu();
    return;
  }
  Game& game = frontEnd_.game;
  // Kept so the goods of this kind can be listed again after a purchase.
  kind_ = ShopKindOf(line);
  const std::vector<ListLine> lines = ShopGoodsLines(game, game.CurChar, kind_);
  if (lines.empty()) {
    // When a kind has no stock, the player stays on the kinds list.
    ui_.Message("", "その種類は在庫がありません", MessageMode::kMessage, "");
    lstBuy_->setFocus();
    return;
  }
  ShowItems(lines, ShopBuyPrompt(game, game.CurChar, false));
}

void ShopPanel::RunItem(int data) {
  Game& game = frontEnd_.game;
  // Taken before the rules run, so the selection can stay near where it was.
  const int row = lstShopItem_->currentRow();
  switch (step_) {
    case ShopStep::kBuying: {
      bool bought = false;
      bool last = false;
      ui_.Guarded([&] { bought = BuyItem(game, ui_, data, last); });
      // The goods are listed again only when BuyItem reports a purchase and sets last; if no goods
      // of this kind remain, the panel goes back to the kinds.
      if (bought && last) {
        const std::vector<ListLine> lines = ShopGoodsLines(game, game.CurChar, kind_);
        if (lines.empty()) {
          CloseItems();
          break;
        }
        Fill(lstShopItem_, lines);
        // Keeps the row, clamped to the new end: row 4 with three lines left becomes row 2.
        lstShopItem_->setCurrentRow(std::min(row, lstShopItem_->count() - 1));
      }
      SetLabel(ShopBuyPrompt(game, game.CurChar, false));
      lstShopItem_->setFocus();
      break;
    }
    case ShopStep::kSelling: {
      bool sold = false;
      // Whether the line being sold is the only one; this is passed on to SellItem.
      const bool only = lstShopItem_->count() == 1;
      ui_.Guarded([&] { sold = SellItem(game, ui_, data, only); });
      if (!sold) break;
      // The slots were packed: the lines are made again from them.
      const std::vector<ListLine> lines = ShopSlotLines(game, game.CurChar, ShopStep::kSelling);
      if (lines.empty()) {
        BackToMenu();
        break;
      }
      Fill(lstShopItem_, lines);
      lstShopItem_->setCurrentRow(0);
      break;
    }
    case ShopStep::kUncursing:
    case ShopStep::kIdentifying: {
      bool done = false;
      ui_.Guarded([&] {
        done = step_ == ShopStep::kUncursing ? UncurseItem(game, ui_, data) : IdentifyItem(game, ui_, data);
      });
      if (!done) break;
      std::vector<ListLine> lines;
      ui_.Guarded([&] { lines = OpenShopList(game, ui_, step_); });
      if (lines.empty()) {
        BackToMenu();
        break;
      }
      Fill(lstShopItem_, lines);
      lstShopItem_->setCurrentRow(0);
      break;
    }
    case ShopStep::kMenu: break;
  }
  // The party panel is refreshed after every goods action, whatever its outcome.
  ui_.PartyChanged();
}

bool ShopPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const int code = VirtualKeyCode(key->key());
    if (watched == lstShop_ || watched == lstBuy_) {
      auto* list = static_cast<QListWidget*>(watched);
      int line = -1;
      // Enter takes the current line's data, and any other key is looked up as a shortcut; -1
      // passes the key on to the list, so the arrow keys still move.
      if (enter && list->currentItem() != nullptr) {
        line = list->currentItem()->data(Qt::UserRole).toInt();
      } else {
        line = list == lstShop_ ? ShopMenuLineForKey(code) : ShopKindLineForKey(code);
      }
      if (line < 0) return PlacePanel::eventFilter(watched, event);
      if (list == lstShop_) {
        RunMenu(line);
      } else {
        RunKind(line);
      }
      return true;
    }
    if (watched == lstShopItem_) {
      if (enter) {
        if (auto* item = lstShopItem_->currentItem()) RunItem(item->data(Qt::UserRole).toInt());
        return true;
      }
      // 27 is the Esc code, as in BackOut; both it and 8 leave the goods list.
      if (code == 27 || code == 8) {
        CloseItems();
        return true;
      }
    }
  } else if (event->type() == QEvent::MouseButtonPress) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (watched == lstShop_->viewport()) {
      if (auto* item = lstShop_->itemAt(at)) RunMenu(item->data(Qt::UserRole).toInt());
      // A click that misses every line is still swallowed, so it cannot move the selection.
      return true;
    }
    if (watched == lstBuy_->viewport()) {
      if (auto* item = lstBuy_->itemAt(at)) RunKind(item->data(Qt::UserRole).toInt());
      return true;
    }
    if (watched == lstShopItem_->viewport()) {
      if (auto* item = lstShopItem_->itemAt(at)) {
        lstShopItem_->setCurrentItem(item);
        RunItem(item->data(Qt::UserRole).toInt());
      }
      return true;
    }
  }
  return PlacePanel::eventFilter(watched, event);
}

}  // namespace quorvath::ui
