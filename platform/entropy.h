// Random numbers for the challenges. Positions are drawn from the operating
// system's entropy, so that two draws within one clock tick differ and a
// challenge cannot be foretold from the time of day.
#pragma once

#include <cstdint>

namespace holva::platform {

std::uint64_t EntropyWord();

// A uniform draw from 0 to bound - 1 from a source of 64-bit words, without
// the bias of a plain remainder.
template <typename NextWord>
unsigned UniformBelow(unsigned bound, NextWord next) {
  if (bound <= 1) return 0;
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  for (;;) {
    const std::uint64_t word = next();
    if (word < limit) return static_cast<unsigned>(word % bound);
  }
}

}  // namespace holva::platform
