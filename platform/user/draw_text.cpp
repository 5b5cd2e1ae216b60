// DrawTextA with its alignment, line and word breaking (at blanks and between double-byte
// characters), prefixes and end ellipsis, drawn and recorded through the device context.
#include <algorithm>
#include <base/barrier.h>
#include <cstring>

#include <gdi/gdi.h>

using namespace inkw::gdi;
namespace display = inkw::display;

namespace {

struct Line {
    size_t from, to;  // characters of the display text
    int width = 0;
    bool ellipsis = false;
};

bool isBlank(char32_t c) { return c == U' ' || c == U'\t'; }

// The Japanese line-breaking rules: these never begin a line (closing marks, the comma and full
// stop, the prolonged sound mark, voiced marks)...
bool neverBeginsLine(char32_t c) {
    static const char32_t kMarks[] = {
        U',',      U'.',      U'?',      U'!',      U')',      U']',      U'}',      U'>',
        U'\u3001', U'\u3002', U'\uFF0C', U'\uFF0E', U'\uFF64', U'\uFF61', U'\uFF1F', U'\uFF01',
        U'\uFF09', U'\uFF3D', U'\uFF5D', U'\uFF1E', U'\u309C', U'\uFF9F', U'\u309B', U'\uFF9E',
        U'\u300D', U'\uFF63', U'\u3015', U'\u300B', U'\u300F', U'\u3011', U'\u30FC', U'\uFF70'};
    return std::find(std::begin(kMarks), std::end(kMarks), c) != std::end(kMarks);
}
// ...and these never end one (opening marks).
bool neverEndsLine(char32_t c) {
    static const char32_t kMarks[] = {U'(',      U'[',      U'{',      U'<',      U'\uFF08',
                                      U'\uFF3B', U'\uFF5B', U'\uFF1C', U'\u300C', U'\uFF62',
                                      U'\u3014', U'\u300A', U'\u300E', U'\u3010'};
    return std::find(std::begin(kMarks), std::end(kMarks), c) != std::end(kMarks);
}

}  // namespace

extern "C" int WINAPI DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
    return inkw::barrier::lastError("DrawTextA", int(0), [&]() -> int {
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
        auto lineEnd = [&](size_t i) {
            return !single && (chars[i].code == U'\n' || chars[i].code == U'\r');
        };
        while (start <= chars.size()) {
            size_t end = start;
            while (end < chars.size() && !lineEnd(end)) ++end;
            // One paragraph [start, end): break it into lines when asked.
            if (!wrap) {
                addLine(start, end);
            } else {
                size_t a = start;
                while (true) {
                    while (a < end && isBlank(chars[a].code) && a > start)
                        ++a;  // a wrapped line starts after blanks
                    int w = 0;
                    size_t lastBreak = a, i = a;
                    bool broke = false;
                    for (; i < end; ++i) {
                        bool dbcs = chars[i].length == 2;
                        bool prevDbcs = i > a && chars[i - 1].length == 2;
                        // A break may come before a blank, after a blank, and on either side of a
                        // double-byte character.
                        if (i > a &&
                            (isBlank(chars[i].code) || isBlank(chars[i - 1].code) || dbcs || prevDbcs) &&
                            !neverBeginsLine(chars[i].code) && !neverEndsLine(chars[i - 1].code))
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
                        while (j < end && !isBlank(chars[j].code) && chars[j].length != 2 &&
                               chars[j - 1].length != 2)
                            ++j;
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
        if (single && (format & DT_VCENTER))
            top = rect->top + (rect->bottom - rect->top - total) / 2;
        else if (single && (format & DT_BOTTOM))
            top = rect->bottom - total;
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
                if (format & DT_CENTER)
                    x = rect->left + (boxWidth - l.width) / 2;
                else if (format & DT_RIGHT)
                    x = rect->right - l.width;
                POINT d = dc->toDevice(x, y);
                if (dc->state.bkMode == OPAQUE)
                    fillDevice(*dc, RECT{d.x, d.y, d.x + l.width, d.y + lineHeight}, dc->state.bkColor);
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
    });
}
