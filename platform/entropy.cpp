#include "platform/entropy.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace holva::platform {

std::uint64_t EntropyWord() {
  std::uint64_t word = 0;
  char* bytes = reinterpret_cast<char*>(&word);
  std::size_t have = 0;
  while (have < sizeof word) {
    const ssize_t got = getrandom(bytes + have, sizeof word - have, 0);
    if (got > 0) {
      have += static_cast<std::size_t>(got);
    } else if (got < 0 && errno != EINTR) {
      // Without entropy no challenge can be trusted: stop rather than guess.
      std::fputs("Virhe! Satunnaislukuja ei saada.\r\n", stdout);
      std::abort();
    }
  }
  return word;
}

}  // namespace holva::platform
