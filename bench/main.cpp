// holva-benchmark: what a HOLVA call costs as the whole process the host
// starts, beside the floor of any program that reads the same files; what
// the wait before a restart costs; and how the drill scales. It prints the
// tables and writes them into docs/performance.md (--readme FILE). With
// --package DIR, the same calls by the programs as the Debian package
// builds them (DIR holds that build's holva-bench and holva-floor), each
// paired with the static build's; --package-only measures only those.
//   holva-benchmark [--runs N] [--drills all|small|none] [--readme FILE]
//                   [--package DIR [--package-only]]
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "bench/call_kinds.h"
#include "bench/measure.h"
#include "bench/package_table.h"
#include "bench/table.h"
#include "drill/network/files.h"
#include "drill/network/parallel.h"
#include "drill/network/process.h"

namespace fs = std::filesystem;
using namespace holva::bench;

namespace {

struct Options {
  int runs = 31;
  std::string drills = "all";
  std::string readme;
  std::string package;  // the directory of the package's build of the programs
  bool packageOnly = false;
};

struct Programs {
  std::string holva, holvaWait, floor, sim, drill;
  Build package;
};

// The programs are found from the running binary, not from the current directory: for
// /b/tools/holva-benchmark the benchmark's builds are sought in /b/tools, holva-sim and
// holva-drill in /b.
Programs ProgramsBesideMe(const std::string& package) {
  const fs::path here = fs::canonical("/proc/self/exe").parent_path();
  Programs programs = {(here / "holva-bench").string(),
                       (here / "holva-bench-wait").string(),
                       (here / "holva-floor").string(),
                       (here.parent_path() / "holva-sim").string(),
                       (here.parent_path() / "holva-drill").string(),
                       {}};
  if (!package.empty()) {
    // Run in the stations' directories: the path must not be relative.
    const fs::path there = fs::absolute(package);
    programs.package = {(there / "holva-bench").string(), (there / "holva-floor").string()};
  }
  return programs;
}

// One call kind, paired run by run with the floor that makes as many syncs.
std::string MeasureKind(const Programs& programs, const Stations& stations, const CallKind& kind,
                        const fs::path& directory, int runs) {
  // The syncs are counted first because the floor takes the counts as its arguments: 3 file syncs
  // and 1 disk sync give the words "3" and "1".
  Words words = Prepare(stations, kind, directory, programs.holva);
  const SystemCalls calls = CountSystemCalls(programs.holva, words, directory);
  const Words floorWords = {std::to_string(calls.fileSyncs), std::to_string(calls.diskSyncs)};
  const SystemCalls floorCalls = CountSystemCalls(programs.floor, floorWords, directory);
  // The counting run has really made the call and changed the station, so the state is laid out
  // again before the call is repeated.
  words = Prepare(stations, kind, directory, programs.holva);
  const long long instructions = CountInstructions(programs.holva, words, directory);
  const long long floorInstructions = CountInstructions(programs.floor, floorWords, directory);
  std::vector<double> times, floorTimes, ratios;
  long peak = 0;
  for (int i = 0; i < runs; ++i) {
    words = Prepare(stations, kind, directory, programs.holva);
    // The floor goes first, so it reads the station as Prepare left it; its scratch file is gone
    // when it ends. Running the two back to back lets a slow spell of the machine weigh on both.
    const TimedRun floor = RunTimed(programs.floor, floorWords, directory);
    const TimedRun call = RunTimed(programs.holva, words, directory);
    times.push_back(call.milliseconds);
    floorTimes.push_back(floor.milliseconds);
    // The ratio is taken pair by pair, and its median need not be the quotient of the two medians.
    // Calls of 2, 6 and 3 ms beside floors of 1, 2 and 3 ms have medians 3 and 2, which would give
    // 1.5, while the paired ratios 2, 3 and 1 have the median 2.
    ratios.push_back(call.milliseconds / floor.milliseconds);
    peak = std::max(peak, call.peakKilobytes);
  }
  const Spread time = SpreadOf(times), floor = SpreadOf(floorTimes), ratio = SpreadOf(ratios);
  // The ten cells must keep the order of the header in CallTable. File syncs are shown as a
  // number, whole-disk syncs just as a mark: 2 and 3 give "2 + sync".
  return Row({kind.name,
              Fixed(time.median, 2) + " (" + Fixed(time.low, 2) + "–" + Fixed(time.high, 2) + ")",
              Fixed(floor.median, 2), Fixed(ratio.median, 2), Millions(instructions),
              Millions(floorInstructions), Fixed(double(instructions) / floorInstructions, 2),
              std::to_string(calls.calls) + " / " + std::to_string(floorCalls.calls),
              std::to_string(calls.fileSyncs) + (calls.diskSyncs ? " + sync" : ""),
              std::to_string(peak)});
}

std::string CallTable(const Programs& programs, const Stations& stations, const fs::path& work,
                      int runs) {
  std::string table = Header({"call", "ms, median (quartiles)", "floor ms", "ratio", "instructions",
                              "floor", "ratio", "system calls / floor", "syncs", "peak KB"});
  for (const CallKind& kind : CallKinds()) {
    // Progress goes to standard error, so standard output carries nothing but the finished tables.
    std::cerr << "measuring " << kind.name << "\n";
    table += MeasureKind(programs, stations, kind, work / "run", runs);
  }
  return table;
}

// The ten seconds before a restart, on the real clock, with a restart that
// does nothing.
std::string WaitLine(const Programs& programs, const fs::path& work) {
  const Stations stations = MakeStations(work / "wait-states", programs.sim);
  const CallKind kind{"command B",
                      "normal",
                      {{"@sysop", "0"}, {"@sysop", "1", "x", "x", "@login"}},
                      {"@sysop", "2", "x", "x", "B"}};
  // programs.holva makes the two calls before, so holvaWait is started just once, for the command
  // whose wait is to be measured.
  const Words words = Prepare(stations, kind, work / "wait", programs.holva);
  const TimedRun run = RunTimed(programs.holvaWait, words, work / "wait");
  // Both figures come in milliseconds: 10050 of wall time and 5 of processor time read as 10.05 s
  // and 0.05 % of a core. A low share shows that the program sleeps through the wait.
  return "The wait before a restart (command B, real clock): " + Fixed(run.milliseconds / 1e3, 2) +
         " s of wall time, " + Fixed(run.processorMilliseconds, 1) + " ms of processor time (" +
         Fixed(100 * run.processorMilliseconds / run.milliseconds, 2) + " % of a core).\n";
}

std::string FileSystemOf(const fs::path& path);

// The wall time is kept as a number beside the row, since DrillTable divides these times and the
// row is text already rounded.
struct DrillRun {
  std::string row;
  double wall = 0;
};

// One drill, its stations where the drill puts them or, with `work`, there.
DrillRun RunDrill(const Programs& programs, const std::string& network, int jobs,
                  const std::string& work = "") {
  std::cerr << "drill " << network << " -j " << jobs << (work.empty() ? "" : " on " + work) << "\n";
  std::vector<std::string> words = {"--quiet", "--stats", "-j", std::to_string(jobs)};
  if (!work.empty()) words.insert(words.end(), {"--work", work});
  words.insert(words.end(), {network, "readiness", "country"});
  const holva::drill::ProcessResult run =
      holva::drill::RunProcess(programs.drill, words, fs::temp_directory_path().string(), {});
  // The stations are removed before the output is checked, so they do not stay behind when the
  // check throws.
  if (!work.empty()) fs::remove_all(work);
  const std::size_t counts = run.output.find(" stations, ");
  const std::size_t stats = run.output.find("wall ");
  // Without these two texts there is nothing to tabulate. A drill that prints them but ends with a
  // failing status still gets its row, marked FAILED.
  if (counts == std::string::npos || stats == std::string::npos) {
    throw std::runtime_error("the drill said: " + run.output.substr(0, 2000));
  }
  // Reading starts 11 characters on, just past " stations, ", and expects a number, two words and
  // a number: "420 a b 910" gives 420 runs and 910 messages.
  std::istringstream line(run.output.substr(counts + 11));
  long runs = 0, messages = 0;
  std::string word;
  line >> runs >> word >> word >> messages;
  std::istringstream figures(run.output.substr(stats));
  double wall = 0, perRun = 0;
  // Four words are skipped between the two figures, so "wall 12.5 a b c d 0.031" gives 12.5 and
  // 0.031. One more word in the drill's output would shift this.
  figures >> word >> wall >> word >> word >> word >> word >> perRun;
  // The share may be absent and then counts as 0. atof stops where the number ends, so "share 12.5
  // %" gives 12.5.
  const std::size_t at = run.output.find("share ", stats);
  const double share = at == std::string::npos ? 0 : std::atof(run.output.c_str() + at + 6);
  return {
      Row({network + (work.empty() ? "" : " (disk)"), std::to_string(jobs), std::to_string(runs),
           std::to_string(messages), Fixed(wall, 1) + " s", Fixed(perRun, 3) + " ms",
           Fixed(share, 1) + " %", run.status == 0 ? "passed" : "FAILED"}),
      wall};
}

// The table, and how the largest mesh of degree 6 scales: one core against
// all, and its stations on the disk against the drill's own choice.
std::string DrillTable(const Programs& programs, const std::string& which) {
  std::string table = Header(
      {"network", "jobs", "HOLVA runs", "messages", "wall", "per run", "drill's share", "drill"});
  const std::vector<int> sizes =
      which == "small" ? std::vector<int>{100, 1000} : std::vector<int>{100, 1000, 5000};
  const int cores = holva::drill::CoreCount();
  double oneCore = 0, allCores = 0;
  // A later run overwrites the time of an earlier one, so the nesting matters: the largest size
  // and degree 6 must come last, because the closing sentence sets these times against `largest`.
  for (int stations : sizes) {
    for (int degree : {3, 6}) {
      for (int jobs : {1, cores}) {
        const std::string network =
            "mesh:" + std::to_string(stations) + ":" + std::to_string(degree);
        const DrillRun run = RunDrill(programs, network, jobs);
        table += run.row;
        (jobs == 1 ? oneCore : allCores) = run.wall;
      }
    }
  }
  const std::string largest = "mesh:" + std::to_string(sizes.back()) + ":6";
  const fs::path disk = fs::temp_directory_path() / "holva-bench-drill-disk";
  const DrillRun onDisk = RunDrill(programs, largest, cores, disk.string());
  table += onDisk.row;
  // With 80 s on one core, 10 s on all and 15 s on the disk this says 8.0 times faster and 1.50
  // times as long. The file system is asked of the parent directory because RunDrill has already
  // removed disk itself, and statfs fails on a path that is gone.
  return table + "\n" + largest + " ran " + Fixed(oneCore / allCores, 1) + " times faster on " +
         std::to_string(cores) + " cores than on one, and took " +
         Fixed(onDisk.wall / allCores, 2) + " times as long with its stations on the disk (" +
         FileSystemOf(disk.parent_path()) + ", `--work` in the temporary directory).\n";
}

std::string FileSystemOf(const fs::path& path) {
  // The word struct is needed, as the function statfs hides the type of the same name.
  struct statfs info {};
  if (statfs(path.c_str(), &info) != 0) return "?";
  switch (info.f_type) {
    case 0xEF53:
      return "ext4";
    case 0x01021994:
      return "tmpfs";
    case 0x58465342:
      return "xfs";
    case 0x9123683E:
      return "btrfs";
    case 0x794C7630:
      return "overlay";
    default:
      return "other";
  }
}

std::string Machine(const fs::path& work) {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string model = "?";
  for (std::string line; std::getline(cpuinfo, line);) {
    // The line is repeated for each processor, so the first is enough; without one the model stays
    // "?". The colon and the space after it are skipped.
    if (line.rfind("model name", 0) == 0) {
      model = line.substr(line.find(':') + 2);
      break;
    }
  }
  utsname system{};
  uname(&system);
  const std::time_t now = std::time(nullptr);
  // Ten characters and the closing null fit here; gmtime makes it the date in UTC.
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", std::gmtime(&now));
  return std::string(date) + ", " + std::to_string(holva::drill::CoreCount()) + " cores of " +
         model + ", Linux " + system.release + ", stations on " + FileSystemOf(work);
}

// The part of the document (docs/performance.md) between the markers <!-- NAME: begin --> and
// <!-- NAME: end -->.
void WriteIntoReadme(const std::string& path, const std::string& name, const std::string& section) {
  // begin takes in its line end, so the section starts on a line of its own. The colon right after
  // the name keeps "benchmark" from matching the markers of "benchmark package".
  const std::string begin = "<!-- " + name + ": begin -->\n", end = "<!-- " + name + ": end -->";
  std::string readme = holva::drill::ReadBytes(path);
  const std::size_t from = readme.find(begin), to = readme.find(end);
  if (from == std::string::npos || to == std::string::npos || to < from) {
    throw std::runtime_error(path + " has no markers of the section " + name);
  }
  // The markers stay, so the next run can replace the section again. With from = 100, to = 500 and
  // a begin marker of 26 bytes, the 374 bytes from 126 on are replaced.
  readme.replace(from + begin.size(), to - from - begin.size(), section);
  holva::drill::WriteBytes(path, readme);
}

Options ParseOptions(int argc, char** argv) {
  const std::string usage =
      "usage: holva-benchmark [--runs N] [--drills all|small|none] [--readme FILE] "
      "[--package DIR [--package-only]]";
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--package-only") {
      options.packageOnly = true;
      continue;
    }
    // The options below all take a value, so --package-only, which has none, must be dealt with
    // before this check.
    if (i + 1 >= argc) throw std::runtime_error(usage);
    if (arg == "--runs")
      options.runs = std::atoi(argv[++i]);
    else if (arg == "--drills")
      options.drills = argv[++i];
    else if (arg == "--readme")
      options.readme = argv[++i];
    else if (arg == "--package")
      options.package = argv[++i];
    else
      throw std::runtime_error("unknown option " + arg + "\n" + usage);
  }
  // atoi gives 0 for text that does not start with a number, so such a value is turned away here
  // too.
  if (options.runs < 1) throw std::runtime_error("--runs takes a whole number from 1\n" + usage);
  if (options.packageOnly && options.package.empty()) {
    throw std::runtime_error("--package-only needs --package DIR\n" + usage);
  }
  return options;
}

