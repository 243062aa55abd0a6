// Fuzz target: any bytes as the neighbour list of HOLVA.SYS, rewritten by
// command A, by a challenge offer and by the sysop's decision. The settings
// never change, and command A keeps every comment line of the list.
#include <cstdlib>
#include <map>

#include "alarm/neighbour_offers.h"
#include "core/dos_text_file.h"
#include "dialogue/neighbour_decision.h"
#include "fuzz_station.h"
#include "server/handlers.h"

using namespace holva;

namespace {

std::map<std::string, int> CommentLines(const std::string& file) {
  fuzzing::WriteFile("LIST.TXT", file);
  TextReader reader;
  if (reader.Open("LIST.TXT") != 0) std::abort();
  std::map<std::string, int> comments;
  int settings = 0;
  while (!reader.AtEnd()) {
    const String255 line = reader.ReadLine();
    if (!line.StartsWith('#')) ++settings;
    if (line.StartsWith('#') && settings >= 7) ++comments[line.str()];
  }
  reader.Close();
  return comments;
}

void CheckSettings() {
  const std::string settings = fuzzing::SettingLines();
  if (fuzzing::ReadFile("HOLVA.SYS").compare(0, settings.size(), settings) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string list(reinterpret_cast<const char*>(data), size);
  const fuzzing::InputStation station;
  fuzzing::WriteFile("HOLVA.SYS", fuzzing::SettingLines() + list);
  const std::map<std::string, int> before = CommentLines(fuzzing::ReadFile("HOLVA.SYS"));
  RunContext run = fuzzing::LoadedStation({"OH2OP", "2"});
  fuzzing::RunCatchingEnd([&] { OfferNewChallengesToAllNeighbours(run); });
  CheckSettings();
  if (CommentLines(fuzzing::ReadFile("HOLVA.SYS")) != before) std::abort();
  fuzzing::RunCatchingEnd(
      [&] { HandleChallengeOffer(run, "OH2AAA", "Securite A 1 2 3 4 5 Securite A"); });
  CheckSettings();
  fuzzing::RunCatchingEnd([&] { DecideOnPendingStation(run, "OH2NEW", size % 2 == 0); });
  CheckSettings();
  return 0;
}
