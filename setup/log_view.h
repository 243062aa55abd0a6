// holva-log: the event log, which HOLVA writes in code page 437, shown on a
// terminal of today, and only the lines from a date on when asked.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace holva::setup {

struct Date {
  int year, month, day;
  auto operator<=>(const Date&) const = default;
};

// "DD.MM.YYYY", as the log writes dates, or "YYYY-MM-DD".
std::optional<Date> ParseDate(const std::string& text);

// The date a log line begins with ("05.03.1995 09:07  ..."), if any.
std::optional<Date> DateOfLogLine(const std::string& line);

// The log's lines on or after `since` (all of them without a date), each
// ended by a line feed, in the terminal's character set with every control
// shown as "?".
std::string ShowLog(const std::string& bytes, const std::optional<Date>& since,
                    platform::TerminalCharset terminal);

}  // namespace holva::setup
