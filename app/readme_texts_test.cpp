// The README's "Virheilmoitukset" table and the program's texts hold each
// other: every line the table quotes is a line HOLVA can write, byte for
// byte once its code page 437 is shown as UTF-8, and every line a sysop
// looks up there is in it. Those are the event log's and the screen's
// lines marked "Huom!" or "Virhe!", the marks that tell the sysop to act or
// to know, and the headlines of the notices, which send the sysop to the
// table by name; the rest (what was received and sent, the menu, the
// dialogue) says what it is and needs no row, as holva-check's findings
// (setup/texts.h, setup/host_texts.h) say what to do themselves: of those
// the tests below hold that each stands in its list and none is written in
// place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "alarm/texts.h"
#include "app/texts.h"
#include "core/cp437.h"
#include "core/filled_text.h"
#include "core/texts.h"
#include "dialogue/texts.h"
#include "mode/texts.h"
#include "platform/texts.h"
#include "server/texts.h"
#include "setup/check_account.h"
#include "setup/findings.h"
#include "setup/host_texts.h"
#include "setup/station_summary.h"
#include "setup/texts.h"

namespace holva {
namespace {

std::string SourceFile(const std::string& path) {
  std::ifstream file(std::string(HOLVA_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A line with its open parts: a byte, kValue for a value (a callsign, a
// number, a file: no blank in it) or kAny for any text at all.
constexpr int kValue = -1;
constexpr int kAny = -2;
using Pattern = std::vector<int>;

void AppendLiteral(Pattern& pattern, std::string_view text) {
  for (const char c : text) pattern.push_back(static_cast<unsigned char>(c));
}

// A program's line, "{}" a value; one that ends the line stands for the
// rest of it (a fatal stop's reason, in the system's words).
Pattern ProgramPattern(const std::string& utf8) {
  Pattern pattern;
  std::size_t at = 0;
  for (std::size_t slot; (slot = utf8.find("{}", at)) != std::string::npos; at = slot + 2) {
    AppendLiteral(pattern, std::string_view(utf8).substr(at, slot - at));
    pattern.push_back(slot + 2 == utf8.size() ? kAny : kValue);
  }
  AppendLiteral(pattern, std::string_view(utf8).substr(at));
  return pattern;
}

bool IsWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 || (byte >= '0' && byte <= '9') ||
         ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z');
}

// The length of the README's name of a value that `quote` has at `at`, or 0.
std::size_t OpenPartAt(std::string_view quote, std::size_t at) {
  if (quote.substr(at).starts_with("...")) return 3;  // kAny
  if (at > 0 && IsWordByte(quote[at - 1])) return 0;
  for (const std::string_view name :
       {"SSSS:OOOO", "NAME (PID N)", "NAME", "N ...", "M ...", "X", "W", "N", "M"}) {
    const std::size_t end = at + name.size();
    if (quote.substr(at).starts_with(name) && (end == quote.size() || !IsWordByte(quote[end])))
      return name.size();
  }
  return 0;
}

// A line the README quotes: the README's names of a value (X and W a
// callsign or a word, N and M a number, "N ..." a message's number and
// date, NAME a file or a program, SSSS:OOOO a code place) are values where
// they stand as words of their own, and "..." is any text.
Pattern QuotedPattern(std::string_view quote) {
  Pattern pattern;
  for (std::size_t at = 0; at < quote.size();) {
    if (const std::size_t open = OpenPartAt(quote, at); open > 0) {
      pattern.push_back(open == 3 && quote[at] == '.' ? kAny : kValue);
      at += open;
    } else {
      pattern.push_back(static_cast<unsigned char>(quote[at++]));
    }
  }
  return pattern;
}

bool TakesInAValue(int part) { return part == kValue || (part >= 0 && part != ' '); }

// Whether `a` from `i` on and `b` from `j` on can be the same text, given
// what their rests can be.
bool FitsAt(const Pattern& a, const Pattern& b, std::size_t i, std::size_t j,
            const std::vector<std::vector<char>>& fits) {
  const bool aLeft = i < a.size(), bLeft = j < b.size();
  if (aLeft && a[i] == kAny && (fits[i + 1][j] || (bLeft && fits[i][j + 1]))) return true;
  if (bLeft && b[j] == kAny && (fits[i][j + 1] || (aLeft && fits[i + 1][j]))) return true;
  if (aLeft && a[i] == kValue &&
      (fits[i + 1][j] || (bLeft && TakesInAValue(b[j]) && fits[i][j + 1])))
    return true;
  if (bLeft && b[j] == kValue &&
      (fits[i][j + 1] || (aLeft && TakesInAValue(a[i]) && fits[i + 1][j])))
    return true;
  return aLeft && bLeft && a[i] >= 0 && a[i] == b[j] && fits[i + 1][j + 1];
}

// Whether some line fits both patterns.
bool Agree(const Pattern& a, const Pattern& b) {
  std::vector<std::vector<char>> fits(a.size() + 1, std::vector<char>(b.size() + 1, 0));
  fits[a.size()][b.size()] = 1;
  for (std::size_t i = a.size() + 1; i-- > 0;) {
    for (std::size_t j = b.size() + 1; j-- > 0;) {
      if (i < a.size() || j < b.size()) fits[i][j] = FitsAt(a, b, i, j, fits) ? 1 : 0;
    }
  }
  return fits[0][0] != 0;
}

struct ProgramLine {
  std::string name;
  std::string utf8;
};

void Add(std::vector<ProgramLine>& lines, std::span<const NamedText> texts) {
  for (const NamedText& text : texts)
    lines.push_back({std::string(text.name), Cp437ToUtf8(text.text.view())});
}

// A doubt's lines: its frame's slot `doubtSlot` (0 or 1) filled with what
// was doubted, whose own values stay open, as do the frame's others.
void AddDoubts(std::vector<ProgramLine>& lines, const NamedText& frame, int doubtSlot,
               std::span<const NamedText> doubts) {
  for (const NamedText& doubt : doubts) {
    const String255 filled = doubtSlot == 0 ? Filled(frame.text, {doubt.text})
                                            : Filled(frame.text, {String255("{}"), doubt.text});
    lines.push_back({std::string(frame.name) + "(" + std::string(doubt.name) + ")",
                     Cp437ToUtf8(filled.view())});
  }
}

std::vector<ProgramLine> ProgramLines() {
  std::vector<ProgramLine> lines;
  Add(lines, texts::kCoreTexts);
  Add(lines, texts::kAlarmTexts);
  Add(lines, texts::kNoticeHeadlines);
  Add(lines, texts::kDialogueTexts);
  Add(lines, texts::kModeTexts);
  Add(lines, texts::kServerTexts);
  Add(lines, texts::kAppTexts);
  lines.push_back(
      {"platform::texts::kOutputShortened", std::string(platform::texts::kOutputShortened)});
  AddDoubts(lines, {"kDoubtHealed", texts::kDoubtHealed}, 0, texts::kDoubtsLogged);
  AddDoubts(lines, {"kDoubtLoggedOnly", texts::kDoubtLoggedOnly}, 0, texts::kDoubtsLogged);
  AddDoubts(lines, {"kDoubtful", texts::kDoubtful}, 1, texts::kDoubtsNoticed);
  return lines;
}

bool IsLookedUp(const ProgramLine& line) {
  const std::size_t start = line.utf8.find_first_not_of(' ');
  const std::string_view text = std::string_view(line.utf8).substr(start);
  if (text.starts_with("Huom!") || text.starts_with("Virhe!")) return true;
  for (const NamedText& headline : texts::kNoticeHeadlines) {
    if (line.name == headline.name) return true;
  }
  return line.name.starts_with("kDoubtful(");
}

// The lines the first column of the README's table quotes, in `...` or
// "...".
std::vector<std::string> QuotedLines(const std::string& readme) {
  const std::size_t section = readme.find("\n## Virheilmoitukset");
  const std::size_t end = readme.find("\n## ", section + 1);
  std::vector<std::string> quotes;
  std::istringstream table(readme.substr(section, end - section));
  for (std::string row; std::getline(table, row);) {
    if (!row.starts_with("| ") || row.starts_with("| notice or log line")) continue;
    const std::string cell = row.substr(2, row.find(" | ") - 2);
    for (std::size_t at = 0; at < cell.size(); ++at) {
      if (cell[at] != '`' && cell[at] != '"') continue;
      const std::size_t close = cell.find(cell[at], at + 1);
      quotes.push_back(cell.substr(at + 1, close - at - 1));
      at = close;
    }
  }
  return quotes;
}

TEST(ReadmeTexts, EveryLineTheTableQuotesIsALineOfTheProgram) {
  const std::vector<ProgramLine> lines = ProgramLines();
  const std::vector<std::string> quotes = QuotedLines(SourceFile("README.md"));
  ASSERT_FALSE(quotes.empty());
  for (const std::string& quote : quotes) {
    bool found = false;
    for (const ProgramLine& line : lines) {
      found = found || Agree(QuotedPattern(quote), ProgramPattern(line.utf8));
    }
    EXPECT_TRUE(found) << "the README quotes a line no texts.h holds: \"" << quote << "\"";
  }
}

TEST(ReadmeTexts, EveryLineASysopLooksUpIsInTheTable) {
  const std::vector<std::string> quotes = QuotedLines(SourceFile("README.md"));
  for (const ProgramLine& line : ProgramLines()) {
    if (!IsLookedUp(line)) continue;
    bool found = false;
    for (const std::string& quote : quotes) {
      found = found || Agree(QuotedPattern(quote), ProgramPattern(line.utf8));
    }
    EXPECT_TRUE(found) << line.name << " is not in the README's table: \"" << line.utf8 << "\"";
  }
}

// The names of the texts a texts.h defines one by one, as `type`.
std::vector<std::string> ConstantsOf(const std::string& header, std::string_view type) {
  const std::string kDefinition = "inline constexpr " + std::string(type) + " ";
  std::vector<std::string> names;
  for (std::size_t at = 0; (at = header.find(kDefinition, at)) != std::string::npos;) {
    at += kDefinition.size();
    std::size_t end = at;
    while (end < header.size() && (IsWordByte(header[end]) || header[end] == '_')) ++end;
    const std::size_t next = header.find_first_not_of(" \n", end);
    if (next != std::string::npos && (header[next] == '=' || header[next] == '{'))
      names.push_back(header.substr(at, end - at));
  }
  return names;
}

// The two tests above see the texts of the lists only: each constant of a
// texts.h stands in its list, and no text of the operator's or the
// sysop's is written in a source beside them.
TEST(ReadmeTexts, EveryTextStandsInItsLayersList) {
  const std::vector<ProgramLine> lines = ProgramLines();
  std::set<std::string> listed;
  for (const ProgramLine& line : lines) listed.insert(line.name);
  for (const NamedText& doubt : texts::kDoubtsLogged) listed.insert(std::string(doubt.name));
  for (const NamedText& doubt : texts::kDoubtsNoticed) listed.insert(std::string(doubt.name));
  listed.insert({"kDoubtHealed", "kDoubtLoggedOnly", "kDoubtful"});
  using TwoLanguageList = std::span<const setup::NamedTwoLanguageText>;
  for (const TwoLanguageList list :
       {TwoLanguageList(setup::texts::kStationTexts), TwoLanguageList(setup::texts::kHostTexts)}) {
    for (const setup::NamedTwoLanguageText& text : list) listed.insert(std::string(text.name));
  }
  const std::pair<const char*, std::string_view> kHeaders[] = {
      {"core/texts.h", "String255"},        {"alarm/texts.h", "String255"},
      {"dialogue/texts.h", "String255"},    {"mode/texts.h", "String255"},
      {"server/texts.h", "String255"},      {"app/texts.h", "String255"},
      {"setup/texts.h", "TwoLanguageText"}, {"setup/host_texts.h", "TwoLanguageText"},
  };
  for (const auto& [header, type] : kHeaders) {
    const std::string text = SourceFile(header);
    ASSERT_FALSE(text.empty()) << header;
    const std::vector<std::string> names = ConstantsOf(text, type);
    EXPECT_FALSE(names.empty()) << header << " defines no " << type;
    for (const std::string& name : names) {
      EXPECT_TRUE(listed.contains(name)) << header << ": " << name << " is in no list";
    }
  }
}

TEST(ReadmeTexts, NoSourceWritesATextOfItsOwn) {
  const std::filesystem::path top(HOLVA_SOURCE_DIR);
  for (const char* layer : {"platform", "core", "alarm", "mode", "dialogue", "server", "app"}) {
    for (const auto& entry : std::filesystem::directory_iterator(top / layer)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() != ".cpp" || name.ends_with("_test.cpp") ||
          name.ends_with("_fuzz.cpp")) {
        continue;
      }
      const std::string text = SourceFile(std::string(layer) + "/" + name);
      for (const std::string_view opening : {"Cp437(\"", "\"Huom!", "\"Virhe!", "\"HUOMIO!"}) {
        EXPECT_EQ(text.find(opening), std::string::npos)
            << layer << "/" << name << " writes " << opening << "...: its place is " << layer
            << "/texts.h";
      }
    }
  }
}

// holva-check's words are the texts of setup/texts.h and
// setup/host_texts.h. A pair of words in braces does not compile where a
// text goes; one made by its name, or a Finnish letter, in any other
// source of setup/ or of the programs in app/ is a line written in place.
TEST(ReadmeTexts, NoSourceOfTheToolsWritesALineOfItsOwn) {
  const std::filesystem::path top(HOLVA_SOURCE_DIR);
  for (const char* layer : {"setup", "app"}) {
    for (const auto& entry : std::filesystem::directory_iterator(top / layer)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() != ".cpp" || name.ends_with("_test.cpp")) continue;
      const std::string text = SourceFile(std::string(layer) + "/" + name);
      for (const std::string_view opening :
           {"TwoLanguageText(", "TwoLanguageText{", "ä", "ö", "å", "Ä", "Ö", "Å"}) {
        EXPECT_EQ(text.find(opening), std::string::npos)
            << layer << "/" << name << " writes \"" << opening
            << "\": its place is setup/texts.h or setup/host_texts.h";
      }
    }
  }
}

// Whether `file` holds `line` as a line of its own, indented or not.
bool HoldsLine(const std::string& file, const std::string& line) {
  std::istringstream lines(file);
  for (std::string each; std::getline(lines, each);) {
    if (!each.empty() && each.back() == '\r') each.pop_back();
    if (each.substr(std::min(each.find_first_not_of(' '), each.size())) == line) return true;
  }
  return false;
}

// A line as a manual page's source writes it.
std::string InRoff(std::string line) {
  for (std::size_t at = 0; (at = line.find('-', at)) != std::string::npos; at += 2)
    line.insert(at, "\\");
  return line;
}

std::string Summary(int exchanged) {
  setup::StationSummary summary;
  summary.callsign = "OH2RAA";
  summary.modeFileRead = true;
  summary.modeWord = "HAM";
  summary.codeIndex = "1";
  summary.neighbours = 2;
  summary.exchanged = exchanged;
  return setup::FormatSummary(summary, false);
}

// The README, the set-up guide and holva-check's manual page show its first
// lines and a finding as it prints them: each is the program's own line
// with the example's values, so a text that changes takes its examples
// with it.
TEST(ReadmeTexts, TheManualsShowHolvaChecksLinesAsItPrintsThem) {
  setup::CheckAccount owner;
  owner.account.name = "fbb-holva";
  setup::Findings findings;
  findings.Note("HOLVA.SYS", 27, setup::texts::kNoChallengesYet);
  const std::string note = setup::FormatFinding(findings.all()[0], false);
  const struct {
    const char* file;
    std::string line;
  } kExamples[] = {
      {"README.md", Summary(0)},
      {"README.md", setup::CheckedAsLine(owner, false)},
      {"README.md", note},
      {"docs/station-setup.md", Summary(2)},
      {"man/holva-check.8", Summary(2)},
      {"man/holva-check.8", InRoff(setup::CheckedAsLine(owner, false))},
  };
  for (const auto& example : kExamples) {
    const std::string text = SourceFile(example.file);
    ASSERT_FALSE(text.empty()) << example.file;
    EXPECT_TRUE(HoldsLine(text, example.line))
        << example.file << " does not show: " << example.line;
  }
}

}  // namespace
}  // namespace holva
