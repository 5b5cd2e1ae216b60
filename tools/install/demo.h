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
// The group status window plug-in, and where the host is told of it.
inline constexpr const char* kGroupPluginPath = "C:\\Program Files\\ZOK\\Inkwarden\\LAMPBASE.DLL";
inline constexpr const char* kHostKey = "SOFTWARE\\ZOK\\Inkwarden\\LAMPHOST";
inline constexpr const char* kGroupPrintProcessor = "ZOKPDD";
inline constexpr const char* kGroupPort = "VPT1:";
inline constexpr const char* kGroupWindowHelpPath = "C:\\Program Files\\ZOK\\Inkwarden\\Help\\LAMPBASE.HLP";
// The folder's two elements, and the group printer wizard's help.
inline constexpr const char* kGroupElementPath = "C:\\Program Files\\ZOK\\Inkwarden\\GROUPER.DLL";
inline constexpr const char* kToolLauncherPath = "C:\\Program Files\\ZOK\\Inkwarden\\TOOLHAND.DLL";
inline constexpr const char* kGroupElementHelpPath = "C:\\Program Files\\ZOK\\Inkwarden\\Help\\GROUPER.HLP";
// The browser's help files of its two modes.
inline constexpr const char* kBrowserAdminHelpPath = "C:\\Program Files\\ZOK\\Inkwarden\\Help\\FOLDVIEW.HLP";
inline constexpr const char* kBrowserListHelpPath = "C:\\Program Files\\ZOK\\Inkwarden\\Help\\FVLIST.HLP";
// The registry keys of the installation.
inline constexpr const char* kModelsKey = "SOFTWARE\\ZOK\\Inkwarden\\Printers";
inline constexpr const char* kFolderBrowserHelpKey = "SOFTWARE\\ZOK\\Inkwarden\\FOLDVIEW\\HELP";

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

// Another maker's printer of the demonstration, with its maker's own model picture (a file).
struct OtherPrinter {
    const char* name;
    const char* driver;
    const char* port;
    std::string location, comment;
    const char* iconPath;  // DOS path
};
const OtherPrinter& otherMakersPrinter();

// Each returns an empty string on success, else what went wrong.
// The sound files the plug-in names: the job sounds and every status sound of its status table,
// read from the plug-in's own string table.
std::string soundNames(const std::string& pluginFile, std::vector<std::string>* names);
// A short chime as a PCM WAV file at a DOS path: the job sounds have tunes of their own, every
// other sound two falling notes a semitone above those of the sound numbered before it.
std::string writeChime(const std::string& dosPath, const std::string& name, int number);
// The simulated printers behind the demonstration printers.
std::string addSimulatedPrinters();
// The simulated group printer of the three demonstration printers.
std::string addSimulatedGroup();
// The other maker's model picture, an icon file in 32 x 32 and 16 x 16.
std::string writeOtherMakersIcon();
// Documents of taro and hanako kept in the first printer's private spool.
std::string addSpoolFiles();

}  // namespace inkw_install
