// GetDateFormatA and GetTimeFormatA in the Japanese locale, on a table of dates and times.
// Expected texts are written in UTF-8 and the results shown in UTF-8.
#include <gtest/gtest.h>
#include <inkw_test/text.h>
#include <windows.h>

#include <string>

namespace {

using inkw_test::u8;

const SYSTEMTIME kFriday = {2026, 12, 5, 18, 9, 5, 7, 0};  // 2026-12-18 09:05:07
const SYSTEMTIME kSunday = {2026, 3, 0, 1, 23, 45, 0, 0};  // 2026-03-01 23:45:00
const SYSTEMTIME kMidnight = {2026, 1, 0, 4, 0, 3, 9, 0};  // 00:03:09
const SYSTEMTIME kNoon = {2026, 1, 0, 4, 12, 0, 0, 0};

std::string date(const SYSTEMTIME& st, const char* picture, DWORD flags = 0,
                 LCID lcid = LOCALE_USER_DEFAULT) {
    char buffer[128];
    SetLastError(0);
    const int n = GetDateFormatA(lcid, flags, &st, picture ? inkw_test::cp932(picture).c_str() : nullptr,
                                 buffer, sizeof buffer);
    if (n == 0) return "error " + std::to_string(GetLastError());
    EXPECT_EQ(static_cast<size_t>(n), std::string(buffer).size() + 1);
    return u8(buffer);
}

std::string time(const SYSTEMTIME& st, const char* picture, DWORD flags = 0) {
    char buffer[128];
    SetLastError(0);
    const int n =
        GetTimeFormatA(LOCALE_USER_DEFAULT, flags, &st, picture ? inkw_test::cp932(picture).c_str() : nullptr,
                       buffer, sizeof buffer);
    if (n == 0) return "error " + std::to_string(GetLastError());
    EXPECT_EQ(static_cast<size_t>(n), std::string(buffer).size() + 1);
    return u8(buffer);
}

TEST(GetDateFormat, Pictures) {
    const struct {
        SYSTEMTIME st;
        const char* picture;
        const char* expected;
    } cases[] = {
        {kFriday, "d dd ddd dddd", "18 18 金 金曜日"},
        {kFriday, "M MM MMM MMMM", "12 12 12月 12月"},
        {kFriday, "y yy yyy yyyy yyyyy", "26 26 2026 2026 2026"},
        {{2005, 1, 0, 2, 0, 0, 0, 0}, "y yy M MM d dd", "5 05 1 01 2 02"},
        {kFriday, "g gg ggg", "西暦 西暦 西暦西暦"},
        {kFriday, "'lit''s' yyyy'年'", "lit's 2026年"},
        {kFriday, "yyyy年M月d日(ddd)", "2026年12月18日(金)"},  // unquoted kanji stay whole
        {kFriday, "ab'c", "abc"},
        {kFriday, "hh:mm tt", "hh:mm tt"},  // time letters mean nothing here
        {kFriday, "''", ""},
        {kSunday, "dddd", "日曜日"},
        {{2026, 1, 0, 5, 0, 0, 0, 0}, "dddd", "月曜日"},
        {{2026, 1, 0, 6, 0, 0, 0, 0}, "ddd", "火"},
        {{2026, 1, 0, 7, 0, 0, 0, 0}, "ddd", "水"},
        {{2026, 1, 0, 8, 0, 0, 0, 0}, "ddd", "木"},
        {{2026, 1, 0, 10, 0, 0, 0, 0}, "dddd", "土曜日"},
        {{2026, 1, 3, 1, 25, 0, 0, 0}, "yyyy/MM/dd ddd", "2026/01/01 木"},  // wrong weekday and hour unread
        {{1601, 1, 0, 1, 0, 0, 0, 0}, "yyyy/MM/dd ddd", "1601/01/01 月"},
        {{30827, 12, 0, 31, 0, 0, 0, 0}, "yyyy/MM/dd", "30827/12/31"},
    };
    for (const auto& c : cases) EXPECT_EQ(date(c.st, c.picture), c.expected) << c.picture;
}

TEST(GetDateFormat, LocaleFormats) {
    EXPECT_EQ(date(kFriday, nullptr), "2026/12/18");
    EXPECT_EQ(date(kFriday, nullptr, DATE_SHORTDATE), "2026/12/18");
    EXPECT_EQ(date(kFriday, nullptr, DATE_LONGDATE), "2026年12月18日");
    EXPECT_EQ(date(kSunday, nullptr, DATE_LONGDATE, LOCALE_SYSTEM_DEFAULT), "2026年3月1日");
    EXPECT_EQ(date(kFriday, nullptr, DATE_YEARMONTH, 0x0411), "2026年12月");
    // What a log line shows: the default short date and time, without user overrides.
    EXPECT_EQ(
        date(kFriday, nullptr, LOCALE_NOUSEROVERRIDE) + " " + time(kFriday, nullptr, LOCALE_NOUSEROVERRIDE),
        "2026/12/18 9:05:07");
}

TEST(GetDateFormat, Errors) {
    const std::string invalid = "error " + std::to_string(ERROR_INVALID_PARAMETER);
    const std::string flags = "error " + std::to_string(ERROR_INVALID_FLAGS);
    for (const SYSTEMTIME& st :
         {SYSTEMTIME{2026, 13, 0, 1, 0, 0, 0, 0}, SYSTEMTIME{2026, 0, 0, 1, 0, 0, 0, 0},
          SYSTEMTIME{2026, 2, 0, 29, 0, 0, 0, 0}, SYSTEMTIME{2026, 4, 0, 31, 0, 0, 0, 0},
          SYSTEMTIME{2026, 1, 0, 0, 0, 0, 0, 0}, SYSTEMTIME{1600, 1, 0, 1, 0, 0, 0, 0}})
        EXPECT_EQ(date(st, "yyyy"), invalid) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
    EXPECT_EQ(date(kFriday, "yyyy", DATE_SHORTDATE), flags);
    EXPECT_EQ(date(kFriday, nullptr, DATE_SHORTDATE | DATE_LONGDATE), flags);
    EXPECT_EQ(date(kFriday, nullptr, 0, 0x1234), invalid);

    EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &kFriday, nullptr, nullptr, 0), 11);
    EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &kFriday, nullptr, nullptr, 0), 15);
    char buffer[16];
    SetLastError(0);
    EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &kFriday, nullptr, buffer, 10), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    SetLastError(0);
    EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &kFriday, nullptr, nullptr, 5), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &kFriday, nullptr, buffer, -1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(GetTimeFormat, Pictures) {
    const struct {
        SYSTEMTIME st;
        const char* picture;
        const char* expected;
    } cases[] = {
        {kFriday, "h hh H HH m mm s ss t tt", "9 09 9 09 5 05 7 07 午 午前"},
        {kSunday, "h hh H HH m mm s ss t tt", "11 11 23 23 45 45 0 00 午 午後"},
        {kMidnight, "h hh H HH m mm s ss t tt", "12 12 0 00 3 03 9 09 午 午前"},
        {kNoon, "h hh H HH m mm s ss t tt", "12 12 12 12 0 00 0 00 午 午後"},
        {kFriday, "tt h:mm", "午前 9:05"},
        {kFriday, "'o''clock' H", "o'clock 9"},
        {kFriday, "HHH mmm sss ttt", "09 05 07 午前"},
        {kFriday, "yyyy dd MM H", "yyyy dd MM 9"},  // date letters mean nothing here
        {kSunday, "H時mm分ss秒", "23時45分00秒"},
    };
    for (const auto& c : cases) EXPECT_EQ(time(c.st, c.picture), c.expected) << c.picture;
}

