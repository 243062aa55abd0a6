// The files of a sample station, as bytes: the network's password file, the
// host's initialisation files and message directory files. They depend on
// nothing of the program, so the end-to-end tests and the drill's tests can
// use them as well.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace holva::testing {

// The network's password file of the tests: three secret lines of 77
// characters, five code words of 78 and the code index.
std::string SampleSecretLine(int line);
std::string CodeWord(int index);
std::string SamplePasswordFile(int codeIndex = 1);
// The characters of secret line `line` at the positions, as an operator or
// a neighbour station would answer them.
std::string SecretCharacters(int line, std::span<const int> positions);
std::string SecretCharacters(int line, std::initializer_list<int> positions);

// The block of a station message from the sample station OH2RAV to HOLVA
// at `routing`, with one body line, as the import file holds it.
std::string StationBlock(const std::string& routing, const std::string& body);

// Lines joined with CR LF, each line ended.
std::string DosLines(const std::vector<std::string>& lines);

// The texts of an event log's lines, after the date, the time and the two
// blanks ("dd.mm.yyyy hh:mm  "); a line too short for them shows as
// "<short:...>", so a test names it instead of failing on it.
std::vector<std::string> LogTextsOf(const std::string& log);

// Neighbour lines of HOLVA.SYS in step: the callsign, the five positions
// the neighbour gave the station, then the five it was given.
inline const std::string kNeighbourAaa = "OH2AAA 1 2 3 4 5      11 12 13 14 15";
inline const std::string kNeighbourBbb = "OH2BBB 6 7 8 9 10     21 22 23 24 25";
inline const std::string kNeighbourCcc = "OH4CCC 1 2 3 4 5      41 42 43 44 45";
// Such a line of any positions: the callsign in columns 1 to 6, the received
// positions from column 8, the sent ones from column 23.
std::string NeighbourLine(const std::string& callsign, const std::string& received,
                          const std::string& sent);

// The seven settings of the sample station OH2RAV: its import file, the
// password file SALA.SAN, the sysop OH2SYS, the host's files under
// `initPrefix`, HOLVA.MOD and HOLVA.LOG.
std::vector<std::string> SampleSettings(const std::string& initPrefix = "host/");
// HOLVA.SYS of the sample station: the settings and `neighbourLines`.
std::string SampleConfig(const std::vector<std::string>& neighbourLines,
                         const std::string& initPrefix = "host/");

// Whether console output ends with the fatal I/O stop's line for `error`.
bool EndsWithFatalStop(const std::string& console, int error);

// An initialisation file whose fifth counted line is `messageDirectory`,
// with comment lines among the first ones.
std::string InitFile(const std::string& messageDirectory, const std::string& tag);

// `size` bytes that differ from one `seed` to another.
std::string DirectoryBytes(int size, char seed);

}  // namespace holva::testing
