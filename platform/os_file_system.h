// The operating system's files, with DOS semantics and DOS error numbers:
// posix_files.cpp on Linux, win32_files.cpp on Windows. The production
// platform uses them as they are; the simulated one counts every operation
// on top of them.
#pragma once

#include "platform/file_system.h"

namespace holva::platform::os {

class OsFileSystem final : public FileSystem {
 public:
  DosError Open(const std::string& path, OpenMode mode, FileHandle* file) override;
  DosError OpenNotThroughLink(const std::string& path, OpenMode mode, FileHandle* file) override;
  DosError Read(FileHandle& file, char* buffer, std::size_t capacity,
                std::size_t* bytesRead) override;
  DosError Write(FileHandle& file, std::string_view bytes) override;
  DosError Seek(FileHandle& file, std::int64_t offset) override;
  DosError Size(FileHandle& file, std::int64_t* size) override;
  DosError Truncate(FileHandle& file, std::int64_t size) override;
  DosError Sync(FileHandle& file) override;
  DosError Close(FileHandle& file) override;
  DosError Erase(const std::string& path) override;
  DosError Rename(const std::string& from, const std::string& to) override;
  DosError RenameOver(const std::string& from, const std::string& to) override;
  DosError CopyModeTo(const std::string& from, FileHandle& to) override;
  DosError SyncDirectoryOf(const std::string& path) override;
  DosError AgeSeconds(const std::string& path, std::int64_t* age) override;
  std::string FoundName(const std::string& path) override;
  FileStatus StatusOf(const std::string& path) override;
};

}  // namespace holva::platform::os
