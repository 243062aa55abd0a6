// What a power cut leaves of the files: each file only the bytes it had at
// its last sync, each directory only the names it had at its last sync. A
// write not yet synced is lost; so is a new file, a rename or an erase
// whose directory was not synced since (ext4 may undo any of them). The
// simulated platform tells the disk of every operation that changes a file
// or a name, just before and just after it, and at a power cut puts the
// files back on the real disk as the disk would hold them. Files and
// directories the run never changed are never read; before the run, all is
// taken to be on the disk. Only regular files are followed, each under one
// name; links and directories are left as they are.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/file_system.h"

namespace holva::platform::sim {

class DurableDisk {
 public:
  // Over the operating system's files, beneath the count.
  explicit DurableDisk(FileSystem& files);

  // Before an operation that may change the name or its directory: both are
  // noted as the disk holds them, the first time the run changes them. What
  // stands under the name is returned.
  FileStatus BeforeChange(const std::string& path);
  // A file opened for writing: `before` is what stood under its name. One
  // created anew (in place of `before`, when that was a file) is new, and
  // nothing of it is on the disk yet.
  void OpenedForWriting(const FileHandle& file, const FileStatus& before, bool createdAnew);
  void Closed(const FileHandle& file);
  // The file `before` lost its last name (erased, or replaced by another).
  void Unlinked(const FileStatus& before);
  void Synced(const FileHandle& file);
  void DirectorySynced(const std::string& path);
  // Every file and directory the run changed, on the disk as it stands.
  void EverythingSynced();
  // Closes the files the run has open for writing, and puts every file and
  // directory the run changed back to what the disk holds of it.
  void CutPower();

 private:
  using Inode = std::pair<std::uint64_t, std::uint64_t>;  // device, inode
  struct Image {
    bool read = false;  // false: never changed by the run, as it stands
    std::string bytes;
    unsigned permissions = 0600;
  };
  struct Directory {
    std::string prefix;                  // to put before a name: "" or "host/"
    std::map<std::string, int> durable;  // name -> file
  };

  int IdOf(const FileStatus& status);
  Directory* DirectoryOf(const std::string& path);
  std::map<std::string, int> NamesNow(const std::string& prefix);
  void ReadImage(int id, const std::string& path);
  void PutBack(const Directory& directory);
  void WriteImage(const std::string& path, const Image& image, bool inPlace);

  FileSystem* files_;
  std::map<Inode, int> ids_;  // the files that have a name now
  std::map<int, Image> images_;
  std::map<Inode, Directory> directories_;
  std::map<int, int> writing_;  // descriptor -> file
  int nextId_ = 1;
};

}  // namespace holva::platform::sim
