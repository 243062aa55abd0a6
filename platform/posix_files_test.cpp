// What Linux's files must not do to a run: wait on a FIFO, open a device as
// a file, or follow a link where the host's mail is. Each name is opened in
// every mode a run opens files in, and the refusal must say what the name is.
#ifndef _WIN32
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/dos_error.h"
#include "platform/machine.h"
#include "platform/os_file_system.h"
#include "platform/platform.h"
#include "station_fixture.h"
#include "system_call_faults.h"

namespace holva::platform {
namespace {

namespace fs = std::filesystem;

// A result as the accounts write it: its DOS error number, 0 for none.
std::string CodeText(DosError error) { return std::to_string(error.code()); }

// Each of these is tried on a name that is already there. kRemoveAndCreate and kCreateExclusive,
// which the tests below use to make new files, are left out.
const OpenMode kExistingModes[] = {OpenMode::kRead, OpenMode::kReadWrite, OpenMode::kAppend,
                                   OpenMode::kAppendOrCreate};

// A FIFO whose readers, if an open ever waits on it, are let go after a few
// seconds by a writer that opens it: the test then fails instead of hanging.
class FifoWithWatchdog {
 public:
  // ADD_FAILURE marks the test failed but lets the constructor go on, so the thread is started and
  // the destructor has something to join even when mkfifo failed.
  explicit FifoWithWatchdog(std::string path) : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << path_;
    watchdog_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(mutex_);
      auto patience = std::chrono::seconds(5);
      // The wait gives up the mutex while it sleeps, so fired() can be asked meanwhile. It returns
      // finished_: true ends the thread, false means the time ran out. The loop goes on after the
      // first firing, with one second between tries, because a test makes several opens on one
      // FIFO and each of them could wait.
      while (!done_.wait_for(lock, patience, [this] { return finished_; })) {
        fired_ = true;
        // A reader blocked in its open counts as a reader, so this open succeeds and releases it;
        // the close then leaves it at end of file. With no reader there, O_NONBLOCK makes the open
        // fail with ENXIO at once, where a plain one would hang the watchdog and with it the join
        // in the destructor.
        const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) close(writer);
        patience = std::chrono::seconds(1);
      }
    });
  }
  ~FifoWithWatchdog() {
    {
      // The flag is set under the mutex so that the change cannot fall between the watchdog's test
      // of it and its sleep, where the notification would be lost and the join would take up to
      // the rest of the wait.
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    // The thread uses the members, so it must have ended before they go; destroying a thread not
    // yet joined would also terminate the process. The FIFO itself stays on the disk: a caller
    // that wants the name again removes it.
    watchdog_.join();
  }
  FifoWithWatchdog(const FifoWithWatchdog&) = delete;
  FifoWithWatchdog& operator=(const FifoWithWatchdog&) = delete;
  bool fired() {
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_;
  }

 private:
  std::string path_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  bool fired_ = false;
  // Assigned in the constructor's body, when the mutex, the condition and both flags are already
  // built.
  std::thread watchdog_;
};

class PosixFilesTest : public testing::StationTest {
 protected:
  // The DOS error and the reason of a refused open; "opened" when it was not.
  std::string Refusal(DosError error, FileHandle& file) {
    if (error.ok()) {
      // Closed at once, so that a test that loops over the modes does not gather descriptors.
      static_cast<void>(files.Close(file));
      return "opened";
    }
    return std::to_string(error.code()) + " " + LastFailure().path + ": " + LastFailure().reason;
  }
  std::string OpenWith(const std::string& path, OpenMode mode) {
    FileHandle file;
    // Refusal takes the handle by reference and its body runs after Open has returned, so it sees
    // the descriptor that Open stored and the failure that Open recorded.
    return Refusal(files.Open(path, mode, &file), file);
  }
  std::string OpenNoLink(const std::string& path, OpenMode mode) {
    FileHandle file;
    return Refusal(files.OpenNotThroughLink(path, mode, &file), file);
  }
  os::OsFileSystem files;  // the operating system's own, not the counted ones of holva-sim
};

