/*
 * Adds a telnet port to the text of port.sys and leaves the other lines' text as it was.
 * WithTelnetPort splits the text into lines, has ListsOf find both lists by the counts line, looks
 * for an interface and port that already serve the TCP port, and only then composes what is
 * missing. Lists holds indexes into PortSys::lines, so that vector must not grow or shrink while
 * they are in use; WithLines therefore builds a new text. A file that cannot be used comes back as
 * a plan with `problem` set and no text.
 */
#include "setup/port_sys.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

namespace holva::setup {

namespace {

constexpr int kTelnetInterface = 9;

struct Line {
  std::string text;  // without its line end
  std::vector<std::string> words;
};

// The lines of the file that count: not comments, not blank.
struct PortSys {
  std::vector<Line> lines;           // every line, as the file holds it
  std::vector<std::size_t> counted;  // the indexes of the lines that count
  // Given to every line written; a line ending in CR LF switches it to CR LF.
  std::string lineEnd = "\n";
  bool endsWithLineEnd = true;
};

PortSys ParsePortSys(const std::string& text) {
  PortSys file;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line end runs to the end of the text; `start` then passes the size and
    // the loop ends.
    if (end == std::string::npos) end = text.size();
    std::string lineText = text.substr(start, end - start);
    if (!lineText.empty() && lineText.back() == '\r') {
      lineText.pop_back();
      file.lineEnd = "\r\n";
    }
    Line line{lineText, {}};
    std::istringstream words(lineText);
    for (std::string word; words >> word;) line.words.push_back(word);
    // Blanks before the "#" do not matter, as the first word decides. A word read by >> has at
    // least one character, so [0] is there.
    if (!line.words.empty() && line.words[0][0] != '#') file.counted.push_back(file.lines.size());
    file.lines.push_back(line);
    // Set anew for each line, so the last line's value is what stays.
    file.endsWithLineEnd = end < text.size();
    start = end + 1;
  }
  return file;
}

// Digits only, so "-1" and "12x" give nothing. The limit of four digits keeps the value at 9999 or
// less, and the sum cannot overflow.
std::optional<int> Number(const std::string& word) {
  if (word.empty() || word.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Only `word` is raised to upper case; `hex` must be upper case already, as HexPort makes it. So
// "189c" in the file matches "189C".
bool SameHex(const std::string& word, const std::string& hex) {
  if (word.size() != hex.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(word[i])) != hex[i]) return false;
  }
  return true;
}

// The two lists as the counts line says, or why the file cannot be read.
struct Lists {
  std::string problem;
  int interfaces = 0, ports = 0;
  std::size_t countsLine = 0;
  std::vector<std::size_t> interfaceLines, portLines;  // indexes into lines
};

Lists Unreadable(const char* problem) {
  Lists lists;
  lists.problem = problem;
  return lists;
}

TelnetPortPlan Refused(const std::string& problem) {
  TelnetPortPlan plan;
  plan.problem = problem;
  return plan;
}

// Walks the counted lines in their fixed order: counts, interfaces, port 0, ports. When `problem`
// is empty, portLines holds at least port 0, and callers rely on that for back().
Lists ListsOf(const PortSys& file) {
  Lists lists;
  if (file.counted.empty()) return Unreadable("port.sys has no line that counts its ports");
  const Line& counts = file.lines[file.counted[0]];
  const auto interfaces = counts.words.size() >= 2 ? Number(counts.words[0]) : std::nullopt;
  const auto ports = counts.words.size() >= 2 ? Number(counts.words[1]) : std::nullopt;
  if (!interfaces || !ports) return Unreadable("port.sys's first line is not \"ports TNCs\"");
  lists.interfaces = *interfaces;
  lists.ports = *ports;
  lists.countsLine = file.counted[0];
  // The counts line, the interfaces, the ports and port 0: counts of "1 1" need 1 + 1 + 1 + 1 = 4
  // lines.
  const std::size_t needed = 1 + lists.interfaces + lists.ports + 1;
  if (file.counted.size() < needed)
    return Unreadable("port.sys has fewer lines than its counts say");
  for (int i = 0; i < lists.interfaces; ++i) lists.interfaceLines.push_back(file.counted[1 + i]);
  // Up to and including `ports`, because port 0 stands first and is not in the count.
  for (int i = 0; i <= lists.ports; ++i) {
    lists.portLines.push_back(file.counted[1 + lists.interfaces + i]);
  }
  return lists;
}

// The mode is the tenth word; a line with fewer words is no telnet port.
bool IsTelnetPort(const Line& port) { return port.words.size() >= 10 && port.words[9][0] == 'T'; }

// A word as wide as its column or wider still gets one blank, so two columns never run together.
std::string Padded(const std::string& word, std::size_t width) {
  return word.size() >= width ? word + " " : word + std::string(width - word.size(), ' ');
}

}  // namespace

