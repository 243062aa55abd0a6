// holva-check [--finnish] [--user NAME] [DIR]: reads a station's files
// (HOLVA.SYS, the password file, the host's INIT files and data
// directories) with HOLVA's own readers, as the user the host runs as, and
// reports, after a line that says which station it is, in which mode, at
// which code index and in step with how many neighbours, and a line that
// says whom it read the station as, every finding with its file, line and
// consequence. Exit status 0 clean, 1 warnings only, 2 errors, 64 usage.
// With --report it gives the station's readiness report for the network's
// coordinator instead: printed, or with --to written into the host's
// import file as a message (exit status 0, 2 when there is no report).
#include <iostream>
#include <optional>
#include <string>

#include "core/terminal_text.h"
#include "platform/platform.h"
#include "platform/run_end.h"
#include "setup/check_account.h"
#include "setup/readiness_report.h"
#include "setup/station_check.h"
#include "setup/station_summary.h"
#include "setup/texts.h"

namespace {

constexpr int kUsage = 64;

const char* kUsageText =
    "usage: holva-check [--finnish] [--user NAME] [DIR]\n"
    "       holva-check --report [--to CALLSIGN[@BBS]] [--user NAME] [DIR]\n"
    "  Checks the HOLVA station in DIR (default: the current directory): its\n"
    "  settings, password file, host files and neighbour list, read as the\n"
    "  user the host runs as (the station directory's owner; run as root to\n"
    "  check as another user). Exit status 0: nothing found, 1: warnings\n"
    "  only, 2: errors.\n"
    "  --finnish    the findings in Finnish\n"
    "  --user NAME  read the station as the user NAME, not as its owner\n"
    "  --report     print the station's readiness report for the coordinator: its\n"
    "               mode, code index, password file's fingerprint and neighbours'\n"
    "               positions, no secret\n"
    "  --to CALLSIGN[@BBS]  write the report into the host's import file as a\n"
    "               message to CALLSIGN at the BBS (default: this station's)\n";

struct Arguments {
  bool finnish = false;
  bool report = false;
  std::string directory = ".";
  std::string userName;
  std::string to;
};

// Nothing when the words are no usage of the program.
std::optional<Arguments> ParseArguments(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--finnish") {
      args.finnish = true;
    } else if (arg == "--report") {
      args.report = true;
    } else if (arg == "--user" && i + 1 < argc && args.userName.empty()) {
      args.userName = argv[++i];
    } else if (arg == "--to" && i + 1 < argc && args.to.empty()) {
      args.to = argv[++i];
    } else if (arg.rfind("--", 0) == 0 || args.directory != ".") {
      return std::nullopt;
    } else {
      args.directory = arg;
    }
  }
  if (!args.to.empty() && !args.report) return std::nullopt;
  return args;
}

// The readiness report, printed or sent; its lines quote the station's
// files, which the radio may have written into.
int Report(const Arguments& args) {
  using namespace holva::setup;
  const holva::platform::LocalTime now = holva::platform::Now();
  try {
    std::string text;
    if (args.to.empty()) {
      for (const std::string& line : MakeReadinessReport(now)) text += line + "\n";
    } else {
      const std::string import = SendReadinessReport(*ParseReportAddress(args.to), now);
      text = "the readiness report is in the import file " + import + ", to " + args.to + "\n";
    }
    std::cout << holva::ForTerminal(text, holva::platform::TerminalCharacterSet());
    return 0;
  } catch (const std::runtime_error& error) {
    std::cerr << "holva-check: no report: " << error.what() << "\n";
  } catch (const holva::platform::FatalStop& stop) {
    std::cerr << "holva-check: no report: " << stop.report << "\n";
  } catch (const holva::platform::RunEnded& end) {
    std::cerr << "holva-check: no report: a run of HOLVA would end while loading its files (exit "
                 "status "
              << end.status << ")\n";
  }
  return 2;
}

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
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help") {
      std::cout << kUsageText;
      return 0;
    }
  }
  const std::optional<Arguments> args = ParseArguments(argc, argv);
  if (!args) {
    std::cerr << kUsageText;
    return kUsage;
  }
  if (!args->to.empty() && !holva::setup::ParseReportAddress(args->to)) {
    std::cerr << "holva-check: --to "
              << holva::ForTerminal(args->to, holva::platform::TerminalCharacterSet())
              << ": not CALLSIGN or CALLSIGN@BBS, each 1 to 6 letters and digits\n";
    return kUsage;
  }
  const bool finnish = args->finnish;
  const std::string& directory = args->directory;
  const std::optional<holva::setup::CheckAccount> check = BecomeHostUser(directory, args->userName);
  if (!check) return kUsage;
  const std::string checkedAs =
      holva::platform::CurrentAccount() ? holva::setup::CheckedAsLine(*check, finnish) + "\n" : "";
  if (!holva::platform::ChangeDirectory(directory).ok()) {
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
  if (args->report) return Report(*args);
  holva::setup::StationSummary summary;
  holva::setup::Findings findings = holva::setup::CheckStation(&summary);
  holva::setup::AddUnreachedUser(*check, findings);
  std::string report;
  if (!summary.callsign.empty()) report += holva::setup::FormatSummary(summary, finnish) + "\n";
  report += checkedAs + FindingLines(findings, finnish);
  if (findings.all().empty())
    report += std::string(holva::setup::texts::kNoFindings.In(finnish)) + "\n";
  Show(report);
  return findings.ExitStatus();
}
