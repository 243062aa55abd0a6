/*
 * Runs the hold and the release of the import file on files and compares what is left: bytes, log
 * lines, console text and how the run ended. A test writes MAIL.IN, MAIL.$$$ or both, then calls
 * Hold and Release, which load a new run context at each call, so a configuration edited
 * beforehand takes effect. The two calls meet only in the files on disk: what Hold renames away is
 * what a later Release finds.
 */
#include "mode/import_hold.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "alarm/message_writer.h"
#include "core/cp437.h"
#include "station_fixture.h"

namespace holva {
namespace {

// One whole message that already ends with CR LF, so a release adds no line end of its own and the
// bytes can be compared as they stand.
const std::string kHeldMail = "SP OH2X @ OH2Y < OH2Z\r\ntitle\r\nmail text\r\n/EX\r\n";

class ImportHoldTest : public testing::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    WriteConfig({});
  }
  // The result is empty when the step returned and holds the exit status when it ended the run. An
  // empty sequence stands for a server call, in which nothing is echoed.
  std::optional<int> Hold(const std::string& sequence = "2") {
    const RunContext run = LoadedRun({"OH2OP", sequence});
    return RunStep([&] { HoldImportFile(run); });
  }
  std::optional<int> Release() {
    const RunContext run = LoadedRun({"OH2OP", "2"});
    return RunStep([&] { ReleaseImportFile(run); });
  }
};

// Hold and release work on the host's file under the host's lock: a lock
// of another program is waited for, a minute at most, by each of them.
TEST_F(ImportHoldTest, HoldAndReleaseWaitForTheHostsLock) {
  const std::string notice =
      "Huom!  Lukko MAIL.lck ei vapautunut minuutissa, jatketaan ilman lukkoa.";
  WriteFile("MAIL.IN", kHeldMail);
  // Nobody removes this lock, so both calls wait out their minute, log the notice and then work
  // without the lock.
  WriteFile("MAIL.lck", "");
  const platform::LocalTime start = platform::Now();
  EXPECT_EQ(Hold(), std::nullopt);
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{notice, "       MAIL.IN talletettu"}));
  EXPECT_EQ(Release(), std::nullopt);
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{notice, "       MAIL.IN talletettu", notice,
                                                  "       MAIL.IN palautettu"}));
  const platform::LocalTime end = platform::Now();
  // Two full waits, 60 + 60 = 120 seconds; the exact match also shows that neither call waits
  // anywhere else.
  EXPECT_EQ((end.minute * 60 + end.second) - (start.minute * 60 + start.second), 120);
}

TEST_F(ImportHoldTest, HoldingSetsTheImportFileAsideAsMailDollar) {
  WriteFile("MAIL.IN", kHeldMail);
  EXPECT_EQ(Hold(), std::nullopt);
  EXPECT_FALSE(Exists("MAIL.IN"));
  EXPECT_EQ(ReadFile("MAIL.$$$"), kHeldMail);
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"       MAIL.IN talletettu"});
  EXPECT_FALSE(Exists("MAIL.lck"));
}

TEST_F(ImportHoldTest, HoldingWithoutAnImportFileDoesNothing) {
  EXPECT_EQ(Hold(), std::nullopt);
  // Neither HOLVA.LOG nor MAIL.$$$ nor a lock file appears beside the two files of the set-up.
  EXPECT_EQ(Files(), (std::vector<std::string>{"HOLVA.SYS", "SALA.SAN"}));
  EXPECT_EQ(TakeConsole(), "");
}

TEST_F(ImportHoldTest, ASecondHoldFindsMailDollarAndLeavesTheImportFile) {
  WriteFile("MAIL.IN", kHeldMail);
  Hold();
  // New mail arrives while the first lot is still held; renaming it over MAIL.$$$ would lose the
  // held mail, so the hold must refuse.
  WriteFile("MAIL.IN", "new\r\n");
  EXPECT_EQ(Hold(), std::nullopt);
  EXPECT_EQ(TakeConsole(), Cp437("Virhe! MAIL.IN tiedoston talletus ei onnistu, koska\r\n       "
                                 "levyllä  on  jo  MAIL.$$$  niminen tiedosto.\r\n")
                               .str());
  EXPECT_EQ(LogTexts(),
            (std::vector<std::string>{"       MAIL.IN talletettu",
                                      Cp437("Virhe! Levyllä on ylimääräinen MAIL.$$$.").str()}));
  EXPECT_EQ(ReadFile("MAIL.IN"), "new\r\n");
  EXPECT_EQ(ReadFile("MAIL.$$$"), kHeldMail);
  Hold("");  // in a server call the echo is silent
  EXPECT_EQ(TakeConsole(), "");
}

