// Every file operation of the main scenarios failed in turn, and every one
// made a crash point in turn, once with the process killed and once with
// the power cut: whatever fails, the run ends as its rules say and the
// station keeps its files. HOLVA.SYS, the password file and the station's
// record are each exactly the old or the new version; every mail line that
// waited in the import file or MAIL.$$$ is still in one of them; the event
// log keeps every line of the runs before; the host's settings are never
// lost, the mode file never names a mode the host's files are not in yet,
// the message directory's header is carried over whenever they are, and
// INIT.SRV is missing only in the states listed below. A power cut just
// after the run has ended leaves the station exactly as the run left it:
// what a run has reported done is on the disk; after a fatal stop the log
// keeps the stop's line.
//
// The power cut leaves each file only its synced bytes and each directory
// only its synced names; the kill leaves everything the run wrote. A real
// power cut may leave either, or anything between, so both are tried: only
// the kill shows INIT.SRV missing between the two renames of a switch, which
// the power cut undoes together (their directory is synced once, after
// both), and a kill is also what the host or the system does to a run.
#include <gtest/gtest.h>

#include "platform/sim_control.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "drill/network/files.h"
#include "drill/network/mail.h"
#include "drill/network/process.h"
#include "sample_files.h"
#include "temporary_directory.h"

