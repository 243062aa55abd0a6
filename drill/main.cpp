// holva-drill: rehearses a rescue network on one machine. It lays out a
// directory per station, stands in for every station's host BBS, runs the
// exercises and checks what they must leave behind.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <iomanip>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "core/cp437.h"
#include "drill/capacity.h"
#include "drill/exercise.h"
#include "drill/files.h"
#include "drill/host_network.h"
#include "drill/interrupt.h"
#include "drill/real_station.h"
#include "drill/report.h"

namespace fs = std::filesystem;
using namespace holva::drill;

namespace {

constexpr int kExpectationsFailed = 1;
constexpr int kUsage = 2;

struct Options {
  std::string holva;
  std::string work;
  std::uint64_t seed = 1;
  bool quiet = false;
  bool transcript = false;
  bool stats = false;
  bool reorder = false;
  int jobs = 0;         // 0: one per core
  std::string station;  // a real station's directory, rehearsed in a sandbox
  std::string network;
  std::vector<std::string> exercises;
};

const char* kUsageText =
    "usage: holva-drill [--holva PATH] [--work DIR] [--seed N] [-j N] [--quiet]\n"
    "                   [--transcript] [--stats] [--reorder] NETWORK [EXERCISE...]\n"
    "       holva-drill [options] --station DIR [EXERCISE...]\n"
    "  NETWORK        sample, ring:N, line:N, star:N, grid:WxH, mesh:N:DEGREE, or a file\n"
    "  EXERCISE       readiness, local, regional, add-neighbours, country, new-station,\n"
    "                 sample, or a file (default: readiness; sample for the sample\n"
    "                 network and --station)\n"
    "  -j N           run the calls of up to N stations at once (default: one per\n"
    "                 core); the report is the same for every N\n"
    "  --stats        then the wall time and the processor time of the drill itself\n"
    "                 and of the HOLVA runs\n"
    "  --reorder      links that reorder mail, as real hosts now and then do: a\n"
    "                 message picked by the seeded draw (one in two) is handed over\n"
    "                 after the mail that came over its link in the next round\n"
    "  --station DIR  a dry run of the real station in DIR: its callsign, sysop,\n"
    "                 neighbour list and password file, among simulated neighbours in\n"
    "                 a sandbox; DIR is only read\n";

std::string SiblingHolvaSim() {
  return (fs::canonical("/proc/self/exe").parent_path() / "holva-sim").string();
}

int Jobs(const std::string& text) {
  std::size_t used = 0;
  const int jobs = std::stoi(text, &used);
  if (used != text.size() || jobs < 1) throw std::runtime_error("-j needs a number of at least 1");
  return jobs;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--holva")
      options.holva = value();
    else if (arg == "--work")
      options.work = value();
    else if (arg == "--seed")
      options.seed = std::stoull(value());
    else if (arg == "-j" || arg == "--jobs")
      options.jobs = Jobs(value());
    else if (arg == "--stats")
      options.stats = true;
    else if (arg == "--reorder")
      options.reorder = true;
    else if (arg == "--quiet")
      options.quiet = true;
    else if (arg == "--transcript")
      options.transcript = true;
    else if (arg == "--station")
      options.station = value();
    else if (options.network.empty())
      options.network = arg;
    else
      options.exercises.push_back(arg);
  }
  if (!options.station.empty() && !options.network.empty()) {
    options.exercises.insert(options.exercises.begin(), options.network);
    options.network.clear();
  }
  if (options.network.empty() && options.station.empty())
    throw std::runtime_error("no network given");
  const bool sample = options.network == "sample" || !options.station.empty();
  if (sample && options.exercises.empty()) options.exercises = {"sample"};
  if (options.exercises.empty()) options.exercises = {"readiness"};
  if (options.holva.empty()) options.holva = SiblingHolvaSim();
  return options;
}

// The work directory, and whether the drill made it (and so removes it
// when it ends, however it ends).
struct Work {
  fs::path path;
  bool made = false;
};

