/*
 * Holds a whole file tree in memory and answers file operations on it with DOS errors. A path is
 * first brought to a key, under which entries_ holds a shared node with the bytes, mode, time and
 * inode; open_ holds the open files, and a handle's descriptor is an index into it. Since handles
 * share the node, an erased, replaced or renamed file lives on for those who have it open. Keep
 * copies the tree aside, and Restore brings it back and closes every handle.
 */
#include "platform/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/case_names.h"
#include "platform/failure_record.h"

namespace holva::platform {

namespace {

// Files made by the operating system's own creation get 0666 less the
// usual umask 022; a new file of HOLVA's own is the owner's alone.
constexpr unsigned kCreatedMode = 0644;
constexpr unsigned kOwnFileMode = 0600;

// The key "a/b" has the parent "a", and "a" has the parent "", which stands for the root.
std::string ParentKey(const std::string& key) {
  const std::size_t slash = key.rfind('/');
  return slash == std::string::npos ? "" : key.substr(0, slash);
}

std::string DirectoryPart(const std::string& path) {
  return SplitLastComponent(path, PathStyle::kPosix).directory;
}

// For refusals that no errno describes: the reason is given in words and recorded with the error.
DosError Refused(int error, FileOperation operation, const std::string& path, const char* reason) {
  RecordFailure(error, FileOperationName(operation), path, reason);
  return DosError(error);
}

// The append modes may read as well; only a file created exclusively is write-only.
bool Reads(OpenMode mode) { return mode != OpenMode::kCreateExclusive; }
bool Writes(OpenMode mode) { return mode != OpenMode::kRead; }
bool Appends(OpenMode mode) {
  return mode == OpenMode::kAppend || mode == OpenMode::kAppendOrCreate;
}

// A path that is its own key: no empty, "." or ".." component (as nearly
// every path of a station is), looked up without making a key.
bool IsPlainKey(std::string_view path) {
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part =
        path.substr(start, slash == path.npos ? path.npos : slash - start);
    // An empty part also catches a slash at either end: "/a", "a/" and "a//b" are not plain, "a/b"
    // is.
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == path.npos) return true;
    start = slash + 1;
  }
}

}  // namespace

// Brings different spellings of a path to one key: "/a/./b/../c" becomes "a/c". A leading slash is
// dropped, so absolute and relative names meet in the same tree, and an empty result is the root.
std::string MemoryKey(std::string_view path) {
  if (IsPlainKey(path)) return std::string(path);
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, slash - start);
    if (part == "..") {
      // A ".." at the root stays at the root.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    // After the last part this is size + 1, which ends the loop.
    start = slash + 1;
  }
  std::string key;
  for (const std::string& part : parts) key += (key.empty() ? "" : "/") + part;
  return key;
}

MemoryFileSystem::MemoryFileSystem(std::function<std::int64_t()> clock)
    : clock_(std::move(clock)) {}

// Looks for the exact name, case included, and gives null when there is none; FoundName adds the
// search that ignores case.
std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::Find(const std::string& path) const {
  const auto found =
      IsPlainKey(path) ? entries_.find(std::string_view(path)) : entries_.find(MemoryKey(path));
  return found == entries_.end() ? nullptr : found->second;
}

bool MemoryFileSystem::DirectoryExists(const std::string& key) const {
  // The root exists without an entry of its own, so a file can be made in an empty tree.
  if (key.empty()) return true;
  const auto found = entries_.find(key);
  return found != entries_.end() && found->second->directory;
}

// Looked up at every open of a name that is not there as given (a log or a
// record file not made yet): the keys are taken apart in place.
std::vector<std::string> MemoryFileSystem::NamesIn(const std::string& directoryKey) const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& [key, node] : entries_) {
    const std::string_view path = key;
    const std::size_t slash = path.rfind('/');
    // Only direct children match: "a/b/c" has the parent "a/b" and is no name in "a". For a key
    // without a slash, slash + 1 below wraps to 0 and the whole key is the name.
    const std::string_view parent = slash == path.npos ? "" : path.substr(0, slash);
    if (parent == directoryKey) names.emplace_back(path.substr(slash + 1));
  }
  return names;
}

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::NewNode(bool directory, unsigned mode) {
  auto node = std::make_shared<Node>();
  node->directory = directory;
  node->mode = mode;
  node->modified = clock_();
  // Numbers come from one running counter, so a file made anew under an old name can be told from
  // the one before.
  node->inode = nextInode_++;
  return node;
}

