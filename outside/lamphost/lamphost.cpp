// LAMPHOST: the host of the status-window plug-ins. Started as "LAMPHOST.EXE /P:<printer name>",
// it loads the printer's status window library, creates the window through its entry points and
// runs the message loop until the window's teardown ends it. One host serves one printer: a
// second start for the same printer hands the request to the running host and ends.
//
// A host started by hand is ended cleanly, its window closed through the library's teardown and
// the exit code 0, by "LAMPHOST.EXE /C:<printer name>" or by the signal SIGTERM, SIGINT (Ctrl+C)
// or SIGHUP.
#include <windows.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "plugin_choice.h"
#include "printed_watch.h"

namespace {

using InitializeModelProc = int(WINAPI*)(LPSTR printer, DWORD reserved, HWND parent, HWND* main,
                                         HWND* jobArea, HACCEL* accelerators);
using InitializeGroupProc = int(WINAPI*)(LPSTR printer, DWORD reserved, HWND parent, HWND* main);
using DisplayProc = int(WINAPI*)(HWND main, int reason);
using PrintedProc = int(WINAPI*)(HWND main, LPVOID record);
using DestroyProc = int(WINAPI*)(HWND main);

constexpr const char* kHostClass = "LAMPHOST";
// Posted to the running host by a second start for its printer.
constexpr UINT kShowRequest = WM_APP + 1;
// A group printer's printing log changed.
constexpr UINT kLogChanged = WM_APP + 2;
// Posted to the running host by "/C:" or by the signal watcher: close the window and end.
constexpr UINT kCloseRequest = WM_APP + 3;
// Exit codes of the host's own failures; a failed initialisation ends with the library's code.
constexpr int kExitUsage = 101;
constexpr int kExitNoLibrary = 102;
constexpr int kExitHandOverFailed = 103;

HWND g_main = nullptr;
DisplayProc g_display = nullptr;
PrintedProc g_printed = nullptr;
lamphost::PrintedWatch* g_watch = nullptr;
DestroyProc g_destroy = nullptr;  // DestroyStatusWindow, when the library has it
bool g_closeWanted = false;       // a close request came before the window was made

void report(const std::string& text) { std::fprintf(stderr, "LAMPHOST: %s\n", text.c_str()); }

// "/P:" or "/C:" (either case) and the printer name after it, blanks and all; the letter in *command.
bool printerFromCommandLine(const char* tail, std::string& printer, char* command) {
    std::string line = tail ? tail : "";
    std::size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos || line.size() - at < 3 || line[at] != '/' || line[at + 2] != ':')
        return false;
    *command = char(line[at + 1] & ~0x20);
    if (*command != 'P' && *command != 'C') return false;
    printer = line.substr(at + 3);
    while (!printer.empty() && (printer.back() == ' ' || printer.back() == '\r' || printer.back() == '\n'))
        printer.pop_back();
    return !printer.empty();
}

// Named objects may not hold backslashes, which network printer names do.
std::string objectName(const std::string& printer) {
    std::string s = "LAMPHOST:" + printer;
    for (char& c : s)
        if (c == '\\') c = ',';
    return s;
}

std::string windowTitle(const std::string& printer) { return "LAMPHOST " + printer; }

// Closes the window as its library tears it down; the teardown posts the quit message that ends
// the loop with exit code 0. A library without the entry point gets its window destroyed.
void closeWindow() {
    if (!g_main) {
        // Asked while the library is still making its window: done once it is there.
        g_closeWanted = true;
        return;
    }
    if (!IsWindow(g_main)) {
        PostQuitMessage(0);
        return;
    }
    if (g_destroy && g_destroy(g_main) == 0) return;
    DestroyWindow(g_main);
    PostQuitMessage(0);
}

LRESULT CALLBACK hostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == kShowRequest) {
        if (g_display && g_main) g_display(g_main, 1);
        return 0;
    }
    if (m == kLogChanged) {
        // Every document of the group that finished is told to the window, which shows the
        // user's own.
        if (g_watch && g_printed && g_main)
            g_watch->changed([](const BYTE* record) { g_printed(g_main, const_cast<BYTE*>(record)); });
        return 0;
    }
    if (m == kCloseRequest) {
        closeWindow();
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

// The host of this printer runs already: ask it to show its window (or to close it). It may still
// be starting, so its window is looked for a little while.
int handOver(const std::string& printer, UINT request) {
    for (int i = 0; i < 500; ++i) {
        if (HWND host = FindWindowA(kHostClass, windowTitle(printer).c_str())) {
            PostMessageA(host, request, 0, 0);
            return 0;
        }
        Sleep(10);
    }
    report("the running host of \"" + printer + "\" cannot be reached");
    return kExitHandOverFailed;
}

// "/C:": the host of this printer, when one runs, closes its window and ends.
int closeRunning(const std::string& printer) {
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, objectName(printer).c_str());
    if (!mutex) {
        report("no host runs for \"" + printer + "\"");
        return kExitHandOverFailed;
    }
    CloseHandle(mutex);
    return handOver(printer, kCloseRequest);
}

