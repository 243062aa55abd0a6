// What one run of HOLVA knows: the command line, the configuration and
// password tables loaded at its start, and the few flags its steps share.
// Nothing of it outlives the run; what must, lies in files.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/line_table.h"
#include "core/string255.h"

namespace holva {

class OpenEventLog;  // the event log of the run, in core/event_log.cpp

using ConfigTable = LineTable<20>;
using PasswordTable = LineTable<9>;

// Configuration lines 1 to 7 under their roles. The paths are taken whole:
// a path cut at 255 characters would name another file.
struct Settings {
  String255 ownCallsign;     // 1: this station's BBS callsign
  std::string importPath;    // 2: the host's import file
  std::string passwordFile;  // 3: the network's password file
  String255 sysopCallsign;   // 4: to whom notices go
  std::string initPrefix;    // 5: directory prefix of INIT.SRV and its twins
  std::string modeFile;      // 6: HOLVA.MOD
  std::string logPath;       // 7: the event log
};

inline constexpr int kPasswordLogin = 1;
inline constexpr int kPasswordConfirm = 2;
inline constexpr int kPasswordAnswerSource = 3;
inline constexpr int kPasswordCodeIndex = 9;

// What a run changes as it goes, where the rest of its context stays as it
// was loaded: only the event log and the import lock change it.
struct RunState {
  // The host's import lock did not come free within its wait: the rest of
  // the run goes on without waiting for it again.
  bool importLockGivenUp = false;
  // The event log stays open from its first line to the end of the run,
  // which commits it to the disk once.
  std::shared_ptr<OpenEventLog> eventLog;
};

struct RunContext {
  CommandLine args;
  ConfigTable config;
  PasswordTable passwords;
  Settings settings;
  // The steps take the context as it was loaded, read-only; the state is
  // the run's own object beside it, which a copy of the context shares, as
  // it is the same run.
  std::shared_ptr<RunState> state = std::make_shared<RunState>();

  // An operator's dialogue call, as opposed to a server call.
  bool IsInteractive() const;
  // The console echo speaks in command and confirmation calls only.
  bool EchoesLogToConsole() const;
  // From configuration lines 1 to 7, each whole as HOLVA.SYS holds it.
  void TakeSettingsFromConfig(const std::vector<std::string>& wholeLines);
};

}  // namespace holva
