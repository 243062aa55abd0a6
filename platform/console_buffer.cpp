#include "platform/console_buffer.h"

#include <unistd.h>

#include <cerrno>

namespace holva::platform {

namespace {
std::string& Buffer() {
  static std::string buffer;
  return buffer;
}
}  // namespace

void AppendToConsoleBuffer(std::string_view bytes) { Buffer().append(bytes); }

void WriteConsoleBufferToStandardOutput() {
  std::string_view rest = Buffer();
  while (!rest.empty()) {
    const ssize_t written = write(STDOUT_FILENO, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  Buffer().clear();
}

std::string TakeConsoleBuffer() {
  std::string taken;
  taken.swap(Buffer());
  return taken;
}

}  // namespace holva::platform
