#include "core/dos_text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>

#include "station_fixture.h"
#include "target_system.h"

namespace holva {
namespace {

class DosTextFileTest : public testing::StationTest {
 protected:
  std::vector<std::string> ReadAll(const std::string& bytes) {
    WriteFile("f.txt", bytes);
    TextReader reader;
    EXPECT_EQ(reader.Open("f.txt").code(), 0);
    // Every line but the last takes at least its line end, so a file has at
    // most one line more than bytes: a reader that stopped moving would
    // give empty lines until the bound, not hang the test.
    std::vector<std::string> lines;
    while (lines.size() <= bytes.size() && !reader.AtEnd())
      lines.push_back(reader.ReadLine().str());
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
      {std::string("\0first\r\n\0", 9),
       {std::string("\0first", 6), std::string(1, '\0'), "<end:>"}},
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
  const std::string early = "x\x1Ay" + std::string(200, 'z');  // the mark lies too far back
  const Case cases[] = {
      {"one\r\n\x1A", "one\r\nnew\r\n"},
      {"one\r\n\x1A"
       "junk\x1A"
       "more",
       "one\r\nnew\r\n"},
      {"one\r\n", "one\r\nnew\r\n"},
      {early, early + "new\r\n"},
      // The mark as the 128th byte from the end is cut; as the 129th it stays.
      {"x\x1A" + std::string(127, 'z'), "xnew\r\n"},
      {"\x1A" + std::string(127, 'z'), "new\r\n"},
      {"x\x1A" + std::string(128, 'z'), "x\x1A" + std::string(128, 'z') + "new\r\n"},
      {"", "new\r\n"},
      // Whole lines after a Ctrl-Z are mail given back as it was, not what
      // follows an end-of-file mark: they stay, and so does the Ctrl-Z.
      {"one\r\n\x1Atwo\r\n", "one\r\n\x1Atwo\r\nnew\r\n"},
      {"one\r\n\x1Atwo\r\n\x1A", "one\r\n\x1Atwo\r\nnew\r\n"},
  };
  for (const Case& c : cases) {
    WriteFile("a.txt", c.before);
    TextWriter writer;
    ASSERT_EQ(writer.OpenAppend("a.txt").code(), 0);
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
  ASSERT_EQ(writer.OpenAppend("a.txt").code(), 0);
  WriteFile("a.txt", ReadFile("a.txt") + "other\r\n");
  writer.WriteLine("new");
  writer.Close();
  EXPECT_EQ(ReadFile("a.txt"), "one\r\nother\r\nnew\r\n");
}

// A write that fails part of the way leaves the file as it was opened, so
// it never ends in half a line for the next writer to run into.
TEST_F(DosTextFileTest, AFailedWriteCutsTheFileBackToWhatItWas) {
  WriteFile("a.txt", "one\r\n\x1A");
  platform::sim::SetDiskFree(3);
  TextWriter writer;
  ASSERT_EQ(writer.OpenAppend("a.txt").code(), 0);
  writer.WriteLine("a line that does not fit");
  EXPECT_EQ(RunStep([&] { writer.Close(); }), 101);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 101));
  EXPECT_EQ(ReadFile("a.txt"), "one\r\n") << "only the end-of-file mark went";
}

TEST_F(DosTextFileTest, TheCtrlZCutHappensEvenWhenNothingIsWritten) {
  WriteFile("a.txt", "keep\r\n\x1A");
  TextWriter writer;
  ASSERT_EQ(writer.OpenAppend("a.txt").code(), 0);
  writer.Close();
  EXPECT_EQ(ReadFile("a.txt"), "keep\r\n");
}

TEST_F(DosTextFileTest, OpeningFailuresCarryTheirDosNumbers) {
  WriteFile("dir/exists.txt", "x");
  TextReader reader;
  EXPECT_EQ(reader.Open("missing.txt").code(), 2);
  EXPECT_EQ(reader.Open("nodir/missing.txt").code(), 3);
  EXPECT_EQ(reader.Open("dir/exists.txt/below").code(), 3);
  EXPECT_EQ(reader.Open("dir").code(), 5);
  TextWriter writer;
  EXPECT_EQ(writer.OpenAppend("missing.txt").code(), 2);
  EXPECT_FALSE(Exists("missing.txt"));
  EXPECT_EQ(writer.OpenAppendOrCreate("created.txt").code(), 0);
  writer.Close();
  EXPECT_EQ(ReadFile("created.txt"), "");
}

TEST_F(DosTextFileTest, NamesAreFoundIgnoringCaseAndKeepTheirOwnName) {
  WriteFile("dirmes.sys", "lower\r\n");
  TextReader reader;
  ASSERT_EQ(reader.Open("DIRMES.SYS").code(), 0);
  EXPECT_EQ(reader.ReadLine().str(), "lower");
  reader.Close();
  TextWriter writer;
  ASSERT_EQ(writer.OpenAppend("DirMes.Sys").code(), 0);
  writer.WriteLine("more");
  writer.Close();
  EXPECT_EQ(Files(), (std::vector<std::string>{"dirmes.sys"}));
  EXPECT_EQ(ReadFile("dirmes.sys"), "lower\r\nmore\r\n");
}

TEST_F(DosTextFileTest, OfTwoNamesDifferingInCaseTheExactOneIsFoundAndNoneIsGuessed) {
  HOLVA_LINUX_ONLY("a Windows directory cannot hold two names that differ only in case");
  WriteFile("dirmes.sys", "lower\r\n");
  TextReader reader;
  WriteFile("DIRMES.SYS", "upper\r\n");  // two matches: the exact one wins
  ASSERT_EQ(reader.Open("DIRMES.SYS").code(), 0);
  EXPECT_EQ(reader.ReadLine().str(), "upper");
  reader.Close();
  EXPECT_EQ(reader.Open("Dirmes.sys").code(), 2);  // several, none exact: not found
}

TEST_F(DosTextFileTest, AFailedWriteIsAFatalStopWithItsNumber) {
  TextWriter writer;
  ASSERT_EQ(writer.CreateNew("w.txt").code(), 0);
  writer.WriteLine("text");
  platform::sim::InjectFailure(platform::sim::FileOperationCount() + 1, 101);
  const auto status = RunStep([&] { writer.Close(); });
  EXPECT_EQ(status, 101);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 101));
}

