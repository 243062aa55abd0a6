// Fuzz target: a received message of any bytes, through the dispatch and
// every handler behind it. Whatever arrives from the radio, the settings of
// HOLVA.SYS stay as they were and the mail waiting in the import file is
// kept.
#include <cstdlib>

#include "fuzz_station.h"
#include "server/dispatch.h"

using namespace holva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::ResetStation();
  fuzzing::WriteFile("recv.msg", std::string(reinterpret_cast<const char*>(data), size));
  RunContext run = fuzzing::LoadedStation({"recv.msg"});
  fuzzing::RunCatchingEnd([&] { DispatchIncomingMessage(run, "recv.msg", run.senderBuffer); });
  const std::string settings = fuzzing::SettingLines();
  if (fuzzing::ReadFile("HOLVA.SYS").compare(0, settings.size(), settings) != 0) std::abort();
  const std::string mail = fuzzing::ReadFile("MAIL.IN") + fuzzing::ReadFile("MAIL.$$$");
  if (mail.find("waiting mail\r\n") == std::string::npos) std::abort();
  return 0;
}
