/*
 * Tells the kinds of call apart by the call sequence and gives the first configuration lines their
 * named settings.
 */
#include "core/run.h"

namespace holva {

bool RunContext::IsInteractive() const {
  const String255& sequence = args.CallSequence();
  return sequence == "0" || sequence == "1" || sequence == "2" || sequence == "3";
}

bool RunContext::EchoesLogToConsole() const {
  return args.CallSequence() == "2" || args.CallSequence() == "3";
}

void RunContext::TakeSettingsFromConfig(const std::vector<std::string>& wholeLines) {
  // Counts lines from 1; a line past the end reads as empty, so with five lines whole(6) is "".
  const auto whole = [&](std::size_t k) { return k <= wholeLines.size() ? wholeLines[k - 1] : ""; };
  settings.ownCallsign = config.Line(1);
  settings.importPath = whole(2);
  settings.passwordFile = whole(3);
  settings.sysopCallsign = config.Line(4);
  settings.initPrefix = whole(5);
  settings.modeFile = whole(6);
  settings.logPath = whole(7);
}

}  // namespace holva
