// Black-box program behind the type library error codes (run with win32-oracle). It loads the
// system's stdole2.tlb and asks for what is not there; it registers a copy of it for a moment to
// see the help folder written when none is given, then puts the original registration back.
// It builds against this platform's headers too (wide literals through OLESTR, wide texts printed
// in the system code page, files written with the C library in the current folder), and is
// compared with its recording as far as this machine can answer it: it has no stdole2.tlb.
// Answers: a missing, empty or foreign file gives TYPE_E_CANTLOADLIBRARY; indexes, GUIDs, member
// ids and references out of range give TYPE_E_ELEMENTNOTFOUND; a library not registered gives
// TYPE_E_LIBNOTREGISTERED from QueryPathOfRegTypeLib; a locale without its own key falls back to
// the neutral one; without a help folder HELPDIR names the library's own folder.
// Where Wine departs from the documented or long-known behaviour we keep the latter: it
// unregisters an unknown library with E_INVALIDARG (TYPE_E_REGISTRYACCESS here), finds version
// 2.0 when 1.0 is asked for (the major version must match here) and takes a zero hash in IsName
// and FindName as a name that matches nothing (the hash is not needed here).
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>
#include <stdio.h>

// A wide text in the system code page, for printing.
static const char* narrow(const OLECHAR* w) {
    static char b[4][512];
    static int n;
    char* out = b[n++ % 4];
    out[0] = 0;
    if (w) WideCharToMultiByte(CP_ACP, 0, w, -1, out, sizeof b[0], nullptr, nullptr);
    return out;
}

static void writeFile(const char* name, const char* bytes, size_t size) {
    FILE* f = fopen(name, "wb");
    if (!f) return;
    if (size) fwrite(bytes, 1, size, f);
    fclose(f);
}

static bool copyFile(const char* from, const char* to) {
    FILE* in = fopen(from, "rb");
    if (!in) return false;
    FILE* out = fopen(to, "wb");
    if (!out) {
        fclose(in);
        return false;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, in)) > 0) fwrite(buf, 1, n, out);
    fclose(in);
    fclose(out);
    return true;
}

static void show(const char* what, HRESULT hr) { printf("%-40s 0x%08X\n", what, (unsigned)hr); }

static void regValue(const char* key) {
    char v[512] = {};
    LONG n = sizeof v;
    LONG r = RegQueryValueA(HKEY_CLASSES_ROOT, key, v, &n);
    printf("  %s -> %ld '%s'\n", key, (long)r, v);
}

