// Fonts: logical fonts, the faces they map to (found through fontconfig), their metrics, and
// glyphs rendered by FreeType. Every glyph is loaded without hinting and without embedded bitmaps,
// and every advance is rounded to whole pixels, so measurements are the same on every machine that
// has the same font files.
#include <fontconfig/fontconfig.h>
#include <base/barrier.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <inkw/codepage.h>
#include <inkw/trace.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include <gdi/gdi.h>

namespace inkw::gdi {

namespace {

std::mutex g_ftLock;  // FreeType and fontconfig calls
FT_Library g_ft = nullptr;
std::map<std::string, FT_Face> g_faces;  // by file
std::map<std::string, std::weak_ptr<RealFont>> g_realized;
// Programs create and delete their fonts around each paint; the fonts realized last stay alive
// here, so that their rendered glyphs outlive the handle and the next paint finds them.
constexpr size_t kKeptFonts = 32;
std::shared_ptr<RealFont> g_kept[kKeptFonts];
size_t g_nextKept = 0;

// CP932 spellings of the faces the suite names.
const char kMsPGothic[] = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ Ｐゴシック
const char kMsGothic[] = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";           // ＭＳ ゴシック
const char kMsPMincho[] = "\x82\x6c\x82\x72 \x82\x6f\x96\xbe\x92\xa9";                  // ＭＳ Ｐ明朝
const char kMsMincho[] = "\x82\x6c\x82\x72 \x96\xbe\x92\xa9";                           // ＭＳ 明朝

bool sameFace(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x < 0x80 && y < 0x80) {
            if (std::tolower(x) != std::tolower(y)) return false;
        } else if (x != y) {
            return false;
        }
    }
    return *a == *b;
}

enum class Pitch { Proportional, Fixed };

// Which of the two Gothic faces a logical font gets, and the name GetTextFaceA answers.
Pitch pitchFor(const LOGFONTA& lf, std::string& answeredName) {
    static const char* fixedNames[] = {kMsGothic, kMsMincho,     "MS Gothic", "MS Mincho", "Terminal",
                                       "Courier", "Courier New", "FixedSys",  "IPAGothic"};
    static const char* propNames[] = {kMsPGothic,     kMsPMincho,      "MS PGothic",   "MS PMincho",
                                      "MS UI Gothic", "MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2",
                                      "System",       "Arial",         "Tahoma",       "IPAPGothic"};
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    for (const char* n : fixedNames)
        if (sameFace(face, n)) {
            answeredName = face;
            return Pitch::Fixed;
        }
    for (const char* n : propNames)
        if (sameFace(face, n)) {
            answeredName = face;
            return Pitch::Proportional;
        }
    // Any other face: the system's choice by pitch.
    if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN) {
        answeredName = kMsGothic;
        return Pitch::Fixed;
    }
    answeredName = kMsPGothic;
    return Pitch::Proportional;
}

std::string fileFor(Pitch pitch) {
    static std::string files[2];
    std::string& f = files[pitch == Pitch::Fixed ? 1 : 0];
    if (!f.empty()) return f;
    if (!FcInit()) return f;
    // The configuration lives until the process ends; hand it back then, so nothing is left over.
    static bool finishes = std::atexit([] {
                               std::lock_guard<std::mutex> g(g_ftLock);
                               FcFini();
                           }) == 0;
    (void)finishes;
    const char* family = pitch == Pitch::Fixed ? "IPAGothic" : "IPAPGothic";
    FcPattern* pat = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, FC_LANG, FcTypeString, "ja",
                                    static_cast<char*>(nullptr));
    if (!pat) return f;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            f = reinterpret_cast<char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    INKW_TRACE("gdi", "font %s -> %s", family, f.c_str());
    return f;
}

FT_Face faceFor(const std::string& file) {
    auto it = g_faces.find(file);
    if (it != g_faces.end()) return it->second;
    if (!g_ft && FT_Init_FreeType(&g_ft)) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(g_ft, file.c_str(), 0, &face)) face = nullptr;
    g_faces[file] = face;
    return face;
}

