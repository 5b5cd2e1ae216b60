// A library for the loader tests. Its attach/detach hook appends each call to the file named by
// KERNEL_DLLMAIN_LOG; built once as it is and once refusing its attach.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

void note(const char* what) {
    const char* path = std::getenv("KERNEL_DLLMAIN_LOG");
    if (!path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", what);
        std::fclose(f);
    }
}

}  // namespace

INKW_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            note(reserved ? "attach static" : "attach");
            if (std::getenv("KERNEL_DLLMAIN_NO_THREADS")) DisableThreadLibraryCalls(instance);
#ifdef KERNEL_TESTLIB_REFUSE
            return FALSE;
#else
            return TRUE;
#endif
        case DLL_PROCESS_DETACH:
            note(reserved ? "detach exit" : "detach");
            return TRUE;
        case DLL_THREAD_ATTACH:
            note("thread attach");
            return TRUE;
        case DLL_THREAD_DETACH:
            note("thread detach");
            return TRUE;
    }
    return TRUE;
}

INKW_EXPORT int WINAPI KernelTestAnswer(void) { return 42; }
