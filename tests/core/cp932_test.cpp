#include "core/cp932.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data_string.h"

namespace quorvath {
namespace {

TEST(Cp932, JapaneseTextRoundTrips) {
  for (const std::string text : {"勇者アリス、レベル１２。", "ｶﾞﾝﾏ ﾃﾞｨｰﾝ", "Hello\\~", "①Ⅹ㈱∵纊", ""}) {
    const auto bytes = Utf8ToCp932(text);
    ASSERT_TRUE(bytes.has_value()) << text;
    EXPECT_TRUE(IsValidCp932(*bytes)) << text;
    EXPECT_EQ(Cp932ToUtf8(*bytes), text);
  }
  // Known codes, so both directions are not merely wrong in the same way.
  EXPECT_EQ(Utf8ToCp932("あA"),
            "\x82\xA0"
            "A");
  EXPECT_EQ(Utf8ToCp932("ｱ"), "\xB1");
  EXPECT_EQ(Cp932ToUtf8("\x93\xE4\x82\xA0"), "謎あ");
}

TEST(Cp932, FourFullWidthCharactersAreEightBytes) {
  const auto bytes = Utf8ToCp932("勇者見習");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->size(), 8U);
  EXPECT_EQ(Cp932Refusal("勇者見習", 8), std::nullopt);
  EXPECT_EQ(Cp932Refusal("ALICEBOB", 8), std::nullopt);
  EXPECT_EQ(Cp932Refusal("ｱﾘｽﾎﾞﾌﾞ", 8), std::nullopt);  // half-width kana are one byte each
}

// A look-alike the player may type, the form CP932 reads back, and the code
// both are stored under.
struct LookAlike {
  const char* typed;
  const char* canonical;
  const char* bytes;
};

class Cp932LookAlike : public testing::TestWithParam<LookAlike> {};

TEST_P(Cp932LookAlike, BothFormsStoreAsOneCodeAndReadBackCanonical) {
  const LookAlike& c = GetParam();
  EXPECT_EQ(NormalizeForCp932(c.typed), c.canonical);
  EXPECT_EQ(Utf8ToCp932(c.typed), c.bytes);
  EXPECT_EQ(Utf8ToCp932(c.canonical), c.bytes);
  EXPECT_EQ(Cp932ToUtf8(c.bytes), c.canonical);
  // A typed name compares equal to the same name read back from a file.
  const std::string name = std::string("ア") + c.typed + "イ";
  EXPECT_EQ(DataString(name), DataString::FromCp932(*Utf8ToCp932(name)));
}

INSTANTIATE_TEST_SUITE_P(Table, Cp932LookAlike,
                         testing::Values(LookAlike{"〜", "～", "\x81\x60"},  // wave dash
                                         LookAlike{"−", "－", "\x81\x7C"},   // minus sign
                                         LookAlike{"‖", "∥", "\x81\x61"},    // double vertical line
                                         LookAlike{"—", "―", "\x81\x5C"},    // em dash
                                         LookAlike{"¢", "￠", "\x81\x91"}, LookAlike{"£", "￡", "\x81\x92"},
                                         LookAlike{"¬", "￢", "\x81\xCA"},
                                         // Not 0x5C and 0x7E: those read back as '\' and '~'.
                                         LookAlike{"¥", "￥", "\x81\x8F"}, LookAlike{"‾", "￣", "\x81\x50"},
                                         LookAlike{"¦", "￤", "\xFA\x55"}));

TEST(Cp932, CharactersItLacksAreRefused) {
  for (const std::string text : {"😀", "𠮷", "アリス😀", "café", "한", "\xE3\x81"}) {
    EXPECT_EQ(Utf8ToCp932(text), std::nullopt) << text;
    const auto why = Cp932Refusal(text, 100);
    ASSERT_TRUE(why.has_value()) << text;
    EXPECT_FALSE(why->empty());
  }
}

TEST(Cp932, RefusesTooManyBytes) {
  // Nine full-width characters are 18 bytes.
  const auto why = Cp932Refusal("勇者見習いの魔法使", 16);
  ASSERT_TRUE(why.has_value());
  EXPECT_NE(why->find("16"), std::string::npos) << *why;
  EXPECT_NE(why->find("8"), std::string::npos) << *why;
  EXPECT_NE(*why, *Cp932Refusal("😀", 16));  // a different complaint from a bad character
  EXPECT_TRUE(Cp932Refusal("ABCDEFGHIJKLMNOPQ", 16).has_value());
  EXPECT_FALSE(Cp932Refusal("ABCDEFGHIJKLMNOP", 16).has_value());
}

// Characters with two codes (the NEC row 13 / NEC-selected IBM rows and the
// IBM rows): a field read from a file goes back with its own code.
TEST(Cp932, DuplicateCodesKeepTheirBytes) {
  const struct {
    const char* a;
    const char* b;
    const char* utf8;
  } cases[] = {
      {"\x87\x90", "\x81\xE0", "≒"},
      {"\xFA\x40", "\xEE\xEF", "ⅰ"},
      {"\xED\x40", "\xFA\x5C", "纊"},
      {"\x87\x9A", "\x81\xE6", "∵"},
  };
  for (const auto& c : cases) {
    for (const std::string bytes : {c.a, c.b}) {
      const std::string field = "X" + bytes + "\x82\xA0";
      EXPECT_EQ(Cp932ToUtf8(field), std::string("X") + c.utf8 + "あ");
      const DataString s = DataString::FromCp932(field);
      EXPECT_EQ(s.Cp932(), field);
      EXPECT_EQ(s.Utf8(), std::string("X") + c.utf8 + "あ");
    }
    EXPECT_EQ(DataString::FromCp932(c.a), DataString::FromCp932(c.b));
    const std::string fresh = DataString(c.utf8).Cp932();
    EXPECT_TRUE(fresh == c.a || fresh == c.b) << testing::PrintToString(fresh);
  }
}

TEST(Cp932, InvalidBytesDecodeAsReplacementAndAreKept) {
  const struct {
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"\x81", "\uFFFD"},  // a lead byte cut off at the end
      {"A\x81", "A\uFFFD"},
      {"\x80", "\uFFFD"},
      {"\xA0", "\uFFFD"},
      {"\xFD", "\uFFFD"},
      {"\xFF\xFE", "\uFFFD\uFFFD"},
      {"\x81\x20", "\uFFFD "},  // a bad second byte is read again on its own
      {"\x82\xA0\x80\x82\xA2", "あ\uFFFDい"},
      {"\x81\x7F\x81\x40", "\uFFFD\x7F　"},  // 0x81 0x40 is the ideographic space
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp932ToUtf8(c.bytes), c.utf8) << testing::PrintToString(c.bytes);
    EXPECT_FALSE(IsValidCp932(c.bytes)) << testing::PrintToString(c.bytes);
    const DataString s = DataString::FromCp932(c.bytes);
    EXPECT_EQ(s.Cp932(), c.bytes);
    EXPECT_EQ(s.Utf8(), c.utf8);
  }
}

