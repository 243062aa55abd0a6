// File operations on Linux with DOS semantics and DOS error numbers, the
// station's lock, the clock and the entropy of the machine.
#include "platform/os_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <langinfo.h>
#include <signal.h>
#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/case_names.h"
#include "platform/dos_error.h"
#include "platform/failure_record.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace holva::platform {

namespace {

std::string DirectoryOf(const std::string& path) {
  const std::string directory = SplitLastComponent(path).directory;
  return directory.empty() ? "." : directory;
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

DosError ErrorFor(int errnoValue, FileOperation operation, const std::string& path) {
  const int error = DosErrorFromErrno(errnoValue, operation, IsDirectory(DirectoryOf(path)));
  RecordFailure(error, FileOperationName(operation), path, std::strerror(errnoValue));
  return DosError(error);
}

// The reason of a failure that the operating system did not report itself.
DosError Refused(int error, FileOperation operation, const std::string& path, const char* reason) {
  RecordFailure(error, FileOperationName(operation), path, reason);
  return DosError(error);
}

std::vector<std::string> DirectoryEntries(const std::string& directory) {
  std::vector<std::string> entries;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return entries;
  while (const dirent* entry = readdir(dir)) entries.emplace_back(entry->d_name);
  closedir(dir);
  return entries;
}

int OpenFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead:
      return O_RDONLY;
    case OpenMode::kReadWrite:
      return O_RDWR;
    case OpenMode::kRemoveAndCreate:
      return O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
    case OpenMode::kCreateExclusive:
      return O_WRONLY | O_CREAT | O_EXCL;
    case OpenMode::kAppend:
      return O_RDWR | O_APPEND;
    case OpenMode::kAppendOrCreate:
      return O_RDWR | O_APPEND | O_CREAT;
  }
  return O_RDONLY;
}

mode_t CreationMode(OpenMode mode) { return mode == OpenMode::kRemoveAndCreate ? 0600 : 0666; }

struct SpecialKind {
  mode_t type;
  const char* name;
};

const SpecialKind kSpecialKinds[] = {
    {S_IFIFO, "a FIFO"},
    {S_IFCHR, "a character device"},
    {S_IFBLK, "a block device"},
    {S_IFSOCK, "a socket"},
};

// What a name is when it is neither a regular file, a directory nor a link.
std::string SpecialKindOf(mode_t mode) {
  for (const SpecialKind& kind : kSpecialKinds) {
    if ((mode & S_IFMT) == kind.type) return kind.name;
  }
  return "";
}

// Anything but a regular file is refused, saying what it is.
DosError RefuseUnlessRegular(const struct stat& info, const std::string& path) {
  if (S_ISREG(info.st_mode)) return DosError::None();
  if (S_ISDIR(info.st_mode)) {
    return Refused(dos::kAccessDenied, FileOperation::kOpen, path, "is a directory");
  }
  const std::string kind = SpecialKindOf(info.st_mode);
  const std::string reason = "is " + (kind.empty() ? "something" : kind) + ", not a regular file";
  return Refused(dos::kAccessDenied, FileOperation::kOpen, path, reason.c_str());
}

// Why an open failed: a link that was not to be followed, or a FIFO or
// socket that cannot be opened without a reader, is named as what it is.
DosError OpenFailure(int errnoValue, const std::string& path) {
  struct stat info;
  if ((errnoValue == ELOOP || errnoValue == ENXIO) && lstat(path.c_str(), &info) == 0) {
    if (S_ISLNK(info.st_mode)) {
      return Refused(dos::kAccessDenied, FileOperation::kOpen, path,
                     "is a symbolic link, not followed");
    }
    if (!S_ISREG(info.st_mode)) return RefuseUnlessRegular(info, path);
  }
  return ErrorFor(errnoValue, FileOperation::kOpen, path);
}

// The name is opened without waiting (a FIFO waits for a writer) and
// without becoming the process's terminal, and looked at before anything
// is read: only a regular file is kept, and gets its ordinary waiting
// reads and writes back.
DosError OpenDescriptor(const std::string& path, int flags, mode_t creationMode, FileHandle* file) {
  const int descriptor =
      open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, creationMode);
  if (descriptor < 0) return OpenFailure(errno, path);
  struct stat info;
  DosError error = fstat(descriptor, &info) == 0 ? RefuseUnlessRegular(info, path)
                                                 : ErrorFor(errno, FileOperation::kOpen, path);
  const int status = error.ok() ? fcntl(descriptor, F_GETFL) : 0;
  if (error.ok() && (status < 0 || fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) != 0)) {
    error = ErrorFor(errno, FileOperation::kOpen, path);
  }
  if (!error.ok()) {
    close(descriptor);
    return error;
  }
  file->descriptor = descriptor;
  file->path = path;
  return DosError::None();
}

