#include "core/control_bytes.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/cp437.h"

namespace holva {
namespace {

TEST(WithControlBytesShown, EveryControlByteBecomesAQuestionMarkAndNothingElseChanges) {
  EXPECT_EQ(WithControlBytesShown(std::string_view("OH2OP\r\n01.01.2026\x1A\t\x7F", 20)),
            "OH2OP??01.01.2026???");
  EXPECT_EQ(WithControlBytesShown(std::string_view("a\0b", 3)), "a?b");
  // Code page 437 letters are characters: 0x84 is ä, 0x8E is Ä.
  const String255 finnish = Cp437("       OH2OP antoi VÄÄRÄN salasanan. äö");
  EXPECT_EQ(WithControlBytesShown(finnish), finnish);
  EXPECT_EQ(WithControlBytesShown(String255("OH2ABC-15 /EX")), String255("OH2ABC-15 /EX"));
}

// Only the appended text is looked at: what stood before it in the line
// keeps its bytes, and nothing is written past the text's end: the zero
// that ends the string stays, for whatever reads it as a C string.
TEST(WithControlBytesShown, AppendingChangesOnlyTheAppendedText) {
  for (const std::string_view text : {"", "ab", "a\rb", "\x7F"}) {
    std::string line("\t1:");
    AppendWithControlBytesShown(line, text);
    EXPECT_EQ(line.substr(0, 3), "\t1:") << text;
    EXPECT_EQ(line.size(), 3 + text.size()) << text;
    EXPECT_EQ(std::strlen(line.c_str()), line.size()) << text;
    EXPECT_EQ(std::strlen(WithControlBytesShown(text).c_str()), text.size()) << text;
  }
}

}  // namespace
}  // namespace holva
