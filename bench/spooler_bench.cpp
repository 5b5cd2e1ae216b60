// The costs that grow with the machine's printers, at 100, 1,000 and 10,000 of them: EnumPrintersA
// at level 2 (the size and then the records, one call alone, and again on an unchanged machine)
// beside the same rows read straight from the registry's database (the reference), one
// AddPrinterA, GetPrinterA on an open printer, and the system printer folder: its view opened in a
// small browser of the benchmark's own, and every item's attributes with its name, and its icon
// location.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <inkw/com_table.h>
#include <inkw/registry.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <inkw/spooler.h>
#include <windows.h>
#include <winspool.h>

namespace {

int g_printers = 0;
int g_added = 0;  // printers the AddPrinterA benchmark added, named apart from the others

PRINTER_INFO_2A fields(const std::string& name) {
    PRINTER_INFO_2A p{};
    p.pPrinterName = const_cast<LPSTR>(name.c_str());
    p.pDriverName = const_cast<LPSTR>("Bench Driver");
    p.pPortName = const_cast<LPSTR>("LPT1:");
    p.pPrintProcessor = const_cast<LPSTR>("winprint");
    p.pDatatype = const_cast<LPSTR>("RAW");
    p.pLocation = const_cast<LPSTR>("2F");
    p.pComment = const_cast<LPSTR>("comment");
    p.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    p.Priority = 1;
    return p;
}

std::string printerName(int i) { return "Printer " + std::to_string(100000 + i); }

bool addPrinter(const std::string& name) {
    PRINTER_INFO_2A p = fields(name);
    HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
    if (!h) return false;
    ClosePrinter(h);
    return true;
}

// Grows the machine to `n` printers (of its own naming), in one transaction.
bool growTo(int n) {
    if (g_printers >= n) return g_printers == n;
    DWORD rc = inkw::registry::batch([&]() -> DWORD {
        for (; g_printers < n; ++g_printers)
            if (!addPrinter(printerName(g_printers)))
                return GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
        return ERROR_SUCCESS;
    });
    return rc == ERROR_SUCCESS;
}

bool setUp(benchmark::State& state) {
    if (!growTo(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the machine could not be given its printers");
        return false;
    }
    return true;
}

// A write elsewhere in the registry: what a process kept of what it read (the registry's read
// cache, the spooler's list of printers) no longer answers, as after any change on the machine.
bool touchRegistry() {
    static DWORD tick = 0;
    HKEY k = nullptr;
    if (RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Bench", &k) != ERROR_SUCCESS) return false;
    ++tick;
    LONG rc = RegSetValueExA(k, "tick", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&tick), sizeof tick);
    RegCloseKey(k);
    return rc == ERROR_SUCCESS;
}

// EnumPrintersA as callers use it: the size first, then the records. Each iteration follows a
// write elsewhere (outside the timing), so the printers are read afresh by the size query and
// the data call is served from what that read.
void BM_EnumPrintersLevel2(benchmark::State& state) {
    if (!setUp(state)) return;
    std::vector<BYTE> buf;
    for (auto _ : state) {
        state.PauseTiming();
        bool touched = touchRegistry();
        state.ResumeTiming();
        DWORD needed = 0, returned = 0;
        EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
        buf.resize(needed);
        if (!touched ||
            !EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buf.data(), needed, &needed, &returned) ||
            returned < static_cast<DWORD>(state.range(0))) {
            state.SkipWithError("EnumPrintersA failed");
            break;
        }
        benchmark::DoNotOptimize(buf.data());
    }
}

// One EnumPrintersA into a buffer that is large enough, after a write elsewhere: every printer
// read afresh and packed.
void BM_EnumPrintersLevel2OneCall(benchmark::State& state) {
    if (!setUp(state)) return;
    DWORD needed = 0, returned = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buf(needed + 4096);
    for (auto _ : state) {
        state.PauseTiming();
        bool touched = touchRegistry();
        state.ResumeTiming();
        if (!touched ||
            !EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buf.data(), static_cast<DWORD>(buf.size()),
                           &needed, &returned) ||
            returned < static_cast<DWORD>(state.range(0))) {
            state.SkipWithError("EnumPrintersA failed");
            break;
        }
        benchmark::DoNotOptimize(buf.data());
    }
}