// A file or link of the name is removed, not followed, and the file is
// created anew; someone who plants a name between the two only makes the
// creation fail again, a few times at most.
DosError RemoveAndCreate(const std::string& path, FileHandle* file) {
  constexpr int kAttempts = 3;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    struct stat info;
    if (lstat(path.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) {
        return Refused(dos::kAccessDenied, FileOperation::kOpen, path, "is a directory");
      }
      if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        return ErrorFor(errno, FileOperation::kOpen, path);
      }
    }
    const int descriptor =
        open(path.c_str(), OpenFlags(OpenMode::kRemoveAndCreate) | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
      file->descriptor = descriptor;
      file->path = path;
      return DosError::None();
    }
    if (errno != EEXIST) return ErrorFor(errno, FileOperation::kOpen, path);
  }
  return ErrorFor(EEXIST, FileOperation::kOpen, path);
}

std::string FindName(const std::string& path) {
  if (Exists(path)) return path;
  const PathParts parts = SplitLastComponent(path);
  if (parts.name.empty()) return path;
  const std::optional<std::string> match =
      PickCaseInsensitiveMatch(parts.name, DirectoryEntries(DirectoryOf(path)));
  return match ? parts.directory + *match : path;
}

DosError OpenFile(const std::string& path, OpenMode mode, int extraFlags, FileHandle* file) {
  // A lock and a new file are created under their exact names only: another
  // program that looks for a lock must find it where the convention puts it.
  if (mode == OpenMode::kRemoveAndCreate) return RemoveAndCreate(path, file);
  const std::string name = mode == OpenMode::kCreateExclusive ? path : FindName(path);
  return OpenDescriptor(name, OpenFlags(mode) | extraFlags, CreationMode(mode), file);
}

}  // namespace

std::string os::OsFileSystem::FoundName(const std::string& path) { return FindName(path); }

DosError os::OsFileSystem::Open(const std::string& path, OpenMode mode, FileHandle* file) {
  return OpenFile(path, mode, 0, file);
}

DosError os::OsFileSystem::OpenNotThroughLink(const std::string& path, OpenMode mode,
                                              FileHandle* file) {
  return OpenFile(path, mode, O_NOFOLLOW, file);
}

DosError os::OsFileSystem::Read(FileHandle& file, char* buffer, std::size_t capacity,
                                std::size_t* bytesRead) {
  *bytesRead = 0;
  if (!file.IsOpen())
    return Refused(dos::kFileNotOpen, FileOperation::kRead, file.path, "not open");
  for (;;) {
    const ssize_t got = read(file.descriptor, buffer, capacity);
    if (got >= 0) {
      *bytesRead = static_cast<std::size_t>(got);
      return DosError::None();
    }
    if (errno != EINTR) return ErrorFor(errno, FileOperation::kRead, file.path);
  }
}

