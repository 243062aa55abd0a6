// The files of a run: everything HOLVA opens, reads, writes, renames and
// erases goes through one FileSystem, with DOS semantics and DOS error
// numbers (a DosError, dos_error.h), so that every failure reads as the host BBS and
// its sysops expect. The operating system's files (os_file_system.h) are
// one implementation; holva-sim counts every operation on top of them, and
// injects its faults and crashes there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace holva::platform {

enum class OpenMode {
  kRead,       // an existing file, read only
  kReadWrite,  // an existing file, read and write, not truncated
  // A new file of its own, readable by the owner only, under exactly this
  // name: a file or link of that name is removed first, never followed.
  kRemoveAndCreate,
  kCreateExclusive,  // created only when no file of that name exists
  kAppend,           // an existing file; every write lands at its end
  kAppendOrCreate,   // as kAppend, created when missing, never truncated
};

struct FileHandle {
  int descriptor = -1;
  std::string path;     // the name the file was found or created under
  bool append = false;  // every write lands at the end (Windows asks at each)
  bool IsOpen() const { return descriptor >= 0; }
};

struct FileStatus {
  bool exists = false;
  bool directory = false;
  bool symbolicLink = false;
  unsigned permissions = 0;  // the mode's permission bits, 07777
  std::int64_t size = 0;
  std::uint64_t device = 0, inode = 0;  // the same file under two names has the same
  // What the name is when it is neither a regular file nor a directory ("a
  // FIFO", "a character device", ...), which no run of HOLVA opens; empty
  // for a regular file or a directory.
  std::string special;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Names are looked up as DOS did: when no file has the exact name, the
  // one file of the directory whose name matches ignoring case is taken.
  // Only a regular file is opened: a directory, a FIFO, a device or a
  // socket in the name's place is refused with DOS error 5 and never waited
  // on (a FIFO would hold the run, and the station's lock with it, until
  // someone wrote to it).
  virtual DosError Open(const std::string& path, OpenMode mode, FileHandle* file) = 0;
  // As Open, but a symbolic link in the name's place is refused (DOS error
  // 5) and neither followed nor created through: for the host's mail, which
  // lies in a directory that others may write.
  virtual DosError OpenNotThroughLink(const std::string& path, OpenMode mode, FileHandle* file) = 0;
  virtual DosError Read(FileHandle& file, char* buffer, std::size_t capacity,
                        std::size_t* bytesRead) = 0;
  virtual DosError Write(FileHandle& file, std::string_view bytes) = 0;
  virtual DosError Seek(FileHandle& file, std::int64_t offset) = 0;
  virtual DosError Size(FileHandle& file, std::int64_t* size) = 0;
  virtual DosError Truncate(FileHandle& file, std::int64_t size) = 0;
  virtual DosError Sync(FileHandle& file) = 0;
  virtual DosError Close(FileHandle& file) = 0;

  virtual DosError Erase(const std::string& path) = 0;
  // DOS rename: never replaces an existing file and never crosses file systems.
  virtual DosError Rename(const std::string& from, const std::string& to) = 0;
  // Atomic replacement: `from` takes the place of `to` in one step.
  virtual DosError RenameOver(const std::string& from, const std::string& to) = 0;
  // Gives the open file `to` the permission bits (and, where allowed, the
  // owner) of the file `from`; nothing is ever changed through a path.
  virtual DosError CopyModeTo(const std::string& from, FileHandle& to) = 0;
  virtual DosError SyncDirectoryOf(const std::string& path) = 0;
  // Seconds since the file was last modified.
  virtual DosError AgeSeconds(const std::string& path, std::int64_t* age) = 0;
  // The name under which an existing file is found, or the name as given.
  virtual std::string FoundName(const std::string& path) = 0;
  // What the name is, without following a link (and what it points to).
  virtual FileStatus StatusOf(const std::string& path) = 0;
};

// Every operation handed on to another FileSystem: the base of a layer on
// top of one (the simulated platform's counting, its faults and crashes),
// which overrides only the operations it changes.
class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& target) : target_(&target) {}
  // From here on the operations go to `target`.
  void ForwardTo(FileSystem& target) { target_ = &target; }
  FileSystem& target() const { return *target_; }

  DosError Open(const std::string& path, OpenMode mode, FileHandle* file) override {
    return target_->Open(path, mode, file);
  }
  DosError OpenNotThroughLink(const std::string& path, OpenMode mode, FileHandle* file) override {
    return target_->OpenNotThroughLink(path, mode, file);
  }
  DosError Read(FileHandle& file, char* buffer, std::size_t capacity,
                std::size_t* bytesRead) override {
    return target_->Read(file, buffer, capacity, bytesRead);
  }
  DosError Write(FileHandle& file, std::string_view bytes) override {
    return target_->Write(file, bytes);
  }
  DosError Seek(FileHandle& file, std::int64_t offset) override {
    return target_->Seek(file, offset);
  }
  DosError Size(FileHandle& file, std::int64_t* size) override { return target_->Size(file, size); }
  DosError Truncate(FileHandle& file, std::int64_t size) override {
    return target_->Truncate(file, size);
  }
  DosError Sync(FileHandle& file) override { return target_->Sync(file); }
  DosError Close(FileHandle& file) override { return target_->Close(file); }
  DosError Erase(const std::string& path) override { return target_->Erase(path); }
  DosError Rename(const std::string& from, const std::string& to) override {
    return target_->Rename(from, to);
  }
  DosError RenameOver(const std::string& from, const std::string& to) override {
    return target_->RenameOver(from, to);
  }
  DosError CopyModeTo(const std::string& from, FileHandle& to) override {
    return target_->CopyModeTo(from, to);
  }
  DosError SyncDirectoryOf(const std::string& path) override {
    return target_->SyncDirectoryOf(path);
  }
  DosError AgeSeconds(const std::string& path, std::int64_t* age) override {
    return target_->AgeSeconds(path, age);
  }
  std::string FoundName(const std::string& path) override { return target_->FoundName(path); }
  FileStatus StatusOf(const std::string& path) override { return target_->StatusOf(path); }

 private:
  FileSystem* target_;
};

// The files of this program's platform, chosen at link time with it.
FileSystem& Files();

}  // namespace holva::platform
