/*
 * Tests the reading of readiness reports from text to rebuilt network. Helpers write a
 * coordinator's password file, its fingerprint and a report's text; ParseReports turns that text
 * into StationReport values or refuses it with file and line, and NetworkFromReports turns those
 * into stations, findings and weak points. The helpers depend on each other: a report counts as
 * holding the coordinator's file only when both were built from the same words. The error cases
 * also lean on the line order that the report helper writes.
 */
#include "drill/analysis/readiness_report.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/password_fingerprint.h"
#include "drill/analysis/reported_network.h"
#include "drill/analysis/weak_points.h"

namespace holva::drill {
namespace {

// Eight word lines and then the code index, so "same" with "1" gives same0 to same7 followed by 1.
// The comment line on top is there to be dropped: the rebuilt station's file is later compared
// without it.
std::string Passwords(const std::string& words, const std::string& index) {
  std::string file = "# the coordinator's copy\r\n";
  for (int line = 0; line < 8; ++line) file += words + std::to_string(line) + "\r\n";
  return file + index + "\r\n";
}

// Must build the same eight lines as the password file helper, or each report would seem to come
// from a station with another file. Neither the comment line nor the index goes in, so the
// fingerprint speaks for the words alone.
std::string FingerprintOf(const std::string& words) {
  std::vector<std::string> lines;
  for (int line = 0; line < 8; ++line) lines.push_back(words + std::to_string(line));
  return PasswordFingerprint(lines);
}

// A report as holva-check writes it, its neighbour lines given.
std::string Report(const std::string& callsign, const std::string& made,
                   const std::vector<std::string>& neighbours, const std::string& words = "same",
                   const std::string& index = "1") {
  // The eight fixed lines run from the version line at 1 to "check" at 8, with "mode" at 5, and
  // the given neighbour lines start at 9. The line numbers in the expected errors count on this
  // order, though the reader itself takes the keys in any order.
  std::string text =
      "HOLVA readiness report 1\r\nstation: " + callsign + "\r\nsysop: OH2SYS\r\nmade: " + made +
      "\r\nmode: HAM\r\ncode index: " + index + "\r\npassword file: " + FingerprintOf(words) +
      "\r\ncheck: 0 errors, 0 warnings\r\n";
  for (const std::string& line : neighbours) text += line + "\r\n";
  return text + "end of report\r\n";
}

// One hour before the time that the network test passes as now, so a report made then is not
// stale.
const std::string kMade = "2027-01-01 12:00:00";

TEST(ParseReports, ReadsEveryReportOfAMessageFile) {
  const std::string text = "SP OH2CRD < OH2AAA\nHOLVA readiness OH2AAA\n" +
                           Report("OH2AAA", kMade,
                                  {"neighbour: OH2BBB received 1 2 3 4 5 sent 6 7 8 9 10",
                                   "neighbour: OH2CCC received none sent unreadable",
                                   "pending: OH9NEW received 7 8 9 10 11"}) +
                           "/EX\n" + Report("OH2BBB", kMade, {}, "same", "?");
  const std::vector<StationReport> reports = ParseReports(text, "mail");
  ASSERT_EQ(reports.size(), 2u);
  const StationReport& a = reports[0];
  // The message's address line and title come first, so the version line is the third. The title
  // starts with the same two words as a version line and must still be passed over.
  EXPECT_EQ(a.source, "mail:3");
  EXPECT_EQ(a.callsign, "OH2AAA");
  EXPECT_EQ(a.sysop, "OH2SYS");
  EXPECT_EQ(a.made, kMade);
  EXPECT_EQ(a.mode, "HAM");
  EXPECT_EQ(a.codeIndex, "1");
  EXPECT_EQ(a.fingerprint, FingerprintOf("same"));
  ASSERT_EQ(a.neighbours.size(), 2u);
  EXPECT_EQ(a.neighbours[0].callsign, "OH2BBB");
  EXPECT_EQ(a.neighbours[0].received, "1 2 3 4 5");
  EXPECT_EQ(a.neighbours[0].sent, "6 7 8 9 10");
  EXPECT_EQ(a.neighbours[1].received, "none");
  EXPECT_EQ(a.neighbours[1].sent, "unreadable");
  ASSERT_EQ(a.pending.size(), 1u);
  EXPECT_EQ(a.pending[0].callsign, "OH9NEW");
  EXPECT_EQ(a.pending[0].received, "7 8 9 10 11");
  EXPECT_EQ(reports[1].source, "mail:" + std::to_string(16));
  EXPECT_EQ(reports[1].codeIndex, "?");  // a password file at no index from 1 to 5
}

// Each refusal names the file, the line and what is wrong in words.
TEST(ParseReports, RefusesWhatVersionOneIsNot) {
  const std::string good = Report("OH2AAA", kMade, {});
  // Changes the first occurrence only, and `from` must occur in the good report, or replace throws
  // std::out_of_range. Replacing "check:" with a new line plus "check:" makes the new line number
  // 8.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // An error found while taking a line names that line, such as r:5 or r:8; one found only once
  // the report is whole, such as a missing key or a bad time, names the version line, r:1. A
  // second "station" is refused at its own line, before the missing mode is noticed. The eight
  // sevens are 15 characters, one more than the field holds. The literal with \x1a is split
  // because the escape would otherwise swallow the 5 after it.
  const struct {
    std::string text, error;
  } cases[] = {
      {replaced("report 1", "report 2"),
       "r:1: a readiness report of version '2', which this holva-drill cannot read (it reads "
       "version 1)"},
      {good.substr(0, good.find("end of report")), "r:1: the report is cut short"},
      {replaced("mode: HAM", "mood: HAM"), "r:5: a line a report of version 1 has not: mood: HAM"},
      {replaced("mode: HAM", "station: OH2BBB"),
       "r:5: a line a report of version 1 has not: station: OH2BBB"},
      {replaced("mode: HAM\r\n", ""), "r:1: the report has no mode"},
      {replaced(kMade, "2027-02-30 12:00:00"), "r:1: the report's time is no time"},
      {replaced("OH2AAA", "../OH2"), "r:1: the station '../OH2' is not a callsign"},
      {replaced("code index: 1", "code index: 6"),
       "r:1: the code index '6' is neither 1 to 5 nor '?'"},
      {replaced("code index: 1", "code index: 1\x8d"), "r:1: the code index '1\x8d' is neither"},
      {replaced("code index: 1", "code index: 1 2"), "r:1: the code index '1 2' is neither"},
      {replaced("check:",
                "neighbour: OH2BBB received 1 2 3 4\x1a"
                "5 sent none\r\ncheck:"),
       "r:8: a Ctrl-Z, the end of a DOS text file, inside the report"},
      {replaced("sysop: OH2SYS", "sysop: OH2\x1aSYS"), "r:3: a Ctrl-Z"},
      {replaced("sysop: OH2SYS", "sysop: #OH2SYS"),
       "r:1: the sysop '#OH2SYS' begins with '#', as no setting of HOLVA.SYS does"},
      {replaced("check:", "neighbour: OH2\x1b[2J received none sent none\r\ncheck:"),
       "r:8: the neighbour 'OH2\x1b[2J' is not a callsign"},
      {replaced("check:", "neighbour: OH2BBB sent 1 2 3 4 5\r\ncheck:"),
       "r:8: no received positions"},
      // Rehearsed in the entry's columns, a longer field or one with blanks
      // around it would hold other positions than the station's.
      {replaced("check:",
                "neighbour: OH2BBB received 1 2 3 4 5 sent 28 63 5d 55 7 75 14 3\r\ncheck:"),
       "r:8: the sent positions '28 63 5d 55 7 75 14 3' are neither an entry's field of 14 "
       "columns nor 'none' or 'unreadable'"},
      {replaced("check:", "neighbour: OH2BBB received  1 2 3 4 5 sent none\r\ncheck:"),
       "r:8: the received positions ' 1 2 3 4 5' are neither"},
      {replaced("check:", "neighbour: OH2BBB received 1 2 3 4 5  sent none\r\ncheck:"),
       "r:8: the received positions '1 2 3 4 5 ' are neither"},
      {replaced("check:", "pending: OH9NEW received 7 7 7 7 7 7 7 7\r\ncheck:"),
       "r:8: the received positions '7 7 7 7 7 7 7 7' are neither"},
      {replaced("check:", "neighbour: OH2BBB received  sent none\r\ncheck:"),
       "r:8: the received positions '' are neither"},
  };
  for (const auto& c : cases) {
    try {
      ParseReports(c.text, "r");
      ADD_FAILURE() << "taken: " << c.error;
    } catch (const std::runtime_error& error) {
      // Compares the beginning only, so a case may give just the part of the message that sets it
      // apart.
      EXPECT_TRUE(std::string(error.what()).starts_with(c.error)) << error.what();
    }
  }
}

TEST(CivilSeconds, CountsTheCalendarAndRefusesWhatIsNoTime) {
  EXPECT_EQ(CivilSeconds("2027-01-02 00:00:00") - CivilSeconds("2027-01-01 00:00:00"), 86400);
  // 2028 is a leap year, so 29 February lies between the two dates; in 2027, below, the same step
  // is one day.
  EXPECT_EQ(CivilSeconds("2028-03-01 00:00:00") - CivilSeconds("2028-02-28 00:00:00"), 2 * 86400);
  EXPECT_EQ(CivilSeconds("2027-03-01 00:00:00") - CivilSeconds("2027-02-28 00:00:00"), 86400);
  EXPECT_EQ(CivilSeconds("2027-01-01 00:00:00") - CivilSeconds("2026-12-31 23:59:59"), 1);
  // 2100 divides by 100 but not by 400, so it has no 29 February, while 2000 below has one. The
  // "T" form has the right length and fails in the scan instead; the short form and the one with a
  // trailing x fail on length.
  for (const char* text :
       {"2027-02-29 00:00:00", "2100-02-29 00:00:00", "2027-13-01 00:00:00", "2027-01-01 24:00:00",
        "2027-01-01 12:00", "2027-01-01T12:00:00", "2027-01-01 12:00:00x", ""}) {
    EXPECT_EQ(CivilSeconds(text), -1) << text;
  }
  EXPECT_GT(CivilSeconds("2000-02-29 00:00:00"), 0);
}

// Three stations in a line, each pair in step; OH2CCC holds another file
// and OH2AAA was reported twice.
TEST(NetworkFromReports, RebuildsTheNetworkAndSaysWhatTheReportsThemselvesShow) {
  std::vector<StationReport> reports;
  for (const std::string& text :
       {Report("OH2AAA", "2027-01-01 08:00:00",
               {"neighbour: OH2BBB received 9 9 9 9 9 sent 1 2 3 4 5"}),
        Report("OH2BBB", kMade,
               {"neighbour: OH2AAA received 1 2 3 4 5 sent 6 7 8 9 10",
                "neighbour: OH2CCC received 11 12 13 14 15 sent 16 17 18 19 20"}),
        Report("OH2CCC", "2026-12-30 12:00:00",
               {"neighbour: OH2BBB received 16 17 18 19 20 sent 11 12 13 14 15"}, "other", "2"),
        Report("OH2AAA", kMade, {"neighbour: OH2BBB received 6 7 8 9 10 sent 1 2 3 4 5"})}) {
    // Each text holds one report, so the sources become f0 to f3 in the order given, and the
    // findings can be matched to them.
    const std::vector<StationReport> one = ParseReports(text, "f" + std::to_string(reports.size()));
    reports.insert(reports.end(), one.begin(), one.end());
  }
  // Now is 13:00 on 1 January: OH2CCC's report is 49 hours old and stale by age, while OH2AAA's
  // first is five hours old and stale only because a newer one exists.
  const ReportedNetwork reported = NetworkFromReports(reports, Passwords("same", "1"), "SALA.SAN",
                                                      CivilSeconds("2027-01-01 13:00:00"));
  EXPECT_EQ(reported.findings,
            (std::vector<std::string>{
                "stale: OH2AAA's report at f0:1, made 2027-01-01 08:00:00, is older than its "
                "report at f3:1, made 2027-01-01 12:00:00, which is rehearsed",
                "stale: OH2CCC's report at f2:1, made 2026-12-30 12:00:00, more than a day ago: "
                "the station may have changed since",
                "another password file: OH2CCC's report at f2:1, made 2026-12-30 12:00:00, gives "
                "another fingerprint than SALA.SAN: rehearsed as holding another file"}));
  ASSERT_EQ(reported.network.stations.size(), 3u);
  EXPECT_EQ(reported.network.stations[0].callsign, "OH2AAA");
  // The received positions start at column 8 and the sent ones at column 23, hence the five blanks
  // after the ten characters of "6 7 8 9 10". The 9 9 9 9 9 of the older report must not appear.
  EXPECT_EQ(reported.network.stations[0].entryLines,
            (std::vector<std::string>{"OH2BBB 6 7 8 9 10     1 2 3 4 5"}));
  EXPECT_EQ(reported.network.stations[0].passwordFile,
            Passwords("same", "1").substr(std::string("# the coordinator's copy\r\n").size()));
  std::ostringstream weak;
  PrintWeakPoints(FindWeakPoints(reported.network), weak);
  // No challenge is listed as out of step, because each side's received positions equal the
  // other's sent ones. OH2CCC is linked, yet the flood does not reach it, so the lost link cuts
  // off OH2BBB alone.
  EXPECT_EQ(weak.str(),
            "Before the exercise\n"
            "  another password file: OH2CCC (not OH2AAA's)\n"
            "  another code index: OH2CCC at 2 (OH2AAA at 1)\n"
            "  the country-wide flood from OH2AAA cannot reach: OH2CCC\n"
            "  losing link OH2AAA-OH2BBB cuts off: OH2BBB\n");
}

TEST(NetworkFromReports, RefusesACoordinatorsFileOfTooFewLines) {
  // Refused even with no reports to compare, so a bad coordinator's file does not pass unnoticed.
  EXPECT_THROW(NetworkFromReports({}, "one\r\ntwo\r\n", "X", 0), std::runtime_error);
}

}  // namespace
}  // namespace holva::drill