TEST(GetTimeFormat, Flags) {
    const struct {
        SYSTEMTIME st;
        const char* picture;
        DWORD flags;
        const char* expected;
    } cases[] = {
        {kFriday, nullptr, 0, "9:05:07"},
        {kSunday, nullptr, 0, "23:45:00"},
        {kMidnight, nullptr, 0, "0:03:09"},
        {kFriday, nullptr, TIME_NOSECONDS, "9:05"},
        {kSunday, nullptr, TIME_NOMINUTESORSECONDS, "23"},
        {kNoon, nullptr, TIME_NOSECONDS | TIME_FORCE24HOURFORMAT, "12:00"},
        {kSunday, "tt hh:mm:ss", 0, "午後 11:45:00"},
        {kSunday, "tt hh:mm:ss", TIME_NOSECONDS, "午後 11:45"},
        {kSunday, "h:mm:ss tt", TIME_NOMINUTESORSECONDS, "11 午後"},
        {kSunday, "tt hh:mm:ss", TIME_NOTIMEMARKER, " 11:45:00"},
        {kSunday, "h:mm:ss tt", TIME_NOTIMEMARKER, "11:45:00"},
        {kSunday, "tt hh:mm:ss", TIME_FORCE24HOURFORMAT, "午後 23:45:00"},
        {kSunday, "H時mm分ss秒", TIME_NOSECONDS, "23時45"},
        {kSunday, "h:mm:ss tt", TIME_NOMINUTESORSECONDS | TIME_NOTIMEMARKER, "11"},
        {kFriday, "H", TIME_NOSECONDS, "9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(time(c.st, c.picture, c.flags), c.expected)
            << (c.picture ? c.picture : "(default)") << " " << c.flags;
}

TEST(GetTimeFormat, ErrorsAndNow) {
    const std::string invalid = "error " + std::to_string(ERROR_INVALID_PARAMETER);
    for (const SYSTEMTIME& st :
         {SYSTEMTIME{2026, 1, 0, 1, 24, 0, 0, 0}, SYSTEMTIME{2026, 1, 0, 1, 1, 60, 0, 0},
          SYSTEMTIME{2026, 1, 0, 1, 1, 1, 60, 0}, SYSTEMTIME{2026, 1, 0, 1, 1, 1, 1, 1000}})
        EXPECT_EQ(time(st, nullptr), invalid) << st.wHour << ":" << st.wMinute << ":" << st.wSecond;
    // The date part is not read.
    EXPECT_EQ(time(SYSTEMTIME{0, 13, 9, 0, 1, 2, 3, 0}, nullptr), "1:02:03");
    EXPECT_EQ(time(kFriday, nullptr, 0x100), "error " + std::to_string(ERROR_INVALID_FLAGS));

    EXPECT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &kFriday, nullptr, nullptr, 0), 8);
    char buffer[32];
    SetLastError(0);
    EXPECT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &kFriday, nullptr, buffer, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    // No time means now, in local time.
    SYSTEMTIME before, after;
    GetLocalTime(&before);
    ASSERT_GT(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, "H", buffer, sizeof buffer), 0);
    GetLocalTime(&after);
    const int hour = std::stoi(buffer);
    EXPECT_TRUE(hour == before.wHour || hour == after.wHour);
    ASSERT_GT(GetDateFormatA(LOCALE_USER_DEFAULT, 0, nullptr, "yyyy", buffer, sizeof buffer), 0);
    EXPECT_TRUE(std::stoi(buffer) == before.wYear || std::stoi(buffer) == after.wYear);
}

}  // namespace
