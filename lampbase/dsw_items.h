// The items a group status window follows, in the order of its item table, with their record
// sizes, the number of each item's window message (WM_USER plus that number) and how each is
// registered.
#pragma once
#include <array>

#include <windows.h>

namespace lampbase {

// Rows of the group window's item table; the value is the row index.
enum class DswItem : WORD {
    PrinterName = 0,
    CurrentStatus,
    GrpPrinterName,
    GrpCurrentStatus,
    GrpPrinterLocation,
    GrpPrinterModel,
    SpoolerQueue,
    GrpPrinterQueue,
    GrpSpoolerLog,
    GrpSupportPaperSize,
    PrinterOptConfig,
    PrinterMemory,
    UserAuthority,
};
inline constexpr std::size_t kDswItemCount = 13;

// Kind 1 rows form one registration made at connection; kind 0 rows are registered one by one.
inline constexpr WORD kKindSingle = 0;
inline constexpr WORD kKindGroup = 1;
inline constexpr LONG kVariable = -1;

struct DswItemDefinition {
    DswItem item;
    const char* name;
    LONG size;
    UINT message;  // added to WM_USER
    WORD kind;
};

inline constexpr std::array<DswItemDefinition, kDswItemCount> kDswItems = {{
    {DswItem::PrinterName, "PrinterName", 260, 1, kKindGroup},
    {DswItem::CurrentStatus, "CurrentStatus", 24, 2, kKindSingle},
    {DswItem::GrpPrinterName, "GrpPrinterName", kVariable, 3, kKindGroup},
    {DswItem::GrpCurrentStatus, "GrpCurrentStatus", kVariable, 4, kKindGroup},
    {DswItem::GrpPrinterLocation, "GrpPrinterLocation", kVariable, 5, kKindGroup},
    {DswItem::GrpPrinterModel, "GrpPrinterModel", kVariable, 6, kKindGroup},
    {DswItem::SpoolerQueue, "SpoolerQueue", kVariable, 7, kKindGroup},
    {DswItem::GrpPrinterQueue, "GrpPrinterQueue", kVariable, 8, kKindGroup},
    {DswItem::GrpSpoolerLog, "GrpSpoolerLog", kVariable, 9, kKindSingle},
    {DswItem::GrpSupportPaperSize, "GrpSupportPaperSize", kVariable, 10, kKindSingle},
    {DswItem::PrinterOptConfig, "PrinterOptConfig", kVariable, 11, kKindSingle},
    {DswItem::PrinterMemory, "PrinterMemory", 4, 12, kKindSingle},
    {DswItem::UserAuthority, "UserAuthority", 4, 13, kKindGroup},
}};

constexpr bool dswRowsInOrder() {
    for (std::size_t i = 0; i < kDswItems.size(); ++i)
        if (static_cast<std::size_t>(kDswItems[i].item) != i) return false;
    return true;
}
static_assert(dswRowsInOrder(), "DswItem must name the rows in table order");

constexpr const DswItemDefinition& dswItem(DswItem item) { return kDswItems[static_cast<std::size_t>(item)]; }
constexpr UINT dswMessage(DswItem item) { return 0x0400 + dswItem(item).message; }

// The window's own message for a printing-finished notice (WM_USER plus this number).
inline constexpr UINT kPrintedNoticeNumber = 101;

}  // namespace lampbase