// A reader opened again on another file reads that file from its start, and
// a copy of the bytes read was of the file it was asked for only.
TEST_F(DosTextFileTest, AReaderOpenedAgainStartsAfresh) {
  WriteFile("a.txt", "a1\r\na2\r\n");
  WriteFile("b.txt", "b1\r\n");
  std::string copied;
  TextReader reader;
  ASSERT_EQ(reader.Open("a.txt").code(), 0);
  reader.CopyBytesReadTo(&copied);
  EXPECT_EQ(reader.ReadLine().str(), "a1");
  ASSERT_EQ(reader.Open("b.txt").code(), 0);  // a.txt given up half read
  EXPECT_EQ(reader.ReadLine().str(), "b1");
  EXPECT_TRUE(reader.AtEnd());
  reader.Close();
  EXPECT_EQ(copied, "a1\r\na2\r\n");
}

// Each read is a file operation that can fail and stop the run: once the
// reader has met the end, asking again reads nothing more.
TEST_F(DosTextFileTest, TheEndOfAFileIsReadOnce) {
  WriteFile("a.txt", "one\r\n");
  TextReader reader;
  ASSERT_EQ(reader.Open("a.txt").code(), 0);
  EXPECT_EQ(reader.ReadLine().str(), "one");
  EXPECT_TRUE(reader.AtEnd());
  const int operations = platform::sim::FileOperationCount();
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadLine().str(), "");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(platform::sim::FileOperationCount(), operations);
  reader.Close();
}

// A block lands after the lines written before it, in the order written.
TEST_F(DosTextFileTest, ABlockFollowsTheLinesWrittenBeforeIt) {
  TextWriter writer;
  ASSERT_EQ(writer.CreateNew("w.txt").code(), 0);
  writer.WriteLine("first");
  writer.WriteBlock("block 1\r\nblock 2\r\n");
  writer.WriteLine("last");
  writer.Close();
  EXPECT_EQ(ReadFile("w.txt"), "first\r\nblock 1\r\nblock 2\r\nlast\r\n");
}

