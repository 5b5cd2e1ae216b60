// GetDateFormatA and GetTimeFormatA for the user's and the system's locale, both Japanese. Other
// locales are not built and are refused as unknown.
#include <windows.h>
#include <base/barrier.h>

#include <cstring>
#include <string>
#include <string_view>

#include <inkw/codepage.h>

#include "civil.h"

namespace {

using namespace inkw::timedate;

// What Japanese Windows shows, as CP932 from UTF-8 spellings.
struct Japanese {
    std::string dayName[7], dayAbbrev[7], monthName[12], era, am, pm;
    std::string shortDate = "yyyy/MM/dd";
    std::string longDate, yearMonth;
    std::string time = "H:mm:ss";

    Japanese() {
        static const char* const kDays[] = {"日", "月", "火", "水", "木", "金", "土"};
        for (int i = 0; i < 7; ++i) {
            dayAbbrev[i] = inkw::cp932::fromUtf8(kDays[i]);
            dayName[i] = dayAbbrev[i] + inkw::cp932::fromUtf8("曜日");
        }
        for (int i = 0; i < 12; ++i) monthName[i] = std::to_string(i + 1) + inkw::cp932::fromUtf8("月");
        era = inkw::cp932::fromUtf8("西暦");
        am = inkw::cp932::fromUtf8("午前");
        pm = inkw::cp932::fromUtf8("午後");
        longDate = inkw::cp932::fromUtf8("yyyy'年'M'月'd'日'");
        yearMonth = inkw::cp932::fromUtf8("yyyy'年'M'月'");
    }
};

const Japanese& japanese() {
    static const Japanese locale;
    return locale;
}

bool knownLocale(LCID locale) {
    switch (locale & 0xFFFF) {
        case LOCALE_USER_DEFAULT:
        case LOCALE_SYSTEM_DEFAULT:
        case 0x0411:  // Japanese (Japan)
            return (locale >> 16) == 0;
        default:
            return false;
    }
}

int fail(DWORD code) {
    SetLastError(code);
    return 0;
}

std::string twoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

size_t run(const char* p, char letter) {
    size_t n = 0;
    while (p[n] == letter) ++n;
    return n;
}

// Copies a literal: a quoted part ('' stands for one quote) or one whole character.
const char* literal(const char* p, std::string& out) {
    if (*p == '\'') {
        ++p;
        while (*p) {
            if (*p == '\'') {
                if (p[1] != '\'') return p + 1;
                out.push_back('\'');
                p += 2;
                continue;
            }
            const size_t len = inkw::cp932::isLeadByte(static_cast<unsigned char>(*p)) && p[1] ? 2 : 1;
            out.append(p, len);
            p += len;
        }
        return p;
    }
    const size_t len = inkw::cp932::isLeadByte(static_cast<unsigned char>(*p)) && p[1] ? 2 : 1;
    out.append(p, len);
    return p + len;
}

std::string formatDate(const SYSTEMTIME& st, const char* f) {
    const Japanese& ja = japanese();
    const int dow = dayOfWeek(daysFromCivil(st.wYear, st.wMonth, st.wDay));
    std::string out;
    while (*f) {
        const char c = *f;
        if (c != 'd' && c != 'M' && c != 'y' && c != 'g') {
            f = literal(f, out);
            continue;
        }
        const size_t n = run(f, c);
        f += n;
        switch (c) {
            case 'd':
                out += n == 1   ? std::to_string(st.wDay)
                       : n == 2 ? twoDigits(st.wDay)
                       : n == 3 ? ja.dayAbbrev[dow]
                                : ja.dayName[dow];
                break;
            case 'M':
                out += n == 1   ? std::to_string(st.wMonth)
                       : n == 2 ? twoDigits(st.wMonth)
                                : ja.monthName[st.wMonth - 1];
                break;
            case 'y':
                out += n == 1   ? std::to_string(st.wYear % 100)
                       : n == 2 ? twoDigits(st.wYear % 100)
                                : std::to_string(st.wYear);
                break;
            case 'g':
                // "g" and "gg" both name the era; a longer run repeats it per pair.
                for (size_t i = 0; i < (n + 1) / 2; ++i) out += ja.era;
                break;
        }
    }
    return out;
}

// Whether a time field follows in the rest of a picture (outside quoted text).
bool fieldAhead(const char* p) {
    bool quoted = false;
    for (; *p; ++p) {
        if (*p == '\'')
            quoted = !quoted;
        else if (!quoted && std::strchr("hHmst", *p))
            return true;
        else if (inkw::cp932::isLeadByte(static_cast<unsigned char>(*p)) && p[1])
            ++p;
    }
    return false;
}

std::string formatTime(const SYSTEMTIME& st, const char* f, DWORD flags) {
    const Japanese& ja = japanese();
    std::string out;
    // Where the text after the last field written starts: a field left out takes the text before
    // it along ("H:mm:ss" without seconds is "H:mm").
    size_t afterField = 0;
    while (*f) {
        const char c = *f;
        if (c != 'h' && c != 'H' && c != 'm' && c != 's' && c != 't') {
            f = literal(f, out);
            continue;
        }
        const size_t n = run(f, c);
        f += n;
        const bool dropped = (c == 'm' && (flags & TIME_NOMINUTESORSECONDS)) ||
                             (c == 's' && (flags & (TIME_NOMINUTESORSECONDS | TIME_NOSECONDS))) ||
                             (c == 't' && (flags & TIME_NOTIMEMARKER));
        if (dropped) {
            out.resize(afterField);
            // The last field also takes what follows it ("H時mm分ss秒" without seconds is "H時mm").
            if (!fieldAhead(f)) break;
            continue;
        }
        const bool twelve = c == 'h' && !(flags & TIME_FORCE24HOURFORMAT);
        switch (c) {
            case 'h':
            case 'H': {
                const int hour = twelve ? (st.wHour % 12 == 0 ? 12 : st.wHour % 12) : st.wHour;
                out += n == 1 ? std::to_string(hour) : twoDigits(hour);
                break;
            }
            case 'm':
                out += n == 1 ? std::to_string(st.wMinute) : twoDigits(st.wMinute);
                break;
            case 's':
                out += n == 1 ? std::to_string(st.wSecond) : twoDigits(st.wSecond);
                break;
            case 't': {
                const std::string& marker = st.wHour < 12 ? ja.am : ja.pm;
                // "t" is the marker's first character, whole.
                out += n == 1 ? marker.substr(
                                    0, inkw::cp932::isLeadByte(static_cast<unsigned char>(marker[0])) ? 2 : 1)
                              : marker;
                break;
            }
        }
        afterField = out.size();
    }
    return out;
}

// Hands the result out by the usual rules: the size with the terminator for cch 0, otherwise the
// text and its size, or ERROR_INSUFFICIENT_BUFFER.
int deliver(const std::string& text, LPSTR out, int cch) {
    const int needed = static_cast<int>(text.size() + 1);
    if (cch == 0) return needed;
    if (needed > cch) return fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(out, text.c_str(), text.size() + 1);
    return needed;
}

}  // namespace