TEST(DataString, LongTextIsCutAtACharacterBoundary) {
  std::string evenKana;
  for (int i = 0; i < 40000; ++i) evenKana += "あ";  // 80000 bytes
  const DataString even(evenKana);
  // 65535 would split a character: one byte less is kept.
  EXPECT_EQ(even.Cp932().size(), 65534U);
  EXPECT_TRUE(IsValidCp932(even.Cp932()));
  EXPECT_EQ(even.Utf8().size(), 32767U * 3);

  const DataString odd("a" + evenKana);  // now the cut falls between characters
  EXPECT_EQ(odd.Cp932().size(), DataString::kMaxBytes);
  EXPECT_TRUE(IsValidCp932(odd.Cp932()));

  EXPECT_EQ(DataString(std::string(DataString::kMaxBytes, 'a')).Cp932().size(), DataString::kMaxBytes);
  EXPECT_EQ(DataString(std::string(DataString::kMaxBytes + 1, 'a')).Cp932().size(), DataString::kMaxBytes);
}

// Each character that cannot be stored becomes one mark; the rest is kept,
// including what follows a broken UTF-8 sequence.
TEST(DataString, CharactersItLacksBecomeMarks) {
  const struct {
    std::string utf8;
    std::string kept;
  } cases[] = {
      {"アリス😀ab", "アリス？ab"},
      {"😀𠮷", "？？"},
      {"\xE3"
       "ab",
       "？ab"},
      {"x\xFF"
       "abc",
       "x？abc"},
      {"\xF0\x9F"
       "あ",
       "？あ"},
      {"\x80\x80"
       "a",
       "？？a"},
  };
  for (const auto& c : cases) {
    const DataString s(c.utf8);
    EXPECT_EQ(s.Utf8(), c.kept) << testing::PrintToString(c.utf8);
    EXPECT_EQ(Cp932ToUtf8(s.Cp932()), s.Utf8());
  }
}

}  // namespace
}  // namespace quorvath
