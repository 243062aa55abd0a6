// The network's password file: the secret lines, the code words and the
// code index, and who may read it.
#include "alarm/code_index.h"
#include "platform/platform.h"
#include "setup/station_check.h"

namespace holva::setup {

namespace {

constexpr int kSecretLength = 77;
constexpr int kPasswordLines = 9;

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
    findings.Error(file, line.number,
                   "secret line " + std::to_string(k) + " has " + std::to_string(length) +
                       " characters: a challenge that asks for position " +
                       std::to_string(length + 1) + " or more can never be answered",
                   "salasanarivillä " + std::to_string(k) + " on " + std::to_string(length) +
                       " merkkiä: paikkaa " + std::to_string(length + 1) +
                       " tai suurempaa kysyvään haasteeseen ei voi vastata");
  }
  const std::optional<char> unsafe = FirstUnsafe(line.text);
  if (!unsafe) return;
  const std::string what = k == 3 ? "a terminal or a forward may change it, and a neighbour "
                                    "will refuse an answer that carries it"
                                  : "the host's shell or a terminal changes it, and a challenge "
                                    "that asks for it cannot be answered";
  const std::string whatFi = k == 3 ? "pääte tai välittävä asema voi muuttaa sen, ja naapuri "
                                      "hylkää vastauksen, jossa se on"
                                    : "BBS:n komentotulkki tai pääte muuttaa sen, eikä sitä "
                                      "kysyvään haasteeseen voi vastata";
  findings.Error(
      file, line.number,
      "secret line " + std::to_string(k) + " holds " + Shown(*unsafe) + ": " + what,
      "salasanarivillä " + std::to_string(k) + " on merkki " + Shown(*unsafe) + ": " + whatFi);
}

void CheckCodeWord(const std::string& file, const NumberedLine& line, int k, Findings& findings) {
  const int length = static_cast<int>(line.text.size());
  if (length == kCodeWordLength) return;
  findings.Error(file, line.number,
                 "code word " + std::to_string(k - 3) + " has " + std::to_string(length) +
                     " characters, not 78: no country-wide message with it is sent or accepted",
                 "koodisanassa " + std::to_string(k - 3) + " on " + std::to_string(length) +
                     " merkkiä eikä 78: sillä ei lähetetä eikä hyväksytä maan kattavia sanomia");
}

void CheckCodeIndex(const StationUnderCheck& station, const std::vector<NumberedLine>& lines,
                    Findings& findings) {
  const std::string& file = station.run.settings.passwordFile;
  const int line = lines.size() >= kPasswordLines ? lines[kPasswordLines - 1].number : 0;
  if (CurrentCodeWordLine(station.run) == 0) {
    findings.Error(file, line,
                   "the code index (line 9) is not 1 to 5: no country-wide message is sent or "
                   "accepted",
                   "koodi-indeksi (rivi 9) ei ole 1-5: maan kattavia sanomia ei lähetetä eikä "
                   "hyväksytä");
  }
  if (lines.size() > kPasswordLines) {
    findings.Warning(file, lines[kPasswordLines].number,
                     "lines after the code index are dropped at the first country-wide message",
                     "koodi-indeksin jälkeiset rivit häviävät ensimmäisessä maan kattavassa "
                     "sanomassa");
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
  const std::string hint = std::string(" (") + kMakePrivate + ")";
  if ((status.permissions & 044) != 0) {
    findings.Error(
        file, 0,
        "readable by others: anyone on this machine can learn the network's secrets" + hint,
        "muutkin voivat lukea sen: kuka tahansa koneen käyttäjä saa verkon salaisuudet" + hint);
  }
  if ((status.permissions & 022) != 0) {
    findings.Error(file, 0,
                   "writable by others: anyone on this machine can replace the network's secrets "
                   "with theirs" +
                       hint,
                   "muutkin voivat kirjoittaa siihen: kuka tahansa koneen käyttäjä voi vaihtaa "
                   "verkon salaisuudet omiinsa" +
                       hint);
  }
}

}  // namespace

void CheckPasswordFile(const StationUnderCheck& station, Findings& findings) {
  const std::string& file = station.run.settings.passwordFile;
  if (file.empty()) return;
  if (!station.passwordsRead) {
    if (IsSpecialFile(file)) return;
    if (IsThere(file)) {
      findings.Error(file, 0, "the password file cannot be read: no run of HOLVA can start",
                     "salasanatiedostoa ei voi lukea: HOLVA ei käynnisty lainkaan");
    } else {
      findings.Error(file, 0, "the password file is missing: no run of HOLVA can start",
                     "salasanatiedosto puuttuu: HOLVA ei käynnisty lainkaan");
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
