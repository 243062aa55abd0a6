// Fuzz target: any text as a neighbour's positions. An answer, when one is
// given, has five characters, each from password file line 3 or a blank:
// nothing is ever read outside the line.
#include <cstdlib>

#include "alarm/neighbour_list.h"
#include "sample_files.h"

using namespace holva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RunContext run;
  const std::string source = testing::SampleSecretLine(3).substr(0, 40 + size % 38);
  run.passwords.entries()[2] = String255::FromBytes(source);
  const String255 positions =
      String255::FromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  String255 answer = "kept";
  if (!AnswerPositions(run, positions, answer)) {
    if (!(answer == "kept")) std::abort();
    return 0;
  }
  if (answer.size() != 5) std::abort();
  for (char c : answer.view()) {
    if (c != ' ' && source.find(c) == std::string::npos) std::abort();
  }
  return 0;
}
