#include "alarm/station_messages.h"

namespace holva {

namespace {

// The keywords as the peers read them: "Securite" without its accent, in
// the ASCII every station of the network writes and matches.
const MessageKeyword kKeywords[] = {
    {MessageType::kChallengeOffer, 'A', "Securite A"},
    {MessageType::kChallengeReply, 'B', "Securite B"},
    {MessageType::kRegionalAlarm, 'C', "Securite C"},
    {MessageType::kCountryWideAlarm, 'D', "Securite D"},
    {MessageType::kRegionalAllClear, 'E', "QUM Alue"},
    {MessageType::kCountryWideAllClear, 'F', "QUM Maa"},
};

String255 Framed(MessageType type, const String255& payload) {
  const String255& keyword = KeywordOf(type);
  return keyword + " " + payload + " " + keyword;
}

}  // namespace

std::span<const MessageKeyword> MessageKeywords() { return kKeywords; }

const String255& KeywordOf(MessageType type) {
  for (const MessageKeyword& row : kKeywords) {
    if (row.type == type) return row.keyword;
  }
  return kKeywords[0].keyword;  // every type has its row
}

String255 LetterOf(MessageType type) {
  for (const MessageKeyword& row : kKeywords) {
    if (row.type == type) return String255::Repeat(row.letter, 1);
  }
  return String255();
}

String255 ChallengeOfferBody(const String255& positions) {
  return Framed(MessageType::kChallengeOffer, positions);
}

String255 ChallengeReplyBody(const String255& positions) {
  return Framed(MessageType::kChallengeReply, positions);
}

String255 RegionalAlarmBody(const String255& answer) {
  const String255& keyword = KeywordOf(MessageType::kRegionalAlarm);
  String255 body = keyword + " ";
  // The keyword and its blank fill 11 columns, so the answer starts at 12; five characters end at
  // 16, within the cut at 17. An empty answer leaves two blanks between the keywords.
  body.Insert(answer, 12);
  return body.Left(17) + " " + keyword;
}

// The answer goes between the two blanks after the keyword.
String255 RegionalAllClearBody(const String255& answer) {
  const String255& keyword = KeywordOf(MessageType::kRegionalAllClear);
  String255 body = keyword + "  ";
  body.Insert(answer, 10);
  // Nine columns and a five-character answer make 14, so the cut drops the second blank and the
  // next term puts one back. With an empty answer all ten characters stay, giving three blanks
  // between the keywords.
  return body.Left(14) + " " + keyword;
}

String255 CountryWideBody(MessageType type, const String255& code) { return Framed(type, code); }

}  // namespace holva
