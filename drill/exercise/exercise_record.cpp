#include "drill/exercise/exercise_record.h"

#include "drill/analysis/inspect.h"
#include "drill/network/mail.h"

namespace holva::drill {

void ExerciseRecord::Snapshot(const HostNetwork& network, StepRecord& step) const {
  for (const auto& [callsign, state] : InspectAllStations(network)) {
    step.stations[callsign] = {state.mode, state.codeIndex, network.IsOnAir(callsign)};
  }
}

void ExerciseRecord::Begin(const HostNetwork& network) {
  StepRecord step;
  step.text = "the network as laid out";
  step.endCall = network.timeline().size();  // what was left out, if anything
  Snapshot(network, step);
  steps_.push_back(std::move(step));
}

void ExerciseRecord::AfterStep(const HostNetwork& network, const Exercise& exercise,
                               const Step& done, const std::string& failure) {
  StepRecord step;
  step.exercise = exercise.name;
  step.line = done.line;
  step.text = Joined(done.words, " ");
  step.firstCall = steps_.empty() ? 0 : steps_.back().endCall;
  step.endCall = network.timeline().size();
  step.failure = failure;
  Snapshot(network, step);
  steps_.push_back(std::move(step));
}

}  // namespace holva::drill
