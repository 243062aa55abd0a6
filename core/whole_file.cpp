/*
 * Replaces files by renaming a finished new one over the old. WriteWholeFileIfChanged compares
 * contents first and may stop there; otherwise WriteWholeFile fills a ".new" file and
 * CommitReplacement puts it in place. Failures while writing or replacing are handed on with the
 * caller's call site, whereas a file that cannot be read for the comparison just counts as empty.
 */
#include "core/whole_file.h"

#include "core/fatal.h"
#include "core/owned_file.h"
#include "platform/case_names.h"
#include "platform/dos_error.h"
#include "platform/platform.h"

namespace holva {

namespace {

// The target's permissions and owner, when there is a target; a missing
// one is simply created by the rename.
void CopyModeOfTarget(TextWriter& file, const std::string& target, const CallSite& where) {
  const platform::DosError error = file.CopyModeFrom(target);
  if (!error.ok() && error.code() != platform::dos::kFileNotFound) FatalIoStop(error.code(), where);
}

// The new file's bytes, copied into a new file beside the target.
void CopyBesideTarget(const std::string& newFile, const std::string& target,
                      const CallSite& where) {
  const platform::PathParts parts = platform::SplitLastComponent(target);
  // The target's directory with the new file's name: the last rename then stays within one
  // directory and does not cross file systems.
  const std::string beside = parts.directory + platform::SplitLastComponent(newFile).name;
  OwnedFile from;
  StopOnError(from.Open(newFile, platform::OpenMode::kRead), where);
  TextWriter to;
  StopOnError(to.CreateNew(beside), where);
  char buffer[8192];
  for (;;) {
    std::size_t got = 0;
    StopOnError(platform::Files().Read(from.handle(), buffer, sizeof buffer, &got), where);
    if (got == 0) break;
    to.WriteBytes(std::string_view(buffer, got), where);
  }
  from.Close(where);
  // Done before the close and rename, so the target's name never shows the new contents under
  // other permissions.
  CopyModeOfTarget(to, target, where);
  to.Close(where);
  StopOnError(platform::Files().RenameOver(beside, target), where);
}

// These bytes must equal what WriteLine puts in the file; if they differed,
// WriteWholeFileIfChanged would rewrite an unchanged file at every call.
std::string DosLines(std::initializer_list<String255> lines) {
  std::string bytes;
  for (const String255& line : lines) bytes += std::string(line.view()) + "\r\n";
  return bytes;
}

// At most `limit` bytes of the file; nothing when it cannot be read.
std::string FirstBytes(const std::string& path, std::size_t limit) {
  OwnedFile file;
  std::string bytes;
  if (!file.Open(path, platform::OpenMode::kRead).ok()) return bytes;
  char buffer[512];
  // got starts at 1 only to enter the loop. Reading goes on while the size equals limit, so that a
  // longer file with the same beginning is seen to differ: with 512 bytes wanted, a 513-byte file
  // needs the second read.
  for (std::size_t got = 1; got > 0 && bytes.size() <= limit;) {
    if (!platform::Files().Read(file.handle(), buffer, sizeof buffer, &got).ok()) return "";
    bytes.append(buffer, got);
  }
  file.CloseQuietly();
  return bytes;
}

}  // namespace

void CommitReplacement(TextWriter& newFile, const std::string& target, CallSite where) {
  // The mode, the rename and the directory sync all use this one name, so they act on the same
  // file.
  const std::string found = platform::Files().FoundName(target);
  const std::string newPath = newFile.path();
  CopyModeOfTarget(newFile, found, where);
  newFile.Close(where);
  platform::DosError error = platform::Files().RenameOver(newPath, found);
  // A rename cannot cross file systems. The copy is in place before the new file is erased, and
  // from here on error holds the result of the erase.
  if (error.code() == platform::dos::kNotSameDevice) {
    CopyBesideTarget(newPath, found, where);
    error = platform::Files().Erase(newPath);
  }
  StopOnError(error, where);
  // The rename changes the directory, which has to reach the disk as well for the replacement to
  // outlast a power cut.
  StopOnError(platform::Files().SyncDirectoryOf(found), where);
}

void WriteWholeFile(const std::string& path, std::initializer_list<String255> lines,
                    CallSite where) {
  TextWriter file;
  StopOnError(file.CreateNew(platform::Files().FoundName(path) + ".new"), where);
  for (const String255& line : lines) file.WriteLine(line.view(), where);
  CommitReplacement(file, path, where);
}

void WriteWholeFileIfChanged(const std::string& path, std::initializer_list<String255> lines,
                             CallSite where) {
  const std::string wanted = DosLines(lines);
  if (FirstBytes(path, wanted.size()) == wanted) return;
  WriteWholeFile(path, lines, where);
}

}  // namespace holva
