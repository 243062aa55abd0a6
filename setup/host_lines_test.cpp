/*
 * Pins the split with a table of inputs: a last line without LF still counts, "\n\n" gives two
 * empty lines, and of two CRs before an LF only one goes.
 */
#include "setup/host_lines.h"

#include <gtest/gtest.h>

namespace holva::setup {
namespace {

TEST(HostLinesTest, LineFeedEndsALineAndTakesTheCrBeforeIt) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } kCases[] = {
      {"", {}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\r\ntwo", {"one", "two"}},
      {"\n\n", {"", ""}},
      {"one\rstill one\r\n", {"one\rstill one"}},
      {"one\r\r\n", {"one\r"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(SplitHostFileLines(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace holva::setup
