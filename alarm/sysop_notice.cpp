#include "alarm/sysop_notice.h"

#include "alarm/message_writer.h"
#include "core/cp437.h"

namespace holva {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

void WriteNotice(const RunContext& run, std::span<const String255> body) {
  WriteMessage(run, run.settings.ownCallsign, run.settings.importPath, "HOLVA", body,
               static_cast<int>(body.size()), run.settings.sysopCallsign);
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

void NotifySysopOfProtocolBreach(const RunContext& run, const String255& sender) {
  const String255 x = DefusedSender(sender);
  const String255 body[] = {
      "Terve!",
      "Sain siirtoprotkollaani rikkovan messun messun. " + x + ":lta.",
      "Tarkista HOLVA.SYS ja katso manuaalin kohdasta Virheilmoitukset",
      Cp437("Mitä pitää tehdä."),
      "73 HOLVA serveri",
  };
  WriteNotice(run, body);
}

}  // namespace holva