DosError os::OsFileSystem::Write(FileHandle& file, std::string_view bytes) {
  if (!file.IsOpen())
    return Refused(dos::kFileNotOpen, FileOperation::kWrite, file.path, "not open");
  while (!bytes.empty()) {
    const ssize_t written = write(file.descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return ErrorFor(errno, FileOperation::kWrite, file.path);
    }
    if (written == 0) {
      return Refused(dos::kWriteFailure, FileOperation::kWrite, file.path, "nothing written");
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return DosError::None();
}

DosError os::OsFileSystem::Seek(FileHandle& file, std::int64_t offset) {
  if (!file.IsOpen()) return DosError(dos::kFileNotOpen);
  if (lseek(file.descriptor, offset, SEEK_SET) < 0) {
    return ErrorFor(errno, FileOperation::kOther, file.path);
  }
  return DosError::None();
}

DosError os::OsFileSystem::Size(FileHandle& file, std::int64_t* size) {
  if (!file.IsOpen()) return DosError(dos::kFileNotOpen);
  struct stat info;
  if (fstat(file.descriptor, &info) != 0) {
    return ErrorFor(errno, FileOperation::kOther, file.path);
  }
  *size = info.st_size;
  return DosError::None();
}

DosError os::OsFileSystem::Truncate(FileHandle& file, std::int64_t size) {
  if (!file.IsOpen()) return DosError(dos::kFileNotOpen);
  if (ftruncate(file.descriptor, size) != 0) {
    return ErrorFor(errno, FileOperation::kWrite, file.path);
  }
  return DosError::None();
}

DosError os::OsFileSystem::Sync(FileHandle& file) {
  if (!file.IsOpen())
    return Refused(dos::kFileNotOpen, FileOperation::kSync, file.path, "not open");
  if (fsync(file.descriptor) != 0 && errno != EINVAL) {
    return ErrorFor(errno, FileOperation::kSync, file.path);
  }
  return DosError::None();
}

DosError os::OsFileSystem::Close(FileHandle& file) {
  if (!file.IsOpen())
    return Refused(dos::kFileNotOpen, FileOperation::kClose, file.path, "not open");
  const int result = close(file.descriptor);
  const int closeErrno = errno;
  file.descriptor = -1;
  if (result != 0 && closeErrno != EINTR) {
    return ErrorFor(closeErrno, FileOperation::kClose, file.path);
  }
  return DosError::None();
}

DosError os::OsFileSystem::Erase(const std::string& path) {
  const std::string actual = FoundName(path);
  if (IsDirectory(actual)) {
    return Refused(dos::kAccessDenied, FileOperation::kErase, actual, "is a directory");
  }
  if (unlink(actual.c_str()) != 0) {
    return ErrorFor(errno, FileOperation::kErase, actual);
  }
  return DosError::None();
}

DosError os::OsFileSystem::Rename(const std::string& from, const std::string& to) {
  const std::string source = FoundName(from);
  if (!Exists(source)) return ErrorFor(ENOENT, FileOperation::kRename, source);
  const std::string target = FormNameLike(source, to);
  if (Exists(FoundName(target))) {
    return Refused(dos::kAccessDenied, FileOperation::kRename, target,
                   "a file of that name exists");
  }
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    return DosError::None();
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return ErrorFor(errno, FileOperation::kRename, target);
  }
  // A file system without RENAME_NOREPLACE: a hard link fails on an
  // existing target just as well, and the old name goes after it.
  if (link(source.c_str(), target.c_str()) != 0) {
    return ErrorFor(errno, FileOperation::kRename, target);
  }
  if (unlink(source.c_str()) != 0) {
    return ErrorFor(errno, FileOperation::kRename, source);
  }
  return DosError::None();
}

DosError os::OsFileSystem::RenameOver(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) != 0) {
    return ErrorFor(errno, FileOperation::kRename, to);
  }
  return DosError::None();
}

DosError os::OsFileSystem::CopyModeTo(const std::string& from, FileHandle& to) {
  struct stat info;
  if (stat(from.c_str(), &info) != 0) {
    return ErrorFor(errno, FileOperation::kOther, from);
  }
  if (!to.IsOpen()) return Refused(dos::kFileNotOpen, FileOperation::kOther, to.path, "not open");
  if (fchmod(to.descriptor, info.st_mode & 07777) != 0) {
    return ErrorFor(errno, FileOperation::kOther, to.path);
  }
  // Only a privileged process may give a file away; an ordinary one keeps
  // the owner it has, which is the owner of the old file as well.
  if (fchown(to.descriptor, info.st_uid, info.st_gid) != 0 && errno != EPERM) {
    return ErrorFor(errno, FileOperation::kOther, to.path);
  }
  return DosError::None();
}

DosError os::OsFileSystem::SyncDirectoryOf(const std::string& path) {
  const int descriptor = open(DirectoryOf(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return ErrorFor(errno, FileOperation::kOther, path);
  const int result = fsync(descriptor);
  const int syncErrno = errno;
  close(descriptor);
  if (result != 0 && syncErrno != EINVAL) {
    return ErrorFor(syncErrno, FileOperation::kWrite, path);
  }
  return DosError::None();
}

DosError os::OsFileSystem::AgeSeconds(const std::string& path, std::int64_t* age) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) {
    return ErrorFor(errno, FileOperation::kOther, path);
  }
  *age = static_cast<std::int64_t>(std::time(nullptr)) - info.st_mtime;
  return DosError::None();
}

FileStatus os::OsFileSystem::StatusOf(const std::string& path) {
  FileStatus status;
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return status;
  status.exists = true;
  status.symbolicLink = S_ISLNK(info.st_mode);
  if (status.symbolicLink && stat(path.c_str(), &info) != 0) return status;
  status.directory = S_ISDIR(info.st_mode);
  status.special = SpecialKindOf(info.st_mode);
  status.permissions = info.st_mode & 07777;
  status.size = info.st_size;
  status.device = info.st_dev;
  status.inode = info.st_ino;
  return status;
}

