/*
 * Turns an unhandled DOS error into the end of the run. FatalIoStop reduces the call site to a
 * short location, shows the operator the number and location, and passes the platform a report
 * that adds the last recorded failure. FatalStopStatus only maps a number to an exit status.
 */
#include "core/fatal.h"

#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "core/filled_text.h"
#include "core/texts.h"
#include "platform/platform.h"
#include "platform/run_end.h"

namespace holva {

namespace {
constexpr int kControlCodeOffset = 200;
}  // namespace

unsigned SourceFileCode(const char* fileName) {
  // The name without its directories, so the code does not depend on where
  // the sources were built.
  const char* base = std::strrchr(fileName, '/');
  base = base ? base + 1 : fileName;
  // 32-bit FNV-1a, which relies on unsigned wraparound; the return folds both halves into the 16
  // bits that four hex digits hold.
  std::uint32_t hash = 2166136261u;
  for (const char* c = base; *c != '\0'; ++c) {
    hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
  }
  return (hash ^ (hash >> 16)) & 0xFFFFu;
}

std::string CodeLocation(const CallSite& where) {
  char text[16];
  // The mask keeps a long line number at four digits: 0x1ABCD prints as ABCD.
  std::snprintf(text, sizeof text, "%04X:%04X", SourceFileCode(where.file), where.line & 0xFFFFu);
  return text;
}

namespace {

// What failed: the operation with its file and the system's reason.
std::string FailureText(int dosError) {
  const platform::FailureReport& failure = platform::LastFailure();
  // The record may be of an earlier error; a differing number shows that its reason is not this
  // stop's.
  if (failure.dosError != dosError || failure.operation.empty()) {
    return texts::kFatalStopNothingMore.str();
  }
  std::string text = failure.operation;
  if (!failure.path.empty()) text += " " + failure.path;
  return text + ": " + failure.reason;
}

}  // namespace

std::string FatalStopReport(int dosError, const std::string& location) {
  return FilledString(texts::kFatalStop.view(),
                      {std::to_string(dosError), location, FailureText(dosError)});
}

int FatalStopStatus(int dosError, bool interactive) {
  const bool readAsControlCode = dosError >= 2 && dosError <= 5;
  return interactive && readAsControlCode ? kControlCodeOffset + dosError : dosError;
}

void FatalIoStop(int dosError, CallSite where) {
  const std::string location = CodeLocation(where);
  // Shown first, as the call after it does not return.
  ConsoleLine(FilledString(texts::kFatalStopShown.view(), {std::to_string(dosError), location}));
  platform::EndRunByFatalStop(dosError, FatalStopReport(dosError, location));
}

}  // namespace holva
