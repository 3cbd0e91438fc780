#include "core/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/cp932.h"

namespace quorvath {
namespace {

struct TextCase {
  std::string in;
  std::string out;
};

TEST(ToFullWidth, Conversions) {
  const TextCase cases[] = {
      {"", ""},
      {"Lv 12", "Ｌｖ　１２"},
      {"!\"#$%&'()*+,-./", "！＂＃＄％＆＇（）＊＋，－．／"},
      {"09:;<=>?@AZ[\\]^_`az{|}~", "０９：；＜＝＞？＠ＡＺ［＼］＾＿｀ａｚ｛｜｝～"},
      // Every half-width kana and sign, in code order.
      {"｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ",
       "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメ"
       "モヤユヨラリルレロワン゛゜"},
      // Every kana that takes a mark.
      {"ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ",
       "ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ"},
      // Marks that cannot join stay as spacing marks.
      {"ｱﾞｶﾟﾜﾞｦﾞﾝﾟ", "ア゛カ゜ワ゛ヲ゛ン゜"},
      {"ｶﾞﾞ", "ガ゛"},    // one mark per kana
      {"ｶ ﾞ", "カ　゛"},  // only a mark right after the kana joins
      {"ｰﾞ", "ー゛"},     // the long-vowel sign takes no mark
      {"カﾞ", "カ゛"},    // a full-width kana does not join a half-width mark
      {"ｶ゛", "カ゛"},    // nor a half-width kana a full-width one
      // Already full-width, kanji, other scripts and controls pass through.
      {"勇者ＡＢＣ　ガ", "勇者ＡＢＣ　ガ"},
      {"é𠮷😀", "é𠮷😀"},
      {"a\tb\n\x7F", "ａ\tｂ\n\x7F"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToFullWidth(c.in), c.out) << c.in;
}

// What the lists show ends up in a data file or next to names read from
// one: every converted kana has to have a CP932 code.
TEST(ToFullWidth, EveryKanaItMakesHasACp932Code) {
  const std::string allHalf = "｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ";
  ASSERT_EQ(allHalf.size(), 63U * 3);  // U+FF61..U+FF9F, three bytes each
  for (std::size_t i = 0; i < allHalf.size(); i += 3) {
    const std::string half = allHalf.substr(i, 3);
    for (const char* mark : {"", "ﾞ", "ﾟ"}) {
      const std::string out = ToFullWidth(half + mark);
      EXPECT_TRUE(Utf8ToCp932(out).has_value()) << half << mark << " -> " << out;
      EXPECT_EQ(ToFullWidth(out), out) << "not stable: " << out;
    }
  }
}

// Text from a damaged file must come through byte for byte, and a broken
// sequence must not swallow the good characters after it.
TEST(ToFullWidth, InvalidUtf8PassesThrough) {
  const TextCase cases[] = {
      {"\x80", "\x80"},
      {"\xFF\xFE", "\xFF\xFE"},
      {"\xC0\xAF", "\xC0\xAF"},                  // overlong '/'
      {"\xE0\x80\xAF", "\xE0\x80\xAF"},          // overlong '/' again
      {"\xED\xA0\x80", "\xED\xA0\x80"},          // a surrogate
      {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},  // past U+10FFFF
      {"a\x80"
       "b",
       "ａ\x80ｂ"},
      {"\xE3\x81"
       "a",
       "\xE3\x81ａ"},               // cut short, then ASCII
      {"\xE3\x81", "\xE3\x81"},     // cut short at the end
      {"\xEF\xBD", "\xEF\xBD"},     // the start of a half-width kana, cut short
      {"ｶ\xEF\xBE", "カ\xEF\xBE"},  // ... after a kana that could take a mark
  };
  for (const auto& c : cases) EXPECT_EQ(ToFullWidth(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(FullWidthNumber, Values) {
  const struct {
    long long value;
    const char* text;
  } cases[] = {
      {0, "０"},
      {7, "７"},
      {1234, "１２３４"},
      {-5, "－５"},
      {LLONG_MAX, "９２２３３７２０３６８５４７７５８０７"},
      {LLONG_MIN, "－９２２３３７２０３６８５４７７５８０８"},
  };
  for (const auto& c : cases) EXPECT_EQ(FullWidthNumber(c.value), c.text) << c.value;
}

struct MaskCase {
  std::string text;
  std::string mask;
  std::string out;
};

TEST(FormatMask, Layout) {
  const MaskCase cases[] = {
      {"ab", "@@@@", "  ab"},
      {"ab", "!@@@@", "ab  "},
      {"ab", "@@@@ ", "  ab "},
      {"ab", "!@@@@ ", "ab   "},
      {"ab", "! @@@@", " ab  "},  // the space stands before the field
      {"ab", "##", "ab"},         // '#' is a column too
      {"abc", "@@-@@", " a-bc"},  // a literal inside the field keeps its place
      {"abc", "!@@-@@", "ab-c "},
      {"ab", "@!@", "a!b"},  // only a leading '!' sets the direction
      {"", "@@@", "   "},
      {"", "!@@ ", "   "},
      {"abc", "@@@", "abc"},
      // Never cut: the overflow stands next to the field, literals keep their place.
      {"abcdef", "@@@ ", "abcdef "},
      {"abcdef", "!@@@ ", "abcdef "},
      {"abcdef", "x@@@", "xabcdef"},
      {"abcdef", "!x@@@y", "xabcdefy"},
      {"abcde", "@@-@@", "abc-de"},
      {"abcde", "!@@-@@", "ab-cde"},
      // No placeholder at all.
      {"abc", "", "abc"},
      {"abc", "!", "abc"},
      {"abc", "xy", "abcxy"},
      // Columns are characters: multi-byte text and literals count once each.
      {"勇者", "@@@@", "  勇者"},
      {"勇者", "!@@@@", "勇者  "},
      {"ｶﾞ", "@@@", " ｶﾞ"},  // the half-width mark is a character of its own
      {"12", "@@@）", " 12）"},
      {"魔法使い見習いの", "!@@@", "魔法使い見習いの"},
      {"a\x80", "!@@@", "a\x80 "},  // a stray byte is one column and kept
      // The list lines.
      {"ALICE", "!@@@@@@@@@@@@ ", "ALICE" + std::string(12 - 5, ' ') + " "},
      {"G-FIG", "! @@@@@", " G-FIG"},
      {"HUM", "! @@@ ", " HUM "},
      {"G-FIG", "@@@@@@@@@ ", "    G-FIG "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatMask(c.text, c.mask), c.out) << '"' << c.text << "\" in \"" << c.mask << '"';
  }
}

TEST(FormatNumberMask, CharacterAndDigitMasks) {
  const struct {
    long long value;
    std::string mask;
    std::string out;
  } cases[] = {
      // Character masks lay out the decimal text.
      {7, "@@@", "  7"},
      {7, "!@@", "7 "},
      {-12, "@@@@@", "  -12"},
      {12345678, "@@@@@", "12345678"},
      {LLONG_MIN, "@@@", "-9223372036854775808"},
      // Digit masks.
      {7, "00", "07"},
      {0, "00", "00"},
      {-7, "00", "-07"},
      {123, "00", "123"},
      {5, "###", "5"},
      {105, "###", "105"},
      {0, "###", ""},
      {0, "#0", "0"},
      {5, "#00", "05"},
      {5, "0#0", "005"},  // everything right of a '0' shows
      {5, "!00", "05"},   // '!' has no meaning for digits
      {5, "No.00", "No.05"},
      {-5, "No.00", "-No.05"},
      {1234, "0-00", "12-34"},
      {12345, "0-00", "123-45"},
      {LLONG_MIN, "00", "-9223372036854775808"},
      {LLONG_MAX, "0", "9223372036854775807"},
      {42, "", "42"},
      {-42, "pt", "-42pt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumberMask(c.value, c.mask), c.out) << c.value << " in \"" << c.mask << '"';
  }
}

struct TypedCase {
  std::string typed;
  Rounding rounding;
  long long expected;
};

constexpr Rounding kTrunc = Rounding::kTruncate;
constexpr Rounding kEven = Rounding::kHalfToEven;

TEST(ReadTypedNumber, DefaultRange) {
  const TypedCase cases[] = {
      // Forgiving reading.
      {"", kTrunc, 0},
      {"abc", kTrunc, 0},
      {"-", kTrunc, 0},
      {"+", kTrunc, 0},
      {".", kTrunc, 0},
      {"-.", kTrunc, 0},
      {"- 5", kTrunc, 0},
      {"--5", kTrunc, 0},
      {"\xFF"
       "5",
       kTrunc, 0},
      {"42", kTrunc, 42},
      {"  42", kTrunc, 42},
      {"+42", kTrunc, 42},
      {"-42", kTrunc, -42},
      {"007", kTrunc, 7},
      {"12abc", kTrunc, 12},
      {"12 34", kTrunc, 12},
      {"12-3", kTrunc, 12},
      {"1.2.3", kTrunc, 1},
      {"12\xFF", kTrunc, 12},
      {"12.", kTrunc, 12},
      {"0000000000000000000000000001", kTrunc, 1},
      // Full-width forms, as an IME types them.
      {"１２３", kTrunc, 123},
      {"　 　－４２", kTrunc, -42},
      {"＋７ゴールド", kTrunc, 7},
      {"１２．９", kTrunc, 12},
      {"３．５", kEven, 4},
      {"1２3", kTrunc, 123},
      // Truncation goes toward zero.
      {"1.9", kTrunc, 1},
      {"-1.9", kTrunc, -1},
      {".9", kTrunc, 0},
      // Half to even, decided from the digits typed.
      {"0.4", kEven, 0},
      {"0.5", kEven, 0},
      {"0.6", kEven, 1},
      {"1.5", kEven, 2},
      {"2.5", kEven, 2},
      {"2.50000", kEven, 2},
      {"2.5000000001", kEven, 3},
      {"2.4999999999999999999", kEven, 2},
      {"3.5", kEven, 4},
      {"-1.5", kEven, -2},
      {"-2.5", kEven, -2},
      {"-2.51", kEven, -3},
      {"-0.5", kEven, 0},
      {".6", kEven, 1},
      {"-.6", kEven, -1},
      // Out of range, down to numbers no integer type holds.
      {"2147483647", kTrunc, INT32_MAX},
      {"2147483648", kTrunc, INT32_MAX},
      {"-2147483648", kTrunc, INT32_MIN},
      {"-2147483649", kTrunc, INT32_MIN},
      {"2147483647.5", kEven, INT32_MAX},
      {"99999999999999999999999", kTrunc, INT32_MAX},
      {"-99999999999999999999999", kTrunc, INT32_MIN},
      {"99999999999999999999999.5", kEven, INT32_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadTypedNumber(c.typed, c.rounding), c.expected)
        << testing::PrintToString(c.typed) << (c.rounding == kEven ? " half to even" : " truncated");
  }
}

// At the edges of long long the reading must not wrap.
TEST(ReadTypedNumber, FullRangeLimits) {
  const TypedCase cases[] = {
      {"9223372036854775807", kTrunc, LLONG_MAX},    {"9223372036854775808", kTrunc, LLONG_MAX},
      {"9223372036854775807.5", kEven, LLONG_MAX},   {"-9223372036854775808", kTrunc, LLONG_MIN},
      {"-9223372036854775809", kTrunc, LLONG_MIN},   {"-9223372036854775807.5", kEven, LLONG_MIN},
      {"18446744073709551615", kTrunc, LLONG_MAX},   // the largest unsigned value
      {"18446744073709551615.5", kEven, LLONG_MAX},  // ... rounded up
      {"18446744073709551616", kTrunc, LLONG_MAX},   // one more
      {"-18446744073709551615.5", kEven, LLONG_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadTypedNumber(c.typed, c.rounding, LLONG_MIN, LLONG_MAX), c.expected) << c.typed;
  }
}

TEST(ReadTypedNumber, ClampsToTheAskedRange) {
  EXPECT_EQ(ReadTypedNumber("50", kTrunc, 1, 99), 50);
  EXPECT_EQ(ReadTypedNumber("150", kTrunc, 1, 99), 99);
  EXPECT_EQ(ReadTypedNumber("0", kTrunc, 1, 99), 1);
  EXPECT_EQ(ReadTypedNumber("-3", kTrunc, 1, 99), 1);
  EXPECT_EQ(ReadTypedNumber("abc", kTrunc, 1, 99), 1);  // no number reads 0, then clamps
  EXPECT_EQ(ReadTypedNumber("0.5", kEven, 1, 99), 1);
  EXPECT_EQ(ReadTypedNumber("99.5", kEven, 1, 99), 99);
}

TEST(CharCount, CountsCodePoints) {
  const struct {
    std::string text;
    std::size_t count;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"勇者", 2},
      {"ｶﾞ", 2},
      {"é𠮷😀", 3},
      {"\x80\x80", 2},  // stray bytes count one each
      {"\xE3\x81"
       "a",
       3},  // a cut-short sequence does not swallow the 'a'
      {"\xF0\x9F\x98", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(CharCount(c.text), c.count) << testing::PrintToString(c.text);
}

}  // namespace
}  // namespace quorvath
