// DOS text files as HOLVA, its peers and the host BBS write them. Reading: a
// line ends at CR LF, at a CR alone or at an LF alone (the Linux host and
// the sysops' editors write lone LFs); at most 255 characters of a line are
// kept and the rest of it is skipped; a Ctrl-Z ends the file; a read at the
// end yields an empty line. Writing: every line ends with CR LF, and a file
// opened for appending first loses an end-of-file mark: the first Ctrl-Z
// within its last 128 bytes that no line end follows, and what follows it.
// Appending writes land at the end of the file whatever another writer did
// meanwhile, and a write that fails leaves the file as it was when opened.
//
// Opening returns the DOS error (a platform::DosError), so that each caller can handle the
// failures its rules name. Reads, writes and closes that fail end the run by
// the fatal I/O stop at the caller's line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/call_site.h"
#include "core/owned_file.h"
#include "core/string255.h"
#include "platform/platform.h"

namespace holva {

inline constexpr char kCtrlZ = 0x1A;

class TextReader {
 public:
  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  platform::DosError Open(const std::string& path, Links links = Links::kFollow);
  void OpenOrStop(const std::string& path, CallSite where = CallSite::Current());
  bool IsOpen() const { return file_.IsOpen(); }
  // The name the file was found under.
  const std::string& path() const { return file_.path(); }

  String255 ReadLine(CallSite where = CallSite::Current());
  // The whole line, however long: for the paths of the settings, which are
  // never cut.
  std::string ReadWholeLine(CallSite where = CallSite::Current());
  // At the physical end of the file, or with a Ctrl-Z as the next character.
  bool AtEnd(CallSite where = CallSite::Current());
  void Close(CallSite where = CallSite::Current());
  // From here on every byte read from the file is appended to `bytes` as
  // well: for a rewrite that must tell whether it changes anything.
  void CopyBytesReadTo(std::string* bytes) { bytesRead_ = bytes; }

 private:
  // The next character, or -1 at the end; a Ctrl-Z stays unread.
  int Peek(const CallSite& where);
  void Fill(const CallSite& where);
  // Hands the line to `take` piece by piece (a piece per buffer it spans)
  // and goes past its end.
  template <typename Take>
  void ReadLineWith(const Take& take, const CallSite& where);

  OwnedFile file_;
  char buffer_[16384];
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  bool physicalEnd_ = false;
  std::string* bytesRead_ = nullptr;
};

class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // A new file of its own under exactly this name, readable by its owner
  // only: a file or link of that name is removed first, never followed.
  platform::DosError CreateNew(const std::string& path);
  // Opens an existing file for appending, with the Ctrl-Z cut.
  platform::DosError OpenAppend(const std::string& path, Links links = Links::kFollow);
  // As OpenAppend, creating the file when it is missing; an existing file is
  // never emptied, whoever created it in the meantime.
  platform::DosError OpenAppendOrCreate(const std::string& path, Links links = Links::kFollow);
  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& path() const { return file_.path(); }
  // Whether the file, as opened, is empty or ends with a line end.
  bool EndsWithLineEnd() const { return endsWithLineEnd_; }

  void WriteLine(std::string_view text, CallSite where = CallSite::Current());
  // Bytes as they are, no line end added.
  void WriteBytes(std::string_view bytes, CallSite where = CallSite::Current());
  // A whole block (of lines) in one write, so that it lands at the end of
  // an appended file in one piece; one that fails leaves the file as it was
  // before the block.
  void WriteBlock(std::string_view bytes, CallSite where = CallSite::Current());
  // Gives the file the permission bits and owner of the file `model`;
  // returns the DOS error (2 when there is no such file).
  platform::DosError CopyModeFrom(const std::string& model);
  // Writes out what is buffered and commits it to the disk.
  void Sync(CallSite where = CallSite::Current());
  // Sync, unless nothing was written since the last, then close.
  void Close(CallSite where = CallSite::Current());
  // As Close, but a sync that fails cuts nothing back: for the event log,
  // whose lines were each written whole and tell what was done. Returns
  // the DOS error of the sync or close.
  platform::DosError CloseKeepingWhatWasWritten(CallSite where = CallSite::Current());
  // Everything of this writer's goes again (or of the block being written):
  // the file is cut back to what it was when opened (or before the block),
  // so it never holds half of a message block or of a log line; then the
  // fatal stop.
  [[noreturn]] void CutBackAndStop(platform::DosError error, CallSite where = CallSite::Current());

 private:
  void Flush(const CallSite& where);
  // Writes the bytes out now; a failed write cuts back and stops.
  void WriteOut(std::string_view bytes, const CallSite& where);
  platform::DosError OpenAppendWithMode(const std::string& path, platform::OpenMode mode,
                                        Links links);
  platform::DosError CutAtCtrlZ();

  OwnedFile file_;
  std::string pending_;
  std::int64_t sizeWhenOpened_ = 0;
  std::int64_t sizeWritten_ = 0;  // the file's size after what was written out
  std::int64_t blockStart_ = -1;  // while a block is written
  bool endsWithLineEnd_ = true;
  bool unsynced_ = false;
};

}  // namespace holva
