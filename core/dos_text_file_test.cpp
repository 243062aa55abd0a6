/*
 * Writes files with exact bytes into the test station, passes them through TextReader and
 * TextWriter, and compares the lines read or the bytes left on disk. The writer only buffers lines
 * as short as these, so the write, and its failure, comes at Close; the file is compared after
 * that. Failures are arranged through platform::sim, and RunStep gives the exit status of the
 * fatal stop for the test to check.
 */
#include "core/dos_text_file.h"

#include <gtest/gtest.h>

#include "station_fixture.h"
#include "target_system.h"

namespace holva {
namespace {

class DosTextFileTest : public testing::StationTest {
 protected:
  // Returns the lines of a file holding these bytes, then one entry for a read past the end. That
  // read must give an empty line, so a good list closes with "<end:>".
  std::vector<std::string> ReadAll(const std::string& bytes) {
    WriteFile("f.txt", bytes);
    TextReader reader;
    EXPECT_EQ(reader.Open("f.txt"), 0);
    std::vector<std::string> lines;
    while (!reader.AtEnd()) lines.push_back(reader.ReadLine().str());
    lines.push_back("<end:" + reader.ReadLine().str() + ">");
    reader.Close();
    return lines;
  }
};

TEST_F(DosTextFileTest, LinesEndAtCrLfAtACrAloneAndAtAnLfAlone) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Only CR followed by LF counts as one line end: in "a\n\rb" the LF and the CR each end a line,
  // which leaves an empty one between. Literals are split after \x1A where the next letter, as in
  // "after" or "cd", would be read as another hex digit.
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b", "<end:>"}},
      {"a\rb\nc", {"a", "b", "c", "<end:>"}},
      {"a\n\rb", {"a", "", "b", "<end:>"}},
      {"\r\n\r\n", {"", "", "<end:>"}},
      {"", {"<end:>"}},
      {"last without end", {"last without end", "<end:>"}},
      {"a\r\n\x1A"
       "after the mark\r\n",
       {"a", "<end:>"}},
      {"ab\x1A"
       "cd",
       {"ab", "<end:>"}},
      {std::string("nul\0byte\r\n", 10), {std::string("nul\0byte", 8), "<end:>"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.bytes), c.lines) << c.bytes;
}

TEST_F(DosTextFileTest, ALongLineIsReadAsItsFirst255CharactersAndTheRestSkipped) {
  const std::vector<std::string> lines = ReadAll(std::string(300, 'x') + "\r\nnext\r\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(255, 'x'));
  EXPECT_EQ(lines[1], "next");
}

TEST_F(DosTextFileTest, ALongerFileThanOneBufferReadsWhole) {
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  const std::vector<std::string> lines = ReadAll(bytes);
  ASSERT_EQ(lines.size(), 2001u);
  EXPECT_EQ(lines[1999], "line 1999");
}

TEST_F(DosTextFileTest, AppendingCutsTheEndOfFileMarkInTheLast128Bytes) {
  struct Case {
    std::string before;
    std::string after;
  };
  // The file has 203 bytes, so the search for the mark starts at byte 75, well past the Ctrl-Z at
  // byte 1. It does not end with a line end either, and "new" is joined straight to the last z.
  const std::string early = "x\x1Ay" + std::string(200, 'z');  // the mark lies too far back
  const Case cases[] = {
      {"one\r\n\x1A", "one\r\nnew\r\n"},
      {"one\r\n\x1A"
       "junk\x1A"
       "more",
       "one\r\nnew\r\n"},
      {"one\r\n", "one\r\nnew\r\n"},
      {early, early + "new\r\n"},
      {"", "new\r\n"},
      // Whole lines after a Ctrl-Z are mail given back as it was, not what
      // follows an end-of-file mark: they stay, and so does the Ctrl-Z.
      {"one\r\n\x1Atwo\r\n", "one\r\n\x1Atwo\r\nnew\r\n"},
      {"one\r\n\x1Atwo\r\n\x1A", "one\r\n\x1Atwo\r\nnew\r\n"},
  };
  for (const Case& c : cases) {
    WriteFile("a.txt", c.before);
    TextWriter writer;
    ASSERT_EQ(writer.OpenAppend("a.txt"), 0);
    writer.WriteLine("new");
    writer.Close();
    EXPECT_EQ(ReadFile("a.txt"), c.after);
  }
}

// Another writer that ignores the lock appends while the file is open: the
// line still lands at the end, after what it wrote.
TEST_F(DosTextFileTest, AppendedLinesLandAtTheEndWhateverAnotherWriterDid) {
  WriteFile("a.txt", "one\r\n");
  TextWriter writer;
  ASSERT_EQ(writer.OpenAppend("a.txt"), 0);
  WriteFile("a.txt", ReadFile("a.txt") + "other\r\n");
  // This stays in the writer's buffer until Close, so it goes out after the other writer's line is
  // in the file.
  writer.WriteLine("new");
  writer.Close();
  EXPECT_EQ(ReadFile("a.txt"), "one\r\nother\r\nnew\r\n");
}

// A write that fails part of the way leaves the file as it was opened, so
// it never ends in half a line for the next writer to run into.
TEST_F(DosTextFileTest, AFailedWriteCutsTheFileBackToWhatItWas) {
  WriteFile("a.txt", "one\r\n\x1A");
  // The line takes 26 bytes with its CR LF, so it cannot go out whole. The cut goes back to 5
  // bytes, the size after the Ctrl-Z was removed at opening, not the 6 bytes from before.
  platform::sim::SetDiskFree(3);
  TextWriter writer;
  ASSERT_EQ(writer.OpenAppend("a.txt"), 0);
  writer.WriteLine("a line that does not fit");
  EXPECT_EQ(RunStep([&] { writer.Close(); }), 101);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 101));
  EXPECT_EQ(ReadFile("a.txt"), "one\r\n") << "only the end-of-file mark went";
}

