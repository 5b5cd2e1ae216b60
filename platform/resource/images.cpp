// Parsers for pictures: device-independent bitmaps (RT_BITMAP), icon and cursor images (RT_ICON,
// RT_CURSOR) and their group directories (RT_GROUP_ICON, RT_GROUP_CURSOR).
#include <resource/resources.h>

#include <cstdlib>
#include <cstring>
#include <limits>

#include "reader.h"

namespace inkw::res {

using detail::malformed;
using detail::Reader;

namespace {

constexpr DWORD kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;
constexpr LONG kMaxSide = 0x8000;

DWORD strideOf(LONG width, WORD bitCount) {
    return static_cast<DWORD>((static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4);
}

// Reads the header and colour table; the bits are everything after them, checked by the caller.
bool readDibHeader(Reader& r, Dib& dib) {
    if (!r.u32(dib.headerSize)) return false;
    DWORD colorsUsed = 0;
    bool core = dib.headerSize == 12;
    if (core) {
        WORD w, h, planes;
        if (!r.u16(w) || !r.u16(h) || !r.u16(planes) || !r.u16(dib.bitCount)) return false;
        dib.width = w;
        dib.height = h;
        if (planes != 1) return false;
    } else {
        if (dib.headerSize < 40 || dib.headerSize > r.size()) return false;
        WORD planes;
        DWORD sizeImage;
        DWORD w, h, x, y;
        if (!r.u32(w) || !r.u32(h) || !r.u16(planes) || !r.u16(dib.bitCount) || !r.u32(dib.compression) ||
            !r.u32(sizeImage) || !r.u32(x) || !r.u32(y) || !r.u32(colorsUsed))
            return false;
        dib.width = static_cast<LONG>(w);
        dib.height = static_cast<LONG>(h);
        if (planes != 1) return false;
        if (!r.seek(dib.headerSize)) return false;
    }
    if (dib.width <= 0 || dib.width > kMaxSide || dib.height == 0 || dib.height < -kMaxSide ||
        dib.height > kMaxSide)
        return false;
    switch (dib.bitCount) {
        case 1:
        case 4:
        case 8:
        case 24:
            break;
        case 16:
        case 32:
            if (core) return false;
            break;
        default:
            return false;
    }
    switch (dib.compression) {
        case kBiRgb:
            break;
        case kBiRle8:
            if (dib.bitCount != 8 || dib.height < 0) return false;
            break;
        case kBiRle4:
            if (dib.bitCount != 4 || dib.height < 0) return false;
            break;
        case kBiBitfields:
            if (dib.bitCount != 16 && dib.bitCount != 32) return false;
            if (dib.headerSize == 40 &&
                (!r.u32(dib.masks[0]) || !r.u32(dib.masks[1]) || !r.u32(dib.masks[2])))
                return false;
            break;
        default:
            return false;
    }
    DWORD colorCount = 0;
    if (dib.bitCount <= 8) {
        DWORD most = 1u << dib.bitCount;
        colorCount = colorsUsed == 0 ? most : colorsUsed;
        if (colorCount > most) return false;
    } else {
        // A colour table may follow, for palette devices; it is kept but not needed.
        colorCount = colorsUsed;
        if (colorCount > 256) return false;
    }
    std::size_t entrySize = core ? 3 : 4;
    if (colorCount > r.left() / entrySize) return false;
    dib.colors.resize(colorCount);
    for (Rgb& c : dib.colors) {
        r.u8(c.blue);
        r.u8(c.green);
        r.u8(c.red);
        if (!core) r.u8(c.reserved);
    }
    dib.stride = strideOf(dib.width, dib.bitCount);
    dib.info = r.data().first(r.pos());
    return true;
}

bool takeBits(Reader& r, Dib& dib, LONG rows) {
    if (dib.compression == kBiRle8 || dib.compression == kBiRle4) {
        // Run-length bits have no fixed size; the rest of the data is theirs.
        return r.bytes(r.left(), dib.bits);
    }
    uint64_t need = static_cast<uint64_t>(dib.stride) * static_cast<uint64_t>(std::labs(rows));
    if (need > r.left()) return false;
    return r.bytes(static_cast<std::size_t>(need), dib.bits);
}

}  // namespace

Result<Dib> parseDib(Bytes data) {
    Reader r(data);
    Dib dib;
    if (!readDibHeader(r, dib) || !takeBits(r, dib, dib.height)) return malformed();
    return dib;
}

Result<Rgb> pixel(const Dib& dib, LONG x, LONG y) {
    LONG rows = std::labs(dib.height);
    if (x < 0 || y < 0 || x >= dib.width || y >= rows) return fail(ERROR_INVALID_PARAMETER);
    if (dib.compression != kBiRgb && dib.compression != kBiBitfields) return fail(ERROR_NOT_SUPPORTED);
    LONG row = dib.height > 0 ? rows - 1 - y : y;
    std::size_t at = static_cast<std::size_t>(row) * dib.stride;
    if (at + dib.stride > dib.bits.size()) return fail(ERROR_INVALID_DATA);
    const BYTE* p = dib.bits.data() + at;
    auto indexed = [&](DWORD index) -> Result<Rgb> {
        if (index >= dib.colors.size()) return fail(ERROR_INVALID_DATA);
        return dib.colors[index];
    };
    switch (dib.bitCount) {
        case 1:
            return indexed((p[x / 8] >> (7 - x % 8)) & 1);
        case 4:
            return indexed((p[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
        case 8:
            return indexed(p[x]);
        case 24:
            return Rgb{p[x * 3], p[x * 3 + 1], p[x * 3 + 2], 0};
        case 16: {
            WORD v = static_cast<WORD>(p[x * 2] | (p[x * 2 + 1] << 8));
            if (dib.compression == kBiRgb) {
                auto five = [](unsigned c) { return static_cast<BYTE>((c << 3) | (c >> 2)); };
                return Rgb{five(v & 0x1F), five((v >> 5) & 0x1F), five((v >> 10) & 0x1F), 0};
            }
            [[fallthrough]];
        }
        case 32: {
            DWORD v = dib.bitCount == 16
                          ? static_cast<DWORD>(p[x * 2] | (p[x * 2 + 1] << 8))
                          : static_cast<DWORD>(p[x * 4]) | (static_cast<DWORD>(p[x * 4 + 1]) << 8) |
                                (static_cast<DWORD>(p[x * 4 + 2]) << 16) |
                                (static_cast<DWORD>(p[x * 4 + 3]) << 24);
            if (dib.compression == kBiRgb)
                return Rgb{static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                           static_cast<BYTE>(v >> 24)};
            auto channel = [v](DWORD mask) -> BYTE {
                if (mask == 0) return 0;
                int shift = 0;
                while (!((mask >> shift) & 1)) ++shift;
                DWORD bits = mask >> shift;
                DWORD value = (v & mask) >> shift;
                return static_cast<BYTE>(value * 255 / bits);
            };
            return Rgb{channel(dib.masks[2]), channel(dib.masks[1]), channel(dib.masks[0]), 0};
        }
        default:
            return fail(ERROR_INVALID_DATA);
    }
}

Result<void> pixelRow(const Dib& dib, LONG y, std::span<Rgb> out) {
    LONG rows = std::labs(dib.height);
    if (y < 0 || y >= rows || out.size() < static_cast<std::size_t>(dib.width))
        return fail(ERROR_INVALID_PARAMETER);
    if (dib.compression != kBiRgb && dib.compression != kBiBitfields) return fail(ERROR_NOT_SUPPORTED);
    LONG row = dib.height > 0 ? rows - 1 - y : y;
    std::size_t at = static_cast<std::size_t>(row) * dib.stride;
    if (at + dib.stride > dib.bits.size()) return fail(ERROR_INVALID_DATA);
    const BYTE* p = dib.bits.data() + at;
    const LONG w = dib.width;
    const std::size_t colorCount = dib.colors.size();
    const Rgb* colors = dib.colors.data();
    Rgb* o = out.data();
    auto indexed = [&](LONG x, DWORD index) {
        if (index >= colorCount) return false;
        o[x] = colors[index];
        return true;
    };
    switch (dib.bitCount) {
        case 1:
            for (LONG x = 0; x < w; ++x)
                if (!indexed(x, (p[x / 8] >> (7 - x % 8)) & 1)) return fail(ERROR_INVALID_DATA);
            return {};
        case 4:
            for (LONG x = 0; x < w; ++x)
                if (!indexed(x, (p[x / 2] >> (x % 2 ? 0 : 4)) & 0xF)) return fail(ERROR_INVALID_DATA);
            return {};
        case 8:
            for (LONG x = 0; x < w; ++x)
                if (!indexed(x, p[x])) return fail(ERROR_INVALID_DATA);
            return {};
        case 24: {
            // Four bytes at a time, the fourth belonging to the next pixel, up to the last one.
            static_assert(sizeof(Rgb) == 4);
            LONG x = 0;
            for (; x + 1 < w; ++x) {
                DWORD v;
                std::memcpy(&v, p + x * 3, 4);
                v &= 0x00FFFFFF;
                std::memcpy(static_cast<void*>(&o[x]), &v, 4);
            }
            for (; x < w; ++x) o[x] = Rgb{p[x * 3], p[x * 3 + 1], p[x * 3 + 2], 0};
            return {};
        }
        case 16:
        case 32:
            break;
        default:
            return fail(ERROR_INVALID_DATA);
    }
    auto value = [&](LONG x) -> DWORD {
        if (dib.bitCount == 16) return static_cast<DWORD>(p[x * 2] | (p[x * 2 + 1] << 8));
        return static_cast<DWORD>(p[x * 4]) | (static_cast<DWORD>(p[x * 4 + 1]) << 8) |
               (static_cast<DWORD>(p[x * 4 + 2]) << 16) | (static_cast<DWORD>(p[x * 4 + 3]) << 24);
    };
    if (dib.compression == kBiRgb) {
        if (dib.bitCount == 16) {
            auto five = [](unsigned c) { return static_cast<BYTE>((c << 3) | (c >> 2)); };
            for (LONG x = 0; x < w; ++x) {
                DWORD v = value(x);
                o[x] = Rgb{five(v & 0x1F), five((v >> 5) & 0x1F), five((v >> 10) & 0x1F), 0};
            }
        } else {
            for (LONG x = 0; x < w; ++x) {
                DWORD v = value(x);
                o[x] = Rgb{static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                           static_cast<BYTE>(v >> 24)};
            }
        }
        return {};
    }
    // Bit fields: each channel's shift and width found once for the row.
    struct Channel {
        DWORD mask = 0;
        int shift = 0;
        DWORD bits = 0;
        BYTE of(DWORD v) const { return mask ? static_cast<BYTE>(((v & mask) >> shift) * 255 / bits) : 0; }
    } channels[3];
    for (int i = 0; i < 3; ++i) {
        Channel& c = channels[i];
        c.mask = dib.masks[static_cast<std::size_t>(i)];
        if (!c.mask) continue;
        while (!((c.mask >> c.shift) & 1)) ++c.shift;
        c.bits = c.mask >> c.shift;
    }
    for (LONG x = 0; x < w; ++x) {
        DWORD v = value(x);
        o[x] = Rgb{channels[2].of(v), channels[1].of(v), channels[0].of(v), 0};
    }
    return {};
}

Result<GroupDirectory> parseGroupDirectory(Bytes data, WORD expectedType) {
    Reader r(data);
    GroupDirectory dir;
    WORD reserved, count;
    if (!r.u16(reserved) || !r.u16(dir.type) || !r.u16(count)) return malformed();
    if (reserved != 0 || dir.type != expectedType) return malformed();
    if (count > r.left() / 14) return malformed();
    dir.entries.resize(count);
    for (GroupEntry& e : dir.entries) {
        if (dir.type == 1) {
            BYTE w = 0, h = 0, reservedByte = 0;
            r.u8(w);
            r.u8(h);
            r.u8(e.colorCount);
            r.u8(reservedByte);
            // A zero side means 256 pixels.
            e.width = w ? w : 256;
            e.height = h ? h : 256;
        } else {
            WORD w = 0, h = 0;
            r.u16(w);
            r.u16(h);
            e.width = w;
            e.height = h / 2;
        }
        r.u16(e.planes);
        r.u16(e.bitCount);
        r.u32(e.bytesInRes);
        r.u16(e.id);
    }
    return dir;
}

int bestEntry(const GroupDirectory& directory, int width, int height) {
    int best = -1;
    long bestDistance = std::numeric_limits<long>::max();
    int bestBits = -1;
    for (std::size_t i = 0; i < directory.entries.size(); ++i) {
        const GroupEntry& e = directory.entries[i];
        long distance =
            std::labs(static_cast<long>(e.width) - width) + std::labs(static_cast<long>(e.height) - height);
        int bits = e.bitCount ? e.bitCount : (e.colorCount ? 0 : 8);
        if (distance < bestDistance || (distance == bestDistance && bits > bestBits)) {
            best = static_cast<int>(i);
            bestDistance = distance;
            bestBits = bits;
        }
    }
    return best;
}

Result<IconImage> parseIconImage(Bytes data, ImageKind kind) {
    Reader r(data);
    IconImage image;
    if (kind == ImageKind::Cursor && (!r.u16(image.hotspotX) || !r.u16(image.hotspotY))) return malformed();
    static constexpr BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (r.left() >= 8 && std::equal(kPngSignature, kPngSignature + 8, data.begin() + r.pos())) {
        image.png = true;
        if (!r.bytes(r.left(), image.pngData)) return malformed();
        // The picture's size is in the IHDR chunk that must come first.
        Reader ihdr(image.pngData, 16);
        DWORD w = 0, h = 0;
        Bytes raw;
        if (!ihdr.bytes(8, raw)) return malformed();
        w = (DWORD(raw[0]) << 24) | (DWORD(raw[1]) << 16) | (DWORD(raw[2]) << 8) | raw[3];
        h = (DWORD(raw[4]) << 24) | (DWORD(raw[5]) << 16) | (DWORD(raw[6]) << 8) | raw[7];
        if (w == 0 || h == 0 || w > 1024 || h > 1024) return malformed();
        image.width = static_cast<int>(w);
        image.height = static_cast<int>(h);
        return image;
    }
    std::size_t start = r.pos();
    Reader dibReader(data.subspan(start));
    Dib& dib = image.color;
    // The stored height counts the colour picture and the mask below it.
    if (!readDibHeader(dibReader, dib) || dib.height <= 0 || dib.height % 2 != 0 || dib.compression != kBiRgb)
        return malformed();
    dib.height /= 2;
    if (!takeBits(dibReader, dib, dib.height)) return malformed();
    image.maskStride = strideOf(dib.width, 1);
    uint64_t maskSize = static_cast<uint64_t>(image.maskStride) * static_cast<uint64_t>(dib.height);
    // Some 32-bit images leave the mask out; then the alpha channel alone shapes the picture.
    if (maskSize <= dibReader.left())
        dibReader.bytes(static_cast<std::size_t>(maskSize), image.mask);
    else if (dib.bitCount != 32)
        return malformed();
    image.width = dib.width;
    image.height = dib.height;
    return image;
}

}  // namespace inkw::res
