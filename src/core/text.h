#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvath {

// Half-width to full-width: ASCII 0x21..0x7E become U+FF01..U+FF5E, the space
// becomes the ideographic space U+3000, half-width katakana become full-width
// katakana (a following half-width voiced or semi-voiced mark joins its kana:
// "ｶﾞ" -> "ガ"). Everything else passes through. The lists and the party
// panel show their lines through this.
std::string ToFullWidth(std::string_view utf8);

// A number written with full-width digits (and a full-width minus), as the
// messages show numbers: 1234 -> "１２３４", -5 -> "－５".
std::string FullWidthNumber(long long value);

// The column masks of the lists. A mask of '@' (or '#') is a field of that
// many characters; the text is right-aligned in it unless the mask starts with
// '!', which aligns it to the left (the '!' itself takes no column). Other
// characters of the mask are kept as they stand after the field (so
// "! @@@@@" is a field of six columns, left-aligned). Text longer than the
// field is cut to fit (keeping its left end when left-aligned, its right end
// otherwise). Widths count characters, not bytes.
std::string FormatMask(std::string_view text, std::string_view mask);
// The same for a number; "00" style masks pad with zeros: FormatNumberMask(7, "00") = "07".
std::string FormatNumberMask(long long value, std::string_view mask);

// How a typed number is rounded when it has a fraction.
enum class Rounding {
  kTruncate,     // toward zero: 1.9 -> 1
  kHalfToEven,   // banker's rounding: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2
};

// Reads the number at the start of what the player typed, the forgiving way:
// leading spaces are skipped, full-width digits, sign and point count as their
// half-width forms, a leading number is taken and the rest ignored ("12abc" ->
// 12), text with no leading number (and the empty text) reads as 0, a sign is
// allowed, a fraction is rounded as asked, and a value beyond what fits is
// clamped to [min, max] instead of overflowing.
long long ReadTypedNumber(std::string_view typed, Rounding rounding = Rounding::kTruncate,
                          long long min = INT32_MIN, long long max = INT32_MAX);

// Number of characters (code points) in UTF-8 text.
std::size_t CharCount(std::string_view utf8);

}  // namespace quorvath
