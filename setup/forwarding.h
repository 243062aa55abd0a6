// What the host needs to carry HOLVA's messages to and from a neighbour
// station: a forward block in its forward.sys, the neighbour in its
// partner list bbs.sys, and no first-contact questions for a calling BBS
// (askinfo = NO). Text in, text out, so the rules are tested on strings.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace holva::setup {

// How this station's host reaches a neighbour: over the radio (no address:
// the connect line calls the callsign on the port) or over telnet to an
// address "host:port".
struct ForwardPartner {
  std::string callsign;
  std::string address;  // "host:port", empty for the radio
};

// "OH3RBB" or "OH3RBB=127.0.0.1:6302" as the sysop gives it; the address
// is empty when it is not host:port.
ForwardPartner ParsePartner(const std::string& word);
bool HasValidAddress(const std::string& word);

// The forward block for a neighbour: messages routed @ it go out on the
// host's port `portLetter` (A is the first port of port.sys). Over telnet
// the block logs in with this station's callsign followed by "$W", without
// which the neighbour's "Callsign :" prompt never gets its CR.
std::string ForwardBlock(const std::string& ownCallsign, const ForwardPartner& partner,
                         const std::string& portLetter);

// The stations that forward.sys has a block for, or routes through one
// (its "A" and "B" lines), upper case; `included` gets the files that its
// "<" lines include, as written.
std::set<std::string> ForwardedStations(const std::string& forwardSys,
                                        std::vector<std::string>* included = nullptr);

// The stations that the host's forward.sys in `configDirectory` (with its
// trailing '/') has blocks for, those of the files it includes counted too;
// nothing when forward.sys cannot be read.
std::optional<std::set<std::string>> HostForwardedStations(const std::string& configDirectory);

// bbs.sys with the callsign in its first free numbered line, or unchanged
// when it is listed already or no line is free.
std::string WithPartner(const std::string& bbsSys, const std::string& callsign);
bool ListsPartner(const std::string& bbsSys, const std::string& callsign);

// The host's setting that keeps it from asking a calling BBS for a first
// name, which stalls a forward from a neighbour's host at its first call.
inline constexpr const char* kAskInfoLine = "askinfo = NO";

}  // namespace holva::setup
