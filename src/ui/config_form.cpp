/*
 * Builds the settings dialog that edits scene music paths and monster picture paths through a
 * SettingsDraft loaded from QEL.ini in the game's data folder. The combo box picks a scene and the
 * text box beside it shows and edits that scene's path; the list picks a monster and the second
 * text box shows and edits its picture. Every edit goes straight into the draft, and only accept
 * writes it out; a failed save keeps the dialog open. Both browse buttons share one FileOpen
 * chooser, made on first use and started in a folder derived from the current text.
 */
#include "ui/config_form.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/codec.h"
#include "ui/file_open.h"
#include "ui/main_window.h"
#include "ui/qt_ui.h"
#include "ui/style.h"

namespace quorvath::ui {
namespace {

// A single filter; FileOpen::Run splits patterns on semicolons, so the picture pattern below gives
// it four filters.
constexpr const char* kMusicPattern = "*.mid";
// The three kinds of picture the settings have always named, and PNG, which
// the game reads as well.
constexpr const char* kPicturePattern = "*.bmp;*.jpg;*.gif;*.png";

// The constructor loads from this path and accept saves to it, so both always use the same file
// under DataDir.
std::filesystem::path IniPath(const Game& game) { return game.DataDir / "QEL.ini"; }

}  // namespace

// Each form loads its own draft from the ini file, so unsaved edits live only as long as this
// dialog object.
ConfigForm::ConfigForm(FrontEnd& frontEnd, QtUi& ui, QWidget* parent)
    : QDialog(parent),
      frontEnd_(frontEnd),
      ui_(ui),
      draft_(frontEnd.music, frontEnd.game, IniFile::Load(IniPath(frontEnd.game))) {
  setObjectName(QStringLiteral("frmConfig"));
  setWindowTitle(QStringLiteral("設定"));
  setModal(true);

  auto* bgmLabel = MakeLabel(this, "Label1", QStringLiteral("ＢＧＭの選択(&B)"));
  cboBGM_ = new QComboBox(this);
  cboBGM_->setObjectName(QStringLiteral("cboBGM"));
  // Each item carries its scene number as data and SelectedScene reads that back, so a combo row
  // and its scene number need not be equal.
  for (int scene = kFirstSettingsScene; scene <= kLastSettingsScene; ++scene) {
    cboBGM_->addItem(Q(SceneDisplayName(scene)), scene);
  }
  auto* fileLabel = MakeLabel(this, "Label1", QStringLiteral("ファイル名(&F)"));
  txtFile_ = new QLineEdit(this);
  txtFile_->setObjectName(QStringLiteral("txtFile"));
  cmdBGMFile_ = new QPushButton(QStringLiteral("参照(&B)"), this);
  cmdBGMFile_->setObjectName(QStringLiteral("cmdBGMFile"));
  // Browse buttons never become the default, so Enter in a text box goes to OK, the only default
  // button.
  cmdBGMFile_->setAutoDefault(false);

  auto* pictureLabel = MakeLabel(this, "lbl", QStringLiteral("画像(&P)"));
  lst_ = MakeList(this, "lst");
  lst_->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid white; }"));
  // Rows follow the order of draft_.Monsters(); the row number is used as the index into
  // Monsters() and SetPicture, so the list must not be sorted or filtered.
  for (const auto& line : draft_.Monsters()) lst_->addItem(Q(line.name));
  auto* nameLabel = MakeLabel(this, "lbl", QStringLiteral("ファイル名(&M)"));
  txtName_ = new QLineEdit(this);
  txtName_->setObjectName(QStringLiteral("txtName"));
  cmdFile_ = new QPushButton(QStringLiteral("参照(&R)"), this);
  cmdFile_->setObjectName(QStringLiteral("cmdFile"));
  cmdFile_->setAutoDefault(false);

  auto* mouseLabel = MakeLabel(this, "Label1", QStringLiteral("ここだけマウスオペレーションですまん(^^;"));
  cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  cmdCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel_->setAutoDefault(false);

  // Buddies let the & mnemonics in the label texts move focus to these widgets.
  bgmLabel->setBuddy(cboBGM_);
  fileLabel->setBuddy(txtFile_);
  pictureLabel->setBuddy(lst_);
  nameLabel->setBuddy(txtName_);

