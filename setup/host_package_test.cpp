#include "setup/host_package.h"

#include <gtest/gtest.h>

namespace holva::setup {
namespace {

// The host package's daemon for its own configuration directory, a build
// of the host's sources under a prefix, a private tree of the same layout;
// nothing for a configuration kept elsewhere, whose host could be anywhere.
TEST(HostPackage, TheDaemonIsFoundBesideTheConfigurationDirectoryOnly) {
  struct Case {
    const char* configDirectory;
    std::vector<std::string> daemons;
  };
  const Case cases[] = {
      {"/etc/ax25/fbb", {"/usr/sbin/xfbbd", "/sbin/xfbbd"}},
      {"/etc/ax25/fbb/", {"/usr/sbin/xfbbd", "/sbin/xfbbd"}},
      {"/usr/local/etc/ax25/fbb", {"/usr/local/usr/sbin/xfbbd", "/usr/local/sbin/xfbbd"}},
      {"/tmp/t/etc/ax25/fbb", {"/tmp/t/usr/sbin/xfbbd", "/tmp/t/sbin/xfbbd"}},
      {"/srv/fbb/conf", {}},
      {"/etc/ax25/fbb/old", {}},
      {"/etc/ax25/xfbb", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HostDaemonsFor(c.configDirectory), c.daemons) << c.configDirectory;
  }
}

}  // namespace
}  // namespace holva::setup
