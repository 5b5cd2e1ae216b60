// Composing the configuration lines and the end-time column.
#include "config_texts.h"

#include "hub/records.h"
#include "resource.h"

namespace lampbase {
namespace {

struct PaperName {
    DWORD code;
    UINT text;
};
constexpr PaperName kPaperNames[] = {{8, 4055},  {9, 4056}, {77, 4057}, {11, 4058}, {12, 4059},
                                     {13, 4060}, {1, 4061}, {43, 4062}, {69, 4063}, {91, 4064}};

}  // namespace

std::string loadText(HINSTANCE module, UINT id) {
    char text[1024] = {};
    if (!module || LoadStringA(module, id, text, sizeof text) <= 0) return {};
    return text;
}

std::string paperSizeLine(HINSTANCE module, const hub::EntryList<DWORD>& sizes) {
    std::string names;
    for (DWORD code : sizes.entries)
        for (const PaperName& n : kPaperNames)
            if (n.code == code) {
                std::string name = loadText(module, n.text);
                if (name.empty()) break;
                names += name + ", ";
                break;
            }
    if (names.empty()) return {};
    names.resize(names.size() - 2);
    return "  " + names;
}

std::string optionLine(HINSTANCE module, bool anyOption) {
    return "  " + loadText(module, IDS_DUPLEX_UNIT) + " : " +
           loadText(module, anyOption ? IDS_PRESENT : IDS_NONE);
}

std::string memoryLine(HINSTANCE module, DWORD kilobytes) {
    if (kilobytes == 0 || kilobytes == hub::kUnknown) return "  " + loadText(module, IDS_UNKNOWN);
    char text[64] = {};
    wsprintfA(text, loadText(module, IDS_MEMORY_MB).c_str(), static_cast<int>(kilobytes / 1024));
    return std::string("  ") + text;
}

std::string endTimeText(HINSTANCE module, const SYSTEMTIME& end) {
    char date[128] = {}, time[128] = {};
    if (GetDateFormatA(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &end, nullptr, date, sizeof date) <= 0 ||
        GetTimeFormatA(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &end, nullptr, time, sizeof time) <= 0)
        return loadText(module, IDS_PRINTING);
    char joined[260] = {};
    wsprintfA(joined, "%s %s", date, time);
    return joined;
}

}  // namespace lampbase
