// What holva-check finds in a station: one finding per condition under
// which HOLVA would fail or surprise, with the file, the line and the
// consequence in plain words, in English and in Finnish.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "setup/two_language_text.h"

namespace holva::setup {

// A note tells what the sysop will do anyway (the first exchange of
// challenges): it does not make the station less than clean.
enum class Severity { kNote, kWarning, kError };

struct Finding {
  std::string file;
  int line = 0;  // 0: the file as a whole
  Severity severity = Severity::kError;
  std::string english;
  std::string finnish;
};

class Findings {
 public:
  void Add(Severity severity, const std::string& file, int line, const Said& said);
  // A text of setup/texts.h with its values.
  void Error(const std::string& file, int line, const TwoLanguageText& text,
             std::initializer_list<TextValue> values = {});
  void Warning(const std::string& file, int line, const TwoLanguageText& text,
               std::initializer_list<TextValue> values = {});
  void Note(const std::string& file, int line, const TwoLanguageText& text,
            std::initializer_list<TextValue> values = {});
  const std::vector<Finding>& all() const { return findings_; }
  // 0 clean (notes at most), 1 warnings only, 2 errors.
  int ExitStatus() const;

 private:
  std::vector<Finding> findings_;
};

// "HOLVA.SYS:8: error: ..." (or "virhe", "varoitus" in Finnish). A finding
// quotes the station's files as they stand, which the radio may have
// written: holva-check shows it through ForTerminal (core/terminal_text.h).
std::string FormatFinding(const Finding& finding, bool finnish);

}  // namespace holva::setup
