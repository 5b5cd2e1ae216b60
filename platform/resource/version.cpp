// Version information: the VS_VERSIONINFO tree, and GetFileVersionInfoSizeA, GetFileVersionInfoA
// and VerQueryValueA for the file of a loaded module.
//
// The buffer GetFileVersionInfoA fills holds the compiled block unchanged, followed (at the next
// 32-bit boundary after the block) by the CP932 forms of its texts: a signature, a count, one
// record per text (the block offset of its node, the buffer offset and length of its CP932 text)
// and the texts themselves. VerQueryValueA hands out those CP932 texts, so its pointers stay inside
// the caller's buffer.
#include <windows.h>

#include <inkw/codepage.h>
#include <inkw/machine.h>
#include <resource/modules.h>
#include <resource/resources.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "module_records.h"
#include "reader.h"
#include <base/barrier.h>

namespace inkw::res {

using detail::malformed;
using detail::Reader;

namespace {

constexpr int kMaxVersionDepth = 16;

// One node of a version block, by offsets into the block.
struct RawNode {
    std::size_t offset = 0;
    std::size_t end = 0;  // offset + wLength
    WORD valueLength = 0;
    WORD type = 0;
    std::u16string key;
    std::size_t valueOffset = 0;
    std::size_t valueSize = 0;  // bytes
    std::size_t childrenOffset = 0;
};

// Reads the node at offset, which must end by limit.
bool readRawNode(Bytes block, std::size_t offset, std::size_t limit, RawNode& node) {
    Reader r(block.first(std::min(limit, block.size())), offset);
    WORD length;
    if (!r.u16(length) || !r.u16(node.valueLength) || !r.u16(node.type)) return false;
    if (length < 6 || length > r.size() - offset) return false;
    node.offset = offset;
    node.end = offset + length;
    Reader in(block.first(node.end), r.pos());
    if (!in.wstring(node.key)) return false;
    in.align(4);
    node.valueOffset = in.pos();
    std::size_t room = node.end - node.valueOffset;
    if (node.type == 1) {
        // Texts count UTF-16 units; some compilers count bytes, which the node's end bounds.
        node.valueSize = std::min<std::size_t>(std::size_t(node.valueLength) * 2, room);
    } else {
        node.valueSize = node.valueLength;
        if (node.valueSize > room) return false;
    }
    Reader after(block.first(node.end), node.valueOffset + node.valueSize);
    after.align(4);
    node.childrenOffset = after.pos();
    return true;
}

// Calls visit for each child that lies whole inside the node; stops at the first that does not.
template <typename F>
bool forEachChild(Bytes block, const RawNode& node, F&& visit) {
    std::size_t at = node.childrenOffset;
    while (at + 6 <= node.end) {
        RawNode child;
        if (!readRawNode(block, at, node.end, child)) return false;
        if (!visit(child)) return true;
        at = (child.end + 3) / 4 * 4;
    }
    return true;
}

std::u16string textOf(Bytes block, const RawNode& node) {
    std::u16string s;
    Reader r(block.subspan(node.valueOffset, node.valueSize));
    r.wchars(node.valueSize / 2, s);
    while (!s.empty() && s.back() == 0) s.pop_back();
    // A text ends at its first terminator.
    auto nul = s.find(u'\0');
    if (nul != std::u16string::npos) s.resize(nul);
    return s;
}

bool buildNode(Bytes block, const RawNode& raw, VersionNode& node, int depth) {
    if (depth > kMaxVersionDepth) return false;
    node.key = raw.key;
    node.text = raw.type == 1;
    node.value = block.subspan(raw.valueOffset, raw.valueSize);
    if (node.text) node.textValue = textOf(block, raw);
    bool ok = true;
    bool whole = forEachChild(block, raw, [&](const RawNode& child) {
        VersionNode c;
        if (!buildNode(block, child, c, depth + 1)) {
            ok = false;
            return false;
        }
        node.children.push_back(std::move(c));
        return true;
    });
    return ok && whole;
}

char16_t lowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool sameKey(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

}  // namespace

Result<VersionNode> parseVersionNode(Bytes data) {
    RawNode root;
    if (!readRawNode(data, 0, data.size(), root)) return malformed();
    VersionNode node;
    if (!buildNode(data, root, node, 0)) return malformed();
    return node;
}

Result<VersionInfo> parseVersionInfo(Bytes data) {
    auto root = parseVersionNode(data);
    if (!root) return fail(root.error());
    VersionInfo info;
    info.root = std::move(*root);
    if (info.root.key != u"VS_VERSION_INFO") return malformed();
    if (!info.root.value.empty()) {
        if (info.root.value.size() < 52) return malformed();
        Reader r(info.root.value);
        FixedFileInfo f;
        for (DWORD* field : {&f.signature, &f.strucVersion, &f.fileVersionMS, &f.fileVersionLS,
                             &f.productVersionMS, &f.productVersionLS, &f.fileFlagsMask, &f.fileFlags,
                             &f.fileOS, &f.fileType, &f.fileSubtype, &f.fileDateMS, &f.fileDateLS})
            r.u32(*field);
        if (f.signature != kFixedFileInfoSignature) return malformed();
        info.fixed = f;
    }
    for (const VersionNode& block : info.root.children) {
        if (block.key == u"StringFileInfo") {
            for (const VersionNode& table : block.children) {
                VersionStringTable t{table.key, {}};
                for (const VersionNode& s : table.children)
                    t.strings.push_back({s.key, s.textValue, cp932::fromUtf16(s.textValue)});
                info.stringTables.push_back(std::move(t));
            }
        } else if (block.key == u"VarFileInfo") {
            for (const VersionNode& var : block.children) {
                if (var.key != u"Translation") continue;
                Reader r(var.value);
                WORD lang, cp;
                while (r.u16(lang) && r.u16(cp)) info.translations.emplace_back(lang, cp);
            }
        }
    }
    return info;
}

}  // namespace inkw::res

namespace {

using inkw::Result;
using inkw::res::Bytes;
using inkw::res::RawNode;

constexpr DWORD kAnsiSignature = 0x414B4E49;  // "INKA"

struct AnsiText {
    DWORD nodeOffset;
    std::string bytes;
};

std::size_t align4(std::size_t n) { return (n + 3) / 4 * 4; }

// The compiled resources kept in a file of ours that is not loaded: the section that the
// generated resource object puts them in, found through the ELF section headers.
Result<std::vector<BYTE>> resourcesInFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return inkw::fail(ERROR_FILE_NOT_FOUND);
    in.seekg(0, std::ios::end);
    const uint64_t fileSize = static_cast<uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
    // Only the headers, the section names and the one section are read, never the whole file.
    auto readAt = [&](uint64_t offset, uint64_t size, std::vector<BYTE>& out) {
        if (offset > fileSize || size > fileSize - offset || size > (64u << 20)) return false;
        out.resize(static_cast<std::size_t>(size));
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(
            in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size)));
    };
    auto u16 = [](const std::vector<BYTE>& b, std::size_t at) {
        return static_cast<std::size_t>(b[at] | (b[at + 1] << 8));
    };
    auto u32 = [](const std::vector<BYTE>& b, std::size_t at) {
        return static_cast<DWORD>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (DWORD(b[at + 3]) << 24));
    };
    auto u64 = [&](const std::vector<BYTE>& b, std::size_t at) {
        return u32(b, at) | (static_cast<uint64_t>(u32(b, at + 4)) << 32);
    };
    std::vector<BYTE> header;
    static constexpr BYTE kElf64Le[6] = {0x7F, 'E', 'L', 'F', 2, 1};
    if (!readAt(0, 64, header) || !std::equal(kElf64Le, kElf64Le + 6, header.begin()))
        return inkw::fail(ERROR_RESOURCE_DATA_NOT_FOUND);
    const uint64_t sectionsAt = u64(header, 0x28);
    const std::size_t entrySize = u16(header, 0x3A), count = u16(header, 0x3C),
                      namesIndex = u16(header, 0x3E);
    std::vector<BYTE> table;
    if (entrySize < 64 || namesIndex >= count || !readAt(sectionsAt, uint64_t(entrySize) * count, table))
        return inkw::fail(ERROR_RESOURCE_DATA_NOT_FOUND);
    auto offsetOf = [&](std::size_t i) { return u64(table, i * entrySize + 24); };
    auto sizeOf = [&](std::size_t i) { return u64(table, i * entrySize + 32); };
    std::vector<BYTE> names;
    if (!readAt(offsetOf(namesIndex), sizeOf(namesIndex), names))
        return inkw::fail(ERROR_RESOURCE_DATA_NOT_FOUND);
    static constexpr std::string_view kSection = "inkw_res";
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t name = u32(table, i * entrySize);
        if (name >= names.size() || names.size() - name < kSection.size() + 1) continue;
        std::string_view text(reinterpret_cast<const char*>(names.data() + name), kSection.size() + 1);
        if (text != std::string_view("inkw_res\0", kSection.size() + 1)) continue;
        std::vector<BYTE> resources;
        if (!readAt(offsetOf(i), sizeOf(i), resources)) return inkw::fail(ERROR_RESOURCE_DATA_NOT_FOUND);
        return resources;
    }
    return inkw::fail(ERROR_RESOURCE_DATA_NOT_FOUND);
}

