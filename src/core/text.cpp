#include "core/text.h"
// PLACEHOLDER: being written.
namespace quorvath {
std::string ToFullWidth(std::string_view utf8) { return std::string(utf8); }
std::string FullWidthNumber(long long value) { return std::to_string(value); }
std::string FormatMask(std::string_view text, std::string_view) { return std::string(text); }
std::string FormatNumberMask(long long value, std::string_view) { return std::to_string(value); }
long long ReadTypedNumber(std::string_view, Rounding, long long, long long) { return 0; }
std::size_t CharCount(std::string_view utf8) { return utf8.size(); }
}  // namespace quorvath
