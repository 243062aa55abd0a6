// A station for fuzz targets, in the simulated platform's files in memory:
// its files put back before every input, so that each input meets the same
// station.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/run.h"

namespace holva::fuzzing {

// The station of one input: the same files, clock and seed for every
// input. The first one lays the station out in memory (the process's files
// move there); every input leaves it as it found it, in place, so that what
// an input allocated is freed by its end: libFuzzer looks for a leak after
// every input whose allocations and frees differ in number, and a search
// costs more than the input.
class InputStation {
 public:
  InputStation();
  ~InputStation();
  InputStation(const InputStation&) = delete;
  InputStation& operator=(const InputStation&) = delete;
};
// A run of the station with these words, its files loaded. The settings
// and the password file are the same for every input, so the first input
// of each list of words loads them; every run is a copy of its own, with no
// event log open and no lock given up.
RunContext LoadedStation(const std::vector<std::string>& words);
// Runs a step; an end of the run (a fatal stop, a restart) is an outcome,
// not a failure.
void RunCatchingEnd(const std::function<void()>& step);
std::string ReadFile(const std::string& name);
void WriteFile(const std::string& name, const std::string& bytes);

// The neighbour list an input stands for: its first kListLines lines (CR,
// LF and CR LF each end one), the rest of the input left out. Every line of
// a list goes through the same steps, and each entry costs a rewrite, a
// message and a record: a longer list only repeats what a short one tries,
// and makes every input several times dearer.
inline constexpr int kListLines = 3;
std::string ListOf(const std::uint8_t* data, std::size_t size);

// The seven settings of the fuzzed station, as its HOLVA.SYS begins.
const std::string& SettingLines();
// Stops the process (a finding) unless HOLVA.SYS still begins with them.
void CheckSettingsKept();
// Its neighbour list: entries, comments, a disabled entry, a pending
// station, an empty and a blank-led line.
std::string NeighbourLines();

}  // namespace holva::fuzzing