DosError MakeDirectories(const std::string& path) {
  std::string made;
  for (std::size_t at = 0; at != std::string::npos;) {
    const std::size_t next = path.find('/', at + 1);
    made = path.substr(0, next);
    at = next;
    if (made.empty() || made == "/" || IsDirectory(made)) continue;
    if (mkdir(made.c_str(), 0755) != 0 && errno != EEXIST) {
      return ErrorFor(errno, FileOperation::kOther, made);
    }
  }
  return DosError::None();
}

DosError MakeOwnerOnly(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return ErrorFor(errno, FileOperation::kOther, path);
  if (S_ISLNK(info.st_mode)) {
    return Refused(dos::kAccessDenied, FileOperation::kOther, path, "a symbolic link");
  }
  if (chmod(path.c_str(), info.st_mode & 07700) != 0) {
    return ErrorFor(errno, FileOperation::kOther, path);
  }
  return DosError::None();
}

DosError MakeSymbolicLink(const std::string& target, const std::string& link) {
  if (symlink(target.c_str(), link.c_str()) != 0) {
    return ErrorFor(errno, FileOperation::kOther, link);
  }
  return DosError::None();
}

DosError ListDirectory(const std::string& path, std::vector<std::string>* names) {
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return ErrorFor(errno, FileOperation::kOpen, path);
  names->clear();
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names->push_back(name);
  }
  closedir(dir);
  return DosError::None();
}

namespace {

// The user database's entry for an id or a name; a user without one keeps
// its id and the group it was found with.
std::optional<Account> AccountFromDatabase(const passwd* entry) {
  if (entry == nullptr) return std::nullopt;
  return Account{entry->pw_uid, entry->pw_gid, entry->pw_name};
}

Account AccountOfId(uid_t id, gid_t group) {
  if (std::optional<Account> known = AccountFromDatabase(getpwuid(id))) return *known;
  return Account{id, group, ""};
}

}  // namespace

std::optional<Account> CurrentAccount() { return AccountOfId(geteuid(), getegid()); }

std::optional<Account> OwnerOf(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return AccountOfId(info.st_uid, info.st_gid);
}

std::optional<Account> AccountNamed(const std::string& name) {
  return AccountFromDatabase(getpwnam(name.c_str()));
}

std::string BecomeAccount(const Account& account) {
  // The groups first, while the rights to change them are still there.
  const int groups = account.name.empty() ? setgroups(0, nullptr)
                                          : initgroups(account.name.c_str(), account.group);
  if (groups != 0 || setgid(account.group) != 0 || setuid(account.id) != 0) {
    return std::strerror(errno);
  }
  // Given up for good: not even the saved id may take them back.
  if (setuid(0) == 0 && account.id != 0) return "the rights could be taken back";
  return "";
}

TerminalCharset TerminalCharacterSet() {
  std::setlocale(LC_CTYPE, "");
  const std::string codeset = nl_langinfo(CODESET);
  return codeset == "UTF-8" || codeset == "utf8" ? TerminalCharset::kUtf8 : TerminalCharset::kAscii;
}

DosError ChangeDirectory(const std::string& path) {
  if (chdir(path.c_str()) != 0) return ErrorFor(errno, FileOperation::kOpen, path);
  return DosError::None();
}

std::string OwnProgramPath() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : "";
}

