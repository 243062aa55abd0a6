#include "core/calendar.h"

#include <gtest/gtest.h>

namespace holva {
namespace {

// Days since 1 January 1970, as `date -u -d 2000-03-01 +%s` divided by 86400
// gives them: across the leap days of 2000 and 2004, the years after them,
// the century years 2100 to 2300 that have no leap day and 2400 that has.
TEST(DayNumber, CountsTheDaysOfTheCivilCalendar) {
  struct Case {
    int year, month, day;
    long sinceEpoch;
  };
  const Case cases[] = {
      {1999, 12, 31, 10956}, {2000, 1, 1, 10957},   {2000, 2, 28, 11015},  {2000, 2, 29, 11016},
      {2000, 3, 1, 11017},   {2000, 12, 31, 11322}, {2001, 3, 1, 11382},   {2004, 2, 29, 12477},
      {2004, 3, 1, 12478},   {2004, 12, 31, 12783}, {2005, 1, 1, 12784},   {2005, 2, 28, 12842},
      {2005, 3, 1, 12843},   {2026, 12, 22, 20809}, {2099, 12, 31, 47481}, {2100, 2, 28, 47540},
      {2100, 3, 1, 47541},   {2101, 3, 1, 47906},   {2200, 3, 1, 84065},   {2300, 3, 1, 120589},
      {2400, 2, 29, 157113}, {2400, 3, 1, 157114},
  };
  const long epoch = DayNumber(1970, 1, 1);
  for (const Case& c : cases) {
    EXPECT_EQ(DayNumber(c.year, c.month, c.day) - epoch, c.sinceEpoch)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

}  // namespace
}  // namespace holva
