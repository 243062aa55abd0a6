/*
 * Runs whole message files through DispatchIncomingMessage and judges the dispatch from outside,
 * by what it leaves on disk. A case writes recv.msg, loads a run, dispatches, then looks whether
 * the message file still exists and what the first log line says. HeaderWriter and
 * WrittenByItsTitle need no station and are tested directly on strings.
 */
#include "server/dispatch.h"

#include <gtest/gtest.h>

#include "core/cp437.h"
#include "station_fixture.h"

namespace holva {
namespace {

class DispatchTest : public testing::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    WriteConfig({});  // no neighbours: every handler ends quietly
  }
  // Gives nullopt when the dispatch returns, and the exit code when it stops the run.
  std::optional<int> Dispatch(const std::string& message) {
    WriteFile("recv.msg", message);
    RunContext run = LoadedRun({"recv.msg"});
    return RunStep([&] { DispatchIncomingMessage(run, "recv.msg"); });
  }
  // What reached the handlers, read from their traces: the kept or deleted
  // message file and the first log line.
  std::string Outcome(const std::string& message) {
    // The table's cases share one station, so a log left by the previous case would supply
    // log.front() for this one.
    std::remove("HOLVA.LOG");
    std::remove("MAIL.IN");
    EXPECT_EQ(Dispatch(message), std::nullopt);
    const std::vector<std::string> log =
        Exists("HOLVA.LOG") ? LogTexts() : std::vector<std::string>{};
    return std::string(Exists("recv.msg") ? "kept" : "deleted") + " | " +
           (log.empty() ? "" : log.front());
  }
};

TEST_F(DispatchTest, TheFirstKeywordLineFromLineThreeOnDecides) {
  struct Case {
    std::string message;
    std::string outcome;
  };
  const std::string head = "SP HOLVA @ OH2RAV < OH2NB\nOH2NB\n";
  // With no neighbour entry the regional handler never reaches a LogEvent, so for Securite C and
  // QUM Alue the deleted file alone shows that they were handled. QUM Alueet and QUM Maailma count
  // as QUM Alue and QUM Maa: a keyword matches as a prefix, but a leading blank or lower case
  // defeats it.
  const Case cases[] = {
      {head + "Securite A 1 2 3 4 5 Securite A\r\n/EX\r\n",
       "kept |        A tyypin sanoma OH2NB:lta"},
      {head + "Securite B 1 2 3 4 5 Securite B\r\n", "kept |        B tyypin sanoma OH2NB:lta"},
      {head + "Securite C ABCDE Securite C\r\n", "deleted | "},
      {head + "Securite D code Securite D\r\n",
       Cp437("deleted |        D tyypin sanoma OH2NB:ltä").str()},
      {head + "QUM Alue ABCDE QUM Alue\r\n", "deleted | "},
      {head + "QUM Maa code QUM Maa\r\n",
       Cp437("deleted |        F tyypin sanoma OH2NB:ltä").str()},
      {head + "QUM Alueet\r\n", "deleted | "},
      {head + "QUM Maailma\r\n", Cp437("deleted |        F tyypin sanoma OH2NB:ltä").str()},
      {head + "other text\r\nmore\r\nSecurite D x\r\n",
       Cp437("deleted |        D tyypin sanoma OH2NB:ltä").str()},
      {head + "Securite B 1 2 3 4 5 Securite B\r\nSecurite C y\r\n",
       "kept |        B tyypin sanoma OH2NB:lta"},
      {head + " Securite C ABCDE\r\n", "kept | "},
      {head + "securite c abcde\r\n", "kept | "},
      {head + "/EX\r\n", "kept | "},
      {"SP HOLVA @ X < Y\r\nSecurite D title is only the sender\r\n", "kept | "},
      {"one line only", "kept | "},
      {"", "kept | "},
      {head + "text\x1ASecurite D hidden after the mark\r\n", "kept | "},
  };
  for (const Case& c : cases) EXPECT_EQ(Outcome(c.message), c.outcome) << c.message;
}

// The writer is the word after "<" in the host's header line; a station's
// own message names its title there, in any case.
TEST(HeaderWriterTest, IsTheWordAfterTheArrow) {
  struct Case {
    String255 header, writer;
  };
  const Case cases[] = {
      {"SP HOLVA < OH2RAA", "OH2RAA"},
      {"SP HOLVA @ OH2RAV < OH2AAA", "OH2AAA"},
      {"SP HOLVA @ OH2RAV <OH2AAA $1", "OH2AAA"},
      {"SP HOLVA", ""},
      {"SP HOLVA <   ", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HeaderWriter(c.header).str(), c.writer.str()) << c.header.str();
  EXPECT_TRUE(WrittenByItsTitle("oh2aaa", "OH2AAA"));
  EXPECT_TRUE(WrittenByItsTitle("", ""));
  EXPECT_FALSE(WrittenByItsTitle("OH2AAA", "OH2AAB"));
  EXPECT_FALSE(WrittenByItsTitle("OH2AA", "OH2AAA"));
  EXPECT_FALSE(WrittenByItsTitle("", "OH2AAA"));
}

// The handler's log text is a 255-character string too.
TEST_F(DispatchTest, TheSenderIsTheTitle) {
  // The log text before the sender takes 23 characters, so 23 + 240 is cut to 255 and 232 T's
  // remain. The header line has 11 + 240 = 251 characters and so still names the whole title as
  // writer.
  const std::string title(240, 'T');
  EXPECT_EQ(
      Outcome("SP HOLVA < " + title + "\r\n" + title + "\r\nSecurite A 1 2 3 4 5 Securite A\r\n"),
      "kept | " + ("       A tyypin sanoma " + title).substr(0, 255));
}

// Each keyword reaches its own handler: a right alarm and a right all-clear
// are taken as what they are.
TEST_F(DispatchTest, EachKeywordReachesItsOwnHandler) {
  const std::string answer = testing::SecretCharacters(3, {11, 12, 13, 14, 15});
  const std::string head = "SP HOLVA @ OH2RAV < OH2NB\nOH2NB\n";
  // The sent positions 11 to 15 start at column 23. The answer made from them fills columns 12 to
  // 16 of the C line and 10 to 14 of the E line.
  const std::string entry = "OH2NB  1 2 3 4 5      11 12 13 14 15";
  WriteConfig({entry});
  EXPECT_EQ(Outcome(head + "Securite C " + answer + " Securite C\r\n"),
            "deleted |        C tyypin sanoma OH2NB:lta");
  // The accepted alarm put newly drawn positions into the entry, so the same answer is right again
  // only once the entry is restored.
  WriteConfig({entry});
  EXPECT_EQ(Outcome(head + "QUM Alue " + answer + " QUM Alue\r\n"),
            "deleted |        E tyypin sanoma OH2NB:lta");
}

TEST_F(DispatchTest, AMessageFileThatCannotBeOpenedIsAFatalStop) {
  // Does not go through Dispatch, which would create the file first.
  RunContext run = LoadedRun({"missing.msg"});
  EXPECT_EQ(RunStep([&] { DispatchIncomingMessage(run, "missing.msg"); }), 2);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 2));
}

}  // namespace
}  // namespace holva
