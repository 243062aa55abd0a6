/*
 * Splits paths and compares names without regard to ASCII case, working on strings alone. One part
 * picks the existing directory entry that answers to a wanted name, another gives a newly formed
 * name the case of a found one, and both fold only the letters A to Z.
 */
#include "platform/case_names.h"

#include <cctype>

namespace holva::platform {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

PathParts SplitLastComponent(std::string_view path, PathStyle style) {
  std::size_t end = path.rfind('/');
  if (style == PathStyle::kWindows) {
    const std::size_t backslash = path.rfind('\\');
    if (backslash != std::string_view::npos && (end == std::string_view::npos || backslash > end)) {
      end = backslash;
    }
    const bool drive =
        path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    // "C:MAIL.IN" has no separator, so the cut falls after the colon and gives "C:" and "MAIL.IN".
    if (end == std::string_view::npos && drive) end = 1;
  }
  if (end == std::string_view::npos) return {"", std::string(path)};
  return {std::string(path.substr(0, end + 1)), std::string(path.substr(end + 1))};
}

bool EndsWithSeparator(std::string_view path, PathStyle style) {
  return !path.empty() && SplitLastComponent(path, style).name.empty();
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::optional<std::string> PickCaseInsensitiveMatch(std::string_view wanted,
                                                    const std::vector<std::string>& entries) {
  std::optional<std::string> match;
  int matches = 0;
  for (const std::string& entry : entries) {
    // An exact name wins even after several matches that differ in case were counted.
    if (entry == wanted) return entry;
    if (EqualIgnoringCase(entry, wanted)) {
      match = entry;
      ++matches;
    }
  }
  if (matches == 1) return match;
  return std::nullopt;
}

bool IsAllLowerCase(std::string_view name) {
  // A name without letters, such as "123", tells nothing about case and yields false, so
  // FormNameLike leaves the formed path as given.
  bool hasLetter = false;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') return false;
    if (c >= 'a' && c <= 'z') hasLetter = true;
  }
  return hasLetter;
}

// For the found "host/init.srv" and the formed "host/INIT.$$$" the result is "host/init.$$$".
std::string FormNameLike(std::string_view foundName, std::string_view formedPath) {
  if (!IsAllLowerCase(SplitLastComponent(foundName).name)) {
    return std::string(formedPath);
  }
  PathParts parts = SplitLastComponent(formedPath);
  for (char& c : parts.name) c = LowerAscii(c);
  return parts.directory + parts.name;
}

}  // namespace holva::platform
