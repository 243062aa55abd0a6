/*
 * Works out the daemon's places from the configuration directory's path alone; only the second
 * step looks at the disk.
 */
#include "setup/host_package.h"

#include "platform/platform.h"

namespace holva::setup {

namespace {

constexpr const char* kConfigDirectory = "/etc/ax25/fbb";

}  // namespace

std::vector<std::string> HostDaemonsFor(const std::string& configDirectory) {
  std::string directory = configDirectory;
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  const std::string part = kConfigDirectory;
  // The size is tested first, as the subtraction would wrap round on a shorter path.
  if (directory.size() < part.size() ||
      directory.compare(directory.size() - part.size(), part.size(), part) != 0) {
    return {};
  }
  // "/tmp/t/etc/ax25/fbb" leaves "/tmp/t"; the package's own directory leaves "".
  const std::string prefix = directory.substr(0, directory.size() - part.size());
  return {prefix + "/usr/sbin/xfbbd", prefix + "/sbin/xfbbd"};
}

std::optional<std::string> MissingHostDaemon(const std::string& configDirectory) {
  const std::vector<std::string> daemons = HostDaemonsFor(configDirectory);
  for (const std::string& daemon : daemons) {
    if (platform::Files().StatusOf(daemon).exists) return std::nullopt;
  }
  // An unknown layout is no finding, and front() needs an element.
  if (daemons.empty()) return std::nullopt;
  return daemons.front();
}

}  // namespace holva::setup
