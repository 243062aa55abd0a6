// File operations on Windows with DOS semantics and DOS error numbers, for
// the host's Windows edition. Files are opened through CreateFileW in binary
// and shared for deleting, so that a file HOLVA holds open can still be
// renamed over or erased as on Linux; the descriptor a FileHandle keeps is
// the C runtime's for the Windows handle.
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>
#include <bcrypt.h>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sddl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/case_names.h"
#include "platform/dos_error.h"
#include "platform/failure_record.h"
#include "platform/machine.h"
#include "platform/os_file_system.h"
#include "platform/platform.h"

namespace holva::platform {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The host passes its paths in the system's ANSI code page.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return L"";
  const int size =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return "";
  const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

std::string DirectoryOf(const std::string& path) {
  const std::string directory = SplitLastComponent(path).directory;
  return directory.empty() ? "." : directory;
}

DWORD AttributesOf(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()); }

bool Exists(const std::string& path) { return AttributesOf(path) != INVALID_FILE_ATTRIBUTES; }

bool IsDirectory(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string ReasonFor(DWORD code) {
  char text[256] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, text, sizeof text, nullptr);
  std::string reason(text, length);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == '.' || reason.back() == ' ')) {
    reason.pop_back();
  }
  return reason.empty() ? "Windows error " + std::to_string(code) : reason;
}

DosError ErrorFor(DWORD code, FileOperation operation, const std::string& path) {
  const int error = DosErrorFromWindows(code, operation, IsDirectory(DirectoryOf(path)));
  RecordFailure(error, FileOperationName(operation), path, ReasonFor(code));
  return DosError(error);
}

DosError LastErrorFor(FileOperation operation, const std::string& path) {
  return ErrorFor(GetLastError(), operation, path);
}

DosError Refused(int error, FileOperation operation, const std::string& path, const char* reason) {
  RecordFailure(error, FileOperationName(operation), path, reason);
  return DosError(error);
}

HANDLE HandleOf(const FileHandle& file) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(file.descriptor));
}

struct Disposition {
  DWORD access;
  DWORD creation;
};

Disposition DispositionFor(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead:
      return {GENERIC_READ, OPEN_EXISTING};
    case OpenMode::kReadWrite:
    case OpenMode::kAppend:
      return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING};
    case OpenMode::kRemoveAndCreate:
    case OpenMode::kCreateExclusive:
      return {GENERIC_READ | GENERIC_WRITE, CREATE_NEW};
    case OpenMode::kAppendOrCreate:
      return {GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS};
  }
  return {GENERIC_READ, OPEN_EXISTING};
}

// The user this program runs as, in the system's text ("S-1-5-21-...").
std::wstring OwnUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return L"";
  alignas(TOKEN_USER) unsigned char buffer[256];
  DWORD size = 0;
  std::wstring text;
  if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size)) {
    wchar_t* sid = nullptr;
    if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid)) {
      text = sid;
      LocalFree(sid);
    }
  }
  CloseHandle(token);
  return text;
}

