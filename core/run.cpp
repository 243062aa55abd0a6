#include "core/run.h"

namespace holva {

bool RunContext::IsInteractive() const {
  const String255& sequence = Param(2);
  return sequence == "0" || sequence == "1" || sequence == "2" || sequence == "3";
}

bool RunContext::EchoSpeaks() const { return Param(2) == "2" || Param(2) == "3"; }

void RunContext::TakeSettingsFromConfig() {
  settings.ownCallsign = config.Line(1);
  settings.importPath = config.Line(2);
  settings.passwordFile = config.Line(3);
  settings.sysopCallsign = config.Line(4);
  settings.initPrefix = config.Line(5);
  settings.modeFile = config.Line(6);
  settings.logPath = config.Line(7);
}

}  // namespace holva
