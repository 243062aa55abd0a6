// How long the hosts take, on the drill's clock. A host takes its import
// file in, and forwards, once a forward period (M/P-Fwd in port.sys, every
// minute as holva-setup writes it): an operator's message waits for the
// next period, a server's reply is taken in as the server ends, and a host
// that HOLVA restarted takes in what waited as it comes up. A sysop's FW
// forwards at once what the host has taken in; the network test does so a
// few seconds after each change.
#pragma once

#include <optional>

namespace holva::drill {

struct HostTiming {
  long runSeconds = 1;      // a run of HOLVA: well under a second on a real host
  long restartSeconds = 1;  // the host coming up again (0.1 s measured)
  long periodSeconds = 60;  // the forward period, 00/01 in port.sys
  // Forwarded this long after the host took the mail in (a sysop's FW),
  // instead of on the next period.
  std::optional<long> forwardAfter;
};

// HOLVA's own wait between a mode switch's last write and the restart.
inline constexpr long kSecondsBeforeRestart = 10;

// What left a message in the import file.
enum class Writer { kOperator, kServer, kRestart };

// The first of the host's periods at or after `seconds` (the drill's clock
// starts on one).
long NextPeriod(const HostTiming& timing, long seconds);
// When the host takes in what a run left, the run (and its restart) ended
// at `end`.
long TakenIn(const HostTiming& timing, Writer writer, long end);
// When mail that a host took in at `takenIn` reaches the neighbour's HOLVA.
long Arrival(const HostTiming& timing, long takenIn);

}  // namespace holva::drill
