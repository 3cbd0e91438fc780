#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvath {

// UTF-8 <-> CP932 (the Japanese Windows code page) through glibc's iconv.
// "CP932", never "SHIFT_JIS": the latter maps 0x5C to the yen sign and
// rejects the NEC and IBM extension rows that Windows text uses.

// Encodes UTF-8 to CP932 after NormalizeForCp932. Empty optional when a
// character has no CP932 code (or the input is not valid UTF-8).
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// Decodes CP932 to UTF-8. Bytes that are not valid CP932 become U+FFFD, so
// any file can be shown; DataString keeps the original bytes for writing.
std::string Cp932ToUtf8(std::string_view cp932);

// True when every byte decodes cleanly.
bool IsValidCp932(std::string_view cp932);

// Characters that look alike on screen but that CP932 stores under one code
// only: a typed wave dash, minus sign, double bar and the like are mapped to
// the form that CP932 decodes to, so what the player typed can be stored and
// compares equal to what is read back.
std::string NormalizeForCp932(std::string_view utf8);

// Why a typed name cannot be stored, or nullopt when it can. maxBytes is the
// CP932 byte limit of the field the text is meant for.
std::optional<std::string> Cp932Refusal(std::string_view utf8, std::size_t maxBytes);

}  // namespace quorvath
