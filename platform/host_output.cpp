#include "platform/host_output.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/texts.h"

namespace holva::platform {

namespace {

// The last lines kept: the end of a call (a runtime error, a failed
// restart) is a few lines long.
constexpr std::size_t kTailBudget = 4096;

std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return lines;
}

std::string LeftOutLine(std::size_t count) {
  std::string line(texts::kOutputShortened);
  line.replace(line.find("{}"), 2, std::to_string(count));
  return line + "\r\n";
}

std::size_t TailLineCount(const std::vector<std::string_view>& lines) {
  std::size_t count = 0, bytes = 0;
  while (count < lines.size() && bytes + lines[lines.size() - 1 - count].size() <= kTailBudget) {
    bytes += lines[lines.size() - 1 - count].size();
    ++count;
  }
  return count;
}

}  // namespace

std::string FitForHost(std::string output) {
  std::replace(output.begin(), output.end(), '\0', '?');
  if (output.size() <= kHostOutputLimit) return output;
  const std::vector<std::string_view> lines = LinesOf(output);
  const std::size_t tailCount = TailLineCount(lines);
  std::string tail;
  for (std::size_t k = lines.size() - tailCount; k < lines.size(); ++k) tail += lines[k];
  // The count line is at most this long; the head is what fits beside it.
  const std::size_t budget = kHostOutputLimit - tail.size() - LeftOutLine(lines.size()).size();
  std::string head;
  std::size_t headCount = 0;
  while (headCount < lines.size() - tailCount && head.size() + lines[headCount].size() <= budget) {
    head += lines[headCount++];
  }
  if (headCount == 0 && tailCount == 0) {  // no line fits: cut as the host would
    output.resize(kHostOutputLimit);
    return output;
  }
  return head + LeftOutLine(lines.size() - tailCount - headCount) + tail;
}

}  // namespace holva::platform