  auto* grid = new QGridLayout(this);
  grid->addWidget(bgmLabel, 0, 0);
  grid->addWidget(cboBGM_, 0, 1, 1, 2);
  grid->addWidget(fileLabel, 1, 0);
  grid->addWidget(txtFile_, 1, 1);
  grid->addWidget(cmdBGMFile_, 1, 2);
  grid->addWidget(pictureLabel, 2, 0, Qt::AlignTop);
  grid->addWidget(lst_, 2, 1, 1, 2);
  grid->addWidget(nameLabel, 3, 0);
  grid->addWidget(txtName_, 3, 1);
  grid->addWidget(cmdFile_, 3, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(mouseLabel, 1);
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdCancel_);
  grid->addLayout(buttons, 4, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(2, 1);
  resize(640, 480);

  // The order of the keyboard walk: the music, then the pictures, then the
  // buttons that end the form.
  setTabOrder(cboBGM_, txtFile_);
  setTabOrder(txtFile_, cmdBGMFile_);
  setTabOrder(cmdBGMFile_, lst_);
  setTabOrder(lst_, txtName_);
  setTabOrder(txtName_, cmdFile_);
  setTabOrder(cmdFile_, cmdOK_);
  setTabOrder(cmdOK_, cmdCancel_);

  // setText does not emit textEdited, so switching scenes only shows the stored path and never
  // writes it back into the draft.
  connect(cboBGM_, &QComboBox::currentIndexChanged, this,
          [this] { txtFile_->setText(Q(draft_.ScenePath(SelectedScene()))); });
  // A path typed or emptied by hand counts as much as one chosen.
  connect(txtFile_, &QLineEdit::textEdited, this,
          [this](const QString& text) { draft_.SetScenePath(SelectedScene(), S(text)); });
  connect(cmdBGMFile_, &QPushButton::clicked, this, &ConfigForm::SelectBGMFile);
  connect(lst_, &QListWidget::currentRowChanged, this, [this](int row) {
    // The row is -1 when nothing is selected; the box is then emptied.
    txtName_->setText(row >= 0 ? Q(draft_.Monsters()[static_cast<std::size_t>(row)].picture) : QString());
  });
  // Unlike the music box this listens to textChanged, which also fires on setText: the row change
  // above writes the same picture back, and SelectPictureFile's chosen path reaches the draft this
  // way.
  connect(txtName_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (lst_->currentRow() >= 0) draft_.SetPicture(lst_->currentRow(), S(text));
  });
  connect(cmdFile_, &QPushButton::clicked, this, &ConfigForm::SelectPictureFile);
  connect(cmdOK_, &QPushButton::clicked, this, &ConfigForm::accept);
  connect(cmdCancel_, &QPushButton::clicked, this, &ConfigForm::reject);

  cboBGM_->setCurrentIndex(0);
  // The first addItem already made index 0 current before the connection existed, so
  // setCurrentIndex(0) emits nothing and the text is filled here by hand.
  txtFile_->setText(Q(draft_.ScenePath(SelectedScene())));
  // Moving from row -1 to 0 fires currentRowChanged, which fills txtName_; an empty list leaves it
  // blank.
  if (lst_->count() > 0) lst_->setCurrentRow(0);
  cboBGM_->setFocus();
  AddMusicTimer(this, frontEnd_.hooks);
}

ConfigForm::~ConfigForm() = default;

int ConfigForm::SelectedScene() const { return cboBGM_->currentData().toInt(); }

// A relative path is resolved against the data folder and an absolute one is kept as is; for
// "sub/a.mid" the chooser opens in DataDir/sub, or in DataDir itself when that folder is missing.
QString ConfigForm::StartFolder(const QString& current) const {
  const QString dataDir = Q(frontEnd_.game.DataDir.string());
  if (current.isEmpty()) return dataDir;
  const QFileInfo file(QDir(dataDir).filePath(current));
  return file.dir().exists() ? file.dir().absolutePath() : dataDir;
}

void ConfigForm::SelectBGMFile() {
  // Parented to the form so Qt deletes it with the form; both browse buttons reuse it.
  if (chooser_ == nullptr) chooser_ = new FileOpen(frontEnd_.hooks, this);
  const QString path = chooser_->Run(StartFolder(txtFile_->text()), QString::fromLatin1(kMusicPattern));
  // An empty result means the player cancelled; the draft keeps its old path.
  if (path.isEmpty()) return;
  // setText does not emit textEdited, so the draft is updated explicitly on the next line.
  txtFile_->setText(path);
  draft_.SetScenePath(SelectedScene(), S(path));
}

void ConfigForm::SelectPictureFile() {
  if (chooser_ == nullptr) chooser_ = new FileOpen(frontEnd_.hooks, this);
  const QString path = chooser_->Run(StartFolder(txtName_->text()), QString::fromLatin1(kPicturePattern));
  if (path.isEmpty()) return;
  // Through the box, which hands it on to the selected monster.
  txtName_->setText(path);
}

void ConfigForm::accept() {
  try {
    draft_.Save(frontEnd_.music, IniPath(frontEnd_.game));
  } catch (const DataFileError& e) {
    ui_.Message("エラー", std::string("設定を保存できませんでした\n") + e.what(), MessageMode::kMessage, "");
    return;
  }
  QDialog::accept();
}

}  // namespace quorvath::ui
