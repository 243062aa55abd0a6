#include "platform/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/case_names.h"
#include "platform/dos_error.h"

namespace holva::platform::posix {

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

int ErrorFor(int errnoValue, FileOperation operation, const std::string& path) {
  return DosErrorFromErrno(errnoValue, operation, IsDirectory(DirectoryOf(path)));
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
    case OpenMode::kCreate:
    case OpenMode::kCreatePrivate:
      return O_RDWR | O_CREAT | O_TRUNC;
    case OpenMode::kCreateExclusive:
      return O_WRONLY | O_CREAT | O_EXCL;
    case OpenMode::kOpenOrCreate:
      return O_RDWR | O_CREAT;
  }
  return O_RDONLY;
}

mode_t CreationMode(OpenMode mode) {
  return mode == OpenMode::kCreatePrivate ? 0600 : 0666;
}

}  // namespace

std::string ResolveExisting(const std::string& path) {
  if (Exists(path)) return path;
  const PathParts parts = SplitLastComponent(path);
  if (parts.name.empty()) return path;
  const std::optional<std::string> match = PickCaseInsensitiveMatch(
      parts.name, DirectoryEntries(DirectoryOf(path)));
  return match ? parts.directory + *match : path;
}

int OpenFile(const std::string& path, OpenMode mode, FileHandle* file) {
  // A lock is created under its exact name only: another program that looks
  // for it must find it where the convention puts it.
  const std::string actual =
      mode == OpenMode::kCreateExclusive ? path : ResolveExisting(path);
  const int descriptor =
      open(actual.c_str(), OpenFlags(mode) | O_CLOEXEC, CreationMode(mode));
  if (descriptor < 0) return ErrorFor(errno, FileOperation::kOpen, actual);
  struct stat info;
  if (fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(descriptor);
    return dos::kAccessDenied;
  }
  file->descriptor = descriptor;
  file->path = actual;
  return 0;
}

int ReadFile(FileHandle& file, char* buffer, std::size_t capacity,
             std::size_t* bytesRead) {
  *bytesRead = 0;
  if (!file.IsOpen()) return dos::kFileNotOpen;
  for (;;) {
    const ssize_t got = read(file.descriptor, buffer, capacity);
    if (got >= 0) {
      *bytesRead = static_cast<std::size_t>(got);
      return 0;
    }
    if (errno != EINTR) return ErrorFor(errno, FileOperation::kRead, file.path);
  }
}

int WriteFile(FileHandle& file, std::string_view bytes) {
  if (!file.IsOpen()) return dos::kFileNotOpen;
  while (!bytes.empty()) {
    const ssize_t written = write(file.descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return ErrorFor(errno, FileOperation::kWrite, file.path);
    }
    if (written == 0) return dos::kWriteFailure;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int SeekFile(FileHandle& file, std::int64_t offset) {
  if (!file.IsOpen()) return dos::kFileNotOpen;
  if (lseek(file.descriptor, offset, SEEK_SET) < 0) {
    return ErrorFor(errno, FileOperation::kOther, file.path);
  }
  return 0;
}

int GetFileSize(FileHandle& file, std::int64_t* size) {
  if (!file.IsOpen()) return dos::kFileNotOpen;
  struct stat info;
  if (fstat(file.descriptor, &info) != 0) {
    return ErrorFor(errno, FileOperation::kOther, file.path);
  }
  *size = info.st_size;
  return 0;
}

int TruncateFile(FileHandle& file, std::int64_t size) {
  if (!file.IsOpen()) return dos::kFileNotOpen;
  if (ftruncate(file.descriptor, size) != 0) {
    return ErrorFor(errno, FileOperation::kWrite, file.path);
  }
  return 0;
}

int SyncFile(FileHandle& file) {
  if (!file.IsOpen()) return dos::kFileNotOpen;
  if (fsync(file.descriptor) != 0 && errno != EINVAL) {
    return ErrorFor(errno, FileOperation::kWrite, file.path);
  }
  return 0;
}

int CloseFile(FileHandle& file) {
  if (!file.IsOpen()) return dos::kFileNotOpen;
  const int result = close(file.descriptor);
  const int closeErrno = errno;
  file.descriptor = -1;
  if (result != 0 && closeErrno != EINTR) {
    return ErrorFor(closeErrno, FileOperation::kClose, file.path);
  }
  return 0;
}

int EraseFile(const std::string& path) {
  const std::string actual = ResolveExisting(path);
  if (IsDirectory(actual)) return dos::kAccessDenied;
  if (unlink(actual.c_str()) != 0) {
    return ErrorFor(errno, FileOperation::kErase, actual);
  }
  return 0;
}

int RenameFile(const std::string& from, const std::string& to) {
  const std::string source = ResolveExisting(from);
  if (!Exists(source)) return ErrorFor(ENOENT, FileOperation::kRename, source);
  const std::string target = FormNameLike(source, to);
  if (Exists(ResolveExisting(target))) return dos::kAccessDenied;
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(),
                RENAME_NOREPLACE) == 0) {
    return 0;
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
  return 0;
}

int RenameOver(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) != 0) {
    return ErrorFor(errno, FileOperation::kRename, to);
  }
  return 0;
}

int CopyFileMode(const std::string& from, const std::string& to) {
  struct stat info;
  if (stat(from.c_str(), &info) != 0) {
    return ErrorFor(errno, FileOperation::kOther, from);
  }
  if (chmod(to.c_str(), info.st_mode & 07777) != 0) {
    return ErrorFor(errno, FileOperation::kOther, to);
  }
  // Only a privileged process may give a file away; an ordinary one keeps
  // the owner it has, which is the owner of the old file as well.
  if (chown(to.c_str(), info.st_uid, info.st_gid) != 0 && errno != EPERM) {
    return ErrorFor(errno, FileOperation::kOther, to);
  }
  return 0;
}

int SyncDirectoryOf(const std::string& path) {
  const int descriptor = open(DirectoryOf(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return ErrorFor(errno, FileOperation::kOther, path);
  const int result = fsync(descriptor);
  const int syncErrno = errno;
  close(descriptor);
  if (result != 0 && syncErrno != EINVAL) {
    return ErrorFor(syncErrno, FileOperation::kWrite, path);
  }
  return 0;
}

int FileAgeSeconds(const std::string& path, std::int64_t* age) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) {
    return ErrorFor(errno, FileOperation::kOther, path);
  }
  *age = static_cast<std::int64_t>(std::time(nullptr)) - info.st_mtime;
  return 0;
}

}  // namespace holva::platform::posix
