#include "alarm/code_index.h"

#include "alarm/neighbour_list.h"
#include "alarm/texts.h"
#include "core/console.h"
#include "core/event_log.h"
#include "core/fatal.h"
#include "core/filled_text.h"
#include "core/number_text.h"
#include "platform/dos_error.h"
#include "platform/platform.h"

namespace holva {

namespace {

constexpr int kCodeWordOffset = 3;
constexpr int kCodeWords = 5;

int NextCodeIndex(const String255& line) {
  const std::int16_t n = ReadNumber(line).value;
  const auto sum = static_cast<std::int16_t>(n + 6);  // 16-bit, as always
  int m = sum % kCodeWords;                           // takes the sign of the sum
  return m == 0 ? kCodeWords : m;
}

void ReportMissingPasswordFile(const RunContext& run, const String255& name) {
  if (run.IsInteractive()) {
    ConsoleLine(Filled(texts::kFileMissingShown, {name}).view());
  }
  LogEvent(run, Filled(texts::kPasswordFileMissing, {name}));
}

void ReportCodeIndexLineMissing(const RunContext& run, const String255& name) {
  LogEvent(run, Filled(texts::kCodeIndexLineMissing, {name}));
}

}  // namespace

int CurrentCodeWordLine(const RunContext& run) {
  const NumberRead index = ReadNumber(run.passwords.Line(kPasswordCodeIndex));
  if (index.value < 1 || index.value > kCodeWords) return 0;
  return index.value + kCodeWordOffset;
}

std::optional<String255> CurrentCodeWord(const RunContext& run) {
  const int line = CurrentCodeWordLine(run);
  if (line == 0) return std::nullopt;
  const String255& word = run.passwords.Line(line);
  if (word.size() != kCodeWordLength) return std::nullopt;
  return word;
}

void AdvanceCodeIndex(const RunContext& run) {
  const String255& startValue = run.passwords.Line(kPasswordCodeIndex);
  const std::string& path = run.settings.passwordFile;
  const String255 name = String255::FromBytes(path);
  TextReader passwords;
  const platform::DosError error = passwords.Open(path);
  StopIfNotRegularFile(error, path);
  if (!error.ok()) ReportMissingPasswordFile(run, name);
  TextWriter temporary;
  CreateTemporary(temporary, kPasswordTemporary);
  // Without the password file this read is of a file that is not open, and
  // ends the run by the fatal I/O stop; the password file is not changed.
  if (!passwords.IsOpen()) FatalIoStop(platform::dos::kFileNotOpen);
  for (;;) {
    // A read at the end yields an empty line, which ends the copy when the
    // code index line was empty; any other value that is no longer in the
    // file leaves the file as it is.
    if (passwords.AtEnd() && !startValue.empty()) {
      passwords.Close();
      temporary.Close();
      // The password file stands unchanged; a copy left behind is named by
      // holva-check as a temporary file.
      static_cast<void>(platform::Files().Erase(kPasswordTemporary));
      ReportCodeIndexLineMissing(run, name);
      return;
    }
    const std::string line = passwords.ReadWholeLine();  // copied whole
    if (String255::FromBytes(line) == startValue) break;
    temporary.WriteLine(line);
  }
  temporary.WriteLine(DecimalText(NextCodeIndex(startValue)).view());
  ReplaceFile(path, passwords, temporary);
}

}  // namespace holva