// A new file of its own is for its owner and the system only, as a new
// file is 0600 on Linux: a password file made new is nobody else's to read.
// A replacement then takes the access rules of the file it replaces.
class OwnerOnly {
 public:
  OwnerOnly() {
    const std::wstring user = OwnUserSid();
    if (user.empty()) return;
    const std::wstring rules = L"D:P(A;;FA;;;" + user + L")(A;;FA;;;SY)";
    ConvertStringSecurityDescriptorToSecurityDescriptorW(rules.c_str(), SDDL_REVISION_1,
                                                         &descriptor_, nullptr);
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = descriptor_;
  }
  ~OwnerOnly() { LocalFree(descriptor_); }
  OwnerOnly(const OwnerOnly&) = delete;
  OwnerOnly& operator=(const OwnerOnly&) = delete;
  SECURITY_ATTRIBUTES* Attributes() { return descriptor_ ? &attributes_ : nullptr; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

// Only a file on a disk is kept: a device name (CON, NUL, COM1) is refused,
// and so is a symbolic link that was opened as itself (`links`), not followed.
DosError RefuseUnlessRegular(HANDLE handle, DWORD links, const std::string& path) {
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    return Refused(dos::kAccessDenied, FileOperation::kOpen, path,
                   "is a device, not a regular file");
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (links != 0 && GetFileInformationByHandle(handle, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return Refused(dos::kAccessDenied, FileOperation::kOpen, path,
                   "is a symbolic link, not followed");
  }
  return DosError::None();
}

// `links` is FILE_FLAG_OPEN_REPARSE_POINT where a link is not to be
// followed: the link itself is opened, and then refused.
DosError OpenHandle(const std::string& path, OpenMode mode, DWORD links, FileHandle* file) {
  const Disposition disposition = DispositionFor(mode);
  OwnerOnly ownerOnly;
  SECURITY_ATTRIBUTES* security =
      mode == OpenMode::kRemoveAndCreate ? ownerOnly.Attributes() : nullptr;
  const HANDLE handle = CreateFileW(Wide(path).c_str(), disposition.access, kShareAll, security,
                                    disposition.creation, FILE_ATTRIBUTE_NORMAL | links, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastErrorFor(FileOperation::kOpen, path);
  if (const DosError error = RefuseUnlessRegular(handle, links, path); !error.ok()) {
    CloseHandle(handle);
    return error;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    return Refused(dos::kTooManyOpenFiles, FileOperation::kOpen, path, "no descriptor left");
  }
  file->descriptor = descriptor;
  file->path = path;
  file->append = mode == OpenMode::kAppend || mode == OpenMode::kAppendOrCreate;
  return DosError::None();
}

// A file of the name is removed first and the file is created anew.
DosError RemoveAndCreate(const std::string& path, FileHandle* file) {
  constexpr int kAttempts = 3;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (IsDirectory(path)) {
      return Refused(dos::kAccessDenied, FileOperation::kOpen, path, "is a directory");
    }
    if (Exists(path) && !DeleteFileW(Wide(path).c_str()) &&
        GetLastError() != ERROR_FILE_NOT_FOUND) {
      return LastErrorFor(FileOperation::kOpen, path);
    }
    const DosError error = OpenHandle(path, OpenMode::kRemoveAndCreate, 0, file);
    // Someone planted the name again in between: once more.
    if (error.ok() || !Exists(path)) return error;
  }
  return ErrorFor(ERROR_FILE_EXISTS, FileOperation::kOpen, path);
}

}  // namespace

// Windows finds a name whatever its case; the name is given back as the
// directory holds it, so that the names HOLVA forms from it follow its case
// as on Linux (a host's lower-case init.srv gets a lower-case init.$$$).
std::string os::OsFileSystem::FoundName(const std::string& path) {
  const PathParts parts = SplitLastComponent(path);
  if (parts.name.empty() || parts.name.find_first_of("*?") != std::string::npos) return path;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(Wide(path).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return path;
  FindClose(search);
  const std::string stored = Narrow(found.cFileName);
  return EqualIgnoringCase(stored, parts.name) ? parts.directory + stored : path;
}

DosError os::OsFileSystem::Open(const std::string& path, OpenMode mode, FileHandle* file) {
  if (mode == OpenMode::kRemoveAndCreate) return RemoveAndCreate(path, file);
  return OpenHandle(path, mode, 0, file);
}

DosError os::OsFileSystem::OpenNotThroughLink(const std::string& path, OpenMode mode,
                                              FileHandle* file) {
  if (mode == OpenMode::kRemoveAndCreate) return RemoveAndCreate(path, file);
  return OpenHandle(path, mode, FILE_FLAG_OPEN_REPARSE_POINT, file);
}

DosError os::OsFileSystem::Read(FileHandle& file, char* buffer, std::size_t capacity,
                                std::size_t* bytesRead) {
  *bytesRead = 0;
  if (!file.IsOpen()) {
    return Refused(dos::kFileNotOpen, FileOperation::kRead, file.path, "not open");
  }
  DWORD got = 0;
  if (!::ReadFile(HandleOf(file), buffer, static_cast<DWORD>(capacity), &got, nullptr)) {
    if (GetLastError() == ERROR_HANDLE_EOF) return DosError::None();
    return LastErrorFor(FileOperation::kRead, file.path);
  }
  *bytesRead = got;
  return DosError::None();
}

// An appended write lands at the end of the file whatever another writer
// did meanwhile: the offset of all ones asks Windows for exactly that.
DosError os::OsFileSystem::Write(FileHandle& file, std::string_view bytes) {
  if (!file.IsOpen()) {
    return Refused(dos::kFileNotOpen, FileOperation::kWrite, file.path, "not open");
  }
  while (!bytes.empty()) {
    OVERLAPPED atEnd{};
    atEnd.Offset = atEnd.OffsetHigh = 0xFFFFFFFF;
    DWORD written = 0;
    if (!::WriteFile(HandleOf(file), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     file.append ? &atEnd : nullptr)) {
      return LastErrorFor(FileOperation::kWrite, file.path);
    }
    if (written == 0) {
      return Refused(dos::kWriteFailure, FileOperation::kWrite, file.path, "nothing written");
    }
    bytes.remove_prefix(written);
  }
  return DosError::None();
}

DosError os::OsFileSystem::Seek(FileHandle& file, std::int64_t offset) {
  if (!file.IsOpen()) return DosError(dos::kFileNotOpen);
  LARGE_INTEGER to;
  to.QuadPart = offset;
  if (!SetFilePointerEx(HandleOf(file), to, nullptr, FILE_BEGIN)) {
    return LastErrorFor(FileOperation::kOther, file.path);
  }
  return DosError::None();
}

DosError os::OsFileSystem::Size(FileHandle& file, std::int64_t* size) {
  if (!file.IsOpen()) return DosError(dos::kFileNotOpen);
  LARGE_INTEGER length;
  if (!GetFileSizeEx(HandleOf(file), &length)) {
    return LastErrorFor(FileOperation::kOther, file.path);
  }
  *size = length.QuadPart;
  return DosError::None();
}

DosError os::OsFileSystem::Truncate(FileHandle& file, std::int64_t size) {
  if (!file.IsOpen()) return DosError(dos::kFileNotOpen);
  FILE_END_OF_FILE_INFO end;
  end.EndOfFile.QuadPart = size;
  if (!SetFileInformationByHandle(HandleOf(file), FileEndOfFileInfo, &end, sizeof end)) {
    return LastErrorFor(FileOperation::kWrite, file.path);
  }
  return DosError::None();
}

DosError os::OsFileSystem::Sync(FileHandle& file) {
  if (!file.IsOpen()) {
    return Refused(dos::kFileNotOpen, FileOperation::kSync, file.path, "not open");
  }
  if (!FlushFileBuffers(HandleOf(file))) return LastErrorFor(FileOperation::kSync, file.path);
  return DosError::None();
}

DosError os::OsFileSystem::Close(FileHandle& file) {
  if (!file.IsOpen()) {
    return Refused(dos::kFileNotOpen, FileOperation::kClose, file.path, "not open");
  }
  const int result = _close(file.descriptor);
  file.descriptor = -1;
  if (result != 0) return Refused(dos::kWriteFailure, FileOperation::kClose, file.path, "close");
  return DosError::None();
}

DosError os::OsFileSystem::Erase(const std::string& path) {
  if (IsDirectory(path)) {
    return Refused(dos::kAccessDenied, FileOperation::kErase, path, "is a directory");
  }
  if (!DeleteFileW(Wide(path).c_str())) return LastErrorFor(FileOperation::kErase, path);
  return DosError::None();
}

// DOS rename: never over an existing file, never to another drive.
// Without MOVEFILE_REPLACE_EXISTING an existing target is refused, as DOS
// refused it; the new name follows the old one's case as on Linux.
DosError os::OsFileSystem::Rename(const std::string& from, const std::string& to) {
  const std::string source = FoundName(from);
  if (!Exists(source)) return ErrorFor(ERROR_FILE_NOT_FOUND, FileOperation::kRename, source);
  const std::string target = FormNameLike(source, to);
  if (!MoveFileExW(Wide(source).c_str(), Wide(target).c_str(), 0)) {
    return LastErrorFor(FileOperation::kRename, target);
  }
  return DosError::None();
}

DosError os::OsFileSystem::RenameOver(const std::string& from, const std::string& to) {
  if (!MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return LastErrorFor(FileOperation::kRename, to);
  }
  return DosError::None();
}

// Windows keeps a file's access rules in its security descriptor: the old
// file's list goes to the new one, so that a password file the sysop made
// readable by its owner only stays so after every rewrite.
DosError os::OsFileSystem::CopyModeTo(const std::string& from, FileHandle& to) {
  if (!Exists(from)) return ErrorFor(ERROR_FILE_NOT_FOUND, FileOperation::kOther, from);
  if (!to.IsOpen()) return Refused(dos::kFileNotOpen, FileOperation::kOther, to.path, "not open");
  // The descriptor is copied as it is, its flags with it: the low-level call
  // adds nothing from the directory, which the file's own rules may exclude.
  DWORD size = 0;
  GetFileSecurityW(Wide(from).c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
  std::vector<unsigned char> descriptor(size ? size : 1);
  if (!GetFileSecurityW(Wide(from).c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size,
                        &size)) {
    return LastErrorFor(FileOperation::kOther, from);
  }
  if (!SetFileSecurityW(Wide(to.path).c_str(), DACL_SECURITY_INFORMATION, descriptor.data())) {
    return LastErrorFor(FileOperation::kOther, to.path);
  }
  return DosError::None();
}

// A rename is written through to the disk by MoveFileExW itself.
DosError os::OsFileSystem::SyncDirectoryOf(const std::string&) { return DosError::None(); }

DosError os::OsFileSystem::AgeSeconds(const std::string& path, std::int64_t* age) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) {
    return LastErrorFor(FileOperation::kOther, path);
  }
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<std::int64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  *age = (ticks(now) - ticks(data.ftLastWriteTime)) / 10000000;
  return DosError::None();
}

namespace {

// The users whose reading does not make a file readable by others: its
// owner, the system and the administrators, who can take any file anyway.
bool IsOwnerOrSystem(PSID sid, PSID owner) {
  if (owner && EqualSid(sid, owner)) return true;
  return IsWellKnownSid(sid, WinLocalSystemSid) ||
         IsWellKnownSid(sid, WinBuiltinAdministratorsSid) ||
         IsWellKnownSid(sid, WinCreatorOwnerSid);
}

// A file's access rules read as the mode bits holva-check knows: 0600 when
// only its owner (and the system) may read it, 0644 when others may, 0666
// when the file has no rules at all.
unsigned PermissionsOf(const std::string& path) {
  PSID owner = nullptr;
  PACL rules = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(Wide(path).c_str(), SE_FILE_OBJECT,
                            OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                            &rules, nullptr, &descriptor) != ERROR_SUCCESS) {
    return 0666;
  }
  unsigned permissions = rules ? 0600 : 0666;
  for (DWORD k = 0; rules && k < rules->AceCount; ++k) {
    void* entry = nullptr;
    if (!GetAce(rules, k, &entry)) continue;
    const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    const bool reads = (allowed->Mask & (FILE_READ_DATA | GENERIC_READ | GENERIC_ALL)) != 0;
    PSID sid = const_cast<DWORD*>(&allowed->SidStart);
    if (reads && !IsOwnerOrSystem(sid, owner)) permissions = 0644;
  }
  LocalFree(descriptor);
  return permissions;
}

}  // namespace

FileStatus os::OsFileSystem::StatusOf(const std::string& path) {
  FileStatus status;
  const DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return status;
  status.exists = true;
  status.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  status.symbolicLink = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  status.permissions = PermissionsOf(path);
  if (attributes & FILE_ATTRIBUTE_READONLY) status.permissions &= ~0222u;
  const HANDLE handle = CreateFileW(Wide(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return status;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(handle, &info)) {
    status.size = (static_cast<std::int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    status.device = info.dwVolumeSerialNumber;
    status.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  }
  CloseHandle(handle);
  return status;
}

DosError MakeDirectories(const std::string& path) {
  for (std::size_t at = 0; at != std::string::npos;) {
    const std::size_t next = path.find_first_of("/\\", at + 1);
    const std::string made = path.substr(0, next);
    at = next;
    if (made.empty() || made.back() == ':' || IsDirectory(made)) continue;
    if (!CreateDirectoryW(Wide(made).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
      return LastErrorFor(FileOperation::kOther, made);
    }
  }
  return DosError::None();
}

DosError MakeOwnerOnly(const std::string&) { return DosError::None(); }

DosError MakeSymbolicLink(const std::string& target, const std::string& link) {
  constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  const DWORD flags = (IsDirectory(target) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | kUnprivileged;
  if (!CreateSymbolicLinkW(Wide(link).c_str(), Wide(target).c_str(), flags)) {
    return LastErrorFor(FileOperation::kOther, link);
  }
  return DosError::None();
}

DosError ListDirectory(const std::string& path, std::vector<std::string>* names) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(Wide(path + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return LastErrorFor(FileOperation::kOpen, path);
  names->clear();
  do {
    const std::string name = Narrow(found.cFileName);
    if (name != "." && name != "..") names->push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return DosError::None();
}

TerminalCharset TerminalCharacterSet() {
  return GetConsoleOutputCP() == CP_UTF8 ? TerminalCharset::kUtf8 : TerminalCharset::kCodePage437;
}

DosError ChangeDirectory(const std::string& path) {
  if (!SetCurrentDirectoryW(Wide(path).c_str())) return LastErrorFor(FileOperation::kOpen, path);
  return DosError::None();
}

std::string OwnProgramPath() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return Narrow(std::wstring(path, length));
}

// Windows keeps access rules that are no owner's bits: the check reads as
// the user who runs it.
std::optional<Account> CurrentAccount() { return std::nullopt; }
std::optional<Account> OwnerOf(const std::string&) { return std::nullopt; }
std::optional<Account> AccountNamed(const std::string&) { return std::nullopt; }
std::string BecomeAccount(const Account&) { return "no such thing on Windows"; }

// One run at a time per station: a mutex named after the station's
// directory, in the namespace of the whole machine, so that a run the host
// starts as a service and one a sysop starts at the desktop (another
// session) exclude each other. Windows gives it back however the process
// ends (a run that finds it abandoned takes it).
static HANDLE station = nullptr;

int os::LockStation(int timeoutMilliseconds, int* waitedMilliseconds, std::string* holder) {
  *waitedMilliseconds = 0;
  holder->clear();  // a mutex does not say who holds it
  if (station == nullptr) {
    wchar_t directory[MAX_PATH];
    const DWORD length = GetFullPathNameW(L".", MAX_PATH, directory, nullptr);
    std::uint64_t hash = 14695981039346656037ULL;
    for (DWORD i = 0; i < length; ++i) {
      hash = (hash ^ static_cast<std::uint64_t>(towlower(directory[i]))) * 1099511628211ULL;
    }
    wchar_t name[64];
    swprintf(name, 64, L"Global\\holva-station-%016llx", static_cast<unsigned long long>(hash));
    station = CreateMutexW(nullptr, FALSE, name);
    if (station == nullptr) return 0;  // no lock to be had: a run is all that can be done
  }
  // A free station is taken at once and counts as no wait at all, however
  // the tick count moved meanwhile.
  DWORD result = WaitForSingleObject(station, 0);
  if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) return 0;
  const ULONGLONG start = GetTickCount64();
  result = WaitForSingleObject(station, static_cast<DWORD>(timeoutMilliseconds));
  *waitedMilliseconds = std::max(1, static_cast<int>(GetTickCount64() - start));
  if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) return 0;
  RecordFailure(
      dos::kAccessDenied, "lock", "of the station directory",
      "another HOLVA run held it for " + std::to_string((timeoutMilliseconds + 999) / 1000) + " s");
  return dos::kAccessDenied;
}

// A mutex that its process still owns is given back only once the system
// has ended that process, some time after its exit.
void os::UnlockStation() {
  if (station != nullptr) ReleaseMutex(station);
}

int os::FillWithEntropy(char* bytes, std::size_t size) {
  if (BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(bytes), static_cast<ULONG>(size),
                      BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
    RecordFailure(162, "BCryptGenRandom", "", "no random numbers");
    return 162;
  }
  return 0;
}

LocalTime os::Now() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  return {local.wYear,   local.wMonth,  local.wDay,         local.wHour,
          local.wMinute, local.wSecond, local.wMilliseconds};
}

void os::SleepMilliseconds(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

void os::EndAbruptly() {
  // The C library's _exit writes no stream and calls no exit handler; it
  // ends the process through ExitProcess, which lets the process's own
  // thread finish its last call to the system. A process that terminates
  // itself with TerminateProcess can lose that call under Wine and exit
  // with 1. 137 is the status a Linux shell shows for a killed process, so
  // that a test reads a crash alike on both systems.
  _exit(137);
}

}  // namespace holva::platform
