/*
 * Gathers console text in one process-wide buffer until it is taken or flushed, the flush fitting
 * all of it to the host's limit in one piece, while diagnostics bypass the buffer.
 */
#include "platform/console_buffer.h"

#include <unistd.h>

#include <cerrno>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "platform/host_output.h"
#include "platform/platform.h"

namespace holva::platform {

namespace {
std::string& Buffer() {
  static std::string buffer;
  return buffer;
}

void WriteAll(int descriptor, std::string_view rest) {
#ifdef _WIN32
  // Byte for byte: the C runtime's text mode would make every LF a CR LF.
  _setmode(descriptor, _O_BINARY);
#endif
  while (!rest.empty()) {
    const ssize_t written = write(descriptor, rest.data(), rest.size());
    // A signal can interrupt the call before a byte is written, so it is tried again; another
    // error or a zero count drops the rest.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void WriteConsole(std::string_view bytes) { Buffer().append(bytes); }

void FlushConsole() {
  WriteAll(STDOUT_FILENO, FitForHost(Buffer()));
  Buffer().clear();
}

void WriteDiagnostic(std::string_view line) {
  std::string text(line);
  text += '\n';
  WriteAll(STDERR_FILENO, text);
}

std::string TakeConsoleBuffer() {
  std::string taken;
  taken.swap(Buffer());
  return taken;
}

}  // namespace holva::platform
