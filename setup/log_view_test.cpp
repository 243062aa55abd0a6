#include "setup/log_view.h"

#include <gtest/gtest.h>

namespace holva::setup {
namespace {

TEST(LogView, DatesAsTheLogWritesThemAndAsASysopTypesThem) {
  EXPECT_EQ(ParseDate("05.03.1995"), (Date{1995, 3, 5}));
  EXPECT_EQ(ParseDate("1995-03-05"), (Date{1995, 3, 5}));
  // The calendar's own days: the last of February in a leap year (2000,
  // 2024; not 1900 or 2026), and the 30th of the short months, but not the
  // 31st; the first and last days of the year.
  EXPECT_EQ(ParseDate("29.02.2024"), (Date{2024, 2, 29}));
  EXPECT_EQ(ParseDate("2000-02-29"), (Date{2000, 2, 29}));
  EXPECT_EQ(ParseDate("30.04.2026"), (Date{2026, 4, 30}));
  EXPECT_EQ(ParseDate("31.12.2026"), (Date{2026, 12, 31}));
  EXPECT_EQ(ParseDate("01.01.1995"), (Date{1995, 1, 1}));
  EXPECT_EQ(ParseDate("1995-12-31"), (Date{1995, 12, 31}));
  for (const char* bad :
       {"5.3.1995",   "1995-13-01",  "32.01.1995", "yesterday",  "",           "31.02.2026",
        "30.02.2024", "29.02.2026",  "1900-02-29", "31.04.2026", "2026-06-31", "31.09.2026",
        "31.11.2026", "00.01.2026",  "2026-00-10", "01.00.1995", "05.03.19x5", "05.x3.1995",
        "19x5-03-05", "05.03.19955", "1995-03-055"}) {
    EXPECT_EQ(ParseDate(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(DateOfLogLine("05.03.1995 09:07  text"), (Date{1995, 3, 5}));
  EXPECT_EQ(DateOfLogLine("05.03.1995"), (Date{1995, 3, 5}));
  EXPECT_EQ(DateOfLogLine("  continued"), std::nullopt);
}

using platform::TerminalCharset;

TEST(LogView, LinesFromADateOnInTheTerminalsCharacterSet) {
  const std::string log =
      "04.03.1995 23:59  V\x84\x84r\x84\r\n05.03.1995 00:00  ok\r\nno date\r\n06.03.1995 10:00  "
      "\x94\r\n";
  EXPECT_EQ(ShowLog(log, Date{1995, 3, 5}, TerminalCharset::kUtf8),
            "05.03.1995 00:00  ok\nno date\n06.03.1995 10:00  ö\n");
  EXPECT_EQ(ShowLog(log, std::nullopt, TerminalCharset::kCodePage437).substr(0, 23),
            "04.03.1995 23:59  V\x84\x84r\x84");
  EXPECT_EQ(ShowLog(log, std::nullopt, TerminalCharset::kAscii).substr(0, 23),
            "04.03.1995 23:59  V??r?");
  // A log copied through a tool that wrote its line ends as LF alone.
  EXPECT_EQ(ShowLog("05.03.1995 00:00  ok\n\nno date\n", std::nullopt, TerminalCharset::kUtf8),
            "05.03.1995 00:00  ok\n\nno date\n");
}

// A log that the radio wrote into before HOLVA showed control bytes (an
// older version, a hand-made file) never drives the sysop's terminal: not
// by ESC or BEL, nor by 0x9B, which an 8-bit terminal takes for CSI and
// code page 437 for the letter ¢.
TEST(LogView, ControlBytesGoToTheTerminalAsQuestionMarks) {
  const std::string log =
      "05.03.1995 00:00  OH2\x1b]0;owned\x07X\x1b[2J \x94\x9b"
      "2J\r\n";
  EXPECT_EQ(ShowLog(log, std::nullopt, TerminalCharset::kUtf8),
            "05.03.1995 00:00  OH2?]0;owned?X?[2J ö¢2J\n");
  EXPECT_EQ(ShowLog(log, std::nullopt, TerminalCharset::kCodePage437),
            "05.03.1995 00:00  OH2?]0;owned?X?[2J \x94\x9b"
            "2J\n");
  EXPECT_EQ(ShowLog(log, std::nullopt, TerminalCharset::kAscii),
            "05.03.1995 00:00  OH2?]0;owned?X?[2J ??2J\n");
}

}  // namespace
}  // namespace holva::setup
