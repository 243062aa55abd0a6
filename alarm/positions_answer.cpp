// Reading a neighbour's positions text as HOLVA stations have always read
// it, so that both ends of a link compute the same answer.
#include "alarm/neighbour_list.h"
#include "core/number_text.h"
#include "core/positions.h"

namespace holva {

namespace {

// One number of the text; returns whether its read succeeded and consumes
// what the rule consumes.
bool ReadOnePosition(String255& s, int& position) {
  if (s.StartsWith(' ')) {
    // A blank-led number is one digit right-aligned in two columns.
    s.Delete(1, 1);
    const NumberRead read = ReadNumber(s.Left(1));
    position = read.value;
    s.Delete(1, 2);
    return read.ok();
  }
  const NumberRead read = ReadNumber(s);
  if (read.ok()) {
    position = read.value;
    return true;
  }
  position = ReadNumber(s.Left(read.failedAt - 1)).value;
  s.Delete(1, read.failedAt);
  return false;
}

}  // namespace

std::optional<Positions> ReadEntryPositions(const String255& positions) {
  // The fields of an entry are 14 columns wide; a shorter positions text is
  // followed by blanks, which are not part of the fifth number.
  String255 s = positions.WithoutTrailingBlanks();
  Positions p{};
  bool lastReadOk = false;
  for (int& position : p) lastReadOk = ReadOnePosition(s, position);
  if (!lastReadOk) return std::nullopt;
  return p;
}

bool AnswerPositions(const RunContext& run, const String255& positions, String255& answer) {
  const std::optional<Positions> p = ReadEntryPositions(positions);
  if (!p) return false;
  answer = CharactersAt(run.passwords.Line(kPasswordAnswerSource), *p);
  return true;
}

std::optional<String255> ExpectedAnswer(const RunContext& run, const String255& positions) {
  const std::optional<Positions> p = ReadEntryPositions(positions);
  if (!p) return std::nullopt;
  return CharactersWithin(run.passwords.Line(kPasswordAnswerSource), *p);
}

String255 DrawPositions() { return PositionsText(DrawPositionNumbers()); }

}  // namespace holva
