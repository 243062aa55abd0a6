#include "setup/log_view.h"

#include <charconv>

#include "core/cp437.h"
#include "core/terminal_text.h"

namespace holva::setup {

namespace {

std::optional<int> Number(const std::string& text, std::size_t at, std::size_t length) {
  if (at + length > text.size()) return std::nullopt;
  int value = 0;
  const char* begin = text.data() + at;
  const auto result = std::from_chars(begin, begin + length, value);
  // from_chars stops at the first character that is no digit, so "1x" would give 1; requiring it
  // to reach the end refuses such a field.
  if (result.ec != std::errc() || result.ptr != begin + length) return std::nullopt;
  return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// A day that the calendar has: 31.02. or 29.02. of a common year is none,
// and would otherwise pass as the first days of March.
std::optional<Date> Checked(std::optional<int> year, std::optional<int> month,
                            std::optional<int> day) {
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 ||
      *day > DaysIn(*year, *month)) {
    return std::nullopt;
  }
  return Date{*year, *month, *day};
}

}  // namespace

std::optional<Date> ParseDate(const std::string& text) {
  if (text.size() == 10 && text[2] == '.' && text[5] == '.') {
    return Checked(Number(text, 6, 4), Number(text, 3, 2), Number(text, 0, 2));
  }
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    return Checked(Number(text, 0, 4), Number(text, 5, 2), Number(text, 8, 2));
  }
  return std::nullopt;
}

std::optional<Date> DateOfLogLine(const std::string& line) {
  if (line.size() < 10) return std::nullopt;
  return ParseDate(line.substr(0, 10));
}

std::string ShowLog(const std::string& bytes, const std::optional<Date>& since,
                    platform::TerminalCharset terminal) {
  std::string shown;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::optional<Date> date = DateOfLogLine(line);
    if (since && date && *date < *since) continue;
    // The log is code page 437 throughout, read as such before the
    // terminal gets it: a byte the radio gave (0x9B, an 8-bit terminal's
    // CSI) is a letter or a "?", never a control.
    shown += ForTerminal(Cp437ToUtf8(line), terminal) + "\n";
  }
  return shown;
}

}  // namespace holva::setup
