/*
 * Settles which account a station is read as and words that choice for the findings.
 * ChooseCheckAccount fills a CheckAccount and the other functions only read it; a set unreached
 * means that the files were not read as the host's user.
 */
#include "setup/check_account.h"

#include "setup/texts.h"

namespace holva::setup {

CheckAccount ChooseCheckAccount(const platform::Account& current, const platform::Account& hostUser,
                                bool named) {
  CheckAccount check;
  check.named = named;
  // Compared before the root case, so root checking a station whose host user is root has no
  // rights to give up and become stays false.
  if (current.id == hostUser.id) {
    check.account = current;
  } else if (current.id == 0) {
    check.account = hostUser;
    check.become = true;
  } else {
    check.account = current;
    check.unreached = hostUser;
  }
  return check;
}

std::string AccountName(const platform::Account& account) {
  return account.name.empty() ? "uid " + std::to_string(account.id) : account.name;
}

std::string CheckedAsLine(const CheckAccount& check, bool finnish) {
  // An unreached host user outweighs named, since the reading was then done as the current
  // account.
  const TwoLanguageText& line = check.unreached ? texts::kCheckedAs
                                : check.named   ? texts::kCheckedAsNamedUser
                                                : texts::kCheckedAsOwner;
  return Filled(line, {AccountName(check.account)}).In(finnish);
}

void AddUnreachedUser(const CheckAccount& check, Findings& findings) {
  if (!check.unreached) return;
  const std::string host = AccountName(*check.unreached);
  const std::string self = AccountName(check.account);
  // For a host user with id 0 the hint names root alone, as there is no second account to suggest.
  const Said hint =
      check.unreached->id == 0 ? Filled(texts::kAsRoot) : Filled(texts::kAsRootOrUser, {host});
  const Said who = Filled(check.named ? texts::kTheNamedUser : texts::kTheOwner, {host});
  findings.Warning("station directory", 0, texts::kUnreachedUser, {self, who, host, hint});
}

void AddUnenterableDirectory(const CheckAccount& check, const std::string& directory,
                             Findings& findings) {
  const std::string host = AccountName(check.account);
  findings.Error(directory, 0, texts::kUnenterableDirectory, {host});
}

}  // namespace holva::setup