// A rename cannot move a file between file systems, so the hold fails, yet the step returns and
// the mail stays where it was.
TEST_F(ImportHoldTest, AnImportFileOnAnotherFileSystemCannotBeHeld) {
  const std::optional<std::string> otherFileSystem = OtherFileSystemDirectory();
  if (!otherFileSystem) GTEST_SKIP() << "no second file system";
  const std::string& other = *otherFileSystem;
  std::string config = ReadFile("HOLVA.SYS");
  // 7 is the length of "MAIL.IN": only the name gives way to the longer path, the rest of the
  // configuration stays.
  config.replace(config.find("MAIL.IN"), 7, other + "/MAIL.IN");
  WriteFile("HOLVA.SYS", config);
  WriteFile(other + "/MAIL.IN", kHeldMail);
  EXPECT_EQ(Hold(), std::nullopt);
  EXPECT_EQ(ReadFile(other + "/MAIL.IN"), kHeldMail);
  EXPECT_FALSE(Exists("MAIL.$$$"));
  EXPECT_EQ(LogTexts().back(), Cp437("Virhe! Levyllä on ylimääräinen MAIL.$$$.").str());
}

TEST_F(ImportHoldTest, ReleasingWithoutAnImportFileRenamesTheHeldFileBack) {
  WriteFile("MAIL.IN", kHeldMail);
  Hold();
  EXPECT_EQ(Release(), std::nullopt);
  EXPECT_EQ(ReadFile("MAIL.IN"), kHeldMail);
  EXPECT_FALSE(Exists("MAIL.$$$"));
  EXPECT_EQ(LogTexts().back(), "       MAIL.IN palautettu");
}

TEST_F(ImportHoldTest, ReleasingAfterNewMessagesPutsTheHeldLinesAfterThem) {
  WriteFile("MAIL.IN", kHeldMail);
  Hold();
  const RunContext run = LoadedRun({"OH2OP", "2"});
  WriteStationMessage(run, "OH2NB", "Securite C ABCDE Securite C");
  EXPECT_EQ(Release(), std::nullopt);
  EXPECT_EQ(
      ReadFile("MAIL.IN"),
      "SP HOLVA @ OH2NB < OH2RAV\r\nOH2RAV\r\nSecurite C ABCDE Securite C\r\n/EX\r\n" + kHeldMail);
  EXPECT_FALSE(Exists("MAIL.$$$"));
}

// Held mail is other people's: it comes back byte for byte, long lines,
// lone line ends and Ctrl-Z included; a line end is added only where one is
// missing, so that no two messages run together.
TEST_F(ImportHoldTest, TheGiveBackCopiesTheHeldMailByteForByte) {
  struct Case {
    std::string import;
    std::string held;
    std::string after;
  };
  const std::string longLine(300, 'x');
  // Traced for the one-byte case: "no line end" gets CR LF, x is copied, then x gets CR LF too. A
  // Ctrl-Z that ends the import file is cut before anything is added. The literals with a held
  // Ctrl-Z are split because a hex escape takes in every hex digit after it, and the first letter
  // of "after" is one.
  const Case cases[] = {
      {"new\r\n\x1A", "", "new\r\n"},
      {"new\r\n\x1A", "last line without end", "new\r\nlast line without end\r\n"},
      {"new\r\n\x1A", "a\nb\rc\r\n", "new\r\na\nb\rc\r\n"},
      // A lone line end at the very end is a line end: nothing is added.
      {"new\r\n\x1A", "unix line\n", "new\r\nunix line\n"},
      {"new\r\n\x1A", "old line\r", "new\r\nold line\r"},
      {"new\r\n\x1A", "\n", "new\r\n\n"},
      {"new\r\n\x1A",
       "before\r\n\x1A"
       "after\r\n",
       "new\r\nbefore\r\n\x1A"
       "after\r\n"},
      {"new\r\n\x1A", longLine + "\r\n", "new\r\n" + longLine + "\r\n"},
      {"no line end", "held\r\n", "no line end\r\nheld\r\n"},
      // Nothing held adds nothing; one byte held starts a line of its own.
      {"no line end", "", "no line end"},
      {"no line end", "x", "no line end\r\nx\r\n"},
      {"", "held\r\n", "held\r\n"},
  };
  for (const Case& c : cases) {
    WriteFile("MAIL.$$$", c.held);
    WriteFile("MAIL.IN", c.import);
    EXPECT_EQ(Release(), std::nullopt);
    EXPECT_EQ(ReadFile("MAIL.IN"), c.after) << c.held;
    EXPECT_FALSE(Exists("MAIL.$$$"));
  }
}

