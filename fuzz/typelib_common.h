// Loading a type library image through the platform's LoadTypeLibEx, from a file on the fuzz
// program's machine, and asking it everything ITypeLib and ITypeInfo answer.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_machine.h"

namespace fuzz {

// Puts an image where the platform's loader can read it and then queries the loaded library. Each
// call of imageFile writes the same path, so an image has to be loaded before the next one is
// written. The walk judges no answer: a failed call is skipped, and whatever a successful one
// hands out is released.
inline std::u16string imageFile(const uint8_t* data, size_t size) {
    std::string path = machineRoot() + "/input.tlb";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        // Opening with "wb" has already emptied the file, so an input of no bytes still replaces
        // the previous image.
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // Widening byte by byte is right only for ASCII, which the path is: a fixed folder, a fixed
    // pattern and mkdtemp's letters.
    return std::u16string(path.begin(), path.end());
}

inline void walk(ITypeLib* lib) {
    TLIBATTR* la = nullptr;
    if (SUCCEEDED(lib->GetLibAttr(&la))) lib->ReleaseTLibAttr(la);
    BSTR name = nullptr, doc = nullptr, file = nullptr;
    DWORD context = 0;
    // Index -1 asks for the library's own documentation instead of a type's.
    if (SUCCEEDED(lib->GetDocumentation(-1, &name, &doc, &context, &file))) {
        SysFreeString(name);
        SysFreeString(doc);
        SysFreeString(file);
    }
    UINT count = lib->GetTypeInfoCount();
    for (UINT i = 0; i < count; ++i) {
        ITypeInfo* info = nullptr;
        if (FAILED(lib->GetTypeInfo(i, &info))) continue;
        TYPEATTR* attr = nullptr;
        if (SUCCEEDED(info->GetTypeAttr(&attr))) {
            // The count lives in attr, so attr is released only after this loop.
            for (UINT k = 0; k < attr->cImplTypes; ++k) {
                HREFTYPE ref = 0;
                INT flags = 0;
                info->GetImplTypeFlags(k, &flags);
                if (SUCCEEDED(info->GetRefTypeOfImplType(k, &ref))) {
                    ITypeInfo* target = nullptr;
                    // The target is released without being walked, so types that refer to each
                    // other cannot cause endless recursion.
                    if (SUCCEEDED(info->GetRefTypeInfo(ref, &target))) target->Release();
                }
            }
            info->ReleaseTypeAttr(attr);
        }
        // The strings freed earlier are stale here, but they are read again only after a success
        // has overwritten them.
        if (SUCCEEDED(info->GetDocumentation(MEMBERID_NIL, &name, &doc, &context, &file))) {
            SysFreeString(name);
            SysFreeString(doc);
            SysFreeString(file);
        }
        info->Release();
    }
}

}  // namespace fuzz
