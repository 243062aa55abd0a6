// Station directories laid out as real stations: HOLVA.SYS with the seven
// settings and the neighbour entries, the network's password file (letters
// and digits, readable by its owner only), the host's INIT.SRV and INIT.RAV
// naming a normal and a rescue data directory, each with its DIRMES.SYS and
// the files the host needs to start without a question, and one user
// database for both.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "drill/network/network.h"

namespace holva::drill {

struct NetworkSecrets {
  std::array<std::string, 3> secretLines;  // 77 printable non-blank characters
  std::array<std::string, 5> codeWords;    // exactly 78
};

NetworkSecrets GenerateSecrets(std::uint64_t seed);
std::string PasswordFileText(const NetworkSecrets& secrets, int codeIndex = 1);

inline constexpr const char* kPasswordFile = "SALA.SAN";
inline constexpr const char* kSysopMailbox = "sysop.mail";
// A user's mailbox at a station: a directory of the message files the host
// keeps for that user, here the readiness reports that stations sent
// (mail/OH2CRD/OH2AAA-101: from OH2AAA, its host's message 101).
inline constexpr const char* kReportMailbox = "mail";

// The host's file names of a station, in the case it keeps them.
struct HostNames {
  std::string initSrv, initRav, initSetAside, dirmes;
};
HostNames HostNamesOf(const StationDescription& station);

// HOLVA.SYS as LayOutStation writes it: the seven settings, then the
// station's entry lines as they stand, or a fresh entry a neighbour.
std::string HolvaSysText(const StationDescription& station);

void LayOutStation(const std::filesystem::path& directory, const StationDescription& station,
                   const NetworkSecrets& secrets, const NetworkSecrets& foreignSecrets,
                   int codeIndex = 1);

}  // namespace holva::drill
