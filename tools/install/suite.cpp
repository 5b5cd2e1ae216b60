// The suite's installation and its uninstall.
#include "suite.h"

#include <windows.h>
#include <winreg.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <inkw/codepage.h>
#include <inkw/machine.h>
#include <inkw/spooler.h>

#include "demo.h"
#include "install_log.h"

namespace inkw_install {
namespace {

namespace fs = std::filesystem;

using RegisterProc = HRESULT(WINAPI*)();

std::string sj(const char* utf8) { return inkw::cp932::fromUtf8(utf8); }

std::string systemFolder() {
    char dir[MAX_PATH] = {};
    GetSystemDirectoryA(dir, sizeof dir);
    return dir;
}

// Places files and remembers the folders and files it made, for the log.
class Placer {
public:
    explicit Placer(InstallLog& log) : log_(log) {}

    // Makes the folder (DOS path) and those above it that are missing.
    std::string folder(const std::string& dos) {
        std::vector<std::string> missing;
        std::string at = dos;
        std::error_code ec;
        while (!at.empty() && !fs::exists(inkw::machine::hostPathFromDos(at), ec)) {
            missing.push_back(at);
            auto slash = at.rfind('\\');
            if (slash == std::string::npos || slash <= 2) break;
            at = at.substr(0, slash);
        }
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            fs::create_directory(inkw::machine::hostPathFromDos(*it), ec);
            if (ec) return "cannot make the folder " + *it + ": " + ec.message();
            log_.addFolder(*it);
        }
        return {};
    }
    // Copies a built file to its DOS path; a program keeps its right to run.
    std::string copy(const std::string& from, const std::string& dos) {
        if (std::string e = folder(parent(dos)); !e.empty()) return e;
        fs::path to = inkw::machine::hostPathFromDos(dos);
        std::error_code ec;
        if (fs::exists(to, ec)) return dos + " exists already";
        fs::copy_file(from, to, ec);
        if (ec) return "cannot copy " + from + ": " + ec.message();
        log_.addFile(dos);
        return {};
    }
    // Writes a file the installation makes itself.
    std::string write(const std::string& dos, const std::string& bytes) {
        if (std::string e = folder(parent(dos)); !e.empty()) return e;
        fs::path to = inkw::machine::hostPathFromDos(dos);
        std::error_code ec;
        if (fs::exists(to, ec)) return dos + " exists already";
        std::ofstream out(to, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.close();
        log_.addFile(dos);
        return out ? std::string() : "cannot write " + to.string();
    }
    // A file another step wrote at this place (the sounds), for the log.
    void made(const std::string& dos) { log_.addFile(dos); }

    static std::string parent(const std::string& dos) {
        auto slash = dos.rfind('\\');
        return slash == std::string::npos ? std::string() : dos.substr(0, slash);
    }

private:
    InstallLog& log_;
};

// One registry value of the installation.
LONG setValue(const std::string& key, const std::string& name, const std::string& text) {
    HKEY h = nullptr;
    LONG rc =
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    rc = RegSetValueExA(h, name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size() + 1));
    RegCloseKey(h);
    return rc;
}

LONG setNumber(const std::string& key, const std::string& name, DWORD value) {
    HKEY h = nullptr;
    LONG rc =
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    rc = RegSetValueExA(h, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(h);
    return rc;
}

// A server's own registration, from its place in the machine so that its classes name that place.
std::string registerServer(const char* dosPath, const char* entry) {
    HMODULE library = LoadLibraryA(dosPath);
    if (!library) return std::string("cannot load ") + dosPath;
    auto proc = reinterpret_cast<RegisterProc>(GetProcAddress(library, entry));
    HRESULT hr = proc ? proc() : E_FAIL;
    FreeLibrary(library);
    if (!proc) return std::string(dosPath) + " has no " + entry;
    if (FAILED(hr)) {
        char code[24];
        std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
        return std::string(dosPath) + ": " + entry + " failed with " + code;
    }
    return {};
}

bool fileThere(const char* dos) {
    std::error_code ec;
    return fs::exists(inkw::machine::hostPathFromDos(dos), ec);
}

// The files and the registry data, after the "before" picture was taken.
std::string placeAndRegister(const SuiteFiles& f, Placer& place, std::vector<Placed>* placed) {
    const std::string system = systemFolder();
    struct File {
        const std::string* from;
        std::string to;
        const char* what;
    };
    const File files[] = {
        {&f.hub, system + "\\STATHUB.DLL", "status hub"},
        {&f.host, system + "\\LAMPHOST.EXE", "status window host"},
        {&f.lampwin, kPluginPath, "status window plug-in"},
        {&f.lampbase, kGroupPluginPath, "group status window plug-in"},
        {&f.setdesk, kRemotePanelPath, "remote panel"},
        {&f.foldext, kFolderExtensionPath, "printer folder"},
        {&f.foldview, kBrowserPath, "printer browser"},
        {&f.grouper, kGroupElementPath, "group printer element"},
        {&f.toolhand, kToolLauncherPath, "tool launcher"},
    };
    for (const File& file : files) {
        if (file.from->empty()) continue;
        if (std::string e = place.copy(*file.from, file.to); !e.empty()) return e;
        placed->push_back({file.what, file.to});
    }
    if (std::string e = place.folder(Placer::parent(kHelpPath)); !e.empty()) return e;

    // The sounds the plug-in names, as short chimes.
    std::vector<std::string> sounds;
    if (std::string e = soundNames(f.lampwin, &sounds); !e.empty()) return e;
    if (std::string e = place.folder(kSoundFolder); !e.empty()) return e;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        std::string dos = std::string(kSoundFolder) + "\\" + sounds[i];
        if (fileThere(dos.c_str())) return dos + " exists already";
        if (std::string e = writeChime(dos, sounds[i], int(i)); !e.empty()) return e;
        place.made(dos);
    }
    placed->push_back({std::to_string(sounds.size()) + " sound files", kSoundFolder});

    // The model key of the Quillmark 450: the tools' paths and help files, the sounds, the status
    // table's library for group members, and automatic switching.
    const std::string model = std::string(kModelsKey) + "\\Quillmark 450";
    struct Text {
        bool wanted;
        std::string key, name, value;
    };
    const std::string help = kFolderBrowserHelpKey;
    const Text texts[] = {
        {true, model, "PSW", kPluginPath},
        {true, model, "WAV", kSoundFolder},
        {true, model, "PSWHLP", kHelpPath},
        {!f.setdesk.empty(), model, "RP", kRemotePanelPath},
        {!f.setdesk.empty(), model, "RPHLP", kRemotePanelHelpPath},
        {!f.lampbase.empty(), model, "DSWHLP", kGroupWindowHelpPath},
        {!f.lampbase.empty(), kHostKey, "GroupLibrary", kGroupPluginPath},
        // The browser's help files, and one Help menu entry per component (title, file, order).
        {!f.foldview.empty(), help, "Adminpath", kBrowserAdminHelpPath},
        {!f.foldview.empty(), help, "Userpath", kBrowserListHelpPath},
        {!f.foldview.empty(), help + "\\PSW", "", sj("ステータスウィンドウのヘルプ(&S)")},
        {!f.foldview.empty(), help + "\\PSW", "path", kHelpPath},
        {!f.foldview.empty() && !f.setdesk.empty(), help + "\\RP", "", sj("リモートパネルのヘルプ(&R)")},
        {!f.foldview.empty() && !f.setdesk.empty(), help + "\\RP", "path", kRemotePanelHelpPath},
        // The group printer wizard reads its help file here whether or not the browser is there.
        {!f.grouper.empty(), help + "\\GRP", "", sj("グループプリンタのヘルプ(&G)")},
        {!f.grouper.empty(), help + "\\GRP", "path", kGroupElementHelpPath},
    };
    for (const Text& t : texts) {
        if (!t.wanted) continue;
        if (LONG rc = setValue(t.key, t.name, t.value))
            return "cannot write " + t.key + " " + (t.name.empty() ? "(default)" : t.name) + " (error " +
                   std::to_string(rc) + ")";
    }
    struct Number {
        bool wanted;
        std::string key, name;
        DWORD value;
    };
    const Number numbers[] = {
        // The remote panel is started with the administrator password.
        {!f.setdesk.empty(), model, "RPLevel", 1},
        // The model switches automatically, in the category of the maker's page printers.
        {true, model, "PDDLevel", 1},
        {true, model, "GroupingCategory", 1},
        {!f.foldview.empty(), help + "\\PSW", "order", 1},
        {!f.foldview.empty() && !f.setdesk.empty(), help + "\\RP", "order", 2},
        {!f.grouper.empty(), help + "\\GRP", "order", 3},
    };
    for (const Number& n : numbers) {
        if (!n.wanted) continue;
        if (LONG rc = setNumber(n.key, n.name, n.value))
            return "cannot write " + n.key + " " + n.name + " (error " + std::to_string(rc) + ")";
    }

    // The print processor of group printers and the maker's port monitors are outside components
    // (no module of theirs is built here): the spooler is told their names so that group printers
    // and the monitors' ports can be added.
    if (!inkw::spooler::addPrintProcessor(kGroupPrintProcessor, "ZOKPDD.DLL").ok())
        return "cannot add the print processor ZOKPDD";
    if (!inkw::spooler::addMonitor("ZOK Network Port", "ZOKNPMON.DLL").ok())
        return "cannot add the port monitor ZOK Network Port";
    if (!inkw::spooler::addMonitor("ZOK TCP/IP Printing System", "ZOKTCPMN.DLL").ok())
        return "cannot add the port monitor ZOK TCP/IP Printing System";

    // The COM servers, in this order: the folder first (its registration wipes the elements'
    // keys below it), then the two elements. The folder stays loaded meanwhile, so that the group
    // element, which links with it, finds it in memory.
    HMODULE folder = nullptr;
    if (!f.foldext.empty()) {
        if (std::string e = registerServer(kFolderExtensionPath, "DllRegisterServer"); !e.empty()) return e;
        folder = LoadLibraryA(kFolderExtensionPath);
    }
    std::string error;
    if (!f.grouper.empty()) error = registerServer(kGroupElementPath, "DllRegisterServer");
    if (error.empty() && !f.toolhand.empty()) error = registerServer(kToolLauncherPath, "DllRegisterServer");
    if (folder) FreeLibrary(folder);
    return error;
}

}  // namespace

