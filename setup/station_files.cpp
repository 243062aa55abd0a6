/*
 * Loads a station's files either as numbered text lines or as raw bytes, and picks the
 * configuration lines out of the numbered ones.
 */
#include "setup/station_files.h"

#include "core/dos_text_file.h"
#include "core/owned_file.h"

namespace holva::setup {

std::optional<std::vector<NumberedLine>> ReadNumberedLines(const std::string& path) {
  TextReader file;
  if (!file.Open(path).ok()) return std::nullopt;
  std::vector<NumberedLine> lines;
  do {
    // The body runs before the first end test, so the result has at least one element.
    lines.push_back({static_cast<int>(lines.size()) + 1, file.ReadWholeLine()});
  } while (!file.AtEnd());
  file.Close();
  return lines;
}

std::vector<NumberedLine> ConfigurationLines(const std::vector<NumberedLine>& lines) {
  std::vector<NumberedLine> configuration;
  for (const NumberedLine& line : lines) {
    // Empty lines are kept, as dropping one would shift the settings after it.
    if (line.text.empty() || line.text[0] != '#') configuration.push_back(line);
  }
  return configuration;
}

std::optional<std::string> ReadBytes(const std::string& path) {
  OwnedFile file;
  if (!file.Open(path, platform::OpenMode::kRead).ok()) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    std::size_t got = 0;
    if (!platform::Files().Read(file.handle(), buffer, sizeof buffer, &got).ok())
      return std::nullopt;
    if (got == 0) return bytes;
    bytes.append(buffer, got);
  }
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // The slash stays, so "host/INIT.SRV" gives "host/" and a name can be appended directly.
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace holva::setup
