#include "core/import_lock.h"

#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>

#include "platform/sim_control.h"
#include "station_fixture.h"

namespace holva {
namespace {

class ImportLockTest : public testing::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    // The configuration must be written before LoadedRun reads it.
    WriteConfig({});
    run_ = LoadedRun({"recv.msg"});
  }
  // What a writer of the import file does: take the lock, then write.
  void WriteUnderTheLock() {
    const ImportLock lock(run_, "MAIL.IN");
    // The write does not ask held(), so MAIL.IN appears even when the lock was given up.
    WriteFile("MAIL.IN", "written\r\n");
  }
  RunContext run_;
};

long MillisecondsBetween(const platform::LocalTime& from, const platform::LocalTime& to) {
  const auto of = [](const platform::LocalTime& t) {
    return ((t.hour * 60L + t.minute) * 60 + t.second) * 1000 + t.millisecond;
  };
  return of(to) - of(from);
}

TEST_F(ImportLockTest, APresentLockIsWaitedForAMinuteThenTheWriteGoesOn) {
  WriteFile("MAIL.lck", "");
  const platform::LocalTime before = platform::Now();
  WriteUnderTheLock();
  const platform::LocalTime after = platform::Now();
  EXPECT_EQ(MillisecondsBetween(before, after), 60000);
  EXPECT_TRUE(Exists("MAIL.IN"));
  EXPECT_TRUE(Exists("MAIL.lck")) << "another program's lock is not taken away";
  EXPECT_EQ(LogTexts(),
            std::vector<std::string>{
                "Huom!  Lukko MAIL.lck ei vapautunut minuutissa, jatketaan ilman lukkoa."});
}

TEST_F(ImportLockTest, AStaleLockIsRemovedAndTheWriteTakesTheLock) {
  WriteFile("MAIL.lck", "");
  // Two hours are 7200 seconds, past the 3600 of kStaleSeconds.
  std::filesystem::last_write_time(
      "MAIL.lck", std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  WriteUnderTheLock();
  EXPECT_TRUE(Exists("MAIL.IN"));
  EXPECT_FALSE(Exists("MAIL.lck"));
  EXPECT_FALSE(Exists("HOLVA.LOG"));
}

TEST_F(ImportLockTest, TheLockStandsBesideTheImportFileWhileItIsHeld) {
  {
    const ImportLock lock(run_, "MAIL.IN");
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(Exists("MAIL.lck"));
  }
  EXPECT_FALSE(Exists("MAIL.lck"));
}

// A lock that did not come free is given up for the rest of the run: the
// next write of the same run looks once and goes on.
TEST_F(ImportLockTest, ALockGivenUpIsNotWaitedForAgainInTheSameRun) {
  WriteFile("MAIL.lck", "");
  WriteUnderTheLock();
  const platform::LocalTime before = platform::Now();
  WriteUnderTheLock();
  const platform::LocalTime after = platform::Now();
  EXPECT_EQ(MillisecondsBetween(before, after), 0);
  EXPECT_EQ(LogTexts().size(), 1u) << "one notice a run";
}

// Removing a stale lock costs no wait: the write takes the lock at once,
// even in a run that has given up waiting for the host's locks.
TEST_F(ImportLockTest, AStaleLockIsTakenAtOnceAfterALockWasGivenUp) {
  WriteFile("MAIL.lck", "");
  WriteUnderTheLock();  // given up after its minute
  std::filesystem::last_write_time(
      "MAIL.lck", std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  const platform::LocalTime before = platform::Now();
  {
    const ImportLock lock(run_, "MAIL.IN");
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(Exists("MAIL.lck"));
  }
  const platform::LocalTime after = platform::Now();
  EXPECT_EQ(MillisecondsBetween(before, after), 0);
  EXPECT_FALSE(Exists("MAIL.lck"));
}

// A lock is stale from the hour on: one exactly an hour old is removed.
TEST_F(ImportLockTest, ALockAnHourOldIsStale) {
  WriteFile("MAIL.lck", "");
  const auto now =
      std::chrono::floor<std::chrono::seconds>(std::filesystem::file_time_type::clock::now());
  std::filesystem::last_write_time("MAIL.lck",
                                   now - std::chrono::seconds(ImportLock::kStaleSeconds));
  const ImportLock lock(run_, "MAIL.IN");
  EXPECT_TRUE(lock.held());
  EXPECT_TRUE(LogTexts().empty());
}

// The host removes its lock while HOLVA looks at it: just after the open
// that found it (the 2nd operation), or while HOLVA looks whether it is
// stale (the 3rd). The lock is gone, so it is taken at once, with no wait,
// also in a run that has given up waiting for the host's locks.
TEST_F(ImportLockTest, ALockTheHostRemovesWhileItIsLookedAtIsTakenAtOnce) {
  for (const auto& [removedBefore, givenUp] :
       {std::pair{2, false}, std::pair{2, true}, std::pair{3, false}, std::pair{3, true}}) {
    SCOPED_TRACE(::testing::Message()
                 << "removed before operation " << removedBefore << (givenUp ? ", given up" : ""));
    WriteFile("MAIL.lck", "");
    run_.state->importLockGivenUp = givenUp;
    platform::sim::EraseBefore(platform::sim::FileOperationCount() + removedBefore, "MAIL.lck");
    const platform::LocalTime before = platform::Now();
    {
      const ImportLock lock(run_, "MAIL.IN");
      EXPECT_TRUE(lock.held());
      EXPECT_TRUE(Exists("MAIL.lck"));
    }
    EXPECT_EQ(MillisecondsBetween(before, platform::Now()), 0);
    EXPECT_FALSE(Exists("MAIL.lck"));
    EXPECT_TRUE(LogTexts().empty());
  }
}

TEST(LockNameFor, FollowsTheHostsOwnRule) {
  EXPECT_EQ(LockNameFor("/var/fbb/mail/mail.in"), "/var/fbb/mail/mail.lck");
  EXPECT_EQ(LockNameFor("MAIL.IN"), "MAIL.lck");
  EXPECT_EQ(LockNameFor("import"), "import.lck");
}

}  // namespace
}  // namespace holva
