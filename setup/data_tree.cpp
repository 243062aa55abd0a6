/*
 * Works out whether the configured data directory needs a link to the tree where the package keeps
 * it, and writes the command that makes it. DataTreeLinkFor asks the disk and fills a
 * DataTreeFound; DataTreeLinkNeeded decides from that alone, and MendCommand turns the resulting
 * link into one shell line. Nothing here changes the disk.
 */
#include "setup/data_tree.h"

#include "platform/platform.h"

namespace holva::setup {

namespace {

constexpr const char* kConfigured = "/var/ax25/";
constexpr const char* kPackage = "/var/lib/ax25/";

}  // namespace

std::optional<std::string> PackageDataTreeFor(const std::string& configured) {
  const std::string part = kConfigured;
  // The last /var/ax25/ counts: in /tmp/t/var/ax25/fbb it is found at 6, and what stands before
  // and after it is kept, giving /tmp/t/var/lib/ax25/fbb.
  const std::size_t at = configured.rfind(part);
  if (at == std::string::npos) return std::nullopt;
  return configured.substr(0, at) + kPackage + configured.substr(at + part.size());
}

std::optional<DataTreeLink> DataTreeLinkNeeded(const DataTreeFound& found) {
  // A name that exists but is no directory, such as a dangling link, also rules the link out: ln
  // -s would not replace it.
  if (found.configuredExists || found.configuredIsName || !found.packageTreeExists) {
    return std::nullopt;
  }
  const std::optional<std::string> tree = PackageDataTreeFor(found.configured);
  if (!tree || *tree == found.configured) return std::nullopt;
  DataTreeLink link{*tree, found.configured, ""};
  if (!found.parentExists) link.parentToMake = ParentDirectory(found.configured);
  return link;
}

std::optional<DataTreeLink> DataTreeLinkFor(const std::string& configured) {
  const platform::FileStatus status = platform::Files().StatusOf(configured);
  const std::optional<std::string> tree = PackageDataTreeFor(configured);
  const DataTreeFound found{configured, status.directory, status.exists,
                            tree && platform::Files().StatusOf(*tree).directory,
                            platform::Files().StatusOf(ParentDirectory(configured)).directory};
  return DataTreeLinkNeeded(found);
}

std::string MendCommand(const DataTreeLink& link) {
  const std::string ln = "ln -s " + link.target + " " + link.link;
  return link.parentToMake.empty() ? ln : "mkdir -p " + link.parentToMake + " && " + ln;
}

std::string ParentDirectory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace holva::setup
