// The program the host starts for "holva": the PG program in the pg
// directory and the server in the sdir directory of each INIT file must
// be HOLVA. After the package is removed a link there points nowhere, and
// the host answers an operator's holva with "[holva] is not a valid
// command" and hands received alarms to nobody. And every path of each
// INIT file must be one the host can take.
#include "platform/case_names.h"
#include "platform/platform.h"
#include "setup/host_config.h"
#include "setup/host_texts.h"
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
  const TwoLanguageText& missing;  // what is lost when no program is there
};
const ProgramRole kRoles[] = {
    {"pg", texts::kNoOperatorsHolva},
    {"sdir", texts::kNoReceivedAlarm},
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
  Severity severity;
  Said said;
};

std::optional<Problem> ProblemOf(const std::string& program, const ProgramRole& role) {
  const platform::FileStatus status = platform::Files().StatusOf(program);
  if (!status.exists)
    return Problem{Severity::kError, Filled(texts::kProgramMissing, {role.missing})};
  if (status.symbolicLink && status.inode == 0) {
    return Problem{Severity::kError, Filled(texts::kProgramLinkDangles, {role.missing})};
  }
  const std::optional<std::string> bytes = ReadBytes(program);
  if (!bytes || IsHolva(*bytes)) return std::nullopt;
  if (bytes->starts_with("#!")) {
    if (ScriptRunsHolva(*bytes)) return std::nullopt;
    return Problem{Severity::kWarning, Filled(texts::kScriptNamesNoHolva)};
  }
  return Problem{Severity::kError, Filled(texts::kProgramNotHolva)};
}

void CheckPathLengths(const std::string& initFile, const HostConfig& config, Findings& findings) {
  for (const PathTooLong& path : PathsTooLongForTheHost(config)) {
    findings.Error(initFile, 0, texts::kPathTooLong,
                   {path.key, std::to_string(path.length), std::to_string(path.longest)});
  }
}

// A data path the host takes only while its data files are in place: a
// warning, since the station runs until one of them goes missing.
void CheckFirstStartPath(const std::string& initFile, const HostConfig& config,
                         Findings& findings) {
  const std::optional<std::size_t> length = DataPathLength(config);
  if (!length || *length <= kLongestDataPathMadeAtStart) return;
  findings.Warning(initFile, 0, texts::kDataPathTooLongForFirstStart,
                   {std::to_string(*length), std::to_string(kLongestDataPathMadeAtStart)});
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
    findings.Add(problem->severity, initFile, 0,
                 Filled(texts::kHolvaProgram, {role.key, program, problem->said}));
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
