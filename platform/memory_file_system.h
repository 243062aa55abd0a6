// A station's files in memory, for the fuzz targets: the same DOS semantics,
// DOS error numbers and case rules as the operating system's files (the
// names looked up ignoring case, a rename that never replaces, a file that
// stays readable through an open handle after it is erased), without a
// system call. memory_file_system_test.cpp holds both to one table of cases.
// Paths are taken relative to the station's directory; links, FIFOs and
// devices do not exist.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "platform/file_system.h"

namespace holva::platform {

class MemoryFileSystem final : public FileSystem {
 public:
  // `clock` gives the time in milliseconds, for the files' ages.
  explicit MemoryFileSystem(std::function<std::int64_t()> clock);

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

  // For the fuzz targets' station, outside the counted operations: a file
  // put in place with its directories, a directory made, and a file's bytes
  // when it exists.
  void Put(const std::string& path, std::string_view bytes);
  void MakeDirectory(const std::string& path);
  std::optional<std::string> Get(const std::string& path) const;
  // The files as they are become the image that Restore brings back: every
  // file and directory of the image as it was kept (its bytes, mode, age and
  // inode), every other one gone, open handles closed. What is still in
  // place is reused, so that a restore allocates only for what was erased.
  void Keep();
  void Restore();

 private:
  struct Node {
    bool directory = false;
    std::string bytes;
    unsigned mode = 0644;
    std::int64_t modified = 0;
    std::uint64_t inode = 0;
  };
  struct OpenFile {
    std::shared_ptr<Node> node;
    std::size_t position = 0;
    bool readable = false, writable = false, append = false;
  };

  std::shared_ptr<Node> Find(const std::string& path) const;
  bool DirectoryExists(const std::string& key) const;
  std::vector<std::string> NamesIn(const std::string& directoryKey) const;
  std::shared_ptr<Node> NewNode(bool directory, unsigned mode);
  DosError Create(const std::string& path, OpenMode mode, FileHandle* file);
  DosError OpenExisting(const std::string& path, OpenMode mode, FileHandle* file);
  DosError Handed(std::shared_ptr<Node> node, OpenMode mode, const std::string& path,
                  FileHandle* file);
  OpenFile* OpenOf(const FileHandle& file);
  DosError SystemError(int errnoValue, FileOperation operation, const std::string& path) const;
  void MoveTree(const std::string& fromKey, const std::string& toKey);

  std::function<std::int64_t()> clock_;
  std::map<std::string, std::shared_ptr<Node>, std::less<>> entries_;  // by normalised path
  std::vector<std::optional<OpenFile>> open_;                          // by descriptor
  std::uint64_t nextInode_ = 1;
  std::map<std::string, Node, std::less<>> kept_;  // the image Restore brings back
  std::uint64_t keptNextInode_ = 1;
};

// The normalised key of a path: "." and empty components dropped, ".."
// taking the one before it away; "" is the station's directory itself.
std::string MemoryKey(std::string_view path);

}  // namespace holva::platform
