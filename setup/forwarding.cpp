/*
 * Builds and reads the lines by which the host forwards to a neighbour. ParsePartner splits the
 * sysop's word and ForwardBlock writes the block from it; ForwardedStations and ListsPartner tell
 * what forward.sys and bbs.sys hold already, and WithPartner enters a callsign in bbs.sys.
 * Callsigns are compared in upper case. Only HostForwardedStations reads files; the others turn
 * text into text, and writing the result is left to the caller.
 */
#include "setup/forwarding.h"

#include <cctype>
#include <sstream>

#include "setup/host_lines.h"
#include "setup/station_files.h"

namespace holva::setup {

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  // Splits at whitespace of every kind, so a CR left at the end of a line does not become part of
  // a word.
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A numbered line of bbs.sys: "NN" and the partner's callsign, or nothing.
bool IsPartnerSlot(const std::vector<std::string>& words) {
  return !words.empty() && words.size() <= 2 && words[0].size() == 2 && AllDigits(words[0]);
}

}  // namespace

bool HasValidAddress(const std::string& word) {
  const std::size_t equals = word.find('=');
  if (equals == std::string::npos) return true;
  const std::string address = word.substr(equals + 1);
  const std::size_t colon = address.rfind(':');
  // The last colon parts host from port, so [::1]:6300 gives port 6300. An empty host (:6300) is
  // refused, and so is an empty port (host:), because AllDigits is false for an empty text.
  return colon != std::string::npos && colon > 0 && AllDigits(address.substr(colon + 1)) &&
         address.find_first_of(" \t") == std::string::npos;
}

ForwardPartner ParsePartner(const std::string& word) {
  const std::size_t equals = word.find('=');
  // Without '=' equals is npos, and substr then takes the whole word as the callsign.
  if (equals == std::string::npos || !HasValidAddress(word)) return {word.substr(0, equals), ""};
  return {word.substr(0, equals), word.substr(equals + 1)};
}

std::string ForwardBlock(const std::string& ownCallsign, const ForwardPartner& partner,
                         const std::string& portLetter) {
  std::string block = "A " + partner.callsign + "\n  P " + portLetter + "\n";
  if (partner.address.empty()) {
    block += "  C C " + partner.callsign + "\n";
  } else {
    const std::size_t colon = partner.address.rfind(':');
    block += "  C C " + partner.callsign + " " + partner.address.substr(0, colon) + " " +
             partner.address.substr(colon + 1) + "\n  V " + ownCallsign + "$W\n";
  }
  return block + "  B " + partner.callsign + "\n-----\n";
}

std::set<std::string> ForwardedStations(const std::string& forwardSys,
                                        std::vector<std::string>* included) {
  std::set<std::string> stations;
  for (const std::string& line : SplitHostFileLines(forwardSys)) {
    const std::vector<std::string> words = Words(line);
    if (words.size() < 2) continue;
    const std::string kind = Upper(words[0]);
    if (kind == "<" && included) included->push_back(words[1]);
    if (kind != "A" && kind != "B") continue;
    for (std::size_t i = 1; i < words.size(); ++i) {
      // A route counts by the part before its first dot: OH4RDD.FIN.EU becomes OH4RDD.
      stations.insert(Upper(words[i].substr(0, words[i].find('.'))));
    }
  }
  return stations;
}

std::optional<std::set<std::string>> HostForwardedStations(const std::string& configDirectory) {
  const std::optional<std::string> forwardSys = ReadBytes(configDirectory + "forward.sys");
  if (!forwardSys) return std::nullopt;
  std::vector<std::string> included;
  std::set<std::string> stations = ForwardedStations(*forwardSys, &included);
  for (const std::string& name : included) {
    const std::string path = name[0] == '/' ? name : configDirectory + name;
    // Called without a list, so includes are followed one level deep; a file that cannot be read
    // adds no stations.
    const std::set<std::string> more = ForwardedStations(ReadBytes(path).value_or(""));
    stations.insert(more.begin(), more.end());
  }
  return stations;
}

bool ListsPartner(const std::string& bbsSys, const std::string& callsign) {
  for (const std::string& line : SplitHostFileLines(bbsSys)) {
    const std::vector<std::string> words = Words(line);
    if (IsPartnerSlot(words) && words.size() == 2 && Upper(words[1]) == Upper(callsign)) {
      return true;
    }
  }
  return false;
}

std::string WithPartner(const std::string& bbsSys, const std::string& callsign) {
  // A callsign listed already must not take a second line.
  if (ListsPartner(bbsSys, callsign)) return bbsSys;
  std::size_t start = 0;
  while (start < bbsSys.size()) {
    std::size_t end = bbsSys.find('\n', start);
    if (end == std::string::npos) end = bbsSys.size();
    std::string line = bbsSys.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> words = Words(line);
    if (IsPartnerSlot(words) && words.size() == 1) {
      // line has lost its CR and the tail starts right after it, so the old line ending stays: a
      // free 02 before CR LF becomes 02 OH5RC before the same CR LF. Blanks after the number
      // belong to line and are dropped.
      return bbsSys.substr(0, start) + words[0] + " " + callsign +
             bbsSys.substr(start + line.size());
    }
    start = end + 1;
  }
  return bbsSys;
}

}  // namespace holva::setup
