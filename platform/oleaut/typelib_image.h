// The in-memory form of a type library and the reader of its compiled image (the layout is
// described in typelib_image.cpp, next to the code that checks it).
#pragma once
#include <oaidl.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace inkw::oleaut {

struct ImplEntry {
    UINT type = 0;  // index of the referenced interface in the library
    INT flags = 0;  // IMPLTYPEFLAG_*
};

struct FuncEntry {
    std::u16string name;
    MEMBERID memid = 0;
    INVOKEKIND invokeKind = INVOKE_FUNC;
    std::vector<std::u16string> params;
};

struct TypeEntry {
    GUID guid{};
    TYPEKIND kind = TKIND_INTERFACE;
    WORD flags = 0;
    std::u16string name;
    std::u16string doc;
    DWORD helpContext = 0;
    WORD major = 0;
    WORD minor = 0;
    std::vector<ImplEntry> impls;
    std::vector<FuncEntry> funcs;
};

struct LibraryImage {
    GUID libid{};
    WORD major = 0;
    WORD minor = 0;
    LCID lcid = 0;
    WORD flags = 0;
    std::u16string name;
    std::u16string doc;
    DWORD helpContext = 0;
    std::u16string helpFile;
    std::vector<TypeEntry> types;
};

// The four bytes every image starts with.
inline constexpr char kImageMagic[4] = {'I', 'W', 'T', 'L'};
inline constexpr WORD kImageVersion = 1;

// Reads an image: S_OK with *out filled, TYPE_E_CANTLOADLIBRARY when the bytes are not an image
// at all, TYPE_E_UNSUPFORMAT for a format version this reader does not know, TYPE_E_INVDATAREAD
// for a truncated or inconsistent image.
HRESULT readImage(std::span<const uint8_t> bytes, LibraryImage* out);

// Bytes that start like an image (the magic), whatever follows.
bool looksLikeImage(std::span<const uint8_t> bytes);

}  // namespace inkw::oleaut
