// Five character positions from 1 to 77: the challenges of the operator's
// login and the challenges that neighbour stations give each other.
#pragma once

#include <array>
#include <optional>

#include "core/string255.h"

namespace holva {

inline constexpr int kChallengePositions = 5;
inline constexpr int kHighestPosition = 77;
using Positions = std::array<int, kChallengePositions>;

// Each position drawn uniformly and independently from 1 to 77; a fatal
// stop when the operating system has no random numbers to give.
Positions DrawPositionNumbers();
// The positions in decimal, separated by single blanks: "12 5 77 3 40".
String255 PositionsText(const Positions& positions);
// The characters of `source` at the positions; a blank for a position that
// lies outside it, so nothing is ever read outside the line.
String255 CharactersAt(const String255& source, const Positions& positions);
// The characters of `source` at the positions when every position lies
// inside it. A position past the end of a short secret asks for nothing
// that anybody could know, so no answer, a blank included, may match it.
std::optional<String255> CharactersWithin(const String255& source, const Positions& positions);

// A positions text as every station draws and sends it: five numbers from 1
// to 77 in decimal, separated by single blanks, at most 14 characters in
// all, and nothing else.
std::optional<Positions> ParsePositionsText(const String255& text);

}  // namespace holva
