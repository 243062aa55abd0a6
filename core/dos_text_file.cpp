#include "core/dos_text_file.h"

#include <algorithm>

#include "core/fatal.h"
#include "platform/dos_error.h"

namespace holva {

namespace {
constexpr std::size_t kFlushThreshold = 16384;
constexpr std::int64_t kCtrlZWindow = 128;
}  // namespace

void CloseQuietly(platform::FileHandle& file) {
  if (file.IsOpen()) platform::CloseFile(file);
}

TextReader::~TextReader() { CloseQuietly(file_); }

int TextReader::Open(const std::string& path) {
  CloseQuietly(file_);
  position_ = length_ = 0;
  physicalEnd_ = false;
  return platform::OpenFile(path, platform::OpenMode::kRead, &file_);
}

void TextReader::OpenOrStop(const std::string& path, CallSite where) {
  if (const int error = Open(path)) FatalIoStop(error, where);
}

void TextReader::Fill(const CallSite& where) {
  if (!file_.IsOpen()) FatalIoStop(platform::dos::kFileNotOpen, where);
  std::size_t got = 0;
  if (const int error = platform::ReadFile(file_, buffer_, sizeof buffer_, &got)) {
    FatalIoStop(error, where);
  }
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

String255 TextReader::ReadLine(CallSite where) {
  String255 line;
  for (int c = Peek(where); c >= 0; c = Peek(where)) {
    ++position_;
    if (c == '\n') return line;
    if (c == '\r') {
      if (Peek(where) == '\n') ++position_;
      return line;
    }
    line.Append(static_cast<char>(c));  // beyond 255 the rest is skipped
  }
  return line;
}

bool TextReader::AtEnd(CallSite where) { return Peek(where) < 0; }

void TextReader::Close(CallSite where) {
  if (!file_.IsOpen()) FatalIoStop(platform::dos::kFileNotOpen, where);
  if (const int error = platform::CloseFile(file_)) FatalIoStop(error, where);
}

TextWriter::~TextWriter() { CloseQuietly(file_); }

int TextWriter::Create(const std::string& path) {
  pending_.clear();
  return platform::OpenFile(path, platform::OpenMode::kCreate, &file_);
}

int TextWriter::CreatePrivate(const std::string& path) {
  pending_.clear();
  return platform::OpenFile(path, platform::OpenMode::kCreatePrivate, &file_);
}

int TextWriter::OpenAppend(const std::string& path) {
  return OpenForAppending(path, platform::OpenMode::kReadWrite);
}

int TextWriter::OpenAppendCreating(const std::string& path) {
  return OpenForAppending(path, platform::OpenMode::kOpenOrCreate);
}

int TextWriter::OpenForAppending(const std::string& path, platform::OpenMode mode) {
  pending_.clear();
  if (const int error = platform::OpenFile(path, mode, &file_)) return error;
  if (const int error = CutAtCtrlZ()) {
    CloseQuietly(file_);
    return error;
  }
  return 0;
}

// Everything from the first Ctrl-Z within the last 128 bytes goes, and the
// writing starts where it stood.
int TextWriter::CutAtCtrlZ() {
  std::int64_t size = 0;
  if (const int error = platform::GetFileSize(file_, &size)) return error;
  const std::int64_t windowStart = std::max<std::int64_t>(0, size - kCtrlZWindow);
  if (const int error = platform::SeekFile(file_, windowStart)) return error;
  char window[kCtrlZWindow];
  std::size_t got = 0;
  if (const int error = platform::ReadFile(file_, window, sizeof window, &got)) {
    return error;
  }
  const char* mark = std::find(window, window + got, kCtrlZ);
  std::int64_t end = size;
  if (mark != window + got) {
    end = windowStart + (mark - window);
    if (const int error = platform::TruncateFile(file_, end)) return error;
  }
  return platform::SeekFile(file_, end);
}

void TextWriter::WriteLine(std::string_view text, CallSite where) {
  if (!file_.IsOpen()) FatalIoStop(platform::dos::kFileNotOpen, where);
  pending_.append(text);
  pending_ += "\r\n";
  if (pending_.size() >= kFlushThreshold) Flush(where);
}

void TextWriter::Flush(const CallSite& where) {
  if (pending_.empty()) return;
  if (const int error = platform::WriteFile(file_, pending_)) FatalIoStop(error, where);
  pending_.clear();
}

void TextWriter::Close(CallSite where) {
  if (!file_.IsOpen()) FatalIoStop(platform::dos::kFileNotOpen, where);
  Flush(where);
  if (const int error = platform::SyncFile(file_)) FatalIoStop(error, where);
  if (const int error = platform::CloseFile(file_)) FatalIoStop(error, where);
}

}  // namespace holva
