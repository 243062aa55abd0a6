// The neighbour list: the lines of HOLVA.SYS after configuration line 7, one
// neighbour entry each in fixed columns (1-6 callsign, 8-21 the positions
// that neighbour gave this station, 23-36 the positions this station gave
// it), and the shared operations on them and on the password file.
#pragma once

#include <optional>

#include "core/dos_text_file.h"
#include "core/positions.h"
#include "core/run.h"
#include "core/string255.h"

namespace holva {

inline constexpr int kSettingLines = 7;

// Temporary files, each the new contents of the file it replaces.
inline constexpr const char* kInitTemporary = "HUUHAATA.JES";
inline constexpr const char* kChallengeTemporary = "NEWFILE.$$$";
inline constexpr const char* kDecisionTemporary = "HUUHAA.HUU";
inline constexpr const char* kPasswordTemporary = "XYZXYZXY.XZY";

struct EntryColumns {
  static constexpr int kCallsignWidth = 6;
  static constexpr int kReceivedFrom = 8;
  static constexpr int kReceivedTo = 21;
  static constexpr int kSentFrom = 23;
  static constexpr int kSentTo = 36;
};

bool IsCommentLine(const String255& line);
// A line of the neighbour list that names a neighbour: not a comment (a
// pending station or an entry the sysop disabled with "#"), not empty and
// not led by a blank. Only such a line can ever be taken for a sender's.
bool IsNeighbourEntry(const String255& line);
// The entry is the sender's when its text before the first blank is the
// sender; an empty sender is nobody's.
bool EntryBelongsTo(const String255& line, const String255& sender);
// Whether HOLVA.SYS holds an entry of the sender.
bool HasNeighbourEntry(const String255& sender);
String255 ReceivedPositions(const String255& entry);  // columns 8 to 21
String255 SentPositions(const String255& entry);      // columns 23 to 36

// A new challenge for a neighbour: five positions drawn from the platform's
// entropy.
String255 DrawPositions();

// The answer to a neighbour's challenge: the characters of password file
// line 3 at the positions the text names. Returns false, with `answer`
// unchanged, when the positions cannot be read.
bool AnswerPositions(const RunContext& run, const String255& positions, String255& answer);
// The five numbers of an entry's positions field as AnswerPositions reads
// them; nothing when the fifth cannot be read.
std::optional<Positions> ReadEntryPositions(const String255& positions);
// The answer a neighbour must give to the positions this station sent it;
// nothing when they cannot be read or one of them lies outside password
// file line 3, so that no answer can match such a challenge.
std::optional<String255> ExpectedAnswer(const RunContext& run, const String255& positions);

// Copies (or skips) lines until n configuration lines have passed; `line`
// holds the last line read. Past the end, empty lines count. The copy is of
// the whole lines, however long, each with CR LF, appended to `target`.
void CopyThroughConfigLine(TextReader& source, std::string& target, String255& line, int n);
void SkipThroughConfigLine(TextReader& source, String255& line, int n);

// The finished `newFile` takes the place of the file `name` in one step.
void ReplaceFile(const std::string& name, TextReader& oldFile, TextWriter& newFile);

// Creates a temporary file for the new contents of a file; the run ends by
// the fatal I/O stop when it cannot be created.
void CreateTemporary(TextWriter& file, const char* name);

}  // namespace holva
