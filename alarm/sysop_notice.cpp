#include "alarm/sysop_notice.h"

#include <vector>

#include "alarm/doubts.h"
#include "alarm/message_writer.h"
#include "core/cp437.h"

namespace holva {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

void WriteNotice(const RunContext& run, std::span<const String255> body) {
  // To the sysop at this station, from HOLVA.
  WriteMessage(run, run.settings.importPath,
               {run.settings.sysopCallsign, run.settings.ownCallsign, "HOLVA"}, body,
               static_cast<int>(body.size()));
}

}  // namespace

String255 DefusedSender(const String255& sender) {
  String255 text;
  for (int p = 1; p <= sender.size(); ++p) {
    const bool endsMessage = sender.At(p) == '/' && LowerAscii(sender.At(p + 1)) == 'e' &&
                             LowerAscii(sender.At(p + 2)) == 'x';
    text.Append(endsMessage ? '?' : sender.At(p));
  }
  return text;
}

void NotifySysopOfNewStation(const RunContext& run, const String255& sender) {
  const String255 x = DefusedSender(sender);
  const String255 body[] = {
      "Terve!",
      Cp437("Meillä on uusi RAVA-naapuri, ") + x,
      Cp437("Voit nyt joko hyväksyä ") + x + Cp437(":n tai hylätä."),
      Cp437("Käynnistä minut (HOLVA) ja anna sen jälkeen komento:"),
      x + " OK     :jolloin " + x + Cp437(" hyväksytään RAVA-naapuriksi."),
      x + " NIL    :jolloin " + x + " poistetaan RAVA-forwardista.",
      Cp437("Muista käyttää komennossa ISOJA KIRJAIMIA ! "),
      Cp437("Lisää infoa löydät manuaalin kohdasta virheilmoitukset"),
      "73, de HOLVA-serveri",
  };
  WriteNotice(run, body);
}

void NotifySysopOfProtocolBreach(const RunContext& run, const String255& sender, int since) {
  const String255 x = DefusedSender(sender);
  std::vector<String255> body = {
      "Terve!",
      // "protkollaani" and "messun messun" as this notice has always read:
      // sysops search their mail for it so.
      "Sain siirtoprotkollaani rikkovan messun messun. " + x + ":lta.",
  };
  if (since > 0) {
    body.push_back(Cp437("Edellisen ilmoitukseni jälkeen tuli lisäksi ") + DecimalText(since) +
                   Cp437(" tällaista messua, jotka vain kirjasin lokiin."));
  }
  body.insert(body.end(), {"Tarkista HOLVA.SYS ja katso manuaalin kohdasta Virheilmoitukset",
                           Cp437("Mitä pitää tehdä."), "73 HOLVA serveri"});
  WriteNotice(run, body);
}

void NotifySysopOfWrongAnswers(const RunContext& run, const String255& letter,
                               const String255& sender, int count) {
  const String255 x = DefusedSender(sender);
  const String255 body[] = {
      "Terve!",
      "Asemalta " + x + " on tullut " + DecimalText(count) + " " + letter +
          Cp437(" tyypin sanomaa väärällä salasanalla peräkkäin."),
      Cp437("Haasteet voivat olla epätahdissa, tai joku yrittää väärentää hälytyksen."),
      Cp437("Anna komento A täällä ja pyydä ") + x + Cp437(":n sysopia tekemään samoin."),
      Cp437("Lisää infoa löydät manuaalin kohdasta virheilmoitukset"),
      "73, de HOLVA-serveri",
  };
  WriteNotice(run, body);
}

void NotifySysopOfDoubtfulMessage(const RunContext& run, const String255& sender,
                                  const String255& what) {
  const String255 x = DefusedSender(sender);
  const String255 body[] = {
      "Terve!",
      "Asemalta " + x + " tuli " + what + ".",
      Cp437("Se voi olla väärennetty: en ottanut sitä käyttöön, vaan lähetin ") + x +
          ":lle oman uuden haasteeni,",
      Cp437("jonka vastaus korjaa yhteyden. Jos näitä tulee usein, kysy ") + x + ":n sysopilta.",
      Cp437("Lisää infoa löydät manuaalin kohdasta virheilmoitukset"),
      "73, de HOLVA-serveri",
  };
  WriteNotice(run, body);
}

void NotifySysopOfDoubtfulOffer(const RunContext& run, const String255& sender) {
  const String255 x = DefusedSender(sender);
  const String255 body[] = {
      "Terve!",
      "Asemalta " + x + " tuli kaksi haastetarjousta (A tyypin sanomaa) " +
          DecimalText(kOfferDoubtMinutes) + Cp437(" minuutin sisällä."),
      "Jos " + x + Cp437(":n sysop ei antanut komentoa A kahdesti, joku lähettää sen nimissä;"),
      Cp437("vastaukseni menee oikealle asemalle, joka korjaa yhteyden."),
      Cp437("Lisää infoa löydät manuaalin kohdasta virheilmoitukset"),
      "73, de HOLVA-serveri",
  };
  WriteNotice(run, body);
}

void NotifySysopOfStaleMessages(const RunContext& run, const String255& sender, int count,
                                const OriginStamp& standing) {
  const String255 x = DefusedSender(sender);
  const String255 body[] = {
      "Terve!",
      "Asemalta " + x + " on tullut " + DecimalText(count) +
          Cp437(" vanhentunutta A tai B tyypin sanomaa peräkkäin."),
      Cp437("Täällä voimassa oleva leima (viesti ") + String255::FromBytes(StampText(standing)) +
          Cp437(") on niitä uudempi; jos se on väärennetty,"),
      Cp437("anna komento A, joka unohtaa naapureiden leimat, ja pyydä ") + x +
          Cp437(":n sysopia tekemään samoin."),
      Cp437("Lisää infoa löydät manuaalin kohdasta virheilmoitukset"),
      "73, de HOLVA-serveri",
  };
  WriteNotice(run, body);
}

void NotifySysopOfFailedLogins(const RunContext& run, const String255& callsign, int count) {
  const String255 x = DefusedSender(callsign);
  const String255 body[] = {
      "Terve!",
      "Tunnus " + x + Cp437(" on epäonnistunut HOLVA:n haasteessa ") + DecimalText(count) +
          Cp437(" kertaa peräkkäin."),
      Cp437("Tarkista, kuka tunnusta käyttää: salasanatiedosto voi olla vaarassa."),
      Cp437("Lisää infoa löydät manuaalin kohdasta virheilmoitukset"),
      "73, de HOLVA",
  };
  WriteNotice(run, body);
}

}  // namespace holva
