// Message blocks as the host BBS takes them in from its import file, and the
// received-message file it hands to a server.
#pragma once

#include <string>
#include <vector>

namespace holva::drill {

struct MailBlock {
  std::string addressee;  // after "SP "
  std::string routing;    // after "@", blanks trimmed: the station it goes to
  std::string sender;     // after "<"
  std::string title;
  std::vector<std::string> body;
  // What the sending station's host gave the message when it took it in:
  // its message number (0: none yet) and the date "yymmdd/hhmm".
  long number = 0;
  std::string date;
};

// The line a readiness report begins with, before its version: a message
// whose body holds one is mail for a user, whom the host keeps it for.
inline constexpr const char* kReportVersionPrefix = "HOLVA readiness report ";

// The blocks of an import file as the host reads them: each begins with an
// "S? " header line and ends at a line, or a 79-byte piece of a longer line,
// that begins with "/EX" in any case; lines between blocks are passed over.
std::vector<MailBlock> ParseImportFile(const std::string& bytes);

// The file the host gives a server: the header and title end in LF alone;
// the sending host's routing line (when the block has its number), the
// host's From and To lines and the body lines end in CR LF; an empty line
// and "/EX" end in LF.
std::string ReceivedMessageFile(const MailBlock& block);

// The message type a block carries: the letter of the first keyword line,
// or '?' when none.
char MessageType(const MailBlock& block);
// "challenge offer", "regional alarm", ...: the type's name in the report.
std::string MessageTypeName(char letter);

// The lines split at CR LF, CR or LF.
std::vector<std::string> SplitLines(const std::string& bytes);
// The text without the blanks before and after it (tabs stay).
std::string WithoutSurroundingBlanks(const std::string& text);
// The items one after another, the separator between each two.
std::string Joined(const std::vector<std::string>& items, const std::string& separator);

}  // namespace holva::drill
