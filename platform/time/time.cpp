// System time, file times and the time zone at the Win32 surface.
#include <windows.h>
#include <base/barrier.h>

#include "civil.h"

namespace {

using namespace inkw::timedate;

constexpr int64_t kMaxTicks = 0x7FFF'FFFF'FFFF'FFFF;

int64_t ticksOf(const FILETIME& ft) {
    return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

FILETIME fileTimeOf(int64_t ticks) {
    const auto u = static_cast<uint64_t>(ticks);
    return FILETIME{static_cast<DWORD>(u & 0xFFFFFFFF), static_cast<DWORD>(u >> 32)};
}

BOOL fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

// Moves a file time by a bias in minutes, refusing to leave the range a FILETIME can hold.
BOOL shift(const FILETIME* in, FILETIME* out, int64_t minutes) {
    if (!in || !out) return fail(ERROR_INVALID_PARAMETER);
    const int64_t ticks = ticksOf(*in);
    const int64_t delta = minutes * kTicksPerMinute;
    if (ticks < 0 || (delta < 0 && ticks < -delta) || (delta > 0 && ticks > kMaxTicks - delta))
        return fail(ERROR_INVALID_PARAMETER);
    *out = fileTimeOf(ticks + delta);
    return TRUE;
}

}  // namespace

extern "C" void WINAPI GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime) try {
    if (lpSystemTimeAsFileTime) *lpSystemTimeAsFileTime = fileTimeOf(nowTicks());
} catch (...) {
    inkw::barrier::caughtQuiet("GetSystemTimeAsFileTime");
}

extern "C" void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime) try {
    if (lpSystemTime) *lpSystemTime = systemTimeFromTicks(nowTicks());
} catch (...) {
    inkw::barrier::caughtQuiet("GetSystemTime");
}

extern "C" void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime) try {
    if (!lpSystemTime) return;
    const int64_t now = nowTicks();
    *lpSystemTime =
        systemTimeFromTicks(now - static_cast<int64_t>(biasAt(currentZone(), now)) * kTicksPerMinute);
} catch (...) {
    inkw::barrier::caughtQuiet("GetLocalTime");
}

extern "C" BOOL WINAPI FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) try {
    if (!lpFileTime || !lpSystemTime) return fail(ERROR_INVALID_PARAMETER);
    const int64_t ticks = ticksOf(*lpFileTime);
    if (ticks < 0) return fail(ERROR_INVALID_PARAMETER);
    *lpSystemTime = systemTimeFromTicks(ticks);
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("FileTimeToSystemTime", BOOL(FALSE));
}

extern "C" BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime) try {
    if (!lpSystemTime || !lpFileTime) return fail(ERROR_INVALID_PARAMETER);
    if (!validDate(*lpSystemTime) || !validTime(*lpSystemTime)) return fail(ERROR_INVALID_PARAMETER);
    *lpFileTime = fileTimeOf(ticksFromSystemTime(*lpSystemTime));
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("SystemTimeToFileTime", BOOL(FALSE));
}

// Both directions use the bias in effect now, not the one at the converted instant: that is how
// these two functions are documented to work.
extern "C" BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime) {
    return inkw::barrier::lastError("FileTimeToLocalFileTime", BOOL(FALSE), [&]() -> BOOL {
        return shift(lpFileTime, lpLocalFileTime, -static_cast<int64_t>(biasAt(currentZone(), nowTicks())));
    });
}

extern "C" BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime) {
    return inkw::barrier::lastError("LocalFileTimeToFileTime", BOOL(FALSE), [&]() -> BOOL {
        return shift(lpLocalFileTime, lpFileTime, biasAt(currentZone(), nowTicks()));
    });
}

extern "C" LONG WINAPI CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2) {
    const uint64_t a =
        (static_cast<uint64_t>(lpFileTime1->dwHighDateTime) << 32) | lpFileTime1->dwLowDateTime;
    const uint64_t b =
        (static_cast<uint64_t>(lpFileTime2->dwHighDateTime) << 32) | lpFileTime2->dwLowDateTime;
    return a < b ? -1 : a > b ? 1 : 0;
}

extern "C" DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation) {
    return inkw::barrier::lastError("GetTimeZoneInformation", DWORD(TIME_ZONE_ID_INVALID), [&]() -> DWORD {
        if (!lpTimeZoneInformation) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return TIME_ZONE_ID_INVALID;
        }
        *lpTimeZoneInformation = currentZone();
        if (lpTimeZoneInformation->DaylightDate.wMonth == 0) return TIME_ZONE_ID_UNKNOWN;
        return isDaylight(*lpTimeZoneInformation, nowTicks()) ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
    });
}

extern "C" BOOL WINAPI SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* lpTimeZoneInformation,
                                                       const SYSTEMTIME* lpUniversalTime,
                                                       LPSYSTEMTIME lpLocalTime) {
    return inkw::barrier::lastError("SystemTimeToTzSpecificLocalTime", BOOL(FALSE), [&]() -> BOOL {
        if (!lpUniversalTime || !lpLocalTime) return fail(ERROR_INVALID_PARAMETER);
        if (!validDate(*lpUniversalTime) || !validTime(*lpUniversalTime))
            return fail(ERROR_INVALID_PARAMETER);
        const TIME_ZONE_INFORMATION zone = lpTimeZoneInformation ? *lpTimeZoneInformation : currentZone();
        const int64_t utc = ticksFromSystemTime(*lpUniversalTime);
        const int64_t local = utc - static_cast<int64_t>(biasAt(zone, utc)) * kTicksPerMinute;
        if (local < 0) return fail(ERROR_INVALID_PARAMETER);
        *lpLocalTime = systemTimeFromTicks(local);
        return TRUE;
    });
}
