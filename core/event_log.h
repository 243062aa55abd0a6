// The event log: one dated line per event, appended to the file named by
// configuration line 7 (or written to standard output when that line is
// empty), and the console echo for the operator at the keyboard.
#pragma once

#include "core/run.h"
#include "core/string255.h"

namespace holva {

// Each line is written as it happens, in one write; the lines of a run are
// made durable together, by CommitEventLog at its end.
void LogEvent(const RunContext& run, const String255& text);
// Syncs and closes the run's event log, if it wrote a line; a sync that
// fails is a fatal stop (the lines stay: they tell what was done).
void CommitEventLog(const RunContext& run);
// As LogEvent, but silent whatever fails, and never on standard output:
// for the sysop's line of a fatal stop, when the run is ending anyway.
void TryToLogEvent(const RunContext& run, const String255& text);
void EchoLine(const RunContext& run, const String255& text);
String255 TwoDigits(unsigned value);

}  // namespace holva
