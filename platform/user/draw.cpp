// The user side of drawing: GetSysColor and GetSysColorBrush over the drawing side's classic
// scheme, rectangle helpers, FillRect, FrameRect, InvertRect, DrawEdge, DrawFocusRect and DrawFrameControl in
// the classic look, so that controls can draw themselves as the system's do.
#include <algorithm>
#include <base/barrier.h>
#include <cmath>
#include <cstring>

#include <gdi/gdi.h>

namespace inkw::gdi {

static COLORREF sys(int i) { return sysColor(i); }

// Adds one operation to the display list when the context is recording. The rectangle must already
// be in device coordinates. Callers without a system colour pass -1 for sysColor, and only
// DrawEdge fills in edge and flags.
static void recordSimple(DC& dc, display::OpKind kind, const RECT& device, COLORREF color, int sysColor,
                         UINT edge = 0, UINT flags = 0) {
    if (!dc.recording()) return;
    display::Op op;
    op.kind = kind;
    op.rect = device;
    op.color = color;
    op.sysColor = sysColor;
    op.edge = edge;
    op.flags = flags;
    record(dc, op);
}

// A one-pixel line of a colour in logical coordinates, without the ROP of the pen.
static void hline(DC& dc, int x0, int x1, int y, COLORREF c) {
    // An empty or reversed span draws nothing, so callers may pass a rectangle that has shrunk to
    // nothing.
    if (x1 <= x0) return;
    // Only the starting point is mapped; the length is added in device pixels, which keeps the
    // line exactly one pixel thick. x1 is exclusive: 3 to 7 paints four pixels.
    POINT a = dc.toDevice(x0, y);
    fillDevice(dc, RECT{a.x, a.y, a.x + (x1 - x0), a.y + 1}, c);
}
static void vline(DC& dc, int x, int y0, int y1, COLORREF c) {
    if (y1 <= y0) return;
    POINT a = dc.toDevice(x, y0);
    fillDevice(dc, RECT{a.x, a.y, a.x + 1, a.y + (y1 - y0)}, c);
}
// Unlike the line helpers this maps the whole rectangle, after turning away empty and reversed
// ones.
static void fillLogical(DC& dc, const RECT& r, COLORREF c) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    fillDevice(dc, dc.toDevice(r), c);
}
static void pixel(DC& dc, int x, int y, COLORREF c) {
    POINT a = dc.toDevice(x, y);
    setDevicePixel(dc, a.x, a.y, c);
}

}  // namespace inkw::gdi

using namespace inkw::gdi;
namespace display = inkw::display;

extern "C" DWORD WINAPI GetSysColor(int index) try {
    // Indexes 0 to 30 are answered. The 0 returned for others is also the value of black, so the
    // result alone does not tell a caller that the index was out of range.
    if (index < 0 || index >= 31) return 0;
    return sys(index);
} catch (...) {
    return inkw::barrier::caughtLastError("GetSysColor", DWORD(0));
}

extern "C" HBRUSH WINAPI GetSysColorBrush(int index) try { return sysColorBrush(index); } catch (...) {
    return inkw::barrier::caughtLastError("GetSysColorBrush", HBRUSH(nullptr));
}

// ---- Rectangles ----

