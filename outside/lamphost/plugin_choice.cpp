// Looks the printer up in the spooler and the library up in the installation's registry data.
#include "plugin_choice.h"

#include <windows.h>
#include <winreg.h>
#include <winspool.h>

#include <vector>

namespace lamphost {
namespace {

bool readString(const std::string& key, const char* value, std::string& out) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    char buf[MAX_PATH + 1] = {};
    DWORD size = MAX_PATH, type = 0;
    LONG rc = RegQueryValueExA(k, value, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(k);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    out = buf;
    return !out.empty();
}

}  // namespace

std::string modelKey(const std::string& driver) {
    return driver.compare(0, 4, "ZOK ") == 0 ? driver.substr(4) : driver;
}

bool choosePlugin(const std::string& printer, PluginChoice& out, std::string& reason) {
    HANDLE h = nullptr;
    std::string name = printer;
    if (!OpenPrinterA(name.data(), &h, nullptr)) {
        reason = "the printer cannot be opened";
        return false;
    }
    DWORD needed = 0;
    GetPrinterA(h, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed ? needed : 1);
    bool ok = needed && GetPrinterA(h, 2, info.data(), needed, &needed);
    ClosePrinter(h);
    if (!ok) {
        reason = "the printer cannot be read";
        return false;
    }
    const auto* p = reinterpret_cast<const PRINTER_INFO_2A*>(info.data());
    if (p->pPrintProcessor && lstrcmpiA(p->pPrintProcessor, kGroupPrintProcessor) == 0) {
        out.kind = PluginKind::Group;
        if (!readString(kHostKey, kGroupLibraryValue, out.library)) {
            reason = "no group status window library is installed";
            return false;
        }
        return true;
    }
    out.kind = PluginKind::Model;
    std::string driver = p->pDriverName ? p->pDriverName : "";
    if (!readString("SOFTWARE\\ZOK\\Inkwarden\\Printers\\" + modelKey(driver), "PSW", out.library)) {
        reason = "no status window library is installed for the driver \"" + driver + "\"";
        return false;
    }
    return true;
}

}  // namespace lamphost
