/*
 * Checks FitForHost at and beyond the host's limit: output that fits comes back whole, longer
 * output keeps whole lines from both ends around a count line, and a lone overlong line is cut.
 * The helpers build lines of known size, so that the expected lengths can be summed to the byte.
 */
#include "platform/host_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace holva::platform {
namespace {

std::string Lines(int count, const std::string& text) {
  std::string lines;
  for (int k = 0; k < count; ++k) lines += text + std::to_string(k) + "\r\n";
  return lines;
}

// A line of exactly `size` bytes, its CR LF included.
std::string LineOf(std::size_t size, char c) { return std::string(size - 2, c) + "\r\n"; }

std::string Repeated(int count, const std::string& line) {
  std::string lines;
  for (int k = 0; k < count; ++k) lines += line;
  return lines;
}

TEST(FitForHost, OutputThatFitsIsUnchangedButForNulBytes) {
  const std::string exact(kHostOutputLimit, 'x');
  // 319 lines of 100 bytes and one of 99 make 31,999, the largest output that passes uncut.
  const std::string exactLines = Repeated(319, LineOf(100, 'y')) + LineOf(99, 'z');
  // The case with a NUL passes its length, 31, since a plain literal would end at the NUL.
  const struct {
    std::string given, written;
  } cases[] = {
      {"", ""},
      {"HOLVA > 1 2 3 4 5\r\n", "HOLVA > 1 2 3 4 5\r\n"},
      {std::string("Virhe! Tiedosto A\0B ei l\x94ydy.\r\n", 31),
       "Virhe! Tiedosto A?B ei l\x94ydy.\r\n"},
      {exact, exact},
      {exactLines, exactLines},
  };
  for (const auto& c : cases) EXPECT_EQ(FitForHost(c.given), c.written) << c.given.size();
}

// A regional alarm to many neighbours without their challenge: three lines
// for each, then how the call ended.
TEST(FitForHost, LongOutputKeepsItsFirstAndLastLinesAndCountsTheRest) {
  // With its number and CR LF a line is 45 to 47 bytes long, 46,890 for all of them, so the output
  // must be shortened.
  const std::string head = Lines(1000, "Virhe! HOLVA.SYS:st\x84 puuttuu saatu rivi OH");
  const std::string end = "Runtime error 101 at 633E:0014.\r\n";
  const std::string fitted = FitForHost(head + end);
  ASSERT_LE(fitted.size(), kHostOutputLimit);
  EXPECT_EQ(fitted.substr(0, 100), head.substr(0, 100));
  EXPECT_EQ(fitted.substr(fitted.size() - end.size()), end);
  const std::size_t at = fitted.find("Huom!  Tulostetta lyhennetty ");
  ASSERT_NE(at, std::string::npos);
  const std::string count = fitted.substr(at + 29, fitted.find(' ', at + 29) - at - 29);
  const std::size_t kept = static_cast<std::size_t>(std::count(fitted.begin(), fitted.end(), '\n'));
  // The count line is itself among the kept lines, hence the 1 taken off; 1,001 is the 1,000
  // numbered lines and the ending.
  EXPECT_EQ(std::stoul(count) + kept - 1, 1001u) << "every line is kept or counted";
  EXPECT_EQ(fitted[at - 1], '\n') << "the cut falls between lines";
}

// The last lines take up to 4,096 bytes, the first lines what is left beside
// them and the count line, each budget to the byte.
TEST(FitForHost, TheHeadAndTheTailFillTheirBudgetsExactly) {
  const std::string head = Repeated(278, LineOf(100, 'h')) + LineOf(55, 'l');
  // The lone LF is a line of one byte: it stays out only if the tail stops at exactly 4,096 bytes
  // (64 lines of 64).
  const std::string leftOut = Repeated(10, LineOf(100, 'o')) + "\n";
  const std::string tail = Repeated(64, LineOf(64, 't'));
  ASSERT_EQ(head.size(), kHostOutputLimit - tail.size() - 48) << "354 lines: a count line of 48";
  EXPECT_EQ(FitForHost(head + leftOut + tail),
            head + "Huom!  Tulostetta lyhennetty 11 rivin verran.\r\n" + tail);
}

TEST(FitForHost, ALineLongerThanTheHostTakesIsLeftOutOrCutAtTheLimit) {
  EXPECT_EQ(FitForHost(std::string(40000, 'x') + "\r\nend\r\n"),
            "Huom!  Tulostetta lyhennetty 1 rivin verran.\r\nend\r\n");
  // With no line that fits at either end, the first 31,999 bytes are kept.
  EXPECT_EQ(FitForHost(std::string(40000, 'x')).size(), kHostOutputLimit);
}

}  // namespace
}  // namespace holva::platform
