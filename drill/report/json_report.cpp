/*
 * Turns a finished drill into one JSON object, written in a single pass from the network, the
 * exercise's record and the analyses in ReportInput. WriteJsonReport opens the outer object and
 * calls the section writers in turn. They share one JsonWriter, and each closes what it opens, so
 * the next section's key falls in the right object. Counts and final states are not kept here but
 * asked of FinalTable and CountOrdinaryMail, which the text report uses too, so both reports
 * agree.
 */
#include "drill/report/json_report.h"

#include <algorithm>
#include <set>

#include "drill/network/mail.h"
#include "drill/report/json.h"
#include "drill/report/map_layout.h"
#include "drill/report/text_report.h"

namespace holva::drill {

namespace {

// The stations keep the network's order, while their places come from a map keyed by callsign. The
// lookup with at() relies on LayOutMap giving a point to every station of the same network.
void WriteStations(const HostNetwork& hosts, JsonWriter& json) {
  const std::map<std::string, MapPoint> map = LayOutMap(hosts.network());
  json.Key("stations").BeginArray();
  for (const StationDescription& station : hosts.network().stations) {
    const MapPoint& point = map.at(station.callsign);
    json.NewLine().BeginObject();
    json.Key("callsign").String(station.callsign).Key("sysop").String(station.sysop);
    json.Key("neighbours").Strings(station.neighbours);
    json.Key("x").Fraction(point.x).Key("y").Fraction(point.y);
    json.EndObject();
  }
  json.EndArray();
}

// Each pair of stations that one or both list once, the first lister first.
void WriteLinks(const NetworkDescription& network, JsonWriter& json) {
  // Holds pairs as (lister, neighbour). If A and B list each other, A's turn writes (A, B); on B's
  // turn the lookup of (A, B) finds it and the link is skipped.
  std::set<std::pair<std::string, std::string>> written;
  json.Key("links").BeginArray();
  for (const StationDescription& station : network.stations) {
    for (const std::string& neighbour : station.neighbours) {
      const StationDescription* other = network.Find(neighbour);
      // A neighbour that the network does not describe has no place on the map, so no link to it
      // is written. This test must come first, as `other` is used below.
      if (!other || written.count({neighbour, station.callsign})) continue;
      written.insert({station.callsign, neighbour});
      json.NewLine().BeginObject().Key("a").String(station.callsign).Key("b").String(neighbour);
      // False marks a link that the first station lists and the other does not list back.
      json.Key("both").Boolean(other->Lists(station.callsign)).EndObject();
    }
  }
  json.EndArray();
}

// Writes two keys side by side, "network" and "without". The full network is written even when
// parts were left out; a reader takes the stations and links under "without" away from it.
void WriteNetwork(const ReportInput& input, JsonWriter& json) {
  json.Key("network").BeginObject().Key("name").String(input.network);
  WriteStations(*input.hosts, json);
  WriteLinks(input.hosts->network(), json);
  json.EndObject();
  json.Key("without").BeginObject().Key("stations").Strings(input.hosts->out());
  json.Key("links").BeginArray();
  // A cut link is a bare array of two callsigns, unlike the objects with "a" and "b" under
  // "links".
  for (const auto& [a, b] : input.hosts->cutLinks())
    json.BeginArray().String(a).String(b).EndArray();
  json.EndArray().EndObject();
}

// The sender of a message is not stored with it: it is the station that made the call, repeated as
// "from" so that a message can be drawn without its call.
void WriteCall(const TimelineEntry& entry, JsonWriter& json) {
  json.NewLine().BeginObject();
  json.Key("time").String(entry.time).Key("station").String(entry.station);
  json.Key("call").String(entry.call).Key("status").Number(entry.status);
  json.Key("sent").Strings(entry.sent).Key("note").String(entry.note);
  json.Key("messages").BeginArray();
  for (const SentMessage& message : entry.messages) {
    json.BeginObject().Key("from").String(entry.station).Key("to").String(message.to);
    // The type is a single character; the string of length one makes it JSON text and not a
    // number.
    json.Key("type").String(std::string(1, message.type));
    json.Key("kind").String(MessageTypeName(message.type));
    // An empty fate means that the message was carried; otherwise the fate tells what became of
    // it.
    json.Key("carried").Boolean(message.fate.empty()).Key("fate").String(message.fate);
    json.EndObject();
  }
  json.EndArray().Key("problems").Strings(entry.problems).EndObject();
}

// A step does not own its calls but names a range of the hosts' timeline. The record must
// therefore come from the same HostNetwork, or the indices point at other calls.
void WriteStep(const HostNetwork& hosts, const StepRecord& step, std::size_t index,
               JsonWriter& json) {
  json.NewLine().BeginObject().Key("index").Number(static_cast<long long>(index));
  json.Key("exercise").String(step.exercise).Key("line").Number(step.line);
  json.Key("text").String(step.text);
  // True if the text begins with "expect ". The space belongs to the test, so a word such as
  // "expected" does not match.
  json.Key("expectation").Boolean(step.text.rfind("expect ", 0) == 0);
  json.Key("passed").Boolean(step.failure.empty());
  json.Key("failure").String(step.failure);
  json.Key("calls").BeginArray();
  // The range is half open: firstCall 4 and endCall 6 give calls 4 and 5, and equal ends give an
  // empty array.
  for (std::size_t i = step.firstCall; i < step.endCall; ++i) WriteCall(hosts.timeline()[i], json);
  json.EndArray().Key("stations").BeginObject();
  // Here the stations are an object keyed by callsign, so a reader can look one up directly; in
  // "network" and "final" they are arrays.
  for (const auto& [callsign, state] : step.stations) {
    json.Key(callsign).BeginObject().Key("mode").String(state.mode);
    json.Key("codeIndex").String(state.codeIndex).Key("onAir").Boolean(state.onAir);
    json.Key("ordinary").BeginObject().Key("carried").Number(state.ordinaryCarried);
    json.Key("held").Number(state.ordinaryHeld).Key("released").Number(state.ordinaryReleased);
    json.Key("heldNow").Number(state.ordinaryHeldNow).EndObject().EndObject();
  }
  json.EndObject().EndObject();
}

// "lost" may be below zero, when more messages were found than written, so a reader must not take
// it as unsigned.
void WriteOrdinaryTotals(const OrdinaryTotals& totals, JsonWriter& json) {
  json.Key("ordinary").BeginObject().Key("perStation").Number(totals.perStation);
  json.Key("written").Number(totals.written).Key("carried").Number(totals.carried);
  json.Key("held").Number(totals.held).Key("waiting").Number(totals.waiting);
  json.Key("inImport").Number(totals.inImport).Key("lost").Number(totals.lost);
  json.Key("duplicated").Number(totals.duplicated).EndObject();
}

void WriteFinal(const HostNetwork& hosts, JsonWriter& json) {
  json.Key("final").BeginArray();
  for (const FinalRow& row : FinalTable(hosts)) {
    json.NewLine().BeginObject().Key("callsign").String(row.callsign);
    json.Key("mode").String(row.mode).Key("codeIndex").String(row.codeIndex);
    json.Key("held").Boolean(row.held).Key("heldOrdinary").Number(row.heldOrdinary);
    json.Key("pending").Strings(row.pending);
    json.Key("notices").Number(row.notices).Key("challenges").BeginArray();
    // One entry per neighbour the station lists, also for one that is not in the network, which
    // FinalTable marks as not in step.
    for (const auto& [neighbour, inStep] : row.challenges) {
      json.BeginObject().Key("neighbour").String(neighbour).Key("inStep").Boolean(inStep);
      json.EndObject();
    }
    json.EndArray().EndObject();
  }
  json.EndArray();
}

// Writes an array of two-item arrays; no pairs give an empty array, so the key is there either
// way.
void WritePairs(const char* key, const std::vector<StationPair>& pairs, JsonWriter& json) {
  json.Key(key).BeginArray();
  for (const auto& [a, b] : pairs) json.BeginArray().String(a).String(b).EndArray();
  json.EndArray();
}

// Each item names what is lost and the groups of stations cut off by it, so "cutOff" is an array
// of arrays.
void WriteCuts(const char* key, const std::vector<CutOff>& cuts, JsonWriter& json) {
  json.Key(key).BeginArray();
  for (const CutOff& cut : cuts) {
    json.BeginObject().Key("lost").String(cut.lost).Key("cutOff").BeginArray();
    for (const auto& part : cut.parts) json.Strings(part);
    json.EndArray().EndObject();
  }
  json.EndArray();
}

// The key names are part of the report's format. "codeIndex" here is a single text for the whole
// analysis, while "otherCodeIndex" is a list of pairs.
void WriteWeakPoints(const WeakPoints& weak, JsonWriter& json) {
  json.Key("weakPoints").BeginObject().Key("from").String(weak.from);
  WritePairs("oneSided", weak.oneSided, json);
  WritePairs("outside", weak.outside, json);
  json.Key("outOfStep").BeginArray();
  for (const OutOfStep& pair : weak.outOfStep) {
    json.BeginObject().Key("sender").String(pair.sender).Key("holder").String(pair.holder);
    json.Key("sent").String(pair.sent).Key("held").String(pair.held).EndObject();
  }
  json.EndArray().Key("otherPasswordFile").Strings(weak.otherPasswordFile);
  WritePairs("otherCodeIndex", weak.otherCodeIndex, json);
  json.Key("codeIndex").String(weak.codeIndex).Key("unreachable").Strings(weak.unreachable);
  WriteCuts("cutStations", weak.cutStations, json);
  WriteCuts("cutLinks", weak.cutLinks, json);
  json.EndObject();
}

void WriteReadinessReports(const ReportedNetwork& reported, JsonWriter& json) {
  json.Key("reports").BeginObject().Key("passwordFile").String(reported.passwordFileName);
  json.Key("stations").BeginArray();
  for (const StationReport& report : reported.rehearsed) {
    // The station's report does not say this itself; it is looked up by callsign in the list of
    // those with another password file, and written the other way round as "samePasswordFile".
    const bool other =
        std::find(reported.otherPasswordFile.begin(), reported.otherPasswordFile.end(),
                  report.callsign) != reported.otherPasswordFile.end();
    json.BeginObject().Key("callsign").String(report.callsign).Key("source").String(report.source);
    json.Key("made").String(report.made).Key("mode").String(report.mode);
    json.Key("codeIndex").String(report.codeIndex).Key("check").String(report.check);
    json.Key("samePasswordFile").Boolean(!other).EndObject();
  }
  json.EndArray().Key("findings").Strings(reported.findings).EndObject();
}

}  // namespace

// The hosts and the record must be set, as they are used without a test. The weak points and
// readiness reports may be null, and then their keys are missing from the output and not written
// as null.
void WriteJsonReport(const ReportInput& input, std::ostream& out) {
  JsonWriter json(out);
  json.BeginObject().Key("format").String("holva-drill-report");
  json.Key("version").Number(kReportFormatVersion);
  json.Key("exercises").Strings(input.exercises);
  WriteNetwork(input, json);
  if (input.reports) WriteReadinessReports(*input.reports, json);
  if (input.weakPoints) WriteWeakPoints(*input.weakPoints, json);
  json.Key("steps").BeginArray();
  const std::vector<StepRecord>& steps = input.record->steps();
  for (std::size_t i = 0; i < steps.size(); ++i) WriteStep(*input.hosts, steps[i], i, json);
  json.EndArray();
  WriteFinal(*input.hosts, json);
  // The break comes before the key, so the comma that Key writes starts the new line.
  json.NewLine().Key("summary").BeginObject();
  json.Key("stations").Number(static_cast<long long>(input.hosts->network().stations.size()));
  json.Key("runs").Number(input.hosts->runs()).Key("messages").Number(input.hosts->messages());
  WriteOrdinaryTotals(CountOrdinaryMail(*input.hosts), json);
  // The verdict rests on input.failures alone. The steps' own failures are not looked at here, so
  // the caller must have gathered them into that list.
  json.Key("failures").Strings(input.failures).Key("passed").Boolean(input.failures.empty());
  json.EndObject().EndObject().NewLine();
}

}  // namespace holva::drill
