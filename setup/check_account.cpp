#include "setup/check_account.h"

namespace holva::setup {

CheckAccount ChooseCheckAccount(const platform::Account& current, const platform::Account& hostUser,
                                bool named) {
  CheckAccount check;
  check.named = named;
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
  const std::string name = AccountName(check.account);
  if (check.unreached) {
    return (finnish ? "tarkistettu käyttäjänä " : "checked as the user ") + name;
  }
  if (finnish) {
    return "tarkistettu käyttäjänä " + name + (check.named ? " (--user)" : " (aseman omistaja)");
  }
  return "checked as the user " + name + (check.named ? " (--user)" : " (the station's owner)");
}

void AddUnreachedUser(const CheckAccount& check, Findings& findings) {
  if (!check.unreached) return;
  const std::string host = AccountName(*check.unreached);
  const std::string self = AccountName(check.account);
  const std::string hint = check.unreached->id == 0 ? "root" : "root or as " + host;
  const std::string hintFinnish =
      check.unreached->id == 0 ? "pääkäyttäjänä" : "pääkäyttäjänä tai käyttäjänä " + host;
  const std::string who = check.named ? "the user " + host : "the station's owner " + host;
  const std::string whoFinnish = check.named ? "käyttäjä " + host : "aseman omistaja " + host;
  findings.Warning(
      "station directory", 0,
      "checked as " + self + ", not as " + who + ", whom the host runs as: what only " + host +
          " cannot read goes unseen (run holva-check as " + hint + ")",
      "tarkistettu käyttäjänä " + self + ", ei käyttäjänä " + host + " (" + whoFinnish +
          ", jona BBS toimii): mitä vain se ei voi lukea, jää huomaamatta "
          "(aja holva-check " +
          hintFinnish + ")");
}

void AddUnenterableDirectory(const CheckAccount& check, const std::string& directory,
                             Findings& findings) {
  const std::string host = AccountName(check.account);
  findings.Error(directory, 0, host + " cannot enter it: the host cannot start HOLVA there",
                 host + " ei pääse hakemistoon: BBS ei voi käynnistää HOLVAa siellä");
}

}  // namespace holva::setup
