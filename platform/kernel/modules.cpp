// LoadLibraryA and friends over the dynamic linker. A module's handle is its load base as dladdr
// reports it, the same handle the resource functions take. A library's attach/detach hook is its
// export "DllMain", called under the loader lock as on Windows.
#include <windows.h>

#include <inkw/machine.h>
#include <resource/modules.h>
#include <inkw/trace.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <link.h>
#include <map>
#include <set>
#include <mutex>
#include <unistd.h>
#include <vector>

#include <base/barrier.h>

#include "elf_image.h"
#include "modules_internal.h"
#include "search.h"

namespace inkw::kernel {
namespace {

using DllMainProc = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

struct ModuleRecord {
    void* dl = nullptr;
    std::string hostPath;
    int references = 0;
    uint64_t loadOrder = 0;
    DllMainProc dllMain = nullptr;
    bool attached = false;  // DLL_PROCESS_ATTACH answered TRUE; owes a detach
    bool threadCalls = true;
};

struct Loader {
    std::recursive_mutex lock;
    std::map<HMODULE, ModuleRecord> modules;
    // Libraries freed for the last time that the dynamic loader keeps mapped all the same (one
    // with unique symbols or thread-local destructors is never unmapped): no longer loaded to a
    // program, so a later load of that name reads its file afresh.
    std::set<HMODULE> released;
    uint64_t nextOrder = 1;
};

Loader& loader() {
    static Loader* l = new Loader;  // never destroyed: libraries may be freed during exit
    return *l;
}

bool releasedModule(HMODULE base) {
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    return l.released.count(base) != 0;
}

HMODULE baseOfAddress(const void* address) {
    Dl_info info{};
    if (!address || !::dladdr(address, &info)) return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE baseOfDl(void* dl) {
    link_map* map = nullptr;
    if (::dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
    return baseOfAddress(map->l_ld);
}

HMODULE programBase() { return inkw::modules::program(); }

struct LoadedObject {
    HMODULE base;
    std::string path;
};

// Every object the dynamic linker has loaded, the program first.
std::vector<LoadedObject> loadedObjects() {
    std::vector<LoadedObject> out;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* list = static_cast<std::vector<LoadedObject>*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
                const void* addr =
                    reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
                HMODULE base = baseOfAddress(addr);
                std::string path = info->dlpi_name ? info->dlpi_name : "";
                if (list->empty() && path.empty()) path = programPath();
                if (base && !path.empty()) list->push_back(LoadedObject{base, path});
                break;
            }
            return 0;
        },
        &out);
    return out;
}

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The host path of a loaded module by handle; empty when no module has that handle.
std::string pathOfModule(HMODULE module) {
    if (module == programBase()) return programPath();
    {
        Loader& l = loader();
        std::lock_guard<std::recursive_mutex> guard(l.lock);
        if (auto it = l.modules.find(module); it != l.modules.end()) return it->second.hostPath;
    }
    for (const LoadedObject& o : loadedObjects())
        if (o.base == module && !releasedModule(o.base)) return o.path;
    return {};
}

// A loaded module whose file name matches (without regard to case), or whose host path is `path`.
HMODULE findLoaded(std::string_view fileName, const std::string& path) {
    std::string want = foldName(fileName);
    for (const LoadedObject& o : loadedObjects()) {
        if (releasedModule(o.base)) continue;
        if (!path.empty() ? o.path == path : foldName(fileNameOf(o.path)) == want) return o.base;
    }
    return nullptr;
}

// A symbol the module itself exports: dlsym also looks into the module's dependencies, which
// GetProcAddress must not.
void* ownExport(void* dl, HMODULE module, const char* name) {
    void* sym = ::dlsym(dl, name);
    if (!sym || baseOfAddress(sym) != module) return nullptr;
    return sym;
}

// One row of the ordinal table a module's definition file generates (cmake/InkwExports.cmake).
struct ExportOrdinal {
    unsigned short ordinal;
    const char* name;
};

DWORD errorForDlopen(const char* message) {
    if (!message) return ERROR_MOD_NOT_FOUND;
    for (const char* bad : {"invalid ELF header", "file too short", "wrong ELF class", "ELF file"})
        if (std::strstr(message, bad)) return ERROR_BAD_EXE_FORMAT;
    return ERROR_MOD_NOT_FOUND;
}

HMODULE failModule(DWORD code) {
    SetLastError(code);
    return nullptr;
}

// The system libraries whose exports this platform library carries itself: asked for by their
// Windows names, they are answered with its own handle and never looked for on disk.
constexpr std::string_view kBuiltInModules[] = {
    "KERNEL32.DLL", "USER32.DLL",   "GDI32.DLL", "ADVAPI32.DLL", "OLE32.DLL",   "SHELL32.DLL",
    "COMCTL32.DLL", "WINSPOOL.DRV", "MPR.DLL",   "WINMM.DLL",    "VERSION.DLL", "SHLWAPI.DLL",
};

HMODULE builtInModule(std::string_view name) {
    std::string want = foldName(name);
    for (std::string_view builtIn : kBuiltInModules)
        if (foldName(builtIn) == want) return baseOfAddress(reinterpret_cast<const void*>(&failModule));
    return nullptr;
}

}  // namespace