extern "C" BOOL WINAPI SetRect(LPRECT r, int l, int t, int rr, int b) {
    if (!r) return FALSE;
    *r = RECT{l, t, rr, b};
    return TRUE;
}
extern "C" BOOL WINAPI SetRectEmpty(LPRECT r) {
    if (!r) return FALSE;
    *r = RECT{0, 0, 0, 0};
    return TRUE;
}
extern "C" BOOL WINAPI CopyRect(LPRECT d, const RECT* s) {
    if (!d || !s) return FALSE;
    *d = *s;
    return TRUE;
}
// Negative amounts shrink the rectangle, and nothing stops the edges from crossing: {0,0,4,4}
// inflated by -3 becomes {3,3,1,1}, which IsRectEmpty then reports as empty.
extern "C" BOOL WINAPI InflateRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}
extern "C" BOOL WINAPI OffsetRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
// Null counts as empty, and so does a rectangle with zero or negative width or height.
extern "C" BOOL WINAPI IsRectEmpty(const RECT* r) { return !r || r->left >= r->right || r->top >= r->bottom; }
// The left and top edges are inside, the right and bottom ones outside: {0,0,10,10} holds (9,9)
// but not (10,10). Rectangles that share an edge therefore never both claim a point.
extern "C" BOOL WINAPI PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
extern "C" BOOL WINAPI IntersectRect(LPRECT d, const RECT* a, const RECT* b) {
    if (!d || !a || !b) return FALSE;
    // Built in a local before d is written, so d may be the same rectangle as a or b. Rectangles
    // that only touch leave a zero width or height and count as not intersecting.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (r.left >= r.right || r.top >= r.bottom) {
        *d = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *d = r;
    return TRUE;
}
extern "C" BOOL WINAPI UnionRect(LPRECT d, const RECT* a, const RECT* b) {
    if (!d || !a || !b) return FALSE;
    // An empty rectangle is left out instead of stretching the result to its coordinates:
    // {0,0,0,0} joined with {5,5,9,9} gives {5,5,9,9}, not {0,0,9,9}. Both tests come before d is
    // written, because d may be one of the inputs.
    bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
    if (ea && eb) {
        *d = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (ea)
        *d = *b;
    else if (eb)
        *d = *a;
    else
        *d = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                  std::max(a->bottom, b->bottom)};
    return TRUE;
}
// Compares coordinates, not areas: two empty rectangles at different places are unequal. A null on
// either side gives FALSE, even when both are null.
extern "C" BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// ---- Rectangles with brushes ----

extern "C" int WINAPI FillRect(HDC hdc, const RECT* rc, HBRUSH hbr) {
    return inkw::barrier::lastError("FillRect", int(0), [&]() -> int {
        auto dc = dcOf(hdc);
        if (!dc) return 0;
        auto brush = brushOf(hbr);
        if (!rc || !brush) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        fillRect(*dc, *rc, *brush, PATCOPY);
        // The brush of the device context has its colour in the context's state, which can change
        // later, so the colour in force now is what goes into the operation.
        recordSimple(*dc, display::OpKind::Fill, dc->toDevice(*rc),
                     brush->dcBrush ? dc->state.dcBrushColor : colorOfBrush(*brush), brush->sysColor);
        return 1;
    });
}

extern "C" int WINAPI FrameRect(HDC hdc, const RECT* rc, HBRUSH hbr) {
    return inkw::barrier::lastError("FrameRect", int(0), [&]() -> int {
        auto dc = dcOf(hdc);
        if (!dc) return 0;
        auto brush = brushOf(hbr);
        if (!rc || !brush) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // An empty rectangle is a success that paints and records nothing.
        if (rc->right <= rc->left || rc->bottom <= rc->top) return 1;
        // Four strips, each one logical unit thick and inside the rectangle, since right and
        // bottom are exclusive. The corners are painted twice, which is harmless with PATCOPY but
        // would cancel itself out with an inverting operation.
        fillRect(*dc, RECT{rc->left, rc->top, rc->right, rc->top + 1}, *brush, PATCOPY);
        fillRect(*dc, RECT{rc->left, rc->bottom - 1, rc->right, rc->bottom}, *brush, PATCOPY);
        fillRect(*dc, RECT{rc->left, rc->top, rc->left + 1, rc->bottom}, *brush, PATCOPY);
        fillRect(*dc, RECT{rc->right - 1, rc->top, rc->right, rc->bottom}, *brush, PATCOPY);
        // The four strips go into the display list as a single Frame operation covering the whole
        // rectangle.
        recordSimple(*dc, display::OpKind::Frame, dc->toDevice(*rc), colorOfBrush(*brush), brush->sysColor);
        return 1;
    });
}

extern "C" BOOL WINAPI InvertRect(HDC hdc, const RECT* rc) {
    return inkw::barrier::lastError("InvertRect", BOOL(FALSE), [&]() -> BOOL {
        auto dc = dcOf(hdc);
        if (!dc) return FALSE;
        if (!rc) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // DSTINVERT depends only on the pixels already there, so a default brush is enough to
        // satisfy the parameter.
        Brush none;
        fillRect(*dc, *rc, none, DSTINVERT);
        recordSimple(*dc, display::OpKind::Invert, dc->toDevice(*rc), 0, -1);
        return TRUE;
    });
}

