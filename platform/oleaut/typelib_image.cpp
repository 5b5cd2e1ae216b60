// The reader of compiled type library images, as tools/mktypelib writes them.
//
// Image layout, format version 1. Every integer is little-endian; offsets count from the start of
// the image; a string reference is an offset into the string table, or 0xFFFFFFFF for none.
//
//   Header (96 bytes)
//     0   4  magic "IWTL"
//     4   2  format version (1)
//     6   2  header size (96; a later minor addition may grow it, readers skip the rest)
//     8   4  image size in bytes, header included
//    12  16  LIBID (a GUID in its binary layout)
//    28   2  major version        30  2  minor version
//    32   4  LCID
//    36   2  LIBFLAGS             38  2  zero
//    40   4  library name (string, required)
//    44   4  help string (string)
//    48   4  help context
//    52   4  help file (string)
//    56   4  type count           60  4  type table offset
//    64   4  impl count           68  4  impl table offset
//    72   4  function count       76  4  function table offset
//    80   4  parameter count      84  4  parameter table offset
//    88   4  string table size    92  4  string table offset
//   Type record (48 bytes), in the order ITypeLib::GetTypeInfo numbers them
//     0  16  GUID
//    16   2  TYPEKIND (interface, dispinterface or coclass)
//    18   2  TYPEFLAGS
//    20   4  name (string, required)    24  4  help string (string)
//    28   4  help context
//    32   2  major version        34  2  minor version
//    36   4  first impl record    40  2  impl count
//    42   2  function count       44  4  first function record
//   Impl record (8 bytes): type index of an interface or dispinterface of this library, then
//     IMPLTYPEFLAGS (4 bytes). A coclass lists the interfaces it implements; an interface lists
//     its base when the base is described by this library (IUnknown and IDispatch are not).
//   Function record (16 bytes): name (string), MEMBERID (4), INVOKEKIND (2), parameter count
//     (2), first parameter record (4).
//   Parameter record (4 bytes): name (string).
//   String: a 2-byte length in bytes, then that many bytes of UTF-8 (no terminator).
//
// Everything comes from a file or a module's resources, so every count, offset and index is
// checked against the image before use and an image that fails a check is refused whole.
#include "typelib_image.h"

#include <cstring>

namespace inkw::oleaut {
namespace {

constexpr uint32_t kNoString = 0xFFFFFFFFu;
constexpr size_t kHeaderSize = 96;
constexpr size_t kTypeSize = 48;
constexpr size_t kImplSize = 8;
constexpr size_t kFuncSize = 16;
constexpr size_t kParamSize = 4;

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : b_(bytes) {}

    uint16_t u16(size_t at) const { return static_cast<uint16_t>(b_[at] | (b_[at + 1] << 8)); }
    uint32_t u32(size_t at) const {
        return static_cast<uint32_t>(b_[at]) | (static_cast<uint32_t>(b_[at + 1]) << 8) |
               (static_cast<uint32_t>(b_[at + 2]) << 16) | (static_cast<uint32_t>(b_[at + 3]) << 24);
    }
    GUID guid(size_t at) const {
        GUID g;
        g.Data1 = u32(at);
        g.Data2 = u16(at + 4);
        g.Data3 = u16(at + 6);
        std::memcpy(g.Data4, b_.data() + at + 8, 8);
        return g;
    }
    // A table of count records of the given size at offset lies inside the image.
    bool tableFits(uint32_t offset, uint32_t count, size_t recordSize) const {
        uint64_t end = static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) * recordSize;
        return offset >= kHeaderSize && end <= b_.size();
    }

private:
    std::span<const uint8_t> b_;
};