void notifyThreadAttach() {
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    for (auto& [base, m] : l.modules)
        if (m.attached && m.dllMain && m.threadCalls)
            m.dllMain(reinterpret_cast<HINSTANCE>(base), DLL_THREAD_ATTACH, nullptr);
}

void notifyThreadDetach() {
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    for (auto& [base, m] : l.modules)
        if (m.attached && m.dllMain && m.threadCalls)
            m.dllMain(reinterpret_cast<HINSTANCE>(base), DLL_THREAD_DETACH, nullptr);
}

void detachAllAtExit() {
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    std::vector<std::pair<uint64_t, HMODULE>> order;
    for (auto& [base, m] : l.modules)
        if (m.attached && m.dllMain) order.emplace_back(m.loadOrder, base);
    std::sort(order.rbegin(), order.rend());
    for (auto& [ignored, base] : order) {
        ModuleRecord& m = l.modules[base];
        m.attached = false;
        m.dllMain(reinterpret_cast<HINSTANCE>(base), DLL_PROCESS_DETACH, reinterpret_cast<LPVOID>(1));
    }
}

}  // namespace inkw::kernel

using namespace inkw;
using namespace inkw::kernel;

extern "C" HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) {
    return inkw::barrier::lastError("LoadLibraryA", HMODULE(nullptr), [&]() -> HMODULE {
        if (!lpLibFileName) return failModule(ERROR_INVALID_PARAMETER);
        if (!*lpLibFileName) return failModule(ERROR_MOD_NOT_FOUND);
        std::string name = withDefaultExtension(lpLibFileName, ".DLL");
        std::string path;
        if (hasPath(name) && isAbsolute(name)) {
            Result<std::string> found = resolveFile(name);
            if (!found) return failModule(ERROR_MOD_NOT_FOUND);
            path = *found;
        } else if (hasPath(name)) {
            // A relative path is looked for below each folder of the search order.
            for (const std::string& dir : searchFolders()) {
                if (Result<std::string> found = resolveFileFrom(dir, name); found) {
                    path = *found;
                    break;
                }
            }
        } else if (HMODULE builtIn = builtInModule(name)) {
            // Always in memory and never unloaded, so it is not counted either.
            return builtIn;
        } else if (HMODULE loaded = findLoaded(name, {})) {
            // A module of that name in memory already is the one Windows hands out.
            path = inkw::kernel::pathOfModule(loaded);
        } else {
            path = searchFile(name);
        }
        if (path.empty()) return failModule(ERROR_MOD_NOT_FOUND);

        // The dynamic loader maps what the headers say and faults later on a page the file does not
        // have, so a library that is not whole is refused here first.
        if (DWORD e = checkLoadableImage(path)) {
            INKW_TRACE("kernel", "LoadLibraryA %s: not a loadable library (%lu)", path.c_str(),
                       static_cast<unsigned long>(e));
            return failModule(e == ERROR_FILE_NOT_FOUND ? ERROR_MOD_NOT_FOUND : e);
        }
        Loader& l = loader();
        std::lock_guard<std::recursive_mutex> guard(l.lock);
        void* already = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (already) ::dlclose(already);
        void* dl = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!dl) {
            const char* why = ::dlerror();
            INKW_TRACE("kernel", "LoadLibraryA %s: %s", path.c_str(), why ? why : "?");
            return failModule(errorForDlopen(why));
        }
        HMODULE base = baseOfDl(dl);
        if (!base) {
            ::dlclose(dl);
            return failModule(ERROR_MOD_NOT_FOUND);
        }
        if (auto it = l.modules.find(base); it != l.modules.end()) {
            ++it->second.references;
            return base;
        }
        // A library freed before but kept mapped is loaded anew as far as its program can tell.
        const bool reloaded = l.released.erase(base) != 0;
        ModuleRecord& m = l.modules[base];
        m.dl = dl;
        m.hostPath = path;
        m.references = 1;
        m.loadOrder = l.nextOrder++;
        // Libraries the program was linked with were in memory before anyone asked: their
        // process-attach work is not ours to run.
        if (!already || reloaded) m.dllMain = reinterpret_cast<DllMainProc>(ownExport(dl, base, "DllMain"));
        if (m.dllMain) {
            if (!m.dllMain(reinterpret_cast<HINSTANCE>(base), DLL_PROCESS_ATTACH, nullptr)) {
                // As on Windows: a refused attach is followed by the detach, then the unload.
                m.dllMain(reinterpret_cast<HINSTANCE>(base), DLL_PROCESS_DETACH, nullptr);
                l.modules.erase(base);
                ::dlclose(dl);
                return failModule(ERROR_DLL_INIT_FAILED);
            }
            m.attached = true;
        }
        return base;
    });
}

