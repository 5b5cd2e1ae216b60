// The files and simulated printers of a demonstration machine.
#include "demo.h"

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

#include <hub/status_entry.h>
#include <inkw/codepage.h>
#include <inkw/machine.h>

#include "sim.h"

namespace inkw_install {
namespace {

namespace fs = std::filesystem;

using TableProc = int(WINAPI*)(HINSTANCE*, const PSWStatusEntry**, DWORD*, DWORD*);

// The job sounds: start, resume, done, stop.
constexpr UINT kJobSounds[] = {5651, 5652, 5653, 5654};

std::string hostPath(const std::string& dos) { return inkw::machine::hostPathFromDos(dos); }

void putU16(std::string& out, uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void putU32(std::string& out, uint32_t v) {
    putU16(out, uint16_t(v & 0xFFFF));
    putU16(out, uint16_t(v >> 16));
}

}  // namespace

std::vector<DemoPrinter> demoPrinters() {
    using inkw::cp932::fromUtf8;
    return {
        {"Quillmark 450", "LPT1:", fromUtf8("2階 総務部"), fromUtf8("総務部の標準プリンタ"), DemoKind::Local},
        {fromUtf8("Quillmark 450 両面"), "LPT2:", fromUtf8("2階 設計部"),
         fromUtf8("両面印刷ユニット、増設ホッパ 250枚と 500枚"), DemoKind::Duplex},
        {std::string("\\\\") + kDemoServer + "\\" + kDemoShare, "LPT1:", fromUtf8("3階"),
         fromUtf8("プリンタサーバの共有プリンタ"), DemoKind::Network},
    };
}

std::string demoGroupName() { return inkw::cp932::fromUtf8("グループプリンタ 3F"); }
std::string demoGroupLocation() { return inkw::cp932::fromUtf8("3階 共用"); }

std::string placeGroupPlugin(const std::string& pluginFile) {
    fs::path plugin = hostPath(kGroupPluginPath);
    std::error_code ec;
    fs::create_directories(plugin.parent_path(), ec);
    fs::copy_file(pluginFile, plugin, fs::copy_options::overwrite_existing, ec);
    return ec ? "cannot copy " + pluginFile + ": " + ec.message() : std::string();
}

std::string addSimulatedGroup() {
    stathub::sim::PrinterSpec spec;
    spec.name = demoGroupName();
    spec.model = "ZOK Quillmark 450";
    spec.port = kGroupPort;
    spec.location = demoGroupLocation();
    for (const DemoPrinter& p : demoPrinters()) spec.members.push_back(p.name);
    LONG rc = stathub::sim::addPrinter(spec);
    return rc ? "cannot simulate the group printer (code " + std::to_string(rc) + ")" : std::string();
}

std::string placeSuiteFiles(const std::string& pluginFile, const std::string& hubFile,
                            const std::string& hostFile) {
    std::string error;
    if (!stathub::sim::installStandIns(hubFile, hostFile, &error)) return error;
    fs::path plugin = hostPath(kPluginPath);
    std::error_code ec;
    fs::create_directories(plugin.parent_path(), ec);
    fs::copy_file(pluginFile, plugin, fs::copy_options::overwrite_existing, ec);
    if (ec) return "cannot copy " + pluginFile + ": " + ec.message();
    fs::create_directories(fs::path(hostPath(kHelpPath)).parent_path(), ec);
    return {};
}

std::string placeRemotePanel(const std::string& programFile) {
    fs::path program = hostPath(kRemotePanelPath);
    std::error_code ec;
    fs::create_directories(program.parent_path(), ec);
    fs::copy_file(programFile, program, fs::copy_options::overwrite_existing, ec);
    if (ec) return "cannot copy " + programFile + ": " + ec.message();
    // A program keeps its right to run.
    fs::permissions(program, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, ec);
    return ec ? "cannot make " + program.string() + " runnable: " + ec.message() : std::string();
}

namespace {

// Copies a COM server library to its place in the machine and registers it from there, so that
// its classes name that place.
std::string placeServer(const std::string& file, const char* dosPath, const std::string& what) {
    fs::path place = hostPath(dosPath);
    std::error_code ec;
    fs::create_directories(place.parent_path(), ec);
    fs::copy_file(file, place, fs::copy_options::overwrite_existing, ec);
    if (ec) return "cannot copy " + file + ": " + ec.message();
    HMODULE library = LoadLibraryA(dosPath);
    if (!library) return "cannot load the " + what + " " + file;
    auto registerServer = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(library, "DllRegisterServer"));
    HRESULT hr = registerServer ? registerServer() : E_FAIL;
    FreeLibrary(library);
    if (FAILED(hr)) return "the " + what + " " + file + " did not register itself";
    return {};
}

}  // namespace

std::string placeFolderBrowser(const std::string& extensionFile, const std::string& browserFile) {
    if (std::string e = placeServer(extensionFile, kFolderExtensionPath, "printer folder extension");
        !e.empty())
        return e;
    if (browserFile.empty()) return {};
    std::error_code ec;
    fs::path browser = hostPath(kBrowserPath);
    fs::copy_file(browserFile, browser, fs::copy_options::overwrite_existing, ec);
    if (ec) return "cannot copy " + browserFile + ": " + ec.message();
    fs::permissions(browser, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, ec);
    return ec ? "cannot make " + browser.string() + " runnable: " + ec.message() : std::string();
}

std::string placeToolLauncher(const std::string& launcherFile) {
    return placeServer(launcherFile, kToolLauncherPath, "tool launcher");
}

std::string soundNames(const std::string& pluginFile, std::vector<std::string>* names) {
    HMODULE plugin = LoadLibraryA(pluginFile.c_str());
    if (!plugin) return "cannot load the status window library " + pluginFile;
    auto table = reinterpret_cast<TableProc>(GetProcAddress(plugin, "GetPSWStatusTable"));
    const PSWStatusEntry* rows = nullptr;
    DWORD count = 0;
    if (!table || table(nullptr, &rows, &count, nullptr) != 0 || !rows) {
        FreeLibrary(plugin);
        return "the status window library " + pluginFile + " hands out no status table";
    }
    std::set<UINT> numbers(std::begin(kJobSounds), std::end(kJobSounds));
    for (DWORD i = 0; i < count; ++i)
        if (rows[i].sound) numbers.insert(rows[i].sound);
    std::set<std::string> unique;
    for (UINT number : numbers) {
        char text[MAX_PATH] = {};
        // A number without text names no sound.
        if (LoadStringA(plugin, number, text, sizeof text) > 0) unique.insert(text);
    }
    FreeLibrary(plugin);
    names->assign(unique.begin(), unique.end());
    return names->empty() ? "the status window library " + pluginFile + " names no sounds" : std::string();
}

std::string writeChime(const std::string& dosPath, const std::string& name, int number) {
    constexpr uint32_t kRate = 11025;
    constexpr double kPi = 3.14159265358979323846;
    // Two notes; the job sounds rise, falling ones are the printer's calls for help.
    double first = 523.25, second = 659.25;
    if (name == "nstart.wav")
        first = 523.25, second = 783.99;
    else if (name == "nresume.wav")
        first = 587.33, second = 783.99;
    else if (name == "ndone.wav")
        first = 783.99, second = 1046.5;
    else if (name == "nstop.wav")
        first = 659.25, second = 440.0;
    else {
        first = 392.0 * std::pow(2.0, number / 12.0);
        second = first * 0.75;
    }
    std::string samples;
    for (double freq : {first, second}) {
        const uint32_t n = kRate * 3 / 20;  // 150 ms a note
        for (uint32_t i = 0; i < n; ++i) {
            double fade = 1.0 - double(i) / n;
            double v = std::sin(2 * kPi * freq * i / kRate) * fade * 0.4;
            putU16(samples, uint16_t(int16_t(std::lround(v * 32767))));
        }
    }
    std::string wav = "RIFF";
    putU32(wav, uint32_t(36 + samples.size()));
    wav += "WAVEfmt ";
    putU32(wav, 16);
    putU16(wav, 1);  // PCM
    putU16(wav, 1);  // mono
    putU32(wav, kRate);
    putU32(wav, kRate * 2);
    putU16(wav, 2);
    putU16(wav, 16);
    wav += "data";
    putU32(wav, uint32_t(samples.size()));
    wav += samples;

    fs::path path = hostPath(dosPath);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(wav.data(), std::streamsize(wav.size()));
    return out ? std::string() : "cannot write " + path.string();
}

std::string addSimulatedPrinters() {
    using stathub::Bin;
    for (const DemoPrinter& p : demoPrinters()) {
        stathub::sim::PrinterSpec spec;
        spec.name = p.name;
        spec.model = "ZOK Quillmark 450";
        spec.port = p.port;
        spec.location = p.location;
        // Hopper 1 is the standard one; hopper 2 a 250-sheet one; all hold A4 (9).
        spec.bins = {Bin{1, 1, 9, 100}, Bin{2, 2, 9, 100}, Bin{2001, 2001, 9, 254}};
        if (p.kind == DemoKind::Network) {
            spec.computer = kDemoServer;
            spec.portBits = 0x8;  // reached over the network
        }
        if (p.kind == DemoKind::Duplex) {
            spec.bins = {Bin{1, 1, 9, 100}, Bin{2, 2, 9, 100}, Bin{3, 3, 9, 100}, Bin{2001, 2001, 9, 254}};
            spec.options = {stathub::Option{1, 1}};  // the duplex unit
            spec.memory = 8192;
        }
        LONG rc = stathub::sim::addPrinter(spec);
        if (rc != 0) return "cannot simulate the printer " + p.name + " (code " + std::to_string(rc) + ")";
    }
    return {};
}

}  // namespace inkw_install
