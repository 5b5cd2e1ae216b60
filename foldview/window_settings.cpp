// The per-user window settings and the machine's help files.
#include "window_settings.h"

#include <string>

namespace foldview {
namespace {

constexpr const char* kUserKey = "SOFTWARE\\ZOK\\Inkwarden\\FOLDVIEW";
constexpr const char* kHelpKey = "SOFTWARE\\ZOK\\Inkwarden\\FOLDVIEW\\HELP";

std::string nameOf(bool administrator, const char* plain) {
    return administrator ? std::string("Admin") + plain : std::string(plain);
}

std::optional<DWORD> readDword(HKEY key, const std::string& name) {
    DWORD value = 0, size = sizeof value, type = 0;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        return std::nullopt;
    return value;
}

std::optional<std::string> readText(HKEY key, const char* name) {
    char text[MAX_PATH] = {};
    DWORD size = sizeof text - 1, type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(text);
}

std::vector<BYTE> readBinary(HKEY key, const std::string& name) {
    std::vector<BYTE> bytes(kStreamBytes);
    DWORD size = kStreamBytes, type = 0;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS) return {};
    bytes.resize(size);
    return bytes;
}

void writeDword(HKEY key, const std::string& name, DWORD value) {
    RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

HKEY openUserKey() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kUserKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return nullptr;
    return key;
}

}  // namespace

WindowSettings readWindowSettings(bool administrator) {
    WindowSettings s;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kUserKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        // Without the key the tree pane's edge is a third of the default width.
        s.treePaneRight = (s.window.right - s.window.left) / 3;
        return s;
    }
    s.keyFound = true;
    s.localStream = readBinary(key, nameOf(administrator, "LocalStream"));
    s.networkStream = readBinary(key, nameOf(administrator, "NetworkStream"));
    if (auto v = readDword(key, nameOf(administrator, "ViewMode")))
        s.viewMode = (*v >= 1 && *v <= 4) ? *v : 4;
    // Auto-arrange is the only folder flag the views read.
    if (readDword(key, nameOf(administrator, "fFlags"))) s.folderFlags = FWF_AUTOARRANGE;
    if (auto v = readDword(key, nameOf(administrator, "ViewFlag"))) {
        s.toolbarShown = (*v & 1) != 0;
        s.statusShown = (*v & 2) != 0;
        s.maximized = (*v & 4) != 0;
    }
    if (administrator)
        if (auto v = readDword(key, "AdminTreePaneRight")) s.treePaneRight = static_cast<int>(*v);
    auto left = readDword(key, nameOf(administrator, "WindowPosLeft"));
    auto top = readDword(key, nameOf(administrator, "WindowPosTop"));
    auto right = readDword(key, nameOf(administrator, "WindowPosRight"));
    auto bottom = readDword(key, nameOf(administrator, "WindowPosBottom"));
    if (left && top && right && bottom)
        s.window = RECT{static_cast<LONG>(*left), static_cast<LONG>(*top), static_cast<LONG>(*right),
                        static_cast<LONG>(*bottom)};
    RegCloseKey(key);
    return s;
}

void writeWindowPlacement(bool administrator, DWORD viewFlag, int treePaneRight, const RECT& normal) {
    HKEY key = openUserKey();
    if (!key) return;
    writeDword(key, nameOf(administrator, "ViewFlag"), viewFlag);
    if (administrator) writeDword(key, "AdminTreePaneRight", static_cast<DWORD>(treePaneRight));
    writeDword(key, nameOf(administrator, "WindowPosLeft"), static_cast<DWORD>(normal.left));
    writeDword(key, nameOf(administrator, "WindowPosTop"), static_cast<DWORD>(normal.top));
    writeDword(key, nameOf(administrator, "WindowPosRight"), static_cast<DWORD>(normal.right));
    writeDword(key, nameOf(administrator, "WindowPosBottom"), static_cast<DWORD>(normal.bottom));
    RegCloseKey(key);
}

void writeViewState(bool administrator, const std::vector<BYTE>& local, const std::vector<BYTE>& network,
                    const FOLDERSETTINGS& settings) {
    HKEY key = openUserKey();
    if (!key) return;
    RegSetValueExA(key, nameOf(administrator, "LocalStream").c_str(), 0, REG_BINARY, local.data(),
                   static_cast<DWORD>(local.size()));
    RegSetValueExA(key, nameOf(administrator, "NetworkStream").c_str(), 0, REG_BINARY, network.data(),
                   static_cast<DWORD>(network.size()));
    writeDword(key, nameOf(administrator, "ViewMode"), settings.ViewMode);
    writeDword(key, nameOf(administrator, "fFlags"), settings.fFlags);
    RegCloseKey(key);
}

std::optional<std::string> readSelectedItemName() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kUserKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    auto name = readText(key, "SelectedTreeItemName");
    RegCloseKey(key);
    return name;
}

void writeSelectedItemName(const std::string& name) {
    HKEY key = openUserKey();
    if (!key) return;
    RegSetValueExA(key, "SelectedTreeItemName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                   static_cast<DWORD>(name.size() + 1));
    RegCloseKey(key);
}

std::optional<std::string> readMainHelpFile(bool administrator) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kHelpKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    auto path = readText(key, administrator ? "Adminpath" : "Userpath");
    RegCloseKey(key);
    return path;
}

std::vector<HelpEntry> readHelpEntries() {
    std::vector<HelpEntry> entries;
    HKEY help = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kHelpKey, 0, KEY_READ, &help) != ERROR_SUCCESS) return entries;
    DWORD subkeys = 0;
    if (RegQueryInfoKeyA(help, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr) == ERROR_SUCCESS)
        entries.reserve(subkeys);
    for (DWORD i = 0; i < subkeys; ++i) {
        char name[MAX_PATH] = {};
        DWORD length = sizeof name;
        if (RegEnumKeyExA(help, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            continue;
        HKEY sub = nullptr;
        if (RegOpenKeyExA(help, name, 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
        auto path = readText(sub, "path");
        auto order = readDword(sub, "order");
        auto title = readText(sub, nullptr);
        RegCloseKey(sub);
        if (!path || !order || !title) continue;
        entries.push_back(HelpEntry{*order, static_cast<UINT>(42000 + *order), *path, *title});
    }
    RegCloseKey(help);
    return entries;
}

}  // namespace foldview
