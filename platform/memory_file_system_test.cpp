// The files in memory against the operating system's: every case runs its
// steps on both, from the same files, and each step's result (its DOS error,
// the bytes read, the name found) and the files afterwards must be the same.
// The files in memory serve the fuzz targets, which run on Linux: they are
// held to Linux's files.
#ifndef _WIN32
#include "platform/memory_file_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/failure_record.h"
#include "platform/os_file_system.h"
#include "platform/platform.h"
#include "station_fixture.h"

namespace holva::platform {
namespace {

// A result as the accounts write it: its DOS error number, 0 for none.
std::string CodeText(DosError error) { return std::to_string(error.code()); }

// A step's account of what it did, which both file systems must give alike.
using Steps = std::function<std::string(FileSystem&)>;

// The files are kept in a sorted map, so "dir/" comes before "dir/A" and a directory is made
// before anything is laid out in it. The steps run twice for each case, once per file system, and
// so must not carry anything from one run to the next.
struct Case {
  const char* name;
  std::map<std::string, std::string> files;  // laid out first; "DIR/" is a directory
  Steps steps;
  std::vector<std::string> shown;  // the files whose bytes are compared afterwards
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string Opened(FileSystem& fs, const std::string& path, OpenMode mode, FileHandle& file) {
  return "open " + path + "=" + CodeText(fs.Open(path, mode, &file)) + " as " +
         (file.IsOpen() ? file.path : "-") + "; ";
}

// Reads to the end and gives the bytes in quotes, or, on an error, the bytes got so far without
// quotes and the error number. An error in the middle of a file therefore never looks like a short
// file.
std::string ReadAll(FileSystem& fs, FileHandle& file) {
  char buffer[7];  // smaller than the files: a read comes in pieces
  std::string bytes;
  for (;;) {
    std::size_t got = 0;
    const platform::DosError error = fs.Read(file, buffer, sizeof buffer, &got);
    if (!error.ok()) return bytes + " read=" + CodeText(error) + "; ";
    // Only a successful read of no bytes is the end. The 21 bytes of ReadsWhatIsThereInPieces come
    // as 7, 7 and 7, so no short read announces the end and a fourth call has to return 0.
    if (got == 0) return "'" + bytes + "'; ";
    bytes.append(buffer, got);
  }
}

std::string Closed(FileSystem& fs, FileHandle& file) {
  return "close=" + CodeText(fs.Close(file)) + "; ";
}

// A failed open is part of the account and not a test failure: the account then ends there, and
// the other file system must fail with the same number.
std::string ReadWhole(FileSystem& fs, const std::string& path) {
  FileHandle file;
  std::string account = Opened(fs, path, OpenMode::kRead, file);
  if (!file.IsOpen()) return account;
  account += ReadAll(fs, file);
  return account + Closed(fs, file);
}

// The mode decides whether the file is made, emptied or continued. A failed write is written down
// and the file is still closed, so that no handle is left behind for the next step.
std::string WriteNew(FileSystem& fs, const std::string& path, OpenMode mode,
                     const std::string& bytes) {
  FileHandle file;
  std::string account = Opened(fs, path, mode, file);
  if (!file.IsOpen()) return account;
  account += "write=" + CodeText(fs.Write(file, bytes)) + "; ";
  return account + Closed(fs, file);
}

// Kind and existence are written as two digits: a directory gives "11" and no size, a file of one
// byte "10 1". The inode is left out, since each file system numbers its files by itself.
std::string Status(FileSystem& fs, const std::string& path) {
  const FileStatus status = fs.StatusOf(path);
  // A directory's size is the file system's own.
  return "status " + path + " " + std::to_string(status.exists) + std::to_string(status.directory) +
         " " + (status.directory ? "" : std::to_string(status.size)) + "; ";
}

std::string Truncated(FileSystem& fs, FileHandle& file, std::int64_t size) {
  return "truncate=" + CodeText(fs.Truncate(file, size)) + "; ";
}

// The accounts are compared with each other and with no expected text, so a case's name says what
// is meant, but the test itself holds the files in memory to whatever the disk does.
const Case kCases[] = {
    {"ACreationWhereSomethingStands",
     {{"dir/", ""}, {"A.TXT", "a"}},
     [](FileSystem& fs) {
       std::string account = WriteNew(fs, "dir", OpenMode::kRemoveAndCreate, "x");
       // The reason is taken in a statement of its own, before the next open can record another
       // failure. It is compared beside the number, so that two causes sharing one DOS error still
       // have to agree.
       account += LastFailure().reason + "; ";
       account += WriteNew(fs, "dir", OpenMode::kCreateExclusive, "x");
       account += WriteNew(fs, "A.TXT", OpenMode::kCreateExclusive, "x");
       account += LastFailure().reason + "; ";
       return account + ReadWhole(fs, "A.TXT");
     },
     {}},
    {"WritesFollowEachOtherAndOnlyAWriterTruncates",
     {{"A.TXT", "0123456789"}, {"B.TXT", "0123456789"}},
     [](FileSystem& fs) {
       FileHandle file;
       std::string account = Opened(fs, "A.TXT", OpenMode::kReadWrite, file);
       // The second write must go on where the first ended: A.TXT becomes abcd456789, while a
       // position that stayed at 0 would leave cd23456789.
       account += "write=" + CodeText(fs.Write(file, "ab")) + "; ";
       account += "write=" + CodeText(fs.Write(file, "cd")) + "; ";
       account += Closed(fs, file);
       // Whether Close also marks the caller's handle as closed is part of the account; the same
       // variable is then used for the next open.
       account += file.IsOpen() ? "still open; " : "closed; ";
       account += Opened(fs, "A.TXT", OpenMode::kRead, file);
       // This handle was opened for reading only. Had the truncation been carried out all the
       // same, A.TXT would read back as abc at the end, so the refusal shows in the bytes as well
       // as in the error.
       account += Truncated(fs, file, 3);
       account += Closed(fs, file);
       account += Opened(fs, "B.TXT", OpenMode::kReadWrite, file);
       account += Truncated(fs, file, 0);
       account += Closed(fs, file);
       account += ReadWhole(fs, "A.TXT");
       return account + ReadWhole(fs, "B.TXT");
     },
     {}},
    {"ADirectoryIsRenamedWithWhatIsInIt",
     {{"dir/", ""}, {"dir/A", "a"}, {"dir/sub/", ""}, {"dir/sub/B", "b"}},
     [](FileSystem& fs) {
       // The files in memory are a flat map by path, so renaming a directory means moving the key
       // of everything below it as well. dir/sub/B checks the second level, and the two status
       // calls look for entries left under the old name.
       std::string account = CodeText(fs.Rename("dir", "moved")) + "; ";
       account += ReadWhole(fs, "moved/A");
       account += ReadWhole(fs, "moved/sub/B");
       return account + Status(fs, "dir/A") + Status(fs, "dir");
     },
     {}},
    {"ARenameOverItselfChangesNothing",
     {{"A.TXT", "a"}},
     [](FileSystem& fs) {
       // POSIX makes a rename onto the same file a success that does nothing. In a map, clearing
       // the destination before moving the source would lose the file here.
       const std::string account = CodeText(fs.RenameOver("A.TXT", "A.TXT")) + "; ";
       return account + ReadWhole(fs, "A.TXT");
     },
     {}},
    {"AMadeDirectoryAddsNoOtherName",
     {{"host/", ""}, {"host/fbb/", ""}},
     [](FileSystem& fs) {
       // HOS and H are only the beginnings of host, and FB of fbb; a search through the sorted
       // paths must compare whole components and not take a prefix for a match. HOST is the one
       // name here that differs in case alone.
       return fs.FoundName("HOS") + " " + fs.FoundName("H") + " " + fs.FoundName("host/FB") + " " +
              fs.FoundName("HOST") + "; " + Status(fs, "hos") + Status(fs, "host/f");
     },
     {}},
    {"ReadsWhatIsThereInPieces",
     {{"A.TXT", "line one\r\nline two\r\n\x1a"}},
     [](FileSystem& fs) { return ReadWhole(fs, "A.TXT"); },
     {}},
    {"FindsANameIgnoringCaseAndKeepsTheStoredOne",
     {{"host/", ""}, {"host/init.srv", "lower"}},
     [](FileSystem& fs) {
       // The first read spells the directory in another case too, the second only the file, so the
       // two file systems must also agree on how far along a path case is ignored.
       return fs.FoundName("host/INIT.SRV") + "; " + fs.FoundName("host/MISSING") + "; " +
              ReadWhole(fs, "HOST/INIT.SRV") + ReadWhole(fs, "host/INIT.SRV");
     },
     {}},
    {"TwoNamesThatMatchIgnoringCaseMatchNeitherUnlessExact",
     {{"Mail.In", "one"}, {"MAIL.in", "two"}},
     [](FileSystem& fs) { return ReadWhole(fs, "MAIL.IN") + ReadWhole(fs, "Mail.In"); },
     {}},
    {"AMissingFileIsTwoInAnExistingDirectoryAndThreeElsewhere",
     {{"dir/", ""}},
     [](FileSystem& fs) {
       // Linux reports the same ENOENT for a missing file and a missing directory, so telling DOS
       // error 2 from 3 takes a second look at the directory. Reading and erasing are both tried,
       // as each has to make that distinction.
       return ReadWhole(fs, "dir/NONE.TXT") + ReadWhole(fs, "nodir/NONE.TXT") +
              ReadWhole(fs, "NONE.TXT") + CodeText(fs.Erase("NONE.TXT")) + " " +
              CodeText(fs.Erase("nodir/X")) + "; ";
     },
     {}},
    {"ADirectoryIsNeitherOpenedNorErased",
     {{"dir/", ""}},
     [](FileSystem& fs) {
       return ReadWhole(fs, "dir") + WriteNew(fs, "dir", OpenMode::kRemoveAndCreate, "x") +
              CodeText(fs.Erase("dir")) + "; " + Status(fs, "dir");
     },
     {}},
    {"ACreatedFileReplacesTheOldOneOfItsExactName",
     {{"HOLVA.SYS", "old contents, longer"}},
     [](FileSystem& fs) {
       // The old contents are longer on purpose: writing over them in place would leave "new
       // contents, longer" instead of "new".
       return WriteNew(fs, "HOLVA.SYS", OpenMode::kRemoveAndCreate, "new") +
              ReadWhole(fs, "HOLVA.SYS");
     },
     {"HOLVA.SYS"}},
    {"OpeningNotThroughALinkOpensAFileAsOpenDoes",
     {{"MAIL.IN", "mail\r\n"}},
     [](FileSystem& fs) {
       // There are no links in memory, so this call has nothing to refuse there and must match
       // Open in the rest: the name found ignoring case, and a file made by the mode that creates.
       FileHandle file;
       std::string account =
           "open mail.in=" + CodeText(fs.OpenNotThroughLink("mail.in", OpenMode::kRead, &file)) +
           " as " + file.path + "; ";
       account += ReadAll(fs, file) + Closed(fs, file);
       account +=
           "create=" + CodeText(fs.OpenNotThroughLink("NEW.IN", OpenMode::kAppendOrCreate, &file));
       account += " write=" + CodeText(fs.Write(file, "new")) + "; ";
       return account + Closed(fs, file) + ReadWhole(fs, "NEW.IN");
     },
     {"MAIL.IN", "NEW.IN"}},
    {"AnExclusiveCreationFailsWhereAFileIs",
     {{"LOCK.LCK", "held"}},
     [](FileSystem& fs) {
       // The three outcomes of a lock's creation: the name is taken, the name is free, and the
       // directory is missing. LOCK.LCK is compared afterwards, because a refused creation must
       // leave "held" in it.
       return WriteNew(fs, "LOCK.LCK", OpenMode::kCreateExclusive, "mine") +
              WriteNew(fs, "OTHER.LCK", OpenMode::kCreateExclusive, "mine") +
              WriteNew(fs, "nodir/X.LCK", OpenMode::kCreateExclusive, "mine");
     },
     {"LOCK.LCK", "OTHER.LCK"}},
    {"AppendingWritesAtTheEndWhereverTheOffsetIs",
     {{"HOLVA.LOG", "first\r\n"}},
     [](FileSystem& fs) {
       FileHandle file;
       std::string account = Opened(fs, "holva.log", OpenMode::kAppend, file);
       // The seek would put an ordinary write over the first line. Appended, the 8 new bytes
       // follow the 7 old ones and the size is 15; written at offset 0 they would leave 8.
       account += "seek=" + CodeText(fs.Seek(file, 0)) + "; ";
       account += "write=" + CodeText(fs.Write(file, "second\r\n")) + "; ";
       std::int64_t size = 0;
       account += "size=" + CodeText(fs.Size(file, &size)) + " " + std::to_string(size);
       account += "; " + Closed(fs, file);
       return account + WriteNew(fs, "NEW.LOG", OpenMode::kAppend, "x") +
              WriteNew(fs, "NEW.LOG", OpenMode::kAppendOrCreate, "made\r\n") +
              WriteNew(fs, "NEW.LOG", OpenMode::kAppendOrCreate, "more\r\n");
     },
     {"HOLVA.LOG", "NEW.LOG"}},
    {"ReadWriteOverwritesInPlaceAndTruncates",
     {{"HOLVA.SYS", "0123456789"}},
     [](FileSystem& fs) {
       FileHandle file;
       std::string account = Opened(fs, "HOLVA.SYS", OpenMode::kReadWrite, file);
       // Taken from left to right, the calls turn 0123456789 into 012abc6789, and the truncation
       // to 8 then leaves 012abc67.
       account += CodeText(fs.Seek(file, 3)) + CodeText(fs.Write(file, "abc"));
       account += CodeText(fs.Truncate(file, 8)) + CodeText(fs.Seek(file, 0)) + " ";
       account += ReadAll(fs, file);
       // Position 12 lies beyond the 8 bytes left. POSIX fills such a gap with zero bytes, here at
       // 8 to 11, so the file has 13 bytes after the write, and the string in memory has to grow
       // in the same way.
       account += CodeText(fs.Seek(file, 12)) + CodeText(fs.Write(file, "!")) + " ";
       return account + Closed(fs, file) + ReadWhole(fs, "HOLVA.SYS");
     },
     {"HOLVA.SYS"}},
    {"AReadOnlyFileTakesNoWriteAndAWriteOnlyOneNoRead",
     {{"A.TXT", "abc"}},
     [](FileSystem& fs) {
       FileHandle reading, writing;
       std::string account = Opened(fs, "A.TXT", OpenMode::kRead, reading);
       account += "write=" + CodeText(fs.Write(reading, "x")) + "; " + Closed(fs, reading);
       account += Opened(fs, "B.LCK", OpenMode::kCreateExclusive, writing);
       // ReadAll returns at its first error, so the refused read gives one error number and no
       // endless loop.
       account += ReadAll(fs, writing);
       return account + Closed(fs, writing);
     },
     {"A.TXT"}},
    {"AClosedHandleIsRefused",
     {{"A.TXT", "abc"}},
     [](FileSystem& fs) {
       // Here the handle given to Close is itself used again, a second Close included. A copy,
       // which Close cannot reach, is tried in ACopyOfAClosedHandleIsNotOpen.
       FileHandle file;
       std::string account = Opened(fs, "A.TXT", OpenMode::kRead, file) + Closed(fs, file);
       std::size_t got = 0;
       char buffer[4];
       account += CodeText(fs.Read(file, buffer, sizeof buffer, &got)) + " ";
       account += CodeText(fs.Write(file, "x")) + " " + CodeText(fs.Sync(file));
       return account + " " + Closed(fs, file);
     },
     {}},
    {"AnErasedFileStaysReadableThroughItsOpenHandle",
     {{"recv.msg", "the message"}},
     [](FileSystem& fs) {
       FileHandle file;
       std::string account = Opened(fs, "RECV.MSG", OpenMode::kRead, file);
       // The erase takes the name away, but the open file holds its own share of the node, so the
       // bytes last until the handle is closed.
       account += "erase=" + CodeText(fs.Erase("recv.msg")) + "; ";
       account += ReadAll(fs, file) + Closed(fs, file);
       return account + Status(fs, "recv.msg");
     },
     {}},
    {"ARenameNeverReplacesAndFollowsTheFoundCase",
     {{"init.srv", "normal"}, {"INIT.RAV", "rescue"}, {"dir/", ""}},
     [](FileSystem& fs) {
       // The destination is spelt in upper case though the source is stored in lower case. The
       // later read writes down the path it opened, so the case given to the new name must agree
       // too.
       std::string account = CodeText(fs.Rename("INIT.SRV", "INIT.$$$")) + " ";
       // The destination is taken by the first rename, under a name that matches ignoring case. If
       // this one replaced it, init.$$$ would hold "rescue" and not "normal", and INIT.RAV would
       // be missing for the renames below.
       account += CodeText(fs.Rename("INIT.RAV", "init.$$$")) + " ";
       account += CodeText(fs.Rename("GONE.TXT", "X.TXT")) + " ";
       account += CodeText(fs.Rename("INIT.RAV", "nodir/X")) + " ";
       account += CodeText(fs.Rename("INIT.RAV", "dir/INIT.RAV")) + "; ";
       return account + ReadWhole(fs, "init.$$$") + ReadWhole(fs, "dir/INIT.RAV") +
              Status(fs, "INIT.RAV");
     },
     {"init.$$$", "dir/INIT.RAV"}},
    {"ARenameOverReplacesInOneStep",
     {{"HUUHAA.HUU", "new"}, {"HOLVA.SYS", "old"}},
     [](FileSystem& fs) {
       std::string account = CodeText(fs.RenameOver("HUUHAA.HUU", "HOLVA.SYS")) + " ";
       // The source went with the first rename, so this one fails, as does the next for want of a
       // directory. Neither may harm HOLVA.SYS, which must still hold "new".
       account += CodeText(fs.RenameOver("HUUHAA.HUU", "HOLVA.SYS")) + " ";
       account += CodeText(fs.RenameOver("HOLVA.SYS", "nodir/HOLVA.SYS")) + "; ";
       return account + Status(fs, "HUUHAA.HUU") + ReadWhole(fs, "HOLVA.SYS");
     },
     {"HOLVA.SYS"}},
    {"TheModeIsCopiedToAnOpenFile",
     {{"SALA.SAN", "secret"}},
     [](FileSystem& fs) {
       FileHandle file;
       std::string account = Opened(fs, "SALA.NEW", OpenMode::kRemoveAndCreate, file);
       // The number is written in decimal: a file made by this mode has 0600, which appears as
       // 384. The mode copied from SALA.SAN is then visible as a change.
       account += std::to_string(fs.StatusOf("SALA.NEW").permissions) + " ";
       account += CodeText(fs.CopyModeTo("SALA.SAN", file)) + " ";
       // A copy from a missing file must fail and leave the mode already copied as it is; the
       // comparison at the end would show it if not.
       account += CodeText(fs.CopyModeTo("GONE.SAN", file)) + " ";
       account += Closed(fs, file);
       return account + std::to_string(fs.StatusOf("SALA.NEW").permissions == 0644);
     },
     {}},
    {"ADirectoryIsSyncedWhereItExists",
     {{"dir/", ""}, {"dir/A", "a"}},
     [](FileSystem& fs) {
       // Only the directory part counts: for "A" that is the station's directory, though no such
       // file is there. nodir/A has no directory, and dir/A/B names a file where the directory
       // should be.
       return CodeText(fs.SyncDirectoryOf("dir/A")) + " " + CodeText(fs.SyncDirectoryOf("A")) +
              " " + CodeText(fs.SyncDirectoryOf("nodir/A")) + " " +
              CodeText(fs.SyncDirectoryOf("dir/A/B"));
     },
     {}},
    {"AFilesAgeIsAskedOfItsExactName",
     {{"MAIL.LCK", "x"}},
     [](FileSystem& fs) {
       // The clock in memory stands still while the disk's runs on, so the age itself could differ
       // between the accounts; only whether it lies in a range is written.
       std::int64_t age = -1;
       std::string account = CodeText(fs.AgeSeconds("MAIL.LCK", &age)) + " ";
       // A file's time may come from a finer clock than time()'s: a file
       // just made can be a second in the future.
       account += std::to_string(age >= -1 && age < 5) + " ";
       // Other calls find a file ignoring case; this one is asked with the wrong case to see that
       // both file systems treat the name alike.
       return account + CodeText(fs.AgeSeconds("mail.lck", &age));
     },
     {}},
};

// StationTest already brings GoogleTest's own base class, so the parameter comes through
// WithParamInterface; TestWithParam would bring that base in a second time.
class FileSystemsAgree : public testing::StationTest, public ::testing::WithParamInterface<Case> {
 protected:
  static std::string Run(FileSystem& fs, const Case& c) {
    // The last failure is one record shared by both file systems. Without this reset, a case in
    // which nothing fails in memory would show the failure left by the run on disk.
    RecordFailure(0, "", "", "");  // each file system's own failures only
    std::string account = c.steps(fs);
    for (const std::string& shown : c.shown) account += "\n" + shown + ": " + ReadWhole(fs, shown);
    // The operation and path are compared besides the number, so the files in memory must also
    // record a failure under the same words. It is read last, after the shown files, whose opening
    // can record a failure too.
    return account + "\nlast failure " + std::to_string(LastFailure().dosError) + " " +
           LastFailure().operation + " " + LastFailure().path;
  }
};

TEST_P(FileSystemsAgree, StepByStep) {
  const Case& c = GetParam();
  os::OsFileSystem disk;
  MemoryFileSystem memory([] { return std::int64_t{1'000'000}; });
  for (const auto& [path, bytes] : c.files) {
    // The slash marks a directory and stays in the path, as both ways of making one are given it.
    // A case's file name must not be empty, since back() needs a character.
    if (path.back() == '/') {
      ASSERT_EQ(MakeDirectories(path).code(), 0);
      memory.MakeDirectory(path);
    } else {
      WriteFile(path, bytes);
      memory.Put(path, bytes);
    }
  }
  // The disk's account is the expected one. Both runs start from the same layout and use the same
  // relative paths, but share no files.
  const std::string onDisk = Run(disk, c);
  const std::string inMemory = Run(memory, c);
  EXPECT_EQ(inMemory, onDisk);
}

// The case's name becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FileSystemsAgree, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What a station's files are, for comparing two moments: every name's
// bytes (or none), kind, mode, size, inode and age.
std::string FilesAsTheyAre(MemoryFileSystem& memory) {
  std::string account;
  // The names the test adds later are listed beside the kept ones. Before the keeping they are
  // written as missing, so one left over after a restore changes the account.
  for (const char* name : {"HOLVA.SYS", "LOG/EVENT.LOG", "LOG", "NEW.TMP", "NEWDIR", "OLD.TXT"}) {
    const FileStatus status = memory.StatusOf(name);
    std::int64_t age = -1;
    static_cast<void>(memory.AgeSeconds(name, &age));  // a missing name keeps -1
    account += std::string(name) + "=" + memory.Get(name).value_or("-") + " " +
               std::to_string(status.exists) + std::to_string(status.directory) + " " +
               std::to_string(status.permissions) + " " + std::to_string(status.size) + " " +
               std::to_string(status.inode) + " " + std::to_string(age) + "\n";
  }
  return account;
}

TEST(MemoryFileSystemRestoreTest, BringsBackTheKeptFilesWhateverAnInputDidToThem) {
  std::int64_t now = 1'000'000;
  MemoryFileSystem memory([&now] { return now; });
  memory.Put("HOLVA.SYS", "settings\r\n");
  memory.Put("LOG/EVENT.LOG", "line\r\n");
  memory.Put("OLD.TXT", "old\r\n");
  memory.Keep();
  const std::string kept = FilesAsTheyAre(memory);

  // Time moves on before the changes, so a file written from here on gets another modification
  // time, and a restore that brought back only its bytes would be noticed.
  now += 60'000;
  FileHandle log, fresh, old;
  ASSERT_EQ(memory.Open("LOG/event.log", OpenMode::kAppend, &log).code(), 0);
  ASSERT_EQ(memory.Write(log, "more\r\n").code(), 0);  // left open
  ASSERT_EQ(memory.Open("NEW.TMP", OpenMode::kRemoveAndCreate, &fresh).code(), 0);
  ASSERT_EQ(memory.Write(fresh, "rewritten\r\n").code(), 0);
  ASSERT_EQ(memory.Close(fresh).code(), 0);
  // HOLVA.SYS is now another node with its own inode and mode, so putting the old bytes back into
  // it would not be enough.
  ASSERT_EQ(memory.RenameOver("NEW.TMP", "HOLVA.SYS").code(), 0);
  ASSERT_EQ(memory.Open("OLD.TXT", OpenMode::kRead, &old).code(), 0);
  ASSERT_EQ(memory.Erase("OLD.TXT").code(), 0);  // erased while open
  memory.MakeDirectory("NEWDIR");
  // The directory still has LOG/EVENT.LOG below it, and that file is open. The restore has to turn
  // the name back into a directory and bring the file back with it.
  memory.Put("LOG", "a file where a directory was");
  // Guards the test itself: if the account could not tell the changed files from the kept ones,
  // the comparison after the restore would prove nothing.
  ASSERT_NE(FilesAsTheyAre(memory), kept);

  memory.Restore();
  now -= 60'000;  // the ages as they were when kept
  EXPECT_EQ(FilesAsTheyAre(memory), kept);
  std::size_t got = 0;
  char buffer[8];
  // The test's handle was never closed by its owner; the restore emptied the list of open files
  // behind it, so its number must no longer lead to the erased file.
  EXPECT_EQ(memory.Read(old, buffer, sizeof buffer, &got).code(), dos::kFileNotOpen);
  // A file made after the restore gets the inode it got the first time.
  FileHandle again;
  ASSERT_EQ(memory.Open("NEW.TMP", OpenMode::kRemoveAndCreate, &again).code(), 0);
  const std::uint64_t inode = memory.StatusOf("NEW.TMP").inode;
  // The handle is again left open on purpose. The restore also sets the inode counter back, so
  // that the same steps, run again from the image, see the same inodes.
  memory.Restore();
  ASSERT_EQ(memory.Open("NEW.TMP", OpenMode::kRemoveAndCreate, &again).code(), 0);
  EXPECT_EQ(memory.StatusOf("NEW.TMP").inode, inode);
}

TEST(MemoryFileSystemRestoreTest, PutLeavesAnOpenHandleTheBytesItOpened) {
  MemoryFileSystem memory([] { return std::int64_t{1'000'000}; });
  memory.Put("A.TXT", "first");
  const std::uint64_t firstInode = memory.StatusOf("A.TXT").inode;
  FileHandle reader;
  ASSERT_EQ(memory.Open("A.TXT", OpenMode::kRead, &reader).code(), 0);
  // The reader shares the node of the old file. Changing the bytes in that node would let the open
  // handle read "second", so the name needs a new node while a handle is open.
  memory.Put("A.TXT", "second");
  char buffer[8];
  std::size_t got = 0;
  ASSERT_EQ(memory.Read(reader, buffer, sizeof buffer, &got).code(), 0);
  EXPECT_EQ(std::string(buffer, got), "first");
  EXPECT_EQ(memory.Get("A.TXT"), "second");
  static_cast<void>(memory.Close(reader));
  const std::uint64_t secondInode = memory.StatusOf("A.TXT").inode;
  memory.Put("A.TXT", "third");  // no handle: put in place, as a new file all the same
  EXPECT_EQ(memory.Get("A.TXT"), "third");
  // Compared with both earlier inodes, since a reused node could keep the second number or fall
  // back to the first.
  EXPECT_NE(memory.StatusOf("A.TXT").inode, firstInode);
  EXPECT_NE(memory.StatusOf("A.TXT").inode, secondInode);
}

// A handle kept after its file was closed opens nothing, even where the
// list of open files has shrunk below its number.
TEST(MemoryFileSystemHandleTest, ACopyOfAClosedHandleIsNotOpen) {
  MemoryFileSystem memory([] { return std::int64_t{1'000'000}; });
  memory.Put("A.TXT", "a");
  FileHandle file;
  ASSERT_EQ(memory.Open("A.TXT", OpenMode::kReadWrite, &file).code(), 0);
  // The copy keeps the descriptor number and still looks open after the close, so only the file
  // system's own list can tell that it is stale.
  const FileHandle copy = file;
  ASSERT_EQ(memory.Close(file).code(), 0);
  FileHandle stale = copy;
  char buffer[4];
  // Starts at a value no read into this buffer could give, so the 0 expected below must have been
  // set by the refused call.
  std::size_t got = 9;
  EXPECT_EQ(memory.Read(stale, buffer, sizeof buffer, &got).code(), dos::kFileNotOpen);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(memory.Write(stale, "b").code(), dos::kFileNotOpen);
  EXPECT_EQ(memory.Get("A.TXT"), "a");
}

// A file's age counts from its last change: a write, a truncation, a put;
// the modes and inodes are those a new file and a directory get.
TEST(MemoryFileSystemHandleTest, AgesModesAndInodesAreAFilesOwn) {
  std::int64_t now = 1'000'000;
  MemoryFileSystem memory([&now] { return now; });
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
  // that returns one. If the call fails, the -1 makes the caller's comparison fail as well.
  const auto age = [&memory](const char* name) {
    std::int64_t seconds = -1;
    EXPECT_EQ(memory.AgeSeconds(name, &seconds).code(), 0) << name;
    return seconds;
  };
  memory.Put("A.TXT", "a");
  memory.Put("B.TXT", "b");
  memory.MakeDirectory("dir");
  EXPECT_NE(memory.StatusOf("A.TXT").inode, memory.StatusOf("B.TXT").inode);
  EXPECT_NE(memory.StatusOf("dir").inode, memory.StatusOf("B.TXT").inode);
  EXPECT_EQ(memory.StatusOf("dir").permissions, 0755u);
  // The clock counts milliseconds and the age seconds: 1'000'000 ms later A.TXT is 1000 seconds
  // old.
  now += 1'000'000;
  EXPECT_EQ(age("A.TXT"), 1000);
  FileHandle file;
  ASSERT_EQ(memory.Open("A.TXT", OpenMode::kAppend, &file).code(), 0);
  ASSERT_EQ(memory.Write(file, "more").code(), 0);
  EXPECT_EQ(age("A.TXT"), 0);
  now += 60'000;
  // A minute has passed since the write, so an age of 0 below can only come from the truncation
  // setting the time anew.
  ASSERT_EQ(memory.Truncate(file, 1).code(), 0);
  EXPECT_EQ(age("A.TXT"), 0);
  ASSERT_EQ(memory.Close(file).code(), 0);
  // A file of HOLVA's own, put anew in place: the put's mode, time and inode.
  ASSERT_EQ(memory.Open("OWN.TMP", OpenMode::kRemoveAndCreate, &file).code(), 0);
  ASSERT_EQ(memory.Close(file).code(), 0);
  EXPECT_EQ(memory.StatusOf("OWN.TMP").permissions, 0600u);
  const std::uint64_t before = memory.StatusOf("OWN.TMP").inode;
  now += 60'000;
  memory.Put("OWN.TMP", "put");
  EXPECT_EQ(memory.StatusOf("OWN.TMP").permissions, 0644u);
  EXPECT_NE(memory.StatusOf("OWN.TMP").inode, before);
  now += 60'000;
  EXPECT_EQ(age("OWN.TMP"), 60);
  // B.TXT was never touched after its put, so its age is the sum of all the steps: 1'000'000 and
  // three times 60'000 ms, or 1180 seconds.
  EXPECT_EQ(age("B.TXT"), 1180);
}

// The last image kept is the one brought back: a file kept only by an
// earlier one stays gone, the first name erased comes back, and names made
// after the last kept one go; the next file gets the inode it got after the
// keeping.
TEST(MemoryFileSystemRestoreTest, TheLastImageKeptIsBroughtBack) {
  MemoryFileSystem memory([] { return std::int64_t{1'000'000}; });
  memory.Put("A.TXT", "1");
  memory.Put("GONE.TXT", "kept first only");
  memory.Keep();
  memory.Put("A.TXT", "2");
  memory.Put("B.TXT", "b");
  FileHandle file;
  ASSERT_EQ(memory.Erase("GONE.TXT").code(), 0);
  // The second image must replace the first and not be added to it: GONE.TXT, erased in between,
  // has to leave the image too.
  memory.Keep();
  ASSERT_EQ(memory.Erase("A.TXT").code(), 0);
  memory.Put("B.TXT", "changed");
  // Erasing uses up no inode, so the changed B.TXT has the first number given out after the
  // keeping.
  const std::uint64_t firstAfterKeeping = memory.StatusOf("B.TXT").inode;
  // The name sorts after every kept one, so a walk along both sorted maps that stopped at the end
  // of the image would leave it in place. A.TXT, erased above, tests the other end.
  memory.Put("ZZZ.TMP", "after every kept name");
  memory.Restore();
  EXPECT_EQ(memory.Get("A.TXT"), "2");
  EXPECT_EQ(memory.Get("B.TXT"), "b");
  EXPECT_EQ(memory.Get("GONE.TXT"), std::nullopt);
  EXPECT_EQ(memory.Get("ZZZ.TMP"), std::nullopt);
  ASSERT_EQ(memory.Open("NEW.TMP", OpenMode::kRemoveAndCreate, &file).code(), 0);
  EXPECT_EQ(memory.StatusOf("NEW.TMP").inode, firstAfterKeeping) << "the count goes back too";
  // A counter set back too far would give the new file a number that a kept file already has.
  EXPECT_NE(memory.StatusOf("NEW.TMP").inode, memory.StatusOf("A.TXT").inode);
}

TEST(MemoryKeyTest, NormalisesThePathsOfTheStation) {
  // Entries are looked up by this key, so different spellings of one path must give the same text:
  // in host/../X the ".." takes host away and leaves X, and a slash at the end adds nothing.
  const std::pair<const char*, const char*> cases[] = {
      {"HOLVA.SYS", "HOLVA.SYS"},
      {"./HOLVA.SYS", "HOLVA.SYS"},
      {"host//INIT.SRV", "host/INIT.SRV"},
      {"host/../X", "X"},
      {".", ""},
      {"a/b/", "a/b"},
  };
  for (const auto& [path, key] : cases) EXPECT_EQ(MemoryKey(path), key) << path;
}

}  // namespace
}  // namespace holva::platform
#endif
