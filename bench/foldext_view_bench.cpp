// Opening the local printer folder's view: the system printer view made and filled inside it,
// the add-printer entry hidden and every printer painted with its composite icon, then the view
// closed again, with 100, 1,000 and 10,000 printers installed; each opening follows a change on the
// machine, so the spooler reads its printers afresh. foldext is loaded in this process
// and registered in a temporary machine; the browser is a small frame with a toolbar and a
// status bar.
#include <benchmark/benchmark.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <winspool.h>

#include <inkw/com_table.h>
#include <inkw/spooler.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <stdlib.h>

#include "bench_folder.h"
#include "bench_printers.h"

namespace {

// The host a folder view needs in order to open: it supplies the frame, toolbar and status bar and
// forwards messages to the two controls. The remaining calls are either accepted without effect or
// declined with E_NOTIMPL.
class BenchBrowser final : public IShellBrowser {
public:
    BenchBrowser() {
        // The common controls' classes have to be registered before the toolbar and status bar can
        // be created, and the frame must exist before them as their parent.
        InitCommonControls();
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "FoldextViewBenchFrame";
        RegisterClassA(&wc);
        frame = CreateWindowExA(0, wc.lpszClassName, "bench", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                                nullptr, nullptr, nullptr);
        toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD, 0, 0, 640, 28, frame, nullptr, nullptr,
                                  nullptr);
        // Tells the toolbar which TBBUTTON layout its callers use; it has to arrive before any
        // button is added.
        SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        status = CreateStatusWindowA(WS_CHILD, "", frame, 2);
    }
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        // IShellBrowser derives from IOleWindow, so one interface pointer serves both identifiers.
        // The null pair ends the table.
        static const inkw::com::InterfaceEntry kInterfaces[] = {
            inkw::com::interfaceEntry<BenchBrowser, IShellBrowser>(IID_IShellBrowser),
            inkw::com::interfaceEntry<BenchBrowser, IShellBrowser>(IID_IOleWindow),
            {nullptr, nullptr},
        };
        return inkw::com::queryFromTable(this, kInterfaces, riid, ppv);
    }
    // The counts are constant because the object lives on the benchmark's stack and must not
    // delete itself. In return, a view has to be released before the browser goes out of scope, as
    // both benchmarks do within each iteration.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetWindow(HWND* phwnd) override {
        *phwnd = frame;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // The menu calls succeed without doing anything, so a view that merges its menus can carry on
    // although the frame has none.
    STDMETHODIMP InsertMenusSB(HMENU, LPOLEMENUGROUPWIDTHS) override { return S_OK; }
    STDMETHODIMP SetMenuSB(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenusSB(HMENU) override { return S_OK; }
    STDMETHODIMP SetStatusTextSB(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP EnableModelessSB(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAcceleratorSB(MSG*, WORD) override { return E_NOTIMPL; }
    STDMETHODIMP BrowseObject(PCUIDLIST_RELATIVE, UINT) override { return E_NOTIMPL; }
    // Clears the caller's pointer before declining, so that no stale stream is used; the view gets
    // no stored state.
    STDMETHODIMP GetViewStateStream(DWORD, IStream** stream) override {
        *stream = nullptr;
        return E_NOTIMPL;
    }
    // Any identifier other than the toolbar's or status bar's yields a null window and E_FAIL, and
    // SendControlMsg relies on that null.
    STDMETHODIMP GetControlWindow(UINT id, HWND* phwnd) override {
        *phwnd = id == FCW_TOOLBAR ? toolbar : id == FCW_STATUS ? status : nullptr;
        return *phwnd ? S_OK : E_FAIL;
    }
    // A message for a control that does not exist is dropped with result 0 and still reported as
    // S_OK. The caller may pass null for pret when it does not want the result.
    STDMETHODIMP SendControlMsg(UINT id, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pret) override {
        HWND to = nullptr;
        GetControlWindow(id, &to);
        LRESULT r = to ? SendMessageA(to, message, wParam, lParam) : 0;
        if (pret) *pret = r;
        return S_OK;
    }
    STDMETHODIMP QueryActiveShellView(IShellView**) override { return E_NOTIMPL; }
    STDMETHODIMP OnViewWindowActive(IShellView*) override { return S_OK; }
    STDMETHODIMP SetToolbarItems(LPTBBUTTONSB, UINT, UINT) override { return S_OK; }

    // These initialisers run before the constructor's body, so a window that could not be created
    // is simply null.
    HWND frame = nullptr, toolbar = nullptr, status = nullptr;
};

// The order of the set-up matters: the root is put in the environment before the spooler is
// installed there, and the driver is added before growTo makes printers that name it.
struct Machine {
    HMODULE foldext = nullptr;
    int printers = 0;
    bool ok = false;

    Machine() {
        char root[] = "/tmp/foldext-view-bench-XXXXXX";
        if (!mkdtemp(root)) return;
        ::setenv("INKWARDEN_ROOT", root, 1);
        if (!inkw::spooler::installBase().ok()) return;
        inkw::spooler::DriverSpec d;
        d.name = "ZOK Quillmark 450 ZPDL2";
        if (!inkw::spooler::addDriver(d).ok()) return;
        foldext = LoadLibraryA(FOLDEXT_LIBRARY);
        if (!foldext) return;
        auto reg = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(foldext, "DllRegisterServer"));
        // Becomes true only when registration and COM both succeeded; CoInitialize answering
        // S_FALSE, for a thread already initialised, counts as success.
        ok = reg && SUCCEEDED(reg()) && SUCCEEDED(CoInitialize(nullptr));
    }

    bool growTo(int count) { return bench::growTo(printers, count, "ZOK Quillmark 450 ZPDL2"); }
};

// One machine for both views, so the second view at a given size finds its printers already there
// and growTo adds none.
Machine& machine() {
    static Machine m;
    return m;
}

// Called by OpenAView rather than registered by itself. One iteration makes the view, counts its
// rows and closes it again, all of it timed.
void OpenTheLocalView(benchmark::State& state) {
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
    BenchBrowser browser;
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The registry write is made with the clock stopped: its effect on the next read is wanted
        // in the figure, its own cost is not.
        bench::touchMachine();
        state.ResumeTiming();
        IShellView* view = nullptr;
        HWND window = nullptr;
        FOLDERSETTINGS settings{FVM_DETAILS, 0};
        // The view starts at y = 28, just below the toolbar, which is 28 high.
        RECT rect{0, 28, 640, 450};
        // The window is asked for only if the view object was made. When only the second step
        // fails, view is set and is released below before the loop is left.
        if (FAILED(local->CreateViewObject(browser.frame, IID_IShellView, reinterpret_cast<void**>(&view))) ||
            FAILED(view->CreateViewWindow(nullptr, &settings, &browser, &rect, &window))) {
            state.SkipWithError("the view did not open");
            if (view) view->Release();
            break;
        }
        // FindWindowExA searches direct children only, so the list is expected immediately under
        // the view's window. The count goes into the "shown" counter, to be compared with
        // "printers".
        HWND list = FindWindowExA(window, nullptr, "SysListView32", nullptr);
        shown = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        // The window is taken down explicitly before the reference is dropped; Release gives up
        // the object and is not the call that closes a view.
        view->DestroyViewWindow();
        view->Release();
    }
    state.counters["printers"] = count;
    state.counters["shown"] = shown;
    // The rate multiplies count by the iterations and divides by the time; kInvert turns it over
    // into seconds per printer. For 1,000 printers opened 3 times in 1.5 s: 3,000 / 1.5 = 2,000
    // per second, inverted 0.0005 s, or 500 microseconds.
    state.counters["us_per_printer"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    local->Release();
}

// The system printer folder's own view alone, for comparison: what of the local view's cost is
// the system view's filling of its list.
void OpenTheSystemPrinterView(benchmark::State& state) {
    Machine& m = machine();
    int count = static_cast<int>(state.range(0));
    IShellFolder* desktop = nullptr;
    IShellFolder* printers = nullptr;
    LPITEMIDLIST location = nullptr;
    // Evaluated left to right: the printers folder is bound only once the desktop folder and the
    // item list naming its place are both there.
    if (!m.ok || !m.growTo(count) || FAILED(SHGetDesktopFolder(&desktop)) ||
        FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_PRINTERS, &location)) ||
        FAILED(desktop->BindToObject(location, nullptr, IID_IShellFolder,
                                     reinterpret_cast<void**>(&printers)))) {
        state.SkipWithError("no system printer folder");
        return;
    }
    BenchBrowser browser;
    for (auto _ : state) {
        state.PauseTiming();
        // The same untimed change as for the local view, so that the two figures can be compared.
        bench::touchMachine();
        state.ResumeTiming();
        IShellView* view = nullptr;
        HWND window = nullptr;
        FOLDERSETTINGS settings{FVM_DETAILS, 0};
        RECT rect{0, 28, 640, 450};
        if (FAILED(
                printers->CreateViewObject(browser.frame, IID_IShellView, reinterpret_cast<void**>(&view))) ||
            FAILED(view->CreateViewWindow(nullptr, &settings, &browser, &rect, &window))) {
            state.SkipWithError("the view did not open");
            if (view) view->Release();
            break;
        }
        view->DestroyViewWindow();
        view->Release();
    }
    state.counters["printers"] = count;
    printers->Release();
    desktop->Release();
    // The shell allocated this item list for the caller, who has to free it.
    ILFree(location);
}

// Both views at each size in turn: the machine's printers only grow, so one family runs them in
// the order 100, 1,000, 10,000, the system view first.
void OpenAView(benchmark::State& state) {
    // The second argument picks the view: {1000, 1} is the local view with 1,000 printers, {1000,
    // 0} the system one.
    if (state.range(1))
        OpenTheLocalView(state);
    else
        OpenTheSystemPrinterView(state);
}
// Three iterations are fixed, so each size opens its view equally often instead of repeating until
// a minimum time is reached.
BENCHMARK(OpenAView)
    ->ArgNames({"printers", "local"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
