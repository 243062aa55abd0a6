// What the operator's side says on the operator's screen and writes in the
// event log, in code page 437 as it goes out. "{}" is where Filled
// (core/filled_text.h) puts the callsign or a number.
#pragma once

#include "core/cp437.h"
#include "core/named_text.h"

namespace holva::texts {

// The operator's menu, shown whenever HOLVA waits for a command, line by
// line as the stations' menus have always stood, the blank after A's
// "naapurilistat" and the form "HOLVAin" included.
inline constexpr String255 kMenu[] = {
    "",
    "A  :   Alustaa naapurilistat ",
    Cp437("B  :   Käynnistää paikallisen hälytyksen"),
    Cp437("C  :   Käynnistää alueellisen hälytyksen"),
    Cp437("D  :   Lisää naapurit hälytykseen"),
    Cp437("E  :   Käynnistää maan kattavan hälytyksen"),
    "F  :   Palauttaa boksin normaalitilaan",
    "G  :   Palauttaa Alueen boksit normaalitilaan",
    "H  :   Palauttaa Maan verkon normaalitilaan",
    "",
    Cp437("X  :   Keskeyttää HOLVAin ja palauttaa BBS tilaan"),
    "",
    "",
    "Komento?",
};

// "komennnon" with three n's: the log has always been written so, and
// sysops' scripts and the stations' old logs look for it so.
inline constexpr String255 kCommandGiven = Cp437("       {} antoi komennnon: {}");
inline constexpr String255 kChallengePrompt = Cp437("HOLVA > {}");
// "HOLVA:in" as the log has always read.
inline constexpr String255 kStarted = Cp437("       {} käynnisti HOLVA:in.");
inline constexpr String255 kRightAnswer = Cp437("       {} antoi oikean salasanan.");
inline constexpr String255 kLateAnswer = Cp437("       {} vastasi vanhentuneeseen haasteeseen.");
inline constexpr String255 kWrongAnswer = Cp437("       {} antoi VÄÄRÄN salasanan.");
// The refusal the operators know, with its two full stops.
inline constexpr String255 kRefused = Cp437("You didn't say the magic word.. a-a-a!");
inline constexpr String255 kChallengesLeftOut = Cp437(
    "Huom!  HOLVA:n haasteita odotti jo {}, vanhimmat poistettiin ({} kpl, ensimmäisenä {}).");
inline constexpr String255 kFailedLoginsLogged =
    Cp437("Huom!  {} epäonnistui HOLVA:n haasteessa {} kertaa peräkkäin, sysopille ilmoitettu.");

inline constexpr NamedText kDialogueTexts[] = {
    {"kCommandGiven", kCommandGiven},
    {"kChallengePrompt", kChallengePrompt},
    {"kStarted", kStarted},
    {"kRightAnswer", kRightAnswer},
    {"kLateAnswer", kLateAnswer},
    {"kWrongAnswer", kWrongAnswer},
    {"kRefused", kRefused},
    {"kChallengesLeftOut", kChallengesLeftOut},
    {"kFailedLoginsLogged", kFailedLoginsLogged},
};

}  // namespace holva::texts
