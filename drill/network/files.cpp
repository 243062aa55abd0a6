/*
 * Moves whole files through system calls and picks the directory for scratch files. Reading is
 * lenient and writing is strict: a file that cannot be opened reads as empty, while a failed open
 * or write throws. WriteBytes makes the parent directories and leaves the rest to WriteFileBytes.
 */
#include "drill/network/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace holva::drill {

// Plain system calls: the drill reads and writes files for every run on
// every core, and a file stream takes the locale's lock each time.
std::string ReadBytes(const std::filesystem::path& path) {
  std::string bytes;
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return bytes;  // no file reads as no bytes
  char block[8192];
  for (ssize_t got; (got = read(file, block, sizeof block)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    // Any other read error ends the loop, and the bytes read so far are returned.
    if (got < 0) break;
    bytes.append(block, static_cast<std::size_t>(got));
  }
  close(file);
  return bytes;
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  WriteFileBytes(path, bytes);
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) throw std::runtime_error("cannot write " + path.string() + ": " + strerror(errno));
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = write(file, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) {
      close(file);
      throw std::runtime_error("cannot write " + path.string() + ": " + strerror(errno));
    }
    // write may take fewer bytes than asked, so the next pass goes on from done.
    done += static_cast<std::size_t>(wrote);
  }
  close(file);
}

std::filesystem::path ScratchDirectory() {
  const char* chosen = std::getenv("TMPDIR");
  std::filesystem::path memory = "/dev/shm";
  std::error_code error;
  // The error_code overload keeps a failed look at /dev/shm from throwing. Creating files in a
  // directory takes both write and search permission, hence the two flags.
  if ((chosen == nullptr || *chosen == '\0') && std::filesystem::is_directory(memory, error) &&
      access(memory.c_str(), W_OK | X_OK) == 0) {
    return memory;
  }
  return std::filesystem::temp_directory_path();
}

}  // namespace holva::drill
