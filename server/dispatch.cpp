#include "server/dispatch.h"

#include "alarm/station_messages.h"
#include "core/cp437.h"
#include "core/dos_text_file.h"
#include "core/event_log.h"
#include "core/fatal.h"
#include "platform/platform.h"
#include "server/handlers.h"

namespace holva {

namespace {

// The first keyword that a line begins with decides, in the order of the
// keyword table.
struct Route {
  MessageType type;
  bool deletesMessage;  // the alarms and all-clears are gone before they act
  bool logsArrival;     // the country-wide types are logged before the check
  MessageHandler handler;
};

const Route kRoutes[] = {
    {MessageType::kChallengeOffer, false, false, HandleChallengeOffer},
    {MessageType::kChallengeReply, false, false, HandleChallengeReply},
    {MessageType::kRegionalAlarm, true, false, HandleRegionalAlarm},
    {MessageType::kCountryWideAlarm, true, true, HandleCountryWideAlarm},
    {MessageType::kRegionalAllClear, true, false, HandleRegionalAllClear},
    {MessageType::kCountryWideAllClear, true, true, HandleCountryWideAllClear},
};

const Route& RouteOf(MessageType type) {
  for (const Route& route : kRoutes) {
    if (route.type == type) return route;
  }
  return kRoutes[0];  // every type has its route
}

const MessageKeyword* KeywordLineType(const String255& line) {
  for (const MessageKeyword& keyword : MessageKeywords()) {
    if (line.StartsWith(keyword.keyword.view())) return &keyword;
  }
  return nullptr;
}

void Hand(const RunContext& run, TextReader& message, const MessageKeyword& keyword,
          const String255& sender, const String255& line) {
  const Route& route = RouteOf(keyword.type);
  const std::string messagePath = message.path();
  message.Close();
  if (route.deletesMessage) {
    StopOnError(platform::EraseFile(messagePath));
  }
  if (route.logsArrival) {
    LogEvent(run, "       " + String255::Repeat(keyword.letter, 1) + " tyypin sanoma " + sender +
                      Cp437(":ltä"));
  }
  route.handler(run, sender, line);
}

}  // namespace
void DispatchIncomingMessage(const RunContext& run, const std::string& messageFileName) {
  TextReader message;
  message.OpenOrStop(messageFileName);
  message.ReadLine();  // the header line says nothing HOLVA needs
  const String255 sender = message.ReadLine();
  do {
    const String255 line = message.ReadLine();
    if (const MessageKeyword* keyword = KeywordLineType(line)) {
      Hand(run, message, *keyword, sender, line);
      return;
    }
  } while (!message.AtEnd());
  message.Close();
}

}  // namespace holva
