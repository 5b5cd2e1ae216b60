// Names and slots of the hub's exports.
#include "stathub.h"

namespace hub {
namespace {

struct ExportInfo {
    const char* name;
    const char* shortName;
};

constexpr std::array<ExportInfo, kHubExportCount> kExports = {{
    {"OpenManagerExA", "OpenManagerEx"},
    {"OpenManagerA", "OpenManager"},
    {"CloseManager", "CloseManager"},
    {"GetPrinterStatusA", "GetPrinterStatus"},
    {"GetPrinterStatusDirectA", "GetPrinterStatusDirect"},
    {"GetPrinterStatusInfoA", "GetPrinterStatusInfo"},
    {"GetReqPrinterStatusMsgA", "GetReqPrinterStatusMsg"},
    {"GetReqPrinterStatusEventA", "GetReqPrinterStatusEvent"},
    {"SetPrinterStatusDirectA", "SetPrinterStatusDirect"},
    {"SetReqPrinterStatusMsgA", "SetReqPrinterStatusMsg"},
    {"SetReqPrinterStatusEventA", "SetReqPrinterStatusEvent"},
    {"ResSetPrinterStatus", "ResSetPrinterStatus"},
    {"UpdatePrinterStatusA", "UpdatePrinterStatus"},
    {"SetNotificationMsgA", "SetNotificationMsg"},
    {"SetNotificationEventA", "SetNotificationEvent"},
    {"SetNotificationMsgExA", "SetNotificationMsgEx"},
    {"SetNotificationEventExA", "SetNotificationEventEx"},
    {"KillNotificationMsg", "KillNotificationMsg"},
    {"KillNotificationEvent", "KillNotificationEvent"},
}};

template <typename Fn>
void store(Fn& slot, FARPROC address) {
    slot = reinterpret_cast<Fn>(address);
}

}  // namespace

const char* hubExportName(HubExport e) {
    auto i = static_cast<std::size_t>(e);
    return i < kExports.size() ? kExports[i].name : "";
}

const char* hubExportShortName(HubExport e) {
    auto i = static_cast<std::size_t>(e);
    return i < kExports.size() ? kExports[i].shortName : "";
}

void HubEntryPoints::set(HubExport e, FARPROC a) {
    switch (e) {
        case HubExport::OpenManagerExA:
            store(OpenManagerExA, a);
            break;
        case HubExport::OpenManagerA:
            store(OpenManagerA, a);
            break;
        case HubExport::CloseManager:
            store(CloseManager, a);
            break;
        case HubExport::GetPrinterStatusA:
            store(GetPrinterStatusA, a);
            break;
        case HubExport::GetPrinterStatusDirectA:
            store(GetPrinterStatusDirectA, a);
            break;
        case HubExport::GetPrinterStatusInfoA:
            store(GetPrinterStatusInfoA, a);
            break;
        case HubExport::GetReqPrinterStatusMsgA:
            store(GetReqPrinterStatusMsgA, a);
            break;
        case HubExport::GetReqPrinterStatusEventA:
            store(GetReqPrinterStatusEventA, a);
            break;
        case HubExport::SetPrinterStatusDirectA:
            store(SetPrinterStatusDirectA, a);
            break;
        case HubExport::SetReqPrinterStatusMsgA:
            store(SetReqPrinterStatusMsgA, a);
            break;
        case HubExport::SetReqPrinterStatusEventA:
            store(SetReqPrinterStatusEventA, a);
            break;
        case HubExport::ResSetPrinterStatus:
            store(ResSetPrinterStatus, a);
            break;
        case HubExport::UpdatePrinterStatusA:
            store(UpdatePrinterStatusA, a);
            break;
        case HubExport::SetNotificationMsgA:
            store(SetNotificationMsgA, a);
            break;
        case HubExport::SetNotificationEventA:
            store(SetNotificationEventA, a);
            break;
        case HubExport::SetNotificationMsgExA:
            store(SetNotificationMsgExA, a);
            break;
        case HubExport::SetNotificationEventExA:
            store(SetNotificationEventExA, a);
            break;
        case HubExport::KillNotificationMsg:
            store(KillNotificationMsg, a);
            break;
        case HubExport::KillNotificationEvent:
            store(KillNotificationEvent, a);
            break;
    }
}

bool HubEntryPoints::has(HubExport e) const {
    switch (e) {
        case HubExport::OpenManagerExA:
            return OpenManagerExA != nullptr;
        case HubExport::OpenManagerA:
            return OpenManagerA != nullptr;
        case HubExport::CloseManager:
            return CloseManager != nullptr;
        case HubExport::GetPrinterStatusA:
            return GetPrinterStatusA != nullptr;
        case HubExport::GetPrinterStatusDirectA:
            return GetPrinterStatusDirectA != nullptr;
        case HubExport::GetPrinterStatusInfoA:
            return GetPrinterStatusInfoA != nullptr;
        case HubExport::GetReqPrinterStatusMsgA:
            return GetReqPrinterStatusMsgA != nullptr;
        case HubExport::GetReqPrinterStatusEventA:
            return GetReqPrinterStatusEventA != nullptr;
        case HubExport::SetPrinterStatusDirectA:
            return SetPrinterStatusDirectA != nullptr;
        case HubExport::SetReqPrinterStatusMsgA:
            return SetReqPrinterStatusMsgA != nullptr;
        case HubExport::SetReqPrinterStatusEventA:
            return SetReqPrinterStatusEventA != nullptr;
        case HubExport::ResSetPrinterStatus:
            return ResSetPrinterStatus != nullptr;
        case HubExport::UpdatePrinterStatusA:
            return UpdatePrinterStatusA != nullptr;
        case HubExport::SetNotificationMsgA:
            return SetNotificationMsgA != nullptr;
        case HubExport::SetNotificationEventA:
            return SetNotificationEventA != nullptr;
        case HubExport::SetNotificationMsgExA:
            return SetNotificationMsgExA != nullptr;
        case HubExport::SetNotificationEventExA:
            return SetNotificationEventExA != nullptr;
        case HubExport::KillNotificationMsg:
            return KillNotificationMsg != nullptr;
        case HubExport::KillNotificationEvent:
            return KillNotificationEvent != nullptr;
    }
    return false;
}

}  // namespace hub
