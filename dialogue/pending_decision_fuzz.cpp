// Fuzz target: any bytes, their first lines as the neighbour list of
// HOLVA.SYS (fuzz_station.h says how many), when the sysop
// takes a pending station in as a neighbour (an input of even length) or
// turns it away (odd). The settings never change.
#include "dialogue/neighbour_decision.h"
#include "fuzz_station.h"

using namespace holva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::InputStation station;
  const std::string list = fuzzing::ListOf(data, size);
  fuzzing::WriteFile("HOLVA.SYS", fuzzing::SettingLines() + list);
  const RunContext run = fuzzing::LoadedStation({"OH2OP", "2"});
  fuzzing::RunCatchingEnd([&] { DecideOnPendingStation(run, "OH2NEW", size % 2 == 0); });
  fuzzing::CheckSettingsKept();
  return 0;
}