// A Ctrl-Z that held mail carries with whole lines after it is mail, not an
// end-of-file mark: the next message does not cut the mail after it away.
TEST_F(ImportHoldTest, AMessageAfterTheGiveBackKeepsTheMailAfterAHeldCtrlZ) {
  WriteFile("MAIL.$$$", "one\r\n\x1Atwo\r\n");
  WriteFile("MAIL.IN", "new\r\n");
  EXPECT_EQ(Release(), std::nullopt);
  const RunContext run = LoadedRun({"OH2OP", "2"});
  WriteStationMessage(run, "OH2NB", "Securite C ABCDE Securite C");
  EXPECT_EQ(ReadFile("MAIL.IN"), "new\r\none\r\n\x1Atwo\r\n" +
                                     testing::StationBlock("OH2NB", "Securite C ABCDE Securite C"));
}

TEST_F(ImportHoldTest, ReleasingWithoutAHeldFileDoesNothingButTheCtrlZCut) {
  WriteFile("MAIL.IN", "mail\r\n\x1A");
  EXPECT_EQ(Release(), std::nullopt);
  EXPECT_EQ(ReadFile("MAIL.IN"), "mail\r\n");
  EXPECT_FALSE(Exists("HOLVA.LOG"));
}

TEST_F(ImportHoldTest, AFailedRenameBackIsAFatalStopAndTheHeldFileStays) {
  WriteFile("MAIL.$$$", kHeldMail);
  std::string config = ReadFile("HOLVA.SYS");
  // The directory "gone" is not there, so no import file is found and the release tries to rename
  // MAIL.$$$ to a place that cannot take it.
  config.replace(config.find("MAIL.IN"), 7, "gone/MAIL.IN");
  WriteFile("HOLVA.SYS", config);
  EXPECT_EQ(Release(), 3);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 3));
  EXPECT_EQ(ReadFile("MAIL.$$$"), kHeldMail);
}

TEST_F(ImportHoldTest, AFailedGiveBackKeepsTheHeldFile) {
  WriteFile("MAIL.$$$", kHeldMail);
  WriteFile("MAIL.IN", "new\r\n");
  // The first write fails with code 101, which becomes the exit status. MAIL.$$$ may be deleted
  // only once the copy has succeeded, or the mail would be lost.
  platform::sim::InjectFailureOn(platform::sim::OperationKind::kWrite, 1, 101);
  EXPECT_EQ(Release(), 101);
  EXPECT_EQ(ReadFile("MAIL.$$$"), kHeldMail);
  EXPECT_EQ(ReadFile("MAIL.IN"), "new\r\n");
  EXPECT_FALSE(Exists("MAIL.lck")) << "a fatal stop gives the lock back";
}

TEST_F(ImportHoldTest, ALowerCaseImportFileIsHeldAsALowerCaseFileAndComesBack) {
  WriteFile("mail.in", kHeldMail);
  EXPECT_EQ(Hold(), std::nullopt);
  // The name formed for the held file follows the case of the file that was found, and the release
  // finds it again under that name.
  EXPECT_EQ(ReadFile("mail.$$$"), kHeldMail);
  EXPECT_EQ(Release(), std::nullopt);
  EXPECT_EQ(ReadFile("mail.in"), kHeldMail);
  EXPECT_EQ(Files(), (std::vector<std::string>{"HOLVA.LOG", "HOLVA.SYS", "SALA.SAN", "mail.in"}));
}

}  // namespace
}  // namespace holva
