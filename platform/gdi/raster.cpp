// Raster operations: brushes as pixel sources, PatBlt, BitBlt and StretchBlt with every ternary
// operation, the conversions between monochrome and colour that BitBlt documents, pixels, lines and
// rectangles, and the DIB functions (DIB sections, SetDIBitsToDevice, StretchDIBits, GetDIBits).
#include <inkw/codepage.h>
#include <base/barrier.h>
#include <resource/resources.h>

#include <algorithm>
#include <cstring>

#include <gdi/gdi.h>

namespace inkw::gdi {

DWORD ternary(DWORD rop, DWORD p, DWORD s, DWORD d) {
    DWORD table = (rop >> 16) & 0xFF;
    switch (table) {
        case 0xCC:
            return s;
        case 0xF0:
            return p;
        case 0x88:
            return s & d;
        case 0xEE:
            return s | d;
        case 0x66:
            return s ^ d;
        case 0x55:
            return ~d;
        case 0x5A:
            return p ^ d;
        case 0x33:
            return ~s;
        case 0x00:
            return 0;
        case 0xFF:
            return ~0u;
        default:
            break;
    }
    DWORD r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(table & (1u << i))) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}

static bool usesSource(DWORD rop) {
    DWORD t = (rop >> 16) & 0xFF;
    return (((t >> 2) ^ t) & 0x33) != 0;
}
static bool usesPattern(DWORD rop) {
    DWORD t = (rop >> 16) & 0xFF;
    return (((t >> 4) ^ t) & 0x0F) != 0;
}
static bool usesDest(DWORD rop) {
    DWORD t = (rop >> 16) & 0xFF;
    return (((t >> 1) ^ t) & 0x55) != 0;
}

COLORREF colorOfBrush(const Brush& b) {
    if (b.sysColor >= 0) return sysColor(b.sysColor);
    return b.color;
}

static const BYTE kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

DWORD BrushPainter::at(int x, int y) const {
    if (!brush) return 0;
    if (brush->style == BS_PATTERN && brush->pattern) {
        const Surface& p = *brush->pattern;
        int px = ((x - org.x) % p.width + p.width) % p.width;
        int py = ((y - org.y) % p.height + p.height) % p.height;
        DWORD raw = p.get(px, py);
        if (p.mono() && !dest->mono()) return dest->fromColor(raw ? bkColor : textColor);
        if (p.mono() && dest->mono()) return raw;
        return dest->fromColor(p.toColor(raw));
    }
    if (brush->style == BS_HATCHED) {
        int px = ((x - org.x) % 8 + 8) % 8, py = ((y - org.y) % 8 + 8) % 8;
        bool on = (kHatch[brush->hatch][py] >> (7 - px)) & 1;
        return on ? solid : dest->fromColor(bkColor);
    }
    return solid;
}

BrushPainter painter(const DC& dc, const Brush& b) {
    BrushPainter bp;
    bp.brush = &b;
    bp.dest = dc.surface.get();
    bp.textColor = dc.state.textColor;
    bp.bkColor = dc.state.bkColor;
    bp.org = POINT{dc.origin.x + dc.state.brushOrg.x, dc.origin.y + dc.state.brushOrg.y};
    COLORREF c = b.dcBrush ? dc.state.dcBrushColor : colorOfBrush(b);
    bp.solid = dc.surface->fromColor(c);
    return bp;
}

// ---- Row-wise pixel work ----
//
// The copies below work a row at a time: the source row is read into raw values already in the
// destination's format, the pattern and destination rows beside it, the raster operation runs
// over the three in one loop chosen once per call, and the result is written back. What stays
// per pixel is only what depends on the pixel.

namespace {

DWORD load32(const BYTE* p) {
    DWORD v;
    std::memcpy(&v, p, 4);
    return v;
}

// Reads n raw values of a row from column x on.
void readRow(const Surface& s, const BYTE* r, int x, int n, DWORD* out) {
    switch (s.bpp) {
        case 32:
            for (int i = 0; i < n; ++i) out[i] = load32(r + size_t(x + i) * 4) & 0x00FFFFFF;
            break;
        case 24:
            for (int i = 0; i < n; ++i) {
                const BYTE* p = r + size_t(x + i) * 3;
                out[i] = DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16);
            }
            break;
        case 8:
            for (int i = 0; i < n; ++i) out[i] = r[x + i];
            break;
        case 1: {
            // Bit by bit up to a byte boundary, then eight at a time.
            int i = 0, c = x;
            for (; i < n && (c & 7); ++i, ++c) out[i] = (r[c >> 3] >> (7 - (c & 7))) & 1;
            for (; i + 8 <= n; i += 8, c += 8) {
                unsigned b = r[c >> 3];
                for (int k = 0; k < 8; ++k) out[i + k] = (b >> (7 - k)) & 1;
            }
            for (; i < n; ++i, ++c) out[i] = (r[c >> 3] >> (7 - (c & 7))) & 1;
            break;
        }
        default:
            for (int i = 0; i < n; ++i) out[i] = s.getIn(r, x + i);
            break;
    }
}

// Reads the raw values at the given columns of a row (a stretched or mirrored source).
void readColumns(const Surface& s, const BYTE* r, const int* cols, int n, DWORD* out) {
    switch (s.bpp) {
        case 32:
            for (int i = 0; i < n; ++i) out[i] = load32(r + size_t(cols[i]) * 4) & 0x00FFFFFF;
            break;
        case 8:
            for (int i = 0; i < n; ++i) out[i] = r[cols[i]];
            break;
        default:
            for (int i = 0; i < n; ++i) out[i] = s.getIn(r, cols[i]);
            break;
    }
}

void writeRow(Surface& s, BYTE* r, int x, int n, const DWORD* v) {
    switch (s.bpp) {
        case 32:
            for (int i = 0; i < n; ++i) {
                DWORD w = v[i] & 0x00FFFFFF;
                std::memcpy(r + size_t(x + i) * 4, &w, 4);
            }
            break;
        case 24:
            for (int i = 0; i < n; ++i) {
                BYTE* p = r + size_t(x + i) * 3;
                p[0] = BYTE(v[i]);
                p[1] = BYTE(v[i] >> 8);
                p[2] = BYTE(v[i] >> 16);
            }
            break;
        case 8:
            for (int i = 0; i < n; ++i) r[x + i] = BYTE(v[i]);
            break;
        case 1: {
            auto one = [&](int i, int c) {
                BYTE bit = BYTE(0x80 >> (c & 7));
                r[c >> 3] = BYTE((v[i] & 1) ? (r[c >> 3] | bit) : (r[c >> 3] & ~bit));
            };
            // Bit by bit up to a byte boundary, then whole bytes.
            int i = 0, c = x;
            for (; i < n && (c & 7); ++i, ++c) one(i, c);
            for (; i + 8 <= n; i += 8, c += 8) {
                unsigned b = 0;
                for (int k = 0; k < 8; ++k) b |= (v[i + k] & 1) << (7 - k);
                r[c >> 3] = BYTE(b);
            }
            for (; i < n; ++i, ++c) one(i, c);
            break;
        }
        default:
            for (int i = 0; i < n; ++i) s.setIn(r, x + i, v[i]);
            break;
    }
}