int roundDiv(long num, long den) { return int(std::lround(double(num) / double(den))); }

}  // namespace

std::shared_ptr<RealFont> realize(const LOGFONTA& lf) {
    std::string answered;
    Pitch pitch = pitchFor(lf, answered);
    std::lock_guard<std::mutex> g(g_ftLock);
    std::string file = fileFor(pitch);
    FT_Face face = file.empty() ? nullptr : faceFor(file);
    LONG h = lf.lfHeight == 0 ? -12 : lf.lfHeight;  // the default: 9 points at 96 dots per inch
    bool bold = lf.lfWeight >= FW_SEMIBOLD;
    std::string key = file + "|" + std::to_string(h) + "|" + (bold ? "b" : "") + (lf.lfItalic ? "i" : "") +
                      (lf.lfUnderline ? "u" : "") + (lf.lfStrikeOut ? "s" : "") + "|" + answered;
    if (auto it = g_realized.find(key); it != g_realized.end())
        if (auto r = it->second.lock()) return r;
    auto rf = std::make_shared<RealFont>();
    rf->file = file;
    rf->fixed = pitch == Pitch::Fixed;
    rf->bold = bold;
    rf->italic = lf.lfItalic != 0;
    rf->underline = lf.lfUnderline != 0;
    rf->strikeOut = lf.lfStrikeOut != 0;
    rf->weight = bold ? FW_BOLD : FW_NORMAL;
    rf->faceName = answered;
    rf->face = face;
    long upem = 1000, winAscent = 880, winDescent = 120, avg = 500, bboxWidth = 1000;
    if (face) {
        upem = face->units_per_EM;
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
            winAscent = os2->usWinAscent;
            winDescent = os2->usWinDescent;
            avg = os2->xAvgCharWidth;
        } else {
            winAscent = face->ascender;
            winDescent = -face->descender;
        }
        bboxWidth = face->bbox.xMax - face->bbox.xMin;
    }
    long cellUnits = winAscent + winDescent;
    if (h < 0) {
        // The character height: the em square.
        rf->em = int(-h);
        rf->ascent = roundDiv(winAscent * rf->em, upem);
        rf->descent = roundDiv(winDescent * rf->em, upem);
    } else {
        // The cell height: ascent plus descent is exactly what was asked.
        rf->em = std::max(1, roundDiv(long(h) * upem, cellUnits));
        rf->ascent = roundDiv(long(h) * winAscent, cellUnits);
        rf->descent = int(h) - rf->ascent;
    }
    rf->height = rf->ascent + rf->descent;
    rf->internalLeading = rf->height - rf->em;
    rf->aveCharWidth = std::max(1, roundDiv(avg * rf->em, upem));
    rf->maxCharWidth = std::max(1, roundDiv(bboxWidth * rf->em, upem));
    if (bold) {
        rf->aveCharWidth += 1;
        rf->maxCharWidth += 1;
    }
    g_realized[key] = rf;
    g_kept[g_nextKept++ % kKeptFonts] = rf;
    return rf;
}

// The width of the screen: a glyph larger than that is of no use on it.
constexpr int kMaxDrawnEm = 1024;

