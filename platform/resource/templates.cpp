// Parsers for the text-bearing templates: string tables, menus (MENU and MENUEX), dialogs
// (DLGTEMPLATE and DLGTEMPLATEEX) and accelerator tables.
#include <inkw/codepage.h>
#include <resource/resources.h>

#include "reader.h"

namespace inkw::res {

using detail::malformed;
using detail::Reader;

// ---- String tables ----

Result<std::array<std::u16string, 16>> parseStringBlock(Bytes data) {
    std::array<std::u16string, 16> strings;
    Reader r(data);
    for (auto& s : strings) {
        WORD length;
        // A compiler may end a block early when its last strings are absent.
        if (r.atEnd()) break;
        if (!r.u16(length) || !r.wchars(length, s)) return malformed();
    }
    return strings;
}

Result<std::u16string> loadString(HMODULE module, UINT id) {
    if (id > 0xFFFF) return fail(ERROR_RESOURCE_NAME_NOT_FOUND);
    auto data = load(module, Id::of(kString), Id::of(static_cast<WORD>((id >> 4) + 1)));
    if (!data) return fail(data.error());
    auto block = parseStringBlock(*data);
    if (!block) return fail(block.error());
    std::u16string& s = (*block)[id & 15];
    if (s.empty()) return fail(ERROR_RESOURCE_NAME_NOT_FOUND);
    return std::move(s);
}

// ---- Menus ----

namespace {

constexpr DWORD kMftSeparator = 0x0800;
constexpr int kMaxMenuDepth = 32;

bool readMenuItems(Reader& r, std::vector<MenuItem>& items, int depth) {
    if (depth > kMaxMenuDepth) return false;
    for (;;) {
        MenuItem item;
        if (!r.u16(item.flags)) return false;
        item.popup = (item.flags & kMenuPopup) != 0;
        if (!item.popup) {
            WORD id;
            if (!r.u16(id)) return false;
            item.id = id;
        }
        if (!r.wstring(item.text)) return false;
        item.textA = cp932::fromUtf16(item.text);
        item.type = item.flags & (kMenuBitmap | kMenuBarBreak | kMenuBreak | kMenuOwnerDraw | kMenuHelp);
        item.state = item.flags & (kMenuGrayed | kMenuDisabled | kMenuChecked);
        if (!item.popup && item.id == 0 && item.text.empty()) item.type |= kMftSeparator;
        if (item.popup && !readMenuItems(r, item.children, depth + 1)) return false;
        bool last = (item.flags & kMenuEnd) != 0;
        items.push_back(std::move(item));
        if (last) return true;
    }
}

bool readMenuExItems(Reader& r, std::vector<MenuItem>& items, int depth) {
    if (depth > kMaxMenuDepth) return false;
    for (;;) {
        MenuItem item;
        DWORD id;
        if (!r.align(4) || !r.u32(item.type) || !r.u32(item.state) || !r.u32(id) || !r.u16(item.flags) ||
            !r.wstring(item.text))
            return false;
        item.id = id;
        item.textA = cp932::fromUtf16(item.text);
        item.popup = (item.flags & kMenuExPopup) != 0;
        if (item.popup) {
            r.align(4);
            if (!r.u32(item.helpId) || !readMenuExItems(r, item.children, depth + 1)) return false;
        }
        bool last = (item.flags & kMenuExLast) != 0;
        items.push_back(std::move(item));
        if (last) return true;
    }
}

}  // namespace

Result<MenuTemplate> parseMenu(Bytes data) {
    Reader r(data);
    WORD version, offset;
    if (!r.u16(version) || !r.u16(offset)) return malformed();
    MenuTemplate menu;
    if (version == 0) {
        if (!r.skip(offset) || !readMenuItems(r, menu.items, 0)) return malformed();
        return menu;
    }
    if (version != 1 || offset < 4) return malformed();
    menu.extended = true;
    // The offset counts from the end of its own field; the header's help number comes first.
    std::size_t first = 4 + offset;
    if (!r.u32(menu.helpId) || !r.seek(first) || !readMenuExItems(r, menu.items, 0)) return malformed();
    return menu;
}

// ---- Dialogs ----

namespace {

constexpr DWORD kDsSetFont = 0x00000040;
constexpr DWORD kDsShellFont = 0x00000048;

bool readControlEnd(Reader& r, DialogControl& c, bool extended) {
    if (!r.nameOrOrdinal(c.windowClass) || !r.nameOrOrdinal(c.title)) return false;
    if (c.title.isName()) c.titleA = cp932::fromUtf16(c.title.name);
    WORD extra;
    if (!r.u16(extra)) return false;
    if (extra == 0) return true;
    // DLGITEMTEMPLATEEX counts the bytes that follow; DLGITEMTEMPLATE counts its own word too.
    std::size_t follow = extra;
    if (!extended) {
        if (extra < 2) return false;
        follow -= 2;
    }
    Bytes bytes;
    if (!r.bytes(follow, bytes)) return false;
    c.creationData.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace

Result<DialogTemplate> parseDialog(Bytes data) {
    Reader r(data);
    DialogTemplate d;
    WORD version, signature;
    if (!r.u16(version) || !r.u16(signature)) return malformed();
    d.extended = version == 1 && signature == 0xFFFF;
    r.seek(0);
    WORD count;
    if (d.extended) {
        if (!r.skip(4) || !r.u32(d.helpId) || !r.u32(d.exStyle) || !r.u32(d.style)) return malformed();
    } else {
        if (!r.u32(d.style) || !r.u32(d.exStyle)) return malformed();
    }
    if (!r.u16(count) || !r.i16(d.x) || !r.i16(d.y) || !r.i16(d.cx) || !r.i16(d.cy)) return malformed();
    if (!r.nameOrOrdinal(d.menu) || !r.nameOrOrdinal(d.windowClass) || !r.wstring(d.title))
        return malformed();
    d.titleA = cp932::fromUtf16(d.title);
    d.hasFont = (d.style & kDsSetFont) != 0 || (d.style & kDsShellFont) == kDsShellFont;
    if (d.hasFont) {
        if (!r.u16(d.pointSize)) return malformed();
        if (d.extended) {
            BYTE italic;
            if (!r.u16(d.weight) || !r.u8(italic) || !r.u8(d.charset)) return malformed();
            d.italic = italic != 0;
        }
        if (!r.wstring(d.typeface)) return malformed();
        d.typefaceA = cp932::fromUtf16(d.typeface);
    }
    // Each control needs at least 18 bytes: never reserve more than the data could hold.
    d.controls.reserve(std::min<std::size_t>(count, r.left() / 18));
    for (WORD i = 0; i < count; ++i) {
        DialogControl c;
        r.align(4);
        if (d.extended) {
            if (!r.u32(c.helpId) || !r.u32(c.exStyle) || !r.u32(c.style)) return malformed();
        } else {
            if (!r.u32(c.style) || !r.u32(c.exStyle)) return malformed();
        }
        if (!r.i16(c.x) || !r.i16(c.y) || !r.i16(c.cx) || !r.i16(c.cy)) return malformed();
        if (d.extended) {
            if (!r.u32(c.id)) return malformed();
        } else {
            WORD id;
            if (!r.u16(id)) return malformed();
            c.id = id;
        }
        if (!readControlEnd(r, c, d.extended)) return malformed();
        d.controls.push_back(std::move(c));
    }
    return d;
}

std::string controlClassName(WORD atom) {
    switch (atom) {
        case 0x0080:
            return "Button";
        case 0x0081:
            return "Edit";
        case 0x0082:
            return "Static";
        case 0x0083:
            return "ListBox";
        case 0x0084:
            return "ScrollBar";
        case 0x0085:
            return "ComboBox";
        default:
            return {};
    }
}

// ---- Accelerators ----

Result<std::vector<Accelerator>> parseAccelerators(Bytes data) {
    constexpr WORD kLast = 0x0080;
    if (data.empty() || data.size() % 8 != 0) return malformed();
    std::vector<Accelerator> table;
    Reader r(data);
    while (!r.atEnd()) {
        WORD flags, key, cmd, padding;
        if (!r.u16(flags) || !r.u16(key) || !r.u16(cmd) || !r.u16(padding)) return malformed();
        table.push_back({static_cast<BYTE>(flags & 0x7F), key, cmd});
        if (flags & kLast) break;
    }
    return table;
}

}  // namespace inkw::res
