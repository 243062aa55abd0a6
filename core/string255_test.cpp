/*
 * Pins String255 at its edges: the cut at 255, positions from 1, and arguments out of range, which
 * are clamped or ignored. In the second test t carries over from step to step, so changing one
 * edit shifts the expectations after it.
 */
#include "core/string255.h"

#include <gtest/gtest.h>

namespace holva {
namespace {

TEST(String255, CutsEveryLongerResultAfter255Characters) {
  const String255 long300 = String255::FromBytes(std::string(300, 'x'));
  EXPECT_EQ(long300.size(), 255);
  String255 s = String255::Repeat('a', 250);
  s += String255::Repeat('b', 10);
  EXPECT_EQ(s.size(), 255);
  // Of the ten b's only five fit, at positions 251 to 255.
  EXPECT_EQ(s.At(255), 'b');
  s.Insert("123", 1);
  EXPECT_EQ(s.size(), 255);
  // The three digits push the last three b's out, and the size stays 255.
  EXPECT_EQ(s.Left(4).view(), "123a");
}

TEST(String255, SubstringInsertDeleteWithPositionsFromOne) {
  const String255 s = "OH2ABC 7 61";
  EXPECT_EQ(s.Substring(1, 6).view(), "OH2ABC");
  // Fourteen columns are asked for, but only four characters remain from position 8.
  EXPECT_EQ(s.Columns(8, 21).view(), "7 61");
  EXPECT_EQ(s.Substring(40, 5).view(), "");
  EXPECT_EQ(s.Substring(0, 3).view(), "OH2");
  EXPECT_EQ(s.Substring(11, 1).view(), "1");  // the last character
  EXPECT_EQ(s.Substring(11, 255).view(), "1");
  EXPECT_EQ(s.Substring(12, 1).view(), "");
  EXPECT_EQ(s.Substring(2, 0).view(), "");
  EXPECT_EQ(s.Substring(2, -3).view(), "");
  EXPECT_EQ(s.Substring(-5, 8).view(), "OH2ABC 7");

  String255 t = "abcdef";
  t.Insert("XY", 3);
  EXPECT_EQ(t.view(), "abXYcdef");
  t.Insert("!", 100);  // past the end appends
  EXPECT_EQ(t.view(), "abXYcdef!");
  t.Insert("<", 10);  // one past the end appends as well
  EXPECT_EQ(t.view(), "abXYcdef!<");
  t.Delete(3, 2);
  EXPECT_EQ(t.view(), "abcdef!<");
  // Only "!<" stands from position 7 on; the rest of the 50 is ignored.
  t.Delete(7, 50);
  EXPECT_EQ(t.view(), "abcdef");
  t.Delete(9, 1);
  EXPECT_EQ(t.view(), "abcdef");
  t.Delete(0, 2);  // no position before the first
  EXPECT_EQ(t.view(), "abcdef");
  t.Delete(2, -1);  // nothing to delete
  EXPECT_EQ(t.view(), "abcdef");
  t.Insert(">", 0);  // a position before the first is the first
  EXPECT_EQ(t.view(), ">abcdef");
  t.Insert("-", -3);
  EXPECT_EQ(t.view(), "->abcdef");
}

TEST(String255, FindAndTheTextBeforeTheFirstBlank) {
  const String255 s = "Securite A 1 2 Securite A";
  EXPECT_EQ(s.Find("Securite A"), 1);
  // The result counts within the substring, which begins with the blank at 11; in s itself the
  // match is at 16.
  EXPECT_EQ(s.Substring(11, 255).Find("Securite A"), 6);
  EXPECT_EQ(s.Find("nothing"), 0);
  EXPECT_EQ(String255("OH2AB  7").TextBeforeFirstBlank().view(), "OH2AB");
  EXPECT_EQ(String255("NOBLANK").TextBeforeFirstBlank().view(), "");
  // A blank in first place leaves nothing before it, the same result as no blank at all.
  EXPECT_EQ(String255(" LEAD").TextBeforeFirstBlank().view(), "");
}

TEST(String255, WithoutTrailingBlanksKeepsEverythingBeforeThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"OH2AB   ", "OH2AB"}, {" a b ", " a b"}, {"", ""}, {" ", ""}, {"   ", ""}, {"x", "x"},
  };
  for (const auto& [text, trimmed] : cases) {
    // FromBytes is needed because the literal constructor runs only while compiling, and text is a
    // run-time pointer.
    EXPECT_EQ(String255::FromBytes(text).WithoutTrailingBlanks().view(), trimmed) << text;
  }
}

}  // namespace
}  // namespace holva