// Strict UTF-8 to UTF-16: overlong forms, surrogates and truncated sequences are refused.
bool utf8ToUtf16(std::span<const uint8_t> in, std::u16string* out) {
    out->clear();
    for (size_t i = 0; i < in.size();) {
        uint32_t c = in[i];
        size_t extra = 0;
        uint32_t min = 0;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, c &= 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, c &= 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, c &= 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= in.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((in[i + k] & 0xC0) != 0x80) return false;
            c = (c << 6) | (in[i + k] & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        if (c >= 0x10000) {
            c -= 0x10000;
            out->push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out->push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out->push_back(static_cast<char16_t>(c));
        }
        i += extra + 1;
    }
    return true;
}

class ImageParser {
public:
    explicit ImageParser(std::span<const uint8_t> bytes) : bytes_(bytes), r_(bytes) {}

    HRESULT parse(LibraryImage* out) {
        if (!looksLikeImage(bytes_)) return TYPE_E_CANTLOADLIBRARY;
        if (bytes_.size() < 8) return TYPE_E_INVDATAREAD;
        if (r_.u16(4) != kImageVersion) return TYPE_E_UNSUPFORMAT;
        if (bytes_.size() < kHeaderSize) return TYPE_E_INVDATAREAD;
        uint16_t headerSize = r_.u16(6);
        if (headerSize < kHeaderSize || headerSize > bytes_.size()) return TYPE_E_INVDATAREAD;
        if (r_.u32(8) != bytes_.size()) return TYPE_E_INVDATAREAD;

        stringsSize_ = r_.u32(88);
        stringsOffset_ = r_.u32(92);
        if (!r_.tableFits(stringsOffset_, stringsSize_, 1)) return TYPE_E_INVDATAREAD;
        typeCount_ = r_.u32(56);
        typeOffset_ = r_.u32(60);
        implCount_ = r_.u32(64);
        implOffset_ = r_.u32(68);
        funcCount_ = r_.u32(72);
        funcOffset_ = r_.u32(76);
        paramCount_ = r_.u32(80);
        paramOffset_ = r_.u32(84);
        if (!r_.tableFits(typeOffset_, typeCount_, kTypeSize) ||
            !r_.tableFits(implOffset_, implCount_, kImplSize) ||
            !r_.tableFits(funcOffset_, funcCount_, kFuncSize) ||
            !r_.tableFits(paramOffset_, paramCount_, kParamSize))
            return TYPE_E_INVDATAREAD;

        LibraryImage lib;
        lib.libid = r_.guid(12);
        lib.major = r_.u16(28);
        lib.minor = r_.u16(30);
        lib.lcid = r_.u32(32);
        lib.flags = r_.u16(36);
        lib.helpContext = r_.u32(48);
        if (!string(r_.u32(40), &lib.name, Required::Yes) || !string(r_.u32(44), &lib.doc, Required::No) ||
            !string(r_.u32(52), &lib.helpFile, Required::No))
            return TYPE_E_INVDATAREAD;

        lib.types.resize(typeCount_);
        for (uint32_t i = 0; i < typeCount_; ++i) {
            if (!type(typeOffset_ + i * kTypeSize, &lib.types[i])) return TYPE_E_INVDATAREAD;
        }
        if (!referencesHold(lib)) return TYPE_E_INVDATAREAD;
        *out = std::move(lib);
        return S_OK;
    }

private:
    enum class Required { No, Yes };

    bool string(uint32_t ref, std::u16string* out, Required required) {
        out->clear();
        if (ref == kNoString) return required == Required::No;
        if (static_cast<uint64_t>(ref) + 2 > stringsSize_) return false;
        size_t at = stringsOffset_ + ref;
        uint16_t length = r_.u16(at);
        if (static_cast<uint64_t>(ref) + 2 + length > stringsSize_) return false;
        if (!utf8ToUtf16(bytes_.subspan(at + 2, length), out)) return false;
        return required == Required::No || !out->empty();
    }

    bool type(size_t at, TypeEntry* t) {
        t->guid = r_.guid(at);
        uint16_t kind = r_.u16(at + 16);
        if (kind != TKIND_INTERFACE && kind != TKIND_DISPATCH && kind != TKIND_COCLASS) return false;
        t->kind = static_cast<TYPEKIND>(kind);
        t->flags = r_.u16(at + 18);
        if (!string(r_.u32(at + 20), &t->name, Required::Yes) ||
            !string(r_.u32(at + 24), &t->doc, Required::No))
            return false;
        t->helpContext = r_.u32(at + 28);
        t->major = r_.u16(at + 32);
        t->minor = r_.u16(at + 34);

        uint32_t firstImpl = r_.u32(at + 36);
        uint16_t implCount = r_.u16(at + 40);
        uint16_t funcCount = r_.u16(at + 42);
        uint32_t firstFunc = r_.u32(at + 44);
        if (static_cast<uint64_t>(firstImpl) + implCount > implCount_) return false;
        if (static_cast<uint64_t>(firstFunc) + funcCount > funcCount_) return false;
        // Types may not share records: what the image can make the reader build is bounded by
        // the tables it holds, so a small file cannot ask for the same 65,535 functions again
        // and again.
        implsTaken_ += implCount;
        funcsTaken_ += funcCount;
        if (implsTaken_ > implCount_ || funcsTaken_ > funcCount_) return false;
        for (uint32_t k = 0; k < implCount; ++k) {
            size_t rec = implOffset_ + (firstImpl + k) * kImplSize;
            t->impls.push_back({r_.u32(rec), static_cast<INT>(r_.u32(rec + 4))});
        }
        for (uint32_t k = 0; k < funcCount; ++k) {
            FuncEntry f;
            if (!func(funcOffset_ + (firstFunc + k) * kFuncSize, &f)) return false;
            t->funcs.push_back(std::move(f));
        }
        return true;
    }

    bool func(size_t at, FuncEntry* f) {
        if (!string(r_.u32(at), &f->name, Required::Yes)) return false;
        f->memid = static_cast<MEMBERID>(r_.u32(at + 4));
        uint16_t kind = r_.u16(at + 8);
        if (kind != INVOKE_FUNC && kind != INVOKE_PROPERTYGET && kind != INVOKE_PROPERTYPUT &&
            kind != INVOKE_PROPERTYPUTREF)
            return false;
        f->invokeKind = static_cast<INVOKEKIND>(kind);
        uint16_t count = r_.u16(at + 10);
        uint32_t first = r_.u32(at + 12);
        if (static_cast<uint64_t>(first) + count > paramCount_) return false;
        paramsTaken_ += count;
        if (paramsTaken_ > paramCount_) return false;
        for (uint32_t k = 0; k < count; ++k) {
            std::u16string name;
            if (!string(r_.u32(paramOffset_ + (first + k) * kParamSize), &name, Required::Yes)) return false;
            f->params.push_back(std::move(name));
        }
        return true;
    }

    // Impl records name interfaces of this library; an interface has at most one base and the
    // chain of bases ends (a loop would make the table size of its functions endless).
    static bool referencesHold(const LibraryImage& lib) {
        const size_t n = lib.types.size();
        for (const TypeEntry& t : lib.types) {
            if (t.kind != TKIND_COCLASS && t.impls.size() > 1) return false;
            for (const ImplEntry& impl : t.impls) {
                if (impl.type >= n) return false;
                TYPEKIND k = lib.types[impl.type].kind;
                if (k != TKIND_INTERFACE && k != TKIND_DISPATCH) return false;
            }
        }
        for (size_t i = 0; i < n; ++i) {
            size_t at = i;
            for (size_t steps = 0; lib.types[at].kind != TKIND_COCLASS && !lib.types[at].impls.empty();
                 ++steps) {
                if (steps >= n) return false;
                at = lib.types[at].impls[0].type;
            }
        }
        return true;
    }

    std::span<const uint8_t> bytes_;
    Reader r_;
    uint32_t stringsSize_ = 0, stringsOffset_ = 0;
    uint32_t typeCount_ = 0, typeOffset_ = 0;
    uint32_t implCount_ = 0, implOffset_ = 0;
    uint32_t funcCount_ = 0, funcOffset_ = 0;
    uint32_t paramCount_ = 0, paramOffset_ = 0;
    uint64_t implsTaken_ = 0, funcsTaken_ = 0, paramsTaken_ = 0;
};

}  // namespace

bool looksLikeImage(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), kImageMagic, 4) == 0;
}

HRESULT readImage(std::span<const uint8_t> bytes, LibraryImage* out) {
    if (!out) return E_POINTER;
    return ImageParser(bytes).parse(out);
}

}  // namespace inkw::oleaut