// The DOS number the operating system's files give for this errno, with the
// system's own reason recorded.
DosError MemoryFileSystem::SystemError(int errnoValue, FileOperation operation,
                                       const std::string& path) const {
  // The translation takes into account whether the directory is there, so that is looked up before
  // the errno is turned into a DOS number.
  const bool directoryExists = DirectoryExists(ParentKey(MemoryKey(path)));
  const int error = DosErrorFromErrno(errnoValue, operation, directoryExists);
  RecordFailure(error, FileOperationName(operation), path, std::strerror(errnoValue));
  return DosError(error);
}

std::string MemoryFileSystem::FoundName(const std::string& path) {
  // An exact name wins over one that differs in case. Otherwise only the last component is
  // matched: with "a/log.txt" in the tree, "a/LOG.TXT" is found but "A/log.txt" is not. Without a
  // match the path comes back unchanged, and the caller reports the name it was given.
  if (Find(path)) return path;
  const PathParts parts = SplitLastComponent(path, PathStyle::kPosix);
  if (parts.name.empty()) return path;
  const std::string directory = MemoryKey(parts.directory);
  if (!DirectoryExists(directory)) return path;
  const std::optional<std::string> match = PickCaseInsensitiveMatch(parts.name, NamesIn(directory));
  return match ? parts.directory + *match : path;
}

DosError MemoryFileSystem::Handed(std::shared_ptr<Node> node, OpenMode mode,
                                  const std::string& path, FileHandle* file) {
  if (node->directory) {
    return Refused(dos::kAccessDenied, FileOperation::kOpen, path, "is a directory");
  }
  // Each opening has its own position, starting at 0, over the shared node. The append flag is
  // kept here too, where Write looks at it.
  open_.push_back(OpenFile{std::move(node), 0, Reads(mode), Writes(mode), Appends(mode)});
  file->descriptor = static_cast<int>(open_.size() - 1);
  file->path = path;
  return DosError::None();
}

// A new file of HOLVA's own replaces whatever file had its exact name; an
// exclusive one is made only where no entry of that name is.
DosError MemoryFileSystem::Create(const std::string& path, OpenMode mode, FileHandle* file) {
  const std::string key = MemoryKey(path);
  // The exact name is looked up, not FoundName: a file whose name differs only in case is neither
  // replaced nor in the way.
  const std::shared_ptr<Node> existing = Find(path);
  if (existing && (existing->directory || mode == OpenMode::kCreateExclusive)) {
    // A directory is refused as such in either mode, before the exclusive case reports EEXIST.
    if (existing->directory) {
      return Refused(dos::kAccessDenied, FileOperation::kOpen, path, "is a directory");
    }
    return SystemError(EEXIST, FileOperation::kOpen, path);
  }
  // Parent directories are not made on the way; MakeDirectory or Put does that.
  if (key.empty() || !DirectoryExists(ParentKey(key))) {
    return SystemError(ENOENT, FileOperation::kOpen, path);
  }
  const auto node =
      NewNode(false, mode == OpenMode::kRemoveAndCreate ? kOwnFileMode : kCreatedMode);
  // The entry gets a new node instead of an emptied old one, so handles open on the old file keep
  // its bytes.
  entries_[key] = node;
  return Handed(node, mode, path, file);
}

DosError MemoryFileSystem::OpenExisting(const std::string& path, OpenMode mode, FileHandle* file) {
  const std::string actual = FoundName(path);
  std::shared_ptr<Node> node = Find(actual);
  // Nothing was found, so the name is still the one given, and the file is created under it.
  if (!node && mode == OpenMode::kAppendOrCreate) return Create(actual, mode, file);
  if (!node) return SystemError(ENOENT, FileOperation::kOpen, actual);
  return Handed(std::move(node), mode, actual, file);
}