// The signals that end a host started by hand reach the loop as a close request: the handler
// only writes to a pipe, and a thread that reads it posts the request.
int g_signalPipe[2] = {-1, -1};

void onEndSignal(int) {
    char b = 1;
    ssize_t ignored = ::write(g_signalPipe[1], &b, 1);
    (void)ignored;
}

void watchEndSignals(HWND host) {
    if (::pipe2(g_signalPipe, O_CLOEXEC) != 0) return;
    std::thread([host] {
        char b;
        while (::read(g_signalPipe[0], &b, 1) < 0) {
        }
        PostMessageA(host, kCloseRequest, 0, 0);
    }).detach();
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
}

int run(const std::string& printer) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, objectName(printer).c_str());
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return handOver(printer, kShowRequest);
    }

    WNDCLASSA wc{};
    wc.lpfnWndProc = hostProc;
    wc.lpszClassName = kHostClass;
    RegisterClassA(&wc);
    // The parent the plug-in asks for; it stays hidden and carries the hand-over requests.
    HWND host = CreateWindowExA(0, kHostClass, windowTitle(printer).c_str(), WS_OVERLAPPED, 0, 0, 0, 0,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // From here on an ending signal is a close request, handled once the window is there.
    if (host) watchEndSignals(host);

    lamphost::PluginChoice choice;
    std::string reason;
    if (!host || !lamphost::choosePlugin(printer, choice, reason)) {
        report(host ? reason : "the host window cannot be created");
        return kExitNoLibrary;
    }
    HMODULE library = LoadLibraryA(choice.library.c_str());
    FARPROC initialize = library ? GetProcAddress(library, "InitializeStatusWindow") : nullptr;
    g_display =
        library ? reinterpret_cast<DisplayProc>(GetProcAddress(library, "DisplayStatusWindow")) : nullptr;
    g_destroy =
        library ? reinterpret_cast<DestroyProc>(GetProcAddress(library, "DestroyStatusWindow")) : nullptr;
    if (!initialize || !g_display) {
        report("the status window library \"" + choice.library + "\" cannot be used");
        if (library) FreeLibrary(library);
        return kExitNoLibrary;
    }

    std::string name = printer;
    HWND jobArea = nullptr;
    HACCEL accelerators = nullptr;
    int code = choice.kind == lamphost::PluginKind::Model
                   ? reinterpret_cast<InitializeModelProc>(initialize)(name.data(), 0, host, &g_main,
                                                                       &jobArea, &accelerators)
                   : reinterpret_cast<InitializeGroupProc>(initialize)(name.data(), 0, host, &g_main);
    if (code != 0) {
        report("InitializeStatusWindow failed with code " + std::to_string(code));
        // A window handed out before the failure is the library's to end.
        if (g_main && IsWindow(g_main) && g_destroy) g_destroy(g_main);
        FreeLibrary(library);
        return code;
    }
    // The group's log is followed from before the window shows, so that no document finishing
    // meanwhile goes untold.
    lamphost::PrintedWatch watch;
    if (choice.kind == lamphost::PluginKind::Group) {
        g_printed = reinterpret_cast<PrintedProc>(GetProcAddress(library, "DisplayPrintedDialog"));
        if (g_printed && watch.start(printer, host, kLogChanged))
            g_watch = &watch;
        else
            report("the printing-finished notices of \"" + printer + "\" cannot be followed");
    }
    g_display(g_main, 1);
    if (g_closeWanted) closeWindow();

    // Dialog keys go to the job area, accelerators to the main window; the plug-in's teardown
    // posts the quit message that ends the loop.
    MSG msg{};
    int got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        if (jobArea && IsDialogMessageA(jobArea, &msg)) continue;
        if (accelerators && g_main && TranslateAcceleratorA(g_main, accelerators, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    g_watch = nullptr;
    watch.stop();
    g_main = nullptr;
    DestroyWindow(host);
    FreeLibrary(library);
    if (mutex) CloseHandle(mutex);
    return got < 0 ? 1 : int(msg.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    std::string printer;
    char command = 0;
    if (!printerFromCommandLine(commandLine, printer, &command)) {
        report(
            "usage: LAMPHOST.EXE /P:<printer name>   (show the printer's status window)\n"
            "       LAMPHOST.EXE /C:<printer name>   (close it: the running host ends with 0)");
        return kExitUsage;
    }
    return command == 'C' ? closeRunning(printer) : run(printer);
}
