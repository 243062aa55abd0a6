/*
 * Checks the callsign rule against a table of accepted and refused texts, covering the length
 * limits, the edges of the ASCII ranges, path parts and control bytes.
 */
#include "core/callsign.h"

#include <gtest/gtest.h>

#include <string>

namespace holva {
namespace {

TEST(IsCallsign, OneToSixLettersAndDigitsAndNothingAPathIsMadeOf) {
  // The text is a std::string so that the case with a NUL inside, built with its length of 4, is
  // not cut to "OH", which would pass.
  const struct {
    std::string text;
    bool callsign;
  } cases[] = {
      {"OH2RAA", true},
      {"oh2raa", true},
      {"AZaz09", true},
      // The neighbours of letters and digits in ASCII.
      {"OH@", false},
      {"OH[", false},
      {"OH`", false},
      {"OH{", false},
      {"OH/", false},
      {"OH:", false},
      {"A", true},
      {"OH9", true},
      {"", false},
      {"OH2RAAX", false},
      {"../Q9", false},
      {"../../", false},
      {"/srv/Z", false},
      {"..", false},
      {".", false},
      {"Q9/..", false},
      {"C:", false},
      {"OH2\\A", false},
      {"OH-2", false},
      {"OH2 A", false},
      {"#OH2", false},
      {"OH\x1b[2J", false},
      {std::string("OH\0A", 4), false},
      {"OH\x84", false},
      {"\xC3\xA4", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsCallsign(c.text), c.callsign) << c.text;
}

}  // namespace
}  // namespace holva