Work WorkDirectory(const Options& options) {
  if (!options.work.empty()) {
    const bool existed = fs::exists(options.work);
    fs::create_directories(options.work);
    return {fs::absolute(options.work), !existed};
  }
  std::string pattern = (ScratchDirectory() / "holva-drill-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
  return {pattern, true};
}

int RunDrill(const Options& options, std::chrono::steady_clock::time_point start,
             NetworkDescription description, const std::optional<RealStation>& real,
             const Work& made);

// A network too large for this machine is refused before anything is
// made: a grid of 10^10 stations would fill the disk and the memory.
void RefuseWhatDoesNotFit(const Options& options) {
  if (!options.station.empty()) return;  // a real station's network is small
  const double stations = StationsOf(options.network);
  const fs::path where = options.work.empty() ? ScratchDirectory() : fs::path(options.work);
  const std::optional<std::string> refusal =
      TooLargeFor(stations, FreeDiskBytes(where), AvailableMemoryBytes());
  if (refusal) throw std::runtime_error(*refusal);
}

double Seconds(const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; }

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
  out << std::fixed << std::setprecision(2) << "wall " << wall << " s with " << network.jobs()
      << " jobs, " << (network.runs() ? 1000 * wall / network.runs() : 0) << " ms a run; processor "
      << own << " s in the drill, " << runs << " s in HOLVA runs (the drill's share "
      << std::setprecision(1) << (own + runs > 0 ? 100 * own / (own + runs) : 0) << " %)\n";
}

int Drill(const Options& options) {
  const auto start = std::chrono::steady_clock::now();
  RefuseWhatDoesNotFit(options);
  std::optional<RealStation> real;
  if (!options.station.empty()) real = ReadRealStation(options.station);
  NetworkDescription description =
      real ? real->network : LoadNetwork(options.network, options.seed);
  const Work made = WorkDirectory(options);
  if (made.made) RemoveOnInterrupt(made.path);
  try {
    return RunDrill(options, start, std::move(description), real, made);
  } catch (...) {
    if (made.made) fs::remove_all(made.path);
    throw;
  }
}

int RunDrill(const Options& options, std::chrono::steady_clock::time_point start,
             NetworkDescription description, const std::optional<RealStation>& real,
             const Work& made) {
  const fs::path& work = made.path;
  HostNetwork network(std::move(description), work, options.holva, options.seed);
  RemoveOnInterrupt(network.mailroom());
  if (real) network.UseSecrets(real->secrets, real->codeIndex);
  if (options.jobs > 0) network.SetJobs(options.jobs);
  network.SetReorder(options.reorder);
  network.LayOut();
  std::ostringstream transcript;
  std::vector<std::string> failures;
  for (const std::string& name : options.exercises) {
    const std::vector<std::string> more =
        RunExercise(network, LoadExercise(name, network.network()), transcript);
    failures.insert(failures.end(), more.begin(), more.end());
  }
  failures.insert(failures.end(), network.problems().begin(), network.problems().end());
  if (!options.quiet) PrintTimeline(network, std::cout);
  if (options.transcript) std::cout << holva::Cp437ToUtf8(transcript.str());
  PrintSysopMail(network, std::cout);
  PrintStationTable(network, std::cout);
  std::cout << network.network().stations.size() << " stations, " << network.runs()
            << " HOLVA runs, " << network.messages() << " messages\n";
  if (options.work.empty()) fs::remove_all(work);
  KeepOnInterrupt(network.mailroom());  // the network removes it as it ends
  for (const std::string& failure : failures) std::cout << "FAILED: " << failure << "\n";
  if (options.stats) PrintStats(network, start, std::cout);
  std::cout << (failures.empty() ? "drill passed\n" : "drill failed\n");
  return failures.empty() ? 0 : kExpectationsFailed;
}

}  // namespace

int main(int argc, char** argv) {
  WatchForInterrupts();
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help") {
      std::cout << kUsageText;
      return 0;
    }
  }
  try {
    const int status = Drill(ParseOptions(argc, argv));
    AwaitEndIfInterrupted();
    return status;
  } catch (const std::exception& error) {
    AwaitEndIfInterrupted();
    std::cerr << "holva-drill: " << error.what() << "\n" << kUsageText;
    return kUsage;
  }
}
