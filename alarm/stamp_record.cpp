/*
 * Keeps the neighbours' stamps in a text file, one line each. RecordStamp reads the whole file,
 * leaves out the neighbour's old line, adds the new stamp at the end and writes everything to a
 * temporary file, which CommitReplacement puts in place. Nothing is held in memory between calls,
 * so each lookup reads the file again.
 */
#include "alarm/stamp_record.h"

#include <string>
#include <vector>

#include "core/dos_text_file.h"
#include "core/fatal.h"
#include "core/whole_file.h"
#include "platform/dos_error.h"
#include "platform/platform.h"

namespace holva {

namespace {

struct Line {
  String255 neighbour;
  OriginStamp stamp;
};

std::optional<Line> ParseLine(const String255& text) {
  const std::string line = text.str();
  const std::size_t first = line.find(' ');
  const std::size_t second = line.find(' ', first + 1);
  // In "OH3RBB 2612250617 113" the blanks stand at 6 and 17; the difference of 11 is one blank and
  // ten date characters.
  if (first == std::string::npos || second == std::string::npos || second - first != 11) {
    return std::nullopt;
  }
  const std::string number = line.substr(second + 1);
  if (number.empty() || number.size() > 9 ||
      number.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  Line parsed{String255::FromBytes(line.substr(0, first)), {}};
  // The line has no separate host, so the neighbour's name is read back as the host that
  // SentBefore compares.
  parsed.stamp = {line.substr(0, first), line.substr(first + 1, 10), std::stol(number)};
  return parsed;
}

// No file is no stamps; a file that is there but cannot be read is a fatal
// stop, since a record written without its lines would lose them.
std::vector<Line> ReadRecord() {
  std::vector<Line> lines;
  TextReader file;
  const int error = file.Open(kStampFile);
  if (error == platform::dos::kFileNotFound && !platform::StatusOf(kStampFile).exists) {
    return lines;
  }
  StopOnError(error);
  while (!file.AtEnd()) {
    if (const std::optional<Line> line = ParseLine(file.ReadLine())) lines.push_back(*line);
  }
  file.Close();
  return lines;
}

String255 LineText(const Line& line) {
  return line.neighbour + " " + String255::FromBytes(line.stamp.when) + " " +
         String255::FromBytes(std::to_string(line.stamp.number));
}

}  // namespace

std::optional<OriginStamp> RecordedStamp(const String255& neighbour) {
  for (const Line& line : ReadRecord()) {
    if (line.neighbour == neighbour) return line.stamp;
  }
  return std::nullopt;
}

void RecordStamp(const String255& neighbour, const std::optional<OriginStamp>& stamp) {
  const std::vector<Line> old = ReadRecord();
  std::vector<Line> lines;
  for (const Line& line : old) {
    if (!(line.neighbour == neighbour)) lines.push_back(line);
  }
  if (stamp) lines.push_back({neighbour, *stamp});
  // With no stamp to add, equal sizes mean that the neighbour had no line, so there is nothing to
  // write.
  if (!stamp && lines.size() == old.size()) return;
  TextWriter file;
  StopOnError(file.CreateNew(kStampTemporary));
  for (const Line& line : lines) file.WriteLine(LineText(line).view());
  CommitReplacement(file, kStampFile);
}

void ForgetStamps() {
  const int error = platform::EraseFile(platform::FoundName(kStampFile));
  // A file already absent is the wanted result, so that error is passed over.
  if (error != platform::dos::kFileNotFound) StopOnError(error);
}

}  // namespace holva
