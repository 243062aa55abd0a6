/*
 * Decides which lines of HOLVA.SYS count as a station's entry, cuts the two position fields out of
 * an entry, and walks past the settings that stand before the list. The line tests build on one
 * another: an entry belongs to a sender only if it first passes as a neighbour entry, which rules
 * out comments. Both walks leave the reader on the line after the last one counted.
 */
#include "alarm/neighbour_list.h"

#include "core/fatal.h"
#include "core/whole_file.h"

namespace holva {

bool IsCommentLine(const String255& line) { return line.StartsWith('#'); }

bool IsNeighbourEntry(const String255& line) {
  return !line.empty() && !IsCommentLine(line) && !line.StartsWith(' ');
}

bool EntryBelongsTo(const String255& line, const String255& sender) {
  // The whole first word must match, so an entry of OH2AAA does not belong to the sender OH2AA.
  return IsNeighbourEntry(line) && !sender.empty() && line.TextBeforeFirstBlank() == sender;
}

bool HasNeighbourEntry(const String255& sender) {
  TextReader config;
  config.OpenOrStop("HOLVA.SYS");
  String255 line;
  // The settings are passed first, so that a setting which happens to equal the sender is not
  // taken for an entry.
  SkipThroughConfigLine(config, line, kSettingLines);
  bool found = false;
  while (!found && !config.AtEnd()) found = EntryBelongsTo(config.ReadLine(), sender);
  config.Close();
  return found;
}

String255 ReceivedPositions(const String255& entry) {
  return entry.Columns(EntryColumns::kReceivedFrom, EntryColumns::kReceivedTo);
}

String255 SentPositions(const String255& entry) {
  return entry.Columns(EntryColumns::kSentFrom, EntryColumns::kSentTo);
}

void CopyThroughConfigLine(TextReader& source, std::string& target, String255& line, int n) {
  int count = 0;
  do {
    // Copied whole: a setting (a path) longer than 255 characters stays
    // what the sysop wrote.
    const std::string whole = source.ReadWholeLine();
    target += whole;
    target += "\r\n";
    // The cut to 255 characters does not affect the count, since the first character alone marks a
    // comment.
    line = String255::FromBytes(whole);
    if (!IsCommentLine(line)) ++count;
  } while (count < n);
}

void SkipThroughConfigLine(TextReader& source, String255& line, int n) {
  int count = 0;
  do {
    line = source.ReadLine();
    if (!IsCommentLine(line)) ++count;
  } while (count < n);
}

void ReplaceFile(const std::string& name, TextReader& oldFile, TextWriter& newFile) {
  // The old file is closed before the new one takes its name, because some systems refuse to
  // replace an open file.
  oldFile.Close();
  CommitReplacement(newFile, name);
}

void CreateTemporary(TextWriter& file, const char* name) {
  // Readable by the owner only: a copy of the password file holds the
  // network's secrets.
  StopOnError(file.CreateNew(name));
}

}  // namespace holva
