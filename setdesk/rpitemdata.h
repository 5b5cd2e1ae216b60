// The items only the remote panel reads ("EmulationInfo", "ReceivePort", "RWResult",
// "PageCount") and the document's copies of the shared printer items it follows. Every record
// comes from outside: sizes and counts are checked against the buffer before use.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <windows.h>

#include "hub/records.h"

// "EmulationInfo": a 32-bit count, then that many 32-bit emulation numbers. Like the other lists
// it keeps the numbers wholly inside the buffer; nullopt when even the count is missing.
std::optional<std::vector<LONG>> RPDecodeEmulationInfo(std::span<const BYTE> record);

// The emulations as the port lists show them: the printer's list in order, without -1 and -2.
std::vector<LONG> RPListedEmulations(std::span<const LONG> emulations);
// String number of an emulation's name; 0 for the numbers that list as an empty text (3, and
// the numbers the name table does not cover).
UINT RPEmulationNameId(LONG emulation);

// "ReceivePort": where the printer receives from.
enum class RPReceivePort { Rear = 1, Front = 2, Serial = 3 };
RPReceivePort RPReceivePortOf(DWORD value);

// "RWResult": the last transfer succeeded only when the record reads and holds 0.
bool RPTransferSucceeded(std::span<const BYTE> record);
// "PageCount": the total, or -1 when the record cannot be read.
LONG RPDecodePageCount(std::span<const BYTE> record);

// The document's copies of the printer's items, as far as the remote panel uses them. A record
// that does not decode leaves the previous copy in place.
struct RPPrinterInfo {
    hub::PortRecord port;
    DWORD status[3] = {0, 0, 0};                  // "PrinterStatus" words 0-2
    DWORD extStatus = 0;                          // "PrinterExtStatus"
    DWORD authority = 0;                          // "UserAuthority"
    DWORD memory = 0;                             // "PrinterMemory", kilobytes
    DWORD receivePort = 0;                        // "ReceivePort"
    std::vector<hub::BinEntryRecord> bins;        // "PrinterBinConfig", list order
    std::vector<hub::OptionEntryRecord> options;  // "PrinterOptConfig"
    std::vector<LONG> emulations;                 // "EmulationInfo" as the printer lists it
    std::vector<BYTE> fontInfo;                   // "PrinterFontInfo", kept as read; no page uses it

    bool ReadPort(std::span<const BYTE> record);
    bool ReadPrinterStatus(std::span<const BYTE> record);
    bool ReadExtStatus(std::span<const BYTE> record);
    bool ReadAuthority(std::span<const BYTE> record);
    bool ReadMemory(std::span<const BYTE> record);
    bool ReadReceivePort(std::span<const BYTE> record);
    bool ReadBinConfig(std::span<const BYTE> record);
    bool ReadOptConfig(std::span<const BYTE> record);
    bool ReadEmulationInfo(std::span<const BYTE> record);
};
