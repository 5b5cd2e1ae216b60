// The window's own settings per user and printer: which panes it shows, its sounds, whether it
// stays on top, its animations and where it stands on the screen.
#include <optional>
#include <string>

#include "hub/records.h"

#include "panes.h"

#include "window_steps.h"
#include "module_strings.h"
#include "notifications.h"
#include "resource.h"

namespace lampwin {
namespace {

constexpr DWORD kDefaultDisplayWindowArea = kShowToolbar | kShowVisualPane | kShowJobArea | kShowStatusBar;
constexpr DWORD kDefaultSoundCondition = 1;
constexpr DWORD kDefaultAlwaysOnTop = 0;
constexpr DWORD kDefaultAnimation = 1;

constexpr const char* kSettingsRoot = "Software\\ZOK\\Inkwarden\\";
constexpr const char* kSettingsLeaf = "\\PSW";

// The part of the key named by the printer. Windows NT keeps key names free of backslashes, so a
// network printer's "\\server\name" is written with commas there; a 0x5C that is the second byte
// of a double-byte character (ソ, 表) is no backslash and stays.
std::string printerKeyPart(const PSWData& data, const char* printerName) {
    std::string printer = printerName;
    if (data.os.dwPlatformId != VER_PLATFORM_WIN32_NT) return printer;
    for (std::size_t i = 0; i < printer.size(); ++i) {
        if (IsDBCSLeadByte(static_cast<BYTE>(printer[i])) && i + 1 < printer.size()) {
            ++i;
            continue;
        }
        if (printer[i] == '\\') printer[i] = ',';
    }
    return printer;
}

class SettingsKey {
public:
    explicit SettingsKey(const PSWData& data, REGSAM access) {
        std::string name = settingsKeyName(data, data.printerName);
        char valueClass[] = "REG_DWORD";
        DWORD disposition = 0;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, name.c_str(), 0, valueClass, REG_OPTION_NON_VOLATILE, access,
                            nullptr, &key_, &disposition) != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~SettingsKey() {
        if (key_) RegCloseKey(key_);
    }
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    bool opened() const { return key_ != nullptr; }
    // A value counts only as the four-byte number it is written as.
    bool read(const char* name, DWORD& value) const {
        if (!key_) return false;
        DWORD type = 0, stored = 0, size = sizeof stored;
        if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size) !=
            ERROR_SUCCESS)
            return false;
        if (type != REG_DWORD || size != sizeof stored) return false;
        value = stored;
        return true;
    }
    void write(const char* name, DWORD value) const {
        if (key_)
            RegSetValueExA(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    // A missing value is written with its default, so the user finds every setting in place.
    DWORD readOrDefault(const char* name, DWORD fallback) const {
        DWORD value = fallback;
        if (read(name, value)) return value;
        write(name, fallback);
        return fallback;
    }

private:
    HKEY key_ = nullptr;
};

}  // namespace

// HKEY_CURRENT_USER\Software\ZOK\Inkwarden\<printer>\PSW.
std::string settingsKeyName(const PSWData& data, const char* printerName) {
    return kSettingsRoot + printerKeyPart(data, printerName) + kSettingsLeaf;
}

void readWindowSettings(PSWData& data) {
    SettingsKey key(data, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE);
    data.displayBits = key.readOrDefault("DisplayWindowArea", kDefaultDisplayWindowArea);
    data.soundCondition = key.readOrDefault("SoundCondition", kDefaultSoundCondition);
    data.alwaysOnTop = key.readOrDefault("AlwaysOnTop", kDefaultAlwaysOnTop) != 0;
    data.animation = key.readOrDefault("Animation", kDefaultAnimation) != 0;

    // The corner is judged against the screen once the window's size is known.
    PSWData::StoredPosition& stored = data.storedPosition;
    stored = {};
    stored.keyOpened = key.opened();
    DWORD x = 0, y = 0;
    stored.hasX = key.read("WindowPosX", x);
    stored.hasY = key.read("WindowPosY", y);
    stored.corner = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
}

void savePosition(PSWData& data) {
    SettingsKey key(data, KEY_SET_VALUE);
    key.write("WindowPosX", static_cast<DWORD>(data.position.x));
    key.write("WindowPosY", static_cast<DWORD>(data.position.y));
}

void saveSettings(PSWData& data) {
    SettingsKey key(data, KEY_SET_VALUE);
    key.write("DisplayWindowArea", data.displayBits);
    key.write("SoundCondition", data.soundCondition);
    key.write("AlwaysOnTop", data.alwaysOnTop ? 1 : 0);
    key.write("Animation", data.animation ? 1 : 0);
}

void onPrinterRenamed(PSWData& data) {
    if (data.items->read(hub::Item::PrinterName) != 0) return;
    std::optional<std::string> name = hub::decodePrinterName(data.items->record(hub::Item::PrinterName));
    // No name, or the one the window has: nothing to move. An empty name would make the old
    // settings key the shared one of all printers.
    if (!name || name->empty() || *name == data.printerName) return;
    std::string oldName = data.printerName;
    lstrcpynA(data.printerName, name->c_str(), static_cast<int>(sizeof data.printerName));

    ModuleStrings strings(pswInstance());
    std::string title = strings.load(IDS_PSW_TITLE) + data.printerName;
    if (data.main) SetWindowTextA(data.main, title.c_str());
    if (data.authorityDialog && IsWindow(data.authorityDialog))
        SetWindowTextA(data.authorityDialog, title.c_str());
    if (data.reprintErrorDialog && IsWindow(data.reprintErrorDialog))
        SetWindowTextA(data.reprintErrorDialog,
                       (strings.load(IDS_REPRINT_ERROR_TITLE) + data.printerName).c_str());

    // The settings move to the new name: the old key goes, and its printer's key when nothing
    // else is left in it.
    std::string oldKey = settingsKeyName(data, oldName.c_str());
    if (RegDeleteKeyA(HKEY_CURRENT_USER, oldKey.c_str()) == ERROR_SUCCESS) {
        std::string parent = oldKey.substr(0, oldKey.size() - std::char_traits<char>::length(kSettingsLeaf));
        RegDeleteKeyA(HKEY_CURRENT_USER, parent.c_str());
    }
    savePosition(data);
    saveSettings(data);
}

}  // namespace lampwin
