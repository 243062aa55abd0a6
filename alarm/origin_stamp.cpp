/*
 * Turns a routing line into a stamp of host, date and message number, and puts two stamps in
 * order. The fixed front of the line is checked by column, then the blank-separated words after it
 * are tried one by one for a host or a number. A stamp comes out only when both were found.
 */
#include "alarm/origin_stamp.h"

#include <cctype>
#include <vector>

#include "core/blank_words.h"

namespace holva {

namespace {

bool AllDigits(std::string_view text) {
  // An empty text is refused here, so "#:" alone gives no number.
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The host's callsign: the first part of its hierarchical route.
std::string BareHost(std::string_view route) {
  // Without a dot, find gives npos and the whole route is the host. Upper case lets stamps of one
  // host compare equal however the route was typed.
  std::string host(route.substr(0, route.find('.')));
  for (char& c : host) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return host;
}

// A number of at most nine digits, which a long holds everywhere.
std::optional<long> MessageNumber(std::string_view digits) {
  // The largest number let through, 999999999, fits even a 32-bit long, so stol cannot overflow.
  if (!AllDigits(digits) || digits.size() > 9) return std::nullopt;
  return std::stol(std::string(digits));
}

// "@:HOST.ROUTE" and "#:NUMBER", or "NUMBER@HOST.ROUTE".
void ReadField(std::string_view word, OriginStamp& stamp, bool& numbered) {
  if (word.substr(0, 2) == "@:") {
    stamp.host = BareHost(word.substr(2));
  } else if (word.substr(0, 2) == "#:") {
    const std::optional<long> number = MessageNumber(word.substr(2));
    if (number) stamp.number = *number;
    // A later "#:" word that does not read leaves an earlier number standing.
    numbered |= number.has_value();
  } else if (const std::size_t at = word.find('@'); at != std::string_view::npos && at > 0) {
    const std::optional<long> number = MessageNumber(word.substr(0, at));
    if (!number) return;
    stamp.number = *number;
    stamp.host = BareHost(word.substr(at + 1));
    numbered = true;
  }
}

}  // namespace

std::optional<OriginStamp> ParseRoutingLine(std::string_view line) {
  // "R:" and the date "yymmdd/hhmm", the zone letter after it optional.
  if (line.size() < 13 || line.substr(0, 2) != "R:" || !AllDigits(line.substr(2, 6)) ||
      line[8] != '/' || !AllDigits(line.substr(9, 4))) {
    return std::nullopt;
  }
  OriginStamp stamp;
  stamp.when = std::string(line.substr(2, 6)) + std::string(line.substr(9, 4));
  std::size_t rest = 13;
  if (rest < line.size() && std::toupper(static_cast<unsigned char>(line[rest])) == 'Z') ++rest;
  // "R:261225/0617X" is refused: after the time and an optional Z, only a blank or the end may
  // follow.
  if (rest < line.size() && line[rest] != ' ') return std::nullopt;
  bool numbered = false;
  for (std::string_view word : BlankSeparatedWords(line.substr(rest)))
    ReadField(word, stamp, numbered);
  // The flag tells a message number of 0 from none at all, which the field's default could not.
  if (stamp.host.empty() || !numbered) return std::nullopt;
  return stamp;
}

bool SentBefore(const OriginStamp& earlier, const OriginStamp& later) {
  // Both dates are ten digits with the year first, so comparing them as text follows time within a
  // century. Equal dates pass, as two messages can share a minute, but equal numbers do not.
  return earlier.host == later.host && earlier.number < later.number && earlier.when <= later.when;
}

std::string StampText(const OriginStamp& stamp) {
  // "2612250617" is split after six characters into "261225/0617".
  return std::to_string(stamp.number) + " " + stamp.when.substr(0, 6) + "/" + stamp.when.substr(6);
}

}  // namespace holva
