// The administrator password in the registry.
#include "admin_password.h"

#include <inkw/password.h>
#include <windows.h>

namespace foldview {
namespace {

constexpr const char* kSuiteKey = "SOFTWARE\\ZOK\\Inkwarden";
constexpr const char* kValue = "Password";

}  // namespace

PasswordState passwordState() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSuiteKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return PWD_NOKEY;
    char text[kPasswordRoom] = {};
    DWORD size = sizeof text;
    DWORD type = 0;
    LONG rc = RegQueryValueExA(key, kValue, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    bool empty = rc == ERROR_SUCCESS && text[0] == '\0';
    inkw::password::wipe(text, sizeof text);
    if (rc != ERROR_SUCCESS) return PWD_UNSET;
    return empty ? PWD_EMPTY : PWD_SET;
}

std::optional<std::string> readStoredPassword() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSuiteKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    char text[kPasswordRoom] = {};
    DWORD size = sizeof text - 1;
    DWORD type = 0;
    LONG rc = RegQueryValueExA(key, kValue, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return std::nullopt;
    std::string value(text);
    inkw::password::wipe(text, sizeof text);
    return value;
}

bool matchesStoredPassword(std::string_view text) {
    std::optional<std::string> stored = readStoredPassword();
    if (!stored) return false;
    bool match = inkw::password::matches(*stored, text);
    inkw::password::wipe(*stored);
    return match;
}

bool writePassword(std::string_view text) {
    std::string stored;
    if (!text.empty()) {
        auto digest = inkw::password::makeDigest(text);
        if (!digest.ok()) return false;
        stored = std::move(digest.value());
    }
    HKEY key = nullptr;
    // The key is the installation's: it is opened, never made here.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSuiteKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return false;
    LONG rc = RegSetValueExA(key, kValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(stored.c_str()),
                             static_cast<DWORD>(stored.size() + 1));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

void upgradePlainPassword(std::string_view text) {
    std::optional<std::string> stored = readStoredPassword();
    if (!stored) return;
    bool plain = !stored->empty() && !inkw::password::isDigest(*stored);
    inkw::password::wipe(*stored);
    if (plain) writePassword(text);
}

}  // namespace foldview
