// The layers hold in the graph that the build's own compiler reads: every
// file of the tree reaches only what its part may use (layering_rules.h).
// The planted trees show that no way of writing an include, no chain of
// headers and no subfolder gets past the check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "include_graph.h"
#include "layering_rules.h"
#include "temporary_directory.h"

namespace holva::layering {
namespace {

namespace fs = std::filesystem;

// The one way in which both tests get their graph: each C++ file of the checked folders is
// preprocessed alone by the build's compiler. A file in another folder, such as tools/helper.h of
// the planted trees, gets no entry of its own and shows only in what other files reach. A file
// that the compiler cannot read throws from here and fails the test.
IncludeGraph GraphOfTree(const fs::path& root) {
  return IncludeGraphOf(HOLVA_CXX_COMPILER, root, SourceFilesIn(root, CheckedFolders()));
}

// False also for a file that is not in the graph, so a file that was never read fails the
// expectation instead of passing unseen. Both names are compared as text and have to be written as
// the graph has them, from the root of the tree with '/', as in "core/string255.h".
bool Reaches(const IncludeGraph& graph, const std::string& file, const std::string& reached) {
  const auto found = graph.find(file);
  return found != graph.end() && found->second.contains(reached);
}

TEST(Layering, EveryFileOfTheTreeReachesOnlyWhatItsPartMayUse) {
  const IncludeGraph graph = GraphOfTree(HOLVA_SOURCE_DIR);
  // Comparing with an empty list, instead of asking whether there are violations, makes a failure
  // print them. An empty graph would pass here too, which is why the checks below ask what the
  // graph holds; they run even when this one fails.
  EXPECT_EQ(LayeringViolations(graph), std::vector<std::string>{});

  // The graph is the compiler's, of every folder: the entry reaches the
  // layers through their headers, the Windows files are read with their
  // Windows branches, and each folder has files in it.
  EXPECT_TRUE(Reaches(graph, "app/entry.cpp", "server/dispatch.h"));
  EXPECT_TRUE(Reaches(graph, "app/entry.cpp", "core/string255.h"));
  EXPECT_TRUE(Reaches(graph, "platform/win32_files_test.cpp", "platform/os_file_system.h"));
  for (const std::string& folder : CheckedFolders()) {
    // The graph is sorted by path, so the first entry not before "mode/" is a file of mode/ if
    // there is one. Without one it is the end or a file of a later folder, such as
    // "platform/platform.h", which starts_with then refuses. The slash keeps a folder whose name
    // merely begins the same from counting.
    const auto first = graph.lower_bound(folder + "/");
    EXPECT_TRUE(first != graph.end() && first->first.starts_with(folder + "/")) << folder;
  }
  // A rule that names a file no longer there would let nothing through.
  for (const std::string& file : SingleFilesOfTheRules()) {
    // ShareOf takes what a single file reaches from that file's own entry, so it is not enough
    // that other files reach it: it has to be a key of the graph.
    EXPECT_TRUE(graph.contains(file)) << file;
  }
}

// A small tree in a temporary directory whose name has a blank (which the
// compiler's output quotes), with headers of a few parts.
const std::map<std::string, std::string> kBaseTree = {
    {"platform/platform.h", "#pragma once\n"},
    {"core/string255.h", "#pragma once\n"},
    {"core/cp437.h", "#pragma once\n#include \"core/string255.h\"\n"},
    {"core/fatal.h", "#pragma once\n#include \"platform/platform.h\"\n"},
    {"core/fatal.cpp", "#include \"core/fatal.h\"\n\n#include <string>\n"},
    {"mode/mode_switch.h", "#pragma once\n"},
    {"server/dispatch.h", "#pragma once\n"},
    {"drill/network/mail.h", "#pragma once\n"},
    {"drill/network/mail.cpp", "#include \"drill/network/mail.h\"\n#include \"core/cp437.h\"\n"},
    {"drill/network/process.h", "#pragma once\n"},
    // Each of the drill's parts uses those below it, and its program all.
    {"drill/analysis/inspect.h", "#pragma once\n#include \"drill/network/mail.h\"\n"},
    {"drill/analysis/inspect.cpp", "#include \"drill/analysis/inspect.h\"\n"},
    {"drill/exercise/exercise.h", "#pragma once\n#include \"drill/analysis/inspect.h\"\n"},
    {"drill/exercise/exercise.cpp",
     "#include \"drill/exercise/exercise.h\"\n#include \"drill/network/process.h\"\n"},
    {"drill/report/json.h", "#pragma once\n#include \"drill/exercise/exercise.h\"\n"},
    {"drill/report/json.cpp", "#include \"drill/report/json.h\"\n#include \"core/cp437.h\"\n"},
    {"drill/options.h", "#pragma once\n"},
    {"drill/main.cpp", "#include \"drill/options.h\"\n#include \"drill/report/json.h\"\n"},
    {"tests/sample_files.h", "#pragma once\n"},
    {"tools/helper.h", "#pragma once\n"},
};

// One case: what it changes in the base tree, and all the violations of the tree that results. The
// base tree has none, so every violation listed follows from the case's own files.
struct PlantedTree {
  // Ends the name of the test, so it has to be unique among the cases and made of letters and
  // digits without blanks.
  std::string name;
  std::map<std::string, std::string> files;  // added to the base tree, or replacing its own
  // Compared in order: by the path of the file, then by the path that it reaches, as the map and
  // its sets are sorted. In DrillPastItsShare core/fatal.h therefore comes before
  // platform/platform.h.
  std::vector<std::string> violations;
};

// GoogleTest finds this by the namespace of its argument, so it has to stay beside PlantedTree.
// Without it a failure would print the bytes of the struct instead of the name.
void PrintTo(const PlantedTree& tree, std::ostream* out) { *out << tree.name; }

// The exact words of LayeringViolations for a file placed in core. A test file in core/ belongs to
// the unit tests, and its violation names that part instead.
std::string IntoServer(const std::string& file) {
  return file + " reaches server/dispatch.h, which core may not use";
}

const PlantedTree kPlantedTrees[] = {
    {"BaseTree", {}, {}},
    {"Quotes",
     {{"core/fatal.cpp", "#include \"server/dispatch.h\"\n"}},
     {IntoServer("core/fatal.cpp")}},
    {"AngleBrackets",
     {{"core/fatal.cpp", "#include <server/dispatch.h>\n"}},
     {IntoServer("core/fatal.cpp")}},
    {"BlanksAfterTheHash",
     {{"core/fatal.cpp", "#  include \"server/dispatch.h\"\n"}},
     {IntoServer("core/fatal.cpp")}},
    {"TabsAroundTheHash",
     {{"core/fatal.cpp", "\t#\tinclude\t\"server/dispatch.h\"\n"}},
     {IntoServer("core/fatal.cpp")}},
    {"ParentFolder",
     {{"core/fatal.cpp", "#include \"../server/dispatch.h\"\n"}},
     {IntoServer("core/fatal.cpp")}},
    {"ThroughItsOwnFolder",
     {{"core/fatal.cpp", "#include \"core/../server/dispatch.h\"\n"}},
     {IntoServer("core/fatal.cpp")}},
    {"NameInAMacro",
     {{"core/fatal.cpp", "#define HEADER \"server/dispatch.h\"\n#include HEADER\n"}},
     {IntoServer("core/fatal.cpp")}},
    {"ThroughAHeader",
     {{"core/helper.h", "#pragma once\n#include \"server/dispatch.h\"\n"},
      {"core/fatal.cpp", "#include \"core/helper.h\"\n"}},
     {IntoServer("core/fatal.cpp"), IntoServer("core/helper.h")}},
    {"HeaderInASubfolder",
     {{"core/sub/upward.h", "#pragma once\n#include \"../../server/dispatch.h\"\n"}},
     {IntoServer("core/sub/upward.h")}},
    {"LinkToAnotherLayer",
     {{"core/fatal.cpp", "#include \"core/link.h\"\n"}, {"core/link.h", "->server/dispatch.h"}},
     {IntoServer("core/fatal.cpp")}},
    {"OutsideEveryPart",
     {{"core/fatal.cpp", "#include \"tools/helper.h\"\n"}},
     {"core/fatal.cpp reaches tools/helper.h, which core may not use"}},
    {"PlatformUpward",
     {{"platform/files.cpp", "#include \"core/fatal.h\"\n"}},
     {"platform/files.cpp reaches core/fatal.h, which platform may not use"}},
    {"Sideways",
     {{"alarm/broadcast.h", "#pragma once\n#include \"core/fatal.h\"\n"},
      {"mode/mode_switch.cpp",
       "#include \"mode/mode_switch.h\"\n#include \"alarm/broadcast.h\"\n"}},
     {"mode/mode_switch.cpp reaches alarm/broadcast.h, which mode may not use"}},
    {"DrillIntoTheProgram",
     {{"drill/network/mail.cpp", "#include \"server/dispatch.h\"\n"}},
     {"drill/network/mail.cpp reaches server/dispatch.h, which the drill's network may not use"}},
    {"DrillPastItsShare",
     {{"drill/network/mail.cpp", "#include \"core/fatal.h\"\n"}},
     {"drill/network/mail.cpp reaches core/fatal.h, which the drill's network may not use",
      "drill/network/mail.cpp reaches platform/platform.h, which the drill's network may not use"}},
    {"HostTestIntoTheProgram",
     {{"hosttest/host.cpp", "#include \"drill/network/mail.h\"\n#include <mode/mode_switch.h>\n"}},
     {"hosttest/host.cpp reaches mode/mode_switch.h, which the host tests may not use"}},
    {"BenchmarkIntoTheProgram",
     {{"bench/measure.cpp", "#include \"../server/dispatch.h\"\n"}},
     {"bench/measure.cpp reaches server/dispatch.h, which the benchmark may not use"}},
    {"EndToEndTestIntoTheProgram",
     {{"tests/e2e_mode_test.cpp",
       "#include \"sample_files.h\"\n#include \"mode/mode_switch.h\"\n"}},
     {"tests/e2e_mode_test.cpp reaches mode/mode_switch.h, which the end-to-end tests may not "
      "use"}},
    {"UnitTestIntoTheDrill",
     {{"core/fatal_test.cpp",
       "#include \"server/dispatch.h\"\n#include \"drill/network/mail.h\"\n"}},
     {"core/fatal_test.cpp reaches drill/network/mail.h, which the unit tests and fuzz targets may "
      "not use"}},
    {"BenchmarksClockIsPlatformCode",
     {{"bench/instant_clock.cpp", "#include \"platform/platform.h\"\n"},
      {"bench/measure.cpp", "#include \"platform/platform.h\"\n"}},
     {"bench/measure.cpp reaches platform/platform.h, which the benchmark may not use"}},
    {"UnitTestsFixture",
     {{"tests/station_fixture.h", "#pragma once\n#include \"core/fatal.h\"\n"},
      {"tests/sim_station.h", "#pragma once\n#include \"core/fatal.h\"\n"}},
     {"tests/sim_station.h reaches core/fatal.h, which the end-to-end tests may not use",
      "tests/sim_station.h reaches platform/platform.h, which the end-to-end tests may not use"}},
    {"DrillsTestsAreEndToEndTests",
     {{"drill/network/mail_test.cpp",
       "#include \"drill/network/mail.h\"\n#include \"sample_files.h\"\n"},
      {"drill/network/mail.cpp", "#include \"sample_files.h\"\n"}},
     {"drill/network/mail.cpp reaches tests/sample_files.h, which the drill's network may not "
      "use"}},
    {"DrillsNetworkIntoItsAnalysis",
     {{"drill/network/mail.cpp", "#include \"drill/analysis/inspect.h\"\n"}},
     {"drill/network/mail.cpp reaches drill/analysis/inspect.h, which the drill's network may "
      "not use"}},
    {"DrillsAnalysisIntoItsExercises",
     {{"drill/analysis/inspect.cpp",
       "#include \"drill/analysis/inspect.h\"\n#include \"drill/exercise/exercise.h\"\n"}},
     {"drill/analysis/inspect.cpp reaches drill/exercise/exercise.h, which the drill's analysis "
      "may not use"}},
    {"DrillsExercisesIntoItsReports",
     {{"drill/exercise/exercise.cpp", "#include \"../report/json.h\"\n"}},
     {"drill/exercise/exercise.cpp reaches drill/report/json.h, which the drill's exercises may "
      "not use"}},
    {"DrillsReportsIntoItsProgram",
     {{"drill/report/json.cpp", "#include \"drill/report/json.h\"\n#include <drill/options.h>\n"}},
     {"drill/report/json.cpp reaches drill/options.h, which the drill's reports may not use"}},
    {"DrillsPartUpwardThroughAHeaderOfItsOwn",
     {{"drill/network/process.h", "#pragma once\n#include \"drill/options.h\"\n"},
      {"drill/network/mail.cpp", "#include \"drill/network/process.h\"\n"}},
     {"drill/exercise/exercise.cpp reaches drill/options.h, which the drill's exercises may not "
      "use",
      "drill/network/mail.cpp reaches drill/options.h, which the drill's network may not use",
      "drill/network/process.h reaches drill/options.h, which the drill's network may not use"}},
    {"DrillsFolderOfNoPart",
     {{"drill/maps/map.cpp", "#include \"drill/network/mail.h\"\n"}},
     {"drill/maps/map.cpp belongs to no part of the tree"}},
    {"DrillsTestsUseEveryPart",
     {{"drill/network/mail_test.cpp",
       "#include \"drill/network/mail.h\"\n#include \"drill/report/json.h\"\n"
       "#include \"drill/options.h\"\n"}},
     {}},
    {"WindowsBranch",
     {{"core/fatal.cpp", "#ifdef _WIN32\n#include \"server/dispatch.h\"\n#endif\n"}},
     {IntoServer("core/fatal.cpp")}},
    {"WindowsBranchOfAHeader",
     {{"core/helper.h",
       "#pragma once\n#ifdef _WIN32\n#define HEADER \"server/dispatch.h\"\n#endif\n"},
      {"core/fatal.cpp", "#include \"core/helper.h\"\n#ifdef HEADER\n#include HEADER\n#endif\n"}},
     {IntoServer("core/fatal.cpp")}},
};

// GoogleTest makes a new object for each case, so each one plants its files in a directory of its
// own making and shares nothing with the case before it.
class LayeringPlantedTreeTest : public ::testing::TestWithParam<PlantedTree> {
 protected:
  void SetUp() override { root_ = testing::MakeTemporaryDirectory("holva layering"); }
  // Runs after a failed expectation as well, so failing cases leave no tree behind. A planted link
  // is removed as a link, without following it.
  void TearDown() override { fs::remove_all(root_); }

