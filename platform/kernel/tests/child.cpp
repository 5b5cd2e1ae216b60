// A program that the process and object tests start. What it does is chosen by the environment
// (KERNEL_CHILD_MODE), never by its command line, which the tests fill with whatever they check.
#include <windows.h>

#include <inkw/program.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void report(LPSTR lpCmdLine, int nShowCmd) {
    const char* out = std::getenv("KERNEL_CHILD_OUT");
    if (!out) return;
    STARTUPINFOA si{};
    GetStartupInfoA(&si);
    FILE* f = std::fopen(out, "wb");
    if (!f) return;
    // Length-prefixed fields, so that any byte of the command line comes back unchanged.
    auto field = [f](const std::string& s) {
        std::fprintf(f, "%zu:", s.size());
        std::fwrite(s.data(), 1, s.size(), f);
    };
    field(GetCommandLineA());
    field(lpCmdLine);
    field(std::to_string(nShowCmd));
    field(std::to_string(si.dwFlags));
    field(si.lpTitle ? si.lpTitle : "");
    field(std::getenv("INKWARDEN_STARTUP_FD") ? "leaked" : "clean");
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, sizeof module);
    field(module);
    // What other users see of this process in a process list.
    std::string args;
    if (FILE* c = std::fopen("/proc/self/cmdline", "rb")) {
        char b[4096];
        size_t n = std::fread(b, 1, sizeof b, c);
        args.assign(b, n);
        std::fclose(c);
    }
    field(args);
    std::fclose(f);
}

// Takes the named mutex and sets the named event, says so through "KernelChildReady", then
// waits to be killed.
int hold() {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, "KernelTestMutex");
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, "KernelTestEvent");
    if (!mutex || !event) return 2;
    SetEvent(event);
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, "KernelChildReady");
    if (!ready) return 3;
    SetEvent(ready);
    for (;;) Sleep(INFINITE);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int nShowCmd) {
    const char* mode = std::getenv("KERNEL_CHILD_MODE");
    std::string m = mode ? mode : "report";
    if (m == "report") {
        report(lpCmdLine, nShowCmd);
        return 0x12345;
    }
    if (m == "hold") return hold();
    if (m == "loadlib") {
        // Leaves the library loaded: ending the process detaches it.
        return LoadLibraryA(std::getenv("KERNEL_CHILD_LIB")) ? 0 : 4;
    }
    if (m == "beep") {
        for (int i = 0; i < 200; ++i) MessageBeep(static_cast<UINT>(i));
        return 0;
    }
    if (m == "linger") {
        for (;;) Sleep(INFINITE);
    }
    if (m == "window") {
        // Busy until the test says go, then a window and its message loop.
        HANDLE go = CreateEventA(nullptr, TRUE, FALSE, "KernelChildGo");
        if (!go) return 2;
        WaitForSingleObject(go, INFINITE);
        CreateWindowExA(0, "Static", "KernelChildWindow", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                        nullptr);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
        return 0;
    }
    return 1;
}
