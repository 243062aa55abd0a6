// holva-keygen [--force] [--comment TEXT] FILE: a new network password file
// from the operating system's entropy, readable by its owner only.
#include <iostream>
#include <string>

#include "setup/password_file.h"
#include "setup/station_files.h"

namespace {

constexpr int kUsage = 64;

const char* kUsageText =
    "usage: holva-keygen [--force] [--comment TEXT] FILE\n"
    "  Writes a new password file for a HOLVA network: three secret lines of 77\n"
    "  letters and digits, five code words of 78, code index 1; mode 0600.\n"
    "  Every station of the network needs the same file.\n"
    "  --force         replace an existing FILE\n"
    "  --comment TEXT  a comment line first (HOLVA passes over it)\n";

}  // namespace

// The words, the comment and the directory are checked in that order before any random line is
// drawn, so a refused call leaves no file behind. Status 64 means that the call itself was wrong,
// 1 that the file could not be made.
int main(int argc, char** argv) {
  bool force = false;
  std::string comment, path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::cout << kUsageText;
      return 0;
    }
    if (arg == "--force") {
      force = true;
    } else if (arg == "--comment" && i + 1 < argc) {
      comment = argv[++i];
    } else if (arg.rfind("--", 0) == 0 || !path.empty()) {
      std::cerr << kUsageText;
      return kUsage;
    } else {
      path = arg;
    }
  }
  if (path.empty()) {
    std::cerr << kUsageText;
    return kUsage;
  }
  if (!holva::setup::IsOneLineComment(comment)) {
    std::cerr << "holva-keygen: the comment must be one line without control characters\n";
    return kUsage;
  }
  const std::string directory = holva::setup::DirectoryOf(path);
  if (holva::setup::OthersCanSwapFilesIn(directory)) {
    // DirectoryOf gives an empty string for a bare file name; the message shows that as ".".
    std::cerr << "holva-keygen: " << (directory.empty() ? "." : directory)
              << " is writable by others, who could swap the new file for theirs before it is "
                 "renamed into place: make the password file in a directory only you can write\n";
    return 1;
  }
  const auto lines = holva::setup::NewPasswordLines();
  if (!lines) {
    std::cerr << "holva-keygen: the operating system gives no random numbers\n";
    return 1;
  }
  using holva::setup::WriteResult;
  // Whether an existing file may be replaced is settled inside WritePrivateFile by `force`, not by
  // a test beforehand. kFailed leaves the switch for the message below it.
  switch (holva::setup::WritePrivateFile(path, holva::setup::PasswordFileText(*lines, comment),
                                         force)) {
    case WriteResult::kWritten:
      std::cout << "holva-keygen: wrote " << path << "\n";
      return 0;
    case WriteResult::kExists:
      std::cerr << "holva-keygen: " << path << " exists (--force replaces it)\n";
      return 1;
    case WriteResult::kFailed:
      break;
  }
  std::cerr << "holva-keygen: cannot write " << path << "\n";
  return 1;
}
