/*
 * Builds a HOLVA station next to an installed host BBS and, where the request allows it, edits the
 * host's own files. The host's configuration and the request become one plan, which is checked as
 * a whole before a station file is written. The steps share a report to which they append what was
 * made, what failed and what the sysop has to do by hand. The order matters: a missing data tree
 * is linked before the checks that look into it, and the host's files come last, so a failure
 * there still leaves a finished station.
 */
#include "setup/station_setup.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <optional>
#include <set>
#include <string_view>

#include "platform/platform.h"
#include "setup/data_tree.h"
#include "setup/forwarding.h"
#include "setup/host_config.h"
#include "setup/host_package.h"
#include "setup/password_file.h"
#include "setup/port_sys.h"
#include "setup/station_files.h"

namespace holva::setup {

namespace {

// The files the host asks about when they are missing at its start; the
// rescue data directory gets them from the normal one.
const char* const kCopiedStartFiles[] = {"sat/satel.dat", "statis.dat", "tpstat.sys", "etat.sys",
                                         "dirmes.sys"};

// The host's files that both modes must share, linked from the rescue data
// directory to the normal one.
struct SharedFile {
  // Relative to the data directory, so the same name serves for the normal and the rescue side.
  const char* name;
  // Ends the report line that MakeRescueData writes for the link.
  const char* why;
};
const SharedFile kSharedFiles[] = {
    {"inf.sys", "the user database: the same operators are known in both modes"},
    // The receiving host runs HOLVA's server before it acknowledges a
    // message; when the server switches the mode, the sending host sees the
    // session drop and sends the message again, and only the same BID
    // database makes the host on the other data directory refuse the copy.
    {"wfbid.sys",
     "the BID database: a message taken in before a mode switch is refused when its sender "
     "sends it again after the switch"},
};

// An empty directory stays empty instead of becoming "/", so a setting the host lacks can still be
// told from the root directory. "data" becomes "data/", and "data/" stays as it is.
std::string WithSlash(std::string directory) {
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory;
}

// Filled once by MakePlan and only read afterwards. The directory fields end in '/', or are empty
// where the host's configuration lacks the line, so file names are appended to them without a
// separator.
struct Plan {
  HostConfig host;
  std::string callsign, sysop, importPath, normalData, rescueData, configDirectory;
  std::string station;             // with its trailing '/'
  std::vector<std::string> files;  // what would be made in the station
};

// Without the host's daemon, or with the host installed but never run at
// the console (which writes its fbb.conf), there is nothing to make a
// station from: the sysop is sent to the step that is missing.
bool HostIsThere(const SetupRequest& request, bool configRead, std::vector<std::string>& report) {
  const std::string configDirectory = ParentDirectory(request.hostConfig);
  // Tested before the configuration, because the advice to run fbb once is of no use while its
  // daemon is missing.
  if (const std::optional<std::string> daemon = MissingHostDaemon(configDirectory)) {
    report.push_back("no host BBS is installed: " + *daemon +
                     " is missing; install the host package fbb as " + kInstallSection +
                     " says, run fbb once at the console, then run holva-setup again");
    return false;
  }
  if (configRead) return true;
  // When HostDaemonsFor gives nothing for this directory, the report only names the unreadable
  // file and leaves out the advice to run fbb.
  if (HostDaemonsFor(configDirectory).empty()) {
    report.push_back("cannot read the host's configuration " + request.hostConfig);
  } else {
    report.push_back("cannot read the host's configuration " + request.hostConfig +
                     ": run fbb once at the console, which writes it, then run holva-setup "
                     "again");
  }
  return false;
}

// Gathers the settings without writing anything. A value in the request wins over the host's
// configuration, and one that neither gives becomes an empty string, which PlanCanBeCarriedOut
// reports for the callsign, the sysop, the import file and the data directory.
std::optional<Plan> MakePlan(const SetupRequest& request, std::vector<std::string>& report) {
  const std::optional<std::string> text = ReadBytes(request.hostConfig);
  // HostIsThere returns true only when the text was read, which is what makes *text valid below.
  if (!HostIsThere(request, text.has_value(), report)) return std::nullopt;
  Plan plan;
  plan.host = ParseHostConfig(*text);
  plan.station = WithSlash(request.station);
  // A callsign from the request is taken as given; only the one from the host's configuration goes
  // through BareCallsign.
  plan.callsign = !request.callsign.empty()
                      ? request.callsign
                      : BareCallsign(plan.host.Value("callsign").value_or(""));
  plan.sysop = !request.sysop.empty() ? request.sysop : plan.host.Value("sysop").value_or("");
  plan.importPath = plan.host.Value("import").value_or("");
  plan.normalData = WithSlash(plan.host.Value("data").value_or(""));
  // By default the rescue data lies inside the station: "/srv/holva/" gives
  // "/srv/holva/rescue-data/". Explain relies on that prefix when it lists the directories to hand
  // over.
  plan.rescueData =
      WithSlash(request.rescueData.empty() ? plan.station + "rescue-data" : request.rescueData);
  plan.configDirectory = WithSlash(plan.host.Value("config").value_or(""));
  // PlanCanBeCarriedOut demands that these names are free. A further file made by WriteStation or
  // LinkPrograms belongs here too, so that its presence is reported before the station is touched.
  for (const char* name :
       {"HOLVA.SYS", "SALA.SAN", "HOLVA.MOD", "host/INIT.SRV", "host/INIT.RAV", "holva"}) {
    plan.files.push_back(plan.station + name);
  }
  return plan;
}

// Derives one mode's host configuration from the host's own, on the given data directory. The
// station goes in without its slash, "/srv/holva/" as "/srv/holva". WriteStation writes this text,
// while CheckPathLengths and WarnOfFirstStartPaths parse it back, so they judge the paths the
// finished files will hold.
std::string InitFile(const Plan& plan, const std::string& data, const char* mode) {
  ModeSettings settings{data, plan.station.substr(0, plan.station.size() - 1),
                        std::string(mode) + " settings of the host, made by holva-setup"};
  return ModeConfiguration(plan.host, settings);
}

// A path of either mode's configuration that the host cannot take would
// leave the station without a host, at the latest at the first alarm.
void CheckPathLengths(const Plan& plan, std::vector<std::string>& report) {
  // Both modes' configurations are built and parsed in memory. The mode name can stay empty
  // because this text is never written.
  for (const std::string* data : {&plan.normalData, &plan.rescueData}) {
    const HostConfig config = ParseHostConfig(InitFile(plan, *data, ""));
    // One line for each path that is too long, so a single long --station may show up several
    // times.
    for (const PathTooLong& path : PathsTooLongForTheHost(config)) {
      report.push_back("the host's " + path.key + " path " + config.Value(path.key).value_or("") +
                       " would be " + std::to_string(path.length) +
                       " characters, and the host takes " + std::to_string(path.longest) +
                       " at most (a longer one stops it at its start): choose a shorter --station"
                       " or --rescue-data");
    }
  }
}

// The host dies at a start on which it has to make one of its data
// files in a directory of a long path: the station's data directories
// have them, and the sysop is told what keeps it so.
void WarnOfFirstStartPaths(const Plan& plan, const SetupRequest& request,
                           std::vector<std::string>& report) {
  // Only warns. SetUpStation calls it after PlanCanBeCarriedOut, which takes any line added during
  // its own run as a reason to stop.
  for (const std::string* data : {&plan.normalData, &plan.rescueData}) {
    const HostConfig config = ParseHostConfig(InitFile(plan, *data, ""));
    const std::optional<std::size_t> length = DataPathLength(config);
    // A path exactly at the limit passes, and so does a configuration for which DataPathLength
    // finds no length.
    if (!length || *length <= kLongestDataPathMadeAtStart) continue;
    const std::string longest = std::to_string(kLongestDataPathMadeAtStart);
    // Compares addresses, not texts: the loop walks over the plan's own two members, so this tells
    // which one is at hand even if both held the same path. The normal directory is set in the
    // host's configuration, the rescue one by the options, hence the different advice.
    const std::string shorter = data == &plan.rescueData
                                    ? "choose a shorter --station or --rescue-data"
                                    : "give the host a data directory (data = in " +
                                          request.hostConfig + ") of at most " + longest +
                                          " characters";
    report.push_back("warning: the host's data path " + *data + " is " + std::to_string(*length) +
                     " characters: a host that has to make its data files there at its start, "
                     "as at a first start, dies with \"*** buffer overflow detected ***\" on a "
                     "path longer than " +
                     longest +
                     " (it starts on up to 80 with them in place): keep its data files "
                     "there, or " +
                     shorter);
  }
}

// Every problem that stops the set-up, each as one line of the report; true
// when there is none and the host's data tree is ready.
bool PlanCanBeCarriedOut(const Plan& plan, const SetupRequest& request, bool dataTreeReady,
                         std::vector<std::string>& report) {
  // The report may already hold lines, such as MendDataTree's note of a link it made, so success
  // is measured by growth. With one such line, before is 1, and a final size of 1 means no problem
  // was found.
  const std::size_t before = report.size();
  // Records a problem and goes on, so the sysop sees them together in one run. The message is put
  // together even when the check holds, so its parts must be valid in both cases.
  const auto need = [&](bool ok, const std::string& problem) {
    if (!ok) report.push_back(problem);
  };
  need(!plan.callsign.empty() && plan.callsign.size() <= 6,
       "the station's callsign '" + plan.callsign + "' is not 1 to 6 characters (--callsign)");
  need(!plan.sysop.empty(), "no sysop: give --sysop or set sysop in " + request.hostConfig);
  need(!plan.importPath.empty(), "no import = line in " + request.hostConfig);
  need(plan.normalData != "", "no data = line in " + request.hostConfig);
  for (const std::string& word : request.neighbours) {
    const std::string neighbour = ParsePartner(word).callsign;
    // StationConfig gives a neighbour's callsign columns 1 to 6 of its line; a seventh character
    // would take the blank in column 7 that parts it from the positions.
    need(!neighbour.empty() && neighbour.size() <= 6 && neighbour.find(' ') == std::string::npos,
         "the neighbour '" + neighbour + "' is not a callsign of 1 to 6 characters");
    need(HasValidAddress(word),
         "the neighbour's address in '" + word + "' is not host:port (its host's telnet port)");
  }
  for (const std::string& file : plan.files) {
    // The link is asked about separately, so that a name taken by a link is refused even if
    // StatusOf sees no existing file behind it.
    need(!platform::Files().StatusOf(file).exists && !platform::Files().StatusOf(file).symbolicLink,
         file + " exists: holva-setup never overwrites a station file");
  }
  need(!platform::Files().StatusOf(plan.rescueData).exists &&
           !platform::Files().StatusOf(plan.rescueData).symbolicLink,
       plan.rescueData + " exists: holva-setup makes the rescue data directory itself");
  // A link planted in the station would have its files written elsewhere.
  need(!platform::Files().StatusOf(plan.station + "host").symbolicLink,
       plan.station +
           "host is a symbolic link: holva-setup writes only through directories it "
           "makes or finds as directories");
  // Without a data line there is no data directory to look in (said above).
  const bool dataToLookAt = dataTreeReady && !plan.normalData.empty();
  // Without a data directory to look in, the checks in this loop and the next pass by the short
  // circuit. The missing directory then has its own line in the report and is not repeated for
  // each file.
  for (const char* name : kCopiedStartFiles) {
    need(!dataToLookAt || platform::Files().StatusOf(plan.normalData + name).exists,
         plan.normalData + name +
             " is missing: start the host once on its own configuration, "
             "so that it makes its data files, then run holva-setup again");
  }
  // A symbolic link can be made to a name that does not exist, so without this check
  // MakeRescueData could leave links that lead nowhere.
  for (const SharedFile& shared : kSharedFiles) {
    need(!dataToLookAt || platform::Files().StatusOf(plan.normalData + shared.name).exists,
         plan.normalData + shared.name + " is missing: start the host once first");
  }
  // 0 is let through: it means that no telnet port was asked for, and SetUpTelnetPort treats it
  // so.
  need(request.telnetPort >= 0 && request.telnetPort <= 65535,
       "the telnet port " + std::to_string(request.telnetPort) + " is not a TCP port 1 to 65535");
  // The length is tested first, so that [0] is a real character. The cast is needed because
  // isupper is undefined for negative values, which a plain char can have.
  need(request.forwardPort.size() == 1 &&
           std::isupper(static_cast<unsigned char>(request.forwardPort[0])),
       "the forward port '" + request.forwardPort + "' is not a port letter A to Z");
  CheckPathLengths(plan, report);
  // dataTreeReady has to be tested as well: the lines MendDataTree wrote on its failure were there
  // before the count was taken, so growth alone would miss them.
  return dataTreeReady && report.size() == before;
}

// The host's start script and the fbb.conf it writes look for the data tree
// where the configuration's data line names it; where it is missing and the
// host package's tree stands elsewhere, a link mends both.
bool MendDataTree(const Plan& plan, const SetupRequest& request, std::vector<std::string>& report) {
  if (plan.normalData.size() < 2) return true;  // no data line: the check says so
  // The slash comes off so that DataTreeLinkFor gets the name under which a link would be made:
  // "/srv/data/" becomes "/srv/data".
  const std::string data = plan.normalData.substr(0, plan.normalData.size() - 1);
  const std::optional<DataTreeLink> link = DataTreeLinkFor(data);
  // True says only that there is nothing to link. Whether the data files are in place is checked
  // by PlanCanBeCarriedOut.
  if (!link) return true;
  // Without leave to edit the host, the command is only reported. The false result ends the set-up
  // in PlanCanBeCarriedOut, after the other problems have been collected too.
  if (!request.editHost) {
    report.push_back("the host's data directory " + data + " (data = in " + request.hostConfig +
                     ") does not exist, and the host's start script fbb looks for it there too; "
                     "the host package keeps its data tree in " +
                     link->target + ": link it with " + MendCommand(*link) +
                     " (holva-setup --edit-host does it), then run fbb once at the console");
    return false;
  }
  // The parent comes first, since a link cannot be made in a directory that does not exist.
  if (!link->parentToMake.empty() && !platform::MakeDirectories(link->parentToMake).ok()) {
    report.push_back("cannot make " + link->parentToMake);
    return false;
  }
  // Made before the plan has been judged, because the file checks look through this link. It stays
  // in place even when those checks then stop the set-up.
  if (!platform::MakeSymbolicLink(link->target, link->link).ok()) {
    report.push_back("cannot link " + link->link + " to " + link->target);
    return false;
  }
  report.push_back("linked " + link->link + " to " + link->target +
                   ", the host package's data tree, where its configuration and its start "
                   "script fbb look for it");
  return true;
}

// More than wording: SetUpStation finds failed host edits by this prefix. A write failure reported
// in other words would not be counted in hostFileLeft.
constexpr std::string_view kCannotWrite = "cannot write ";

bool IsCannotWriteLine(const std::string& line) { return line.starts_with(kCannotWrite); }

// The result is always false, so a caller can report and fail in one return statement, or put the
// call behind ||.
bool ReportCannotWrite(std::vector<std::string>& report, const std::string& what) {
  report.push_back(std::string(kCannotWrite) + what);
  return false;
}

// Only the station's own user may read, write or lock in the station: the
// password file lies there, and anyone who could write there could
// replace what HOLVA reads or hold its lock.
void MakeStationPrivate(const Plan& plan, std::vector<std::string>& report) {
  const std::string station = plan.station.substr(0, plan.station.size() - 1);
  // A failure here does not end the set-up; it becomes a to-do line with the mode to set by hand
  // and the system's reason.
  if (platform::MakeOwnerOnly(station).ok()) {
    report.push_back("made " + station + " readable and writable by its owner only");
    return;
  }
  report.push_back("to do: make " + station +
                   " readable and writable by its owner only (chmod 700), " +
                   "which holva-setup could not: " + platform::LastFailure().reason);
}

// Makes one station file and reports it either way. The bool lets WriteStation chain the calls
// with &&.
bool WriteNew(const std::string& path, const std::string& bytes, std::vector<std::string>& report) {
  if (WritePrivateFile(path, bytes, false) != WriteResult::kWritten)
    return ReportCannotWrite(report, path);
  report.push_back("made " + path);
  return true;
}

// Works in three steps: directories, copies, links. It returns at the first failure and leaves in
// place what it has made by then.
bool MakeRescueData(const Plan& plan, std::vector<std::string>& report) {
  // The empty name stands for the rescue directory itself. "sat" has to be there before the
  // copies, the first of which is sat/satel.dat.
  for (const char* directory : {"", "sat", "wp"}) {
    if (!platform::MakeDirectories(plan.rescueData + directory).ok()) {
      return ReportCannotWrite(report, plan.rescueData + directory);
    }
  }
  // These are copied rather than linked, so that each mode's host changes its own; only the
  // kSharedFiles below are one file for both.
  for (const char* name : kCopiedStartFiles) {
    const std::optional<std::string> bytes = ReadBytes(plan.normalData + name);
    if (!bytes ||
        WritePrivateFile(plan.rescueData + name, *bytes, false) != WriteResult::kWritten) {
      return ReportCannotWrite(report, plan.rescueData + name);
    }
  }
  report.push_back("made the rescue data directory " + plan.rescueData);
  for (const SharedFile& shared : kSharedFiles) {
    // The target comes first and the name of the link second, as in MendDataTree.
    if (!platform::MakeSymbolicLink(plan.normalData + shared.name, plan.rescueData + shared.name)
             .ok()) {
      return ReportCannotWrite(report, plan.rescueData + shared.name);
    }
    report.push_back("linked " + plan.rescueData + shared.name + " to " + plan.normalData +
                     shared.name + ", " + shared.why);
  }
  return true;
}

// Gives the contents of SALA.SAN: the bytes of the file named in the request, unchanged, or newly
// drawn lines. The network uses the same file at every station, so a station that joins one is
// given that network's file. On failure the reason is in the report and nothing is returned.
std::optional<std::string> PasswordText(const SetupRequest& request,
                                        std::vector<std::string>& report) {
  if (!request.passwords.empty()) {
    // An unreadable file does not lead to new passwords: those would not match the other
    // stations'.
    std::optional<std::string> bytes = ReadBytes(request.passwords);
    if (!bytes) report.push_back("cannot read the password file " + request.passwords);
    return bytes;
  }
  const std::optional<std::vector<std::string>> lines = NewPasswordLines();
  if (!lines) report.push_back("the operating system gives no random numbers");
  if (!lines) return std::nullopt;
  return PasswordFileText(*lines, "");
}

bool WriteStation(const Plan& plan, const SetupRequest& request, std::vector<std::string>& report) {
  // Fetched before the first write, so that an unreadable file or a lack of random numbers leaves
  // no half-made station behind.
  const std::optional<std::string> passwords = PasswordText(request, report);
  if (!passwords) return false;
  // Making the inner directory makes the station directory too, where it is missing.
  if (!platform::MakeDirectories(plan.station + "host").ok())
    return ReportCannotWrite(report, plan.station + "host");
  // Has to come before the files, so that the directory's mode is already set when SALA.SAN is
  // written into it.
  MakeStationPrivate(plan, report);
  std::vector<std::string> neighbours;
  for (const std::string& word : request.neighbours)
    neighbours.push_back(ParsePartner(word).callsign);
  // The && chain stops at the first file that fails. Those already made stay, and a new run
  // refuses them as existing until the sysop has removed them.
  return WriteNew(plan.station + "HOLVA.SYS",
                  StationConfig(plan.callsign, plan.importPath, plan.sysop, neighbours), report) &&
         WriteNew(plan.station + "SALA.SAN", *passwords, report) &&
         WriteNew(plan.station + "HOLVA.MOD", "HAM\r\n", report) &&
         WriteNew(plan.station + "host/INIT.SRV", InitFile(plan, plan.normalData, "normal-mode"),
                  report) &&
         WriteNew(plan.station + "host/INIT.RAV", InitFile(plan, plan.rescueData, "rescue-mode"),
                  report) &&
         MakeRescueData(plan, report);
}

// Only the link to HOLVA itself is required. The host's own programs are linked as far as
// possible, and one that cannot be linked does not stop the set-up.
bool LinkPrograms(const Plan& plan, const SetupRequest& request, std::vector<std::string>& report) {
  if (!platform::MakeSymbolicLink(request.holva, plan.station + "holva").ok()) {
    return ReportCannotWrite(report, plan.station + "holva");
  }
  report.push_back("linked " + plan.station + "holva to " + request.holva);
  // The host finds every PG program and server in the one directory now:
  // those of its old directories are linked beside HOLVA.
  for (const char* key : {"pg", "sdir"}) {
    std::vector<std::string> names;
    const std::string directory = WithSlash(plan.host.Value(key).value_or(""));
    // A setting of "/" is passed over, or the names in the root directory would all be linked into
    // the station. A directory that cannot be listed is skipped as well.
    if (directory == "/" || !platform::ListDirectory(directory, &names).ok()) continue;
    for (const std::string& name : names) {
      // What already stands in the station wins, so a host program cannot take the place of a
      // HOLVA file. As pg is worked through before sdir, a name found in both leads to the one in
      // pg.
      if (platform::Files().StatusOf(plan.station + name).exists) continue;
      if (platform::MakeSymbolicLink(directory + name, plan.station + name).ok()) {
        report.push_back("linked " + plan.station + name + " to " + directory + name);
      }
    }
  }
  return true;
}

// The host's file as it was, kept once beside it as NAME.orig before the
// first edit, with its owner and mode: moved back, it is the host's again.
bool KeepOriginal(const std::string& path, const std::optional<std::string>& old,
                  std::vector<std::string>& report) {
  // With no old file there is nothing to keep. An existing .orig is left alone, because on a
  // second run the file may already be edited, and copying it again would lose the host's own
  // version.
  if (!old || platform::Files().StatusOf(path + ".orig").exists) return true;
  if (CopyHostFile(path, path + ".orig", *old) == WriteResult::kWritten) return true;
  return ReportCannotWrite(report, path + ".orig");
}

// reject.sys, port.sys, forward.sys and bbs.sys are changed through here. The caller passes as old
// what it read from the path, or nothing when there was no reading it; that decides between
// replacing a file and making a new one.
bool EditHostFile(const std::string& path, const std::optional<std::string>& old,
                  const std::string& bytes, std::vector<std::string>& report) {
  // Without a kept original there is no edit, so the way back stays open.
  if (!KeepOriginal(path, old, report)) return false;
  const WriteResult written =
      old ? ReplaceHostFile(path, bytes) : WritePrivateFile(path, bytes, false);
  // ReportCannotWrite gives false, so the result is true only for a finished write, and a failure
  // is reported on the way.
  return written == WriteResult::kWritten || ReportCannotWrite(report, path);
}

void EmptyReject(const Plan& plan, const SetupRequest& request, std::vector<std::string>& report) {
  const std::string reject = plan.configDirectory + "reject.sys";
  if (!request.editHost) {
    report.push_back("to do: empty " + reject +
                     " (the host's default rules hold local messages back); holva-setup "
                     "--edit-host does it and keeps the old one as reject.sys.orig");
    return;
  }
  const std::optional<std::string> old = ReadBytes(reject);
  // The empty string is the whole new content. Where no old file was read, the report names no
  // reject.sys.orig, since KeepOriginal made none.
  if (EditHostFile(reject, old, "", report)) {
    report.push_back("emptied " + reject + (old ? " (the old one is reject.sys.orig)" : ""));
  }
}

// The lines of a block, each on a line of its own after the report's
// line, indented.
std::string Indented(const std::string& block) {
  // "a\nb" becomes "\n    a\n    b": the text starts with a line break, so it can be appended
  // directly to a report line, and it ends without one.
  std::string text;
  std::size_t start = 0;
  while (start < block.size()) {
    // The last line may lack its '\n'; find then gives npos, and min turns that into the end of
    // the block. In "a\nb" the second round has start 2 and end 3, start becomes 4, and the loop
    // ends.
    const std::size_t end = std::min(block.find('\n', start), block.size());
    text += "\n    " + block.substr(start, end - start);
    start = end + 1;
  }
  return text;
}

bool HasTelnetNeighbour(const SetupRequest& request) {
  // A neighbour given with an address is one reached over TCP; one with a callsign alone is not
  // counted.
  return std::any_of(request.neighbours.begin(), request.neighbours.end(),
                     [](const std::string& word) { return !ParsePartner(word).address.empty(); });
}

// What a sysop adds by hand when holva-setup cannot: the two lines and the
// count, whatever the file holds.
std::string TelnetPortByHand(int tcpPort) {
  // The number appears twice because port.sys wants it in hex, while the sysop gave it in decimal:
  // 6300 is 189C in hex.
  return "a line \"N 9 " + HexPort(tcpPort) + " 0\" (interface N, TCP port " +
         std::to_string(tcpPort) +
         " in hex) after its interface lines, a line \"M 4 N 0 250 2 "
         "2 10 00/01 TUY Telnet\" after its port lines, and both counted in its first line";
}

// A neighbour's host reached over TCP is called from a telnet port of this
// host (mode T in port.sys), which the host's own set-up never makes. Its
// letter is the forward port of the neighbours over telnet.
std::optional<char> SetUpTelnetPort(const Plan& plan, const SetupRequest& request,
                                    std::vector<std::string>& report) {
  const std::string path = plan.configDirectory + "port.sys";
  const std::optional<std::string> old = ReadBytes(path);
  // No port was asked for, so nothing is changed. A line is due only if a neighbour has an address
  // and a readable port.sys has no telnet port. No letter is returned even if there is such a
  // port, and SetUpForwarding then uses the request's forward port.
  if (request.telnetPort == 0) {
    if (HasTelnetNeighbour(request) && old && !HasTelnetPort(*old)) {
      report.push_back("to do: " + path +
                       " has no telnet port, which forwarding to the neighbours over telnet "
                       "needs: holva-setup --telnet-port PORT sets one up");
    }
    return std::nullopt;
  }
  const std::string port = std::to_string(request.telnetPort);
  // The empty plan only fills the place when port.sys could not be read; the next test on old
  // keeps it from being used.
  const TelnetPortPlan telnet = old ? WithTelnetPort(*old, request.telnetPort) : TelnetPortPlan{};
  // Either the file could not be read or WithTelnetPort found no way to extend it. The sysop gets
  // the lines to add, and no letter is returned because none is known.
  if (!old || !telnet.problem.empty()) {
    report.push_back("to do: give " + path + " a telnet port on TCP port " + port + ": " +
                     (old ? telnet.problem : "it cannot be read") + "; add " +
                     TelnetPortByHand(request.telnetPort));
    return std::nullopt;
  }
  const std::string letter(1, telnet.letter);
  // Asking again for a port that is already set up changes nothing, but still gives its letter for
  // the forward blocks.
  if (telnet.present) {
    report.push_back(path + " has the telnet port on TCP port " + port + " already, port " +
                     letter);
  } else if (!request.editHost) {
    // An empty interfaceLine means that there is none to add, so only the port line is shown.
    std::string lines = telnet.interfaceLine.empty() ? "" : telnet.interfaceLine + "\n";
    report.push_back("to do: give " + path + " a telnet port on TCP port " + port + " (" +
                     HexPort(request.telnetPort) + " in hex), port " + letter +
                     " (holva-setup --edit-host does it): count it "
                     "in the first line that is not a comment, add the interface line after "
                     "the interface lines and the port line after the port lines:" +
                     Indented(lines + telnet.portLine));
  } else if (EditHostFile(path, old, telnet.text, report)) {
    report.push_back("added a telnet port on TCP port " + port + " to " + path + " as port " +
                     letter + " (the old one is port.sys.orig)");
  }
  // Reached also when the port is only a to-do or its edit failed. The forward blocks then already
  // name the letter that the port will have once it is added.
  return telnet.letter;
}

// Every neighbour needs a forward block (so that the host routes HOLVA's
// messages @ it) and a line in the partner list.
void SetUpForwarding(const Plan& plan, const SetupRequest& request,
                     std::optional<char> telnetLetter, std::vector<std::string>& report) {
  const std::string forwardPath = plan.configDirectory + "forward.sys";
  const std::string partnersPath = plan.configDirectory + "bbs.sys";
  const std::optional<std::string> forward = ReadBytes(forwardPath);
  const std::optional<std::string> partners = ReadBytes(partnersPath);
  // If the host's forwarding cannot be read, the set is empty and every neighbour gets a new
  // block.
  const std::set<std::string> forwarded =
      HostForwardedStations(plan.configDirectory).value_or(std::set<std::string>{});
  std::string blocks, newPartners = partners.value_or("");
  std::vector<std::string> added;
  for (const std::string& word : request.neighbours) {
    const ForwardPartner partner = ParsePartner(word);
    // A neighbour that the host already forwards to keeps its block as it stands, with whatever
    // the sysop changed in it.
    if (forwarded.count(partner.callsign) == 0) {
      // The telnet letter needs both an address and a known port. With telnet letter C and forward
      // port A, a neighbour with an address is called on C and one without on A.
      const bool overTelnet = !partner.address.empty() && telnetLetter;
      blocks += ForwardBlock(plan.callsign, partner,
                             overTelnet ? std::string(1, *telnetLetter) : request.forwardPort);
      added.push_back(partner.callsign);
    }
    // Done for forwarded neighbours as well, since the two files are independent: a station may
    // have a block and still be missing from the partner list.
    newPartners = WithPartner(newPartners, partner.callsign);
  }
  for (const std::string& word : request.neighbours) {
    const std::string callsign = ParsePartner(word).callsign;
    // Looks at the finished list, where a neighbour that found no free line is still missing. This
    // is reported with and without --edit-host, as the sysop has to make room either way.
    if (!ListsPartner(newPartners, callsign)) {
      report.push_back("to do: " + partnersPath + " has no free line for the partner " + callsign);
    }
  }
  if (!request.editHost) {
    if (!blocks.empty()) {
      report.push_back("to do: add to " + forwardPath +
                       " the forward blocks of the neighbours (holva-setup --edit-host does it):" +
                       Indented(blocks));
    }
    // Comparing the texts keeps a list that already holds the neighbours out of the to-do lines,
    // and further down spares it a rewrite.
    if (newPartners != partners.value_or("")) {
      report.push_back("to do: list the neighbours as partners in " + partnersPath +
                       " (holva-setup --edit-host does it)");
    }
    return;
  }
  std::string joined = forward.value_or("");
  // If the last line had no '\n', the first new block would run on in that line.
  if (!joined.empty() && joined.back() != '\n') joined += "\n";
  // The old text is written back in front of the new blocks. With no blocks the file is not
  // touched and no .orig is made.
  if (!blocks.empty() && EditHostFile(forwardPath, forward, joined + blocks, report)) {
    for (const std::string& callsign : added) {
      report.push_back("added the forward block of " + callsign + " to " + forwardPath);
    }
  }
  if (newPartners != partners.value_or("") &&
      EditHostFile(partnersPath, partners, newPartners, report)) {
    report.push_back("listed the neighbours as partners in " + partnersPath);
  }
}

// Changes nothing; it only adds the steps that are left to the sysop, with this station's paths
// filled in.
void Explain(const Plan& plan, std::vector<std::string>& report) {
  report.push_back("start the host on FBBCONF=" + plan.station +
                   "host/INIT.SRV: with the fbb-holva service, put that line in "
                   "/etc/default/fbb-holva and run systemctl enable --now fbb-holva");
  // The rescue data directory too, where it lies outside the station: the
  // host writes there from the first alarm on.
  std::string owned = plan.station + " " + plan.normalData;
  // rfind from position 0 tests for a prefix. "/srv/holva/rescue-data/" begins with "/srv/holva/"
  // and is reached by chown -R already. The trailing slash keeps a neighbour such as
  // "/srv/holva2/" from passing as part of the station.
  if (plan.rescueData.rfind(plan.station, 0) != 0) owned += " " + plan.rescueData;
  for (const char* key : {"messages", "compressed"}) {
    // Named only when the host's configuration sets them.
    if (const auto directory = plan.host.Value(key)) owned += " " + *directory;
  }
  report.push_back(
      "the service runs the host as the user fbb-holva: give it the station and the host's "
      "data with chown -R fbb-holva: " +
      owned);
  report.push_back(
      "register every operator with the host before the first rescue, over radio at the "
      "first connect; over telnet, add a line \"ADDRESS +\" (127.0.0.1 + for this machine) "
      "for the operators' address at the end of " +
      plan.configDirectory +
      "passwd.sys, after its callsign lines: its first line that is not a comment stays the "
      "password of every callsign without a line of its own; the same users are known in both "
      "modes");
  report.push_back(std::string("the host's configuration for both modes has ") + kAskInfoLine +
                   ": a neighbour's host that calls for the first time is not asked for a name, "
                   "and a new operator is registered at the first login without a question");
  report.push_back(
      "the host forwards on each port's forward period (M/P-Fwd in port.sys, 00/01 every "
      "minute): one hop between stations takes up to one period, a message and its answer up "
      "to two");
  report.push_back(
      "give command A once at the station, and once at every neighbour, so that "
      "every pair of stations holds both challenges");
  report.push_back("check the station with: holva-check " + plan.station);
}

}  // namespace

// The settings are found by their place among the lines that are not comments. Each therefore gets
// its line even when its value is empty, and a line put in between would shift those after it.
// Lines end in CR LF.
std::string StationConfig(const std::string& callsign, const std::string& importPath,
                          const std::string& sysop, const std::vector<std::string>& neighbours) {
  std::string text =
      "# HOLVA.SYS of " + callsign +
      ", made by holva-setup.\r\n"
      "# The first seven lines that are not comments are the settings, in this order.\r\n"
      "# 1: this station's BBS callsign, the sender of its messages\r\n" +
      callsign +
      "\r\n"
      "# 2: the host's import file, exactly as its configuration names it\r\n" +
      importPath +
      "\r\n"
      "# 3: the network's password file: the same at every station, readable by its owner only\r\n"
      "SALA.SAN\r\n"
      "# 4: the sysop's callsign, to whom HOLVA's notices go\r\n" +
      sysop +
      "\r\n"
      "# 5: the directory of the host's INIT.SRV and its twins, with its trailing /\r\n"
      "host/\r\n"
      "# 6: the mode file: HAM in normal mode, RAVA in rescue mode\r\n"
      "HOLVA.MOD\r\n"
      "# 7: the event log, in code page 437 (holva-log shows it)\r\n"
      "HOLVA.LOG\r\n"
      "# The neighbour list: one line per neighbour station, in fixed columns:\r\n"
      "#   1-6    the callsign, left-aligned, blanks after a shorter one\r\n"
      "#   7      a blank\r\n"
      "#   8-21   received positions: the challenge that neighbour gave this station\r\n"
      "#   22     a blank\r\n"
      "#   23-36  sent positions: the challenge this station gave that neighbour\r\n"
      "# Command A fills the sent positions, the neighbour's reply the received ones.\r\n"
      "# Country-wide messages are passed on to the first 13 lines of the list, up to\r\n"
      "# the first empty line. A line that begins with # is a comment: a neighbour\r\n"
      "# taken out, or a station that waits for the sysop's OK or NIL.\r\n";
  for (std::string neighbour : neighbours) {
    // "ABC" gets 19 blanks and fills columns 1 to 22, so the line ends just before column 23,
    // where the sent positions begin. The loop takes a copy because the string is changed.
    neighbour.resize(22, ' ');  // no positions yet, but the columns stand
    text += neighbour + "\r\n";
  }
  return text;
}

// An early return leaves done unset, with the reasons in the report. Once the station and its
// links are made, failures in the host's files no longer stop the run.
SetupResult SetUpStation(const SetupRequest& request) {
  SetupResult result;
  const std::optional<Plan> plan = MakePlan(request, result.report);
  if (!plan) return result;
  const bool dataTreeReady = MendDataTree(*plan, request, result.report);
  // The last gate before the station is written; up to here only MendDataTree may have changed
  // something on the disk.
  if (!PlanCanBeCarriedOut(*plan, request, dataTreeReady, result.report)) return result;
  WarnOfFirstStartPaths(*plan, request, result.report);
  if (!WriteStation(*plan, request, result.report)) return result;
  if (!LinkPrograms(*plan, request, result.report)) return result;
  // Kept as an index, not an iterator, because the lines added next can move the vector's storage.
  const auto beforeHostFiles = static_cast<std::ptrdiff_t>(result.report.size());
  EmptyReject(*plan, request, result.report);
  const std::optional<char> telnetLetter = SetUpTelnetPort(*plan, request, result.report);
  SetUpForwarding(*plan, request, telnetLetter, result.report);
  // Looks only at the lines of the host file steps. A "to do:" line does not count, as it reports
  // work left to the sysop and not a failed write.
  result.hostFileLeft =
      std::any_of(result.report.begin() + beforeHostFiles, result.report.end(), IsCannotWriteLine);
  Explain(*plan, result.report);
  // Set even when hostFileLeft is true, so a caller has to look at both to know whether the host's
  // files were written.
  result.done = true;
  return result;
}

}  // namespace holva::setup
