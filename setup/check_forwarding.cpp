// The host's routes to the neighbours: every neighbour of HOLVA.SYS needs a
// forward block in the host's forward.sys, or HOLVA's messages to it stay
// in the host's message base.
#include <cctype>

#include "alarm/neighbour_list.h"
#include "platform/case_names.h"
#include "platform/platform.h"
#include "setup/forwarding.h"
#include "setup/host_config.h"
#include "setup/host_texts.h"
#include "setup/station_check.h"

namespace holva::setup {

namespace {

// The host's configuration directory, as the INIT.SRV it starts on names it.
std::string HostConfigDirectory(const StationUnderCheck& station) {
  // An empty result stands for an INIT.SRV that cannot be read as well as for one without a
  // "config" value. CheckForwarding then ends without a finding.
  const std::string& prefix = station.run.settings.initPrefix;
  const std::optional<std::string> init =
      ReadBytes(platform::Files().FoundName(prefix + "INIT.SRV"));
  if (!init) return "";
  std::string directory = ParseHostConfig(*init).Value("config").value_or("");
  // File names are appended directly, so "/bbs" must become "/bbs/" or the path would read
  // "/bbsforward.sys".
  if (!directory.empty() && !platform::EndsWithSeparator(directory)) directory += '/';
  return directory;
}

std::string Upper(std::string text) {
  // toupper is undefined for negative values, which a plain char above 127 can have; hence the
  // cast to unsigned char first.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void CheckForwarding(const StationUnderCheck& station, Findings& findings) {
  const std::string configDirectory = HostConfigDirectory(station);
  if (configDirectory.empty()) return;
  const std::optional<std::set<std::string>> forwarded = HostForwardedStations(configDirectory);
  if (!forwarded) {
    findings.Warning(configDirectory + "forward.sys", 0, texts::kForwardFileUnreadable);
    return;
  }
  const std::vector<NumberedLine> settings = ConfigurationLines(station.config);
  if (settings.size() < static_cast<std::size_t>(kSettingLines)) return;
  for (const NumberedLine& line : station.config) {
    const String255 entry = String255::FromBytes(line.text);
    if (line.number <= settings[kSettingLines - 1].number || !IsNeighbourEntry(entry)) continue;
    const std::string callsign = entry.TextBeforeFirstBlank().str();
    const std::string name = callsign.empty() ? entry.Left(6).str() : callsign;
    if (forwarded->count(Upper(name)) != 0) continue;
    findings.Warning("HOLVA.SYS", line.number, texts::kNoForwardBlock, {name, configDirectory});
  }
}

}  // namespace holva::setup