// The calls of the static build against the floor, the wait and the drill.
std::string MainSection(const Options& options, const Programs& programs, const Stations& stations,
                        const fs::path& work) {
  std::string section = "Measured by `tools/bench` on " + Machine(work) + ". Each call ran " +
                        std::to_string(options.runs) +
                        " times, each time paired with the floor program (it reads HOLVA.SYS "
                        "and the password file and makes as many file and disk syncs as the "
                        "call); the ratio is the median of the paired ratios. Instructions by "
                        "callgrind, system calls and syncs by strace -c, peak memory as the "
                        "kernel counts it.\n\n";
  section += CallTable(programs, stations, work, options.runs) + "\n";
  section += WaitLine(programs, work) + "\n";
  if (options.drills != "none") {
    section +=
        "The drill, `holva-drill --stats -j N mesh:S:D readiness country`, its stations "
        "where the drill puts them (`/dev/shm` here):\n\n" +
        DrillTable(programs, options.drills);
  }
  return section;
}

// The same calls as the Debian package builds the programs.
std::string PackageSection(const Options& options, const Programs& programs,
                           const Stations& stations, const fs::path& work) {
  std::cerr << "measuring the package's build\n";
  return "Measured by `tools/bench` on " + Machine(work) + ". The programs as debian/rules " +
         "builds them (linked dynamically, with dpkg-buildflags' compiler and linker flags), " +
         "each call run " + std::to_string(options.runs) +
         " times, each time paired with the same call of the static build; the ratio is the "
         "median of the paired ratios, more ms the median of the paired differences.\n\n" +
         PackageTable({programs.holva, programs.floor}, programs.package, stations,
                      work / "package", options.runs);
}

