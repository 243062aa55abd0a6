#include "core/positions.h"

#include "platform/platform.h"

namespace holva {

Positions DrawPositionNumbers() {
  Positions positions;
  for (int& p : positions) {
    p = static_cast<int>(platform::RandomBelow(kHighestPosition)) + 1;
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

String255 CharactersAt(const String255& source, const Positions& positions) {
  String255 characters;
  for (int p : positions) {
    characters.Append(p >= 1 && p <= source.size() ? source.At(p) : ' ');
  }
  return characters;
}

}  // namespace holva
