// DOS file names are case-insensitive, and the Linux host BBS relies on it:
// it keeps a lower-case dirmes.sys where HOLVA asks for DIRMES.SYS. These
// rules work on names only, so that they are tested on strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holva::platform {

struct PathParts {
  std::string directory;  // with its trailing separator (or drive), or empty
  std::string name;
};
// Windows paths part at '\\' as well as '/', and after a drive ("C:").
enum class PathStyle { kPosix, kWindows };
#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::kWindows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::kPosix;
#endif
PathParts SplitLastComponent(std::string_view path, PathStyle style = kNativePathStyle);
// A directory that a name can be put after as it stands: it ends with a
// separator (or, on Windows, is a bare drive).
bool EndsWithSeparator(std::string_view path, PathStyle style = kNativePathStyle);
// The separator that the sysop is told to end a directory with.
inline constexpr char kSeparator = kNativePathStyle == PathStyle::kWindows ? '\\' : '/';

bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The entry of a directory that a DOS program asking for `wanted` would get:
// the exact name when it is there, otherwise the only entry that matches
// ignoring case. Several such entries without an exact one match none.
std::optional<std::string> PickCaseInsensitiveMatch(std::string_view wanted,
                                                    const std::vector<std::string>& entries);

// A name with letters, none of them upper case.
bool IsAllLowerCase(std::string_view name);

// A name that HOLVA forms from a file it found (a rename target, a twin's
// name) follows the found file's case: all lower case when the found name is
// all lower case, as given otherwise. Only the last component changes.
std::string FormNameLike(std::string_view foundName, std::string_view formedPath);

}  // namespace holva::platform
