/*
 * Makes the text of a new password file and puts files on the disk for the station's tools.
 * NewPasswordLines draws the lines and PasswordFileText joins them into the bytes that a caller
 * can hand to WritePrivateFile. The three writers share one path: bytes into a .new file beside
 * the target, close, rename into place, sync the directory. When the rename fails they erase the
 * .new file and report kFailed.
 */
#include "setup/password_file.h"

#include "core/control_bytes.h"
#include "core/dos_text_file.h"
#include "platform/platform.h"

namespace holva::setup {

namespace {

constexpr int kSecretLength = 77;
constexpr int kCodeWordLength = 78;

std::optional<std::string> RandomText(int length) {
  // sizeof counts the closing NUL too: 63 bytes hold 62 characters, and the subtraction keeps the
  // NUL out of the draw.
  constexpr unsigned kChoices = sizeof kSecretCharacters - 1;
  std::string text;
  for (int i = 0; i < length; ++i) {
    const std::optional<unsigned> draw = platform::RandomBelow(kChoices);
    // One failed draw discards the whole text, so a caller never gets a line that is too short.
    if (!draw) return std::nullopt;
    text += kSecretCharacters[*draw];
  }
  return text;
}

}  // namespace

std::optional<std::vector<std::string>> NewPasswordLines() {
  std::vector<std::string> lines;
  // k is the line's place in the file: 1 to 3 are secret lines, 4 to 8 code words, and the index
  // pushed after the loop is the ninth.
  for (int k = 1; k <= 8; ++k) {
    std::optional<std::string> text = RandomText(k <= 3 ? kSecretLength : kCodeWordLength);
    if (!text) return std::nullopt;
    lines.push_back(*text);
  }
  lines.push_back("1");
  return lines;
}

std::string PasswordFileText(const std::vector<std::string>& lines, const std::string& comment) {
  std::string text = comment.empty() ? "" : "# " + comment + "\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

bool OthersCanSwapFilesIn(const std::string& directory) {
#ifdef _WIN32
  (void)directory;
  return false;
#else
  // Mode 0775 gives true by its group write bit; 1777 gives false, since the sticky bit is set. A
  // directory that does not exist gives false as well.
  const platform::FileStatus status =
      platform::Files().StatusOf(directory.empty() ? "." : directory);
  return status.exists && (status.permissions & 0022) != 0 && (status.permissions & 01000) == 0;
#endif
}

bool IsOneLineComment(const std::string& comment) {
  for (char c : comment) {
    if (IsControlByte(c)) return false;
  }
  return true;
}

WriteResult WritePrivateFile(const std::string& path, const std::string& bytes, bool overwrite) {
  // Spares the temporary file in the plain case. A file that appears after this check stops the
  // rename below instead, and the result is then kFailed, not kExists.
  if (!overwrite && platform::Files().StatusOf(path).exists) return WriteResult::kExists;
  const std::string temporary = path + ".new";
  TextWriter file;
  if (!file.CreateNew(temporary).ok()) return WriteResult::kFailed;
  file.WriteBytes(bytes);
  file.Close();
  // A DOS rename never replaces a file: one that appeared meanwhile stays.
  const platform::DosError renamed = overwrite ? platform::Files().RenameOver(temporary, path)
                                               : platform::Files().Rename(temporary, path);
  if (!renamed.ok()) {
    // The failure is what is reported; a .new left behind is named by
    // holva-check.
    static_cast<void>(platform::Files().Erase(temporary));
    return WriteResult::kFailed;
  }
  // The rename counts as written only once the directory is synced. If the sync fails, the result
  // is kFailed although the new file already stands at `path`.
  return platform::Files().SyncDirectoryOf(path).ok() ? WriteResult::kWritten
                                                      : WriteResult::kFailed;
}

namespace {

// The temporary file beside `path`, with the bytes and the mode and owner
// of `model`, synced; then renamed into `path`'s place (over it, or only
// where no file is) and the directory synced.
WriteResult WriteWithModeOf(const std::string& model, const std::string& path,
                            const std::string& bytes, bool over) {
  const std::string temporary = path + ".new";
  TextWriter file;
  if (!file.CreateNew(temporary).ok()) return WriteResult::kFailed;
  file.WriteBytes(bytes);
  // Before the rename, so that `path` never shows the new bytes under the wrong mode or owner.
  const platform::DosError moded = file.CopyModeFrom(model);
  file.Close();
  // Code 2 is DOS's "file not found". When replacing, that only means there was no file to take a
  // mode from; when copying, a missing original is a failure.
  const bool modelMissing = moded.code() == 2 && over;
  const auto rename = over ? &platform::FileSystem::RenameOver : &platform::FileSystem::Rename;
  if ((!moded.ok() && !modelMissing) || !(platform::Files().*rename)(temporary, path).ok()) {
    static_cast<void>(platform::Files().Erase(temporary));  // as above
    return WriteResult::kFailed;
  }
  return platform::Files().SyncDirectoryOf(path).ok() ? WriteResult::kWritten
                                                      : WriteResult::kFailed;
}

}  // namespace

WriteResult ReplaceHostFile(const std::string& path, const std::string& bytes) {
  return WriteWithModeOf(path, path, bytes, true);
}

WriteResult CopyHostFile(const std::string& original, const std::string& copy,
                         const std::string& bytes) {
  if (platform::Files().StatusOf(copy).exists) return WriteResult::kExists;
  return WriteWithModeOf(original, copy, bytes, false);
}

}  // namespace holva::setup
