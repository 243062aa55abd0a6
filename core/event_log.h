// The event log: one dated line per event, appended to the file named by
// configuration line 7 (or written to standard output when that line is
// empty), and the console echo for the operator at the keyboard.
#pragma once

#include "core/run.h"
#include "core/string255.h"

namespace holva {

void LogEvent(const RunContext& run, const String255& text);
// As LogEvent, but silent whatever fails, and never on standard output:
// for the sysop's line of a fatal stop, when the run is ending anyway.
void TryToLogEvent(const RunContext& run, const String255& text);
void EchoLine(const RunContext& run, const String255& text);
String255 TwoDigits(unsigned value);

}  // namespace holva
