#include "alarm/neighbour_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "core/positions.h"
#include "station_fixture.h"

namespace holva {
namespace {

class NeighbourListTest : public testing::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    WriteConfig({});
    run_ = LoadedRun({});
  }
  std::string AnswerFor(const std::string& positions, const std::string& before = "<kept>") {
    String255 answer = String255::FromBytes(before);
    AnswerPositions(run_, String255::FromBytes(positions), answer);
    return answer.str();
  }
  std::string CharactersOfLine3(std::initializer_list<int> positions) {
    std::string text;
    for (int p : positions) text += testing::SecretLine(3)[p - 1];
    return text;
  }
  RunContext run_;
};

TEST_F(NeighbourListTest, AnswerPositionsReadsTheNumbersAsStationsAlwaysHave) {
  struct Case {
    std::string positions;
    std::string answer;
  };
  const Case cases[] = {
      {"7 61 3 40 12", CharactersOfLine3({7, 61, 3, 40, 12})},
      {" 7 61  3 40 12", CharactersOfLine3({7, 61, 3, 40, 12})},
      {"1 2 3", CharactersOfLine3({1, 2, 3, 3, 3})},
      {"77 77 77 77 77", CharactersOfLine3({77, 77, 77, 77, 77})},
      {"5", CharactersOfLine3({5, 5, 5, 5, 5})},
      {"1 2 3 4 5 6 7", "<kept>"},  // the fifth read fails on what follows
      // The 14 columns of an entry's field: blanks after a short text.
      {"7 61 3 40 12  ", CharactersOfLine3({7, 61, 3, 40, 12})},
      {"1 2 3 4 5     ", CharactersOfLine3({1, 2, 3, 4, 5})},
      {"", "<kept>"},
      {"              ", "<kept>"},
      {"1 2 3 4 x", "<kept>"},
      {"a b c d e", "<kept>"},
      // Numbers outside 1 to 77 point outside the line: blanks, never a
      // character from beyond it.
      {"0 78 -1 99 1", "    " + CharactersOfLine3({1})},
      {"+3 2 3 4 5", CharactersOfLine3({3, 2, 3, 4, 5})},
  };
  for (const Case& c : cases) EXPECT_EQ(AnswerFor(c.positions), c.answer) << c.positions;
}

TEST_F(NeighbourListTest, DrawPositionsGivesFiveNumbersFrom1To77) {
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const String255 text = DrawPositions();
    EXPECT_LE(text.size(), 14);
    EXPECT_GE(text.size(), 9);
    String255 answer;
    ASSERT_TRUE(AnswerPositions(run_, text, answer)) << text.view();
    String255 rest = text;
    for (int k = 0; k < 5; ++k) {
      const int blank = rest.Find(' ');
      const int n = std::stoi((blank ? rest.Left(blank - 1) : rest).str());
      EXPECT_TRUE(n >= 1 && n <= 77) << text.view();
      seen.insert(n);
      rest = blank ? rest.Copy(blank + 1, 255) : String255();
    }
  }
  EXPECT_EQ(seen.size(), 77u);
}

TEST_F(NeighbourListTest, TheConfigurationWalkCountsEmptyLinesAndPassesComments) {
  WriteFile("C.SYS", testing::DosLines({"1", "#c", "", "3", "4", "#d", "5", "6", "7", "after"}));
  TextReader source;
  ASSERT_EQ(source.Open("C.SYS"), 0);
  TextWriter target;
  ASSERT_EQ(target.CreateNew("OUT"), 0);
  String255 line;
  CopyThroughConfigLine(source, target, line, 7);
  EXPECT_EQ(line.str(), "7");
  EXPECT_EQ(source.ReadLine().str(), "after");
  target.Close();
  EXPECT_EQ(ReadFile("OUT"), testing::DosLines({"1", "#c", "", "3", "4", "#d", "5", "6", "7"}));

  WriteFile("SHORT", testing::DosLines({"1", "2"}));
  ASSERT_EQ(source.Open("SHORT"), 0);
  SkipThroughConfigLine(source, line, 7);
  EXPECT_EQ(line.str(), "");
  EXPECT_TRUE(source.AtEnd());
  ASSERT_EQ(source.Open("SHORT"), 0);
  ASSERT_EQ(target.CreateNew("OUT2"), 0);
  CopyThroughConfigLine(source, target, line, 7);
  target.Close();
  EXPECT_EQ(ReadFile("OUT2"), testing::DosLines({"1", "2", "", "", "", "", ""}));
}

