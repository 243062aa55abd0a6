/*
 * Writes JSON text straight onto a stream, piece by piece, keeping no document in memory. Values
 * and keys first go through BeforeValue, which decides on the comma from two pieces of shared
 * state: a stack with an entry per open object or array, and a flag that a key sets for the value
 * after it. Begin calls push on that stack and End calls pop it, so a caller must pair them and
 * give each key exactly one value.
 */
#include "drill/report/json.h"

#include <cstdio>

#include "core/cp437.h"

namespace holva::drill {

namespace {

// The length of the UTF-8 sequence that starts with `lead`, 0 if none does.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const int length = SequenceLength(static_cast<unsigned char>(text[i]));
    // A lone 0xC3 at the end asks for two bytes where one is left, so it fails here before the
    // loop below reads past the text.
    if (length == 0 || i + length > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

std::string JsonQuoted(std::string_view text) {
  // The choice is made for the whole text: one byte that breaks UTF-8 has all of it read as code
  // page 437.
  const std::string utf8 = IsUtf8(text) ? std::string(text) : Cp437ToUtf8(std::string(text));
  std::string quoted = "\"";
  for (const char c : utf8) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// A value after a key needs no comma, as Key has already written the one for the pair. At the top
// level the stack is empty and nothing is written.
void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ << ',';
    first_.back() = false;
  }
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeValue();
  out_ << '{';
  // Pushed after BeforeValue, so that the comma is settled in the parent and not in the new
  // object.
  first_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  first_.pop_back();
  out_ << '}';
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  out_ << '[';
  first_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  first_.pop_back();
  out_ << ']';
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  BeforeValue();
  out_ << JsonQuoted(key) << ':';
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  BeforeValue();
  out_ << JsonQuoted(text);
  return *this;
}

JsonWriter& JsonWriter::Number(long long number) {
  BeforeValue();
  out_ << number;
  return *this;
}

JsonWriter& JsonWriter::Fraction(double number) {
  BeforeValue();
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", number);
  out_ << text;
  return *this;
}

JsonWriter& JsonWriter::Boolean(bool value) {
  BeforeValue();
  out_ << (value ? "true" : "false");
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  out_ << "null";
  return *this;
}

JsonWriter& JsonWriter::Strings(const std::vector<std::string>& texts) {
  BeginArray();
  for (const std::string& text : texts) String(text);
  return EndArray();
}

// Leaves the comma state alone: the next item writes its own comma, which lands after the break.
JsonWriter& JsonWriter::NewLine() {
  out_ << '\n';
  return *this;
}

}  // namespace holva::drill
