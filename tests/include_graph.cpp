#include "include_graph.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "drill/network/process.h"

namespace holva::layering {

namespace {

namespace fs = std::filesystem;

bool IsCppFile(const std::string& name) {
  return name.ends_with(".cpp") || name.ends_with(".h") || name.ends_with(".cpp.in");
}

// The compiler's words for the dependencies of one file. -M names every
// header it opens (the system's too, left out afterwards by where they
// lie); -MG names a header it cannot find as it was written instead of
// stopping, so that the Windows files are read on Linux without the Windows
// system's headers. real_restart.cpp stops without the restart command that
// each platform is built with; which one makes no difference to its
// includes.
std::vector<std::string> DependencyWords(const fs::path& root, const std::string& file,
                                         bool windows) {
  std::vector<std::string> words = {"-std=c++20", "-w", "-M", "-MG", "-MT", "x"};
  words.push_back("-DHOLVA_RESTART_COMMAND=\"\"");
  words.insert(words.end(), {"-I", root.string(), "-I", (root / "tests").string()});
  if (windows) words.push_back("-D_WIN32");
  words.insert(words.end(), {"-x", "c++", (root / file).string()});
  return words;
}

// A path that the compiler named, as a file of the tree; nothing for what
// lies outside the tree (the system's and the compiler's headers) and for
// what the compiler did not find, which -MG names as written, relative: all
// that it finds lies under the absolute paths it is given.
std::optional<std::string> InTree(const fs::path& root, const std::string& named) {
  const fs::path path(named);
  if (path.is_relative()) return std::nullopt;
  const fs::path inside = fs::weakly_canonical(path).lexically_relative(root);
  if (inside.empty() || *inside.begin() == "..") return std::nullopt;
  return inside.generic_string();
}

std::set<std::string> ReachOf(const std::string& compiler, const fs::path& root,
                              const std::string& file, bool windows) {
  const drill::ProcessResult run =
      drill::RunProcess(compiler, DependencyWords(root, file, windows), root.string(), {});
  if (run.status != 0) {
    throw std::runtime_error(compiler + " cannot preprocess " + file + ":\n" + run.errors);
  }
  const std::vector<std::string> paths = PathsOfRule(run.output);
  if (paths.empty()) throw std::runtime_error(compiler + " names no file for " + file);
  std::set<std::string> reach;
  for (auto path = paths.begin() + 1; path != paths.end(); ++path) {
    if (std::optional<std::string> inTree = InTree(root, *path)) reach.insert(*inTree);
  }
  return reach;
}

// `work` for every index below `count`, on up to eight threads (the test
// runs beside others); the first failure is thrown once all have ended.
template <typename Work>
void OnThreads(std::size_t count, const Work& work) {
  std::atomic<std::size_t> next = 0;
  std::mutex guard;
  std::exception_ptr failure;
  const auto worker = [&] {
    for (std::size_t index = next++; index < count; index = next++) {
      try {
        work(index);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(guard);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> threads(std::clamp(std::thread::hardware_concurrency(), 1U, 8U));
  for (std::thread& thread : threads) thread = std::thread(worker);
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
}

bool HasWindowsBranch(const fs::path& root, const std::string& file) {
  std::ifstream in(root / file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.find("_WIN32") != std::string::npos;
}

// The files that a Windows build may read otherwise: those that test _WIN32
// themselves or reach a header that does. The first place where the two
// builds part is a test of _WIN32 in a file that both read.
std::vector<std::size_t> ReadOtherwiseOnWindows(const fs::path& root,
                                                const std::vector<std::string>& files,
                                                const std::vector<std::set<std::string>>& reaches) {
  std::map<std::string, bool> branches;
  const auto branched = [&](const std::string& file) {
    const auto [known, isNew] = branches.try_emplace(file);
    if (isNew) known->second = HasWindowsBranch(root, file);
    return known->second;
  };
  std::vector<std::size_t> indices;
  for (std::size_t index = 0; index < files.size(); ++index) {
    if (branched(files[index]) || std::ranges::any_of(reaches[index], branched)) {
      indices.push_back(index);
    }
  }
  return indices;
}

}  // namespace

std::vector<std::string> SourceFilesIn(const fs::path& root,
                                       const std::vector<std::string>& folders) {
  std::vector<std::string> files;
  for (const std::string& folder : folders) {
    if (!fs::is_directory(root / folder)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || !IsCppFile(entry.path().filename().string())) continue;
      files.push_back(entry.path().lexically_relative(root).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Make's quoting as the compilers write it: a blank or '#' in a path after a
// backslash, '$' doubled, and a backslash before the line end continuing
// the rule on the next line.
std::vector<std::string> PathsOfRule(std::string_view rule) {
  std::vector<std::string> words(1);
  for (std::size_t at = 0; at < rule.size(); ++at) {
    const char c = rule[at];
    const char next = at + 1 < rule.size() ? rule[at + 1] : '\0';
    if ((c == '\\' && (next == ' ' || next == '#')) || (c == '$' && next == '$')) {
      words.back() += next;
      ++at;
    } else if ((c == '\\' && (next == '\n' || next == '\r')) || c == ' ' || c == '\t' ||
               c == '\n' || c == '\r') {
      if (!words.back().empty()) words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  if (words.back().empty()) words.pop_back();
  if (words.empty() || !words.front().ends_with(':')) {
    throw std::runtime_error("not a rule of dependencies: " + std::string(rule));
  }
  return std::vector<std::string>(words.begin() + 1, words.end());
}

IncludeGraph IncludeGraphOf(const std::string& compiler, const fs::path& tree,
                            const std::vector<std::string>& files) {
  const fs::path root = fs::canonical(tree);
  std::vector<std::set<std::string>> reaches(files.size());
  OnThreads(files.size(), [&](std::size_t index) {
    reaches[index] = ReachOf(compiler, root, files[index], false);
  });
  const std::vector<std::size_t> windows = ReadOtherwiseOnWindows(root, files, reaches);
  std::vector<std::set<std::string>> windowsReaches(windows.size());
  OnThreads(windows.size(), [&](std::size_t index) {
    windowsReaches[index] = ReachOf(compiler, root, files[windows[index]], true);
  });
  for (std::size_t index = 0; index < windows.size(); ++index) {
    reaches[windows[index]].merge(windowsReaches[index]);
  }
  IncludeGraph graph;
  for (std::size_t index = 0; index < files.size(); ++index) {
    graph.emplace(files[index], std::move(reaches[index]));
  }
  return graph;
}

}  // namespace holva::layering
