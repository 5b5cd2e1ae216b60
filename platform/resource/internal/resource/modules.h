// The module table inside the platform: every loaded module (the program and each shared library)
// has a handle, its load base as the dynamic linker reports it (dladdr's dli_fbase), and its
// compiled resources.
#pragma once
#include <cstddef>
#include <string>

#include <windef.h>
#include <inkw/module.h>

namespace inkw::modules {

// The handle of the module that contains the given address, or NULL when none does.
HMODULE fromAddress(const void* address);
// The program's own module (what GetModuleHandleA(NULL) answers).
HMODULE program();
// True when the handle names a module loaded in this process (the program or a shared library).
bool isLoaded(HMODULE module);
// The host path of a module's file (absolute), or empty when the handle names no module.
std::string hostPath(HMODULE module);

struct ResourceBlob {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};
// The compiled .res data linked into a module; empty when it has none. The bytes stay valid while
// the module is loaded. A NULL handle means the program.
ResourceBlob resources(HMODULE module);

}  // namespace inkw::modules
