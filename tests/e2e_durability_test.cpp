// Durability at one sync per file: the calls that write make each file they
// change durable once (the blocks of a broadcast together, the event log at
// the end of the run), and a call that changes nothing in HOLVA.SYS leaves
// it alone. Counted from the file operations that holva-sim lists.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/cp437.h"
#include "drill/network/files.h"
#include "drill/network/mail.h"
#include "platform/sim_control.h"
#include "sample_files.h"
#include "sim_station.h"
#include "target_system.h"

namespace holva::testing {
namespace {

using platform::sim::kRestartStatus;

struct Operation {
  char kind;
  std::string path;
};

// Thirteen neighbours, as on a well-connected station.
std::vector<std::string> ThirteenNeighbours() {
  std::vector<std::string> lines;
  for (char c = 'A'; c < 'A' + 13; ++c) {
    lines.push_back(std::string("OH2A") + c + c + " 1 2 3 4 5      11 12 13 14 15");
  }
  return lines;
}

std::string Received(const std::string& sender, const std::string& body) {
  return "SP HOLVA @ OH2RAV < " + sender + "\n" + sender + "\n" + body + "\r\n/EX\r\n";
}

struct WritingCall {
  std::string name;
  std::string mode;  // HOLVA.MOD before the call
  std::vector<std::string> words;
  std::string received;  // recv.msg, for a server call
  int status;
  int messages;                        // blocks the call adds to the import file
  std::vector<std::string> synced;     // the files it must make durable
  std::vector<std::string> untouched;  // files it must not write (nor a copy of)
};

void PrintTo(const WritingCall& call, std::ostream* out) { *out << call.name; }

class DurabilityTest : public SimStationTest {
 protected:
  void LayOut(const std::string& mode) {
    WriteStation(ThirteenNeighbours());
    WriteFile("HOLVA.MOD", mode + "\r\n");
    if (mode == "HAM") return;
    // In rescue mode the host's files are exchanged and the mail is held.
    WriteFile("host/INIT.SRV", InitFile("rescue/", "rescue"));
    WriteFile("host/INIT.$$$", InitFile("normal/", "normal"));
    std::filesystem::remove(Path("host/INIT.RAV"));
    WriteFile("MAIL.$$$", "SP OH2H @ OH2Y < OH2Z\r\nheld\r\nheld mail\r\n/EX\r\n");
  }
  drill::ProcessResult Listed(const std::vector<std::string>& words,
                              std::vector<Operation>& operations) {
    const std::string report = directory_ + ".ops";
    drill::ProcessResult run = HolvaWith(words, {{"HOLVA_SIM_REPORT_OPS", report}});
    std::istringstream listed(drill::ReadBytes(report));
    std::filesystem::remove(report);
    std::string line;
    std::getline(listed, line);  // the count, the letters and the bytes
    while (std::getline(listed, line)) operations.push_back({line[0], line.substr(2)});
    return run;
  }
  static std::map<std::string, int> SyncsPerFile(const std::vector<Operation>& operations) {
    std::map<std::string, int> syncs;
    for (const Operation& operation : operations) {
      if (operation.kind == 's') ++syncs[operation.path];
    }
    return syncs;
  }
};

class WritingCallTest : public DurabilityTest, public ::testing::WithParamInterface<WritingCall> {};

TEST_P(WritingCallTest, SyncsEachFileItChangesOnce) {
  const WritingCall& call = GetParam();
  LayOut(call.mode);
  if (!call.received.empty()) WriteFile("recv.msg", call.received);
  if (call.words[0] == "OH2OP") LogIn();
  std::vector<Operation> operations;
  const drill::ProcessResult run = Listed(call.words, operations);
  EXPECT_EQ(run.status, call.status) << run.output;
  EXPECT_EQ(drill::ParseImportFile(ReadFile("MAIL.IN")).size(),
            static_cast<std::size_t>(call.messages));
  const std::map<std::string, int> syncs = SyncsPerFile(operations);
  for (const auto& [path, count] : syncs) EXPECT_EQ(count, 1) << path;
  for (const std::string& file : call.synced)
    EXPECT_EQ(syncs.count(file), 1u) << file << " " << ::testing::PrintToString(syncs);
  ASSERT_FALSE(operations.empty());
  // The log's lines are made durable last, after what they tell of.
  std::string lastSynced;
  for (const Operation& operation : operations) {
    if (operation.kind == 's') lastSynced = operation.path;
  }
  EXPECT_EQ(lastSynced, "HOLVA.LOG");
  for (const std::string& file : call.untouched) {
    for (const Operation& operation : operations) {
      const bool writes = std::string("wseRM").find(operation.kind) != std::string::npos;
      EXPECT_FALSE(writes && operation.path.starts_with(file))
          << operation.kind << " " << operation.path;
    }
  }
}

const std::string kAlarm = "Securite D " + CodeWord(1) + " Securite D";
const std::string kAllClear = "QUM Maa " + CodeWord(1) + " QUM Maa";

INSTANTIATE_TEST_SUITE_P(
    ThirteenNeighbours, WritingCallTest,
    ::testing::Values(WritingCall{"CommandC",
                                  "HAM",
                                  {"OH2OP", "2", "x", "x", "C"},
                                  "",
                                  kRestartStatus,
                                  13,
                                  {"MAIL.IN", "HOLVA.LOG"},
                                  {}},
                      // The mode file says HAM already: it is left as it is.
                      WritingCall{"CommandA",
                                  "HAM",
                                  {"OH2OP", "2", "x", "x", "A"},
                                  "",
                                  0,
                                  13,
                                  {"MAIL.IN", "HOLVA.LOG"},
                                  {"HOLVA.MOD"}},
                      WritingCall{"ReceivedCountryAlarm",
                                  "HAM",
                                  {"recv.msg"},
                                  Received("OH2AAA", kAlarm),
                                  kRestartStatus,
                                  12,
                                  {"MAIL.IN", "HOLVA.LOG"},
                                  {}},
                      // A reply, and a stranger's offer told to the sysop:
                      // each the one message of its run.
                      WritingCall{"ReceivedOffer",
                                  "HAM",
                                  {"recv.msg"},
                                  Received("OH2AAA", "Securite A 1 2 3 4 5 Securite A"),
                                  0,
                                  1,
                                  {"MAIL.IN", "NEWFILE.$$$", "HOLVA.LOG"},
                                  {}},
                      WritingCall{"ReceivedOfferFromAStranger",
                                  "HAM",
                                  {"recv.msg"},
                                  Received("OH9NEW", "Securite A 1 2 3 4 5 Securite A"),
                                  0,
                                  1,
                                  {"MAIL.IN", "NEWFILE.$$$", "HOLVA.LOG"},
                                  {}},
                      WritingCall{"ReceivedCountryAllClearWithHeldMail",
                                  "RAVA",
                                  {"recv.msg"},
                                  Received("OH2AAA", kAllClear),
                                  kRestartStatus,
                                  13,
                                  {"MAIL.IN", "HOLVA.LOG"},
                                  {}}),
    [](const auto& info) { return info.param.name; });

// A reply nothing asked for is answered with the sysop's notice and a fresh
// offer, both of which must be on the disk before the entry that records
// the offer replaces HOLVA.SYS: after a crash between the two the entry
// would hold a challenge never sent. The station's record of the notice
// and of the reply awaited is one replacement of HOLVA.NRO, the last.
TEST_F(DurabilityTest, ADoubtsOfferIsOnTheDiskBeforeTheEntryThatRecordsIt) {
  LayOut("HAM");
  WriteFile("HOLVA.NRO", "OH2AAA\r\n");  // nothing awaited from OH2AAA
  WriteFile("recv.msg", Received("OH2AAA", "Securite B 1 2 3 4 5 Securite B"));
  std::vector<Operation> operations;
  ASSERT_EQ(Listed({"recv.msg"}, operations).status, 0);
  const auto at = [&](char kind, const std::string& path) {
    return std::find_if(operations.begin(), operations.end(), [&](const Operation& operation) {
      return operation.kind == kind && operation.path == path;
    });
  };
  const auto replaced = at('M', "HOLVA.SYS");
  ASSERT_NE(replaced, operations.end());
  const auto count = [&](char kind, const std::string& path) {
    return std::count_if(operations.begin(), operations.end(), [&](const Operation& operation) {
      return operation.kind == kind && operation.path == path;
    });
  };
  EXPECT_EQ(std::count_if(operations.begin(), replaced,
                          [](const Operation& o) { return o.kind == 's' && o.path == "MAIL.IN"; }),
            2);
  EXPECT_EQ(count('M', "HOLVA.NRO"), 1);
  EXPECT_LT(replaced, at('M', "HOLVA.NRO"));
  EXPECT_EQ(drill::ParseImportFile(ReadFile("MAIL.IN")).size(), 2u);  // the notice, the offer
}

// A wrong answer changes nothing in HOLVA.SYS, so no copy of it is made,
// synced and deleted: the log and the station's record (its count of wrong
// answers) are the only files the call writes (and the received message is
// erased, as after every server call).
TEST_F(DurabilityTest, AWrongAnswerLeavesHOLVASYSAlone) {
  for (const char* body : {"Securite C WRONG Securite C", "QUM Alue WRONG QUM Alue"}) {
    LayOut(std::string(body).starts_with("QUM") ? "RAVA" : "HAM");
    const std::string config = ReadFile("HOLVA.SYS");
    WriteFile("recv.msg", Received("OH2AAA", body));
    std::vector<Operation> operations;
    EXPECT_EQ(Listed({"recv.msg"}, operations).status, 0);
    EXPECT_EQ(ReadFile("HOLVA.SYS"), config) << body;
    for (const Operation& operation : operations) {
      const bool changes = std::string("wseRMx").find(operation.kind) != std::string::npos;
      const bool allowed = operation.path == "HOLVA.LOG" || operation.path == "NUMEROT.$$$" ||
                           operation.path == "HOLVA.NRO" ||
                           (operation.kind == 'e' && operation.path == "recv.msg");
      EXPECT_TRUE(!changes || allowed) << body << ": " << operation.kind << " " << operation.path;
      EXPECT_NE(operation.path, "HUUHAA.HUU") << body << ": the temporary copy was made";
    }
    EXPECT_EQ(SyncsPerFile(operations),
              (std::map<std::string, int>{{"HOLVA.LOG", 1}, {"NUMEROT.$$$", 1}}))
        << body;
    EXPECT_NE(ReadFile("HOLVA.LOG").find(Cp437("väärällä salasanalla OH2AAA").str()),
              std::string::npos)
        << body;
  }
}

// What strace saw of the calls it was told to watch: how many syncs, and
// the renames that took the place of a file laid out before the run, each
// with whether the file was erased just before.
struct SystemCalls {
  int syncs = 0;
  std::vector<std::pair<std::string, bool>> replacements;  // target, erased first
};

SystemCalls ReadTrace(const std::string& trace, const std::set<std::string>& laidOut) {
  SystemCalls calls;
  std::istringstream lines(trace);
  std::string previous;
  for (std::string line; std::getline(lines, line); previous = line) {
    if (line.find("sync") != std::string::npos) ++calls.syncs;
    const std::size_t rename = line.find(" rename(\"");
    if (rename == std::string::npos) continue;
    const std::size_t to = line.find(", \"", rename) + 3;
    const std::string target = line.substr(to, line.find('"', to) - to);
    if (!laidOut.contains(target)) continue;
    const bool erased = previous.find(" unlink(\"" + target + "\")") != std::string::npos &&
                        previous.ends_with("= 0");
    calls.replacements.emplace_back(target, erased);
  }
  return calls;
}

// The drill's stations run with HOLVA_SIM_NO_SYNC: every sync is still
// listed (so the sweeps and the counts above stay true of them) and the
// files come out the same, but the system is asked for none. strace tells
// what the process asked of the system. Nor does a rename replace a file
// there: ext4 writes out at once a file renamed over another (the wait a
// drill without syncs does without), so the old file is erased first.
TEST_F(DurabilityTest, WithoutSyncsTheSameOperationsAreListedAndNoneReachesTheSystem) {
  HOLVA_LINUX_ONLY("strace watches a Linux process");
  struct Outcome {
    std::string listed, config, mail, log;
    SystemCalls calls;
  };
  const auto run = [&](bool noSync) {
    LayOut("HAM");
    LogIn();
    std::set<std::string> laidOut;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory_)) {
      laidOut.insert(std::filesystem::relative(entry.path(), directory_).generic_string());
    }
    const std::string trace = directory_ + ".trace";
    const std::string report = directory_ + ".ops";
    std::vector<std::pair<std::string, std::string>> settings = {
        {"HOLVA_SIM_CLOCK", "2026-12-22 10:00:00"},
        {"HOLVA_SIM_SEED", "7"},
        {"HOLVA_SIM_REPORT_OPS", report},
        {"ASAN_OPTIONS", "detect_leaks=0"}};  // LeakSanitizer cannot run under a tracer
    if (noSync) settings.push_back({"HOLVA_SIM_NO_SYNC", "1"});
    const drill::ProcessResult result =
        drill::RunProcess("/usr/bin/strace",
                          {"-f", "-qq", "-e", "trace=fsync,fdatasync,sync,syncfs,rename,unlink",
                           "-o", trace, HOLVA_SIM_PATH, "OH2OP", "2", "x", "x", "C"},
                          directory_, settings);
    EXPECT_EQ(result.status, kRestartStatus) << result.output;
    Outcome outcome{drill::ReadBytes(report), ReadFile("HOLVA.SYS"), ReadFile("MAIL.IN"),
                    ReadFile("HOLVA.LOG"), ReadTrace(drill::ReadBytes(trace), laidOut)};
    std::filesystem::remove(trace);
    std::filesystem::remove(report);
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
    return outcome;
  };
  const Outcome synced = run(false);
  const Outcome unsynced = run(true);
  EXPECT_GT(synced.calls.syncs, 3);
  EXPECT_EQ(unsynced.calls.syncs, 0);
  EXPECT_NE(synced.listed.find('s'), std::string::npos);
  EXPECT_EQ(unsynced.listed, synced.listed);
  EXPECT_EQ(unsynced.config, synced.config);
  EXPECT_EQ(unsynced.mail, synced.mail);
  EXPECT_EQ(unsynced.log, synced.log);
  // Command C puts the new HOLVA.MOD in the old one's place.
  using Replacements = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(synced.calls.replacements, (Replacements{{"HOLVA.MOD", false}}));
  EXPECT_EQ(unsynced.calls.replacements, (Replacements{{"HOLVA.MOD", true}}));
}

