#include "dialogue/commands.h"

#include "alarm/broadcast.h"
#include "alarm/neighbour_offers.h"
#include "core/console.h"
#include "core/dos_text_file.h"
#include "core/event_log.h"
#include "core/fatal.h"
#include "core/filled_text.h"
#include "core/whole_file.h"
#include "dialogue/challenge.h"
#include "dialogue/neighbour_decision.h"
#include "dialogue/texts.h"
#include "mode/import_hold.h"
#include "mode/mode_switch.h"
#include "platform/platform.h"
#include "platform/run_end.h"

namespace holva {

namespace {

void InitialiseNeighbourLists(const RunContext& run) { OfferNewChallengesToAllNeighbours(run); }

void StartLocalAlarm(const RunContext& run) {
  // Only the hold depends on the mode word; SwitchMode is called in either case.
  if (ModeWordAllowsSwitch(run)) HoldImportFile(run);
  SwitchMode(run, ModeTarget::kRescue);
}

void StartRegionalAlarm(const RunContext& run) {
  if (ModeWordAllowsSwitch(run)) HoldImportFile(run);
  // The alarms are written to the import file, so the hold has to come first: held afterwards,
  // they would wait together with the ordinary mail.
  BroadcastAlarm(run, Broadcast::kRegionalAlarm);
  SwitchMode(run, ModeTarget::kRescue);
}

// The regional alarm again, to add neighbours, without a switch here.
void AddNeighboursToAlarm(const RunContext& run) { BroadcastAlarm(run, Broadcast::kRegionalAlarm); }

// IssueChallenge ends the run, so the letter must be on disk before it is called.
[[noreturn]] void StorePendingAndChallenge(const RunContext& run, const String255& letter) {
  WriteWholeFile(kPendingCommandFile, {letter});
  IssueChallenge(run, kPasswordConfirm);
}

void StartCountryWideAlarm(const RunContext& run) { StorePendingAndChallenge(run, "E"); }

void ReturnThisStation(const RunContext& run) {
  if (ModeWordAllowsSwitch(run)) ReleaseImportFile(run);
  SwitchMode(run, ModeTarget::kNormal);
}

void ReturnRegion(const RunContext& run) {
  if (ModeWordAllowsSwitch(run)) ReleaseImportFile(run);
  // The held mail is given back first, so it stands in the import file ahead of the all-clear.
  BroadcastAlarm(run, Broadcast::kRegionalAllClear);
  SwitchMode(run, ModeTarget::kNormal);
}

void ReturnCountry(const RunContext& run) { StorePendingAndChallenge(run, "H"); }

struct MenuCommand {
  char letter;
  void (*action)(const RunContext&);
};

// X has no row, since it runs nothing; RunCommand accepts it separately.
const MenuCommand kMenuCommands[] = {
    {'A', InitialiseNeighbourLists},
    {'B', StartLocalAlarm},
    {'C', StartRegionalAlarm},
    {'D', AddNeighboursToAlarm},
    {'E', StartCountryWideAlarm},
    {'F', ReturnThisStation},
    {'G', ReturnRegion},
    {'H', ReturnCountry},
};

bool IsOneLetterCommand(const String255& word, char upperLetter) {
  return word.size() == 1 && (word.At(1) == upperLetter || word.At(1) == upperLetter - 'A' + 'a');
}

void StartCountryWideAfterConfirmation(const RunContext& run) {
  // The mode word is consulted in the confirming run, so a change of mode since E was given
  // counts.
  if (ModeWordAllowsSwitch(run)) HoldImportFile(run);
  BroadcastAlarm(run, Broadcast::kCountryWideAlarm);
  SwitchMode(run, ModeTarget::kRescue);
}

void EndCountryWideAfterConfirmation(const RunContext& run) {
  if (ModeWordAllowsSwitch(run)) ReleaseImportFile(run);
  BroadcastAlarm(run, Broadcast::kCountryWideAllClear);
  SwitchMode(run, ModeTarget::kNormal);
}

}  // namespace

void ShowMenuAndExit(int status) {
  for (const String255& line : texts::kMenu) ConsoleLine(line.view());
  platform::EndRun(status);
}

bool RunCommand(const RunContext& run) {
  bool accepted = false;
  const String255& word = run.args.TypedWord();
  for (const MenuCommand& command : kMenuCommands) {
    if (!IsOneLetterCommand(word, command.letter)) continue;
    LogEvent(run, Filled(texts::kCommandGiven,
                         {run.args.OperatorCallsign(), String255::Repeat(command.letter, 1)}));
    command.action(run);
    accepted = true;
  }
  const String255& decision = run.args.Decision();
  const bool reject = decision == "NIL";
  const bool accept = decision == "OK";
  if (IsOneLetterCommand(word, 'X')) accepted = true;
  if (reject || accept) DecideOnPendingStation(run, word, accept);
  return accepted;
}

void ConfirmPendingCommand(const RunContext& run) {
  TextReader pending;
  const platform::DosError error = pending.Open(kPendingCommandFile);
  StopIfNotRegularFile(error, kPendingCommandFile);
  if (!error.ok()) return;
  const String255 letter = pending.ReadLine();
  pending.Close();
  // Deleted before the answer is compared: a wrong answer cancels the
  // pending command for good.
  StopOnError(platform::Files().Erase(pending.path()));
  if (!CheckAnswer(run, kPasswordConfirm)) return;
  if (letter == "E") StartCountryWideAfterConfirmation(run);
  if (letter == "H") EndCountryWideAfterConfirmation(run);
}

}  // namespace holva
