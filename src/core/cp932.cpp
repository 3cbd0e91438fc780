#include "core/cp932.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <utility>

namespace quorvath {
namespace {

// One iconv descriptor per direction, opened on first use and kept: opening
// one loads a conversion module, far dearer than a conversion.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as possible; returns false at the first byte that cannot
  // be converted, leaving `in` pointing at it.
  bool Run(const char*& in, std::size_t& inLeft, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::array<char, 512> buf{};
    while (inLeft > 0) {
      char* outPtr = buf.data();
      std::size_t outLeft = buf.size();
      char* inPtr = const_cast<char*>(in);
      const std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      in = inPtr;
      out.append(buf.data(), buf.size() - outLeft);
      if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& ToUtf8() {
  thread_local Converter c("UTF-8", "CP932");
  return c;
}

Converter& FromUtf8() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}

bool IsAscii(std::string_view s) {
  for (const char ch : s) {
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  }
  return true;
}

// Look-alikes and the one form of each that CP932 gives back when decoded.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kLookAlikes{{
    {"\u301C", "\uFF5E"},  // wave dash -> full-width tilde
    {"\u2212", "\uFF0D"},  // minus sign -> full-width hyphen-minus
    {"\u2016", "\u2225"},  // double vertical line -> parallel to
    {"\u2014", "\u2015"},  // em dash -> horizontal bar
    {"\u00A2", "\uFFE0"},  // cent
    {"\u00A3", "\uFFE1"},  // pound
    {"\u00AC", "\uFFE2"},  // not sign
    {"\u00A5", "\uFFE5"},  // yen: the full-width one, not 0x5C (a backslash on read)
    {"\u203E", "\uFFE3"},  // overline
    {"\u00A6", "\uFFE4"},  // broken bar
}};

}  // namespace

std::string NormalizeForCp932(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    bool replaced = false;
    for (const auto& [from, to] : kLookAlikes) {
      if (utf8.substr(i, from.size()) == from) {
        out += to;
        i += from.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += utf8[i++];
  }
  return out;
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  const std::string normal = NormalizeForCp932(utf8);
  Converter& conv = FromUtf8();
  if (!conv.Ok()) return std::nullopt;
  const char* in = normal.data();
  std::size_t left = normal.size();
  std::string out;
  out.reserve(normal.size());
  if (!conv.Run(in, left, out)) return std::nullopt;
  return out;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  if (IsAscii(cp932)) return std::string(cp932);
  Converter& conv = ToUtf8();
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  const char* in = cp932.data();
  std::size_t left = cp932.size();
  while (left > 0) {
    if (conv.Ok() && conv.Run(in, left, out)) break;
    // A byte that is not CP932 (or a lead byte cut off at the end): show a
    // replacement mark and go on with the next byte.
    out += "\uFFFD";
    ++in;
    --left;
  }
  return out;
}

bool IsValidCp932(std::string_view cp932) {
  if (IsAscii(cp932)) return true;
  Converter& conv = ToUtf8();
  std::string out;
  const char* in = cp932.data();
  std::size_t left = cp932.size();
  return conv.Ok() && conv.Run(in, left, out);
}

std::optional<std::string> Cp932Refusal(std::string_view utf8, std::size_t maxBytes) {
  const auto bytes = Utf8ToCp932(utf8);
  if (!bytes) return std::string("使えない文字が含まれています");
  if (bytes->size() > maxBytes) {
    return std::string("名前が長すぎます（半角") + std::to_string(maxBytes) + "文字、全角" +
           std::to_string(maxBytes / 2) + "文字まで）";
  }
  return std::nullopt;
}

}  // namespace quorvath
