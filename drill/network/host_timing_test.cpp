#include "drill/network/host_timing.h"

#include <gtest/gtest.h>

namespace holva::drill {
namespace {

// A hop as the real hosts make it, forwarding every minute: an operator's
// offer at 10:00:05 waits for the minute to be taken in and forwarded; a
// server's reply at 10:01:02 is taken in at once and leaves at 10:02:00; a
// host that came up at 10:01:14 takes its import file in then. With a
// sysop's FW five seconds after each, the mail leaves then.
TEST(HostTiming, MailWaitsForThePeriodUnlessASysopForwardsAtOnce) {
  const HostTiming minute;
  HostTiming prodded;
  prodded.forwardAfter = 5;
  HostTiming quarter;
  quarter.periodSeconds = 900;
  const struct {
    const HostTiming& timing;
    Writer writer;
    long end, takenIn, arrival;
  } cases[] = {
      {minute, Writer::kOperator, 5, 60, 60},    {minute, Writer::kServer, 62, 62, 120},
      {minute, Writer::kRestart, 74, 74, 120},   {minute, Writer::kOperator, 60, 60, 60},
      {minute, Writer::kServer, 0, 0, 0},        {prodded, Writer::kOperator, 5, 60, 65},
      {prodded, Writer::kServer, 62, 62, 67},    {prodded, Writer::kRestart, 74, 74, 79},
      {quarter, Writer::kOperator, 5, 900, 900}, {quarter, Writer::kServer, 901, 901, 1800},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TakenIn(c.timing, c.writer, c.end), c.takenIn) << c.end;
    EXPECT_EQ(Arrival(c.timing, c.takenIn), c.arrival) << c.end;
  }
}

}  // namespace
}  // namespace holva::drill
