// What the drill's reports need of an exercise beyond its timeline: the
// steps one by one, with the calls each made, the expectation that failed,
// and every station's mode and code index once the step was done.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "drill/exercise/exercise.h"
#include "drill/network/host_network.h"

namespace holva::drill {

struct StationAtStep {
  std::string mode;  // HAM, RAVA, or what is wrong
  std::string codeIndex;
  bool onAir = true;  // its host is up and its radio link there
  // The users' mail of the step: taken in here and carried on, set aside by
  // HOLVA's hold, given back by its release; and what lies set aside once
  // the step is done.
  int ordinaryCarried = 0, ordinaryHeld = 0, ordinaryReleased = 0, ordinaryHeldNow = 0;
};

struct StepRecord {
  std::string exercise;  // empty for the network as laid out
  int line = 0;
  std::string text;                        // the step's words
  std::size_t firstCall = 0, endCall = 0;  // its calls in the timeline
  std::string failure;                     // the expectation that failed, or the error
  std::map<std::string, StationAtStep> stations;
};

class ExerciseRecord {
 public:
  // The network as laid out, before the first step.
  void Begin(const HostNetwork& network);
  void AfterStep(const HostNetwork& network, const Exercise& exercise, const Step& step,
                 const std::string& failure);
  const std::vector<StepRecord>& steps() const { return steps_; }

 private:
  void Snapshot(const HostNetwork& network, StepRecord& step) const;
  std::vector<StepRecord> steps_;
};

}  // namespace holva::drill
