// The time zone in effect and its daylight-time rules.
//
// The zone is a setting of the machine. Until machines store one, it comes from INKWARDEN_TZ
// and otherwise from the host (TZ, then /etc/localtime). A value names a zoneinfo file
// ("Asia/Tokyo", or an absolute path) or is a POSIX rule itself ("JST-9",
// "CET-1CEST,M3.5.0,M10.5.0/3"); a zoneinfo file is read for the rule at its end, which is the
// rule for present and future dates. Rules in day-of-year form (Jn, n) are not built: such a zone
// is taken without daylight time.
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>

#include "civil.h"

namespace inkw::timedate {

namespace {

struct Cursor {
    const std::string& s;
    size_t i = 0;
    bool at(char c) const { return i < s.size() && s[i] == c; }
    bool digit() const { return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); }
    int number() {
        int v = 0;
        while (digit()) v = v * 10 + (s[i++] - '0');
        return v;
    }
};

std::optional<std::string> zoneName(Cursor& c) {
    std::string name;
    if (c.at('<')) {
        ++c.i;
        while (c.i < c.s.size() && c.s[c.i] != '>') name.push_back(c.s[c.i++]);
        if (!c.at('>')) return std::nullopt;
        ++c.i;
    } else {
        while (c.i < c.s.size() && std::isalpha(static_cast<unsigned char>(c.s[c.i])))
            name.push_back(c.s[c.i++]);
    }
    if (name.size() < 3) return std::nullopt;
    return name;
}

// [+-]hh[:mm[:ss]] in seconds.
std::optional<int> offset(Cursor& c) {
    int sign = 1;
    if (c.at('+') || c.at('-')) sign = c.s[c.i++] == '-' ? -1 : 1;
    if (!c.digit()) return std::nullopt;
    int seconds = c.number() * 3600;
    if (c.at(':')) {
        ++c.i;
        seconds += c.number() * 60;
        if (c.at(':')) {
            ++c.i;
            seconds += c.number();
        }
    }
    return sign * seconds;
}

// Mm.w.d[/time] as a SYSTEMTIME in the day-in-month form Windows uses.
std::optional<SYSTEMTIME> rule(Cursor& c) {
    if (!c.at('M')) return std::nullopt;
    ++c.i;
    SYSTEMTIME st{};
    st.wMonth = static_cast<WORD>(c.number());
    if (!c.at('.')) return std::nullopt;
    ++c.i;
    st.wDay = static_cast<WORD>(c.number());
    if (!c.at('.')) return std::nullopt;
    ++c.i;
    st.wDayOfWeek = static_cast<WORD>(c.number());
    int seconds = 2 * 3600;
    if (c.at('/')) {
        ++c.i;
        auto t = offset(c);
        if (!t) return std::nullopt;
        seconds = *t;
    }
    // Transitions outside the day (POSIX allows them) are not built; they keep the day's bounds.
    seconds = std::max(0, std::min(seconds, 86'399));
    st.wHour = static_cast<WORD>(seconds / 3600);
    st.wMinute = static_cast<WORD>(seconds / 60 % 60);
    st.wSecond = static_cast<WORD>(seconds % 60);
    if (st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 || st.wDay > 5 || st.wDayOfWeek > 6)
        return std::nullopt;
    return st;
}

void setName(WCHAR (&field)[32], const std::string& name) {
    size_t n = 0;
    for (; n < name.size() && n < 31; ++n) field[n] = static_cast<unsigned char>(name[n]);
    field[n] = 0;
}

std::optional<TIME_ZONE_INFORMATION> parseRule(const std::string& text) {
    Cursor c{text};
    TIME_ZONE_INFORMATION zone{};
    zone.DaylightBias = -60;
    auto standard = zoneName(c);
    if (!standard) return std::nullopt;
    auto standardOffset = offset(c);
    if (!standardOffset) return std::nullopt;
    zone.Bias = *standardOffset / 60;
    setName(zone.StandardName, *standard);
    if (c.i == text.size()) return zone;
    auto daylight = zoneName(c);
    if (!daylight) return std::nullopt;
    setName(zone.DaylightName, *daylight);
    int daylightOffset = *standardOffset - 3600;
    if (!c.at(',')) {
        auto o = offset(c);
        if (!o) return std::nullopt;
        daylightOffset = *o;
    }
    if (!c.at(',')) return zone;  // A daylight name without rules: no transitions known.
    ++c.i;
    auto start = rule(c);
    if (!start || !c.at(',')) return zone;
    ++c.i;
    auto end = rule(c);
    if (!end) return zone;
    zone.DaylightDate = *start;
    zone.StandardDate = *end;
    zone.DaylightBias = (daylightOffset - *standardOffset) / 60;
    return zone;
}

// The rule at the end of a zoneinfo file (version 2 and later), if the file is one.
std::optional<std::string> ruleFromZoneinfo(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 44 || data.compare(0, 4, "TZif") != 0 || data.back() != '\n') return std::nullopt;
    const size_t start = data.rfind('\n', data.size() - 2);
    if (start == std::string::npos) return std::nullopt;
    return data.substr(start + 1, data.size() - start - 2);
}

TIME_ZONE_INFORMATION resolve(const std::string& setting) {
    std::string value = setting;
    if (!value.empty() && value[0] == ':') value.erase(0, 1);
    std::optional<std::string> text;
    if (value.empty()) {
        text = ruleFromZoneinfo("/etc/localtime");
    } else if (value.find("..") == std::string::npos) {
        text = ruleFromZoneinfo(value[0] == '/' ? value : "/usr/share/zoneinfo/" + value);
    }
    if (!text) text = value;
    if (auto zone = parseRule(*text)) return *zone;
    TIME_ZONE_INFORMATION utc{};
    setName(utc.StandardName, "UTC");
    utc.DaylightBias = -60;
    return utc;
}

// The UTC instant of a transition in a year, given the bias in effect before it.
int64_t transitionTicks(const SYSTEMTIME& when, int year, LONG biasBefore) {
    const int64_t first = daysFromCivil(year, when.wMonth, 1);
    int64_t day = first + (when.wDayOfWeek - dayOfWeek(first) + 7) % 7 + (when.wDay - 1) * 7;
    const int64_t monthEnd = first + daysInMonth(year, when.wMonth);
    while (day >= monthEnd) day -= 7;  // "5" means the last such day of the month.
    const int64_t local =
        day * kTicksPerDay + (when.wHour * 3600 + when.wMinute * 60 + when.wSecond) * kTicksPerSecond;
    return local + static_cast<int64_t>(biasBefore) * kTicksPerMinute;
}

}  // namespace

TIME_ZONE_INFORMATION currentZone() {
    static std::mutex mutex;
    static std::string cachedSetting;
    static bool cached = false;
    static TIME_ZONE_INFORMATION cachedZone;
    const char* own = std::getenv("INKWARDEN_TZ");
    const char* host = std::getenv("TZ");
    const std::string setting = own ? own : host ? host : "";
    std::lock_guard lock(mutex);
    if (!cached || setting != cachedSetting) {
        cachedZone = resolve(setting);
        cachedSetting = setting;
        cached = true;
    }
    return cachedZone;
}

bool isDaylight(const TIME_ZONE_INFORMATION& zone, int64_t utcTicks) {
    if (zone.DaylightDate.wMonth == 0 || zone.StandardDate.wMonth == 0) return false;
    const int year = systemTimeFromTicks(utcTicks).wYear;
    const LONG standardBias = zone.Bias + zone.StandardBias;
    const LONG daylightBias = zone.Bias + zone.DaylightBias;
    const int64_t start = transitionTicks(zone.DaylightDate, year, standardBias);
    const int64_t end = transitionTicks(zone.StandardDate, year, daylightBias);
    return start < end ? (utcTicks >= start && utcTicks < end) : (utcTicks >= start || utcTicks < end);
}

LONG biasAt(const TIME_ZONE_INFORMATION& zone, int64_t utcTicks) {
    return zone.Bias + (isDaylight(zone, utcTicks) ? zone.DaylightBias : zone.StandardBias);
}

}  // namespace inkw::timedate
