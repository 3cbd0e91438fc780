#pragma once

#include <algorithm>
#include <limits>

namespace quorvath {

// A value pushed into the range of T: what does not fit stops at T's
// smallest or largest value instead of wrapping. The data files keep 16- and
// 32-bit numbers, and a purse, a counter or a stat that wrapped would turn a
// rich character poor or a veteran green.
template <class T>
constexpr T Saturate(long long value) {
  return static_cast<T>(
      std::clamp<long long>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// value + add, saturated into T. The sum itself never overflows, whatever
// `add` is.
template <class T>
constexpr T SaturatingAdd(T value, long long add) {
  long long sum = 0;
  if (__builtin_add_overflow(static_cast<long long>(value), add, &sum)) {
    sum = add < 0 ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
  }
  return Saturate<T>(sum);
}

}  // namespace quorvath
