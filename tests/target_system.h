// What the tests expect of the system that HOLVA's programs run on. Tests
// of what only Linux has are skipped in the Windows build and against the
// Windows programs under Wine, each saying why.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#if !defined(_WIN32)
#include <pwd.h>
#include <unistd.h>
#endif

#if defined(_WIN32) || defined(HOLVA_UNDER_WINE)
#define HOLVA_LINUX_ONLY(reason) GTEST_SKIP() << "Linux only: " << reason
inline constexpr bool kWindowsPrograms = true;
#else
#define HOLVA_LINUX_ONLY(reason) static_cast<void>(0)
inline constexpr bool kWindowsPrograms = false;
#endif

// The system's own words for a missing file and a full disk, which a fatal
// stop quotes to the sysop: the C library's on Linux, Wine's message table
// under Wine.
#ifdef HOLVA_UNDER_WINE
inline constexpr const char* kNoSuchFileReason = "File not found";
inline constexpr const char* kDiskFullReason = "Disk full";
#else
inline constexpr const char* kNoSuchFileReason = "No such file or directory";
inline constexpr const char* kDiskFullReason = "No space left on device";
#endif

// The tools' text as they print it: Windows' C library ends each line of
// standard output with CR LF, as a Windows console expects.
inline std::string ToolText(std::string_view lines) {
  if (!kWindowsPrograms) return std::string(lines);
  std::string text;
  for (const char c : lines) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return text;
}

// holva-check's line of whom it read the station as, for a station of the
// test's own user; Windows programs read as whoever runs them and say none.
inline std::string CheckedAsTheOwner() {
#if defined(_WIN32) || defined(HOLVA_UNDER_WINE)
  return "";
#else
  const passwd* self = getpwuid(geteuid());
  const std::string name = self ? self->pw_name : "uid " + std::to_string(geteuid());
  return "checked as the user " + name + " (the station's owner)\n";
#endif
}
