#include "core/line_table.h"

#include "core/console.h"
#include "core/cp437.h"
#include "core/dos_text_file.h"
#include "core/event_log.h"
#include "platform/run_end.h"

namespace holva {

namespace {

[[noreturn]] void ReportMissingFile(const RunContext& run, const String255& fileName) {
  ConsoleLine((Cp437("Virhe! Tiedosto ") + fileName + Cp437(" ei löydy.")).view());
  // Without HOLVA.SYS there is no log to write to.
  if (!(fileName == "HOLVA.SYS")) {
    LogEvent(run, Cp437("Virhe! Tiedosto ") + fileName + Cp437(" ei löytynyt."));
  }
  platform::EndRun(0);
}

}  // namespace

void ReadLineTable(const RunContext& run, const String255& fileName,
                   std::span<String255> table) {
  TextReader file;
  if (file.Open(fileName.str()) != 0) ReportMissingFile(run, fileName);
  for (String255& entry : table) entry = String255();
  std::size_t stored = 0;
  do {
    const String255 line = file.ReadLine();
    if (!line.StartsWith('#')) table[stored++] = line;
  } while (stored < table.size() && !file.AtEnd());
  file.Close();
}

}  // namespace holva
