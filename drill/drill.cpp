/*
 * Carries one drill from the options to the exit status. Drill refuses a network that does not
 * fit, obtains the description, makes the work directory and hands both to RunDrill, which lays
 * out the stations, applies the outages, runs the exercises and reports. NetworkToRehearse fills
 * `real` or `reported` only when the network came from there, and later steps ask those optionals
 * what applies. Failed expectations travel as lines of text and decide the status at the end,
 * while errors that stop the drill travel as exceptions.
 */
#include "drill/drill.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "core/cp437.h"
#include "drill/analysis/capacity.h"
#include "drill/analysis/real_station.h"
#include "drill/analysis/reported_network.h"
#include "drill/analysis/weak_points.h"
#include "drill/exercise/exercise.h"
#include "drill/exercise/exercise_record.h"
#include "drill/network/files.h"
#include "drill/network/host_network.h"
#include "drill/network/interrupt.h"
#include "drill/network/mail.h"
#include "drill/report/html_report.h"
#include "drill/report/json_report.h"
#include "drill/report/text_report.h"

namespace holva::drill {

namespace fs = std::filesystem;

namespace {

// The status of a drill that ran to its end with at least one failure; a drill that is stopped
// throws instead of returning a status.
constexpr int kExpectationsFailed = 1;

// The work directory, and whether the drill made it (and so removes it
// when it ends, however it ends).
struct Work {
  fs::path path;
  bool made = false;
};

Work WorkDirectory(const Options& options) {
  if (!options.work.empty()) {
    // Asked before create_directories, because afterwards the directory would exist in either case
    // and `made` could not tell a new one from the user's own.
    const bool existed = fs::exists(options.work);
    fs::create_directories(options.work);
    return {fs::absolute(options.work), !existed};
  }
  std::string pattern = (ScratchDirectory() / "holva-drill-XXXXXX").string();
  // mkdtemp replaces the six X's in place with a unique ending, so it needs the string's own
  // writable buffer and `pattern` then holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
  return {pattern, true};
}

// A network too large for this machine is refused before anything is
// made: a grid of 10^10 stations would fill the disk and the memory.
void RefuseWhatDoesNotFit(const Options& options) {
  // A real network is as small as the stations given.
  if (!options.station.empty() || !options.stations.empty() || !options.reports.empty()) return;
  // A double, since a count such as 10^10 does not fit in a 32-bit integer.
  const double stations = StationsOf(options.network);
  const fs::path where = options.work.empty() ? ScratchDirectory() : fs::path(options.work);
  const std::optional<std::string> refusal =
      TooLargeFor(stations, FreeDiskBytes(where), AvailableMemoryBytes());
  if (refusal) throw std::runtime_error(*refusal);
}

double Seconds(const timeval& time) {
  // Two seconds and 500000 microseconds give 2.5.
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// User and system time together; `who` is RUSAGE_SELF or RUSAGE_CHILDREN, and the latter counts
// only child processes that have ended and been waited for.
double ProcessorSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// Wall time, and how the processor time divides between the drill and
// the HOLVA processes it ran.
void PrintStats(const HostNetwork& network, std::chrono::steady_clock::time_point start,
                std::ostream& out) {
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double own = ProcessorSeconds(RUSAGE_SELF);
  const double runs = ProcessorSeconds(RUSAGE_CHILDREN);
  // The time a run is wall time over all runs, so parallel jobs lower it: 12 s with 400 runs
  // prints 30.00 ms. With 1 s in the drill and 3 s in the runs the share is 25.0 %. Both divisions
  // print 0 when there is nothing to divide by.
  out << std::fixed << std::setprecision(2) << "wall " << wall << " s with " << network.jobs()
      << " jobs, " << (network.runs() ? 1000 * wall / static_cast<double>(network.runs()) : 0)
      << " ms a run; processor " << own << " s in the drill, " << runs
      << " s in HOLVA runs (the drill's share " << std::setprecision(1)
      << (own + runs > 0 ? 100 * own / (own + runs) : 0) << " %)\n";
}

// The station directories that --stations names: each a directory, or a
// file listing them one a line ("#" comments), relative to the file.
std::vector<fs::path> StationDirectories(const std::vector<std::string>& named) {
  std::vector<fs::path> directories;
  for (const std::string& name : named) {
    if (fs::is_directory(name)) {
      directories.push_back(name);
      continue;
    }
    if (!fs::is_regular_file(name)) throw std::runtime_error("--stations: no " + name);
    for (std::string line : SplitLines(ReadBytes(name))) {
      // Without a '#', find gives npos and substr keeps the whole line. "north  # hill" becomes
      // "north" once the spaces at its end are gone.
      line = line.substr(0, line.find('#'));
      while (!line.empty() && line.back() == ' ') line.pop_back();
      // A line "north" in nets/all.txt gives nets/north; an absolute path replaces the parent, as
      // the path operator does.
      if (!line.empty()) directories.push_back(fs::path(name).parent_path() / line);
    }
  }
  return directories;
}

// The first source given wins: reports, one station, several stations, and last the made-up
// network. The description is returned as a copy, so `real` and `reported` stay whole for the
// secrets and the printed reports after RunDrill has moved the copy away.
NetworkDescription NetworkToRehearse(const Options& options, std::optional<RealStation>& real,
                                     std::optional<ReportedNetwork>& reported) {
  if (!options.reports.empty()) {
    reported = NetworkFromReports(ReadReports(options.reports), ReadBytes(options.passwords),
                                  options.passwords, LocalNowSecond());
    return reported->network;
  }
  if (!options.station.empty()) {
    real = ReadRealStation(options.station);
    return real->network;
  }
  if (!options.stations.empty()) return ReadRealNetwork(StationDirectories(options.stations));
  return LoadNetwork(options.network, options.seed);
}

// A station that --without STATION:N brings back after the Nth step.
struct Return {
  std::string station;
  // Counted from 1 through all the exercises of the drill together, not anew in each.
  std::uint64_t afterStep;
};

// --without's stations and links: "A-B" is a link unless it is itself a
// station's name; "A:N" a station out until the Nth step is done.
std::vector<Return> LeaveOut(HostNetwork& network, const std::vector<std::string>& without) {
  std::vector<Return> returns;
  for (const std::string& what : without) {
    // A colon is looked for first, then a station with the whole name, and only then is the text
    // cut at its first dash. "A:3" takes A out until step 3 is done, and "A-B" cuts a link unless
    // a station is called A-B.
    const std::size_t dash = what.find('-'), colon = what.find(':');
    if (colon != std::string::npos) {
      returns.push_back(
          {what.substr(0, colon),
           WholeNumber("--without " + what.substr(0, colon) + ":", what.substr(colon + 1), 1)});
      network.TakeOut(returns.back().station);
    } else if (network.network().Find(what) || dash == std::string::npos) {
      network.TakeOut(what);
    } else {
      network.CutLink(what.substr(0, dash), what.substr(dash + 1));
    }
  }
  return returns;
}

std::string NetworkName(const Options& options) {
  if (!options.station.empty()) return "the station in " + options.station;
  if (!options.stations.empty()) return "the stations of " + Joined(options.stations, " ");
  if (!options.reports.empty()) return "the reports in " + Joined(options.reports, " ");
  return options.network;
}

// The JSON report is made once; the page carries the same text.
void WriteReports(const Options& options, const ReportInput& input) {
  std::ostringstream json;
  WriteJsonReport(input, json);
  const auto write = [](const std::string& path, const auto& writeTo) {
    // An empty path means that this report was not asked for.
    if (path.empty()) return;
    std::ofstream out(path, std::ios::binary);
    writeTo(out);
    // Flushing here brings a full disk to light while it can still be thrown; a file that could
    // not be opened fails the same test.
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
  };
  write(options.json, [&](std::ostream& out) { out << json.str(); });
  write(options.html, [&](std::ostream& out) { WriteHtmlReport(json.str(), out); });
}

// The exercises in order, each step told to the record when there is one;
// the failed expectations, then the problems of the runs.
std::vector<std::string> RunExercises(const Options& options, HostNetwork& network,
                                      const std::vector<Return>& returns, ExerciseRecord* record,
                                      std::ostream& transcript) {
  if (record) record->Begin(network);
  std::uint64_t steps = 0;
  // RunExercise calls this after each step, failed steps included, so a failed step counts towards
  // --without's N too.
  const StepObserver observer = [&](const Exercise& exercise, const Step& step,
                                    const std::string& failure) {
    // Recorded before the returning stations come back, so the snapshot shows them still out, and
    // calls made by their return fall in the range of the next step.
    if (record) record->AfterStep(network, exercise, step, failure);
    ++steps;
    for (const Return& back : returns) {
      if (back.afterStep != steps) continue;
      network.BringBack(back.station);
      network.DeliverUntilQuiet();
    }
  };
  std::vector<std::string> failures;
  for (const std::string& name : options.exercises) {
    // Loaded just before it runs, from the network as the earlier exercises left it.
    const std::vector<std::string> more =
        RunExercise(network, LoadExercise(name, network.network()), transcript, observer);
    failures.insert(failures.end(), more.begin(), more.end());
  }
  failures.insert(failures.end(), network.problems().begin(), network.problems().end());
  if (network.ordinaryMail() > 0) {
    const std::vector<std::string> mail = OrdinaryMailFailures(CountOrdinaryMail(network));
    failures.insert(failures.end(), mail.begin(), mail.end());
  }
  return failures;
}

void PrintReport(const Options& options, const HostNetwork& network, const ExerciseRecord& record,
                 const std::string& transcript, std::ostream& out) {
  // --quiet drops only the timeline; the tables and the closing counts are printed regardless.
  if (!options.quiet) PrintTimeline(network, out);
  if (options.transcript) out << holva::Cp437ToUtf8(transcript);
  PrintSysopMail(network, out);
  PrintStationTable(network, out);
  if (network.ordinaryMail() > 0) PrintOrdinaryMail(network, record, out);
  out << network.network().stations.size() << " stations, " << network.runs() << " HOLVA runs, "
      << network.messages() << " messages\n";
}

// Runs the drill in a work directory that exists already. An exception leaves through here without
// cleanup of that directory, which Drill's handler does.
int RunDrill(const Options& options, std::chrono::steady_clock::time_point start,
             NetworkDescription description, const std::optional<RealStation>& real,
             const std::optional<ReportedNetwork>& reported, const Work& made, std::ostream& out) {
  const fs::path& work = made.path;
  std::optional<WeakPoints> weak;
  // Must come before the description is moved into the network on the next line.
  if (!options.stations.empty() || reported) weak = FindWeakPoints(description);
  HostNetwork network(std::move(description), work, options.holva, options.seed);
  RemoveOnInterrupt(network.mailroom());
  // Secrets and settings are all handed over before LayOut; the outages follow it, as they act on
  // a network that stands.
  if (real) network.UseSecrets(real->secrets, real->codeIndex);
  if (options.jobs > 0) network.SetJobs(options.jobs);
  network.SetReorder(options.reorder);
  network.SetTiming(options.timing);
  network.SetOrdinaryMail(options.ordinary);
  network.LayOut();
  const std::vector<Return> returns = LeaveOut(network, options.without);
  const bool reports = !options.html.empty() || !options.json.empty();
  ExerciseRecord record;
  std::ostringstream transcript;
  // Without a record no step is followed by an inspection of every station. PrintReport reads the
  // record only for ordinary mail, so it may stay empty otherwise.
  std::vector<std::string> failures = RunExercises(
      options, network, returns, reports || options.ordinary > 0 ? &record : nullptr, transcript);
  if (reported) PrintReports(*reported, out);
  if (weak) PrintWeakPoints(*weak, out);
  PrintReport(options, network, record, transcript.str(), out);
  if (reports) {
    // The pointers refer to locals of this function, and are null where the drill has no such
    // analysis.
    WriteReports(options, {NetworkName(options), options.exercises, &network, &record, failures,
                           weak ? &*weak : nullptr, reported ? &*reported : nullptr});
  }
  // A directory named by the user is kept after a drill that reaches its end, even when the drill
  // created it.
  if (options.work.empty()) fs::remove_all(work);
  KeepOnInterrupt(network.mailroom());  // the network removes it as it ends
  for (const std::string& failure : failures) out << "FAILED: " << failure << "\n";
  if (options.stats) PrintStats(network, start, out);
  out << (failures.empty() ? "drill passed\n" : "drill failed\n");
  return failures.empty() ? 0 : kExpectationsFailed;
}

}  // namespace

int Drill(const Options& options, std::ostream& out) {
  // Taken first, so the wall time includes reading the network.
  const auto start = std::chrono::steady_clock::now();
  RefuseWhatDoesNotFit(options);
  std::optional<RealStation> real;
  std::optional<ReportedNetwork> reported;
  if (!options.passwords.empty() && !fs::is_regular_file(options.passwords))
    throw std::runtime_error("--passwords: no file " + options.passwords);
  // Read before the work directory is made, so input that cannot be read leaves no directory
  // behind.
  NetworkDescription description = NetworkToRehearse(options, real, reported);
  const Work made = WorkDirectory(options);
  if (made.made) RemoveOnInterrupt(made.path);
  try {
    return RunDrill(options, start, std::move(description), real, reported, made, out);
  } catch (...) {
    // RunDrill's network is already destroyed here, as unwinding ends it before the handler runs.
    // A directory that existed before the drill is left alone.
    if (made.made) fs::remove_all(made.path);
    throw;
  }
}

}  // namespace holva::drill
