/*
 * Collects what the checks find and turns it into lines to show and an exit status. Error, Warning
 * and Note fill a text with its values and pass it to Add, which keeps both languages, so that the
 * choice between them waits until FormatFinding. Findings stay in the order they were added.
 */
#include "setup/findings.h"

#include "setup/texts.h"

namespace holva::setup {

void Findings::Add(Severity severity, const std::string& file, int line, const Said& said) {
  findings_.push_back({file, line, severity, said.english(), said.finnish()});
}

void Findings::Error(const std::string& file, int line, const TwoLanguageText& text,
                     std::initializer_list<TextValue> values) {
  Add(Severity::kError, file, line, Filled(text, values));
}

void Findings::Warning(const std::string& file, int line, const TwoLanguageText& text,
                       std::initializer_list<TextValue> values) {
  Add(Severity::kWarning, file, line, Filled(text, values));
}

void Findings::Note(const std::string& file, int line, const TwoLanguageText& text,
                    std::initializer_list<TextValue> values) {
  Add(Severity::kNote, file, line, Filled(text, values));
}

int Findings::ExitStatus() const {
  // The values of Severity are the exit statuses, so the worst finding decides: a note and a
  // warning give 1, no findings give 0.
  int status = 0;
  for (const Finding& finding : findings_)
    status = std::max(status, static_cast<int>(finding.severity));
  return status;
}

std::string FormatFinding(const Finding& finding, bool finnish) {
  std::string text = finding.file;
  if (finding.line > 0) text += ":" + std::to_string(finding.line);
  // Indexed by Severity, so the order must be that of the enum.
  static constexpr const TwoLanguageText* kSeverities[] = {&texts::kNote, &texts::kWarning,
                                                           &texts::kError};
  const TwoLanguageText& severity = *kSeverities[static_cast<int>(finding.severity)];
  text += ": " + std::string(severity.In(finnish)) + ": ";
  return text + (finnish ? finding.finnish : finding.english);
}

}  // namespace holva::setup