int main() {
    CoInitialize(nullptr);
    ITypeLib* lib = nullptr;
    show("missing file", LoadTypeLibEx(OLESTR("C:\\nope\\nope.tlb"), REGKIND_NONE, &lib));
    writeFile("text.tlb", "not a tlb", 9);
    show("text file", LoadTypeLibEx(OLESTR("text.tlb"), REGKIND_NONE, &lib));
    writeFile("empty.tlb", "", 0);
    show("empty file", LoadTypeLibEx(OLESTR("empty.tlb"), REGKIND_NONE, &lib));
    show("null name", LoadTypeLibEx(nullptr, REGKIND_NONE, &lib));
    show("stdole2", LoadTypeLibEx(OLESTR("stdole2.tlb"), REGKIND_NONE, &lib));
    if (!lib) {
        printf("no stdole2.tlb: nothing more to ask\n");
        return 0;
    }
    UINT n = lib->GetTypeInfoCount();
    printf("count %u\n", n);
    ITypeInfo* ti = nullptr;
    TYPEKIND k;
    show("GetTypeInfo(count)", lib->GetTypeInfo(n, &ti));
    show("GetTypeInfoType(count)", lib->GetTypeInfoType(n, &k));
    BSTR name = nullptr;
    show("GetDocumentation(count)", lib->GetDocumentation(n, &name, nullptr, nullptr, nullptr));
    show("GetDocumentation(-2)", lib->GetDocumentation(-2, &name, nullptr, nullptr, nullptr));
    GUID g = {0x12345678, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
    show("GetTypeInfoOfGuid(unknown)", lib->GetTypeInfoOfGuid(g, &ti));
    TLIBATTR* la;
    lib->GetLibAttr(&la);
    printf("lib version %u.%u lcid %lx flags %u syskind %d\n", la->wMajorVerNum, la->wMinorVerNum,
           (unsigned long)la->lcid, la->wLibFlags, la->syskind);
    GUID libid = la->guid;
    WORD maj = la->wMajorVerNum, min = la->wMinorVerNum;
    lib->ReleaseTLibAttr(la);
    OLECHAR buf[64] = OLESTR("stdfont");
    BOOL found = 7;
    show("IsName(stdfont)", lib->IsName(buf, 0, &found));
    printf("  found %d buf %s\n", found, narrow(buf));
    OLECHAR buf2[64] = OLESTR("nosuchname");
    found = 7;
    show("IsName(nosuchname)", lib->IsName(buf2, 0, &found));
    printf("  found %d\n", found);
    ITypeInfo* infos[4] = {};
    MEMBERID ids[4];
    USHORT cf = 4;
    OLECHAR buf3[64] = OLESTR("stdfont");
    show("FindName(stdfont)", lib->FindName(buf3, 0, infos, ids, &cf));
    printf("  found %u id %ld\n", cf, cf ? (long)ids[0] : 0L);
    cf = 4;
    OLECHAR buf4[64] = OLESTR("nosuchname");
    show("FindName(nosuchname)", lib->FindName(buf4, 0, infos, ids, &cf));
    printf("  found %u\n", cf);
    for (UINT i = 0; i < n; ++i) {
        lib->GetTypeInfoType(i, &k);
        if (k != TKIND_COCLASS) continue;
        lib->GetTypeInfo(i, &ti);
        BSTR nm;
        ti->GetDocumentation(MEMBERID_NIL, &nm, nullptr, nullptr, nullptr);
        printf("coclass %s\n", narrow(nm));
        INT fl;
        HREFTYPE ref;
        ITypeInfo* r2 = nullptr;
        show("GetImplTypeFlags(99)", ti->GetImplTypeFlags(99, &fl));
        show("GetRefTypeOfImplType(99)", ti->GetRefTypeOfImplType(99, &ref));
        show("GetRefTypeOfImplType(-1) coclass", ti->GetRefTypeOfImplType((UINT)-1, &ref));
        show("GetRefTypeInfo(0xdead0000)", ti->GetRefTypeInfo(0xdead0000, &r2));
        BSTR names[4];
        UINT cn = 9;
        show("GetNames(bad memid)", ti->GetNames(0x7777, names, 4, &cn));
        show("GetDocumentation(bad memid)", ti->GetDocumentation(0x7777, &nm, nullptr, nullptr, nullptr));
        ITypeComp* tc = nullptr;
        show("ti GetTypeComp", ti->GetTypeComp(&tc));
        TYPEATTR* ta;
        ti->GetTypeAttr(&ta);
        printf("  coclass cbSizeInstance %lu align %u vft %u flags %x\n", (unsigned long)ta->cbSizeInstance,
               ta->cbAlignment, ta->cbSizeVft, ta->wTypeFlags);
        ti->ReleaseTypeAttr(ta);
        break;
    }
    BSTR path = nullptr;
    show("QueryPath(unknown)", QueryPathOfRegTypeLib(g, 1, 0, 0, &path));
    show("UnRegister(unknown)", UnRegisterTypeLib(g, 1, 0, 0, SYS_WIN32));
    show("QueryPath(stdole 2.0)", QueryPathOfRegTypeLib(libid, maj, min, 0, &path));
    printf("  path %s\n", path ? narrow(path) : "(null)");
    show("QueryPath(stdole 2.99)", QueryPathOfRegTypeLib(libid, maj, 99, 0, &path));
    show("QueryPath(stdole 2.0 lcid 411)", QueryPathOfRegTypeLib(libid, maj, 0, 0x411, &path));
    show("QueryPath(stdole 1.0)", QueryPathOfRegTypeLib(libid, 1, 0, 0, &path));
    char key[200];
    OLECHAR gs[64];
    StringFromGUID2(libid, gs, 64);
    sprintf(key, "TypeLib\\%s\\%x.%x\\HELPDIR", narrow(gs), maj, min);
    regValue(key);
    sprintf(key, "TypeLib\\%s\\%x.%x\\FLAGS", narrow(gs), maj, min);
    regValue(key);
    sprintf(key, "TypeLib\\%s\\%x.%x", narrow(gs), maj, min);
    regValue(key);
    copyFile("C:\\windows\\system32\\stdole2.tlb", "copy.tlb");
    ITypeLib* copy = nullptr;
    char here[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, here);
    lstrcatA(here, "\\copy.tlb");
    OLECHAR copyPath[MAX_PATH], helpPath[] = OLESTR("D:\\HELP");
    MultiByteToWideChar(CP_ACP, 0, here, -1, copyPath, MAX_PATH);
    show("load copy", LoadTypeLibEx(copyPath, REGKIND_NONE, &copy));
    // Temporarily register the copy under its own path and read back, then put the original back.
    char origPath[512] = {};
    LONG on = sizeof origPath;
    sprintf(key, "TypeLib\\%s\\%x.%x\\0\\win32", narrow(gs), maj, min);
    RegQueryValueA(HKEY_CLASSES_ROOT, key, origPath, &on);
    char origHelp[512] = {};
    LONG oh = sizeof origHelp;
    char hk[200];
    sprintf(hk, "TypeLib\\%s\\%x.%x\\HELPDIR", narrow(gs), maj, min);
    LONG hr0 = RegQueryValueA(HKEY_CLASSES_ROOT, hk, origHelp, &oh);
    RegDeleteKeyA(HKEY_CLASSES_ROOT, hk);
    show("RegisterTypeLib(copy, NULL help)", RegisterTypeLib(copy, copyPath, nullptr));
    regValue(hk);
    regValue(key);
    RegDeleteKeyA(HKEY_CLASSES_ROOT, hk);
    show("RegisterTypeLib(copy, help)", RegisterTypeLib(copy, copyPath, helpPath));
    regValue(hk);
    OLECHAR wp[512];
    MultiByteToWideChar(CP_ACP, 0, origPath, -1, wp, 512);
    OLECHAR wh[512];
    MultiByteToWideChar(CP_ACP, 0, origHelp, -1, wh, 512);
    RegDeleteKeyA(HKEY_CLASSES_ROOT, hk);
    show("restore", RegisterTypeLib(copy, wp, hr0 == 0 ? wh : nullptr));
    regValue(hk);
    regValue(key);
    return 0;
}
