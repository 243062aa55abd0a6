// What the radio has given away since the password file last changed: every
// regional alarm or all-clear puts five characters of secret line 3 on the
// air (at positions the offer before it named in the clear), and every
// country-wide message the current code word. The event log counts them;
// past what the README's threat model advises, the sysop is told to make a
// new password file.
#include <cstdio>

#include "core/calendar.h"
#include "platform/platform.h"
#include "setup/station_check.h"
#include "setup/texts.h"

namespace holva::setup {

namespace {

long MinuteOf(const platform::LocalTime& time) {
  return (DayNumber(time.year, time.month, time.day) * 24 + time.hour) * 60 + time.minute;
}

bool Contains(const std::string& line, const char* text) {
  return line.find(text) != std::string::npos;
}

}  // namespace

long LogLineMinute(const std::string& line) {
  int day = 0, month = 0, year = 0, hour = 0, minute = 0;
  if (line.size() < 16 ||
      std::sscanf(line.c_str(), "%2d.%2d.%4d %2d:%2d", &day, &month, &year, &hour, &minute) != 5) {
    return -1;
  }
  return (DayNumber(year, month, day) * 24 + hour) * 60 + minute;
}

Exposure ExposureSince(const std::vector<NumberedLine>& log, long sinceMinute) {
  Exposure exposure;
  for (const NumberedLine& line : log) {
    if (LogLineMinute(line.text) < sinceMinute) continue;
    exposure.regional +=
        Contains(line.text, " C tyypin sanoma ") || Contains(line.text, " E tyypin sanoma ");
    exposure.countryWide += Contains(line.text, " D tyypin sanoma ") ||
                            Contains(line.text, " F tyypin sanoma ") ||
                            Contains(line.text, " G tyypin sanoma ");
  }
  return exposure;
}

void CheckExposure(const StationUnderCheck& station, Findings& findings) {
  const std::string& passwords = station.run.settings.passwordFile;
  const std::string& logPath = station.run.settings.logPath;
  std::int64_t age = 0;
  if (passwords.empty() || logPath.empty() ||
      !platform::Files().AgeSeconds(platform::Files().FoundName(passwords), &age).ok()) {
    return;
  }
  const std::optional<std::vector<NumberedLine>> log = ReadNumberedLines(logPath);
  if (!log) return;
  const Exposure exposure = ExposureSince(*log, MinuteOf(platform::Now()) - age / 60);
  if (exposure.regional >= kMostRegionalExchanges) {
    findings.Warning(passwords, 0, texts::kRegionalExposure, {exposure.regional});
  }
  if (exposure.countryWide >= kMostCountryWideMessages) {
    findings.Warning(passwords, 0, texts::kCountryWideExposure, {exposure.countryWide});
  }
}

}  // namespace holva::setup