// A ternary operation with its table known at compile time folds to its few bitwise steps.
template <unsigned T>
inline DWORD rop3(DWORD p, DWORD s, DWORD d) {
    // The named operations in their plain form, which the compiler may not find from the sum.
    if constexpr (T == 0xCC)
        return s;
    else if constexpr (T == 0x88)
        return s & d;
    else if constexpr (T == 0xEE)
        return s | d;
    else if constexpr (T == 0x66)
        return s ^ d;
    else if constexpr (T == 0x44)
        return s & ~d;
    else if constexpr (T == 0x33)
        return ~s;
    else if constexpr (T == 0x11)
        return ~(s | d);
    else if constexpr (T == 0xC0)
        return p & s;
    else if constexpr (T == 0xBB)
        return ~s | d;
    else if constexpr (T == 0xF0)
        return p;
    else if constexpr (T == 0xFB)
        return p | ~s | d;
    else if constexpr (T == 0x5A)
        return p ^ d;
    else if constexpr (T == 0x55)
        return ~d;
    DWORD r = 0;
    if constexpr ((T & 0x01) != 0) r |= ~p & ~s & ~d;
    if constexpr ((T & 0x02) != 0) r |= ~p & ~s & d;
    if constexpr ((T & 0x04) != 0) r |= ~p & s & ~d;
    if constexpr ((T & 0x08) != 0) r |= ~p & s & d;
    if constexpr ((T & 0x10) != 0) r |= p & ~s & ~d;
    if constexpr ((T & 0x20) != 0) r |= p & ~s & d;
    if constexpr ((T & 0x40) != 0) r |= p & s & ~d;
    if constexpr ((T & 0x80) != 0) r |= p & s & d;
    return r;
}

using CombineRow = void (*)(DWORD rop, const DWORD* p, const DWORD* s, DWORD* d, int n, DWORD mask);
// The same straight on a 32-bit destination row, read and written in the one pass.
using CombineRow32 = void (*)(DWORD rop, const DWORD* p, const DWORD* s, BYTE* d, int n);
struct Combiner {
    CombineRow row;
    CombineRow32 row32;
};

template <unsigned T>
void combineRow(DWORD, const DWORD* p, const DWORD* s, DWORD* d, int n, DWORD mask) {
    for (int i = 0; i < n; ++i) d[i] = rop3<T>(p[i], s[i], d[i]) & mask;
}

template <unsigned T>
void combineRow32(DWORD, const DWORD* p, const DWORD* s, BYTE* d, int n) {
    for (int i = 0; i < n; ++i) {
        BYTE* at = d + size_t(i) * 4;
        DWORD v = rop3<T>(p[i], s[i], load32(at)) & 0x00FFFFFF;
        std::memcpy(at, &v, 4);
    }
}

void combineAny(DWORD rop, const DWORD* p, const DWORD* s, DWORD* d, int n, DWORD mask) {
    for (int i = 0; i < n; ++i) d[i] = ternary(rop, p[i], s[i], d[i]) & mask;
}

void combineAny32(DWORD rop, const DWORD* p, const DWORD* s, BYTE* d, int n) {
    for (int i = 0; i < n; ++i) {
        BYTE* at = d + size_t(i) * 4;
        DWORD v = ternary(rop, p[i], s[i], load32(at) & 0x00FFFFFF) & 0x00FFFFFF;
        std::memcpy(at, &v, 4);
    }
}

// A source row read straight where it lies, for the copies into a 32-bit destination that need
// no row buffers: 32 and 24 bits as they are, 8 bits through the conversion table, 1 bit as the
// destination's values of its two raw values.
struct SourceRow {
    const BYTE* row = nullptr;
    int x = 0;  // the column of the first pixel
    const DWORD* table = nullptr;
    DWORD zero = 0, one = 0;
};

template <int B>
inline DWORD fetch(const SourceRow& s, int i) {
    int c = s.x + i;
    if constexpr (B == 32)
        return load32(s.row + size_t(c) * 4) & 0x00FFFFFF;
    else if constexpr (B == 24) {
        const BYTE* q = s.row + size_t(c) * 3;
        return DWORD(q[0]) | (DWORD(q[1]) << 8) | (DWORD(q[2]) << 16);
    } else if constexpr (B == 8)
        return s.table[s.row[c]];
    else
        return ((s.row[c >> 3] >> (7 - (c & 7))) & 1) ? s.one : s.zero;
}

using FusedRow32 = void (*)(DWORD rop, DWORD p, const SourceRow& s, BYTE* d, int n);

// The inner loops live in small functions of their own, where the compiler vectorises them (with
// a run-time check for overlapping rows): inlined into the span walk they stay scalar, so the copy
// is kept out of line. The source row is taken into locals first, since the byte stores below may
// alias anything a reference reaches.
[[gnu::noinline]] void copyRow32(const BYTE* in, BYTE* to, int n) {
    for (int i = 0; i < n; ++i) {
        DWORD v = load32(in + size_t(i) * 4) & 0x00FFFFFF;
        std::memcpy(to + size_t(i) * 4, &v, 4);
    }
}

