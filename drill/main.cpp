// holva-drill: rehearses a rescue network on one machine. It lays out a
// directory per station, stands in for every station's host BBS, runs the
// exercises and checks what they must leave behind.
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <iomanip>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "core/cp437.h"
#include "core/terminal_text.h"
#include "core/version.h"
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
  int jobs = 0;                       // 0: one per core
  int ordinary = 0;                   // users' messages a station at each operator's step
  HostTiming timing;                  // how long the hosts take
  std::string station;                // a real station's directory, rehearsed in a sandbox
  std::vector<std::string> stations;  // real stations' directories, the network rehearsed
  std::vector<std::string> reports;   // files and directories of the stations' readiness reports
  std::string passwords;              // the coordinator's copy of the password file
  std::vector<std::string> without;   // stations out and links cut
  std::string html, json;             // the reports beside the text
  std::string network;
  std::vector<std::string> exercises;
};

const char* kUsageText =
    "usage: holva-drill [--holva PATH] [--work DIR] [--seed N] [-j N] [--quiet]\n"
    "                   [--transcript] [--stats] [--reorder] [--html FILE] [--json FILE]\n"
    "                   [--forward-period S] [--forward-after S] [--host-restart S]\n"
    "                   [--ordinary N]\n"
    "                   [--without STATION[:N]|A-B]... NETWORK [EXERCISE...]\n"
    "       holva-drill [options] --station DIR [EXERCISE...]\n"
    "       holva-drill [options] --stations DIR|LIST... [EXERCISE...]\n"
    "       holva-drill [options] --reports FILE|DIR... --passwords FILE [EXERCISE...]\n"
    "       holva-drill --help | --version\n"
    "  NETWORK        sample, ring:N, line:N, star:N, grid:WxH, mesh:N:DEGREE, or a file\n"
    "                 (every station a callsign of 1 to 6 letters and digits, as in\n"
    "                 the HOLVA.SYS that --station and --stations read)\n"
    "  EXERCISE       readiness, local, regional, add-neighbours, country, new-station,\n"
    "                 sample, or a file (default: readiness; sample for the sample\n"
    "                 network, --station and --stations)\n"
    "  -j N           run the calls of up to N stations at once (1 to 4096; default:\n"
    "                 one per core); the report is the same for every N\n"
    "  --stats        then the wall time and the processor time of the drill itself\n"
    "                 and of the HOLVA runs\n"
    "  --forward-period S  the hosts take their import files in and forward every\n"
    "                 S seconds, on the period (default 60: M/P-Fwd 00/01 in port.sys,\n"
    "                 as holva-setup writes it)\n"
    "  --forward-after S  a sysop forwards at once (FW), S seconds after the host\n"
    "                 took the mail in, instead of on the period\n"
    "  --host-restart S  a host comes up again S seconds after HOLVA's restart\n"
    "                 (default 1; HOLVA itself waits 10 s before it)\n"
    "  --ordinary N   ordinary mail too: as each operator's step begins, N users'\n"
    "                 messages (0 to 1000; default 0) come into each station's import\n"
    "                 file for its neighbours, to be held and released across the\n"
    "                 mode switches; one held to the end, or lost, fails the drill\n"
    "  --reorder      links that reorder mail, as real hosts now and then do: a\n"
    "                 message picked by the seeded draw (one in two) is handed over\n"
    "                 after the mail that came over its link in the next round\n"
    "  --station DIR  a dry run of the real station in DIR: its callsign, sysop,\n"
    "                 neighbour list and password file, among simulated neighbours in\n"
    "                 a sandbox; DIR is only read\n"
    "  --stations DIR|LIST  a rehearsal of the real network: each station's own\n"
    "                 HOLVA.SYS and password file (DIR, again for each station, or a\n"
    "                 LIST file of directories, one a line), copied into a sandbox;\n"
    "                 first what is weak in it (one-sided links, challenges out of\n"
    "                 step, other password files or code indexes, stations the\n"
    "                 flood cannot reach, stations and links whose loss cuts it)\n"
    "  --reports FILE|DIR  the same from the stations' readiness reports (holva-check\n"
    "                 --report, in files or in every file of a directory, such as\n"
    "                 the host's message files), the first station first; again for\n"
    "                 more. Stale reports and other password files are said first\n"
    "  --passwords FILE  the coordinator's copy of the network's password file, which\n"
    "                 each report's fingerprint is checked against\n"
    "  --without STATION|A-B  the same drill with a station out (its host never\n"
    "                 runs) or the link between A and B cut; again for more;\n"
    "                 STATION:N out until the Nth step is done, then back\n"
    "  --html FILE    the report as one HTML page too: the map, the steps, the table\n"
    "  --json FILE    the report as JSON too (its schema: drill-report.schema.json\n"
    "                 among HOLVA's documents)\n";

