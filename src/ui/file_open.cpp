/*
 * A modal file chooser built from a combo of drive roots, a folder list and a file list filtered
 * by wildcard patterns. Run resets the state, parses the pattern, selects the drive holding the
 * start folder and lists that folder, then blocks in exec until Choose or reject sets result_.
 * Picking a drive, double-clicking a folder or pressing Enter on it all go through SetFolder,
 * which refills both lists from folder_. The chosen name is read from the text box, so a typed
 * name works as well as a clicked one. DrivePaths builds the drive list from the mounted volumes,
 * leaving out system and pseudo mounts.
 */
#include "ui/file_open.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "ui/style.h"

namespace quorvath::ui {

namespace {

// Shown first in the folder list except at the root; EnterFolder recognises it by its text, and
// NoDotAndDotDot keeps a real ".." entry out of the list.
constexpr const char* kUp = "..";

// Filesystems that hold no files of the player's.
bool IsPseudoFilesystem(const QByteArray& type) {
  static const QByteArrayList kPseudo = {
      "proc",     "sysfs",      "tmpfs",    "devtmpfs",        "cgroup",      "cgroup2",  "overlay",
      "devpts",   "mqueue",     "debugfs",  "tracefs",         "securityfs",  "pstore",   "bpf",
      "configfs", "fusectl",    "autofs",   "hugetlbfs",       "binfmt_misc", "efivarfs", "nsfs",
      "ramfs",    "rpc_pipefs", "squashfs", "fuse.gvfsd-fuse", "fuse.portal"};
  // An exact, case-sensitive match on the type name QStorageInfo reports.
  return kPseudo.contains(type);
}

bool IsUnder(const QString& path, const QString& root) {
  // Appending the slash keeps look-alike siblings out: "/mnt" covers "/mnt/usb" but not "/mntx".
  return path == root || path.startsWith(root + QLatin1Char('/'));
}

// A mount the player might keep files on: anything mounted where removable
// disks go, else a real device mounted outside the system's own folders.
bool IsPlayerVolume(const QStorageInfo& volume) {
  const QString root = volume.rootPath();
  if (!volume.isValid() || !volume.isReady() || !QFileInfo(root).isDir()) return false;
  for (const char* removable : {"/media", "/mnt", "/run/media"}) {
    // Only mounts strictly below these folders count ("/media/usb" yes, "/media" no), and they are
    // accepted before the device and filesystem checks below.
    if (IsUnder(root, QLatin1String(removable)) && root != QLatin1String(removable)) return true;
  }
  // Elsewhere a mount needs a device under /dev/ and a filesystem type not in the list above.
  if (!volume.device().startsWith("/dev/") || IsPseudoFilesystem(volume.fileSystemType())) return false;
  for (const char* system : {"/proc", "/sys", "/dev", "/run", "/snap", "/etc", "/boot", "/usr", "/var"}) {
    if (IsUnder(root, QLatin1String(system))) return false;
  }
  return true;
}

}  // namespace

QStringList DrivePaths() {
  QStringList paths = {QStringLiteral("/")};
  // The root comes first and the home folder second, unless home is the root itself.
  if (QDir::homePath() != paths[0]) paths << QDir::homePath();
  QStringList volumes;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (IsPlayerVolume(volume)) volumes << volume.rootPath();
  }
  volumes.sort();
  for (const QString& volume : volumes) {
    // Sorted volumes follow, each only once, so a home folder that is its own mount is listed a
    // single time.
    if (!paths.contains(volume)) paths << volume;
  }
  return paths;
}

