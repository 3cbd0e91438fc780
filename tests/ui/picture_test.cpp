/*
 * Checks ShowPicture and CenterPicture against real image files in a temporary folder. An ini
 * section 画像 maps a monster name to a picture path. The label box is shown at the image's own
 * size, hidden when the entry or the file is missing, and left as it was when the file cannot be
 * read.
 */
#include "ui/picture.h"

#include <gtest/gtest.h>

#include <QImage>

#include "../core/temp_dir.h"
#include "core/file_io.h"

namespace quorvath::ui {
namespace {

using quorvath::testing::TempDir;

TEST(MonsterPicture, ShownWhenTheFileIsThereHiddenWhenNot) {
  TempDir dir;
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::red);
  const std::string png = (dir / "dragon pic.png").string();
  ASSERT_TRUE(image.save(QString::fromStdString(png)));
  WriteFileAtomically(dir / "bad.gif", "not a picture");
  IniFile ini;
  ini.Set("画像", "竜", png);
  ini.Set("画像", "消えた竜", (dir / "gone.png").string());
  ini.Set("画像", "壊れた竜", (dir / "bad.gif").string());

  QWidget form;
  form.resize(400, 300);
  QLabel box(&form);
  box.hide();
  ShowPicture(&box, ini, dir.Path(), "竜");
  EXPECT_FALSE(box.isHidden());
  EXPECT_EQ(box.size(), QSize(40, 30));
  CenterPicture(&form, &box);
  // The 40×30 box is centred on the point (200, 180) of the 400×300 form, three fifths of the way
  // down: x is 200 − 20 = 180 and y is 180 − 15 = 165.
  EXPECT_EQ(box.pos(), QPoint(200 - 20, 180 - 15));

  ShowPicture(&box, ini, dir.Path(), "壊れた竜");
  EXPECT_FALSE(box.isHidden()) << "an unreadable picture leaves the box as it was";
  ShowPicture(&box, ini, dir.Path(), "消えた竜");
  EXPECT_TRUE(box.isHidden());
  // The box is shown again first, so the hiding that follows is done by the lookup of a name that
  // has no entry.
  ShowPicture(&box, ini, dir.Path(), "竜");
  ShowPicture(&box, ini, dir.Path(), "名無し");
  EXPECT_TRUE(box.isHidden());
}

TEST(MonsterPicture, RelativePathIsReadFromTheDataFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir / "pictures");
  QImage image(12, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  ASSERT_TRUE(image.save(QString::fromStdString((dir / "pictures" / "boss.png").string())));
  IniFile ini;
  // A relative path is taken from the data folder passed in, here dir.Path().
  ini.Set("画像", "魔王", "pictures/boss.png");
  QLabel box;
  box.hide();
  ShowPicture(&box, ini, dir.Path(), "魔王");
  EXPECT_FALSE(box.isHidden());
  EXPECT_EQ(box.size(), QSize(12, 10));
}

}  // namespace
}  // namespace quorvath::ui
