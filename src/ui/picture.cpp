/*
 * Puts a monster's picture, named by its entry in the settings' "画像" section, into a label, and
 * places a picture box within a form.
 */
#include "ui/picture.h"

#include <QImageReader>
#include <QPixmap>

#include "core/data_folder.h"
#include "ui/style.h"

namespace quorvath::ui {

void ShowPicture(QLabel* box, const IniFile& settings, const std::filesystem::path& dataDir,
                 std::string_view monsterName, const std::filesystem::path& sharedDir) {
  if (box == nullptr) return;
  const std::string text = settings.Get("画像", monsterName);
  const std::filesystem::path path =
      ResolveContentPath(text, DataFolders{dataDir, sharedDir.empty() ? dataDir : sharedDir, false});
  std::error_code ec;
  // No entry or no file hides the box.
  if (text.empty() || !std::filesystem::exists(path, ec)) {
    box->hide();
    return;
  }
  QImageReader reader(Q(path.string()));
  const QImage image = reader.read();
  if (image.isNull()) return;  // unreadable: the box stays as it was
  box->setPixmap(QPixmap::fromImage(image));
  box->resize(image.size());
  box->show();
}

void CenterPicture(const QWidget* form, QWidget* box) {
  if (form == nullptr || box == nullptr) return;
  const QRect inner = form->contentsRect();
  const int left = inner.width() / 2 - box->width() / 2;
  // The picture centres at 60% of the form's inner height: inner height 500 and box height 100
  // give top 300 - 50 = 250.
  const int top = static_cast<int>(inner.height() * 0.6) - box->height() / 2;
  box->move(inner.left() + left, inner.top() + top);
}

}  // namespace quorvath::ui