// A writer opened again belongs to its new file only: lines given to the
// file before and never written out stay out of it, it tells the new
// file's end, and a write that fails cuts the new file back to what it was
// when opened, not to the old one's size.
TEST_F(DosTextFileTest, AWriterOpenedAgainStartsAfresh) {
  WriteFile("old.txt", "ten bytes\n");
  TextWriter writer;
  ASSERT_EQ(writer.OpenAppend("old.txt").code(), 0);
  writer.WriteLine("not for the next file");
  ASSERT_EQ(writer.CreateNew("new.txt").code(), 0);
  writer.WriteLine("one");
  writer.Close();
  EXPECT_EQ(ReadFile("new.txt"), "one\r\n");

  ASSERT_EQ(writer.CreateNew("w.txt").code(), 0);
  writer.WriteLine("not for the appended file");
  ASSERT_EQ(writer.OpenAppend("new.txt").code(), 0);
  writer.WriteLine("two");
  writer.Close();
  EXPECT_EQ(ReadFile("new.txt"), "one\r\ntwo\r\n");

  WriteFile("unended.txt", "no line end");
  ASSERT_EQ(writer.OpenAppend("unended.txt").code(), 0);
  EXPECT_FALSE(writer.EndsWithLineEnd());
  writer.Close();
  ASSERT_EQ(writer.CreateNew("fails.txt").code(), 0);
  EXPECT_TRUE(writer.EndsWithLineEnd());
  writer.WriteLine("a line that does not fit");
  platform::sim::SetDiskFree(3);
  EXPECT_EQ(RunStep([&] { writer.Close(); }), 101);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 101));
  EXPECT_EQ(ReadFile("fails.txt"), "");
}

// What the appending writer says of the file's end, after the cut: the held
// mail that is given back needs a line end first when it has none.
TEST_F(DosTextFileTest, EndsWithLineEndTellsHowTheFileEndsAfterTheCut) {
  struct Case {
    std::string bytes;
    bool endsWithLineEnd;
  };
  const std::string before = std::string(100, 'z');
  const Case cases[] = {
      {"", true},
      {"a", false},
      {"a\n", true},
      {"a\r", true},
      {"ab\r\n", true},
      {"ab\n\x1A", true},
      {"ab\x1A", false},
      {"a\r\nb", false},
      {before + "\n", true},
      // The mark opens the window of the last 128 bytes: the byte before it
      // tells.
      {before + "\n\x1A" + std::string(127, 'j'), true},
      {before + "x\x1A" + std::string(127, 'j'), false},
  };
  for (const Case& c : cases) {
    WriteFile("a.txt", c.bytes);
    TextWriter writer;
    ASSERT_EQ(writer.OpenAppend("a.txt").code(), 0);
    EXPECT_EQ(writer.EndsWithLineEnd(), c.endsWithLineEnd) << c.bytes;
    writer.Close();
  }
}

// An open for appending that fails at the cut leaves nothing open, and the
// file as it was.
TEST_F(DosTextFileTest, AnAppendThatFailsAtTheCutLeavesNothingOpen) {
  using platform::sim::OperationKind;
  struct Case {
    OperationKind kind;
    int nth;
    const char* what;
  };
  const Case cases[] = {{OperationKind::kOther, 1, "the size"},
                        {OperationKind::kOther, 2, "the seek"},
                        {OperationKind::kRead, 1, "the read"},
                        {OperationKind::kOther, 3, "the cut"}};
  for (const Case& c : cases) {
    WriteFile("a.txt", "one\r\n\x1A");
    TextWriter writer;
    platform::sim::InjectFailureOn(c.kind, c.nth, 101);
    EXPECT_EQ(writer.OpenAppend("a.txt").code(), 101) << c.what;
    EXPECT_FALSE(writer.IsOpen()) << c.what;
    EXPECT_EQ(ReadFile("a.txt"), "one\r\n\x1A") << c.what;
  }
}

// What an append changed before anything was written, the cut of the mark,
// is on the disk once the writer closes.
TEST_F(DosTextFileTest, WhatOpeningChangedIsOnTheDiskAtTheClose) {
  WriteFile("a.txt", "keep\r\n\x1A");
  platform::sim::FollowDurableDisk();
  TextWriter writer;
  ASSERT_EQ(writer.OpenAppend("a.txt").code(), 0);
  writer.Close();
  platform::sim::CutPower();
  EXPECT_EQ(ReadFile("a.txt"), "keep\r\n");
}

