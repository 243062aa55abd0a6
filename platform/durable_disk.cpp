/*
 * Keeps a model of the disk beside the real files: for a file an image of its bytes, for a
 * directory a map from name to file id. The two are updated apart, since a file's sync refreshes
 * its image and a directory's sync its names. BeforeChange has to run ahead of the operation,
 * while the old bytes and names can still be read; the calls after it tell the model what was
 * opened, replaced or synced. CutPower then compares the durable names with those standing and
 * rewrites files from their images.
 */
#include "platform/durable_disk.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/case_names.h"
#include "platform/platform.h"

namespace holva::platform::sim {

namespace {

bool IsRegularFile(const FileStatus& status) {
  return status.exists && !status.directory && !status.symbolicLink && status.special.empty();
}

// The power cut is the test's measure of what survives: a step of it that
// fails would leave the test judging a disk no power cut leaves, so it ends
// the process at once, saying why.
[[noreturn]] void CannotFollow(const char* what, const std::string& path) {
  std::fprintf(stderr, "holva-sim: the power cut cannot %s '%s'\n", what, path.c_str());
  std::fflush(stderr);
  std::abort();
}

std::string Listable(const std::string& prefix) { return prefix.empty() ? "." : prefix; }

}  // namespace

DurableDisk::DurableDisk(FileSystem& files) : files_(&files) {}

// An id stands for one file through the whole run, which an inode cannot, as the system may reuse
// it. A file met for the first time gets the next id and an image not yet read.
int DurableDisk::IdOf(const FileStatus& status) {
  const auto [entry, added] = ids_.try_emplace(Inode{status.device, status.inode}, nextId_);
  if (added) images_[nextId_++] = Image{};
  return entry->second;
}

// The regular files under the directory's names, each as the file it is.
std::map<std::string, int> DurableDisk::NamesNow(const std::string& prefix) {
  std::vector<std::string> names;
  if (!ListDirectory(Listable(prefix), &names).ok()) CannotFollow("list", Listable(prefix));
  std::map<std::string, int> files;
  for (const std::string& name : names) {
    const FileStatus status = files_->StatusOf(prefix + name);
    if (IsRegularFile(status)) files[name] = IdOf(status);
  }
  return files;
}

// The directory of the path, noted with its names when first seen; none
// when there is no such directory, where no operation can change a thing.
DurableDisk::Directory* DurableDisk::DirectoryOf(const std::string& path) {
  const std::string prefix = SplitLastComponent(path).directory;
  const FileStatus status = files_->StatusOf(Listable(prefix));
  if (!status.exists || !status.directory) return nullptr;
  const Inode inode{status.device, status.inode};
  if (const auto found = directories_.find(inode); found != directories_.end()) {
    return &found->second;
  }
  return &(directories_[inode] = Directory{prefix, NamesNow(prefix)});
}

void DurableDisk::ReadImage(int id, const std::string& path) {
  FileHandle file;
  if (!files_->Open(path, OpenMode::kRead, &file).ok()) CannotFollow("read", path);
  Image image{true, "", files_->StatusOf(path).permissions};
  char buffer[8192];
  for (std::size_t got = 1; got > 0;) {
    if (!files_->Read(file, buffer, sizeof buffer, &got).ok()) CannotFollow("read", path);
    image.bytes.append(buffer, got);
  }
  static_cast<void>(files_->Close(file));
  images_[id] = std::move(image);
}

FileStatus DurableDisk::BeforeChange(const std::string& path) {
  DirectoryOf(path);
  FileStatus status = files_->StatusOf(path);
  if (IsRegularFile(status)) {
    const int id = IdOf(status);
    // Read once: from here on a sync replaces the image, or bytes not yet synced would count as
    // being on the disk.
    if (!images_[id].read) ReadImage(id, path);
  }
  return status;
}

void DurableDisk::OpenedForWriting(const FileHandle& file, const FileStatus& before,
                                   bool createdAnew) {
  const FileStatus now = files_->StatusOf(file.path);
  if (!IsRegularFile(now)) CannotFollow("follow the file", file.path);
  // Has to come before IdOf: if the new file took the old one's inode, IdOf would return the old
  // id, and the empty image below would overwrite bytes that may have to come back.
  if (createdAnew && IsRegularFile(before)) Unlinked(before);
  const int id = IdOf(now);
  if (createdAnew) images_[id] = Image{true, "", now.permissions};
  writing_[file.descriptor] = id;
}

void DurableDisk::Closed(const FileHandle& file) { writing_.erase(file.descriptor); }

void DurableDisk::Unlinked(const FileStatus& before) {
  // The image stays, since a directory's durable names may still point to its id.
  ids_.erase(Inode{before.device, before.inode});
}

void DurableDisk::Synced(const FileHandle& file) {
  const auto writing = writing_.find(file.descriptor);
  if (writing == writing_.end()) return;  // opened to read: nothing of it waits
  const FileStatus now = files_->StatusOf(file.path);
  // The bytes are read back through the path, so it must still lead to the file behind the
  // descriptor; otherwise another file's bytes would enter this image.
  const auto id = ids_.find(Inode{now.device, now.inode});
  if (id == ids_.end() || id->second != writing->second) CannotFollow("find", file.path);
  ReadImage(writing->second, file.path);
}

void DurableDisk::DirectorySynced(const std::string& path) {
  if (Directory* directory = DirectoryOf(path)) directory->durable = NamesNow(directory->prefix);
}

void DurableDisk::EverythingSynced() {
  for (auto& [inode, directory] : directories_) {
    directory.durable = NamesNow(directory.prefix);
    for (const auto& [name, id] : directory.durable) {
      if (images_[id].read) ReadImage(id, directory.prefix + name);
    }
  }
}

void DurableDisk::CutPower() {
  for (const auto& [descriptor, id] : writing_) {
    FileHandle file{descriptor, "", false};
    static_cast<void>(files_->Close(file));
  }
  writing_.clear();
  for (const auto& [inode, directory] : directories_) PutBack(directory);
}

// A name the disk does not hold goes; a name it holds gets its file's
// bytes back, in place when the same file still stands there.
void DurableDisk::PutBack(const Directory& directory) {
  // After MAIL.IN (say id 1) is renamed to MAIL.$$$ with no directory sync, `now` has MAIL.$$$ ->
  // 1 and `durable` has MAIL.IN -> 1: the first loop erases MAIL.$$$, the second makes MAIL.IN
  // anew from image 1.
  const std::map<std::string, int> now = NamesNow(directory.prefix);
  for (const auto& [name, id] : now) {
    const auto durable = directory.durable.find(name);
    if (durable != directory.durable.end() && durable->second == id) continue;
    if (!files_->Erase(directory.prefix + name).ok())
      CannotFollow("erase", directory.prefix + name);
  }
  for (const auto& [name, id] : directory.durable) {
    const auto standing = now.find(name);
    const bool inPlace = standing != now.end() && standing->second == id;
    const Image& image = images_[id];
    if (image.read) {
      WriteImage(directory.prefix + name, image, inPlace);
    } else if (!inPlace) {
      // With no image read there are no bytes to write back, so the file has to be standing under
      // its name still.
      CannotFollow("find the unchanged file", directory.prefix + name);
    }
  }
}

void DurableDisk::WriteImage(const std::string& path, const Image& image, bool inPlace) {
  FileHandle file;
  // In place, the file is opened without being replaced, so Truncate has to empty it first: a
  // shorter image would leave the old tail behind.
  if (!files_->Open(path, inPlace ? OpenMode::kReadWrite : OpenMode::kRemoveAndCreate, &file)
           .ok() ||
      !files_->Truncate(file, 0).ok() || !files_->Write(file, image.bytes).ok() ||
      !files_->Close(file).ok()) {
    CannotFollow("write", path);
  }
  std::error_code error;
  std::filesystem::permissions(path, static_cast<std::filesystem::perms>(image.permissions), error);
  if (error) CannotFollow("give the permissions of", path);
}

}  // namespace holva::platform::sim
