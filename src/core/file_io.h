#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvath {

// More than any text file the game or its tools read; a data file passes
// its own, exact limit.
inline constexpr std::size_t kMaxReadSize = std::size_t{256} << 20;

// The whole file as bytes. Throws DataFileError (naming the file) when it is
// missing or cannot be read, when it is not a regular file (a FIFO, a
// folder, a device: refused without waiting on it), or when it is larger
// than `maxSize` bytes (refused before any memory is taken for it).
std::string ReadWholeFile(const std::filesystem::path& path, std::size_t maxSize = kMaxReadSize);

// Replaces `path` with `bytes` so that a crash at any moment leaves either the
// old file or the new one, whole: the bytes go to `path`.tmp, which is
// flushed to disk, renamed over `path`, and the folder is synced so the
// rename itself survives. When `path` is a symbolic link (a save kept in a
// synced folder), all of this happens beside the file it finally points to,
// and the link stays a link. Throws DataFileError on any failure; the old
// file is then untouched and the temporary file removed.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace quorvath
