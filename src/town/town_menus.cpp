/*
 * Drives the three town menus: each builds its lines from a table with the index as data, a key
 * maps to a line through MenuLineForKey, and RunTownMenu sends the line to that menu's handler.
 * The castle town opens the other places, the edge of town disbands the party for the training
 * grounds or goes on into the maze, and the star-reading house shows rankings or opens the
 * workshops. Inn, shop, temple and arms fusion need a party; the temple also needs a patient.
 */
#include "town/town_menus.h"

#include "town/artificial_human.h"
#include "town/temple.h"

#include <array>

#include "core/helpers.h"
#include "core/menu_keys.h"
#include "core/party.h"
#include "core/ranking.h"
#include "core/scenes.h"
#include "core/string_table.h"
#include "maze/expedition.h"

namespace quorvath {
namespace {

constexpr std::array<const char*, 6> kCastleTown{
    "K)カ イ ー ナ の 酒 場",     "J)ジ ュ デ ッ カ の 宿 屋",    "T)ト ロ メ ア 商 店",
    "A)ア ン テ ィ ノ ラ 寺 院 ", "I)エ リ ュ シ オ ン 星 占 所", "E)町 外 れ ",
};

constexpr std::array<const char*, 6> kEdgeOfTown{
    "T)訓 練 場", "O)冒 険 の 再 開", "D)洞 窟 へ 潜 る", "F)設 定", "E)ゲ ー ム の 終 了 ", "C)城 へ 戻 る",
};

constexpr std::array<const char*, 12> kStarReading{
    "L)Ｌ Ｖ ラ ン キ ン グ",
    "H)Ｍ Ａ Ｘ 　Ｈ ・ Ｐ ラ ン ク",
    "M)Ｍ ａ ｒ ｋ ｓ ラ ン ク",
    "R)Ｒ ｉ ｐ ラ ン ク",
    "K)ク リ テ ィ カ ル ヒ ッ ト ラ ン ク",
    "I)獲 得 ア イ テ ム ラ ン ク",
    "G)獲 得 ア イ テ ム リ ス ト",
    "D)倒 打 モ ン ス タ ー ラ ン ク",
    "E)倒 打 モ ン ス タ ー リ ス ト",
    "U)武 具 合 体",
    "C)城 に 戻 る",
    "A)人 造 人 間 創 造",
};

// The collection each ranking line of the star-reading house shows.
constexpr std::array<Collection, 9> kRankingLines{
    Collection::kLevel,       Collection::kMaxHP,
    Collection::kMarks,       Collection::kRip,
    Collection::kCriticals,   Collection::kItemsObtained,
    Collection::kItemList,    Collection::kMonstersDefeated,
    Collection::kMonsterList,
};

bool NeedParty(const Game& game, Ui& ui) {
  if (game.PartyCount > 0) return true;
  Say(ui, StringText(1063));
  return false;
}

void CastleTown(Game& game, Ui& ui, int line) {
  switch (line) {
    case 0:  // tavern
      ui.ShowPlace(Place::kTavern);
      ui.PlayScene(kSceneTavern);
      break;
    case 1:  // inn
      if (!NeedParty(game, ui)) return;
      ui.ShowPlace(Place::kInn);
      ui.PlayScene(kSceneInn);
      break;
    case 2:  // shop
      if (!NeedParty(game, ui)) return;
      ui.ShowPlace(Place::kShop);
      ui.PlayScene(kSceneShop);
      break;
    case 3:  // temple
      if (!NeedParty(game, ui)) return;
      // Entering with no patients is refused here, so the temple is not opened with an empty list.
      if (TemplePatients(game).empty()) {
        Say(ui, kTempleEmpty);
        return;
      }
      ui.ShowPlace(Place::kTemple);
      ui.PlayScene(kSceneTemple);
      break;
    case 4:
      ui.ShowPlace(Place::kStarReading);
      ui.PlayScene(kSceneStarReading);
      break;
    case 5:
      ui.ShowPlace(Place::kEdgeOfTown);
      ui.PlayScene(kSceneEdgeOfTown);
      break;
    default: break;
  }
}

void EdgeOfTown(Game& game, Ui& ui, int line) {
  switch (line) {
    case 0:  // training grounds: the party breaks up first
      // The party breaks up: each member's MazeFloor and PartyNo are cleared, then the count and
      // every Party entry are zeroed.
      for (int i = 1; i <= game.PartyCount; ++i) {
        Character& c = game.Member(i);
        c.MazeFloor = 0;
        c.PartyNo = 0;
      }
      game.PartyCount = 0;
      game.Party.fill(0);
      RefreshParty(game, ui);
      ui.PlayScene(kSceneTrainingGrounds);
      ui.ShowPlace(Place::kTrainingGrounds);
      break;
    case 1: ResumeAdventure(game, ui); break;
    case 2: DiveIntoMaze(game, ui); break;
    case 3: ui.ShowSettings(); break;
    case 4: ui.Quit(); break;
    case 5:
      ui.ShowPlace(Place::kCastleTown);
      ui.PlayScene(kSceneCastleTown);
      break;
    default: break;
  }
}

void StarReading(Game& game, Ui& ui, int line) {
  // A line from 0 to 8 indexes kRankingLines directly, so its order must match the menu table.
  if (line >= 0 && line < static_cast<int>(kRankingLines.size())) {
    ShowCollection(game, ui, kRankingLines[static_cast<std::size_t>(line)]);
  } else if (line == 9) {
    if (NeedParty(game, ui)) ui.ShowPlace(Place::kArmsFusion);
  } else if (line == 10) {
    ui.ShowPlace(Place::kCastleTown);
    ui.PlayScene(kSceneCastleTown);
  } else if (line == 11) {
    // The artificial-human place opens only when BeginArtificialHuman returns true.
    if (BeginArtificialHuman(game, ui)) ui.ShowPlace(Place::kArtificialHuman);
  }
}

}  // namespace

std::vector<ListLine> TownMenuLines(const Game& game, TownMenu menu) {
  std::vector<ListLine> lines;
  // The count lets the star-reading table be cut short: 12 lines with the orb, 11 without,
  // dropping the artificial-human entry.
  auto add = [&](const auto& table, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) lines.push_back({table[i], static_cast<int>(i)});
  };
  switch (menu) {
    case TownMenu::kCastleTown: add(kCastleTown, kCastleTown.size()); break;
    case TownMenu::kEdgeOfTown: add(kEdgeOfTown, kEdgeOfTown.size()); break;
    case TownMenu::kStarReading:
      add(kStarReading, PartyCarries(game, kSpiritOrb) ? kStarReading.size() : kStarReading.size() - 1);
      break;
  }
  return lines;
}

const char* TownMenuCaption(TownMenu menu) {
  switch (menu) {
    case TownMenu::kCastleTown: return "dodezi城 城下町";
    case TownMenu::kEdgeOfTown: return "町外れ";
    case TownMenu::kStarReading: return "vidavi 星占所";
  }
  return "";
}

int TownMenuLineForKey(const Game& game, TownMenu menu, int key) {
  const int back = menu == TownMenu::kStarReading ? 10 : 5;  // C)城へ戻る / E)町外れ・城へ
  // Keys are matched against the same list TownMenuLines builds, orb check included.
  return MenuLineForKey(TownMenuLines(game, menu), key, back);
}

void RunTownMenu(Game& game, Ui& ui, TownMenu menu, int line) {
  switch (menu) {
    case TownMenu::kCastleTown: CastleTown(game, ui, line); break;
    case TownMenu::kEdgeOfTown: EdgeOfTown(game, ui, line); break;
    case TownMenu::kStarReading: StarReading(game, ui, line); break;
  }
}

}  // namespace quorvath
