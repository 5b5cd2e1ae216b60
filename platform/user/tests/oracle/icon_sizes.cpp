// Black-box program for win32-oracle: the sizes LoadImageA and ExtractIconExA give icons. Files of
// one or two 32-bit images are written to the current folder and loaded at no size (the image's
// own: the first one's), at the default size and at sizes no image has (stretched); the system's
// icons are loaded at sizes of their own too.
//
// Where the platform departs from the recording on purpose (icon_sizes.deviations): the system's
// icons here are drawn at 32 by 32 only, so their own size is 32 by 32.
#define OEMRESOURCE
#include <windows.h>
#include <shellapi.h>
#include <cstdio>
#include <vector>

// An .ico file of 32-bit images of the given sizes, in that order.
static void writeIco(const char* path, std::vector<int> sizes) {
    std::vector<std::vector<BYTE>> images;
    for (int s : sizes) {
        std::vector<BYTE> img(sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER* bi = (BITMAPINFOHEADER*)img.data();
        bi->biSize = sizeof *bi;
        bi->biWidth = s;
        bi->biHeight = 2 * s;
        bi->biPlanes = 1;
        bi->biBitCount = 32;
        for (int i = 0; i < s * s; ++i) {
            img.push_back(BYTE(s));
            img.push_back(0);
            img.push_back(0);
            img.push_back(255);
        }
        int maskStride = ((s + 31) / 32) * 4;
        img.insert(img.end(), size_t(maskStride) * s, 0);
        images.push_back(img);
    }
    std::vector<BYTE> f = {0, 0, 1, 0, BYTE(sizes.size()), 0};
    size_t offset = 6 + 16 * sizes.size();
    for (size_t i = 0; i < sizes.size(); ++i) {
        int s = sizes[i];
        DWORD sz = DWORD(images[i].size());
        BYTE e[16] = {
            BYTE(s),      BYTE(s),           0, 0, 1, 0, 32, 0, BYTE(sz), BYTE(sz >> 8), BYTE(sz >> 16), 0,
            BYTE(offset), BYTE(offset >> 8), 0, 0};
        f.insert(f.end(), e, e + 16);
        offset += sz;
    }
    for (auto& i : images) f.insert(f.end(), i.begin(), i.end());
    FILE* out = fopen(path, "wb");
    fwrite(f.data(), 1, f.size(), out);
    fclose(out);
}

static void size(const char* what, HANDLE h) {
    if (!h) {
        printf("%s: none err=%lu\n", what, GetLastError());
        return;
    }
    ICONINFO ii = {};
    GetIconInfo((HICON)h, &ii);
    BITMAP bm = {};
    GetObjectA(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
    printf("%s: %ldx%ld\n", what, long(bm.bmWidth), long(bm.bmHeight));
}

int main() {
    writeIco("a16_48.ico", {16, 48});
    writeIco("a48_16.ico", {48, 16});
    writeIco("a16.ico", {16});
    writeIco("a20_24.ico", {20, 24});
    size("file 16,48 at 0,0", LoadImageA(NULL, "a16_48.ico", IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
    size("file 48,16 at 0,0", LoadImageA(NULL, "a48_16.ico", IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
    size("file 20,24 at 0,0", LoadImageA(NULL, "a20_24.ico", IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
    size("file 16 at 0,24", LoadImageA(NULL, "a16.ico", IMAGE_ICON, 0, 24, LR_LOADFROMFILE));
    size("file 16,48 default",
         LoadImageA(NULL, "a16_48.ico", IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
    size("file 16 default", LoadImageA(NULL, "a16.ico", IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
    size("file 16 at 32", LoadImageA(NULL, "a16.ico", IMAGE_ICON, 32, 32, LR_LOADFROMFILE));
    size("file 16,48 at 24", LoadImageA(NULL, "a16_48.ico", IMAGE_ICON, 24, 24, LR_LOADFROMFILE));
    size("OIC_HAND 16 shared", LoadImageA(NULL, MAKEINTRESOURCEA(OIC_HAND), IMAGE_ICON, 16, 16, LR_SHARED));
    size("OIC_HAND 0 shared", LoadImageA(NULL, MAKEINTRESOURCEA(OIC_HAND), IMAGE_ICON, 0, 0, LR_SHARED));
    size("OIC_HAND 48", LoadImageA(NULL, MAKEINTRESOURCEA(OIC_HAND), IMAGE_ICON, 48, 48, 0));
    size("OIC_QUES default",
         LoadImageA(NULL, MAKEINTRESOURCEA(OIC_QUES), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    size("OIC_NOTE 20,40", LoadImageA(NULL, MAKEINTRESOURCEA(OIC_NOTE), IMAGE_ICON, 20, 40, 0));
    size("IDI_HAND icon", LoadIconA(NULL, IDI_HAND));
    HANDLE a = LoadImageA(NULL, MAKEINTRESOURCEA(OIC_BANG), IMAGE_ICON, 24, 24, LR_SHARED);
    HANDLE b = LoadImageA(NULL, MAKEINTRESOURCEA(OIC_BANG), IMAGE_ICON, 24, 24, LR_SHARED);
    HANDLE c = LoadImageA(NULL, MAKEINTRESOURCEA(OIC_BANG), IMAGE_ICON, 24, 24, 0);
    printf("OIC_BANG 24 shared twice: %s; not shared: %s\n", a == b ? "same" : "two",
           c == a ? "same" : "another");
    printf("OIC_BANG 24 not shared destroyed: %d\n", DestroyIcon((HICON)c));
    const char* files[] = {"a16.ico", "a48_16.ico", "a20_24.ico"};
    for (const char* file : files) {
        HICON large = NULL, small = NULL;
        UINT n = ExtractIconExA(file, 0, &large, &small, 1);
        printf("extract %s n=%u\n", file, n);
        size("  large", large);
        size("  small", small);
    }
    return 0;
}
