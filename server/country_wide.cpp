// Country-wide alarms (type D) and all-clears (type F) flood the network:
// every station that accepts one passes it on to all its neighbours but
// the one it came from, steps its code index on and switches its host. The
// proof is the current code word; a second copy that arrives by another way
// carries a code word that no longer matches, and the flood ends there.
#include <vector>

#include "alarm/code_index.h"
#include "alarm/message_writer.h"
#include "alarm/neighbour_list.h"
#include "alarm/station_messages.h"
#include "core/event_log.h"
#include "core/filled_text.h"
#include "mode/import_hold.h"
#include "mode/mode_switch.h"
#include "server/handlers.h"
#include "server/texts.h"

namespace holva {

namespace {

constexpr int kFirstNeighbourLine = kSettingLines + 1;
constexpr int kLastNeighbourLine = ConfigTable::kSize;
constexpr int kTargetsPerWrite = 5;  // 4 x 5 - 3 = 17 of the writer's 20 lines

// The code text is the 78 characters after the keyword and its blank.
struct CountryWideType {
  MessageType type;
  int codeColumn;
  bool holds;  // else releases
  ModeTarget target;
};

const CountryWideType kAlarm{MessageType::kCountryWideAlarm, 12, true, ModeTarget::kRescue};
const CountryWideType kAllClear{MessageType::kCountryWideAllClear, 9, false, ModeTarget::kNormal};

struct Neighbours {
  bool senderFound = false;
  std::vector<String255> targets;
};

Neighbours ScanNeighbourTable(const RunContext& run, const String255& sender) {
  Neighbours neighbours;
  for (int k = kFirstNeighbourLine; k <= kLastNeighbourLine; ++k) {
    const String255& entry = run.config.Line(k);
    if (entry.empty()) break;
    if (EntryBelongsTo(entry, sender)) {
      neighbours.senderFound = true;
    } else if (IsNeighbourEntry(entry) && !entry.TextBeforeFirstBlank().empty()) {
      neighbours.targets.push_back(entry.TextBeforeFirstBlank());
    }
  }
  return neighbours;
}

// One write of up to five blocks: the writer adds the first header line and
// title and the final "/EX"; the blocks between are body lines.
void WriteBlocks(const RunContext& run, MessageBatch& batch, const std::vector<String255>& targets,
                 std::size_t first, std::size_t count, const String255& keywordLine) {
  MessageBody body;
  int lines = 0;
  for (std::size_t i = first; i < first + count; ++i) {
    if (i > first) {
      body[lines++] = "SP HOLVA @ " + targets[i] + " < " + run.settings.ownCallsign;
      body[lines++] = run.settings.ownCallsign;
    }
    body[lines++] = keywordLine;
    if (i + 1 < first + count) body[lines++] = "/EX";
  }
  batch.Write({"HOLVA", targets[first], run.settings.ownCallsign}, body, lines);
}

void Forward(const RunContext& run, const std::vector<String255>& targets,
             const String255& keywordLine) {
  MessageBatch batch(run);
  for (std::size_t first = 0; first < targets.size(); first += kTargetsPerWrite) {
    const std::size_t count = std::min<std::size_t>(kTargetsPerWrite, targets.size() - first);
    WriteBlocks(run, batch, targets, first, count, keywordLine);
  }
  batch.Commit();
}

void HoldOrRelease(const RunContext& run, const CountryWideType& type) {
  if (!ModeWordAllowsSwitch(run)) return;
  if (type.holds) {
    HoldImportFile(run);
  } else {
    ReleaseImportFile(run);
  }
}

void HandleCountryWideMessage(const RunContext& run, const String255& sender,
                              const String255& keywordLine, const CountryWideType& type) {
  const String255 codeText = keywordLine.Substring(type.codeColumn, kCodeWordLength);
  const std::optional<String255> codeWord = CurrentCodeWord(run);
  if (!codeWord || !(codeText == *codeWord)) return;
  const Neighbours neighbours = ScanNeighbourTable(run, sender);
  if (!neighbours.senderFound) return;
  for (const String255& target : neighbours.targets) {
    LogEvent(run, Filled(texts::kMessageSent, {LetterOf(type.type), target}));
  }
  if (neighbours.targets.empty()) {
    AdvanceCodeIndex(run);
    HoldOrRelease(run, type);
  } else {
    HoldOrRelease(run, type);
    Forward(run, neighbours.targets, CountryWideBody(type.type, codeText));
    AdvanceCodeIndex(run);
  }
  SwitchMode(run, type.target);
}

}  // namespace

void HandleCountryWideAlarm(const RunContext& run, const String255& sender,
                            const String255& keywordLine) {
  HandleCountryWideMessage(run, sender, keywordLine, kAlarm);
}

void HandleCountryWideAllClear(const RunContext& run, const String255& sender,
                               const String255& keywordLine) {
  HandleCountryWideMessage(run, sender, keywordLine, kAllClear);
}

}  // namespace holva
