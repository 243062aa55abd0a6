// The files the station's tools write (the network's password file, the
// host's files that holva-setup changes) are on the disk when the tool
// reports them written: a power cut right after keeps the new file whole
// and leaves no temporary one.
#include "setup/password_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/sim_control.h"
#include "station_fixture.h"

namespace holva::setup {
namespace {

struct Write {
  const char* name;
  const char* existing;  // the file before, or nullptr for none
  std::function<WriteResult()> write;
};

void PrintTo(const Write& write, std::ostream* out) { *out << write.name; }

const Write kWrites[] = {
    {"NewPrivateFile", nullptr, [] { return WritePrivateFile("SALA.SAN", "new\r\n", false); }},
    {"PrivateFileOverwritten", "old\r\n",
     [] { return WritePrivateFile("SALA.SAN", "new\r\n", true); }},
    {"HostFileReplaced", "old\r\n", [] { return ReplaceHostFile("SALA.SAN", "new\r\n"); }},
    // No mode to copy: the new file keeps the one it was made with.
    {"HostFileReplacedWhereNoneWas", nullptr,
     [] { return ReplaceHostFile("SALA.SAN", "new\r\n"); }},
};

class ToolWriteTest : public testing::StationTest, public ::testing::WithParamInterface<Write> {};

TEST_P(ToolWriteTest, AFileReportedWrittenOutlivesAPowerCut) {
  if (GetParam().existing != nullptr) WriteFile("SALA.SAN", GetParam().existing);
  platform::sim::FollowDurableDisk();
  ASSERT_EQ(GetParam().write(), WriteResult::kWritten);
  platform::sim::CutPower();
  EXPECT_EQ(ReadFile("SALA.SAN"), "new\r\n");
  EXPECT_EQ(Files(), std::vector<std::string>{"SALA.SAN"});
}

INSTANTIATE_TEST_SUITE_P(Writes, ToolWriteTest, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// A host file whose mode and owner cannot be given to its replacement is
// left as it was: the host's user might no longer read the new one.
// The secret lines and code words draw on every letter and digit, and on
// nothing else: ten files of a fixed seed hold each at least once.
TEST(NewPasswordLines, DrawEveryLetterAndDigit) {
  platform::sim::Reset();
  platform::sim::SetSeed(7);
  std::string drawn;
  for (int file = 0; file < 10; ++file) {
    const std::optional<std::vector<std::string>> lines = NewPasswordLines();
    ASSERT_TRUE(lines.has_value());
    for (int k = 0; k < 8; ++k) drawn += (*lines)[k];
  }
  platform::sim::Reset();
  for (const char c : std::string(kSecretCharacters)) {
    EXPECT_NE(drawn.find(c), std::string::npos) << c;
  }
  EXPECT_EQ(drawn.find_first_not_of(kSecretCharacters), std::string::npos);
}

class HostFileTest : public testing::StationTest {};

TEST_F(HostFileTest, AFileWhoseModeCannotBeCopiedIsLeftAsItWas) {
  WriteFile("SALA.SAN", "old\r\n");
  platform::sim::InjectFailureOn(platform::sim::OperationKind::kOther, 1,
                                 platform::dos::kAccessDenied);
  EXPECT_EQ(ReplaceHostFile("SALA.SAN", "new\r\n"), WriteResult::kFailed);
  EXPECT_EQ(ReadFile("SALA.SAN"), "old\r\n");
  EXPECT_EQ(Files(), std::vector<std::string>{"SALA.SAN"});
}

}  // namespace
}  // namespace holva::setup
