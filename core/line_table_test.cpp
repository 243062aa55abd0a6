/*
 * Checks the configuration reader through real files in the station fixture's directory, first
 * alone and then by way of LoadConfiguration. RunStep gives no value when the step returns and the
 * exit status when the step ends the run. The failure cases therefore compare that status along
 * with what reached the console, the log or the directory.
 */
#include "core/line_table.h"

#include <gtest/gtest.h>

#include "core/configuration.h"
#include "core/cp437.h"
#include "station_fixture.h"

namespace holva {
namespace {

class LineTableTest : public testing::StationTest {
 protected:
  std::vector<std::string> TableOf(const std::string& bytes, int n) {
    WriteFile("T.TXT", bytes);
    // Starting from "unset" shows any entry that the reader fails to clear when the file is
    // shorter than the table.
    std::vector<String255> table(n, "unset");
    RunContext run;
    const auto ended = RunStep([&] { ReadLineTable(run, "T.TXT", table); });
    EXPECT_FALSE(ended.has_value());
    std::vector<std::string> lines;
    for (const String255& s : table) lines.push_back(s.str());
    return lines;
  }
};

TEST_F(LineTableTest, CommentsAreSkippedAndEmptyLinesTakeTheirPlace) {
  struct Case {
    std::string bytes;
    std::vector<std::string> table;
  };
  // Four entries are asked for, so the six-line case must stop after "4". A lone LF or a lone CR
  // ends a line as CR LF does. The last case gives explicit lengths because its bytes hold a NUL,
  // and nothing after the 1A byte may appear in the table.
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b", "", ""}},
      {"", {"", "", "", ""}},
      {"#x\r\n#y\r\n", {"", "", "", ""}},
      {"a\r\n\r\nb\r\n", {"a", "", "b", ""}},
      {"a\r\n#c\r\nb\r\n", {"a", "b", "", ""}},
      {" #not a comment\r\na#b\r\n", {" #not a comment", "a#b", "", ""}},
      {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", {"1", "2", "3", "4"}},
      {"a\nb\rc\r\n", {"a", "b", "c", ""}},
      {std::string("\x01\xff\0z\r\n", 5) + "\x1A"
                                           "hidden\r\n",
       {std::string("\x01\xff\0z", 4), "", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(TableOf(c.bytes, 4), c.table) << c.bytes;
}

TEST_F(LineTableTest, ALineOf300CharactersGivesItsFirst255) {
  // The 45 characters past the cut must not spill into the second entry, which has to be "next".
  EXPECT_EQ(TableOf(std::string(300, 'q') + "\r\nnext\r\n", 2),
            (std::vector<std::string>{std::string(255, 'q'), "next"}));
}

// Every operation on the file is checked, its close too: one that fails is
// the fatal stop with its number, not left to the end of the reader's scope,
// which would ignore it.
TEST_F(LineTableTest, ACloseThatFailsIsAFatalStop) {
  WriteFile("T.TXT", "a\r\n");
  std::vector<String255> table(2);
  RunContext run;
  platform::sim::InjectFailureOn(platform::sim::OperationKind::kClose, 1, 101);
  // The injected 101 must come back as the run's status and in the fatal stop on the console.
  EXPECT_EQ(RunStep([&] { ReadLineTable(run, "T.TXT", table); }), 101);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 101));
}

TEST_F(LineTableTest, MissingHolvaSysIsReportedOnStandardOutputOnly) {
  RunContext run;
  const auto status = RunStep([&] { LoadConfiguration(run); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(TakeConsole(), Cp437("Virhe! Tiedosto HOLVA.SYS ei löydy.\r\n").str());
  // An empty directory proves that no log was created.
  EXPECT_EQ(Files(), std::vector<std::string>{});
}

TEST_F(LineTableTest, AMissingPasswordFileIsReportedAndLogged) {
  WriteConfig({});
  std::remove("SALA.SAN");
  RunContext run;
  const auto status = RunStep([&] { LoadConfiguration(run); });
  EXPECT_EQ(status, 0);
  // The console and the log word the notice differently, so each is compared with its own text.
  EXPECT_EQ(TakeConsole(), Cp437("Virhe! Tiedosto SALA.SAN ei löydy.\r\n").str());
  EXPECT_EQ(LogTexts(),
            std::vector<std::string>{Cp437("Virhe! Tiedosto SALA.SAN ei löytynyt.").str()});
}

TEST_F(LineTableTest, SettingsAndTablesAreLoaded) {
  // The lines given here start at entry 8, after the seven settings: OH2AAA is entry 8 and, the
  // comment taking no place, OH2BBB is entry 9.
  WriteConfig({"OH2AAA 1 2 3 4 5      6 7 8 9 10", "#OH2PEN  pending", "OH2BBB"});
  const RunContext run = LoadedRun({"OH2OP", "2"});
  EXPECT_EQ(run.settings.ownCallsign.str(), "OH2RAV");
  EXPECT_EQ(run.settings.logPath, "HOLVA.LOG");
  EXPECT_EQ(run.config.Line(9).str(), "OH2BBB");  // the pending line is a comment
  EXPECT_EQ(run.passwords.Line(9).str(), "1");
  EXPECT_EQ(run.args.WholeParam(1), "OH2OP");
}

}  // namespace
}  // namespace holva
