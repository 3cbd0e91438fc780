/*
 * Builds the modal character-status dialog and keeps it in step with a StatusScreen. Run creates
 * the screen, draws everything through Refresh and blocks in exec until the dialog closes. Keys
 * and clicks on the lists and panels come through eventFilter and become StatusScreen calls
 * wrapped by Act. Act runs the step through ui_.Guarded, then either closes the dialog once the
 * mode is kClosed or redraws with Refresh. Refresh reads the mode to choose which of the frames
 * stacked in grid cell (0,0) is visible, which list is enabled and which widget has focus.
 * shownMode_ keeps the previous mode so the item cursor and the teleport panel can tell a fresh
 * entry from a repeat.
 */
#include "ui/status_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "ui/catalogue_pages.h"
#include "ui/message_box.h"
#include "ui/move_panel.h"
#include "ui/qt_ui.h"
#include "ui/style.h"

namespace quorvath::ui {
namespace {

// Where each value of the sheet sits: row and pair column (a caption and its
// value take two grid columns). The hit points and the spell points have
// whole rows of their own.
struct SheetPlace {
  // Index shared by lbl_ and lblStatu_: the caption and the value of one entry sit at the same
  // position in both vectors.
  int value;
  int row;
  // Pair column: the caption goes in grid column 2*column and the value in 2*column+1, so pair
  // column 2 fills grid columns 4 and 5.
  int column;
};
// Rows 0 to 4 only; the hit points and both spell-point values are placed by hand in BuildSheet,
// below these rows.
constexpr SheetPlace kSheetPlaces[] = {
    {kSheetClass, 0, 0},  {kSheetRace, 0, 1},  {kSheetSex, 0, 2},      {kSheetLevel, 0, 3},
    {kSheetStatus, 1, 0}, {kSheetAC, 1, 1},    {kSheetMarks, 1, 2},    {kSheetRip, 1, 3},
    {kSheetAge, 2, 0},    {kSheetGold, 2, 1},  {kSheetExp, 2, 2},      {kSheetStr, 3, 0},
    {kSheetIQ, 3, 1},     {kSheetPiety, 3, 2}, {kSheetVitality, 4, 0}, {kSheetAgility, 4, 1},
    {kSheetLuck, 4, 2},
};
constexpr int kHPRow = 5;
constexpr int kWizardRow = 6;
constexpr int kClericRow = 7;
// Four caption/value pairs per row make eight grid columns: the hit-point value spans all eight,
// and each spell-point value spans the seven after its caption.
constexpr int kPairs = 4;

// Placeholder texts for the message panel; Refresh falls back to kPressEnter whenever the screen
// gives an empty hint.
const QString kDefaultMsg1 = QStringLiteral("メッセージ１");
const QString kPressEnter = QStringLiteral("Enterを押せ");

// Reads the int that Fill stored under Qt::UserRole; a null item gives 0, which CommandKey takes
// to mean no command.
int LineData(const QListWidgetItem* item) { return item != nullptr ? item->data(Qt::UserRole).toInt() : 0; }

// Linear search for the first row carrying `data`; -1 when there is none, and callers then fall
// back to row 0 or skip the step.
int RowWithData(const QListWidget* list, int data) {
  for (int r = 0; r < list->count(); ++r) {
    if (LineData(list->item(r)) == data) return r;
  }
  return -1;
}

void Fill(QListWidget* list, const std::vector<ListLine>& lines) {
  // Blocks the list's signals so clearing and refilling fires no selection-change signals half-way
  // through.
  const QSignalBlocker quiet(list);
  list->clear();
  for (const ListLine& line : lines) {
    // Parented to the list, which then owns and deletes the item.
    auto* item = new QListWidgetItem(Q(line.text), list);
    item->setData(Qt::UserRole, line.data);
  }
}

}  // namespace

// Every widget is built hidden except the sheet and the two lower lists; Refresh decides what
// shows once Run has a screen.
StatusWindow::StatusWindow(Game& game, QtUi& ui, const Hooks& hooks, QWidget* parent)
    : QDialog(parent), game_(game), ui_(ui), hooks_(hooks) {
  setObjectName(QStringLiteral("dfrmStatus"));
  setModal(true);

  fraStatus_ = MakeFrame(this, "fraStatus", QString());
  BuildSheet();
  fraSpell_ = MakeFrame(this, "fraSpell", QStringLiteral("Ｓｐｅｌｌ"));
  BuildSpellBook();

  // Caption order matches fra_: 0 equip, 1 command, 2 item.
  const char* captions[] = {"武器はどれを装備しますか？", "コマンド", "アイテム"};
  for (std::size_t i = 0; i < fra_.size(); ++i) {
    fra_[i] = MakeFrame(this, "fra", QString::fromUtf8(captions[i]));
    fra_[i]->setProperty("index", static_cast<int>(i));
  }
  lstEQ_ = MakeList(fra_[0], "lstEQ");
  lstCommand_ = MakeList(fra_[1], "lstCommand");
  lstItem_ = MakeList(fra_[2], "lstItem");
  for (std::size_t i = 0; i < fra_.size(); ++i) {
    auto* inner = new QVBoxLayout(fra_[i]);
    // Picks the list for frame i in the same 0 equip, 1 command, 2 item order.
    inner->addWidget(std::array<QListWidget*, 3>{lstEQ_, lstCommand_, lstItem_}[i]);
  }

  fraTitle_ = MakeFrame(this, "fraTitle", QStringLiteral("メッセージタイトル"));
  lblMsg1_ = MakeLabel(fraTitle_, "lblMsg1", kDefaultMsg1);
  lblMsg1_->setWordWrap(true);
  lblMsg1_->setTextFormat(Qt::PlainText);
  lblMsg2_ = MakeLabel(fraTitle_, "lblMsg2", kPressEnter);
  auto* panel = new QVBoxLayout(fraTitle_);
  // The message text takes the spare height; the hint sits beneath it, right-aligned.
  panel->addWidget(lblMsg1_, 1);
  panel->addWidget(lblMsg2_, 0, Qt::AlignRight);
  // The panel and the spell book take the keys while they are up.
  fraTitle_->setFocusPolicy(Qt::StrongFocus);
  fraSpell_->setFocusPolicy(Qt::StrongFocus);

  // The equip list and the message panel share a column beside the item
  // list; with neither up, the item list takes the room.
  side_ = new QWidget(this);
  auto* side = new QVBoxLayout(side_);
  side->setContentsMargins(0, 0, 0, 0);
  side->addWidget(fra_[0], 1);
  side->addWidget(fraTitle_, 1);
  auto* lists = new QHBoxLayout;
  // Width shares 2:3:3 for commands, items and the side column.
  lists->addWidget(fra_[1], 2);
  lists->addWidget(fra_[2], 3);
  lists->addWidget(side_, 3);
  auto* page = new QGridLayout(this);
  page->setContentsMargins(8, 8, 8, 8);
  page->setSpacing(6);
  page->addWidget(fraStatus_, 0, 0);
  // The sheet and the spell book share cell (0,0); Refresh shows at most one of them, and the
  // sheet's row gets three fifths of the height.
  page->addWidget(fraSpell_, 0, 0);
  page->addLayout(lists, 1, 0);
  page->setRowStretch(0, 3);
  page->setRowStretch(1, 2);
  fraSpell_->hide();
  // The teleport panel and the catalogue pages stand in the sheet's place too.
  fraMove_ = new MovePanel(this);
  // Routed through Act so a finished or cancelled teleport either closes the dialog or redraws it.
  fraMove_->onRun = [this](const std::string& x, const std::string& y, const std::string& z) {
    Act([&] { screen_->Teleport(x, y, z); });
  };
  fraMove_->onCancel = [this] { Act([&] { screen_->CancelTeleport(); }); };
  fraInspect_ = new InspectFrame(this);
  fraMonster_ = new MonsterFrame(this);
  // Stacked in cell (0,0) with the sheet as well, each hidden until its mode comes up.
  for (QGroupBox* w : std::initializer_list<QGroupBox*>{fraMove_, fraInspect_, fraMonster_}) {
    page->addWidget(w, 0, 0);
    w->hide();
  }
  fraInspect_->setFocusPolicy(Qt::StrongFocus);
  fraMonster_->setFocusPolicy(Qt::StrongFocus);
  // The two catalogue pages get the filter so Enter, Esc or a click dismisses them; the move panel
  // reports through onRun and onCancel instead.
  fraInspect_->installEventFilter(this);
  fraMonster_->installEventFilter(this);
  fra_[0]->hide();
  fraTitle_->hide();
  side_->hide();

  for (QWidget* w : std::initializer_list<QWidget*>{lstCommand_, lstItem_, lstEQ_, fraTitle_, fraSpell_}) {
    w->installEventFilter(this);
  }
  // Mouse presses land on each list's viewport, not on the list widget, so the viewport needs its
  // own filter.
  for (QListWidget* list : {lstCommand_, lstItem_, lstEQ_}) list->viewport()->installEventFilter(this);

  // Below this the sheet's captions would crowd each other.
  setMinimumSize(600, 460);
  AddMusicTimer(this, hooks_);
  // Sets the first text size from the size the window has now.
  ApplyFontSize();
}

StatusWindow::~StatusWindow() = default;

// Makes one caption per kSheetCaptions entry and one value label per kSheetValueCount, then lays
// them out by kSheetPlaces and the three fixed rows.
void StatusWindow::BuildSheet() {
  auto* grid = new QGridLayout(fraStatus_);
  grid->setHorizontalSpacing(12);
  for (std::size_t i = 0; i < kSheetCaptions.size(); ++i) {
    QLabel* caption = MakeLabel(fraStatus_, "lbl", QString::fromUtf8(kSheetCaptions[i]));
    caption->setProperty("index", static_cast<int>(i));
    lbl_.push_back(caption);
  }
  for (int i = 0; i < kSheetValueCount; ++i) {
    QLabel* value = MakeLabel(fraStatus_, "lblStatu");
    value->setProperty("index", i);
    value->setTextFormat(Qt::PlainText);
    lblStatu_.push_back(value);
  }
  for (const SheetPlace& p : kSheetPlaces) {
    grid->addWidget(lbl_[static_cast<std::size_t>(p.value)], p.row, p.column * 2);
    grid->addWidget(lblStatu_[static_cast<std::size_t>(p.value)], p.row, p.column * 2 + 1);
  }
  grid->addWidget(lblStatu_[kSheetHP], kHPRow, 0, 1, kPairs * 2);
  grid->addWidget(lbl_[kSheetWizardPoints], kWizardRow, 0);
  grid->addWidget(lblStatu_[kSheetWizardPoints], kWizardRow, 1, 1, kPairs * 2 - 1);
  grid->addWidget(lbl_[kSheetClericPoints], kClericRow, 0);
  grid->addWidget(lblStatu_[kSheetClericPoints], kClericRow, 1, 1, kPairs * 2 - 1);
  for (int c = 0; c < kPairs; ++c) {
    // Captions take two parts of the width and values three, in every pair.
    grid->setColumnStretch(c * 2, 2);
    grid->setColumnStretch(c * 2 + 1, 3);
  }
}

// Lays out nine levels by three spells for each of two books: column 0 holds the level captions,
// columns 1 to 3 wizard spells, column 4 is a gap and columns 5 to 7 cleric spells.
void StatusWindow::BuildSpellBook() {
  auto* grid = new QGridLayout(fraSpell_);
  grid->setHorizontalSpacing(14);
  grid->addWidget(MakeLabel(fraSpell_, "lblSpellList", QStringLiteral("Ｗｉｚａｒｄ")), 0, 1, 1, 3);
  grid->addWidget(MakeLabel(fraSpell_, "lblSpellList", QStringLiteral("Ｃｌｅｒｉｃ")), 0, 5, 1, 3);
  for (int level = 1; level <= 9; ++level) {
    // 0xFF10 is the full-width digit zero, so level 3 shows a full-width 3 after the Lv caption.
    grid->addWidget(MakeLabel(fraSpell_, "lblSpellLevel", QStringLiteral("Ｌｖ") + QChar(0xFF10 + level)),
                    level, 0);
    for (int number = 1; number <= 3; ++number) {
      for (int list = 0; list < 2; ++list) {
        QLabel* label = MakeLabel(fraSpell_, list == 0 ? "lblWiz" : "lblCur");
        // Level 2, spell 3 gets index 23; labels are pushed level by level, so lblWiz_ and lblCur_
        // each hold 27 labels in the order 11, 12, 13, 21, and so on.
        label->setProperty("index", level * 10 + number);
        // Unknown spells leave their place empty rather than closing up.
        QSizePolicy keep = label->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        label->setSizePolicy(keep);
        label->hide();
        (list == 0 ? lblWiz_ : lblCur_).push_back(label);
        // list*4+number puts wizard spell 1 in column 1 and cleric spell 1 in column 5.
        grid->addWidget(label, level, list * 4 + number);
      }
    }
  }
  grid->setColumnMinimumWidth(4, 24);
  for (int c : {1, 2, 3, 5, 6, 7}) grid->setColumnStretch(c, 1);
}

void StatusWindow::Run(int context) {
  // A new StatusScreen for each call; shownMode_ is reset so the first Refresh counts as a fresh
  // entry into every mode.
  screen_ = std::make_unique<StatusScreen>(game_, ui_, context);
  shownMode_ = StatusMode::kClosed;
  // Cleared so FillCommands finds no selection left over from the previous run.
  lstCommand_->clear();
  Refresh();
  if (lstCommand_->count() > 0) lstCommand_->setCurrentRow(0);
  // Over the main window, as large as the sheet asks and the screen allows.
  if (!isVisible()) FitAndCentre(this, parentWidget(), QSize(720, 520));
  // Blocks until done or reject; dropping the screen afterwards makes eventFilter and Act pass
  // everything through untouched.
  exec();
  screen_.reset();
}

// Reached by the close button and by an Esc that no list consumed; the screen gets Leave unless it
// has already closed.
void StatusWindow::reject() {
  if (screen_ != nullptr && screen_->Mode() != StatusMode::kClosed) ui_.Guarded([this] { screen_->Leave(); });
  QDialog::reject();
}

// Does nothing when no screen is running. Once the step leaves the screen closed, exec ends with
// Accepted and no Refresh follows.
void StatusWindow::Act(const std::function<void()>& step) {
  if (screen_ == nullptr) return;
  ui_.Guarded(step);
  if (screen_->Mode() == StatusMode::kClosed) {
    QDialog::done(QDialog::Accepted);
    return;
  }
  Refresh();
}

void StatusWindow::Refresh() {
  const StatusMode mode = screen_->Mode();
  const StatusSheet sheet = screen_->Sheet();
  setWindowTitle(LiteralTitle(Q(sheet.windowCaption)));
  SetCaption(fraStatus_, Q(sheet.frameCaption));
  // Copies every value into the label with the same index.
  for (std::size_t i = 0; i < lblStatu_.size(); ++i) lblStatu_[i]->setText(Q(sheet.values[i]));

  const std::vector<SpellLabel> wizard = screen_->SpellBookLabels(0);
  const std::vector<SpellLabel> cleric = screen_->SpellBookLabels(1);
  // Stops at the shorter of labels and book; labels past the book's end keep their earlier text
  // and visibility.
  for (std::size_t i = 0; i < lblWiz_.size() && i < wizard.size(); ++i) {
    lblWiz_[i]->setText(Q(wizard[i].name));
    lblWiz_[i]->setVisible(wizard[i].known);
  }
  for (std::size_t i = 0; i < lblCur_.size() && i < cleric.size(); ++i) {
    lblCur_[i]->setText(Q(cleric[i].name));
    lblCur_[i]->setVisible(cleric[i].known);
  }

  FillCommands();
  FillItems();

  const bool equipping = mode == StatusMode::kEquip;
  fra_[0]->setVisible(equipping);
  if (equipping) {
    SetCaption(fra_[0], Q(screen_->EquipCaption()));
    Fill(lstEQ_, screen_->EquipLines());
    // Every Refresh in equip mode puts the cursor back on the first line.
    lstEQ_->setCurrentRow(lstEQ_->count() > 0 ? 0 : -1);
  } else {
    lstEQ_->clear();
  }
  // The panel follows PanelShown rather than the mode, so it can stand beside any list.
  fraTitle_->setVisible(screen_->PanelShown());
  if (screen_->PanelShown()) {
    SetCaption(fraTitle_, Q(screen_->PanelTitle()));
    lblMsg1_->setText(Q(screen_->PanelText()));
    lblMsg2_->setText(screen_->PanelHint().empty() ? kPressEnter : Q(screen_->PanelHint()));
  }
  // The side column shows when either of its members is up; otherwise the item list takes its
  // width.
  side_->setVisible(equipping || screen_->PanelShown());
  const bool reading = mode == StatusMode::kSpellBook;
  const bool inspecting = mode == StatusMode::kItemPage;
  const bool monster = mode == StatusMode::kMonsterPage;
  const bool moving = mode == StatusMode::kTeleport;
  // The catalogue page is rebuilt on every Refresh while its mode lasts.
  if (inspecting) fraInspect_->ShowPage(ItemPage(game_, screen_->PageItem()));
  if (monster) fraMonster_->ShowPage(MonsterCataloguePage(game_, screen_->PageMonster()));
  // The sheet shows only when none of the four pages that share its cell is up.
  fraStatus_->setVisible(!reading && !inspecting && !monster && !moving);
  fraSpell_->setVisible(reading);
  fraInspect_->setVisible(inspecting);
  fraMonster_->setVisible(monster);
  // Open is called only on the Refresh that enters kTeleport, not on later ones while the mode
  // lasts.
  if (moving && shownMode_ != StatusMode::kTeleport) fraMove_->Open();
  fraMove_->setVisible(moving);

  // Only the list of the current mode is enabled, and eventFilter ignores clicks on a disabled
  // list.
  lstCommand_->setEnabled(mode == StatusMode::kCommands);
  lstItem_->setEnabled(mode == StatusMode::kChooseItem);
  switch (mode) {
    case StatusMode::kCommands: lstCommand_->setFocus(); break;
    case StatusMode::kEquip: lstEQ_->setFocus(); break;
    case StatusMode::kChooseItem: lstItem_->setFocus(); break;
    case StatusMode::kNotice: fraTitle_->setFocus(); break;
    case StatusMode::kSpellBook: fraSpell_->setFocus(); break;
    case StatusMode::kItemPage: fraInspect_->setFocus(); break;
    case StatusMode::kMonsterPage: fraMonster_->setFocus(); break;
    // Teleport leaves focus to the move panel's own widgets.
    case StatusMode::kTeleport:
    case StatusMode::kClosed: break;
  }
  shownMode_ = mode;
}

void StatusWindow::FillCommands() {
  // The selection is kept by command value rather than by row: a command that moves from row 3 to
  // row 2 stays selected, and one that vanishes gives row 0.
  const int selected = LineData(lstCommand_->currentItem());
  Fill(lstCommand_, screen_->Commands());
  const int row = RowWithData(lstCommand_, selected);
  lstCommand_->setCurrentRow(row >= 0 ? row : 0);
  FitCommandList();
}

void StatusWindow::FitCommandList() {
  // Every command stays in sight: camp's twelve lines must not need the
  // scroll bar, at whatever text size the window chose.
  lstCommand_->ensurePolished();
  // Height is lines times row height, plus both frame edges and 4 pixels. Twelve lines of 20
  // pixels with a 1-pixel frame need 12*20+2+4 = 246.
  const int lines = std::max(lstCommand_->count(), 1);
  const int row = lstCommand_->count() > 0 ? std::max(lstCommand_->sizeHintForRow(0), 1)
                                           : lstCommand_->fontMetrics().lineSpacing();
  lstCommand_->setMinimumHeight(lines * row + 2 * lstCommand_->frameWidth() + 4);
}

void StatusWindow::FillItems() {
  const StatusMode mode = screen_->Mode();
  // Read before Fill, which clears the list and its current row.
  const int row = lstItem_->currentRow();
  Fill(lstItem_, screen_->Items());
  if (mode == StatusMode::kChooseItem) {
    // A new command starts at the first line; another give goes on from
    // where the last one was.
    const int keep = shownMode_ == StatusMode::kChooseItem ? std::clamp(row, 0, lstItem_->count() - 1) : 0;
    lstItem_->setCurrentRow(lstItem_->count() > 0 ? keep : -1);
  } else if (screen_->ItemHighlight() >= 0 && screen_->ItemHighlight() < lstItem_->count()) {
    lstItem_->setCurrentRow(screen_->ItemHighlight());
  } else {
    lstItem_->setCurrentRow(-1);
  }
}

// True means the key was used; false lets the list handle it, for example moving with the arrows.
bool StatusWindow::CommandKey(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      const int command = LineData(lstCommand_->currentItem());
      if (command != 0) Act([&] { screen_->Run(command); });
      return true;
    }
    case Qt::Key_Escape:
    case Qt::Key_Backspace: Act([&] { screen_->Back(); }); return true;
    default: break;
  }
  const int code = VirtualKeyCode(key);
  // Any other key is looked up as a command letter.
  const int command = CommandForLetter(code);
  if (command == 0) return false;
  // The letter's line is selected first, as if the player had gone there.
  const int row = RowWithData(lstCommand_, command);
  if (row >= 0) lstCommand_->setCurrentRow(row);
  // A letter acts only when its command has a line, except Leave, which runs even without one.
  if (row >= 0 || command == kCommandLeave) Act([&] { screen_->RunLetter(code); });
  return true;
}

