// The production restart on Windows: the command that the sysop chose when
// HOLVA was built, run through cmd.exe, as on Linux through /bin/sh.
#include <windows.h>

#include <string>

#include "platform/platform.h"

#ifndef HOLVA_RESTART_COMMAND
#error "HOLVA_RESTART_COMMAND must be set by the build"
#endif

namespace holva::platform {

std::string RestartMachine() {
  const std::string command = HOLVA_RESTART_COMMAND;
  std::wstring line = L"cmd.exe /d /c ";
  const int size =
      MultiByteToWideChar(CP_ACP, 0, command.data(), static_cast<int>(command.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, command.data(), static_cast<int>(command.size()), wide.data(),
                      size);
  line += wide;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The command inherits no handle of HOLVA's: a host started again by it
  // must not find its own files still held by the old one.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &process)) {
    return "cannot start: Windows error " + std::to_string(GetLastError());
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status == 0 ? "" : "exit status " + std::to_string(status);
}

}  // namespace holva::platform
