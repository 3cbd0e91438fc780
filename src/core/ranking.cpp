/*
 * Builds the numbered lines and the count label of each star-reading-house list from the roster,
 * item and monster tables, then passes that view to the Ui. Character lists take the used roster
 * slots (for level and criticals, only slots with a level above 0), sort them by one key, highest
 * first, and number them from 1. Item and monster rankings take every entry counted at least once.
 * The catalogue lists and every count label use only the catalogue runs that start at index 2.
 * Game is only read.
 */
#include "core/ranking.h"

#include <algorithm>
#include <vector>

#include "core/helpers.h"
#include "core/string_table.h"
#include "core/text.h"

namespace quorvath {
namespace {

// index is the position in the source table. key is the sort value, widened so that Long and
// Integer fields sort alike.
struct Entry {
  int index;
  long long key;
};

// Sorts a copy of the keys, highest first.
std::vector<Entry> Ranked(std::vector<Entry> entries) {
  // The sort is stable and entries arrive in index order, so ties keep table order. Two characters
  // with 5 marks in slots 3 and 7 rank slot 3 first.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.key > b.key; });
  return entries;
}

std::string CharacterLine(const Game& game, int rank, const Entry& e) {
  const Character& c = game.Roster[static_cast<std::size_t>(e.index)];
  return ToFullWidth(std::to_string(rank) + ":" + FormatMask(c.Name.Utf8(), "!@@@@@@@@@@@@@@@  ") +
                     FormatMask(ClassAbbrev(c.Alignment, c.Class), "@@@@@@@@@ ") +
                     FormatNumberMask(e.key, "@@@@@@"));
}

std::string ThingLine(std::string_view name, std::string_view kind, long long count) {
  return ToFullWidth(FormatMask(name, "!@@@@@@@@@@@@@@@@@ ") + FormatMask(kind, "!@@@@@@@@@ ") +
                     FormatNumberMask(count, "@@@@@@"));
}

// The catalogue: entries from 2 up to the first whose number is below 1.
std::vector<int> ItemCatalogue(const Game& game) {
  std::vector<int> list;
  for (int i = 2; i < kItemCount && game.Items[static_cast<std::size_t>(i)].Code >= 1; ++i) {
    if (game.Items[static_cast<std::size_t>(i)].Kind != 11) list.push_back(i);
  }
  return list;
}

// Uses the same stop rule on MonsterNo, with no kind filter.
std::vector<int> MonsterCatalogue(const Game& game) {
  std::vector<int> list;
  for (int i = 2; i < kMonsterCount && game.Monsters[static_cast<std::size_t>(i)].MonsterNo >= 1; ++i) {
    list.push_back(i);
  }
  return list;
}

// The remainder is total minus got: 120 in the catalogue with 45 obtained shows 75 left.
std::string CountText(bool items, int total, int got) {
  std::string text = items ? "今までに獲得したアイテムの数　" : "今までに倒したモンスターの数　";
  text += "全" + FullWidthNumber(total) + (items ? "種中  " : "種中") + FullWidthNumber(got) +
          (items ? "種ＧＥＴ   　　　残り" : "種倒打 　　　  残り") + FullWidthNumber(total - got);
  return text;
}

}  // namespace

RankingView CollectionView(const Game& game, Collection type) {
  RankingView view;
  const auto& roster = game.Roster;
  // key picks the ranked field. needLevel switches the filter from a used slot (Id > 0) to Level >
  // 0. Slot 0 is never read.
  auto characters = [&](auto key, bool needLevel) {
    std::vector<Entry> entries;
    for (int k = 1; k < kRosterSize; ++k) {
      const Character& c = roster[static_cast<std::size_t>(k)];
      if (needLevel ? c.Level > 0 : c.Id > 0) entries.push_back({k, static_cast<long long>(key(c))});
    }
    int rank = 0;
    // rank grows by one per line, so tied keys still get different numbers.
    for (const Entry& e : Ranked(std::move(entries))) view.lines.push_back(CharacterLine(game, ++rank, e));
  };
  const std::vector<int> items = ItemCatalogue(game);
  const std::vector<int> monsters = MonsterCatalogue(game);
  // Counts only catalogue entries, so an obtained item outside the catalogue adds nothing.
  auto itemsGot = [&] {
    return static_cast<int>(std::count_if(items.begin(), items.end(), [&](int i) {
      return game.Items[static_cast<std::size_t>(i)].Obtained >= 1;
    }));
  };
  auto monstersGot = [&] {
    return static_cast<int>(std::count_if(monsters.begin(), monsters.end(), [&](int i) {
      return game.Monsters[static_cast<std::size_t>(i)].Defeated >= 1;
    }));
  };
  switch (type) {
    case Collection::kMarks: characters([](const Character& c) { return c.Marks; }, false); break;
    case Collection::kRip: characters([](const Character& c) { return c.Rip; }, false); break;
    case Collection::kLevel: characters([](const Character& c) { return c.Level; }, true); break;
    case Collection::kMaxHP: characters([](const Character& c) { return c.MaxHP; }, false); break;
    case Collection::kCriticals: characters([](const Character& c) { return c.Criticals; }, true); break;
    case Collection::kItemsObtained: {
      std::vector<Entry> entries;
      for (int i = 0; i < kItemCount; ++i) {
        if (game.Items[static_cast<std::size_t>(i)].Obtained >= 1) {
          entries.push_back({i, game.Items[static_cast<std::size_t>(i)].Obtained});
        }
      }
      for (const Entry& e : Ranked(std::move(entries))) {
        const Item& item = game.Items[static_cast<std::size_t>(e.index)];
        view.lines.push_back(ThingLine(item.Name.Utf8(), KindWord(item.Kind), e.key));
      }
      view.countText = CountText(true, static_cast<int>(items.size()), itemsGot());
      break;
    }
    case Collection::kMonstersDefeated: {
      std::vector<Entry> entries;
      for (int i = 0; i < kMonsterCount; ++i) {
        if (game.Monsters[static_cast<std::size_t>(i)].Defeated >= 1) {
          entries.push_back({i, game.Monsters[static_cast<std::size_t>(i)].Defeated});
        }
      }
      for (const Entry& e : Ranked(std::move(entries))) {
        view.lines.push_back(
            ThingLine(game.Monsters[static_cast<std::size_t>(e.index)].Name.Utf8(), "", e.key));
      }
      view.countText = CountText(false, static_cast<int>(monsters.size()), monstersGot());
      break;
    }
    // Every catalogue entry keeps its line in order. One never obtained shows string 3024 in full
    // width instead of its name and count.
    case Collection::kItemList:
      for (const int i : items) {
        const Item& item = game.Items[static_cast<std::size_t>(i)];
        view.lines.push_back(item.Obtained >= 1
                                 ? ThingLine(item.Name.Utf8(), KindWord(item.Kind), item.Obtained)
                                 : ToFullWidth(StringText(3024)));
      }
      view.countText = CountText(true, static_cast<int>(items.size()), itemsGot());
      break;
    case Collection::kMonsterList:
      for (const int i : monsters) {
        const Monster& m = game.Monsters[static_cast<std::size_t>(i)];
        view.lines.push_back(m.Defeated >= 1 ? ThingLine(m.Name.Utf8(), "", m.Defeated)
                                             : ToFullWidth(StringText(3024)));
      }
      view.countText = CountText(false, static_cast<int>(monsters.size()), monstersGot());
      break;
  }
  return view;
}

void ShowCollection(const Game& game, Ui& ui, Collection type) { ui.ShowRanking(CollectionView(game, type)); }

}  // namespace quorvath
