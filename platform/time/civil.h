// Calendar arithmetic shared by the time functions: proleptic Gregorian days, FILETIME ticks and
// the time zone in effect.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

namespace inkw::timedate {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

bool isLeapYear(int year);
int daysInMonth(int year, int month);
// Days since 1601-01-01 (a Monday) for a date, and back.
int64_t daysFromCivil(int year, int month, int day);
void civilFromDays(int64_t days, int& year, int& month, int& day);
// 0 for Sunday, as in SYSTEMTIME.
int dayOfWeek(int64_t days);

// Checks every field SystemTimeToFileTime checks (the day of the week is not one of them).
bool validDate(const SYSTEMTIME& st);
bool validTime(const SYSTEMTIME& st);
// FILETIME ticks for a valid SYSTEMTIME, and the SYSTEMTIME (with its day of the week) for ticks.
int64_t ticksFromSystemTime(const SYSTEMTIME& st);
SYSTEMTIME systemTimeFromTicks(int64_t ticks);

// Ticks since 1601 now, from the host's real-time clock.
int64_t nowTicks();

// The time zone: its bias and its rules for daylight time, as TIME_ZONE_INFORMATION holds them.
TIME_ZONE_INFORMATION currentZone();
// Whether daylight time is in effect at a UTC instant under a zone's rules.
bool isDaylight(const TIME_ZONE_INFORMATION& zone, int64_t utcTicks);
// The bias in minutes (UTC = local + bias) in effect at a UTC instant.
LONG biasAt(const TIME_ZONE_INFORMATION& zone, int64_t utcTicks);

}  // namespace inkw::timedate
