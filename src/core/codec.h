#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/game.h"

namespace quorvath {

// A data file that cannot be used as it stands. The message is the player's
// to read: it names the file and, where it applies, the byte offset.
class DataFileError : public std::runtime_error {
 public:
  DataFileError(std::string file, std::size_t offset, const std::string& what);
  DataFileError(std::string file, const std::string& what);

  const std::string& File() const { return file_; }
  // Byte offset where reading stopped; npos when the fault has no place.
  std::size_t Offset() const { return offset_; }

 private:
  std::string file_;
  std::size_t offset_;
};

inline constexpr std::string_view kPlayerFileName = "QEL1.DAT";
inline constexpr std::string_view kMasterFileName = "QEL2.DAT";

// The bytes of QEL1.DAT / QEL2.DAT for the given tables, in the fixed layout:
// little-endian, no header, each table's elements in index order, each text
// as a 2-byte byte count and its CP932 bytes.
std::string EncodePlayerTables(const PlayerTables& tables);
std::string EncodeMasterTables(const MasterTables& tables);

// The most bytes a QEL1.DAT / QEL2.DAT can hold (every text at its longest);
// a larger file is not one of ours and is refused before it is read.
std::size_t MaxPlayerFileSize();
std::size_t MaxMasterFileSize();

// Reads a whole file's bytes into `out`. Every length is checked against the
// bytes present, and bytes left over after the last table are refused.
// Throws DataFileError naming `fileName`; `out` is then untouched.
void DecodePlayerTables(std::string_view bytes, PlayerTables& out,
                        std::string_view fileName = kPlayerFileName);
void DecodeMasterTables(std::string_view bytes, MasterTables& out,
                        std::string_view fileName = kMasterFileName);

}  // namespace quorvath
