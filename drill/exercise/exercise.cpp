/*
 * Turns exercise text into steps and plays them against a network. LoadExercise finds the text,
 * built in or in a file, ParseExercise splits it into words with line numbers, and RunExercise
 * plays the steps in order through RunStep, which chooses by the first word. An expectation
 * returns its failure as text, empty when it holds; a step that cannot run throws, and RunExercise
 * turns that into a failure too and goes on. Steps that act end by carrying the mail until none
 * moves, so the next expectation sees a settled network.
 */
#include "drill/exercise/exercise.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "drill/analysis/inspect.h"
#include "drill/exercise/operator.h"

namespace holva::drill {

namespace {

using Words = std::vector<std::string>;

// Gives a prefix such as "sample:4: ", where 4 is the step's line in the exercise text.
std::string Where(const Exercise& exercise, const Step& step) {
  return exercise.name + ":" + std::to_string(step.line) + ": ";
}

// "*" and "neighbours:STATION" name the stations that take part: a station
// out for the drill (--without) is left out of them; named alone, it is
// named.
std::vector<std::string> StationsNamed(const HostNetwork& network, const std::string& name) {
  std::vector<std::string> stations;
  if (name == "*") {
    for (const StationDescription& s : network.network().stations) stations.push_back(s.callsign);
  } else if (name.rfind("neighbours:", 0) == 0) {
    // "neighbours:" is 11 characters long, so the callsign starts at index 11. The station itself
    // is not part of the result.
    const StationDescription* station = network.network().Find(name.substr(11));
    if (!station) throw std::runtime_error("no station " + name.substr(11));
    stations = station->neighbours;
  } else {
    // Returned without a check that it exists; Command and the inspection deal with the name
    // themselves.
    return {name};
  }
  std::erase_if(stations, [&](const std::string& s) { return network.IsOut(s); });
  return stations;
}

// Looks a station up or throws, so callers also use it just to check a callsign.
const StationDescription& Station(const HostNetwork& network, const std::string& callsign) {
  const StationDescription* station = network.network().Find(callsign);
  if (!station) throw std::runtime_error("no station " + callsign);
  return *station;
}

// The words after the third may come in any order: what is not one of the two wrong-... words is
// the decision, and the last such word wins. "command A F OK wrong-login" gives the word F, the
// decision OK and a wrong login. A missing third word throws through at().
OperatorPlan PlanOf(const Words& words) {
  OperatorPlan plan;
  plan.word = words.at(2);
  for (std::size_t i = 3; i < words.size(); ++i) {
    if (words[i] == "wrong-login") {
      plan.wrongLogin = true;
    } else if (words[i] == "wrong-confirmation") {
      plan.wrongConfirmation = true;
    } else {
      plan.decision = words[i];
    }
  }
  return plan;
}

// "command * WORD": the operators of all stations at once, in one round.
void Command(HostNetwork& network, const Words& words, std::ostream& transcript) {
  const OperatorPlan plan = PlanOf(words);
  // Plain indexing is enough here, because PlanOf has already thrown for fewer than three words.
  const std::vector<std::string> stations = StationsNamed(network, words[1]);
  // All stations are checked before any operator starts, so a wrong name stops the step with
  // nothing half done. Only a station named alone can be out at this point.
  for (const std::string& station : stations) {
    Station(network, station);
    if (network.IsOut(station)) throw std::runtime_error(station + " is out (--without)");
  }
  network.OrdinaryMailArrives();
  // Sized in full beforehand: each turn writes its own element, so turns may run side by side
  // without moving one another's results.
  std::vector<OperatorOutcome> outcomes(stations.size());
  std::vector<HostNetwork::TurnPlan> round;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    // `i` is captured by value, since the loop has moved on when the turn runs; `outcomes` and
    // `plan` are references, so the turns must be over before Command returns.
    round.push_back(
        {stations[i], [&, i](StationTurn& turn) { outcomes[i] = RunOperator(turn, plan); }});
  }
  network.RunRound(round);
  // Written after the round in station order, so the transcript does not depend on which operator
  // finished first.
  for (std::size_t i = 0; i < stations.size(); ++i) {
    transcript << "--- operator at " << stations[i] << ": " << plan.word << " " << plan.decision
               << "\n"
               << outcomes[i].transcript;
  }
}

void NewStation(HostNetwork& network, const Words& words) {
  StationDescription station;
  station.callsign = words.at(1);
  RequireCallsign(station.callsign, "the new station");
  // The at(1) above guarantees two words, so begin() + 2 is valid; with exactly two the station
  // has no neighbours.
  station.neighbours.assign(words.begin() + 2, words.end());
  // Each neighbour must be in the network already, or the step throws before the station is added.
  for (const std::string& neighbour : station.neighbours) Station(network, neighbour);
  network.AddStation(station);
}

// Names every station in another mode, as in "mode HAM expected: A is RAVA B is DOWN". If no
// station takes part, the expectation holds.
std::string ExpectMode(const HostNetwork& network, const Words& words) {
  std::string failures;
  const std::vector<std::string> stations = StationsNamed(network, words.at(2));
  const NetworkStates states = InspectStations(network, stations);
  for (const std::string& station : stations) {
    const std::string& mode = states.at(station).mode;
    if (mode != words.at(3)) failures += " " + station + " is " + mode;
  }
  return failures.empty() ? "" : "mode " + words[3] + " expected:" + failures;
}

// Gathers the distinct indexes: 3, 3 and 1 make a set of two, and the failure then lists all
// stations with their values. Stations that are out do not count.
std::string ExpectCodeIndexEqual(const HostNetwork& network) {
  std::set<std::string> indexes;
  std::string all;
  const NetworkStates states = InspectAllStations(network);
  for (const StationDescription& s : network.network().stations) {
    if (network.IsOut(s.callsign)) continue;
    const std::string& index = states.at(s.callsign).codeIndex;
    indexes.insert(index);
    all += " " + s.callsign + "=" + index;
  }
  return indexes.size() <= 1 ? "" : "code indexes differ:" + all;
}

// Gives " A-B" for a pair out of step and nothing otherwise, so callers can simply join the
// results.
std::string CheckPair(const NetworkStates& states, const std::string& a, const std::string& b) {
  return ChallengesInStep(states.at(a), a, states.at(b), b) ? "" : " " + a + "-" + b;
}

std::string ExpectChallenges(const HostNetwork& network, const Words& words) {
  std::string failures;
  // Four words name one pair, which is checked whether or not the two list each other.
  if (words.size() == 4) {
    failures = CheckPair(InspectStations(network, {words[2], words[3]}), words[2], words[3]);
  } else {
    const NetworkStates states = InspectAllStations(network);
    std::map<std::string, const StationDescription*> descriptions;
    for (const StationDescription& s : network.network().stations) descriptions[s.callsign] = &s;
    for (const StationDescription& s : network.network().stations) {
      for (const std::string& n : s.neighbours) {
        const auto other = descriptions.find(n);
        // A pair counts only when both list each other, so a new station that its neighbour has
        // not yet accepted is passed over.
        const bool mutual = other != descriptions.end() && other->second->Lists(s.callsign);
        const bool takesPart = !network.IsOut(s.callsign) && !network.IsOut(n);
        // Each pair turns up twice, once from either end; comparing callsigns keeps one, so A-B is
        // checked and B-A is not.
        if (mutual && takesPart && s.callsign < n) failures += CheckPair(states, s.callsign, n);
      }
    }
  }
  return failures.empty() ? "" : "challenges out of step:" + failures;
}

std::string ExpectHeld(const HostNetwork& network, const Words& words) {
  const bool held = InspectStation(network, words.at(2)).heldMail;
  // Any word but "yes" is taken as "no". The failure tells what was found, not what was expected.
  return held == (words.at(3) == "yes") ? "" : words[2] + (held ? " holds mail" : " holds no mail");
}

std::string ExpectPending(const HostNetwork& network, const Words& words) {
  const StationState state = InspectStation(network, words.at(2));
  for (const std::string& pending : state.pending) {
    if (pending == words.at(3)) return "";
  }
  return words[2] + " has no pending line for " + words[3];
}

std::string ExpectNotice(const HostNetwork& network, const Words& words) {
  return InspectStation(network, words.at(2)).sysopNotices > 0
             ? ""
             : "no notice to the sysop of " + words[2];
}

std::string Expect(const HostNetwork& network, const Words& words) {
  const std::string& what = words.at(1);
  if (what == "mode") return ExpectMode(network, words);
  if (what == "codeindex") return ExpectCodeIndexEqual(network);
  if (what == "challenges") return ExpectChallenges(network, words);
  if (what == "held") return ExpectHeld(network, words);
  if (what == "pending") return ExpectPending(network, words);
  if (what == "notice") return ExpectNotice(network, words);
  throw std::runtime_error("unknown expectation '" + what + "'");
}

// Returns a failed expectation, or nothing.
std::string RunStep(HostNetwork& network, const Words& words, std::ostream& transcript) {
  const std::string& verb = words.at(0);
  // Returns before any mail is carried: an expectation judges the stations as the step before left
  // them.
  if (verb == "expect") return Expect(network, words);
  if (verb == "command") {
    Command(network, words, transcript);
  } else if (verb == "decide") {
    // The callsign takes the place of the operator's word: "decide A B OK" runs as "command A B
    // OK".
    Command(network, {"command", words.at(1), words.at(2), words.at(3)}, transcript);
  } else if (verb == "offair") {
    network.TakeOffAir(Station(network, words.at(1)).callsign);
  } else if (verb == "onair") {
    network.BringOnAir(Station(network, words.at(1)).callsign);
  } else if (verb == "newstation") {
    NewStation(network, words);
  } else {
    throw std::runtime_error("unknown step '" + verb + "'");
  }
  network.DeliverUntilQuiet();
  // The hosts' next period: what the users' mail left in an import file.
  network.TakeInWaitingMail();
  // Carried a second time, because mail taken in just above may have to travel on.
  network.DeliverUntilQuiet();
  return "";
}

// A step that fails part way (a station whose host cannot start) still has
// the mail of the runs it made carried, so the next step finds it done.
std::string RunStepDelivering(HostNetwork& network, const Words& words, std::ostream& transcript) {
  try {
    return RunStep(network, words, transcript);
  } catch (const std::exception&) {
    network.DeliverUntilQuiet();
    // Passes on the original error for RunExercise to report; an error in the delivery above would
    // replace it.
    throw;
  }
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// An unknown name gives no lines, which LoadExercise takes as a sign to look for a file. The
// network needs at least one station, since the exercises start from the first.
std::vector<std::string> BuiltinLines(const std::string& name, const NetworkDescription& network) {
  const std::string first = network.stations.front().callsign;
  std::vector<std::string> readiness = {"command * A", "expect challenges", "expect mode * HAM"};
  if (name == "readiness") return readiness;
  if (name == "local") {
    return {"command " + first + " B", "expect mode " + first + " RAVA", "command " + first + " F",
            "expect mode * HAM"};
  }
  if (name == "regional") {
    return {"command " + first + " C",
            "expect mode " + first + " RAVA",
            "expect mode neighbours:" + first + " RAVA",
            "expect challenges",
            "command " + first + " G",
            "expect mode * HAM",
            "expect challenges"};
  }
  if (name == "add-neighbours") {
    return {"command " + first + " C",
            "command " + first + " D",
            "expect mode neighbours:" + first + " RAVA",
            "expect challenges",
            "command " + first + " G",
            "expect mode * HAM"};
  }
  if (name == "country") {
    return {"command " + first + " E", "expect mode * RAVA", "expect codeindex equal",
            "command " + first + " H", "expect mode * HAM",  "expect codeindex equal"};
  }
  if (name == "new-station") {
    // The last expectation names its pair, so it is checked even if the two do not list each
    // other; the bare form would skip them.
    return {"newstation OH9NEW " + first,          "command OH9NEW A",
            "expect pending " + first + " OH9NEW", "expect notice " + first,
            "decide " + first + " OH9NEW OK",      "expect challenges OH9NEW " + first};
  }
  return {};
}

}  // namespace

Exercise ParseExercise(const std::string& name, const std::string& text) {
  Exercise exercise{name, {}};
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::istringstream in(line.substr(0, line.find('#')));
    Words words;
    for (std::string word; in >> word;) words.push_back(word);
    if (!words.empty()) exercise.steps.push_back({words, number});
  }
  return exercise;
}

