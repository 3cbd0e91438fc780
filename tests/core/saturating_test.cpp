/*
 * Checks that SaturatingAdd clamps a sum at the bounds of its type and passes an in-range sum
 * unchanged. Long uses the 32-bit range and Integer the 16-bit range.
 */
#include "core/saturating.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/records.h"

namespace quorvath {
namespace {

TEST(SaturatingAdd, StopsAtTheEndsOfEachWidth) {
  EXPECT_EQ(SaturatingAdd<Long>(INT32_MAX - 1, 5), INT32_MAX);
  EXPECT_EQ(SaturatingAdd<Long>(INT32_MIN + 1, -5), INT32_MIN);
  EXPECT_EQ(SaturatingAdd<Integer>(32000, 1000), INT16_MAX);
  EXPECT_EQ(SaturatingAdd<Integer>(-32000, -1000), INT16_MIN);
  EXPECT_EQ(SaturatingAdd<Long>(100, -30), 70);
  // An addend that would overflow the sum itself still saturates.
  EXPECT_EQ(SaturatingAdd<Long>(5, LLONG_MAX), INT32_MAX);
  EXPECT_EQ(SaturatingAdd<Long>(-5, LLONG_MIN), INT32_MIN);
  // Saturate clamps a single wide value, here 2^40, without any addition.
  EXPECT_EQ(Saturate<Integer>(1LL << 40), INT16_MAX);
}

}  // namespace
}  // namespace quorvath
