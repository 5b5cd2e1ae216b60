// Text output and measurement: TextOutA, ExtTextOutA and the extent and metric queries.
#include <algorithm>
#include <base/barrier.h>
#include <cstring>

#include <gdi/gdi.h>

namespace inkw::gdi {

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

}  // namespace inkw::gdi

using namespace inkw::gdi;
namespace display = inkw::display;

extern "C" BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                                   UINT count, const INT* dx) {
    return inkw::barrier::lastError("ExtTextOutA", BOOL(FALSE), [&]() -> BOOL {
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
            case TA_CENTER:
                left -= width / 2;
                break;
            case TA_RIGHT:
                left -= width;
                break;
            default:
                break;
        }
        if ((align & TA_BASELINE) == TA_BASELINE)
            top -= font.ascent;
        else if (align & TA_BOTTOM)
            top -= font.height;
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
            if ((align & (TA_CENTER | TA_RIGHT)) == TA_RIGHT)
                dc->state.pos.x -= width;
            else if ((align & (TA_CENTER | TA_RIGHT)) == TA_LEFT)
                dc->state.pos.x += width;
        }
        RECT drawn{left, top, left + width, top + font.height};
        if (rect && (options & ETO_CLIPPED)) drawn = deviceRect;
        recordText(*dc, text, int(count), drawn, &d, options);
        return TRUE;
    });
}

extern "C" BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
    return inkw::barrier::lastError("TextOutA", BOOL(FALSE), [&]() -> BOOL {
        if (count < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        return ExtTextOutA(hdc, x, y, 0, nullptr, text, UINT(count), nullptr);
    });
}

extern "C" BOOL WINAPI GetTextExtentExPointA(HDC hdc, LPCSTR text, int count, int maxExtent, LPINT fit,
                                             LPINT dx, LPSIZE size) {
    return inkw::barrier::lastError("GetTextExtentExPointA", BOOL(FALSE), [&]() -> BOOL {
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
    });
}

extern "C" BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    return inkw::barrier::lastError("GetTextExtentPoint32A", BOOL(FALSE), [&]() -> BOOL {
        return GetTextExtentExPointA(hdc, text, count, -1, nullptr, nullptr, size);
    });
}

extern "C" BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    return inkw::barrier::lastError("GetTextExtentPointA", BOOL(FALSE),
                                    [&]() -> BOOL { return GetTextExtentPoint32A(hdc, text, count, size); });
}

extern "C" BOOL WINAPI GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths) {
    return inkw::barrier::lastError("GetCharWidth32A", BOOL(FALSE), [&]() -> BOOL {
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
    });
}

extern "C" BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm) {
    return inkw::barrier::lastError("GetTextMetricsA", BOOL(FALSE), [&]() -> BOOL {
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
        tm->tmPitchAndFamily = BYTE((f.fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                    (f.fixed ? FF_MODERN : FF_SWISS));
        tm->tmCharSet = SHIFTJIS_CHARSET;
        return TRUE;
    });
}

extern "C" int WINAPI GetTextFaceA(HDC hdc, int size, LPSTR name) try {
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
} catch (...) {
    return inkw::barrier::caughtLastError("GetTextFaceA", int(0));
}