namespace {

// Whatever stands in the lock file's place and is not the owner's regular
// file is removed, never followed: a link, another user's file (planted in
// a directory others could write, so that no one else holds a file the
// station's runs lock), a FIFO or device, and an empty directory. A
// directory with files in it is someone's and stays.
bool RemoveFromLockFilePlace() {
  struct stat info {};
  if (lstat(kStationLockFile, &info) != 0) return false;
  return S_ISDIR(info.st_mode) ? rmdir(kStationLockFile) == 0 : unlink(kStationLockFile) == 0;
}

// What stood in the lock file's place after one removal: `opened`, when
// the name opened at all, is what it is.
DosError LockFileRefused(int openErrno, const struct stat* opened) {
  struct stat info {};
  if (lstat(kStationLockFile, &info) == 0 && S_ISDIR(info.st_mode)) {
    return Refused(dos::kAccessDenied, FileOperation::kOpen, kStationLockFile,
                   "is a directory with files in it, not the station's lock file");
  }
  if (opened != nullptr && S_ISREG(opened->st_mode)) {
    return Refused(dos::kAccessDenied, FileOperation::kOpen, kStationLockFile,
                   "belongs to another user");
  }
  if (opened != nullptr) return RefuseUnlessRegular(*opened, kStationLockFile);
  return ErrorFor(openErrno, FileOperation::kOpen, kStationLockFile);
}

// The station's lock file, opened for locking, without waiting on whatever
// stands in its place; one of the owner's is made the owner's alone.
DosError OpenStationLockFile(int* descriptor) {
  for (int attempt = 0;; ++attempt) {
    const int file = open(kStationLockFile,
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    const int openErrno = errno;
    struct stat info {};
    const bool opened = file >= 0 && fstat(file, &info) == 0;
    if (opened && S_ISREG(info.st_mode) && info.st_uid == geteuid()) {
      if ((info.st_mode & 077) != 0) fchmod(file, 0600);
      *descriptor = file;
      return DosError::None();
    }
    if (file >= 0) close(file);
    if (attempt == 0 && RemoveFromLockFilePlace()) continue;
    return LockFileRefused(openErrno, opened ? &info : nullptr);
  }
}

// The process that holds the lock on the file, from the kernel's list of
// locks: "holva-sim (PID 1234)"; nothing when it cannot be told.
std::string LockHolder(int file) {
  struct stat info {};
  if (fstat(file, &info) != 0) return "";
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream words(line);
    std::string number, kind, mode, access, pid, where;
    words >> number >> kind >> mode >> access >> pid >> where;
    if (kind == "->" || kind != "FLOCK") continue;
    const std::size_t colon = where.rfind(':');
    if (colon == std::string::npos || where.substr(colon + 1) != std::to_string(info.st_ino)) {
      continue;
    }
    std::ifstream command("/proc/" + pid + "/comm");
    std::string name;
    std::getline(command, name);
    return (name.empty() ? "a process" : name) + " (PID " + pid + ")";
  }
  return "";
}

}  // namespace

int os::LockStation(int timeoutMilliseconds, int* waitedMilliseconds, std::string* holder) {
  using Clock = std::chrono::steady_clock;
  *waitedMilliseconds = 0;
  holder->clear();
  // The descriptor stays open to the end of the process, and with it the
  // lock; the operating system gives it back however the process ends.
  static int file = -1;
  if (file < 0) {
    const DosError error = OpenStationLockFile(&file);
    if (!error.ok()) return error.code();
  }
  const Clock::time_point start = Clock::now();
  for (;;) {
    if (flock(file, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      // A file system without locks: a run is all that can be done.
      return 0;
    }
    if (holder->empty()) *holder = LockHolder(file);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    *waitedMilliseconds = static_cast<int>(waited.count());
    if (*waitedMilliseconds >= timeoutMilliseconds) {
      RecordFailure(dos::kAccessDenied, "lock", kStationLockFile,
                    (holder->empty() ? std::string("another run") : *holder) + " held it for " +
                        std::to_string((timeoutMilliseconds + 999) / 1000) + " s");
      return dos::kAccessDenied;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// The kernel drops the lock with the process's descriptors as it exits.
void os::UnlockStation() {}

int os::FillWithEntropy(char* bytes, std::size_t size) {
  std::size_t have = 0;
  while (have < size) {
    const ssize_t got = getrandom(bytes + have, size - have, 0);
    if (got > 0) {
      have += static_cast<std::size_t>(got);
    } else if (got < 0 && errno != EINTR) {
      RecordFailure(162, "getrandom", "", std::strerror(errno));
      return 162;
    }
  }
  return 0;
}

namespace {

// The station's clock is the system's own zone (/etc/localtime), whoever
// starts the run. The host BBS puts TZ=GMT-n (n its fbb.conf `localtime`,
// 0 without one) into the environment of every program it starts, unless it
// inherited a TZ: a run from the host and one from a shell would otherwise
// write two clocks into one event log.
void UseTheSystemsZone() {
  static const bool cleared = [] {
    unsetenv("TZ");
    tzset();
    return true;
  }();
  static_cast<void>(cleared);
}

}  // namespace

LocalTime os::Now() {
  UseTheSystemsZone();
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  return {local.tm_year + 1900,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          local.tm_sec,
          static_cast<int>(now.tv_nsec / 1000000)};
}

void os::SleepMilliseconds(int milliseconds) {
  timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

void os::EndAbruptly() {
  kill(getpid(), SIGKILL);
  _exit(137);  // not reached: SIGKILL can't be caught
}

}  // namespace holva::platform