const Glyph& RealFont::glyph(char32_t ch) {
    std::lock_guard<std::mutex> own(lock);
    auto it = cache.find(ch);
    if (it != cache.end()) return it->second;
    Glyph gl;
    std::lock_guard<std::mutex> g(g_ftLock);
    auto* f = static_cast<FT_Face>(face);
    if (f && FT_Set_Pixel_Sizes(f, 0, FT_UInt(em)) == 0 &&
        FT_Load_Char(f, ch, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        FT_GlyphSlot slot = f->glyph;
        gl.advance = int((slot->advance.x + 32) >> 6);
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (italic) {
                FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
                FT_Outline_Transform(&slot->outline, &shear);
            }
            // Synthesised bold: the outline one pixel wider, and one pixel more advance.
            if (bold) FT_Outline_EmboldenXY(&slot->outline, 64, 0);
        }
        // A glyph is drawn up to kMaxDrawnEm pixels; a larger one (a font size from a damaged
        // template, say) is measured but not drawn, since its picture alone could take more
        // memory than the process has.
        if (em <= kMaxDrawnEm && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = slot->bitmap;
            gl.left = slot->bitmap_left;
            gl.top = slot->bitmap_top;
            gl.width = int(bm.width);
            gl.height = int(bm.rows);
            gl.coverage.resize(size_t(gl.width) * size_t(gl.height));
            for (int y = 0; y < gl.height; ++y)
                std::memcpy(gl.coverage.data() + size_t(y) * size_t(gl.width),
                            bm.buffer + ptrdiff_t(y) * bm.pitch, size_t(gl.width));
        }
    } else {
        gl.advance = em / 2;
    }
    // A proportional Japanese face sets the half-width voiced and semi-voiced marks narrow, so that
    // each stands close to its letter as one character (ﾄﾞ, ﾍﾟ); the fonts found here give them a
    // whole half-width cell with the mark at its left, which leaves a gap after every such letter.
    if (!fixed && (ch == U'\uFF9E' || ch == U'\uFF9F') && gl.width > 0)
        gl.advance = std::min(gl.advance, std::max(1, gl.left + gl.width + 1));
    if (bold) gl.advance += 1;
    return cache.emplace(ch, std::move(gl)).first->second;
}

const LOGFONTA& currentLogFont(DC& dc) {
    auto f = fontOf(dc.state.font);
    if (!f) f = fontOf(static_cast<HFONT>(stockObject(SYSTEM_FONT)));
    return f->lf;
}

RealFont& currentFont(DC& dc) {
    auto f = fontOf(dc.state.font);
    if (!f) f = fontOf(static_cast<HFONT>(stockObject(SYSTEM_FONT)));
    if (!f->real) f->real = realize(f->lf);
    return *f->real;
}

std::vector<Char> decode(const char* text, int length) {
    std::vector<Char> out;
    if (!text || length <= 0) return out;
    for (int i = 0; i < length;) {
        int n =
            (cp932::isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < length && text[i + 1]) ? 2 : 1;
        out.push_back(Char{0, i, n});
        i += n;
    }
    std::u16string wide = cp932::toUtf16(std::string_view(text, size_t(length)));
    if (wide.size() == out.size()) {
        for (size_t i = 0; i < out.size(); ++i) out[i].code = wide[i];
    } else {
        for (auto& c : out) {
            std::u16string one = cp932::toUtf16(std::string_view(text + c.offset, size_t(c.length)));
            c.code = one.empty() ? U'?' : one[0];
        }
    }
    return out;
}

int textWidth(RealFont& font, const std::vector<Char>& chars, size_t from, size_t to) {
    int w = 0;
    for (size_t i = from; i < to && i < chars.size(); ++i) w += font.advance(chars[i].code);
    return w;
}

