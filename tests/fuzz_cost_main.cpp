// What one input costs a fuzz target, without libFuzzer: the target's
// function run over and over on the bytes of one file in this process.
// Prints the microseconds of one run: the best of five rounds of at least
// a second each, for a machine shared with others.
//   fuzz_cost_TARGET INPUT
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

double MicrosecondsPerRun(const std::vector<std::uint8_t>& input) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  long runs = 0;
  std::chrono::duration<double, std::micro> spent{};
  while (spent < std::chrono::seconds(1)) {
    for (int i = 0; i < 100; ++i, ++runs) {
      // A copy of its own each time, as libFuzzer hands every input over.
      const std::vector<std::uint8_t> copy(input.begin(), input.end());
      LLVMFuzzerTestOneInput(copy.data(), copy.size());
    }
    spent = Clock::now() - start;
  }
  return spent.count() / static_cast<double>(runs);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s INPUT\n", argv[0]);
    return 64;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 66;
  }
  const std::vector<std::uint8_t> input((std::istreambuf_iterator<char>(file)), {});
  double best = MicrosecondsPerRun(input);
  for (int round = 1; round < 5; ++round) best = std::min(best, MicrosecondsPerRun(input));
  std::printf("%.1f\n", best);
  return 0;
}
