// The drawing primitives the status window leans on, on memory bitmaps of the display's depth:
// copies and the mask operations of BitBlt, the colour and monochrome conversions of a keyed
// draw, DIBs from the module's bitmap resources (loaded, or handed straight to StretchDIBits and
// SetDIBitsToDevice), FillRect, a short Japanese DrawTextA, TransparentBlt and DrawIconEx; and a
// dialog of its own template made and destroyed, with the heap it leaves held. Figures are per
// call; the pixels drawn per second are reported where a call draws a picture.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <inkw_test/device_canvas.h>

#include <malloc.h>

#include <string>

#include "drawing_resource.h"

namespace {

// Canvases of the display's depth (the window surfaces' depth), and monochrome masks.
using Canvas = inkw_test::DeviceCanvas;
constexpr Canvas::Depth kMonochrome = Canvas::Depth::Monochrome;

// A bitmap resource selected into a memory DC.
struct Picture {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    SIZE size{0, 0};
    explicit Picture(int id) {
        bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
        BITMAP bm{};
        GetObjectA(bitmap, sizeof bm, &bm);
        size = SIZE{bm.bmWidth, bm.bmHeight};
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
    }
    ~Picture() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
};

const BITMAPINFO* dibResource(int id, const void** bits) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC r = FindResourceA(module, MAKEINTRESOURCEA(id), RT_BITMAP);
    if (!r) return nullptr;
    auto* info = static_cast<const BITMAPINFO*>(LockResource(LoadResource(module, r)));
    const BITMAPINFOHEADER& h = info->bmiHeader;
    DWORD colours = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount)) : 0;
    *bits = reinterpret_cast<const BYTE*>(info) + h.biSize + colours * sizeof(RGBQUAD);
    return info;
}

void pixelsPerSecond(benchmark::State& state, SIZE size) {
    state.counters["pixels"] =
        benchmark::Counter(double(size.cx) * double(size.cy), benchmark::Counter::kIsIterationInvariantRate);
}

// BitBlt from a loaded 450x150 picture through one raster operation.
void BitBltRop(benchmark::State& state) {
    Picture picture(IDB_SCENE24);
    Canvas dest(480, 180);
    auto rop = DWORD(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            BitBlt(dest.dc, 10, 10, picture.size.cx, picture.size.cy, picture.dc, 0, 0, rop));
    pixelsPerSecond(state, picture.size);
}
BENCHMARK(BitBltRop)->Arg(SRCCOPY)->Arg(SRCAND)->Arg(SRCPAINT)->Arg(SRCINVERT)->Arg(MERGECOPY);

// Partly outside the destination: the clipped copy.
void BitBltClipped(benchmark::State& state) {
    Picture picture(IDB_SCENE24);
    Canvas dest(300, 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            BitBlt(dest.dc, -37, -21, picture.size.cx, picture.size.cy, picture.dc, 0, 0, SRCCOPY));
    pixelsPerSecond(state, SIZE{300, 100});
}
BENCHMARK(BitBltClipped);

// The keyed draw of the panes: a mask from the key colour, the picture's key pixels blackened,
// then the shape cut out of the destination and the picture painted into it.
void KeyedDraw(benchmark::State& state) {
    Picture picture(IDB_KEYED24);
    Canvas dest(100, 100);
    SIZE size = picture.size;
    Canvas mask(size.cx, size.cy, kMonochrome);
    for (auto _ : state) {
        SetBkColor(picture.dc, RGB(255, 0, 255));
        BitBlt(mask.dc, 0, 0, size.cx, size.cy, picture.dc, 0, 0, SRCCOPY);
        SetBkColor(picture.dc, RGB(0, 0, 0));
        SetTextColor(picture.dc, RGB(255, 255, 255));
        BitBlt(picture.dc, 0, 0, size.cx, size.cy, mask.dc, 0, 0, SRCAND);
        SetBkColor(dest.dc, RGB(255, 255, 255));
        SetTextColor(dest.dc, RGB(0, 0, 0));
        BitBlt(dest.dc, 5, 5, size.cx, size.cy, mask.dc, 0, 0, SRCAND);
        benchmark::DoNotOptimize(BitBlt(dest.dc, 5, 5, size.cx, size.cy, picture.dc, 0, 0, SRCPAINT));
    }
    pixelsPerSecond(state, size);
}
BENCHMARK(KeyedDraw);

// What a pane's paint does for its background: load the bitmap resource, copy it, free it.
void LoadAndCopyResourceBitmap(benchmark::State& state) {
    Canvas dest(480, 180);
    HMODULE module = GetModuleHandleA(nullptr);
    for (auto _ : state) {
        HBITMAP b = LoadBitmapA(module, MAKEINTRESOURCEA(IDB_SCENE24));
        HDC source = CreateCompatibleDC(dest.dc);
        HGDIOBJ old = SelectObject(source, b);
        benchmark::DoNotOptimize(BitBlt(dest.dc, 0, 0, 450, 150, source, 0, 0, SRCCOPY));
        SelectObject(source, old);
        DeleteDC(source);
        DeleteObject(b);
    }
    pixelsPerSecond(state, SIZE{450, 150});
}
BENCHMARK(LoadAndCopyResourceBitmap);

