/*
 * Plays one keyboard session as a chain of HOLVA runs within a StationTurn. RunOperator connects,
 * lets Answer reply to the challenge in that run's output, gives the command, answers a second
 * challenge if one comes, and sends X when a run ends with kMenuAgain. From the login on, the
 * status of each run decides the next step, and each run's output joins the transcript. The other
 * RunOperator wraps the session in a round of its own.
 */
#include "drill/exercise/operator.h"

#include <fstream>
#include <sstream>

#include "drill/network/files.h"
#include "drill/network/mail.h"

namespace holva::drill {

namespace {

constexpr int kCallAgain = 1;
constexpr int kMenuAgain = 5;

bool IsChallenge(const ProcessResult& result) {
  return result.status == kCallAgain && result.output.find("HOLVA > ") != std::string::npos;
}

ProcessResult Answer(StationTurn& turn, const char* sequence, const ProcessResult& challenge,
                     int secretLine, bool wrong, OperatorOutcome& outcome) {
  const std::string answer =
      wrong ? "wrong"
            : AnswerToChallenge(challenge.output, PasswordFileLine(turn.directory(), secretLine));
  ProcessResult result = turn.Call({turn.sysop(), sequence, "x", "x", answer},
                                   wrong ? "operator: answers wrongly" : "operator: answers");
  outcome.transcript += result.output;
  return result;
}

}  // namespace

std::string AnswerToChallenge(const std::string& challengeOutput, const std::string& secret) {
  return AnswerToPositions(challengeOutput.substr(challengeOutput.find("HOLVA > ") + 8), secret);
}

std::string AnswerToPositions(const std::string& positions, const std::string& secret) {
  std::istringstream words(positions);
  std::string answer;
  // Stops after five numbers or at the first word that is no number. With the secret "ABCDE", the
  // positions "3 1 9 2 4" give "CA BD": 9 lies past the end and becomes a blank, so the later
  // characters keep their places.
  for (int k = 0, p = 0; k < 5 && words >> p; ++k) {
    answer += p >= 1 && p <= static_cast<int>(secret.size()) ? secret[p - 1] : ' ';
  }
  return answer;
}

std::string PasswordFileLine(const std::filesystem::path& station, int line) {
  const std::vector<std::string> lines = SplitLines(ReadBytes(station / kPasswordFile));
  return line >= 1 && line <= static_cast<int>(lines.size()) ? lines[line - 1] : "";
}

OperatorOutcome RunOperator(StationTurn& turn, const OperatorPlan& plan) {
  OperatorOutcome outcome;
  const std::string& op = turn.sysop();
  const ProcessResult challenge = turn.Call({op, "0"}, "operator: connects");
  outcome.transcript = challenge.output;
  const ProcessResult menu = Answer(turn, "1", challenge, 1, plan.wrongLogin, outcome);
  outcome.lastStatus = menu.status;
  // With any other status the login has failed: loggedIn stays false and no command is given.
  if (menu.status != kCallAgain) return outcome;
  outcome.loggedIn = true;
  std::string what = "operator: command " + plan.word;
  if (!plan.decision.empty()) what += " " + plan.decision;
  ProcessResult result = turn.Call({op, "2", "x", "x", plan.word, plan.decision}, what);
  outcome.transcript += result.output;
  if (IsChallenge(result)) {
    result = Answer(turn, "3", result, 2, plan.wrongConfirmation, outcome);
  }
  // Reached from the command itself or from its confirmation; lastStatus then comes from the X
  // run.
  if (result.status == kMenuAgain) {
    result = turn.Call({op, "2", "x", "x", "X"}, "operator: command X");
    outcome.transcript += result.output;
  }
  outcome.lastStatus = result.status;
  return outcome;
}

OperatorOutcome RunOperator(HostNetwork& network, const std::string& station,
                            const OperatorPlan& plan) {
  OperatorOutcome outcome;
  network.RunRound({{station, [&](StationTurn& turn) { outcome = RunOperator(turn, plan); }}});
  return outcome;
}

}  // namespace holva::drill
