/*
 * Carries out one call of the host BBS: takes the station's turn, loads settings and passwords,
 * then branches on the parameters. A first parameter other than "?" with no second is an incoming
 * message; otherwise the second picks the step: 0 challenge, 1 answer, 2 command, 3 confirmation.
 * Early ends arrive in RunProgram as RunEnded and become the exit status.
 */
#include "core/entry.h"

#include "core/console.h"
#include "core/cp437.h"
#include "core/event_log.h"
#include "core/fatal.h"
#include "core/line_table.h"
#include "core/station_lock.h"
#include "dialogue/challenge.h"
#include "dialogue/commands.h"
#include "platform/platform.h"
#include "platform/run_end.h"
#include "server/dispatch.h"

namespace holva {

namespace {

constexpr String255 kMenu[] = {
    "",
    "A  :   Alustaa naapurilistat ",
    Cp437("B  :   Käynnistää paikallisen hälytyksen"),
    Cp437("C  :   Käynnistää alueellisen hälytyksen"),
    Cp437("D  :   Lisää naapurit hälytykseen"),
    Cp437("E  :   Käynnistää maan kattavan hälytyksen"),
    "F  :   Palauttaa boksin normaalitilaan",
    "G  :   Palauttaa Alueen boksit normaalitilaan",
    "H  :   Palauttaa Maan verkon normaalitilaan",
    "",
    Cp437("X  :   Keskeyttää HOLVAin ja palauttaa BBS tilaan"),
    "",
    "",
    "Komento?",
};

bool AsksForBanner(const CommandLine& args) {
  return args.count() == 0 || args.Param(1) == "?" || args.Param(5) == "?";
}

bool IsServerCall(const RunContext& run) {
  return !run.Param(1).empty() && !(run.Param(1) == "?") && run.Param(2).empty();
}

void RunCall(RunContext& run) {
  if (AsksForBanner(run.args)) PrintBanner();
  // The turn is taken before HOLVA.SYS is read, but reported only once the run has its settings.
  const StationTurn turn = TakeStationTurn();
  LoadConfiguration(run);
  ReportStationTurn(run, turn);
  // The second parameter is empty here, so no branch below matches if the dispatch returns.
  if (IsServerCall(run)) DispatchIncomingMessage(run, run.args.WholeParam(1), run.senderBuffer);
  const String255& sequence = run.Param(2);
  if (sequence == "0" && run.Param(5).empty()) IssueChallenge(run, kPasswordLogin);
  if (sequence == "1") {
    run.answerCorrect = CheckAnswer(run, kPasswordLogin);
    if (run.answerCorrect) ShowMenuAndExit(1);
  }
  if (sequence == "2") {
    run.commandAccepted = RunCommand(run);
    if (!run.commandAccepted) ShowMenuAndExit(5);
  }
  if (sequence == "3") ConfirmPendingCommand(run);
}

// The operator's screen shows only the runtime error line; what failed, and
// why, goes where the sysop looks.
void ReportFatalStop(const RunContext& run, const std::string& report) {
  platform::WriteDiagnostic(report);
  // LogEvent could itself reach the fatal stop, here outside RunProgram's try; TryToLogEvent
  // returns instead.
  TryToLogEvent(run, String255::FromBytes(report));
}

}  // namespace

void PrintBanner() {
  ConsoleLine("HOLVA 1.0");
  ConsoleLine(Cp437("Pelastustoimen hälytysverkko pakettiradioasemien välille.").view());
}

[[noreturn]] void ShowMenuAndExit(int status) {
  for (const String255& line : kMenu) ConsoleLine(line.view());
  platform::EndRun(status);
}

void LoadConfiguration(RunContext& run) {
  std::vector<std::string> wholeLines;
  // HOLVA.SYS must come first, as it names the password file; wholeLines is there for paths longer
  // than 255 characters.
  ReadLineTable(run, "HOLVA.SYS", run.config.entries(), &wholeLines);
  run.TakeSettingsFromConfig(wholeLines);
  ReadLineTable(run, run.settings.passwordFile, run.passwords.entries());
}

int RunProgram(const CommandLine& args) {
  // Declared outside the try so that the handler can still log with the run's settings.
  RunContext run;
  run.args = args;
  try {
    RunCall(run);
  } catch (const platform::RunEnded& end) {
    if (!end.fatalStop) return end.status;
    ReportFatalStop(run, end.report);
    return FatalStopStatus(end.status, run.IsInteractive());
  }
  return 0;
}

}  // namespace holva
