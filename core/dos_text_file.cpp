#include "core/dos_text_file.h"

#include <algorithm>
#include <cstring>

#include "core/fatal.h"
#include "platform/dos_error.h"

namespace holva {

namespace {

constexpr std::size_t kFlushThreshold = 65536;
constexpr std::int64_t kCtrlZWindow = 128;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The first CR, LF or Ctrl-Z in [begin, end), or end: each searched for
// only as far as the nearest found so far, so that a line costs a few
// passes of memchr rather than a test of every byte.
const char* FirstLineOrFileEnd(const char* begin, const char* end) {
  const char* stop = end;
  for (const char c : {'\r', '\n', kCtrlZ}) {
    const auto* found =
        static_cast<const char*>(std::memchr(begin, c, static_cast<std::size_t>(stop - begin)));
    if (found != nullptr) stop = found;
  }
  return stop;
}

// The end-of-file mark within the window: the first Ctrl-Z that no line end
// follows. A Ctrl-Z with whole lines after it is in the middle of mail that
// was given back as it was, not a mark, and stays.
const char* EndOfFileMark(const char* begin, const char* end) {
  const char* afterLastLineEnd = begin;
  for (const char* c = begin; c != end; ++c) {
    if (IsLineEnd(*c)) afterLastLineEnd = c + 1;
  }
  return std::find(afterLastLineEnd, end, kCtrlZ);
}

}  // namespace

platform::DosError TextReader::Open(const std::string& path, Links links) {
  position_ = length_ = 0;
  bytesRead_ = nullptr;
  physicalEnd_ = false;
  return file_.Open(path, platform::OpenMode::kRead, links);
}

void TextReader::OpenOrStop(const std::string& path, CallSite where) {
  StopOnError(Open(path), where);
}

void TextReader::Fill(const CallSite& where) {
  if (!file_.IsOpen()) FatalIoStop(platform::dos::kFileNotOpen, where);
  std::size_t got = 0;
  StopOnError(platform::Files().Read(file_.handle(), buffer_, sizeof buffer_, &got), where);
  if (bytesRead_ != nullptr) bytesRead_->append(buffer_, got);
  position_ = 0;
  length_ = got;
  physicalEnd_ = got == 0;
}

int TextReader::Peek(const CallSite& where) {
  if (position_ == length_ && !physicalEnd_) Fill(where);
  if (position_ == length_) return -1;
  const char c = buffer_[position_];
  return c == kCtrlZ ? -1 : static_cast<unsigned char>(c);
}

template <typename Take>
void TextReader::ReadLineWith(const Take& take, const CallSite& where) {
  for (;;) {
    if (Peek(where) < 0) return;
    const char* start = buffer_ + position_;
    const char* stop = FirstLineOrFileEnd(start, buffer_ + length_);
    take(std::string_view(start, static_cast<std::size_t>(stop - start)));
    position_ = static_cast<std::size_t>(stop - buffer_);
    if (position_ == length_ || *stop == kCtrlZ) continue;
    ++position_;
    if (*stop == '\r' && Peek(where) == '\n') ++position_;
    return;
  }
}

// Read into the string itself: a line costs no allocation. Beyond 255
// characters the rest is skipped.
String255 TextReader::ReadLine(CallSite where) {
  String255 line;
  ReadLineWith([&line](std::string_view piece) { line += String255::FromBytes(piece); }, where);
  return line;
}

std::string TextReader::ReadWholeLine(CallSite where) {
  std::string line;
  ReadLineWith([&line](std::string_view piece) { line.append(piece); }, where);
  return line;
}

bool TextReader::AtEnd(CallSite where) { return Peek(where) < 0; }

void TextReader::Close(CallSite where) { file_.Close(where); }

platform::DosError TextWriter::CreateNew(const std::string& path) {
  pending_.clear();
  sizeWhenOpened_ = sizeWritten_ = 0;
  endsWithLineEnd_ = true;
  unsynced_ = true;  // the new file itself
  return file_.Open(path, platform::OpenMode::kRemoveAndCreate);
}

platform::DosError TextWriter::OpenAppend(const std::string& path, Links links) {
  return OpenAppendWithMode(path, platform::OpenMode::kAppend, links);
}

platform::DosError TextWriter::OpenAppendOrCreate(const std::string& path, Links links) {
  return OpenAppendWithMode(path, platform::OpenMode::kAppendOrCreate, links);
}

platform::DosError TextWriter::OpenAppendWithMode(const std::string& path, platform::OpenMode mode,
                                                  Links links) {
  pending_.clear();
  unsynced_ = true;  // a Ctrl-Z cut, or a file just created
  if (const platform::DosError error = file_.Open(path, mode, links); !error.ok()) return error;
  if (const platform::DosError error = CutAtCtrlZ(); !error.ok()) {
    file_.CloseQuietly();
    return error;
  }
  return platform::DosError::None();
}

// The end-of-file mark goes with what follows it; the size after the cut
// is what a failed write cuts the file back to. The byte before the
// window is read too, to tell whether the file ends with a line end.
platform::DosError TextWriter::CutAtCtrlZ() {
  std::int64_t size = 0;
  if (const platform::DosError error = platform::Files().Size(file_.handle(), &size); !error.ok())
    return error;
  const std::int64_t readFrom = std::max<std::int64_t>(0, size - kCtrlZWindow - 1);
  if (const platform::DosError error = platform::Files().Seek(file_.handle(), readFrom);
      !error.ok())
    return error;
  char window[kCtrlZWindow + 1];
  std::size_t got = 0;
  if (const platform::DosError error =
          platform::Files().Read(file_.handle(), window, sizeof window, &got);
      !error.ok())
    return error;
  const std::size_t windowStart = std::min<std::size_t>(size > kCtrlZWindow ? 1 : 0, got);
  const char* mark = EndOfFileMark(window + windowStart, window + got);
  sizeWhenOpened_ = sizeWritten_ = readFrom + (mark - window);
  if (mark != window + got) {
    if (const platform::DosError error =
            platform::Files().Truncate(file_.handle(), sizeWhenOpened_);
        !error.ok())
      return error;
  }
  endsWithLineEnd_ = mark == window || IsLineEnd(mark[-1]);
  return platform::DosError::None();
}

void TextWriter::WriteLine(std::string_view text, CallSite where) {
  WriteBytes(text, where);
  WriteBytes("\r\n", where);
}

void TextWriter::WriteBytes(std::string_view bytes, CallSite where) {
  if (!file_.IsOpen()) FatalIoStop(platform::dos::kFileNotOpen, where);
  unsynced_ = true;
  pending_.append(bytes);
  if (pending_.size() >= kFlushThreshold) Flush(where);
}

platform::DosError TextWriter::CopyModeFrom(const std::string& model) {
  return platform::Files().CopyModeTo(model, file_.handle());
}

void TextWriter::CutBackAndStop(platform::DosError error, CallSite where) {
  pending_.clear();
  // The stop reports the error that caused it; a cut that fails as well
  // leaves the part-written block, which the next reader takes as it is.
  static_cast<void>(
      platform::Files().Truncate(file_.handle(), blockStart_ >= 0 ? blockStart_ : sizeWhenOpened_));
  FatalIoStop(error.code(), where);
}

void TextWriter::WriteOut(std::string_view bytes, const CallSite& where) {
  if (bytes.empty()) return;
  if (const platform::DosError error = platform::Files().Write(file_.handle(), bytes); !error.ok())
    CutBackAndStop(error, where);
  sizeWritten_ += static_cast<std::int64_t>(bytes.size());
}

void TextWriter::Flush(const CallSite& where) {
  WriteOut(pending_, where);
  pending_.clear();
}

// A block goes out in one write of its own, straight from the caller's
// bytes, after what was buffered before it.
void TextWriter::WriteBlock(std::string_view bytes, CallSite where) {
  if (!file_.IsOpen()) FatalIoStop(platform::dos::kFileNotOpen, where);
  Flush(where);
  unsynced_ = true;
  blockStart_ = sizeWritten_;
  WriteOut(bytes, where);
  blockStart_ = -1;
}

platform::DosError TextWriter::CloseKeepingWhatWasWritten(CallSite where) {
  if (!file_.IsOpen()) FatalIoStop(platform::dos::kFileNotOpen, where);
  Flush(where);
  const platform::DosError error =
      unsynced_ ? platform::Files().Sync(file_.handle()) : platform::DosError::None();
  const platform::DosError closeError = platform::Files().Close(file_.handle());
  return !error.ok() ? error : closeError;
}

void TextWriter::Sync(CallSite where) {
  if (!file_.IsOpen()) FatalIoStop(platform::dos::kFileNotOpen, where);
  Flush(where);
  if (const platform::DosError error = platform::Files().Sync(file_.handle()); !error.ok())
    CutBackAndStop(error, where);
  unsynced_ = false;
}

void TextWriter::Close(CallSite where) {
  if (unsynced_ || !file_.IsOpen()) Sync(where);
  file_.Close(where);
}

}  // namespace holva
