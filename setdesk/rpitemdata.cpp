// Decoding of the remote panel's own items, and its copies of the shared ones.
#include "rpitemdata.h"

#include "resource.h"

std::optional<std::vector<LONG>> RPDecodeEmulationInfo(std::span<const BYTE> record) {
    hub::RecordView view(record);
    if (!view.contains(hub::layout::ListHead::count)) return std::nullopt;
    const DWORD count = hub::entriesThatFit(view, 4);
    std::vector<LONG> numbers;
    numbers.reserve(count);
    for (DWORD i = 0; i < count; ++i) numbers.push_back(view.i32(hub::layout::ListHead::kFirstEntry + 4 * i));
    return numbers;
}

std::vector<LONG> RPListedEmulations(std::span<const LONG> emulations) {
    std::vector<LONG> listed;
    for (LONG e : emulations)
        if (e != -1 && e != -2) listed.push_back(e);
    return listed;
}

UINT RPEmulationNameId(LONG emulation) {
    switch (emulation) {
        case 0:
            return IDS_EMU_ZPDL;
        case 1:
            return IDS_EMU_ESCP;
        case 2:
            return IDS_EMU_HPGL;
        case 4:
            return IDS_EMU_HPGL2;
        default:
            return 0;  // 3 has no name; numbers outside the table are listed the same way
    }
}

RPReceivePort RPReceivePortOf(DWORD value) {
    if (value == 1) return RPReceivePort::Rear;
    if (value == 2) return RPReceivePort::Front;
    return RPReceivePort::Serial;
}

bool RPTransferSucceeded(std::span<const BYTE> record) {
    std::optional<DWORD> result = hub::decodeDword(hub::RecordView(record));
    return result && *result == 0;
}

LONG RPDecodePageCount(std::span<const BYTE> record) {
    std::optional<DWORD> count = hub::decodeDword(hub::RecordView(record));
    return count ? static_cast<LONG>(*count) : -1;
}

namespace {

bool readDword(std::span<const BYTE> record, DWORD& out) {
    std::optional<DWORD> value = hub::decodeDword(hub::RecordView(record));
    if (!value) return false;
    out = *value;
    return true;
}

}  // namespace

bool RPPrinterInfo::ReadPort(std::span<const BYTE> record) {
    std::optional<hub::PortRecord> decoded = hub::decodePort(hub::RecordView(record));
    if (!decoded) return false;
    port = std::move(*decoded);
    return true;
}

bool RPPrinterInfo::ReadPrinterStatus(std::span<const BYTE> record) {
    std::optional<hub::PrinterStatusRecord> decoded = hub::decodePrinterStatus(hub::RecordView(record));
    if (!decoded) return false;
    for (int i = 0; i < 3; ++i) status[i] = decoded->words[i];
    return true;
}

bool RPPrinterInfo::ReadExtStatus(std::span<const BYTE> record) { return readDword(record, extStatus); }
bool RPPrinterInfo::ReadAuthority(std::span<const BYTE> record) { return readDword(record, authority); }
bool RPPrinterInfo::ReadMemory(std::span<const BYTE> record) { return readDword(record, memory); }
bool RPPrinterInfo::ReadReceivePort(std::span<const BYTE> record) { return readDword(record, receivePort); }

bool RPPrinterInfo::ReadBinConfig(std::span<const BYTE> record) {
    hub::RecordView view(record);
    if (!view.contains(hub::layout::ListHead::count)) return false;
    bins = hub::decodePrinterBinConfig(view).entries;
    return true;
}

bool RPPrinterInfo::ReadOptConfig(std::span<const BYTE> record) {
    hub::RecordView view(record);
    if (!view.contains(hub::layout::ListHead::count)) return false;
    options = hub::decodePrinterOptConfig(view).entries;
    return true;
}

bool RPPrinterInfo::ReadEmulationInfo(std::span<const BYTE> record) {
    std::optional<std::vector<LONG>> decoded = RPDecodeEmulationInfo(record);
    if (!decoded) return false;
    emulations = std::move(*decoded);
    return true;
}
