// What the Windows file operations must give HOLVA that Windows does not
// give by itself: bytes unchanged, DOS renames, files that stay erasable
// while open, names in the case the directory holds, access rules kept, and
// one run at a time per station.
#ifdef _WIN32
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <thread>

#include "platform/dos_error.h"
#include "platform/machine.h"
#include "platform/os_file_system.h"
#include "station_fixture.h"

namespace holva::platform {
namespace {

class Win32FilesTest : public testing::StationTest {
 protected:
  os::OsFileSystem files;  // the operating system's own, not the counted ones of holva-sim
  void WriteNew(const std::string& name, std::string_view bytes) {
    FileHandle file;
    ASSERT_EQ(files.Open(name, OpenMode::kRemoveAndCreate, &file).code(), 0);
    ASSERT_EQ(files.Write(file, bytes).code(), 0);
    ASSERT_EQ(files.Close(file).code(), 0);
  }
};

TEST_F(Win32FilesTest, BytesAreWrittenAndReadUnchanged) {
  const std::string bytes(
      "line\nlone\rend\x1a"
      "after\0zero\r\n",
      25);
  WriteNew("B.TXT", bytes);
  EXPECT_EQ(ReadFile("B.TXT"), bytes);
  FileHandle file;
  ASSERT_EQ(files.Open("B.TXT", OpenMode::kRead, &file).code(), 0);
  char buffer[64];
  std::size_t got = 0;
  ASSERT_EQ(files.Read(file, buffer, sizeof buffer, &got).code(), 0);
  EXPECT_EQ(std::string(buffer, got), bytes) << "a Ctrl-Z or CR LF changed on reading";
  EXPECT_EQ(files.Close(file).code(), 0);

  ASSERT_EQ(files.Open("B.TXT", OpenMode::kAppend, &file).code(), 0);
  ASSERT_EQ(files.Seek(file, 0).code(), 0);
  ASSERT_EQ(files.Write(file, "more\n").code(), 0);  // at the end, wherever the offset was
  EXPECT_EQ(files.Close(file).code(), 0);
  EXPECT_EQ(ReadFile("B.TXT"), bytes + "more\n");
}

TEST_F(Win32FilesTest, ARenameNeverReplacesButTheReplacementDoes) {
  WriteFile("A.TXT", "a");
  WriteFile("B.TXT", "b");
  EXPECT_EQ(files.Rename("A.TXT", "B.TXT").code(), dos::kAccessDenied);
  EXPECT_EQ(files.Rename("GONE.TXT", "C.TXT").code(), dos::kFileNotFound);
  EXPECT_EQ(files.Rename("A.TXT", "NOWHERE\\C.TXT").code(), dos::kPathNotFound);
  EXPECT_EQ(ReadFile("B.TXT"), "b");
  EXPECT_EQ(files.RenameOver("A.TXT", "B.TXT").code(), 0);
  EXPECT_EQ(ReadFile("B.TXT"), "a");
  EXPECT_FALSE(Exists("A.TXT"));
}

// HOLVA erases and renames files that it or the host may still hold open.
TEST_F(Win32FilesTest, AFileHeldOpenCanBeRenamedAndErased) {
  WriteFile("HELD.TXT", "old");
  FileHandle held;
  ASSERT_EQ(files.Open("HELD.TXT", OpenMode::kRead, &held).code(), 0);
  EXPECT_EQ(files.Rename("HELD.TXT", "MOVED.TXT").code(), 0);
  EXPECT_EQ(ReadFile("MOVED.TXT"), "old");
  EXPECT_EQ(files.Erase("MOVED.TXT").code(), 0);
  EXPECT_EQ(files.Close(held).code(), 0);
  EXPECT_FALSE(Exists("MOVED.TXT"));
  EXPECT_FALSE(Exists("HELD.TXT"));
}

TEST_F(Win32FilesTest, NamesComeBackInTheCaseTheDirectoryHolds) {
  WriteFile("init.srv", "");
  EXPECT_EQ(files.FoundName("INIT.SRV"), "init.srv");
  EXPECT_EQ(files.FoundName(".\\INIT.SRV"), ".\\init.srv");
  EXPECT_EQ(files.FoundName("MISSING.SRV"), "MISSING.SRV");
  ASSERT_EQ(files.Rename("INIT.SRV", "INIT.$$$").code(), 0);
  EXPECT_EQ(Files(), std::vector<std::string>{"init.$$$"});
}

// A device name is no file: a station file set to NUL or COM1 is refused,
// not read from the device.
TEST_F(Win32FilesTest, ADeviceIsRefused) {
  FileHandle file;
  for (const OpenMode mode : {OpenMode::kRead, OpenMode::kAppend, OpenMode::kAppendOrCreate}) {
    EXPECT_EQ(files.Open("NUL", mode, &file).code(), dos::kAccessDenied);
    EXPECT_EQ(LastFailure().reason, "is a device, not a regular file");
  }
}

// A link where the host's mail is, is refused as itself; elsewhere it is
// followed as the sysop laid it out.
TEST_F(Win32FilesTest, ALinkIsRefusedWhereItMustNotBeFollowed) {
  WriteFile("VICTIM.TXT", "the victim's bytes");
  ASSERT_EQ(MakeSymbolicLink("VICTIM.TXT", "MAIL.IN").code(), 0) << LastFailure().reason;
  if (!files.StatusOf("MAIL.IN").symbolicLink) {
    GTEST_SKIP() << "this system (Wine) shows the link as the file it names, to every program";
  }
  FileHandle file;
  EXPECT_EQ(files.OpenNotThroughLink("MAIL.IN", OpenMode::kAppendOrCreate, &file).code(),
            dos::kAccessDenied);
  EXPECT_EQ(LastFailure().reason, "is a symbolic link, not followed");
  ASSERT_EQ(files.Open("MAIL.IN", OpenMode::kRead, &file).code(), 0);
  EXPECT_EQ(files.Close(file).code(), 0);
  EXPECT_EQ(ReadFile("VICTIM.TXT"), "the victim's bytes");
}

// The protected list of a file's access rules, in the system's own text.
std::string AccessRulesOf(const std::string& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return "unreadable";
  }
  char* text = nullptr;
  ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1,
                                                       DACL_SECURITY_INFORMATION, &text, nullptr);
  std::string rules = text ? text : "none";
  LocalFree(text);
  LocalFree(descriptor);
  return rules;
}

