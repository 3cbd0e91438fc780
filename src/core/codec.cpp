/*
 * Converts the player and master tables to and from the fixed byte layout of the data files. Each
 * table type exposes Fields, which hands every field and its name to a visitor. Writer, Reader and
 * MaxSizer are three such visitors, so one field list drives encoding, decoding and the size limit
 * alike. The Encode, Decode and MaxSize functions each walk the tables in the same order, and that
 * order is the file layout: changing one list without the others shifts every later byte. Faults
 * surface as DataFileError carrying the file name and, where known, the offset.
 */
#include "core/codec.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

namespace quorvath {

// The offset goes into the message in decimal, counted from the start of the file; Offset() keeps
// the same number for callers.
DataFileError::DataFileError(std::string file, std::size_t offset, const std::string& what)
    : std::runtime_error(file + " を読み込めません（" + std::to_string(offset) + " バイト目）: " + what),
      file_(std::move(file)),
      offset_(offset) {}

// For faults with no position in the file; offset_ is npos so callers can tell the two kinds
// apart.
DataFileError::DataFileError(std::string file, const std::string& what)
    : std::runtime_error(file + ": " + what), file_(std::move(file)), offset_(std::string::npos) {}

namespace {

// Only Integer and Long are stored as plain numbers; every other field type is treated as a
// DataString or a container, and the visitors below branch on this.
template <class T>
constexpr bool kIsNumber = std::is_same_v<T, Integer> || std::is_same_v<T, Long>;

// Little-endian, whatever the host: the file layout is fixed.
template <class T>
void Store(char* at, T value) {
  // Going through the unsigned type keeps the right shift defined for negative values: a 16-bit -2
  // is written FE FF, and 0x1234 is written 34 12.
  auto u = static_cast<std::make_unsigned_t<T>>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    at[i] = static_cast<char>(u & 0xFF);
    u = static_cast<decltype(u)>(u >> 8);
  }
}

template <class T>
T Load(const char* at) {
  std::make_unsigned_t<T> u = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    // Each byte is widened through unsigned char first so that bytes of 0x80 and up are not
    // sign-extended; bytes 34 12 load as 0x1234, and FE FF become a 16-bit -2 after the final
    // cast.
    u = static_cast<decltype(u)>(
        u | (static_cast<std::make_unsigned_t<T>>(static_cast<unsigned char>(at[i])) << (8 * i)));
  }
  return static_cast<T>(u);
}

// Writes into its own buffer behind a cursor, growing it in large steps, so
// that a number costs a bounds check and a store rather than a call per byte.
class Writer {
 public:
  // `expected` is a first guess at the size; the buffer grows past it when
  // needed.
  explicit Writer(std::size_t expected) { out_.resize(expected); }

  // Called once per field by a record's Fields; the name is unused because the layout holds only
  // values, in order.
  template <class T>
  void operator()(const char* /*name*/, const T& field) {
    if constexpr (kIsNumber<T>) {
      Store(Room(sizeof(T)), field);
      pos_ += sizeof(T);
    } else if constexpr (std::is_same_v<T, DataString>) {
      // A text is its byte length as an Integer, cut to 16 bits, followed by its CP932 bytes; an
      // empty text is just the length 0.
      const std::string& bytes = field.Cp932();
      (*this)("", static_cast<Integer>(static_cast<std::uint16_t>(bytes.size())));
      if (!bytes.empty()) std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
      pos_ += bytes.size();
    } else if constexpr (kIsNumber<typename T::value_type>) {
      using E = typename T::value_type;
      // A whole array of numbers takes one Room call: 100 Long elements reserve 100 * sizeof(Long)
      // bytes at once, and pos_ moves only after the loop.
      char* at = Room(sizeof(E) * field.size());
      for (const E element : field) {
        Store(at, element);
        at += sizeof(E);
      }
      pos_ += sizeof(E) * field.size();
    } else {
      // Arrays of texts or nested arrays recurse element by element.
      for (const auto& element : field) (*this)("", element);
    }
  }

  template <class Rec>
  void Record(const Rec& rec) {
    const_cast<Rec&>(rec).Fields(*this);  // the writer only reads
  }

