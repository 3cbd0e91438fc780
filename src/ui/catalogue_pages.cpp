/*
 * Builds two catalogue pages as group boxes whose grids are rebuilt from caption and value rows
 * every time a page is shown. InspectFrame stacks a kind label over a users grid, with equipment
 * and details grids side by side at a 1 to 2 stretch. MonsterFrame puts a grid of two pairs a row
 * to the left of two label boxes holding attack and defence lines, at 4, 2 and 2. ShowPage may be
 * called again and again, since FillRows first deletes whatever the last page put in the grid.
 */
#include "ui/catalogue_pages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/style.h"

namespace quorvath::ui {
namespace {

// Replaces the rows of `grid` by caption / value pairs, `columns` pairs a row.
// Long values (the lists of who may use an item) wrap; short numbers and
// dice stay on one line.
void FillRows(QGridLayout* grid, QWidget* owner, const std::vector<PageRow>& rows, int columns, bool wrap) {
  // Each takeAt(0) hands over ownership of the first item, so deleting its widget and then the
  // item empties the grid; without this, old labels would stay under the new ones.
  while (QLayoutItem* item = grid->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Pair i goes to row i / columns, with its caption in column (i % columns) * 2 and its value
    // just right of it; with two columns, pair 3 lands on row 1, caption in column 2, value in
    // column 3.
    const int r = static_cast<int>(i) / columns;
    const int c = static_cast<int>(i) % columns * 2;
    QLabel* caption = MakeLabel(owner, "lblPageCaption", Q(rows[i].label));
    QLabel* value = MakeLabel(owner, "lblPageValue", Q(rows[i].value));
    // Plain text, so a value is shown as written and never taken as markup.
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(wrap);
    grid->addWidget(caption, r, c, Qt::AlignTop);
    grid->addWidget(value, r, c + 1, Qt::AlignTop);
    // Only value columns stretch, so captions keep their natural width.
    grid->setColumnStretch(c + 1, 1);
  }
}

QGroupBox* Group(QWidget* parent, const char* name, const QString& caption, QGridLayout*& grid) {
  QGroupBox* box = MakeFrame(parent, name, caption);
  grid = new QGridLayout(box);
  grid->setHorizontalSpacing(10);
  return box;
}

// Joins the lines one to a row; an empty vector gives an empty string.
QString Lines(const std::vector<std::string>& lines) {
  QStringList out;
  for (const std::string& line : lines) out << Q(line);
  return out.join(QLatin1Char('\n'));
}

}  // namespace

InspectFrame::InspectFrame(QWidget* parent) : QGroupBox(parent) {
  setObjectName(QStringLiteral("fraInspect"));
  auto* page = new QVBoxLayout(this);
  lblKind_ = MakeLabel(this, "lblKind");
  page->addWidget(lblKind_);
  page->addWidget(Group(this, "fraUsers", QString(), users_));
  auto* groups = new QHBoxLayout;
  groups->addWidget(Group(this, "fraEquipment", QString(), equipment_), 1);
  groups->addWidget(Group(this, "fraDetails", QString(), details_), 2);
  page->addLayout(groups, 1);
}

void InspectFrame::ShowPage(const InspectPage& page) {
  setTitle(Q(page.caption));
  lblKind_->setText(Q(page.kind));
  FillRows(users_, this, page.users, 1, true);
  FillRows(equipment_, this, page.equipment, 1, true);
  FillRows(details_, this, page.details, 2, true);
}

MonsterFrame::MonsterFrame(QWidget* parent) : QGroupBox(parent) {
  setObjectName(QStringLiteral("fraMonster"));
  auto* page = new QHBoxLayout(this);
  auto* left = new QWidget(this);
  rows_ = new QGridLayout(left);
  rows_->setHorizontalSpacing(10);
  page->addWidget(left, 4);
  QGroupBox* attacks = MakeFrame(this, "fraAttacks", QStringLiteral("特殊攻撃"));
  lstAttacks_ = MakeLabel(attacks, "lblAttacks");
  lstAttacks_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  (new QVBoxLayout(attacks))->addWidget(lstAttacks_);
  QGroupBox* defences = MakeFrame(this, "fraDefences", QStringLiteral("防御"));
  lstDefences_ = MakeLabel(defences, "lblDefences");
  lstDefences_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  (new QVBoxLayout(defences))->addWidget(lstDefences_);
  page->addWidget(attacks, 2);
  page->addWidget(defences, 2);
}

void MonsterFrame::ShowPage(const MonsterPage& page) {
  setTitle(Q(page.caption));
  // The labels belong to the left-hand container the grid lays out, not to the frame itself.
  FillRows(rows_, rows_->parentWidget(), page.rows, 2, false);
  lstAttacks_->setText(Lines(page.attacks));
  lstDefences_->setText(Lines(page.defences));
}

}  // namespace quorvath::ui