TEST_F(PosixFilesTest, AFifoIsRefusedInEveryModeAndNeverWaitedOn) {
  for (const OpenMode mode : kExistingModes) {
    // A new FIFO and watchdog for each mode, so each mode has the full five seconds before the
    // watchdog fires.
    FifoWithWatchdog fifo("PIPE.SYS");
    EXPECT_EQ(OpenWith("PIPE.SYS", mode), "5 PIPE.SYS: is a FIFO, not a regular file");
    // Asked for in lower case and refused as PIPE.SYS: the name is matched without regard to case,
    // and the refusal gives it as the directory has it.
    EXPECT_EQ(OpenNoLink("pipe.sys", mode), "5 PIPE.SYS: is a FIFO, not a regular file");
    EXPECT_FALSE(fifo.fired()) << "an open waited on the FIFO";
    struct stat info {};
    // lstat looks at the name itself. A refused open must leave the FIFO where it was, not put a
    // regular file in its place.
    ASSERT_EQ(lstat("PIPE.SYS", &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // The next round's mkfifo would fail with EEXIST if the name were still there.
    fs::remove("PIPE.SYS");
  }
}

TEST_F(PosixFilesTest, ADeviceIsRefusedAndALinkToOneToo) {
  // An ordinary open follows the link, so the refusal names the link but describes the device
  // behind it. Opening /dev/null neither waits nor fails by itself, so the refusal has to come
  // from a look at the file's type.
  fs::create_symlink("/dev/null", "NULL.LOG");
  for (const OpenMode mode : kExistingModes) {
    EXPECT_EQ(OpenWith("/dev/null", mode),
              "5 /dev/null: is a character device, not a regular file");
    EXPECT_EQ(OpenWith("NULL.LOG", mode), "5 NULL.LOG: is a character device, not a regular file");
  }
}

// The host's mail is opened not through a link: neither the link's file
// nor a file where a dangling link points is touched. Other files follow
// links as the sysop laid them out.
TEST_F(PosixFilesTest, ALinkIsRefusedWhereItMustNotBeFollowed) {
  WriteFile("victim", "the victim's bytes\r\n\x1a");
  fs::create_symlink("victim", "MAIL.IN");
  fs::create_symlink("nowhere", "DANGLING.IN");
  for (const OpenMode mode : kExistingModes) {
    EXPECT_EQ(OpenNoLink("MAIL.IN", mode), "5 MAIL.IN: is a symbolic link, not followed");
    EXPECT_EQ(OpenNoLink("mail.in", mode), "5 MAIL.IN: is a symbolic link, not followed");
    // The same name through the ordinary Open: this shows that the refusals above come from the
    // link and not from the file behind it. Two of the modes append, and the victim's bytes are
    // compared at the end, its final 0x1A included.
    EXPECT_EQ(OpenWith("MAIL.IN", mode), "opened");
  }
  // This mode makes a file that does not exist, as NEW.LOG shows further down. With a plain
  // O_CREAT the kernel would follow the dangling link and make "nowhere".
  EXPECT_EQ(OpenNoLink("DANGLING.IN", OpenMode::kAppendOrCreate),
            "5 DANGLING.IN: is a symbolic link, not followed");
  EXPECT_FALSE(Exists("nowhere")) << "a file was created through the link";
  EXPECT_EQ(ReadFile("victim"), "the victim's bytes\r\n\x1a");
}

// A regular file opened without waiting is handed on with its ordinary
// reads and writes, which wait as they always did.
TEST_F(PosixFilesTest, ARegularFileIsOpenedAsEverAndWaitsAsAFileDoes) {
  WriteFile("MAIL.IN", "mail\r\n");
  for (const OpenMode mode : kExistingModes) {
    FileHandle file;
    ASSERT_EQ(files.OpenNotThroughLink("MAIL.IN", mode, &file).code(), 0);
    // An open that must not wait on a FIFO needs O_NONBLOCK, and the flag stays on the descriptor
    // until it is cleared. The handle has to come back without it.
    EXPECT_EQ(fcntl(file.descriptor, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(files.Close(file).code(), 0);
    ASSERT_EQ(files.Open("MAIL.IN", mode, &file).code(), 0);
    EXPECT_EQ(fcntl(file.descriptor, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(files.Close(file).code(), 0);
  }
}

TEST_F(PosixFilesTest, TheStatusSaysWhatANameThatIsNoFileIs) {
  FifoWithWatchdog fifo("PIPE.SYS");
  fs::create_symlink("PIPE.SYS", "LINK.SYS");
  WriteFile("FILE.SYS", "x");
  fs::create_directory("DIR.SYS");
  EXPECT_EQ(files.StatusOf("PIPE.SYS").special, "a FIFO");
  // The kind is that of the file behind the link, while symbolicLink below speaks of the name
  // itself. A caller needs both to tell a link to a FIFO from the FIFO.
  EXPECT_EQ(files.StatusOf("LINK.SYS").special, "a FIFO");
  EXPECT_TRUE(files.StatusOf("LINK.SYS").symbolicLink);
  EXPECT_EQ(files.StatusOf("/dev/null").special, "a character device");
  // Empty for a regular file and for a directory alike, so an empty kind alone does not mean that
  // the name can be opened as a file.
  EXPECT_EQ(files.StatusOf("FILE.SYS").special, "");
  EXPECT_EQ(files.StatusOf("DIR.SYS").special, "");
  EXPECT_FALSE(fifo.fired());
}

// The iterator holds a descriptor of its own on /proc/self/fd while it counts, and that one is in
// the count. The number is therefore good for comparing two calls, not as an exact total.
std::size_t OpenDescriptors() {
  std::size_t count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) count += !entry.path().empty();
  return count;
}

// The descriptors of a look into a directory, of a refused open and of a
// directory's sync are closed: a run opens hundreds of files.
TEST_F(PosixFilesTest, EveryDescriptorItOpensIsClosed) {
  WriteFile("MAIL.IN", "mail\r\n");
  fs::create_directory("DIR.SYS");
  // Taken after the files are laid out, so that the difference at the end comes from the loop
  // alone. One descriptor lost in each round would show as five more.
  const std::size_t before = OpenDescriptors();
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(files.FoundName("mail.in"), "MAIL.IN");
    std::vector<std::string> names;
    EXPECT_EQ(ListDirectory(".", &names).code(), 0);
    // The kernel lets a directory be opened for reading, so here the refusal comes after a
    // descriptor exists, and that descriptor must be closed. The wording is the file system's own;
    // the append in AFailedOpenSaysWhy gets the kernel's "Is a directory" instead.
    EXPECT_EQ(OpenWith("DIR.SYS", OpenMode::kRead), "5 DIR.SYS: is a directory");
    EXPECT_EQ(files.SyncDirectoryOf("MAIL.IN").code(), 0);
  }
  EXPECT_EQ(OpenDescriptors(), before);
  FileHandle closed;
  ASSERT_EQ(files.Open("MAIL.IN", OpenMode::kRead, &closed).code(), 0);
  ASSERT_EQ(files.Close(closed).code(), 0);
  char buffer[4];
  // A value that a read of four bytes could not give, so the 0 expected below must have been
  // stored by Read itself.
  std::size_t got = 9;
  EXPECT_EQ(files.Read(closed, buffer, sizeof buffer, &got).code(), dos::kFileNotOpen);
  EXPECT_EQ(got, 0u) << "a closed handle reads nothing";
}

// Every name but the directory's own two, and nothing the list held before.
TEST_F(PosixFilesTest, AListOfADirectoryIsItsNamesOnly) {
  WriteFile("MAIL.IN", "");
  // A lawful file name that begins like the directory's own "." and "..". A list that left out
  // names by their leading dots would lose it.
  WriteFile("...", "");
  fs::create_directory("host");
  std::vector<std::string> names{"stale"};
  ASSERT_EQ(ListDirectory(".", &names).code(), 0);
  // A directory gives its names in no promised order. Sorted by byte value, the dot comes before
  // capitals and capitals before small letters, which is the order expected below.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"...", "MAIL.IN", "host"}));
  EXPECT_EQ(ListDirectory("nodir", &names).code(), 2);
}

TEST_F(PosixFilesTest, DirectoriesAreMadeOwnedAndEntered) {
  EXPECT_EQ(MakeDirectories("a/b/c").code(), 0);
  EXPECT_TRUE(fs::is_directory("a/b/c"));
  EXPECT_EQ(MakeDirectories("a/b/c").code(), 0) << "made already";
  WriteFile("f", "x");
  EXPECT_EQ(MakeDirectories("f/x").code(), 3) << "a file where a directory goes";
  chmod("f", 0644);
  EXPECT_EQ(platform::MakeOwnerOnly("f").code(), 0);
  EXPECT_EQ(fs::status("f").permissions(), fs::perms(0600));
  // The working directory belongs to the whole process, so the test goes back to it at the end.
  // The failed change to "missing" must leave the process where it was, in "a".
  const fs::path here = fs::current_path();
  EXPECT_EQ(ChangeDirectory("a").code(), 0);
  EXPECT_EQ(fs::current_path(), here / "a");
  EXPECT_NE(ChangeDirectory("missing").code(), 0);
  EXPECT_EQ(fs::current_path(), here / "a");
  EXPECT_EQ(ChangeDirectory(here.string()).code(), 0);
}

// A file of HOLVA's own is the owner's alone; a shared one (the event log,
// a lock) gets what the umask leaves of everyone's read and write.
TEST_F(PosixFilesTest, ANewFileHasTheModeOfItsKind) {
  // Fixed so that the modes can be foretold: 0666 without 022 is 0644 for the shared files, while
  // 0600 loses nothing. The umask is the process's, so the old one is put back after the loop.
  const mode_t umaskBefore = umask(022);
  const struct {
    const char* name;
    OpenMode mode;
    unsigned permissions;
  } cases[] = {
      {"NEW.TMP", OpenMode::kRemoveAndCreate, 0600},
      {"NEW.LOG", OpenMode::kAppendOrCreate, 0644},
      {"NEW.LCK", OpenMode::kCreateExclusive, 0644},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OpenWith(c.name, c.mode), "opened") << c.name;
    EXPECT_EQ(files.StatusOf(c.name).permissions, c.permissions) << c.name;
  }
  umask(umaskBefore);
  struct stat info {};
  ASSERT_EQ(stat("NEW.TMP", &info), 0);
  // Device and inode together identify a file whatever its name, so both are compared with what
  // stat itself reports.
  EXPECT_EQ(files.StatusOf("NEW.TMP").device, info.st_dev);
  EXPECT_EQ(files.StatusOf("NEW.TMP").inode, info.st_ino);
}

// The system's own reason where it gave one, and what the name is where the
// open could not say.
TEST_F(PosixFilesTest, AFailedOpenSaysWhy) {
  fs::create_directory("DIR.SYS");
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A relative name, because sun_path holds about a hundred bytes and the full path of a test's
  // directory may be longer. The bind below is what makes the name in the directory.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", "SOCK.SYS");
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // Opening a socket's name fails with ENXIO, whose text speaks of a missing device or address.
  // The refusal therefore tells what the name is instead of passing that text on.
  EXPECT_EQ(OpenWith("SOCK.SYS", OpenMode::kRead), "5 SOCK.SYS: is a socket, not a regular file");
  EXPECT_EQ(OpenWith("DIR.SYS", OpenMode::kAppend), "5 DIR.SYS: Is a directory");
  EXPECT_EQ(OpenWith("nodir/NEW.TMP", OpenMode::kRemoveAndCreate),
            "3 nodir/NEW.TMP: No such file or directory");
  close(listener);
}

// What a disk, a file system or another user can do that this machine does
// not: each case runs in a child with the calls made to fail.
struct Fault {
  // Also the last part of the test's name, which GoogleTest wants unique and made of letters and
  // digits.
  const char* name;
  std::function<std::string(os::OsFileSystem&)> steps;  // "" when all was as it should be
};

void PrintTo(const Fault& c, std::ostream* out) { *out << c.name; }

// Reads the last recorded failure, so it must be called before another operation can fail. In
// Said(files.Sync(file)) the operation is done first, as the argument, and its record is read
// afterwards.
std::string Said(int error) {
  return std::to_string(error) + " " + LastFailure().path + ": " + LastFailure().reason;
}
std::string Said(DosError error) { return Said(error.code()); }

// Empty when the two agree, so a case can add up the results of several checks and return "" only
// if all of them held. A mismatch reads like "sync: 0, not 101".
std::string Expected(const std::string& what, const std::string& got, const std::string& want) {
  return got == want ? "" : what + ": " + got + ", not " + want;
}

// A fault is the call's number and the errno it gives; a further pair, an argument's position
// counted from 0 and its value, limits it to calls with that argument. Cases install their faults
// after their preparation, which needs the same calls to work.
bool Faults(const std::vector<testing::SystemCallFault>& faults) {
  return testing::InjectSystemCallFaults(faults);
}

FileHandle OpenedFile(os::OsFileSystem& files, const char* name, OpenMode mode) {
  FileHandle file;
  // Ends the child at once with a status other than the 0 that the parent expects, so a
  // preparation that fails is not taken for a passed case.
  if (!files.Open(name, mode, &file).ok()) std::_Exit(3);
  return file;
}

// Whatever stands in the lock's place after a removal that failed.
std::string LockRefusal() {
  int waited = 0;
  std::string holder;
  return Said(os::LockStation(1000, &waited, &holder));
}

// An owner's lock file that others could read or write is made the owner's
// alone before it is locked.
std::string LockFileMadeOwners(mode_t planted) {
  fs::copy_file("OTHER", kStationLockFile);
  chmod(kStationLockFile, planted);
  int waited = 0;
  std::string holder;
  std::string wrong =
      Expected("lock", std::to_string(os::LockStation(1000, &waited, &holder)), "0");
  struct stat info {};
  // The mask keeps the set-ID and sticky bits as well as the permissions, so the mode must be 0600
  // exactly. A wrong mode is told in decimal: 0644 appears as 420.
  if (stat(kStationLockFile, &info) != 0 || (info.st_mode & 07777) != 0600) {
    wrong += " the lock file's mode is " + std::to_string(info.st_mode & 07777);
  }
  return wrong;
}

const Fault kFaults[] = {
    {"AnOwnersLockFileOpenToAll", [](os::OsFileSystem&) { return LockFileMadeOwners(0644); }},
    {"AnOwnersLockFileOpenToItsGroup", [](os::OsFileSystem&) { return LockFileMadeOwners(0640); }},
    {"AnOwnersLockFileOthersCanRun", [](os::OsFileSystem&) { return LockFileMadeOwners(0601); }},
    {"ASyncThatFailsIsAWriteFailure",
     [](os::OsFileSystem& files) {
       FileHandle file = OpenedFile(files, "MAIL.IN", OpenMode::kAppend);
       if (!Faults({{__NR_fsync, EIO}})) return std::string("no filter");
       std::string wrong =
           Expected("sync", Said(files.Sync(file)), "101 MAIL.IN: Input/output error");
       // The fault names no descriptor, so it strikes the directory's fsync too. The failure is
       // told under the file's name that the caller gave, not the directory's.
       wrong += Expected("directory", Said(files.SyncDirectoryOf("MAIL.IN")),
                         "101 MAIL.IN: Input/output error");
       return wrong;
     }},
    {"ASyncAFileCannotHaveIsNoFailure",
     [](os::OsFileSystem& files) {
       FileHandle file = OpenedFile(files, "MAIL.IN", OpenMode::kAppend);
       // fsync gives EINVAL for a file that does not support syncing at all. No write was lost, so
       // both the file's and the directory's sync count as done.
       if (!Faults({{__NR_fsync, EINVAL}})) return std::string("no filter");
       std::string wrong = Expected("sync", CodeText(files.Sync(file)), "0");
       wrong += Expected("directory", CodeText(files.SyncDirectoryOf("MAIL.IN")), "0");
       return wrong;
     }},
    {"ACloseThatReportsALostWriteFails",
     [](os::OsFileSystem& files) {
       FileHandle file = OpenedFile(files, "MAIL.IN", OpenMode::kAppend);
       FileHandle other = OpenedFile(files, "MAIL.IN", OpenMode::kRead);
       // Two faults on one call, told apart by the descriptor in argument 0. EIO may mean that
       // written data was lost and must be reported. After EINTR Linux has already released the
       // descriptor, so the close counts as done; a second try could close a number given out
       // again since.
       if (!Faults({{__NR_close, EIO, 0, static_cast<std::uint32_t>(file.descriptor)},
                    {__NR_close, EINTR, 0, static_cast<std::uint32_t>(other.descriptor)}})) {
         return std::string("no filter");
       }
       std::string wrong =
           Expected("close", Said(files.Close(file)), "101 MAIL.IN: Input/output error");
       wrong += Expected("interrupted", CodeText(files.Close(other)), "0");
       // The handle counts as closed even though its close failed, so the number is not closed a
       // second time.
       wrong += Expected("closed", std::to_string(file.IsOpen()), "0");
       return wrong;
     }},
    {"AWriteOfNothingIsAWriteFailure",
     [](os::OsFileSystem& files) {
       FileHandle file = OpenedFile(files, "MAIL.IN", OpenMode::kAppend);
       // With error 0 the write is made to return 0 bytes without failing. A loop that merely
       // tried again would not end.
       if (!Faults({{__NR_write, 0, 0, static_cast<std::uint32_t>(file.descriptor)}})) {
         return std::string("no filter");
       }
       // A write that returns 0 sets no errno. Cleared here, so that the reason cannot be the text
       // of some earlier error.
       errno = 0;
       return Expected("write", Said(files.Write(file, "mail")), "101 MAIL.IN: nothing written");
     }},
    {"ARenameWithoutNoReplaceGoesThroughALink",
     [](os::OsFileSystem& files) {
       // EINVAL is what renameat2 gives where the file system cannot refuse to replace a file. The
       // rename then makes the new name as a hard link and removes the old one.
       if (!Faults({{__NR_renameat2, EINVAL}})) return std::string("no filter");
       std::string wrong = Expected("rename", CodeText(files.Rename("MAIL.IN", "MAIL.$$$")), "0");
       // MAIL.IN was written as "mail" with CR and LF, which makes 6 bytes.
       if (files.StatusOf("MAIL.IN").exists || files.StatusOf("MAIL.$$$").size != 6) {
         wrong += " the old name stayed or the new one is not the file";
       }
       // A hard link cannot be made over an existing name, so this way round keeps the rule that a
       // rename does not replace a file.
       return wrong + Expected("existing", Said(files.Rename("MAIL.$$$", "OTHER")),
                               "5 OTHER: a file of that name exists");
     }},
    {"ARenameOnAnOldKernelGoesThroughALink",
     [](os::OsFileSystem& files) {
       if (!Faults({{__NR_renameat2, ENOSYS}})) return std::string("no filter");
       std::string wrong = Expected("rename", CodeText(files.Rename("MAIL.IN", "MAIL.$$$")), "0");
       wrong += Expected("moved", std::to_string(files.StatusOf("MAIL.$$$").exists), "1");
       return wrong;
     }},
    {"ARenameThatFailsLeavesTheName",
     [](os::OsFileSystem& files) {
       // Unlike EINVAL and ENOSYS, this error does not say that the call is unsupported, so it is
       // reported and the file keeps its old name.
       if (!Faults({{__NR_renameat2, EIO}})) return std::string("no filter");
       std::string wrong = Expected("rename", Said(files.Rename("MAIL.IN", "MAIL.$$$")),
                                    "5 MAIL.$$$: Input/output error");
       wrong += Expected("stays", std::to_string(files.StatusOf("MAIL.IN").exists), "1");
       return wrong;
     }},
    {"AnOwnerKeptIsNoFailureButAFailedChangeIs",
     [](os::OsFileSystem& files) {
       chmod("OTHER", 0640);
       FileHandle file = OpenedFile(files, "NEW.TMP", OpenMode::kRemoveAndCreate);
       FileHandle second = OpenedFile(files, "NEW2.TMP", OpenMode::kRemoveAndCreate);
       if (!Faults({{__NR_fchown, EPERM, 0, static_cast<std::uint32_t>(file.descriptor)},
                    {__NR_fchown, EIO, 0, static_cast<std::uint32_t>(second.descriptor)}})) {
         return std::string("no filter");
       }
       std::string wrong = Expected("kept", CodeText(files.CopyModeTo("OTHER", file)), "0");
       // 416 is 0640 in decimal, the mode given to OTHER above. The mode is copied although the
       // owner could not be changed.
       wrong += Expected("mode", std::to_string(files.StatusOf("NEW.TMP").permissions), "416");
       wrong += Expected("failed", Said(files.CopyModeTo("OTHER", second)),
                         "5 NEW2.TMP: Input/output error");
       return wrong;
     }},
    {"AFileWhoseWaitsCannotBeSetIsNotOpened",
     [](os::OsFileSystem& files) {
       const std::size_t before = OpenDescriptors();
       // Matches fcntl by its command in argument 1, so reading the flags still works and setting
       // them fails. The file is open by then, and the count below shows that its descriptor is
       // closed again.
       if (!Faults({{__NR_fcntl, EIO, 1, F_SETFL}})) return std::string("no filter");
       FileHandle file;
       std::string wrong = Expected("open", Said(files.Open("MAIL.IN", OpenMode::kRead, &file)),
                                    "5 MAIL.IN: Input/output error");
       wrong += Expected("descriptors", std::to_string(OpenDescriptors()), std::to_string(before));
       return wrong;
     }},
    {"ANameThatCannotBeRemovedIsNotMadeAnew",
     [](os::OsFileSystem& files) {
       // Both calls are made to fail because a removal may reach the kernel by either. The same
       // pair is used wherever a name has to stay.
       if (!Faults({{__NR_unlink, EACCES}, {__NR_unlinkat, EACCES}}))
         return std::string("no filter");
       FileHandle file;
       return Expected("create", Said(files.Open("OTHER", OpenMode::kRemoveAndCreate, &file)),
                       "5 OTHER: Permission denied");
     }},
    {"AStationWithoutLocksStillRuns",
     [](os::OsFileSystem&) {
       if (!Faults({{__NR_flock, ENOLCK}})) return std::string("no filter");
       // Starts at a value that no wait could have, so that the 0 expected below must have been
       // stored by LockStation.
       int waited = -1;
       std::string holder;
       std::string wrong =
           Expected("lock", std::to_string(os::LockStation(5000, &waited, &holder)), "0");
       wrong += Expected("waited", std::to_string(waited), "0");
       return wrong;
     }},
    {"ALinkInTheLocksPlaceThatStays",
     [](os::OsFileSystem&) {
       fs::create_symlink("OTHER", kStationLockFile);
       if (!Faults({{__NR_unlink, EPERM}, {__NR_unlinkat, EPERM}})) return std::string("no filter");
       // The text is that of ELOOP, which an open with O_NOFOLLOW gives on a link: the lock is not
       // taken on OTHER through it.
       return Expected("lock", LockRefusal(), "3 HOLVA.LCK: Too many levels of symbolic links");
     }},
    {"AnotherUsersLockFileThatStays",
     [](os::OsFileSystem&) {
       fs::copy_file("OTHER", kStationLockFile);
       // Giving a file away needs privileges on Linux. Without them the case ends here and says
       // so, before a fault is installed.
       if (chown(kStationLockFile, 4321, 4321) != 0) return std::string("no chown");
       if (!Faults({{__NR_unlink, EPERM}, {__NR_unlinkat, EPERM}})) return std::string("no filter");
       return Expected("lock", LockRefusal(), "5 HOLVA.LCK: belongs to another user");
     }},
    {"AFifoInTheLocksPlaceThatStays",
     [](os::OsFileSystem&) {
       if (mkfifo(kStationLockFile, 0600) != 0) return std::string("no fifo");
       if (!Faults({{__NR_unlink, EPERM}, {__NR_unlinkat, EPERM}})) return std::string("no filter");
       return Expected("lock", LockRefusal(), "5 HOLVA.LCK: is a FIFO, not a regular file");
     }},
    {"ExistingDirectoriesAreNotMadeAgain",
     [](os::OsFileSystem&) {
       if (!MakeDirectories("a/b").ok()) return std::string("not made");
       // With these faults mkdir fails with EACCES even for a directory that exists, so the
       // existing ones have to be recognised by some other means than its EEXIST.
       if (!Faults({{__NR_mkdir, EACCES}, {__NR_mkdirat, EACCES}})) return std::string("no filter");
       return Expected("again", CodeText(MakeDirectories("a/b")), "0");
     }},
    // The host may start a run with its standard input closed: a file, a
    // lock or a directory opened then gets descriptor 0, and is as good.
    {"DescriptorZeroIsAFileLikeAnother",
     [](os::OsFileSystem& files) {
       fs::copy_file("OTHER", kStationLockFile);
       if (chown(kStationLockFile, 4321, 4321) != 0) return std::string("no chown");
       // The kernel gives out the lowest free number, so from here each open gets 0 as long as the
       // one before it was closed. Code that took 0 for "not open" would fail or leave it open,
       // and the next check would see another number.
       close(STDIN_FILENO);
       std::string wrong;
       for (const OpenMode mode : {OpenMode::kRead, OpenMode::kRemoveAndCreate}) {
         FileHandle file;
         wrong += Expected("open", CodeText(files.Open("NEW.TMP", mode, &file)), "0");
         wrong += Expected("descriptor", std::to_string(file.descriptor), "0");
         static_cast<void>(files.Close(file));
       }
       wrong += Expected("directory", CodeText(files.SyncDirectoryOf("NEW.TMP")), "0");
       int waited = 0;
       std::string holder;
       wrong += Expected("lock", std::to_string(os::LockStation(1000, &waited, &holder)), "0");
       struct stat lock {
       }, zero{};
       // Compares the file that now has the lock's name with the one open on descriptor 0. The
       // planted file belongs to another user and has to be replaced, so equal inodes also show
       // that the lock is on the new file and not on the removed one.
       if (stat(kStationLockFile, &lock) != 0 || fstat(STDIN_FILENO, &zero) != 0 ||
           lock.st_ino != zero.st_ino) {
         wrong += " the lock is not on descriptor 0";
       }
       return wrong;
     }},
};

class PosixFaultTest : public testing::StationTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(PosixFaultTest, IsToldAsTheSystemTellsIt) {
  // The names that the cases count on: MAIL.IN to work on, OTHER as a second file to copy, link to
  // or collide with, and NEW.TMP as an empty one that exists.
  WriteFile("MAIL.IN", "mail\r\n");
  WriteFile("OTHER", "other\r\n");
  WriteFile("NEW.TMP", "");
  const Fault& fault = GetParam();
  // The faults, the closed standard input and the station lock remain in the child and cannot
  // disturb the tests after it.
  EXPECT_EXIT(testing::ExitWithVerdict([&fault] {
                os::OsFileSystem files;
                return fault.steps(files);
              }),
              ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, PosixFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A run that finds the station locked waits its time, then says who held
// the lock (not whoever holds a lock on another file, nor a lock of another
// kind on this one) and for how many seconds, counted up.
TEST_F(PosixFilesTest, ALockHeldByAnotherIsWaitedForAndItsHolderNamed) {
  WriteFile("OTHER.LCK", "");
  // The parent keeps this lock while the child waits. A flock lock belongs to the open file and
  // not to the name, so the child's own open of the same file conflicts with it.
  const int held = open(kStationLockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  const auto wait = [] {
    // The waiting run's own locks, listed before the holder's.
    const int other = open("OTHER.LCK", O_RDWR | O_CLOEXEC);
    const int posix = open(kStationLockFile, O_RDWR | O_CLOEXEC);
    struct flock range {};
    // Start and length stay zero, which means the whole file. On Linux fcntl and flock locks do
    // not hinder each other, so this one can be had while the parent holds its own; it is there to
    // be mistaken for the holder's.
    range.l_type = F_RDLCK;
    range.l_whence = SEEK_SET;
    if (flock(other, LOCK_EX | LOCK_NB) != 0 || fcntl(posix, F_SETLK, &range) != 0) {
      return std::string("no locks of its own");
    }
    std::string wrong;
    // Both waits are told as 1 s: 1000 ms is exactly that, and 1 ms is counted up to it.
    for (const int timeout : {1000, 1}) {
      int waited = 0;
      std::string holder;
      const std::string said = Said(os::LockStation(timeout, &waited, &holder));
      wrong += Expected("lock", said, "5 HOLVA.LCK: " + holder + " held it for 1 s");
      // Compares the holder from " (" on, the part with the process number, which must be the
      // parent's. Without that part find gives npos; the minimum turns it into the text's length,
      // so substr returns an empty string instead of throwing.
      wrong += Expected("holder", holder.substr(std::min(holder.find(" ("), holder.size())),
                        " (PID " + std::to_string(getppid()) + ")");
      if (waited < timeout) wrong += " waited " + std::to_string(waited) + " ms";
    }
    return wrong;
  };
  EXPECT_EXIT(testing::ExitWithVerdict(wait), ::testing::ExitedWithCode(0), "");
  close(held);
}

// The machine's clock in the system's own zone, and its sleeps as long as
// asked.
TEST(MachineClock, IsTheLocalTimeAndSleepsTheTimeAsked) {
  const LocalTime now = os::Now();
  // Read after Now(), so this clock can be ahead of it but not behind: the difference below is 0,
  // or 1 when a second began between the two.
  const std::time_t after = std::time(nullptr);
  std::tm local{};
  localtime_r(&after, &local);
  const auto seconds = [](int hour, int minute, int second) {
    return (hour * 60 + minute) * 60 + second;
  };
  EXPECT_EQ(now.year, local.tm_year + 1900);
  EXPECT_EQ(now.month, local.tm_mon + 1);
  EXPECT_EQ(now.day, local.tm_mday);
  const int early = seconds(local.tm_hour, local.tm_min, local.tm_sec) -
                    seconds(now.hour, now.minute, now.second);
  EXPECT_TRUE(early == 0 || early == 1) << early;
  // The steady clock does not jump when the machine's time is set. The upper bound is wide enough
  // for a busy machine and still catches a sleep that takes milliseconds for a larger unit.
  const auto start = std::chrono::steady_clock::now();
  os::SleepMilliseconds(1000);
  const auto slept = std::chrono::steady_clock::now() - start;
  EXPECT_GE(slept, std::chrono::milliseconds(1000));
  EXPECT_LT(slept, std::chrono::milliseconds(10000));
}

// Every byte asked for comes from the kernel, a request of one byte too.
TEST(MachineEntropy, FillsEveryByteAsked) {
  bool firstChanged = false;
  // A random byte equals the filler 0xAA once in 256 times, so a single round could fail by
  // chance. That all twenty do so is beyond any practical likelihood.
  for (int k = 0; k < 20; ++k) {
    char bytes[16];
    std::fill(std::begin(bytes), std::end(bytes), '\xaa');
    ASSERT_EQ(os::FillWithEntropy(bytes, sizeof bytes), 0);
    firstChanged |= bytes[0] != '\xaa';
  }
  EXPECT_TRUE(firstChanged);
  char one = 0;
  EXPECT_EQ(os::FillWithEntropy(&one, 1), 0);
}

}  // namespace
}  // namespace holva::platform
#endif
