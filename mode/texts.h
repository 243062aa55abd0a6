// What the host's mode says on the operator's screen and writes in the
// event log, in code page 437 as it goes out. "{}" is where Filled
// (core/filled_text.h) puts a file name, a mode word or a reason.
#pragma once

#include "core/cp437.h"
#include "core/named_text.h"

namespace holva::texts {

// The screen's line says it whole; the log's is cut in two, as the
// stations' logs have always had it.
inline constexpr String255 kRenameFailedShown =
    Cp437("Virhe! En pysty muuttamaan {} tiedostoa INIT.{} nimiseksi.");
inline constexpr String255 kRenameFailed = Cp437("Virhe! En pysty muuttamaan {}");
inline constexpr String255 kRenameFailedGoingOn = Cp437("       tiedostoa INIT.{} nimiseksi.");
inline constexpr String255 kSwitched = Cp437("Huom!  Boksi siirtyi {}-tilaan");
inline constexpr String255 kAlreadyInRescueMode =
    Cp437("Huom!  Boksi oli jo RAVA-tilassa hälytettäessä.");
inline constexpr String255 kAlreadyInRescueModeShown = Cp437("HUOMIO! Boksi on jo RAVA-tilassa!");
inline constexpr String255 kNotInRescueMode = Cp437("Virhe! Boksi ei ollut RAVA-tilassa.");
inline constexpr String255 kNotInRescueModeShown = Cp437("Virhe! Boksi ei ole RAVA-tilassa!");
inline constexpr String255 kUnknownModeWord =
    Cp437("Virhe! Tilatiedoston sana \"{}\" ei ole HAM eikä RAVA, tilaa ei vaihdettu.");
// The screen's line with its comma before "komennolla", as it has always
// read.
inline constexpr String255 kModeFileMissing =
    Cp437("Virhe! Tiedosto HOLVA.MOD puuttuu, aja alustus komennolla A.");
inline constexpr String255 kModeFileMissingShown =
    Cp437("Virhe! Tiedosto HOLVA.MOD puuttuu, alusta HOLVA, komennolla A.");
inline constexpr String255 kSwitching =
    Cp437("Huom!  Boksi vaihtaa tilaa: BBS käynnistyy uudelleen ja yhteys katkeaa.");
inline constexpr String255 kRestartFailed =
    Cp437("Virhe! Koneen uudelleenkäynnistys epäonnistui ({}).");
inline constexpr String255 kHoldFailedShown =
    Cp437("Virhe! MAIL.IN tiedoston talletus ei onnistu, koska");
// With the double blanks the screen has always shown.
inline constexpr String255 kHeldMailInTheWayShown =
    Cp437("       levyllä  on  jo  MAIL.$$$  niminen tiedosto.");
inline constexpr String255 kHeldMailInTheWay = Cp437("Virhe! Levyllä on ylimääräinen MAIL.$$$.");
inline constexpr String255 kImportFileLinkShown = Cp437("       MAIL.IN on symbolinen linkki.");
inline constexpr String255 kImportFileLink =
    Cp437("Virhe! MAIL.IN on symbolinen linkki, sitä ei talletettu.");
inline constexpr String255 kHeldMailGivenBack = Cp437("       MAIL.IN palautettu");
inline constexpr String255 kImportFileHeld = Cp437("       MAIL.IN talletettu");

inline constexpr NamedText kModeTexts[] = {
    {"kRenameFailedShown", kRenameFailedShown},
    {"kRenameFailed", kRenameFailed},
    {"kRenameFailedGoingOn", kRenameFailedGoingOn},
    {"kSwitched", kSwitched},
    {"kAlreadyInRescueMode", kAlreadyInRescueMode},
    {"kAlreadyInRescueModeShown", kAlreadyInRescueModeShown},
    {"kNotInRescueMode", kNotInRescueMode},
    {"kNotInRescueModeShown", kNotInRescueModeShown},
    {"kUnknownModeWord", kUnknownModeWord},
    {"kModeFileMissing", kModeFileMissing},
    {"kModeFileMissingShown", kModeFileMissingShown},
    {"kSwitching", kSwitching},
    {"kRestartFailed", kRestartFailed},
    {"kHoldFailedShown", kHoldFailedShown},
    {"kHeldMailInTheWayShown", kHeldMailInTheWayShown},
    {"kHeldMailInTheWay", kHeldMailInTheWay},
    {"kImportFileLinkShown", kImportFileLinkShown},
    {"kImportFileLink", kImportFileLink},
    {"kHeldMailGivenBack", kHeldMailGivenBack},
    {"kImportFileHeld", kImportFileHeld},
};

}  // namespace holva::texts
