#include "platform/entropy.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "platform/platform.h"
#include "system_call_faults.h"

namespace holva::platform {
namespace {

// Words of one request and of the requests after it: each given out once,
// each of the full 64 bits (a word below 2^32 comes once in four billion).
TEST(EntropyWord, EveryWordIsFreshAndFull) {
  std::set<std::uint64_t> words;
  for (int k = 0; k < 300; ++k) {
    const std::optional<std::uint64_t> word = EntropyWord();
    ASSERT_TRUE(word.has_value());
    EXPECT_GE(*word >> 32, 1u) << "word " << k << ": " << *word;
    words.insert(*word);
  }
  EXPECT_EQ(words.size(), 300u);
}

#ifdef __linux__
// The kernel refusing its entropy (here by a filter on the system call) is
// no word at all, and the failure is recorded for the sysop: a challenge
// must never be drawn from what the pool held before.
// The kernel refusing its entropy is no word at all once the words of its
// last request are given out, and the failure is recorded for the sysop: a
// challenge must never be drawn from what the pool held before.
TEST(EntropyWord, NoneWhenTheKernelGivesNone) {
  const auto draw = [] {
    if (!testing::InjectSystemCallFaults({{__NR_getrandom, EIO}})) return std::string("no filter");
    int given = 0;
    while (given <= 64 && EntropyWord().has_value()) ++given;
    if (given > 64 || EntropyWord().has_value()) return std::string("words without entropy");
    const FailureReport& failure = LastFailure();
    if (failure.dosError != 162 || failure.operation != "getrandom" || !failure.path.empty() ||
        failure.reason != std::strerror(EIO)) {
      return "recorded " + std::to_string(failure.dosError) + " " + failure.operation + ": " +
             failure.reason;
    }
    return std::string();
  };
  EXPECT_EXIT(testing::ExitWithVerdict(draw), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
}  // namespace holva::platform
