// The toolbar's standard pictures, drawn here at 16x16 in the classic sixteen colours: the edit
// and file commands (IDB_STD_SMALL_COLOR) and the view commands (IDB_VIEW_SMALL_COLOR), in the
// documented image order.
#include <algorithm>
#include <cstdlib>

#include "comctl.h"

namespace inkw::comctl {
namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kGray = 0x808080, kSilver = 0xC0C0C0;
constexpr uint32_t kNavy = 0x000080, kBlue = 0x0000FF, kYellow = 0xFFFF00, kOlive = 0x808000;
constexpr uint32_t kRed = 0xFF0000, kMaroon = 0x800000, kTeal = 0x008080, kGreen = 0x008000;

class Pen {
public:
    explicit Pen(uint32_t* px) : px_(px) {}
    void dot(int x, int y, uint32_t c) {
        if (x >= 0 && x < 16 && y >= 0 && y < 16) px_[y * 16 + x] = c;
    }
    void fill(int l, int t, int r, int b, uint32_t c) {  // inclusive corners
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x) dot(x, y, c);
    }
    void frame(int l, int t, int r, int b, uint32_t c) {
        line(l, t, r, t, c);
        line(l, b, r, b, c);
        line(l, t, l, b, c);
        line(r, t, r, b, c);
    }
    void box(int l, int t, int r, int b, uint32_t inside, uint32_t edge = kBlack) {
        fill(l, t, r, b, inside);
        frame(l, t, r, b, edge);
    }
    void line(int x0, int y0, int x1, int y1, uint32_t c) {
        int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            dot(x0, y0, c);
            if (x0 == x1 && y0 == y1) break;
            int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }
    // A sheet of paper with a folded corner.
    void page(int l, int t, int r, int b) {
        fill(l, t, r, b, kWhite);
        line(l, t, r - 3, t, kBlack);
        line(l, t, l, b, kBlack);
        line(l, b, r, b, kBlack);
        line(r, t + 3, r, b, kBlack);
        line(r - 3, t, r, t + 3, kBlack);
        line(r - 3, t, r - 3, t + 3, kBlack);
        line(r - 3, t + 3, r, t + 3, kBlack);
    }
    void textLines(int l, int t, int r, int b, uint32_t c) {
        for (int y = t; y <= b; y += 2) line(l, y, r, y, c);
    }
    void folder(int l, int t, int r, int b) {
        box(l, t + 2, r, b, kYellow, kOlive);
        fill(l + 1, t, l + 5, t + 2, kYellow);
        line(l + 1, t, l + 5, t, kOlive);
    }
    void lens(int cx, int cy) {
        frame(cx - 2, cy - 2, cx + 2, cy + 2, kBlack);
        fill(cx - 1, cy - 1, cx + 1, cy + 1, kTeal);
        line(cx + 3, cy + 3, cx + 5, cy + 5, kBlack);
        line(cx + 3, cy + 4, cx + 4, cy + 5, kBlack);
    }
    void arrowCurve(bool left) {
        // A curved arrow over the top of the picture: undo points left, redo right.
        for (int x = 4; x <= 11; ++x) dot(x, 4, kNavy), dot(x, 5, kNavy);
        int endX = left ? 11 : 4, tipX = left ? 3 : 12, dir = left ? 1 : -1;
        fill(std::min(endX, endX + dir), 6, std::max(endX, endX + dir), 10, kNavy);
        for (int k = 0; k < 4; ++k) line(tipX + dir * k, 4 - k + 1, tipX + dir * k, 4 + k, kNavy);
    }
    void printer(int t) {
        box(4, t, 11, t + 4, kWhite);
        box(1, t + 4, 14, t + 10, kSilver);
        line(2, t + 8, 13, t + 8, kGray);
        dot(12, t + 6, kGreen);
    }

private:
    uint32_t* px_;
};

using Glyph = void (*)(Pen&);