Result<std::vector<BYTE>> versionIn(Bytes resources) {
    auto entries = inkw::res::readResFile(resources);
    if (!entries) return inkw::fail(ERROR_RESOURCE_DATA_NOT_FOUND);
    for (const inkw::res::Entry& e : *entries) {
        if (e.type == inkw::res::Id::of(inkw::res::kVersion) && e.name == inkw::res::Id::of(1))
            return std::vector<BYTE>(e.data.begin(), e.data.end());
    }
    return inkw::fail(ERROR_RESOURCE_TYPE_NOT_FOUND);
}

// The version block of the file at path (a DOS or a host path): from the module table when the
// file is loaded, else from the file itself.
Result<std::vector<BYTE>> versionBlockOf(LPCSTR path) {
    auto resources = inkw::res::resourcesOfFile(path);
    if (!resources) return inkw::fail(resources.error());
    return versionIn(*resources);
}

// Every text of the block, in tree order, with its CP932 form.
std::vector<AnsiText> ansiTexts(Bytes block) {
    std::vector<AnsiText> texts;
    RawNode root;
    if (!inkw::res::readRawNode(block, 0, block.size(), root)) return texts;
    std::function<void(const RawNode&, int)> walk = [&](const RawNode& node, int depth) {
        if (depth > inkw::res::kMaxVersionDepth) return;
        if (node.type == 1)
            texts.push_back(
                {static_cast<DWORD>(node.offset), inkw::cp932::fromUtf16(inkw::res::textOf(block, node))});
        inkw::res::forEachChild(block, node, [&](const RawNode& child) {
            walk(child, depth + 1);
            return true;
        });
    };
    walk(root, 0);
    return texts;
}