extern "C" BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
    return inkw::barrier::lastError("FreeLibrary", BOOL(FALSE), [&]() -> BOOL {
        Loader& l = loader();
        std::lock_guard<std::recursive_mutex> guard(l.lock);
        auto it = l.modules.find(hLibModule);
        if (it == l.modules.end()) {
            // The program and the libraries it was linked with stay; freeing them changes nothing.
            if (hLibModule && !pathOfModule(hLibModule).empty()) return TRUE;
            SetLastError(ERROR_MOD_NOT_FOUND);
            return FALSE;
        }
        ModuleRecord& m = it->second;
        void* dl = m.dl;
        if (--m.references > 0) {
            ::dlclose(dl);
            return TRUE;
        }
        if (m.attached && m.dllMain) {
            m.attached = false;
            m.dllMain(reinterpret_cast<HINSTANCE>(hLibModule), DLL_PROCESS_DETACH, nullptr);
        }
        l.modules.erase(it);
        l.released.insert(hLibModule);
        ::dlclose(dl);
        return TRUE;
    });
}

extern "C" FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) try {
    HMODULE module = hModule ? hModule : programBase();
    std::string path = pathOfModule(module);
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (!lpProcName) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* dl = module == programBase() ? ::dlopen(nullptr, RTLD_NOW)
                                       : ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!dl) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* sym = nullptr;
    if (IS_INTRESOURCE(lpProcName)) {
        // A module's ordinals come from its module-definition file, as a table of its own that
        // names the export of each number; a module without one exports by name only.
        WORD ordinal = LOWORD(reinterpret_cast<uintptr_t>(lpProcName));
        auto* table = static_cast<const ExportOrdinal*>(ownExport(dl, module, "InkwExportOrdinals"));
        for (const ExportOrdinal* e = table; ordinal != 0 && e && e->name; ++e)
            if (e->ordinal == ordinal) {
                sym = ownExport(dl, module, e->name);
                break;
            }
    } else {
        sym = ownExport(dl, module, lpProcName);
    }
    ::dlclose(dl);
    if (!sym) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(sym);
} catch (...) {
    return inkw::barrier::caughtLastError("GetProcAddress", FARPROC(nullptr));
}

extern "C" HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
    return inkw::barrier::lastError("GetModuleHandleA", HMODULE(nullptr), [&]() -> HMODULE {
        if (!lpModuleName) return programBase();
        std::string name = withDefaultExtension(lpModuleName, ".DLL");
        HMODULE found = nullptr;
        if (hasPath(name)) {
            Result<std::string> path = resolveFile(name);
            if (path) found = findLoaded({}, *path);
        } else {
            found = builtInModule(name);
            if (!found) found = findLoaded(name, {});
        }
        if (!found) return failModule(ERROR_MOD_NOT_FOUND);
        return found;
    });
}

// Only the lookup by address without a reference is kept: modules here are not counted per
// handle, so the other flags are refused.
extern "C" BOOL WINAPI GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule) {
    return inkw::barrier::lastError("GetModuleHandleExA", BOOL(FALSE), [&]() -> BOOL {
        if (!phModule) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *phModule = nullptr;
        constexpr DWORD kByAddress =
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
        if (dwFlags != kByAddress) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        HMODULE found = inkw::modules::fromAddress(lpModuleName);
        if (!found) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return FALSE;
        }
        *phModule = found;
        return TRUE;
    });
}

extern "C" DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    return inkw::barrier::lastError("GetModuleFileNameA", DWORD(0), [&]() -> DWORD {
        std::string host = pathOfModule(hModule ? hModule : programBase());
        if (host.empty()) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        std::string dos = inkw::machine::dosPathFromHost(host);
        if (nSize == 0 || !lpFilename) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        if (dos.size() >= nSize) {
            // Truncated to nSize characters counting the terminating null, which is written.
            std::memcpy(lpFilename, dos.data(), nSize - 1);
            lpFilename[nSize - 1] = 0;
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return nSize;
        }
        std::memcpy(lpFilename, dos.c_str(), dos.size() + 1);
        SetLastError(ERROR_SUCCESS);
        return static_cast<DWORD>(dos.size());
    });
}

extern "C" BOOL WINAPI DisableThreadLibraryCalls(HMODULE hLibModule) try {
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    auto it = l.modules.find(hLibModule);
    if (it == l.modules.end()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    it->second.threadCalls = false;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("DisableThreadLibraryCalls", BOOL(FALSE));
}