template <unsigned T, int B>
void fusedRow32(DWORD, DWORD p, const SourceRow& source, BYTE* d, int n) {
    const SourceRow s = source;
    if constexpr (B == 1) {
        // Each source byte read once for the eight pixels it holds: bit by bit up to a byte
        // boundary, then whole bytes, then the rest.
        auto put = [&](int i, unsigned bit) {
            BYTE* at = d + size_t(i) * 4;
            DWORD v = rop3<T>(p, bit ? s.one : s.zero, load32(at)) & 0x00FFFFFF;
            std::memcpy(at, &v, 4);
        };
        int i = 0, c = s.x;
        for (; i < n && (c & 7); ++i, ++c) put(i, (s.row[c >> 3] >> (7 - (c & 7))) & 1);
        for (; i + 8 <= n; i += 8, c += 8) {
            unsigned bits = s.row[c >> 3];
            for (int k = 0; k < 8; ++k) put(i + k, (bits >> (7 - k)) & 1);
        }
        for (; i < n; ++i, ++c) put(i, (s.row[c >> 3] >> (7 - (c & 7))) & 1);
        return;
    }
    if constexpr (B == 24) {
        // Four bytes at a time, the fourth belonging to the next pixel, up to the last pixel
        // (whose fourth byte may lie beyond the row).
        const BYTE* from = s.row + size_t(s.x) * 3;
        auto put = [&](int i, DWORD sv) {
            BYTE* at = d + size_t(i) * 4;
            DWORD v = rop3<T>(p, sv, load32(at)) & 0x00FFFFFF;
            std::memcpy(at, &v, 4);
        };
        int i = 0;
        for (; i + 1 < n; ++i) put(i, load32(from + size_t(i) * 3) & 0x00FFFFFF);
        if (i < n) {
            const BYTE* q = from + size_t(i) * 3;
            put(i, DWORD(q[0]) | (DWORD(q[1]) << 8) | (DWORD(q[2]) << 16));
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        BYTE* at = d + size_t(i) * 4;
        DWORD v = rop3<T>(p, fetch<B>(s, i), load32(at)) & 0x00FFFFFF;
        std::memcpy(at, &v, 4);
    }
}

template <int B>
void fusedAny32(DWORD rop, DWORD p, const SourceRow& source, BYTE* d, int n) {
    const SourceRow s = source;
    for (int i = 0; i < n; ++i) {
        BYTE* at = d + size_t(i) * 4;
        DWORD v = ternary(rop, p, fetch<B>(s, i), load32(at) & 0x00FFFFFF) & 0x00FFFFFF;
        std::memcpy(at, &v, 4);
    }
}

// The fused rows by source depth: 1, 8, 24 and 32 bits.
struct Fused32 {
    FusedRow32 from1, from8, from24, from32;
    FusedRow32 forDepth(int bpp) const {
        switch (bpp) {
            case 1:
                return from1;
            case 8:
                return from8;
            case 24:
                return from24;
            case 32:
                return from32;
            default:
                return nullptr;
        }
    }
};

template <unsigned T>
constexpr Combiner combinerOf() {
    return Combiner{combineRow<T>, combineRow32<T>};
}

template <unsigned T>
constexpr Fused32 fusedOf() {
    return Fused32{fusedRow32<T, 1>, fusedRow32<T, 8>, fusedRow32<T, 24>, fusedRow32<T, 32>};
}

// The operations the suite's drawing uses get their own loop; the rest share the table walk.
Combiner combinerFor(DWORD rop) {
    switch ((rop >> 16) & 0xFF) {
        case 0xCC:
            return combinerOf<0xCC>();  // SRCCOPY
        case 0x88:
            return combinerOf<0x88>();  // SRCAND
        case 0xEE:
            return combinerOf<0xEE>();  // SRCPAINT
        case 0x66:
            return combinerOf<0x66>();  // SRCINVERT
        case 0x44:
            return combinerOf<0x44>();  // SRCERASE
        case 0x33:
            return combinerOf<0x33>();  // NOTSRCCOPY
        case 0x11:
            return combinerOf<0x11>();  // NOTSRCERASE
        case 0xC0:
            return combinerOf<0xC0>();  // MERGECOPY
        case 0xBB:
            return combinerOf<0xBB>();  // MERGEPAINT
        case 0xF0:
            return combinerOf<0xF0>();  // PATCOPY
        case 0xFB:
            return combinerOf<0xFB>();  // PATPAINT
        case 0x5A:
            return combinerOf<0x5A>();  // PATINVERT
        case 0x55:
            return combinerOf<0x55>();  // DSTINVERT
        case 0xB8:
            return combinerOf<0xB8>();  // the pattern through a monochrome source
        case 0xE2:
            return combinerOf<0xE2>();
        default:
            return Combiner{combineAny, combineAny32};
    }
}

// The same table of operations for the fused copies.
Fused32 fusedFor(DWORD rop) {
    switch ((rop >> 16) & 0xFF) {
        case 0xCC:
            return fusedOf<0xCC>();
        case 0x88:
            return fusedOf<0x88>();
        case 0xEE:
            return fusedOf<0xEE>();
        case 0x66:
            return fusedOf<0x66>();
        case 0x44:
            return fusedOf<0x44>();
        case 0x33:
            return fusedOf<0x33>();
        case 0x11:
            return fusedOf<0x11>();
        case 0xC0:
            return fusedOf<0xC0>();
        case 0xBB:
            return fusedOf<0xBB>();
        case 0xB8:
            return fusedOf<0xB8>();
        case 0xE2:
            return fusedOf<0xE2>();
        default:
            return Fused32{fusedAny32<1>, fusedAny32<8>, fusedAny32<24>, fusedAny32<32>};
    }
}

// A colour row into a monochrome one: white (1) where the source is its key colour, black
// elsewhere, eight pixels to each whole byte.
void keyRowToMono(const BYTE* in, int sx, DWORD key, BYTE* out, int x, int n) {
    auto bitOf = [&](int i) -> unsigned { return (load32(in + size_t(sx + i) * 4) & 0x00FFFFFF) == key; };
    auto one = [&](int i, int c) {
        BYTE bit = BYTE(0x80 >> (c & 7));
        out[c >> 3] = BYTE(bitOf(i) ? (out[c >> 3] | bit) : (out[c >> 3] & ~bit));
    };
    int i = 0, c = x;
    for (; i < n && (c & 7); ++i, ++c) one(i, c);
    for (; i + 8 <= n; i += 8, c += 8) {
        unsigned b = 0;
        for (int k = 0; k < 8; ++k) b |= bitOf(i + k) << (7 - k);
        out[c >> 3] = BYTE(b);
    }
    for (; i < n; ++i, ++c) one(i, c);
}

RECT intersected(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return RECT{0, 0, 0, 0};
    return r;
}

bool solidBrush(const Brush& b) { return !(b.style == BS_PATTERN && b.pattern) && b.style != BS_HATCHED; }

}  // namespace

