// holva-check [--finnish] [--user NAME] [DIR]: reads a station's files
// (HOLVA.SYS, the password file, the host's INIT files and data
// directories) with HOLVA's own readers, as the user the host runs as, and
// reports, after a line that says which station it is, in which mode, at
// which code index and in step with how many neighbours, and a line that
// says whom it read the station as, every finding with its file, line and
// consequence. Exit status 0 clean, 1 warnings only, 2 errors, 64 usage.
#include <iostream>
#include <optional>
#include <string>

#include "core/terminal_text.h"
#include "platform/platform.h"
#include "setup/check_account.h"
#include "setup/station_check.h"
#include "setup/station_summary.h"

namespace {

constexpr int kUsage = 64;

const char* kUsageText =
    "usage: holva-check [--finnish] [--user NAME] [DIR]\n"
    "  Checks the HOLVA station in DIR (default: the current directory): its\n"
    "  settings, password file, host files and neighbour list, read as the\n"
    "  user the host runs as (the station directory's owner; run as root to\n"
    "  check as another user). Exit status 0: nothing found, 1: warnings\n"
    "  only, 2: errors.\n"
    "  --finnish    the findings in Finnish\n"
    "  --user NAME  read the station as the user NAME, not as its owner\n";

// Whom the station is read as: the user named, or the directory's owner;
// root gives up its rights for that user before it reads anything, so that
// a file the host cannot read is found as the host finds it.
std::optional<holva::setup::CheckAccount> BecomeHostUser(const std::string& directory,
                                                         const std::string& userName) {
  using holva::setup::CheckAccount;
  const std::optional<holva::platform::Account> current = holva::platform::CurrentAccount();
  if (!current) return CheckAccount{};  // Windows: the user who runs it
  const std::optional<holva::platform::Account> host =
      userName.empty() ? holva::platform::OwnerOf(directory)
                       : holva::platform::AccountNamed(userName);
  if (!host) {
    std::cerr << "holva-check: "
              << (userName.empty() ? "no directory " + directory : "no user " + userName) << "\n";
    return std::nullopt;
  }
  CheckAccount check = holva::setup::ChooseCheckAccount(*current, *host, !userName.empty());
  if (check.become) {
    const std::string failed = holva::platform::BecomeAccount(check.account);
    if (!failed.empty()) {
      std::cerr << "holva-check: cannot check as " << holva::setup::AccountName(check.account)
                << ": " << failed << "\n";
      return std::nullopt;
    }
  }
  return check;
}

std::string FindingLines(const holva::setup::Findings& findings, bool finnish) {
  std::string lines;
  for (const holva::setup::Finding& finding : findings.all()) {
    lines += holva::setup::FormatFinding(finding, finnish) + "\n";
  }
  return lines;
}

// Everything holva-check writes, in the terminal's character set as
// holva-log writes the log (core/terminal_text.h): its Finnish as UTF-8 or
// code page 437 where the terminal has them, "?" where it has not. The
// findings quote the station's files, which the radio may have written
// into: no byte of theirs drives the terminal.
void Show(const std::string& report) {
  std::cout << holva::ForTerminal(report, holva::platform::TerminalCharacterSet());
}

}  // namespace

int main(int argc, char** argv) {
  bool finnish = false;
  std::string directory = ".";
  std::string userName;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::cout << kUsageText;
      return 0;
    }
    if (arg == "--finnish") {
      finnish = true;
    } else if (arg == "--user" && i + 1 < argc && userName.empty()) {
      userName = argv[++i];
    } else if (arg.rfind("--", 0) == 0 || directory != ".") {
      std::cerr << kUsageText;
      return kUsage;
    } else {
      directory = arg;
    }
  }
  const std::optional<holva::setup::CheckAccount> check = BecomeHostUser(directory, userName);
  if (!check) return kUsage;
  const std::string checkedAs =
      holva::platform::CurrentAccount() ? holva::setup::CheckedAsLine(*check, finnish) + "\n" : "";
  if (holva::platform::ChangeDirectory(directory) != 0) {
    if (!check->become) {
      std::cerr << "holva-check: no directory " << directory << "\n";
      return kUsage;
    }
    // The directory is there (root found its owner): the host's user is
    // kept out of it, and so is every run the host would start in it.
    holva::setup::Findings findings;
    holva::setup::AddUnenterableDirectory(*check, directory, findings);
    Show(checkedAs + FindingLines(findings, finnish));
    return findings.ExitStatus();
  }
  holva::setup::StationSummary summary;
  holva::setup::Findings findings = holva::setup::CheckStation(&summary);
  holva::setup::AddUnreachedUser(*check, findings);
  std::string report;
  if (!summary.callsign.empty()) report += holva::setup::FormatSummary(summary, finnish) + "\n";
  report += checkedAs + FindingLines(findings, finnish);
  if (findings.all().empty()) report += finnish ? "kunnossa\n" : "no findings\n";
  Show(report);
  return findings.ExitStatus();
}