  // A file whose text starts with "->" is a symbolic link to the file named
  // after it. Every other file begins with its own name: GCC takes two files
  // with #pragma once, the same bytes and the same time for one, and would
  // not read the second stub.
  void Write(const std::string& file, const std::string& text) {
    // The name has to be relative: with an absolute one the operator would drop root_ and the file
    // would land outside the tree.
    const fs::path path = root_ / file;
    // The stream below makes no folders and would fail without a word if one were missing. Folders
    // that are already there are no error.
    fs::create_directories(path.parent_path());
    if (text.starts_with("->")) {
      // The file linked to need not exist yet. Files are written in the order of their paths, so
      // core/link.h stands before server/dispatch.h and leads nowhere until that is written.
      fs::create_symlink(root_ / text.substr(2), path);
    } else {
      // The stream is a temporary, closed at the end of this statement, so the whole text is on
      // disk before the compiler starts. The name goes on a line of its own, which leaves the
      // planted include at the start of its line.
      std::ofstream(path, std::ios::binary) << "// " << file << "\n" << text;
    }
  }

  fs::path root_;
};

// The whole list is compared, so a violation missed and one too many both fail the case.
TEST_P(LayeringPlantedTreeTest, FailsTheCheckExactlyWhereItBreaksTheLayers) {
  const PlantedTree& tree = GetParam();
  std::map<std::string, std::string> files = tree.files;
  // Inserting into a map keeps the entries already there, so the case's files win over those of
  // the base tree. In Quotes, core/fatal.cpp keeps its include of server/dispatch.h; starting from
  // the base tree and inserting the case would lose it.
  files.insert(kBaseTree.begin(), kBaseTree.end());
  for (const auto& [file, text] : files) Write(file, text);
  // Only now, with all files written, can the compiler resolve every include; a header still
  // missing would make it fail.
  EXPECT_EQ(LayeringViolations(GraphOfTree(root_)), tree.violations);
}

// Names each case by its own name instead of its index, so that one can be picked with a filter
// ending in "/Quotes".
INSTANTIATE_TEST_SUITE_P(Planted, LayeringPlantedTreeTest, ::testing::ValuesIn(kPlantedTrees),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace holva::layering
