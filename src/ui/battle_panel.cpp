#include "ui/battle_panel.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "battle/battle_host.h"
#include "core/ini.h"
#include "ui/chest_panel.h"
#include "ui/main_window.h"
#include "ui/picture.h"
#include "ui/qt_ui.h"
#include "ui/style.h"
#include "ui/tavern_panel.h"

namespace quorvath::ui {
namespace {

constexpr int kGap = 6;

int Data(const QListWidgetItem* item) { return item != nullptr ? item->data(Qt::UserRole).toInt() : 0; }

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Refills a list. Lines that have not changed keep their highlight; new
// lines start at the first.
void FillList(QListWidget* list, const std::vector<ListLine>& lines) {
  bool same = list->count() == static_cast<int>(lines.size());
  for (int r = 0; same && r < list->count(); ++r) {
    same = list->item(r)->text() == Q(lines[static_cast<std::size_t>(r)].text) &&
           Data(list->item(r)) == lines[static_cast<std::size_t>(r)].data;
  }
  if (same) return;
  const QSignalBlocker quiet(list);
  list->clear();
  for (const ListLine& line : lines) {
    auto* item = new QListWidgetItem(Q(line.text), list);
    item->setData(Qt::UserRole, line.data);
  }
  list->setCurrentRow(list->count() > 0 ? 0 : -1);
}

// A frame holding one list that fills it.
QGroupBox* ListFrame(QWidget* parent, const char* frameName, const char* listName, QListWidget** list) {
  QGroupBox* frame = MakeFrame(parent, frameName, QString());
  auto* layout = new QVBoxLayout(frame);
  *list = MakeList(frame, listName);
  (*list)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  (*list)->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  layout->addWidget(*list);
  return frame;
}

}  // namespace

BattlePanel::BattlePanel(FrontEnd& frontEnd, QtUi& ui, BattleHost& host, QWidget* parent)
    : QWidget(parent), frontEnd_(frontEnd), ui_(ui), host_(host) {
  setObjectName(QStringLiteral("fraBattle"));
  // The picture lies lowest: the lists stand over it where they meet.
  picMonster_ = MakeLabel(this, "picMonster");
  picMonster_->setScaledContents(true);
  picMonster_->hide();
  fraMonster_ = ListFrame(this, "fraMonster", "lstMonster", &lstMonster_);
  fraBattleCommand_ = ListFrame(this, "fraBattleCommand", "lstBattleCommand", &lstBattleCommand_);
  fraUseItem_ = ListFrame(this, "fraUseItem", "lstUseItem", &lstUseItem_);
  fraUseItem_->setTitle(QStringLiteral("アイテム"));
  lblMsg2_ = MakeLabel(this, "lblMsg2");
  txtSpell_ = new QLineEdit(this);
  txtSpell_->setObjectName(QStringLiteral("txtSpell"));
  for (QListWidget* list : {lstMonster_, lstBattleCommand_, lstUseItem_}) {
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    list->setFocusPolicy(Qt::NoFocus);
  }
  txtSpell_->installEventFilter(this);
  for (QWidget* w : std::initializer_list<QWidget*>{fraBattleCommand_, fraUseItem_, lblMsg2_, txtSpell_})
    w->hide();
  chest_ = new ChestPanel(
      this, [this](int letter) { Act([letter](Battle& b) { b.ChestCommand(letter); }); },
      [this] {
        // A name cannot go while a step is still asking the player something.
        if (busy_) {
          chest_->RetryTick();
          return;
        }
        Act([](Battle& b) { b.ChestTimer(); });
      });
}

// ---------------------------------------------------------------- showing

void BattlePanel::Sync() {
  Battle* battle = host_.Current();
  if (battle == nullptr || battle->Over()) {
    if (!chest_->isHidden()) chest_->Close();
    if (shown_) Leave();
    return;
  }
  if (!shown_) Enter();
  // A won fight's chest stands where the monsters stood.
  const Chest* chest = battle->Phase() == BattlePhase::kChest ? battle->CurrentChest() : nullptr;
  fraMonster_->setVisible(chest == nullptr);
  if (chest != nullptr) {
    chest_->Show(*chest);
  } else if (!chest_->isHidden()) {
    chest_->Close();
  }
  Fill(*battle);
  ShowFrames(*battle);
  ShowStateLabels(*battle);
  LayOut();
}

void BattlePanel::ShowMonster(std::string_view name) {
  if (name.empty()) {
    picMonster_->hide();
    picMonster_->clear();
    pictureSize_ = QSize();
    ui_.SetInBattle(false);
    return;
  }
  // The first picture of a fight is the moment its screen comes up; the
  // command frames wait until the fight asks for a command.
  if (!shown_) Enter();
  if (Battle* battle = host_.Current()) FillList(lstMonster_, battle->GroupLines());
  const IniFile settings = IniFile::Load(frontEnd_.game.DataDir / "QEL.ini");
  ShowPicture(picMonster_, settings, frontEnd_.game.DataDir, name, frontEnd_.game.MasterDir);
  pictureSize_ = picMonster_->isHidden() ? QSize() : picMonster_->pixmap().size();
  // The battle's own message box, stricter about keys and placed over the
  // monsters, goes with the picture: a fight against monsters nobody drew
  // keeps the ordinary box, as it always has.
  ui_.SetInBattle(!picMonster_->isHidden());
  LayOut();
}

void BattlePanel::Enter() {
  shown_ = true;
  shownPhase_ = BattlePhase::kOver;
  for (QWidget* w : std::initializer_list<QWidget*>{fraBattleCommand_, fraUseItem_, lblMsg2_, txtSpell_})
    w->hide();
  lstMonster_->clear();
  fraMonster_->show();
  if (auto* main = qobject_cast<MainWindow*>(window())) {
    main->ShowBattlePanel();
    // Leaving in the middle of a fight would keep its passing states (hidden,
    // asleep, afraid) in the saved party: the window stays until it is over.
    main->SetBattleCommandsShown(true);
  }
  LayOut();
}

void BattlePanel::Leave() {
  shown_ = false;
  if (reorder_) reorder_->hide();
  picMonster_->hide();
  picMonster_->clear();
  pictureSize_ = QSize();
  ui_.SetInBattle(false);
  auto* main = qobject_cast<MainWindow*>(window());
  if (main == nullptr) return;
  main->SetBattleCommandsShown(false);
  main->RefreshPartyPanel();
  // A party that ran, won or was spared is back in the maze; a wiped one has
  // already been taken to town.
  if (main->BattlePanelShown()) ui_.ShowPlace(Place::kMaze);
}

void BattlePanel::Fill(const Battle& battle) {
  FillList(lstMonster_, battle.GroupLines());
  FillList(lstBattleCommand_, battle.CommandLines());
  FillList(lstUseItem_, battle.ItemLines());
  fraBattleCommand_->setTitle(Q(battle.Caption()));
  lblMsg2_->setText(Q(Battle::SpellPrompt()));
}

void BattlePanel::ShowFrames(const Battle& battle) {
  const bool commands = battle.Phase() == BattlePhase::kCommands;
  const CommandMode mode = battle.Mode();
  const bool entering =
      battle.Phase() != shownPhase_ || mode != shownMode_ || battle.CurrentMember() != shownMember_;
  shownPhase_ = battle.Phase();
  shownMode_ = mode;
  shownMember_ = battle.CurrentMember();

  fraBattleCommand_->setVisible(commands &&
                                (mode == CommandMode::kCommandList || mode == CommandMode::kTypeSpell));
  fraBattleCommand_->setEnabled(mode == CommandMode::kCommandList);
  fraUseItem_->setVisible(commands && mode == CommandMode::kChooseItem);
  lblMsg2_->setVisible(commands && mode == CommandMode::kTypeSpell);
  txtSpell_->setVisible(commands && mode == CommandMode::kTypeSpell);
  if (commands && mode == CommandMode::kReorder) {
    if (reorder_.isNull() || reorder_->isHidden()) OpenReorder();
  } else if (reorder_) {
    reorder_->hide();
  }

  // Only the list that waits for an answer takes the keys.
  QWidget* answer = nullptr;
  if (commands) {
    switch (mode) {
      case CommandMode::kCommandList: answer = lstBattleCommand_; break;
      case CommandMode::kChooseGroup: answer = lstMonster_; break;
      case CommandMode::kTypeSpell: answer = txtSpell_; break;
      case CommandMode::kChooseItem: answer = lstUseItem_; break;
      case CommandMode::kReorder: break;
    }
  }
  for (QListWidget* list : {lstMonster_, lstBattleCommand_, lstUseItem_}) {
    list->setFocusPolicy(list == answer ? Qt::StrongFocus : Qt::NoFocus);
  }
  if (answer != lstMonster_) {
    lstMonster_->clearSelection();
    lstMonster_->setCurrentRow(-1);
  } else if (entering || lstMonster_->currentRow() < 0) {
    lstMonster_->setCurrentRow(0);
  }
  if (answer == txtSpell_ && entering) txtSpell_->clear();
  if (auto* list = qobject_cast<QListWidget*>(answer); list != nullptr && entering && list->count() > 0) {
    list->setCurrentRow(0);
  }
  if (answer != nullptr) answer->setFocus();
}

void BattlePanel::ShowStateLabels(Battle& battle) {
  // Under each member who has chosen, the command; under the one choosing,
  // what the fight says of it. The others keep the party panel's own words.
  if (battle.Phase() != BattlePhase::kCommands) return;
  const QList<QLabel*> labels = window()->findChildren<QLabel*>(QStringLiteral("lblState"));
  const int members = std::min<int>({static_cast<int>(labels.size()), 6, frontEnd_.game.PartyCount});
  for (int position = 1; position <= members; ++position) {
    if (position == battle.CurrentMember() || battle.Action(position).action != 0) {
      labels[position - 1]->setText(Q(battle.StateLabel(position)));
    }
  }
}

void BattlePanel::OpenReorder() {
  if (reorder_.isNull()) {
    reorder_ = new ReorderPanel(frontEnd_, ui_, this);
    reorder_->SetOnClose([this] { Act([](Battle& battle) { battle.ReorderDone(); }); });
  }
  reorder_->Open();
  LayOut();
}

// ---------------------------------------------------------------- layout

void BattlePanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

void BattlePanel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The window's text size follows its size: the rows follow the text.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) LayOut();
}