// The size query and the data call again on a machine where nothing changed since the last
// enumeration.
void BM_EnumPrintersLevel2Unchanged(benchmark::State& state) {
    if (!setUp(state)) return;
    std::vector<BYTE> buf;
    for (auto _ : state) {
        DWORD needed = 0, returned = 0;
        EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
        buf.resize(needed);
        if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buf.data(), needed, &needed, &returned) ||
            returned < static_cast<DWORD>(state.range(0))) {
            state.SkipWithError("EnumPrintersA failed");
            break;
        }
        benchmark::DoNotOptimize(buf.data());
    }
}

// The reference: every value of every printer key, read with one query on the same database.
void BM_RawSqlitePrinterRows(benchmark::State& state) {
    if (!setUp(state)) return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(inkw::registry::currentDatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        state.SkipWithError("the database did not open");
        return;
    }
    // The printers key's id, found once by walking its path.
    sqlite3_int64 id = 1;
    std::string path = inkw::spooler::kPrintersKey;
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT id FROM keys WHERE parent = ?1 AND name = ?2 COLLATE NOCASE", -1, &s,
                           nullptr);
        sqlite3_bind_int64(s, 1, id);
        sqlite3_bind_blob(s, 2, part.data(), static_cast<int>(part.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(s) == SQLITE_ROW) id = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        start = end + 1;
    }
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT k.name, v.name, v.type, v.data FROM keys k JOIN vals v ON v.key = k.id "
                       "WHERE k.parent = ?1 ORDER BY k.fold, v.id",
                       -1, &q, nullptr);
    for (auto _ : state) {
        sqlite3_bind_int64(q, 1, id);
        size_t rows = 0, bytes = 0;
        while (sqlite3_step(q) == SQLITE_ROW) {
            ++rows;
            bytes += static_cast<size_t>(sqlite3_column_bytes(q, 0) + sqlite3_column_bytes(q, 1) +
                                         sqlite3_column_bytes(q, 3));
        }
        sqlite3_reset(q);
        if (rows < static_cast<size_t>(state.range(0))) {
            state.SkipWithError("the rows were not found");
            break;
        }
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
}

// One AddPrinterA (and its DeletePrinter, so that the machine keeps its size).
void BM_AddPrinter(benchmark::State& state) {
    if (!setUp(state)) return;
    for (auto _ : state) {
        std::string name = "Added " + std::to_string(g_added++);
        PRINTER_INFO_2A p = fields(name);
        HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
        if (!h) {
            state.SkipWithError("AddPrinterA failed");
            break;
        }
        state.PauseTiming();
        DeletePrinter(h);
        ClosePrinter(h);
        state.ResumeTiming();
    }
}

// OpenPrinterA, GetPrinterA at level 2 and ClosePrinter on one printer in the middle of the list.
void BM_OpenAndGetPrinter(benchmark::State& state) {
    if (!setUp(state)) return;
    std::string name = printerName(static_cast<int>(state.range(0)) / 2);
    std::vector<BYTE> buf(8192);
    for (auto _ : state) {
        HANDLE h = nullptr;
        DWORD needed = 0;
        if (!OpenPrinterA(const_cast<LPSTR>(name.c_str()), &h, nullptr) ||
            !GetPrinterA(h, 2, buf.data(), static_cast<DWORD>(buf.size()), &needed)) {
            state.SkipWithError("OpenPrinterA or GetPrinterA failed");
            break;
        }
        ClosePrinter(h);
    }
}

