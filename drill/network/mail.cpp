/*
 * Turns the bytes of an import file into message blocks, and a block into the file a server reads,
 * on strings alone. ParseImportFile cuts the bytes into lines, looks for a header, takes it apart
 * and gathers the body up to the end mark. ReceivedMessageFile goes the other way. MessageType
 * tests the body against a constant keyword table, the only data the functions share.
 */
#include "drill/network/mail.h"

#include <cctype>

namespace holva::drill {

namespace {

// The size test keeps line[2] in range and lets HeaderFields cut at 3 without throwing.
bool IsHeader(const std::string& line) {
  return line.size() > 2 && std::toupper(static_cast<unsigned char>(line[0])) == 'S' &&
         (line[1] == ' ' || line[2] == ' ');
}

// The drill's own reading of HOLVA's messages, independent of the program's:
// the keywords a host's server sees, in the order they are tested.
struct MessageKind {
  const char* keyword;
  char letter;
  const char* name;
};

const MessageKind kMessageKinds[] = {
    {"Securite A", 'A', "challenge offer"},  {"Securite B", 'B', "challenge reply"},
    {"Securite C", 'C', "regional alarm"},   {"Securite D", 'D', "country-wide alarm"},
    {"QUM Alue", 'E', "regional all-clear"}, {"QUM Maa", 'F', "country-wide all-clear"},
};

constexpr std::size_t kHostPiece = 79;  // the host reads a line in pieces of 79 bytes

bool BeginsWithEnd(const std::string& text, std::size_t at) {
  return text.size() >= at + 3 && text[at] == '/' &&
         std::toupper(static_cast<unsigned char>(text[at + 1])) == 'E' &&
         std::toupper(static_cast<unsigned char>(text[at + 2])) == 'X';
}

// The host ends a message at a piece of a line that begins with "/EX" in
// any case.
bool IsEnd(const std::string& line) {
  // Pieces start at 0, 79, 158 and so on: "/EX" at offset 79 ends the message, at offset 80 it is
  // plain text.
  for (std::size_t at = 0; at < line.size(); at += kHostPiece) {
    if (BeginsWithEnd(line, at)) return true;
  }
  return false;
}

// "SP HOLVA @ OH2AB  < OH2RAV" gives HOLVA, OH2AB and OH2RAV. Without " @ " the addressee runs up
// to " < " and the routing stays empty.
MailBlock HeaderFields(const std::string& line) {
  MailBlock block;
  const std::size_t at = line.find(" @ ");
  const std::size_t from = line.find(" < ");
  const std::size_t toEnd = at != std::string::npos ? at : from;
  block.addressee = WithoutSurroundingBlanks(
      line.substr(3, toEnd == std::string::npos ? std::string::npos : toEnd - 3));
  if (at != std::string::npos) {
    block.routing = WithoutSurroundingBlanks(
        line.substr(at + 3, from == std::string::npos ? std::string::npos : from - at - 3));
  }
  if (from != std::string::npos) block.sender = WithoutSurroundingBlanks(line.substr(from + 3));
  return block;
}

}  // namespace

std::string Joined(const std::vector<std::string>& items, const std::string& separator) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
  return text;
}

std::string WithoutSurroundingBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// An empty line is kept, but a line end that closes the bytes adds none: "a\r\n\r\nb\r\n" gives
// "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

std::vector<MailBlock> ParseImportFile(const std::string& bytes) {
  std::vector<MailBlock> blocks;
  // Everything from the first 0x1A on is dropped; without one, find gives npos and substr takes
  // all the bytes.
  const std::vector<std::string> lines = SplitLines(bytes.substr(0, bytes.find('\x1A')));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!IsHeader(lines[i])) continue;
    MailBlock block = HeaderFields(lines[i]);
    // The line after the header is the title whatever it holds. The loop below stops on the end
    // line, which the outer loop then steps past; a header line met before that is body text. A
    // block whose end is missing is still kept.
    if (++i < lines.size()) block.title = lines[i];
    while (++i < lines.size() && !IsEnd(lines[i])) block.body.push_back(lines[i]);
    blocks.push_back(block);
  }
  return blocks;
}

std::string ReceivedMessageFile(const MailBlock& block) {
  std::string file = "SP " + block.addressee + " < " + block.sender + "\n" + block.title + "\n";
  if (block.number > 0) {
    const std::string number = std::to_string(block.number);
    file += "R:" + block.date + "Z @:" + block.sender + " #:" + number + " [drill] $:" + number +
            "_" + block.sender + "\r\n";
  }
  // The title or routing line has already ended, so this leading CR LF makes an empty line in both
  // cases.
  file += "\r\nFrom: " + block.sender + "@" + block.sender + "\r\nTo  : " + block.addressee + "@" +
          block.routing + "\r\n\r\n";
  for (const std::string& line : block.body) file += line + "\r\n";
  return file + "\n/EX\n";
}

char MessageType(const MailBlock& block) {
  // The order of the body lines decides before that of the table, and a keyword counts only at the
  // very start of a line, in exactly this case.
  for (const std::string& line : block.body) {
    for (const MessageKind& kind : kMessageKinds) {
      if (line.rfind(kind.keyword, 0) == 0) return kind.letter;
    }
  }
  return '?';
}

std::string MessageTypeName(char letter) {
  for (const MessageKind& kind : kMessageKinds) {
    if (kind.letter == letter) return kind.name;
  }
  return "message";
}

}  // namespace holva::drill