std::size_t ansiAreaSize(const std::vector<AnsiText>& texts) {
    std::size_t n = 8 + 12 * texts.size();
    for (const AnsiText& t : texts) n += t.bytes.size() + 1;
    return n;
}

void put32(BYTE* p, DWORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

DWORD get32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

}  // namespace

extern "C" DWORD WINAPI GetFileVersionInfoSizeA(LPCSTR lptstrFilename, LPDWORD lpdwHandle) try {
    if (lpdwHandle) *lpdwHandle = 0;
    auto block = versionBlockOf(lptstrFilename);
    if (!block) {
        SetLastError(block.error());
        return 0;
    }
    return static_cast<DWORD>(align4(block->size()) + ansiAreaSize(ansiTexts(*block)));
} catch (...) {
    return inkw::barrier::caughtLastError("GetFileVersionInfoSizeA", DWORD(0));
}

extern "C" BOOL WINAPI GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData) {
    return inkw::barrier::lastError("GetFileVersionInfoA", BOOL(FALSE), [&]() -> BOOL {
        if (!lpData) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        auto block = versionBlockOf(lptstrFilename);
        if (!block) {
            SetLastError(block.error());
            return FALSE;
        }
        auto texts = ansiTexts(*block);
        BYTE* out = static_cast<BYTE*>(lpData);
        std::size_t blockRoom = align4(block->size());
        if (dwLen < blockRoom + ansiAreaSize(texts)) {
            // A short buffer gets what fits of the block, its root length cut to match, and an empty
            // text area, so that VerQueryValueA never looks past the buffer.
            if (dwLen < 16) {
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                return FALSE;
            }
            std::size_t keep = std::min<std::size_t>(block->size(), (dwLen - 8) / 4 * 4);
            std::memcpy(out, block->data(), keep);
            out[0] = static_cast<BYTE>(keep);
            out[1] = static_cast<BYTE>(keep >> 8);
            std::size_t at = align4(keep);
            std::memset(out + keep, 0, at - keep);
            put32(out + at, kAnsiSignature);
            put32(out + at + 4, 0);
            return TRUE;
        }
        std::memcpy(out, block->data(), block->size());
        std::memset(out + block->size(), 0, blockRoom - block->size());
        std::size_t at = blockRoom;
        put32(out + at, kAnsiSignature);
        put32(out + at + 4, static_cast<DWORD>(texts.size()));
        std::size_t textAt = at + 8 + 12 * texts.size();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            BYTE* rec = out + at + 8 + 12 * i;
            put32(rec, texts[i].nodeOffset);
            put32(rec + 4, static_cast<DWORD>(textAt));
            put32(rec + 8, static_cast<DWORD>(texts[i].bytes.size()));
            std::memcpy(out + textAt, texts[i].bytes.data(), texts[i].bytes.size());
            out[textAt + texts[i].bytes.size()] = 0;
            textAt += texts[i].bytes.size() + 1;
        }
        return TRUE;
    });
}