// Enter chooses the current line; Esc and Backspace step back; digits pick a line; anything else
// goes to the list.
bool StatusWindow::ItemKey(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (lstItem_->currentItem() != nullptr) {
        const int slot = LineData(lstItem_->currentItem());
        Act([&] { screen_->ChooseItem(slot); });
      }
      return true;
    case Qt::Key_Escape:
    case Qt::Key_Backspace: Act([&] { screen_->Back(); }); return true;
    default: break;
  }
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    // The list's own type-ahead goes to the first line starting with the
    // digit; the digit then acts on that line when it is below the count.
    const int digit = key - Qt::Key_0;
    const QString prefix = QString::number(digit);
    int found = -1;
    for (int r = 0; r < lstItem_->count() && found < 0; ++r) {
      if (lstItem_->item(r)->text().startsWith(prefix)) found = r;
    }
    if (found >= 0) {
      lstItem_->setCurrentRow(found);
      // Example: with three lines, key 3 moves to a line starting with "3" but chooses nothing,
      // while key 2 also chooses that line.
      if (digit < lstItem_->count()) {
        const int slot = LineData(lstItem_->item(found));
        Act([&] { screen_->ChooseItem(slot); });
      }
    }
    return true;
  }
  return false;
}

// Only Enter, Esc and Backspace are taken; the arrows reach the list.
bool StatusWindow::EquipKey(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (lstEQ_->currentItem() != nullptr) {
        const int slot = LineData(lstEQ_->currentItem());
        Act([&] { screen_->ChooseEquipment(slot); });
      }
      return true;
    case Qt::Key_Escape:
    case Qt::Key_Backspace: Act([&] { screen_->Back(); }); return true;
    default: return false;
  }
}

