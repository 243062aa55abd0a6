// Tests of what only Linux has: skipped in the Windows build and against
// the Windows programs under Wine, each saying why.
#pragma once

#include <gtest/gtest.h>

#if defined(_WIN32) || defined(HOLVA_UNDER_WINE)
#define HOLVA_LINUX_ONLY(reason) GTEST_SKIP() << "Linux only: " << reason
inline constexpr bool kWindowsPrograms = true;
#else
#define HOLVA_LINUX_ONLY(reason) static_cast<void>(0)
inline constexpr bool kWindowsPrograms = false;
#endif
