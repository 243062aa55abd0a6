// Where and when a received message began: the routing line ("R:") that
// the sending station's own host put into it, with its date and the
// host's message number. A host numbers the messages it takes in one after
// another, in the order HOLVA wrote them, so two messages of one station
// can be told apart in the order they were sent, however the hosts between
// handed them on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace holva {

struct OriginStamp {
  std::string host;  // the host's callsign, without its hierarchical route
  std::string when;  // "yymmddhhmm" in the host's clock
  long number = 0;   // the host's message number
};

// A routing line as the hosts write it, "R:261225/0617Z @:OH3RBB.FIN.EU
// #:113 [Helsinki] $:113_OH3RBB" or "R:261225/0617Z 113@OH3RBB.FIN.EU";
// nothing for any other line.
std::optional<OriginStamp> ParseRoutingLine(std::string_view line);

// Whether `earlier` was sent before `later` by the same host: its number
// is lower and its date is not later. A host whose numbers started again
// (a new installation) has later dates, and one whose clock went back
// has higher numbers: neither is taken for the older message.
bool SentBefore(const OriginStamp& earlier, const OriginStamp& later);

// "113 261225/0617", for the event log.
std::string StampText(const OriginStamp& stamp);

}  // namespace holva
