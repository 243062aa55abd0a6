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

}  // namespace holva::drill