static RECT normalized(RECT r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

// One raw value into the visible part of a surface rectangle.
static void fillSurface(DC& dc, const RECT& sr, DWORD raw) {
    Surface& s = *dc.surface;
    dc.forEachSpan(sr, [&](int y, int x0, int x1) {
        BYTE* r = s.row(y);
        switch (s.bpp) {
            case 32: {
                // One pixel, then copies of what is already filled, doubling: a span of a
                // window of 4096 pixels takes a dozen copies, not 4096.
                if (x1 <= x0) break;
                DWORD w = raw & 0x00FFFFFF;
                BYTE* p = r + size_t(x0) * 4;
                const size_t total = size_t(x1 - x0) * 4;
                std::memcpy(p, &w, 4);
                for (size_t done = 4; done < total;) {
                    size_t n = std::min(done, total - done);
                    std::memcpy(p + done, p, n);
                    done += n;
                }
                break;
            }
            case 8:
                std::memset(r + x0, int(raw & 0xFF), size_t(x1 - x0));
                break;
            default:
                for (int x = x0; x < x1; ++x) s.setIn(r, x, raw);
                break;
        }
    });
}

void fillRect(DC& dc, const RECT& logical, const Brush& brush, DWORD rop) {
    if (!dc.surface || brush.style == BS_NULL) return;
    Surface& s = *dc.surface;
    RECT sr = dc.deviceToSurface(normalized(dc.toDevice(logical)));
    BrushPainter bp = painter(dc, brush);
    DWORD m = s.mask();
    if (rop == PATCOPY && brush.style == BS_SOLID) {
        fillSurface(dc, sr, bp.solid);
        return;
    }
    bool solid = solidBrush(brush);
    CombineRow combine = combinerFor(rop).row;
    std::vector<DWORD> rows;
    dc.forEachSpan(sr, [&](int y, int x0, int x1) {
        size_t n = size_t(x1 - x0);
        if (rows.size() < 3 * n) rows.resize(3 * n);
        DWORD *pv = rows.data(), *sv = pv + n, *dv = sv + n;
        for (size_t i = 0; i < n; ++i) pv[i] = solid ? bp.solid : bp.at(x0 + int(i), y);
        std::fill_n(sv, n, 0u);
        BYTE* out = s.row(y);
        readRow(s, out, x0, int(n), dv);
        combine(rop, pv, sv, dv, int(n), m);
        writeRow(s, out, x0, int(n), dv);
    });
}

void fillDevice(DC& dc, const RECT& device, COLORREF color) {
    if (!dc.surface) return;
    fillSurface(dc, dc.deviceToSurface(device), dc.surface->fromColor(color));
}

void setDevicePixel(DC& dc, int x, int y, COLORREF color) { fillDevice(dc, RECT{x, y, x + 1, y + 1}, color); }

// Copies (stretching when the sizes differ) a rectangle of src into dst through a raster
// operation. Rectangles are in device coordinates of each DC.
static void blit(DC& dst, const RECT& dRect, DC* src, const Surface* srcSurface, POINT srcOrigin, int sw,
                 int sh, DWORD rop) {
    Surface& d = *dst.surface;
    RECT sr = dst.deviceToSurface(dRect);
    int dw = dRect.right - dRect.left, dh = dRect.bottom - dRect.top;
    bool flipX = false, flipY = false;
    // A negative extent mirrors and still covers the pixel at the origin it counts from.
    if (dw < 0) {
        flipX = true;
        dw = -dw;
        std::swap(sr.left, sr.right);
        ++sr.left;
        ++sr.right;
    }
    if (dh < 0) {
        flipY = true;
        dh = -dh;
        std::swap(sr.top, sr.bottom);
        ++sr.top;
        ++sr.bottom;
    }
    if (sw < 0) {
        flipX = !flipX;
        sw = -sw;
        srcOrigin.x -= sw - 1;
    }
    if (sh < 0) {
        flipY = !flipY;
        sh = -sh;
        srcOrigin.y -= sh - 1;
    }
    if (dw == 0 || dh == 0) return;
    RECT area = intersected(sr, dst.clipRect());
    if (area.left >= area.right) return;
    std::shared_ptr<Brush> brush = usesPattern(rop) ? brushOf(dst.state.brush) : nullptr;
    BrushPainter bp;
    if (brush) bp = painter(dst, *brush);
    const Surface* s = srcSurface;
    bool needSrc = usesSource(rop) && s;
    COLORREF srcBk = src ? src->state.bkColor : RGB(255, 255, 255);
    DWORD srcKey = needSrc ? s->fromColor(srcBk) : 0;
    DWORD monoText = d.fromColor(dst.state.textColor), monoBk = d.fromColor(dst.state.bkColor);
    bool same = needSrc && s->bpp == d.bpp && (d.bpp > 8 || s->palette.size() == d.palette.size());
    DWORD m = d.mask();
    bool readDest = usesDest(rop);

    // A source raw value in the destination's format.
    auto convert = [&](DWORD raw) -> DWORD {
        if (same) return raw;
        if (s->mono() && !d.mono()) return raw ? monoBk : monoText;
        if (!s->mono() && d.mono()) return raw == srcKey ? 1 : 0;
        return d.fromColor(s->toColor(raw));
    };
    // Palette sources convert through a table made once; the colour depths between 24 and 32
    // bits share their raw layout and need no conversion at all.
    std::vector<DWORD> table;
    bool identity = same || (needSrc && s->bpp >= 24 && d.bpp >= 24);
    size_t areaPixels = size_t(area.right - area.left) * size_t(area.bottom - area.top);
    // (Into a palette a conversion is a nearest-colour search: a table pays only for larger copies.)
    if (needSrc && !identity && s->bpp <= 8 && areaPixels >= (size_t(1) << s->bpp)) {
        table.resize(size_t(1) << s->bpp);
        for (size_t i = 0; i < table.size(); ++i) table[i] = convert(DWORD(i));
    }

    // Where each destination column reads the source: fixed for the whole call. The mapping is
    // monotonic, so the columns inside the source form one run.
    int width = int(area.right - area.left);
    std::vector<int> cols;
    int validLeft = area.left, validRight = area.right;
    bool contiguous = false;
    if (needSrc) {
        cols.resize(size_t(width));
        int first = -1, last = -1;
        for (int i = 0; i < width; ++i) {
            int dx = area.left + i - sr.left;
            int sx = (flipX ? (dw - 1 - dx) : dx) * sw / dw + srcOrigin.x;
            cols[size_t(i)] = sx;
            if (sx >= 0 && sx < s->width) {
                if (first < 0) first = i;
                last = i;
            }
        }
        if (first < 0) return;  // nothing of the source lies under the destination
        validLeft = area.left + first;
        validRight = area.left + last + 1;
        contiguous = !flipX && sw == dw;
    }
    bool solidPattern = brush && solidBrush(*brush);
    Combiner combine = combinerFor(rop);
    // Copies between equal formats move whole byte runs.
    bool byteCopy =
        (rop >> 16 & 0xFF) == 0xCC && same && contiguous && (s->bpp == 8 || s->bpp == 16 || s->bpp == 24);
    // 32-bit copies clear the unused byte on the way, in the same single pass.
    bool wordCopy = (rop >> 16 & 0xFF) == 0xCC && same && contiguous && s->bpp == 32;
    // A colour source into monochrome: its background colour is white, the rest black.
    bool keyToMono = needSrc && !same && !s->mono() && d.mono() && s->bpp > 8;
    // Into a 32-bit destination, a source of 1, 8 (through its table), 24 or 32 bits with no
    // pattern or a solid one is read where it lies, in one loop chosen here for the whole call.
    FusedRow32 fused = nullptr;
    SourceRow fusedSource;
    DWORD fusedPattern = solidPattern ? bp.solid : 0;
    if (needSrc && contiguous && d.bpp == 32 && !byteCopy && !wordCopy && (!brush || solidPattern) &&
        (s->bpp != 8 || !table.empty())) {
        fused = fusedFor(rop).forDepth(s->bpp);
        fusedSource.table = table.data();
        if (s->bpp == 1) {
            fusedSource.zero = convert(0);
            fusedSource.one = convert(1);
        }
    }
    // A plain copy of a 32-bit colour source into monochrome packs its key test into whole bytes.
    bool keyCopy = keyToMono && contiguous && s->bpp == 32 && (rop >> 16 & 0xFF) == 0xCC;
    std::vector<DWORD> buffers(size_t(width) * 3);
    DWORD* sv = buffers.data();
    DWORD* pv = sv + width;
    DWORD* dv = pv + width;
    if (!needSrc) std::fill_n(sv, width, 0u);
    if (!brush)
        std::fill_n(pv, width, 0u);
    else if (solidPattern)
        std::fill_n(pv, width, bp.solid);

    dst.forEachSpan(area, [&](int y, int x0, int x1) {
        int sy = 0;
        if (needSrc) {
            int dy = y - sr.top;
            sy = (flipY ? (dh - 1 - dy) : dy) * sh / dh + srcOrigin.y;
            if (sy < 0 || sy >= s->height) return;  // outside the source
            x0 = std::max(x0, validLeft);
            x1 = std::min(x1, validRight);
            if (x0 >= x1) return;
        }
        int n = x1 - x0;
        BYTE* out = d.row(y);
        if (byteCopy) {
            int bytes = s->bpp / 8;
            std::memcpy(out + size_t(x0) * size_t(bytes),
                        s->row(sy) + size_t(cols[size_t(x0 - area.left)]) * size_t(bytes),
                        size_t(n) * size_t(bytes));
            return;
        }
        if (wordCopy) {
            copyRow32(s->row(sy) + size_t(cols[size_t(x0 - area.left)]) * 4, out + size_t(x0) * 4, n);
            return;
        }
        if (fused) {
            fusedSource.row = s->row(sy);
            fusedSource.x = cols[size_t(x0 - area.left)];
            fused(rop, fusedPattern, fusedSource, out + size_t(x0) * 4, n);
            return;
        }
        if (keyCopy) {
            keyRowToMono(s->row(sy), cols[size_t(x0 - area.left)], srcKey, out, x0, n);
            return;
        }
        if (needSrc) {
            const int* c = cols.data() + (x0 - area.left);
            if (contiguous)
                readRow(*s, s->row(sy), c[0], n, sv);
            else
                readColumns(*s, s->row(sy), c, n, sv);
            if (!table.empty()) {
                for (int i = 0; i < n; ++i) sv[i] = sv[i] < table.size() ? table[sv[i]] : convert(sv[i]);
            } else if (keyToMono) {
                for (int i = 0; i < n; ++i) sv[i] = sv[i] == srcKey ? 1 : 0;
            } else if (!identity) {
                for (int i = 0; i < n; ++i) sv[i] = convert(sv[i]);
            }
        }
        if (brush && !solidPattern)
            for (int i = 0; i < n; ++i) pv[i] = bp.at(x0 + i, y);
        if (d.bpp == 32) {
            combine.row32(rop, pv, sv, out + size_t(x0) * 4, n);
            return;
        }
        if (readDest) readRow(d, out, x0, n, dv);
        combine.row(rop, pv, sv, dv, n, m);
        writeRow(d, out, x0, n, dv);
    });
}

// The source surface of a DC in its own device coordinates.
static POINT srcDevice(const DC& src, int x, int y) {
    POINT p = src.toDevice(x, y);
    return POINT{p.x + src.origin.x, p.y + src.origin.y};
}

static display::BlendMode modeOf(DWORD rop) {
    switch (rop) {
        case SRCCOPY:
        case NOTSRCCOPY:
            return display::BlendMode::Opaque;
        case SRCAND:
            return display::BlendMode::Masked;
        default:
            return display::BlendMode::Other;
    }
}

// What a copy into a window shows: a picture named by its origin, or a mask built from one. A
// masked step followed by the picture painted into the same place is one transparent draw.
static void recordBlit(DC& dst, const RECT& device, const Surface* s, DWORD rop, SIZE size, POINT from) {
    if (!dst.recording()) return;
    RECT d = normalized(device);
    // A plain copy of a buffer that was drawn into brings what was drawn there, moved into place.
    if (s && !s->source.known() && !s->maskOf.known() && rop == SRCCOPY && size.cx == d.right - d.left &&
        size.cy == d.bottom - d.top && !s->drawn.empty()) {
        RECT area{from.x, from.y, from.x + size.cx, from.y + size.cy};
        int dx = d.left - from.x, dy = d.top - from.y;
        for (display::Op op : drawnInto(*s, area)) {
            op.rect.left += dx;
            op.rect.right += dx;
            op.rect.top += dy;
            op.rect.bottom += dy;
            op.origin = POINT{op.origin.x + dx, op.origin.y + dy};
            op.from = POINT{op.from.x + dx, op.from.y + dy};
            op.to = POINT{op.to.x + dx, op.to.y + dy};
            record(dst, op);
        }
        return;
    }
    display::Op op;
    op.kind = display::OpKind::Bitmap;
    op.rect = normalized(device);
    op.rop = rop;
    op.size = size;
    op.mode = modeOf(rop);
    const Source* origin = nullptr;
    if (s && s->source.known())
        origin = &s->source;
    else if (s && s->maskOf.known())
        origin = &s->maskOf;
    if (origin) {
        op.module = origin->module;
        op.resource = origin->resource;
        op.resourceName = origin->name;
    }
    if (s && !s->source.known() && s->maskOf.known() && rop == SRCAND) op.mode = display::BlendMode::Masked;
    record(dst, op);
}

}  // namespace inkw::gdi