DosError MemoryFileSystem::Open(const std::string& path, OpenMode mode, FileHandle* file) {
  // These two modes go by the exact name; the others accept a name that differs in case.
  if (mode == OpenMode::kRemoveAndCreate || mode == OpenMode::kCreateExclusive) {
    return Create(path, mode, file);
  }
  return OpenExisting(path, mode, file);
}

// No link exists here to be refused.
DosError MemoryFileSystem::OpenNotThroughLink(const std::string& path, OpenMode mode,
                                              FileHandle* file) {
  return Open(path, mode, file);
}

// Gives null for a handle that is closed, out of range or whose slot was emptied. The pointer goes
// into open_ and must not be kept across an Open or Close, which may move or drop the slots.
MemoryFileSystem::OpenFile* MemoryFileSystem::OpenOf(const FileHandle& file) {
  if (!file.IsOpen() || static_cast<std::size_t>(file.descriptor) >= open_.size()) return nullptr;
  std::optional<OpenFile>& open = open_[static_cast<std::size_t>(file.descriptor)];
  return open ? &*open : nullptr;
}

DosError MemoryFileSystem::Read(FileHandle& file, char* buffer, std::size_t capacity,
                                std::size_t* bytesRead) {
  *bytesRead = 0;
  OpenFile* open = OpenOf(file);
  if (!open) return Refused(dos::kFileNotOpen, FileOperation::kRead, file.path, "not open");
  if (!open->readable) return SystemError(EBADF, FileOperation::kRead, file.path);
  const std::string& bytes = open->node->bytes;
  // A position at or past the end yields 0 bytes and no error. With 10 bytes stored, position 8
  // and room for 5, 2 bytes are read and the position becomes 10.
  const std::size_t start = std::min(open->position, bytes.size());
  *bytesRead = std::min(capacity, bytes.size() - start);
  std::copy_n(bytes.data() + start, *bytesRead, buffer);
  open->position = start + *bytesRead;
  return DosError::None();
}

DosError MemoryFileSystem::Write(FileHandle& file, std::string_view bytes) {
  OpenFile* open = OpenOf(file);
  if (!open) return Refused(dos::kFileNotOpen, FileOperation::kWrite, file.path, "not open");
  if (!open->writable) return SystemError(EBADF, FileOperation::kWrite, file.path);
  std::string& stored = open->node->bytes;
  // Done at every write, so that bytes added through another handle in the meantime are not
  // overwritten.
  if (open->append) open->position = stored.size();
  // A write past the end fills the gap with NUL bytes: 3 bytes stored and 2 written at position 5
  // make 7, with NULs at 3 and 4. Without this, replace would throw for a position beyond the end.
  if (stored.size() < open->position + bytes.size()) stored.resize(open->position + bytes.size());
  stored.replace(open->position, bytes.size(), bytes);
  open->position += bytes.size();
  open->node->modified = clock_();
  return DosError::None();
}

DosError MemoryFileSystem::Seek(FileHandle& file, std::int64_t offset) {
  OpenFile* open = OpenOf(file);
  if (!open) return DosError(dos::kFileNotOpen);
  if (offset < 0) return SystemError(EINVAL, FileOperation::kOther, file.path);
  // Any position from 0 up is taken, even past the end; the file itself grows only when something
  // is written there.
  open->position = static_cast<std::size_t>(offset);
  return DosError::None();
}

DosError MemoryFileSystem::Size(FileHandle& file, std::int64_t* size) {
  OpenFile* open = OpenOf(file);
  if (!open) return DosError(dos::kFileNotOpen);
  *size = static_cast<std::int64_t>(open->node->bytes.size());
  return DosError::None();
}

DosError MemoryFileSystem::Truncate(FileHandle& file, std::int64_t size) {
  OpenFile* open = OpenOf(file);
  if (!open) return DosError(dos::kFileNotOpen);
  if (!open->writable || size < 0) return SystemError(EINVAL, FileOperation::kWrite, file.path);
  // A larger size pads with NUL bytes. The position stays where it was, so after a cut from 10
  // bytes to 4, a write at position 10 without append leaves NULs from 4 to 9.
  open->node->bytes.resize(static_cast<std::size_t>(size));
  open->node->modified = clock_();
  return DosError::None();
}

