// A station directory for fuzz targets: made once per process, its files
// put back before every input, so that each input meets the same station.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/run.h"

namespace holva::fuzzing {

// Changes into a fresh station directory (once) and restores its files.
void ResetStation();
// A run of the station with these words, its files loaded.
RunContext LoadedStation(const std::vector<std::string>& words);
// Runs a step; an end of the run (a fatal stop, a restart) is an outcome,
// not a failure.
void RunCatchingEnd(const std::function<void()>& step);
std::string ReadFile(const std::string& name);
void WriteFile(const std::string& name, const std::string& bytes);

// The seven settings of the fuzzed station, as its HOLVA.SYS begins.
std::string SettingLines();
// Its neighbour list: entries, comments, a disabled entry, a pending
// station, an empty and a blank-led line.
std::string NeighbourLines();

}  // namespace holva::fuzzing