// holva-sim is a helper of the drill and the tests, not a program of the
// sysop's: installed, it lies in libexec/holva beside the drill's bin (so
// /usr/libexec/holva/holva-sim for /usr/bin/holva-drill); in a build tree
// it stands beside the drill.
std::string HolvaSimPath() {
  const fs::path own = fs::canonical("/proc/self/exe").parent_path();
  const fs::path beside = own / "holva-sim";
  if (fs::exists(beside)) return beside.string();
  return (own.parent_path() / "libexec" / "holva" / "holva-sim").string();
}

// A whole number of decimal digits, told in words when it is none: the
// library's own exceptions say only "stoi".
std::uint64_t Number(const std::string& option, const std::string& text, std::uint64_t least) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < least) {
    throw std::runtime_error(option + " needs a whole number of at least " + std::to_string(least) +
                             ", not '" + text + "'");
  }
  return value;
}

int Jobs(const std::string& text) {
  constexpr std::uint64_t kMostJobs = 4096;
  const std::uint64_t jobs = Number("-j", text, 1);
  if (jobs > kMostJobs) {
    throw std::runtime_error("-j needs a number of at most " + std::to_string(kMostJobs) +
                             ", not '" + text + "'");
  }
  return static_cast<int>(jobs);
}

int Ordinary(const std::string& text) {
  constexpr std::uint64_t kMostMessages = 1000;
  const std::uint64_t messages = Number("--ordinary", text, 0);
  if (messages > kMostMessages) {
    throw std::runtime_error("--ordinary needs a number of at most " +
                             std::to_string(kMostMessages) + ", not '" + text + "'");
  }
  return static_cast<int>(messages);
}

// A report's file is tried before the drill starts: a path that cannot be
// written would otherwise be found only after the whole drill has run.
void RequireWritable(const std::string& option, const std::string& path) {
  if (path.empty()) return;
  const fs::path file = fs::absolute(path);
  const fs::path directory = file.parent_path();
  std::error_code error;
  const char* problem = nullptr;
  if (fs::is_directory(file, error))
    problem = "is a directory";
  else if (!fs::is_directory(directory, error))
    problem = "is in no directory that exists";
  else if (access(directory.c_str(), W_OK | X_OK) != 0 && !fs::exists(file, error))
    problem = "cannot be made: its directory is not writable";
  else if (fs::exists(file, error) && access(file.c_str(), W_OK) != 0)
    problem = "cannot be written";
  if (problem) throw std::runtime_error(option + " " + path + ": " + problem);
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
      options.seed = Number("--seed", value(), 0);
    else if (arg == "-j" || arg == "--jobs")
      options.jobs = Jobs(value());
    else if (arg == "--forward-period")
      options.timing.periodSeconds = static_cast<long>(Number(arg, value(), 1));
    else if (arg == "--forward-after")
      options.timing.forwardAfter = static_cast<long>(Number(arg, value(), 0));
    else if (arg == "--host-restart")
      options.timing.restartSeconds = static_cast<long>(Number(arg, value(), 0));
    else if (arg == "--ordinary")
      options.ordinary = Ordinary(value());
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
    else if (arg == "--stations")
      options.stations.push_back(value());
    else if (arg == "--reports")
      options.reports.push_back(value());
    else if (arg == "--passwords")
      options.passwords = value();
    else if (arg == "--without")
      options.without.push_back(value());
    else if (arg == "--html")
      options.html = value();
    else if (arg == "--json")
      options.json = value();
    else if (arg.size() > 1 && arg[0] == '-')
      throw std::runtime_error("unknown option " + arg);
    else if (options.network.empty())
      options.network = arg;
    else
      options.exercises.push_back(arg);
  }
  const bool real =
      !options.station.empty() || !options.stations.empty() || !options.reports.empty();
  if (!options.station.empty() + !options.stations.empty() + !options.reports.empty() > 1)
    throw std::runtime_error("--station, --stations and --reports: one of them");
  if (options.reports.empty() != options.passwords.empty())
    throw std::runtime_error("--reports and --passwords: both or neither");
  if (real && !options.network.empty()) {
    options.exercises.insert(options.exercises.begin(), options.network);
    options.network.clear();
  }
  if (options.network.empty() && !real) throw std::runtime_error("no network given");
  const bool sample = options.network == "sample" || real;
  if (sample && options.exercises.empty()) options.exercises = {"sample"};
  if (options.exercises.empty()) options.exercises = {"readiness"};
  if (options.holva.empty()) options.holva = HolvaSimPath();
  RequireWritable("--json", options.json);
  RequireWritable("--html", options.html);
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
             const std::optional<ReportedNetwork>& reported, const Work& made, std::ostream& out);

// A network too large for this machine is refused before anything is
// made: a grid of 10^10 stations would fill the disk and the memory.
void RefuseWhatDoesNotFit(const Options& options) {
  // A real network is as small as the stations given.
  if (!options.station.empty() || !options.stations.empty() || !options.reports.empty()) return;
  const double stations = StationsOf(options.network);
  const fs::path where = options.work.empty() ? ScratchDirectory() : fs::path(options.work);
  const std::optional<std::string> refusal =
      TooLargeFor(stations, FreeDiskBytes(where), AvailableMemoryBytes());
  if (refusal) throw std::runtime_error(*refusal);
}

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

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
      line = line.substr(0, line.find('#'));
      while (!line.empty() && line.back() == ' ') line.pop_back();
      if (!line.empty()) directories.push_back(fs::path(name).parent_path() / line);
    }
  }
  return directories;
}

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

