// The floor of a HOLVA call: the least any program that reads the same
// files costs as a whole process. It reads HOLVA.SYS and the password file
// that its third setting names, then makes the given number of file syncs
// (each after a small write, as HOLVA's follow one) and whole-disk syncs.
//   holva-floor [FILE-SYNCS [DISK-SYNCS]]
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::string ReadAll(const char* path) {
  std::string bytes;
  const int file = open(path, O_RDONLY);
  if (file < 0) return bytes;
  char block[16384];
  for (ssize_t got; (got = read(file, block, sizeof block)) > 0;) bytes.append(block, got);
  close(file);
  return bytes;
}

// The third line that is not a comment.
std::string PasswordFileOf(const std::string& config) {
  int counted = 0;
  for (std::size_t start = 0; start < config.size();) {
    std::size_t end = config.find_first_of("\r\n", start);
    if (end == std::string::npos) end = config.size();
    const std::string line = config.substr(start, end - start);
    if ((line.empty() || line[0] != '#') && ++counted == 3) return line;
    start = end + (config.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return "";
}

void SyncFiles(int count) {
  if (count <= 0) return;
  const int file = open("FLOOR.TMP", O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (file < 0) return;
  const char line[] = "22.12.2026 10:00         a line of the size of a log line\r\n";
  for (int i = 0; i < count; ++i) {
    if (write(file, line, sizeof line - 1) < 0) break;
    fsync(file);
  }
  close(file);
  unlink("FLOOR.TMP");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string config = ReadAll("HOLVA.SYS");
  const std::string passwords = ReadAll(PasswordFileOf(config).c_str());
  SyncFiles(argc > 1 ? std::atoi(argv[1]) : 0);
  for (int i = 0, disks = argc > 2 ? std::atoi(argv[2]) : 0; i < disks; ++i) sync();
  return config.empty() || passwords.empty() ? 1 : 0;
}
