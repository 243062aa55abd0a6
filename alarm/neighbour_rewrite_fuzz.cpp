// Fuzz target: any bytes, their first lines as the neighbour list of
// HOLVA.SYS (fuzz_station.h says how many), rewritten by
// command A, which offers every neighbour a new challenge. The settings
// never change, and every comment line of the list is kept.
//
// The challenge offer and the sysop's decision rewrite the same list in
// targets of their own (server/challenge_offer_fuzz.cpp,
// dialogue/pending_decision_fuzz.cpp): an input exercises one rewrite.
#include <cstdlib>
#include <map>

#include "alarm/neighbour_offers.h"
#include "core/dos_text_file.h"
#include "fuzz_station.h"

using namespace holva;

namespace {

// The comment lines after the settings, read as the program reads them.
std::map<std::string, int> CommentLines() {
  TextReader reader;
  if (!reader.Open("HOLVA.SYS").ok()) std::abort();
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::InputStation station;
  const std::string list = fuzzing::ListOf(data, size);
  fuzzing::WriteFile("HOLVA.SYS", fuzzing::SettingLines() + list);
  const std::map<std::string, int> before = CommentLines();
  RunContext run = fuzzing::LoadedStation({"OH2OP", "2"});
  fuzzing::RunCatchingEnd([&] { OfferNewChallengesToAllNeighbours(run); });
  fuzzing::CheckSettingsKept();
  if (CommentLines() != before) std::abort();
  return 0;
}
