#include "core/whole_file.h"

#include "core/dos_text_file.h"
#include "core/fatal.h"
#include "platform/case_names.h"
#include "platform/dos_error.h"
#include "platform/platform.h"

namespace holva {

namespace {

void CheckOrStop(int error, const CallSite& where) {
  if (error != 0) FatalIoStop(error, where);
}

// The file's permissions are copied only when there is a file; a missing one
// is simply created by the rename.
bool Exists(const std::string& path) {
  std::int64_t age = 0;
  return platform::FileAgeSeconds(path, &age) == 0;
}

// The temporary file's bytes, copied into a new file beside the target.
std::string CopyBesideTarget(const std::string& temporary, const std::string& target,
                             const CallSite& where) {
  const platform::PathParts parts = platform::SplitLastComponent(target);
  const std::string beside = parts.directory + platform::SplitLastComponent(temporary).name;
  platform::FileHandle from, to;
  CheckOrStop(platform::OpenFile(temporary, platform::OpenMode::kRead, &from), where);
  CheckOrStop(platform::OpenFile(beside, platform::OpenMode::kCreatePrivate, &to), where);
  char buffer[8192];
  for (;;) {
    std::size_t got = 0;
    CheckOrStop(platform::ReadFile(from, buffer, sizeof buffer, &got), where);
    if (got == 0) break;
    CheckOrStop(platform::WriteFile(to, std::string_view(buffer, got)), where);
  }
  CheckOrStop(platform::SyncFile(to), where);
  CheckOrStop(platform::CloseFile(to), where);
  CheckOrStop(platform::CloseFile(from), where);
  return beside;
}

}  // namespace

void PutInPlace(const std::string& temporary, const std::string& target,
                CallSite where) {
  const std::string found = platform::FoundName(target);
  if (Exists(found)) CheckOrStop(platform::CopyFileMode(found, temporary), where);
  int error = platform::RenameOver(temporary, found);
  if (error == platform::dos::kNotSameDevice) {
    const std::string beside = CopyBesideTarget(temporary, found, where);
    if (Exists(found)) CheckOrStop(platform::CopyFileMode(found, beside), where);
    CheckOrStop(platform::RenameOver(beside, found), where);
    error = platform::EraseFile(temporary);
  }
  CheckOrStop(error, where);
  CheckOrStop(platform::SyncDirectoryOf(found), where);
}

void WriteWholeFile(const std::string& path, std::initializer_list<String255> lines,
                    CallSite where) {
  const std::string temporary = platform::FoundName(path) + ".new";
  TextWriter file;
  CheckOrStop(file.CreatePrivate(temporary), where);
  for (const String255& line : lines) file.WriteLine(line.view(), where);
  file.Close(where);
  PutInPlace(temporary, path, where);
}

}  // namespace holva