int Benchmark(const Options& options) {
  const Programs programs = ProgramsBesideMe(options.package);
  // mkdtemp writes the chosen name over the six X's, so this must be an array and not a pointer to
  // a literal.
  char pattern[] = "/tmp/holva-bench-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("no temporary directory");
  const fs::path work = pattern;
  std::cerr << "laying out the stations\n";
  const Stations stations = MakeStations(work / "states", programs.sim);
  std::string main, package;
  // --package-only leaves main empty, and an empty section is not written, so the document keeps
  // its earlier figures.
  if (!options.packageOnly) main = MainSection(options, programs, stations, work);
  if (!options.package.empty()) package = PackageSection(options, programs, stations, work);
  fs::remove_all(work);
  // Printed before the document is touched, so the figures are not lost if its markers turn out to
  // be missing.
  std::cout << main << (main.empty() || package.empty() ? "" : "\n") << package;
  if (!options.readme.empty()) {
    if (!main.empty()) WriteIntoReadme(options.readme, "benchmark", main);
    if (!package.empty()) WriteIntoReadme(options.readme, "benchmark package", package);
  }
  return 0;
}

}  // namespace

// Exceptions from below, be it a wrong option or a drill whose output cannot be read, end here as
// a message and exit status 1.
int main(int argc, char** argv) {
  try {
    return Benchmark(ParseOptions(argc, argv));
  } catch (const std::exception& error) {
    std::cerr << "holva-benchmark: " << error.what() << "\n";
    return 1;
  }
}
