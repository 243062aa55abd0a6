// Running a HOLVA executable as the host BBS does: a child process in the
// station's directory, with its words on the command line, its standard
// output gathered, and its exit status.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace holva::drill {

struct ProcessResult {
  int status = -1;     // the exit status, or 128 + signal when killed
  int signal = 0;      // the signal that killed it, if one did
  std::string output;  // standard output, byte for byte
  std::string errors;  // standard error, the sysop's diagnostics
};

ProcessResult RunProcess(const std::string& executable, const std::vector<std::string>& words,
                         const std::string& directory,
                         const std::vector<std::pair<std::string, std::string>>& environment);

}  // namespace holva::drill
