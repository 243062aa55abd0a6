// The operating system's files, with DOS semantics and DOS error numbers:
// posix_files.cpp on Linux, win32_files.cpp on Windows. The production
// platform uses them as they are; the simulated one counts every operation
// on top of them.
#pragma once

#include "platform/file_system.h"

namespace holva::platform::os {

class OsFileSystem final : public FileSystem {
 public:
  int Open(const std::string& path, OpenMode mode, FileHandle* file) override;
  int OpenNotThroughLink(const std::string& path, OpenMode mode, FileHandle* file) override;
  int Read(FileHandle& file, char* buffer, std::size_t capacity, std::size_t* bytesRead) override;
  int Write(FileHandle& file, std::string_view bytes) override;
  int Seek(FileHandle& file, std::int64_t offset) override;
  int Size(FileHandle& file, std::int64_t* size) override;
  int Truncate(FileHandle& file, std::int64_t size) override;
  int Sync(FileHandle& file) override;
  int Close(FileHandle& file) override;
  int Erase(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int RenameOver(const std::string& from, const std::string& to) override;
  int CopyModeTo(const std::string& from, FileHandle& to) override;
  int SyncDirectoryOf(const std::string& path) override;
  int AgeSeconds(const std::string& path, std::int64_t* age) override;
  std::string FoundName(const std::string& path) override;
  FileStatus StatusOf(const std::string& path) override;
};

}  // namespace holva::platform::os
