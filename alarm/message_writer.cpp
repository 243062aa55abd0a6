#include "alarm/message_writer.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "core/control_bytes.h"
#include "core/fatal.h"

namespace holva {

namespace {

// Room for the header and a few body lines, made once: a block grown line
// by line would be moved several times on its way.
constexpr std::size_t kTypicalBlockSize = 512;

// A line of the block, its parts one after the other: long fields are not
// cut. No control byte of a received text may break a line of the block.
void AppendLine(std::string& block, std::initializer_list<std::string_view> parts) {
  for (const std::string_view part : parts) AppendWithControlBytesShown(block, part);
  block += "\r\n";
}

std::string MessageBlock(const MessageHeader& fields, const String255& title,
                         std::span<const String255> body, int lineCount) {
  std::string block;
  block.reserve(kTypicalBlockSize);
  AppendLine(block, {"SP ", fields.addressee.view(), " @ ", fields.routing.view(), " < ",
                     fields.sender.view()});
  AppendLine(block, {title.view()});
  const int lines = std::min<int>(lineCount, static_cast<int>(body.size()));
  for (int i = 0; i < lines; ++i) AppendLine(block, {body[i].view()});
  block += "/EX\r\n";
  return block;
}

}  // namespace

MessageBatch::MessageBatch(const RunContext& run, const std::string& importPath)
    : run_(run), importPath_(importPath) {}

MessageBatch::MessageBatch(const RunContext& run) : MessageBatch(run, run.settings.importPath) {}

void MessageBatch::Open() {
  if (import_.IsOpen()) return;
  lock_.emplace(run_, importPath_);
  // A missing import file (set aside by a hold, or taken in by the host) is
  // created; an existing one is appended to and never emptied, and a link
  // in its place is a fatal stop that leaves the link and its file alone.
  StopOnError(import_.OpenAppendOrCreate(importPath_, Links::kRefuse));
}

void MessageBatch::Write(const MessageHeader& header, std::span<const String255> body,
                         int lineCount) {
  Write(header, header.sender, body, lineCount);
}

void MessageBatch::Write(const MessageHeader& header, const String255& title,
                         std::span<const String255> body, int lineCount) {
  if (header.routing.empty() || header.routing.StartsWith(' ')) return;
  Open();
  import_.WriteBlock(MessageBlock(header, title, body, lineCount));
}

void MessageBatch::WriteStation(const String255& routing, const String255& bodyLine) {
  const String255 body[] = {bodyLine};
  Write({"HOLVA", routing, run_.settings.ownCallsign}, body, 1);
}

void MessageBatch::Commit() {
  const bool written = import_.IsOpen();
  if (written) import_.Close();
  lock_.reset();
  // An import file made new (the host had taken the last one in) is on the
  // disk only with its name: the blocks in it would go with the power. The
  // lock is gone by then, so a power cut never brings it back.
  if (written) StopOnError(platform::Files().SyncDirectoryOf(importPath_));
}

void WriteMessage(const RunContext& run, const std::string& importPath, const MessageHeader& header,
                  std::span<const String255> body, int lineCount) {
  MessageBatch batch(run, importPath);
  batch.Write(header, body, lineCount);
  batch.Commit();
}

void WriteStationMessage(const RunContext& run, const String255& routing,
                         const String255& bodyLine) {
  MessageBatch batch(run);
  batch.WriteStation(routing, bodyLine);
  batch.Commit();
}

}  // namespace holva
