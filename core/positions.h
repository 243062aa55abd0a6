// Five character positions from 1 to 77: the challenges of the operator's
// login and the challenges that neighbour stations give each other.
#pragma once

#include <array>

#include "core/string255.h"

namespace holva {

inline constexpr int kChallengePositions = 5;
inline constexpr int kHighestPosition = 77;
using Positions = std::array<int, kChallengePositions>;

// Each position drawn uniformly and independently from 1 to 77.
Positions DrawPositionNumbers();
// The positions in decimal, separated by single blanks: "12 5 77 3 40".
String255 PositionsText(const Positions& positions);
// The characters of `source` at the positions; a blank for a position that
// lies outside it, so nothing is ever read outside the line.
String255 CharactersAt(const String255& source, const Positions& positions);

}  // namespace holva