extern "C" BOOL WINAPI DrawFocusRect(HDC hdc, const RECT* rc) {
    return inkw::barrier::lastError("DrawFocusRect", BOOL(FALSE), [&]() -> BOOL {
        auto dc = dcOf(hdc);
        if (!dc) return FALSE;
        if (!rc) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // A dotted frame drawn by inverting every other pixel, so drawing it twice removes it.
        Surface& s = *dc->surface;
        RECT d = dc->toDevice(*rc);
        // Inverts one device pixel. It is moved to surface coordinates first, and the mask keeps
        // the complement within the bits a pixel of this surface has.
        auto invert = [&](int x, int y) {
            RECT sr = dc->deviceToSurface(RECT{x, y, x + 1, y + 1});
            dc->forEachSpan(sr, [&](int yy, int x0, int x1) {
                for (int xx = x0; xx < x1; ++xx) s.set(xx, yy, ~s.get(xx, yy) & s.mask());
            });
        };
        // Only the pixels inside the clip can change: the loops keep to it, so a rectangle of any
        // size costs what its visible part costs. The dots keep their phase from the corner.
        RECT clip = dc->clipRect();
        // The clip is in surface coordinates while d is in device ones, so the origin is taken
        // off: with an origin of 100, a clip starting at 120 starts at 20 here.
        RECT visible{clip.left - dc->origin.x, clip.top - dc->origin.y, clip.right - dc->origin.x,
                     clip.bottom - dc->origin.y};
        int x0 = std::max(d.left, visible.left), x1 = std::min(d.right, visible.right);
        // The side columns leave out the top and bottom rows, whose loop already covers the
        // corners. A corner inverted twice would return to its old colour.
        int y0 = std::max(d.top + 1, visible.top), y1 = std::min(d.bottom - 1, visible.bottom);
        for (int x = x0; x < x1; ++x) {
            // Parity is counted from d.left, not from x0, so a partly clipped frame puts its dots
            // where the full one would, and a second drawing under another clip still removes
            // them.
            if (((x - d.left) & 1) == 0) invert(x, d.top);
            // A dot falls where the x and y offsets from the corner add up to an even number. In a
            // frame 5 wide and 4 high the bottom row has offset 3, so its dots are at x offsets 1
            // and 3. The second test skips the bottom row of a frame one pixel high, which would
            // otherwise undo the top row.
            if (((x - d.left + d.bottom - 1 - d.top) & 1) == 0 && d.bottom - 1 > d.top)
                invert(x, d.bottom - 1);
        }
        for (int y = y0; y < y1; ++y) {
            // The same parity rule runs down the sides, and a frame one pixel wide draws its
            // single column once.
            if (((y - d.top) & 1) == 0) invert(d.left, y);
            if (((y - d.top + d.right - 1 - d.left) & 1) == 0 && d.right - 1 > d.left) invert(d.right - 1, y);
        }
        recordSimple(*dc, display::OpKind::FocusRect, d, 0, -1);
        return TRUE;
    });
}

// ---- Edges ----

static void edgeLines(DC& dc, RECT& r, COLORREF topLeft, COLORREF bottomRight, UINT flags) {
    // The order matters: lines first, then the shared corners, and r is shrunk last because all
    // the drawing above reads its old edges.
    if (flags & BF_TOP) hline(dc, r.left, r.right, r.top, topLeft);
    if (flags & BF_LEFT) vline(dc, r.left, r.top, r.bottom, topLeft);
    if (flags & BF_BOTTOM) hline(dc, r.left, r.right, r.bottom - 1, bottomRight);
    if (flags & BF_RIGHT) vline(dc, r.right - 1, r.top, r.bottom, bottomRight);
    // The bottom-right colour owns the corners it shares with the top-left one.
    if ((flags & BF_BOTTOM) && (flags & BF_LEFT)) pixel(dc, r.left, r.bottom - 1, bottomRight);
    if ((flags & BF_TOP) && (flags & BF_RIGHT)) pixel(dc, r.right - 1, r.top, bottomRight);
    // Only the sides that were drawn move in, so a second call draws its ring just inside the
    // first. With all four sides, {0,0,20,20} becomes {1,1,19,19} and then {2,2,18,18}.
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
}

