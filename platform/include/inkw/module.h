// How a module's compiled resources reach the platform's module table: the object that
// inkw_add_resources generates for each library and program calls these when the module is loaded
// and unloaded. Programs look modules up with the Win32 functions (GetModuleHandleA,
// GetModuleHandleExA, GetModuleFileNameA).
#pragma once
#pragma GCC visibility push(default)
#include <cstddef>

// Called by each module's generated resource object when the module is loaded (anchor is any
// address inside the module) and, with the same anchor, from its static destructor when the module
// is unloaded, so a library closed with dlclose drops out of the table.
extern "C" void InkwRegisterModuleResources(const void* anchor, const void* data, std::size_t size);
extern "C" void InkwUnregisterModuleResources(const void* anchor);
#pragma GCC visibility pop
