#include "setup/host_config.h"

#include <cctype>
#include <sstream>

#include "setup/host_lines.h"

namespace holva::setup {

namespace {

// Blanks and tabs before and after the text, and a CR at its end, are the
// host's layout, not its value.
std::string WithoutWhitespaceAround(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool IsComment(const std::string& line) {
  const std::string text = WithoutWhitespaceAround(line);
  return text.empty() || text[0] == '#';
}

std::optional<std::string> KeyOf(const std::string& line) {
  const std::size_t equals = line.find('=');
  if (IsComment(line) || equals == std::string::npos) return std::nullopt;
  return WithoutWhitespaceAround(line.substr(0, equals));
}

// The line of a key replaced, every other line as it was.
std::string WithValue(const std::string& line, const std::string& key, const std::string& value) {
  return KeyOf(line) == key ? key + " = " + value : line;
}

// HOLVA's own count: a line that begins with "#" is a comment, every other
// line, the empty one included, counts.
bool CountsForHolva(const std::string& line) { return line.empty() || line[0] != '#'; }

bool ServesHolva(const std::string& line) {
  if (KeyOf(line) != "server") return false;
  // Only the first word of the value is compared: "HOLVA holva an old line" matches, "REQDIR
  // reqdir ..." does not.
  std::istringstream words(line.substr(line.find('=') + 1));
  std::string name;
  words >> name;
  return name == "HOLVA";
}

}  // namespace

std::optional<std::string> HostConfig::Value(const std::string& key) const {
  for (const std::string& line : lines) {
    if (KeyOf(line) == key) return WithoutWhitespaceAround(line.substr(line.find('=') + 1));
  }
  return std::nullopt;
}

HostConfig ParseHostConfig(const std::string& text) {
  HostConfig config;
  config.lines = SplitHostFileLines(text);
  return config;
}

namespace {

// The longest value of each path key that the host started on, each
// measured alone with the others short (its server, filter and tool
// directories and its import file took 130 characters and more).
struct PathLimit {
  const char* key;
  std::size_t longest;
};
constexpr PathLimit kPathLimits[] = {
    {"config", 69}, {"messages", 73},   {"pg", 77},   {"fbbdos", 78},
    {"data", 79},   {"compressed", 79}, {"yapp", 80}, {"docs", 80},
};

// fbbdos is "*,*,DIRECTORY,*,...": its third field is the path.
std::string PathOf(const std::string& key, const std::string& value) {
  if (key != "fbbdos") return value;
  // In "*,*,/dos,*" the commas stand at 1 and 3, so the path runs from 4 up to the next comma, or
  // to the end if none follows. A value with fewer than two commas is measured whole.
  const std::size_t first = value.find(',');
  const std::size_t second = first == std::string::npos ? first : value.find(',', first + 1);
  if (second == std::string::npos) return value;
  return value.substr(second + 1, value.find(',', second + 1) - second - 1);
}

}  // namespace

std::vector<PathTooLong> PathsTooLongForTheHost(const HostConfig& config) {
  std::vector<PathTooLong> found;
  for (const PathLimit& limit : kPathLimits) {
    const std::optional<std::string> value = config.Value(limit.key);
    if (!value) continue;
    const std::string path = PathOf(limit.key, *value);
    // A path of exactly the longest length still passes. Findings come in the order of
    // kPathLimits, not in that of the file.
    if (path.size() > limit.longest) found.push_back({limit.key, path.size(), limit.longest});
  }
  return found;
}

std::optional<std::size_t> DataPathLength(const HostConfig& config) {
  const std::optional<std::string> data = config.Value("data");
  if (!data || data->empty()) return std::nullopt;
  return data->size() + (data->back() == '/' ? 0 : 1);
}

bool IsAbsoluteHostPath(const std::string& path, platform::PathStyle style) {
  if (path.starts_with('/')) return true;
  if (style != platform::PathStyle::kWindows) return false;
  // A string ends in a zero byte, so a shorter path fails at its end.
  const bool fromADrive = std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
                          (path[2] == '\\' || path[2] == '/');
  return path.starts_with('\\') || fromADrive;
}

std::string BareCallsign(const std::string& hostCallsign) {
  return hostCallsign.substr(0, hostCallsign.find('.'));
}

std::string ModeConfiguration(const HostConfig& host, const ModeSettings& mode) {
  // The directory must end in "/", as its last character is cut unseen: the data key gets
  // "/srv/holva/rescue-data", the bare line keeps the slash.
  const std::string data = mode.dataDirectory.substr(0, mode.dataDirectory.size() - 1);
  const std::string bareDataLine =
      "# the data directory as HOLVA's mode switch reads it; the host passes over it\n" +
      mode.dataDirectory + "\n";
  std::string text = "# " + mode.comment + "\n";
  int counted = 0;
  bool placed = false;
  for (const std::string& original : host.lines) {
    // The old HOLVA line goes before the counting, so it cannot shift the fifth place; the new one
    // is added at the end.
    if (ServesHolva(original)) continue;
    const std::string line =
        WithValue(WithValue(WithValue(WithValue(original, "data", data), "pg", mode.holvaDirectory),
                            "sdir", mode.holvaDirectory),
                  "askinfo", "NO");
    // The bare path goes in front of the line that would have been the fifth. The second increment
    // counts the path itself and moves the count past 5, so it is placed once.
    if (CountsForHolva(line) && ++counted == 5) {
      text += bareDataLine;
      placed = true;
      ++counted;
    }
    text += line + "\n";
  }
  // With just four counted lines the loop never reaches a fifth, and the path appended here
  // becomes it.
  if (!placed) text += bareDataLine;
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"data", data},
                                   {"pg", mode.holvaDirectory},
                                   {"sdir", mode.holvaDirectory},
                                   {"askinfo", "NO"}}) {
    // The host's original lines are asked: a key found there was already rewritten in its place,
    // and adding it again would give it twice.
    if (!host.Value(key)) text += key + " = " + value + "\n";
  }
  return text + kServerLine + "\n";
}

}  // namespace holva::setup
