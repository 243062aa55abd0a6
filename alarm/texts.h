// What the alarm layer says to the operator and writes to the sysop: the
// event log's lines, the console's and the notices, in code page 437 as
// they go out. "{}" is where Filled (core/filled_text.h) puts a callsign, a
// number or a stamp.
#pragma once

#include "core/cp437.h"
#include "core/named_text.h"
#include "core/texts.h"

namespace holva::texts {

// The broadcasts and the offers.
inline constexpr String255 kNoReceivedLineLogged =
    Cp437("       Virhe! Ei saatua riviä HOLVA.SYS:ssä {}:lta");
inline constexpr String255 kNoReceivedLine =
    Cp437("Virhe! HOLVA.SYS:stä puuttuu saatu rivi {}:n kohdalta.");
inline constexpr String255 kAlarmFailsForOne =
    Cp437("       Hälytys {}:lle ei onnistu, muille kyllä!");
// With the full stop that the offers' and replies' lines lack, as the log
// has always had it.
inline constexpr String255 kBroadcastSent = Cp437("       {} tyypin sanoma lähetetty {}:lle.");
inline constexpr String255 kCodeIndexOutOfRange =
    Cp437("Virhe! Salasanatiedoston koodi-indeksi ei ole välillä 1-5.");
inline constexpr String255 kCodeWordNotSound =
    Cp437("Virhe! Salasanatiedoston rivi {} ei ole 78 merkin koodisana, sanomaa ei lähetetty.");
inline constexpr String255 kPasswordFileMissing = Cp437("Virhe! {} ei löydy.");
inline constexpr String255 kCodeIndexLineMissing =
    Cp437("Virhe! Tiedostossa {} ei ole koodi-indeksin riviä, indeksiä ei vaihdettu.");
inline constexpr String255 kInitialisedShown = Cp437("HOLVA alustettu.");
inline constexpr String255 kInitialised = Cp437("Huom!  HOLVA alustettu");
// An offer, a reply or a country-wide message passed on; without the full
// stop of kBroadcastSent.
inline constexpr String255 kMessageSent = Cp437("       {} tyypin sanoma lähetetty {}:lle");

// The doubts: a line of the log and a notice's headline around what was
// doubted, which is said twice, the log's way and the notice's.
inline constexpr String255 kDoubtHealed =
    Cp437("Huom!  {}, ei otettu käyttöön; uusi haaste lähetetty, sysopille ilmoitettu.");
inline constexpr String255 kDoubtLoggedOnly = Cp437("Huom!  {}, ei otettu käyttöön.");
inline constexpr String255 kSecondReplyLogged =
    Cp437("Toinen B tyypin sanoma {}:lta samaan haasteeseen");
inline constexpr String255 kSecondReply =
    Cp437("toinen uusi haaste (B tyypin sanoma) samaan haasteeseeni");
inline constexpr String255 kUnawaitedReplyLogged = Cp437("Odottamaton B tyypin sanoma {}:lta");
inline constexpr String255 kUnawaitedReply =
    Cp437("uusi haaste (B tyypin sanoma), jota en odottanut");
inline constexpr String255 kUnstampedLogged =
    Cp437("{} tyypin sanoma {}:lta ilman sen BBS:n reittiriviä");
inline constexpr String255 kUnstamped = Cp437("{} tyypin sanoma ilman {}:n oman BBS:n reittiriviä");
// "kellomme" in the log and "kelloni" in the notice, as each has read.
inline constexpr String255 kStampAheadLogged =
    Cp437("{} tyypin sanoma {}:lta, jonka reittirivin aika {} on yli vuorokauden kellomme edellä");
inline constexpr String255 kStampAhead =
    Cp437("{} tyypin sanoma, jonka reittirivin aika {} on yli vuorokauden kelloni edellä");
inline constexpr String255 kOtherWriterLogged =
    Cp437("{} tyypin sanoma {}:lta, jonka kirjoitti {}");
inline constexpr String255 kOtherWriter =
    Cp437("{} tyypin sanoma, jonka otsikossa kirjoittajana on {}");
inline constexpr String255 kWrongAnswersLogged =
    Cp437("Huom!  {}:lta {} väärää vastausta peräkkäin, sysopille ilmoitettu.");
inline constexpr String255 kStaleMessagesLogged =
    Cp437("Huom!  {}:lta {} vanhentunutta sanomaa peräkkäin, sysopille ilmoitettu.");
inline constexpr String255 kSecondOfferLogged =
    Cp437("Huom!  Toinen A tyypin sanoma {}:lta {} minuutin sisällä.");

// The notices to the sysop, line by line.
inline constexpr String255 kNoticeGreeting = Cp437("Terve!");
inline constexpr String255 kNoticeSeeTheManual =
    Cp437("Lisää infoa löydät manuaalin kohdasta virheilmoitukset");
inline constexpr String255 kNoticeSignature = Cp437("73, de HOLVA-serveri");
inline constexpr String255 kNewNeighbour = Cp437("Meillä on uusi RAVA-naapuri, {}");
inline constexpr String255 kNewNeighbourChoice = Cp437("Voit nyt joko hyväksyä {}:n tai hylätä.");
inline constexpr String255 kNewNeighbourStartMe =
    Cp437("Käynnistä minut (HOLVA) ja anna sen jälkeen komento:");
inline constexpr String255 kNewNeighbourOk =
    Cp437("{} OK     :jolloin {} hyväksytään RAVA-naapuriksi.");
inline constexpr String255 kNewNeighbourNil =
    Cp437("{} NIL    :jolloin {} poistetaan RAVA-forwardista.");
// With the blank before its end, as the notice has always read.
inline constexpr String255 kNewNeighbourCapitals =
    Cp437("Muista käyttää komennossa ISOJA KIRJAIMIA ! ");
// "protkollaani" and "messun messun" as this notice has always read:
// sysops search their mail for it so.
inline constexpr String255 kProtocolBreach =
    Cp437("Sain siirtoprotkollaani rikkovan messun messun. {}:lta.");
inline constexpr String255 kProtocolBreachMore = Cp437(
    "Edellisen ilmoitukseni jälkeen tuli lisäksi {} tällaista messua, jotka vain kirjasin lokiin.");
inline constexpr String255 kProtocolBreachCheck =
    Cp437("Tarkista HOLVA.SYS ja katso manuaalin kohdasta Virheilmoitukset");
inline constexpr String255 kProtocolBreachWhatToDo = Cp437("Mitä pitää tehdä.");
inline constexpr String255 kProtocolBreachSignature = Cp437("73 HOLVA serveri");
inline constexpr String255 kWrongAnswers =
    Cp437("Asemalta {} on tullut {} {} tyypin sanomaa väärällä salasanalla peräkkäin.");
inline constexpr String255 kWrongAnswersWhy =
    Cp437("Haasteet voivat olla epätahdissa, tai joku yrittää väärentää hälytyksen.");
inline constexpr String255 kWrongAnswersWhatToDo =
    Cp437("Anna komento A täällä ja pyydä {}:n sysopia tekemään samoin.");
inline constexpr String255 kDoubtful = Cp437("Asemalta {} tuli {}.");
inline constexpr String255 kDoubtfulWhy = Cp437(
    "Se voi olla väärennetty: en ottanut sitä käyttöön, vaan lähetin {}:lle oman uuden haasteeni,");
inline constexpr String255 kDoubtfulHealing =
    Cp437("jonka vastaus korjaa yhteyden. Jos näitä tulee usein, kysy {}:n sysopilta.");
inline constexpr String255 kDoubtfulOffer =
    Cp437("Asemalta {} tuli kaksi haastetarjousta (A tyypin sanomaa) {} minuutin sisällä.");
inline constexpr String255 kDoubtfulOfferWhy =
    Cp437("Jos {}:n sysop ei antanut komentoa A kahdesti, joku lähettää sen nimissä;");
inline constexpr String255 kDoubtfulOfferHealing =
    Cp437("vastaukseni menee oikealle asemalle, joka korjaa yhteyden.");
inline constexpr String255 kStaleMessages =
    Cp437("Asemalta {} on tullut {} vanhentunutta A tai B tyypin sanomaa peräkkäin.");
inline constexpr String255 kStaleMessagesWhy =
    Cp437("Täällä voimassa oleva leima (viesti {}) on niitä uudempi; jos se on väärennetty,");
inline constexpr String255 kStaleMessagesWhatToDo = Cp437(
    "anna komento A, joka unohtaa naapureiden leimat, ja pyydä {}:n sysopia tekemään samoin.");
inline constexpr String255 kFailedLogins =
    Cp437("Tunnus {} on epäonnistunut HOLVA:n haasteessa {} kertaa peräkkäin.");
inline constexpr String255 kFailedLoginsWhy =
    Cp437("Tarkista, kuka tunnusta käyttää: salasanatiedosto voi olla vaarassa.");
inline constexpr String255 kFailedLoginsSignature = Cp437("73, de HOLVA");

// What a doubt's log line and notice headline are filled with, in pairs.
inline constexpr NamedText kDoubtsLogged[] = {
    {"kSecondReplyLogged", kSecondReplyLogged}, {"kUnawaitedReplyLogged", kUnawaitedReplyLogged},
    {"kUnstampedLogged", kUnstampedLogged},     {"kStampAheadLogged", kStampAheadLogged},
    {"kOtherWriterLogged", kOtherWriterLogged},
};
inline constexpr NamedText kDoubtsNoticed[] = {
    {"kSecondReply", kSecondReply}, {"kUnawaitedReply", kUnawaitedReply},
    {"kUnstamped", kUnstamped},     {"kStampAhead", kStampAhead},
    {"kOtherWriter", kOtherWriter},
};

// The notices' headlines, which a sysop looks up in the README's table; a
// doubt's is kDoubtful filled with what kDoubtsNoticed says.
inline constexpr NamedText kNoticeHeadlines[] = {
    {"kNewNeighbour", kNewNeighbour},   {"kProtocolBreach", kProtocolBreach},
    {"kWrongAnswers", kWrongAnswers},   {"kDoubtfulOffer", kDoubtfulOffer},
    {"kStaleMessages", kStaleMessages}, {"kFailedLogins", kFailedLogins},
};

// The other lines as they stand; a doubt's as kDoubtHealed, kDoubtLoggedOnly and
// kDoubtful filled with the lists above.
inline constexpr NamedText kAlarmTexts[] = {
    {"kNoReceivedLineLogged", kNoReceivedLineLogged},
    {"kNoReceivedLine", kNoReceivedLine},
    {"kAlarmFailsForOne", kAlarmFailsForOne},
    {"kBroadcastSent", kBroadcastSent},
    {"kCodeIndexOutOfRange", kCodeIndexOutOfRange},
    {"kCodeWordNotSound", kCodeWordNotSound},
    {"kPasswordFileMissing", kPasswordFileMissing},
    {"kCodeIndexLineMissing", kCodeIndexLineMissing},
    {"kInitialisedShown", kInitialisedShown},
    {"kInitialised", kInitialised},
    {"kMessageSent", kMessageSent},
    {"kWrongAnswersLogged", kWrongAnswersLogged},
    {"kStaleMessagesLogged", kStaleMessagesLogged},
    {"kSecondOfferLogged", kSecondOfferLogged},
    {"kNoticeGreeting", kNoticeGreeting},
    {"kNoticeSeeTheManual", kNoticeSeeTheManual},
    {"kNoticeSignature", kNoticeSignature},
    {"kNewNeighbourChoice", kNewNeighbourChoice},
    {"kNewNeighbourStartMe", kNewNeighbourStartMe},
    {"kNewNeighbourOk", kNewNeighbourOk},
    {"kNewNeighbourNil", kNewNeighbourNil},
    {"kNewNeighbourCapitals", kNewNeighbourCapitals},
    {"kProtocolBreachMore", kProtocolBreachMore},
    {"kProtocolBreachCheck", kProtocolBreachCheck},
    {"kProtocolBreachWhatToDo", kProtocolBreachWhatToDo},
    {"kProtocolBreachSignature", kProtocolBreachSignature},
    {"kWrongAnswersWhy", kWrongAnswersWhy},
    {"kWrongAnswersWhatToDo", kWrongAnswersWhatToDo},
    {"kDoubtfulWhy", kDoubtfulWhy},
    {"kDoubtfulHealing", kDoubtfulHealing},
    {"kDoubtfulOfferWhy", kDoubtfulOfferWhy},
    {"kDoubtfulOfferHealing", kDoubtfulOfferHealing},
    {"kStaleMessagesWhy", kStaleMessagesWhy},
    {"kStaleMessagesWhatToDo", kStaleMessagesWhatToDo},
    {"kFailedLoginsWhy", kFailedLoginsWhy},
    {"kFailedLoginsSignature", kFailedLoginsSignature},
};

}  // namespace holva::texts
