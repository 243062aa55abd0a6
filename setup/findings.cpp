#include "setup/findings.h"

namespace holva::setup {

void Findings::Error(const std::string& file, int line, std::string english, std::string finnish) {
  findings_.push_back({file, line, Severity::kError, std::move(english), std::move(finnish)});
}

void Findings::Warning(const std::string& file, int line, std::string english,
                       std::string finnish) {
  findings_.push_back({file, line, Severity::kWarning, std::move(english), std::move(finnish)});
}

void Findings::Note(const std::string& file, int line, std::string english, std::string finnish) {
  findings_.push_back({file, line, Severity::kNote, std::move(english), std::move(finnish)});
}

int Findings::ExitStatus() const {
  int status = 0;
  for (const Finding& finding : findings_)
    status = std::max(status, static_cast<int>(finding.severity));
  return status;
}

std::string FormatFinding(const Finding& finding, bool finnish) {
  std::string text = finding.file;
  if (finding.line > 0) text += ":" + std::to_string(finding.line);
  static const char* const kEnglish[] = {": note: ", ": warning: ", ": error: "};
  static const char* const kFinnish[] = {": huom: ", ": varoitus: ", ": virhe: "};
  text += (finnish ? kFinnish : kEnglish)[static_cast<int>(finding.severity)];
  return text + (finnish ? finding.finnish : finding.english);
}

}  // namespace holva::setup
