// A test's own directory under $TMPDIR (or /tmp when it is unset), made
// with mkdtemp. A directory that cannot be made throws: a test never goes
// on in an empty path, which would be the working directory.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace holva::testing {

inline std::filesystem::path MakeTemporaryDirectory(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory " + pattern);
  }
  return pattern;
}

}  // namespace holva::testing
