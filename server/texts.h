// What the handlers of received messages write in the event log, in code
// page 437 as it goes out. "{}" is where Filled (core/filled_text.h) puts
// a message's letter, its sender or a stamp. The lines that say what was
// sent stand with the alarm's (alarm/texts.h).
#pragma once

#include "alarm/texts.h"
#include "core/cp437.h"
#include "core/named_text.h"

namespace holva::texts {

inline constexpr String255 kArrived = Cp437("       {} tyypin sanoma {}:lta");
// ":ltä" as the country-wide messages' arrival has always been logged,
// though the word takes ":lta": sysops' and tools' searches of old logs
// find it so.
inline constexpr String255 kCountryWideArrived = Cp437("       {} tyypin sanoma {}:ltä");
// "lahetetty" with a plain a, as this one line has always been logged:
// sysops' and tools' searches of old logs find it so.
inline constexpr String255 kAlarmReplySent = Cp437("       B tyypin sanoma lahetetty {}:lle");
inline constexpr String255 kWrongPassword =
    Cp437("Huom!  {} tyypin sanoma väärällä salasanalla {}:lta");
inline constexpr String255 kTooManyPending = Cp437(
    "Huom!  A tyypin sanoma uudelta asemalta {}, odottavia asemia on jo {}: mitään ei muutettu.");
inline constexpr String255 kNotACallsign =
    Cp437("Huom!  A tyypin sanoma {}:lta, joka ei kelpaa asematunnukseksi: mitään ei muutettu.");
inline constexpr String255 kUnreadablePositions =
    Cp437("Huom!  {} tyypin sanoma lukukelvottomin paikoin {}:lta, mitään ei muutettu.");
inline constexpr String255 kStale = Cp437(
    "Huom!  Vanhentunut {} tyypin sanoma {}:lta (viesti {}, jo saatu {}), mitään ei muutettu.");

inline constexpr NamedText kServerTexts[] = {
    {"kArrived", kArrived},
    {"kCountryWideArrived", kCountryWideArrived},
    {"kAlarmReplySent", kAlarmReplySent},
    {"kWrongPassword", kWrongPassword},
    {"kTooManyPending", kTooManyPending},
    {"kNotACallsign", kNotACallsign},
    {"kUnreadablePositions", kUnreadablePositions},
    {"kStale", kStale},
};

}  // namespace holva::texts
