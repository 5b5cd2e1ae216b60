// The printer browser in administrator mode with 100, 1,000 and 10,000 printers installed: the
// window opened with its tree, the local printers node selected (its hosted view made and
// filled), then refreshed (the tree rebuilt and the view made again in place), then closed with
// its settings stored. foldext is registered in a temporary machine and loaded in this process.
#include <benchmark/benchmark.h>
#include <windows.h>
#include <commctrl.h>

#include <inkw/automation.h>
#include <inkw/spooler.h>

#include <chrono>
#include <cstdlib>

#include <stdlib.h>

#include "MainWindow.h"
#include "bench_folder.h"
#include "bench_printers.h"
#include "resource.h"

namespace {

namespace automation = inkw::automation;

struct Machine {
    int printers = 0;
    bool ok = false;

    Machine() {
        char root[] = "/tmp/foldview-bench-XXXXXX";
        if (!mkdtemp(root)) return;
        ::setenv("INKWARDEN_ROOT", root, 1);
        if (!inkw::spooler::installBase().ok()) return;
        inkw::spooler::DriverSpec d;
        d.name = "ZOK Quillmark 450";
        if (!inkw::spooler::addDriver(d).ok()) return;
        HMODULE foldext = LoadLibraryA(FOLDEXT_LIBRARY);
        if (!foldext) return;
        auto reg = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(foldext, "DllRegisterServer"));
        ok = reg && SUCCEEDED(reg()) && SUCCEEDED(CoInitialize(nullptr));
    }
    bool growTo(int count) { return bench::growTo(printers, count, "ZOK Quillmark 450"); }
};

Machine& machine() {
    static Machine m;
    return m;
}

HWND find(HWND parent, const char* cls) {
    automation::Query q;
    q.cls = cls;
    return automation::findDescendant(parent, q);
}

double ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void OpenSelectRefreshClose(benchmark::State& state) {
    Machine& m = machine();
    int count = static_cast<int>(state.range(0));
    if (!m.ok || !m.growTo(count)) {
        state.SkipWithError("the machine could not be made");
        return;
    }
    double open = 0, select = 0, refresh = 0, close = 0;
    int shown = 0;
    for (auto _ : state) {
        using clock = std::chrono::steady_clock;
        // Each run starts on the root view: the selection the last one stored is forgotten.
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\ZOK\\Inkwarden\\FOLDVIEW", 0, KEY_ALL_ACCESS, &key) ==
            ERROR_SUCCESS) {
            RegDeleteValueA(key, "SelectedTreeItemName");
            RegCloseKey(key);
        }
        auto t0 = clock::now();
        auto* window = new foldview::MainWindow(foldview::Mode::Administrator, {});
        if (FAILED(window->Initialize())) {
            state.SkipWithError("the window did not open");
            window->Release();
            break;
        }
        window->Show(SW_SHOWNORMAL);
        automation::pumpUntilIdle();
        // The selection and the refresh each follow a change on the machine (not timed), so the
        // spooler reads its printers afresh for them.
        auto t1 = clock::now();
        bench::touchMachine();
        auto selectStart = clock::now();
        HWND tree = find(window->window(), WC_TREEVIEWA);
        auto local = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(local));
        automation::pumpUntilIdle();
        auto t2 = clock::now();
        bench::touchMachine();
        auto refreshStart = clock::now();
        SendMessageA(window->window(), WM_COMMAND, MAKEWPARAM(CMD_REFRESH, 0), 0);
        automation::pumpUntilIdle();
        auto t3 = clock::now();
        shown = static_cast<int>(
            SendMessageA(find(find(window->window(), "ViewPane"), "SysListView32"), LVM_GETITEMCOUNT, 0, 0));
        SendMessageA(window->window(), WM_CLOSE, 0, 0);
        automation::pumpUntilIdle();
        MSG quit;
        PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        window->destroy();
        window->Release();
        automation::pumpUntilIdle();
        auto t4 = clock::now();
        open += ms(t1 - t0);
        select += ms(t2 - selectStart);
        refresh += ms(t3 - refreshStart);
        close += ms(t4 - t3);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["printers"] = count;
    state.counters["shown"] = shown;
    state.counters["open_ms"] = open / n;
    state.counters["select_ms"] = select / n;
    state.counters["refresh_ms"] = refresh / n;
    state.counters["close_ms"] = close / n;
}
BENCHMARK(OpenSelectRefreshClose)
    ->ArgName("printers")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