void BattlePanel::LayOut() {
  // The frames sit where the game has always put them, in parts of the main
  // window's inner width and height; this panel covers that area above the
  // party panel, so the places are taken in the window's own terms.
  auto* main = qobject_cast<QMainWindow*>(window());
  QWidget* form = main != nullptr && main->centralWidget() != nullptr ? main->centralWidget() : this;
  const int w = form->width();
  const int h = form->height();
  const QPoint at = form == this ? QPoint() : mapTo(form, QPoint(0, 0));
  const int bottom = at.y() + height();  // the party panel starts below
  // Nothing reaches past the panel's own edges (the window keeps a margin).
  const int right = at.x() + width();
  const auto place = [&](QWidget* widget, const QRect& r) {
    QRect inside = r;
    inside.setRight(std::min(r.right(), right - 1));
    widget->setGeometry(inside.translated(-at));
  };
  const auto part = [](int length, double share) { return static_cast<int>(std::lround(length * share)); };
  const int rowHeight = lstMonster_->fontMetrics().height() + 4;

  // A frame as tall as its lines, cut off (the list then scrolls) where the
  // room below ends.
  const auto fit = [&](QGroupBox* frame, QListWidget* list, const QRect& r, int maxBottom) {
    for (int row = 0; row < list->count(); ++row) list->item(row)->setSizeHint(QSize(10, rowHeight));
    const int lines = std::max(1, list->count());
    list->setFixedHeight(rowHeight * lines + 2 * list->frameWidth());
    int tall = frame->sizeHint().height();
    const int room = std::max(maxBottom - r.top(), 0);
    if (tall > room) {
      list->setFixedHeight(std::max(rowHeight + 2 * list->frameWidth(), list->height() - (tall - room)));
      tall = std::max(room, frame->minimumSizeHint().height());
    }
    place(frame, QRect(r.left(), r.top(), r.width(), tall));
    return r.top() + tall;
  };

  const QRect monsters(part(w, 0.05), std::max(part(h, 0.02), at.y()), part(w, 0.9), 0);
  const int monstersBottom = fit(fraMonster_, lstMonster_, monsters, bottom);
  const QRect commands(part(w, 0.6), std::max(part(h, 0.25), monstersBottom + kGap), part(w, 0.39), 0);
  fit(fraBattleCommand_, lstBattleCommand_, commands, bottom);
  // The item list and the party order take the command list's place.
  fit(fraUseItem_, lstUseItem_, commands, bottom);
  if (reorder_ && !reorder_->isHidden()) {
    place(reorder_, QRect(commands.left(), commands.top(), commands.width(),
                          std::min(reorder_->sizeHint().height(), std::max(bottom - commands.top(), 0))));
  }
  // The spell prompt stands left of the command list, which stays in view
  // while the name is typed.
  const int promptWidth = std::max(commands.left() - monsters.left() - kGap, 10);
  const int labelHeight = lblMsg2_->sizeHint().height();
  place(lblMsg2_, QRect(monsters.left(), commands.top(), promptWidth, labelHeight));
  place(txtSpell_, QRect(monsters.left(), commands.top() + labelHeight + kGap, promptWidth,
                         txtSpell_->sizeHint().height()));
  PlacePicture(monstersBottom + kGap, bottom);

  // The chest's list stands a fifth of the way in, the trap's name beside it.
  const QRect chest(
      part(w, 0.2), std::max(part(h, 0.1), at.y()), part(w, 0.3),
      std::min(chest_->sizeHint().height(), std::max(bottom - std::max(part(h, 0.1), at.y()), 0)));
  place(chest_, chest);
  QLabel* name = chest_->TrapLabel();
  place(name,
        QRect(chest.right() + kGap, chest.top(), std::max(part(w, 0.4), 10), name->sizeHint().height()));
}

