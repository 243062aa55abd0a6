// holva-setup --undo: the host gets back what holva-setup took of it. Its
// own files come back from the NAME.orig copies that --edit-host kept, the
// links holva-setup made into the station are removed, and the station
// directory itself is left with everything HOLVA wrote (the settings, the
// network's password file, the event log), for the sysop to remove or keep.
#pragma once

#include <string>
#include <vector>

#include "setup/station_setup.h"

namespace holva::setup {

struct UndoRequest {
  std::string hostConfig;  // the host's fbb.conf, as holva-setup was given it
  std::string station;     // the station directory, absolute
};

SetupResult UndoStation(const UndoRequest& request);

// The host's files that holva-setup --edit-host changes, each kept as
// NAME.orig in the host's configuration directory before its first edit.
inline constexpr const char* kEditedHostFiles[] = {"reject.sys", "forward.sys", "bbs.sys",
                                                   "port.sys"};

// The lines of passwd.sys that let an address in without a host password
// ("127.0.0.1 +"), with their line numbers: holva-setup only advises them.
std::vector<std::string> AddressLines(const std::string& passwdSys);

}  // namespace holva::setup
