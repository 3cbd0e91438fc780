#pragma once

// A game folder with the shipped content and a town party of six whose names
// are as long and as awkward as names get.
#include <filesystem>
#include <memory>

#include "core/codec.h"
#include "core/file_io.h"
#include "core/game.h"
#include "game_folder.h"

namespace quorvath::ui {

// Twelve characters, the longest name the roster takes, in the widest
// letters; one name holds what Qt would read as markup or a shortcut.
inline constexpr const char* kAwkwardNames[] = {"ＷＷＷＷＷＷＷＷＷＷＷＷ", "<b>&%s",
                                                "ＭＭＭＭＭＭＭＭＭＭＭＭ", "龍龍龍龍龍龍龍龍龍龍龍龍",
                                                "ＡＢＣ＆ＤＥＦ",           "ワルキュリアの娘ですよ"};

inline void WriteContentGame(const std::filesystem::path& dir) {
  const std::filesystem::path content(QUORVATH_CONTENT_DIR);
  auto player = std::make_unique<PlayerTables>();
  DecodePlayerTables(ReadWholeFile(content / "QEL1.DAT"), *player);
  for (int k = 1; k <= 6; ++k) {
    Character& c = player->Roster[static_cast<std::size_t>(k)];
    c = Character{};
    c.Id = static_cast<Integer>(k);
    c.Name = kAwkwardNames[k - 1];
    c.Level = c.MaxLevel = 999;
    c.Class = static_cast<Integer>(1 << (k - 1));
    c.Alignment = 4;
    c.Race = 1;
    c.Sex = 2;
    c.Age = 99;
    c.HP = c.MaxHP = 9999;
    c.AC = c.BattleAC = -10;
    c.Gold = 999999999;
    c.Exp = 999999999;
    c.Str = c.IQ = c.Piety = c.Vitality = c.Agility = c.Luck = 18;
    c.MazeFloor = -1;
    for (std::size_t slot = 1; slot <= 8; ++slot) c.ItemId[slot] = static_cast<Integer>(slot + 1);
  }
  player->Roster[1].Status = kStatusPoisoned;
  WriteFileAtomically(dir / "QEL1.DAT", EncodePlayerTables(*player));
  std::filesystem::copy_file(content / "QEL2.DAT", dir / "QEL2.DAT");
  WriteSceneMusic(dir);
}

}  // namespace quorvath::ui
