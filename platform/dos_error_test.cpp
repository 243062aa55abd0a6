#include "platform/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>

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
      {EBADF, FileOperation::kRead, true, 103},
  };
  for (const ErrnoCase& c : cases) {
    EXPECT_EQ(DosErrorFromErrno(c.errnoValue, c.operation, c.directoryExists), c.expected)
        << "errno " << c.errnoValue;
  }
}

}  // namespace
}  // namespace holva::platform
