// The record of the last failure of a file operation, on every system.
#include "platform/failure_record.h"

#include "platform/platform.h"

namespace holva::platform {

namespace {
FailureReport& MutableLastFailure() {
  static FailureReport report;
  return report;
}
}  // namespace

void RecordFailure(int dosError, std::string operation, std::string path, std::string reason) {
  MutableLastFailure() = {dosError, std::move(operation), std::move(path), std::move(reason)};
}

const FailureReport& LastFailure() { return MutableLastFailure(); }

}  // namespace holva::platform