std::string HexPort(int tcpPort) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(tcpPort));
  return hex;
}

// A file whose lists cannot be found counts as having no telnet port.
bool HasTelnetPort(const std::string& portSys) {
  const PortSys file = ParsePortSys(portSys);
  const Lists lists = ListsOf(file);
  if (!lists.problem.empty()) return false;
  for (std::size_t index : lists.portLines) {
    if (IsTelnetPort(file.lines[index])) return true;
  }
  return false;
}

namespace {

// The interface whose TCP port is `hex`, 0 when there is none.
int InterfaceOn(const PortSys& file, const Lists& lists, const std::string& hex) {
  for (std::size_t index : lists.interfaceLines) {
    const Line& line = file.lines[index];
    // Interface 9 alone does not decide: a radio line such as "1 9 0 9600" has it too, with
    // address 0. The hex port must match as well.
    if (line.words.size() >= 3 && Number(line.words[1]) == kTelnetInterface &&
        SameHex(line.words[2], hex)) {
      return Number(line.words[0]).value_or(0);
    }
  }
  return 0;
}

// The number of the telnet port on that interface, 0 when there is none.
int TelnetPortOn(const PortSys& file, const Lists& lists, int interface) {
  // Starts at 1 to pass over port 0. Interface 0 stands for "none found", and then no line is
  // looked at.
  for (std::size_t i = 1; i < lists.portLines.size() && interface != 0; ++i) {
    const Line& port = file.lines[lists.portLines[i]];
    if (IsTelnetPort(port) && Number(port.words[2]) == interface) {
      return Number(port.words[0]).value_or(0);
    }
  }
  return 0;
}

// The file with the new lines after the last of their lists; a last line
// without a line end gets one when a line follows it now.
std::string WithLines(const PortSys& file, const Lists& lists, const TelnetPortPlan& plan) {
  // Without any interface the new one goes directly below the counts line, where the list would
  // begin.
  const std::size_t interfaceAfter =
      lists.interfaceLines.empty() ? lists.countsLine : lists.interfaceLines.back();
  std::string text;
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    std::string added;
    if (!plan.interfaceLine.empty() && i == interfaceAfter) {
      added += plan.interfaceLine + file.lineEnd;
    }
    if (i == lists.portLines.back()) added += plan.portLine + file.lineEnd;
    // Only the file's last line can stay without a line end, and only when nothing is added after
    // it.
    const bool ended = i + 1 < file.lines.size() || file.endsWithLineEnd || !added.empty();
    text += file.lines[i].text + (ended ? file.lineEnd : "") + added;
  }
  return text;
}

}  // namespace

TelnetPortPlan WithTelnetPort(const std::string& portSys, int tcpPort) {
  PortSys file = ParsePortSys(portSys);
  const Lists lists = ListsOf(file);
  if (!lists.problem.empty()) return Refused(lists.problem);
  const std::string hex = HexPort(tcpPort);
  TelnetPortPlan plan;
  int interface = InterfaceOn(file, lists, hex);
  if (const int present = TelnetPortOn(file, lists, interface); present != 0) {
    plan.present = true;
    // '@' comes just before 'A', so port 1 gives 'A' and port 2 gives 'B'.
    plan.letter = static_cast<char>('@' + present);
    plan.text = portSys;
    return plan;
  }
  const int ports = lists.ports + 1;
  // One letter for each port, A to Z; port 0 takes none.
  if (ports > 26) return Refused("port.sys has no port letter left for a telnet port");
  // An interface already on this TCP port is used again: the file then gains a port line only, and
  // its interface count stays.
  const bool newInterface = interface == 0;
  if (newInterface) {
    interface = lists.interfaces + 1;
    plan.interfaceLine =
        " " + Padded(std::to_string(interface), 4) + "9         " + Padded(hex, 13) + "0";
  }
  plan.letter = static_cast<char>('@' + ports);
  // The interface must stay the third word and the T mode the tenth: TelnetPortOn reads them
  // there, and a second run would otherwise add the port again.
  plan.portLine = " " + Padded(std::to_string(ports), 4) + "4    " +
                  Padded(std::to_string(interface), 4) +
                  "0      250   2     2     10     00/01   TUY   Telnet";
  // Only the text is replaced, which is what WithLines copies, so this has to come before it. The
  // counts in `lists` remain the old ones.
  file.lines[lists.countsLine].text =
      " " + Padded(std::to_string(lists.interfaces + (newInterface ? 1 : 0)), 6) +
      std::to_string(ports);
  plan.text = WithLines(file, lists, plan);
  return plan;
}

}  // namespace holva::setup