std::string installSuite(const SuiteFiles& files, std::vector<Placed>* placed) {
    if (files.lampwin.empty() || files.hub.empty() || files.host.empty())
        return "the status window plug-in, the status hub and the host are needed";
    if ((!files.grouper.empty() || !files.toolhand.empty()) && files.foldext.empty())
        return "the folder's elements need the printer folder (--foldext)";
    if (fileThere(kInstallLogPath))
        return "the suite is installed on this machine already (inkw-install uninstall takes it away)";
    InstallLog log;
    Placer place(log);
    RegistryPicture before = RegistryPicture::take();
    std::string error = placeAndRegister(files, place, placed);
    RegistryPicture after = RegistryPicture::take();
    log.addRegistryChanges(before, after);
    if (!error.empty()) {
        // Nothing half-done stays.
        log.undo();
        placed->clear();
        return error;
    }
    log.addFile(kInstallLogPath);
    std::ofstream out(inkw::machine::hostPathFromDos(kInstallLogPath), std::ios::binary);
    out << log.text();
    out.close();
    if (!out) {
        log.undo();
        placed->clear();
        return std::string("cannot write the installation's log ") + kInstallLogPath;
    }
    return {};
}

std::string uninstallSuite() {
    std::ifstream in(inkw::machine::hostPathFromDos(kInstallLogPath), std::ios::binary);
    if (!in)
        return "the suite is not installed on this machine (there is no " + std::string(kInstallLogPath) +
               ")";
    std::stringstream text;
    text << in.rdbuf();
    InstallLog log;
    if (!log.parse(text.str())) return std::string(kInstallLogPath) + " is not an installation's log";
    // The servers take their own entries away first, the elements before the folder; the log
    // then takes back the rest.
    HMODULE folder = fileThere(kFolderExtensionPath) ? LoadLibraryA(kFolderExtensionPath) : nullptr;
    for (const char* server : {kToolLauncherPath, kGroupElementPath, kFolderExtensionPath})
        if (fileThere(server)) registerServer(server, "DllUnregisterServer");
    if (folder) FreeLibrary(folder);
    return log.undo();
}

}  // namespace inkw_install
