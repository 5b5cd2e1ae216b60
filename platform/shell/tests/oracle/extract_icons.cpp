// Black-box run under win32-oracle (with --dll lib.cpp, a DLL of two exports Alpha and Beta that
// the linker numbers 1 and 2:
//   extern "C" __declspec(dllexport) int Alpha() { return 1; }  and the same for Beta returning 2):
// GetProcAddress by ordinal, ExtractIconExA on a module and on an
// .ico file, and the part of SHGetFileInfoA the suite uses.
//
// What it printed under Wine, and what the platform follows:
//   ord1=1 ord2=1 / ord3 and ord0: NULL with ERROR_PROC_NOT_FOUND (127)            followed
//   count (-1, no arrays): the number of icon groups; ".ico": 1                     followed
//   small/large sizes 16 x 16 and 32 x 32                                           followed
//   index past the end: 0                                                           followed
//   -3: the icon group with resource number 3                                       followed
//   .ico with both arrays: 2 (a large and a small handle count each)                followed
//   module with both arrays and 3 icons: 3 with only the first pair filled           not followed:
//     the documentation counts the icons extracted; every handle extracted counts
//   missing file: 0xFFFFFFFF with ERROR_FILE_NOT_FOUND                              not followed:
//     the documentation names no such value; 0 icons extracted, the error set
//   SHGetFileInfoA(SHGFI_ICON) of a module: 1 and its first icon; missing file: 0   followed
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
int main() {
    HMODULE lib = LoadLibraryA("lib.dll");
    SetLastError(0);
    printf("ord1=%d ord2=%d\n", GetProcAddress(lib, (LPCSTR)1) == GetProcAddress(lib, "Alpha"),
           GetProcAddress(lib, (LPCSTR)2) == GetProcAddress(lib, "Beta"));
    SetLastError(0);
    FARPROC p = GetProcAddress(lib, (LPCSTR)3);
    printf("ord3=%p err=%lu\n", (void*)p, GetLastError());
    SetLastError(0);
    p = GetProcAddress(lib, (LPCSTR)0);
    printf("ord0=%p err=%lu\n", (void*)p, GetLastError());
    char path[MAX_PATH];
    GetSystemDirectoryA(path, MAX_PATH);
    lstrcatA(path, "\\shell32.dll");
    UINT n = ExtractIconExA(path, -1, NULL, NULL, 0);
    printf("count shell32=%u\n", n);
    HICON l[3] = {}, s[3] = {};
    n = ExtractIconExA(path, 0, l, s, 3);
    printf("both 3 -> %u %p %p %p / %p %p %p\n", n, l[0], l[1], l[2], s[0], s[1], s[2]);
    HICON l1 = 0;
    n = ExtractIconExA(path, 1, &l1, NULL, 1);
    printf("large only -> %u %p\n", n, l1);
    HICON s1 = 0;
    n = ExtractIconExA(path, 1, NULL, &s1, 1);
    printf("small only -> %u %p\n", n, s1);
    ICONINFO ii;
    if (s1 && GetIconInfo(s1, &ii)) {
        BITMAP bm;
        GetObject(ii.hbmMask, sizeof bm, &bm);
        printf("small size %ld x %ld\n", bm.bmWidth, bm.bmHeight);
    }
    if (l1 && GetIconInfo(l1, &ii)) {
        BITMAP bm;
        GetObject(ii.hbmMask, sizeof bm, &bm);
        printf("large size %ld x %ld\n", bm.bmWidth, bm.bmHeight);
    }
    HICON lx = (HICON)1, sx = (HICON)1;
    SetLastError(0);
    n = ExtractIconExA(path, 100000, &lx, &sx, 1);
    printf("past end -> %u %p %p err=%lu\n", n, lx, sx, GetLastError());
    lx = (HICON)1;
    sx = (HICON)1;
    SetLastError(0);
    n = ExtractIconExA("C:\\nosuch.dll", 0, &lx, &sx, 1);
    printf("missing -> %u %p %p err=%lu\n", n, lx, sx, GetLastError());
    SetLastError(0);
    n = ExtractIconExA("C:\\nosuch.dll", -1, NULL, NULL, 0);
    printf("missing count -> %u err=%lu\n", n, GetLastError());
    lx = (HICON)1;
    n = ExtractIconExA(path, -1, &lx, NULL, 1);
    printf("index -1 with array -> %u %p\n", n, lx);
    n = ExtractIconExA(path, 2, l, s, 0);
    printf("nIcons 0 -> %u\n", n);
    n = ExtractIconExA(path, 0, NULL, NULL, 1);
    printf("no arrays idx0 -> %u\n", n);
    ico("C:\\t.ico");
    n = ExtractIconExA("C:\\t.ico", -1, NULL, NULL, 0);
    printf("ico count %u\n", n);
    lx = 0;
    sx = 0;
    n = ExtractIconExA("C:\\t.ico", 0, &lx, &sx, 1);
    printf("ico 0 -> %u %p %p\n", n, lx, sx);
    lx = (HICON)1;
    sx = (HICON)1;
    n = ExtractIconExA("C:\\t.ico", 1, &lx, &sx, 1);
    printf("ico 1 -> %u %p %p\n", n, lx, sx);
    lx = 0;
    n = ExtractIconExA("C:\\t.ico", 0, &lx, NULL, 2);
    printf("ico 0 n2 -> %u %p\n", n, lx);
    // by resource id negative
    HICON ln = 0;
    n = ExtractIconExA(path, -3, &ln, NULL, 1);
    printf("id 3 -> %u %p\n", n, ln);
    ln = 0;
    n = ExtractIconExA(path, -31999, &ln, NULL, 1);
    printf("id 31999 -> %u %p\n", n, ln);
    SHFILEINFOA fi = {};
    DWORD_PTR r = SHGetFileInfoA(path, 0, &fi, sizeof fi, SHGFI_ICON | SHGFI_LARGEICON);
    printf("shgfi icon -> %lu %p %d\n", (unsigned long)r, fi.hIcon, fi.iIcon);
    r = SHGetFileInfoA(path, 0, &fi, sizeof fi, SHGFI_DISPLAYNAME);
    printf("shgfi name -> %lu %s\n", (unsigned long)r, fi.szDisplayName);
    r = SHGetFileInfoA("C:\\nosuch.dll", 0, &fi, sizeof fi, SHGFI_ICON);
    printf("shgfi missing -> %lu\n", (unsigned long)r);
    return 0;
}