const Glyph kStandard[] = {
    [](Pen& p) {  // cut: scissors
        p.line(5, 1, 9, 9, kBlack);
        p.line(10, 1, 6, 9, kBlack);
        p.frame(3, 9, 6, 13, kNavy);
        p.frame(9, 9, 12, 13, kNavy);
    },
    [](Pen& p) {  // copy: two sheets
        p.page(1, 1, 8, 10);
        p.textLines(3, 4, 6, 8, kNavy);
        p.page(6, 5, 14, 15);
        p.textLines(8, 8, 12, 13, kNavy);
    },
    [](Pen& p) {  // paste: clipboard with a sheet
        p.box(1, 2, 10, 14, kOlive);
        p.box(4, 1, 7, 3, kSilver);
        p.page(6, 6, 14, 15);
        p.textLines(8, 9, 12, 13, kNavy);
    },
    [](Pen& p) { p.arrowCurve(true); },   // undo
    [](Pen& p) { p.arrowCurve(false); },  // redo
    [](Pen& p) {                          // delete: a red cross
        p.line(3, 3, 12, 12, kRed);
        p.line(4, 3, 13, 12, kRed);
        p.line(12, 3, 3, 12, kRed);
        p.line(13, 3, 4, 12, kRed);
    },
    [](Pen& p) { p.page(3, 1, 12, 14); },  // new file
    [](Pen& p) {                           // open file: an opening folder
        p.folder(1, 3, 12, 13);
        p.line(3, 8, 15, 8, kOlive);
        p.line(15, 8, 12, 13, kOlive);
        p.line(11, 1, 14, 1, kNavy);
        p.line(14, 1, 14, 4, kNavy);
    },
    [](Pen& p) {  // save: a floppy disk
        p.box(1, 1, 14, 14, kGray);
        p.box(4, 1, 11, 6, kWhite);
        p.box(4, 9, 11, 14, kSilver);
        p.fill(8, 10, 9, 13, kNavy);
    },
    [](Pen& p) {  // print preview: a page under a magnifier
        p.page(1, 1, 10, 14);
        p.textLines(3, 4, 7, 12, kGray);
        p.lens(9, 8);
    },
    [](Pen& p) {  // properties: a window with a checked list
        p.box(1, 2, 14, 13, kWhite);
        p.fill(2, 3, 13, 4, kNavy);
        for (int y = 6; y <= 11; y += 3) {
            p.box(3, y, 5, y + 1, kWhite);
            p.line(7, y + 1, 12, y + 1, kBlack);
        }
    },
    [](Pen& p) {  // help: a question mark with an arrow
        p.line(2, 2, 2, 9, kBlack);
        p.line(2, 2, 7, 7, kBlack);
        p.frame(9, 3, 13, 6, kNavy);
        p.line(13, 6, 11, 9, kNavy);
        p.fill(11, 10, 11, 10, kNavy);
        p.fill(11, 12, 11, 13, kNavy);
    },
    [](Pen& p) {  // find: binoculars
        p.box(2, 5, 6, 13, kNavy);
        p.box(9, 5, 13, 13, kNavy);
        p.fill(6, 7, 9, 9, kBlack);
        p.fill(3, 2, 5, 5, kBlack);
        p.fill(10, 2, 12, 5, kBlack);
    },
    [](Pen& p) {  // replace: two letters with an arrow between them
        p.box(1, 1, 6, 6, kWhite);
        p.box(9, 9, 14, 14, kWhite);
        p.fill(3, 3, 4, 4, kNavy);
        p.fill(11, 11, 12, 12, kRed);
        p.line(7, 4, 11, 4, kBlack);
        p.line(11, 4, 11, 7, kBlack);
        p.line(10, 6, 12, 6, kBlack);
    },
    [](Pen& p) { p.printer(3); },  // print
};