extern "C" BOOL WINAPI VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen) {
    return inkw::barrier::lastError("VerQueryValueA", BOOL(FALSE), [&]() -> BOOL {
        if (!pBlock || !lpSubBlock || !lplpBuffer) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const BYTE* base = static_cast<const BYTE*>(pBlock);
        std::size_t length = static_cast<std::size_t>(base[0] | (base[1] << 8));
        Bytes block(base, length);
        RawNode node;
        if (!inkw::res::readRawNode(block, 0, length, node)) {
            SetLastError(ERROR_INVALID_DATA);
            return FALSE;
        }
        // Walk the path one key at a time; empty parts (leading, doubled or trailing '\') are skipped.
        std::u16string path = inkw::cp932::toUtf16(lpSubBlock);
        std::size_t start = 0;
        while (start <= path.size()) {
            std::size_t stop = path.find(u'\\', start);
            if (stop == std::u16string::npos) stop = path.size();
            std::u16string_view key(path.data() + start, stop - start);
            start = stop + 1;
            if (key.empty()) continue;
            bool found = false;
            inkw::res::forEachChild(block, node, [&](const RawNode& child) {
                if (!inkw::res::sameKey(child.key, key)) return true;
                node = child;
                found = true;
                return false;
            });
            if (!found) {
                SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
                return FALSE;
            }
        }
        if (node.type != 1) {
            *lplpBuffer = const_cast<BYTE*>(base + node.valueOffset);
            if (puLen) *puLen = static_cast<UINT>(node.valueSize);
            return node.valueSize != 0 || node.offset != 0 ? TRUE : FALSE;
        }
        const BYTE* area = base + align4(length);
        if (get32(area) != kAnsiSignature) {
            SetLastError(ERROR_INVALID_DATA);
            return FALSE;
        }
        DWORD count = get32(area + 4);
        for (DWORD i = 0; i < count; ++i) {
            const BYTE* rec = area + 8 + 12 * static_cast<std::size_t>(i);
            if (get32(rec) != node.offset) continue;
            *lplpBuffer = const_cast<BYTE*>(base + get32(rec + 4));
            // The length counts characters with the terminator, as the block does.
            if (puLen) *puLen = get32(rec + 8) + 1;
            return TRUE;
        }
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    });
}

namespace inkw::res {

Result<std::vector<BYTE>> resourcesOfFile(LPCSTR path) {
    if (!path || !*path) return inkw::fail(ERROR_INVALID_PARAMETER);
    std::string host = inkw::machine::hostPathOf(path);
    if (host.empty()) return inkw::fail(ERROR_FILE_NOT_FOUND);
    std::error_code ec;
    auto wanted = std::filesystem::weakly_canonical(host, ec);
    if (ec || !std::filesystem::is_regular_file(wanted, ec)) return inkw::fail(ERROR_FILE_NOT_FOUND);
    for (HMODULE module : inkw::modules::detail::registered()) {
        std::string modulePath = inkw::modules::hostPath(module);
        if (modulePath.empty() || !std::filesystem::equivalent(modulePath, wanted, ec)) continue;
        auto blob = inkw::modules::resources(module);
        return std::vector<BYTE>(blob.data, blob.data + blob.size);
    }
    return resourcesInFile(wanted.string());
}

}  // namespace inkw::res
