/*
 * Turns the words of the command line into an Options in stages: a loop sorts each word, the rules
 * on combinations and the defaults follow once all words are known, and the report paths are tried
 * last. Numbers go through WholeNumber, to which Jobs and Ordinary add an upper limit. A bare word
 * counts as the network at first and is moved to the exercises later if a real station was named,
 * so options and words may stand in any order. The first fault found ends the parsing.
 */
#include "drill/options.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <stdexcept>

namespace holva::drill {

namespace fs = std::filesystem;

// The limits and defaults told here are typed by hand: 4096 and 1000 repeat kMostJobs and
// kMostMessages below, and the default exercises repeat the end of ParseOptions, so a change to
// one side needs the other. The extern declaration in the header is what makes this const visible
// outside this file.
const char* const kUsageText =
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

namespace {

// holva-sim is a helper of the drill and the tests, not a program of the
// sysop's: installed, it lies in libexec/holva beside the drill's bin (so
// /usr/libexec/holva/holva-sim for /usr/bin/holva-drill); in a build tree
// it stands beside the drill.
std::string HolvaSimPath() {
  // The kernel's link names the running program itself, so neither PATH nor the working directory
  // matters, and canonical follows symbolic links to the directory where the program really lies.
  const fs::path own = fs::canonical("/proc/self/exe").parent_path();
  const fs::path beside = own / "holva-sim";
  if (fs::exists(beside)) return beside.string();
  // This path is returned without a look at whether it exists; a missing helper shows only when it
  // is started.
  return (own.parent_path() / "libexec" / "holva" / "holva-sim").string();
}

// Takes 1 to 4096. A typed 0 is refused although Options::jobs uses 0 for one per core: that value
// is only reached by leaving the option out.
int Jobs(const std::string& text) {
  constexpr std::uint64_t kMostJobs = 4096;
  const std::uint64_t jobs = WholeNumber("-j", text, 1);
  // Compared while still 64 bits wide: cast to int first, 4294967297 would typically turn into 1
  // and pass.
  if (jobs > kMostJobs) {
    throw std::runtime_error("-j needs a number of at most " + std::to_string(kMostJobs) +
                             ", not '" + text + "'");
  }
  return static_cast<int>(jobs);
}

// Takes 0 to 1000, so 1001 is refused; 0 is allowed and is the same as leaving the option out.
int Ordinary(const std::string& text) {
  constexpr std::uint64_t kMostMessages = 1000;
  const std::uint64_t messages = WholeNumber("--ordinary", text, 0);
  if (messages > kMostMessages) {
    throw std::runtime_error("--ordinary needs a number of at most " +
                             std::to_string(kMostMessages) + ", not '" + text + "'");
  }
  return static_cast<int>(messages);
}

// A report's file is tried before the drill starts: a path that cannot be
// written would otherwise be found only after the whole drill has run.
void RequireWritable(const std::string& option, const std::string& path) {
  // An empty path means that the report was not asked for.
  if (path.empty()) return;
  // Made absolute so that a bare name such as out.json has a parent to test, the working
  // directory.
  const fs::path file = fs::absolute(path);
  const fs::path directory = file.parent_path();
  // With an error code the file queries answer false instead of throwing, so a path that cannot be
  // looked up still ends in one of the messages below.
  std::error_code error;
  const char* problem = nullptr;
  // The first matching case gives the message, so the order counts. A directory that is not
  // writable matters only while the file is absent, as an existing file can be rewritten without
  // changing its directory. Nothing is created or truncated by the test.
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

}  // namespace

// The option's name serves only the error text; least is the smallest value accepted, and upper
// limits are left to the callers.
std::uint64_t WholeNumber(const std::string& option, const std::string& text, std::uint64_t least) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no blanks and takes no sign for an unsigned value, so " 5", "+5" and "-1"
  // fail at once. "12x" gives 12 but stops before the end, and 18446744073709551616, one more than
  // 64 bits hold, gives a range error; the test below refuses both.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < least) {
    throw std::runtime_error(option + " needs a whole number of at least " + std::to_string(least) +
                             ", not '" + text + "'");
  }
  return value;
}

// A repeated single option keeps its last value, while --stations, --reports and --without collect
// theirs in the order given.
Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the word after the option and moves the loop's own index past it, so a branch must
    // call this exactly once. The word is taken whatever it looks like: in "--seed --quiet" the
    // second word becomes the seed's text and is refused there as no number.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--holva")
      options.holva = value();
    else if (arg == "--work")
      options.work = value();
    else if (arg == "--seed")
      options.seed = WholeNumber("--seed", value(), 0);
    else if (arg == "-j" || arg == "--jobs")
      options.jobs = Jobs(value());
    else if (arg == "--forward-period")
      options.timing.periodSeconds = static_cast<long>(WholeNumber(arg, value(), 1));
    else if (arg == "--forward-after")
      options.timing.forwardAfter = static_cast<long>(WholeNumber(arg, value(), 0));
    else if (arg == "--host-restart")
      options.timing.restartSeconds = static_cast<long>(WholeNumber(arg, value(), 0));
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
  // Options with an empty value count as not given from here on, since only emptiness is tested.
  const bool real =
      !options.station.empty() || !options.stations.empty() || !options.reports.empty();
  // Each term is a bool that counts as 0 or 1, so --station with --reports gives 2 and is refused,
  // while several --stations still count as 1.
  if (!options.station.empty() + !options.stations.empty() + !options.reports.empty() > 1)
    throw std::runtime_error("--station, --stations and --reports: one of them");
  // Equal emptiness is the rule: both given or both absent passes.
  if (options.reports.empty() != options.passwords.empty())
    throw std::runtime_error("--reports and --passwords: both or neither");
  // With a real station there is no network word, so the first bare word was an exercise after
  // all. For "--stations DIR local regional" the loop left network "local" and exercises
  // {"regional"}; putting it in front restores {"local", "regional"}.
  if (real && !options.network.empty()) {
    options.exercises.insert(options.exercises.begin(), options.network);
    options.network.clear();
  }
  if (options.network.empty() && !real) throw std::runtime_error("no network given");
  // Must follow the move above, or an exercise named with --station would still be missing from
  // the list and the default would take its place. The sample default is set before the general
  // one, which then finds the list filled; ring:5 alone gets readiness.
  const bool sample = options.network == "sample" || real;
  if (sample && options.exercises.empty()) options.exercises = {"sample"};
  if (options.exercises.empty()) options.exercises = {"readiness"};
  // Looked up only when --holva gave no path.
  if (options.holva.empty()) options.holva = HolvaSimPath();
  // Tried last, so that a wrong combination of options is told before a bad path.
  RequireWritable("--json", options.json);
  RequireWritable("--html", options.html);
  return options;
}

}  // namespace holva::drill
