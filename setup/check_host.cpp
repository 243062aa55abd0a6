// The host's files: INIT.SRV and its twin as the mode file says they must
// stand, and the data directory that each names in its fifth line.
#include "core/dos_text_file.h"
#include "core/line_table.h"
#include "mode/directory_header.h"
#include "platform/case_names.h"
#include "platform/platform.h"
#include "setup/data_tree.h"
#include "setup/host_config.h"
#include "setup/host_package.h"
#include "setup/host_texts.h"
#include "setup/station_check.h"
#include "setup/station_files.h"

namespace holva::setup {

namespace {

// The files the host asks about ("Creating file ... (Y/N) ?") when they are
// missing at its start; started without a terminal it never gets an answer.
const char* const kHostStartFiles[] = {"sat/satel.dat", "statis.dat", "tpstat.sys", "inf.sys",
                                       "etat.sys"};
// A missing "sat" gives two findings, one for the directory and one for sat/satel.dat in it.
const char* const kHostStartDirectories[] = {"sat", "wp"};

// srv is the file in use. In normal mode the rescue configuration waits as rav; in rescue mode the
// normal one waits as setAside. The two should not stand there together.
struct InitFiles {
  std::string srv, rav, setAside;
};

bool Exists(const std::string& path) {
  return platform::Files().StatusOf(platform::Files().FoundName(path)).exists;
}

std::string ModeWord(const StationUnderCheck& station, Findings& findings) {
  const std::string& modeFile = station.run.settings.modeFile;
  TextReader file;
  if (modeFile.empty() || !file.Open(modeFile).ok()) {
    if (IsSpecialFile(modeFile)) return "";
    findings.Warning(modeFile.empty() ? "HOLVA.SYS" : modeFile, 0, texts::kModeFileMissing);
    return "";
  }
  std::string word = file.ReadLine().str();
  file.Close();
  if (word != "HAM" && word != "RAVA") {
    findings.Error(modeFile, 1, texts::kModeWordNotHamOrRava, {word});
  }
  return word;
}

void CheckTwins(const InitFiles& init, const std::string& mode, Findings& findings) {
  if (!Exists(init.srv)) {
    findings.Error(init.srv, 0, texts::kNoHostConfiguration);
  }
  const bool rescue = mode == "RAVA";
  if (mode.empty() && !Exists(init.rav) && !Exists(init.setAside)) {
    findings.Error(init.srv, 0, texts::kNoTwinBeside);
  }
  if (mode.empty() || (mode != "HAM" && !rescue)) return;
  const std::string& twin = rescue ? init.setAside : init.rav;
  const std::string& stray = rescue ? init.rav : init.setAside;
  if (!Exists(twin)) {
    findings.Error(
        twin, 0, rescue ? texts::kNoSwitchBackToNormalMode : texts::kNoSwitchToRescueMode, {mode});
  }
  if (Exists(stray)) {
    findings.Error(stray, 0, texts::kStrayTwin, {mode});
  }
}

// A data directory that is missing where the host package's tree stands
// elsewhere (fbb 7.0.11's /var/lib/ax25/fbb for the /var/ax25/fbb that its
// configuration names) is mended by one link: that, and none of the
// findings of the files it would hold.
bool DataTreeNeedsLink(const std::string& initFile, const std::string& directory,
                       Findings& findings) {
  const std::optional<DataTreeLink> link =
      DataTreeLinkFor(directory.substr(0, directory.size() - 1));
  if (!link) return false;
  findings.Error(initFile, 0, texts::kDataTreeNeedsLink,
                 {directory, link->target, MendCommand(*link)});
  return true;
}

void CheckDataDirectory(const std::string& initFile, const std::string& directory,
                        Findings& findings) {
  const std::string dirmes = platform::Files().FoundName(directory + "DIRMES.SYS");
  const platform::FileStatus header = platform::Files().StatusOf(dirmes);
  if (!header.exists) {
    findings.Error(initFile, 0, texts::kNoDirectoryHeader, {directory});
  } else if (header.size < kDirectoryHeaderBytes) {
    findings.Error(dirmes, 0, texts::kShortDirectoryHeader);
  }
  for (const char* name : kHostStartDirectories) {
    if (platform::Files().StatusOf(directory + name).directory) continue;
    findings.Error(initFile, 0, texts::kNoStartDirectory, {directory, name});
  }
  for (const char* name : kHostStartFiles) {
    if (Exists(directory + name)) continue;
    findings.Error(initFile, 0, texts::kNoStartFile, {directory, name});
  }
}

// The fifth line that is not a comment, read as the mode switch reads it.
std::string MessageDirectory(const StationUnderCheck& station, const std::string& initFile,
                             Findings& findings) {
  LineTable<5> table;
  ReadLineTable(station.run, initFile, table.entries());
  std::string line = table.Line(5).str();
  const TwoLanguageText* problem =
      line.empty()                          ? &texts::kFifthLineEmpty
      : line.find('=') != std::string::npos ? &texts::kFifthLineASetting
      : !platform::EndsWithSeparator(line)  ? &texts::kFifthLineWithoutSeparator
                                            : nullptr;
  if (!problem) return line;
  findings.Error(initFile, 0, *problem, {line, std::string(1, platform::kSeparator)});
  return "";
}

// The host's files that both data directories must share.
struct SharedFile {
  const char* name;
  // The host makes it anew at its start when it is missing, apart from the
  // other directory's (a missing users' file is a start file it asks about).
  bool madeAtStart;
  const TwoLanguageText& unshared;
};
const SharedFile kSharedFiles[] = {
    {"inf.sys", false, texts::kUsersNotShared},
    {"wfbid.sys", true, texts::kBidsNotShared},
};

void CheckSharedFiles(const std::vector<std::string>& directories, Findings& findings) {
  if (directories.size() != 2) return;
  for (const SharedFile& shared : kSharedFiles) {
    const platform::FileStatus a =
        platform::Files().StatusOf(platform::Files().FoundName(directories[0] + shared.name));
    const platform::FileStatus b =
        platform::Files().StatusOf(platform::Files().FoundName(directories[1] + shared.name));
    const bool unshared = a.exists && b.exists ? a.device != b.device || a.inode != b.inode
                                               : shared.madeAtStart && a.exists != b.exists;
    if (!unshared) continue;
    const int other = a.exists ? 0 : 1;
    findings.Warning(directories[1 - other] + shared.name, 0, shared.unshared,
                     {directories[other]});
  }
}

}  // namespace

// The host named by INIT.SRV's configuration directory is installed; its
// absence is the one finding about the host's data, which would otherwise
// read as a list of missing files.
bool HostInstalled(const std::string& initFile, Findings& findings) {
  const std::string found = platform::Files().FoundName(initFile);
  const std::optional<std::string> text = ReadBytes(found);
  if (!text) return true;
  const std::string config = ParseHostConfig(*text).Value("config").value_or("");
  const std::optional<std::string> daemon = MissingHostDaemon(config);
  if (!daemon) return true;
  findings.Error(found, 0, texts::kNoHostInstalled, {*daemon, kInstallSection});
  return false;
}

void CheckHostFiles(const StationUnderCheck& station, Findings& findings) {
  const std::string& prefix = station.run.settings.initPrefix;
  if (!prefix.empty() && prefix.back() != '/') return;  // reported with the settings
  const InitFiles init{prefix + "INIT.SRV", prefix + "INIT.RAV", prefix + "INIT.$$$"};
  const std::string mode = ModeWord(station, findings);
  CheckTwins(init, mode, findings);
  if (!HostInstalled(init.srv, findings)) return;
  std::vector<std::string> directories;
  for (const std::string* name : {&init.srv, &init.rav, &init.setAside}) {
    const std::string found = platform::Files().FoundName(*name);
    // One that is no regular file is named with the station's files, and
    // reading it would stop the check there.
    if (!platform::Files().StatusOf(found).exists || IsSpecialFile(found)) continue;
    const std::string directory = MessageDirectory(station, found, findings);
    if (directory.empty() || DataTreeNeedsLink(found, directory, findings)) continue;
    CheckDataDirectory(found, directory, findings);
    directories.push_back(directory);
  }
  CheckSharedFiles(directories, findings);
}

}  // namespace holva::setup
