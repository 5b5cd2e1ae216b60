// Help calls: the model's help file from the machine's installation data, WinHelp with it, and a
// warning when it cannot be called.
#include "panes.h"

#include <new>
#include <string>
#include <vector>

#include "hub/records.h"
#include "job_control.h"
#include "window_steps.h"
#include "notifications.h"
#include "module_strings.h"
#include "resource.h"

namespace lampwin {
namespace {

constexpr const char* kModelsKey = "SOFTWARE\\ZOK\\Inkwarden\\Printers\\";
constexpr const char* kMakerPrefix = "ZOK ";

// The model's key is named by the driver without the maker's prefix.
std::string modelKeyOf(const char* driverName) {
    std::string model = driverName;
    std::size_t prefix = std::char_traits<char>::length(kMakerPrefix);
    if (model.compare(0, prefix, kMakerPrefix) == 0) model.erase(0, prefix);
    return model;
}

// A text value; empty when it is missing, empty or not text.
std::string readText(HKEY key, const char* name) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || size == 0) return {};
    std::vector<char> buffer(size + 1, '\0');
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
        ERROR_SUCCESS)
        return {};
    return std::string(buffer.data());
}

void warn(PSWData& data, HWND owner, UINT text) {
    ModuleStrings strings(pswInstance());
    std::string caption = strings.load(IDS_PSW_TITLE) + data.printerName;
    MessageBoxA(owner ? owner : data.main, strings.load(text).c_str(), caption.c_str(),
                MB_OK | MB_ICONEXCLAMATION);
}

bool takesSeparateToner(const PSWData& data) {
    return hub::hasSeparateToner(
        hub::decodePrinterOptConfig(data.items->record(hub::Item::PrinterOptConfig)));
}

}  // namespace

void readSoundAndHelpPaths(PSWData& data) {
    if (!data.driverName[0]) return;
    std::string path = kModelsKey + modelKeyOf(data.driverName);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    // A string already known stays as it is.
    if (data.soundFolder.empty()) data.soundFolder = readText(key, "WAV");
    if (data.helpPath.empty()) data.helpPath = readText(key, "PSWHLP");
    RegCloseKey(key);
}

bool openHelp(PSWData& data, HWND owner, UINT command, ULONG_PTR helpData, const char* windowSuffix) {
    // Any help request ends help mode.
    leaveHelpMode(data);
    if (data.helpPath.empty()) {
        try {
            readSoundAndHelpPaths(data);
        } catch (const std::bad_alloc&) {
            warn(data, owner, IDS_HELP_NO_MEMORY);
            return false;
        }
    }
    if (data.helpPath.empty()) {
        warn(data, owner, IDS_HELP_NOT_INSTALLED);
        return false;
    }
    std::string file;
    try {
        file = data.helpPath;
        if (windowSuffix) file += windowSuffix;
    } catch (const std::bad_alloc&) {
        warn(data, owner, IDS_HELP_NO_MEMORY);
        return false;
    }
    return WinHelpA(owner ? owner : data.main, file.c_str(), command, helpData) != FALSE;
}

void openStatusHelp(PSWData& data) {
    HelpTopic topic = statusHelp(data.status.status, data.status.detail, takesSeparateToner(data));
    openHelp(data, data.main, HELP_CONTEXT, topic.context, topic.windowSuffix());
}

}  // namespace lampwin