extern "C" BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT flags) {
    return inkw::barrier::lastError("DrawEdge", BOOL(FALSE), [&]() -> BOOL {
        auto dc = dcOf(hdc);
        if (!dc) return FALSE;
        if (!qrc) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Taken before the rings shrink r and before BF_ADJUST writes to qrc, so the recorded
        // operation covers the rectangle as the caller gave it.
        RECT device = dc->toDevice(*qrc);
        RECT r = *qrc;
        if (flags & BF_DIAGONAL) {
            // Diagonal edges are not built; no control of the suite draws one.
            SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
            return FALSE;
        }
        COLORREF outerTL = 0, outerBR = 0, innerTL = 0, innerBR = 0;
        // Each mask covers a raised and a sunken bit, so either one asks for that ring.
        // EDGE_RAISED and EDGE_SUNKEN ask for both rings.
        bool outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
        // Mono wins over flat when both are given. Both use one colour for all sides of a ring, so
        // raised and sunken edges look alike in them.
        if (flags & BF_MONO) {
            outerTL = outerBR = sys(COLOR_WINDOWFRAME);
            innerTL = innerBR = sys(COLOR_WINDOW);
        } else if (flags & BF_FLAT) {
            outerTL = outerBR = sys(COLOR_BTNSHADOW);
            innerTL = innerBR = sys(COLOR_BTNFACE);
        } else {
            // Raised rings are light at the top left and dark at the bottom right, sunken ones the
            // other way round. BF_SOFT swaps the top-left colours of the outer and inner rings and
            // leaves the bottom-right ones alone. If both the raised and the sunken bit of a ring
            // are set, raised wins.
            if (edge & BDR_RAISEDOUTER) {
                outerTL = (flags & BF_SOFT) ? sys(COLOR_BTNHIGHLIGHT) : sys(COLOR_3DLIGHT);
                outerBR = sys(COLOR_3DDKSHADOW);
            } else if (edge & BDR_SUNKENOUTER) {
                outerTL = (flags & BF_SOFT) ? sys(COLOR_3DDKSHADOW) : sys(COLOR_BTNSHADOW);
                outerBR = sys(COLOR_BTNHIGHLIGHT);
            }
            if (edge & BDR_RAISEDINNER) {
                innerTL = (flags & BF_SOFT) ? sys(COLOR_3DLIGHT) : sys(COLOR_BTNHIGHLIGHT);
                innerBR = sys(COLOR_BTNSHADOW);
            } else if (edge & BDR_SUNKENINNER) {
                innerTL = (flags & BF_SOFT) ? sys(COLOR_BTNSHADOW) : sys(COLOR_3DDKSHADOW);
                innerBR = sys(COLOR_3DLIGHT);
            }
        }
        // The outer ring must come first: edgeLines shrinks r, and the inner ring and the middle
        // are placed by what is left of it.
        if (outer) edgeLines(*dc, r, outerTL, outerBR, flags);
        if (inner) edgeLines(*dc, r, innerTL, innerBR, flags);
        if (flags & BF_MIDDLE)
            fillLogical(*dc, r, (flags & BF_MONO) ? sys(COLOR_WINDOW) : sys(COLOR_BTNFACE));
        // The caller gets back the area inside the rings. raisedButton and checkBox rely on this
        // to place what they draw next.
        if (flags & BF_ADJUST) *qrc = r;
        // No colour is recorded; the edge and flags values describe the drawing instead.
        recordSimple(*dc, display::OpKind::Edge, device, 0, -1, edge, flags);
        return TRUE;
    });
}

// ---- Frame controls ----

