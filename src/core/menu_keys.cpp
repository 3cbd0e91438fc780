/*
 * Turns a key press into menu line data, with back keys first and then matching on each line's
 * leading byte.
 */
#include "core/menu_keys.h"

namespace quorvath {

int MenuLineForKey(const std::vector<ListLine>& lines, int key, int backLine) {
  if (IsBackKey(key)) return backLine;
  key = UpperKey(key);
  for (const ListLine& line : lines) {
    if (!line.text.empty() && static_cast<unsigned char>(line.text[0]) == key) return line.data;
  }
  return -1;
}

}  // namespace quorvath
