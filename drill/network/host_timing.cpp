/*
 * Works out when mail moves on by rounding clock seconds up to whole periods.
 */
#include "drill/network/host_timing.h"

namespace holva::drill {

long NextPeriod(const HostTiming& timing, long seconds) {
  const long period = timing.periodSeconds > 0 ? timing.periodSeconds : 1;
  // With a period of 60, 61 gives 120 but 60 stays 60.
  return (seconds + period - 1) / period * period;
}

long TakenIn(const HostTiming& timing, Writer writer, long end) {
  return writer == Writer::kOperator ? NextPeriod(timing, end) : end;
}

long Arrival(const HostTiming& timing, long takenIn) {
  // Without forwardAfter, mail taken in exactly on a period arrives that same second.
  return timing.forwardAfter ? takenIn + *timing.forwardAfter : NextPeriod(timing, takenIn);
}

}  // namespace holva::drill