DosError MemoryFileSystem::Sync(FileHandle& file) {
  // The bytes are already in the node, so only the handle is checked.
  if (!OpenOf(file)) return Refused(dos::kFileNotOpen, FileOperation::kSync, file.path, "not open");
  return DosError::None();
}

DosError MemoryFileSystem::Close(FileHandle& file) {
  if (!OpenOf(file)) {
    return Refused(dos::kFileNotOpen, FileOperation::kClose, file.path, "not open");
  }
  // The slot is emptied, not removed, since the other descriptors are indexes and must not shift.
  // Only empty slots at the end are dropped, and their numbers are then used again.
  open_[static_cast<std::size_t>(file.descriptor)].reset();
  while (!open_.empty() && !open_.back()) open_.pop_back();
  file.descriptor = -1;
  return DosError::None();
}

DosError MemoryFileSystem::Erase(const std::string& path) {
  const std::string actual = FoundName(path);
  const std::shared_ptr<Node> node = Find(actual);
  if (node && node->directory) {
    return Refused(dos::kAccessDenied, FileOperation::kErase, actual, "is a directory");
  }
  if (!node) return SystemError(ENOENT, FileOperation::kErase, actual);
  entries_.erase(MemoryKey(actual));  // an open handle keeps the bytes
  return DosError::None();
}

void MemoryFileSystem::MoveTree(const std::string& fromKey, const std::string& toKey) {
  // Moved entries wait in a map of their own: put straight back into entries_, one with a later
  // key would be met again by the same walk. The nodes move as they are, so inode, time and open
  // handles are unaffected.
  std::map<std::string, std::shared_ptr<Node>, std::less<>> moved;
  for (auto entry = entries_.begin(); entry != entries_.end();) {
    const std::string& key = entry->first;
    // The slash keeps "ab" from moving along with "a": only "a" itself and keys such as "a/x" are
    // taken.
    if (key == fromKey || key.rfind(fromKey + "/", 0) == 0) {
      moved[toKey + key.substr(fromKey.size())] = entry->second;
      entry = entries_.erase(entry);
    } else {
      ++entry;
    }
  }
  // merge does not replace a key that is already there, so the caller must see to it that the
  // target's own entry is gone.
  entries_.merge(moved);
}

DosError MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  const std::string source = FoundName(from);
  if (!Find(source)) return SystemError(ENOENT, FileOperation::kRename, source);
  const std::string target = FormNameLike(source, to);
  // A file whose name differs from the target only in case counts as existing too.
  if (Find(FoundName(target))) {
    return Refused(dos::kAccessDenied, FileOperation::kRename, target,
                   "a file of that name exists");
  }
  const std::string targetKey = MemoryKey(target);
  if (targetKey.empty() || !DirectoryExists(ParentKey(targetKey))) {
    return SystemError(ENOENT, FileOperation::kRename, target);
  }
  MoveTree(MemoryKey(source), targetKey);
  return DosError::None();
}

DosError MemoryFileSystem::RenameOver(const std::string& from, const std::string& to) {
  // Unlike Rename, both names are taken exactly as given.
  const std::shared_ptr<Node> source = Find(from);
  const std::string targetKey = MemoryKey(to);
  if (!source || targetKey.empty() || !DirectoryExists(ParentKey(targetKey))) {
    return SystemError(ENOENT, FileOperation::kRename, to);
  }
  const std::shared_ptr<Node> target = Find(to);
  // A file cannot take the place of a directory, nor a directory that of a file.
  if (target && target->directory != source->directory) {
    return SystemError(source->directory ? ENOTDIR : EISDIR, FileOperation::kRename, to);
  }
  // This must come before the erase below, which would otherwise remove the source itself and lose
  // the file.
  if (MemoryKey(from) == targetKey) return DosError::None();
  entries_.erase(targetKey);
  MoveTree(MemoryKey(from), targetKey);
  return DosError::None();
}

DosError MemoryFileSystem::CopyModeTo(const std::string& from, FileHandle& to) {
  const std::shared_ptr<Node> source = Find(from);
  if (!source) return SystemError(ENOENT, FileOperation::kOther, from);
  OpenFile* open = OpenOf(to);
  if (!open) return Refused(dos::kFileNotOpen, FileOperation::kOther, to.path, "not open");
  // The mode is set on the node, so it holds under whatever name the file has. It is kept and
  // reported by StatusOf, but opening a file does not check it.
  open->node->mode = source->mode;
  return DosError::None();
}

