// The seeds of the drill's calls, rounds and draws, mixed from the drill's
// seed and a count, so that a seed depends on nothing but those two.
#pragma once

#include <cstdint>

namespace holva::drill {

// Each call of the drill gets its own random seed, whatever thread runs it.
inline std::uint64_t MixedSeed(std::uint64_t value) {
  value += 0x9e3779b97f4a7c15ULL;
  value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
  value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
  return value ^ (value >> 31);
}

}  // namespace holva::drill
