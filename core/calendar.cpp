/*
 * Counts days with the year taken to begin in March, so that the leap day falls last in it.
 */
#include "core/calendar.h"

namespace holva {

long DayNumber(int year, int month, int day) {
  if (month <= 2) --year;
  const int era = year / 400;
  const int yearOfEra = year - era * 400;
  // 1 March gives 0, and 1 January (1530 + 2) / 5 = 306.
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  return era * 146097L + yearOfEra * 365L + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
}

}  // namespace holva
