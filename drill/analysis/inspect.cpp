#include "drill/analysis/inspect.h"

#include <fstream>
#include <sstream>

#include "drill/analysis/real_station.h"
#include "drill/network/files.h"
#include "drill/network/mail.h"
#include "drill/network/ordinary_mail.h"
#include "drill/network/parallel.h"

namespace holva::drill {

namespace fs = std::filesystem;

namespace {

std::string Columns(const std::string& line, std::size_t from, std::size_t to) {
  return from <= line.size() ? line.substr(from - 1, to - from + 1) : "";
}

std::string ModeOf(const StationState& state) {
  if (!state.up) return "DOWN";
  if (state.modeWord == "HAM" && state.messageDirectory == "normal/") return "HAM";
  if (state.modeWord == "RAVA" && state.messageDirectory == "rescue/") return "RAVA";
  return "?" + (state.modeWord.empty() ? std::string("-") : state.modeWord) + "/" +
         (state.messageDirectory.empty() ? std::string("-") : state.messageDirectory);
}

void ReadNeighbourList(const fs::path& config, StationState& state) {
  const std::vector<std::string> lines = SplitLines(ReadBytes(config));
  int settings = 0;
  for (const std::string& line : lines) {
    if (settings < 7) {
      if (line.empty() || line[0] != '#') ++settings;
      continue;
    }
    if (line.rfind('#', 0) == 0 && line.find("UUSI ASEMA") != std::string::npos) {
      state.pending.push_back(line.substr(1, line.find(' ') - 1));
    } else {
      AddEntry(line, state.entries);
    }
  }
}

}  // namespace

void AddEntry(const std::string& line, std::map<std::string, NeighbourEntry>& entries) {
  if (line.empty() || line[0] == '#' || line[0] == ' ') return;
  entries[WithoutSurroundingBlanks(line.substr(0, 6))] = {
      WithoutSurroundingBlanks(Columns(line, 8, 21)),
      WithoutSurroundingBlanks(Columns(line, 23, 36))};
}

StationState InspectStation(const HostNetwork& network, const std::string& station) {
  const fs::path directory = network.DirectoryOf(station);
  StationState state;
  state.up = network.IsUp(station);
  const std::vector<std::string> mode = SplitLines(ReadBytes(directory / "HOLVA.MOD"));
  state.modeWord = mode.empty() ? "" : mode.front();
  state.messageDirectory = ActiveMessageDirectory(directory);
  state.mode = ModeOf(state);
  // Read as HOLVA reads it, comments left out: a real station's file is
  // laid out as it stands, and its ninth line may be a secret.
  state.codeIndex = ShownCodeIndex(ConfigurationLines(ReadBytes(directory / kPasswordFile)));
  state.heldMail = fs::exists(directory / "MAIL.$$$");
  if (state.heldMail) state.heldOrdinary = CountOrdinary(ReadBytes(directory / "MAIL.$$$"));
  state.waitingOrdinary = CountOrdinary(ReadBytes(directory / "MAIL.IN"));
  ReadNeighbourList(directory / "HOLVA.SYS", state);
  std::istringstream mailbox(ReadBytes(directory / kSysopMailbox));
  for (std::string line; std::getline(mailbox, line);)
    state.sysopNotices += line.rfind("From ", 0) == 0;
  return state;
}

NetworkStates InspectStations(const HostNetwork& network,
                              const std::vector<std::string>& stations) {
  std::vector<StationState> states(stations.size());
  ForEachInParallel(stations.size(), network.jobs(),
                    [&](std::size_t i) { states[i] = InspectStation(network, stations[i]); });
  NetworkStates byStation;
  for (std::size_t i = 0; i < stations.size(); ++i) byStation[stations[i]] = std::move(states[i]);
  return byStation;
}

NetworkStates InspectAllStations(const HostNetwork& network) {
  std::vector<std::string> stations;
  for (const StationDescription& station : network.network().stations)
    stations.push_back(station.callsign);
  return InspectStations(network, stations);
}

bool ChallengesInStep(const StationState& a, const std::string& aCall, const StationState& b,
                      const std::string& bCall) {
  const auto ab = a.entries.find(bCall);
  const auto ba = b.entries.find(aCall);
  if (ab == a.entries.end() || ba == b.entries.end()) return false;
  return !ab->second.received.empty() && ab->second.received == ba->second.sent &&
         !ba->second.received.empty() && ba->second.received == ab->second.sent;
}

}  // namespace holva::drill
