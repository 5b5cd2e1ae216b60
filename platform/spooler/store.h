// The spooler's records as they stand in the registry: printers (local ones under the Printers
// key, remote ones in the network neighbourhood), connections, drivers, print processors, ports.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include <inkw/result.h>

namespace inkw::spooler::store {

// Where a printer's values live (always under HKEY_LOCAL_MACHINE).
struct PrinterRef {
    std::string name;     // as the spooler reports it: "Laser 1" or "\\SERVER\printer"
    std::string server;   // empty for a local printer, "\\SERVER" for a remote one
    std::string keyPath;  // empty when a remote printer's server is not in the neighbourhood
    bool remote() const { return !server.empty(); }
};

struct PrinterRecord {
    std::string name, server, shareName, port, driver, comment, location, sepFile, processor, datatype,
        parameters;
    DWORD attributes = 0, priority = 1, defaultPriority = 0, startTime = 0, untilTime = 0, status = 0;
    DWORD dnsTimeout = 15000, txTimeout = 45000;
};

// A local printer by name (without regard to case; also "\\THISCOMPUTER\printer"), or
// "\\SERVER\printer" for a printer share of the neighbourhood.
std::optional<PrinterRef> findPrinter(const std::string& name);
std::vector<PrinterRef> localPrinters();
// A server name without its backslashes that names this computer.
bool isThisComputer(const std::string& server);
// The user's printer connections, in the order of their keys.
std::vector<PrinterRef> connections();
std::optional<PrinterRef> findConnection(const std::string& name);
// The key of a connection under the user's Connections key: \\SERVER\p becomes ",,SERVER,p".
std::string connectionKeyName(const std::string& uncName);
// The print shares of one server of the neighbourhood.
std::optional<std::vector<PrinterRef>> serverPrinters(const std::string& server);

PrinterRecord readPrinter(const PrinterRef& ref);
// The records of every local printer in the order of localPrinters(), as readPrinter reads them,
// from one read of the printers' keys; an error when the registry could not be read.
Result<std::vector<PrinterRecord>> localPrinterRecords();
Result<void> writePrinter(const std::string& keyPath, const PrinterRecord& rec);

// Drivers and print processors of an environment (empty: the running system's).
struct DriverRecord {
    DWORD version = 0;
    std::string name, environment, driverPath, dataFile, configFile, helpFile, monitor, defaultDatatype;
    std::vector<std::string> dependentFiles;
};
bool knownEnvironment(const std::string& environment);
std::optional<DriverRecord> findDriver(const std::string& name, const std::string& environment = {});
std::string driverKeyPath(const std::string& environment, DWORD version, const std::string& name);
bool printProcessorExists(const std::string& name);
// The data types the processor declares; empty when it declares none (it takes any).
std::vector<std::string> printProcessorDatatypes(const std::string& name);

struct PortRecord {
    std::string name, monitor, description;
};
std::vector<PortRecord> ports();
// Every port of a list ("LPT1:" or "LPT1:,LPT2:") is known.
bool portsExist(const std::string& portList);

// The profile's "devices" text of a printer: "winspool,LPT1:" on Windows NT, "driver,LPT1:" on 95.
std::string devicesText(const PrinterRecord& rec);
// Writes or removes the printer's entries in "devices" and "PrinterPorts".
void writeDeviceEntries(const std::string& name, const std::optional<std::string>& devices);

}  // namespace inkw::spooler::store