void BattlePanel::PlacePicture(int top, int bottom) {
  if (pictureSize_.isEmpty()) return;
  auto* main = qobject_cast<QMainWindow*>(window());
  QWidget* form = main != nullptr && main->centralWidget() != nullptr ? main->centralWidget() : this;
  const QPoint at = form == this ? QPoint() : mapTo(form, QPoint(0, 0));
  // The picture keeps its own size where it fits; in a small window it
  // shrinks to the room between the monster list and the party panel rather
  // than hide under them.
  QSize size = pictureSize_;
  const QSize room(std::max(form->width() * 9 / 10, 1), std::max(bottom - top, 1));
  if (size.width() > room.width() || size.height() > room.height()) {
    size = size.scaled(room, Qt::KeepAspectRatio);
  }
  picMonster_->resize(size);
  CenterPicture(form, picMonster_);  // in the window's terms
  QPoint pos = picMonster_->pos();
  pos.setY(std::clamp(pos.y(), top, std::max(top, bottom - size.height())));
  picMonster_->move(pos - at);
}

// ---------------------------------------------------------------- the keys

void BattlePanel::Act(const std::function<void(Battle&)>& step) {
  Battle* battle = host_.Current();
  if (battle == nullptr || busy_) return;
  busy_ = true;
  ui_.Guarded([&] { step(*battle); });
  busy_ = false;
  host_.Tidy();
  // A member picked on the party panel leaves no highlight behind there.
  if (auto* party = window()->findChild<QListWidget*>(QStringLiteral("lstParty"));
      party && !party->isEnabled()) {
    party->setCurrentRow(-1);
  }
  Sync();
}