// A new file is synced at its close even when nothing was written to it:
// the mode it was given is on the disk before a rename puts it in place.
TEST_F(DosTextFileTest, AnEmptyNewFileIsOnTheDiskWithItsModeAtTheClose) {
  HOLVA_LINUX_ONLY("permission bits (Windows' access rules: win32_files_test)");
  WriteFile("model.txt", "model\r\n");
  ASSERT_EQ(chmod("model.txt", 0640), 0);
  platform::sim::FollowDurableDisk();
  TextWriter writer;
  ASSERT_EQ(writer.CreateNew("new.txt").code(), 0);
  ASSERT_EQ(writer.CopyModeFrom("model.txt").code(), 0);
  writer.Close();
  ASSERT_EQ(platform::Files().SyncDirectoryOf("new.txt").code(), 0);
  platform::sim::CutPower();
  EXPECT_EQ(ReadFile("new.txt"), "");
  struct stat info;
  ASSERT_EQ(stat("new.txt", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A write that fails after whole blocks were written takes them too: the
// file is cut back to what it was when opened, as the stop says nothing of
// the writer's was done.
TEST_F(DosTextFileTest, AFailureAfterBlocksCutsBackToTheFileAsOpened) {
  WriteFile("a.txt", "one\r\n");
  TextWriter writer;
  ASSERT_EQ(writer.OpenAppend("a.txt").code(), 0);
  writer.WriteBlock("block 1\r\n");
  writer.WriteBlock("block 2\r\n");
  platform::sim::InjectFailureOn(platform::sim::OperationKind::kSync, 1, 101);
  EXPECT_EQ(RunStep([&] { writer.Close(); }), 101);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 101));
  EXPECT_EQ(ReadFile("a.txt"), "one\r\n");
}

// A sync commits what was written so far; what comes after it is synced at
// the close as well, whether lines or a block.
TEST_F(DosTextFileTest, WhatIsWrittenAfterASyncIsOnTheDiskAtTheClose) {
  const std::function<void(TextWriter&)> writes[] = {
      [](TextWriter& writer) { writer.WriteLine("two"); },
      [](TextWriter& writer) { writer.WriteBlock("two\r\n"); },
  };
  for (const auto& write : writes) {
    WriteFile("a.txt", "");
    platform::sim::FollowDurableDisk();
    TextWriter writer;
    ASSERT_EQ(writer.OpenAppend("a.txt").code(), 0);
    writer.WriteLine("one");
    writer.Sync();
    write(writer);
    writer.Close();
    platform::sim::CutPower();
    EXPECT_EQ(ReadFile("a.txt"), "one\r\ntwo\r\n");
  }
}

// A block that fails goes alone: the blocks written before it stay, so a
// batch's messages that went out whole are not taken back with it.
TEST_F(DosTextFileTest, AFailedBlockLeavesTheBlocksBeforeIt) {
  WriteFile("a.txt", "one\r\n");
  TextWriter writer;
  ASSERT_EQ(writer.OpenAppend("a.txt").code(), 0);
  writer.WriteBlock("block 1\r\n");
  platform::sim::SetDiskFree(3);
  EXPECT_EQ(RunStep([&] { writer.WriteBlock("block 2\r\n"); }), 101);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 101));
  EXPECT_EQ(ReadFile("a.txt"), "one\r\nblock 1\r\n");
}

// A long file is written in pieces of 64 KiB as it grows: a writer holds no
// more than that in memory.
TEST_F(DosTextFileTest, AWriterHoldsAtMost64KiBBeforeWriting) {
  TextWriter writer;
  ASSERT_EQ(writer.CreateNew("w.txt").code(), 0);
  writer.WriteBytes(std::string(65535, 'x'));
  EXPECT_EQ(ReadFile("w.txt").size(), 0u);
  writer.WriteBytes("y");
  EXPECT_EQ(ReadFile("w.txt").size(), 65536u);
  writer.WriteBytes("z");
  EXPECT_EQ(ReadFile("w.txt").size(), 65536u);
  writer.Close();
  EXPECT_EQ(ReadFile("w.txt"), std::string(65535, 'x') + "yz");
}

// The event log's close: what is buffered goes out, a sync that fails or a
// close that fails is returned rather than stopping, and nothing that was
// written is cut back.
TEST_F(DosTextFileTest, ClosingKeepingWhatWasWrittenReturnsTheFirstError) {
  using platform::sim::OperationKind;
  struct Case {
    const char* what;
    bool syncFirst;
    std::optional<OperationKind> fails;
    int error;
  };
  const Case cases[] = {
      {"nothing fails", false, std::nullopt, 0},
      {"synced before", true, std::nullopt, 0},
      {"the sync fails", false, OperationKind::kSync, 101},
      {"the close fails", false, OperationKind::kClose, 101},
  };
  for (const Case& c : cases) {
    WriteFile("HOLVA.LOG", "old\r\n");
    TextWriter writer;
    ASSERT_EQ(writer.OpenAppend("HOLVA.LOG").code(), 0);
    writer.WriteLine("new");
    if (c.syncFirst) writer.Sync();
    if (c.fails) platform::sim::InjectFailureOn(*c.fails, 1, c.error);
    EXPECT_EQ(writer.CloseKeepingWhatWasWritten().code(), c.error) << c.what;
    EXPECT_FALSE(writer.IsOpen()) << c.what;
    EXPECT_EQ(ReadFile("HOLVA.LOG"), "old\r\nnew\r\n") << c.what;
  }
}

}  // namespace
}  // namespace holva
