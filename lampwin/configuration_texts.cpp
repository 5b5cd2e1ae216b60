// The configuration dialog's texts from the configuration items.
#include "configuration_texts.h"

#include "resource.h"

namespace lampwin {
namespace {

constexpr WORD kSources[4] = {1, 2, 3, 2001};
constexpr std::size_t kTray = 3;
// No name appended to a row is longer than this many bytes.
constexpr std::size_t kLongestName = 15;
constexpr const char* kIndent = "  ";
constexpr const char* kSeparator = " : ";

// At most 15 bytes, cut before a two-byte character that would not fit whole.
std::string fitted(const std::string& name) {
    std::size_t end = 0;
    while (end < name.size()) {
        std::size_t next = end + (IsDBCSLeadByte(static_cast<BYTE>(name[end])) ? 2 : 1);
        if (next > name.size() || next > kLongestName) break;
        end = next;
    }
    return name.substr(0, end);
}

std::string name(UINT id, const StringSource& strings) {
    return fitted(id ? strings.load(id) : std::string());
}

}  // namespace

std::array<SourceRow, 4> configurationSources(const hub::EntryList<hub::BinEntryRecord>& bins,
                                              const StringSource& strings) {
    std::array<SourceRow, 4> rows;
    std::string sourceNames[4];
    for (std::size_t i = 0; i < 4; ++i) sourceNames[i] = name(paperSourceString(kSources[i]), strings);
    if (bins.entries.empty()) {
        for (std::size_t i = 0; i < 4; ++i)
            rows[i].label = sourceNames[i] + kSeparator + name(IDS_UNKNOWN, strings);
        return rows;
    }
    for (std::size_t i = 0; i < 4; ++i)
        rows[i].label = i == kTray ? sourceNames[i] : sourceNames[i] + kSeparator + name(IDS_NONE, strings);
    for (const hub::BinEntryRecord& bin : bins.entries) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (bin.source != kSources[i]) continue;
            // The tray shows only while it holds paper.
            if (i == kTray && bin.level != hub::kLevelPaperPresent) continue;
            rows[i].label = i == kTray
                                ? sourceNames[i]
                                : sourceNames[i] + kSeparator + name(sourceKindString(bin.kind), strings);
            UINT size = paperSizeString(bin.paperSize);
            rows[i].value = std::string(" - ") + name(size ? size : IDS_UNKNOWN, strings) +
                            name(paperLevelString(bin.level), strings);
        }
    }
    return rows;
}

std::string configurationOptions(const hub::EntryList<hub::OptionEntryRecord>& options,
                                 const StringSource& strings) {
    return std::string(kIndent) + strings.load(IDS_DUPLEX_UNIT) + kSeparator +
           strings.load(options.entries.empty() ? IDS_NONE : IDS_PRESENT);
}

std::string configurationMemory(DWORD kilobytes, const StringSource& strings) {
    return std::string(kIndent) + memoryText(kilobytes, strings);
}

}  // namespace lampwin
