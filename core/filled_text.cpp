/*
 * Fills "{}" slots in one pass from left to right, building a separate result. Both public forms
 * share that pass; Filled cuts only the finished line to 255 characters.
 */
#include "core/filled_text.h"

#include <span>
#include <vector>

namespace holva {

namespace {

std::string FilledWith(std::string_view text, std::span<const std::string_view> values) {
  std::string filled;
  std::size_t next = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t slot = text.find("{}", at);
    // With the values used up, the rest is copied with its slots unfilled; surplus values are
    // dropped.
    if (slot == std::string_view::npos || next == values.size()) {
      filled += text.substr(at);
      break;
    }
    filled += text.substr(at, slot - at);
    filled += values[next++];
    // The search goes on in `text`, so a "{}" inside a value is not found.
    at = slot + 2;
  }
  return filled;
}

}  // namespace

std::string FilledString(std::string_view text, std::initializer_list<std::string_view> values) {
  return FilledWith(text, std::span(values.begin(), values.size()));
}

String255 Filled(const String255& text, std::initializer_list<String255> values) {
  std::vector<std::string_view> views;
  views.reserve(values.size());
  for (const String255& value : values) views.push_back(value.view());
  return String255::FromBytes(FilledWith(text.view(), views));
}

}  // namespace holva
