#pragma once

#include <string>
#include <string_view>

namespace quorvath {

// A text field of the data files. The game works in UTF-8, the files hold
// CP932. Both forms are kept side by side: a field nobody touched is written
// back with exactly the bytes it was read with, even where CP932 has two codes
// for one character (the NEC and IBM rows) and a fresh encode would pick the
// other one.
class DataString {
 public:
  // Longest text a field can store: the length in front of it is 2 bytes.
  static constexpr std::size_t kMaxBytes = 65535;

  DataString() = default;
  // From UTF-8 text. A character CP932 lacks is stored as "？"; names the
  // player types are checked before they get here.
  DataString(std::string_view utf8);  // NOLINT(google-explicit-constructor)
  DataString(const char* utf8) : DataString(std::string_view(utf8)) {}         // NOLINT
  DataString(const std::string& utf8) : DataString(std::string_view(utf8)) {}  // NOLINT

  // From the bytes of a data file, kept as they are.
  static DataString FromCp932(std::string_view bytes);

  const std::string& Utf8() const { return utf8_; }
  const std::string& Cp932() const { return cp932_; }
  bool Empty() const { return utf8_.empty(); }

  operator const std::string&() const { return utf8_; }  // NOLINT(google-explicit-constructor)

  friend bool operator==(const DataString& a, const DataString& b) { return a.utf8_ == b.utf8_; }
  friend bool operator==(const DataString& a, std::string_view b) { return a.utf8_ == b; }
  friend bool operator==(const DataString& a, const char* b) { return a.utf8_ == b; }
  friend bool operator==(const DataString& a, const std::string& b) { return a.utf8_ == b; }

 private:
  std::string utf8_;
  std::string cp932_;
};

}  // namespace quorvath
