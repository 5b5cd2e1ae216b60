// Making the model table records: the "PSW" library of the model's registry key, loaded and asked
// for its status table, or the group window's own table when anything of that fails.
#include "model_tables.h"

#include <winreg.h>
#include <winspool.h>

#include "dsw_status_table.h"

namespace lampbase {
namespace {

using GetPSWStatusTableProc = int(WINAPI*)(HINSTANCE*, const PSWStatusEntry**, DWORD*, DWORD*);

// Finds the status table for a printer: printer name to driver name, driver name to registry key,
// key to library, library to table. A failure on the way falls back to the group window's own
// table, so callers get a usable record in every case. Records are kept per driver name until
// release, which also unloads their libraries.
constexpr const char* kModelsKey = "SOFTWARE\\ZOK\\Inkwarden\\Printers\\";

}  // namespace

// The name must be longer than its four-character prefix: the prefix followed by "A1" gives a key
// ending in "A1", while the prefix alone gives an empty path, which machineText answers with an
// empty text.
std::string modelKeyPath(const std::string& driverName) {
    if (driverName.size() <= 4 || driverName.compare(0, 4, "ZOK ") != 0) return {};
    return kModelsKey + driverName.substr(4);
}

std::string machineText(const std::string& keyPath, const char* value) {
    if (keyPath.empty()) return {};
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    char buffer[MAX_PATH + 1] = {};
    // One byte less than the zeroed buffer, so a value stored without a terminator still ends
    // properly. A longer value makes the query fail and gives an empty text.
    DWORD size = MAX_PATH, type = 0;
    LONG rc = RegQueryValueExA(key, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    buffer[MAX_PATH] = '\0';
    return buffer;
}

std::string printerDriverName(const char* printerName) {
    if (!printerName || !*printerName) return {};
    HANDLE printer = nullptr;
    std::string name = printerName;
    if (!OpenPrinterA(name.data(), &printer, nullptr)) return {};
    DWORD needed = 0;
    // Called without a buffer just to learn the size; its failure is expected.
    GetPrinterDriverA(printer, nullptr, 1, nullptr, 0, &needed);
    std::string driver;
    if (needed >= sizeof(DRIVER_INFO_1A)) {
        std::vector<BYTE> buffer(needed);
        if (GetPrinterDriverA(printer, nullptr, 1, buffer.data(), needed, &needed)) {
            const auto* info = reinterpret_cast<const DRIVER_INFO_1A*>(buffer.data());
            // pName points into the buffer, so the text is copied out before the buffer goes.
            if (info->pName) driver = info->pName;
        }
    }
    ClosePrinter(printer);
    return driver;
}

ModelTables::ModelTables(HINSTANCE ownModule) : ownModule_(ownModule) {
    builtIn_.table = DSWStatusTable;
    builtIn_.textModule = ownModule;
    builtIn_.count = kDswBuiltInCount;
}

const ModelTableRecord* ModelTables::forGroupPrinter(const char* groupPrinterName) {
    std::string driver = printerDriverName(groupPrinterName);
    // No driver name means no key to look up; the shared built-in record is returned and nothing
    // is cached.
    if (driver.empty()) return &builtIn_;
    return forDriver(driver);
}

// The fallback is cached as well, so a library that failed is not tried again until release.
// Records sit behind pointers, so those handed out stay valid as the collection grows.
const ModelTableRecord* ModelTables::forDriver(const std::string& driverName) {
    for (const auto& r : records_)
        if (r->driverName == driverName) return r.get();
    auto record = std::make_unique<ModelTableRecord>();
    record->driverName = driverName;
    // Set first, so every failure below simply leaves the own table in place.
    record->table = DSWStatusTable;
    record->textModule = ownModule_;
    record->count = kDswStatusCount;

    std::string library = machineText(modelKeyPath(driverName), "PSW");
    if (!library.empty()) {
        HMODULE module = LoadLibraryA(library.c_str());
        auto get = module
                       ? reinterpret_cast<GetPSWStatusTableProc>(GetProcAddress(module, "GetPSWStatusTable"))
                       : nullptr;
        HINSTANCE texts = nullptr;
        const PSWStatusEntry* table = nullptr;
        DWORD count = 0, reserved = 0;
        if (get && get(&texts, &table, &count, &reserved) == 0 && table && count > 0) {
            // The library stays loaded because the table and texts belong to it; otherwise it is
            // freed at once.
            record->library = module;
            record->table = table;
            record->textModule = texts;
            record->count = count;
        } else if (module) {
            FreeLibrary(module);
        }
    }
    records_.push_back(std::move(record));
    return records_.back().get();
}

// Pointers returned by forDriver are invalid after this.
void ModelTables::release() {
    for (const auto& r : records_)
        if (r->library) FreeLibrary(r->library);
    records_.clear();
}

}  // namespace lampbase
