#include "platform/console_buffer.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "system_call_faults.h"
#include "temporary_directory.h"

namespace holva::platform {
namespace {

// Standard output into a file, read back by the test.
std::string FlushedThroughAFile(int flushes) {
  const std::filesystem::path directory = testing::MakeTemporaryDirectory("holva-console");
  const std::string name = (directory / "stdout").string();
  const int file = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (file < 0) {
    ADD_FAILURE() << "cannot make " << name;
    std::filesystem::remove_all(directory);
    return {};
  }
  const int saved = dup(STDOUT_FILENO);
  dup2(file, STDOUT_FILENO);
  for (int k = 0; k < flushes; ++k) FlushConsole();
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::string bytes;
  char buffer[256];
  lseek(file, 0, SEEK_SET);
  for (ssize_t got; (got = read(file, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  close(file);
  std::filesystem::remove_all(directory);
  return bytes;
}

// What a run gathered reaches the host once, byte for byte but for the NUL
// the host would stop at.
TEST(FlushConsole, WritesTheGatheredOutputOnce) {
  TakeConsoleBuffer();
  WriteConsole("HOLVA > ");
  WriteConsole(std::string("1 2\0 3\r\n", 8));
  EXPECT_EQ(FlushedThroughAFile(2), "HOLVA > 1 2? 3\r\n");
  EXPECT_EQ(TakeConsoleBuffer(), "");
}

// A host that has gone away (standard output closed or its pipe without a
// reader) costs the run its output, never its end: the write is given up.
TEST(FlushConsole, GivesUpOnAnOutputThatFails) {
  enum class Lost { kClosed, kNoReader, kNothingWritten };
  const auto lostOutput = [](Lost how) {
    alarm(10);  // a write tried again for ever ends the test by the alarm
    signal(SIGPIPE, SIG_IGN);
    if (how == Lost::kClosed) {
      close(STDOUT_FILENO);
    } else if (how == Lost::kNothingWritten) {
      // A write that takes nothing, after a call that was interrupted.
      if (!testing::InjectSystemCallFaults({{__NR_write, 0, 0, STDOUT_FILENO}})) std::_Exit(2);
      errno = EINTR;
    } else {
      int ends[2];
      if (pipe(ends) != 0) std::_Exit(2);
      close(ends[0]);
      dup2(ends[1], STDOUT_FILENO);
    }
    WriteConsole("HOLVA > 1 2 3\r\n");
    FlushConsole();
    WriteDiagnostic("the sysop's line");
    std::_Exit(0);
  };
  for (const Lost how : {Lost::kClosed, Lost::kNoReader, Lost::kNothingWritten}) {
    EXPECT_EXIT(lostOutput(how), ::testing::ExitedWithCode(0), "the sysop's line\n");
  }
}

}  // namespace
}  // namespace holva::platform
#endif
