/*
 * Fills the slots of a text's English and Finnish forms from one list of values, each value put in
 * as that language says it.
 */
#include "setup/two_language_text.h"

#include <span>

namespace holva::setup {

namespace {

// The value a slot at the start of `text` names, and the slot's length; or
// the length 0 where no slot begins.
struct Slot {
  std::size_t length = 0;
  std::size_t value = 0;
};

// {2} gives length 3 and value 1, as slots count from 1 and values from 0; {0} and {10} are plain
// text.
Slot SlotAt(std::string_view text, std::size_t next) {
  if (text.starts_with("{}")) return {2, next};
  if (text.size() >= 3 && text[0] == '{' && text[1] >= '1' && text[1] <= '9' && text[2] == '}')
    return {3, static_cast<std::size_t>(text[1] - '1')};
  return {};
}

std::string FilledIn(std::string_view text, std::span<const TextValue> values, bool finnish) {
  std::string filled;
  std::size_t next = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Slot slot = text[at] == '{' ? SlotAt(text.substr(at), next) : Slot{};
    // A slot without a value stays in the text as written.
    if (slot.length == 0 || slot.value >= values.size()) {
      filled += text[at++];
      continue;
    }
    filled += values[slot.value].In(finnish);
    // Only {} moves on to the next value, so {1} can repeat.
    if (slot.length == 2) ++next;
    at += slot.length;
  }
  return filled;
}

}  // namespace

Said Filled(const TwoLanguageText& text, std::span<const TextValue> values) {
  return Said(FilledIn(text.english, values, false), FilledIn(text.finnish, values, true));
}

Said Filled(const TwoLanguageText& text, std::initializer_list<TextValue> values) {
  return Filled(text, std::span(values.begin(), values.size()));
}

}  // namespace holva::setup
