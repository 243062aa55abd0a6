#include "mode/mode_switch.h"

#include <optional>
#include <span>

#include "core/control_bytes.h"
#include "core/dos_text_file.h"
#include "core/event_log.h"
#include "core/fatal.h"
#include "core/filled_text.h"
#include "core/line_table.h"
#include "core/whole_file.h"
#include "mode/directory_header.h"
#include "mode/restart.h"
#include "mode/texts.h"
#include "platform/platform.h"
#include "platform/run_end.h"

namespace holva {

namespace {

// How one direction of the switch exchanges the host's files: INIT.SRV is
// set aside under one name and the twin of the mode being entered takes its
// place.
struct Direction {
  String255 enteredExtension;   // the twin that becomes INIT.SRV
  String255 setAsideExtension;  // the name INIT.SRV is given
  bool readInUseFirst;
  String255 modeWord;
};

const Direction kEnterRescue{"RAV", "$$$", true, "RAVA"};
const Direction kReturnToNormal{"$$$", "RAV", false, "HAM"};

std::string InitName(const RunContext& run, const String255& extension) {
  return run.settings.initPrefix + "INIT." + extension.str();
}

// The fifth counted line of a host initialisation file: the directory of
// that configuration's message directory file.
String255 MessageDirectoryPrefix(const RunContext& run, const String255& extension) {
  LineTable<5> table;
  ReadLineTable(run, InitName(run, extension), table.entries());
  return table.Line(5);
}

void ReportRenameFailure(const RunContext& run, const String255& from, const String255& to) {
  const String255 name = String255::FromBytes(InitName(run, from));
  EchoLine(run, Filled(texts::kRenameFailedShown, {name, to}));
  LogEvent(run, Filled(texts::kRenameFailed, {name}));
  LogEvent(run, Filled(texts::kRenameFailedGoingOn, {to}));
}

bool Rename(const RunContext& run, const String255& from, const String255& to) {
  return platform::Files().Rename(InitName(run, from), InitName(run, to)).ok();
}

void RenameInitFile(const RunContext& run, const String255& from, const String255& to) {
  if (Rename(run, from, to)) return;
  ReportRenameFailure(run, from, to);
  platform::EndRun(0);
}

// The second rename failed: INIT.SRV is given its old name back first, so
// the host can still start in its old mode.
void RenameIntoPlaceOrUndo(const RunContext& run, const Direction& direction) {
  if (Rename(run, direction.enteredExtension, "SRV")) return;
  Rename(run, direction.setAsideExtension, "SRV");
  ReportRenameFailure(run, direction.enteredExtension, "SRV");
  platform::EndRun(0);
}

[[noreturn]] void FinishSwitch(const RunContext& run, const String255& modeWord) {
  WriteWholeFile(run.settings.modeFile, {modeWord});
  LogEvent(run, Filled(texts::kSwitched, {modeWord}));
  FlushCachesAndRestart(run);
}

[[noreturn]] void CarryOut(const RunContext& run, const Direction& direction) {
  // Both files are read before anything changes: a missing one stops the
  // switch with the host's files as they were.
  String255 inUse, entered;
  if (direction.readInUseFirst) {
    inUse = MessageDirectoryPrefix(run, "SRV");
    entered = MessageDirectoryPrefix(run, direction.enteredExtension);
  } else {
    entered = MessageDirectoryPrefix(run, direction.enteredExtension);
    inUse = MessageDirectoryPrefix(run, "SRV");
  }
  CopyDirectoryHeader(inUse, entered);
  RenameInitFile(run, "SRV", direction.setAsideExtension);
  RenameIntoPlaceOrUndo(run, direction);
  // The exchanged files are on the disk before the mode file says so: after
  // a power cut a mode file ahead of them would have the next alarm find the
  // station in rescue mode already, and do nothing.
  StopOnError(platform::Files().SyncDirectoryOf(InitName(run, "SRV")));
  FinishSwitch(run, direction.modeWord);
}

void EnterRescueMode(const RunContext& run) { CarryOut(run, kEnterRescue); }
void ReturnToNormalMode(const RunContext& run) { CarryOut(run, kReturnToNormal); }

void AlreadyInRescueMode(const RunContext& run) {
  LogEvent(run, texts::kAlreadyInRescueMode);
  EchoLine(run, texts::kAlreadyInRescueModeShown);
}

void NotInRescueMode(const RunContext& run) {
  LogEvent(run, texts::kNotInRescueMode);
  EchoLine(run, texts::kNotInRescueModeShown);
}

// The target and the mode word the mode file holds; the word is compared
// exactly, so any other word (in lower case, with a blank) does nothing.
struct SwitchRule {
  ModeTarget target;
  String255 modeWord;
  void (*action)(const RunContext&);
};

const SwitchRule kSwitchRules[] = {
    {ModeTarget::kRescue, "HAM", EnterRescueMode},
    {ModeTarget::kRescue, "RAVA", AlreadyInRescueMode},
    {ModeTarget::kNormal, "RAVA", ReturnToNormalMode},
    {ModeTarget::kNormal, "HAM", NotInRescueMode},
};

// A word that no rule names: nothing is switched, and the sysop learns why.
void UnknownModeWord(const RunContext& run, const String255& modeWord) {
  const String255 text = Filled(texts::kUnknownModeWord, {WithControlBytesShown(modeWord)});
  LogEvent(run, text);
  EchoLine(run, text);
}

std::optional<String255> ReadModeWord(const RunContext& run) {
  TextReader modeFile;
  const platform::DosError error = modeFile.Open(run.settings.modeFile);
  StopIfNotRegularFile(error, run.settings.modeFile);
  if (!error.ok()) return std::nullopt;
  const String255 modeWord = modeFile.ReadLine();
  modeFile.Close();
  return modeWord;
}

}  // namespace

bool ModeWordAllowsSwitch(const RunContext& run) {
  const std::optional<String255> word = ReadModeWord(run);
  return !word || *word == "HAM" || *word == "RAVA";
}

void SwitchMode(const RunContext& run, ModeTarget target) {
  const std::optional<String255> modeWord = ReadModeWord(run);
  if (!modeWord) {
    LogEvent(run, texts::kModeFileMissing);
    EchoLine(run, texts::kModeFileMissingShown);
    return;
  }
  for (const SwitchRule& rule : kSwitchRules) {
    if (rule.target == target && rule.modeWord == *modeWord) {
      rule.action(run);
      return;
    }
  }
  UnknownModeWord(run, *modeWord);
}

}  // namespace holva
