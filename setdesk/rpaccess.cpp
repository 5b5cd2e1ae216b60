// The access state, the state texts and their status-bar form.
#include "rpaccess.h"

#include "resource.h"
#include "rptext.h"

namespace {

constexpr DWORD kW1NotModel = 0x200;      // status word 1 bit 9: connected printer not supported
constexpr DWORD kW1NoSharing = 0x100000;  // bit 20: network printer with sharing switched off
constexpr DWORD kW1Fatal = 0x180;         // bits 7, 8: printer failure, power off
constexpr DWORD kW2Busy = 0x7FFF32C;      // printing, warming up and the engine's errors

bool isUsbPortName(const std::string& name) {
    return name.size() == 7 && name.compare(0, 6, "LPTUSB") == 0 && name[6] >= '0' && name[6] <= '9';
}

}  // namespace

bool RPIsUnsupportedPort(const RPPrinterInfo& printer) {
    if (!(printer.port.connectionBits & hub::kPortSpecialKind) || (printer.extStatus & hub::kExtNetwork))
        return false;
    return !isUsbPortName(printer.port.portName);
}

RPAccessState RPComputeAccessState(const RPPrinterInfo& printer, RPTransfer transfer) {
    if (RPIsUnsupportedPort(printer)) return RPS_BADPORT;
    if (!(printer.extStatus & hub::kExtTwoWay)) return RPS_NOLINK;
    if (printer.status[1] & kW1NotModel) return RPS_NOTMODEL;

    if (printer.port.isNetwork() && (printer.status[1] & kW1NoSharing)) return RPS_BUSY;
    if ((printer.status[2] & kW2Busy) || (printer.status[1] & kW1Fatal)) return RPS_BUSY;

    const bool canWrite = (printer.authority & hub::kAuthWritePanel) != 0;
    const bool canRead =
        (printer.extStatus & hub::kExtPanelReadable) && (printer.authority & hub::kAuthReadPanel);
    if (transfer != RPTransfer::None) return RPS_TRANSFER;
    if (canRead && canWrite) return RPS_READWRITE;
    if (canRead) return RPS_READONLY;
    if (canWrite) return RPS_WRITEONLY;
    return RPS_BUSY;
}

bool RPHasPanelRights(DWORD authority) {
    return (authority & (hub::kAuthReadPanel | hub::kAuthWritePanel)) != 0;
}

UINT RPStateTextId(RPAccessState state, RPTransfer transfer) {
    switch (state) {
        case RPS_BUSY:
            return IDS_STATE_BUSY;
        case RPS_READWRITE:
            return IDS_STATE_READWRITE;
        case RPS_READONLY:
            return IDS_STATE_READONLY;
        case RPS_WRITEONLY:
            return IDS_STATE_WRITEONLY;
        case RPS_TRANSFER:
            return transfer == RPTransfer::Writing ? IDS_STATE_WRITING : IDS_STATE_READING;
        default:
            return 0;
    }
}

std::string RPStatusBarForm(std::string_view text) {
    std::string_view line = text.substr(0, text.find('\n'));
    // "。" in the system code page; searched character by character so that the trail byte of
    // another character is never taken for its first byte.
    for (std::size_t i = 0; i < line.size(); i = RPNextChar(line, i)) {
        if (static_cast<unsigned char>(line[i]) == 0x81 && i + 1 < line.size() &&
            static_cast<unsigned char>(line[i + 1]) == 0x42)
            return std::string(line.substr(0, i + 2));
    }
    return std::string(line);
}
