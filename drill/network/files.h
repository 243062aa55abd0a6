// Whole files as bytes, for the drill and its tests.
#pragma once

#include <filesystem>
#include <string>

namespace holva::drill {

std::string ReadBytes(const std::filesystem::path& path);
// Creates the directories on the way; replaces what the file held.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// The same in a directory that is there.
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// Where the drill's scratch files go: TMPDIR when it is set; otherwise
// /dev/shm when the machine has one the drill may write in (a drill's
// stations need no disk, and on a disk every file a run replaces costs the
// file system a new inode), otherwise /tmp.
std::filesystem::path ScratchDirectory();

}  // namespace holva::drill
