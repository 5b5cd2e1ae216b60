// The group window's settings: per printer under the user's key, the pop-up words shared by all
// status windows, and the help path of the model's key.
#include <winreg.h>

#include "group_window.h"

namespace lampbase {
namespace {

constexpr const char* kUserRoot = "Software\\ZOK\\Inkwarden\\";
constexpr const char* kColumnValues[4] = {"PrnNameColWidth", "StatusColWidth", "LocationColWidth",
                                          "ModelColWidth"};
constexpr int kDefaultColumns[4] = {145, 145, 97, 99};

bool readDword(HKEY key, const char* name, DWORD& out) {
    DWORD value = 0, size = sizeof value, type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return false;
    out = value;
    return true;
}

void writeDword(HKEY key, const char* name, DWORD value) {
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

HKEY openSettingsKey(const DSWData& data) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    std::string path = settingsKey(data);
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, const_cast<char*>("REG_DWORD"), 0,
                        KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, &key,
                        &disposition) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

void centre(DSWData& data) {
    data.position.x = (GetSystemMetrics(SM_CXSCREEN) - data.settings.width) / 2;
    data.position.y = (GetSystemMetrics(SM_CYSCREEN) - data.settings.height) / 2;
}

}  // namespace

std::string settingsKey(const DSWData& data) {
    std::string p = data.printerName;
    if (data.os.dwPlatformId == VER_PLATFORM_WIN32_NT)
        for (char* c = p.data(); *c; c = CharNextA(c))
            if (*c == '\\') *c = ',';
    return kUserRoot + p + "\\DSW";
}

void readSettings(DSWData& data) {
    DswSettings& s = data.settings;
    s = DswSettings{};
    HKEY key = openSettingsKey(data);
    if (!key) {
        centre(data);
        return;
    }
    DWORD width = 0, height = 0;
    bool haveWidth = readDword(key, "WindowWidth", width);
    bool haveHeight = readDword(key, "WindowHeight", height);
    if (haveWidth) s.width = static_cast<int>(width);
    if (haveHeight) s.height = static_cast<int>(height);
    for (int i = 0; i < 4; ++i) {
        DWORD v = 0;
        s.columnWidths[i] = haveWidth && haveHeight && readDword(key, kColumnValues[i], v)
                                ? static_cast<int>(v)
                                : kDefaultColumns[i];
        writeDword(key, kColumnValues[i], static_cast<DWORD>(s.columnWidths[i]));
    }

    DWORD x = 0, y = 0;
    int captionHeight = GetSystemMetrics(SM_CYCAPTION);
    bool xCounts =
        readDword(key, "WindowPosX", x) &&
        static_cast<LONG>(x)<GetSystemMetrics(SM_CXSCREEN) - 2 * captionHeight&& static_cast<LONG>(x) +
                             s.width - 2 * captionHeight> 0;
    bool yCounts =
        readDword(key, "WindowPosY", y) &&
        static_cast<LONG>(
            y)<GetSystemMetrics(SM_CYSCREEN) - captionHeight&& static_cast<LONG>(y) + captionHeight> 0;
    if (xCounts && yCounts) {
        data.position = {static_cast<LONG>(x), static_cast<LONG>(y)};
    } else {
        centre(data);
        writeDword(key, "WindowPosX", static_cast<DWORD>(data.position.x));
        writeDword(key, "WindowPosY", static_cast<DWORD>(data.position.y));
    }

    struct Flag {
        const char* name;
        DWORD& value;
    };
    for (Flag f : {Flag{"AlwaysOnTop", s.alwaysOnTop}, Flag{"Animation", s.animation},
                   Flag{"EndPrintedMsg", s.endPrintedMsg}})
        if (!readDword(key, f.name, f.value)) writeDword(key, f.name, f.value);
    RegCloseKey(key);
}

void saveSettings(DSWData& data) {
    HKEY key = openSettingsKey(data);
    if (!key) return;
    const DswSettings& s = data.settings;
    writeDword(key, "EndPrintedMsg", s.endPrintedMsg);
    writeDword(key, "Animation", s.animation);
    writeDword(key, "AlwaysOnTop", s.alwaysOnTop);
    writeDword(key, "WindowPosX", static_cast<DWORD>(data.position.x));
    writeDword(key, "WindowPosY", static_cast<DWORD>(data.position.y));
    writeDword(key, "WindowWidth", static_cast<DWORD>(s.width));
    writeDword(key, "WindowHeight", static_cast<DWORD>(s.height));
    for (int i = 0; i < 4; ++i) {
        int width = s.columnWidths[i];
        if (data.memberList)
            width = static_cast<int>(SendMessageA(data.memberList, LVM_GETCOLUMNWIDTH, i, 0));
        writeDword(key, kColumnValues[i], static_cast<DWORD>(width));
    }
    RegCloseKey(key);
}

void readPopUpWords(DSWData& data) {
    data.popUpCondition = 1;
    data.popUpConditionEx = 8;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZOK\\Inkwarden\\PSW", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    if (!readDword(key, "PopUpCondition", data.popUpCondition)) data.popUpCondition = 1;
    if (!readDword(key, "PopUpConditionEx", data.popUpConditionEx)) data.popUpConditionEx = 8;
    RegCloseKey(key);
}

void readHelpPath(DSWData& data) { data.helpPath = machineText(modelKeyPath(data.driverName), "DSWHLP"); }

}  // namespace lampbase
