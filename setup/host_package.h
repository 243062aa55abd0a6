// Whether the host BBS is installed. Debian's host package fbb puts its
// configuration directory in /etc/ax25/fbb (its start script fbb writes
// fbb.conf there) and its daemon in /usr/sbin/xfbbd; a build of the host's
// own sources under a prefix puts them in PREFIX/etc/ax25/fbb and
// PREFIX/sbin/xfbbd. Without the daemon no station can run, whatever its
// files say, and every later finding about the host's data would only
// follow from that. A configuration directory elsewhere tells nothing of
// where its host is. Text in, text out, so the rule is tested on strings.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace holva::setup {

// Where the daemon of a host whose configuration directory is
// `configDirectory` (with or without its trailing '/') is installed, the
// host package's place first; nothing for a directory not under etc/ax25/fbb.
std::vector<std::string> HostDaemonsFor(const std::string& configDirectory);

// The host package's daemon when none of HostDaemonsFor(configDirectory)
// stands on the disk; nothing when one does or none is known.
std::optional<std::string> MissingHostDaemon(const std::string& configDirectory);

// The README's section that installs the host, as the tools name it.
inline constexpr const char* kInstallSection = "the README's section \"Install\"";

}  // namespace holva::setup
