// The production program's own restart, with a restart command that fails
// ("exit 3", through /bin/sh on Linux and cmd.exe on Windows): a switch
// whose restart did not happen is never reported as a success.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/cp437.h"
#include "drill/network/files.h"
#include "drill/network/process.h"
#include "sample_files.h"
#include "sim_station.h"
#include "target_system.h"

namespace holva::testing {
namespace {

class RestartTest : public SimStationTest {};

TEST_F(RestartTest, AFailedRestartCommandIsStatus90WithItsLineOnScreenAndInTheLog) {
  WriteStation({kNeighbourAaa});
  WriteFile("HOLVA.MOD", "HAM\r\n");
  LogIn();
  // The real clock: the switch waits its ten seconds before the restart.
  const drill::ProcessResult run =
      drill::RunProcess(HOLVA_FAILINGRESTART_PATH, {"OH2OP", "2", "x", "x", "B"}, directory_, {});
  const std::string line =
      Cp437("Virhe! Koneen uudelleenkäynnistys epäonnistui (exit status 3).").str();
  EXPECT_EQ(run.status, 90) << run.output << run.errors;
  EXPECT_EQ(run.output, kSwitchingLine + line + "\r\n");
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "RAVA\r\n") << "the files are switched all the same";
  EXPECT_EQ(ReadFile("host/INIT.SRV"), InitFile("rescue/", "rescue"));
  const std::string log = ReadFile("HOLVA.LOG");
  EXPECT_EQ(log.substr(log.size() - line.size() - 2), line + "\r\n") << log;
}

// A host that ignores SIGCHLD has its children reaped unseen: the command's
// end is lost, and a restart that cannot be known to have happened is no
// success either. xfbbd 7.011 leaves SIGCHLD alone (its SigIgn mask, read
// while the host tests ran, has that bit clear), so this is a guard against
// another host, not the one HOLVA is run by today.
TEST_F(RestartTest, ARestartWhoseEndIsLostIsNoSuccess) {
  HOLVA_LINUX_ONLY("an ignored SIGCHLD is a POSIX host's");
  WriteStation({kNeighbourAaa});
  WriteFile("HOLVA.MOD", "HAM\r\n");
  LogIn();
  const std::string ignoringChildren =
      "import os, signal, sys; signal.signal(signal.SIGCHLD, signal.SIG_IGN); "
      "os.execv(sys.argv[1], sys.argv[1:])";
  const drill::ProcessResult run = drill::RunProcess(
      "/usr/bin/python3",
      {"-c", ignoringChildren, HOLVA_NORESTART_PATH, "OH2OP", "2", "x", "x", "B"}, directory_, {});
  const std::string line =
      Cp437("Virhe! Koneen uudelleenkäynnistys epäonnistui (lost: No child processes).").str();
  EXPECT_EQ(run.status, 90) << run.output << run.errors;
  EXPECT_EQ(run.output, kSwitchingLine + line + "\r\n");
}

// A restart command that succeeds ends the run with 0, the machine going
// down. Before the command runs, the event log is on the disk and the
// system was asked to write every disk's buffers out (sync), which strace
// sees in that order; the command is started with every descriptor from 3
// up closed, so that nothing the host left open to HOLVA outlives it.
TEST_F(RestartTest, ARestartMadeEndsTheRunWithZeroAfterTheLogAndEveryDiskAreSynced) {
  HOLVA_LINUX_ONLY("strace watches a Linux process");
  WriteStation({kNeighbourAaa});
  WriteFile("HOLVA.MOD", "HAM\r\n");
  LogIn();
  const std::string trace = directory_ + ".trace";
  const drill::ProcessResult run = drill::RunProcess(
      "/usr/bin/strace",
      {"-f", "-qq", "-y", "-e", "trace=fsync,fdatasync,sync,execve,close_range", "-o", trace,
       HOLVA_NORESTART_PATH, "OH2OP", "2", "x", "x", "B"},
      directory_, {{"ASAN_OPTIONS", "detect_leaks=0"}});  // LeakSanitizer cannot run traced
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_EQ(run.output, kSwitchingLine);
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "RAVA\r\n");
  const std::string calls = drill::ReadBytes(trace);
  const std::size_t restart = calls.find("execve(\"/bin/sh\"");
  ASSERT_NE(restart, std::string::npos) << calls;
  EXPECT_LT(calls.rfind("HOLVA.LOG>)", restart), restart) << calls;
  EXPECT_LT(calls.rfind("sync()", restart), restart) << calls;
  EXPECT_LT(calls.rfind("close_range(3", restart), restart) << calls;
  std::filesystem::remove(trace);
}

}  // namespace
}  // namespace holva::testing
