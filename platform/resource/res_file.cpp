// The .res file (a sequence of RESOURCEHEADERs, each followed by its data, all 32-bit aligned) and
// the lookup of one module's resources by type, name and language.
#include <inkw/codepage.h>
#include <resource/resources.h>

#include <algorithm>

#include "module_records.h"
#include "reader.h"

namespace inkw::res {

using detail::malformed;
using detail::Reader;

namespace {

char16_t upperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool sameId(const Id& a, const Id& b) {
    if (a.kind != b.kind) return false;
    if (a.isNumber()) return a.number == b.number;
    if (!a.isName()) return true;
    return a.name.size() == b.name.size() &&
           std::equal(a.name.begin(), a.name.end(), b.name.begin(),
                      [](char16_t x, char16_t y) { return upperAscii(x) == upperAscii(y); });
}

}  // namespace

Result<Id> idFromA(LPCSTR text) {
    if (IS_INTRESOURCE(text)) {
        WORD n = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(text));
        if (n == 0) return fail(ERROR_INVALID_PARAMETER);
        return Id::of(n);
    }
    std::string_view s(text);
    if (s.size() > 1 && s[0] == '#') {
        DWORD n = 0;
        bool digits = s.size() <= 6;
        for (char c : s.substr(1)) {
            if (c < '0' || c > '9') digits = false;
            n = n * 10 + static_cast<DWORD>(c - '0');
        }
        if (digits && n <= 0xFFFF) return Id::of(static_cast<WORD>(n));
    }
    if (s.empty()) return fail(ERROR_INVALID_PARAMETER);
    std::u16string name = cp932::toUtf16(s);
    for (auto& c : name) c = upperAscii(c);
    return Id::of(std::move(name));
}

Result<std::vector<Entry>> readResFile(Bytes file) {
    std::vector<Entry> entries;
    Reader r(file);
    while (!r.atEnd()) {
        std::size_t start = r.pos();
        // Zero bytes too few for a header are padding that followed the file where it was stored.
        if (r.left() < 32 && std::all_of(file.begin() + start, file.end(), [](BYTE b) { return b == 0; }))
            break;
        DWORD dataSize, headerSize;
        if (!r.u32(dataSize) || !r.u32(headerSize)) return malformed();
        // DataSize, HeaderSize, two one-word names and the five fixed fields at the least.
        if (headerSize < 32 || headerSize > r.size() - start) return malformed();
        Reader h(file.first(start + headerSize), r.pos());
        Entry e;
        if (!h.nameOrOrdinal(e.type) || !h.nameOrOrdinal(e.name) || e.type.isNone() || e.name.isNone())
            return malformed();
        h.align(4);
        if (!h.u32(e.dataVersion) || !h.u16(e.memoryFlags) || !h.u16(e.language) || !h.u32(e.version) ||
            !h.u32(e.characteristics))
            return malformed();
        if (!r.seek(start + headerSize) || !r.bytes(dataSize, e.data)) return malformed();
        r.align(4);
        // An empty entry of type 0 marks the 32-bit format (at the start of each file joined here).
        bool marker = dataSize == 0 && e.type == Id::of(0) && e.name == Id::of(0);
        if (!marker) entries.push_back(std::move(e));
    }
    return entries;
}

Result<const Entry*> find(HMODULE module, const Id& type, const Id& name, std::optional<WORD> language) {
    auto record = modules::detail::record(module);
    if (!record) {
        if (module && !modules::isLoaded(module)) return fail(ERROR_INVALID_HANDLE);
        return fail(ERROR_RESOURCE_DATA_NOT_FOUND);
    }
    if (record->refused) return fail(ERROR_RESOURCE_DATA_NOT_FOUND);
    std::vector<const Entry*> named;
    bool typeSeen = false;
    for (const Entry& e : record->entries) {
        if (!sameId(e.type, type)) continue;
        typeSeen = true;
        if (sameId(e.name, name)) named.push_back(&e);
    }
    if (!typeSeen) return fail(ERROR_RESOURCE_TYPE_NOT_FOUND);
    if (named.empty()) return fail(ERROR_RESOURCE_NAME_NOT_FOUND);
    auto withLanguage = [&](WORD lang) -> const Entry* {
        for (const Entry* e : named)
            if (e->language == lang) return e;
        return nullptr;
    };
    if (language && *language != MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)) {
        if (const Entry* e = withLanguage(*language)) return e;
        return fail(ERROR_RESOURCE_LANG_NOT_FOUND);
    }
    const WORD japanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
    for (WORD lang : {WORD(MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)), japanese,
                      WORD(MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT)),
                      WORD(MAKELANGID(LANG_NEUTRAL, SUBLANG_SYS_DEFAULT))}) {
        if (const Entry* e = withLanguage(lang)) return e;
    }
    for (const Entry* e : named)
        if (PRIMARYLANGID(e->language) == LANG_JAPANESE) return e;
    if (const Entry* e = withLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT))) return e;
    return named.front();
}

Result<Bytes> load(HMODULE module, const Id& type, const Id& name) {
    auto entry = find(module, type, name);
    if (!entry) return fail(entry.error());
    return (*entry)->data;
}

}  // namespace inkw::res