// A module's DIB handed straight over, 24 and 8 bits.
void StretchDIBitsFromResource(benchmark::State& state) {
    const void* bits = nullptr;
    const BITMAPINFO* info = dibResource(int(state.range(0)), &bits);
    if (!info) {
        state.SkipWithError("no bitmap resource");
        return;
    }
    int w = info->bmiHeader.biWidth, h = info->bmiHeader.biHeight;
    Canvas dest(480, 180);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            StretchDIBits(dest.dc, 0, 0, w, h, 0, 0, w, h, bits, info, DIB_RGB_COLORS, SRCCOPY));
    pixelsPerSecond(state, SIZE{w, h});
}
BENCHMARK(StretchDIBitsFromResource)->Arg(IDB_SCENE24)->Arg(IDB_SCENE8);

void SetDIBitsToDeviceFromResource(benchmark::State& state) {
    const void* bits = nullptr;
    const BITMAPINFO* info = dibResource(int(state.range(0)), &bits);
    if (!info) {
        state.SkipWithError("no bitmap resource");
        return;
    }
    int w = info->bmiHeader.biWidth, h = info->bmiHeader.biHeight;
    Canvas dest(480, 180);
    for (auto _ : state)
        benchmark::DoNotOptimize(SetDIBitsToDevice(dest.dc, 0, 0, DWORD(w), DWORD(h), 0, 0, 0, UINT(h), bits,
                                                   info, DIB_RGB_COLORS));
    pixelsPerSecond(state, SIZE{w, h});
}
BENCHMARK(SetDIBitsToDeviceFromResource)->Arg(IDB_SCENE24)->Arg(IDB_SCENE8);

// A pane's background: a system colour brush over 450x150.
void FillRectSolid(benchmark::State& state) {
    Canvas dest(450, 150);
    RECT all{0, 0, 450, 150};
    HBRUSH brush = GetSysColorBrush(COLOR_BTNFACE);
    for (auto _ : state) benchmark::DoNotOptimize(FillRect(dest.dc, &all, brush));
    pixelsPerSecond(state, SIZE{450, 150});
}
BENCHMARK(FillRectSolid);

// A status's short text in the pane's font.
void DrawTextShortJapanese(benchmark::State& state) {
    Canvas dest(300, 40);
    // "用紙がありません" in CP932.
    const std::string text = "\x97\x70\x8E\x86\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
    HFONT font = CreateFontA(
        -12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
        "\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E");  // the panes' proportional face
    HGDIOBJ old = SelectObject(dest.dc, font);
    SetBkMode(dest.dc, TRANSPARENT);
    for (auto _ : state) {
        RECT box{4, 4, 296, 36};
        benchmark::DoNotOptimize(
            DrawTextA(dest.dc, text.c_str(), -1, &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX));
    }
    SelectObject(dest.dc, old);
    DeleteObject(font);
}
BENCHMARK(DrawTextShortJapanese);

void TransparentBltKeyed(benchmark::State& state) {
    Picture picture(IDB_KEYED24);
    Canvas dest(100, 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(TransparentBlt(dest.dc, 5, 5, picture.size.cx, picture.size.cy, picture.dc,
                                                0, 0, picture.size.cx, picture.size.cy, RGB(255, 0, 255)));
    pixelsPerSecond(state, picture.size);
}
BENCHMARK(TransparentBltKeyed);

void DrawIconExStatus(benchmark::State& state) {
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_STATUS));
    if (!icon) {
        state.SkipWithError("no icon resource");
        return;
    }
    Canvas dest(40, 40);
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawIconEx(dest.dc, 4, 4, icon, 32, 32, 0, nullptr, DI_NORMAL));
    pixelsPerSecond(state, SIZE{32, 32});
}
BENCHMARK(DrawIconExStatus);

INT_PTR CALLBACK quietDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Small blocks and the large ones the allocator maps apart.
size_t heapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// A dialog from its template (font, ten controls), shown and painted, then destroyed. The first
// one made in the process is measured apart: what it leaves held on the heap once destroyed is
// what the process keeps for having made a dialog (fonts, measuring contexts, caches).
void DialogCreation(benchmark::State& state) {
    HMODULE module = GetModuleHandleA(nullptr);
    auto make = [&] {
        HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_SETTINGS), nullptr, quietDialog, 0);
        if (dialog) {
            ShowWindow(dialog, SW_SHOW);
            UpdateWindow(dialog);
        }
        return dialog;
    };
    // What a message loop does between dialogs: the queue emptied (and with it the windows still
    // waiting for a paint that are gone).
    auto pump = [] {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    };
    // (Google Benchmark calls this more than once; the first call measures it.)
    static double firstHeldKb = -1;
    if (firstHeldKb < 0) {
        size_t before = heapInUse();
        HWND dialog = make();
        if (!dialog) {
            state.SkipWithError("the dialog was not made");
            return;
        }
        DestroyWindow(dialog);
        pump();
        firstHeldKb = double(heapInUse()) / 1024.0 - double(before) / 1024.0;
    }
    state.counters["first_held_kb"] = firstHeldKb;
    size_t before = heapInUse();
    for (auto _ : state) {
        HWND dialog = make();
        benchmark::DoNotOptimize(dialog);
        DestroyWindow(dialog);
        pump();
    }
    state.counters["later_held_kb"] = double(heapInUse()) / 1024.0 - double(before) / 1024.0;
}
BENCHMARK(DialogCreation)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