FileOpen::FileOpen(const Hooks& hooks, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmFileOpen"));
  setWindowTitle(QStringLiteral("ファイル読み込み"));
  setModal(true);

  lbl_ = MakeLabel(this, "lbl", QStringLiteral("ファイルを選んでください"));
  txtFile_ = new QLineEdit(this);
  txtFile_->setObjectName(QStringLiteral("txtFile"));
  fll_ = MakeList(this, "fll");
  lblFolder_ = MakeLabel(this, "lblFolder");
  // Plain text, so folder names containing markup characters show literally.
  lblFolder_->setTextFormat(Qt::PlainText);
  drl_ = MakeList(this, "drl");
  dvl_ = new QComboBox(this);
  dvl_->setObjectName(QStringLiteral("dvl"));
  cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  cmdCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

  // The name and the files on the left; where to look on the right.
  auto* grid = new QGridLayout;
  grid->addWidget(txtFile_, 0, 0);
  grid->addWidget(fll_, 1, 0, 2, 1);
  grid->addWidget(lblFolder_, 0, 1);
  grid->addWidget(drl_, 1, 1);
  grid->addWidget(dvl_, 2, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdCancel_);
  auto* page = new QVBoxLayout(this);
  page->addWidget(lbl_);
  page->addLayout(grid, 1);
  page->addLayout(buttons);
  resize(560, 400);

  // Only the player's picks reach here: FillDrives blocks the combo's signals while it fills it.
  connect(dvl_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) SetFolder(dvl_->itemData(index).toString());
  });
  connect(drl_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { EnterFolder(drl_->row(item)); });
  // Selecting a file names it; merely giving the list the focus does not.
  connect(fll_, &QListWidget::itemSelectionChanged, this, [this] {
    if (const auto selected = fll_->selectedItems(); !selected.isEmpty())
      txtFile_->setText(selected[0]->text());
  });
  // Clicking a line that is already selected changes no selection, so this puts its name back
  // after the text box was edited.
  connect(fll_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { txtFile_->setText(item->text()); });
  connect(fll_, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
  connect(cmdOK_, &QPushButton::clicked, this, &FileOpen::Choose);
  connect(cmdCancel_, &QPushButton::clicked, this, &FileOpen::reject);
  drl_->installEventFilter(this);

  AddMusicTimer(this, hooks);
}

QString FileOpen::Run(const QString& startFolder, const QString& pattern) {
  result_.clear();
  filters_.clear();
  // "*.bmp;*.jpg" gives two filters; empty or blank pieces are dropped, and a pattern with none
  // left lists every file.
  for (const QString& filter : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    if (!filter.trimmed().isEmpty()) filters_ << filter.trimmed();
  }
  if (filters_.isEmpty()) filters_ << QStringLiteral("*");

  // An empty or missing start folder falls back to the home folder.
  const QString start = !startFolder.isEmpty() && QDir(startFolder).exists() ? startFolder : QDir::homePath();
  // The drive combo is set quietly first; SetFolder then does the actual listing.
  FillDrives(QDir(start).absolutePath());
  SetFolder(start);
  // No name carries over from an earlier Run.
  txtFile_->clear();
  fll_->setFocus();
  // Blocks until Choose or reject calls done; result_ then holds the path or is empty.
  exec();
  return result_;
}

void FileOpen::FillDrives(const QString& folder) {
  const QSignalBlocker quiet(dvl_);
  dvl_->clear();
  int best = 0;
  qsizetype bestLength = -1;
  for (const QString& path : DrivePaths()) {
    dvl_->addItem(path, path);
    // The drive of the start folder is the deepest one holding it.
    if (IsUnder(folder, path == QLatin1String("/") ? QString() : path) && path.size() > bestLength) {
      best = dvl_->count() - 1;
      bestLength = path.size();
    }
  }
  dvl_->setCurrentIndex(best);
}

void FileOpen::SetFolder(const QString& folder) {
  const QDir dir(folder);
  folder_ = dir.absolutePath();
  lblFolder_->setText(folder_);

  drl_->clear();
  if (!dir.isRoot()) drl_->addItem(QString::fromLatin1(kUp));
  // Folders are sorted regardless of case; hidden ones are not listed because QDir::Hidden is not
  // requested.
  drl_->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
  if (drl_->count() > 0) drl_->setCurrentRow(0);

  fll_->clear();
  // Only files whose names match one of filters_ are listed.
  fll_->addItems(dir.entryList(filters_, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void FileOpen::EnterFolder(int row) {
  // The row is -1 when the list has no current line.
  if (row < 0 || row >= drl_->count()) return;
  const QString name = drl_->item(row)->text();
  QDir dir(folder_);
  // When cd or cdUp fails the lists stay as they were.
  if (name == QLatin1String(kUp) ? dir.cdUp() : dir.cd(name)) SetFolder(dir.absolutePath());
}

void FileOpen::Choose() {
  const QString name = txtFile_->text().trimmed();
  // Nothing happens with an empty name; the dialog stays open.
  if (name.isEmpty()) return;
  // A relative name is joined to the folder shown; an absolute one typed into the box is kept as
  // it is.
  result_ = QDir(folder_).filePath(name);
  QDialog::done(QDialog::Accepted);
}

void FileOpen::reject() {
  // Cleared so Run returns an empty string.
  result_.clear();
  QDialog::done(QDialog::Rejected);
}

bool FileOpen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == drl_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter opens the folder; it must not reach the OK button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      EnterFolder(drl_->currentRow());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace quorvath::ui