// The least of a browser that a view needs to open in.
class Browser final : public IShellBrowser {
public:
    explicit Browser(HWND frame) : frame_(frame) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        static const inkw::com::InterfaceEntry kInterfaces[] = {
            inkw::com::interfaceEntry<Browser, IShellBrowser>(IID_IShellBrowser),
            inkw::com::interfaceEntry<Browser, IShellBrowser>(IID_IOleWindow),
            {nullptr, nullptr},
        };
        return inkw::com::queryFromTable(this, kInterfaces, riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetWindow(HWND* phwnd) override {
        *phwnd = frame_;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InsertMenusSB(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenuSB(HMENU, HOLEMENU, HWND) override { return E_NOTIMPL; }
    STDMETHODIMP RemoveMenusSB(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusTextSB(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP EnableModelessSB(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAcceleratorSB(MSG*, WORD) override { return E_NOTIMPL; }
    STDMETHODIMP BrowseObject(PCUIDLIST_RELATIVE, UINT) override { return E_NOTIMPL; }
    STDMETHODIMP GetViewStateStream(DWORD, IStream** ppStrm) override {
        *ppStrm = nullptr;
        return E_FAIL;
    }
    STDMETHODIMP GetControlWindow(UINT, HWND* phwnd) override {
        *phwnd = nullptr;
        return E_FAIL;
    }
    STDMETHODIMP SendControlMsg(UINT, UINT, WPARAM, LPARAM, LRESULT* pret) override {
        if (pret) *pret = 0;
        return S_OK;
    }
    STDMETHODIMP QueryActiveShellView(IShellView**) override { return E_NOTIMPL; }
    STDMETHODIMP OnViewWindowActive(IShellView*) override { return S_OK; }
    STDMETHODIMP SetToolbarItems(LPTBBUTTONSB, UINT, UINT) override { return S_OK; }

private:
    HWND frame_;
};

IShellFolder* printerFolder() {
    IShellFolder* desktop = nullptr;
    LPITEMIDLIST pidl = nullptr;
    IShellFolder* folder = nullptr;
    if (SHGetDesktopFolder(&desktop) == S_OK &&
        SHGetSpecialFolderLocation(nullptr, CSIDL_PRINTERS, &pidl) == S_OK)
        desktop->BindToObject(pidl, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder));
    if (pidl) ILFree(pidl);
    if (desktop) desktop->Release();
    return folder;
}

std::vector<LPITEMIDLIST> itemsOf(IShellFolder* folder) {
    std::vector<LPITEMIDLIST> items;
    IEnumIDList* e = nullptr;
    if (folder->EnumObjects(nullptr, SHCONTF_NONFOLDERS, &e) != S_OK || !e) return items;
    LPITEMIDLIST item = nullptr;
    ULONG got = 0;
    while (e->Next(1, &item, &got) == S_OK) items.push_back(item);
    e->Release();
    return items;
}

// Creating the folder's view window, which lists every printer with its details, and closing it;
// each time after a change on the machine, so the spooler reads its printers afresh.
void BM_OpenPrinterFolderView(benchmark::State& state) {
    if (!setUp(state)) return;
    IShellFolder* folder = printerFolder();
    if (!folder) {
        state.SkipWithError("no printer folder");
        return;
    }
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "BenchFrame";
    RegisterClassA(&wc);
    HWND frame = CreateWindowExA(0, "BenchFrame", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr,
                                 nullptr, nullptr, nullptr);
    Browser browser(frame);
    for (auto _ : state) {
        state.PauseTiming();
        touchRegistry();
        state.ResumeTiming();
        IShellView* view = nullptr;
        HWND window = nullptr;
        FOLDERSETTINGS fs{FVM_DETAILS, 0};
        RECT rc{0, 0, 500, 300};
        if (folder->CreateViewObject(frame, IID_IShellView, reinterpret_cast<void**>(&view)) != S_OK ||
            view->CreateViewWindow(nullptr, &fs, &browser, &rc, &window) != S_OK) {
            if (view) view->Release();
            state.SkipWithError("the view did not open");
            break;
        }
        view->DestroyViewWindow();
        view->Release();
    }
    DestroyWindow(frame);
    folder->Release();
}

// One enumeration of the folder with each item's attributes (GetAttributesOf) and its name
// (GetDisplayNameOf) asked for, after a change on the machine.
void BM_AttributesAndNamesOfEveryItem(benchmark::State& state) {
    if (!setUp(state)) return;
    IShellFolder* folder = printerFolder();
    if (!folder) {
        state.SkipWithError("no printer folder");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        touchRegistry();
        state.ResumeTiming();
        std::vector<LPITEMIDLIST> items = itemsOf(folder);
        SFGAOF all = 0;
        size_t named = 0;
        for (LPITEMIDLIST item : items) {
            SFGAOF a = SFGAO_SHARE | SFGAO_CANDELETE;
            PCUITEMID_CHILD one[] = {item};
            folder->GetAttributesOf(1, one, &a);
            all |= a;
            STRRET name{};
            char text[MAX_PATH] = {};
            if (SUCCEEDED(folder->GetDisplayNameOf(item, SHGDN_NORMAL, &name)) &&
                SUCCEEDED(StrRetToBufA(&name, item, text, sizeof text)) && text[0])
                ++named;
            ILFree(item);
        }
        if (items.size() <= static_cast<size_t>(state.range(0)) || named != items.size()) {
            state.SkipWithError("the folder misses printers or names");
            break;
        }
        benchmark::DoNotOptimize(all);
    }
    folder->Release();
}

// One enumeration of the folder with every item's icon location read, after a change on the
// machine.
void BM_IconLocationOfEveryItem(benchmark::State& state) {
    if (!setUp(state)) return;
    IShellFolder* folder = printerFolder();
    if (!folder) {
        state.SkipWithError("no printer folder");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        touchRegistry();
        state.ResumeTiming();
        std::vector<LPITEMIDLIST> items = itemsOf(folder);
        for (LPITEMIDLIST item : items) {
            IExtractIconA* icon = nullptr;
            PCUITEMID_CHILD one[] = {item};
            if (folder->GetUIObjectOf(nullptr, 1, one, IID_IExtractIconA, nullptr,
                                      reinterpret_cast<void**>(&icon)) == S_OK &&
                icon) {
                char file[MAX_PATH];
                int index = 0;
                UINT flags = 0;
                icon->GetIconLocation(0, file, sizeof file, &index, &flags);
                benchmark::DoNotOptimize(file[0]);
                icon->Release();
            }
            ILFree(item);
        }
    }
    folder->Release();
}

}  // namespace

int main(int argc, char** argv) {
    std::string root = (std::filesystem::temp_directory_path() / "inkw-bench-XXXXXX").string();
    if (!::mkdtemp(root.data())) return 1;
    ::setenv("INKWARDEN_ROOT", root.c_str(), 1);
    if (!inkw::spooler::installBase().ok()) return 1;
    inkw::spooler::DriverSpec d;
    d.name = "Bench Driver";
    d.driverPath = "RASDD.DLL";
    d.dataFile = "BENCH.DLL";
    d.configFile = "RASDDUI.DLL";
    if (!inkw::spooler::addDriver(d).ok()) return 1;
    // The machine only grows, so every benchmark runs at one size before any runs at the next.
    for (int n : {100, 1000, 10000}) {
        for (auto [name, fn] :
             {std::pair{"BM_RawSqlitePrinterRows", &BM_RawSqlitePrinterRows},
              std::pair{"BM_EnumPrintersLevel2", &BM_EnumPrintersLevel2},
              std::pair{"BM_EnumPrintersLevel2OneCall", &BM_EnumPrintersLevel2OneCall},
              std::pair{"BM_EnumPrintersLevel2Unchanged", &BM_EnumPrintersLevel2Unchanged},
              std::pair{"BM_OpenAndGetPrinter", &BM_OpenAndGetPrinter},
              std::pair{"BM_AddPrinter", &BM_AddPrinter},
              std::pair{"BM_OpenPrinterFolderView", &BM_OpenPrinterFolderView},
              std::pair{"BM_AttributesAndNamesOfEveryItem", &BM_AttributesAndNamesOfEveryItem},
              std::pair{"BM_IconLocationOfEveryItem", &BM_IconLocationOfEveryItem}})
            benchmark::RegisterBenchmark(name, fn)->Arg(n)->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return 0;
}
