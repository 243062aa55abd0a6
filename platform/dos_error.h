// The one mapping from the operating system's error codes to the DOS error
// numbers that HOLVA reports ("Runtime error 5 at ..."), as its sysops and
// the host BBS know them.
#pragma once

namespace holva::platform {

// The result of a file operation: no error, or a DOS error number. A type
// of its own, so that a result cannot be dropped unseen (the compiler warns
// on every call that ignores one, through an override too) nor taken for a
// count or a size; a call that means to ignore one says so with a cast to
// void.
class [[nodiscard]] DosError {
 public:
  // The result of an operation that succeeded.
  static constexpr DosError None() { return DosError(0); }
  constexpr explicit DosError(int code) : code_(code) {}

  constexpr bool ok() const { return code_ == 0; }
  // The DOS error number, 0 when there is no error: for the sysop's lines,
  // the exit status and the rules that tell one error from another.
  constexpr int code() const { return code_; }
  friend constexpr bool operator==(DosError, DosError) = default;

 private:
  int code_;
};

namespace dos {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kNotSameDevice = 17;
inline constexpr int kReadPastEnd = 100;
inline constexpr int kWriteFailure = 101;
inline constexpr int kFileNotOpen = 103;
}  // namespace dos

enum class FileOperation { kOpen, kRead, kWrite, kSync, kClose, kErase, kRename, kOther };

// The operation's name as a sysop's report gives it.
const char* FileOperationName(FileOperation operation);

// `directoryExists` tells whether the directory that should hold the file
// exists: a missing file is error 2 in an existing directory, 3 otherwise.
int DosErrorFromErrno(int errnoValue, FileOperation operation, bool directoryExists);
// The same from a Windows error code (GetLastError). Windows keeps DOS's
// numbers for 2 to 5 and 17; a file that exists where a rename or a new file
// wants its name (80, 183) and a file another program holds (32, 33) read
// as 5, a full disk as 101.
int DosErrorFromWindows(unsigned long code, FileOperation operation, bool directoryExists);

}  // namespace holva::platform
