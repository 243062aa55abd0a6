// Mail that the hosts hand on out of order. Two stations that give command
// A at about the same time each send an offer and, to the other's offer, a
// reply; a real host can hand the reply over before the offer that its
// station sent first. The station keeps the positions of the message its
// neighbour sent last, told by the routing line of the neighbour's own
// host, so the pair stays in step.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/cp437.h"
#include "drill/network/mail.h"
#include "sample_files.h"
#include "sim_station.h"

namespace holva::testing {
namespace {

const std::string kEntry = "OH3RBB 1 2 3 4 5      11 12 13 14 15";

// A received file as the host hands it to a server: the header and title,
// the hosts' routing lines, the host's own From and To lines, the body.
std::string Received(const std::string& keywordLine, const std::vector<std::string>& routing) {
  std::string file = "SP HOLVA < OH3RBB\nOH3RBB\n";
  for (const std::string& line : routing) file += line + "\r\n";
  return file + "\r\nFrom: OH3RBB@OH3RBB.FIN.EU\r\nTo  : HOLVA@OH2RAA\r\n\r\n" + keywordLine +
         "\r\n\n/EX\n";
}

std::string FromOwnHost(const std::string& when, int number) {
  return "R:" + when + "Z @:OH3RBB.FIN.EU #:" + std::to_string(number) +
         " [Helsinki] $:" + std::to_string(number) + "_OH3RBB";
}

const std::string kOffer = "Securite A 21 22 23 24 25 Securite A";
const std::string kReply = "Securite B 6 7 8 9 10 Securite B";

struct Step {
  std::string keywordLine;  // empty: the operator gives command A
  std::vector<std::string> routing;
};

struct Order {
  std::string name;
  std::vector<Step> steps;
  std::string received;  // the entry's received positions at the end
  int sent;              // the messages the last one made this station send
  std::string logged;    // the log's last line after a message not taken, or empty
};

void PrintTo(const Order& order, std::ostream* out) { *out << order.name; }

class MailOrderTest : public SimStationTest, public ::testing::WithParamInterface<Order> {
 protected:
  void SetUp() override {
    SimStationTest::SetUp();
    WriteStation({kEntry});
    WriteFile("HOLVA.MOD", "HAM\r\n");
  }
  void Take(const Step& step) {
    if (step.keywordLine.empty()) {
      LogIn();
      ASSERT_EQ(Command("A").status, 0);
      return;
    }
    WriteFile("recv.msg", Received(step.keywordLine, step.routing));
    // A day after the hosts' stamps, so that none of them is ahead.
    const drill::ProcessResult run =
        HolvaWith({Path("recv.msg")}, {{"HOLVA_SIM_CLOCK", "2026-12-26 12:00:00"}});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
  }
  std::string Entry() const {
    for (const std::string& line : drill::SplitLines(ReadFile("HOLVA.SYS"))) {
      if (line.rfind("OH3RBB ", 0) == 0) return line;
    }
    return "";
  }
};

TEST_P(MailOrderTest, TheNeighboursLastMessageStands) {
  const Order& order = GetParam();
  Take({"", {}});  // this station's command A: the neighbour's reply is awaited
  for (std::size_t i = 0; i + 1 < order.steps.size(); ++i) Take(order.steps[i]);
  const std::string entryBefore = Entry();
  std::remove(Path("MAIL.IN").c_str());
  Take(order.steps.back());
  std::string received = Entry().substr(7, 14);
  received.erase(received.find_last_not_of(' ') + 1);
  EXPECT_EQ(received, order.received) << Entry();
  const std::vector<drill::MailBlock> sent = drill::ParseImportFile(ReadFile("MAIL.IN"));
  EXPECT_EQ(static_cast<int>(sent.size()), order.sent);
  const std::vector<std::string> log = LogTexts();
  if (order.logged.empty()) {
    // Nothing was refused or doubted: the only notice is command A's own.
    for (const std::string& line : log) {
      EXPECT_TRUE(line.rfind("Huom!  ", 0) != 0 || line == "Huom!  HOLVA alustettu") << line;
    }
    return;
  }
  EXPECT_EQ(Entry().substr(0, 22), entryBefore.substr(0, 22)) << "the offer was not taken";
  EXPECT_NE(std::find(log.begin(), log.end(), order.logged), log.end())
      << ::testing::PrintToString(log);
}

const Order kOrders[] = {
    {"an offer that its station sent before the reply that came first",
     {{kReply, {FromOwnHost("261225/0608", 104)}}, {kOffer, {FromOwnHost("261225/0607", 102)}}},
     "6 7 8 9 10",
     0,
     "Huom!  Vanhentunut A tyypin sanoma OH3RBB:lta (viesti 102 261225/0607, jo saatu 104 "
     "261225/0608), mit\x84\x84n ei muutettu."},
    {"a reply overtaken by a later offer",
     {{kOffer, {FromOwnHost("261225/0609", 105)}}, {kReply, {FromOwnHost("261225/0609", 104)}}},
     "21 22 23 24 25",
     0,
     "Huom!  Vanhentunut B tyypin sanoma OH3RBB:lta (viesti 104 261225/0609, jo saatu 105 "
     "261225/0609), mit\x84\x84n ei muutettu."},
    {"the same messages in the order they were sent",
     {{kOffer, {FromOwnHost("261225/0607", 102)}}, {kReply, {FromOwnHost("261225/0608", 104)}}},
     "6 7 8 9 10",
     0,
     ""},
    {"a host whose numbers started again, on a later day",
     {{kReply, {FromOwnHost("261225/0608", 104)}}, {kOffer, {FromOwnHost("261226/0900", 7)}}},
     "21 22 23 24 25",
     1,
     ""},
    {"a host whose clock went back",
     {{kReply, {FromOwnHost("261225/0608", 104)}}, {kOffer, {FromOwnHost("261225/0500", 105)}}},
     "21 22 23 24 25",
     1,
     ""},
    // Once the neighbour's host stamped its messages, one without that
    // stamp came from another host: it is not taken, and a fresh offer of
    // this station's own (with a notice to the sysop) heals the link.
    {"an offer without a routing line",
     {{kReply, {FromOwnHost("261225/0608", 104)}}, {kOffer, {}}},
     "6 7 8 9 10",
     2,
     Cp437("Huom!  A tyypin sanoma OH3RBB:lta ilman sen BBS:n reittiriviä, ei otettu käyttöön; "
           "uusi haaste lähetetty, sysopille ilmoitettu.")
         .str()},
    // Only the first host's line tells the order: one of a host on the way
    // is passed over, and so is a first line of another station's host.
    {"the sender's host below a host on the way",
     {{kReply, {FromOwnHost("261225/0608", 104)}},
      {kOffer,
       {"R:261225/0610Z @:OH4RDD.FIN.EU #:900 [Tampere]", FromOwnHost("261225/0607", 102)}}},
     "6 7 8 9 10",
     0,
     "Huom!  Vanhentunut A tyypin sanoma OH3RBB:lta (viesti 102 261225/0607, jo saatu 104 "
     "261225/0608), mit\x84\x84n ei muutettu."},
    {"a first routing line of another station's host",
     {{kReply, {FromOwnHost("261225/0608", 104)}},
      {kOffer, {"R:261225/0607Z @:OH4RDD.FIN.EU #:102 [Tampere]"}}},
     "6 7 8 9 10",
     2,
     Cp437("Huom!  A tyypin sanoma OH3RBB:lta ilman sen BBS:n reittiriviä, ei otettu käyttöön; "
           "uusi haaste lähetetty, sysopille ilmoitettu.")
         .str()},
    // A routing line in the body is the sender's text, which anyone can
    // write: only the lines right after the title are the hosts'.
    {"a routing line written into the body",
     {{kReply, {FromOwnHost("261225/0608", 104)}},
      {kOffer, {"", "R:991231/2359Z @:OH3RBB.FIN.EU #:999999 [forged]"}}},
     "6 7 8 9 10",
     2,
     Cp437("Huom!  A tyypin sanoma OH3RBB:lta ilman sen BBS:n reittiriviä, ei otettu käyttöön; "
           "uusi haaste lähetetty, sysopille ilmoitettu.")
         .str()},
    {"the older form of the routing line",
     {{kReply, {"R:261225/0608Z 104@OH3RBB.FIN.EU [Helsinki]"}},
      {kOffer, {"R:261225/0607z 102@OH3RBB.FIN.EU [Helsinki]"}}},
     "6 7 8 9 10",
     0,
     "Huom!  Vanhentunut A tyypin sanoma OH3RBB:lta (viesti 102 261225/0607, jo saatu 104 "
     "261225/0608), mit\x84\x84n ei muutettu."},
    // Command A forgets the stamps it offers to: that is the sysop's way
    // back from a stamp that a forger dated ahead. An offer sent before the
    // last reply taken is then taken and answered.
    {"an older offer after this station's command A",
     {{kReply, {FromOwnHost("261225/0608", 104)}},
      {"", {}},
      {kOffer, {FromOwnHost("261225/0607", 102)}}},
     "21 22 23 24 25",
     1,
     ""},
};

INSTANTIATE_TEST_SUITE_P(Orders, MailOrderTest, ::testing::ValuesIn(kOrders));

}  // namespace
}  // namespace holva::testing
