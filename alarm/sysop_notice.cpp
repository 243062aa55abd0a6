/*
 * Builds the mails that tell this station's sysop about doubtful or new traffic. Each notice is a
 * list of body lines, fixed texts mixed with templates that Filled completes, and goes through
 * WriteNotice to the import path as one message. The sender or callsign passes through
 * DefusedSender before it enters a line. Whether a notice is due, and how often, is for the caller
 * to decide: nothing here counts or remembers.
 */
#include "alarm/sysop_notice.h"

#include <vector>

#include "alarm/doubts.h"
#include "alarm/message_writer.h"
#include "alarm/texts.h"
#include "core/filled_text.h"

namespace holva {

namespace {

// Changes A to Z only and leaves other bytes as they are, whatever the locale.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The line count is taken from the span, so a notice may have a varying number of lines.
void WriteNotice(const RunContext& run, std::span<const String255> body) {
  // To the sysop at this station, from HOLVA.
  WriteMessage(run, run.settings.importPath,
               {run.settings.sysopCallsign, run.settings.ownCallsign, "HOLVA"}, body,
               static_cast<int>(body.size()));
}

}  // namespace

String255 DefusedSender(const String255& sender) {
  String255 text;
  for (int p = 1; p <= sender.size(); ++p) {
    // Positions count from 1. Only the slash is replaced, so the length stays the same:
    // "OH2AAA/Ex" becomes "OH2AAA?Ex", "//ex" becomes "/?ex", and "/E" alone stands.
    const bool endsMessage = sender.At(p) == '/' && LowerAscii(sender.At(p + 1)) == 'e' &&
                             LowerAscii(sender.At(p + 2)) == 'x';
    text.Append(endsMessage ? '?' : sender.At(p));
  }
  return text;
}

void NotifySysopOfNewStation(const RunContext& run, const String255& sender) {
  const String255 shownSender = DefusedSender(sender);
  const String255 body[] = {
      texts::kNoticeGreeting,
      Filled(texts::kNewNeighbour, {shownSender}),
      Filled(texts::kNewNeighbourChoice, {shownSender}),
      texts::kNewNeighbourStartMe,
      Filled(texts::kNewNeighbourOk, {shownSender, shownSender}),
      Filled(texts::kNewNeighbourNil, {shownSender, shownSender}),
      texts::kNewNeighbourCapitals,
      texts::kNoticeSeeTheManual,
      texts::kNoticeSignature,
  };
  WriteNotice(run, body);
}

void NotifySysopOfProtocolBreach(const RunContext& run, const String255& sender, int since) {
  const String255 shownSender = DefusedSender(sender);
  // A vector, unlike the other notices, since one line is optional: five lines when `since` is 0,
  // six when it is above.
  std::vector<String255> body = {
      texts::kNoticeGreeting,
      Filled(texts::kProtocolBreach, {shownSender}),
  };
  if (since > 0) {
    body.push_back(Filled(texts::kProtocolBreachMore, {DecimalText(since)}));
  }
  body.insert(body.end(), {texts::kProtocolBreachCheck, texts::kProtocolBreachWhatToDo,
                           texts::kProtocolBreachSignature});
  WriteNotice(run, body);
}

void NotifySysopOfWrongAnswers(const RunContext& run, const String255& letter,
                               const String255& sender, int count) {
  const String255 shownSender = DefusedSender(sender);
  const String255 body[] = {
      texts::kNoticeGreeting,
      Filled(texts::kWrongAnswers, {shownSender, DecimalText(count), letter}),
      texts::kWrongAnswersWhy,
      Filled(texts::kWrongAnswersWhatToDo, {shownSender}),
      texts::kNoticeSeeTheManual,
      texts::kNoticeSignature,
  };
  WriteNotice(run, body);
}

void NotifySysopOfDoubtfulMessage(const RunContext& run, const String255& sender,
                                  const String255& what) {
  // Only the sender is defused; `what` goes in as given, so the caller must pass a phrase of the
  // program's own.
  const String255 shownSender = DefusedSender(sender);
  const String255 body[] = {
      texts::kNoticeGreeting,
      Filled(texts::kDoubtful, {shownSender, what}),
      Filled(texts::kDoubtfulWhy, {shownSender}),
      Filled(texts::kDoubtfulHealing, {shownSender}),
      texts::kNoticeSeeTheManual,
      texts::kNoticeSignature,
  };
  WriteNotice(run, body);
}

void NotifySysopOfDoubtfulOffer(const RunContext& run, const String255& sender) {
  const String255 shownSender = DefusedSender(sender);
  const String255 body[] = {
      texts::kNoticeGreeting,
      Filled(texts::kDoubtfulOffer, {shownSender, DecimalText(kOfferDoubtMinutes)}),
      Filled(texts::kDoubtfulOfferWhy, {shownSender}),
      texts::kDoubtfulOfferHealing,
      texts::kNoticeSeeTheManual,
      texts::kNoticeSignature,
  };
  WriteNotice(run, body);
}

void NotifySysopOfStaleMessages(const RunContext& run, const String255& sender, int count,
                                const OriginStamp& standing) {
  const String255 shownSender = DefusedSender(sender);
  const String255 body[] = {
      texts::kNoticeGreeting,
      Filled(texts::kStaleMessages, {shownSender, DecimalText(count)}),
      Filled(texts::kStaleMessagesWhy, {String255::FromBytes(StampText(standing))}),
      Filled(texts::kStaleMessagesWhatToDo, {shownSender}),
      texts::kNoticeSeeTheManual,
      texts::kNoticeSignature,
  };
  WriteNotice(run, body);
}

void NotifySysopOfFailedLogins(const RunContext& run, const String255& callsign, int count) {
  // A callsign gets the same treatment as a sender; one without a slash comes out unchanged.
  const String255 shownCallsign = DefusedSender(callsign);
  const String255 body[] = {
      texts::kNoticeGreeting,
      Filled(texts::kFailedLogins, {shownCallsign, DecimalText(count)}),
      texts::kFailedLoginsWhy,
      texts::kNoticeSeeTheManual,
      texts::kFailedLoginsSignature,
  };
  WriteNotice(run, body);
}

}  // namespace holva
