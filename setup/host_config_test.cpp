#include "setup/host_config.h"

#include <gtest/gtest.h>

namespace holva::setup {
namespace {

// The order matters to the tests: four settings stand between the comment and "city", so the bare
// path lands before "city". The file has an old HOLVA server line to be dropped, and no sdir or
// askinfo, so those two must be added.
const std::string kHost =
    "# FBB Set-up file\n"
    "version = FBB7.0.11\n"
    "callsign = OH2RAA.FIN.EU\n"
    "ssid = 0\n"
    "qraloc = KP20LE\n"
    "city = Helsinki\n"
    "data = /var/ax25/fbb\n"
    "pg = /usr/lib/fbb/pg\n"
    "server = HOLVA holva an old line\n"
    "server = REQDIR  reqdir     Directory request\n";

TEST(HostConfig, ValuesOfTheHostsSettings) {
  const HostConfig host = ParseHostConfig(kHost);
  EXPECT_EQ(host.Value("callsign"), "OH2RAA.FIN.EU");
  EXPECT_EQ(host.Value("data"), "/var/ax25/fbb");
  EXPECT_EQ(host.Value("sdir"), std::nullopt);
  // The host reads a value with or without blanks around its "=".
  EXPECT_EQ(ParseHostConfig("data=/var/ax25/fbb\n").Value("data"), "/var/ax25/fbb");
  EXPECT_EQ(ParseHostConfig("\tpg =\t/usr/lib/fbb/pg \r\n").Value("pg"), "/usr/lib/fbb/pg");
  // A line without "=" sets nothing, whatever it holds.
  EXPECT_EQ(ParseHostConfig("data\n/var/ax25/fbb/\n").Value("data"), std::nullopt);
  EXPECT_EQ(BareCallsign("OH2RAA.FIN.EU"), "OH2RAA");
  EXPECT_EQ(BareCallsign("OH2RAA"), "OH2RAA");
}

// The bare data path stands as the fifth line that HOLVA counts (empty
// lines count, comments do not); the host's settings follow the mode.
TEST(HostConfig, AModesConfigurationForTheHostAndForTheSwitch) {
  const std::string text = ModeConfiguration(
      ParseHostConfig(kHost), {"/srv/holva/rescue-data/", "/srv/holva", "rescue-mode settings"});
  EXPECT_EQ(text,
            "# rescue-mode settings\n"
            "# FBB Set-up file\n"
            "version = FBB7.0.11\n"
            "callsign = OH2RAA.FIN.EU\n"
            "ssid = 0\n"
            "qraloc = KP20LE\n"
            "# the data directory as HOLVA's mode switch reads it; the host passes over it\n"
            "/srv/holva/rescue-data/\n"
            "city = Helsinki\n"
            "data = /srv/holva/rescue-data\n"
            "pg = /srv/holva\n"
            "server = REQDIR  reqdir     Directory request\n"
            "sdir = /srv/holva\n"
            "askinfo = NO\n"
            "server = HOLVA holva Rescue network server\n");
  const std::string withEmptyLine = ModeConfiguration(
      ParseHostConfig("version = 7\n\ncallsign = X\nssid = 0\nqraloc = Y\n"), {"/d/", "/h", "m"});
  EXPECT_NE(withEmptyLine.find("ssid = 0\n# the data directory"), std::string::npos)
      << withEmptyLine;
  const std::string asking =
      ModeConfiguration(ParseHostConfig("askinfo = YES\n"), {"/d/", "/h", "m"});
  EXPECT_NE(asking.find("\naskinfo = NO\n"), std::string::npos) << asking;
  EXPECT_EQ(asking.find("askinfo = YES"), std::string::npos) << asking;
  EXPECT_EQ(asking.find("askinfo = NO\n", asking.find("askinfo = NO\n") + 1), std::string::npos)
      << "once: " << asking;
  // HOLVA's old server line goes, however it is spaced; another server stays.
  const std::string servers = ModeConfiguration(
      ParseHostConfig("server=HOLVA holva old\nserver =HOLVAX x\n"), {"/d/", "/h", "m"});
  EXPECT_EQ(servers.find("server=HOLVA holva"), std::string::npos) << servers;
  EXPECT_NE(servers.find("\nserver =HOLVAX x\n"), std::string::npos) << servers;
}

}  // namespace
}  // namespace holva::setup

