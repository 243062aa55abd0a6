#include "platform/entropy.h"

#include "platform/machine.h"

namespace holva::platform {

namespace {

// The words of one request to the kernel: a call draws up to 65 positions
// (a broadcast's challenges), and one request serves them all.
constexpr std::size_t kWordsPerRequest = 64;

struct EntropyPool {
  std::uint64_t words[kWordsPerRequest];
  std::size_t next = kWordsPerRequest;
};

bool Refill(EntropyPool& pool) {
  if (os::FillWithEntropy(reinterpret_cast<char*>(pool.words), sizeof pool.words) != 0) {
    return false;
  }
  pool.next = 0;
  return true;
}

}  // namespace

std::optional<std::uint64_t> EntropyWord() {
  static EntropyPool pool;
  if (pool.next == kWordsPerRequest && !Refill(pool)) return std::nullopt;
  const std::uint64_t word = pool.words[pool.next];
  pool.words[pool.next++] = 0;  // a word is given out once
  return word;
}

}  // namespace holva::platform
