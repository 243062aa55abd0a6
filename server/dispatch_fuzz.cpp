// Fuzz target: a received message of any bytes, through the dispatch and
// every handler behind it. Whatever arrives from the radio, the settings of
// HOLVA.SYS stay as they were, the mail waiting in the import file is kept,
// every line of the neighbour list that names no neighbour stays as it was
// and in its place (a pending station's line may be renewed with new
// positions, under the same callsign), and no entry's callsign field changes.
//
// An input that begins with a byte below the number of the station's own
// line beginnings is sent with that beginning as its title: a comment's
// first word, a disabled entry, a pending station, an empty title, a
// callsign-only entry, the first six characters of a comment.
#include <cstdlib>
#include <set>
#include <vector>

#include "alarm/neighbour_list.h"
#include "core/dos_text_file.h"
#include "fuzz_station.h"
#include "server/dispatch.h"
#include "server/pending_stations.h"

using namespace holva;

namespace {

const char* const kOwnLineTitles[] = {"#", "#OH2DIS", "#OH2NEW", "", "OH3BBB", "# naap", "OH2BB"};

struct NeighbourList {
  std::vector<std::string> other;   // lines that name no neighbour, in order
  std::set<std::string> callsigns;  // columns 1 to 6 of the entries, blank-filled
  bool fieldsIntact = true;         // every entry has a blank in column 7, or ends before it
};

// HOLVA.SYS's list, read as the program reads it.
NeighbourList ReadNeighbourList() {
  TextReader reader;
  if (!reader.Open("HOLVA.SYS").ok()) std::abort();
  NeighbourList list;
  for (int settings = 0; !reader.AtEnd();) {
    const String255 line = reader.ReadLine();
    if (settings < kSettingLines) {
      if (!IsCommentLine(line)) ++settings;
    } else if (IsNeighbourEntry(line)) {
      std::string callsign = line.Left(6).str();
      callsign.resize(6, ' ');
      list.callsigns.insert(callsign);
      list.fieldsIntact = list.fieldsIntact && (line.size() < 7 || line.At(7) == ' ');
    } else {
      list.other.push_back(line.str());
    }
  }
  reader.Close();
  return list;
}

std::string MessageFile(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size == 0 || data[0] >= std::size(kOwnLineTitles)) return bytes;
  // The header names the title as its writer, as the hosts write a
  // station's own message, so that the input reaches the handlers.
  const std::string title = kOwnLineTitles[data[0]];
  return "SP HOLVA @ OH2RAV < " + title + "\n" + title + "\n" + bytes.substr(1);
}

// A stranger offering again renews its own pending line in place.
bool SameOrRenewed(const std::string& before, const std::string& after) {
  if (before == after) return true;
  const String255 old = String255::FromBytes(before), renewed = String255::FromBytes(after);
  return IsPendingStationLine(old) && IsPendingStationLine(renewed) &&
         old.TextBeforeFirstBlank() == renewed.TextBeforeFirstBlank();
}

void CheckNeighbourList(const NeighbourList& before, const NeighbourList& after) {
  // A stranger's offer may add pending-station lines at the end.
  if (after.other.size() < before.other.size()) std::abort();
  if (!std::equal(before.other.begin(), before.other.end(), after.other.begin(), SameOrRenewed)) {
    std::abort();
  }
  for (const std::string& callsign : after.callsigns) {
    if (!before.callsigns.count(callsign)) std::abort();
  }
  if (!after.fieldsIntact) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::InputStation station;
  fuzzing::WriteFile("recv.msg", MessageFile(data, size));
  // Every input meets the same station: its list is read once.
  static const NeighbourList before = ReadNeighbourList();
  RunContext run = fuzzing::LoadedStation({"recv.msg"});
  fuzzing::RunCatchingEnd([&] { DispatchIncomingMessage(run, "recv.msg"); });
  fuzzing::CheckSettingsKept();
  CheckNeighbourList(before, ReadNeighbourList());
  const std::string mail = fuzzing::ReadFile("MAIL.IN") + fuzzing::ReadFile("MAIL.$$$");
  if (mail.find("waiting mail\r\n") == std::string::npos) std::abort();
  return 0;
}
