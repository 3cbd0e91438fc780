#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvath {

// The whole file as bytes. Throws DataFileError (naming the file) when it is
// missing or cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// Replaces `path` with `bytes` so that a crash at any moment leaves either the
// old file or the new one, whole: the bytes go to `path`.tmp, which is
// flushed to disk, renamed over `path`, and the folder is synced so the
// rename itself survives. Throws DataFileError on any failure; the old file is
// then untouched and the temporary file removed.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace quorvath
