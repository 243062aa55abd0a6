/*
 * Writes the drill's numbered messages in import file form and recognises them again in parsed
 * blocks. The title carries the number, so the writer and the reader here must keep to the same
 * title form.
 */
#include "drill/network/ordinary_mail.h"

#include <charconv>

namespace holva::drill {

std::string OrdinaryMessage(const std::string& from, const std::string& to, const std::string& user,
                            long number) {
  return "SP " + user + " @ " + to + " < " + from + "\r\n" + kOrdinaryTitle +
         std::to_string(number) + " from " + from +
         "\r\nA user's message, carried beside HOLVA's.\r\n/EX\r\n";
}

bool IsOrdinary(const MailBlock& block) {
  return block.addressee != "HOLVA" && block.title.starts_with(kOrdinaryTitle);
}

long OrdinaryNumber(const MailBlock& block) {
  if (!IsOrdinary(block)) return 0;
  const std::string& title = block.title;
  const char* begin = title.data() + std::char_traits<char>::length(kOrdinaryTitle);
  // Stays 0 if no digits follow the title's beginning; otherwise reading stops at the first
  // non-digit, so "Drill mail 12 from OH2AAA" gives 12.
  long number = 0;
  std::from_chars(begin, title.data() + title.size(), number);
  return number;
}

int CountOrdinary(const std::string& importBytes) {
  int count = 0;
  for (const MailBlock& block : ParseImportFile(importBytes)) count += IsOrdinary(block);
  return count;
}

std::string BlockText(const MailBlock& block) {
  std::string text = "SP " + block.addressee;
  // A block without routing gets no " @ " part.
  if (!block.routing.empty()) text += " @ " + block.routing;
  text += " < " + block.sender + "\r\n" + block.title + "\r\n";
  for (const std::string& line : block.body) text += line + "\r\n";
  return text + "/EX\r\n";
}

}  // namespace holva::drill
