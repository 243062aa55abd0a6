// Ordinary mail in the drill: the users' messages that the hosts carry
// beside HOLVA's. A user's message waits in the station's import file until
// the host takes the file in at its next period; a mode switch into rescue
// mode that comes first sets it aside with the rest of the import file
// (MAIL.$$$), and the return to normal mode gives it back. The drill writes
// its own, numbered, so that each can be followed from the import file it
// was written into to the station it was for.
#pragma once

#include <string>

#include "drill/network/mail.h"

namespace holva::drill {

// Every drill message's title begins so: "Drill mail 12 from OH2AAA".
inline constexpr const char* kOrdinaryTitle = "Drill mail ";
// Where a station's host keeps what ordinary mail reached it, a line a
// message: "From OH2AAA to SYSOP: Drill mail 12 from OH2AAA".
inline constexpr const char* kOrdinaryMailbox = "ordinary.mail";

// The lines of one message as a host's import file holds them.
std::string OrdinaryMessage(const std::string& from, const std::string& to, const std::string& user,
                            long number);
bool IsOrdinary(const MailBlock& block);
// The drill's number of an ordinary message (0 for any other).
long OrdinaryNumber(const MailBlock& block);
// How many ordinary messages the bytes of an import file (or of the file
// that HOLVA set aside) hold, as the host would read them.
int CountOrdinary(const std::string& importBytes);
// A block written back as the import file held it.
std::string BlockText(const MailBlock& block);

}  // namespace holva::drill