int Drill(const Options& options, std::ostream& out) {
  const auto start = std::chrono::steady_clock::now();
  RefuseWhatDoesNotFit(options);
  std::optional<RealStation> real;
  std::optional<ReportedNetwork> reported;
  if (!options.passwords.empty() && !fs::is_regular_file(options.passwords))
    throw std::runtime_error("--passwords: no file " + options.passwords);
  NetworkDescription description = NetworkToRehearse(options, real, reported);
  const Work made = WorkDirectory(options);
  if (made.made) RemoveOnInterrupt(made.path);
  try {
    return RunDrill(options, start, std::move(description), real, reported, made, out);
  } catch (...) {
    if (made.made) fs::remove_all(made.path);
    throw;
  }
}

// A station that --without STATION:N brings back after the Nth step.
struct Return {
  std::string station;
  std::uint64_t afterStep;
};

// --without's stations and links: "A-B" is a link unless it is itself a
// station's name; "A:N" a station out until the Nth step is done.
std::vector<Return> LeaveOut(HostNetwork& network, const std::vector<std::string>& without) {
  std::vector<Return> returns;
  for (const std::string& what : without) {
    const std::size_t dash = what.find('-'), colon = what.find(':');
    if (colon != std::string::npos) {
      returns.push_back({what.substr(0, colon), Number("--without " + what.substr(0, colon) + ":",
                                                       what.substr(colon + 1), 1)});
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
    if (path.empty()) return;
    std::ofstream out(path, std::ios::binary);
    writeTo(out);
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
  const StepObserver observer = [&](const Exercise& exercise, const Step& step,
                                    const std::string& failure) {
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
  if (!options.quiet) PrintTimeline(network, out);
  if (options.transcript) out << holva::Cp437ToUtf8(transcript);
  PrintSysopMail(network, out);
  PrintStationTable(network, out);
  if (network.ordinaryMail() > 0) PrintOrdinaryMail(network, record, out);
  out << network.network().stations.size() << " stations, " << network.runs() << " HOLVA runs, "
      << network.messages() << " messages\n";
}

int RunDrill(const Options& options, std::chrono::steady_clock::time_point start,
             NetworkDescription description, const std::optional<RealStation>& real,
             const std::optional<ReportedNetwork>& reported, const Work& made, std::ostream& out) {
  const fs::path& work = made.path;
  std::optional<WeakPoints> weak;
  if (!options.stations.empty() || reported) weak = FindWeakPoints(description);
  HostNetwork network(std::move(description), work, options.holva, options.seed);
  RemoveOnInterrupt(network.mailroom());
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
  std::vector<std::string> failures = RunExercises(
      options, network, returns, reports || options.ordinary > 0 ? &record : nullptr, transcript);
  if (reported) PrintReports(*reported, out);
  if (weak) PrintWeakPoints(*weak, out);
  PrintReport(options, network, record, transcript.str(), out);
  if (reports) {
    WriteReports(options, {NetworkName(options), options.exercises, &network, &record, failures,
                           weak ? &*weak : nullptr, reported ? &*reported : nullptr});
  }
  if (options.work.empty()) fs::remove_all(work);
  KeepOnInterrupt(network.mailroom());  // the network removes it as it ends
  for (const std::string& failure : failures) out << "FAILED: " << failure << "\n";
  if (options.stats) PrintStats(network, start, out);
  out << (failures.empty() ? "drill passed\n" : "drill failed\n");
  return failures.empty() ? 0 : kExpectationsFailed;
}

// The report and the errors quote the stations' files and what the runs
// wrote, which the radio may have written into: both reach the terminal
// only as ForTerminal shows them. The terminal's character set is asked
// for only then, so that the drill itself runs in the C locale.
std::string Shown(const std::string& text) {
  return holva::ForTerminal(text, holva::platform::TerminalCharacterSet());
}

}  // namespace

int main(int argc, char** argv) {
  WatchForInterrupts();
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help") {
      std::cout << kUsageText;
      return 0;
    }
    if (std::string(argv[i]) == "--version") {
      std::cout << "holva-drill " << holva::kHolvaVersion << "\n";
      return 0;
    }
  }
  std::ostringstream report;
  try {
    const int status = Drill(ParseOptions(argc, argv), report);
    std::cout << Shown(report.str());
    AwaitEndIfInterrupted();
    return status;
  } catch (const std::exception& error) {
    std::cout << Shown(report.str()) << std::flush;
    AwaitEndIfInterrupted();
    std::cerr << "holva-drill: " << Shown(error.what()) << "\n" << kUsageText;
    return kUsage;
  }
}
