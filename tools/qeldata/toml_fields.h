#pragma once

// Reading and writing record fields as TOML values. Every record type lists
// its fields through Fields(visitor), so one reader and one writer serve the
// roster, the monsters, the items, the spells and the chest traps alike.

#include <toml++/toml.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/records.h"
#include "qeldata/content.h"

namespace quorvath::qeldata {

int LineOf(const toml::node& node);

// Collects the problems of one source file; a prefix such as "item 3: "
// names the record being read.
class Reporter {
 public:
  Reporter(std::string file, std::vector<Problem>& problems) : file_(std::move(file)), problems_(problems) {}

  const std::string& File() const { return file_; }
  void SetPrefix(std::string prefix) { prefix_ = std::move(prefix); }
  void Fail(int line, const std::string& message) { problems_.push_back({file_, line, prefix_ + message}); }
  void Fail(const toml::node& at, const std::string& message) { Fail(LineOf(at), message); }

 private:
  std::string file_;
  std::string prefix_;
  std::vector<Problem>& problems_;
};

// What a node holds, for messages: "a string", "an array", ...
std::string DescribeType(const toml::node& node);

// Each reader leaves `out` untouched and reports when the node does not
// hold a fitting value; `name` is what the message calls the value.
bool ReadValue(const toml::node& node, Integer& out, const std::string& name, Reporter& rep);
bool ReadValue(const toml::node& node, Long& out, const std::string& name, Reporter& rep);
// A text: a plain string, which must be storable in CP932, or the raw bytes
// as { cp932 = "8790" } for bytes a plain string cannot give back.
bool ReadValue(const toml::node& node, DataString& out, const std::string& name, Reporter& rep);

// An element number written as a table key ("10" in { 10 = 5 }).
std::optional<std::size_t> ParseElementNumber(std::string_view key);

// A fixed-length array: either all N values, or a table of element = value
// pairs for the elements that are not zero.
template <class T, std::size_t N>
bool ReadValue(const toml::node& node, std::array<T, N>& out, const std::string& name, Reporter& rep) {
  std::array<T, N> result{};
  bool ok = true;
  if (const toml::array* values = node.as_array()) {
    if (values->size() != N) {
      rep.Fail(node, name + " needs " + std::to_string(N) + " values, not " + std::to_string(values->size()));
      return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
      ok = ReadValue(*values->get(i), result[i], name + "[" + std::to_string(i) + "]", rep) && ok;
    }
  } else if (const toml::table* sparse = node.as_table()) {
    std::array<bool, N> seen{};
    for (auto&& [key, value] : *sparse) {
      const auto element = ParseElementNumber(key.str());
      if (!element || *element >= N) {
        rep.Fail(value, name + ": '" + std::string(key.str()) + "' is not an element number 0.." +
                            std::to_string(N - 1));
        ok = false;
        continue;
      }
      if (seen[*element]) {
        rep.Fail(value, name + ": element " + std::to_string(*element) + " is given twice");
        ok = false;
        continue;
      }
      seen[*element] = true;
      ok = ReadValue(value, result[*element], name + "[" + std::to_string(*element) + "]", rep) && ok;
    }
  } else {
    rep.Fail(node, name + " must be an array of " + std::to_string(N) +
                       " values or a table of element = value pairs, not " + DescribeType(node));
    return false;
  }
  if (ok) out = result;
  return ok;
}

// TOML text for each kind of field value.
std::string ValueText(Integer value);
std::string ValueText(Long value);
std::string ValueText(const DataString& value);

// Arrays up to this length are always written in full; longer ones (the
// spell and resistance tables) as element = value pairs when most of them
// are zero, which is what real content looks like.
inline constexpr std::size_t kAlwaysFullArray = 13;

template <class T, std::size_t N>
std::string ValueText(const std::array<T, N>& values) {
  std::size_t nonZero = 0;
  for (const T& v : values) nonZero += v != 0 ? 1 : 0;
  std::string text;
  if (N > kAlwaysFullArray && nonZero * 2 < N) {
    text = "{ ";
    bool first = true;
    for (std::size_t i = 0; i < N; ++i) {
      if (values[i] == 0) continue;
      if (!first) text += ", ";
      first = false;
      text += std::to_string(i) + " = " + ValueText(values[i]);
    }
    text += " }";
    return text;
  }
  text = "[";
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) text += ", ";
    text += ValueText(values[i]);
  }
  text += "]";
  return text;
}

inline bool IsZero(Integer v) { return v == 0; }
inline bool IsZero(Long v) { return v == 0; }
inline bool IsZero(const DataString& s) { return s.Cp932().empty(); }
template <class T, std::size_t N>
bool IsZero(const std::array<T, N>& values) {
  for (const T& v : values) {
    if (!IsZero(v)) return false;
  }
  return true;
}

// The field names of a record type, in file order.
template <class Rec>
const std::vector<std::string>& FieldNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    Rec rec{};
    rec.Fields([&list](const char* name, auto& /*field*/) { list.emplace_back(name); });
    return list;
  }();
  return names;
}

// A note for a misspelt key: the known name it matches but for case.
std::string SuggestName(std::string_view key, const std::vector<std::string>& known);

// True when every field is zero or empty: such a record is left out of the
// sources, and a record missing from the sources is all zero.
template <class Rec>
bool IsBlank(const Rec& rec) {
  bool blank = true;
  const_cast<Rec&>(rec).Fields([&blank](const char* /*name*/, const auto& field) {  // only reads
    if (!IsZero(field)) blank = false;
  });
  return blank;
}

// Reads the fields of one record from its table; keys other than the
// record's field names and those in `extraKeys` are reported.
template <class Rec>
void ReadRecord(const toml::table& table, Rec& rec, RecordSource& where, Reporter& rep,
                const std::vector<std::string_view>& extraKeys) {
  rec.Fields([&](const char* name, auto& field) {
    const toml::node* node = table.get(name);
    if (node == nullptr) return;
    where.FieldLines[name] = LineOf(*node);
    ReadValue(*node, field, name, rep);
  });
  const auto& known = FieldNames<Rec>();
  for (auto&& [key, value] : table) {
    bool ok = false;
    for (const auto& name : known) ok = ok || key.str() == name;
    for (const auto extra : extraKeys) ok = ok || key.str() == extra;
    if (!ok)
      rep.Fail(value, "unknown field '" + std::string(key.str()) + "'" + SuggestName(key.str(), known));
  }
}

// Appends "Name = value" lines for every field that is not zero or empty.
template <class Rec>
void WriteRecord(const Rec& rec, std::string& out) {
  const_cast<Rec&>(rec).Fields([&out](const char* name, const auto& field) {  // only reads
    if (IsZero(field)) return;
    out += name;
    out += " = ";
    out += ValueText(field);
    out += '\n';
  });
}

}  // namespace quorvath::qeldata
