#pragma once

#include <cstddef>

namespace quorvath {

// A data file compiled into the program: its name (without its folder) and
// its bytes.
struct EmbeddedFile {
  const char* name;
  const unsigned char* bytes;
  std::size_t size;
};

}  // namespace quorvath
