// An operator at a station's keyboard: logs in by answering the challenge
// from the station's password file (or wrongly, on purpose), gives one
// command line, confirms E and H with the second secret, and leaves.
#pragma once

#include <filesystem>
#include <string>

#include "drill/network/host_network.h"

namespace holva::drill {

struct OperatorPlan {
  std::string word;      // the command letter, or a callsign for a decision
  std::string decision;  // "OK", "NIL" or empty
  bool wrongLogin = false;
  bool wrongConfirmation = false;
};

struct OperatorOutcome {
  bool loggedIn = false;
  int lastStatus = 0;
  std::string transcript;  // what the operator saw, code page 437
};

// The operator's session as the station's turn in a round.
OperatorOutcome RunOperator(StationTurn& turn, const OperatorPlan& plan);
// The same as a round of its own.
OperatorOutcome RunOperator(HostNetwork& network, const std::string& station,
                            const OperatorPlan& plan);

// The answer to "HOLVA > p1 p2 p3 p4 p5" from a secret line.
std::string AnswerToChallenge(const std::string& challengeOutput, const std::string& secret);
// The answer to the positions "p1 p2 p3 p4 p5" alone: the secret's
// characters at its first five positions, a blank for one past its end.
std::string AnswerToPositions(const std::string& positions, const std::string& secret);
// Line k (from 1) of the password file in a station's directory as it
// stands, every line counted; empty past its end.
std::string PasswordFileLine(const std::filesystem::path& station, int line);

}  // namespace holva::drill
