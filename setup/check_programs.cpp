// The program the host starts for "holva": the PG program in the pg
// directory and the server in the sdir directory of each INIT file must
// be HOLVA. After the package is removed a link there points nowhere, and
// the host answers an operator's holva with "[holva] is not a valid
// command" and hands received alarms to nobody. And every path of each
// INIT file must be one the host can take.
#include "platform/case_names.h"
#include "platform/platform.h"
#include "setup/host_config.h"
#include "setup/station_check.h"
#include "setup/station_files.h"

namespace holva::setup {

namespace {

#ifdef _WIN32
constexpr const char* kProgramName = "holva.exe";
#else
constexpr const char* kProgramName = "holva";
#endif

// Every HOLVA program holds its usage text, which begins so.
constexpr const char* kHolvaMark = "HOLVA is started by the host BBS";

struct ProgramRole {
  const char* key;
  const char* missing;  // what is lost when no program is there
  const char* missingFinnish;
};
const ProgramRole kRoles[] = {
    {"pg", "an operator's holva gets \"[holva] is not a valid command\"",
     "operaattorin holva saa vastauksen \"[holva] is not a valid command\""},
    {"sdir", "no received alarm reaches HOLVA",
     "yksikään vastaanotettu hälytys ei tavoita HOLVA:a"},
};

bool IsHolva(const std::string& bytes) { return bytes.find(kHolvaMark) != std::string::npos; }

// A script before HOLVA (a wrapper that notes or logs, then runs it) counts
// as HOLVA when one of the absolute paths it names is HOLVA.
bool ScriptRunsHolva(const std::string& script) {
  std::string word;
  for (std::size_t at = 0; at <= script.size(); ++at) {
    const char c = at < script.size() ? script[at] : ' ';
    if (std::string(" \t\r\n'\";").find(c) == std::string::npos) {
      word += c;
      continue;
    }
    if (word.starts_with('/') && !word.starts_with("/bin/") &&
        platform::Files().StatusOf(word).exists) {
      const std::optional<std::string> bytes = ReadBytes(word);
      if (bytes && IsHolva(*bytes)) return true;
    }
    word.clear();
  }
  return false;
}

struct Problem {
  bool error;
  std::string english, finnish;
};

std::optional<Problem> ProblemOf(const std::string& program, const ProgramRole& role) {
  const platform::FileStatus status = platform::Files().StatusOf(program);
  const std::string lost = role.missing, lostFinnish = role.missingFinnish;
  if (!status.exists) return Problem{true, "is missing: " + lost, "puuttuu: " + lostFinnish};
  if (status.symbolicLink && status.inode == 0) {
    return Problem{true, "is a link that points nowhere: " + lost,
                   "on linkki, joka ei osoita mihinkään: " + lostFinnish};
  }
  const std::optional<std::string> bytes = ReadBytes(program);
  if (!bytes || IsHolva(*bytes)) return std::nullopt;
  if (bytes->starts_with("#!")) {
    if (ScriptRunsHolva(*bytes)) return std::nullopt;
    return Problem{false, "is a script that names no HOLVA program: make sure it runs HOLVA",
                   "on skripti, joka ei nimeä HOLVA-ohjelmaa: varmista, että se ajaa HOLVA:n"};
  }
  return Problem{true, "is not HOLVA: the host runs another program for holva",
                 "ei ole HOLVA: BBS ajaa holva-nimellä toista ohjelmaa"};
}

void CheckPathLengths(const std::string& initFile, const HostConfig& config, Findings& findings) {
  for (const PathTooLong& path : PathsTooLongForTheHost(config)) {
    const std::string length = std::to_string(path.length), longest = std::to_string(path.longest);
    findings.Error(
        initFile, 0,
        "its " + path.key + " path is " + length + " characters, and the host takes " + longest +
            " at most: started on this file the host stops at once, and the "
            "station is left without a host",
        "sen " + path.key + "-polku on " + length + " merkkiä, BBS ottaa enintään " + longest +
            ": tällä tiedostolla BBS pysähtyy heti käynnistyessään, ja asema "
            "jää ilman BBS:ää");
  }
}

// A data path the host takes only while its data files are in place: a
// warning, since the station runs until one of them goes missing.
void CheckFirstStartPath(const std::string& initFile, const HostConfig& config,
                         Findings& findings) {
  const std::optional<std::size_t> length = DataPathLength(config);
  if (!length || *length <= kLongestDataPathMadeAtStart) return;
  const std::string counted = std::to_string(*length);
  const std::string longest = std::to_string(kLongestDataPathMadeAtStart);
  findings.Warning(
      initFile, 0,
      "its data path is " + counted +
          " characters with its trailing /: a host that has to make its data files there at "
          "its start, as at a first start, dies with \"*** buffer overflow detected ***\" on a "
          "path longer than " +
          longest +
          " (it starts on up to 80 with them in place): keep its data files there, or give "
          "the data directory a path of at most " +
          longest + " characters",
      "sen datapolku on " + counted +
          " merkkiä /-merkkeineen: BBS, jonka on luotava datatiedostonsa sinne "
          "käynnistyessään (kuten ensimmäisellä kerralla), kaatuu (\"*** buffer overflow detected "
          "***\") "
          "yli " +
          longest +
          " merkin polulla (tiedostojen ollessa paikallaan enintään 80 "
          "merkin polulla se käynnistyy): pidä tiedostot siellä, tai anna datahakemistolle "
          "enintään " +
          longest + " merkin polku");
}

void CheckProgramsOf(const std::string& initFile, Findings& findings) {
  const std::optional<std::string> text = ReadBytes(initFile);
  if (!text) return;
  const HostConfig config = ParseHostConfig(*text);
  CheckPathLengths(initFile, config, findings);
  CheckFirstStartPath(initFile, config, findings);
  for (const ProgramRole& role : kRoles) {
    std::string directory = config.Value(role.key).value_or("");
    // A relative directory is the host's working directory's: not known here.
    if (directory.empty() || !IsAbsoluteHostPath(directory)) continue;
    if (!platform::EndsWithSeparator(directory)) directory += platform::kSeparator;
    const std::string program = directory + kProgramName;
    const std::optional<Problem> problem = ProblemOf(program, role);
    if (!problem) continue;
    std::string english = std::string(role.key) + " program " + program + " " + problem->english;
    std::string finnish = std::string(role.key) + "-ohjelma " + program + " " + problem->finnish;
    if (problem->error) {
      findings.Error(initFile, 0, std::move(english), std::move(finnish));
    } else {
      findings.Warning(initFile, 0, std::move(english), std::move(finnish));
    }
  }
}

}  // namespace

void CheckHolvaPrograms(const StationUnderCheck& station, Findings& findings) {
  const std::string& prefix = station.run.settings.initPrefix;
  for (const char* name : {"INIT.SRV", "INIT.RAV", "INIT.$$$"}) {
    const std::string found = platform::Files().FoundName(prefix + name);
    if (platform::Files().StatusOf(found).exists) CheckProgramsOf(found, findings);
  }
}

}  // namespace holva::setup
