// What holva-check says of a station, in English and in Finnish
// (setup/two_language_text.h): its first lines, the findings about the
// station's own files, and the words they are made of. The findings about
// the host's files are in setup/host_texts.h.
#pragma once

#include "setup/two_language_text.h"

namespace holva::setup::texts {

// The first line, the station at a glance.
inline constexpr TwoLanguageText kSummary{
    "{}: {}, code index {}, challenges exchanged both ways with {} of {} neighbours",
    "{}: {}, koodi-indeksi {}, haasteet vaihdettu molempiin suuntiin {}/{} naapurin kanssa"};
// This and the mode phrases after it are fragments without a capital or a full stop, so that they
// can stand inside a line such as kSummary.
inline constexpr TwoLanguageText kNoModeFile{"no mode file", "tilatiedosto puuttuu"};
inline constexpr TwoLanguageText kNormalMode{"normal mode (HAM)", "normaalitila (HAM)"};
inline constexpr TwoLanguageText kRescueMode{"rescue mode (RAVA)", "pelastustila (RAVA)"};
// The quotation marks belong to the text, so the value is the bare word: FOO gives mode word "FOO"
// unusable.
inline constexpr TwoLanguageText kUnusableModeWord{"mode word \"{}\" unusable",
                                                   "tilan sana \"{}\" ei kelpaa"};
// Worded to follow "code index" in kSummary: "code index not 1 to 5". The same range is spelled
// out in kCodeIndexUnusable, so the two have to change together.
inline constexpr TwoLanguageText kNoCodeIndex{"not 1 to 5", "ei 1-5"};

// Whom the station was read as.
inline constexpr TwoLanguageText kCheckedAs{"checked as the user {}", "tarkistettu käyttäjänä {}"};
// Takes one value like kCheckedAs; the bracket is fixed text that tells the reader where the
// user's name came from, here the option.
inline constexpr TwoLanguageText kCheckedAsNamedUser{"checked as the user {} (--user)",
                                                     "tarkistettu käyttäjänä {} (--user)"};
// The bracket tells that the name was taken from the owner of the station, not from the option.
inline constexpr TwoLanguageText kCheckedAsOwner{"checked as the user {} (the station's owner)",
                                                 "tarkistettu käyttäjänä {} (aseman omistaja)"};
// {1} whom it was read as, {2} the host's user as kTheNamedUser or
// kTheOwner say it, {3} the host's user, {4} kAsRoot or kAsRootOrUser.
inline constexpr TwoLanguageText kUnreachedUser{
    "checked as {1}, not as {2}, whom the host runs as: what only {3} cannot read goes unseen "
    "(run holva-check as {4})",
    "tarkistettu käyttäjänä {1}, ei käyttäjänä {3} ({2}, jona BBS toimii): mitä vain se ei voi "
    "lukea, jää huomaamatta (aja holva-check {4})"};
// Made for slot {2} of kUnreachedUser. English sets it in the sentence, "not as the user bbs, whom
// the host runs as", while Finnish puts it in a bracket after the bare name {3}, so the Finnish
// form is the plain nominative.
inline constexpr TwoLanguageText kTheNamedUser{"the user {}", "käyttäjä {}"};
// The other choice for slot {2} of kUnreachedUser, and bound to the same grammar: a noun phrase
// that "whom the host runs as" can follow in English and "jona BBS toimii" in Finnish.
inline constexpr TwoLanguageText kTheOwner{"the station's owner {}", "aseman omistaja {}"};
// For slot {4} of kUnreachedUser. The English sentence already has the "as" before the slot, so
// this is the bare word; Finnish says "as" with a case ending, which the value has to carry
// itself.
inline constexpr TwoLanguageText kAsRoot{"root", "pääkäyttäjänä"};
// Also for slot {4}: only the second "as" is written here, which gives "run holva-check as root or
// as bbs". Its own {} has to be filled before it is put in, since the filling copies a value as it
// is and does not look for slots inside it.
inline constexpr TwoLanguageText kAsRootOrUser{"root or as {}", "pääkäyttäjänä tai käyttäjänä {}"};
// The slot opens the sentence in both languages, so its value has to read as the subject, in the
// third person singular. "it" is the directory, which the text itself does not name.
inline constexpr TwoLanguageText kUnenterableDirectory{
    "{} cannot enter it: the host cannot start HOLVA there",
    "{} ei pääse hakemistoon: BBS ei voi käynnistää HOLVAa siellä"};

// A finding's kind, after its file and line, and the line of a clean
// station.
inline constexpr TwoLanguageText kNote{"note", "huom"};
// One of the three words for how grave a finding is; it stands after the file and line, so it has
// no punctuation of its own.
inline constexpr TwoLanguageText kWarning{"warning", "varoitus"};
inline constexpr TwoLanguageText kError{"error", "virhe"};
// Not a word-for-word pair: the Finnish says that the station is in order. It is the line of a
// station without findings, not a fourth kind.
inline constexpr TwoLanguageText kNoFindings{"no findings", "kunnossa"};

// Loading HOLVA.SYS and the password file as a run does.
inline constexpr TwoLanguageText kConfigurationUnreadable{
    "cannot be read: no run of HOLVA can start", "ei voi lukea: HOLVA ei käynnisty lainkaan"};
// Kept apart from kConfigurationUnreadable because the remedy differs, though the loss is the
// same: here the file is not there, there it exists but does not open.
inline constexpr TwoLanguageText kConfigurationMissing{"missing: no run of HOLVA can start",
                                                       "puuttuu: HOLVA ei käynnisty lainkaan"};
inline constexpr TwoLanguageText kFileUnreadable{"a file could not be read: {}",
                                                 "tiedostoa ei voitu lukea: {}"};
// Worded as a condition, since the check tells what a run would do. The slot is the exit status of
// such a run, so a status of 2 reads "(exit status 2)".
inline constexpr TwoLanguageText kRunWouldEnd{
    "a run of HOLVA would end while loading its files (exit status {})",
    "HOLVA:n ajo päättyisi tiedostoja ladattaessa (paluuarvo {})"};

// The seven settings: {} the setting's number, its role and what is lost.
inline constexpr TwoLanguageText kSettingEmpty{"setting {} ({}) is empty or missing: {}",
                                               "asetus {} ({}) puuttuu tai on tyhjä: {}"};
// From here to kEventLogRole stand noun phrases for the second slot of kSettingEmpty; from
// kNoOwnCallsign on stand the losses for its third. Together they read "setting N (the station's
// callsign) is empty or missing: no message to a neighbour and no notice to the sysop is written".
inline constexpr TwoLanguageText kOwnCallsignRole{"the station's callsign", "aseman tunnus"};
inline constexpr TwoLanguageText kImportFileRole{"the host's import file", "BBS:n import-tiedosto"};
inline constexpr TwoLanguageText kPasswordFileRole{"the password file", "salasanatiedosto"};
inline constexpr TwoLanguageText kSysopCallsignRole{"the sysop's callsign", "sysopin tunnus"};
// Finnish joins its ending to the file name with a colon, so INIT.SRV:n is the name INIT.SRV in
// the genitive and not another file.
inline constexpr TwoLanguageText kInitDirectoryRole{"the directory of INIT.SRV",
                                                    "INIT.SRV:n hakemisto"};
inline constexpr TwoLanguageText kModeFileRole{"the mode file", "tilatiedosto"};
inline constexpr TwoLanguageText kEventLogRole{"the event log", "tapahtumaloki"};
// A loss has to be a full clause that can follow a colon, in lower case and without a full stop.
inline constexpr TwoLanguageText kNoOwnCallsign{
    "no message to a neighbour and no notice to the sysop is written",
    "naapureille ei lähde sanomia eikä sysopille ilmoituksia"};
// The import file is the way to the host, so this loss takes in messages of all kinds, where
// kNoOwnCallsign names those to the neighbours and the sysop.
inline constexpr TwoLanguageText kNoImportFile{"no message reaches the host",
                                               "yksikään sanoma ei mene BBS:lle"};
// The same words end kConfigurationMissing, both password file texts and kSpecialConfiguration. A
// new wording belongs in all of them, or one outcome will look like several.
inline constexpr TwoLanguageText kNoRunCanStart{"no run of HOLVA can start",
                                                "HOLVA ei käynnisty lainkaan"};
// Narrower than kNoOwnCallsign: the notices lack an addressee, and nothing is said of the messages
// to the neighbours.
inline constexpr TwoLanguageText kNoSysopCallsign{"the notices to the sysop have no addressee",
                                                  "sysopin ilmoituksilla ei ole vastaanottajaa"};
// The quoted words stay Finnish in the English text too, so that the reader can match them with
// what stands on the screen; they say that HOLVA.MOD is missing.
inline constexpr TwoLanguageText kNoModeFileSetting{
    "every mode switch stops with \"HOLVA.MOD puuttuu\"",
    "jokainen tilanvaihto pysähtyy: \"HOLVA.MOD puuttuu\""};
// The lines are not lost at once: they are shown to whoever gave the command, but no file keeps
// them for later.
inline constexpr TwoLanguageText kNoEventLog{
    "the log lines go to the operator's screen instead of a file",
    "lokirivit menevät operaattorin ruudulle eikä tiedostoon"};
// Both slots are plain {}, so the two languages must take the values in the same order: first what
// stands before the colon, then the directory. An order that differs between them would need
// numbered slots.
inline constexpr TwoLanguageText kNoSuchDirectory{"{}: the directory {} does not exist",
                                                  "{}: hakemistoa {} ei ole"};
// {1} the separator in quotes, {2} the setting.
inline constexpr TwoLanguageText kInitDirectoryWithoutSeparator{
    "the directory of INIT.SRV has no trailing {1}: HOLVA joins \"{2}\" and \"INIT.SRV\" into "
    "{2}INIT.SRV and finds no host files",
    "INIT.SRV:n hakemiston lopusta puuttuu {1}: HOLVA etsii tiedostoa {2}INIT.SRV eikä löydä "
    "BBS:n tiedostoja"};

// The password file.
inline constexpr TwoLanguageText kPasswordFileUnreadable{
    "the password file cannot be read: no run of HOLVA can start",
    "salasanatiedostoa ei voi lukea: HOLVA ei käynnisty lainkaan"};
// Says that the file is not there, where kPasswordFileUnreadable is for one that cannot be read;
// either way no run starts.
inline constexpr TwoLanguageText kPasswordFileMissing{
    "the password file is missing: no run of HOLVA can start",
    "salasanatiedosto puuttuu: HOLVA ei käynnisty lainkaan"};
// {} the command that makes the file private.
inline constexpr TwoLanguageText kPasswordsReadableByOthers{
    "readable by others: anyone on this machine can learn the network's secrets ({})",
    "muutkin voivat lukea sen: kuka tahansa koneen käyttäjä saa verkon salaisuudet ({})"};
// Writing is told apart from reading because the harm differs: a reader learns the secrets, a
// writer can put others in their place. The slot takes the command, as in
// kPasswordsReadableByOthers.
inline constexpr TwoLanguageText kPasswordsWritableByOthers{
    "writable by others: anyone on this machine can replace the network's secrets with theirs "
    "({})",
    "muutkin voivat kirjoittaa siihen: kuka tahansa koneen käyttäjä voi vaihtaa verkon "
    "salaisuudet omiinsa ({})"};
// {} the line, its length and the first position it cannot answer.
inline constexpr TwoLanguageText kSecretLineShort{
    "secret line {} has {} characters: a challenge that asks for position {} or more can never "
    "be answered",
    "salasanarivillä {} on {} merkkiä: paikkaa {} tai suurempaa kysyvään haasteeseen ei voi "
    "vastata"};
// {} the line, the character (as the English names it in both) and
// kAnswerChanged or kTypedChanged.
inline constexpr TwoLanguageText kUnsafeSecretCharacter{"secret line {} holds {}: {}",
                                                        "salasanarivillä {} on merkki {}: {}"};
// For the last slot of kUnsafeSecretCharacter. The answer is right when it leaves this station and
// is altered on its way, so it is the neighbour that refuses it.
inline constexpr TwoLanguageText kAnswerChanged{
    "a terminal or a forward may change it, and a neighbour will refuse an answer that carries it",
    "pääte tai välittävä asema voi muuttaa sen, ja naapuri hylkää vastauksen, jossa se on"};
// The other ending for kUnsafeSecretCharacter: here the character is altered as it is typed at the
// host, so the right answer cannot be given at all.
inline constexpr TwoLanguageText kTypedChanged{
    "the host's shell or a terminal changes it, and a challenge that asks for it cannot be "
    "answered",
    "BBS:n komentotulkki tai pääte muuttaa sen, eikä sitä kysyvään haasteeseen voi vastata"};
// The slots are the code word's number and its length: word 3 with 77 characters reads "code word
// 3 has 77 characters, not 78". The 78 is fixed text in both languages, so a new length has to be
// written in each.
inline constexpr TwoLanguageText kCodeWordLength{
    "code word {} has {} characters, not 78: no country-wide message with it is sent or accepted",
    "koodisanassa {} on {} merkkiä eikä 78: sillä ei lähetetä eikä hyväksytä maan kattavia "
    "sanomia"};
// Has no slot: it names the line and the range but not what the line holds, so it fits an empty
// line, a word and a number such as 6 alike.
inline constexpr TwoLanguageText kCodeIndexUnusable{
    "the code index (line 9) is not 1 to 5: no country-wide message is sent or accepted",
    "koodi-indeksi (rivi 9) ei ole 1-5: maan kattavia sanomia ei lähetetä eikä hyväksytä"};
inline constexpr TwoLanguageText kLinesAfterCodeIndex{
    "lines after the code index are dropped at the first country-wide message",
    "koodi-indeksin jälkeiset rivit häviävät ensimmäisessä maan kattavassa sanomassa"};

// What the radio has given away: {} how many messages.
inline constexpr TwoLanguageText kRegionalExposure{
    "the event log shows {} regional alarms and all-clears since the password file last changed, "
    "each with five characters of secret line 3 on the air: make a new password file with "
    "holva-keygen and carry it to every station (see the README's threat model)",
    "tapahtumaloki näyttää {} alueellista hälytystä tai loppumerkkiä salasanatiedoston viime "
    "vaihdon jälkeen, kukin viisi rivin 3 merkkiä radiossa: tee uusi salasanatiedosto "
    "holva-keygenillä ja vie se jokaiselle asemalle"};
// Counts another kind of message than kRegionalExposure and at another price: a regional one gives
// away five characters of a line, a country-wide one a whole code word. The words are as many as
// the code index can name, 1 to 5, hence "five give all of them".
inline constexpr TwoLanguageText kCountryWideExposure{
    "the event log shows {} country-wide messages since the password file last changed, each "
    "with a code word on the air (five give all of them): make a new password file with "
    "holva-keygen and carry it to every station",
    "tapahtumaloki näyttää {} maan kattavaa sanomaa salasanatiedoston viime vaihdon jälkeen, "
    "kukin koodisana radiossa (viisi antaa ne kaikki): tee uusi salasanatiedosto "
    "holva-keygenillä ja vie se jokaiselle asemalle"};

// The neighbour list.
inline constexpr TwoLanguageText kNoBlankAfterCallsign{
    "the entry has no blank after its callsign: it gets no message from this station",
    "rivillä ei ole välilyöntiä tunnuksen jälkeen: asema ei saa tältä sanomia"};
// These texts rest on fixed columns: the callsign in 1 to 6, a blank in 7, the received positions
// in 8 to 21 and the sent ones in 23 to 36. A callsign of seven characters fills column 7 and
// pushes the positions one column to the right, where they are read wrongly.
inline constexpr TwoLanguageText kCallsignTooLong{
    "the callsign {} is longer than the six columns of an entry: its positions are misread",
    "tunnus {} on pidempi kuin rivin kuusi saraketta: sen paikat luetaan väärin"};
// For the blank itself, whatever the reason that it is not there: column 8 is where the received
// positions begin.
inline constexpr TwoLanguageText kColumn7NotBlank{
    "column 7 is not a blank: the received positions are misread",
    "sarake 7 ei ole välilyönti: saadut paikat luetaan väärin"};
inline constexpr TwoLanguageText kListedTwice{
    "{} is listed twice (first on line {}): its challenges go out of step",
    "{} on listassa kahdesti (ensin rivillä {}): sen haasteet menevät epätahtiin"};
// For an entry with neither kind of positions; kNoReceivedPositions and kNoSentPositions are for
// one direction each. Command A is needed at both ends because each station gives out its own
// challenge.
inline constexpr TwoLanguageText kNoChallengesYet{
    "no challenges exchanged with this neighbour yet: give command A here and at the neighbour",
    "tämän naapurin kanssa ei ole vielä vaihdettu haasteita: anna komento A täällä ja naapurissa"};
// The received positions come with the neighbour's challenge and are needed for the answer in an
// alarm to it. So what is lost is the outgoing direction, and command A here alone does not bring
// them.
inline constexpr TwoLanguageText kNoReceivedPositions{
    "no received positions yet: a regional alarm cannot go to this neighbour until its challenge "
    "arrives (command A at both stations)",
    "saatuja paikkoja ei vielä ole: alueellinen hälytys ei mene tälle naapurille ennen sen "
    "haastetta (komento A molemmilla asemilla)"};
// Differs from positions that are absent: there the alarm cannot go at all, here it goes but
// carries a wrong answer.
inline constexpr TwoLanguageText kReceivedPositionsUnreadable{
    "the received positions (columns 8-21) cannot be read: the alarms to this neighbour carry a "
    "wrong answer",
    "saatuja paikkoja (sarakkeet 8-21) ei voi lukea: tämän naapurin hälytykset saavat väärän "
    "vastauksen"};
// The sent positions are what this station asked the neighbour for, so what is lost is the
// incoming direction: there is nothing to hold the neighbour's answer against.
inline constexpr TwoLanguageText kNoSentPositions{
    "no sent positions yet: this neighbour's alarms are refused until command A",
    "annettuja paikkoja ei vielä ole: tämän naapurin hälytykset hylätään ennen komentoa A"};
// The loss is the same as with no sent positions, the neighbour's alarms being refused; only the
// cause differs, columns 23 to 36 being filled with something that does not read.
inline constexpr TwoLanguageText kSentPositionsUnreadable{
    "the sent positions (columns 23-36) cannot be read: this neighbour's alarms are refused",
    "annettuja paikkoja (sarakkeet 23-36) ei voi lukea: tämän naapurin hälytykset hylätään"};
// The fault is on a line above, not on the neighbour's own, which may look quite right. The text
// limits the loss to the country-wide forwarding, the reader that stops at an empty line.
inline constexpr TwoLanguageText kAfterEmptyLine{
    "an empty line above ends the table that the country-wide forwarding reads: this neighbour "
    "gets no country-wide message passed on",
    "yllä oleva tyhjä rivi päättää maan kattavan välityksen taulukon: tämä naapuri ei saa "
    "välitettyjä maan kattavia sanomia"};
inline constexpr TwoLanguageText kPastLine20{
    "past configuration line 20: this neighbour gets no country-wide message passed on",
    "asetusrivin 20 jälkeen: tämä naapuri ei saa välitettyjä maan kattavia sanomia"};
// A blank in the first column leaves no callsign there. The second half warns that a note kept on
// such a line goes with the next command A.
inline constexpr TwoLanguageText kLineLedByBlank{
    "a line led by a blank carries no neighbour; command A removes it",
    "välilyönnillä alkava rivi ei ole naapuri; komento A poistaa sen"};
// Numbered because one value stands in three places: with N0CALL it reads "the station N0CALL
// waits for the sysop's "N0CALL OK" or "N0CALL NIL"". Three plain {} would ask for three values.
inline constexpr TwoLanguageText kStationWaits{
    "the station {1} waits for the sysop's \"{1} OK\" or \"{1} NIL\"",
    "asema {1} odottaa sysopin päätöstä \"{1} OK\" tai \"{1} NIL\""};

// HOLVA.NRO: {1} the neighbour, {2} its stamp.
inline constexpr TwoLanguageText kStampAhead{
    "the stamp of {1} (message {2}) stands ahead of this station's clock: every offer and reply "
    "that {1}'s host numbered before it is dropped as stale; if the clock is right, give command "
    "A, which forgets it",
    "{1}:n leima (viesti {2}) on tämän aseman kelloa edellä: jokainen tarjous ja vastaus, jonka "
    "{1}:n BBS numeroi ennen sitä, hylätään vanhentuneena; jos kello on oikein, anna komento A, "
    "joka unohtaa leiman"};
// Finnish joins its ending :n to the first slot, so the value has to be the bare name. The second
// slot, in the bracket, takes the fields. The text promises that they are kept, so the sysop can
// still see what stood there.
inline constexpr TwoLanguageText kUnreadFields{
    "the line of {} holds fields that do not read ({}): HOLVA keeps them as they stand and counts "
    "afresh",
    "{}:n rivillä on kenttiä, joita ei voi lukea ({}): HOLVA säilyttää ne sellaisinaan ja laskee "
    "alusta"};

// What a run left behind, or what waits.
inline constexpr TwoLanguageText kReplacementLeft{
    "left by a run that stopped halfway; the file it was to replace is whole (remove it)",
    "kesken pysähtyneen ajon jättämä; korvattava tiedosto on ehjä (poista se)"};
// Unlike kReplacementLeft it speaks of no file that was to be replaced, and so makes no promise
// about one.
inline constexpr TwoLanguageText kTemporaryFileLeft{
    "left by a run that stopped halfway (remove it)",
    "kesken pysähtyneen ajon jättämä (poista se)"};
// Not a leftover to remove like the two before it: the file holds mail that still has to reach its
// readers, so the remedy is a command and not a deletion.
inline constexpr TwoLanguageText kHeldMailLeft{
    "held mail that was not given back in normal mode: command F gives it back",
    "pidätettyä postia, jota ei palautettu normaalitilassa: komento F palauttaa sen"};
// Tells of a state and not of damage: the command has been given and goes no further until it is
// confirmed.
inline constexpr TwoLanguageText kCommandWaits{"a country-wide command waits for its confirmation",
                                               "maan kattava komento odottaa vahvistusta"};
// The lock is the host's, so the text tells only what it costs, a minute for each message, and
// does not ask the sysop to remove it.
inline constexpr TwoLanguageText kImportLockStands{
    "the host's import lock stands: until it goes, every message waits a minute for it",
    "BBS:n import-lukko on paikallaan: jokainen sanoma odottaa sitä minuutin"};

// What stands under a station file's name: {} the kind of file.
inline constexpr TwoLanguageText kSpecialStationFile{
    "not a regular file but {}: every run of HOLVA stops as it opens it",
    "ei ole tavallinen tiedosto vaan {}: jokainen HOLVA-ajo pysähtyy avatessaan sen"};
// The slot takes a kind from kFifo to kSocket, as in kSpecialStationFile. The outcome is graver
// here: with the configuration no run gets under way, while another file stops a run at the point
// where it is opened.
inline constexpr TwoLanguageText kSpecialConfiguration{
    "not a regular file but {}: no run of HOLVA can start",
    "ei ole tavallinen tiedosto vaan {}: HOLVA ei käynnisty lainkaan"};
// The mildest of the three: the next run puts it right by itself, so the text asks nothing of the
// sysop.
inline constexpr TwoLanguageText kSpecialLockFile{
    "not a regular file but {}: the next run of HOLVA removes it and makes its lock file",
    "ei ole tavallinen tiedosto vaan {}: seuraava HOLVA-ajo poistaa sen ja tekee lukkotiedostonsa"};
// Set apart from kSpecialLockFile because a directory that still has files in it cannot simply be
// removed as a single entry can; the run stops instead, and the sysop has to clear it.
inline constexpr TwoLanguageText kLockFileIsADirectory{
    "a directory with files in it, not the station's lock file: every run of HOLVA stops",
    "hakemisto, jossa on tiedostoja, eikä aseman lukkotiedosto: jokainen HOLVA-ajo pysähtyy"};
// The link is not followed even if it leads to the right file, so the remedy is to put the file
// itself in its place. Both directions suffer: messages out, and mail held or given back.
inline constexpr TwoLanguageText kImportFileIsALink{
    "a symbolic link, which HOLVA never follows: every message to the neighbours stops, and no "
    "mail is held or given back (make it the host's own file)",
    "symbolinen linkki, jota HOLVA ei seuraa: jokainen sanoma naapureille pysähtyy, eikä postia "
    "talleteta eikä palauteta (tee siitä BBS:n oma tiedosto)"};
// Narrower than kImportFileIsALink: only the return of the held mail stops, and the messages to
// the neighbours are not named.
inline constexpr TwoLanguageText kHeldMailIsALink{
    "a symbolic link, which HOLVA never follows: the held mail is not given back",
    "symbolinen linkki, jota HOLVA ei seuraa: talletettua postia ei palauteta"};
// The kinds by the English name the platform gives them.
inline constexpr TwoLanguageText kFifo{"a FIFO", "nimetty putki (FIFO)"};
// English brings its article with it, to read "not a regular file but a character device"; Finnish
// has none. The English words are the platform's own, so they are not free to be reworded here
// alone.
inline constexpr TwoLanguageText kCharacterDevice{"a character device", "merkkilaite"};
inline constexpr TwoLanguageText kBlockDevice{"a block device", "lohkolaite"};
inline constexpr TwoLanguageText kSocket{"a socket", "pistoke"};

// Who else may write: {1} what they could do, {2} the file.
inline constexpr TwoLanguageText kWritableByOthers{
    "writable by others: {1} (chmod go-w {2})",
    "muutkin voivat kirjoittaa siihen: {1} (chmod go-w {2})"};
// This and the texts after it are clauses for slot {1} of kWritableByOthers. Replacing a file
// takes write permission on its directory, not on the file, so closed modes on the files
// themselves do not prevent it.
inline constexpr TwoLanguageText kOthersReplaceStation{
    "anyone on this machine can replace the station's files or hold its lock",
    "kuka tahansa koneen käyttäjä voi korvata aseman tiedostot tai varata sen lukon"};
// Says "change" where kOthersReplaceStation says "replace": here the content of the file itself is
// open to others.
inline constexpr TwoLanguageText kOthersChangeSettings{
    "anyone on this machine can change the settings and neighbours",
    "kuka tahansa koneen käyttäjä voi muuttaa asetukset ja naapurit"};
// The harm named is that the switches stop, not that others choose the mode.
inline constexpr TwoLanguageText kOthersStopSwitches{
    "anyone on this machine can stop every mode switch",
    "kuka tahansa koneen käyttäjä voi pysäyttää jokaisen tilanvaihdon"};
// In full with its frame: "writable by others: anyone on this machine can forge or erase the event
// log (chmod go-w FILE)". The counts of kRegionalExposure and kCountryWideExposure come from this
// log, so they can be no better than it.
inline constexpr TwoLanguageText kOthersForgeLog{
    "anyone on this machine can forge or erase the event log",
    "kuka tahansa koneen käyttäjä voi väärentää tai tyhjentää tapahtumalokin"};
// "either mode" means normal and rescue, so the finding matters before a switch as well as after
// it.
inline constexpr TwoLanguageText kOthersReplaceHostConfiguration{
    "anyone on this machine can replace the host's configuration for either mode",
    "kuka tahansa koneen käyttäjä voi korvata BBS:n asetukset kummassakin tilassa"};
// For the configuration in one place, where kOthersReplaceHostConfiguration speaks of both modes.
inline constexpr TwoLanguageText kOthersChangeHostConfiguration{
    "anyone on this machine can change the host's configuration",
    "kuka tahansa koneen käyttäjä voi muuttaa BBS:n asetuksia"};

// Pairs each text above with its own name, in the order of their declaration, so that code can go
// through them all. The names are typed by hand: the compiler notices neither a misspelt string
// nor a text left out, so a new, renamed or removed constant has to be followed up here.
inline constexpr NamedTwoLanguageText kStationTexts[] = {
    {"kSummary", kSummary},
    {"kNoModeFile", kNoModeFile},
    {"kNormalMode", kNormalMode},
    {"kRescueMode", kRescueMode},
    {"kUnusableModeWord", kUnusableModeWord},
    {"kNoCodeIndex", kNoCodeIndex},
    {"kCheckedAs", kCheckedAs},
    {"kCheckedAsNamedUser", kCheckedAsNamedUser},
    {"kCheckedAsOwner", kCheckedAsOwner},
    {"kUnreachedUser", kUnreachedUser},
    {"kTheNamedUser", kTheNamedUser},
    {"kTheOwner", kTheOwner},
    {"kAsRoot", kAsRoot},
    {"kAsRootOrUser", kAsRootOrUser},
    {"kUnenterableDirectory", kUnenterableDirectory},
    {"kNote", kNote},
    {"kWarning", kWarning},
    {"kError", kError},
    {"kNoFindings", kNoFindings},
    {"kConfigurationUnreadable", kConfigurationUnreadable},
    {"kConfigurationMissing", kConfigurationMissing},
    {"kFileUnreadable", kFileUnreadable},
    {"kRunWouldEnd", kRunWouldEnd},
    {"kSettingEmpty", kSettingEmpty},
    {"kOwnCallsignRole", kOwnCallsignRole},
    {"kImportFileRole", kImportFileRole},
    {"kPasswordFileRole", kPasswordFileRole},
    {"kSysopCallsignRole", kSysopCallsignRole},
    {"kInitDirectoryRole", kInitDirectoryRole},
    {"kModeFileRole", kModeFileRole},
    {"kEventLogRole", kEventLogRole},
    {"kNoOwnCallsign", kNoOwnCallsign},
    {"kNoImportFile", kNoImportFile},
    {"kNoRunCanStart", kNoRunCanStart},
    {"kNoSysopCallsign", kNoSysopCallsign},
    {"kNoModeFileSetting", kNoModeFileSetting},
    {"kNoEventLog", kNoEventLog},
    {"kNoSuchDirectory", kNoSuchDirectory},
    {"kInitDirectoryWithoutSeparator", kInitDirectoryWithoutSeparator},
    {"kPasswordFileUnreadable", kPasswordFileUnreadable},
    {"kPasswordFileMissing", kPasswordFileMissing},
    {"kPasswordsReadableByOthers", kPasswordsReadableByOthers},
    {"kPasswordsWritableByOthers", kPasswordsWritableByOthers},
    {"kSecretLineShort", kSecretLineShort},
    {"kUnsafeSecretCharacter", kUnsafeSecretCharacter},
    {"kAnswerChanged", kAnswerChanged},
    {"kTypedChanged", kTypedChanged},
    {"kCodeWordLength", kCodeWordLength},
    {"kCodeIndexUnusable", kCodeIndexUnusable},
    {"kLinesAfterCodeIndex", kLinesAfterCodeIndex},
    {"kRegionalExposure", kRegionalExposure},
    {"kCountryWideExposure", kCountryWideExposure},
    {"kNoBlankAfterCallsign", kNoBlankAfterCallsign},
    {"kCallsignTooLong", kCallsignTooLong},
    {"kColumn7NotBlank", kColumn7NotBlank},
    {"kListedTwice", kListedTwice},
    {"kNoChallengesYet", kNoChallengesYet},
    {"kNoReceivedPositions", kNoReceivedPositions},
    {"kReceivedPositionsUnreadable", kReceivedPositionsUnreadable},
    {"kNoSentPositions", kNoSentPositions},
    {"kSentPositionsUnreadable", kSentPositionsUnreadable},
    {"kAfterEmptyLine", kAfterEmptyLine},
    {"kPastLine20", kPastLine20},
    {"kLineLedByBlank", kLineLedByBlank},
    {"kStationWaits", kStationWaits},
    {"kStampAhead", kStampAhead},
    {"kUnreadFields", kUnreadFields},
    {"kReplacementLeft", kReplacementLeft},
    {"kTemporaryFileLeft", kTemporaryFileLeft},
    {"kHeldMailLeft", kHeldMailLeft},
    {"kCommandWaits", kCommandWaits},
    {"kImportLockStands", kImportLockStands},
    {"kSpecialStationFile", kSpecialStationFile},
    {"kSpecialConfiguration", kSpecialConfiguration},
    {"kSpecialLockFile", kSpecialLockFile},
    {"kLockFileIsADirectory", kLockFileIsADirectory},
    {"kImportFileIsALink", kImportFileIsALink},
    {"kHeldMailIsALink", kHeldMailIsALink},
    {"kFifo", kFifo},
    {"kCharacterDevice", kCharacterDevice},
    {"kBlockDevice", kBlockDevice},
    {"kSocket", kSocket},
    {"kWritableByOthers", kWritableByOthers},
    {"kOthersReplaceStation", kOthersReplaceStation},
    {"kOthersChangeSettings", kOthersChangeSettings},
    {"kOthersStopSwitches", kOthersStopSwitches},
    {"kOthersForgeLog", kOthersForgeLog},
    {"kOthersReplaceHostConfiguration", kOthersReplaceHostConfiguration},
    {"kOthersChangeHostConfiguration", kOthersChangeHostConfiguration},
};

}  // namespace holva::setup::texts
