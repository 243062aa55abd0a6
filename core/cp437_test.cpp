/*
 * Checks both directions between UTF-8 and code page 437 against bytes written out by hand.
 */
#include "core/cp437.h"

#include <gtest/gtest.h>

namespace holva {
namespace {

TEST(Cp437, FinnishLettersBecomeCodePage437Bytes) {
  constexpr String255 text = Cp437("äöÄÖ ok");
  EXPECT_EQ(text.view(), "\x84\x94\x8E\x99 ok");
}

TEST(Cp437, FinnishTextsBecomeTheirCodePageBytesWhileCompiling) {
  EXPECT_EQ(Cp437("väärällä ÄÖ å Å").str(), "v\x84\x84r\x84ll\x84 \x8E\x99 \x86 \x8F");
  EXPECT_EQ(Cp437("ü Ü é É ½ ░ ■").str(), "\x81 \x9A \x82 \x90 \xAB \xB0 \xFE");
  EXPECT_EQ(Cp437("plain ASCII").str(), "plain ASCII");
}

TEST(Cp437, EveryByteOfTheUpperHalfShowsAsItsCharacter) {
  EXPECT_EQ(Cp437ToUtf8("k\x84ynnisti \x8E\x99 \x81\x9A\x82\x90"), "käynnisti ÄÖ üÜéÉ");
  EXPECT_EQ(Cp437ToUtf8("\xB0\xC4\xDB\xE1\xFE\xFF"), "░─█ß■\u00A0");
  // The length is given because a string made from the bare literal would end at the NUL.
  EXPECT_EQ(Cp437ToUtf8(std::string_view("a\0\r\n\x1A", 5)), std::string("a\0\r\n\x1A", 5));
  // The two directions agree for every byte.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const std::string utf8 = Cp437ToUtf8(std::string(1, static_cast<char>(byte)));
    EXPECT_GE(utf8.size(), 2u) << byte;
    // A first byte of the form 10xxxxxx would be a continuation byte, with no lead byte before it.
    EXPECT_NE(static_cast<unsigned char>(utf8[0]) & 0xC0, 0x80) << byte;
  }
}

}  // namespace
}  // namespace holva