TEST_F(NeighbourListTest, AdvanceCodeIndexStepsTheIndexRoundFive) {
  const std::pair<std::string, std::string> cases[] = {
      {"1", "2"}, {"4", "5"}, {"5", "1"}, {"0", "1"}, {"x", "1"}, {"-7", "-1"}, {"32767", "-3"},
  };
  for (const auto& [before, after] : cases) {
    std::string file = testing::SamplePasswordFile();
    file.replace(file.rfind("1\r\n"), 3, before + "\r\n");
    WriteFile("SALA.SAN", file);
    const RunContext run = LoadedRun({});
    AdvanceCodeIndex(run);
    std::string expected = file;
    expected.replace(expected.rfind(before + "\r\n"), before.size() + 2, after + "\r\n");
    EXPECT_EQ(ReadFile("SALA.SAN"), expected) << before;
  }
  EXPECT_FALSE(Exists(kPasswordTemporary));
}

TEST_F(NeighbourListTest, AdvanceCodeIndexDropsLinesAfterTheIndexAndKeepsPermissions) {
  WriteFile("SALA.SAN", testing::SamplePasswordFile(3) + "extra\r\nmore\r\n");
  chmod("SALA.SAN", 0600);
  AdvanceCodeIndex(LoadedRun({}));
  EXPECT_EQ(ReadFile("SALA.SAN"), testing::SamplePasswordFile(4));
  struct stat info;
  ASSERT_EQ(stat("SALA.SAN", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(NeighbourListTest, AdvanceCodeIndexOfAShortPasswordFileAddsOne) {
  WriteFile("SALA.SAN", testing::DosLines({"s1", "s2", "#comment", "s3", "", "c1"}));
  AdvanceCodeIndex(LoadedRun({}));
  EXPECT_EQ(ReadFile("SALA.SAN"), testing::DosLines({"s1", "s2", "#comment", "s3", "1"}));
}

TEST_F(NeighbourListTest, AnIndexLineThatIsGoneLeavesThePasswordFileAsItIs) {
  const RunContext run = LoadedRun({});  // line 9 read as "1"
  const std::string changed = testing::SamplePasswordFile(4);
  WriteFile("SALA.SAN", changed);
  AdvanceCodeIndex(run);
  EXPECT_EQ(ReadFile("SALA.SAN"), changed);
  EXPECT_FALSE(Exists(kPasswordTemporary));
  EXPECT_EQ(LogTexts().back(),
            "Virhe! Tiedostossa SALA.SAN ei ole koodi-indeksin rivi\x84, indeksi\x84 ei vaihdettu.");
}

TEST_F(NeighbourListTest, AMissingPasswordFileIsReportedThenAFatalStop) {
  const RunContext interactive = LoadedRun({"OH2OP", "2"});
  std::remove("SALA.SAN");
  EXPECT_EQ(RunStep([&] { AdvanceCodeIndex(interactive); }), 103);
  const std::string console = TakeConsole();
  EXPECT_EQ(console.substr(0, console.find("\r\n") + 2), "Virhe! Tiedosto SALA.SAN ei l\x94ydy.\r\n");
  EXPECT_TRUE(testing::EndsWithFatalStop(console, 103));
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"Virhe! SALA.SAN ei l\x94ydy."});

  WriteFile("SALA.SAN", testing::SamplePasswordFile());
  const RunContext server = LoadedRun({"received.msg"});
  std::remove("SALA.SAN");
  EXPECT_EQ(RunStep([&] { AdvanceCodeIndex(server); }), 103);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 103));
  EXPECT_FALSE(Exists("SALA.SAN"));
}

TEST_F(NeighbourListTest, CurrentCodeWordOnlyForIndexOneToFive) {
  for (const auto& [index, line] : std::vector<std::pair<std::string, int>>{
           {"1", 4}, {"5", 8}, {"0", 0}, {"6", 0}, {"-1", 0}, {"x", 0}}) {
    std::string file = testing::SamplePasswordFile();
    file.replace(file.rfind("1\r\n"), 3, index + "\r\n");
    WriteFile("SALA.SAN", file);
    const auto word = CurrentCodeWord(LoadedRun({}));
    if (line == 0) {
      EXPECT_FALSE(word.has_value()) << index;
    } else {
      ASSERT_TRUE(word.has_value()) << index;
      EXPECT_EQ(word->str(), testing::CodeWord(line - 3));
    }
  }
}

