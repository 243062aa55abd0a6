// Where the host's data tree lies. Debian's fbb 7.0.11 installs it in
// /var/lib/ax25/fbb, while the fbb.conf its start script writes and the
// script itself look for it in /var/ax25/fbb: the host's first start at the
// console stops with "Error : directory /var/ax25/fbb does not exist.". A
// link from the one to the other mends it; a release that installs its tree
// where its scripts look needs none, which the files on the disk tell.
// The rule is text in, text out, so that it is tested on strings;
// DataTreeLinkFor reads the disk for it, for holva-setup and holva-check alike.
#pragma once

#include <optional>
#include <string>

namespace holva::setup {

// Where the host package keeps the data tree that a configuration names as
// `configured`: its /var/ax25/ part as /var/lib/ax25/; nothing for a path
// without one.
std::optional<std::string> PackageDataTreeFor(const std::string& configured);

// What a data directory named by the configuration is found to be.
struct DataTreeFound {
  std::string configured;  // the configuration's data directory, no trailing '/'
  bool configuredExists;   // as a directory, or a link to one
  bool configuredIsName;   // anything at all under that name (a dangling link too)
  bool packageTreeExists;  // PackageDataTreeFor(configured) is a directory
  bool parentExists;       // the directory the link would stand in
};

// The link that mends a configuration whose data directory is missing while
// the package's tree stands elsewhere; nothing when none is needed or none
// would help.
struct DataTreeLink {
  std::string target;        // the package's tree
  std::string link;          // the configured directory
  std::string parentToMake;  // empty when the link's directory exists
};
std::optional<DataTreeLink> DataTreeLinkNeeded(const DataTreeFound& found);

// The link that mends `configured` (no trailing '/') as the disk stands now.
std::optional<DataTreeLink> DataTreeLinkFor(const std::string& configured);

// The one line a sysop runs to make the link.
std::string MendCommand(const DataTreeLink& link);

// The directory part of a path without its trailing '/': "/var/ax25/fbb"
// -> "/var/ax25".
std::string ParentDirectory(const std::string& path);

}  // namespace holva::setup
