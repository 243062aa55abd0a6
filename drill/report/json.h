// A small JSON writer for the drill's report: values in order, the commas
// and the escaping done here. Text that is not UTF-8 is HOLVA's own code
// page 437 and is converted.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace holva::drill {

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view key);
  JsonWriter& String(std::string_view text);
  JsonWriter& Number(long long number);
  JsonWriter& Fraction(double number);  // four decimals
  JsonWriter& Boolean(bool value);
  JsonWriter& Null();
  JsonWriter& Strings(const std::vector<std::string>& texts);
  // A line break between the items of a long array keeps the file readable.
  JsonWriter& NewLine();

 private:
  void BeforeValue();
  std::ostream& out_;
  std::vector<bool> first_;  // per open object or array: nothing written in it yet
  bool afterKey_ = false;
};

bool IsUtf8(std::string_view text);
// The text as a JSON string literal, quotes included.
std::string JsonQuoted(std::string_view text);

}  // namespace holva::drill
