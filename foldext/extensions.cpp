// Loading and gating the local printer folder's extension elements.
#include "extensions.h"

#include "namespace_keys.h"

#include <expshellbrowser.h>

#include <algorithm>
#include <atomic>

namespace foldext {
namespace {

std::atomic<IShellBrowser*> g_lastViewBrowser{nullptr};

DWORD readDwordOr(HKEY key, const char* name, DWORD fallback) {
    DWORD type = 0, value = 0, size = sizeof value;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return fallback;
    return value;
}

}  // namespace

HRESULT loadLocalExtensions(std::vector<ExtensionEntry>& out) {
    out.clear();
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kLocalExtensionsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return S_FALSE;
    DWORD count = 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr);
    for (DWORD i = 0; i < count; ++i) {
        char name[260];
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            continue;
        DWORD order = 0xFFFFFFFF, attributes = 0xFFFFFFFF;
        HKEY element = nullptr;
        if (RegOpenKeyExA(key, name, 0, KEY_READ, &element) == ERROR_SUCCESS) {
            order = readDwordOr(element, "ORDER", 0xFFFFFFFF);
            attributes = readDwordOr(element, "ATTRIBUTES", 0xFFFFFFFF);
            RegCloseKey(element);
        }
        CLSID clsid;
        if (!clsidFromKeyName(name, clsid)) continue;
        ExtensionEntry entry{{}, clsid, order, attributes};
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IShellFolder,
                                    entry.folder.putVoid())) ||
            !entry.folder)
            continue;
        out.push_back(std::move(entry));
    }
    RegCloseKey(key);
    std::stable_sort(out.begin(), out.end(),
                     [](const ExtensionEntry& a, const ExtensionEntry& b) { return a.order < b.order; });
    return S_OK;
}

bool extensionTakesPart(const ExtensionEntry& entry, IUnknown* browser) {
    if (entry.attributes & kExtensionInEveryMode) return true;
    if (!browser) return false;
    IExpShellBrowser* exp = nullptr;
    if (FAILED(browser->QueryInterface(IID_IExpShellBrowser, reinterpret_cast<void**>(&exp))) || !exp)
        return false;
    bool admin = exp->IsAdministratorMode() == S_OK;
    exp->Release();
    return admin;
}

void setLastViewBrowser(IShellBrowser* browser) { g_lastViewBrowser = browser; }

void clearLastViewBrowser(IShellBrowser* browser) {
    IShellBrowser* expected = browser;
    g_lastViewBrowser.compare_exchange_strong(expected, nullptr);
}

IShellBrowser* lastViewBrowser() { return g_lastViewBrowser; }

}  // namespace foldext
