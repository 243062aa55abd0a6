// The layers of the program hold: every #include of the product code goes
// to its own folder or to a layer below it,
//   platform <- core <- alarm, mode <- dialogue, server <- setup <- app
// (alarm and mode never include each other, nor dialogue and server).
// Tests, fuzz targets, the drill and the host tests stand outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

namespace holva {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"platform", {"platform"}},
    {"core", {"core", "platform"}},
    {"alarm", {"alarm", "core", "platform"}},
    {"mode", {"mode", "core", "platform"}},
    {"dialogue", {"dialogue", "alarm", "mode", "core", "platform"}},
    {"server", {"server", "alarm", "mode", "core", "platform"}},
    {"setup", {"setup", "dialogue", "server", "alarm", "mode", "core", "platform"}},
    {"app", {"app", "setup", "dialogue", "server", "alarm", "mode", "core", "platform"}},
};

bool IsProductSource(const fs::path& path) {
  const std::string name = path.filename().string();
  const bool source = path.extension() == ".cpp" || path.extension() == ".h";
  const bool outside = name.ends_with("_test.cpp") || name.ends_with("_fuzz.cpp");
  return source && !outside;
}

// The folder of an #include "folder/file.h" line.
std::optional<std::string> IncludedFolder(const std::string& line) {
  const std::size_t hash = line.find_first_not_of(" \t");
  if (hash == std::string::npos || line.compare(hash, 8, "#include") != 0) return std::nullopt;
  const std::size_t open = line.find('"', hash);
  const std::size_t slash = line.find('/', open);
  if (open == std::string::npos || slash == std::string::npos) return std::nullopt;
  return line.substr(open + 1, slash - open - 1);
}

std::vector<std::string> Violations() {
  std::vector<std::string> violations;
  for (const auto& [layer, allowed] : kMayInclude) {
    for (const auto& entry : fs::directory_iterator(fs::path(HOLVA_SOURCE_DIR) / layer)) {
      if (!IsProductSource(entry.path())) continue;
      std::ifstream file(entry.path());
      int number = 0;
      for (std::string line; std::getline(file, line);) {
        ++number;
        const std::optional<std::string> folder = IncludedFolder(line);
        if (folder && !allowed.count(*folder)) {
          violations.push_back(layer + "/" + entry.path().filename().string() + ":" +
                               std::to_string(number) + " includes " + *folder);
        }
      }
    }
  }
  return violations;
}

TEST(Layers, EveryIncludeGoesToItsOwnLayerOrBelow) {
  EXPECT_EQ(Violations(), std::vector<std::string>{});
}

TEST(Layers, TheCheckSeesTheIncludesItChecks) {
  // The entry reaches every layer: if the check found no include of a
  // layer above core there, it would be reading nothing.
  std::ifstream entry(fs::path(HOLVA_SOURCE_DIR) / "app/entry.cpp");
  const std::string text((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("#include \"server/dispatch.h\""), std::string::npos);
}

}  // namespace
}  // namespace holva
