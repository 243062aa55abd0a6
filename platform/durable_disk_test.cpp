// The simulated power cut on small cases: the steps go through the simulated
// platform's files as a run's do, then the power goes, and the station's
// files must be exactly what a disk keeps of them: each file its bytes at
// its last sync, each directory its names at its last sync.
#include "platform/durable_disk.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(Files().Open(path, mode, &file), 0) << path;
  return file;
}

// Written, synced when asked, and closed.
void Written(const std::string& path, OpenMode mode, const std::string& bytes, bool synced) {
  FileHandle file = Opened(path, mode);
  EXPECT_EQ(Files().Write(file, bytes), 0) << path;
  if (synced) {
    EXPECT_EQ(Files().Sync(file), 0) << path;
  }
  EXPECT_EQ(Files().Close(file), 0) << path;
}

void Appended(const std::string& path, const std::string& bytes, bool synced) {
  Written(path, OpenMode::kAppend, bytes, synced);
}

void Created(const std::string& path, const std::string& bytes, bool synced) {
  Written(path, OpenMode::kCreateNew, bytes, synced);
}

void DirectorySynced(const std::string& path) { EXPECT_EQ(Files().SyncDirectoryOf(path), 0); }

const Case kCases[] = {
    {"WriteWithoutSyncIsLost",
     {{"LOG", "old\r\n"}},
     [] { Appended("LOG", "new\r\n", false); },
     {{"LOG", "old\r\n"}}},
    {"SyncedBytesAreKeptAndLaterOnesLost",
     {{"LOG", "old\r\n"}},
     [] {
       FileHandle file = Opened("LOG", OpenMode::kAppend);
       EXPECT_EQ(Files().Write(file, "one\r\n"), 0);
       EXPECT_EQ(Files().Sync(file), 0);
       EXPECT_EQ(Files().Write(file, "two\r\n"), 0);
       EXPECT_EQ(Files().Close(file), 0);
     },
     {{"LOG", "old\r\none\r\n"}}},
    {"TruncationWithoutSyncIsLost",
     {{"LOG", "old\r\nmore\r\n"}},
     [] {
       FileHandle file = Opened("LOG", OpenMode::kReadWrite);
       EXPECT_EQ(Files().Truncate(file, 3), 0);
       EXPECT_EQ(Files().Close(file), 0);
     },
     {{"LOG", "old\r\nmore\r\n"}}},
    {"RenameWithoutDirectorySyncIsUndone",
     {{"MAIL.IN", "mail"}},
     [] { EXPECT_EQ(Files().Rename("MAIL.IN", "MAIL.$$$"), 0); },
     {{"MAIL.IN", "mail"}}},
    {"RenameWithDirectorySyncIsKept",
     {{"MAIL.IN", "mail"}},
     [] {
       EXPECT_EQ(Files().Rename("MAIL.IN", "MAIL.$$$"), 0);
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
    {"EraseWithoutDirectorySyncIsUndone",
     {{"ABCDEF.XXX", "challenge"}},
     [] { EXPECT_EQ(Files().Erase("ABCDEF.XXX"), 0); },
     {{"ABCDEF.XXX", "challenge"}}},
    {"EraseWithDirectorySyncIsKept",
     {{"ABCDEF.XXX", "challenge"}, {"OTHER", "x"}},
     [] {
       EXPECT_EQ(Files().Erase("ABCDEF.XXX"), 0);
       DirectorySynced("ABCDEF.XXX");
     },
     {{"OTHER", "x"}}},
    {"ReplacementWithoutDirectorySyncLeavesTheOldFile",
     {{"HOLVA.SYS", "old"}},
     [] {
       Created("HOLVA.SYS.new", "new", true);
       EXPECT_EQ(Files().RenameOver("HOLVA.SYS.new", "HOLVA.SYS"), 0);
     },
     {{"HOLVA.SYS", "old"}}},
    {"ReplacementWithBothSyncsIsTheNewFile",
     {{"HOLVA.SYS", "old"}},
     [] {
       Created("HOLVA.SYS.new", "new", true);
       EXPECT_EQ(Files().RenameOver("HOLVA.SYS.new", "HOLVA.SYS"), 0);
       DirectorySynced("HOLVA.SYS");
     },
     {{"HOLVA.SYS", "new"}}},
    // The rename is on the disk, the new file's bytes are not.
    {"ReplacementOfAnUnsyncedFileLeavesItEmpty",
     {{"HOLVA.SYS", "old"}},
     [] {
       Created("HOLVA.SYS.new", "new", false);
       EXPECT_EQ(Files().RenameOver("HOLVA.SYS.new", "HOLVA.SYS"), 0);
       DirectorySynced("HOLVA.SYS");
     },
     {{"HOLVA.SYS", ""}}},
    // The system gives a new file the inode of one erased just before (ext4
    // does): it is another file all the same, and the erased one's bytes
    // come back with its name.
    {"ErasedFileComesBackWhenANewOneHasItsInode",
     {{"HOLVA.MOD", "HAM\r\n"}},
     [] {
       EXPECT_EQ(Files().Erase("HOLVA.MOD"), 0);
       Created("HOLVA.MOD.new", "RAVA\r\n", true);
     },
     {{"HOLVA.MOD", "HAM\r\n"}}},
    {"DirectorySyncKeepsOnlyItsOwnDirectory",
     {{"MAIL.IN", "mail"}, {"host/INIT.SRV", "normal"}},
     [] {
       EXPECT_EQ(Files().Rename("host/INIT.SRV", "host/INIT.$$$"), 0);
       EXPECT_EQ(Files().Rename("MAIL.IN", "MAIL.$$$"), 0);
       DirectorySynced("MAIL.$$$");
     },
     {{"MAIL.$$$", "mail"}, {"host/INIT.SRV", "normal"}}},
    {"SyncOfAllDisksKeepsEverything",
     {{"LOG", "old\r\n"}, {"host/INIT.SRV", "normal"}, {"ABCDEF.XXX", "challenge"}},
     [] {
       Appended("LOG", "new\r\n", false);
       EXPECT_EQ(Files().Rename("host/INIT.SRV", "host/INIT.$$$"), 0);
       EXPECT_EQ(Files().Erase("ABCDEF.XXX"), 0);
       Created("NEW", "new", false);
       SyncAllDisks();
     },
     {{"LOG", "old\r\nnew\r\n"}, {"host/INIT.$$$", "normal"}, {"NEW", "new"}}},
    // A file open when the power goes keeps what its last sync gave it.
    {"OpenFileKeepsItsSyncedBytes",
     {{"MAIL.IN", "old\r\n"}},
     [] {
       FileHandle file = Opened("MAIL.IN", OpenMode::kAppend);
       EXPECT_EQ(Files().Write(file, "synced\r\n"), 0);
       EXPECT_EQ(Files().Sync(file), 0);
       EXPECT_EQ(Files().Write(file, "not yet\r\n"), 0);
     },
     {{"MAIL.IN", "old\r\nsynced\r\n"}}},
};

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
  sim::FollowDurableDisk();
  GetParam().steps();
  sim::CutPower();
  EXPECT_EQ(Standing(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, DurableDiskTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace holva::platform