namespace holva::testing {
namespace {

using platform::sim::kRestartStatus;

namespace fs = std::filesystem;
using drill::ReadBytes;
using drill::WriteBytes;

// The status every crash run must end with: 128 plus signal 9, the shell convention for a process
// ended by SIGKILL, which makes 137.
constexpr int kKilled = 128 + 9;

const std::string kWaitingMail =
    "SP OH2X @ OH2Y < OH2Z\r\nwaiting title\r\nwaiting mail\r\n/EX\r\n";
const std::string kHeldMail = "SP OH2H @ OH2Y < OH2Z\r\nheld title\r\nheld mail\r\n/EX\r\n";
const std::string kEarlierLog = "21.12.2026 23:59  Huom!  an earlier run's line\r\n";
const std::string kNormalSettings = InitFile("normal/", "normal");
const std::string kRescueSettings = InitFile("rescue/", "rescue");

// The states in which INIT.SRV may be missing, and why.
struct MissingInitSrv {
  // Compared whole with what InitFiles returns, so the names need that function's order and single
  // spaces between them.
  const char* files;  // the initialisation files there are, sorted
  const char* reason;
};
const MissingInitSrv kInitSrvMayBeMissing[] = {
    {"INIT.$$$ INIT.RAV",
     "killed between the two renames of a switch (either way): the state the switch names after "
     "its second rename fails; the normal settings lie under INIT.$$$, the rescue ones under "
     "INIT.RAV"},
};
// What a power cut just after a run may bring back of what the run erased,
// and why that loses nothing and does nothing twice.
struct MayComeBack {
  const char* file;
  const char* reason;
};
const MayComeBack kMayComeBack[] = {
    {"recv.msg",
     "the received message file is the host's: an alarm or an all-clear erases it before it "
     "acts, and one that is refused makes nothing else durable in its directory; the host hands "
     "each message to HOLVA once, as it arrives, so one that comes back is read by no one"},
};

struct Scenario {
  std::string name;
  bool rescueMode;                               // the host's files as in rescue mode
  std::function<void(const fs::path&)> prepare;  // after the station is laid out
  std::vector<std::string> words;
};

// A failing case names itself.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

// The host's import file, in the host's directory as on a real station:
// a sync of the station's directory does not make its names durable.
const char* const kImportFile = "mail/mail.in";

std::string StationConfig() {
  std::vector<std::string> lines = SampleSettings();
  lines[1] = kImportFile;
  for (const std::string& neighbour :
       {kNeighbourAaa, kNeighbourBbb, std::string("#OH2NEW 7 61 3 40 12    UUSI ASEMA ! ")}) {
    lines.push_back(neighbour);
  }
  return DosLines(lines);
}

void LayOutStation(const fs::path& dir, bool rescueMode) {
  WriteBytes(dir / "HOLVA.SYS", StationConfig());
  WriteBytes(dir / "SALA.SAN", SamplePasswordFile());
  WriteBytes(dir / "host/INIT.SRV", rescueMode ? kRescueSettings : kNormalSettings);
  WriteBytes(dir / (rescueMode ? "host/INIT.$$$" : "host/INIT.RAV"),
             rescueMode ? kNormalSettings : kRescueSettings);
  WriteBytes(dir / "normal/DIRMES.SYS", DirectoryBytes(400, 'n'));
  WriteBytes(dir / "rescue/DIRMES.SYS", DirectoryBytes(300, 'r'));
  WriteBytes(dir / "HOLVA.MOD", rescueMode ? "RAVA\r\n" : "HAM\r\n");
  WriteBytes(dir / kImportFile, kWaitingMail);
  if (rescueMode) WriteBytes(dir / "MAIL.$$$", kHeldMail);
  WriteBytes(dir / "HOLVA.NRO", "OH2AAA awaiting=1\r\nOH2BBB stamp=2612220951/207\r\n");
  WriteBytes(dir / "HOLVA.LOG", kEarlierLog);
}

// A message of `title` that the host's header says `writer` wrote.
std::function<void(const fs::path&)> ReceivedFrom(const std::string& writer,
                                                  const std::string& title,
                                                  const std::string& line) {
  return [=](const fs::path& dir) {
    WriteBytes(dir / "recv.msg",
               "SP HOLVA < " + writer + "\n" + title + "\n" + line + "\r\n\r\n/EX\r\n");
  };
}

std::function<void(const fs::path&)> Received(const std::string& sender, const std::string& line) {
  return ReceivedFrom(sender, sender, line);
}

// Sets up a command that waits for its confirmation. The 2 and the 1 to 5 after the callsign are
// the same numbers the Confirm scenarios hand to SecretCharacters, so both places must change
// together.
std::function<void(const fs::path&)> Pending(const std::string& letter) {
  return [=](const fs::path& dir) {
    WriteBytes(dir / "HYSHYS.HYS", letter + "\r\n");
    WriteBytes(dir / "ABCDEF.XXX", "OH2OP 2 1 2 3 4 5\r\n");
  };
}

void Nothing(const fs::path&) {}

using Preparation = std::function<void(const fs::path&)>;

// The host has just taken its mail in: there is no import file.
Preparation MailTakenIn(const Preparation& prepare) {
  return [=](const fs::path& dir) {
    prepare(dir);
    fs::remove(dir / kImportFile);
  };
}

// The station's first run: there is no event log yet.
Preparation FirstRun(const Preparation& prepare) {
  return [=](const fs::path& dir) {
    prepare(dir);
    fs::remove(dir / "HOLVA.LOG");
  };
}

// Gives six words even without a decision: the last one is then an empty string, which still
// reaches the program as an argument.
std::vector<std::string> Command(const std::string& word, const std::string& decision = "") {
  return {"OH2OP", "2", "x", "x", word, decision};
}

// The code word of the country scenarios that should succeed. CountryAlarmRefused sends
// CodeWord(2) instead, while CountryAllClearRefused sends this one from the unlisted sender
// OH2ZZZ.
const std::string kCode1 = CodeWord(1);

std::vector<Scenario> Scenarios() {
  const std::string answerA = SecretCharacters(3, {11, 12, 13, 14, 15});
  return {
      {"LoginChallenge", false, Nothing, {"OH2OP", "0"}},
      {"LoginAnswer",
       false,
       [](const fs::path& d) { WriteBytes(d / "ABCDEF.XXX", "OH2OP 1 1 2 3 4 5\r\n"); },
       {"OH2OP", "1", "x", "x", SecretCharacters(1, {1, 2, 3, 4, 5})}},
      {"CommandA", false, Nothing, Command("A")},
      {"CommandB", false, Nothing, Command("B")},
      {"CommandC", false, Nothing, Command("C")},
      {"CommandCMailTakenIn", false, MailTakenIn(Nothing), Command("C")},
      {"CommandD", true, Nothing, Command("D")},
      {"CommandE", false, Nothing, Command("E")},
      {"ConfirmE",
       false,
       Pending("E"),
       {"OH2OP", "3", "x", "x", SecretCharacters(2, {1, 2, 3, 4, 5})}},
      // A wrong answer cancels the pending command for good.
      {"ConfirmWrong", false, Pending("E"), {"OH2OP", "3", "x", "x", "XXXXX"}},
      {"CommandF", true, Nothing, Command("F")},
      // The held mail is renamed back into the missing import file.
      {"CommandFMailTakenIn", true, MailTakenIn(Nothing), Command("F")},
      {"CommandG", true, Nothing, Command("G")},
      {"ConfirmH",
       true,
       Pending("H"),
       {"OH2OP", "3", "x", "x", SecretCharacters(2, {1, 2, 3, 4, 5})}},
      {"AcceptStation", false, Nothing, Command("OH2NEW", "OK")},
      {"RejectStation", false, Nothing, Command("OH2NEW", "NIL")},
      {"OfferKnown", false, Received("OH2AAA", "Securite A 1 2 3 4 5 Securite A"), {"recv.msg"}},
      {"OfferKnownMailTakenIn",
       false,
       MailTakenIn(Received("OH2AAA", "Securite A 1 2 3 4 5 Securite A")),
       {"recv.msg"}},
      {"OfferUnknown", false, Received("OH2ZZZ", "Securite A 1 2 3 4 5 Securite A"), {"recv.msg"}},
      {"ReplyKnown", false, Received("OH2AAA", "Securite B 1 2 3 4 5 Securite B"), {"recv.msg"}},
      // A stamped reply rewrites HOLVA.SYS, then HOLVA.NRO.
      {"ReplyStamped",
       false,
       Received("OH2AAA",
                "R:261222/0959Z @:OH2AAA #:105 [x] $:105_OH2AAA\r\n\r\n"
                "Securite B 1 2 3 4 5 Securite B"),
       {"recv.msg"}},
      {"ReplyUnknown", false, Received("OH2ZZZ", "Securite B 1 2 3 4 5 Securite B"), {"recv.msg"}},
      // Doubts heal the link: a fresh offer rewrites HOLVA.SYS and the
      // import file, with the sysop's notice, and HOLVA.NRO records it.
      {"ReplyDoubted", false, Received("OH2BBB", "Securite B 1 2 3 4 5 Securite B"), {"recv.msg"}},
      {"OfferOfAnotherWriter",
       false,
       ReceivedFrom("OH9EVL", "OH2AAA", "Securite A 1 2 3 4 5 Securite A"),
       {"recv.msg"}},
      {"AlarmRight",
       false,
       Received("OH2AAA", "Securite C " + answerA + " Securite C"),
       {"recv.msg"}},
      {"AlarmWrong", false, Received("OH2AAA", "Securite C XXXXX Securite C"), {"recv.msg"}},
      {"AllClearRight",
       true,
       Received("OH2AAA", "QUM Alue " + answerA + " QUM Alue"),
       {"recv.msg"}},
      {"AllClearRightMailTakenIn",
       true,
       MailTakenIn(Received("OH2AAA", "QUM Alue " + answerA + " QUM Alue")),
       {"recv.msg"}},
      {"AllClearWrong", true, Received("OH2AAA", "QUM Alue XXXXX QUM Alue"), {"recv.msg"}},
      {"CountryAlarm",
       false,
       Received("OH2AAA", "Securite D " + kCode1 + " Securite D"),
       {"recv.msg"}},
      {"CountryAlarmRefused",
       false,
       Received("OH2AAA", "Securite D " + CodeWord(2) + " Securite D"),
       {"recv.msg"}},
      // Nothing of the station but its new event log changes.
      {"CountryAlarmRefusedFirstRun",
       false,
       FirstRun(Received("OH2AAA", "Securite D " + CodeWord(2) + " Securite D")),
       {"recv.msg"}},
      {"CountryAllClear", true, Received("OH2AAA", "QUM Maa " + kCode1 + " QUM Maa"), {"recv.msg"}},
      {"CountryAllClearRefused",
       true,
       Received("OH2ZZZ", "QUM Maa " + kCode1 + " QUM Maa"),
       {"recv.msg"}},
  };
}

// A DOS error that fits a kind of operation.
int ErrorFor(char kind) {
  // Each number returned must also be in IsDosError's list, since the injected error may be the
  // one a fatal stop reports. On an interactive call 2 and 5 come back as exit statuses 202 and
  // 205.
  switch (kind) {
    case 'o':
      return 2;
    case 'r':
      return 100;
    case 'w':
    case 's':
    case 'c':
      return 101;
    default:
      return 5;
  }
}

std::map<std::string, int> MailLines(const fs::path& dir) {
  std::map<std::string, int> lines;
  // The held file takes the case of the import file's name.
  for (const char* file : {kImportFile, "MAIL.$$$", "mail.$$$"}) {
    for (const std::string& line : drill::SplitLines(ReadBytes(dir / file))) ++lines[line];
  }
  return lines;
}

// The fixed list is already in sorted order. With INIT.SRV gone and the other two present the
// result is "INIT.$$$ INIT.RAV", the very text the table of allowed states holds.
std::string InitFiles(const fs::path& dir) {
  std::string names;
  for (const char* name : {"INIT.$$$", "INIT.RAV", "INIT.SRV"}) {
    if (fs::exists(dir / "host" / name)) names += std::string(names.empty() ? "" : " ") + name;
  }
  return names;
}

// The number of the fatal I/O stop that ends the output, or 0.
int FatalStopNumber(const std::string& output) {
  // The last such text counts, and only if the first CR LF after it is the end of the output; a
  // message followed by more lines is no fatal stop. The 14 skips "Runtime error " and atoi stops
  // after the digits, so "Runtime error 101" gives 101.
  const std::size_t start = output.rfind("Runtime error ");
  if (start == std::string::npos || output.find("\r\n", start) != output.size() - 2) return 0;
  return std::atoi(output.c_str() + start + 14);
}

bool IsDosError(int number) {
  // Wider than what ErrorFor injects: 3, 17 and 103 can only come from a later operation that
  // failed because of the injected fault.
  for (int dos : {2, 3, 5, 17, 100, 101, 103}) {
    if (number == dos) return true;
  }
  return false;
}

struct Outcome {
  std::string holvaSys, passwords, stamps, mode, initSrv, normalDirectory, rescueDirectory;
};

Outcome OutcomeIn(const fs::path& dir) {
  return {ReadBytes(dir / "HOLVA.SYS"),        ReadBytes(dir / "SALA.SAN"),
          ReadBytes(dir / "HOLVA.NRO"),        ReadBytes(dir / "HOLVA.MOD"),
          ReadBytes(dir / "host/INIT.SRV"),    ReadBytes(dir / "normal/DIRMES.SYS"),
          ReadBytes(dir / "rescue/DIRMES.SYS")};
}

// Every regular file of the station and its bytes, by its path in it.
std::map<std::string, std::string> FilesIn(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), dir).generic_string()] = ReadBytes(entry.path());
    }
  }
  return files;
}

