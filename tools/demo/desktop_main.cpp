// inkw-demo-desktop: the main job's windows on a display, for a person. Each window is a program of
// the suite in a process of its own, started as the tool launcher starts it: the status window of
// a printer (through the host, following the printer), the printer's remote panel, and the printer
// browser in administrator mode. It lasts while any window of the suite on the machine is shown;
// then, or at SIGINT, SIGTERM or SIGHUP, it ends every program of the machine that still keeps a
// window (a status window's host keeps its hidden window) and ends itself.
#include <windows.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <inkw/cli.h>
#include <inkw/codepage.h>
#include <inkw/machine.h>
#include <inkw/processes.h>

namespace {

const char kUsage[] =
    "usage: inkw-demo-desktop [--printer NAME]\n"
    "\n"
    "Opens the windows of the main job on the X display named by DISPLAY, for a person to use, on\n"
    "the machine named by INKWARDEN_ROOT (made by \"inkw-install demo\"), each its own program, one\n"
    "after the other: the printer browser in administrator mode, which first asks for the\n"
    "administrator password or offers to set one; the remote panel of the printer (default\n"
    "\"Quillmark 450\"), which asks for that password when one is set; and the printer's status\n"
    "window, following the printer. It ends when the browser and the remote panel have ended and\n"
    "no window of the suite is shown (a closed status window only hides); SIGINT (Ctrl+C), SIGTERM\n"
    "and SIGHUP end every program of the machine that keeps a window, and then this one.\n"
    "\n"
    "With INKWARDEN_AUTOMATION_DUMP=FILE each of the three keeps its window tree in FILE.lamphost,\n"
    "FILE.setdesk and FILE.foldview.\n"
    "\n"
    "Exit status: 0 when the windows were opened and closed, 1 when a program could not be started\n"
    "or there is no display, 2 on a usage error.\n";

// The class of the browser's main window, which it opens once its password gate is passed.
constexpr const char* kBrowserClass = "FOLDVIEW";

volatile sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

std::string u8(const std::string& cp932) { return inkw::cp932::toUtf8(cp932); }

std::optional<std::string> readText(HKEY root, const std::string& key, const char* value) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return std::nullopt;
    char text[MAX_PATH] = {};
    DWORD size = sizeof text - 1, type = 0;
    LONG rc = RegQueryValueExA(k, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(k);
    if (rc != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
    return std::string(text);
}

struct Started {
    std::string what;  // UTF-8, for messages
    HANDLE process = nullptr;
    DWORD pid = 0;
    bool endsWithItsWindow = true;  // a status window's host outlives its window
};

// Starts a program of the machine with its command line on the display. The child's window tree
// goes into a dump file of its own when this program was asked for one.
Started start(const std::string& what, const std::string& program, std::string line, const char* dumpSuffix) {
    const char* dump = std::getenv("INKWARDEN_AUTOMATION_DUMP");
    std::string ownDump = dump && *dump ? std::string(dump) + "." + dumpSuffix : std::string();
    if (!ownDump.empty()) ::setenv("INKWARDEN_AUTOMATION_DUMP", ownDump.c_str(), 1);
    ::setenv("INKWARDEN_DISPLAY", "x11", 1);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    BOOL ok = CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP,
                             nullptr, nullptr, &si, &pi);
    DWORD error = GetLastError();
    ::setenv("INKWARDEN_DISPLAY", "headless", 1);
    if (!ownDump.empty()) ::setenv("INKWARDEN_AUTOMATION_DUMP", dump, 1);
    if (!ok)
        throw inkw::cli::Failure{"cannot start the " + what + " (" + u8(program) +
                                 "): " + inkw::cli::systemMessage(error)};
    CloseHandle(pi.hThread);
    return Started{what, pi.hProcess, pi.dwProcessId};
}

bool running(const Started& s) { return s.process && WaitForSingleObject(s.process, 0) == WAIT_TIMEOUT; }

// The processes (other than this one) that own a top-level window on the machine's desktop, and
// whether any of their windows is shown.
struct Windows {
    std::set<DWORD> owners;
    bool anyShown = false;
};
Windows windowsOfTheMachine() {
    Windows found;
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* w = reinterpret_cast<Windows*>(data);
            DWORD pid = 0;
            if (GetWindowThreadProcessId(hwnd, &pid) && pid && pid != GetCurrentProcessId()) {
                w->owners.insert(pid);
                if (IsWindowVisible(hwnd)) w->anyShown = true;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Waits until a top-level window of this class is shown, the process has ended, or a stop is
// asked for (no time limit when seconds is 0); true when the window is shown.
bool waitForWindow(const Started& s, const char* cls, const std::string& title, int seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!g_stop && running(s) && (seconds == 0 || std::chrono::steady_clock::now() < deadline)) {
        HWND w = FindWindowA(cls, title.empty() ? nullptr : title.c_str());
        if (w && IsWindowVisible(w)) return true;
        pause(100);
    }
    return false;
}

// Where the windows open on a machine whose user has not placed them yet: side by side on a
// screen of 1024 x 768, the remote panel at the top left, the browser beside it, the status window
// below them (a display without a window manager leaves each where it asks to be).
void placeWindowsOnce(const std::string& printer) {
    auto keep = [](const std::string& key, const char* value, DWORD number) {
        HKEY k = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &k,
                            nullptr) != ERROR_SUCCESS)
            return;
        if (RegQueryValueExA(k, value, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            RegSetValueExA(k, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
        RegCloseKey(k);
    };
    const std::string browser = "Software\\ZOK\\Inkwarden\\FOLDVIEW";
    keep(browser, "AdminWindowPosLeft", 440);
    keep(browser, "AdminWindowPosTop", 8);
    keep(browser, "AdminWindowPosRight", 1016);
    keep(browser, "AdminWindowPosBottom", 400);
    keep(browser, "AdminTreePaneRight", 190);
    std::string keyName = printer;
    for (char& c : keyName)
        if (c == '\\') c = ',';
    const std::string status = "Software\\ZOK\\Inkwarden\\" + keyName + "\\PSW";
    keep(status, "WindowPosX", 250);
    keep(status, "WindowPosY", 350);
}

// Ends every program of the machine that keeps a window, and the three started here: first with
// SIGTERM (a status window's host closes its window through the plug-in and ends with 0), then,
// after five seconds, with SIGKILL.
void endAll(std::vector<Started>& started) {
    std::set<DWORD> pids = windowsOfTheMachine().owners;
    for (const Started& s : started)
        if (running(s)) pids.insert(s.pid);
    for (DWORD pid : pids) ::kill(pid_t(pid), SIGTERM);
    auto anyLeft = [&] {
        for (DWORD pid : pids)
            if (inkw::processes::exists(pid)) return true;
        return false;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        // Our own children are waited for here, so they do not stay as zombies.
        for (const Started& s : started) WaitForSingleObject(s.process, 0);
        if (!anyLeft() || std::chrono::steady_clock::now() > deadline) break;
        pause(50);
    }
    for (DWORD pid : pids)
        if (inkw::processes::exists(pid)) ::kill(pid_t(pid), SIGKILL);
    for (Started& s : started) {
        WaitForSingleObject(s.process, 5000);
        CloseHandle(s.process);
        s.process = nullptr;
    }
}

int desktop(std::span<char* const> args) {
    inkw::cli::Arguments a = inkw::cli::parse(args, {{"printer", inkw::cli::Takes::Value}});
    a.atMostWords(0);
    const std::string printer = inkw::cp932::fromUtf8(a.get("printer", "Quillmark 450"));
    inkw::cli::requireMachine(inkw::cli::MachineUse::Existing);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        throw inkw::cli::Failure{"no display (DISPLAY is not set): the windows have nowhere to show"};
    // This program shows nothing itself; it only watches the machine's desktop.
    ::setenv("INKWARDEN_DISPLAY", "headless", 1);

    char system[MAX_PATH] = {};
    UINT n = GetSystemDirectoryA(system, sizeof system);
    if (n == 0 || n >= sizeof system)
        throw inkw::cli::Failure{"the machine has no system folder: " +
                                 inkw::cli::systemMessage(GetLastError())};
    const std::string host = std::string(system) + "\\LAMPHOST.EXE";
    // The remote panel as the model's key names it; the browser is installed beside it.
    std::optional<std::string> panel =
        readText(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", "RP");
    if (!panel || panel->empty())
        throw inkw::cli::Failure{
            "the machine has no remote panel (the model key has no \"RP\"; make it with: inkw-install demo)"};
    size_t slash = panel->rfind('\\');
    const std::string browser =
        (slash == std::string::npos ? std::string() : panel->substr(0, slash + 1)) + "FOLDVIEW.EXE";

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);

    placeWindowsOnce(printer);
    std::vector<Started> started;
    bool seen = false;  // whether any window of the three came up
    int result = 0;
    try {
        // One program at a time, each once the one before has shown its window: the browser's
        // question about the password first, with nothing else of the suite that could take the
        // foreground from it; then the remote panel (which asks for the password set there);
        // then the status window.
        started.push_back(start("printer browser", browser, "\"" + browser + "\" /ad", "foldview"));
        std::printf("The printer browser in administrator mode (it asks about the administrator password)\n");
        std::fflush(stdout);
        seen = waitForWindow(started.back(), kBrowserClass, "", 0);
        if (!g_stop) {
            started.push_back(start("remote panel", *panel, "\"" + *panel + "\" " + printer, "setdesk"));
            std::printf("The remote panel of \"%s\"\n", u8(printer).c_str());
            std::fflush(stdout);
            seen = waitForWindow(started.back(), nullptr, printer + " - " + inkw::cp932::fromUtf8("ﾘﾓｰﾄﾊﾟﾈﾙ"),
                                 0) ||
                   seen;
        }
        if (!g_stop) {
            started.push_back(start("status window", host, host + " /P:" + printer, "lamphost"));
            started.back().endsWithItsWindow = false;
            std::printf("The status window of \"%s\", following the printer\n", u8(printer).c_str());
        }
    } catch (const inkw::cli::Failure&) {
        endAll(started);
        throw;
    }
    std::fflush(stdout);

    // The person has the windows until the browser and the remote panel have ended and no window
    // of the machine is shown: a status window closed only hides, and between the browser's
    // question and its window nothing of it may be shown for a moment. Two looks in a row decide.
    int quiet = 0;
    while (!g_stop) {
        pause(200);
        Windows now = windowsOfTheMachine();
        if (now.anyShown) seen = true;
        bool programsRun = false;
        for (const Started& s : started) programsRun = programsRun || (s.endsWithItsWindow && running(s));
        quiet = !now.anyShown && !programsRun ? quiet + 1 : 0;
        if (quiet >= 2) break;
    }
    if (g_stop) std::printf("Closing the windows\n");
    if (!seen) {
        std::fprintf(stderr, "inkw-demo-desktop: no window of the suite came up on %s\n", display);
        result = 1;
    }
    endAll(started);
    return result;
}

}  // namespace

int main(int argc, char** argv) { return inkw::cli::run({"inkw-demo-desktop", kUsage}, argc, argv, desktop); }
