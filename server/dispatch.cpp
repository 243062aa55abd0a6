#include "server/dispatch.h"

#include "alarm/doubts.h"
#include "alarm/station_messages.h"
#include "core/dos_text_file.h"
#include "core/event_log.h"
#include "core/fatal.h"
#include "core/filled_text.h"
#include "platform/platform.h"
#include "server/handlers.h"
#include "server/texts.h"

namespace holva {

namespace {

// The first keyword that a line begins with decides, in the order of the
// keyword table.
struct Route {
  MessageType type;
  bool deletesMessage;  // the alarms and all-clears are gone before they act
  bool logsArrival;     // the country-wide types are logged before the check
  void (*handler)(const RunContext& run, const ReceivedMessage& message);
};

// Only the challenges' order matters: an alarm or all-clear proves itself
// by its answer or code word, which no earlier message carries.
const Route kRoutes[] = {
    {MessageType::kChallengeOffer, false, false,
     [](const RunContext& run, const ReceivedMessage& m) {
       HandleChallengeOffer(run, m.sender, m.keywordLine, m.origin);
     }},
    {MessageType::kChallengeReply, false, false,
     [](const RunContext& run, const ReceivedMessage& m) {
       HandleChallengeReply(run, m.sender, m.keywordLine, m.origin);
     }},
    {MessageType::kRegionalAlarm, true, false,
     [](const RunContext& run, const ReceivedMessage& m) {
       HandleRegionalAlarm(run, m.sender, m.keywordLine);
     }},
    {MessageType::kCountryWideAlarm, true, true,
     [](const RunContext& run, const ReceivedMessage& m) {
       HandleCountryWideAlarm(run, m.sender, m.keywordLine);
     }},
    {MessageType::kRegionalAllClear, true, false,
     [](const RunContext& run, const ReceivedMessage& m) {
       HandleRegionalAllClear(run, m.sender, m.keywordLine);
     }},
    {MessageType::kCountryWideAllClear, true, true,
     [](const RunContext& run, const ReceivedMessage& m) {
       HandleCountryWideAllClear(run, m.sender, m.keywordLine);
     }},
};

const Route& RouteOf(MessageType type) {
  for (const Route& route : kRoutes) {
    if (route.type == type) return route;
  }
  return kRoutes[0];  // every type has its route
}

const MessageKeyword* KeywordOfLine(const String255& line) {
  for (const MessageKeyword& keyword : MessageKeywords()) {
    if (line.StartsWith(keyword.keyword.view())) return &keyword;
  }
  return nullptr;
}

void HandToHandler(const RunContext& run, TextReader& message, const MessageKeyword& keyword,
                   const ReceivedMessage& received, const String255& writer) {
  const String255& sender = received.sender;
  const Route& route = RouteOf(keyword.type);
  const std::string messagePath = message.path();
  message.Close();
  if (route.deletesMessage) {
    StopOnError(platform::Files().Erase(messagePath));
  }
  if (route.logsArrival) {
    LogEvent(run,
             Filled(texts::kCountryWideArrived, {String255::Repeat(keyword.letter, 1), sender}));
  }
  // A user of the neighbour's own BBS can write a message with its title:
  // it then gets that host's real stamp, but the header names the user.
  if (!WrittenByItsTitle(writer, sender)) {
    DoubtOtherWriter(run, keyword.letter, sender, writer);
    return;
  }
  route.handler(run, received);
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The hosts write their routing lines right after the title, each host's
// above those of the hosts before it, so the last of them is the one the
// first host wrote; its stamp counts only when that host is the sender's
// own. A routing line further down is the sender's text, which anyone can
// write, and never counts.
class OriginReader {
 public:
  void ReadLineBelowTitle(const String255& line, const String255& sender) {
    if (!inHeader_ || !line.StartsWith("R:")) {
      inHeader_ = false;
      return;
    }
    const std::optional<OriginStamp> stamp = ParseRoutingLine(line.view());
    origin_ = stamp && String255::FromBytes(stamp->host) == sender ? stamp : std::nullopt;
  }
  const std::optional<OriginStamp>& origin() const { return origin_; }

 private:
  bool inHeader_ = true;
  std::optional<OriginStamp> origin_;
};

}  // namespace

String255 HeaderWriter(const String255& header) {
  const int from = header.Find('<');
  if (from == 0) return String255();
  String255 rest = header.Substring(from + 1, String255::kMaxLength);
  while (rest.StartsWith(' ')) rest.Delete(1, 1);
  const int blank = rest.Find(' ');
  return blank == 0 ? rest : rest.Left(blank - 1);
}

bool WrittenByItsTitle(const String255& writer, const String255& title) {
  // An empty title is nobody's, whoever wrote it: the handlers refuse it.
  if (writer.size() != title.size()) return false;
  for (int p = 1; p <= writer.size(); ++p) {
    if (UpperAscii(writer.At(p)) != UpperAscii(title.At(p))) return false;
  }
  return true;
}

void DispatchIncomingMessage(const RunContext& run, const std::string& messageFileName) {
  TextReader message;
  message.OpenOrStop(messageFileName);
  const String255 writer = HeaderWriter(message.ReadLine());
  const String255 sender = message.ReadLine();
  OriginReader origin;
  do {
    const String255 line = message.ReadLine();
    if (const MessageKeyword* keyword = KeywordOfLine(line)) {
      HandToHandler(run, message, *keyword, {sender, line, origin.origin()}, writer);
      return;
    }
    origin.ReadLineBelowTitle(line, sender);
  } while (!message.AtEnd());
  message.Close();
}

}  // namespace holva
