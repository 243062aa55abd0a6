/*
 * Lays out one station's directory as a HOLVA run and its host find it: configuration, password
 * file, mode file, and the host's settings and data for normal and rescue mode. The texts are
 * built by small functions from the station's description and the network's secrets, then written
 * by LayOutStation. Faults asked for an exercise are worked in as the files are made, except
 * missing files, which are removed at the end.
 */
#include "drill/network/station_layout.h"

#include "drill/network/files.h"

#include <fstream>
#include <random>
#include <vector>

namespace holva::drill {

namespace {

namespace fs = std::filesystem;

// Letters and digits, as holva-keygen draws them: the host's shell and
// every terminal pass them unchanged.
std::string RandomText(std::mt19937_64& random, int length) {
  static const std::string kCharacters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string text;
  // The remainder is taken straight from the generator, whose sequence the C++ standard fixes, so
  // a seed gives the same text with any standard library.
  for (int i = 0; i < length; ++i) text += kCharacters[random() % kCharacters.size()];
  return text;
}

std::string DosLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string InitFile(const StationDescription& station, const std::string& mode,
                     const std::string& messageDirectory) {
  return DosLines({"# " + mode + " settings of the host of " + station.callsign, station.callsign,
                   "# the lines the host reads", "mode " + mode, "port 1", "users 20",
                   messageDirectory, "end"});
}

// The host's message directory file: a header of 194 bytes that holds its
// own record of the last message number, and records after it.
std::string DirectoryFile(const StationDescription& station, char tag) {
  // Filled with the tag throughout, so the normal and rescue files differ in every part, not just
  // in the text at their start. That text overwrites as many bytes as it has, and the length stays
  // 400.
  std::string bytes(400, tag);
  const std::string header = station.callsign + " " + tag + " last message 1000";
  bytes.replace(0, header.size(), header);
  return bytes;
}

// The files the host would ask about at its start: it starts without a
// question on a data directory that has them.
void LayOutHostData(const fs::path& data) {
  fs::create_directories(data / "sat");
  fs::create_directories(data / "wp");
  for (const char* name : {"sat/satel.dat", "statis.dat", "tpstat.sys", "etat.sys"}) {
    WriteBytes(data / name, "");
  }
  // Rescue mode gets no file of its own here: LayOutStation puts a link there, and making the link
  // would fail if the name were taken.
  if (data.filename() == "normal") WriteBytes(data / "inf.sys", "");
}

}  // namespace

// One generator serves all the lines in turn, so the order of the draws is part of the result:
// changing a length or swapping the loops gives other secrets for the same seed.
NetworkSecrets GenerateSecrets(std::uint64_t seed) {
  std::mt19937_64 random(seed);
  NetworkSecrets secrets;
  for (std::string& line : secrets.secretLines) line = RandomText(random, 77);
  for (std::string& word : secrets.codeWords) word = RandomText(random, 78);
  return secrets;
}

// The order is fixed: secret lines, code words, then the code index in decimal on the last line.
std::string PasswordFileText(const NetworkSecrets& secrets, int codeIndex) {
  std::vector<std::string> lines(secrets.secretLines.begin(), secrets.secretLines.end());
  lines.insert(lines.end(), secrets.codeWords.begin(), secrets.codeWords.end());
  lines.push_back(std::to_string(codeIndex));
  return DosLines(lines);
}

// The lines are told by their place, so their order must stay. Not counting the opening comment,
// the host's directory is the fifth, the one that the missing separator fault alters.
std::string HolvaSysText(const StationDescription& station) {
  std::vector<std::string> lines = {
      "# HOLVA.SYS of " + station.callsign + ", laid out by holva-drill",
      station.callsign,
      "MAIL.IN",
      kPasswordFile,
      station.sysop,
      station.noTrailingSeparator ? "host" : "host/",
      "HOLVA.MOD",
      "HOLVA.LOG",
      "# neighbours: callsign, received positions, sent positions"};
  // Entries taken from a real station replace the fresh ones altogether; the loop below then
  // leaves at its first turn.
  lines.insert(lines.end(), station.entryLines.begin(), station.entryLines.end());
  for (const std::string& neighbour : station.neighbours) {
    if (!station.entryLines.empty()) break;
    std::string entry = neighbour;
    // A six-letter callsign gets 16 spaces after it; anything over 22 characters would be cut.
    entry.resize(22, ' ');  // no positions yet, but the columns exist
    lines.push_back(entry);
  }
  return DosLines(lines);
}

// The two sets differ only in case and must keep the same order, as they fill the fields by
// position.
HostNames HostNamesOf(const StationDescription& station) {
  if (station.lowercaseFiles) return {"init.srv", "init.rav", "init.$$$", "dirmes.sys"};
  return {"INIT.SRV", "INIT.RAV", "INIT.$$$", "DIRMES.SYS"};
}

void LayOutStation(const fs::path& directory, const StationDescription& station,
                   const NetworkSecrets& secrets, const NetworkSecrets& foreignSecrets,
                   int codeIndex) {
  const HostNames names = HostNamesOf(station);
  NetworkSecrets passwords = secrets;
  // Only the code words are exchanged; the secret lines stay the network's. A password file given
  // verbatim below overrides this fault.
  if (station.foreignCodes) passwords.codeWords = foreignSecrets.codeWords;
  WriteBytes(directory / "HOLVA.SYS", HolvaSysText(station));
  WriteBytes(directory / kPasswordFile, station.passwordFile.empty()
                                            ? PasswordFileText(passwords, codeIndex)
                                            : station.passwordFile);
  // The message directory named in each settings file must be the one where that mode's directory
  // file is written below.
  WriteBytes(directory / "host" / names.initSrv, InitFile(station, "normal", "normal/"));
  WriteBytes(directory / "host" / names.initRav, InitFile(station, "rescue", "rescue/"));
  WriteBytes(directory / "normal" / names.dirmes, DirectoryFile(station, 'n'));
  WriteBytes(directory / "rescue" / names.dirmes, DirectoryFile(station, 'r'));
  // The password file is left readable and writable by its owner alone.
  fs::permissions(directory / kPasswordFile, fs::perms::owner_read | fs::perms::owner_write);
  LayOutHostData(directory / "normal");
  LayOutHostData(directory / "rescue");
  // One user database for both modes, as holva-setup lays it out.
  fs::create_symlink("../normal/inf.sys", directory / "rescue" / "inf.sys");
  // The lowercase fault wins over a mode file given in the description; an empty text leaves the
  // station without the file.
  const std::string modeFile = station.lowercaseMode ? "ham\r\n" : station.modeFile;
  if (!modeFile.empty()) WriteBytes(directory / "HOLVA.MOD", modeFile);
  // Comes last, so that nothing written above can bring a removed file back. A name that matches
  // no file is passed over without an error.
  for (const std::string& missing : station.missingFiles) fs::remove(directory / missing);
}

}  // namespace holva::drill