DosError MemoryFileSystem::SyncDirectoryOf(const std::string& path) {
  const std::string directory = MemoryKey(DirectoryPart(path));
  if (!DirectoryExists(directory)) {
    // ENOTDIR when a file stands in the directory's place, ENOENT when nothing does.
    return SystemError(Find(DirectoryPart(path)) ? ENOTDIR : ENOENT, FileOperation::kOther, path);
  }
  return DosError::None();
}

DosError MemoryFileSystem::AgeSeconds(const std::string& path, std::int64_t* age) {
  const std::shared_ptr<Node> node = Find(path);
  if (!node) return SystemError(ENOENT, FileOperation::kOther, path);
  *age = (clock_() - node->modified) / 1000;
  return DosError::None();
}

FileStatus MemoryFileSystem::StatusOf(const std::string& path) {
  // The root has no entry to describe, so its status is made up here: a directory on device 1,
  // like everything in this tree, with inode 0.
  if (MemoryKey(path).empty()) return {true, true, false, 0700, 0, 1, 0, ""};
  const std::shared_ptr<Node> node = Find(path);
  if (!node) return {};
  return {true, node->directory, false, node->mode, static_cast<std::int64_t>(node->bytes.size()),
          1,    node->inode,     ""};
}

void MemoryFileSystem::MakeDirectory(const std::string& path) {
  std::string key;
  // The slash added at the end makes the last component count as well: "a/b" is walked as "a/b/",
  // which makes "a" and then "a/b". An entry already there is left as it is.
  for (const char c : MemoryKey(path) + "/") {
    if (c == '/' && !key.empty() && !entries_.count(key)) entries_[key] = NewNode(true, 0755);
    key += c;
  }
}

// A file that no open handle shares is given its new bytes in place: no one
// can tell it from a new file, which gets a new inode all the same.
void MemoryFileSystem::Put(const std::string& path, std::string_view bytes) {
  const std::string key = MemoryKey(path);
  MakeDirectory(ParentKey(key));
  std::shared_ptr<Node>& entry = entries_[key];
  // A use count above 1 means that someone, such as an open handle, still holds the old node; it
  // keeps its old bytes while the name gets a new node.
  if (!entry || entry.use_count() > 1 || entry->directory) {
    entry = NewNode(false, kCreatedMode);
  } else {
    entry->mode = kCreatedMode;
    entry->modified = clock_();
    entry->inode = nextInode_++;
  }
  entry->bytes = bytes;
}

void MemoryFileSystem::Keep() {
  kept_.clear();
  // The nodes are copied by value; kept pointers would see every later write.
  for (const auto& [key, node] : entries_) kept_.emplace(key, *node);
  // With the counter put back as well, files made after a Restore get the same inodes each time.
  keptNextInode_ = nextInode_;
}

// Both maps are in the order of their keys: one walk through them.
void MemoryFileSystem::Restore() {
  // Must come first: it lets go of the nodes, which are then overwritten in place below.
  open_.clear();
  auto live = entries_.begin();
  for (const auto& [key, kept] : kept_) {
    while (live != entries_.end() && live->first < key) live = entries_.erase(live);
    // With "a" and "c" kept and "a", "b" and "d" live, "a" is overwritten, "b" is erased on the
    // way to "c", and "c" is inserted before "d".
    if (live == entries_.end() || live->first != key) {
      live = entries_.emplace_hint(live, key, std::make_shared<Node>());
    }
    *live->second = kept;  // with the handles closed, no one else holds it
    ++live;
  }
  // What is left sorts after the last kept key and was made since Keep; in the example above, "d".
  entries_.erase(live, entries_.end());
  nextInode_ = keptNextInode_;
}

std::optional<std::string> MemoryFileSystem::Get(const std::string& path) const {
  const std::shared_ptr<Node> node = Find(path);
  // A directory has no contents to give, so it counts as nothing, while an empty file gives an
  // empty string.
  if (!node || node->directory) return std::nullopt;
  return node->bytes;
}

}  // namespace holva::platform
