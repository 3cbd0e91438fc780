#include "ui/picture.h"

#include <QImageReader>
#include <QPixmap>

#include "ui/style.h"

namespace quorvath::ui {

void ShowPicture(QLabel* box, const IniFile& settings, std::string_view monsterName) {
  if (box == nullptr) return;
  const std::string path = settings.Get("画像", monsterName);
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(std::filesystem::path(path), ec)) {
    box->hide();
    return;
  }
  QImageReader reader(Q(path));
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
  const int top = static_cast<int>(inner.height() * 0.6) - box->height() / 2;
  box->move(inner.left() + left, inner.top() + top);
}

}  // namespace quorvath::ui
