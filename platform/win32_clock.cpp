// The machine's own clock and sleep on Windows, for the production platform.
#include <windows.h>

#include "platform/platform.h"

namespace holva::platform {

LocalTime Now() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  return {local.wYear,   local.wMonth,  local.wDay,         local.wHour,
          local.wMinute, local.wSecond, local.wMilliseconds};
}

void SleepMilliseconds(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

}  // namespace holva::platform
