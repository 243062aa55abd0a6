// Stations talking to each other by mail: the blocks that holva-sim writes
// into one station's import file become received-message files and server
// calls at the addressed station, as the host BBS carries them.
#include <gtest/gtest.h>

#include "platform/sim_control.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/cp437.h"
#include "drill/exercise/exercise.h"
#include "drill/exercise/operator.h"
#include "drill/network/files.h"
#include "drill/network/host_network.h"
#include "drill/network/mail.h"
#include "temporary_directory.h"

namespace holva::testing {
namespace {

using platform::sim::kRestartStatus;

namespace fs = std::filesystem;
using drill::HostNetwork;
using drill::ReadBytes;

// Each test calls Build, then drives stations with Operator, then reads the files and timeline
// that the run left behind. The helpers below dereference network_, which is null until Build has
// run, so none of them may be called earlier.
class NetworkTest : public ::testing::Test {
 protected:
  void SetUp() override { work_ = MakeTemporaryDirectory("holva-net"); }
  void TearDown() override { fs::remove_all(work_); }

  // The plan is taken by value and moved into the network; a test that passes its own variable
  // keeps a copy from which to read the callsigns.
  HostNetwork& Build(drill::NetworkDescription plan) {
    network_ = std::make_unique<HostNetwork>(std::move(plan), work_, HOLVA_SIM_PATH, 7);
    network_->LayOut();
    return *network_;
  }
  // Mail is carried until no more is waiting before this returns, so checks after it see the
  // settled network: replies to the command's mail, and replies to those, have already landed.
  void Operator(const std::string& station, const std::string& word) {
    drill::OperatorPlan plan;
    plan.word = word;
    drill::RunOperator(*network_, station, plan);
    network_->DeliverUntilQuiet();
  }
  // The columns of `station`'s entry for `neighbour`, read from HOLVA.SYS.
  std::string Entry(const std::string& station, const std::string& neighbour) const {
    for (const std::string& line :
         drill::SplitLines(ReadBytes(network_->DirectoryOf(station) / "HOLVA.SYS"))) {
      // The space after the callsign keeps a longer callsign with the same beginning from
      // matching. A line that starts with "#", such as "#OH9NEW ", does not match either, so a
      // station still waiting for its sysop reads as having no entry.
      if (line.rfind(neighbour + " ", 0) == 0) return line;
    }
    return "";
  }
  // Columns count from 1 and both ends are included: 8 to 21 becomes substr(7, 14). An entry
  // shorter than `from` gives an empty text.
  static std::string Field(const std::string& entry, std::size_t from, std::size_t to) {
    std::string text = entry.size() >= from ? entry.substr(from - 1, to - from + 1) : "";
    // For a field of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  std::string Received(const std::string& s, const std::string& n) const {
    return Field(Entry(s, n), 8, 21);
  }
  // Five two-digit numbers with four spaces between them fill the 14 columns. In "OH3RBB 1 2 3 4 5
  // 11 12 13 14 15" the second group starts at column 23.
  std::string Sent(const std::string& s, const std::string& n) const {
    return Field(Entry(s, n), 23, 36);
  }
  std::string File(const std::string& station, const std::string& name) const {
    return ReadBytes(network_->DirectoryOf(station) / name);
  }
  std::string CodeIndex(const std::string& station) const {
    // The index is the ninth line; at() throws on a shorter file, which fails the test instead of
    // reading past the end.
    return drill::SplitLines(File(station, "SALA.SAN")).at(8);
  }
  // The count runs from the start of the network, not from the last command, so an alarm and its
  // end together give 2.
  int Restarts(const std::string& station) const {
    int count = 0;
    for (const auto& entry : network_->timeline())
      count += entry.station == station && entry.status == kRestartStatus;
    return count;
  }
  void ExpectInStep(const std::string& a, const std::string& b) const {
    // Two missing entries would compare equal below; this check makes sure that there is a
    // challenge to compare.
    EXPECT_FALSE(Sent(a, b).empty()) << a << " gave " << b << " no challenge";
    EXPECT_EQ(Received(b, a), Sent(a, b)) << b << "'s challenge from " << a;
    EXPECT_EQ(Received(a, b), Sent(b, a)) << a << "'s challenge from " << b;
  }

