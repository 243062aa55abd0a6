// What Linux's files must not do to a run: wait on a FIFO, open a device as
// a file, or follow a link where the host's mail is. Each name is opened in
// every mode a run opens files in, and the refusal must say what the name is.
#ifndef _WIN32
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/dos_error.h"
#include "platform/os_file_system.h"
#include "platform/platform.h"
#include "station_fixture.h"

namespace holva::platform {
namespace {

namespace fs = std::filesystem;

const OpenMode kExistingModes[] = {OpenMode::kRead, OpenMode::kReadWrite, OpenMode::kAppend,
                                   OpenMode::kAppendOrCreate};

// A FIFO whose readers, if an open ever waits on it, are let go after a few
// seconds by a writer that opens it: the test then fails instead of hanging.
class FifoWithWatchdog {
 public:
  explicit FifoWithWatchdog(std::string path) : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << path_;
    watchdog_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(mutex_);
      auto patience = std::chrono::seconds(5);
      while (!done_.wait_for(lock, patience, [this] { return finished_; })) {
        fired_ = true;
        const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) close(writer);
        patience = std::chrono::seconds(1);
      }
    });
  }
  ~FifoWithWatchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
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
  std::thread watchdog_;
};

class PosixFilesTest : public testing::StationTest {
 protected:
  // The DOS error and the reason of a refused open; "opened" when it was not.
  std::string Refusal(int error, FileHandle& file) {
    if (error == 0) {
      static_cast<void>(files.Close(file));
      return "opened";
    }
    return std::to_string(error) + " " + LastFailure().path + ": " + LastFailure().reason;
  }
  std::string OpenWith(const std::string& path, OpenMode mode) {
    FileHandle file;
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
    FifoWithWatchdog fifo("PIPE.SYS");
    EXPECT_EQ(OpenWith("PIPE.SYS", mode), "5 PIPE.SYS: is a FIFO, not a regular file");
    EXPECT_EQ(OpenNoLink("pipe.sys", mode), "5 PIPE.SYS: is a FIFO, not a regular file");
    EXPECT_FALSE(fifo.fired()) << "an open waited on the FIFO";
    struct stat info {};
    ASSERT_EQ(lstat("PIPE.SYS", &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    fs::remove("PIPE.SYS");
  }
}

TEST_F(PosixFilesTest, ADeviceIsRefusedAndALinkToOneToo) {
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
    EXPECT_EQ(OpenWith("MAIL.IN", mode), "opened");
  }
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
    ASSERT_EQ(files.OpenNotThroughLink("MAIL.IN", mode, &file), 0);
    EXPECT_EQ(fcntl(file.descriptor, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(files.Close(file), 0);
    ASSERT_EQ(files.Open("MAIL.IN", mode, &file), 0);
    EXPECT_EQ(fcntl(file.descriptor, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(files.Close(file), 0);
  }
}

TEST_F(PosixFilesTest, TheStatusSaysWhatANameThatIsNoFileIs) {
  FifoWithWatchdog fifo("PIPE.SYS");
  fs::create_symlink("PIPE.SYS", "LINK.SYS");
  WriteFile("FILE.SYS", "x");
  fs::create_directory("DIR.SYS");
  EXPECT_EQ(files.StatusOf("PIPE.SYS").special, "a FIFO");
  EXPECT_EQ(files.StatusOf("LINK.SYS").special, "a FIFO");
  EXPECT_TRUE(files.StatusOf("LINK.SYS").symbolicLink);
  EXPECT_EQ(files.StatusOf("/dev/null").special, "a character device");
  EXPECT_EQ(files.StatusOf("FILE.SYS").special, "");
  EXPECT_EQ(files.StatusOf("DIR.SYS").special, "");
  EXPECT_FALSE(fifo.fired());
}

}  // namespace
}  // namespace holva::platform
#endif