  // The bytes written, without the room grown but not used.
  std::string Take() {
    // Room may have grown the buffer past pos_; trimming first leaves exactly the encoded bytes.
    out_.resize(pos_);
    return std::move(out_);
  }

 private:
  char* Room(std::size_t n) {
    // Grows to at least double: with 100 bytes held, pos_ 90 and n 20, the buffer becomes 200; an
    // empty buffer asked for 5 becomes 5. The pointer returned is valid only until the next Room
    // call.
    if (out_.size() - pos_ < n) out_.resize(std::max(out_.size() * 2, pos_ + n));
    return out_.data() + pos_;
  }

  std::string out_;
  std::size_t pos_ = 0;
};

class Reader {
 public:
  // Holds views only, so bytes and fileName must outlive the Reader. pos_ never passes
  // bytes_.size(), so each size() - pos_ subtraction stays in range.
  Reader(std::string_view bytes, std::string_view fileName) : bytes_(bytes), file_(fileName) {}

  template <class T>
  void operator()(const char* name, T& field) {
    if constexpr (kIsNumber<T>) {
      // Need throws before any byte is read, so a cut-off number is reported under its field name
      // at the offset where it starts.
      Need(sizeof(T), name);
      field = Load<T>(bytes_.data() + pos_);
      pos_ += sizeof(T);
    } else if constexpr (std::is_same_v<T, DataString>) {
      // The error below reports the offset of the length field, which is where this text begins.
      const std::size_t at = pos_;
      Integer raw = 0;
      (*this)(name, raw);
      const std::size_t len = static_cast<std::uint16_t>(raw);
      // Example: 10 bytes left after the length and a stated length of 12 throws. The length is
      // read as 16-bit unsigned, so a stored -1 means 65535.
      if (bytes_.size() - pos_ < len) {
        throw DataFileError(std::string(file_), at,
                            std::string("文字列 ") + name + " の長さ " + std::to_string(len) +
                                " バイトがファイルの終わりを越えています");
      }
      field = DataString::FromCp932(bytes_.substr(pos_, len));
      pos_ += len;
    } else if constexpr (kIsNumber<typename T::value_type>) {
      using E = typename T::value_type;
      // One check covers the whole array when it fits.
      if (bytes_.size() - pos_ >= sizeof(E) * field.size()) {
        for (E& element : field) {
          element = Load<E>(bytes_.data() + pos_);
          pos_ += sizeof(E);
        }
      } else {
        // Cut off inside the array: element by element, so the fault is
        // reported at the element that does not fit.
        for (E& element : field) (*this)(name, element);
      }
    } else {
      for (auto& element : field) (*this)(name, element);
    }
  }

  template <class Rec>
  void Record(Rec& rec) {
    rec.Fields(*this);
  }

  // Called after the last table. Even one extra byte is refused, and the message gives where the
  // data ended and how many bytes follow.
  void Finish() const {
    if (pos_ != bytes_.size()) {
      throw DataFileError(
          std::string(file_), pos_,
          "データの終わりの後に " + std::to_string(bytes_.size() - pos_) + " バイトの余分なデータがあります");
    }
  }

 private:
  // Subtracting from the size rather than adding to pos_ keeps the check from overflowing for any
  // n.
  void Need(std::size_t n, const char* name) const {
    if (bytes_.size() - pos_ < n) {
      throw DataFileError(std::string(file_), pos_,
                          std::string("ファイルが途中で切れています（") + name + " を読む途中）");
    }
  }

  std::string_view bytes_;
  std::string_view file_;
  std::size_t pos_ = 0;
};

// Counts the bytes of a table set whose every text is as long as its 2-byte
// length allows: no file in the layout can be larger.
class MaxSizer {
 public:
  template <class T>
  void operator()(const char* /*name*/, const T& field) {
    if constexpr (kIsNumber<T>) {
      total_ += sizeof(T);
    } else if constexpr (std::is_same_v<T, DataString>) {
      // Every text is counted at its longest: the length field plus 0xFFFF bytes, the most a
      // 16-bit length can state.
      total_ += sizeof(Integer) + 0xFFFF;
    } else if constexpr (kIsNumber<typename T::value_type>) {
      // Only the array's fixed size counts, never its contents, so default-built tables give the
      // true maximum.
      total_ += sizeof(typename T::value_type) * field.size();
    } else {
      for (const auto& element : field) (*this)("", element);
    }
  }