// A setting of holva-sim that does not read stops it before the run, with
// the status of a wrong word and the setting named: a sweep or a drill with
// a mistyped setting must not pass for one that ran.
TEST_F(DurabilityTest, ABadSimulatorSettingStopsBeforeTheRun) {
  WriteStation({});
  const std::pair<std::string, std::string> settings[] = {
      {"HOLVA_SIM_CRASH", "0"},
      {"HOLVA_SIM_POWER_CUT", "x"},
      {"HOLVA_SIM_FAIL", "3"},
      {"HOLVA_SIM_SEED", "12a"},
      {"HOLVA_SIM_DISK_FREE", "-1"},
      {"HOLVA_SIM_STATION_WAIT", ""},
      {"HOLVA_SIM_CLOCK", "2026-13-01 10:00:00"},
      {"HOLVA_SIM_POWER_CUT", "0"},
  };
  for (const auto& [name, value] : settings) {
    const drill::ProcessResult run = HolvaWith({"OH2OP", "0"}, {{name, value}});
    EXPECT_EQ(run.status, 64) << name;
    EXPECT_EQ(run.output, "") << name;
    EXPECT_EQ(run.errors, ToolText("holva-sim: " + name + " has a bad value: '" + value + "'\n"));
  }
  EXPECT_FALSE(Exists("HOLVA.LOG"));
  // The least of each is good.
  const std::pair<std::string, std::string> least[] = {
      {"HOLVA_SIM_STATION_WAIT", "0"}, {"HOLVA_SIM_DISK_FREE", "0"}, {"HOLVA_SIM_SEED", "0"},
      {"HOLVA_SIM_CRASH", "1"},        {"HOLVA_SIM_POWER_CUT", "1"},
  };
  for (const auto& [name, value] : least) {
    const drill::ProcessResult run = HolvaWith({"OH2OP", "0"}, {{name, value}});
    EXPECT_NE(run.status, 64) << name;
    EXPECT_EQ(run.errors.find("has a bad value"), std::string::npos) << name << ": " << run.errors;
  }
}

// The power goes, or the process is killed, at the asked operation: the run
// ends there as killed, and the host gets nothing of it. A killed run's
// status is 128 + 9 on both systems: on Linux the signal's, on Windows the
// exit status that the simulated platform ends the process with.
TEST_F(DurabilityTest, APowerCutEndsTheRunAtItsOperation) {
  WriteStation({});
  const std::string config = ReadFile("HOLVA.SYS");
  for (const char* setting : {"HOLVA_SIM_POWER_CUT", "HOLVA_SIM_CRASH"}) {
    const drill::ProcessResult run = HolvaWith({"OH2OP", "0"}, {{setting, "1"}});
    EXPECT_EQ(run.status, 128 + 9) << setting << ": " << run.errors;
    EXPECT_EQ(run.signal, kWindowsPrograms ? 0 : SIGKILL) << setting;
    EXPECT_EQ(run.output, "") << setting;
    EXPECT_EQ(ReadFile("HOLVA.SYS"), config) << setting;
    EXPECT_FALSE(Exists("HOLVA.LOG")) << setting;
  }
}

}  // namespace
}  // namespace holva::testing
