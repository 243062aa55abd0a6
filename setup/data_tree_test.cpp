#include "setup/data_tree.h"

#include <gtest/gtest.h>

namespace holva::setup {
namespace {

TEST(DataTree, ThePackagesTreeIsTheConfiguredOneUnderVarLib) {
  EXPECT_EQ(PackageDataTreeFor("/var/ax25/fbb"), "/var/lib/ax25/fbb");
  EXPECT_EQ(PackageDataTreeFor("/tmp/t/var/ax25/fbb"), "/tmp/t/var/lib/ax25/fbb");
  EXPECT_EQ(PackageDataTreeFor("/var/lib/ax25/fbb"), std::nullopt);
  EXPECT_EQ(PackageDataTreeFor("/srv/fbb"), std::nullopt);
}

// The link is advised only where the configured directory is missing and
// the package's tree stands: Debian's 7.0.11 (tree in /var/lib/ax25/fbb,
// fbb.conf naming /var/ax25/fbb) needs it, a release that installs its tree
// where its configuration looks does not.
TEST(DataTree, TheLinkIsNeededOnlyWhereTheTreeStandsElsewhere) {
  struct Case {
    const char* what;
    DataTreeFound found;
    const char* mend;  // nullptr: no link needed
  };
  const Case cases[] = {
      {"Debian 12, no /var/ax25",
       {"/var/ax25/fbb", false, false, true, false},
       "mkdir -p /var/ax25 && ln -s /var/lib/ax25/fbb /var/ax25/fbb"},
      {"Debian 12, /var/ax25 made",
       {"/var/ax25/fbb", false, false, true, true},
       "ln -s /var/lib/ax25/fbb /var/ax25/fbb"},
      {"the tree where the scripts look", {"/var/ax25/fbb", true, true, false, true}, nullptr},
      {"both trees", {"/var/ax25/fbb", true, true, true, true}, nullptr},
      {"linked already", {"/var/ax25/fbb", true, true, true, true}, nullptr},
      {"a dangling link in its place", {"/var/ax25/fbb", false, true, true, true}, nullptr},
      {"no tree anywhere", {"/var/ax25/fbb", false, false, false, false}, nullptr},
      {"a tree of the sysop's own", {"/srv/fbb", false, false, true, true}, nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<DataTreeLink> link = DataTreeLinkNeeded(c.found);
    if (c.mend == nullptr) {
      EXPECT_FALSE(link.has_value()) << c.what;
      continue;
    }
    ASSERT_TRUE(link.has_value()) << c.what;
    EXPECT_EQ(MendCommand(*link), c.mend) << c.what;
  }
}

TEST(DataTree, TheParentOfAPath) {
  EXPECT_EQ(ParentDirectory("/var/ax25/fbb"), "/var/ax25");
  EXPECT_EQ(ParentDirectory("/fbb"), "/");
  EXPECT_EQ(ParentDirectory("fbb"), "");
}

}  // namespace
}  // namespace holva::setup
