// What the shared parts of a run say to the operator and write in the
// event log, in code page 437 as they go out. "{}" is where Filled
// (core/filled_text.h) puts a file name, a number or a program.
#pragma once

#include "core/cp437.h"
#include "core/named_text.h"

namespace holva::texts {

// "ei löydy" on the screen and "ei löytynyt" in the log, as each has read.
inline constexpr String255 kFileMissingShown = Cp437("Virhe! Tiedosto {} ei löydy.");
inline constexpr String255 kFileMissingLogged = Cp437("Virhe! Tiedosto {} ei löytynyt.");
inline constexpr String255 kLogPathImpossible =
    Cp437("Virhe! Polku HOLVA.LOG tiedostoon on mahdoton.");
inline constexpr String255 kImportLockGivenUp =
    Cp437("Huom!  Lukko {} ei vapautunut minuutissa, jatketaan ilman lukkoa.");
inline constexpr String255 kAnotherRunWaited =
    Cp437("Huom!  Toinen HOLVA-ajo oli kesken, odotettiin {} s.");
inline constexpr String255 kStationLockHeld =
    Cp437("Huom!  Aseman lukkoa piti {}, odotettiin {} s.");
// A fatal stop: the operator's screen in the words the stations' runs have
// always stopped with, the log's line with the operation that failed.
inline constexpr String255 kFatalStopShown = Cp437("Runtime error {} at {}.");
// Last the operation with its file and the system's reason, or kFatalStopNothingMore.
inline constexpr String255 kFatalStop = Cp437("Virhe! Runtime error {} at {}: {}");
inline constexpr String255 kFatalStopNothingMore =
    Cp437("the operating system reported nothing more");

inline constexpr NamedText kCoreTexts[] = {
    {"kFileMissingShown", kFileMissingShown},
    {"kFileMissingLogged", kFileMissingLogged},
    {"kLogPathImpossible", kLogPathImpossible},
    {"kImportLockGivenUp", kImportLockGivenUp},
    {"kAnotherRunWaited", kAnotherRunWaited},
    {"kStationLockHeld", kStationLockHeld},
    {"kFatalStopShown", kFatalStopShown},
    {"kFatalStop", kFatalStop},
    {"kFatalStopNothingMore", kFatalStopNothingMore},
};

}  // namespace holva::texts
