#pragma once

#include <QLabel>
#include <QWidget>
#include <filesystem>

#include "core/ini.h"

namespace quorvath::ui {

// The picture the player gave a monster: section "画像" of QEL.ini maps the
// monster's name to a picture file. Shows `box` with that picture, or hides
// it when the name has no picture or the file is gone. A file that is there
// but cannot be read leaves the box as it was. A relative path is read from
// the data folder, then from `sharedDir` (an installed game's share folder,
// Game::MasterDir), so the shipped pictures show wherever the game was
// started from.
void ShowPicture(QLabel* box, const IniFile& settings, const std::filesystem::path& dataDir,
                 std::string_view monsterName, const std::filesystem::path& sharedDir = {});

// Puts `box` in the middle of `form` across, with its centre at 60 % of the
// form's inner height.
void CenterPicture(const QWidget* form, QWidget* box);

}  // namespace quorvath::ui
