/*
 * Reads and writes whole files through binary streams, so no byte is translated; a file that
 * cannot be opened reads as an empty string.
 */
#include "drill/files.h"

#include <fstream>
#include <sstream>

namespace holva::drill {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace holva::drill
