// Whom holva-check reads a station as. The host, and every HOLVA run it
// starts, reads the station with the rights of the user it runs as: a file
// that user cannot read is a route the host lacks, however clean it looks
// to root. That user is the station directory's owner (the service's user
// after holva-setup's chown), or the user the sysop names.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"
#include "setup/findings.h"

namespace holva::setup {

struct CheckAccount {
  platform::Account account;  // whom the station's files are read as
  bool become = false;        // root gives up its rights for that user first
  bool named = false;         // the sysop's --user, not the station's owner
  // The host's user, when the check cannot read as it (it runs as neither
  // root nor that user): what only that user cannot read goes unseen.
  std::optional<platform::Account> unreached;
};

// The check's user, from the user it runs as and the host's user.
CheckAccount ChooseCheckAccount(const platform::Account& current, const platform::Account& hostUser,
                                bool named);

// "checked as the user fbb-holva (the station's owner)", or in Finnish.
std::string CheckedAsLine(const CheckAccount& check, bool finnish);

// A warning when the host's user could not be checked as: never "no
// findings" for files no one has read as it.
void AddUnreachedUser(const CheckAccount& check, Findings& findings);

// The error that the host's user cannot enter the station's directory,
// whose files are then none of them read.
void AddUnenterableDirectory(const CheckAccount& check, const std::string& directory,
                             Findings& findings);

// A user's name, or "uid 1234" for an id without one.
std::string AccountName(const platform::Account& account);

}  // namespace holva::setup
