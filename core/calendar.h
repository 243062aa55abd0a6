// Days by the civil calendar, for counting minutes between two dates the
// station's files give (a record's "yymmddhhmm", a log line's date).
#pragma once

namespace holva {

// The days from a fixed day to the date; the difference of two is the days
// between them, leap days counted.
long DayNumber(int year, int month, int day);

}  // namespace holva