extern "C" int WINAPI GetDateFormatA(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCSTR lpFormat,
                                     LPSTR lpDateStr, int cchDate) {
    return inkw::barrier::lastError("GetDateFormatA", int(0), [&]() -> int {
        if (!knownLocale(Locale) || cchDate < 0 || (cchDate > 0 && !lpDateStr))
            return fail(ERROR_INVALID_PARAMETER);
        const DWORD kinds = dwFlags & (DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH);
        // The era calendar (DATE_USE_ALT_CALENDAR) is not built.
        const DWORD known = DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH | DATE_LTRREADING |
                            DATE_RTLREADING | LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP;
        if ((dwFlags & ~known) || (kinds & (kinds - 1)) || (kinds && lpFormat))
            return fail(ERROR_INVALID_FLAGS);
        SYSTEMTIME date;
        if (lpDate) {
            date = *lpDate;
            if (!validDate(date)) return fail(ERROR_INVALID_PARAMETER);
        } else {
            GetLocalTime(&date);
        }
        const Japanese& ja = japanese();
        const char* picture = lpFormat                  ? lpFormat
                              : kinds == DATE_LONGDATE  ? ja.longDate.c_str()
                              : kinds == DATE_YEARMONTH ? ja.yearMonth.c_str()
                                                        : ja.shortDate.c_str();
        return deliver(formatDate(date, picture), lpDateStr, cchDate);
    });
}

extern "C" int WINAPI GetTimeFormatA(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpTime, LPCSTR lpFormat,
                                     LPSTR lpTimeStr, int cchTime) {
    return inkw::barrier::lastError("GetTimeFormatA", int(0), [&]() -> int {
        if (!knownLocale(Locale) || cchTime < 0 || (cchTime > 0 && !lpTimeStr))
            return fail(ERROR_INVALID_PARAMETER);
        const DWORD known = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER |
                            TIME_FORCE24HOURFORMAT | LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP;
        if (dwFlags & ~known) return fail(ERROR_INVALID_FLAGS);
        SYSTEMTIME time;
        if (lpTime) {
            time = *lpTime;
            if (!validTime(time)) return fail(ERROR_INVALID_PARAMETER);
        } else {
            GetLocalTime(&time);
        }
        return deliver(formatTime(time, lpFormat ? lpFormat : japanese().time.c_str(), dwFlags), lpTimeStr,
                       cchTime);
    });
}