using namespace inkw::gdi;
namespace display = inkw::display;

extern "C" BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    return inkw::barrier::lastError("PatBlt", BOOL(FALSE), [&]() -> BOOL {
        auto dc = dcOf(hdc);
        if (!dc) return FALSE;
        if (usesSource(rop)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        auto brush = brushOf(dc->state.brush);
        Brush none;
        none.style = BS_SOLID;
        fillRect(*dc, RECT{x, y, x + w, y + h}, brush ? *brush : none, rop);
        if (dc->recording()) {
            display::Op op;
            op.kind = display::OpKind::Fill;
            op.rect = normalized(dc->toDevice(RECT{x, y, x + w, y + h}));
            op.rop = rop;
            if (brush) {
                op.color = brush->dcBrush ? dc->state.dcBrushColor : colorOfBrush(*brush);
                op.sysColor = brush->sysColor;
            }
            record(*dc, op);
        }
        return TRUE;
    });
}

extern "C" BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc,
                                  int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop) {
    return inkw::barrier::lastError("StretchBlt", BOOL(FALSE), [&]() -> BOOL {
        if (!usesSource(rop)) return PatBlt(hdcDest, xDest, yDest, wDest, hDest, rop);
        auto dst = dcOf(hdcDest);
        if (!dst) return FALSE;
        auto src = dcOf(hdcSrc);
        if (!src || !src->surface) return FALSE;
        RECT device{dst->toDevice(xDest, yDest).x, dst->toDevice(xDest, yDest).y, 0, 0};
        device.right = device.left + wDest;
        device.bottom = device.top + hDest;
        POINT so = srcDevice(*src, xSrc, ySrc);
        const Surface* s = src->surface.get();
        blit(*dst, device, src.get(), s, so, wSrc, hSrc, rop);
        // A mask made from a picture by a colour-to-monochrome copy remembers the picture.
        if (dst->type == DC::Type::Memory && dst->surface->mono() && !s->mono() && rop == SRCCOPY)
            dst->surface->maskOf = s->source.known() ? s->source : s->maskOf;
        recordBlit(*dst, device, s, rop, SIZE{std::abs(wSrc), std::abs(hSrc)}, so);
        return TRUE;
    });
}

extern "C" BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    return inkw::barrier::lastError("BitBlt", BOOL(FALSE), [&]() -> BOOL {
        if (!usesSource(rop)) return PatBlt(hdc, x, y, cx, cy, rop);
        return StretchBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
    });
}