  fs::path work_;
  std::unique_ptr<HostNetwork> network_;
};

TEST_F(NetworkTest, TwoStationsExchangeChallengesThenARegionalAlarmAndItsEnd) {
  drill::NetworkDescription plan = drill::LineNetwork(2);
  HostNetwork& net = Build(plan);
  const std::string a = plan.stations[0].callsign, b = plan.stations[1].callsign;

  Operator(a, "A");
  // One command A is enough for both directions, because the neighbour answers the offer with a
  // challenge of its own.
  ExpectInStep(a, b);
  Operator(b, "A");
  ExpectInStep(a, b);
  EXPECT_EQ(File(a, "HOLVA.MOD"), "HAM\r\n");

  Operator(a, "C");
  EXPECT_EQ(Restarts(a), 1);
  EXPECT_EQ(Restarts(b), 1) << "the neighbour switched on the right answer";
  EXPECT_EQ(File(b, "HOLVA.MOD"), "RAVA\r\n");
  EXPECT_EQ(drill::ActiveMessageDirectory(net.DirectoryOf(b)), "rescue/");
  ExpectInStep(a, b);  // the neighbour sent a new challenge back

  // A copy of the block, so it does not depend on the list of delivered mail, which further
  // deliveries may change.
  const drill::MailBlock alarm =
      *std::find_if(net.delivered().begin(), net.delivered().end(),
                    [](const drill::MailBlock& block) { return drill::MessageType(block) == 'C'; });
  // Taken after the switch, so it already holds the new challenges; the repeated alarm must leave
  // every byte as it is.
  const std::string before = File(b, "HOLVA.SYS");
  net.DeliverAgain(alarm);
  EXPECT_EQ(Restarts(b), 1) << "the second copy is a wrong answer";
  EXPECT_EQ(File(b, "HOLVA.SYS"), before);
  EXPECT_NE(
      File(b, "HOLVA.LOG").find(Cp437("Huom!  C tyypin sanoma väärällä salasanalla ").str() + a),
      std::string::npos);

  Operator(a, "G");
  EXPECT_EQ(File(a, "HOLVA.MOD"), "HAM\r\n");
  EXPECT_EQ(File(b, "HOLVA.MOD"), "HAM\r\n");
  EXPECT_EQ(drill::ActiveMessageDirectory(net.DirectoryOf(b)), "normal/");
  ExpectInStep(a, b);
  EXPECT_TRUE(net.problems().empty());
}

// Command A at every station at once, over links that reorder mail: a
// station gets a neighbour's reply before that neighbour's own earlier
// offer (as two real hosts did), passes the stale offer over, and every
// pair ends in step.
TEST_F(NetworkTest, ReadinessAtOnceEndsInStepOverLinksThatReorderMail) {
  drill::NetworkDescription plan = drill::RingNetwork(3);
  HostNetwork& net = Build(plan);
  net.SetReorder(true);
  std::ostringstream transcript;
  const std::vector<std::string> failures =
      drill::RunExercise(net, drill::LoadExercise("readiness", net.network()), transcript);
  EXPECT_EQ(failures, std::vector<std::string>{});
  const std::string a = plan.stations[0].callsign, b = plan.stations[1].callsign,
                    c = plan.stations[2].callsign;
  // In a ring of three each station neighbours both others, so these three pairs are all the
  // links.
  ExpectInStep(a, b);
  ExpectInStep(b, c);
  ExpectInStep(a, c);
  // Without these two counts the test could pass on a run where nothing was reordered. `late`
  // counts timeline entries, `stale` counts stations whose log has the notice, at most three.
  int late = 0, stale = 0;
  for (const auto& entry : net.timeline()) late += entry.call.find(", late") != std::string::npos;
  for (const std::string& s : {a, b, c}) {
    stale += File(s, "HOLVA.LOG").find("Huom!  Vanhentunut A tyypin sanoma") != std::string::npos;
  }
  EXPECT_GT(late, 0) << "no mail was reordered";
  EXPECT_GT(stale, 0) << "no offer was overtaken by its station's reply";
  EXPECT_TRUE(net.problems().empty());
}

TEST_F(NetworkTest, ARegionalAlarmReachesOnlyTheDirectNeighbours) {
  drill::NetworkDescription plan = drill::LineNetwork(3);
  Build(plan);
  const std::string a = plan.stations[0].callsign, b = plan.stations[1].callsign,
                    c = plan.stations[2].callsign;
  // Command A at all three first, so that both links hold challenges and the last station's HAM
  // below shows that the alarm passed it by.
  for (const std::string& s : {a, b, c}) Operator(s, "A");
  ExpectInStep(a, b);
  ExpectInStep(b, c);
  Operator(a, "C");
  EXPECT_EQ(File(a, "HOLVA.MOD"), "RAVA\r\n");
  EXPECT_EQ(File(b, "HOLVA.MOD"), "RAVA\r\n");
  EXPECT_EQ(File(c, "HOLVA.MOD"), "HAM\r\n");
}

TEST_F(NetworkTest, ACountryWideAlarmFloodsARingOfFourSwitchingEachStationOnce) {
  drill::NetworkDescription plan = drill::RingNetwork(4);
  HostNetwork& net = Build(plan);
  const std::string first = plan.stations[0].callsign;
  for (const drill::StationDescription& s : plan.stations)
    Operator(s.callsign, "A");  // HOLVA.MOD: HAM
  Operator(first, "E");
  for (const drill::StationDescription& s : plan.stations) {
    EXPECT_EQ(Restarts(s.callsign), 1) << s.callsign;
    EXPECT_EQ(File(s.callsign, "HOLVA.MOD"), "RAVA\r\n") << s.callsign;
    EXPECT_EQ(CodeIndex(s.callsign), "2") << s.callsign;
  }
  int dropped = 0;
  for (const auto& entry : net.timeline()) {
    // A server call for the alarm that exits with 0, not kRestartStatus, is a copy that switched
    // nothing.
    dropped += entry.call.rfind("server: country-wide alarm", 0) == 0 && entry.status == 0;
  }
  EXPECT_EQ(dropped, 2) << "the far station gets two copies, its neighbours one back each";

  Operator(first, "H");
  for (const drill::StationDescription& s : plan.stations) {
    EXPECT_EQ(Restarts(s.callsign), 2) << s.callsign;
    EXPECT_EQ(File(s.callsign, "HOLVA.MOD"), "HAM\r\n") << s.callsign;
    // The end of the alarm moves the index on from 2 to 3 at every station, so all of them stay at
    // the same code.
    EXPECT_EQ(CodeIndex(s.callsign), "3") << s.callsign;
  }
  EXPECT_TRUE(net.problems().empty());
}

// A forged offer or reply in a neighbour's name, handed over by another
// host (so without the neighbour's own host's stamp), used to set the
// challenge a station answers at: the next regional alarm over that link
// was refused until both sysops gave command A again. Now the station does
// not take it, tells its sysop, and heals the link with a fresh offer; the
// regional alarm goes through.
TEST_F(NetworkTest, AForgedOfferOrReplyDoesNotBreakTheLink) {
  for (const char* forged :
       {"Securite A 1 1 1 1 1 Securite A", "Securite B 2 2 2 2 2 Securite B"}) {
    drill::NetworkDescription plan = drill::LineNetwork(2);
    HostNetwork& net = Build(plan);
    const std::string a = plan.stations[0].callsign, b = plan.stations[1].callsign;
    Operator(a, "A");
    ExpectInStep(a, b);
    drill::MailBlock forgery{"HOLVA", a, b, b, {forged}, 0, ""};
    net.DeliverAgain(forgery);
    // The link must be in step again before any operator acts: the healing offer and its reply
    // travel within DeliverAgain's delivery.
    ExpectInStep(a, b);
    EXPECT_NE(File(a, drill::kSysopMailbox).find("Asemalta " + b + " tuli "), std::string::npos)
        << forged;
    Operator(b, "C");
    EXPECT_EQ(File(a, "HOLVA.MOD"), "RAVA\r\n") << forged << ": the regional alarm was refused";
    EXPECT_TRUE(net.problems().empty());
    // The second forgery needs an untouched network, but SetUp runs once a test. The old network
    // goes first, then its files, and the empty directory is made again for the next Build.
    network_.reset();
    fs::remove_all(work_);
    fs::create_directories(work_);
  }
}

TEST_F(NetworkTest, AStationThatAnnouncesItselfWaitsForTheSysop) {
  drill::NetworkDescription plan = drill::LineNetwork(1);
  HostNetwork& net = Build(plan);
  const std::string known = plan.stations[0].callsign;
  drill::StationDescription newcomer;
  newcomer.callsign = "OH9NEW";
  // Only the newcomer lists the link; the known station was laid out without neighbours and learns
  // of it from the mail.
  newcomer.neighbours = {known};
  net.AddStation(newcomer);
  Operator("OH9NEW", "A");
  const std::string config = File(known, "HOLVA.SYS");
  EXPECT_NE(config.find("#OH9NEW "), std::string::npos);
  EXPECT_NE(config.find("UUSI ASEMA ! "), std::string::npos);
  EXPECT_NE(
      File(known, drill::kSysopMailbox).find(Cp437("Meillä on uusi RAVA-naapuri, OH9NEW").str()),
      std::string::npos);
  // The sysop's decision needs a second value besides the command word, which Operator cannot
  // pass, so the delivery after it is called here by hand.
  const drill::OperatorPlan decision{"OH9NEW", "OK"};
  drill::RunOperator(net, known, decision);
  net.DeliverUntilQuiet();
  ExpectInStep(known, "OH9NEW");
}

}  // namespace
}  // namespace holva::testing