bool BattlePanel::CommandKey(int key) {
  int command = 0;
  if (IsEnter(key)) {
    command = Data(lstBattleCommand_->currentItem());
  } else if (key == Qt::Key_Escape || key == Qt::Key_Backspace) {
    Act([](Battle& b) { b.Back(); });
    return true;
  } else if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    const QChar letter(static_cast<char16_t>('A' + (key - Qt::Key_A)));
    for (int row = 0; row < lstBattleCommand_->count(); ++row) {
      if (!lstBattleCommand_->item(row)->text().startsWith(letter)) continue;
      command = Data(lstBattleCommand_->item(row));
      lstBattleCommand_->setCurrentRow(row);  // the line stays lit while its answer is asked
    }
    if (command == 0) return true;  // no line of that letter
  } else {
    return false;  // the arrows move along the list
  }
  // The round's messages come over the monsters, not over a command list
  // that no longer takes anything.
  if (command == kCmdStart || command == kCmdFlee) fraBattleCommand_->hide();
  Act([command](Battle& b) { b.Choose(command); });
  return true;
}

bool BattlePanel::GroupKey(Battle& battle, int key) {
  if (IsEnter(key)) {
    const int row = lstMonster_->currentRow();
    Act([row](Battle& b) { b.ChooseGroupLine(row); });
    BackToFirstTarget();
    return true;
  }
  if (key == Qt::Key_Escape || key == Qt::Key_Backspace) {
    Act([](Battle& b) { b.Back(); });
    return true;
  }
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    const int row = std::clamp(lstMonster_->currentRow() + (key == Qt::Key_Up ? -1 : 1), 0,
                               std::max(0, lstMonster_->count() - 1));
    busy_ = true;
    const bool reaches = battle.PointAtGroupLine(row);
    busy_ = false;
    lstMonster_->setCurrentRow(reaches ? row : 0);
    return true;
  }
  return false;
}

