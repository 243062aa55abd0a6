// The one string type of HOLVA: at most 255 single-byte characters, as every
// file line, parameter and message text of the system is. Every result that
// would be longer is cut after character 255. Positions count from 1.
//
// A string literal converts only when it is plain ASCII; texts with Finnish
// letters are written through Cp437("...") so that they reach files and the
// console as code page 437 bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace holva {

class String255 {
 public:
  static constexpr int kMaxLength = 255;

  constexpr String255() = default;
  // Plain ASCII literals only; checked while compiling.
  consteval String255(const char* literal) {
    for (int i = 0; literal[i] != '\0'; ++i) {
      if (static_cast<unsigned char>(literal[i]) >= 0x80) {
        throw "non-ASCII literal: write it through Cp437()";
      }
      Append(literal[i]);
    }
  }
  // Bytes as they stand in a file or on the command line.
  static constexpr String255 FromBytes(std::string_view bytes) {
    String255 s;
    s.length_ = static_cast<std::uint8_t>(std::min<std::size_t>(bytes.size(), kMaxLength));
    std::copy_n(bytes.data(), s.length_, s.chars_.data());
    return s;
  }
  static constexpr String255 Repeat(char c, int count) {
    String255 s;
    for (int i = 0; i < count; ++i) s.Append(c);
    return s;
  }

  constexpr int size() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }
  constexpr std::string_view view() const { return {chars_.data(), length_}; }
  std::string str() const { return std::string(view()); }

  // The character at position p (from 1), or NUL outside the string.
  constexpr char At(int p) const { return (p >= 1 && p <= length_) ? chars_[p - 1] : '\0'; }
  constexpr bool StartsWith(char c) const { return length_ > 0 && chars_[0] == c; }
  constexpr bool StartsWith(std::string_view prefix) const {
    return view().substr(0, prefix.size()) == prefix;
  }

  // Characters from..from+count-1; fewer or none where the string is shorter.
  String255 Substring(int from, int count) const;
  // Characters from..to, both included.
  String255 Columns(int from, int to) const { return Substring(from, to - from + 1); }
  String255 Left(int count) const { return Substring(1, count); }
  // Puts the text's first character at p; a position past the end appends.
  void Insert(const String255& text, int p);
  void Delete(int p, int count);
  // Position of the first occurrence of `needle`, 0 when there is none.
  int Find(const String255& needle) const;
  int Find(char c) const;
  // The text before the first blank; empty when the string holds no blank.
  String255 TextBeforeFirstBlank() const;
  String255 WithoutTrailingBlanks() const;

  constexpr void Append(char c) {
    if (length_ < kMaxLength) chars_[length_++] = c;
  }
  void Append(const String255& text);
  String255& operator+=(const String255& text) {
    Append(text);
    return *this;
  }

  friend constexpr bool operator==(const String255& a, const String255& b) {
    return a.view() == b.view();
  }

 private:
  std::array<char, kMaxLength> chars_{};
  std::uint8_t length_ = 0;
};

inline String255 operator+(String255 a, const String255& b) {
  a.Append(b);
  return a;
}

// Decimal text of a number, without leading zeros or blanks.
String255 DecimalText(long value);

}  // namespace holva