TEST_F(DosTextFileTest, TheCtrlZCutHappensEvenWhenNothingIsWritten) {
  WriteFile("a.txt", "keep\r\n\x1A");
  TextWriter writer;
  ASSERT_EQ(writer.OpenAppend("a.txt"), 0);
  writer.Close();
  EXPECT_EQ(ReadFile("a.txt"), "keep\r\n");
}

TEST_F(DosTextFileTest, OpeningFailuresCarryTheirDosNumbers) {
  WriteFile("dir/exists.txt", "x");
  TextReader reader;
  EXPECT_EQ(reader.Open("missing.txt"), 2);
  EXPECT_EQ(reader.Open("nodir/missing.txt"), 3);
  EXPECT_EQ(reader.Open("dir/exists.txt/below"), 3);
  EXPECT_EQ(reader.Open("dir"), 5);
  TextWriter writer;
  EXPECT_EQ(writer.OpenAppend("missing.txt"), 2);
  // OpenAppend must not create what it cannot find; that is left to OpenAppendOrCreate.
  EXPECT_FALSE(Exists("missing.txt"));
  EXPECT_EQ(writer.OpenAppendOrCreate("created.txt"), 0);
  writer.Close();
  EXPECT_EQ(ReadFile("created.txt"), "");
}

TEST_F(DosTextFileTest, NamesAreFoundIgnoringCaseAndKeepTheirOwnName) {
  WriteFile("dirmes.sys", "lower\r\n");
  TextReader reader;
  ASSERT_EQ(reader.Open("DIRMES.SYS"), 0);
  EXPECT_EQ(reader.ReadLine().str(), "lower");
  reader.Close();
  TextWriter writer;
  ASSERT_EQ(writer.OpenAppend("DirMes.Sys"), 0);
  writer.WriteLine("more");
  writer.Close();
  // A writer that took the name literally would have left a second file, DirMes.Sys, beside the
  // first.
  EXPECT_EQ(Files(), (std::vector<std::string>{"dirmes.sys"}));
  EXPECT_EQ(ReadFile("dirmes.sys"), "lower\r\nmore\r\n");
}

TEST_F(DosTextFileTest, OfTwoNamesDifferingInCaseTheExactOneIsFoundAndNoneIsGuessed) {
  HOLVA_LINUX_ONLY("a Windows directory cannot hold two names that differ only in case");
  WriteFile("dirmes.sys", "lower\r\n");
  TextReader reader;
  WriteFile("DIRMES.SYS", "upper\r\n");  // two matches: the exact one wins
  ASSERT_EQ(reader.Open("DIRMES.SYS"), 0);
  EXPECT_EQ(reader.ReadLine().str(), "upper");
  reader.Close();
  EXPECT_EQ(reader.Open("Dirmes.sys"), 2);  // several, none exact: not found
}

TEST_F(DosTextFileTest, AFailedWriteIsAFatalStopWithItsNumber) {
  TextWriter writer;
  ASSERT_EQ(writer.CreateNew("w.txt"), 0);
  writer.WriteLine("text");
  // WriteLine has touched no file yet, so the next file operation is the write that Close makes.
  platform::sim::InjectFailure(platform::sim::FileOperationCount() + 1, 101);
  const auto status = RunStep([&] { writer.Close(); });
  EXPECT_EQ(status, 101);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 101));
}

}  // namespace
}  // namespace holva
