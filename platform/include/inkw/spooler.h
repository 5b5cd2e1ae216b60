// The spooler's own interface inside the platform: what the installer and tests set up that a
// running Windows gets from its setup programs (monitors, ports, print processors, drivers, the
// network neighbourhood), the default printer, and the change notice sent to windows.
#pragma once
#pragma GCC visibility push(default)
#include <functional>
#include <string>
#include <vector>

#include "result.h"

namespace inkw::spooler {

// Where the spooler keeps its data (under HKEY_LOCAL_MACHINE unless said otherwise).
inline constexpr const char* kPrintKey = "System\\CurrentControlSet\\control\\Print";
inline constexpr const char* kPrintersKey = "System\\CurrentControlSet\\control\\Print\\Printers";
inline constexpr const char* kMonitorsKey = "System\\CurrentControlSet\\control\\Print\\Monitors";
inline constexpr const char* kEnvironmentsKey = "System\\CurrentControlSet\\control\\Print\\Environments";
// Under HKEY_CURRENT_USER: one subkey per printer connection, named ",,server,printer".
inline constexpr const char* kConnectionsKey = "Printers\\Connections";
// The simulated network neighbourhood (HKEY_LOCAL_MACHINE): absent on a machine without a network.
inline constexpr const char* kNetworkKey = "SOFTWARE\\Inkwarden Platform\\Network";
// The monitor that owns the ports of the profile's "Ports" section.
inline constexpr const char* kLocalPortMonitor = "Local Port";

// The environment name of the running system: "Windows NT x86" or "Windows 4.0".
std::string currentEnvironment();

// What a fresh Windows installation has: the local port monitor with LPT1: to LPT3:, COM1: to
// COM4: and FILE:, and the print processor "winprint" with its data types.
Result<void> installBase();

Result<void> addMonitor(const std::string& name, const std::string& dll);
// A port of a monitor. Ports of the local port monitor live in the profile's "Ports" section;
// any other monitor keeps each port as a subkey of its own key.
Result<void> addPort(const std::string& monitor, const std::string& port,
                     const std::string& description = {});
// An empty list of data types accepts every data type.
Result<void> addPrintProcessor(const std::string& name, const std::string& dll,
                               const std::vector<std::string>& datatypes = {},
                               const std::string& environment = {});

struct DriverSpec {
    std::string name;
    std::string environment;  // empty: the running system's
    DWORD version = 0;        // 0: the running system's (2 on NT 4.0, 1 on NT 3.51, 0 on 95/98)
    std::string driverPath, dataFile, configFile, helpFile, monitor, defaultDatatype;
    std::vector<std::string> dependentFiles;
};
Result<void> addDriver(const DriverSpec& driver);

// The default printer ("windows" section, "device"); an empty name clears it. Tells the windows.
Result<void> setDefaultPrinter(const std::string& name);
// The default printer's name, empty when none is set.
std::string defaultPrinter();

// The network neighbourhood. enableNetwork installs the network provider and names this
// computer's own domain or workgroup (the RESOURCE_CONTEXT view); without it every WNet call
// answers ERROR_NO_NETWORK.
Result<void> enableNetwork(const std::string& workgroup);
Result<void> addNetworkDomain(const std::string& domain);
Result<void> addNetworkServer(const std::string& domain, const std::string& server,
                              const std::string& comment = {});
struct SharedPrinter {
    std::string driver, port = "LPT1:", location, printProcessor = "winprint", datatype = "RAW";
    DWORD attributes = 0x48;  // PRINTER_ATTRIBUTE_SHARED | PRINTER_ATTRIBUTE_LOCAL, as the server sees it
    DWORD priority = 1;
};
// server without backslashes; a disk share when printer is null.
Result<void> addNetworkShare(const std::string& server, const std::string& share, const std::string& comment,
                             const SharedPrinter* printer);

// Change notices. Adding, deleting or renaming a printer tells every top-level window of the
// machine about the section "devices", a new default printer about "windows" (WM_WININICHANGE
// with the section's name, sent to HWND_BROADCAST); the listeners registered here hear it too.
using ChangeListener = std::function<void(const char* section)>;
int addChangeListener(ChangeListener listener);
void removeChangeListener(int cookie);
void notifyChange(const char* section);

}  // namespace inkw::spooler
#pragma GCC visibility pop
