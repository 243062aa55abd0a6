// What the Windows file operations must give HOLVA that Windows does not
// give by itself: bytes unchanged, DOS renames, files that stay erasable
// while open, names in the case the directory holds, access rules kept, and
// one run at a time per station.
#ifdef _WIN32
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos_error.h"
#include "platform/machine.h"
#include "platform/os_file_system.h"
#include "platform/platform.h"
#include "station_fixture.h"

namespace holva::platform {
namespace {

std::string AccessRulesOf(const std::string& path);

constexpr DWORD kShareAllForTest = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The user the tests run as, in the system's text.
std::wstring OwnUser() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return L"";
  alignas(TOKEN_USER) unsigned char buffer[256];
  DWORD size = 0;
  std::wstring text;
  wchar_t* sid = nullptr;
  if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
      ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid)) {
    text = sid;
    LocalFree(sid);
  }
  CloseHandle(token);
  return text;
}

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

// What a write lands on after a seek to 2, by the mode the file was opened
// in: an appending mode writes at the end whatever the offset, the others
// where the offset is; a read reads from the offset.
TEST_F(Win32FilesTest, EachModeWritesWhereItShould) {
  struct Case {
    OpenMode mode;
    std::string after;
  };
  const Case cases[] = {{OpenMode::kReadWrite, "01xy456789"},
                        {OpenMode::kAppend, "0123456789xy"},
                        {OpenMode::kAppendOrCreate, "0123456789xy"},
                        {OpenMode::kRemoveAndCreate, std::string("\0\0xy", 4)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    WriteFile("M.TXT", "0123456789");
    FileHandle file;
    ASSERT_EQ(files.Open("M.TXT", c.mode, &file).code(), 0);
    ASSERT_EQ(files.Seek(file, 2).code(), 0);
    ASSERT_EQ(files.Write(file, "xy").code(), 0);
    ASSERT_EQ(files.Close(file).code(), 0);
    EXPECT_EQ(ReadFile("M.TXT"), c.after);
  }
  FileHandle file;
  ASSERT_EQ(files.Open("M.TXT", OpenMode::kRead, &file).code(), 0);
  ASSERT_EQ(files.Seek(file, 1).code(), 0);
  char buffer[8];
  std::size_t got = 0;
  ASSERT_EQ(files.Read(file, buffer, sizeof buffer, &got).code(), 0);
  EXPECT_EQ(std::string(buffer, got), std::string("\0xy", 3));
  EXPECT_EQ(files.Close(file).code(), 0);
}

// One byte at a time is written as any other length; a handle that is not
// open reads nothing and writes nothing, with DOS 103.
TEST_F(Win32FilesTest, AByteIsWrittenAndAClosedFileRefused) {
  FileHandle file;
  ASSERT_EQ(files.Open("ONE.TXT", OpenMode::kRemoveAndCreate, &file).code(), 0);
  EXPECT_EQ(files.Write(file, "1").code(), 0);
  EXPECT_EQ(files.Write(file, "2").code(), 0);
  ASSERT_EQ(files.Close(file).code(), 0);
  EXPECT_EQ(ReadFile("ONE.TXT"), "12");
  char buffer[4];
  std::size_t got = 99;
  EXPECT_EQ(files.Read(file, buffer, sizeof buffer, &got).code(), dos::kFileNotOpen);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(files.Write(file, "3").code(), dos::kFileNotOpen);
  EXPECT_EQ(files.Close(file).code(), dos::kFileNotOpen);
  EXPECT_EQ(ReadFile("ONE.TXT"), "12");
}

// A read that the system refuses fails with a DOS error; it does not read
// as the end of the file.
TEST_F(Win32FilesTest, AReadTheSystemRefusesFails) {
  WriteFile("WRITEONLY.TXT", "bytes");
  const HANDLE handle = CreateFileW(L"WRITEONLY.TXT", GENERIC_WRITE, kShareAllForTest, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  FileHandle file;
  file.descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  file.path = "WRITEONLY.TXT";
  ASSERT_GE(file.descriptor, 0);
  char buffer[32];
  std::size_t got = 0;
  EXPECT_EQ(files.Read(file, buffer, sizeof buffer, &got).code(), dos::kAccessDenied);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(LastFailure().operation, "read");
  EXPECT_EQ(LastFailure().path, "WRITEONLY.TXT");
  EXPECT_EQ(files.Close(file).code(), 0);
}

// A failure the system reports is recorded in the system's own words,
// without the full stop and line end that its message ends in.
TEST_F(Win32FilesTest, ASystemsFailureIsRecordedInItsOwnWords) {
  FileHandle file;
  ASSERT_EQ(files.Open("MISSING.TXT", OpenMode::kRead, &file).code(), dos::kFileNotFound);
  const FailureReport& failure = LastFailure();
  EXPECT_EQ(failure.dosError, dos::kFileNotFound);
  EXPECT_EQ(failure.operation, "open");
  EXPECT_EQ(failure.path, "MISSING.TXT");
  char text[256] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, ERROR_FILE_NOT_FOUND, 0, text, sizeof text, nullptr);
  ASSERT_GT(length, 0u);
  const std::string message(text, length);
  ASSERT_FALSE(failure.reason.empty());
  EXPECT_EQ(message.rfind(failure.reason, 0), 0u) << failure.reason << " | " << message;
  EXPECT_EQ(message.substr(failure.reason.size()).find_first_not_of(".\r\n "), std::string::npos)
      << "more than the message's end left out: " << failure.reason;
  EXPECT_EQ(std::string(".\r\n ").find(failure.reason.back()), std::string::npos) << failure.reason;
}

// A file that another program holds open without sharing has its size all
// the same, and a file of more than 4 GiB its whole size.
TEST_F(Win32FilesTest, SizesAreWholeAndReadWhileAnotherHoldsTheFile) {
  constexpr std::int64_t kLarge = (std::int64_t{5} << 30) + 7;
  const std::int64_t sizes[] = {3, 0, kLarge};
  WriteFile("SIZE.DAT", "0123456789");
  for (const std::int64_t size : sizes) {
    SCOPED_TRACE(size);
    FileHandle file;
    ASSERT_EQ(files.Open("SIZE.DAT", OpenMode::kReadWrite, &file).code(), 0);
    ASSERT_EQ(files.Truncate(file, size).code(), 0);
    std::int64_t measured = -1;
    EXPECT_EQ(files.Size(file, &measured).code(), 0);
    EXPECT_EQ(measured, size);
    ASSERT_EQ(files.Close(file).code(), 0);
    EXPECT_EQ(files.StatusOf("SIZE.DAT").size, size);
  }
  const HANDLE held = CreateFileW(L"SIZE.DAT", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const FileStatus status = files.StatusOf("SIZE.DAT");
  EXPECT_EQ(status.size, kLarge);
  EXPECT_NE(status.inode, 0u);
  CloseHandle(held);
  EXPECT_EQ(files.Erase("SIZE.DAT").code(), 0);
}

// The age of a file counts from its last write, in whole seconds.
TEST_F(Win32FilesTest, AFilesAgeCountsFromItsLastWrite) {
  const std::int64_t ages[] = {0, 61, 7200, std::int64_t{400} * 24 * 3600};
  for (const std::int64_t age : ages) {
    SCOPED_TRACE(age);
    WriteFile("OLD.LCK", "");
    const HANDLE file = CreateFileW(L"OLD.LCK", FILE_WRITE_ATTRIBUTES, kShareAllForTest, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER then;
    then.LowPart = now.dwLowDateTime;
    then.HighPart = now.dwHighDateTime;
    then.QuadPart -= static_cast<ULONGLONG>(age) * 10000000;
    const FILETIME written{then.LowPart, then.HighPart};
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    CloseHandle(file);
    std::int64_t measured = -1;
    ASSERT_EQ(files.AgeSeconds("OLD.LCK", &measured).code(), 0);
    EXPECT_GE(measured, age);
    EXPECT_LE(measured, age + 2);
  }
  std::int64_t measured = -1;
  EXPECT_EQ(files.AgeSeconds("NONE.LCK", &measured).code(), dos::kFileNotFound);
}

// A run that the system started without a standard input (a service) gets
// the first descriptor for the first file it opens, and keeps it.
TEST_F(Win32FilesTest, AFileMayGetTheFirstDescriptor) {
  const int input = _dup(0);
  ASSERT_GE(input, 0);
  ASSERT_EQ(_close(0), 0);
  WriteFile("FIRST.TXT", "first");
  FileHandle file;
  const int opened = files.Open("FIRST.TXT", OpenMode::kRead, &file).code();
  const int descriptor = file.descriptor;
  char buffer[8];
  std::size_t got = 0;
  const int read = opened == 0 ? files.Read(file, buffer, sizeof buffer, &got).code() : -1;
  if (file.IsOpen()) static_cast<void>(files.Close(file));
  ASSERT_EQ(_dup2(input, 0), 0);
  _close(input);
  EXPECT_EQ(opened, 0) << LastFailure().reason;
  EXPECT_EQ(descriptor, 0);
  EXPECT_EQ(read, 0);
  EXPECT_EQ(std::string(buffer, got), "first");
}

// A run that has no descriptor left fails its open with DOS 4, and holds
// nothing of the file: another program may take it whole.
TEST_F(Win32FilesTest, WithoutADescriptorLeftAnOpenFailsAndHoldsNothing) {
  WriteFile("FILLER.TXT", "");
  WriteFile("WANTED.TXT", "wanted");
  const HANDLE filler = CreateFileW(L"FILLER.TXT", GENERIC_READ, kShareAllForTest, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(filler, INVALID_HANDLE_VALUE);
  std::vector<int> taken;
  for (int k = 0; k < 100000; ++k) {
    HANDLE copy = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), filler, GetCurrentProcess(), &copy, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_BINARY);
    if (descriptor < 0) {
      CloseHandle(copy);
      break;
    }
    taken.push_back(descriptor);
  }
  FileHandle file;
  const int error = files.Open("WANTED.TXT", OpenMode::kRead, &file).code();
  const std::string reason = LastFailure().reason;
  for (const int descriptor : taken) _close(descriptor);
  CloseHandle(filler);
  ASSERT_GT(taken.size(), 100u) << "the C runtime gave no descriptors at all";
  EXPECT_EQ(error, dos::kTooManyOpenFiles);
  EXPECT_EQ(reason, "no descriptor left");
  EXPECT_FALSE(file.IsOpen());
  const HANDLE alone = CreateFileW(L"WANTED.TXT", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(alone, INVALID_HANDLE_VALUE) << "the failed open still holds the file";
  if (alone != INVALID_HANDLE_VALUE) CloseHandle(alone);
}

// The handles the process holds, found one by one (Wine does not count
// them for GetProcessHandleCount).
int OpenHandles() {
  int open = 0;
  for (std::uintptr_t value = 4; value < 0x10000; value += 4) {
    DWORD flags = 0;
    open += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) ? 1 : 0;
  }
  return open;
}

// No operation leaves a handle of the system open behind it, whether it
// succeeds or is refused: a run that held a device or a folder it no
// longer uses would keep it from the host until the run ends.
TEST_F(Win32FilesTest, NoOperationLeavesAHandleOpen) {
  WriteFile("HELD.TXT", "held");
  ASSERT_EQ(MakeDirectories("FOLDER").code(), 0);
  WriteFile("FOLDER\\IN.TXT", "");
  struct Case {
    const char* what;
    std::function<void()> operation;
  };
  const Case cases[] = {
      {"a device refused",
       [&] {
         FileHandle file;
         static_cast<void>(files.Open("NUL", OpenMode::kRead, &file));
       }},
      {"a file opened and closed",
       [&] {
         FileHandle file;
         static_cast<void>(files.Open("HELD.TXT", OpenMode::kAppend, &file));
         static_cast<void>(files.Close(file));
       }},
      {"a file created and closed",
       [&] {
         FileHandle file;
         static_cast<void>(files.Open("NEW.TXT", OpenMode::kRemoveAndCreate, &file));
         static_cast<void>(files.Close(file));
       }},
      {"a name looked up", [&] { static_cast<void>(files.FoundName("held.txt")); }},
      {"a file's status", [&] { static_cast<void>(files.StatusOf("HELD.TXT")); }},
      {"a folder listed",
       [&] {
         std::vector<std::string> names;
         static_cast<void>(ListDirectory("FOLDER", &names));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.operation();  // once first: what the system sets up once is no leak
    const int before = OpenHandles();
    for (int k = 0; k < 5; ++k) c.operation();
    EXPECT_EQ(OpenHandles(), before);
  }
}

// A file that cannot be erased is not replaced: its own refusal is what
// the run reports, not a name that stays taken.
TEST_F(Win32FilesTest, AFileThatCannotBeErasedIsNotReplaced) {
  WriteFile("KEPT.TXT", "kept");
  ASSERT_TRUE(SetFileAttributesW(L"KEPT.TXT", FILE_ATTRIBUTE_READONLY));
  FileHandle file;
  EXPECT_EQ(files.Open("KEPT.TXT", OpenMode::kRemoveAndCreate, &file).code(), dos::kAccessDenied);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(LastFailure().reason.find("exist"), std::string::npos) << LastFailure().reason;
  EXPECT_EQ(LastFailure().reason.find("Windows error"), std::string::npos) << LastFailure().reason;
  SetFileAttributesW(L"KEPT.TXT", FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadFile("KEPT.TXT"), "kept");
  ASSERT_EQ(MakeDirectories("DIR.TXT").code(), 0);
  EXPECT_EQ(files.Open("DIR.TXT", OpenMode::kRemoveAndCreate, &file).code(), dos::kAccessDenied);
  EXPECT_EQ(LastFailure().reason, "is a directory");
}

// Every folder of a path is made, whatever separates them; a folder that
// is there already is no failure, a file where a folder must be is.
TEST_F(Win32FilesTest, EveryFolderOfAPathIsMade) {
  char full[MAX_PATH];
  ASSERT_GT(GetFullPathNameA("ABS", MAX_PATH, full, nullptr), 0u);
  struct Case {
    std::string path;
    int error;
    const char* made;  // a folder that must be there afterwards
  };
  WriteFile("FILE.TXT", "");
  const Case cases[] = {
      {"a\\b\\c", 0, "a\\b\\c"},
      {"a\\b\\d", 0, "a\\b\\d"},
      {"x/y\\z", 0, "x\\y\\z"},
      {std::string(full) + "\\in", 0, "ABS\\in"},
      {"a", 0, "a"},
      {"FILE.TXT\\under", dos::kPathNotFound, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(MakeDirectories(c.path).code(), c.error) << LastFailure().reason;
    if (c.made) {
      EXPECT_TRUE(files.StatusOf(c.made).directory);
    }
  }
}

// A folder's names, without "." and "..", replace what the list held; the
// folder is free to be removed afterwards.
TEST_F(Win32FilesTest, AFoldersNamesAreListed) {
  ASSERT_EQ(MakeDirectories("LIST").code(), 0);
  WriteFile("LIST\\ONE.TXT", "");
  WriteFile("LIST\\two.txt", "");
  std::vector<std::string> names = {"stale"};
  ASSERT_EQ(ListDirectory("LIST", &names).code(), 0);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ONE.TXT", "two.txt"}));
  ASSERT_EQ(files.Erase("LIST\\ONE.TXT").code(), 0);
  ASSERT_EQ(files.Erase("LIST\\two.txt").code(), 0);
  EXPECT_TRUE(RemoveDirectoryW(L"LIST")) << GetLastError();
  EXPECT_EQ(ListDirectory("LIST", &names).code(), dos::kPathNotFound);
}

// Access rules read as the modes holva-check knows: anyone but the owner
// and the system who may read the file makes it readable by others, and a
// file its owner may not write is read-only. (Wine keeps of a file's rules
// only what its Linux mode can say: the system, the owner and everyone.)
TEST_F(Win32FilesTest, AccessRulesReadAsModes) {
  const std::wstring user = OwnUser();
  ASSERT_FALSE(user.empty());
  const std::wstring owner = L"(A;;FA;;;" + user + L")";
  struct Case {
    std::wstring rules;
    unsigned mode;
  };
  const Case cases[] = {
      {L"D:P" + owner + L"(A;;FA;;;SY)", 0600},          {L"D:P" + owner + L"(A;;FR;;;WD)", 0644},
      {L"D:P" + owner + L"(A;;FA;;;WD)", 0644},          {L"D:P" + owner + L"(A;;FW;;;WD)", 0600},
      {L"D:P(A;;FR;;;" + user + L")(A;;FR;;;WD)", 0444}, {L"D:P", 0400},
  };
  WriteFile("RULES.TXT", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rules.begin(), c.rules.end()));
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        c.rules.c_str(), SDDL_REVISION_1, &descriptor, nullptr));
    ASSERT_TRUE(SetFileSecurityW(L"RULES.TXT", DACL_SECURITY_INFORMATION, descriptor));
    LocalFree(descriptor);
    EXPECT_EQ(files.StatusOf("RULES.TXT").permissions, c.mode) << AccessRulesOf("RULES.TXT");
  }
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

// A station given back while another run waits is taken by it at once, the
// wait counted; one whose holder ended without giving it back is taken as
// free. A wait that runs out names the time waited, in whole seconds up.
TEST_F(Win32FilesTest, AWaitingRunTakesTheStationWhenItIsFree) {
  int waited = -1;
  std::string holder;
  ASSERT_EQ(os::LockStation(1000, &waited, &holder), 0);
  int otherError = -1, otherWaited = -1;
  std::thread other([&] {
    otherError = os::LockStation(5000, &otherWaited, &holder);
    os::UnlockStation();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  os::UnlockStation();
  other.join();
  EXPECT_EQ(otherError, 0);
  EXPECT_GE(otherWaited, 200);
  EXPECT_LT(otherWaited, 5000);

  std::thread([&] { otherError = os::LockStation(1000, &otherWaited, &holder); }).join();
  ASSERT_EQ(otherError, 0);  // and its thread ended holding it
  EXPECT_EQ(os::LockStation(1000, &waited, &holder), 0);
  EXPECT_EQ(waited, 0);

  struct Case {
    int timeoutMilliseconds;
    const char* said;
  };
  for (const Case& c :
       {Case{1, "held it for 1 s"}, Case{1000, "held it for 1 s"}, Case{1001, "held it for 2 s"}}) {
    SCOPED_TRACE(c.timeoutMilliseconds);
    std::thread([&] {
      otherError = os::LockStation(c.timeoutMilliseconds, &otherWaited, &holder);
    }).join();
    EXPECT_EQ(otherError, dos::kAccessDenied);
    EXPECT_NE(LastFailure().reason.find(c.said), std::string::npos) << LastFailure().reason;
  }
  os::UnlockStation();
}

// The system's entropy fills what it is given; where it cannot, the run
// hears DOS 162 and the record says why.
TEST_F(Win32FilesTest, EntropyFillsTheBytesOrSaysWhyNot) {
  char bytes[64] = {};
  ASSERT_EQ(os::FillWithEntropy(bytes, sizeof bytes), 0);
  EXPECT_NE(std::string(bytes, sizeof bytes), std::string(sizeof bytes, '\0'));
  EXPECT_EQ(os::FillWithEntropy(nullptr, 16), 162);
  EXPECT_EQ(LastFailure().dosError, 162);
  EXPECT_EQ(LastFailure().reason, "no random numbers");
}

// The machine's clock is the local time the C runtime reads.
TEST_F(Win32FilesTest, TheClockIsTheLocalTime) {
  const std::time_t before = std::time(nullptr);
  const LocalTime now = os::Now();
  std::tm local{};
  ASSERT_EQ(localtime_s(&local, &before), 0);
  std::tm read{};
  read.tm_year = now.year - 1900;
  read.tm_mon = now.month - 1;
  read.tm_mday = now.day;
  read.tm_hour = now.hour;
  read.tm_min = now.minute;
  read.tm_sec = now.second;
  read.tm_isdst = local.tm_isdst;
  const double apart = std::difftime(std::mktime(&read), before);
  EXPECT_GE(apart, 0);
  EXPECT_LE(apart, 2);
  EXPECT_LT(now.millisecond, 1000);
}

}  // namespace
}  // namespace holva::platform
#endif  // _WIN32
