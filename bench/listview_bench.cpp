// A report list view of 10,000 items whose texts come from the parent through LVN_GETDISPINFOA:
// inserting them, sorting them by their data, and painting the first page. Runs on a machine in a
// temporary folder.
#include <windows.h>
#include <commctrl.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int kItems = 10000;

LRESULT CALLBACK parentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == LVN_GETDISPINFOA) {
        auto* di = reinterpret_cast<NMLVDISPINFOA*>(lp);
        if (di->item.mask & LVIF_TEXT)
            std::snprintf(di->item.pszText, size_t(di->item.cchTextMax), "Printer %05ld col %d",
                          long(di->item.lParam), di->item.iSubItem);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

int CALLBACK byParam(LPARAM a, LPARAM b, LPARAM) { return a < b ? -1 : a > b ? 1 : 0; }

HWND g_parent = nullptr;

HWND makeList() {
    HWND lv = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 600, 400,
                              g_parent, nullptr, nullptr, nullptr);
    const char* titles[] = {"Name", "Status", "Jobs"};
    for (int c = 0; c < 3; ++c) {
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = const_cast<LPSTR>(titles[c]);
        col.cx = 180;
        SendMessageA(lv, LVM_INSERTCOLUMNA, WPARAM(c), reinterpret_cast<LPARAM>(&col));
    }
    return lv;
}

void fill(HWND lv) {
    for (int i = 0; i < kItems; ++i) {
        LVITEMA it{};
        it.mask = LVIF_TEXT | LVIF_PARAM;
        it.iItem = i;
        it.pszText = LPSTR_TEXTCALLBACKA;
        it.lParam = (i * 7919) % kItems;  // out of order, for the sort
        SendMessageA(lv, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
        for (int sub = 1; sub < 3; ++sub) {
            LVITEMA s{};
            s.iSubItem = sub;
            s.pszText = LPSTR_TEXTCALLBACKA;
            SendMessageA(lv, LVM_SETITEMTEXTA, WPARAM(i), reinterpret_cast<LPARAM>(&s));
        }
    }
}

void BM_InsertCallbackItems(benchmark::State& state) {
    for (auto _ : state) {
        HWND lv = makeList();
        fill(lv);
        benchmark::DoNotOptimize(SendMessageA(lv, LVM_GETITEMCOUNT, 0, 0));
        state.PauseTiming();
        DestroyWindow(lv);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_InsertCallbackItems)->Unit(benchmark::kMillisecond);

void BM_SortCallbackItems(benchmark::State& state) {
    HWND lv = makeList();
    fill(lv);
    for (auto _ : state) {
        state.PauseTiming();
        // Back to the unsorted order: reverse by a comparison that inverts the data's order.
        SendMessageA(lv, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(+[](LPARAM a, LPARAM b, LPARAM) -> int {
                         return (a * 31 % 97) - (b * 31 % 97);
                     }));
        state.ResumeTiming();
        SendMessageA(lv, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&byParam));
    }
    DestroyWindow(lv);
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_SortCallbackItems)->Unit(benchmark::kMillisecond);

void BM_PaintFirstPage(benchmark::State& state) {
    HWND lv = makeList();
    fill(lv);
    for (auto _ : state) {
        InvalidateRect(lv, nullptr, TRUE);
        UpdateWindow(lv);
    }
    DestroyWindow(lv);
}
BENCHMARK(BM_PaintFirstPage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::string root = (std::filesystem::temp_directory_path() / "inkw-bench-XXXXXX").string();
    if (!::mkdtemp(root.data())) return 1;
    ::setenv("INKWARDEN_ROOT", root.c_str(), 1);
    InitCommonControls();
    WNDCLASSA wc{};
    wc.lpfnWndProc = parentProc;
    wc.lpszClassName = "ListViewBenchParent";
    RegisterClassA(&wc);
    g_parent = CreateWindowExA(0, "ListViewBenchParent", "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                               480, nullptr, nullptr, nullptr, nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyWindow(g_parent);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return 0;
}