TEST_F(NeighbourListTest, ACodeWordHasExactly78Characters) {
  for (const std::size_t length : {0u, 1u, 77u, 79u}) {
    std::string file = testing::SamplePasswordFile();
    file.replace(file.find(testing::CodeWord(1)), 78, std::string(length, 'w'));
    WriteFile("SALA.SAN", file);
    const RunContext run = LoadedRun({});
    EXPECT_FALSE(CurrentCodeWord(run).has_value()) << length;
    EXPECT_EQ(CurrentCodeWordLine(run), 4);
  }
}

TEST(EntryBelongsTo, OnlyANeighbourEntryBelongsToASender) {
  struct Case {
    const char* line;
    const char* sender;
    bool belongs;
  };
  const Case cases[] = {
      {"OH2AAA 1 2 3 4 5      11 12 13 14 15", "OH2AAA", true},
      {"OH2AB  1 2 3 4 5", "OH2AB", true},
      {"OH2AAA 1 2 3 4 5", "OH2AA", false},
      {"#OH2AAA 1 2 3 4 5      11 12 13 14 15", "#OH2AAA", false},
      {"# naapurit alla", "#", false},
      {"#OH5DDD 1 2 3 4 5   UUSI ASEMA ! ", "#OH5DDD", false},
      {"OH3BBB", "", false},
      {"", "", false},
      {" OH6EEE 1 2 3", "", false},
      {" OH6EEE 1 2 3", "OH6EEE", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntryBelongsTo(String255::FromBytes(c.line), String255::FromBytes(c.sender)), c.belongs)
        << "'" << c.line << "' '" << c.sender << "'";
  }
}

// Every platform call of a replacement failed in turn: the file is always
// the old one or the new one, whole. Only the last step, committing the
// directory after the rename, can fail with the new file already in place.
TEST_F(NeighbourListTest, AReplacementInterruptedAtAnyStepLeavesTheOldOrTheNewFile) {
  const std::string before = testing::SamplePasswordFile(2);
  const std::string after = testing::SamplePasswordFile(3);
  WriteFile("SALA.SAN", before);
  const RunContext clean = LoadedRun({});
  platform::sim::Reset();
  AdvanceCodeIndex(clean);
  const int operations = platform::sim::FileOperationCount();
  ASSERT_GT(operations, 5);
  for (int k = 1; k <= operations; ++k) {
    WriteFile("SALA.SAN", before);
    const RunContext run = LoadedRun({});
    platform::sim::Reset();
    platform::sim::InjectFailure(k, 5);
    const auto status = RunStep([&] { AdvanceCodeIndex(run); });
    TakeConsole();
    const std::string now = ReadFile("SALA.SAN");
    if (!status) {
      EXPECT_EQ(now, after) << "a failure at " << k << " that the advance went on after";
    } else if (k < operations) {
      EXPECT_EQ(now, before) << "a failed advance at " << k << " of " << operations;
    } else {
      EXPECT_EQ(now, after) << "the directory commit after the rename";
    }
  }
}

TEST_F(NeighbourListTest, AReplacementAcrossFileSystemsWritesBesideTheTarget) {
  const std::optional<std::string> otherFileSystem = OtherFileSystemDirectory();
  if (!otherFileSystem) GTEST_SKIP() << "no second file system";
  const std::string& other = *otherFileSystem;
  const std::string passwords = other + "/SALA.SAN";
  WriteFile(passwords, testing::SamplePasswordFile(5));
  WriteConfig({});
  std::string config = ReadFile("HOLVA.SYS");
  config.replace(config.find("SALA.SAN"), 8, passwords);
  WriteFile("HOLVA.SYS", config);
  AdvanceCodeIndex(LoadedRun({}));
  EXPECT_EQ(ReadFile(passwords), testing::SamplePasswordFile(1));
  EXPECT_FALSE(Exists(kPasswordTemporary));
  EXPECT_FALSE(Exists(other + "/" + kPasswordTemporary));
}

}  // namespace
}  // namespace holva
