#include "platform/entropy.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "platform/posix_files.h"

namespace holva::platform {

std::optional<std::uint64_t> EntropyWord() {
  std::uint64_t word = 0;
  char* bytes = reinterpret_cast<char*>(&word);
  std::size_t have = 0;
  while (have < sizeof word) {
    const ssize_t got = getrandom(bytes + have, sizeof word - have, 0);
    if (got > 0) {
      have += static_cast<std::size_t>(got);
    } else if (got < 0 && errno != EINTR) {
      posix::RecordFailure(162, "getrandom", "", std::strerror(errno));
      return std::nullopt;
    }
  }
  return word;
}

}  // namespace holva::platform
