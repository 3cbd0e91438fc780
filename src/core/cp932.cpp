#include "core/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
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

  // What iconv makes of exactly these bytes, taken as a whole: converted
  // (all of them, output in `out`), cut short (an incomplete character, none
  // taken) or refused (none taken). Anything else is Other.
  enum class Outcome { kConverted, kIncomplete, kRefused, kOther };
  Outcome Probe(const char* bytes, std::size_t size, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::array<char, 16> buf{};
    char* outPtr = buf.data();
    std::size_t outLeft = buf.size();
    char* inPtr = const_cast<char*>(bytes);
    std::size_t inLeft = size;
    const std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
    const int err = errno;
    if (rc != static_cast<std::size_t>(-1) && inLeft == 0) {
      out.assign(buf.data(), buf.size() - outLeft);
      return Outcome::kConverted;
    }
    if (rc == static_cast<std::size_t>(-1) && inLeft == size && outLeft == buf.size()) {
      if (err == EINVAL) return Outcome::kIncomplete;
      if (err == EILSEQ) return Outcome::kRefused;
    }
    return Outcome::kOther;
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

// Decoding CP932 one iconv call per text spends most of its time setting up
// the call: names are a handful of characters each. So each character's
// UTF-8 is asked of iconv once, the first time it turns up, and remembered.
// CP932 has no shift states, so a character decodes the same wherever it
// stands and the remembered answers are exactly what iconv gives for a whole
// text. Anything iconv answers in a way this table does not model sends the
// text down the plain path instead.
class DecodeTable {
 public:
  // Decodes all of `cp932` into `out`, with U+FFFD for each byte that does
  // not start a character, as the plain path does. False, with `out` in an
  // unspecified state, when the text needs the plain path.
  bool Decode(std::string_view cp932, std::string& out) {
    // Characters gather in a small buffer first: appending each one to the
    // string on its own costs more than looking it up.
    static constexpr Entry kReplacement{Kind::kChar, 3, {'\xEF', '\xBF', '\xBD'}};  // U+FFFD
    std::array<char, 256> buf;
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < cp932.size()) {
      const auto lead = static_cast<unsigned char>(cp932[i]);
      const Entry* e = &Single(lead);
      std::size_t taken = 1;
      if (e->kind == Kind::kLead && i + 1 < cp932.size()) {
        e = &Pair(lead, static_cast<unsigned char>(cp932[i + 1]));
        taken = 2;
      }
      if (e->kind == Kind::kLead || e->kind == Kind::kRefused) {
        // A byte that is not CP932, a lead byte with a bad second byte or one
        // cut off at the end of the text: marked, and the next byte tried.
        e = &kReplacement;
        taken = 1;
      } else if (e->kind != Kind::kChar) {
        return false;
      }
      if (buf.size() - used < e->utf8.size()) {
        out.append(buf.data(), used);
        used = 0;
      }
      std::memcpy(buf.data() + used, e->utf8.data(), e->utf8.size());
      used += e->size;
      i += taken;
    }
    out.append(buf.data(), used);
    return true;
  }

 private:
  enum class Kind : std::uint8_t { kUnknown, kChar, kLead, kRefused, kOther };
  struct Entry {
    Kind kind = Kind::kUnknown;
    std::uint8_t size = 0;
    std::array<char, 6> utf8{};
  };
  using Row = std::array<Entry, 256>;

  const Entry& Single(unsigned char b) {
    Entry& e = single_[b];
    if (e.kind == Kind::kUnknown) {
      const char bytes[] = {static_cast<char>(b)};
      e = Learn(bytes, sizeof bytes, Kind::kLead);
    }
    return e;
  }

  const Entry& Pair(unsigned char lead, unsigned char trail) {
    auto& row = pairs_[lead];
    if (!row) row = std::make_unique<Row>();
    Entry& e = (*row)[trail];
    if (e.kind == Kind::kUnknown) {
      const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail)};
      e = Learn(bytes, sizeof bytes, Kind::kOther);
    }
    return e;
  }

  // `incomplete` is what an incomplete answer means here: a lead byte when
  // asking about one byte, something unforeseen when asking about two.
  static Entry Learn(const char* bytes, std::size_t size, Kind incomplete) {
    Entry e;
    e.kind = Kind::kOther;
    Converter& conv = ToUtf8();
    if (!conv.Ok()) {
      e.kind = Kind::kRefused;  // no converter: every byte is marked, as on the plain path
      return e;
    }
    std::string utf8;
    switch (conv.Probe(bytes, size, utf8)) {
      case Converter::Outcome::kConverted:
        if (!utf8.empty() && utf8.size() <= e.utf8.size()) {
          e.kind = Kind::kChar;
          e.size = static_cast<std::uint8_t>(utf8.size());
          std::copy(utf8.begin(), utf8.end(), e.utf8.begin());
        }
        break;
      case Converter::Outcome::kIncomplete: e.kind = incomplete; break;
      case Converter::Outcome::kRefused: e.kind = Kind::kRefused; break;
      case Converter::Outcome::kOther: break;
    }
    return e;
  }

  Row single_{};
  std::array<std::unique_ptr<Row>, 256> pairs_{};
};

DecodeTable& Decoder() {
  thread_local DecodeTable table;
  return table;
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
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  if (Decoder().Decode(cp932, out)) return out;
  out.clear();
  Converter& conv = ToUtf8();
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
