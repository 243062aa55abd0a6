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
#include "setup/station_check.h"
#include "setup/station_files.h"

namespace holva::setup {

namespace {

// The files the host asks about ("Creating file ... (Y/N) ?") when they are
// missing at its start; started without a terminal it never gets an answer.
const char* const kHostStartFiles[] = {"sat/satel.dat", "statis.dat", "tpstat.sys", "inf.sys",
                                       "etat.sys"};
const char* const kHostStartDirectories[] = {"sat", "wp"};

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
    findings.Warning(modeFile.empty() ? "HOLVA.SYS" : modeFile, 0,
                     "the mode file is missing: every mode switch stops until command A writes it",
                     "tilatiedosto puuttuu: tilanvaihdot pysähtyvät, kunnes komento A kirjoittaa "
                     "sen");
    return "";
  }
  std::string word = file.ReadLine().str();
  file.Close();
  if (word != "HAM" && word != "RAVA") {
    findings.Error(modeFile, 1,
                   "the mode word is \"" + word + "\", not HAM or RAVA: no switch is made",
                   "tilasana on \"" + word + "\" eikä HAM tai RAVA: tilaa ei vaihdeta");
  }
  return word;
}

void CheckTwins(const InitFiles& init, const std::string& mode, Findings& findings) {
  if (!Exists(init.srv)) {
    findings.Error(init.srv, 0, "missing: the host has no configuration to start on",
                   "puuttuu: BBS:llä ei ole asetuksia, joilla käynnistyä");
  }
  const bool rescue = mode == "RAVA";
  if (mode.empty() && !Exists(init.rav) && !Exists(init.setAside)) {
    findings.Error(init.srv, 0,
                   "neither INIT.RAV nor INIT.$$$ stands beside it: no mode switch can be made",
                   "sen vieressä ei ole INIT.RAV:ia eikä INIT.$$$:ia: tilaa ei voi vaihtaa");
  }
  if (mode.empty() || (mode != "HAM" && !rescue)) return;
  const std::string& twin = rescue ? init.setAside : init.rav;
  const std::string& stray = rescue ? init.rav : init.setAside;
  if (!Exists(twin)) {
    findings.Error(twin, 0,
                   "missing while the mode file says " + mode + ": the switch " +
                       (rescue ? "back to normal mode" : "to rescue mode") + " stops",
                   "puuttuu, vaikka tilatiedosto sanoo " + mode + ": tilanvaihto pysähtyy");
  }
  if (Exists(stray)) {
    findings.Error(stray, 0,
                   "present while the mode file says " + mode +
                       ": the host's files do not agree with the mode file",
                   "on olemassa, vaikka tilatiedosto sanoo " + mode +
                       ": BBS:n tiedostot ja tilatiedosto eivät täsmää");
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
  findings.Error(initFile, 0,
                 "its data directory " + directory +
                     " does not exist; the host package keeps its data tree in " + link->target +
                     ": link it with " + MendCommand(*link) + ", then run fbb once at the console",
                 "sen datahakemistoa " + directory + " ei ole; BBS-paketin datahakemisto on " +
                     link->target + ": linkitä se komennolla " + MendCommand(*link) +
                     " ja käynnistä fbb kerran konsolilla");
  return true;
}

void CheckDataDirectory(const std::string& initFile, const std::string& directory,
                        Findings& findings) {
  const std::string dirmes = platform::Files().FoundName(directory + "DIRMES.SYS");
  const platform::FileStatus header = platform::Files().StatusOf(dirmes);
  if (!header.exists) {
    findings.Error(initFile, 0,
                   "its data directory " + directory +
                       " has no DIRMES.SYS: the mode switch stops with "
                       "Runtime error 2",
                   "sen datahakemistossa " + directory +
                       " ei ole DIRMES.SYS:ää: tilanvaihto pysähtyy (Runtime error 2)");
  } else if (header.size < kDirectoryHeaderBytes) {
    findings.Error(dirmes, 0,
                   "shorter than 194 bytes: the mode switch stops with Runtime error 100",
                   "lyhyempi kuin 194 tavua: tilanvaihto pysähtyy (Runtime error 100)");
  }
  for (const char* name : kHostStartDirectories) {
    if (platform::Files().StatusOf(directory + name).directory) continue;
    findings.Error(
        initFile, 0,
        "its data directory " + directory + " has no " + name + "/: the host cannot start on it",
        "sen datahakemistossa " + directory + " ei ole hakemistoa " + name +
            "/: BBS ei käynnisty sillä");
  }
  for (const char* name : kHostStartFiles) {
    if (Exists(directory + name)) continue;
    findings.Error(initFile, 0,
                   "its data directory " + directory + " has no " + name +
                       ": the host asks whether to create it at its start and, "
                       "started without a terminal, never comes up",
                   "sen datahakemistossa " + directory + " ei ole tiedostoa " + name +
                       ": BBS kysyy käynnistyessään luodaanko se eikä ilman päätettä koskaan "
                       "käynnisty");
  }
}

// The fifth line that is not a comment, read as the mode switch reads it.
std::string MessageDirectory(const StationUnderCheck& station, const std::string& initFile,
                             Findings& findings) {
  LineTable<5> table;
  ReadLineTable(station.run, initFile, table.entries());
  std::string line = table.Line(5).str();
  const std::string problem =
      line.empty()                          ? "is empty"
      : line.find('=') != std::string::npos ? "is a setting, not a bare path"
      : !platform::EndsWithSeparator(line)  ? "has no trailing " + QuotedSeparator()
                                            : "";
  if (problem.empty()) return line;
  findings.Error(initFile, 0,
                 std::string("its fifth line that is not a comment (\"") + line + "\") " + problem +
                     ": the mode switch reads it as the directory of DIRMES.SYS",
                 "sen viides rivi, joka ei ole kommentti (\"" + line +
                     "\"), ei ole datahakemiston polku " + platform::kSeparator +
                     "-merkkeineen: tilanvaihto etsii DIRMES.SYS:ää sen mukaan");
  return "";
}

// The host's files that both data directories must share.
struct SharedFile {
  const char* name;
  // The host makes it anew at its start when it is missing, apart from the
  // other directory's (a missing users' file is a start file it asks about).
  bool madeAtStart;
  const char* english;
  const char* finnish;
};
const SharedFile kSharedFiles[] = {
    {"inf.sys", false,
     "the host's users are not those of {}: operators registered in one mode are unknown in the "
     "other (link the two files)",
     "BBS:n käyttäjät eivät ole samat kuin hakemistossa {}: toisessa tilassa rekisteröidyt "
     "operaattorit ovat tuntemattomia (linkitä tiedostot)"},
    {"wfbid.sys", true,
     "the host's BID database is not that of {}: a message that a neighbour's host sends again "
     "after a mode switch here is taken in and handed to HOLVA twice (link the two files)",
     "BBS:n BID-tietokanta ei ole sama kuin hakemistossa {}: naapurin uudelleen lähettämä sanoma "
     "otetaan tilanvaihdon jälkeen vastaan ja annetaan HOLVA:lle kahdesti (linkitä tiedostot)"},
};

std::string Filled(const char* text, const std::string& directory) {
  std::string filled = text;
  return filled.replace(filled.find("{}"), 2, directory);
}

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
    findings.Warning(directories[1 - other] + shared.name, 0,
                     Filled(shared.english, directories[other]),
                     Filled(shared.finnish, directories[other]));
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
  findings.Error(found, 0,
                 "no host BBS is installed: " + *daemon +
                     " is missing, and no mode of the station can run; install the host "
                     "package fbb as " +
                     kInstallSection + " says",
                 "BBS-ohjelmaa ei ole asennettu: " + *daemon +
                     " puuttuu, eikä asema toimi kummassakaan tilassa; asenna BBS-paketti fbb "
                     "README:n luvun \"Install\" mukaan");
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
