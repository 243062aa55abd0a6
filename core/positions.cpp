/*
 * Draws, writes and reads five challenge positions and picks the characters they name from a line.
 * CharactersWithin checks the positions first and then leaves the picking to CharactersAt, whose
 * blank for an outside position therefore cannot occur on that path.
 */
#include "core/positions.h"

#include "core/fatal.h"
#include "platform/platform.h"

namespace holva {

Positions DrawPositionNumbers() {
  Positions positions;
  for (int& p : positions) {
    // Without random numbers a challenge could be foretold: stop instead.
    const std::optional<unsigned> draw = platform::RandomBelow(kHighestPosition);
    if (!draw) FatalIoStop(kNoRandomNumbers);
    // The draw is 0 to 76; adding 1 gives 1 to 77.
    p = static_cast<int>(*draw) + 1;
  }
  return positions;
}

String255 PositionsText(const Positions& positions) {
  String255 text;
  for (int p : positions) {
    if (!text.empty()) text.Append(' ');
    text += DecimalText(p);
  }
  return text;
}

std::optional<String255> CharactersWithin(const String255& source, const Positions& positions) {
  for (int p : positions) {
    if (p < 1 || p > source.size()) return std::nullopt;
  }
  return CharactersAt(source, positions);
}

std::optional<Positions> ParsePositionsText(const String255& text) {
  // Five two-digit numbers and four blanks: 5 * 2 + 4 = 14.
  constexpr int kLongestText = 14;
  if (text.size() > kLongestText) return std::nullopt;
  Positions positions{};
  int start = 1;
  for (int& position : positions) {
    int end = start;
    while (end <= text.size() && text.At(end) >= '0' && text.At(end) <= '9') ++end;
    if (end == start) return std::nullopt;
    position = 0;
    // Stops once the value passes 77, so a long run of digits cannot overflow: 999 ends at 99.
    for (int p = start; p < end && position <= kHighestPosition; ++p) {
      position = position * 10 + (text.At(p) - '0');
    }
    if (position < 1 || position > kHighestPosition) return std::nullopt;
    const bool last = &position == &positions.back();
    // The last number must reach the end of the text, the others a blank; a second blank then
    // fails as a number without digits.
    if (last ? end != text.size() + 1 : text.At(end) != ' ') return std::nullopt;
    start = end + 1;
  }
  return positions;
}

String255 CharactersAt(const String255& source, const Positions& positions) {
  String255 characters;
  for (int p : positions) {
    characters.Append(p >= 1 && p <= source.size() ? source.At(p) : ' ');
  }
  return characters;
}

}  // namespace holva
