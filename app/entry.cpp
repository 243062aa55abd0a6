#include "app/entry.h"

#include <optional>
#include <string>

#include "app/texts.h"
#include "core/configuration.h"
#include "core/console.h"
#include "core/event_log.h"
#include "core/fatal.h"
#include "core/station_lock.h"
#include "core/version.h"
#include "dialogue/challenge.h"
#include "dialogue/commands.h"
#include "platform/platform.h"
#include "platform/run_end.h"
#include "server/dispatch.h"

namespace holva {

namespace {

constexpr int kUsageStatus = 64;

const char* const kUsageText =
    "usage: holva CALLSIGN SEQUENCE X X WORD [WORD]   (a call of the operator's dialogue)\n"
    "       holva MESSAGE-FILE                      (a server call: a received message)\n"
    "       holva --help | --version\n"
    // holva-check knows a HOLVA program by the start of this line.
    "HOLVA is started by the host BBS, in the directory of HOLVA.SYS: once for every\n"
    "line an operator types (SEQUENCE 0 to 3) and once for every message addressed to\n"
    "HOLVA. See holva(8); holva-check checks a station, holva-drill rehearses one.";

// A word that begins with "--" is never a message path from the host: the
// options of a sysop at the shell.
std::optional<int> AnswerOption(const CommandLine& args) {
  const std::string& word = args.WholeParam(CommandLine::kFirstWord);
  if (args.count() != 1 || word.rfind("--", 0) != 0) return std::nullopt;
  if (word == "--version") {
    platform::WriteConsole("holva " + std::string(kHolvaVersion) + "\n");
  } else if (word == "--help") {
    platform::WriteConsole(std::string(kUsageText) + "\n");
  } else {
    platform::WriteDiagnostic("holva: unknown option " + word);
    platform::WriteDiagnostic(kUsageText);
    return kUsageStatus;
  }
  return 0;
}

bool AsksForBanner(const CommandLine& args) {
  return args.count() == 0 || args.FirstWord() == "?" || args.TypedWord() == "?";
}

bool IsServerCall(const RunContext& run) {
  const String255& first = run.args.FirstWord();
  return !first.empty() && !(first == "?") && run.args.CallSequence().empty();
}

void RunCall(RunContext& run) {
  if (AsksForBanner(run.args)) PrintBanner();
  const StationTurn turn = TakeStationTurn();
  LoadConfiguration(run);
  ReportStationTurn(run, turn);
  if (IsServerCall(run)) DispatchIncomingMessage(run, run.args.MessagePath());
  const String255& sequence = run.args.CallSequence();
  if (sequence == "0" && run.args.TypedWord().empty()) IssueChallenge(run, kPasswordLogin);
  if (sequence == "1" && CheckAnswer(run, kPasswordLogin)) ShowMenuAndExit(1);
  if (sequence == "2" && !RunCommand(run)) ShowMenuAndExit(5);
  if (sequence == "3") ConfirmPendingCommand(run);
}

// A run ends at its last step or where a step ends it with a status (the
// menu shown, a restart); a fatal stop goes on up.
int RunCallToItsEnd(RunContext& run) {
  try {
    RunCall(run);
  } catch (const platform::RunEnded& end) {
    return end.status;
  }
  return 0;
}

// The operator's screen shows only the runtime error line; what failed, and
// why, goes where the sysop looks.
void ReportFatalStop(const RunContext& run, const std::string& report) {
  platform::WriteDiagnostic(report);
  TryToLogEvent(run, String255::FromBytes(report));
}

}  // namespace

void PrintBanner() {
  ConsoleLine("HOLVA " + std::string(kHolvaVersion));
  ConsoleLine(texts::kBannerLine.view());
}

int RunProgram(const CommandLine& args) {
  if (const std::optional<int> status = AnswerOption(args)) return *status;
  RunContext run;
  run.args = args;
  try {
    const int status = RunCallToItsEnd(run);
    CommitEventLog(run);
    return status;
  } catch (const platform::FatalStop& stop) {
    ReportFatalStop(run, stop.report);
    return FatalStopStatus(stop.dosError, run.IsInteractive());
  }
}

}  // namespace holva
