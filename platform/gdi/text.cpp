// Text output and measurement: TextOutA, ExtTextOutA, the extent and metric queries, and DrawTextA
// with its alignment, line and word breaking (at blanks and between double-byte characters),
// prefixes and end ellipsis.
#include <algorithm>
#include <cstring>

#include <gdi/gdi.h>

namespace inkw::gdi {

namespace {

void recordText(DC& dc, const char* text, int length, const RECT& rect, const POINT* origin, UINT format) {
    if (!dc.recording()) return;
    const LOGFONTA& lf = currentLogFont(dc);
    display::Op op;
    op.kind = display::OpKind::Text;
    op.text.assign(text ? text : "", text ? size_t(length) : 0);
    op.rect = rect;
    if (origin) {
        op.origin = *origin;
        op.hasOrigin = true;
    }
    op.face = currentFont(dc).faceName;
    op.height = lf.lfHeight;
    op.weight = lf.lfWeight;
    op.color = dc.state.textColor;
    op.background = dc.state.bkColor;
    op.opaqueBackground = dc.state.bkMode == OPAQUE;
    op.format = format;
    record(dc, op);
}

// Runs with a temporary clip rectangle (device coordinates) added to the DC's own.
struct ClipScope {
    DC& dc;
    std::optional<RECT> saved;
    bool active;
    ClipScope(DC& d, const RECT* device) : dc(d), saved(d.state.userClip), active(device != nullptr) {
        if (!active) return;
        RECT r = *device;
        if (saved) {
            r = RECT{std::max(r.left, saved->left), std::max(r.top, saved->top), std::min(r.right, saved->right),
                     std::min(r.bottom, saved->bottom)};
            if (r.left >= r.right || r.top >= r.bottom) r = RECT{0, 0, 0, 0};
        }
        dc.state.userClip = r;
    }
    ~ClipScope() {
        if (active) dc.state.userClip = saved;
    }
};

}  // namespace

}  // namespace inkw::gdi

using namespace inkw::gdi;
namespace display = inkw::display;

extern "C" BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                                   const INT* dx) {
    auto dc = dcOf(hdc);
    if (!dc) return FALSE;
    if (count > 0 && !text) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RealFont& font = currentFont(*dc);
    auto chars = decode(text, int(count));
    // The spacing array has one entry per byte; a double-byte character moves by both of its.
    auto advanceOf = [&](const Char& c) { return dx[c.offset] + (c.length == 2 ? dx[c.offset + 1] : 0); };
    int width = 0;
    if (dx) {
        for (size_t i = 0; i < chars.size(); ++i) width += advanceOf(chars[i]);
    } else {
        width = textWidth(font, chars, 0, chars.size());
    }
    bool updateCP = dc->state.textAlign & TA_UPDATECP;
    POINT ref = updateCP ? dc->state.pos : POINT{x, y};
    POINT d = dc->toDevice(ref.x, ref.y);
    UINT align = dc->state.textAlign;
    int left = d.x, top = d.y;
    switch (align & (TA_CENTER | TA_RIGHT)) {
    case TA_CENTER: left -= width / 2; break;
    case TA_RIGHT: left -= width; break;
    default: break;
    }
    if ((align & TA_BASELINE) == TA_BASELINE) top -= font.ascent;
    else if (align & TA_BOTTOM) top -= font.height;
    RECT deviceRect{0, 0, 0, 0};
    if (rect) deviceRect = dc->toDevice(*rect);
    if (rect && (options & ETO_OPAQUE)) fillDevice(*dc, deviceRect, dc->state.bkColor);
    {
        ClipScope clip(*dc, rect && (options & ETO_CLIPPED) ? &deviceRect : nullptr);
        if (dc->state.bkMode == OPAQUE && !(rect && (options & ETO_OPAQUE)))
            fillDevice(*dc, RECT{left, top, left + width, top + font.height}, dc->state.bkColor);
        if (dx) {
            int pen = left;
            for (size_t i = 0; i < chars.size(); ++i) {
                drawChars(*dc, font, chars, i, i + 1, pen, top, dc->state.textColor);
                pen += advanceOf(chars[i]);
            }
        } else {
            drawChars(*dc, font, chars, 0, chars.size(), left, top, dc->state.textColor);
        }
    }
    if (updateCP) {
        if ((align & (TA_CENTER | TA_RIGHT)) == TA_RIGHT) dc->state.pos.x -= width;
        else if ((align & (TA_CENTER | TA_RIGHT)) == TA_LEFT) dc->state.pos.x += width;
    }
    RECT drawn{left, top, left + width, top + font.height};
    if (rect && (options & ETO_CLIPPED)) drawn = deviceRect;
    recordText(*dc, text, int(count), drawn, &d, options);
    return TRUE;
}

extern "C" BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ExtTextOutA(hdc, x, y, 0, nullptr, text, UINT(count), nullptr);
}