static void blendGlyph(DC& dc, const Glyph& gl, int penX, int baseline, COLORREF color) {
    if (gl.width == 0 || gl.height == 0) return;
    Surface& s = *dc.surface;
    int gx = penX + gl.left, gy = baseline - gl.top;
    RECT device{gx, gy, gx + gl.width, gy + gl.height};
    RECT sr = dc.deviceToSurface(device);
    DWORD solid = s.fromColor(color);
    bool blend = s.bpp >= 16;
    int cr = GetRValue(color), cg = GetGValue(color), cb = GetBValue(color);
    if (s.bpp == 32) {
        // The display's depth: the channels blended straight in the row (0x00RRGGBB).
        dc.forEachSpan(sr, [&](int y, int x0, int x1) {
            const BYTE* cover = gl.coverage.data() + size_t(y - sr.top) * size_t(gl.width);
            BYTE* row = s.row(y);
            for (int x = x0; x < x1; ++x) {
                int a = cover[x - sr.left];
                if (a == 0) continue;
                BYTE* at = row + size_t(x) * 4;
                DWORD v = solid & 0x00FFFFFF;
                if (a != 255) {
                    DWORD d;
                    std::memcpy(&d, at, 4);
                    int dr = int((d >> 16) & 0xFF), dg = int((d >> 8) & 0xFF), db = int(d & 0xFF);
                    v = (DWORD(dr + (cr - dr) * a / 255) << 16) | (DWORD(dg + (cg - dg) * a / 255) << 8) |
                        DWORD(db + (cb - db) * a / 255);
                }
                std::memcpy(at, &v, 4);
            }
        });
        return;
    }
    dc.forEachSpan(sr, [&](int y, int x0, int x1) {
        const BYTE* row = gl.coverage.data() + size_t(y - sr.top) * size_t(gl.width);
        for (int x = x0; x < x1; ++x) {
            int a = row[x - sr.left];
            if (a == 0) continue;
            if (!blend || a == 255) {
                if (a >= 128) s.set(x, y, solid);
                continue;
            }
            COLORREF d = s.toColor(s.get(x, y));
            int r = GetRValue(d) + (cr - GetRValue(d)) * a / 255;
            int g = GetGValue(d) + (cg - GetGValue(d)) * a / 255;
            int b = GetBValue(d) + (cb - GetBValue(d)) * a / 255;
            s.set(x, y, s.fromColor(RGB(r, g, b)));
        }
    });
}

int drawChars(DC& dc, RealFont& font, const std::vector<Char>& chars, size_t from, size_t to, int x, int y,
              COLORREF color, std::optional<size_t> underlineIndex) {
    if (!dc.surface) return 0;
    int baseline = y + font.ascent;
    int pen = x;
    for (size_t i = from; i < to && i < chars.size(); ++i) {
        const Glyph& gl = font.glyph(chars[i].code);
        blendGlyph(dc, gl, pen, baseline, color);
        if (underlineIndex && *underlineIndex == i)
            fillDevice(dc, RECT{pen, baseline + 1, pen + gl.advance, baseline + 2}, color);
        pen += gl.advance;
    }
    if (font.underline) fillDevice(dc, RECT{x, baseline + 1, pen, baseline + 2}, color);
    if (font.strikeOut) {
        int sy = baseline - font.ascent / 3;
        fillDevice(dc, RECT{x, sy, pen, sy + 1}, color);
    }
    return pen - x;
}

}  // namespace inkw::gdi

using namespace inkw::gdi;

extern "C" HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lf) {
    return inkw::barrier::lastError("CreateFontIndirectA", HFONT(nullptr), [&]() -> HFONT {
        if (!lf) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        auto f = std::make_shared<Font>();
        f->lf = *lf;
        f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
        return static_cast<HFONT>(addObject(f));
    });
}

extern "C" HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                                    DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                                    DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                                    DWORD pitchAndFamily, LPCSTR face) {
    return inkw::barrier::lastError("CreateFontA", HFONT(nullptr), [&]() -> HFONT {
        LOGFONTA lf{};
        lf.lfHeight = height;
        lf.lfWidth = width;
        lf.lfEscapement = escapement;
        lf.lfOrientation = orientation;
        lf.lfWeight = weight;
        lf.lfItalic = BYTE(italic);
        lf.lfUnderline = BYTE(underline);
        lf.lfStrikeOut = BYTE(strikeOut);
        lf.lfCharSet = BYTE(charSet);
        lf.lfOutPrecision = BYTE(outPrecision);
        lf.lfClipPrecision = BYTE(clipPrecision);
        lf.lfQuality = BYTE(quality);
        lf.lfPitchAndFamily = BYTE(pitchAndFamily);
        if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        return CreateFontIndirectA(&lf);
    });
}
