/*
 * Positions here count from 1. Insert and Delete rebuild the string from Left and Substring, whose
 * clamping handles ranges that run past the end, and growth goes through Append, which cuts at
 * 255.
 */
#include "core/string255.h"

#include <algorithm>

namespace holva {

String255 String255::Substring(int from, int count) const {
  // The start moves to 1 but count stays as given, so Substring(-5, 8) yields the first eight
  // characters, not two.
  if (from < 1) from = 1;
  if (count <= 0 || from > length_) return String255();
  const int available = length_ - from + 1;
  return FromBytes(view().substr(static_cast<std::size_t>(from - 1),
                                 static_cast<std::size_t>(std::min(count, available))));
}

void String255::Insert(const String255& text, int p) {
  if (p < 1) p = 1;
  if (p > length_) {
    Append(text);
    return;
  }
  String255 result = Left(p - 1);
  result.Append(text);
  // Asking for kMaxLength means "the rest". What no longer fits in 255 falls off the end of the
  // old text.
  result.Append(Substring(p, kMaxLength));
  *this = result;
}

void String255::Delete(int p, int count) {
  if (p < 1 || p > length_ || count <= 0) return;
  *this = Left(p - 1) + Substring(p + count, kMaxLength);
}

int String255::Find(const String255& needle) const {
  if (needle.empty()) return 0;
  const std::size_t at = view().find(needle.view());
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int String255::Find(char c) const {
  const std::size_t at = view().find(c);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

String255 String255::TextBeforeFirstBlank() const {
  const int blank = Find(' ');
  return blank == 0 ? String255() : Left(blank - 1);
}

String255 String255::WithoutTrailingBlanks() const {
  int length = length_;
  while (length > 0 && At(length) == ' ') --length;
  return Left(length);
}

void String255::Append(const String255& text) {
  // With 250 characters held and 10 offered, taken is 5; the sum never passes 255, so it fits the
  // one-byte length.
  const int taken = std::min(text.size(), kMaxLength - length_);
  std::copy_n(text.chars_.data(), taken, chars_.data() + length_);
  length_ = static_cast<std::uint8_t>(length_ + taken);
}

String255 DecimalText(long value) { return String255::FromBytes(std::to_string(value)); }

}  // namespace holva