const Glyph kView[] = {
    [](Pen& p) {  // large icons: four big squares
        for (int y : {1, 9})
            for (int x : {1, 9}) p.box(x, y, x + 5, y + 5, kTeal);
    },
    [](Pen& p) {  // small icons: small squares with names
        for (int y : {2, 9})
            for (int x : {1, 9}) {
                p.box(x, y, x + 2, y + 2, kTeal);
                p.line(x + 4, y + 1, x + 6, y + 1, kBlack);
            }
    },
    [](Pen& p) {  // list: rows of small squares
        for (int y = 1; y <= 13; y += 4) {
            p.box(1, y, 3, y + 2, kTeal);
            p.line(5, y + 1, 13, y + 1, kBlack);
        }
    },
    [](Pen& p) {  // details: rows with columns
        p.fill(1, 1, 14, 2, kGray);
        for (int y = 5; y <= 13; y += 4) {
            p.box(1, y, 3, y + 2, kTeal);
            p.line(5, y + 1, 8, y + 1, kBlack);
            p.line(10, y + 1, 14, y + 1, kBlack);
        }
    },
    [](Pen& p) {  // sort by name: letters and a downward arrow
        p.line(2, 2, 6, 2, kNavy);
        p.line(2, 6, 6, 6, kNavy);
        p.line(2, 2, 2, 6, kNavy);
        p.line(6, 2, 6, 6, kNavy);
        p.line(2, 9, 6, 9, kNavy);
        p.line(6, 9, 2, 13, kNavy);
        p.line(2, 13, 6, 13, kNavy);
        p.line(11, 2, 11, 13, kBlack);
        p.line(9, 11, 13, 11, kBlack);
        p.line(10, 12, 12, 12, kBlack);
    },
    [](Pen& p) {  // sort by size: bars of growing length
        for (int k = 0; k < 4; ++k) p.fill(2, 2 + k * 3, 4 + k * 3, 3 + k * 3, kNavy);
    },
    [](Pen& p) {  // sort by date: a calendar sheet
        p.box(2, 2, 13, 13, kWhite);
        p.fill(3, 3, 12, 4, kRed);
        for (int y = 7; y <= 11; y += 2)
            for (int x = 4; x <= 11; x += 2) p.dot(x, y, kBlack);
    },
    [](Pen& p) {  // sort by type: shapes of different kinds
        p.box(1, 1, 6, 6, kTeal);
        p.line(12, 1, 9, 6, kMaroon);
        p.line(12, 1, 15, 6, kMaroon);
        p.line(9, 6, 15, 6, kMaroon);
        p.frame(4, 9, 11, 14, kNavy);
    },
    [](Pen& p) {  // parent folder: a folder with an upward arrow
        p.folder(1, 3, 14, 14);
        p.line(8, 5, 8, 12, kBlack);
        p.line(5, 8, 8, 5, kBlack);
        p.line(11, 8, 8, 5, kBlack);
    },
    [](Pen& p) {  // connect network drive: a drive with a cable
        p.box(1, 2, 10, 8, kSilver);
        p.dot(8, 6, kGreen);
        p.line(5, 9, 5, 13, kBlack);
        p.line(5, 13, 14, 13, kBlack);
        p.fill(12, 11, 14, 14, kNavy);
    },
    [](Pen& p) {  // disconnect network drive: a drive with a cut cable
        p.box(1, 2, 10, 8, kSilver);
        p.line(5, 9, 5, 13, kBlack);
        p.line(5, 13, 9, 13, kBlack);
        p.line(11, 10, 14, 15, kRed);
        p.line(14, 10, 11, 15, kRed);
    },
    [](Pen& p) {  // new folder: a folder with a spark
        p.folder(1, 5, 12, 14);
        p.line(13, 0, 13, 4, kYellow);
        p.line(11, 2, 15, 2, kYellow);
        p.dot(13, 2, kOlive);
    },
};

template <size_t N>
Strip build(const Glyph (&glyphs)[N]) {
    Strip s;
    s.count = int(N);
    s.pixels.assign(size_t(16 * N) * 16, kClear);
    std::vector<uint32_t> cell(256);
    for (size_t i = 0; i < N; ++i) {
        std::fill(cell.begin(), cell.end(), kClear);
        Pen pen(cell.data());
        glyphs[i](pen);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                s.pixels[size_t(y) * 16 * N + i * 16 + size_t(x)] = cell[size_t(y * 16 + x)];
    }
    return s;
}

}  // namespace

Strip standardStrip(UINT_PTR id) {
    switch (id) {
        case IDB_STD_SMALL_COLOR:
            return build(kStandard);
        case IDB_VIEW_SMALL_COLOR:
            return build(kView);
        default:
            return Strip{};
    }
}

}  // namespace inkw::comctl
