/*
 * Keeps one entry for the start and one for each finished step, joining the state read from the
 * stations with mail counts added up from the timeline. Each entry's calls begin where those of
 * the entry before ended.
 */
#include "drill/exercise/exercise_record.h"

#include "drill/analysis/inspect.h"
#include "drill/network/mail.h"

namespace holva::drill {

void ExerciseRecord::Snapshot(const HostNetwork& network, StepRecord& step) const {
  for (const auto& [callsign, state] : InspectAllStations(network)) {
    StationAtStep& at = step.stations[callsign];
    at.mode = state.mode;
    at.codeIndex = state.codeIndex;
    at.onAir = network.IsOnAir(callsign);
    at.ordinaryHeldNow = state.heldOrdinary;
  }
  // The range is half open and must be set before Snapshot is called: 12 to 15 adds up calls 12,
  // 13 and 14.
  for (std::size_t i = step.firstCall; i < step.endCall; ++i) {
    const TimelineEntry& entry = network.timeline()[i];
    const auto at = step.stations.find(entry.station);
    if (at == step.stations.end()) continue;
    at->second.ordinaryCarried += entry.ordinaryCarried;
    at->second.ordinaryHeld += entry.ordinaryHeld;
    at->second.ordinaryReleased += entry.ordinaryReleased;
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
  // Starting at the previous end also takes in calls made between two steps.
  step.firstCall = steps_.empty() ? 0 : steps_.back().endCall;
  step.endCall = network.timeline().size();
  step.failure = failure;
  Snapshot(network, step);
  steps_.push_back(std::move(step));
}

}  // namespace holva::drill
