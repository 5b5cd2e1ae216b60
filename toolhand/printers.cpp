// Printer names, model keys and the registry entries of the printer models.
#include "printers.h"

#include <inkw/comserver.h>
#include <shlwapi.h>
#include <winspool.h>

#include <vector>

namespace toolhand {
namespace {

using inkw::com::ComPtr;

constexpr const char* kMakerPrefix = "ZOK ";
// Where the spooler keeps a local printer's own values.
constexpr const char* kSpoolerPrintersKey = "System\\CurrentControlSet\\control\\Print\\Printers\\";
// Texts read from the registry and the spooler are kept to this many bytes, terminator included.
constexpr DWORD kTextRoom = 260;

HRESULT bindFolder(IShellFolder** out) {
    *out = nullptr;
    ComPtr<IShellFolder> desktop;
    HRESULT hr = SHGetDesktopFolder(desktop.put());
    if (FAILED(hr)) return hr;
    if (!desktop) return E_FAIL;
    LPITEMIDLIST where = nullptr;
    hr = SHGetSpecialFolderLocation(nullptr, CSIDL_PRINTERS, &where);
    if (FAILED(hr)) return hr;
    hr = desktop->BindToObject(where, nullptr, IID_IShellFolder, reinterpret_cast<void**>(out));
    ILFree(where);
    if (SUCCEEDED(hr) && !*out) hr = E_FAIL;
    return hr;
}

// A string value of at most kTextRoom bytes; nothing when it is missing or of another type.
std::optional<std::string> readText(HKEY key, const char* name) {
    // One byte more than may be read, so a value without its terminator still ends.
    char text[kTextRoom + 1] = {};
    DWORD type = 0, size = kTextRoom;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    text[size < kTextRoom ? size : kTextRoom] = '\0';
    return std::string(text);
}

DWORD readDwordOr(HKEY key, const char* name, DWORD fallback) {
    DWORD type = 0, value = 0, size = sizeof value;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return fallback;
    return value;
}

// Opens the model key of a driver for reading; null when it does not open. An empty model (a
// driver named only by the maker) names no model: it would open the key of all models.
HKEY openModelKey(const std::string& driver) {
    std::string model = modelKeyOf(driver);
    if (model.empty()) return nullptr;
    HKEY key = nullptr;
    std::string path = std::string(kModelsKey) + "\\" + model;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
    return key;
}

// A local printer's driver as the spooler's own key holds it.
std::optional<std::string> driverFromSpoolerKey(const std::string& printer) {
    HKEY key = nullptr;
    std::string path = kSpoolerPrintersKey + printer;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<std::string> driver = readText(key, "Printer Driver");
    RegCloseKey(key);
    return driver;
}

}  // namespace

IShellFolder* bindPrinterFolder() {
    IShellFolder* printers = nullptr;
    return SUCCEEDED(bindFolder(&printers)) ? printers : nullptr;
}

std::string printerNameOf(PCUITEMID_CHILD item, IShellFolder* folder) {
    if (!item) return {};
    ComPtr<IShellFolder> printers(folder);
    if (!printers) printers = ComPtr<IShellFolder>::adopt(bindPrinterFolder());
    if (!printers) return {};
    STRRET name{};
    if (FAILED(printers->GetDisplayNameOf(item, SHGDN_FORPARSING | SHGDN_INFOLDER, &name))) return {};
    char text[kTextRoom] = {};
    if (FAILED(StrRetToBufA(&name, item, text, sizeof text))) return {};
    return text;
}

std::string modelKeyOf(const std::string& driver) {
    const std::string prefix = kMakerPrefix;
    if (driver.compare(0, prefix.size(), prefix) == 0) return driver.substr(prefix.size());
    return driver;
}

std::optional<std::string> driverOfPrinter(const std::string& printer) {
    HANDLE handle = nullptr;
    if (!OpenPrinterA(const_cast<LPSTR>(printer.c_str()), &handle, nullptr)) return std::nullopt;
    DWORD needed = 0;
    GetPrinterDriverA(handle, nullptr, 1, nullptr, 0, &needed);
    std::optional<std::string> driver;
    if (needed >= sizeof(DRIVER_INFO_1A)) {
        std::vector<BYTE> buffer(needed);
        if (GetPrinterDriverA(handle, nullptr, 1, buffer.data(), needed, &needed)) {
            const auto* info = reinterpret_cast<const DRIVER_INFO_1A*>(buffer.data());
            if (info->pName) driver = std::string(info->pName).substr(0, kTextRoom - 1);
        }
    }
    ClosePrinter(handle);
    return driver;
}

bool isSupportedPrinter(const std::string& printer) {
    std::optional<std::string> driver = driverOfPrinter(printer);
    if (!driver) return false;
    HKEY key = openModelKey(*driver);
    if (!key) return false;
    RegCloseKey(key);
    return true;
}

std::optional<RemotePanel> remotePanelOf(const std::string& printer) {
    // A network printer is asked of the spooler; a local one is read from the spooler's own key.
    bool network = printer.compare(0, 2, "\\\\") == 0;
    std::optional<std::string> driver = network ? driverOfPrinter(printer) : driverFromSpoolerKey(printer);
    if (!driver) return std::nullopt;
    HKEY key = openModelKey(*driver);
    if (!key) return std::nullopt;
    std::optional<std::string> program = readText(key, "RP");
    DWORD level = readDwordOr(key, "RPLevel", 0);
    RegCloseKey(key);
    if (!program || program->empty()) return std::nullopt;
    return RemotePanel{*program, level};
}

}  // namespace toolhand
