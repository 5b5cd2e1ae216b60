// The printer folder's icons: GetIcon composing a model picture with the default mark and then
// the connection overlay over it (what one printer's Extract does), and the icon location of one
// printer read from the spooler and the profile, with 100, 1,000 and 10,000 printers installed.
// foldext is loaded in this process and registered in a temporary machine.
#include <benchmark/benchmark.h>
#include <windows.h>
#include <shlobj.h>
#include <winspool.h>

#include <inkw/spooler.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <stdlib.h>

#include "bench_folder.h"
#include "bench_printers.h"

namespace {

using GetIconProc = BOOL(WINAPI*)(const char*, const char*, HICON*, HICON*);

// The process's one set-up. The constructor returns at the first step that fails and leaves ok
// false, which the benchmarks test before they use anything else here.
struct Machine {
    HMODULE foldext = nullptr;
    GetIconProc getIcon = nullptr;
    // How many bench printers exist so far, which is also the number in the next one's name; it
    // only rises.
    int printers = 0;
    bool ok = false;

    Machine() {
        char root[] = "/tmp/foldext-bench-XXXXXX";
        if (!mkdtemp(root)) return;
        ::setenv("INKWARDEN_ROOT", root, 1);
        if (!inkw::spooler::installBase().ok()) return;
        inkw::spooler::DriverSpec d;
        d.name = "ZOK Quillmark 450 ZPDL2";
        if (!inkw::spooler::addDriver(d).ok()) return;
        foldext = LoadLibraryA(FOLDEXT_LIBRARY);
        if (!foldext) return;
        auto reg = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(foldext, "DllRegisterServer"));
        getIcon = reinterpret_cast<GetIconProc>(GetProcAddress(foldext, "GetIcon"));
        // The chain stops at the first failure: registration is called only when both entries were
        // found, and COM is initialised only after it succeeded.
        ok = reg && getIcon && SUCCEEDED(reg()) && SUCCEEDED(CoInitialize(nullptr));
    }

    bool growTo(int count) { return bench::growTo(printers, count, "ZOK Quillmark 450 ZPDL2"); }
};

// Made at the first call and kept for the process, so both benchmarks, and the repeated calls
// Google Benchmark makes of each, share one machine and the printers already added.
Machine& machine() {
    static Machine m;
    return m;
}

void ComposeOnePrinterIcon(benchmark::State& state) {
    Machine& m = machine();
    if (!m.ok) {
        state.SkipWithError("foldext did not load");
        return;
    }
    for (auto _ : state) {
        HICON large = nullptr, small = nullptr;
        m.getIcon("Quillmark 450", "<STATE_DEFAULT4>", &large, &small);
        // The second call takes its icons in through the same arguments it answers in. It gets
        // copies, so that large and small still hold the first pair for the clean-up below.
        HICON overLarge = large, overSmall = small;
        m.getIcon("<NULL_SHARE>", "<STATE_NULL>", &overLarge, &overSmall);
        // The four icons are destroyed inside the timed loop; otherwise handles would pile up with
        // the iterations.
        for (HICON h : {large, small, overLarge, overSmall}) DestroyIcon(h);
    }
}
BENCHMARK(ComposeOnePrinterIcon)->Unit(benchmark::kMicrosecond);

// Growing the machine, listing the folder and making the icon object all happen before the loop,
// so only GetIconLocation is timed.
void IconLocationOfOnePrinter(benchmark::State& state) {
    Machine& m = machine();
    int count = static_cast<int>(state.range(0));
    if (!m.ok || !m.growTo(count)) {
        state.SkipWithError("the machine could not be made");
        return;
    }
    IShellFolder* local = bench::openLocalFolder();
    if (!local) {
        state.SkipWithError("no local folder");
        return;
    }
    // The printer in the middle of the list, found once.
    IEnumIDList* e = nullptr;
    local->EnumObjects(nullptr, SHCONTF_NONFOLDERS, &e);
    LPITEMIDLIST item = nullptr, wanted = nullptr;
    // Each item returned belongs to the caller: the middle one is kept until the end, the others
    // are freed at once. With count 100 the kept one is i = 50, the 51st. A list that ends sooner
    // leaves wanted null, which is reported below.
    for (int i = 0; e && e->Next(1, &item, nullptr) == S_OK; ++i) {
        if (i == count / 2)
            wanted = item;
        else
            ILFree(item);
    }
    if (e) e->Release();
    IExtractIconA* icon = nullptr;
    if (!wanted ||
        FAILED(local->GetUIObjectOf(nullptr, 1, const_cast<PCUITEMID_CHILD_ARRAY>(&wanted), IID_IExtractIconA,
                                    nullptr, reinterpret_cast<void**>(&icon)))) {
        state.SkipWithError("no icon object");
        return;
    }
    char location[MAX_PATH];
    int index = 0;
    UINT flags = 0;
    for (auto _ : state) {
        HRESULT hr = icon->GetIconLocation(GIL_FORSHELL, location, sizeof location, &index, &flags);
        benchmark::DoNotOptimize(hr);
    }
    state.counters["printers"] = count;
    icon->Release();
    ILFree(wanted);
    local->Release();
}
// The sizes must rise, because printers are never removed: going from 100 to 1,000 adds 900, while
// the reverse order would measure 100 on a machine that still holds 1,000.
BENCHMARK(IconLocationOfOnePrinter)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