// Each of the four keys dismisses the panel or page; any other key passes on.
bool StatusWindow::PanelKey(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Backspace: Act([&] { screen_->Dismiss(); }); return true;
    default: return false;
  }
}

bool StatusWindow::eventFilter(QObject* watched, QEvent* event) {
  if (screen_ == nullptr) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Control saves from any watched widget and is never passed on.
    if (key == Qt::Key_Control) {
      if (hooks_.save) hooks_.save();
      return true;
    }
    // The base filter normally returns false, so keys no handler takes still reach the widget.
    if (watched == lstCommand_) return CommandKey(key) || QDialog::eventFilter(watched, event);
    if (watched == lstItem_) return ItemKey(key) || QDialog::eventFilter(watched, event);
    if (watched == lstEQ_) return EquipKey(key) || QDialog::eventFilter(watched, event);
    if (watched == fraTitle_ || watched == fraSpell_ || watched == fraInspect_ || watched == fraMonster_)
      return PanelKey(key) || QDialog::eventFilter(watched, event);
  } else if (event->type() == QEvent::MouseButtonPress) {
    // Viewport coordinates, which are what itemAt expects, since the filter sits on the viewport.
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    for (QListWidget* list : {lstCommand_, lstItem_, lstEQ_}) {
      if (watched != list->viewport() || !list->isEnabled()) continue;
      QListWidgetItem* item = list->itemAt(at);
      // A press on the blank area below the lines is swallowed.
      if (item == nullptr) return true;
      list->setCurrentItem(item);
      const int data = LineData(item);
      // One click both selects a line and acts on it; no double click is needed.
      if (list == lstCommand_) Act([&] { screen_->Run(data); });
      if (list == lstItem_) Act([&] { screen_->ChooseItem(data); });
      if (list == lstEQ_) Act([&] { screen_->ChooseEquipment(data); });
      return true;
    }
    // A click anywhere on a panel or page dismisses it, like Enter.
    if (watched == fraTitle_ || watched == fraSpell_ || watched == fraInspect_ || watched == fraMonster_) {
      Act([&] { screen_->Dismiss(); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void StatusWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Control) {
    if (hooks_.save) hooks_.save();
    return;
  }
  // Esc that no list took leaves, like the close button; Enter does nothing.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

void StatusWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The text size follows every resize.
  ApplyFontSize();
}

void StatusWindow::ApplyFontSize() {
  // The text grows with the window so the sheet stays readable from small to
  // maximised.
  const int size = std::clamp(std::min(width() / 64, height() / 44), 9, 22);
  // A style sheet on the dialog overrides the application font for every child.
  setStyleSheet(QStringLiteral("QWidget { font-size: %1pt; }").arg(size));
  // Row heights change with the text size, so the command list is fitted again.
  FitCommandList();
}

}  // namespace quorvath::ui
