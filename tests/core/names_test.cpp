/*
 * Checks name validation and roster lookup. NameRefusal returns no value for an accepted name and
 * the message to show for a refused one. RosterSlotNamed finds the roster slot whose stored name
 * equals a typed name, comparing the way the data file stores text.
 */
#include "core/names.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvath {
namespace {

// Twelve full-width characters pass and thirteen are refused, so the limit counts characters, not
// bytes. Control characters from C0, DEL and C1, and an emoji, are refused as bad characters. A
// name made only of ASCII or ideographic spaces is refused as blank.
TEST(NameRefusal, RefusesWhatCannotBeANameWithTheReason) {
  constexpr const char* kBadCharacter = "その名前には使えない文字が含まれています";
  constexpr const char* kBlank = "空白だけの名前は付けられません";
  struct Case {
    const char* name;
    const char* refusal;  // nullptr: accepted
  };
  const Case cases[] = {
      {"アリス", nullptr},
      {"ＡＢＣＤＥＦＧＨＩＪＫＬ", nullptr},
      {" ボブ ", nullptr},  // spaces around a name are part of it
      {"A〜B", nullptr},
      {"ＡＢＣＤＥＦＧＨＩＪＫＬＭ", "名前は１２文字までです"},
      {"😀", kBadCharacter},
      {"a\tb", kBadCharacter},
      {"a\nb", kBadCharacter},
      {"a\rb", kBadCharacter},
      {"\x1b[31m", kBadCharacter},
      {"\x01", kBadCharacter},
      {"a\x7f", kBadCharacter},
      {"a\u0085b", kBadCharacter},  // C1 next line
      {" ", kBlank},
      {"   ", kBlank},
      {"\u3000\u3000", kBlank},
      {" \u3000 ", kBlank},
  };
  for (const Case& c : cases) {
    const auto refusal = NameRefusal(c.name);
    if (c.refusal == nullptr) {
      // value_or lets the failure message print the unexpected refusal without touching an empty
      // optional.
      EXPECT_FALSE(refusal.has_value()) << c.name << ": " << refusal.value_or("");
    } else {
      EXPECT_EQ(refusal.value_or("(accepted)"), c.refusal) << c.name;
    }
  }
}

TEST(RosterSlotNamed, ComparesNamesAsTheDataFileStoresThem) {
  auto game = std::make_unique<Game>();
  game->Roster[4].Id = 4;
  game->Roster[4].Name = "A～B";
  game->Roster[7].Id = 7;
  game->Roster[7].Name = "ボブ";
  // The wave dash and the full-width tilde find the same slot, since both are stored with the same
  // bytes.
  EXPECT_EQ(RosterSlotNamed(*game, "A〜B"), 4);
  EXPECT_EQ(RosterSlotNamed(*game, "A～B"), 4);
  EXPECT_EQ(RosterSlotNamed(*game, "ボブ"), 7);
  // Trailing spaces are not trimmed, so "ボブ " matches nobody.
  EXPECT_EQ(RosterSlotNamed(*game, "ボブ "), 0);
  // Neither the blank template nor an unused slot's leftovers are anybody.
  game->Roster[9].Name = "ゴースト";
  // Slot 9 has a name but no Id, so it is skipped like an empty slot.
  EXPECT_EQ(RosterSlotNamed(*game, "ゴースト"), 0);
  EXPECT_EQ(RosterSlotNamed(*game, ""), 0);
}

}  // namespace
}  // namespace quorvath
