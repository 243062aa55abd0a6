/*
 * Checks ReadNumber against a table of texts, each with its value and failure position.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

namespace holva {
namespace {

TEST(ReadNumber, SkipsLeadingBlanksAndFailsAtTheFirstOtherCharacter) {
  struct Case {
    String255 text;
    int value;
    int failedAt;
  };
  // Failure positions may lie just past the end: three blanks fail at 4. "32768" fails at its
  // fifth digit, the one that leaves the range.
  const Case cases[] = {
      {"12", 12, 0},   {"  7", 7, 0}, {"-3", -3, 0},       {"+4", 4, 0},
      {"7 61", 0, 2},  {"12x", 0, 3}, {"", 0, 1},          {"   ", 0, 4},
      {"-", 0, 2},     {"x", 0, 1},   {"32767", 32767, 0}, {"-32768", -32768, 0},
      {"32768", 0, 5}, {"12 ", 0, 3},
  };
  for (const Case& c : cases) {
    const NumberRead read = ReadNumber(c.text);
    EXPECT_EQ(read.value, c.value) << "'" << c.text.view() << "'";
    EXPECT_EQ(read.failedAt, c.failedAt) << "'" << c.text.view() << "'";
  }
}

}  // namespace
}  // namespace holva
