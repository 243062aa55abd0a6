/*
 * Takes a station's set-up back out of the host. UndoStation reads the host's configuration, then
 * works in a fixed order: GiveBack for each edited host file, RemoveLinks for the links, and
 * SayWhatIsLeft for what stays. A stage that fails ends the run before the next, and only a run
 * that gets through them all sets done. The stages share one report, to which each adds its lines
 * in the order things happened. GiveBack erases each .orig once it has served, so a run repeated
 * after a failure passes over the files already given back.
 */
#include "setup/station_undo.h"

#include <optional>
#include <sstream>

#include "platform/platform.h"
#include "setup/data_tree.h"
#include "setup/host_config.h"
#include "setup/host_lines.h"
#include "setup/password_file.h"
#include "setup/station_files.h"

namespace holva::setup {

namespace {

// The callers join file names straight onto the result, so a directory has to end in exactly one
// added slash: "/a" and "/a/" both give "/a/".
std::string WithSlash(std::string directory) {
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory;
}

// The host's file gets the bytes of its .orig back, with the owner and
// mode the file has now (a copy kept by an older holva-setup is its owner's
// only). What the file holds now is kept first as NAME.holva, so that
// nothing a sysop added after the set-up is lost; an emptied file has
// nothing to keep.
bool GiveBack(const std::string& path, std::vector<std::string>& report) {
  const std::string orig = path + ".orig";
  const std::string kept = path + ".holva";
  const std::string name = path.substr(path.rfind('/') + 1);
  // No .orig counts as success: the file was never edited, or an earlier undo has given it back
  // already.
  if (!platform::Files().StatusOf(orig).exists) {
    report.push_back("left " + path + " as it is: there is no " + name + ".orig");
    return true;
  }
  const std::optional<std::string> original = ReadBytes(orig);
  if (!original) {
    report.push_back("cannot read " + orig);
    return false;
  }
  const std::optional<std::string> now = ReadBytes(path);
  // Equal bytes need no copy. That also lets a run go on where an earlier one wrote the file back
  // but could not erase .orig: it makes no NAME.holva the second time.
  const bool keep = now && !now->empty() && *now != *original;
  const WriteResult keeping = keep ? CopyHostFile(path, kept, *now) : WriteResult::kWritten;
  if (keeping != WriteResult::kWritten) {
    report.push_back(keeping == WriteResult::kExists
                         ? kept + " exists: move it away, and holva-setup keeps " + name +
                               " there before it gives it back"
                         : "cannot write " + kept);
    return false;
  }
  // A file that is gone or cannot be read has no present state to replace, so it is made as a copy
  // of .orig.
  const WriteResult back =
      now ? ReplaceHostFile(path, *original) : CopyHostFile(orig, path, *original);
  // The order matters: .orig is the only source of the old bytes, so it goes only after they are
  // written back, and the directory is synced so that the removal lasts.
  if (back != WriteResult::kWritten || !platform::Files().Erase(orig).ok() ||
      !platform::Files().SyncDirectoryOf(orig).ok()) {
    report.push_back("cannot give " + path + " back its bytes from " + orig);
    return false;
  }
  report.push_back("gave " + path + " back its bytes from " + name + ".orig" +
                   (keep ? " (what it held is kept as " + name + ".holva)" : ""));
  return true;
}

// Only a symbolic link is removed; a real file under the same name stays. done is only ever
// lowered, so the caller can try the remaining links after a failure and still return one verdict.
void RemoveLink(const std::string& path, std::vector<std::string>& report, bool& done) {
  if (!platform::Files().StatusOf(path).symbolicLink) return;
  if (!platform::Files().Erase(path).ok()) {
    report.push_back("cannot remove the link " + path);
    done = false;
    return;
  }
  report.push_back("removed the link " + path);
}

// The links holva-setup made: the program, the host's old PG programs and
// servers beside it, and the rescue data directory's shared databases.
bool RemoveLinks(const HostConfig& host, const std::string& station,
                 std::vector<std::string>& report) {
  bool done = true;
  RemoveLink(station + "holva", report, done);
  for (const char* key : {"pg", "sdir"}) {
    std::vector<std::string> names;
    const std::string directory = WithSlash(host.Value(key).value_or(""));
    if (directory == "/" || !platform::ListDirectory(directory, &names).ok()) continue;
    // The host's directory only supplies the names; what is removed lies in the station.
    for (const std::string& name : names) RemoveLink(station + name, report, done);
  }
  const std::optional<std::string> rescue = ReadBytes(station + "host/INIT.RAV");
  const std::string rescueData =
      WithSlash(rescue ? ParseHostConfig(*rescue).Value("data").value_or("") : "");
  // If both name the same directory, the second round finds no links left and reports nothing.
  for (const std::string& directory : {station + "rescue-data/", rescueData}) {
    if (directory == "/") continue;
    for (const char* name : {"inf.sys", "wfbid.sys"}) RemoveLink(directory + name, report, done);
  }
  return done;
}

void SayWhatIsLeft(const HostConfig& host, const std::string& configDirectory,
                   const std::string& station, std::vector<std::string>& report) {
  // The link of the data tree serves the host's own start script, HOLVA or not.
  std::string data = host.Value("data").value_or("");
  // A path that ends in a slash names what a link leads to, not the link itself. The size check
  // keeps "/" whole.
  if (data.size() > 1 && data.back() == '/') data.pop_back();
  const std::optional<std::string> tree = PackageDataTreeFor(data);
  const platform::FileStatus linked = platform::Files().StatusOf(data);
  if (tree && linked.symbolicLink && linked.directory &&
      platform::Files().StatusOf(*tree).inode == linked.inode) {
    report.push_back("left the link " + data + " to " + *tree +
                     ": the host's own start script fbb looks for its data tree there");
  }
  const std::optional<std::string> passwd = ReadBytes(configDirectory + "passwd.sys");
  for (const std::string& line : AddressLines(passwd.value_or(""))) {
    report.push_back("left " + configDirectory + "passwd.sys" + line +
                     ": holva-setup never writes such a line; remove it if it was added only for "
                     "HOLVA's operators");
  }
  report.push_back("left the station directory " + station +
                   " with HOLVA's settings, the network's password file SALA.SAN, the event log "
                   "and the rescue data: keep SALA.SAN if the network goes on, then rm -r " +
                   station);
  report.push_back(
      "the host runs on its own configuration again once the fbb-holva service no longer starts "
      "it: systemctl disable --now fbb-holva");
}

}  // namespace

std::vector<std::string> AddressLines(const std::string& passwdSys) {
  std::vector<std::string> lines;
  int number = 0;
  for (const std::string& line : SplitHostFileLines(passwdSys)) {
    // Skipped lines count too, so the number is the line's place in the file.
    ++number;
    std::istringstream words(line);
    std::string address, rights, more;
    // Exactly two words pass: a third word, a lone word, an empty line or a leading # rules the
    // line out.
    if (!(words >> address >> rights) || (words >> more) || address[0] == '#') continue;
    if (rights == "+") lines.push_back(":" + std::to_string(number) + " \"" + line + "\"");
  }
  return lines;
}

SetupResult UndoStation(const UndoRequest& request) {
  SetupResult result;
  const std::optional<std::string> text = ReadBytes(request.hostConfig);
  const std::string station = WithSlash(request.station);
  // Both checks run before the return, so one report can name both mistakes.
  if (!text) result.report.push_back("cannot read the host's configuration " + request.hostConfig);
  if (!platform::Files().StatusOf(station).directory) {
    result.report.push_back(request.station + " is not a station directory");
  }
  if (!result.report.empty()) return result;
  const HostConfig host = ParseHostConfig(*text);
  const std::string configDirectory = WithSlash(host.Value("config").value_or(""));
  bool done = configDirectory != "/";
  if (!done) result.report.push_back("no config = line in " + request.hostConfig);
  for (const char* name : kEditedHostFiles) {
    // After the first failure the remaining files are not touched.
    if (done) done = GiveBack(configDirectory + name, result.report);
  }
  if (!done) return result;
  if (!RemoveLinks(host, station, result.report)) return result;
  SayWhatIsLeft(host, configDirectory, request.station, result.report);
  result.done = true;
  return result;
}

}  // namespace holva::setup