namespace {

// Small glyphs as rows of characters: 'X' marks a pixel.
void glyph(DC& dc, int x, int y, const char* const* rows, int n, COLORREF c) {
    // Each row is read up to its terminator, and characters other than 'X' leave the background as
    // it is.
    for (int j = 0; j < n; ++j)
        for (int i = 0; rows[j][i]; ++i)
            if (rows[j][i] == 'X') pixel(dc, x + i, y + j, c);
}

void glyphCentered(DC& dc, const RECT& r, const char* const* rows, int n, COLORREF c, bool pushed,
                   bool inactive) {
    // The first row gives the width for the whole glyph, so all rows of a table need the same
    // length.
    int w = int(std::strlen(rows[0]));
    // A pushed control moves its glyph one pixel right and down. An 8-wide glyph in a 16-wide
    // rectangle starts at offset 4, or at 5 when pushed.
    int x = r.left + (r.right - r.left - w) / 2 + (pushed ? 1 : 0);
    int y = r.top + (r.bottom - r.top - n) / 2 + (pushed ? 1 : 0);
    // The disabled look is a highlight copy one pixel down and right with the grey glyph over it.
    // The highlight has to be drawn first, or it would cover parts of the grey one. The colour
    // passed in is not used in this case.
    if (inactive) {
        glyph(dc, x + 1, y + 1, rows, n, sys(COLOR_BTNHIGHLIGHT));
        c = sys(COLOR_GRAYTEXT);
    }
    glyph(dc, x, y, rows, n, c);
}

// These tables do not carry their row count: the n given at each call must match, so a change to
// the rows of a glyph needs a change at its callers too. checkBox also counts on kCheck being 7 by
// 7.
const char* const kCheck[] = {"......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X...."};
const char* const kClose[] = {"XX....XX", ".XX..XX.", "..XXXX..", "...XX...",
                              "..XXXX..", ".XX..XX.", "XX....XX"};
const char* const kMin[] = {"XXXXXX", "XXXXXX"};
const char* const kMax[] = {"XXXXXXXXX", "XXXXXXXXX", "X.......X", "X.......X",
                            "X.......X", "X.......X", "X.......X", "XXXXXXXXX"};
const char* const kRestore[] = {"...XXXXXX", "...XXXXXX", "...X....X", "XXXXXX..X", "XXXXXX..X",
                                "X....XXXX", "X....X...", "X....X...", "XXXXXX..."};
const char* const kHelp[] = {"..XXXX..", ".XX..XX.", ".....XX.", "....XX..", "...XX...",
                             "...XX...", "........", "...XX...", "...XX..."};
const char* const kDown[] = {"XXXXXXX", ".XXXXX.", "..XXX..", "...X..."};
const char* const kUp[] = {"...X...", "..XXX..", ".XXXXX.", "XXXXXXX"};
const char* const kLeft[] = {"...X", "..XX", ".XXX", "XXXX", ".XXX", "..XX", "...X"};
const char* const kRight[] = {"X...", "XX..", "XXX.", "XXXX", "XXX.", "XX..", "X..."};
const char* const kBullet[] = {".XX.", "XXXX", "XXXX", ".XX."};

// Paints the button's edge and face and leaves r as the area inside, where the caller centres its
// glyph.
void raisedButton(DC& dc, RECT& r, bool pushed, bool flat) {
    if (flat) {
        RECT e = r;
        // A flat button has one ring, so a 20 by 20 rectangle comes back as 18 by 18.
        DrawEdge(dc.handle, &e, pushed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_MIDDLE | BF_ADJUST);
        r = e;
        return;
    }
    // Two rings here, so 20 by 20 comes back as 16 by 16. When pushed, BF_FLAT replaces the sunken
    // colours with a plain shadow ring around one in the face colour.
    DrawEdge(dc.handle, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED,
             BF_RECT | BF_MIDDLE | BF_ADJUST | (pushed ? BF_FLAT : 0));
}

void checkBox(DC& dc, const RECT& box, UINT state) {
    // The box is at most 13 pixels and shrinks to fit a smaller area. It sits at the left and is
    // centred vertically: in an area 20 high it starts (20 - 13) / 2 = 3 rows down.
    int size = std::min<int>(13, std::min(box.right - box.left, box.bottom - box.top));
    RECT r{box.left, box.top + (box.bottom - box.top - size) / 2, 0, 0};
    r.right = r.left + size;
    r.bottom = r.top + size;
    RECT e = r;
    // BF_ADJUST leaves the interior in e: 9 pixels across for a full-size box with two rings, 11
    // for a flat one with a single ring.
    DrawEdge(dc.handle, &e, (state & DFCS_FLAT) ? BDR_SUNKENOUTER : EDGE_SUNKEN,
             BF_RECT | BF_ADJUST | ((state & DFCS_MONO) ? BF_MONO : 0));
    // Pushed and inactive boxes both get the button face inside; only the inactive one also greys
    // its mark.
    bool grey = (state & (DFCS_PUSHED | DFCS_INACTIVE));
    fillLogical(dc, e, grey ? sys(COLOR_BTNFACE) : sys(COLOR_WINDOW));
    if (state & DFCS_CHECKED) {
        COLORREF c = (state & DFCS_INACTIVE) ? sys(COLOR_GRAYTEXT) : sys(COLOR_WINDOWTEXT);
        // The 7s are the size of kCheck. In the 9-pixel interior the mark has a margin of one
        // pixel, in the flat 11-pixel one a margin of two.
        glyph(dc, e.left + (e.right - e.left - 7) / 2, e.top + (e.bottom - e.top - 7) / 2, kCheck, 7, c);
    }
}

void radio(DC& dc, const RECT& box, UINT state) {
    int size = std::min<int>(12, std::min(box.right - box.left, box.bottom - box.top));
    int x0 = box.left, y0 = box.top + (box.bottom - box.top - size) / 2;
    // The centre lies between pixels when the size is even: 12 gives 5.5, so the circle comes out
    // symmetric.
    double c = (size - 1) / 2.0;
    bool grey = state & (DFCS_PUSHED | DFCS_INACTIVE);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The distance from the centre picks the ring. At size 12 the interior reaches 3.5,
            // the inner ring 4.5 and the outer ring 5.8; pixels farther out are skipped and keep
            // the background. The extra 0.3 rounds out the circle: (0,4) at distance 5.70 is
            // painted, (0,3) at 6.04 is not.
            double dx = x - c, dy = y - c, d = std::sqrt(dx * dx + dy * dy);
            // Splits the rings along the diagonal from bottom left to top right, for light falling
            // from the top left. Pixels exactly on the diagonal count as bottom right.
            bool topLeft = (dx + dy) < 0;
            COLORREF col;
            if (d <= c - 2)
                col = grey ? sys(COLOR_BTNFACE) : sys(COLOR_WINDOW);
            else if (d <= c - 1)
                col = topLeft ? sys(COLOR_3DDKSHADOW) : sys(COLOR_3DLIGHT);
            else if (d <= c + 0.3)
                col = topLeft ? sys(COLOR_BTNSHADOW) : sys(COLOR_BTNHIGHLIGHT);
            else
                continue;
            // Mono replaces whatever was chosen above: the interior and inner ring take the window
            // colour, and only the outer ring stays visible as a frame.
            if (state & DFCS_MONO) col = d <= c - 1 ? sys(COLOR_WINDOW) : sys(COLOR_WINDOWFRAME);
            pixel(dc, x0 + x, y0 + y, col);
        }
    if (state & DFCS_CHECKED) {
        COLORREF dot = (state & DFCS_INACTIVE) ? sys(COLOR_GRAYTEXT) : sys(COLOR_WINDOWTEXT);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                double dx = x - c, dy = y - c;
                // At size 12 the offsets are halves, so 0.5 and 2.5 pass while 4.5 fails: the dot
                // is a 4 by 4 square without its corners, 12 pixels.
                if (dx * dx + dy * dy <= 2.6) pixel(dc, x0 + x, y0 + y, dot);
            }
    }
}

}  // namespace

