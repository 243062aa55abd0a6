// A station's turn in a round: HOLVA's runs as its host starts them, and
// what the host does after each (a restart, taking in the import file).
#include <algorithm>
#include <stdexcept>

#include "drill/network/files.h"
#include "drill/network/host_network.h"
#include "drill/network/mixed_seed.h"
#include "drill/network/ordinary_mail.h"
#include "platform/sim_control.h"

namespace holva::drill {

namespace fs = std::filesystem;

namespace {

constexpr int kSimulatedRestartStatus = platform::sim::kRestartStatus;

}  // namespace

StationTurn::StationTurn(const HostNetwork& network, const std::string& station,
                         std::uint64_t seeds, long start, bool up)
    : holva_(network.holva()),
      timing_(network.timing()),
      station_(station),
      sysop_(network.DescriptionOf(station).sysop),
      directory_(network.DirectoryOf(station)),
      mailroom_(network.mailroom()),
      seeds_(seeds),
      up_(up),
      seconds_(start) {}

ProcessResult StationTurn::Call(const std::vector<std::string>& words, const std::string& what) {
  if (!up_) throw std::runtime_error(station_ + " is down: its host cannot start");
  const long start = seconds_;
  const int heldBefore = HeldOrdinary();
  seconds_ += timing_.runSeconds;
  const std::string clock = DrillClock(start);
  ProcessResult result =
      RunProcess(holva_, words, directory_.string(),
                 {{"HOLVA_SIM_CLOCK", clock},
                  {"HOLVA_SIM_SEED", std::to_string(MixedSeed(seeds_ + ++calls_) >> 1)},
                  {"HOLVA_SIM_NO_SYNC", "1"}});
  StationRun run{start, start, {clock.substr(11), station_, what, result.status, {}, "", {}, {}},
                 {},    {},    {}};
  const int heldAfter = HeldOrdinary();
  run.entry.ordinaryHeld = std::max(0, heldAfter - heldBefore);
  run.entry.ordinaryReleased = std::max(0, heldBefore - heldAfter);
  AfterRun(result, run);
  const Writer writer = result.status == kSimulatedRestartStatus ? Writer::kRestart
                        : what.rfind("server: ", 0) == 0         ? Writer::kServer
                                                                 : Writer::kOperator;
  run.takenIn = TakenIn(timing_, writer, seconds_);
  runs_.push_back(std::move(run));
  return result;
}

void StationTurn::Deliver(const MailBlock& block, bool late, long arrival) {
  if (!up_) {
    waiting_.push_back(block);
    return;
  }
  seconds_ = std::max(seconds_, arrival);
  const fs::path file = mailroom_ / (station_ + "-" + std::to_string(seeds_ % 1000000007ULL) + "-" +
                                     std::to_string(calls_ + 1) + ".msg");
  WriteFileBytes(file, ReceivedMessageFile(block));
  Call({file.string()}, "server: " + MessageTypeName(MessageType(block)) + " from " + block.sender +
                            (late ? ", late" : ""));
  runs_.back().delivered = block;
  fs::remove(file);  // exit 0: the host kills the message
}

void StationTurn::AfterRun(const ProcessResult& result, StationRun& run) {
  NoteDiagnostics(result, run);
  if (result.status == kSimulatedRestartStatus) Restart(run);
  if (fs::exists(directory_ / "MAIL.lck")) {
    run.problems.push_back(station_ + ": HOLVA left the import lock behind after " +
                           run.entry.call);
  }
  if (up_) TakeInImport(run);
}

// HOLVA writes to standard error only when something failed (a fatal stop's
// reason, or a sanitizer's report in a test build), and a run is killed only
// when something went badly wrong: the drill passes either on (the first
// few kilobytes of what the run wrote), so that a failed run explains
// itself instead of showing only its exit status.
void StationTurn::NoteDiagnostics(const ProcessResult& result, StationRun& run) const {
  constexpr std::size_t kShownBytes = 4000;
  if (result.signal == 0 && result.errors.empty()) return;
  std::string problem = station_ + ": " + run.entry.call + ": HOLVA";
  if (result.signal != 0) problem += " was killed by signal " + std::to_string(result.signal);
  if (!result.errors.empty()) {
    std::string errors = result.errors.substr(0, kShownBytes);
    if (errors.back() == '\n') errors.pop_back();
    problem += (result.signal != 0 ? " and wrote" : " wrote") +
               std::string(" to standard error (exit ") + std::to_string(result.status) + "):\n" +
               errors;
  }
  run.problems.push_back(problem);
}

void StationTurn::Restart(StationRun& run) {
  seconds_ += kSecondsBeforeRestart + timing_.restartSeconds;
  const std::string directory = ActiveMessageDirectory(directory_);
  up_ = !directory.empty();
  run.entry.note =
      directory.empty() ? "restart: DOWN, INIT.SRV is missing" : "restart: host up on " + directory;
  if (directory.empty()) run.problems.push_back(station_ + " is down: INIT.SRV is missing");
}

// The host reads the import file under the name its configuration gives,
// as HOLVA's configuration gives it too. HOLVA's own messages are taken in
// now and dated when the host's period takes them; the users' mail waits
// in the file for the period after the step, where a hold can still set it
// aside.
void StationTurn::TakeInImport(StationRun& run) {
  const fs::path import = directory_ / "MAIL.IN";
  std::error_code absent;
  if (!fs::exists(import, absent)) return;
  std::string notYet;
  for (MailBlock& block : ParseImportFile(ReadBytes(import))) {
    if (IsOrdinary(block))
      notYet += BlockText(block);
    else
      run.taken.push_back(std::move(block));
  }
  if (notYet.empty())
    fs::remove(import);
  else
    WriteBytes(import, notYet);
}

// The users' messages in the file that HOLVA's hold set aside.
int StationTurn::HeldOrdinary() const {
  const fs::path held = directory_ / "MAIL.$$$";
  std::error_code absent;
  return fs::exists(held, absent) ? CountOrdinary(ReadBytes(held)) : 0;
}

}  // namespace holva::drill