extern "C" BOOL WINAPI GetTextExtentExPointA(HDC hdc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT dx,
                                             LPSIZE size) {
    auto dc = dcOf(hdc);
    if (!dc) return FALSE;
    if (count < 0 || !size || (count > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RealFont& font = currentFont(*dc);
    auto chars = decode(text, count);
    int w = 0, fits = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        w += font.advance(chars[i].code);
        if (maxExtent < 0 || w <= maxExtent) fits = chars[i].offset + chars[i].length;
        if (dx) {
            // Both bytes of a double-byte character end at the same place.
            for (int b = 0; b < chars[i].length; ++b) dx[chars[i].offset + b] = w;
        }
    }
    if (fit) *fit = fits;
    // An empty string measures nothing, height included.
    *size = SIZE{w, count == 0 ? 0 : font.height};
    return TRUE;
}

extern "C" BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    return GetTextExtentExPointA(hdc, text, count, -1, nullptr, nullptr, size);
}

extern "C" BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    return GetTextExtentPoint32A(hdc, text, count, size);
}

extern "C" BOOL WINAPI GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths) {
    auto dc = dcOf(hdc);
    if (!dc || !widths || last < first) {
        if (dc) SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RealFont& font = currentFont(*dc);
    for (UINT c = first; c <= last; ++c) {
        char bytes[2];
        int n = 0;
        if (c > 0xFF) bytes[n++] = char(c >> 8);
        bytes[n++] = char(c & 0xFF);
        auto chars = decode(bytes, n);
        widths[c - first] = chars.empty() ? 0 : font.advance(chars[0].code);
    }
    return TRUE;
}

extern "C" BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm) {
    auto dc = dcOf(hdc);
    if (!dc) return FALSE;
    if (!tm) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RealFont& f = currentFont(*dc);
    *tm = TEXTMETRICA{};
    tm->tmHeight = f.height;
    tm->tmAscent = f.ascent;
    tm->tmDescent = f.descent;
    tm->tmInternalLeading = f.internalLeading;
    tm->tmExternalLeading = 0;
    tm->tmAveCharWidth = f.aveCharWidth;
    tm->tmMaxCharWidth = f.maxCharWidth;
    tm->tmWeight = f.weight;
    tm->tmOverhang = 0;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFC;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = f.italic ? 1 : 0;
    tm->tmUnderlined = f.underline ? 1 : 0;
    tm->tmStruckOut = f.strikeOut ? 1 : 0;
    // The low bit is set for a variable pitch font, as the field documents.
    tm->tmPitchAndFamily = BYTE((f.fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE | (f.fixed ? FF_MODERN : FF_SWISS));
    tm->tmCharSet = SHIFTJIS_CHARSET;
    return TRUE;
}

extern "C" int WINAPI GetTextFaceA(HDC hdc, int size, LPSTR name) {
    auto dc = dcOf(hdc);
    if (!dc) return 0;
    const std::string& face = currentFont(*dc).faceName;
    if (!name) return int(face.size()) + 1;
    if (size <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The count copied leaves the terminating zero out; the size asked for with no buffer has it.
    size_t n = std::min(face.size(), size_t(size - 1));
    std::memcpy(name, face.data(), n);
    name[n] = 0;
    return int(n);
}

// ---- DrawTextA ----

namespace {

struct Line {
    size_t from, to;  // characters of the display text
    int width = 0;
    bool ellipsis = false;
};

bool isBlank(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

extern "C" int WINAPI DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
    auto dc = dcOf(hdc);
    if (!dc) return 0;
    if (!rect || (!text && count != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (count < 0) count = int(std::strlen(text));
    RealFont& font = currentFont(*dc);
    int lineHeight = font.height;
    auto raw = decode(text, count);

    // Prefixes: "&x" underlines x, "&&" is one "&". Japanese labels may carry two mnemonics
    // instead: 0x1E before the Latin letter and 0x1F before the half-width kana. With the keyboard
    // in its alphanumeric mode the letter is the mnemonic, so it is underlined and the kana with
    // its mark is left out.
    std::vector<Char> chars;
    std::vector<size_t> underline;
    bool prefixes = !(format & DT_NOPREFIX);
    for (size_t i = 0; i < raw.size(); ++i) {
        if (prefixes && raw[i].code == 0x1E) {
            if (i + 1 < raw.size() && !(format & DT_HIDEPREFIX)) underline.push_back(chars.size());
            continue;
        }
        if (prefixes && raw[i].code == 0x1F) {
            ++i;
            continue;
        }
        if (prefixes && raw[i].code == U'&') {
            if (i + 1 < raw.size() && raw[i + 1].code == U'&') {
                chars.push_back(raw[++i]);
                continue;
            }
            if (i + 1 < raw.size() && !(format & DT_HIDEPREFIX)) underline.push_back(chars.size());
            continue;
        }
        chars.push_back(raw[i]);
    }
    if (format & DT_EXPANDTABS)
        for (auto& c : chars)
            if (c.code == U'\t') c.code = U' ';

    int boxWidth = rect->right - rect->left;
    bool single = format & DT_SINGLELINE;
    bool wrap = (format & DT_WORDBREAK) && !single;
    std::vector<Line> lines;
    auto widthOf = [&](size_t a, size_t b) { return textWidth(font, chars, a, b); };

    size_t start = 0;
    auto addLine = [&](size_t a, size_t b) {
        // Blanks where a line was broken do not count.
        size_t e = b;
        if (wrap)
            while (e > a && isBlank(chars[e - 1].code)) --e;
        lines.push_back(Line{a, e, widthOf(a, e)});
    };
    auto lineEnd = [&](size_t i) { return !single && (chars[i].code == U'\n' || chars[i].code == U'\r'); };
    while (start <= chars.size()) {
        size_t end = start;
        while (end < chars.size() && !lineEnd(end)) ++end;
        // One paragraph [start, end): break it into lines when asked.
        if (!wrap) {
            addLine(start, end);
        } else {
            size_t a = start;
            while (true) {
                while (a < end && isBlank(chars[a].code) && a > start) ++a;  // a wrapped line starts after blanks
                int w = 0;
                size_t lastBreak = a, i = a;
                bool broke = false;
                for (; i < end; ++i) {
                    bool dbcs = chars[i].length == 2;
                    bool prevDbcs = i > a && chars[i - 1].length == 2;
                    // A break may come before a blank, after a blank, and on either side of a
                    // double-byte character.
                    if (i > a && (isBlank(chars[i].code) || isBlank(chars[i - 1].code) || dbcs || prevDbcs))
                        lastBreak = i;
                    w += font.advance(chars[i].code);
                    if (w > boxWidth && !isBlank(chars[i].code)) {
                        if (lastBreak > a) {
                            addLine(a, lastBreak);
                            a = lastBreak;
                            while (a < end && isBlank(chars[a].code)) ++a;
                            broke = true;
                        }
                        // A word longer than the line stays whole and runs past the edge.
                        break;
                    }
                }
                if (broke) {
                    if (a >= end) break;
                    continue;
                }
                if (i < end) {
                    // The long word: run to the next break opportunity.
                    size_t j = i + 1;
                    while (j < end && !isBlank(chars[j].code) && chars[j].length != 2 && chars[j - 1].length != 2) ++j;
                    addLine(a, j);
                    a = j;
                    while (a < end && isBlank(chars[a].code)) ++a;
                    if (a >= end) break;
                    continue;
                }
                addLine(a, end);
                break;
            }
        }
        if (end >= chars.size()) break;
        // "\r\n" is one line end.
        if (chars[end].code == U'\r' && end + 1 < chars.size() && chars[end + 1].code == U'\n') ++end;
        start = end + 1;
        if (start == chars.size()) break;  // a final line end starts no line
    }
    if (lines.empty()) lines.push_back(Line{0, 0, 0});

    // The end ellipsis: a line too wide loses characters from its end until it and "..." fit.
    std::vector<Char> dots = decode("...", 3);
    int dotsWidth = textWidth(font, dots, 0, 3);
    if (format & DT_END_ELLIPSIS) {
        for (auto& l : lines) {
            if (l.width <= boxWidth) continue;
            size_t e = l.to;
            while (e > l.from && widthOf(l.from, e) + dotsWidth > boxWidth) --e;
            l.to = e;
            l.width = widthOf(l.from, e) + dotsWidth;
            l.ellipsis = true;
        }
    }

    int total = int(lines.size()) * lineHeight;
    int maxWidth = 0;
    for (auto& l : lines) maxWidth = std::max(maxWidth, l.width);
    int top = rect->top;
    if (single && (format & DT_VCENTER)) top = rect->top + (rect->bottom - rect->top - total) / 2;
    else if (single && (format & DT_BOTTOM)) top = rect->bottom - total;
    int result = (single && (format & (DT_VCENTER | DT_BOTTOM))) ? top + total - rect->top : total;

    if (format & DT_CALCRECT) {
        if (chars.empty()) {
            rect->right = rect->left;
            rect->bottom = rect->top;
            return lineHeight;
        }
        rect->right = rect->left + maxWidth;
        rect->bottom = rect->top + total;
        return total;
    }

    RECT deviceBox = dc->toDevice(*rect);
    {
        ClipScope clip(*dc, (format & DT_NOCLIP) ? nullptr : &deviceBox);
        int y = top;
        for (auto& l : lines) {
            int x = rect->left;
            if (format & DT_CENTER) x = rect->left + (boxWidth - l.width) / 2;
            else if (format & DT_RIGHT) x = rect->right - l.width;
            POINT d = dc->toDevice(x, y);
            if (dc->state.bkMode == OPAQUE) fillDevice(*dc, RECT{d.x, d.y, d.x + l.width, d.y + lineHeight}, dc->state.bkColor);
            int pen = d.x;
            for (size_t i = l.from; i < l.to; ++i) {
                bool under = std::find(underline.begin(), underline.end(), i) != underline.end();
                pen += drawChars(*dc, font, chars, i, i + 1, pen, d.y, dc->state.textColor,
                                 under ? std::optional<size_t>(i) : std::nullopt);
            }
            if (l.ellipsis) drawChars(*dc, font, dots, 0, dots.size(), pen, d.y, dc->state.textColor);
            y += lineHeight;
        }
    }
    recordText(*dc, text, count, deviceBox, nullptr, format);
    return result;
}