extern "C" BOOL WINAPI DrawFrameControl(HDC hdc, LPRECT rc, UINT type, UINT state) {
    return inkw::barrier::lastError("DrawFrameControl", BOOL(FALSE), [&]() -> BOOL {
        auto dc = dcOf(hdc);
        if (!dc) return FALSE;
        if (!rc) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Kept from before any drawing, since DFCS_ADJUSTRECT can change *rc further down.
        RECT device = dc->toDevice(*rc);
        RECT r = *rc;
        // Held while the parts are drawn, because raisedButton and checkBox go through DrawEdge,
        // which records on its own. Being a local, it also ends on the early returns for an
        // unknown part.
        std::optional<QuietRecording> quiet;
        quiet.emplace();
        bool pushed = state & DFCS_PUSHED, inactive = state & DFCS_INACTIVE, flat = state & DFCS_FLAT;
        // The low byte selects the part; the pushed, inactive, checked and similar modifiers are
        // the bits above it.
        UINT part = state & 0xFF;
        COLORREF text = sys(COLOR_BTNTEXT);
        switch (type) {
            case DFC_BUTTON:
                // Button parts are tested as bits, push before radio. DFCS_BUTTONCHECK is zero and
                // cannot be tested that way, so it falls to the last branch.
                if (part & DFCS_BUTTONPUSH) {
                    // A checked push button is drawn as if held down, but its state bits are
                    // recorded unchanged.
                    raisedButton(*dc, r, pushed || (state & DFCS_CHECKED), flat);
                    // Only push buttons hand their interior back to the caller; the other parts
                    // leave *rc as it was.
                    if (state & DFCS_ADJUSTRECT) *rc = r;
                } else if (part & DFCS_BUTTONRADIO) {
                    radio(*dc, r, state);
                } else if (part == DFCS_BUTTONRADIOMASK || part == DFCS_BUTTONRADIOIMAGE) {
                    // The mask is the radio button in its mono colours; the image is drawn like an
                    // ordinary one.
                    radio(*dc, r, state | (part == DFCS_BUTTONRADIOMASK ? DFCS_MONO : 0));
                } else {
                    checkBox(*dc, r, state);  // DFCS_BUTTONCHECK and DFCS_BUTTON3STATE
                }
                break;
            case DFC_CAPTION: {
                // The button is painted before the part is looked at, so an unknown part returns
                // FALSE with the frame already on the surface and nothing recorded.
                raisedButton(*dc, r, pushed, flat);
                switch (part) {
                    case DFCS_CAPTIONCLOSE:
                        glyphCentered(*dc, r, kClose, 7, text, pushed, inactive);
                        break;
                    case DFCS_CAPTIONMIN: {
                        // The minimise bar belongs near the bottom, so it is centred in the lowest
                        // 5 rows only: (5 - 2) / 2 = 1 puts its two rows at bottom - 4 and bottom
                        // - 3, one lower when pushed.
                        RECT low = r;
                        low.top = r.bottom - 5;
                        glyphCentered(*dc, low, kMin, 2, text, pushed, inactive);
                        break;
                    }
                    case DFCS_CAPTIONMAX:
                        glyphCentered(*dc, r, kMax, 8, text, pushed, inactive);
                        break;
                    case DFCS_CAPTIONRESTORE:
                        glyphCentered(*dc, r, kRestore, 9, text, pushed, inactive);
                        break;
                    case DFCS_CAPTIONHELP:
                        glyphCentered(*dc, r, kHelp, 9, text, pushed, inactive);
                        break;
                    default:
                        SetLastError(ERROR_INVALID_PARAMETER);
                        return FALSE;
                }
                break;
            }
            case DFC_SCROLL: {
                raisedButton(*dc, r, pushed, flat);
                switch (part) {
                    // DFCS_SCROLLUP is zero, so a state without any part bits draws the up arrow.
                    case DFCS_SCROLLUP:
                        glyphCentered(*dc, r, kUp, 4, text, pushed, inactive);
                        break;
                    case DFCS_SCROLLDOWN:
                    case DFCS_SCROLLCOMBOBOX:
                        glyphCentered(*dc, r, kDown, 4, text, pushed, inactive);
                        break;
                    case DFCS_SCROLLLEFT:
                        glyphCentered(*dc, r, kLeft, 7, text, pushed, inactive);
                        break;
                    case DFCS_SCROLLRIGHT:
                        glyphCentered(*dc, r, kRight, 7, text, pushed, inactive);
                        break;
                    default:
                        SetLastError(ERROR_INVALID_PARAMETER);
                        return FALSE;
                }
                break;
            }
            case DFC_MENU: {
                // Menu marks are drawn black on white, as masks for the caller to colour.
                fillLogical(*dc, r, RGB(255, 255, 255));
                // Pushed and inactive are passed as false whatever the state says: the grey and
                // highlight colours of the disabled look would spoil a two-colour mask.
                switch (part) {
                    case DFCS_MENUCHECK:
                        glyphCentered(*dc, r, kCheck, 7, RGB(0, 0, 0), false, false);
                        break;
                    case DFCS_MENUARROW:
                        glyphCentered(*dc, r, kRight, 7, RGB(0, 0, 0), false, false);
                        break;
                    case DFCS_MENUBULLET:
                        glyphCentered(*dc, r, kBullet, 4, RGB(0, 0, 0), false, false);
                        break;
                    default:
                        SetLastError(ERROR_INVALID_PARAMETER);
                        return FALSE;
                }
                break;
            }
            // An unknown type fails before anything has been painted.
            default:
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
        }
        // The edges drawn on the way are one frame control in the display list.
        quiet.reset();
        // Reached only on success. Recording is asked about after quiet has ended, and the single
        // operation carries the type in edge and the full state, modifiers included, in flags.
        if (dc->recording()) {
            display::Op op;
            op.kind = display::OpKind::FrameControl;
            op.rect = device;
            op.edge = type;
            op.flags = state;
            inkw::gdi::record(*dc, op);
        }
        return TRUE;
    });
}
