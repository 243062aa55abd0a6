// The one place that writes a message into the host's import file: a block
// of the header line "SP addressee @ routing < sender", the title line (the
// sender), the body lines and "/EX". The host takes the block in as mail and
// carries it to the routing station.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "core/dos_text_file.h"
#include "core/import_lock.h"
#include "core/run.h"
#include "core/string255.h"

namespace holva {

inline constexpr int kMessageBodyLines = 20;
using MessageBody = std::array<String255, kMessageBodyLines>;

// "SP addressee @ routing < sender": who gets the message, the station the
// hosts carry it to, and who sent it (also the title line, unless the
// message is given one).
struct MessageHeader {
  String255 addressee;
  String255 routing;
  String255 sender;
};

// The messages of one step (a broadcast, command A's offers) go into the
// import file under one lock, each block in one write that lands whole or
// not at all, and the file is committed to the disk once, at the end.
class MessageBatch {
 public:
  MessageBatch(const RunContext& run, const std::string& importPath);
  explicit MessageBatch(const RunContext& run);
  MessageBatch(const MessageBatch&) = delete;
  MessageBatch& operator=(const MessageBatch&) = delete;

  // Fields are written exactly as passed, trailing blanks included. A
  // routing that is empty or begins with a blank writes nothing: the import
  // file is not even opened. lineCount below 1 writes no body line.
  void Write(const MessageHeader& header, std::span<const String255> body, int lineCount);
  // The same with a title of its own (a station message's title is its
  // sender, which the receiving HOLVA takes it by).
  void Write(const MessageHeader& header, const String255& title, std::span<const String255> body,
             int lineCount);
  // A station message: to HOLVA at the neighbour, from this station.
  void WriteStation(const String255& routing, const String255& bodyLine);
  // The blocks written are on the disk; the lock is given back.
  void Commit();

 private:
  void Open();

  const RunContext& run_;
  std::string importPath_;
  std::optional<ImportLock> lock_;
  TextWriter import_;
};

// One block, on its own (a batch of one).
void WriteMessage(const RunContext& run, const std::string& importPath, const MessageHeader& header,
                  std::span<const String255> body, int lineCount);
void WriteStationMessage(const RunContext& run, const String255& routing,
                         const String255& bodyLine);

}  // namespace holva
