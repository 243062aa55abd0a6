#include "platform/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <type_traits>

namespace holva::platform {
namespace {

struct ErrnoCase {
  int errnoValue;
  FileOperation operation;
  bool directoryExists;
  int expected;
};

TEST(DosErrorFromErrno, MapsTheConditionsTheSysopSees) {
  const ErrnoCase cases[] = {
      {ENOENT, FileOperation::kOpen, true, 2},   {ENOENT, FileOperation::kOpen, false, 3},
      {ENOTDIR, FileOperation::kOpen, true, 3},  {EACCES, FileOperation::kOpen, true, 5},
      {EROFS, FileOperation::kOpen, true, 5},    {EISDIR, FileOperation::kOpen, true, 5},
      {EEXIST, FileOperation::kRename, true, 5}, {ENOSPC, FileOperation::kWrite, true, 101},
      {EIO, FileOperation::kWrite, true, 101},   {EIO, FileOperation::kClose, true, 101},
      {EIO, FileOperation::kRead, true, 100},    {EXDEV, FileOperation::kRename, true, 17},
      {EBADF, FileOperation::kRead, true, 103},  {0, FileOperation::kWrite, true, 0},
  };
  for (const ErrnoCase& c : cases) {
    EXPECT_EQ(DosErrorFromErrno(c.errnoValue, c.operation, c.directoryExists), c.expected)
        << "errno " << c.errnoValue;
  }
}

// Windows' own codes, as GetLastError gives them (numbers, so the table is
// tested on Linux too).
TEST(DosErrorFromWindows, MapsTheConditionsTheSysopSees) {
  struct Case {
    unsigned long code;
    FileOperation operation;
    bool directoryExists;
    int expected;
  };
  const Case cases[] = {
      {0, FileOperation::kOpen, true, 0},
      {2, FileOperation::kOpen, true, 2},
      {2, FileOperation::kOpen, false, 3},
      {3, FileOperation::kOpen, false, 3},
      {4, FileOperation::kOpen, true, 4},
      {5, FileOperation::kOpen, true, 5},
      {32, FileOperation::kErase, true, 5},
      {33, FileOperation::kWrite, true, 5},
      {80, FileOperation::kOpen, true, 5},
      {183, FileOperation::kRename, true, 5},
      {17, FileOperation::kRename, true, 17},
      {112, FileOperation::kWrite, true, 101},
      {39, FileOperation::kWrite, true, 101},
      {6, FileOperation::kRead, true, 103},
      {123, FileOperation::kOpen, true, 3},
      {267, FileOperation::kOpen, true, 3},
      {1117, FileOperation::kRead, true, 100},
      {1117, FileOperation::kSync, true, 101},
      {1117, FileOperation::kRename, true, 5},
      // Each code of the table once more, on an operation whose own fallback
      // is another error, so that only the table's row can give the result.
      {15, FileOperation::kOpen, true, 3},
      {19, FileOperation::kRead, true, 5},
      {32, FileOperation::kRead, true, 5},
      {33, FileOperation::kRead, true, 5},
      {38, FileOperation::kOpen, true, 100},
      {39, FileOperation::kRead, true, 101},
      {80, FileOperation::kRead, true, 5},
      {112, FileOperation::kRead, true, 101},
      {145, FileOperation::kRead, true, 5},
      {161, FileOperation::kOpen, true, 3},
      {183, FileOperation::kRead, true, 5},
      {206, FileOperation::kOpen, true, 3},
      {1224, FileOperation::kRead, true, 5},
      {5, FileOperation::kRead, true, 5},
      {4, FileOperation::kRead, true, 4},
      {17, FileOperation::kOpen, true, 17},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosErrorFromWindows(c.code, c.operation, c.directoryExists), c.expected)
        << "code " << c.code;
  }
}

// A result is no number: it is neither made from one, nor taken for one or
// for a truth value, so that it cannot be mixed with a count or a size, nor
// tested as the old numbers were (nonzero for an error) by mistake.
TEST(DosErrorTest, IsNeitherMadeFromNorTakenForANumber) {
  static_assert(!std::is_convertible_v<int, DosError>);
  static_assert(!std::is_convertible_v<DosError, int>);
  static_assert(!std::is_convertible_v<DosError, bool>);
  static_assert(!std::is_constructible_v<bool, DosError>);
  EXPECT_TRUE(DosError::None().ok());
  EXPECT_FALSE(DosError(dos::kAccessDenied).ok());
  EXPECT_EQ(DosError(dos::kAccessDenied).code(), 5);
}

}  // namespace
}  // namespace holva::platform
