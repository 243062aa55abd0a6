// The station messages that HOLVA stations send each other: the one place
// that knows their keywords and builds their body lines. A body line is the
// keyword, a blank, the payload, a blank and the keyword again; the receiver
// takes the message type from the first body line that begins with one of
// the keywords, in the order of the table below.
#pragma once

#include <span>

#include "core/string255.h"

namespace holva {

enum class MessageType {
  kChallengeOffer,       // A
  kChallengeReply,       // B
  kRegionalAlarm,        // C
  kCountryWideAlarm,     // D
  kRegionalAllClear,     // E
  kCountryWideAllClear,  // F
};

struct MessageKeyword {
  MessageType type;
  char letter;  // as the receiver's log names the type
  String255 keyword;
};

// In the order in which a received line is tested against them.
std::span<const MessageKeyword> MessageKeywords();
const String255& KeywordOf(MessageType type);
// "A" to "F", as the receiver's log names the type.
String255 LetterOf(MessageType type);

// "Securite A 12 5 77 3 40 Securite A" and its reply "Securite B ...".
String255 ChallengeOfferBody(const String255& positions);
String255 ChallengeReplyBody(const String255& positions);
// The regional bodies as the receivers read them (the answer in columns 12
// to 16, and 10 to 14), with the rule that also fixes their form when the
// answer is empty.
String255 RegionalAlarmBody(const String255& answer);     // "Securite C ..."
String255 RegionalAllClearBody(const String255& answer);  // "QUM Alue ..."
// "Securite D " + code + " Securite D", or the same with "QUM Maa".
String255 CountryWideBody(MessageType type, const String255& code);

}  // namespace holva
