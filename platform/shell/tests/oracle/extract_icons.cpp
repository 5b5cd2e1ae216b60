// Black-box program for win32-oracle, run with its library:
//   win32-oracle --dll extract_icons_lib.cpp extract_icons.cpp
// (a library of two exports, Alpha and Beta, numbered 1 and 2): GetProcAddress by ordinal,
// ExtractIconExA on a module (the system's shell32.dll) and on an .ico file it writes, and the
// part of SHGetFileInfoA the suite uses. Handles are printed by what they are (no handle, the
// value 1 the program put there, an icon and its size, or something else), so the same program
// runs here and is compared with its recording.
//
// Where the platform departs from the recording on purpose (extract_icons.deviations): a module
// with both arrays counts every handle extracted, as the documentation says, where Wine counts
// icons; a missing file answers 0 icons with the error set, not 0xFFFFFFFF; and this machine's
// system libraries are built into the platform and carry no icons of their own.
#include <windows.h>
#include <shellapi.h>
#include <cstdio>
#include <vector>
static void ico(const char* path) {
    // one 16x16 4-bit icon
    std::vector<BYTE> f;
    auto w16 = [&](WORD v) {
        f.push_back(v & 255);
        f.push_back(v >> 8);
    };
    auto w32 = [&](DWORD v) {
        w16(v & 0xFFFF);
        w16(v >> 16);
    };
    int img = 40 + 16 * 4 + 16 * 8 + 16 * 4;
    w16(0);
    w16(1);
    w16(1);
    f.push_back(16);
    f.push_back(16);
    f.push_back(16);
    f.push_back(0);
    w16(1);
    w16(4);
    w32(img);
    w32(22);
    w32(40);
    w32(16);
    w32(32);
    w16(1);
    w16(4);
    w32(0);
    w32(0);
    w32(0);
    w32(0);
    w32(16);
    w32(0);
    for (int i = 0; i < 16; i++) w32(i * 0x111111);
    for (int i = 0; i < 16 * 8; i++) f.push_back(0x12);
    for (int i = 0; i < 16 * 4; i++) f.push_back(0);
    FILE* fp = fopen(path, "wb");
    fwrite(f.data(), 1, f.size(), fp);
    fclose(fp);
}
static const char* handle(HICON h) {
    static char b[8][48];
    static int n;
    char* out = b[n++ % 8];
    ICONINFO ii;
    BITMAP bm;
    if (!h)
        snprintf(out, 48, "none");
    else if (h == (HICON)1)
        snprintf(out, 48, "untouched");
    else if (GetIconInfo(h, &ii) && GetObjectA(ii.hbmMask, sizeof bm, &bm))
        snprintf(out, 48, "icon %ldx%ld", (long)bm.bmWidth,
                 (long)(ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2));
    else
        snprintf(out, 48, "not an icon");
    return out;
}
int main() {
    HMODULE lib = LoadLibraryA("extract_icons_lib.dll");
    printf("library %s\n", lib ? "loaded" : "missing");
    SetLastError(0);
    printf("ord1=%d", GetProcAddress(lib, (LPCSTR)1) == GetProcAddress(lib, "Alpha"));
    printf(" ord2=%d\n", GetProcAddress(lib, (LPCSTR)2) == GetProcAddress(lib, "Beta"));
    SetLastError(0);
    FARPROC p = GetProcAddress(lib, (LPCSTR)3);
    printf("ord3=%s err=%lu\n", p ? "found" : "none", (unsigned long)GetLastError());
    SetLastError(0);
    p = GetProcAddress(lib, (LPCSTR)0);
    printf("ord0=%s err=%lu\n", p ? "found" : "none", (unsigned long)GetLastError());
    char path[MAX_PATH];
    GetSystemDirectoryA(path, MAX_PATH);
    lstrcatA(path, "\\shell32.dll");
    UINT n = ExtractIconExA(path, -1, NULL, NULL, 0);
    printf("count shell32=%s\n", n > 0 && n != 0xFFFFFFFFu ? "some" : "none");
    HICON l[3] = {}, s[3] = {};
    n = ExtractIconExA(path, 0, l, s, 3);
    printf("both 3 -> %u %s %s %s / %s %s %s\n", n, handle(l[0]), handle(l[1]), handle(l[2]), handle(s[0]),
           handle(s[1]), handle(s[2]));
    HICON l1 = 0;
    n = ExtractIconExA(path, 1, &l1, NULL, 1);
    printf("large only -> %u %s\n", n, handle(l1));
    HICON s1 = 0;
    n = ExtractIconExA(path, 1, NULL, &s1, 1);
    printf("small only -> %u %s\n", n, handle(s1));
    HICON lx = (HICON)1, sx = (HICON)1;
    SetLastError(0);
    n = ExtractIconExA(path, 100000, &lx, &sx, 1);
    printf("past end -> %u %s %s err=%lu\n", n, handle(lx), handle(sx), (unsigned long)GetLastError());
    lx = (HICON)1;
    sx = (HICON)1;
    SetLastError(0);
    n = ExtractIconExA("C:\\nosuch.dll", 0, &lx, &sx, 1);
    printf("missing -> %u %s %s err=%lu\n", n, handle(lx), handle(sx), (unsigned long)GetLastError());
    SetLastError(0);
    n = ExtractIconExA("C:\\nosuch.dll", -1, NULL, NULL, 0);
    printf("missing count -> %u err=%lu\n", n, (unsigned long)GetLastError());
    lx = (HICON)1;
    n = ExtractIconExA(path, -1, &lx, NULL, 1);
    printf("index -1 with array -> %s %s\n", n > 0 && n != 0xFFFFFFFFu ? "some" : "none", handle(lx));
    n = ExtractIconExA(path, 2, l, s, 0);
    printf("nIcons 0 -> %u\n", n);
    n = ExtractIconExA(path, 0, NULL, NULL, 1);
    printf("no arrays idx0 -> %u\n", n);
    // The .ico file lies in the current folder, named without a folder on both sides.
    ico("t.ico");
    n = ExtractIconExA("t.ico", -1, NULL, NULL, 0);
    printf("ico count %u\n", n);
    lx = 0;
    sx = 0;
    n = ExtractIconExA("t.ico", 0, &lx, &sx, 1);
    printf("ico 0 -> %u %s %s\n", n, handle(lx), handle(sx));
    lx = (HICON)1;
    sx = (HICON)1;
    n = ExtractIconExA("t.ico", 1, &lx, &sx, 1);
    printf("ico 1 -> %u %s %s\n", n, handle(lx), handle(sx));
    lx = 0;
    n = ExtractIconExA("t.ico", 0, &lx, NULL, 2);
    printf("ico 0 n2 -> %u %s\n", n, handle(lx));
    // by resource id negative
    HICON ln = 0;
    n = ExtractIconExA(path, -3, &ln, NULL, 1);
    printf("id 3 -> %u %s\n", n, handle(ln));
    ln = 0;
    n = ExtractIconExA(path, -31999, &ln, NULL, 1);
    printf("id 31999 -> %u %s\n", n, handle(ln));
    SHFILEINFOA fi = {};
    DWORD_PTR r = SHGetFileInfoA(path, 0, &fi, sizeof fi, SHGFI_ICON | SHGFI_LARGEICON);
    printf("shgfi icon -> %lu %s %d\n", (unsigned long)r, handle(fi.hIcon), fi.iIcon);
    fi = SHFILEINFOA{};
    r = SHGetFileInfoA("t.ico", 0, &fi, sizeof fi, SHGFI_ICON | SHGFI_LARGEICON);
    printf("shgfi ico -> %lu %s %d\n", (unsigned long)r, handle(fi.hIcon), fi.iIcon);
    r = SHGetFileInfoA(path, 0, &fi, sizeof fi, SHGFI_DISPLAYNAME);
    printf("shgfi name -> %lu %s\n", (unsigned long)r, fi.szDisplayName);
    r = SHGetFileInfoA("C:\\nosuch.dll", 0, &fi, sizeof fi, SHGFI_ICON);
    printf("shgfi missing -> %lu\n", (unsigned long)r);
    return 0;
}
