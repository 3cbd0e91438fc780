#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvath {

// All the functions here take UTF-8 and count characters (code points), not
// bytes. A byte that does not start a well-formed UTF-8 character counts as
// one character of its own and is passed through as it is: a damaged name
// from an old file is shown as well as it can be, never a crash.

// Half-width to full-width: ASCII 0x21..0x7E become U+FF01..U+FF5E, the space
// becomes the ideographic space U+3000, half-width katakana and their
// punctuation become the full-width forms. A half-width voiced or semi-voiced
// mark right after a half-width kana joins it when the joined kana can be
// stored in a data file ("ｶﾞ" -> "ガ", "ﾊﾟ" -> "パ", "ｳﾞ" -> "ヴ"); a mark that
// cannot join becomes the spacing "゛" / "゜" ("ﾜﾞ" -> "ワ゛": CP932 has no
// ヷ). Everything else, control characters included, passes through. The
// lists and the party panel show their lines through this.
std::string ToFullWidth(std::string_view utf8);

// A number written with full-width digits (and a full-width minus), as the
// messages show numbers: 1234 -> "１２３４", -5 -> "－５".
std::string FullWidthNumber(long long value);

// The column masks of the lists, in the character-placeholder notation:
//
//  - '@' and '#' are placeholders, one column each. The text's characters go
//    into them; a placeholder left over shows a space.
//  - Placeholders fill from the right (the text is right-aligned) unless the
//    mask starts with '!', which fills them from the left. The '!' itself
//    takes no column; a '!' anywhere else is an ordinary character.
//  - Every other character of the mask is shown as it stands, at its place:
//      FormatMask("ab", "@@@@ ")    == "  ab "
//      FormatMask("ab", "!@@@@ ")   == "ab   "
//      FormatMask("ab", "! @@@@")   == " ab  "  (the space is before the field)
//      FormatMask("abc", "@@-@@")   == " a-bc"
//      FormatMask("abc", "!@@-@@")  == "ab-c "
//  - Text longer than the field is never cut. The characters that find no
//    placeholder stand next to the field on the side the fill runs out:
//    before the first placeholder when filling from the right, after the last
//    one when filling from the left (so a trailing separator stays last):
//      FormatMask("abcdef", "@@@ ")  == "abcdef "
//      FormatMask("abcdef", "!@@@ ") == "abcdef "
//      FormatMask("abcdef", "x@@@")  == "xabcdef"
//  - A mask with no placeholder shows the text followed by the mask's other
//    characters; the empty mask shows the text as it is.
std::string FormatMask(std::string_view text, std::string_view mask);

// The same for a number, in one of two kinds of mask:
//
//  - A mask holding a '@' is a character mask: the number's decimal text
//    ("-12" for -12) is laid out by FormatMask.
//      FormatNumberMask(7, "@@@") == "  7",  FormatNumberMask(7, "!@@") == "7 "
//  - Otherwise it is a digit mask: '0' and '#' are digit placeholders filled
//    from the right. A placeholder with no digit left for it shows "0" when
//    it is a '0' or stands right of one, and nothing at all (not a space)
//    when it is a '#' left of every '0': a '0' sets how many digits always
//    show, a '#' only makes room. Zero has no digits of its own, so under
//    '#' alone it shows nothing. A leading '!' means nothing here and is
//    dropped; every other character is shown as it stands. Digits beyond
//    the placeholders stand before the first one, and a minus sign goes
//    first of all. A mask with no placeholder at all shows the decimal text
//    followed by the mask's other characters, as FormatMask does:
//      FormatNumberMask(7, "00")    == "07"
//      FormatNumberMask(-7, "00")   == "-07"
//      FormatNumberMask(123, "00")  == "123"
//      FormatNumberMask(5, "###")   == "5"
//      FormatNumberMask(5, "#00")   == "05"
//      FormatNumberMask(5, "0#0")   == "005"
//      FormatNumberMask(0, "###")   == ""
//      FormatNumberMask(0, "#0")    == "0"
//      FormatNumberMask(-5, "No.00") == "-No.05"
std::string FormatNumberMask(long long value, std::string_view mask);

// How a typed number is rounded when it has a fraction.
enum class Rounding {
  kTruncate,    // toward zero: 1.9 -> 1, -1.9 -> -1
  kHalfToEven,  // banker's rounding: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -1.5 -> -2
};

// Reads the number at the start of what the player typed, the forgiving way:
//  - leading spaces, half-width or ideographic (U+3000), are skipped;
//  - full-width digits, "＋", "－" and "．" count as their half-width forms;
//  - an optional sign, then digits, then optionally "." and more digits (at
//    least one digit on either side of the point);
//  - whatever follows is ignored ("12abc" -> 12), and text with no leading
//    number reads as 0 ("", "abc", "-", "." and "- 5" all read 0);
//  - a fraction is rounded as asked, decided from the typed digits
//    themselves, so "2.5000000001" rounds to 3 and "2.5" to 2;
//  - the result is clamped to [min, max]; a number too long for any integer
//    type clamps too, never overflows.
long long ReadTypedNumber(std::string_view typed, Rounding rounding = Rounding::kTruncate,
                          long long min = INT32_MIN, long long max = INT32_MAX);

// Number of characters (code points) in UTF-8 text; a stray byte counts as one.
std::size_t CharCount(std::string_view utf8);

}  // namespace quorvath
