#include "mode/restart.h"

#include "core/console.h"
#include "core/event_log.h"
#include "core/filled_text.h"
#include "mode/texts.h"
#include "platform/platform.h"
#include "platform/run_end.h"
#include "platform/wait_seconds.h"

namespace holva {

String255 SwitchingLine() { return texts::kSwitching; }

void FlushCachesAndRestart(const RunContext& run) {
  // The host hands the operator this run's output when the run ends; a
  // restart command that waits for that end lets the line through before
  // the connection drops.
  ConsoleLine(SwitchingLine().view());
  CommitEventLog(run);
  platform::SyncAllDisks();
  platform::WaitSeconds(10);
  const std::string failure = platform::RestartMachine();
  if (failure.empty()) platform::EndRun(0);  // the machine is going down
  // A restart that did not happen is never reported as a success: the host
  // still runs in its old mode under the exchanged files.
  const String255 text = Filled(texts::kRestartFailed, {String255::FromBytes(failure)});
  LogEvent(run, text);
  ConsoleLine(text.view());
  platform::EndRun(kRestartFailedStatus);
}

}  // namespace holva
