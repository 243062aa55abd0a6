// Fuzz target: any bytes, their first lines as the neighbour list of
// HOLVA.SYS (fuzz_station.h says how many), when a
// neighbour's challenge offer arrives: its entry takes the new positions,
// or a stranger's offer leaves a pending station's line. The settings never
// change.
#include "fuzz_station.h"
#include "server/handlers.h"

using namespace holva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::InputStation station;
  const std::string list = fuzzing::ListOf(data, size);
  fuzzing::WriteFile("HOLVA.SYS", fuzzing::SettingLines() + list);
  const RunContext run = fuzzing::LoadedStation({"recv.msg"});
  fuzzing::RunCatchingEnd(
      [&] { HandleChallengeOffer(run, "OH2AAA", "Securite A 1 2 3 4 5 Securite A"); });
  fuzzing::CheckSettingsKept();
  return 0;
}