  template <class Rec>
  void Record(Rec& rec) {
    rec.Fields(*this);
  }

  std::size_t Total() const { return total_; }

 private:
  std::size_t total_ = 0;
};

// Visits each record of a table in index order. Used with Reader and MaxSizer, which take
// non-const records.
template <class Rec, std::size_t N, class Codec>
void Records(Codec& codec, std::array<Rec, N>& table) {
  for (auto& rec : table) codec.Record(rec);
}

// The Encode functions receive const tables, which the generic version cannot take, so Writer gets
// this const overload.
template <class Rec, std::size_t N>
void Records(Writer& w, const std::array<Rec, N>& table) {
  for (const auto& rec : table) w.Record(rec);
}

}  // namespace

std::size_t MaxPlayerFileSize() {
  // Computed on the first call and kept. The tables are built on the heap, and only their shapes
  // are read.
  static const std::size_t size = [] {
    auto t = std::make_unique<PlayerTables>();
    MaxSizer s;
    Records(s, t->Roster);
    Records(s, t->Monsters);
    Records(s, t->Items);
    s("GameVars", t->GameVars);
    return s.Total();
  }();
  return size;
}

std::size_t MaxMasterFileSize() {
  // As for the player file, over the master tables in their file order.
  static const std::size_t size = [] {
    auto t = std::make_unique<MasterTables>();
    MaxSizer s;
    Records(s, t->Spells);
    Records(s, t->ChestTraps);
    s("EncounterTable", t->EncounterTable);
    s("MazeWalls", t->MazeWalls);
    s("MazeDoors", t->MazeDoors);
    s("MazeCellFlags", t->MazeCellFlags);
    return s.Total();
  }();
  return size;
}

std::string EncodePlayerTables(const PlayerTables& t) {
  // A first guess at the output size; Writer grows past it when the texts need more.
  Writer w(51 * 600 + 501 * 200 + 501 * 170 + 204);
  Records(w, t.Roster);
  Records(w, t.Monsters);
  Records(w, t.Items);
  w("GameVars", t.GameVars);
  return w.Take();
}

std::string EncodeMasterTables(const MasterTables& t) {
  // A first guess at the output size, grown past when needed.
  Writer w(61 * 40 + 21 * 30 + 9814 + 3 * 12800);
  Records(w, t.Spells);
  Records(w, t.ChestTraps);
  w("EncounterTable", t.EncounterTable);
  w("MazeWalls", t.MazeWalls);
  w("MazeDoors", t.MazeDoors);
  w("MazeCellFlags", t.MazeCellFlags);
  return w.Take();
}

void DecodePlayerTables(std::string_view bytes, PlayerTables& out, std::string_view fileName) {
  // Read into a fresh copy so that a fault halfway leaves `out` as it was.
  auto fresh = std::make_unique<PlayerTables>();
  Reader r(bytes, fileName);
  Records(r, fresh->Roster);
  Records(r, fresh->Monsters);
  Records(r, fresh->Items);
  r("GameVars", fresh->GameVars);
  // Finish runs before out is touched, so trailing bytes also leave out unchanged.
  r.Finish();
  out = std::move(*fresh);
}

void DecodeMasterTables(std::string_view bytes, MasterTables& out, std::string_view fileName) {
  // As for the player file: filled into a fresh copy, and moved into out only after Finish.
  auto fresh = std::make_unique<MasterTables>();
  Reader r(bytes, fileName);
  Records(r, fresh->Spells);
  Records(r, fresh->ChestTraps);
  r("EncounterTable", fresh->EncounterTable);
  r("MazeWalls", fresh->MazeWalls);
  r("MazeDoors", fresh->MazeDoors);
  r("MazeCellFlags", fresh->MazeCellFlags);
  r.Finish();
  out = std::move(*fresh);
}

}  // namespace quorvath
