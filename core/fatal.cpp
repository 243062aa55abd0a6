#include "core/fatal.h"

#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "platform/run_end.h"

namespace holva {

unsigned SourceFileCode(const char* fileName) {
  // The name without its directories, so the code does not depend on where
  // the sources were built.
  const char* base = std::strrchr(fileName, '/');
  base = base ? base + 1 : fileName;
  std::uint32_t hash = 2166136261u;
  for (const char* c = base; *c != '\0'; ++c) {
    hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
  }
  return (hash ^ (hash >> 16)) & 0xFFFFu;
}

std::string CodeLocation(const CallSite& where) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", SourceFileCode(where.file),
                where.line & 0xFFFFu);
  return text;
}

void FatalIoStop(int dosError, CallSite where) {
  ConsoleLine("Runtime error " + std::to_string(dosError) + " at " +
              CodeLocation(where) + ".");
  platform::EndRun(dosError);
}

}  // namespace holva
