// regsvr: registers or unregisters a COM server library of the current machine by calling its
// DllRegisterServer or DllUnregisterServer.
//
//   regsvr [/u] LIBRARY...
//
// Exit code 0 when every library succeeded, 1 otherwise, with a message on standard error.
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: regsvr [/u] LIBRARY...\n"
                         "  registers each library (calls DllRegisterServer); /u unregisters it\n");
    return 1;
}

bool isSwitch(const char* arg, const char* name) {
    return (arg[0] == '/' || arg[0] == '-') && lstrcmpiA(arg + 1, name) == 0;
}

bool runOne(const std::string& library, bool unregister) {
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    HMODULE module = LoadLibraryA(library.c_str());
    if (!module) {
        std::fprintf(stderr, "regsvr: cannot load %s (error %lu)\n", library.c_str(),
                     static_cast<unsigned long>(GetLastError()));
        return false;
    }
    using Entry = HRESULT(STDAPICALLTYPE*)();
    auto call = reinterpret_cast<Entry>(GetProcAddress(module, entry));
    if (!call) {
        std::fprintf(stderr, "regsvr: %s has no %s\n", library.c_str(), entry);
        FreeLibrary(module);
        return false;
    }
    HRESULT hr = call();
    FreeLibrary(module);
    if (FAILED(hr)) {
        std::fprintf(stderr, "regsvr: %s of %s failed (0x%08lX)\n", entry, library.c_str(),
                     static_cast<unsigned long>(static_cast<DWORD>(hr)));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    std::vector<std::string> libraries;
    for (int i = 1; i < argc; ++i) {
        if (isSwitch(argv[i], "u"))
            unregister = true;
        else if (argv[i][0] == '/' && std::strlen(argv[i]) == 2)
            return usage();
        else
            libraries.push_back(argv[i]);
    }
    if (libraries.empty()) return usage();
    if (FAILED(CoInitialize(nullptr))) return 1;
    bool ok = true;
    for (const std::string& library : libraries) ok = runOne(library, unregister) && ok;
    CoUninitialize();
    return ok ? 0 : 1;
}
