#include "server/dispatch.h"

#include "core/cp437.h"
#include "core/dos_text_file.h"
#include "core/event_log.h"
#include "core/fatal.h"
#include "platform/platform.h"
#include "server/handlers.h"

namespace holva {

namespace {

void OfferHandler(const RunContext& run, const String255& sender, const String255& line) {
  HandleChallengeOffer(run, sender, line);
}
void ReplyHandler(const RunContext& run, const String255& sender, const String255& line) {
  HandleChallengeReply(run, sender, line);
}
void AlarmHandler(const RunContext& run, const String255& sender, const String255& line) {
  HandleRegionalAlarm(run, sender, line);
}
void CountryAlarmHandler(const RunContext& run, const String255& sender, const String255& line) {
  HandleCountryWideMessage(run, sender, line, "D");
}
void AllClearHandler(const RunContext& run, const String255& sender, const String255& line) {
  HandleRegionalAllClear(run, sender, line);
}
void CountryAllClearHandler(const RunContext& run, const String255& sender, const String255& line) {
  HandleCountryWideMessage(run, sender, line, "F");
}

struct MessageType {
  String255 keyword;
  char letter;
  bool deletesMessage;  // the alarms and all-clears are gone before they act
  bool logsArrival;     // the country-wide types are logged before the check
  void (*handler)(const RunContext&, const String255&, const String255&);
};

// In this order: the first keyword that a line begins with decides.
const MessageType kMessageTypes[] = {
    {"Securite A", 'A', false, false, OfferHandler},
    {"Securite B", 'B', false, false, ReplyHandler},
    {"Securite C", 'C', true, false, AlarmHandler},
    {"Securite D", 'D', true, true, CountryAlarmHandler},
    {"QUM Alue", 'E', true, false, AllClearHandler},
    {"QUM Maa", 'F', true, true, CountryAllClearHandler},
};

const MessageType* TypeOf(const String255& line) {
  for (const MessageType& type : kMessageTypes) {
    if (line.StartsWith(type.keyword.view())) return &type;
  }
  return nullptr;
}

void Hand(const RunContext& run, TextReader& message, const MessageType& type,
          const String255& sender, const String255& line) {
  const std::string messagePath = message.path();
  message.Close();
  if (type.deletesMessage) {
    if (const int error = platform::EraseFile(messagePath)) FatalIoStop(error);
  }
  if (type.logsArrival) {
    LogEvent(run, "       " + String255::Repeat(type.letter, 1) + " tyypin sanoma " +
                      sender + Cp437(":ltä"));
  }
  type.handler(run, sender, line);
}

}  // namespace

void DispatchIncomingMessage(const RunContext& run, const std::string& messageFileName) {
  TextReader message;
  message.OpenOrStop(messageFileName);
  message.ReadLine();  // the header line says nothing HOLVA needs
  const String255 sender = message.ReadLine();
  do {
    const String255 line = message.ReadLine();
    if (const MessageType* type = TypeOf(line)) {
      Hand(run, message, *type, sender, line);
      return;
    }
  } while (!message.AtEnd());
  message.Close();
}

}  // namespace holva
