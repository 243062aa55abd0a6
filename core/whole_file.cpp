#include "core/whole_file.h"

#include "core/fatal.h"
#include "platform/case_names.h"
#include "platform/dos_error.h"
#include "platform/platform.h"

namespace holva {

namespace {

void CheckOrStop(int error, const CallSite& where) {
  if (error != 0) FatalIoStop(error, where);
}

// The target's permissions and owner, when there is a target; a missing
// one is simply created by the rename.
void CopyModeOfTarget(TextWriter& file, const std::string& target, const CallSite& where) {
  const int error = file.CopyModeFrom(target);
  if (error != 0 && error != platform::dos::kFileNotFound) FatalIoStop(error, where);
}

// The new file's bytes, copied into a new file beside the target.
void CopyBesideTarget(const std::string& newFile, const std::string& target,
                      const CallSite& where) {
  const platform::PathParts parts = platform::SplitLastComponent(target);
  const std::string beside = parts.directory + platform::SplitLastComponent(newFile).name;
  platform::FileHandle from;
  CheckOrStop(platform::OpenFile(newFile, platform::OpenMode::kRead, &from), where);
  TextWriter to;
  CheckOrStop(to.CreateNew(beside), where);
  char buffer[8192];
  for (;;) {
    std::size_t got = 0;
    CheckOrStop(platform::ReadFile(from, buffer, sizeof buffer, &got), where);
    if (got == 0) break;
    to.WriteBytes(std::string_view(buffer, got), where);
  }
  CheckOrStop(platform::CloseFile(from), where);
  CopyModeOfTarget(to, target, where);
  to.Close(where);
  CheckOrStop(platform::RenameOver(beside, target), where);
}

}  // namespace

void CommitReplacement(TextWriter& newFile, const std::string& target, CallSite where) {
  const std::string found = platform::FoundName(target);
  const std::string newPath = newFile.path();
  CopyModeOfTarget(newFile, found, where);
  newFile.Close(where);
  int error = platform::RenameOver(newPath, found);
  if (error == platform::dos::kNotSameDevice) {
    CopyBesideTarget(newPath, found, where);
    error = platform::EraseFile(newPath);
  }
  CheckOrStop(error, where);
  CheckOrStop(platform::SyncDirectoryOf(found), where);
}

void WriteWholeFile(const std::string& path, std::initializer_list<String255> lines,
                    CallSite where) {
  TextWriter file;
  CheckOrStop(file.CreateNew(platform::FoundName(path) + ".new"), where);
  for (const String255& line : lines) file.WriteLine(line.view(), where);
  CommitReplacement(file, path, where);
}

}  // namespace holva
