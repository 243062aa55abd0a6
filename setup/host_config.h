// The host's configuration file (its fbb.conf: "key = value" lines and "#"
// comments) and the two that HOLVA exchanges at a mode switch, INIT.SRV
// and INIT.RAV. Text in, text out, so the rules are tested on strings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/case_names.h"

namespace holva::setup {

struct HostConfig {
  std::vector<std::string> lines;  // as the file holds them, without line ends
  // The value of the first "key = value" line of that key.
  std::optional<std::string> Value(const std::string& key) const;
};

HostConfig ParseHostConfig(const std::string& text);

// The callsign without its hierarchical route: "OH2RAA.FIN.EU" -> "OH2RAA".
std::string BareCallsign(const std::string& hostCallsign);

struct ModeSettings {
  std::string dataDirectory;   // with its trailing '/'
  std::string holvaDirectory;  // pg and sdir: the host starts HOLVA there
  std::string comment;         // which mode, for the sysop
};

// The host's configuration for one mode: data, pg and sdir set, askinfo
// off (a neighbour's host that calls for the first time is not asked for a
// first name, which would stall its forward), HOLVA's server line added, and the data directory's
// bare path as the fifth line that is not a comment (the host passes over a line without "=", the
// mode switch reads it to find DIRMES.SYS).
std::string ModeConfiguration(const HostConfig& host, const ModeSettings& mode);

// A path of the host's configuration longer than the host takes: the host
// (fbb 7.0.11, measured) dies at its start with "*** buffer overflow
// detected ***" or cuts the path and misses its directory, and a station
// whose rescue configuration has one is left without a host at the switch.
struct PathTooLong {
  std::string key;
  std::size_t length = 0;
  std::size_t longest = 0;  // the longest value of that key the host takes
};
std::vector<PathTooLong> PathsTooLongForTheHost(const HostConfig& config);

// The host makes its missing data files at its start, as at its first
// start on a new tree, and there dies with "*** buffer overflow detected
// ***" (fbb 7.0.11, measured) when the data directory's path, counted with
// its trailing '/' (the host adds one where the value has none), is longer
// than this: sat/satel.dat sets it (statis.dat let it start up to 49);
// with its data files in place it starts on one of up to 80.
inline constexpr std::size_t kLongestDataPathMadeAtStart = 46;
// The data directory's path as the host counts it, with its trailing '/';
// nothing without a data line.
std::optional<std::size_t> DataPathLength(const HostConfig& config);

// A path of the host's configuration that does not depend on the host's
// working directory: one from the root, or on Windows from a drive's root
// ("C:\fbb", "C:/fbb") or a share; "C:fbb" is the working directory's on
// drive C.
bool IsAbsoluteHostPath(const std::string& path,
                        platform::PathStyle style = platform::kNativePathStyle);

inline constexpr const char* kServerLine = "server = HOLVA holva Rescue network server";

}  // namespace holva::setup
