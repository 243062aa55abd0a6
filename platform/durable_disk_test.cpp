// The simulated power cut on small cases: the steps go through the simulated
// platform's files as a run's do, then the power goes, and the station's
// files must be exactly what a disk keeps of them: each file its bytes at
// its last sync, each directory its names at its last sync.
#include "platform/durable_disk.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/platform.h"
#include "platform/sim_control.h"
#include "station_fixture.h"

namespace holva::platform {
namespace {

namespace fs = std::filesystem;

using StationFiles = std::map<std::string, std::string>;  // every file, by path

struct Case {
  const char* name;
  StationFiles before;
  std::function<void()> steps;
  StationFiles after;  // what the power cut leaves
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

FileHandle Opened(const std::string& path, OpenMode mode) {
  FileHandle file;
  EXPECT_EQ(Files().Open(path, mode, &file).code(), 0) << path;
  return file;
}

// Written, synced when asked, and closed.
void Written(const std::string& path, OpenMode mode, const std::string& bytes, bool synced) {
  FileHandle file = Opened(path, mode);
  EXPECT_EQ(Files().Write(file, bytes).code(), 0) << path;
  if (synced) {
    EXPECT_EQ(Files().Sync(file).code(), 0) << path;
  }
  EXPECT_EQ(Files().Close(file).code(), 0) << path;
}

void Appended(const std::string& path, const std::string& bytes, bool synced) {
  Written(path, OpenMode::kAppend, bytes, synced);
}

void Created(const std::string& path, const std::string& bytes, bool synced) {
  Written(path, OpenMode::kRemoveAndCreate, bytes, synced);
}

void DirectorySynced(const std::string& path) {
  EXPECT_EQ(Files().SyncDirectoryOf(path).code(), 0);
}

const Case kCases[] = {
    {"WriteWithoutSyncIsLost",
     {{"LOG", "old\r\n"}},
     [] { Appended("LOG", "new\r\n", false); },
     {{"LOG", "old\r\n"}}},
    {"SyncedBytesAreKeptAndLaterOnesLost",
     {{"LOG", "old\r\n"}},
     [] {
       FileHandle file = Opened("LOG", OpenMode::kAppend);
       EXPECT_EQ(Files().Write(file, "one\r\n").code(), 0);
       EXPECT_EQ(Files().Sync(file).code(), 0);
       EXPECT_EQ(Files().Write(file, "two\r\n").code(), 0);
       EXPECT_EQ(Files().Close(file).code(), 0);
     },
     {{"LOG", "old\r\none\r\n"}}},
    {"TruncationWithoutSyncIsLost",
     {{"LOG", "old\r\nmore\r\n"}},
     [] {
       FileHandle file = Opened("LOG", OpenMode::kReadWrite);
       EXPECT_EQ(Files().Truncate(file, 3).code(), 0);
       EXPECT_EQ(Files().Close(file).code(), 0);
     },
     {{"LOG", "old\r\nmore\r\n"}}},
    {"RenameWithoutDirectorySyncIsUndone",
     {{"MAIL.IN", "mail"}},
     [] { EXPECT_EQ(Files().Rename("MAIL.IN", "MAIL.$$$").code(), 0); },
     {{"MAIL.IN", "mail"}}},
    // The directory a file is renamed into holds it only after its own sync.
    {"RenameIntoAnotherDirectoryIsUndone",
     {{"MAIL.IN", "mail"}, {"sub/OTHER", "x"}},
     [] { EXPECT_EQ(Files().Rename("MAIL.IN", "sub/MAIL.IN").code(), 0); },
     {{"MAIL.IN", "mail"}, {"sub/OTHER", "x"}}},
    {"RenameWithDirectorySyncIsKept",
     {{"MAIL.IN", "mail"}},
     [] {
       EXPECT_EQ(Files().Rename("MAIL.IN", "MAIL.$$$").code(), 0);
       DirectorySynced("MAIL.$$$");
     },
     {{"MAIL.$$$", "mail"}}},
    {"NewFileWithoutDirectorySyncIsGone",
     {{"OTHER", "x"}},
     [] { Created("NEW", "synced", true); },
     {{"OTHER", "x"}}},
    {"NewFileWithDirectorySyncHasOnlyItsSyncedBytes",
     {},
     [] {
       Created("SYNCED", "synced", true);
       Created("UNSYNCED", "unsynced", false);
       DirectorySynced("SYNCED");
     },
     {{"SYNCED", "synced"}, {"UNSYNCED", ""}}},
    {"AppendedNewFileHasOnlyItsSyncedBytes",
     {},
     [] {
       Written("NEW.LOG", OpenMode::kAppendOrCreate, "unsynced\r\n", false);
       DirectorySynced("NEW.LOG");
     },
     {{"NEW.LOG", ""}}},
    // A replacement that failed replaced nothing: the file stays followed.
    {"AFailedReplacementLeavesTheFileAsItWas",
     {{"LOG", "old\r\n"}},
     [] {
       EXPECT_NE(Files().RenameOver("MISSING", "LOG").code(), 0);
       Appended("LOG", "new\r\n", true);
     },
     {{"LOG", "old\r\nnew\r\n"}}},
    // Appending to a file that is there is no new file: its synced bytes stay.
    {"AppendOrCreateOfAFileThatIsThereKeepsItsSyncedBytes",
     {{"LOG", "old\r\n"}},
     [] { Written("LOG", OpenMode::kAppendOrCreate, "new\r\n", true); },
     {{"LOG", "old\r\nnew\r\n"}}},
    {"EraseWithoutDirectorySyncIsUndone",
     {{"ABCDEF.XXX", "challenge"}},
     [] { EXPECT_EQ(Files().Erase("ABCDEF.XXX").code(), 0); },
     {{"ABCDEF.XXX", "challenge"}}},
    {"EraseWithDirectorySyncIsKept",
     {{"ABCDEF.XXX", "challenge"}, {"OTHER", "x"}},
     [] {
       EXPECT_EQ(Files().Erase("ABCDEF.XXX").code(), 0);
       DirectorySynced("ABCDEF.XXX");
     },
     {{"OTHER", "x"}}},
    {"ReplacementWithoutDirectorySyncLeavesTheOldFile",
     {{"HOLVA.SYS", "old"}},
     [] {
       Created("HOLVA.SYS.new", "new", true);
       EXPECT_EQ(Files().RenameOver("HOLVA.SYS.new", "HOLVA.SYS").code(), 0);
     },
     {{"HOLVA.SYS", "old"}}},
    {"ReplacementWithBothSyncsIsTheNewFile",
     {{"HOLVA.SYS", "old"}},
     [] {
       Created("HOLVA.SYS.new", "new", true);
       EXPECT_EQ(Files().RenameOver("HOLVA.SYS.new", "HOLVA.SYS").code(), 0);
       DirectorySynced("HOLVA.SYS");
     },
     {{"HOLVA.SYS", "new"}}},
    // The rename is on the disk, the new file's bytes are not.
    {"ReplacementOfAnUnsyncedFileLeavesItEmpty",
     {{"HOLVA.SYS", "old"}},
     [] {
       Created("HOLVA.SYS.new", "new", false);
       EXPECT_EQ(Files().RenameOver("HOLVA.SYS.new", "HOLVA.SYS").code(), 0);
       DirectorySynced("HOLVA.SYS");
     },
     {{"HOLVA.SYS", ""}}},
    // The system gives a new file the inode of one erased just before (ext4
    // does): it is another file all the same, and the erased one's bytes
    // come back with its name.
    {"ErasedFileComesBackWhenANewOneHasItsInode",
     {{"HOLVA.MOD", "HAM\r\n"}},
     [] {
       EXPECT_EQ(Files().Erase("HOLVA.MOD").code(), 0);
       Created("HOLVA.MOD.new", "RAVA\r\n", true);
     },
     {{"HOLVA.MOD", "HAM\r\n"}}},
    {"DirectorySyncKeepsOnlyItsOwnDirectory",
     {{"MAIL.IN", "mail"}, {"host/INIT.SRV", "normal"}},
     [] {
       EXPECT_EQ(Files().Rename("host/INIT.SRV", "host/INIT.$$$").code(), 0);
       EXPECT_EQ(Files().Rename("MAIL.IN", "MAIL.$$$").code(), 0);
       DirectorySynced("MAIL.$$$");
     },
     {{"MAIL.$$$", "mail"}, {"host/INIT.SRV", "normal"}}},
    {"SyncOfAllDisksKeepsEverything",
     {{"LOG", "old\r\n"}, {"host/INIT.SRV", "normal"}, {"ABCDEF.XXX", "challenge"}},
     [] {
       Appended("LOG", "new\r\n", false);
       EXPECT_EQ(Files().Rename("host/INIT.SRV", "host/INIT.$$$").code(), 0);
       EXPECT_EQ(Files().Erase("ABCDEF.XXX").code(), 0);
       Created("NEW", "new", false);
       SyncAllDisks();
     },
     {{"LOG", "old\r\nnew\r\n"}, {"host/INIT.$$$", "normal"}, {"NEW", "new"}}},
    // A file open when the power goes keeps what its last sync gave it.
    {"OpenFileKeepsItsSyncedBytes",
     {{"MAIL.IN", "old\r\n"}},
     [] {
       FileHandle file = Opened("MAIL.IN", OpenMode::kAppend);
       EXPECT_EQ(Files().Write(file, "synced\r\n").code(), 0);
       EXPECT_EQ(Files().Sync(file).code(), 0);
       EXPECT_EQ(Files().Write(file, "not yet\r\n").code(), 0);
     },
     {{"MAIL.IN", "old\r\nsynced\r\n"}}},
};

// The descriptors the process holds: the power cut closes every file it
// wrote and leaves none open of its own.
std::size_t OpenDescriptors() {
#ifdef __linux__
  std::size_t count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) count += !entry.path().empty();
  return count;
#else
  return 0;
#endif
}

class DurableDiskTest : public testing::StationTest, public ::testing::WithParamInterface<Case> {
 protected:
  StationFiles Standing() const {
    StationFiles files;
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
      if (!entry.is_regular_file()) continue;
      const std::string path = fs::relative(entry.path(), ".").generic_string();
      files[path] = ReadFile(path);
    }
    return files;
  }
};

TEST_P(DurableDiskTest, PowerCutLeavesWhatTheDiskHolds) {
  for (const auto& [path, bytes] : GetParam().before) WriteFile(path, bytes);
  const std::size_t descriptors = OpenDescriptors();
  sim::FollowDurableDisk();
  GetParam().steps();
  sim::CutPower();
  EXPECT_EQ(Standing(), GetParam().after);
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

INSTANTIATE_TEST_SUITE_P(Cases, DurableDiskTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class PowerCutTest : public testing::StationTest {};

#ifndef _WIN32
// A name the disk holds for another file gets that file back: the file that
// took the name goes (a descriptor still open on it keeps its bytes), and the
// file put back has the permissions it had on the disk.
TEST_F(PowerCutTest, AFileThatTookANameGoesAndTheDisksOwnComesBack) {
  WriteFile("HOLVA.SYS", "old");
  fs::permissions("HOLVA.SYS", fs::perms(0640));
  sim::FollowDurableDisk();
  Created("HOLVA.SYS.new", "new", true);
  ASSERT_EQ(platform::Files().RenameOver("HOLVA.SYS.new", "HOLVA.SYS").code(), 0);
  const int replacement = open("HOLVA.SYS", O_RDONLY);
  ASSERT_GE(replacement, 0);
  sim::CutPower();
  char bytes[8];
  const ssize_t got = pread(replacement, bytes, sizeof bytes, 0);
  close(replacement);
  EXPECT_EQ(std::string(bytes, got > 0 ? static_cast<std::size_t>(got) : 0), "new");
  EXPECT_EQ(ReadFile("HOLVA.SYS"), "old");
  EXPECT_EQ(fs::status("HOLVA.SYS").permissions(), fs::perms(0640));
}
#endif

// The system may give a new file the inode of one erased just before (ext4
// often does, not always): it is another file all the same, and the erased
// one's bytes come back with its name. Tried until the system reuses one.
TEST_F(PowerCutTest, AnErasedFileComesBackWhenANewOneHasItsInode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    WriteFile("HOLVA.MOD", "HAM\r\n");
    const std::uint64_t erased = platform::Files().StatusOf("HOLVA.MOD").inode;
    sim::FollowDurableDisk();
    EXPECT_EQ(platform::Files().Erase("HOLVA.MOD").code(), 0);
    Created("HOLVA.MOD.new", "RAVA\r\n", true);
    const bool reused = platform::Files().StatusOf("HOLVA.MOD.new").inode == erased;
    sim::CutPower();
    if (reused) {
      EXPECT_EQ(Files(), std::vector<std::string>{"HOLVA.MOD"});
      EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
      return;
    }
  }
  GTEST_SKIP() << "the file system gave no erased file's inode to a new one";
}

// The same for the inode of a file that a rename replaced.
TEST_F(PowerCutTest, AReplacedFileComesBackWhenANewOneHasItsInode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    WriteFile("HOLVA.SYS", "old");
    const std::uint64_t replaced = platform::Files().StatusOf("HOLVA.SYS").inode;
    sim::FollowDurableDisk();
    Created("HOLVA.SYS.new", "new", true);
    EXPECT_EQ(platform::Files().RenameOver("HOLVA.SYS.new", "HOLVA.SYS").code(), 0);
    Created("OTHER.TMP", "other", true);
    const bool reused = platform::Files().StatusOf("OTHER.TMP").inode == replaced;
    sim::CutPower();
    if (reused) {
      EXPECT_EQ(Files(), std::vector<std::string>{"HOLVA.SYS"});
      EXPECT_EQ(ReadFile("HOLVA.SYS"), "old");
      return;
    }
  }
  GTEST_SKIP() << "the file system gave no replaced file's inode to a new one";
}

// A step the power cut cannot take (something changed the station behind
// the platform's back) ends the process at once, saying what and where:
// the test must not judge a disk no power cut leaves.
struct Unfollowable {
  const char* name;
  std::function<void()> steps;
  const char* said;
};

void PrintTo(const Unfollowable& c, std::ostream* out) { *out << c.name; }

const Unfollowable kUnfollowable[] = {
    {"AnUnchangedFileErasedBehindItsBack",
     [] {
       Appended("LOG", "new\r\n", false);
       fs::remove("OTHER");
       sim::CutPower();
     },
     "the power cut cannot find the unchanged file 'OTHER'"},
    {"ADirectoryWhereAFileGoesBack",
     [] {
       EXPECT_EQ(Files().Rename("LOG", "LOG.$$$").code(), 0);
       fs::create_directory("LOG");
       sim::CutPower();
     },
     "the power cut cannot write 'LOG'"},
    {"ASyncOfAFileRenamedAwayWhoseNameANewOneTook",
     [] {
       FileHandle log = Opened("LOG", OpenMode::kAppend);
       EXPECT_EQ(Files().Write(log, "new\r\n").code(), 0);
       EXPECT_EQ(Files().Rename("LOG", "LOG.$$$").code(), 0);
       Created("LOG", "other", true);
       static_cast<void>(Files().Sync(log));
     },
     "the power cut cannot find 'LOG'"},
#ifndef _WIN32
    // Windows refuses to rename over a file that is open (MoveFileExW gives
    // ERROR_ACCESS_DENIED, DOS error 5), so there the name cannot be taken
    // this way; the rename away above takes it on both systems.
    {"ASyncOfAFileWhoseNameAnotherTook",
     [] {
       FileHandle log = Opened("LOG", OpenMode::kAppend);
       EXPECT_EQ(Files().Write(log, "new\r\n").code(), 0);
       Created("LOG.new", "other", true);
       EXPECT_EQ(Files().RenameOver("LOG.new", "LOG").code(), 0);
       static_cast<void>(Files().Sync(log));
     },
     "the power cut cannot find 'LOG'"},
#endif
};

class UnfollowableTest : public testing::StationTest,
                         public ::testing::WithParamInterface<Unfollowable> {};

TEST_P(UnfollowableTest, EndsTheProcessSayingWhy) {
  WriteFile("LOG", "old\r\n");
  WriteFile("OTHER", "x");
  sim::FollowDurableDisk();
#ifdef _WIN32
  const auto aborted = ::testing::ExitedWithCode(3);
#else
  const auto aborted = ::testing::KilledBySignal(SIGABRT);
#endif
  EXPECT_EXIT(GetParam().steps(), aborted, std::string("holva-sim: ") + GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnfollowableTest, ::testing::ValuesIn(kUnfollowable),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace holva::platform