namespace holva::setup {
namespace {

// The longest paths the host took, measured one key at a time: one more
// character and it did not start.
TEST(HostConfig, PathsLongerThanTheHostTakesAreNamed) {
  struct Case {
    std::string text;
    std::vector<std::string> keys;  // the paths named, in order
  };
  const Case cases[] = {
      {"config = /" + std::string(68, 'c') + "\ndata = /" + std::string(78, 'd') + "\n", {}},
      {"config = /" + std::string(69, 'c') + "\ndata = /" + std::string(79, 'd') + "\n",
       {"config", "data"}},
      {"fbbdos = *,*,/" + std::string(77, 'f') + ",*,*,*,*,*\n", {}},
      {"fbbdos = *,*,/" + std::string(78, 'f') + ",*,*,*,*,*\n", {"fbbdos"}},
      {"pg = /" + std::string(77, 'p') + "\nsdir = /" + std::string(200, 's') + "\n", {"pg"}},
      {"import = /" + std::string(200, 'i') + "\n# data = /" + std::string(200, 'd') + "\n", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> keys;
    for (const PathTooLong& path : PathsTooLongForTheHost(ParseHostConfig(c.text))) {
      keys.push_back(path.key);
      EXPECT_GT(path.length, path.longest);
    }
    EXPECT_EQ(keys, c.keys) << c.text;
  }
  // Each key at the longest path the host took, and one character more.
  const std::pair<const char*, std::size_t> measured[] = {
      {"config", 69}, {"messages", 73},   {"pg", 77},   {"fbbdos", 78},
      {"data", 79},   {"compressed", 79}, {"yapp", 80}, {"docs", 80},
  };
  for (const auto& [key, longest] : measured) {
    // fbbdos is "*,*,DIRECTORY,*,...": only its third field is the path.
    const bool fbbdos = std::string(key) == "fbbdos";
    for (const std::size_t length : {longest, longest + 1}) {
      const std::string line = std::string(key) + " = " + (fbbdos ? "*,*," : "") + "/" +
                               std::string(length - 1, 'x') + (fbbdos ? ",*\n" : "\n");
      const std::vector<PathTooLong> named = PathsTooLongForTheHost(ParseHostConfig(line));
      ASSERT_EQ(named.size(), length > longest ? 1u : 0u) << line;
      if (named.empty()) continue;
      EXPECT_EQ(named[0].key, key);
      EXPECT_EQ(named[0].length, length);
      EXPECT_EQ(named[0].longest, longest);
    }
  }
  // The path as the last field, with nothing after it.
  EXPECT_EQ(PathsTooLongForTheHost(ParseHostConfig("fbbdos = *,*,/" + std::string(78, 'f') + "\n"))
                .size(),
            1u);
  // The path is the third field however short the second.
  EXPECT_EQ(PathsTooLongForTheHost(ParseHostConfig("fbbdos = *,,/" + std::string(78, 'f') + ",*\n"))
                .size(),
            1u);
  // An empty directory field of fbbdos is no path, however long the rest.
  EXPECT_EQ(PathsTooLongForTheHost(ParseHostConfig("fbbdos = *,*,," + std::string(90, 'f') + "\n"))
                .size(),
            0u);
  const std::vector<PathTooLong> data =
      PathsTooLongForTheHost(ParseHostConfig("data = /" + std::string(79, 'd')));
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].length, 80u);
  EXPECT_EQ(data[0].longest, 79u);
}

// Only a path that names its place without the host's working directory
// can be looked at: on Linux one from the root, on Windows one from a
// drive's root or a share as well.
TEST(HostConfig, AbsolutePathsInEitherStyle) {
  using platform::PathStyle;
  struct Case {
    const char* path;
    bool posix, windows;
  };
  const Case cases[] = {
      {"/usr/lib/fbb/pg", true, true},
      {"pg", false, false},
      {"C:\\fbb\\pg", false, true},
      {"c:/fbb/pg", false, true},
      {"\\\\server\\fbb", false, true},
      {"\\fbb", false, true},
      {"C:fbb", false, false},
      {"C:", false, false},
      {"C:\\", false, true},
      {"1:\\fbb", false, false},
      {"fbb:\\x", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAbsoluteHostPath(c.path, PathStyle::kPosix), c.posix) << c.path;
    EXPECT_EQ(IsAbsoluteHostPath(c.path, PathStyle::kWindows), c.windows) << c.path;
  }
}

// The host counts its data path with a trailing '/', adding one where the
// value has none: "/d" and "/d/" are the same two characters to it.
TEST(HostConfig, TheDataPathIsCountedWithItsTrailingSlash) {
  const std::pair<std::string, std::optional<std::size_t>> cases[] = {
      {"data = /var/ax25/fbb\n", 14},
      {"data = /var/ax25/fbb/\n", 14},
      {"data = /\n", 1},
      {"# data = /var/ax25/fbb\n", std::nullopt},
      {"data =\n", std::nullopt},
  };
  for (const auto& [text, length] : cases) {
    EXPECT_EQ(DataPathLength(ParseHostConfig(text)), length) << text;
  }
}

}  // namespace
}  // namespace holva::setup
