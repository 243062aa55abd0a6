// What holva-check says of the host's files beside the station, in English
// and in Finnish (setup/two_language_text.h): the INIT files and the mode
// file, the data directories, the programs the host starts for holva and
// the routes to the neighbours.
#pragma once

#include "setup/two_language_text.h"

namespace holva::setup::texts {

// The INIT files as the mode file says they must stand.
inline constexpr TwoLanguageText kModeFileMissing{
    "the mode file is missing: every mode switch stops until command A writes it",
    "tilatiedosto puuttuu: tilanvaihdot pysähtyvät, kunnes komento A kirjoittaa sen"};
// The word stands in quotes so that an empty one still shows, as "". HAM and RAVA are the mode
// file's own words, so the Finnish keeps them untranslated.
inline constexpr TwoLanguageText kModeWordNotHamOrRava{
    "the mode word is \"{}\", not HAM or RAVA: no switch is made",
    "tilasana on \"{}\" eikä HAM tai RAVA: tilaa ei vaihdeta"};
// This text and kNoTwinBeside name no file of their own ("missing", "beside it"), so whoever shows
// them has to say first which file is meant.
inline constexpr TwoLanguageText kNoHostConfiguration{
    "missing: the host has no configuration to start on",
    "puuttuu: BBS:llä ei ole asetuksia, joilla käynnistyä"};
// With both names gone there is no second configuration to exchange with, in either direction, so
// this text needs no mode word.
inline constexpr TwoLanguageText kNoTwinBeside{
    "neither INIT.RAV nor INIT.$$$ stands beside it: no mode switch can be made",
    "sen vieressä ei ole INIT.RAV:ia eikä INIT.$$$:ia: tilaa ei voi vaihtaa"};
// {} the mode file's word.
inline constexpr TwoLanguageText kNoSwitchToRescueMode{
    "missing while the mode file says {}: the switch to rescue mode stops",
    "puuttuu, vaikka tilatiedosto sanoo {}: tilanvaihto pysähtyy"};
// The Finnish is word for word that of kNoSwitchToRescueMode: only the English names the
// direction, and a Finnish reader has to tell it from the mode word. Mixing up the two constants
// would therefore show in English only.
inline constexpr TwoLanguageText kNoSwitchBackToNormalMode{
    "missing while the mode file says {}: the switch back to normal mode stops",
    "puuttuu, vaikka tilatiedosto sanoo {}: tilanvaihto pysähtyy"};
// The reverse of the two texts above: there a file is absent that the mode word calls for, here
// one is present that it rules out. It claims a disagreement and not that a switch stops.
inline constexpr TwoLanguageText kStrayTwin{
    "present while the mode file says {}: the host's files do not agree with the mode file",
    "on olemassa, vaikka tilatiedosto sanoo {}: BBS:n tiedostot ja tilatiedosto eivät täsmää"};

// An INIT file's fifth line that is not a comment: {1} the line, {2} the
// separator.
inline constexpr TwoLanguageText kFifthLineEmpty{
    "its fifth line that is not a comment (\"{1}\") is empty: the mode switch reads it as the "
    "directory of DIRMES.SYS",
    "sen viides rivi, joka ei ole kommentti (\"{1}\"), ei ole datahakemiston polku "
    "{2}-merkkeineen: tilanvaihto etsii DIRMES.SYS:ää sen mukaan"};
// A host's own file can meet this as it stands: with the settings version, callsign, ssid, qraloc
// and city in that order, the fifth line is "city = Helsinki", and the mode switch would take that
// for a directory. ModeConfiguration puts the bare path in before such a line, so that the path is
// the fifth.
inline constexpr TwoLanguageText kFifthLineASetting{
    "its fifth line that is not a comment (\"{1}\") is a setting, not a bare path: the mode switch "
    "reads it as the directory of DIRMES.SYS",
    "sen viides rivi, joka ei ole kommentti (\"{1}\"), ei ole datahakemiston polku "
    "{2}-merkkeineen: tilanvaihto etsii DIRMES.SYS:ää sen mukaan"};
// "/srv/holva/rescue-data" gets this text where the separator is '/', and
// "/srv/holva/rescue-data/" does not. The three fifth-line texts share one Finnish sentence, which
// asks for a path with its separator and so covers all three cases; a change to it belongs in each
// of them. The places are numbered because the English of the first two leaves {2} out.
inline constexpr TwoLanguageText kFifthLineWithoutSeparator{
    "its fifth line that is not a comment (\"{1}\") has no trailing '{2}': the mode switch reads "
    "it as the directory of DIRMES.SYS",
    "sen viides rivi, joka ei ole kommentti (\"{1}\"), ei ole datahakemiston polku "
    "{2}-merkkeineen: tilanvaihto etsii DIRMES.SYS:ää sen mukaan"};

// The data directories: {} the directory, then the file or the link.
inline constexpr TwoLanguageText kDataTreeNeedsLink{
    "its data directory {} does not exist; the host package keeps its data tree in {}: link it "
    "with {}, then run fbb once at the console",
    "sen datahakemistoa {} ei ole; BBS-paketin datahakemisto on {}: linkitä se komennolla {} ja "
    "käynnistä fbb kerran konsolilla"};
// The error number is what the sysop sees when the switch stops, so it is given in both languages:
// 2 when the file is not there, 100 (the next text) when it is there but too short.
inline constexpr TwoLanguageText kNoDirectoryHeader{
    "its data directory {} has no DIRMES.SYS: the mode switch stops with Runtime error 2",
    "sen datahakemistossa {} ei ole DIRMES.SYS:ää: tilanvaihto pysähtyy (Runtime error 2)"};
// A file of 193 bytes gets this text, one of 194 does not. It has no place for a directory or a
// file, so the file has to be named in front of it.
inline constexpr TwoLanguageText kShortDirectoryHeader{
    "shorter than 194 bytes: the mode switch stops with Runtime error 100",
    "lyhyempi kuin 194 tavua: tilanvaihto pysähtyy (Runtime error 100)"};
// The text brings the '/' after the second place itself, so the name is passed without one: "mail"
// shows as "mail/", while "mail/" would show as "mail//".
inline constexpr TwoLanguageText kNoStartDirectory{
    "its data directory {} has no {}/: the host cannot start on it",
    "sen datahakemistossa {} ei ole hakemistoa {}/: BBS ei käynnisty sillä"};
// Unlike a missing directory, a missing file does not stop the host outright: it asks a question
// first. At a console someone can answer; without a terminal nobody does, and the host neither
// starts nor ends with an error, which is why the text explains the wait.
inline constexpr TwoLanguageText kNoStartFile{
    "its data directory {} has no {}: the host asks whether to create it at its start and, "
    "started without a terminal, never comes up",
    "sen datahakemistossa {} ei ole tiedostoa {}: BBS kysyy käynnistyessään luodaanko se eikä "
    "ilman päätettä koskaan käynnisty"};
// {} the other mode's data directory.
inline constexpr TwoLanguageText kUsersNotShared{
    "the host's users are not those of {}: operators registered in one mode are unknown in the "
    "other (link the two files)",
    "BBS:n käyttäjät eivät ole samat kuin hakemistossa {}: toisessa tilassa rekisteröidyt "
    "operaattorit ovat tuntemattomia (linkitä tiedostot)"};
// A BID marks a message so that a host can refuse one it already has. With a database for each
// mode, a message taken in before the switch is unknown after it: when the neighbour sends it
// again, the second database lacks its BID, and HOLVA gets one message twice.
inline constexpr TwoLanguageText kBidsNotShared{
    "the host's BID database is not that of {}: a message that a neighbour's host sends again "
    "after a mode switch here is taken in and handed to HOLVA twice (link the two files)",
    "BBS:n BID-tietokanta ei ole sama kuin hakemistossa {}: naapurin uudelleen lähettämä sanoma "
    "otetaan tilanvaihdon jälkeen vastaan ja annetaan HOLVA:lle kahdesti (linkitä tiedostot)"};
// {} the missing daemon, the README's section (in English only).
inline constexpr TwoLanguageText kNoHostInstalled{
    "no host BBS is installed: {} is missing, and no mode of the station can run; install the "
    "host package fbb as {} says",
    "BBS-ohjelmaa ei ole asennettu: {} puuttuu, eikä asema toimi kummassakaan tilassa; asenna "
    "BBS-paketti fbb README:n luvun \"Install\" mukaan"};

// The INIT files' paths: {} the key, its length and the longest the host
// takes.
inline constexpr TwoLanguageText kPathTooLong{
    "its {} path is {} characters, and the host takes {} at most: started on this file the host "
    "stops at once, and the station is left without a host",
    "sen {}-polku on {} merkkiä, BBS ottaa enintään {}: tällä tiedostolla BBS pysähtyy heti "
    "käynnistyessään, ja asema jää ilman BBS:ää"};
// {1} the data path's length, {2} the longest a first start takes.
inline constexpr TwoLanguageText kDataPathTooLongForFirstStart{
    "its data path is {1} characters with its trailing /: a host that has to make its data files "
    "there at its start, as at a first start, dies with \"*** buffer overflow detected ***\" on a "
    "path longer than {2} (it starts on up to 80 with them in place): keep its data files there, "
    "or give the data directory a path of at most {2} characters",
    "sen datapolku on {1} merkkiä /-merkkeineen: BBS, jonka on luotava datatiedostonsa sinne "
    "käynnistyessään (kuten ensimmäisellä kerralla), kaatuu (\"*** buffer overflow detected ***\") "
    "yli {2} merkin polulla (tiedostojen ollessa paikallaan enintään 80 merkin polulla se "
    "käynnistyy): pidä tiedostot siellä, tai anna datahakemistolle enintään {2} merkin polku"};

// The program the host starts for holva: {} the INIT file's key (pg or
// sdir), the program, and what is wrong with it.
inline constexpr TwoLanguageText kHolvaProgram{"{} program {} {}", "{}-ohjelma {} {}"};
// {} what is lost: kNoOperatorsHolva or kNoReceivedAlarm.
inline constexpr TwoLanguageText kProgramMissing{"is missing: {}", "puuttuu: {}"};
// Three texts nest here: the loss fills this one's place, and the result fills the last place of
// kHolvaProgram. For sdir and a program P that reads "sdir program P is a link that points
// nowhere: no received alarm reaches HOLVA", if that is the loss given. All the parts have to be
// taken in the same language.
inline constexpr TwoLanguageText kProgramLinkDangles{"is a link that points nowhere: {}",
                                                     "on linkki, joka ei osoita mihinkään: {}"};
// This is a request to look and not a verdict, since a script can start HOLVA through another
// script or a variable without naming it. So it has no place for a loss, unlike the two texts
// above.
inline constexpr TwoLanguageText kScriptNamesNoHolva{
    "is a script that names no HOLVA program: make sure it runs HOLVA",
    "on skripti, joka ei nimeä HOLVA-ohjelmaa: varmista, että se ajaa HOLVA:n"};
// Here the finding is stated as a fact, and again without a place for the loss: the host does run
// something, only not HOLVA.
inline constexpr TwoLanguageText kProgramNotHolva{
    "is not HOLVA: the host runs another program for holva",
    "ei ole HOLVA: BBS ajaa holva-nimellä toista ohjelmaa"};
// The quoted reply is what the operator sees on the screen, so it stays in English in the Finnish
// text too, to be recognised.
inline constexpr TwoLanguageText kNoOperatorsHolva{
    "an operator's holva gets \"[holva] is not a valid command\"",
    "operaattorin holva saa vastauksen \"[holva] is not a valid command\""};
// Like kNoOperatorsHolva, a clause to go after a colon: it has no place to fill, and it begins in
// lower case and ends without a full stop so that it fits there.
inline constexpr TwoLanguageText kNoReceivedAlarm{
    "no received alarm reaches HOLVA", "yksikään vastaanotettu hälytys ei tavoita HOLVA:a"};

// The host's routes to the neighbours.
inline constexpr TwoLanguageText kForwardFileUnreadable{
    "cannot be read: the host has no route to any neighbour",
    "ei voi lukea: BBS:llä ei ole reittiä yhdellekään naapurille"};
// {1} the neighbour, {2} the host's configuration directory.
inline constexpr TwoLanguageText kNoForwardBlock{
    "the host has no forward block for {1} in {2}forward.sys: HOLVA's messages to it stay in the "
    "host's message base (holva-setup prints the block)",
    "BBS:n tiedostossa {2}forward.sys ei ole {1}:n forward-lohkoa: HOLVA:n sanomat sille jäävät "
    "BBS:n viestikantaan (holva-setup tulostaa lohkon)"};

// Pairs each text above with its name as a string, in the order of their definitions, so that code
// can go through them all and say which one it means. The compiler does not notice a text left out
// or a name that differs from its constant, so a new or renamed text has to be entered here by
// hand.
inline constexpr NamedTwoLanguageText kHostTexts[] = {
    {"kModeFileMissing", kModeFileMissing},
    {"kModeWordNotHamOrRava", kModeWordNotHamOrRava},
    {"kNoHostConfiguration", kNoHostConfiguration},
    {"kNoTwinBeside", kNoTwinBeside},
    {"kNoSwitchToRescueMode", kNoSwitchToRescueMode},
    {"kNoSwitchBackToNormalMode", kNoSwitchBackToNormalMode},
    {"kStrayTwin", kStrayTwin},
    {"kFifthLineEmpty", kFifthLineEmpty},
    {"kFifthLineASetting", kFifthLineASetting},
    {"kFifthLineWithoutSeparator", kFifthLineWithoutSeparator},
    {"kDataTreeNeedsLink", kDataTreeNeedsLink},
    {"kNoDirectoryHeader", kNoDirectoryHeader},
    {"kShortDirectoryHeader", kShortDirectoryHeader},
    {"kNoStartDirectory", kNoStartDirectory},
    {"kNoStartFile", kNoStartFile},
    {"kUsersNotShared", kUsersNotShared},
    {"kBidsNotShared", kBidsNotShared},
    {"kNoHostInstalled", kNoHostInstalled},
    {"kPathTooLong", kPathTooLong},
    {"kDataPathTooLongForFirstStart", kDataPathTooLongForFirstStart},
    {"kHolvaProgram", kHolvaProgram},
    {"kProgramMissing", kProgramMissing},
    {"kProgramLinkDangles", kProgramLinkDangles},
    {"kScriptNamesNoHolva", kScriptNamesNoHolva},
    {"kProgramNotHolva", kProgramNotHolva},
    {"kNoOperatorsHolva", kNoOperatorsHolva},
    {"kNoReceivedAlarm", kNoReceivedAlarm},
    {"kForwardFileUnreadable", kForwardFileUnreadable},
    {"kNoForwardBlock", kNoForwardBlock},
};

}  // namespace holva::setup::texts
