// The status tables the members are judged with: one record per model driver name, made from the
// model's own status window library when it offers its table, else from the group window's own
// table; and the built-in record used when the group printer's driver is unknown.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "hub/status_entry.h"

namespace lampbase {

struct ModelTableRecord {
    std::string driverName;     // empty for the built-in record
    HMODULE library = nullptr;  // the loaded model library, or none
    const PSWStatusEntry* table = nullptr;
    HINSTANCE textModule = nullptr;  // whose string table holds the table's texts
    DWORD count = 0;
};

// The registry key under which a model's values live: "SOFTWARE\ZOK\Inkwarden\Printers\" and the
// driver name without its leading "ZOK "; empty when the driver name lacks that prefix.
std::string modelKeyPath(const std::string& driverName);

// Reads a text value of HKEY_LOCAL_MACHINE; empty when it is missing or not text.
std::string machineText(const std::string& keyPath, const char* value);

// The driver name of a spooler printer (OpenPrinterA, GetPrinterDriverA level 1); empty when the
// printer cannot be opened or has none.
std::string printerDriverName(const char* printerName);

class ModelTables {
public:
    explicit ModelTables(HINSTANCE ownModule);
    ~ModelTables() { release(); }
    ModelTables(const ModelTables&) = delete;
    ModelTables& operator=(const ModelTables&) = delete;

    // The record a member of the group printer is judged with: the built-in one when the group
    // printer's driver cannot be found, else the record of that driver name, made on first use.
    const ModelTableRecord* forGroupPrinter(const char* groupPrinterName);
    // The record of a driver name, made on first use.
    const ModelTableRecord* forDriver(const std::string& driverName);
    const ModelTableRecord* builtIn() const { return &builtIn_; }
    // Frees every record made and its library (the member list is being rebuilt).
    void release();
    std::size_t size() const { return records_.size(); }

private:
    HINSTANCE ownModule_;
    ModelTableRecord builtIn_;
    std::vector<std::unique_ptr<ModelTableRecord>> records_;
};

}  // namespace lampbase
