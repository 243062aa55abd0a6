/*
 * Checks ParseRoutingLine against a table of accepted and refused lines, then SentBefore and
 * StampText against one standing stamp. The table pairs each line with its verdict and the exact
 * fields; the second test varies host, date and number around the standing stamp.
 */
#include "alarm/origin_stamp.h"

#include <gtest/gtest.h>

namespace holva {
namespace {

TEST(OriginStamp, RoutingLinesOfTheHosts) {
  struct Case {
    const char* line;
    bool stamped;
    const char* host;
    const char* when;
    long number;
  };
  // In "#:7 113" the bare 113 has neither "#:" nor "@", so the number stays 7. The host "oh3rbb"
  // comes back in capitals.
  const Case cases[] = {
      {"R:261225/0617Z @:OH3RBB.FIN.EU #:113 [Helsinki] $:113_OH3RBB", true, "OH3RBB", "2612250617",
       113},
      {"R:261225/0617Z 113@OH3RBB.FIN.EU [Helsinki] FBB7.00", true, "OH3RBB", "2612250617", 113},
      {"R:261225/0617z #:7 @:oh3rbb", true, "OH3RBB", "2612250617", 7},
      {"R:261225/0617 @:OH3RBB #:113", true, "OH3RBB", "2612250617", 113},
      {"R:261225/0617Z 7@OH3RBB.FIN.EU", true, "OH3RBB", "2612250617", 7},
      {"R:261225/0617Z @:OH3RBB #:", false, "", "", 0},  // an empty number
      {"R:261225/0617Z @:OH3RBB #:123456789", true, "OH3RBB", "2612250617", 123456789},
      {"R:26122x/0617Z @:OH3RBB #:113", false, "", "", 0},
      {"R:261225/0617Z @:OH3RBB #:7 113", true, "OH3RBB", "2612250617", 7},  // a bare number
      {"R:261225X0617Z @:OH3RBB #:113", false, "", "", 0},
      {"R:261225/0617Z @:OH3RBB.FIN.EU [Helsinki]", false, "", "", 0},  // no number
      {"R:261225/0617Z #:113", false, "", "", 0},                       // no host
      {"R:261225/0617Z @:OH3RBB #:1234567890", false, "", "", 0},       // past nine digits
      {"R:261225/0617Z @:OH3RBB #:-3", false, "", "", 0},
      {"R:2612250617 @:OH3RBB #:113", false, "", "", 0},
      {"R:261225/06 @:OH3RBB #:113", false, "", "", 0},
      {"R:261225/0617X @:OH3RBB #:113", false, "", "", 0},
      {"r:261225/0617Z @:OH3RBB #:113", false, "", "", 0},
      {"Securite A 1 2 3 4 5 Securite A", false, "", "", 0},
      {"", false, "", "", 0},
  };
  for (const Case& c : cases) {
    const std::optional<OriginStamp> stamp = ParseRoutingLine(c.line);
    // ASSERT ends the whole test at the first wrong verdict, so the fields below are read only
    // from a stamp that was expected.
    ASSERT_EQ(stamp.has_value(), c.stamped) << c.line;
    if (!stamp) continue;
    EXPECT_EQ(stamp->host, c.host) << c.line;
    EXPECT_EQ(stamp->when, c.when) << c.line;
    EXPECT_EQ(stamp->number, c.number) << c.line;
  }
}

// Older only when both the number and the date say so, and only of the
// same host.
TEST(OriginStamp, SentBeforeOnlyWhenNumberAndDateAgree) {
  const OriginStamp standing{"OH3RBB", "2612250608", 104};
  EXPECT_TRUE(SentBefore({"OH3RBB", "2612250607", 102}, standing));
  // The same minute with a lower number is still older, as the date comparison allows equality.
  EXPECT_TRUE(SentBefore({"OH3RBB", "2612250608", 103}, standing));
  EXPECT_FALSE(SentBefore({"OH3RBB", "2612250608", 104}, standing)) << "the same message";
  // Number 7 is below 104, so it is the date alone, 0609 after 0608, that refuses this one; in the
  // next line it is the number 105.
  EXPECT_FALSE(SentBefore({"OH3RBB", "2612250609", 7}, standing)) << "numbers started again";
  EXPECT_FALSE(SentBefore({"OH3RBB", "2612250500", 105}, standing)) << "the clock went back";
  // Number and date both pass here, so this case rests on the host comparison alone.
  EXPECT_FALSE(SentBefore({"OH4RDD", "2612250607", 102}, standing)) << "another host";
  EXPECT_EQ(StampText(standing), "104 261225/0608");
}

}  // namespace
}  // namespace holva
