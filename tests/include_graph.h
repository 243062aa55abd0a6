// What the compiler itself reads for each file of the tree: every file of
// the tree that its preprocessor opens for it, through whatever spelling of
// #include and whatever chain of headers, named by its real path inside the
// tree. The layering test stands on it, so that no way of writing an
// include can pass the test by.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace holva::layering {

// Each file of the tree (its path inside the tree, with '/') and the other
// files of the tree that it reaches. The headers of the system and of the
// compiler are not in it.
using IncludeGraph = std::map<std::string, std::set<std::string>>;

// The C++ files (.cpp, .h, and the .cpp.in that the build configures) of the
// folders and their subfolders, by their paths inside the tree, sorted. A
// folder that is not there has none.
std::vector<std::string> SourceFilesIn(const std::filesystem::path& root,
                                       const std::vector<std::string>& folders);

// The paths that one rule of the compiler's dependency output (-M) names
// after its target, unquoted, in the compiler's order: the file itself
// first.
std::vector<std::string> PathsOfRule(std::string_view rule);

// What each of the files reaches when `compiler` (an absolute path)
// preprocesses it alone, with the include paths of the build: the tree and
// its tests/. A file with a Windows branch, or that reaches a header with
// one, is read once more as the Windows build reads it. A file that the
// compiler cannot preprocess throws, with the compiler's words.
IncludeGraph IncludeGraphOf(const std::string& compiler, const std::filesystem::path& root,
                            const std::vector<std::string>& files);

}  // namespace holva::layering
