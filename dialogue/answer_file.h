// The answer file ABCDEF.XXX: the login and confirmation challenges that
// wait for their answers, one line per operator's callsign, oldest first.
// A line holds the callsign, the password file line asked for, the five
// positions and the station's clock when the challenge was drawn, never a
// character of the secret: "OH2OP-0 1 7 61 3 40 12 2701010420".
//
// Anyone who can connect to the BBS can draw challenges under callsigns of
// his own, so a flood of them must not push out an operator's challenge
// before he has had the time to answer it. A challenge lives a fixed time, every
// write of the file leaves out the challenges whose time is over, and the
// file holds more callsigns than a flood can draw in that time; only a file
// still full after that loses its oldest challenge. A line without a time,
// as the file held its lines before challenges were timed, is taken as
// drawn now: a challenge that waited over the upgrade is not lost.
#pragma once

#include <optional>
#include <string>

#include "core/dos_text_file.h"
#include "core/positions.h"
#include "core/string255.h"

namespace holva {

inline constexpr const char* kAnswerFile = "ABCDEF.XXX";

struct Challenge {
  int passwordLine = 0;
  Positions positions{};
  std::string drawn;  // "yymmddhhmm"; empty in a line from before challenges were timed
};

// An operator at the far end of a slow radio link, with digipeaters and
// retries on a busy channel, may need several minutes to see the challenge,
// look up the five characters and get his answer back through. Ten minutes,
// counted in the whole minutes of the station's clock (so never less than
// ten, at most eleven), is ample for that; a longer life would need a larger
// table and longer rewrites under a flood.
inline constexpr long kChallengeMinutes = 10;

// The table must hold more callsigns than a flood can draw while the first
// of them lives, eleven minutes at most. Runs come one at a time (each holds
// the station's lock), and each challenge run reads the whole table, writes
// it anew and syncs it before the next can begin. On the benchmark's server
// (AMD EPYC, ext4) a release build's challenge run took 2.0 ms, and 1.0 us
// more for every line the table held: a flood that starts from an empty
// table needs 2.0 ms * n + 1.0 us * n * n / 2 to reach n lines, and in 660 s
// it reaches 35,000 at most, fewer on a station's slower machine. The table
// holds 250,000 (10 MB): to fill it in that time, even with runs that cost
// nothing but their lines, a machine would have to read, write and sync a
// line in 0.02 us, fifty times faster than that server and about what a fast
// disk alone needs to write its 40 bytes. A flood's runs get slower as the
// table grows (0.1 s at 100,000 lines), which slows the flood; ordinary
// runs, with 0 to 3 lines, lose nothing.
inline constexpr int kMostOutstanding = 250000;

// "1 7 61 3 40 12 2701010420": the line asked for, the positions and the time
// drawn (none when `drawn` is empty), and back.
String255 AnswerFileLine(const Challenge& challenge);
std::optional<Challenge> ParseAnswerFileLine(const String255& line);

// Whether the challenge's time is not over at `now` ("yymmddhhmm"). A clock
// put back by less than a lifetime keeps a challenge; a time further ahead of
// the clock than that is no time this clock gave lately.
bool IsLive(const Challenge& challenge, const std::string& now);

// The answer file as one caller's run finds it. The others' lines are kept
// as one text, ready to be written: a flood's table of many thousands costs
// its bytes and no more.
struct Outstanding {
  bool callerHasLine = false;       // a line of the caller's, whether it reads or not
  std::optional<Challenge> caller;  // the caller's challenge, when its line reads
  std::string others;               // the other callers' live lines, with their ends
  int otherCount = 0;
};

// Reads the file's lines: the caller's (`key`) apart, the others' that are
// live at `now` as they are to be written again. A line without a
// callsign, or whose challenge does not read, is no one's and goes.
Outstanding ReadOutstanding(TextReader& file, const String255& key, const std::string& now);

// Leaves out the oldest of the others until at most `most` are left;
// returns how many went, and the callsign of the first of them.
struct LeftOut {
  int count = 0;
  String255 oldest;
};
LeftOut KeepNewest(Outstanding& outstanding, int most);

// Writes `lines` (whole lines with their ends) as the new answer file.
void WriteAnswerFile(const std::string& lines);

}  // namespace holva