TEST_F(Win32FilesTest, ANewFileIsTheOwnersAndAReplacementKeepsTheOldFilesRules) {
  WriteNew("SALA.SAN", "secret");
  const std::string ownerOnly = AccessRulesOf("SALA.SAN");
  EXPECT_EQ(ownerOnly.find(";WD)"), std::string::npos) << "everyone may read: " << ownerOnly;
  EXPECT_EQ(ownerOnly.find(";BU)"), std::string::npos) << "every user may read: " << ownerOnly;
  EXPECT_EQ(files.StatusOf("SALA.SAN").permissions, 0600u);

  WriteFile("HOLVA.MOD", "HAM\r\n");  // the directory's rules, which let others read
  ASSERT_NE(AccessRulesOf("HOLVA.MOD"), ownerOnly);
  EXPECT_EQ(files.StatusOf("HOLVA.MOD").permissions, 0644u);
  FileHandle replacement;
  ASSERT_EQ(files.Open("HOLVA.NEW", OpenMode::kRemoveAndCreate, &replacement).code(), 0);
  ASSERT_EQ(files.CopyModeTo("HOLVA.MOD", replacement).code(), 0);
  ASSERT_EQ(files.Close(replacement).code(), 0);
  ASSERT_EQ(files.RenameOver("HOLVA.NEW", "HOLVA.MOD").code(), 0);
  EXPECT_EQ(files.StatusOf("HOLVA.MOD").permissions, 0644u) << AccessRulesOf("HOLVA.MOD");

  ASSERT_EQ(files.Open("SALA.NEW", OpenMode::kRemoveAndCreate, &replacement).code(), 0);
  ASSERT_EQ(files.CopyModeTo("SALA.SAN", replacement).code(), 0);
  ASSERT_EQ(files.Close(replacement).code(), 0);
  ASSERT_EQ(files.RenameOver("SALA.NEW", "SALA.SAN").code(), 0);
  EXPECT_EQ(AccessRulesOf("SALA.SAN"), ownerOnly);
}

// The station is held by a mutex that a process owns: another one (here a
// thread) waits the time it is given and fails with DOS 5; once given back
// the station is taken at once, with no wait to log.
TEST_F(Win32FilesTest, TheStationIsHeldUntilItIsGivenBack) {
  int waited = -1;
  std::string holder = "stale";
  ASSERT_EQ(os::LockStation(1000, &waited, &holder), 0);
  EXPECT_EQ(holder, "");  // a mutex does not say who holds it
  EXPECT_EQ(waited, 0);
  int otherError = -1, otherWaited = -1;
  std::thread([&] { otherError = os::LockStation(200, &otherWaited, &holder); }).join();
  EXPECT_EQ(otherError, dos::kAccessDenied);
  EXPECT_GE(otherWaited, 150);
  EXPECT_NE(LastFailure().reason.find("another HOLVA run held it for 1 s"), std::string::npos);
  os::UnlockStation();
  std::thread([&] {
    otherError = os::LockStation(1000, &otherWaited, &holder);
    os::UnlockStation();
  }).join();
  EXPECT_EQ(otherError, 0);
  EXPECT_EQ(otherWaited, 0);
}

}  // namespace
}  // namespace holva::platform
#endif  // _WIN32
