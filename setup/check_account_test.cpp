/*
 * Pins down which account ChooseCheckAccount picks from the current user and the host's user, and
 * what is then said about it. The choice goes on to CheckedAsLine for the line about the user, and
 * to AddUnreachedUser, which adds a finding when the host's user could not be reached. The texts
 * are compared whole, in English and in Finnish, so a reworded message needs its new wording here
 * too.
 */
#include "setup/check_account.h"

#include <gtest/gtest.h>

namespace holva::setup {
namespace {

const platform::Account kRoot{0, 0, "root"};
const platform::Account kService{998, 998, "fbb-holva"};
const platform::Account kSysop{1000, 1000, "sysop"};
// With no name to show, the expected line falls back on the user id, so it reads "uid 1234".
const platform::Account kNameless{1234, 100, ""};

// Root reads as the host's user, having given up its rights; anyone else
// can only read as itself, and says whom it could not read as.
TEST(CheckAccountTest, RootBecomesTheHostsUserAndAnyoneElseSaysWhomItMissed) {
  struct Case {
    platform::Account current, host;
    // True when the host's user was given with --user: root checking as fbb-holva then reads
    // "(--user)" instead of "(the station's owner)".
    bool named;
    bool become;
    std::string line;
    std::string warning;  // "" for none
  };
  const Case cases[] = {
      {kRoot, kRoot, false, false, "checked as the user root (the station's owner)", ""},
      {kRoot, kService, false, true, "checked as the user fbb-holva (the station's owner)", ""},
      {kRoot, kNameless, false, true, "checked as the user uid 1234 (the station's owner)", ""},
      {kRoot, kService, true, true, "checked as the user fbb-holva (--user)", ""},
      {kService, kService, false, false, "checked as the user fbb-holva (the station's owner)", ""},
      {kSysop, kService, false, false, "checked as the user sysop",
       "station directory: warning: checked as sysop, not as the station's owner fbb-holva, "
       "whom the host runs as: what only fbb-holva cannot read goes unseen (run holva-check as "
       "root or as fbb-holva)"},
      {kSysop, kRoot, true, false, "checked as the user sysop",
       "station directory: warning: checked as sysop, not as the user root, whom the host runs "
       "as: what only root cannot read goes unseen (run holva-check as root)"},
  };
  for (const Case& c : cases) {
    const CheckAccount check = ChooseCheckAccount(c.current, c.host, c.named);
    const std::string which = c.current.name + " for " + AccountName(c.host);
    EXPECT_EQ(check.become, c.become) << which;
    // The account must agree with the become flag: root checking for fbb-holva gets id 998, while
    // sysop doing the same keeps its own 1000.
    EXPECT_EQ(check.account.id, c.become ? c.host.id : c.current.id) << which;
    EXPECT_EQ(CheckedAsLine(check, false), c.line) << which;
    Findings findings;
    AddUnreachedUser(check, findings);
    // An ASSERT, since the first finding is indexed below and an empty list must end the test
    // before that.
    ASSERT_EQ(findings.all().size(), c.warning.empty() ? 0u : 1u) << which;
    if (!c.warning.empty()) {
      EXPECT_EQ(FormatFinding(findings.all()[0], false), c.warning) << which;
      EXPECT_EQ(findings.ExitStatus(), 1) << "never \"no findings\"";
    }
  }
}

TEST(CheckAccountTest, TheLineAndTheWarningInFinnish) {
  EXPECT_EQ(CheckedAsLine(ChooseCheckAccount(kRoot, kService, false), true),
            "tarkistettu käyttäjänä fbb-holva (aseman omistaja)");
  Findings findings;
  AddUnreachedUser(ChooseCheckAccount(kSysop, kService, false), findings);
  ASSERT_EQ(findings.all().size(), 1u);
  EXPECT_EQ(FormatFinding(findings.all()[0], true),
            "station directory: varoitus: tarkistettu käyttäjänä sysop, ei käyttäjänä fbb-holva "
            "(aseman omistaja fbb-holva, jona BBS toimii): mitä vain se ei voi lukea, jää "
            "huomaamatta (aja holva-check pääkäyttäjänä tai käyttäjänä fbb-holva)");
}

}  // namespace
}  // namespace holva::setup
