#include "bench/package_table.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "bench/measure.h"
#include "bench/table.h"

namespace holva::bench {

namespace fs = std::filesystem;

namespace {

// One program of each build on the same words, run by run.
struct Compared {
  std::vector<double> package, statically, ratios, more;
  long long packageInstructions = 0, staticInstructions = 0;
  long packageCalls = 0, staticCalls = 0;
};

// The words of one run, on a fresh station where the run changes it.
using Setup = std::function<Words()>;

Compared Compare(const std::string& statically, const std::string& package, const Setup& setup,
                 const fs::path& directory, int runs) {
  Compared result;
  result.staticInstructions = CountInstructions(statically, setup(), directory);
  result.packageInstructions = CountInstructions(package, setup(), directory);
  result.staticCalls = CountSystemCalls(statically, setup(), directory).calls;
  result.packageCalls = CountSystemCalls(package, setup(), directory).calls;
  for (int i = 0; i < runs; ++i) {
    // Each build first by turns: neither always finds the caches warmed by
    // the other.
    TimedRun run[2];
    for (int k = 0; k < 2; ++k) {
      const int which = (i + k) % 2;  // 0 static, 1 package
      const Words words = setup();
      run[which] = RunTimed(which ? package : statically, words, directory);
    }
    if (run[0].status != run[1].status) {
      throw std::runtime_error(package + " ended with " + std::to_string(run[1].status) + ", " +
                               statically + " with " + std::to_string(run[0].status));
    }
    result.statically.push_back(run[0].milliseconds);
    result.package.push_back(run[1].milliseconds);
    result.ratios.push_back(run[1].milliseconds / run[0].milliseconds);
    result.more.push_back(run[1].milliseconds - run[0].milliseconds);
  }
  return result;
}

std::string RowOf(const std::string& name, const Compared& compared) {
  const Spread package = SpreadOf(compared.package);
  return Row(
      {name,
       Fixed(package.median, 2) + " (" + Fixed(package.low, 2) + "–" + Fixed(package.high, 2) + ")",
       Fixed(SpreadOf(compared.statically).median, 2), Fixed(SpreadOf(compared.more).median, 2),
       Fixed(SpreadOf(compared.ratios).median, 2), Millions(compared.packageInstructions),
       Millions(compared.staticInstructions),
       std::to_string(compared.packageCalls) + " / " + std::to_string(compared.staticCalls)});
}

// The least and the most of the calls' instructions more.
std::string RangeOf(std::vector<long long> values) {
  const auto [least, most] = std::minmax_element(values.begin(), values.end());
  return Millions(*least) + " to " + Millions(*most);
}

}  // namespace

std::string PackageTable(const Build& statically, const Build& package, const Stations& stations,
                         const fs::path& directory, int runs) {
  std::string table = Header({"call", "package ms, median (quartiles)", "static ms", "more ms",
                              "ratio", "instructions", "static", "system calls / static"});
  // The floor reads the files of a station and changes nothing in it.
  Prepare(stations, CallKinds().front(), directory, statically.holva);
  const Compared floor = Compare(
      statically.floor, package.floor,
      [] {
        return Words{"0", "0"};
      },
      directory, runs);
  table += RowOf("floor program", floor);
  // The syncs of a call vary by tens of milliseconds from run to run, the
  // start by less than one: the differences of all calls together, and the
  // instructions, which do not vary.
  std::vector<double> more;
  std::vector<long long> instructions;
  for (const CallKind& kind : CallKinds()) {
    const Compared call = Compare(
        statically.holva, package.holva,
        [&] { return Prepare(stations, kind, directory, statically.holva); }, directory, runs);
    table += RowOf(kind.name, call);
    more.insert(more.end(), call.more.begin(), call.more.end());
    instructions.push_back(call.packageInstructions - call.staticInstructions);
  }
  const Spread calls = SpreadOf(more);
  return table + "\nLinked dynamically, the floor program takes " +
         Fixed(SpreadOf(floor.more).median, 2) + " ms more a run and " +
         Millions(floor.packageInstructions - floor.staticInstructions) +
         " more instructions; a call of HOLVA takes " + Fixed(calls.median, 2) + " ms more (" +
         Fixed(calls.low, 2) + " to " + Fixed(calls.high, 2) +
         ", the median and the quartiles of every paired difference of every call) and " +
         RangeOf(instructions) + " more instructions than the static build's.\n";
}

}  // namespace holva::bench