extern "C" BOOL WINAPI TransparentBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc,
                                      int xSrc, int ySrc, int wSrc, int hSrc, UINT transparent) {
    return inkw::barrier::lastError("TransparentBlt", BOOL(FALSE), [&]() -> BOOL {
        auto dst = dcOf(hdcDest);
        if (!dst || !dst->surface) return FALSE;
        auto src = dcOf(hdcSrc);
        if (!src || !src->surface) return FALSE;
        // It does not mirror: a negative extent fails (as a black-box run answers).
        if (wDest < 0 || hDest < 0 || wSrc < 0 || hSrc < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (wDest == 0 || hDest == 0 || wSrc == 0 || hSrc == 0) return TRUE;
        Surface& d = *dst->surface;
        const Surface& s = *src->surface;
        POINT at = dst->toDevice(xDest, yDest);
        RECT device{at.x, at.y, at.x + wDest, at.y + hDest};
        RECT sr = dst->deviceToSurface(device);
        POINT so = srcDevice(*src, xSrc, ySrc);
        // Only the colour counts; the key's top byte is ignored.
        const COLORREF key = transparent & 0xFFFFFF;
        RECT area = intersected(sr, dst->clipRect());
        if (area.left < area.right) {
            int width = int(area.right - area.left);
            std::vector<int> cols(static_cast<size_t>(width));
            for (int i = 0; i < width; ++i) cols[size_t(i)] = (area.left + i - sr.left) * wSrc / wDest + so.x;
            auto colorOf = [&](DWORD raw) -> COLORREF {
                return s.mono() ? (raw ? dst->state.bkColor : dst->state.textColor) : s.toColor(raw);
            };
            // Between the 24- and 32-bit layouts a raw value is its colour: compare and copy it as is.
            bool direct = s.bpp >= 24 && d.bpp >= 24;
            DWORD keyRaw = (DWORD(GetRValue(key)) << 16) | (DWORD(GetGValue(key)) << 8) | GetBValue(key);
            // Palette sources: whether each index is the key, and its value in the destination.
            std::vector<DWORD> table;
            std::vector<bool> keyed;
            if (s.bpp <= 8 && size_t(width) * size_t(area.bottom - area.top) >= (size_t(1) << s.bpp)) {
                size_t n = size_t(1) << s.bpp;
                table.resize(n);
                keyed.resize(n);
                for (size_t i = 0; i < n; ++i) {
                    COLORREF c = colorOf(DWORD(i));
                    keyed[i] = (c & 0xFFFFFF) == key;
                    table[i] = d.fromColor(c);
                }
            }
            dst->forEachSpan(area, [&](int y, int x0, int x1) {
                int sy = (y - sr.top) * hSrc / hDest + so.y;
                if (sy < 0 || sy >= s.height) return;
                const BYTE* in = s.row(sy);
                BYTE* out = d.row(y);
                const int* c = cols.data() + (x0 - area.left);
                for (int x = x0; x < x1; ++x, ++c) {
                    int sx = *c;
                    if (sx < 0 || sx >= s.width) continue;  // outside the source
                    DWORD raw = s.getIn(in, sx);
                    if (direct) {
                        if (raw != keyRaw) d.setIn(out, x, raw);
                    } else if (!table.empty()) {
                        if (!keyed[raw]) d.setIn(out, x, table[raw]);
                    } else {
                        COLORREF color = colorOf(raw);
                        if ((color & 0xFFFFFF) != key) d.setIn(out, x, d.fromColor(color));
                    }
                }
            });
        }
        if (dst->recording()) {
            display::Op op;
            op.kind = display::OpKind::Bitmap;
            op.rect = device;
            op.rop = SRCCOPY;
            op.size = SIZE{wSrc, hSrc};
            op.mode = display::BlendMode::Transparent;
            const Source* origin = s.source.known() ? &s.source : s.maskOf.known() ? &s.maskOf : nullptr;
            if (origin) {
                op.module = origin->module;
                op.resource = origin->resource;
                op.resourceName = origin->name;
            }
            record(*dst, op);
        }
        return TRUE;
    });
}

extern "C" COLORREF WINAPI GetPixel(HDC hdc, int x, int y) try {
    auto dc = dcOf(hdc);
    if (!dc || !dc->surface) return CLR_INVALID;
    POINT p = dc->toDevice(x, y);
    int sx = p.x + dc->origin.x, sy = p.y + dc->origin.y;
    RECT c = dc->clipRect();
    if (sx < c.left || sy < c.top || sx >= c.right || sy >= c.bottom) return CLR_INVALID;
    return dc->surface->toColor(dc->surface->get(sx, sy));
} catch (...) {
    return inkw::barrier::caughtLastError("GetPixel", COLORREF(CLR_INVALID));
}

extern "C" COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    return inkw::barrier::lastError("SetPixel", COLORREF(CLR_INVALID), [&]() -> COLORREF {
        auto dc = dcOf(hdc);
        if (!dc || !dc->surface) return COLORREF(-1);
        POINT p = dc->toDevice(x, y);
        int sx = p.x + dc->origin.x, sy = p.y + dc->origin.y;
        RECT c = dc->clipRect();
        if (sx < c.left || sy < c.top || sx >= c.right || sy >= c.bottom) return COLORREF(-1);
        setDevicePixel(*dc, p.x, p.y, color);
        return dc->surface->toColor(dc->surface->get(sx, sy));
    });
}

// ---- Lines and rectangles ----

static COLORREF penColor(const DC& dc, const Pen& p) { return p.dcPen ? dc.state.dcPenColor : p.color; }

static void penPixel(DC& dc, const Pen& pen, int x, int y) {
    Surface& s = *dc.surface;
    DWORD pv = s.fromColor(penColor(dc, pen));
    int w = std::max(1, pen.width);
    RECT r{x - (w - 1) / 2, y - (w - 1) / 2, x - (w - 1) / 2 + w, y - (w - 1) / 2 + w};
    int code = dc.state.rop2 - 1;
    DWORD m = s.mask();
    dc.forEachSpan(dc.deviceToSurface(r), [&](int yy, int x0, int x1) {
        for (int xx = x0; xx < x1; ++xx) {
            if (code == R2_COPYPEN - 1) {
                s.set(xx, yy, pv);
                continue;
            }
            DWORD d = s.get(xx, yy), out = 0;
            for (int i = 0; i < 4; ++i)
                if (code & (1 << i)) out |= ((i & 2) ? pv : ~pv) & ((i & 1) ? d : ~d);
            s.set(xx, yy, out & m);
        }
    });
}