// The files of `got` that differ from those of `wanted`, or are only in one.
std::string Differences(const std::map<std::string, std::string>& wanted,
                        const std::map<std::string, std::string>& got) {
  std::string differences;
  for (const auto& [path, bytes] : wanted) {
    if (!got.count(path))
      differences += " " + path + " missing;";
    else if (got.at(path) != bytes)
      differences += " " + path + " differs;";
  }
  for (const auto& [path, bytes] : got) {
    if (!wanted.count(path)) differences += " " + path + " added;";
  }
  return differences;
}

class SweepTest : public ::testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override { work_ = MakeTemporaryDirectory("holva-sweep"); }
  void TearDown() override { fs::remove_all(work_); }

  drill::ProcessResult RunIn(const fs::path& dir,
                             std::vector<std::pair<std::string, std::string>> env) {
    env.push_back({"HOLVA_SIM_CLOCK", "2026-12-22 10:00:00"});
    env.push_back({"HOLVA_SIM_SEED", "42"});
    return drill::RunProcess(HOLVA_SIM_PATH, GetParam().words, dir.string(), env);
  }
  fs::path Fresh(const std::string& name) {
    fs::path dir = work_ / name;
    fs::remove_all(dir);
    LayOutStation(dir, GetParam().rescueMode);
    GetParam().prepare(dir);
    return dir;
  }
  void CheckInvariants(const fs::path& dir, const std::string& what) {
    const std::string config = ReadBytes(dir / "HOLVA.SYS");
    EXPECT_TRUE(config == before_.holvaSys || config == after_.holvaSys) << what << ": HOLVA.SYS";
    const std::string passwords = ReadBytes(dir / "SALA.SAN");
    EXPECT_TRUE(passwords == before_.passwords || passwords == after_.passwords)
        << what << ": SALA.SAN";
    const std::string stamps = ReadBytes(dir / "HOLVA.NRO");
    EXPECT_TRUE(stamps == before_.stamps || stamps == after_.stamps) << what << ": HOLVA.NRO";
    EXPECT_EQ(ReadBytes(dir / "HOLVA.LOG").rfind(logBefore_, 0), 0u)
        << what << ": a line of an earlier run lost from HOLVA.LOG";
    // A switch exchanges the host's files first and then writes the mode
    // file: a mode file that names the new mode while the host would still
    // start in the old one would make the next alarm find the station in
    // rescue mode already, and do nothing.
    const std::string mode = ReadBytes(dir / "HOLVA.MOD");
    if (mode != before_.mode && mode == after_.mode) {
      EXPECT_EQ(ReadBytes(dir / "host/INIT.SRV"), after_.initSrv)
          << what << ": HOLVA.MOD names the new mode, INIT.SRV is not in it";
    }
    // The message directory's header is carried over before the host's
    // files are exchanged: a host that starts in the new mode finds it.
    if (after_.initSrv != before_.initSrv && ReadBytes(dir / "host/INIT.SRV") == after_.initSrv) {
      EXPECT_EQ(ReadBytes(dir / "normal/DIRMES.SYS"), after_.normalDirectory)
          << what << ": INIT.SRV is in the new mode, normal/DIRMES.SYS is not";
      EXPECT_EQ(ReadBytes(dir / "rescue/DIRMES.SYS"), after_.rescueDirectory)
          << what << ": INIT.SRV is in the new mode, rescue/DIRMES.SYS is not";
    }
    const std::map<std::string, int> mail = MailLines(dir);
    for (const auto& [line, count] : mailBefore_) {
      EXPECT_GE(mail.count(line) ? mail.at(line) : 0, count)
          << what << ": mail line lost: " << line;
    }
    std::string settings;
    for (const char* name : {"INIT.$$$", "INIT.RAV", "INIT.SRV"})
      settings += ReadBytes(dir / "host" / name);
    EXPECT_NE(settings.find(kNormalSettings), std::string::npos)
        << what << ": normal settings lost";
    EXPECT_NE(settings.find(kRescueSettings), std::string::npos)
        << what << ": rescue settings lost";
    if (!fs::exists(dir / "host/INIT.SRV")) missingInitSrv_.push_back(what + ": " + InitFiles(dir));
  }

  // The run as nothing fails: what it leaves, and its file operations.
  void RunClean() {
    const fs::path clean = Fresh("clean");
    before_ = OutcomeIn(clean);
    mailBefore_ = MailLines(clean);
    logBefore_ = ReadBytes(clean / "HOLVA.LOG");  // none reads as none
    const fs::path report = work_ / "operations";
    cleanRun_ = RunIn(clean, {{"HOLVA_SIM_REPORT_OPS", report.string()}});
    after_ = OutcomeIn(clean);
    cleanFiles_ = FilesIn(clean);
    std::istringstream counted(ReadBytes(report));
    counted >> operations_ >> kinds_;
    CheckInvariants(clean, "the clean run");
  }
  std::string At(int k) const {
    return "operation " + std::to_string(k) + " (" + kinds_[k - 1] + ")";
  }

  void FailEach() {
    for (int k = 1; k <= operations_; ++k) {
      const int error = ErrorFor(kinds_[k - 1]);
      const fs::path dir = Fresh("failed");
      const std::string failure = std::to_string(k) + ":" + std::to_string(error);
      const drill::ProcessResult run = RunIn(dir, {{"HOLVA_SIM_FAIL", failure}});
      const std::string what = At(k) + " failed with " + std::to_string(error);
      // A fatal stop ends with its line and exits with its number: the
      // injected one, or that of an operation the fault made fail in turn.
      const int fatal = FatalStopNumber(run.output);
      if (fatal != 0) {
        // The host reads 2 to 5 of an interactive call as control codes.
        const bool interactive = GetParam().words.size() > 1;
        const bool controlCode = fatal >= 2 && fatal <= 5;
        EXPECT_EQ(run.status, interactive && controlCode ? 200 + fatal : fatal)
            << what << ": " << run.output;
        EXPECT_TRUE(IsDosError(fatal)) << what << ": " << run.output;
        if (fatal != error) ++consequentStops_;
        lastFatalStop_ = failure;
        logAfterFatalStop_ = ReadBytes(dir / "HOLVA.LOG");
      } else {
        EXPECT_TRUE(run.status == 0 || run.status == 1 || run.status == 5 ||
                    run.status == kRestartStatus)
            << what << ": exit status " << run.status << ": " << run.output;
      }
      CheckInvariants(dir, what);
    }
  }

  void KillAtEach() {
    for (int k = 1; k <= operations_; ++k) {
      const fs::path dir = Fresh("crashed");
      const drill::ProcessResult run = RunIn(dir, {{"HOLVA_SIM_CRASH", std::to_string(k)}});
      const std::string what = "crash at " + At(k);
      EXPECT_EQ(run.status, kKilled) << what << ": " << run.output << run.errors;
      CheckInvariants(dir, what);
    }
  }

  void CutPowerAtEach() {
    for (int k = 1; k <= operations_; ++k) {
      const fs::path dir = Fresh("cut");
      const drill::ProcessResult run = RunIn(dir, {{"HOLVA_SIM_POWER_CUT", std::to_string(k)}});
      ++powerCuts_;
      const std::string what = "power cut at " + At(k);
      EXPECT_EQ(run.status, kKilled) << what << ": " << run.output << run.errors;
      CheckInvariants(dir, what);
    }
  }

  // What the run reported done is on the disk: the station is exactly as
  // the clean run left it, but for what may come back.
  void CutPowerAfterTheRun() {
    const fs::path dir = Fresh("cut");
    const drill::ProcessResult run = RunIn(dir, {{"HOLVA_SIM_POWER_CUT", kAfterTheRun}});
    ++powerCuts_;
    const std::string what = "power cut after the run";
    EXPECT_EQ(run.status, cleanRun_.status) << what << ": " << run.output << run.errors;
    EXPECT_EQ(run.output, cleanRun_.output) << what;
    CheckInvariants(dir, what);
    std::map<std::string, std::string> left = FilesIn(dir);
    for (const MayComeBack& back : kMayComeBack) {
      if (!cleanFiles_.count(back.file)) left.erase(back.file);
    }
    EXPECT_EQ(Differences(cleanFiles_, left), "") << what;
  }

  // The event log of a run that ended in a fatal stop, with the stop's own
  // line for the sysop, is on the disk when the run has ended.
  void CutPowerAfterAFatalStop() {
    if (lastFatalStop_.empty()) return;
    const fs::path dir = Fresh("cut");
    RunIn(dir, {{"HOLVA_SIM_FAIL", lastFatalStop_}, {"HOLVA_SIM_POWER_CUT", kAfterTheRun}});
    ++powerCuts_;
    const std::string what = "power cut after the fatal stop of failure " + lastFatalStop_;
    CheckInvariants(dir, what);
    EXPECT_EQ(ReadBytes(dir / "HOLVA.LOG"), logAfterFatalStop_) << what;
  }

  // Beyond the operations of any run of the scenarios.
  static constexpr const char* kAfterTheRun = "1000000";

  fs::path work_;
  int operations_ = 0;
  std::string kinds_;  // a letter an operation
  drill::ProcessResult cleanRun_;
  std::map<std::string, std::string> cleanFiles_;
  std::string lastFatalStop_;  // the last failure that ended in a fatal stop, "K:N"
  std::string logAfterFatalStop_;
  Outcome before_, after_;
  std::map<std::string, int> mailBefore_;
  std::string logBefore_;
  std::vector<std::string> missingInitSrv_;
  int consequentStops_ = 0;
  int powerCuts_ = 0;
};

TEST_P(SweepTest, EveryFailureAndEveryCrashLeavesTheStationWhole) {
  RunClean();
  ASSERT_GT(operations_, 0);
  ASSERT_EQ(kinds_.size(), static_cast<std::size_t>(operations_));
  FailEach();
  KillAtEach();
  CutPowerAtEach();
  CutPowerAfterTheRun();
  CutPowerAfterAFatalStop();
  for (const std::string& state : missingInitSrv_) {
    bool listed = false;
    for (const MissingInitSrv& allowed : kInitSrvMayBeMissing) {
      listed |= state.find("crash") == 0 && state.substr(state.find(": ") + 2) == allowed.files;
    }
    EXPECT_TRUE(listed) << "INIT.SRV missing in a state no rule names: " << state;
  }
  std::cout << GetParam().name << ": " << operations_ << " file operations, " << operations_
            << " failures, " << operations_ << " kills and " << powerCuts_ << " power cuts tried; "
            << consequentStops_ << " fatal stops on a later operation; " << missingInitSrv_.size()
            << " runs ended with INIT.SRV missing\n";
}

// The scenario's name becomes part of the test's name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(MainScenarios, SweepTest, ::testing::ValuesIn(Scenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace holva::testing
