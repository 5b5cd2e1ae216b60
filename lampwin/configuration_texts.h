// The texts of the configuration dialog: a row per paper source (hopper 1 to 3 and the tray) with
// its kind and its paper, the duplex unit and the installed memory.
#pragma once
#include <array>
#include <string>

#include "hub/records.h"
#include "status_texts.h"

namespace lampwin {

// A source's label ("ﾎｯﾊﾟ1 : 標準") and value (" - A4(100%)").
struct SourceRow {
    std::string label;
    std::string value;
};

// The rows in the order hopper 1, hopper 2, hopper 3, tray.
std::array<SourceRow, 4> configurationSources(const hub::EntryList<hub::BinEntryRecord>& bins,
                                              const StringSource& strings);
// Two spaces, the duplex unit's name, and whether it is fitted (any option at all).
std::string configurationOptions(const hub::EntryList<hub::OptionEntryRecord>& options,
                                 const StringSource& strings);
// Two spaces and the memory text.
std::string configurationMemory(DWORD kilobytes, const StringSource& strings);

}  // namespace lampwin
