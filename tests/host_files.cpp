#include "host_files.h"

#include "station_fixture.h"

namespace holva::testing {

std::string InitFile(const std::string& messageDirectory, const std::string& tag) {
  return DosLines({"# host settings: " + tag, tag + " line 1", "line 2", "#", "line 3",
                   "line 4", messageDirectory, "line 6 " + tag});
}

std::string DirectoryBytes(int size, char seed) {
  std::string bytes;
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(seed + i % 7);
  return bytes;
}

}  // namespace holva::testing
