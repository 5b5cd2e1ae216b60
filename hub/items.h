// The named items a model status window follows, in the order of its item table, with their record
// sizes, the number of the window message that announces each (WM_USER plus that number) and how
// each is registered; and the names of the items the windows only write.
#pragma once
#include <array>
#include <cstring>
#include <optional>

#include <windows.h>

namespace hub {

// Rows of the status window's item table; the value is the row index.
enum class Item : WORD {
    Port = 0,
    PrinterExtStatus,
    ErrPaperJam,
    ErrFormRegistError,
    ErrNoPaper,
    ErrNSMError,
    PrinterModel,
    SpoolerQueue,
    JobStatus,
    SendingJobInfo,
    PrintingJobInfo,
    PrinterQueue,
    RunningPSS,
    PrivateSpoolInfo,
    CopyDocQueue,
    WarmupRemains,
    ErrCoverOpen,
    PowerSaveEnd,
    CurrentFeeder,
    PrinterBinConfig,
    PrinterOptConfig,
    PrinterMemory,
    UserAuthority,
    PrinterName,
    CurrentStatus,
    ServerOS,
    PrintingStatus,
};
inline constexpr std::size_t kItemCount = 27;

// How a row is registered for change messages.
enum class RegistrationKind : WORD {
    Single = 0,     // one by one, while the window needs it
    Connected = 1,  // one group, from the connection on
    Displayed = 2,  // one group, while the window is displayed
};

// A record size of -1: the item has variable length and its size is asked of the hub.
inline constexpr LONG kVariableSize = -1;

struct ItemDefinition {
    Item item;
    const char* name;
    LONG size;
    UINT message;  // added to WM_USER
    RegistrationKind kind;
};

inline constexpr std::array<ItemDefinition, kItemCount> kItems = {{
    {Item::Port, "Port", 260, 28, RegistrationKind::Displayed},
    {Item::PrinterExtStatus, "PrinterExtStatus", 4, 29, RegistrationKind::Displayed},
    {Item::ErrPaperJam, "ErrPaperJam", 4, 1, RegistrationKind::Single},
    {Item::ErrFormRegistError, "ErrFormRegistError", 4, 2, RegistrationKind::Single},
    {Item::ErrNoPaper, "ErrNoPaper", 4, 3, RegistrationKind::Single},
    {Item::ErrNSMError, "ErrNSMError", 4, 4, RegistrationKind::Single},
    {Item::PrinterModel, "PrinterModel", 64, 5, RegistrationKind::Displayed},
    {Item::SpoolerQueue, "SpoolerQueue", kVariableSize, 6, RegistrationKind::Connected},
    {Item::JobStatus, "JobStatus", 4, 7, RegistrationKind::Displayed},
    {Item::SendingJobInfo, "SendingJobInfo", 292, 8, RegistrationKind::Displayed},
    {Item::PrintingJobInfo, "PrintingJobInfo", 296, 9, RegistrationKind::Displayed},
    {Item::PrinterQueue, "PrinterQueue", kVariableSize, 10, RegistrationKind::Connected},
    {Item::RunningPSS, "RunningPSS", 4, 11, RegistrationKind::Displayed},
    {Item::PrivateSpoolInfo, "PrivateSpoolInfo", kVariableSize, 12, RegistrationKind::Single},
    {Item::CopyDocQueue, "CopyDocQueue", kVariableSize, 13, RegistrationKind::Single},
    {Item::WarmupRemains, "WarmupRemains", 4, 14, RegistrationKind::Single},
    {Item::ErrCoverOpen, "ErrCoverOpen", 4, 15, RegistrationKind::Single},
    {Item::PowerSaveEnd, "PowerSaveEnd", 4, 16, RegistrationKind::Single},
    {Item::CurrentFeeder, "CurrentFeeder", 4, 17, RegistrationKind::Single},
    {Item::PrinterBinConfig, "PrinterBinConfig", kVariableSize, 18, RegistrationKind::Displayed},
    {Item::PrinterOptConfig, "PrinterOptConfig", kVariableSize, 19, RegistrationKind::Displayed},
    {Item::PrinterMemory, "PrinterMemory", 4, 20, RegistrationKind::Single},
    {Item::UserAuthority, "UserAuthority", 4, 22, RegistrationKind::Displayed},
    {Item::PrinterName, "PrinterName", 260, 23, RegistrationKind::Connected},
    {Item::CurrentStatus, "CurrentStatus", 24, 24, RegistrationKind::Connected},
    {Item::ServerOS, "ServerOS", 12, 26, RegistrationKind::Single},
    {Item::PrintingStatus, "PrintingStatus", 8, 27, RegistrationKind::Displayed},
}};

constexpr bool itemRowsInOrder() {
    for (std::size_t i = 0; i < kItems.size(); ++i)
        if (static_cast<std::size_t>(kItems[i].item) != i) return false;
    return true;
}
static_assert(itemRowsInOrder(), "the Item enumeration must name the rows in table order");

// The answer to the warm-up request; no item row carries it.
inline constexpr UINT kWarmupAnswerMessage = 103;

constexpr const ItemDefinition& itemDefinition(Item item) { return kItems[static_cast<std::size_t>(item)]; }
constexpr const char* itemName(Item item) { return itemDefinition(item).name; }
// The number of an item's window message, counted from WM_USER.
constexpr UINT itemMessageNumber(Item item) { return itemDefinition(item).message; }

// Item messages are counted from the first message number free for a window's own use.
inline constexpr UINT kItemMessageBase = 0x0400;
#ifdef WM_USER
static_assert(kItemMessageBase == WM_USER);
#endif
// The window message of an item: WM_USER plus its number.
constexpr UINT itemMessage(Item item) { return kItemMessageBase + itemMessageNumber(item); }

// The row of an item name, compared exactly as the hub names it.
inline std::optional<Item> findItem(const char* name) {
    if (!name) return std::nullopt;
    for (const ItemDefinition& d : kItems)
        if (std::strcmp(d.name, name) == 0) return d.item;
    return std::nullopt;
}
// The item that a message number (without WM_USER) announces.
inline std::optional<Item> itemForMessage(UINT number) {
    for (const ItemDefinition& d : kItems)
        if (d.message == number) return d.item;
    return std::nullopt;
}

// Items the windows write; they are no rows of the table.
inline constexpr const char* kSetJob = "SetJob";                      // 4 bytes, SetPrinterStatusDirectA
inline constexpr const char* kDeleteJobId = "DeleteJobId";            // 4 bytes, SetPrinterStatusDirectA
inline constexpr const char* kOppPowerSaveMode = "OppPowerSaveMode";  // 4 bytes, SetReqPrinterStatusMsgA
inline constexpr const char* kPssRequest = "PSSRequest";              // 64 bytes, UpdatePrinterStatusA
// Read by the remote panel: the first three words of "CurrentStatus".
inline constexpr const char* kPrinterStatus = "PrinterStatus";

}  // namespace hub
