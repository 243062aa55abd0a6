/*
 * Builds sample files and messages as strings for the tests, and takes apart the console and log
 * text that programs leave. Each result depends on the arguments alone, so a test can work out
 * again which characters a file holds. The password, configuration and init files all get their
 * line ends from DosLines.
 */
#include "sample_files.h"

#include <cctype>

namespace holva::testing {

std::string SampleSecretLine(int line) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!%&()*+-=?";
  std::string secret;
  for (int p = 0; p < 77; ++p) {
    secret += kAlphabet[(p * 7 + line * 13) % (sizeof kAlphabet - 1)];
  }
  return secret;
}

std::string SecretCharacters(int line, std::span<const int> positions) {
  std::string characters;
  for (int p : positions) characters += SampleSecretLine(line)[p - 1];
  return characters;
}

std::string SecretCharacters(int line, std::initializer_list<int> positions) {
  return SecretCharacters(line, std::span(positions.begin(), positions.size()));
}

// Filled up to 78 characters, by a pattern that depends on the index: "CODE1-" goes on with "ghi",
// "CODE2-" with "moq".
std::string CodeWord(int index) {
  std::string word = "CODE" + std::to_string(index) + "-";
  while (word.size() < 78) word += static_cast<char>('a' + (word.size() * index) % 26);
  return word;
}

// Nine lines; the last is the number as given, also outside 1 to 5.
std::string SamplePasswordFile(int codeIndex) {
  std::vector<std::string> lines = {SampleSecretLine(1), SampleSecretLine(2), SampleSecretLine(3)};
  for (int i = 1; i <= 5; ++i) lines.push_back(CodeWord(i));
  lines.push_back(std::to_string(codeIndex));
  return DosLines(lines);
}

bool EndsWithFatalStop(const std::string& console, int error) {
  if (console.size() < 2 || console.substr(console.size() - 2) != "\r\n") return false;
  // Starting at size - 3 passes by the final line end and finds the one before it.
  const std::size_t previousEnd = console.rfind("\r\n", console.size() - 3);
  const std::size_t start = previousEnd == std::string::npos ? 0 : previousEnd + 2;
  const std::string line = console.substr(start, console.size() - 2 - start);
  const std::string prefix = "Runtime error " + std::to_string(error) + " at ";
  // The exact length leaves ten characters, as in "12AB:00FF.", and keeps the indexes below in
  // range.
  if (line.rfind(prefix, 0) != 0 || line.size() != prefix.size() + 10) return false;
  const std::string location = line.substr(prefix.size());
  for (std::size_t i = 0; i < 9; ++i) {
    const bool ok =
        i == 4 ? location[i] == ':' : std::isxdigit(location[i]) && !std::islower(location[i]);
    if (!ok) return false;
  }
  return location[9] == '.';
}

std::string StationBlock(const std::string& routing, const std::string& body) {
  return "SP HOLVA @ " + routing + " < OH2RAV\r\nOH2RAV\r\n" + body + "\r\n/EX\r\n";
}

std::vector<std::string> SampleSettings(const std::string& initPrefix) {
  return {"OH2RAV", "MAIL.IN", "SALA.SAN", "OH2SYS", initPrefix, "HOLVA.MOD", "HOLVA.LOG"};
}

std::string SampleConfig(const std::vector<std::string>& neighbourLines,
                         const std::string& initPrefix) {
  std::vector<std::string> lines = SampleSettings(initPrefix);
  lines.insert(lines.end(), neighbourLines.begin(), neighbourLines.end());
  return DosLines(lines);
}

// The last line gets its line end too; no lines give an empty text.
std::string DosLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string NeighbourLine(const std::string& callsign, const std::string& received,
                          const std::string& sent) {
  // Each resize pads or cuts, so the second field starts at offset 7 and the third at 22, whatever
  // the lengths.
  std::string line = callsign;
  line.resize(7, ' ');
  line += received;
  line.resize(22, ' ');
  return line + sent;
}

std::vector<std::string> LogTextsOf(const std::string& log) {
  std::vector<std::string> texts;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line too short for the 18 characters dropped here stays visible in a comparison, as
    // "<short:abc>", where substr could throw.
    texts.push_back(line.size() >= 18 ? line.substr(18) : "<short:" + line + ">");
    start = end + 1;
  }
  return texts;
}

std::string InitFile(const std::string& messageDirectory, const std::string& tag) {
  return DosLines({"# host settings: " + tag, tag + " line 1", "line 2", "#", "line 3", "line 4",
                   messageDirectory, "line 6 " + tag});
}

// Repeats seven neighbouring characters: size 9 from 'A' gives "ABCDEFGAB".
std::string DirectoryBytes(int size, char seed) {
  std::string bytes;
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(seed + i % 7);
  return bytes;
}

}  // namespace holva::testing
