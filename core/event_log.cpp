#include "core/event_log.h"

#include <string>

#include "core/console.h"
#include "core/control_bytes.h"
#include "core/dos_text_file.h"
#include "core/fatal.h"
#include "core/owned_file.h"
#include "core/texts.h"
#include "platform/dos_error.h"
#include "platform/platform.h"

namespace holva {

namespace {

std::string DatedLine(const String255& text) {
  const platform::LocalTime now = platform::Now();
  std::string line;
  line += TwoDigits(static_cast<unsigned>(now.day)).view();
  line += '.';
  line += TwoDigits(static_cast<unsigned>(now.month)).view();
  line += '.';
  line += std::to_string(now.year);
  line += ' ';
  line += TwoDigits(static_cast<unsigned>(now.hour)).view();
  line += ':';
  line += TwoDigits(static_cast<unsigned>(now.minute)).view();
  line += "  ";
  // The text whole, even past 255 characters in all; a control byte from
  // a callsign or a received title must not start a line of its own.
  line += WithControlBytesShown(text.view());
  return line;
}

}  // namespace

String255 TwoDigits(unsigned value) {
  String255 text = DecimalText(static_cast<long>(value));
  if (text.size() == 1) text.Insert("0", 1);
  return text;
}

class OpenEventLog {
 public:
  std::string path;
  TextWriter writer;
  bool created = false;  // by this run: its name is not on the disk yet
};

namespace {

// Opened at the run's first line, or again when the run's log is another
// file (tests run several stations in one process).
TextWriter* EventLogOf(const RunContext& run, RunState& state) {
  const std::string& path = run.settings.logPath;
  if (state.eventLog && state.eventLog->path == path) return &state.eventLog->writer;
  CommitEventLog(run);
  auto log = std::make_shared<OpenEventLog>();
  platform::DosError error = log->writer.OpenAppend(path);
  if (error.code() == platform::dos::kPathNotFound) {
    ConsoleLine(texts::kLogPathImpossible.view());
    return nullptr;
  }
  if (error.code() == platform::dos::kFileNotFound) {
    error = log->writer.OpenAppendOrCreate(path);
    log->created = true;
  }
  if (!error.ok()) FatalIoStop(error.code());
  log->path = path;
  state.eventLog = std::move(log);
  return &state.eventLog->writer;
}

}  // namespace

void LogEvent(const RunContext& run, const String255& text) {
  const std::string line = DatedLine(text);
  if (run.settings.logPath.empty()) {
    ConsoleLine(line);
    return;
  }
  TextWriter* log = EventLogOf(run, *run.state);
  if (log == nullptr) return;
  log->WriteBlock(line + "\r\n");
}

void CommitEventLog(const RunContext& run) {
  RunState& state = *run.state;
  if (!state.eventLog) return;
  const std::shared_ptr<OpenEventLog> log = std::move(state.eventLog);
  StopOnError(log->writer.CloseKeepingWhatWasWritten());
  // A new log is on the disk only with its name, or a power cut takes all
  // of it.
  if (log->created) StopOnError(platform::Files().SyncDirectoryOf(log->path));
}

void TryToLogEvent(const RunContext& run, const String255& text) {
  const std::string& path = run.settings.logPath;
  if (path.empty()) return;
  OwnedFile log;
  if (!log.Open(path, platform::OpenMode::kAppendOrCreate).ok()) return;
  const std::string line = DatedLine(text) + "\r\n";
  std::int64_t size = 0;
  const bool sized = platform::Files().Size(log.handle(), &size).ok();
  // The log never stops a run: a line that cannot be synced stays as
  // written, and a failed write is cut back (no half line) as far as the
  // disk lets it. The name is synced too, for a log that this run made and
  // whose commit failed.
  if (platform::Files().Write(log.handle(), line).ok()) {
    static_cast<void>(platform::Files().Sync(log.handle()));
    static_cast<void>(platform::Files().SyncDirectoryOf(path));
  } else if (sized) {
    static_cast<void>(platform::Files().Truncate(log.handle(), size));
  }
  log.CloseQuietly();
}

void EchoLine(const RunContext& run, const String255& text) {
  if (run.EchoesLogToConsole()) ConsoleLine(text.view());
}

}  // namespace holva
