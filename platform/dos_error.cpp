#include "platform/dos_error.h"

#include <cerrno>

namespace holva::platform {

namespace {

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
    case EDQUOT:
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

}  // namespace holva::platform