// A line from a to b in device coordinates, without its last point, as LineTo draws it.
static void deviceLine(DC& dc, const Pen& pen, POINT a, POINT b) {
    if (pen.style == PS_NULL || !dc.surface) return;
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy, x = a.x, y = a.y, n = 0;
    while (x != b.x || y != b.y) {
        bool on = true;
        if (pen.style == PS_DOT)
            on = (n % 2) == 0;
        else if (pen.style == PS_DASH)
            on = (n % 9) < 6;
        if (on) penPixel(dc, pen, x, y);
        ++n;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

extern "C" BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT old) try {
    auto dc = dcOf(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->state.pos;
    dc->state.pos = POINT{x, y};
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("MoveToEx", BOOL(FALSE));
}

extern "C" BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    return inkw::barrier::lastError("LineTo", BOOL(FALSE), [&]() -> BOOL {
        auto dc = dcOf(hdc);
        if (!dc) return FALSE;
        auto pen = penOf(dc->state.pen);
        POINT a = dc->toDevice(dc->state.pos.x, dc->state.pos.y), b = dc->toDevice(x, y);
        if (pen) deviceLine(*dc, *pen, a, b);
        if (dc->recording() && pen && pen->style != PS_NULL) {
            display::Op op;
            op.kind = display::OpKind::Line;
            op.from = a;
            op.to = b;
            op.rect = normalized(RECT{a.x, a.y, b.x, b.y});
            op.color = penColor(*dc, *pen);
            record(*dc, op);
        }
        dc->state.pos = POINT{x, y};
        return TRUE;
    });
}

extern "C" BOOL WINAPI Polyline(HDC hdc, const POINT* pts, int n) {
    return inkw::barrier::lastError("Polyline", BOOL(FALSE), [&]() -> BOOL {
        if (!pts || n < 2) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        auto dc = dcOf(hdc);
        if (!dc) return FALSE;
        POINT keep = dc->state.pos;
        MoveToEx(hdc, pts[0].x, pts[0].y, nullptr);
        for (int i = 1; i < n; ++i) LineTo(hdc, pts[i].x, pts[i].y);
        dc->state.pos = keep;
        return TRUE;
    });
}

extern "C" BOOL WINAPI Rectangle(HDC hdc, int l, int t, int r, int b) {
    return inkw::barrier::lastError("Rectangle", BOOL(FALSE), [&]() -> BOOL {
        auto dc = dcOf(hdc);
        if (!dc) return FALSE;
        RECT lr = normalized(RECT{l, t, r, b});
        auto pen = penOf(dc->state.pen);
        auto brush = brushOf(dc->state.brush);
        bool outline = pen && pen->style != PS_NULL;
        RECT inner = outline ? RECT{lr.left + 1, lr.top + 1, lr.right - 1, lr.bottom - 1} : lr;
        if (brush && inner.left < inner.right && inner.top < inner.bottom)
            fillRect(*dc, inner, *brush, PATCOPY);
        if (outline) {
            POINT p[5] = {{lr.left, lr.top},
                          {lr.right - 1, lr.top},
                          {lr.right - 1, lr.bottom - 1},
                          {lr.left, lr.bottom - 1},
                          {lr.left, lr.top}};
            for (int i = 0; i < 4; ++i) {
                POINT a = dc->toDevice(p[i].x, p[i].y), c = dc->toDevice(p[i + 1].x, p[i + 1].y);
                deviceLine(*dc, *pen, a, c);
            }
        }
        if (dc->recording()) {
            display::Op op;
            op.kind = display::OpKind::Rectangle;
            op.rect = dc->toDevice(lr);
            op.color = outline ? penColor(*dc, *pen) : 0;
            op.background = brush && brush->style != BS_NULL ? colorOfBrush(*brush) : 0;
            op.opaqueBackground = brush && brush->style != BS_NULL;
            record(*dc, op);
        }
        return TRUE;
    });
}

// ---- DIBs ----

namespace inkw::gdi {

// A DIB described by a BITMAPINFO, read in place.
struct DibView {
    std::shared_ptr<Surface> surface;  // bits point at the caller's memory
    BITMAPINFOHEADER header{};
};

static bool readInfo(const BITMAPINFO* bmi, UINT usage, int& width, int& height, int& bpp, bool& bottomUp,
                     std::vector<RGBQUAD>& palette, BITMAPINFOHEADER& header) {
    if (!bmi || usage != DIB_RGB_COLORS) return false;
    DWORD size = bmi->bmiHeader.biSize;
    if (size == sizeof(BITMAPCOREHEADER)) {
        auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(bmi);
        width = core->bcWidth;
        height = core->bcHeight;
        bpp = core->bcBitCount;
        bottomUp = true;
        if (bpp <= 8) {
            auto* tri = reinterpret_cast<const BYTE*>(core + 1);
            for (int i = 0; i < (1 << bpp); ++i)
                palette.push_back(RGBQUAD{tri[i * 3], tri[i * 3 + 1], tri[i * 3 + 2], 0});
        }
        header = BITMAPINFOHEADER{40, width, height, 1, WORD(bpp), BI_RGB, 0, 0, 0, 0, 0};
        return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24;
    }
    if (size < sizeof(BITMAPINFOHEADER)) return false;
    header = bmi->bmiHeader;
    width = header.biWidth;
    height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    bottomUp = header.biHeight > 0;
    bpp = header.biBitCount;
    if (width <= 0 || height <= 0 || header.biPlanes != 1) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    const BYTE* after = reinterpret_cast<const BYTE*>(bmi) + size;
    if (header.biCompression == BI_BITFIELDS) {
        DWORD masks[3];
        std::memcpy(masks, size >= 52 ? reinterpret_cast<const BYTE*>(bmi) + 40 : after, sizeof masks);
        bool standard = (bpp == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF) ||
                        (bpp == 16 && masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F);
        // Other channel layouts are not built; the suite's pictures use none.
        if (!standard) return false;
        if (size == 40) after += 12;
    } else if (header.biCompression != BI_RGB) {
        return false;  // run-length encoded DIBs are not built
    }
    if (bpp <= 8) {
        DWORD n = header.biClrUsed ? header.biClrUsed : (1u << bpp);
        if (n > (1u << bpp)) n = 1u << bpp;
        auto* q = reinterpret_cast<const RGBQUAD*>(after);
        palette.assign(q, q + n);
        palette.resize(size_t(1) << bpp);
    }
    return true;
}

// A DIB handed over straight from a module's bitmap resource (FindResource, LoadResource,
// LockResource) is named by that resource, as a loaded bitmap is.
static Source resourceOrigin(const void* info) {
    Source s;
    auto o = inkw::res::originOf(info);
    if (!o || o->type != inkw::res::Id::of(inkw::res::kBitmap)) return s;
    s.module = o->module;
    if (o->name.isNumber())
        s.resource = o->name.number;
    else
        s.name = inkw::cp932::fromUtf16(o->name.name);
    return s;
}

static std::optional<DibView> viewOf(const BITMAPINFO* bmi, UINT usage, const void* bits) {
    DibView v;
    int w, h, bpp;
    bool bottomUp;
    std::vector<RGBQUAD> pal;
    if (!readInfo(bmi, usage, w, h, bpp, bottomUp, pal, v.header)) return std::nullopt;
    auto s = std::make_shared<Surface>();
    s->width = w;
    s->height = h;
    s->bpp = bpp;
    s->bottomUp = bottomUp;
    s->stride = ((w * bpp + 31) / 32) * 4;
    s->bits = const_cast<BYTE*>(static_cast<const BYTE*>(bits));
    s->palette = std::move(pal);
    s->source = resourceOrigin(bmi);
    v.surface = s;
    return v;
}

}  // namespace inkw::gdi

extern "C" HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* bmi, UINT usage, VOID** bitsOut,
                                           HANDLE section, DWORD) {
    return inkw::barrier::lastError("CreateDIBSection", HBITMAP(nullptr), [&]() -> HBITMAP {
        if (bitsOut) *bitsOut = nullptr;
        if (section) {
            // File mappings as pixel memory are not built.
            SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
            return nullptr;
        }
        int w, h, bpp;
        bool bottomUp;
        std::vector<RGBQUAD> pal;
        BITMAPINFOHEADER header;
        if (!readInfo(bmi, usage, w, h, bpp, bottomUp, pal, header)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        auto s = Surface::make(w, h, bpp, bottomUp);
        if (bpp <= 8) s->palette = pal;
        auto b = std::make_shared<Bitmap>();
        b->surface = s;
        b->dibSection = true;
        b->dibHeader = header;
        b->dibHeader.biSizeImage = DWORD(s->stride) * DWORD(h);
        if (bitsOut) *bitsOut = s->bits;
        return static_cast<HBITMAP>(addObject(b));
    });
}

extern "C" int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc,
                                    int wSrc, int hSrc, const VOID* bits, const BITMAPINFO* bmi, UINT usage,
                                    DWORD rop) {
    return inkw::barrier::lastError("StretchDIBits", int(0), [&]() -> int {
        auto dc = dcOf(hdc);
        if (!dc) return 0;
        auto view = viewOf(bmi, usage, bits);
        if (!view || !bits) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // Source coordinates of a DIB count from its bottom-left corner when it is stored bottom-up.
        int h = view->surface->height;
        int top = view->surface->bottomUp ? h - ySrc - hSrc : ySrc;
        POINT d = dc->toDevice(xDest, yDest);
        RECT device{d.x, d.y, d.x + wDest, d.y + hDest};
        blit(*dc, device, nullptr, view->surface.get(), POINT{xSrc, top}, wSrc, hSrc, rop);
        recordBlit(*dc, device, view->surface.get(), rop, SIZE{wSrc, hSrc}, POINT{xSrc, top});
        return hSrc;
    });
}

