/*
 * Loads a configuration file's lines into a table, or ends the run with a notice when the file is
 * missing.
 */
#include "core/line_table.h"

#include "core/console.h"
#include "core/dos_text_file.h"
#include "core/event_log.h"
#include "core/filled_text.h"
#include "core/texts.h"
#include "platform/run_end.h"

namespace holva {

namespace {

[[noreturn]] void ReportMissingFile(const RunContext& run, const std::string& fileName) {
  const String255 name = String255::FromBytes(fileName);
  ConsoleLine(Filled(texts::kFileMissingShown, {name}).view());
  // Without HOLVA.SYS there is no log to write to.
  if (fileName != "HOLVA.SYS") {
    LogEvent(run, Filled(texts::kFileMissingLogged, {name}));
  }
  platform::EndRun(0);
}

}  // namespace

void ReadLineTable(const RunContext& run, const std::string& fileName, std::span<String255> table,
                   std::vector<std::string>* wholeLines) {
  TextReader file;
  const platform::DosError error = file.Open(fileName);
  // Comes before the missing-file report: a FIFO or device under this name is a fatal stop, not
  // the quiet end with status 0.
  StopIfNotRegularFile(error, fileName);
  if (!error.ok()) ReportMissingFile(run, fileName);
  for (String255& entry : table) entry = String255();
  if (wholeLines) wholeLines->assign(table.size(), std::string());
  std::size_t stored = 0;
  // The body runs before any size is checked, so `table` must have at least one entry.
  do {
    std::string line = file.ReadWholeLine();
    if (line.empty() || line[0] != '#') {
      table[stored] = String255::FromBytes(line);
      // The move may empty `line`, so the table's cut copy is taken first.
      if (wholeLines) (*wholeLines)[stored] = std::move(line);
      ++stored;
    }
  } while (stored < table.size() && !file.AtEnd());
  file.Close();
}

}  // namespace holva
