// Random numbers for the challenges. Positions are drawn from the operating
// system's entropy, so that two draws within one clock tick differ and a
// challenge cannot be foretold from the time of day.
#pragma once

#include <cstdint>
#include <optional>

namespace holva::platform {

// A word of the operating system's entropy; nothing when it has none to
// give (the caller stops the run: a challenge must not be guessable).
std::optional<std::uint64_t> EntropyWord();

// A uniform draw from 0 to bound - 1 from a source of 64-bit words, without
// the bias of a plain remainder.
template <typename NextWord>
std::optional<unsigned> UniformBelow(unsigned bound, NextWord next) {
  if (bound <= 1) return 0u;
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  for (;;) {
    const std::optional<std::uint64_t> word = next();
    if (!word) return std::nullopt;
    if (*word < limit) return static_cast<unsigned>(*word % bound);
  }
}

}  // namespace holva::platform
