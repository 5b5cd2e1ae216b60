// System times, file times and the time zone. The zone comes from INKWARDEN_TZ, which each test
// sets for itself (every test runs in a process of its own).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>

namespace {

int64_t ticks(const FILETIME& ft) {
    return static_cast<int64_t>((uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime);
}
FILETIME fileTime(int64_t t) {
    return FILETIME{static_cast<DWORD>(t & 0xFFFFFFFF), static_cast<DWORD>(static_cast<uint64_t>(t) >> 32)};
}

constexpr int64_t kHour = 36'000'000'000;

void expectTime(const SYSTEMTIME& st, int y, int mo, int dow, int d, int h, int mi, int s, int ms) {
    EXPECT_EQ(st.wYear, y);
    EXPECT_EQ(st.wMonth, mo);
    EXPECT_EQ(st.wDayOfWeek, dow);
    EXPECT_EQ(st.wDay, d);
    EXPECT_EQ(st.wHour, h);
    EXPECT_EQ(st.wMinute, mi);
    EXPECT_EQ(st.wSecond, s);
    EXPECT_EQ(st.wMilliseconds, ms);
}

TEST(FileTime, ConvertsBothWays) {
    const SYSTEMTIME st = {2026, 12, 0, 18, 9, 5, 7, 123};  // the day of the week is not read
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    EXPECT_EQ(ticks(ft), 0x01dd8ecee0762830);
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    expectTime(back, 2026, 12, 5, 18, 9, 5, 7, 123);

    ASSERT_TRUE(FileTimeToSystemTime(&(ft = fileTime(0)), &back));
    expectTime(back, 1601, 1, 1, 1, 0, 0, 0, 0);
    ASSERT_TRUE(FileTimeToSystemTime(&(ft = fileTime(INT64_MAX)), &back));
    expectTime(back, 30828, 9, 4, 14, 2, 48, 5, 477);
    SetLastError(0);
    EXPECT_FALSE(FileTimeToSystemTime(&(ft = fileTime(INT64_MIN)), &back));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // Leap days, centuries and the end of a year survive the round trip.
    for (const SYSTEMTIME& s :
         {SYSTEMTIME{2024, 2, 4, 29, 23, 59, 59, 999}, SYSTEMTIME{2000, 2, 2, 29, 0, 0, 0, 0},
          SYSTEMTIME{1900, 3, 4, 1, 0, 0, 0, 0}, SYSTEMTIME{2026, 12, 4, 31, 12, 0, 0, 0}}) {
        ASSERT_TRUE(SystemTimeToFileTime(&s, &ft)) << s.wYear;
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        expectTime(back, s.wYear, s.wMonth, s.wDayOfWeek, s.wDay, s.wHour, s.wMinute, s.wSecond,
                   s.wMilliseconds);
    }
}

TEST(FileTime, RefusesInvalidFields) {
    const SYSTEMTIME bad[] = {
        {2026, 2, 0, 29, 0, 0, 0, 0},   {2026, 13, 0, 1, 0, 0, 0, 0}, {2026, 0, 0, 1, 0, 0, 0, 0},
        {2026, 4, 0, 31, 0, 0, 0, 0},   {2026, 1, 0, 0, 0, 0, 0, 0},  {1600, 12, 0, 31, 0, 0, 0, 0},
        {2026, 1, 0, 1, 24, 0, 0, 0},   {2026, 1, 0, 1, 0, 60, 0, 0}, {2026, 1, 0, 1, 0, 0, 60, 0},
        {2026, 1, 0, 1, 0, 0, 0, 1000}, {1900, 2, 0, 29, 0, 0, 0, 0},
    };
    for (const auto& st : bad) {
        FILETIME ft{1, 2};
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&st, &ft))
            << st.wYear << "-" << st.wMonth << "-" << st.wDay << " " << st.wHour;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

TEST(TimeZone, FixedZoneFromTheSetting) {
    setenv("INKWARDEN_TZ", "JST-9", 1);
    TIME_ZONE_INFORMATION tz;
    EXPECT_EQ(GetTimeZoneInformation(&tz), static_cast<DWORD>(TIME_ZONE_ID_UNKNOWN));
    EXPECT_EQ(tz.Bias, -540);
    EXPECT_EQ(tz.StandardBias, 0);
    EXPECT_EQ(tz.DaylightDate.wMonth, 0);

    const FILETIME utc = fileTime(0x01dd8ecee0762830);
    FILETIME local, back;
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ(ticks(local) - ticks(utc), 9 * kHour);
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(ticks(back), ticks(utc));
    // Nothing before 1601 exists.
    const FILETIME early = fileTime(kHour);
    SetLastError(0);
    EXPECT_FALSE(LocalFileTimeToFileTime(&early, &back));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    SYSTEMTIME sys, loc;
    GetSystemTime(&sys);
    GetLocalTime(&loc);
    FILETIME a, b;
    ASSERT_TRUE(SystemTimeToFileTime(&sys, &a));
    ASSERT_TRUE(SystemTimeToFileTime(&loc, &b));
    EXPECT_NEAR(static_cast<double>(ticks(b) - ticks(a)), 9.0 * kHour, 2.0 * 10'000'000);
}

TEST(TimeZone, ZoneinfoNameAndHostDefault) {
    setenv("INKWARDEN_TZ", "Asia/Tokyo", 1);
    TIME_ZONE_INFORMATION tz;
    GetTimeZoneInformation(&tz);
    EXPECT_EQ(tz.Bias, -540);
    unsetenv("INKWARDEN_TZ");
    setenv("TZ", "UTC0", 1);
    GetTimeZoneInformation(&tz);
    EXPECT_EQ(tz.Bias, 0);
    // Something that is neither a zone file nor a rule is taken as UTC.
    setenv("INKWARDEN_TZ", "../../etc/passwd", 1);
    GetTimeZoneInformation(&tz);
    EXPECT_EQ(tz.Bias, 0);
}

TEST(TimeZone, DaylightRules) {
    setenv("INKWARDEN_TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    TIME_ZONE_INFORMATION tz;
    const DWORD id = GetTimeZoneInformation(&tz);
    EXPECT_TRUE(id == TIME_ZONE_ID_STANDARD || id == TIME_ZONE_ID_DAYLIGHT);
    EXPECT_EQ(tz.Bias, -60);
    EXPECT_EQ(tz.DaylightBias, -60);
    EXPECT_EQ(tz.DaylightDate.wMonth, 3);
    EXPECT_EQ(tz.DaylightDate.wDay, 5);
    EXPECT_EQ(tz.DaylightDate.wDayOfWeek, 0);
    EXPECT_EQ(tz.DaylightDate.wHour, 2);
    EXPECT_EQ(tz.StandardDate.wMonth, 10);
    EXPECT_EQ(tz.StandardDate.wHour, 3);

    // UTC in, local out, around the 2026 transitions (29 March and 25 October).
    const struct {
        SYSTEMTIME utc;
        int hour, minute;
    } cases[] = {
        {{2026, 1, 0, 15, 12, 0, 0, 0}, 13, 0},  {{2026, 7, 0, 1, 12, 0, 0, 0}, 14, 0},
        {{2026, 3, 0, 29, 0, 59, 0, 0}, 1, 59},  {{2026, 3, 0, 29, 1, 0, 0, 0}, 3, 0},
        {{2026, 10, 0, 25, 0, 59, 0, 0}, 2, 59}, {{2026, 10, 0, 25, 1, 0, 0, 0}, 2, 0},
    };
    for (const auto& c : cases) {
        SYSTEMTIME local;
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &c.utc, &local));
        EXPECT_EQ(local.wHour, c.hour)
            << c.utc.wMonth << "/" << c.utc.wDay << " " << c.utc.wHour << ":" << c.utc.wMinute;
        EXPECT_EQ(local.wMinute, c.minute);
    }
    // The southern hemisphere: daylight time spans the turn of the year.
    setenv("INKWARDEN_TZ", "AEST-10AEDT,M10.1.0,M4.1.0/3", 1);
    SYSTEMTIME local;
    const SYSTEMTIME january = {2026, 1, 0, 15, 0, 0, 0, 0}, july = {2026, 7, 0, 15, 0, 0, 0, 0};
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &january, &local));
    EXPECT_EQ(local.wHour, 11);
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &july, &local));
    EXPECT_EQ(local.wHour, 10);
}

}  // namespace
