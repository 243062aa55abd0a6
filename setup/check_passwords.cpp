// The network's password file: the secret lines, the code words and the
// code index, and who may read it.
#include "alarm/code_index.h"
#include "platform/platform.h"
#include "setup/station_check.h"
#include "setup/texts.h"

namespace holva::setup {

namespace {

constexpr int kSecretLength = 77;
constexpr int kPasswordLines = 9;

// Makes a character visible in a finding. The casts to unsigned char keep bytes above 0x7F from
// turning negative where char is signed: 0xE4 is shown as "byte 228", a tab as "byte 9".
std::string Shown(char c) {
  if (c == ' ') return "a blank";
  if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
    return "byte " + std::to_string(static_cast<unsigned char>(c));
  }
  return std::string("'") + c + "'";
}

// The first character that an operator could not type through the host,
// or that a terminal or a forward could change.
std::optional<char> FirstUnsafe(const std::string& text) {
  for (char c : text) {
    if (!IsSafeSecretCharacter(c)) return c;
  }
  return std::nullopt;
}

void CheckSecretLine(const std::string& file, const NumberedLine& line, int k, Findings& findings) {
  const int length = static_cast<int>(line.text.size());
  if (length < kSecretLength) {
    // The last value is the first position without a character: a line of 70 gives 70 and 71. A
    // longer line than kSecretLength is no finding, and a short one is still searched for unsafe
    // characters.
    findings.Error(file, line.number, texts::kSecretLineShort, {k, length, length + 1});
  }
  const std::optional<char> unsafe = FirstUnsafe(line.text);
  if (!unsafe) return;
  findings.Error(file, line.number, texts::kUnsafeSecretCharacter,
                 {k, Shown(*unsafe), k == 3 ? texts::kAnswerChanged : texts::kTypedChanged});
}

void CheckCodeWord(const std::string& file, const NumberedLine& line, int k, Findings& findings) {
  const int length = static_cast<int>(line.text.size());
  if (length == kCodeWordLength) return;
  findings.Error(file, line.number, texts::kCodeWordLength, {k - 3, length});
}

void CheckCodeIndex(const StationUnderCheck& station, const std::vector<NumberedLine>& lines,
                    Findings& findings) {
  const std::string& file = station.run.settings.passwordFile;
  // The lines serve only to place the finding, on the ninth line or on 0 when there is none;
  // whether the index is usable is judged by CurrentCodeWordLine from the run.
  const int line = lines.size() >= kPasswordLines ? lines[kPasswordLines - 1].number : 0;
  if (CurrentCodeWordLine(station.run) == 0) {
    findings.Error(file, line, texts::kCodeIndexUnusable);
  }
  if (lines.size() > kPasswordLines) {
    // Index kPasswordLines is the tenth line; only this first extra line is named, however many
    // follow.
    findings.Warning(file, lines[kPasswordLines].number, texts::kLinesAfterCodeIndex);
  }
}

// How the sysop makes a file private on this system.
#ifdef _WIN32
constexpr const char* kMakePrivate = "icacls FILE /inheritance:r /grant:r %USERNAME%:F";
#else
constexpr const char* kMakePrivate = "chmod 600";
#endif

// Read access and write access are each named for what they let others do.
void CheckPermissions(const std::string& file, Findings& findings) {
  const platform::FileStatus status = platform::Files().StatusOf(file);
  // The octal masks pick the bits of group and others: 0644 gives only the read error, 0666 both,
  // 0600 neither.
  if ((status.permissions & 044) != 0) {
    findings.Error(file, 0, texts::kPasswordsReadableByOthers, {kMakePrivate});
  }
  if ((status.permissions & 022) != 0) {
    findings.Error(file, 0, texts::kPasswordsWritableByOthers, {kMakePrivate});
  }
}

}  // namespace

void CheckPasswordFile(const StationUnderCheck& station, Findings& findings) {
  const std::string& file = station.run.settings.passwordFile;
  if (file.empty()) return;
  if (!station.passwordsRead) {
    // CheckFileKinds already reports a special file, so nothing is added here. It must be asked
    // before IsThere, which is true for such a file too and would call it unreadable.
    if (IsSpecialFile(file)) return;
    if (IsThere(file)) {
      findings.Error(file, 0, texts::kPasswordFileUnreadable);
    } else {
      findings.Error(file, 0, texts::kPasswordFileMissing);
    }
    return;
  }
  CheckPermissions(file, findings);
  const std::vector<NumberedLine> lines = ConfigurationLines(station.passwords);
  for (int k = 1; k <= 8; ++k) {
    const NumberedLine line = k <= static_cast<int>(lines.size())
                                  ? lines[k - 1]
                                  : NumberedLine{station.passwords.back().number, ""};
    if (k <= 3) CheckSecretLine(file, line, k, findings);
    if (k >= 4) CheckCodeWord(file, line, k, findings);
  }
  CheckCodeIndex(station, lines, findings);
}

}  // namespace holva::setup