Exercise LoadExercise(const std::string& nameOrPath, const NetworkDescription& network) {
  if (nameOrPath == "sample") {
    std::vector<std::string> lines = BuiltinLines("readiness", network);
    for (const char* part : {"regional", "country"}) {
      const std::vector<std::string> more = BuiltinLines(part, network);
      lines.insert(lines.end(), more.begin(), more.end());
    }
    return ParseExercise("sample", Lines(lines));
  }
  const std::vector<std::string> builtin = BuiltinLines(nameOrPath, network);
  // Built-in names win over files; a file called local can still be reached as ./local.
  if (!builtin.empty()) return ParseExercise(nameOrPath, Lines(builtin));
  std::ifstream file(nameOrPath);
  if (!file) throw std::runtime_error("no exercise '" + nameOrPath + "'");
  std::ostringstream text;
  text << file.rdbuf();
  return ParseExercise(nameOrPath, text.str());
}

// A failed step does not end the exercise, so one early fault can show up in several later
// expectations.
std::vector<std::string> RunExercise(HostNetwork& network, const Exercise& exercise,
                                     std::ostream& transcript, const StepObserver& observer) {
  std::vector<std::string> failures;
  for (const Step& step : exercise.steps) {
    std::string failure;
    try {
      failure = RunStepDelivering(network, step.words, transcript);
    } catch (const std::exception& error) {
      failure = error.what();
    }
    if (!failure.empty()) failures.push_back(Where(exercise, step) + failure);
    // Called outside the try, so an exception from the observer ends the exercise. The observer
    // may change the network before the next step starts.
    if (observer) observer(exercise, step, failure);
  }
  return failures;
}

}  // namespace holva::drill
