// What a coordinator must know of a real network before rehearsing it,
// read from the stations' own neighbour lists and password files: links
// that one side lists, neighbours outside the rehearsal, pairs whose
// challenges are out of step, stations with another password file or code
// index, stations that the country-wide flood cannot reach from the first
// station, and the stations and links whose loss cuts the network in two.
//
// The flood passes a link only when both sides list each other, their
// challenges are in step and both hold the same password file at the same
// code index: over any other link the message is refused.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "drill/network/network.h"

namespace holva::drill {

using StationPair = std::pair<std::string, std::string>;

struct OutOfStep {
  std::string sender, holder;  // what `sender` sent is not what `holder` holds
  std::string sent, held;
};

struct CutOff {
  std::string lost;  // a station, or a link "A-B"
  // What its loss cuts off from the first station, part by part (for the
  // first station itself, every part the rest falls into).
  std::vector<std::vector<std::string>> parts;
};

struct WeakPoints {
  std::string from;                   // the station the flood starts at
  std::vector<StationPair> oneSided;  // first lists second, second does not list first
  std::vector<StationPair> outside;   // first lists second, which is not rehearsed
  std::vector<OutOfStep> outOfStep;
  std::vector<std::string> otherPasswordFile;  // not the first station's
  std::vector<StationPair> otherCodeIndex;     // station, its index
  std::string codeIndex;                       // the first station's
  std::vector<std::string> unreachable;
  std::vector<CutOff> cutStations, cutLinks;
  bool Empty() const;
};

// The stations' neighbour lists (`entryLines`) and password files
// (`passwordFile`), the first station first.
WeakPoints FindWeakPoints(const NetworkDescription& network);
void PrintWeakPoints(const WeakPoints& weak, std::ostream& out);

}  // namespace holva::drill