void BattlePanel::BackToFirstTarget() {
  // A line out of reach was refused: the choice starts again at the top. The
  // step may have ended the fight, so it is asked for afresh.
  const Battle* battle = host_.Current();
  if (battle != nullptr && battle->Phase() == BattlePhase::kCommands &&
      battle->Mode() == CommandMode::kChooseGroup) {
    lstMonster_->setCurrentRow(0);
  }
}

bool BattlePanel::ItemKey(Battle& /*battle*/, int key) {
  if (IsEnter(key)) {
    const int item = Data(lstUseItem_->currentItem());
    Act([item](Battle& b) { b.ChooseItem(item); });
    return true;
  }
  if (key == Qt::Key_Escape || key == Qt::Key_Backspace) {
    Act([](Battle& b) { b.Back(); });
    return true;
  }
  return false;
}

bool BattlePanel::eventFilter(QObject* watched, QEvent* event) {
  const bool key = event->type() == QEvent::KeyPress;
  const bool click = event->type() == QEvent::MouseButtonPress;
  if (!key && !click) return QWidget::eventFilter(watched, event);
  Battle* battle = host_.Current();
  const bool ours = watched == txtSpell_ || watched == lstMonster_ || watched == lstBattleCommand_ ||
                    watched == lstUseItem_ || watched == lstMonster_->viewport() ||
                    watched == lstBattleCommand_->viewport() || watched == lstUseItem_->viewport();
  if (!ours) return QWidget::eventFilter(watched, event);
  // While a step runs (a member is being picked on the party panel, say),
  // these lists take nothing.
  if (busy_ || battle == nullptr || battle->Phase() != BattlePhase::kCommands) return true;
  const CommandMode mode = battle->Mode();

  if (key) {
    const auto* press = static_cast<QKeyEvent*>(event);
    if (press->key() == Qt::Key_Control) return false;  // saving goes on up to the window
    if (watched == txtSpell_) {
      if (mode != CommandMode::kTypeSpell) return true;
      if (IsEnter(press->key())) {
        const std::string typed = S(txtSpell_->text());
        Act([typed](Battle& b) { b.EnterSpell(typed); });
        return true;
      }
      if (press->key() == Qt::Key_Escape) {
        Act([](Battle& b) { b.Back(); });
        return true;
      }
      return false;  // the name being typed
    }
    if (watched == lstBattleCommand_ && mode == CommandMode::kCommandList) return CommandKey(press->key());
    if (watched == lstMonster_ && mode == CommandMode::kChooseGroup) return GroupKey(*battle, press->key());
    if (watched == lstUseItem_ && mode == CommandMode::kChooseItem) return ItemKey(*battle, press->key());
    return watched == lstBattleCommand_ || watched == lstMonster_ || watched == lstUseItem_;
  }

  // A click on a line takes it, as Enter does.
  const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
  if (watched == lstBattleCommand_->viewport() && mode == CommandMode::kCommandList) {
    if (QListWidgetItem* item = lstBattleCommand_->itemAt(pos)) {
      lstBattleCommand_->setCurrentItem(item);
      CommandKey(Qt::Key_Return);
    }
  } else if (watched == lstMonster_->viewport() && mode == CommandMode::kChooseGroup) {
    if (QListWidgetItem* item = lstMonster_->itemAt(pos)) {
      const int row = lstMonster_->row(item);
      lstMonster_->setCurrentRow(row);
      Act([row](Battle& b) { b.ChooseGroupLine(row); });
      BackToFirstTarget();
    }
  } else if (watched == lstUseItem_->viewport() && mode == CommandMode::kChooseItem) {
    if (QListWidgetItem* item = lstUseItem_->itemAt(pos)) {
      lstUseItem_->setCurrentItem(item);
      ItemKey(*battle, Qt::Key_Return);
    }
  } else if (watched == txtSpell_) {
    return false;  // placing the cursor in the name
  }
  return true;
}

}  // namespace quorvath::ui
