// A new network password file, drawn from the operating system's entropy:
// three secret lines of 77 characters, five code words of exactly 78 and
// the code index 1. Every station of a network needs the same file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace holva::setup {

// The characters of the secret lines and code words: letters and digits,
// which the host's shell, a telnet or radio terminal and every forward pass
// unchanged, and which an operator can type.
inline constexpr char kSecretCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The nine lines of a new password file; nothing when the operating system
// has no random numbers to give.
std::optional<std::vector<std::string>> NewPasswordLines();

// The file's bytes: `comment` (when not empty) as a comment line first,
// which HOLVA's reader passes over, then the nine lines.
std::string PasswordFileText(const std::vector<std::string>& lines, const std::string& comment);

// Whether others can remove and replace files in the directory (it is
// writable by its group or by everyone, without the sticky bit): a new file
// written there and renamed into place could be swapped for theirs between
// the two. Windows keeps access rules that these bits do not show: false.
bool OthersCanSwapFilesIn(const std::string& directory);

// A comment for the password file's first line: one line of characters
// that print (no line end, which would shift the secret lines).
bool IsOneLineComment(const std::string& comment);

enum class WriteResult { kWritten, kExists, kFailed };
// Writes a file readable by its owner only, whole or not at all; an
// existing file is kept unless `overwrite`.
WriteResult WritePrivateFile(const std::string& path, const std::string& bytes, bool overwrite);
// Replaces a file of the host's own with new bytes, whole or not at all,
// keeping its permissions and owner.
WriteResult ReplaceHostFile(const std::string& path, const std::string& bytes);
// Writes `bytes` as the new file `copy` with the permissions and owner of the
// host's file `original`, whole or not at all, and never over a file that
// exists: a copy the host's user could not read would be no way back.
WriteResult CopyHostFile(const std::string& original, const std::string& copy,
                         const std::string& bytes);

}  // namespace holva::setup
