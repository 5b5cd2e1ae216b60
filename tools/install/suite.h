// The suite's installation: its files in the machine's folders under their Windows names, the
// installation's registry data, the COM servers registered by their own DllRegisterServer, and
// the uninstall that takes exactly that back (through the installation's log).
#pragma once
#include <string>
#include <vector>

namespace inkw_install {

// The built files to install (host paths); an empty one is not installed. The status window
// plug-in, the hub stand-in and the host are always needed.
struct SuiteFiles {
    std::string lampwin, lampbase, hub, host, setdesk, foldext, foldview, grouper, toolhand;
};

// Where the log of the installation is kept (removed by the uninstall with everything else).
inline constexpr const char* kInstallLogPath = "C:\\Program Files\\ZOK\\Inkwarden\\INSTALL.LOG";

// One line per thing placed, for the installer's report ("what  where").
struct Placed {
    std::string what, dosPath;
};

// Installs the suite into the current machine; an empty string on success, else what went wrong
// (and what was done before is taken back). Refused when the suite is installed already.
std::string installSuite(const SuiteFiles& files, std::vector<Placed>* placed);
// Unregisters the servers (toolhand, grouper, foldext) and takes back what the log holds.
std::string uninstallSuite();

}  // namespace inkw_install
