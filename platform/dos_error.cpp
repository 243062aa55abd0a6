/*
 * Turns an errno value or a Windows error code into the DOS number a run reports, and names file
 * operations for those reports. Both mappings work alike: a missing file is settled by whether its
 * directory exists, known codes have a fixed answer, and the rest go to one shared fallback that
 * looks at the operation. Nothing is stored and no system call is made, so the caller must fetch
 * the error code itself before another call overwrites it.
 */
#include "platform/dos_error.h"

#include <cerrno>

namespace holva::platform {

namespace {

// A code without an answer of its own must still give a nonzero number, so the operation decides:
// a failed read is 100, a failed write, sync or close 101, and an open, erase, rename or other
// operation 5.
int FallbackFor(FileOperation operation) {
  switch (operation) {
    case FileOperation::kRead:
      return dos::kReadPastEnd;
    case FileOperation::kWrite:
    case FileOperation::kSync:
    case FileOperation::kClose:
      return dos::kWriteFailure;
    default:
      return dos::kAccessDenied;
  }
}

}  // namespace

const char* FileOperationName(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpen:
      return "open";
    case FileOperation::kRead:
      return "read";
    case FileOperation::kWrite:
      return "write";
    case FileOperation::kSync:
      return "sync";
    case FileOperation::kClose:
      return "close";
    case FileOperation::kErase:
      return "erase";
    case FileOperation::kRename:
      return "rename";
    case FileOperation::kOther:
      break;
  }
  return "file operation";
}

int DosErrorFromErrno(int errnoValue, FileOperation operation, bool directoryExists) {
  switch (errnoValue) {
    // Success has to be caught here, or the fallback would turn it into an error.
    case 0:
      return 0;
    case ENOENT:
      return directoryExists ? dos::kFileNotFound : dos::kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return dos::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY:
      return dos::kAccessDenied;
    case EMFILE:
    case ENFILE:
      return dos::kTooManyOpenFiles;
    case ENOSPC:
#ifdef EDQUOT
    // Not every system defines EDQUOT; where it exists, a used-up quota reads as a full disk.
    case EDQUOT:
#endif
    case EFBIG:
      return dos::kWriteFailure;
    case EXDEV:
      return dos::kNotSameDevice;
    case EBADF:
      return dos::kFileNotOpen;
    default:
      return FallbackFor(operation);
  }
}

int DosErrorFromWindows(unsigned long code, FileOperation operation, bool directoryExists) {
  struct Row {
    unsigned long code;
    int dos;
  };
  static constexpr Row kTable[] = {
      {0, 0},                       // success
      {3, dos::kPathNotFound},      // ERROR_PATH_NOT_FOUND
      {4, dos::kTooManyOpenFiles},  // ERROR_TOO_MANY_OPEN_FILES
      {5, dos::kAccessDenied},      // ERROR_ACCESS_DENIED
      {6, dos::kFileNotOpen},       // ERROR_INVALID_HANDLE
      {15, dos::kPathNotFound},     // ERROR_INVALID_DRIVE
      {17, dos::kNotSameDevice},    // ERROR_NOT_SAME_DEVICE
      {19, dos::kAccessDenied},     // ERROR_WRITE_PROTECT
      {32, dos::kAccessDenied},     // ERROR_SHARING_VIOLATION
      {33, dos::kAccessDenied},     // ERROR_LOCK_VIOLATION
      {38, dos::kReadPastEnd},      // ERROR_HANDLE_EOF
      {39, dos::kWriteFailure},     // ERROR_HANDLE_DISK_FULL
      {80, dos::kAccessDenied},     // ERROR_FILE_EXISTS
      {112, dos::kWriteFailure},    // ERROR_DISK_FULL
      {123, dos::kPathNotFound},    // ERROR_INVALID_NAME
      {145, dos::kAccessDenied},    // ERROR_DIR_NOT_EMPTY
      {161, dos::kPathNotFound},    // ERROR_BAD_PATHNAME
      {183, dos::kAccessDenied},    // ERROR_ALREADY_EXISTS
      {206, dos::kPathNotFound},    // ERROR_FILENAME_EXCED_RANGE
      {267, dos::kPathNotFound},    // ERROR_DIRECTORY
      {1224, dos::kAccessDenied},   // ERROR_USER_MAPPED_FILE
  };
  // Code 2 is kept out of the table because its answer depends on directoryExists, and a row holds
  // just one number.
  if (code == 2) return directoryExists ? dos::kFileNotFound : dos::kPathNotFound;
  for (const Row& row : kTable) {
    if (row.code == code) return row.dos;
  }
  // Code 1117, for example, has no row: a read gives 100, a sync 101 and a rename 5.
  return FallbackFor(operation);
}

}  // namespace holva::platform
