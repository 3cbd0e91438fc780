/*
 * Checks the ranking and collection views built by CollectionView. Character rankings sort a copy
 * highest first and leave the live roster in place. The item and monster lists add a count line of
 * how many kinds were obtained or defeated. Lines are compared in full-width text, so ASCII names
 * and numbers go through ToFullWidth first.
 */
#include "core/ranking.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/string_table.h"
#include "core/text.h"

namespace quorvath {
namespace {

// Add fills roster slot k with a name, marks and level, the fields the rankings sort on.
class RankingTest : public ::testing::Test {
 protected:
  Character& Add(int k, const char* name, Long marks, Long level) {
    Character& c = game_->Roster[k];
    c.Id = k;
    c.Name = name;
    c.Marks = marks;
    c.Level = level;
    return c;
  }
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
};

TEST_F(RankingTest, CharactersRankHighestFirstAndTheRosterStaysPut) {
  Add(1, "alpha", 5, 3);
  Add(2, "beta", 50, 0);
  Add(4, "gamma", 20, 9);
  const RankingView marks = CollectionView(*game_, Collection::kMarks);
  ASSERT_EQ(marks.lines.size(), 3U);
  // Marks 50, 20 and 5 rank beta first and alpha third. rfind at position 0 checks that each line
  // begins with "rank:name".
  EXPECT_EQ(marks.lines[0].rfind(ToFullWidth("1:beta"), 0), 0U) << marks.lines[0];
  EXPECT_NE(marks.lines[0].find(ToFullWidth("50")), std::string::npos);
  EXPECT_EQ(marks.lines[2].rfind(ToFullWidth("3:alpha"), 0), 0U) << marks.lines[2];
  EXPECT_TRUE(marks.countText.empty());
  // Slot 2 still holds beta, so the sort works on a copy.
  EXPECT_EQ(game_->Roster[2].Name, "beta") << "the live table is not sorted";

  // The level ranking lists only characters of level 1 or more.
  const RankingView levels = CollectionView(*game_, Collection::kLevel);
  // Beta has level 0 and is left out, leaving gamma (9) above alpha (3).
  ASSERT_EQ(levels.lines.size(), 2U);
  EXPECT_EQ(levels.lines[0].rfind(ToFullWidth("1:gamma"), 0), 0U);
}

// The catalogue reads items until the first Code of 0, so item 7 is never reached even though it
// was obtained. Event item 3, of kind 11, is left out.
TEST_F(RankingTest, ItemCatalogueStopsAtTheFirstUnusedCodeAndHidesEventItems) {
  for (int i = 1; i <= 6; ++i) {
    Item& item = game_->Items[i];
    item.Code = static_cast<Integer>(i);
    item.Kind = 1;
    item.Name = "item" + std::to_string(i);
  }
  game_->Items[3].Kind = 11;  // an event item: not in the catalogue
  game_->Items[4].Obtained = 2;
  game_->Items[6].Code = 0;  // the catalogue ends here
  game_->Items[7].Code = 7;  // never reached
  game_->Items[7].Obtained = 1;
  const RankingView list = CollectionView(*game_, Collection::kItemList);
  ASSERT_EQ(list.lines.size(), 3U);  // items 2, 4, 5
  EXPECT_EQ(list.lines[0], ToFullWidth(StringText(3024)));
  EXPECT_NE(list.lines[1].find(ToFullWidth("item4")), std::string::npos);
  EXPECT_NE(list.lines[1].find("武器"), std::string::npos);
  // The count line reports three kinds in the catalogue, one of them (item 4) obtained, and two
  // still to find.
  EXPECT_EQ(list.countText, "今までに獲得したアイテムの数　全３種中  １種ＧＥＴ   　　　残り２");

  const RankingView ranked = CollectionView(*game_, Collection::kItemsObtained);
  ASSERT_EQ(ranked.lines.size(), 2U);
  EXPECT_NE(ranked.lines[0].find(ToFullWidth("item4")), std::string::npos);
}

TEST_F(RankingTest, MonsterListCountsDefeats) {
  for (int i = 1; i <= 3; ++i) {
    game_->Monsters[i].MonsterNo = i;
    game_->Monsters[i].Name = "m" + std::to_string(i);
  }
  game_->Monsters[3].Defeated = 4;
  const RankingView list = CollectionView(*game_, Collection::kMonsterList);
  ASSERT_EQ(list.lines.size(), 2U);
  EXPECT_EQ(list.lines[0], ToFullWidth(StringText(3024)));
  // Monster 3's four defeats count as one kind defeated.
  EXPECT_EQ(list.countText, "今までに倒したモンスターの数　全２種中１種倒打 　　　  残り１");
}

}  // namespace
}  // namespace quorvath
