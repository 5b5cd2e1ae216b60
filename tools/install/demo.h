// The pieces of a demonstration machine that are more than registry and spooler entries: the
// suite's files placed in the machine, the model's sound files, and the simulated printers.
#pragma once
#include <string>
#include <vector>

namespace inkw_install {

// Where an installation puts the status window plug-in, its sounds and its help (DOS paths).
inline constexpr const char* kSuiteFolder = "C:\\Program Files\\ZOK\\Inkwarden";
inline constexpr const char* kPluginPath = "C:\\Program Files\\ZOK\\Inkwarden\\LAMPWIN.DLL";
inline constexpr const char* kSoundFolder = "C:\\Program Files\\ZOK\\Inkwarden\\Sound";
inline constexpr const char* kHelpPath = "C:\\Program Files\\ZOK\\Inkwarden\\Help\\QM450PSW.HLP";
// Where the remote panel goes, and its help.
inline constexpr const char* kRemotePanelPath = "C:\\Program Files\\ZOK\\Inkwarden\\SETDESK.EXE";
inline constexpr const char* kRemotePanelHelpPath = "C:\\Program Files\\ZOK\\Inkwarden\\Help\\QM450RP.HLP";
// The printer folder extension and its browser.
inline constexpr const char* kFolderExtensionPath = "C:\\Program Files\\ZOK\\Inkwarden\\FOLDEXT.DLL";
inline constexpr const char* kBrowserPath = "C:\\Program Files\\ZOK\\Inkwarden\\FOLDVIEW.EXE";
// The tool launcher, an element of the printer folder.
inline constexpr const char* kToolLauncherPath = "C:\\Program Files\\ZOK\\Inkwarden\\TOOLHAND.DLL";
// The group status window plug-in, and where the host is told of it.
inline constexpr const char* kGroupPluginPath = "C:\\Program Files\\ZOK\\Inkwarden\\LAMPBASE.DLL";
inline constexpr const char* kHostKey = "SOFTWARE\\ZOK\\Inkwarden\\LAMPHOST";
inline constexpr const char* kGroupPrintProcessor = "ZOKPDD";
inline constexpr const char* kGroupPort = "VPT1:";

// The demonstration printers (names in CP932).
enum class DemoKind { Local, Duplex, Network };
struct DemoPrinter {
    std::string name, port, location, comment;
    DemoKind kind = DemoKind::Local;
};
std::vector<DemoPrinter> demoPrinters();
// The demonstration group printer: its name (CP932) and location; its members are the three
// demonstration printers.
std::string demoGroupName();
std::string demoGroupLocation();
inline constexpr const char* kDemoServer = "PRTSRV";
inline constexpr const char* kDemoShare = "QM450-3F";
inline constexpr const char* kDemoWorkgroup = "OFFICE";

// Each returns an empty string on success, else what went wrong.
// Copies the plug-in to kPluginPath and the hub and host stand-ins into the system folder.
std::string placeSuiteFiles(const std::string& pluginFile, const std::string& hubFile,
                            const std::string& hostFile);
// Copies the remote panel program to kRemotePanelPath.
std::string placeRemotePanel(const std::string& programFile);
// Copies the printer folder extension to kFolderExtensionPath and registers it there (its
// classes and elements), and, when given, the browser program to kBrowserPath.
std::string placeFolderBrowser(const std::string& extensionFile, const std::string& browserFile);
// Copies the tool launcher to kToolLauncherPath and registers it there (its class and its place
// among the printer folder's elements).
std::string placeToolLauncher(const std::string& launcherFile);
// The sound files the plug-in names: the job sounds and every status sound of its status table,
// read from the plug-in's own string table.
std::string soundNames(const std::string& pluginFile, std::vector<std::string>* names);
// A short chime as a PCM WAV file at a DOS path: the job sounds have tunes of their own, every
// other sound two falling notes a semitone above those of the sound numbered before it.
std::string writeChime(const std::string& dosPath, const std::string& name, int number);
// The simulated printers behind the demonstration printers.
std::string addSimulatedPrinters();
// Copies the group plug-in to kGroupPluginPath.
std::string placeGroupPlugin(const std::string& pluginFile);
// The simulated group printer of the three demonstration printers.
std::string addSimulatedGroup();

}  // namespace inkw_install
