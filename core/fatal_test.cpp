#include "core/fatal.h"

#include <gtest/gtest.h>

namespace holva {
namespace {

// "Runtime error N at SSSS:OOOO" points a sysop's report to one source
// file, whatever directory the program was built in: 633E is
// message_writer.cpp in every build, and no two files share a code.
TEST(CodeLocation, NamesTheSourceFileWhereverItWasBuiltAndTheLine) {
  EXPECT_EQ(CodeLocation({"message_writer.cpp", 20}), "633E:0014");
  EXPECT_EQ(CodeLocation({"/build/holva/alarm/message_writer.cpp", 20}), "633E:0014");
  EXPECT_EQ(CodeLocation({"alarm/message_writer.cpp", 0x1ABCD}), "633E:ABCD");
  const char* const files[] = {"byte_file.cpp", "dos_text_file.cpp", "whole_file.cpp",
                               "event_log.cpp", "message_writer.cpp", "mode_switch.cpp"};
  for (const char* a : files) {
    for (const char* b : files) {
      if (a != b) EXPECT_NE(SourceFileCode(a), SourceFileCode(b)) << a << " " << b;
    }
  }
}

}  // namespace
}  // namespace holva
