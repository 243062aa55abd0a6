// Scripted exercises: operator dialogues, sysop decisions, stations taken
// off the air and brought back, new stations, and expectations checked
// against the stations' files. One step a line:
//   command STATION|*|neighbours:STATION WORD [DECISION] [wrong-login]
//           [wrong-confirmation]   (several stations: their operators at once)
//   decide STATION CALLSIGN OK|NIL
//   offair STATION | onair STATION
//   newstation CALLSIGN NEIGHBOUR...   (the neighbours do not list it yet)
//   expect mode STATION|*|neighbours:STATION HAM|RAVA|DOWN
//   expect codeindex equal
//   expect challenges [STATION STATION]
//   expect held STATION yes|no
//   expect pending STATION CALLSIGN
//   expect notice STATION
// After every step the mail is carried until none is waiting.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "drill/network/host_network.h"

namespace holva::drill {

struct Step {
  std::vector<std::string> words;
  int line = 0;
};

struct Exercise {
  std::string name;
  std::vector<Step> steps;
};

Exercise ParseExercise(const std::string& name, const std::string& text);
// readiness, local, regional, add-neighbours, country, new-station, sample
// (readiness, regional, country), or the name of a file.
Exercise LoadExercise(const std::string& nameOrPath, const NetworkDescription& network);

// Told of every step once it is done, with the expectation that failed
// (or the error that stopped the step), or nothing.
using StepObserver = std::function<void(const Exercise&, const Step&, const std::string& failure)>;

// Runs the steps; returns the expectations that failed, with their lines.
std::vector<std::string> RunExercise(HostNetwork& network, const Exercise& exercise,
                                     std::ostream& transcript, const StepObserver& observer = {});

}  // namespace holva::drill
