// holva-check speaks English, or Finnish with --finnish: each of its lines
// is one named text in setup/texts.h with both languages side by side,
// whole, with "{}" where a file, a callsign or a number goes. Where a
// language puts the values in another order, or names one twice, "{1}",
// "{2}", ... name them by their place instead. The texts are UTF-8, as the
// tools' own words are: ForTerminal (core/terminal_text.h) puts them in the
// terminal's character set as it does holva-log's.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace holva::setup {

// Made only where it is named, in setup/texts.h and setup/host_texts.h: a
// braced pair of words in place of a name does not compile.
struct TwoLanguageText {
  consteval explicit TwoLanguageText(std::string_view inEnglish, std::string_view inFinnish)
      : english(inEnglish), finnish(inFinnish) {}

  constexpr std::string_view In(bool inFinnish) const { return inFinnish ? finnish : english; }

  std::string_view english;
  std::string_view finnish;
};

// A text by the name it has in setup/texts.h, for the tests that read every
// one (app/readme_texts_test.cpp).
struct NamedTwoLanguageText {
  std::string_view name;
  TwoLanguageText text;
};

class TextValue;
class Said;
Said Filled(const TwoLanguageText& text, std::span<const TextValue> values);

// A text with its values put in, in each language; made only by Filled.
class Said {
 public:
  const std::string& english() const { return english_; }
  const std::string& finnish() const { return finnish_; }
  const std::string& In(bool finnish) const { return finnish ? finnish_ : english_; }

 private:
  Said(std::string english, std::string finnish)
      : english_(std::move(english)), finnish_(std::move(finnish)) {}
  friend Said Filled(const TwoLanguageText& text, std::span<const TextValue> values);

  std::string english_;
  std::string finnish_;
};

// A value of a text: the same in both languages (a file, a callsign, a
// number), or words of each language's own.
class TextValue {
 public:
  TextValue(std::string both) : english_(both), finnish_(std::move(both)) {}
  TextValue(const char* both) : TextValue(std::string(both)) {}
  TextValue(int number) : TextValue(std::to_string(number)) {}
  TextValue(const TwoLanguageText& text) : english_(text.english), finnish_(text.finnish) {}
  TextValue(const Said& said) : english_(said.english()), finnish_(said.finnish()) {}

  const std::string& In(bool finnish) const { return finnish ? finnish_ : english_; }

 private:
  std::string english_;
  std::string finnish_;
};

// `text` in both languages with its slots filled: "{}" takes the next
// value, "{N}" the N-th. A value is never read for slots itself, and a
// slot without a value stays as it is written, where a test sees it.
Said Filled(const TwoLanguageText& text, std::initializer_list<TextValue> values = {});

}  // namespace holva::setup
