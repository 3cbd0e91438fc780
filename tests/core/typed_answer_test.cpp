#include "core/typed_answer.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvath {
namespace {

TEST(TypedAnswerTest, FoldsCaseWidthAndKana) {
  struct Case {
    std::string typed;
    std::string folded;
  };
  const Case cases[] = {
      {"abc", "ＡＢＣ"},
      {"ａｂＣ", "ＡＢＣ"},
      {"ｶﾞｽ", "ガス"},
      {"がす", "ガス"},
      {"ガス", "ガス"},
      {"ゝヽ", "ヽヽ"},
      {"a b", "Ａ　Ｂ"},
      {"", ""},
      // A stray byte, and a character cut short, stay as they are.
      {"\xff", "\xff"},
      {"\xe3\x81", "\xe3\x81"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FoldAnswer(c.typed), c.folded) << c.typed;
  }
  EXPECT_TRUE(SameAnswer("くらやみ", "ｸﾗﾔﾐ"));
  EXPECT_FALSE(SameAnswer("くらやみ", "クラヤメ"));
  EXPECT_FALSE(SameAnswer("", "クラヤミ"));
}

}  // namespace
}  // namespace quorvath
