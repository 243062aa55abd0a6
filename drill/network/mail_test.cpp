/*
 * Compares the parsed blocks and the written message file with literal text, control characters
 * included, so that a changed line end or a lost blank shows.
 */
#include "drill/network/mail.h"

#include <gtest/gtest.h>

namespace holva::drill {
namespace {

TEST(ParseImportFile, TakesEveryBlockAndPassesOverWhatLiesBetween) {
  // One input holds the awkward cases: two blanks before "<", CR LF and bare LF, a lowercase
  // "/ex", a stray line between blocks and an "SB" header. The last block lies behind \x1A, so
  // three are expected, not four.
  const std::string import =
      "SP HOLVA @ OH2AB  < OH2RAV\r\nOH2RAV\r\nSecurite C ABCDE Securite C\r\n/EX\r\n"
      "stray line\r\n"
      "SP OH2SYS @ OH2RAV < HOLVA\nHOLVA\nTerve!\nline two\n/ex\n"
      "SB ALL @ WW < X\r\ntitle\r\n/EX\r\n\x1A"
      "SP HOLVA @ AFTER < MARK\r\nX\r\n/EX\r\n";
  const std::vector<MailBlock> blocks = ParseImportFile(import);
  // ASSERT ends the test here, as the indexing below would run past a shorter vector.
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].addressee, "HOLVA");
  EXPECT_EQ(blocks[0].routing, "OH2AB");
  EXPECT_EQ(blocks[0].sender, "OH2RAV");
  EXPECT_EQ(blocks[0].title, "OH2RAV");
  EXPECT_EQ(blocks[0].body, std::vector<std::string>{"Securite C ABCDE Securite C"});
  EXPECT_EQ(MessageType(blocks[0]), 'C');
  EXPECT_EQ(blocks[1].addressee, "OH2SYS");
  EXPECT_EQ(blocks[1].body, (std::vector<std::string>{"Terve!", "line two"}));
  EXPECT_EQ(MessageType(blocks[1]), '?');
  EXPECT_EQ(blocks[2].routing, "WW");
}

// As the Linux host wrote one for HOLVA's server, the routing line of the
// sending host first.
TEST(ReceivedMessageFile, IsWhatTheLinuxHostHandsAServer) {
  // The values follow the order in which MailBlock declares its members.
  MailBlock block{"HOLVA", "OH2AB", "OH2RAV", "OH2RAV", {"QUM Maa x QUM Maa"}, 113, "261225/0617"};
  EXPECT_EQ(ReceivedMessageFile(block),
            "SP HOLVA < OH2RAV\nOH2RAV\nR:261225/0617Z @:OH2RAV #:113 [drill] $:113_OH2RAV\r\n\r\n"
            "From: OH2RAV@OH2RAV\r\nTo  : HOLVA@OH2AB\r\n\r\nQUM Maa x QUM Maa\r\n\n/EX\n");
  EXPECT_EQ(MessageType(block), 'F');
  // The date stays set: the number alone decides whether the "R:" line is written.
  block.number = 0;
  EXPECT_EQ(ReceivedMessageFile(block),
            "SP HOLVA < OH2RAV\nOH2RAV\n\r\nFrom: OH2RAV@OH2RAV\r\nTo  : HOLVA@OH2AB\r\n\r\n"
            "QUM Maa x QUM Maa\r\n\n/EX\n");
}

}  // namespace
}  // namespace holva::drill
