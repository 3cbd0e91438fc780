#pragma once

#include <vector>

#include "core/ui.h"

namespace quorvath {

// Esc and Backspace: every menu's way back.
inline bool IsBackKey(int key) { return key == 27 || key == 8; }

// A typed letter in upper case; any other key as it is.
inline int UpperKey(int key) { return key >= 'a' && key <= 'z' ? key - ('a' - 'A') : key; }

// A menu line runs by its command letter: the data of the first line whose
// text starts with the typed letter (either case), `backLine` for Esc and
// Backspace, -1 for a key that names no line.
int MenuLineForKey(const std::vector<ListLine>& lines, int key, int backLine);

}  // namespace quorvath
