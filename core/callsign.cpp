/*
 * Accepts a name by length and explicit ASCII ranges, so the locale has no say and bytes above 127
 * fail.
 */
#include "core/callsign.h"

#include <algorithm>

namespace holva {

namespace {

bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

bool IsCallsign(std::string_view text) {
  return !text.empty() && text.size() <= kLongestCallsign &&
         std::all_of(text.begin(), text.end(), IsLetterOrDigit);
}

}  // namespace holva