extern "C" int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                                        UINT startScan, UINT lines, const VOID* bits, const BITMAPINFO* bmi,
                                        UINT usage) {
    return inkw::barrier::lastError("SetDIBitsToDevice", int(0), [&]() -> int {
        auto dc = dcOf(hdc);
        if (!dc) return 0;
        auto view = viewOf(bmi, usage, bits);
        if (!view || !bits) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        Surface& s = *view->surface;
        int total = s.height;
        if (startScan >= UINT(total)) return 0;
        lines = std::min<UINT>(lines, UINT(total) - startScan);
        // The bits hold scan lines startScan .. startScan + lines of the whole DIB (counted from the
        // bottom for a bottom-up DIB); make a view of just those rows.
        Surface part = s;
        part.height = int(lines);
        POINT d = dc->toDevice(xDest, yDest);
        int top;
        if (s.bottomUp) {
            // Whole-DIB row (from the top) of the first destination row.
            int firstRowFromBottom = ySrc + int(h) - 1;
            int wholeTop = total - 1 - firstRowFromBottom;
            int bandTop = total - int(startScan) - int(lines);
            top = wholeTop - bandTop;
        } else {
            top = ySrc - int(startScan);
        }
        RECT device{d.x, d.y, d.x + LONG(w), d.y + LONG(h)};
        blit(*dc, device, nullptr, &part, POINT{xSrc, top}, int(w), int(h), SRCCOPY);
        recordBlit(*dc, device, &part, SRCCOPY, SIZE{LONG(w), LONG(h)}, POINT{xSrc, top});
        return int(lines);
    });
}

extern "C" int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO bmi,
                                UINT usage) {
    return inkw::barrier::lastError("GetDIBits", int(0), [&]() -> int {
        auto bm = bitmapOf(hbm);
        if (!dcOf(hdc) || !bm || !bmi || usage != DIB_RGB_COLORS) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        const Surface& src = *bm->surface;
        BITMAPINFOHEADER& hd = bmi->bmiHeader;
        if (hd.biSize < sizeof(BITMAPINFOHEADER)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (hd.biBitCount == 0) {
            // Asked only for the format.
            hd.biWidth = src.width;
            hd.biHeight = src.height;
            hd.biPlanes = 1;
            hd.biBitCount = WORD(src.bpp);
            hd.biCompression = BI_RGB;
            hd.biSizeImage = DWORD(((src.width * src.bpp + 31) / 32) * 4) * DWORD(src.height);
            hd.biClrUsed = 0;
            return src.height;
        }
        hd.biWidth = src.width;
        if (hd.biHeight == 0) hd.biHeight = src.height;
        bool bottomUp = hd.biHeight > 0;
        int bpp = hd.biBitCount;
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        hd.biPlanes = 1;
        hd.biCompression = BI_RGB;
        auto out = Surface::make(src.width, src.height, bpp, bottomUp);
        if (bpp <= 8) {
            if (src.bpp == bpp && !src.palette.empty())
                out->palette = src.palette;
            else if (bpp == 1)
                out->palette = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
            else {
                out->palette.resize(size_t(1) << bpp);
                for (size_t i = 0; i < out->palette.size(); ++i) {
                    BYTE v = BYTE(i * 255 / (out->palette.size() - 1));
                    out->palette[i] = RGBQUAD{v, v, v, 0};
                }
            }
            std::memcpy(bmi->bmiColors, out->palette.data(), out->palette.size() * sizeof(RGBQUAD));
            hd.biClrUsed = 0;
        }
        hd.biSizeImage = DWORD(out->stride) * DWORD(src.height);
        if (!bits) return src.height;
        bool sameFormat = src.bpp == bpp;
        for (int y = 0; y < src.height; ++y)
            for (int x = 0; x < src.width; ++x) {
                DWORD raw = src.get(x, y);
                out->set(x, y, sameFormat ? raw : out->fromColor(src.toColor(raw)));
            }
        if (start >= UINT(src.height)) return 0;
        lines = std::min<UINT>(lines, UINT(src.height) - start);
        // Scan lines are counted from the bottom of a bottom-up DIB, as stored.
        std::memcpy(bits, out->bits + size_t(start) * size_t(out->stride),
                    size_t(lines) * size_t(out->stride));
        return int(lines);
    });
}

extern "C" int WINAPI SetDIBits(HDC, HBITMAP hbm, UINT start, UINT lines, const VOID* bits,
                                const BITMAPINFO* bmi, UINT usage) {
    return inkw::barrier::lastError("SetDIBits", int(0), [&]() -> int {
        auto bm = bitmapOf(hbm);
        auto view = viewOf(bmi, usage, bits);
        if (!bm || !view || !bits) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        Surface& dst = *bm->surface;
        const Surface& s = *view->surface;
        if (start >= UINT(s.height)) return 0;
        lines = std::min<UINT>(lines, UINT(s.height) - start);
        // Bits that cover the whole bitmap make it that picture; a band of them leaves its name.
        if (start == 0 && lines == UINT(s.height) && s.width == dst.width && s.height == dst.height)
            dst.source = s.source;
        for (UINT i = 0; i < lines; ++i) {
            // Row index in the DIB's memory order is start + i; its picture row follows the layout.
            int memRow = int(start + i);
            int y = s.bottomUp ? s.height - 1 - memRow : memRow;
            if (y >= dst.height) continue;
            for (int x = 0; x < std::min(s.width, dst.width); ++x) {
                DWORD raw = s.get(x, y);
                dst.set(x, y, (s.bpp == dst.bpp && s.bpp > 8) ? raw : dst.fromColor(s.toColor(raw)));
            }
        }
        return int(lines);
    });
}

extern "C" HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init,
                                         const VOID* bits, const BITMAPINFO* bmi, UINT usage) {
    return inkw::barrier::lastError("CreateDIBitmap", HBITMAP(nullptr), [&]() -> HBITMAP {
        if (!header) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        int w = header->biWidth, h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
        HBITMAP b;
        if (hdc)
            b = CreateCompatibleBitmap(hdc, w, h);
        else
            b = CreateBitmap(w, h, 1, 1, nullptr);
        if (!b) return nullptr;
        if ((init & CBM_INIT) && bits && bmi) SetDIBits(hdc, b, 0, UINT(h), bits, bmi, usage);
        return b;
    });
}
