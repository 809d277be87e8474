// Fonts from font words, character sets from the resource language, text on pixel windows
// (rotated, opaque or inverting) and text measures. The text calls draw and measure with fonts
// kept per description (FontCache below); a font asked for by ZrCreateFont is the caller's own.
// The shared fonts of the controls live in the GDI object cache. The measures last made are
// answered again (TextMeasures).
#include "kernel/arch/win32/sysdep/draw/fonttext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/fonttext");

namespace {

const char* const kSrc = "kernel/arch/win32/sysdep/font";

constexpr double kCellPerText = 1.1666666666666667;
constexpr COLORREF kOpaqueBackground = RGB(190, 190, 190);

std::unordered_map<std::string, int>* gCharsets = nullptr;
PixWindowRec* (*gMeasurePixWindow)() = nullptr;
int gScreenDpi = -1;  // read again after the screen changed

const char* FaceName(int face, int trueTypeOnly, bool* known)
{
    *known = true;
    switch (face) {
    case 0:
        return "Times New Roman";
    case 1:
        return "Arial";
    case 2:
        return "Courier New";
    case 3:
        return "Symbol";
    case 4:
        return ZrHasTahoma() ? "Tahoma" : trueTypeOnly ? "Arial" : "MS Sans Serif";
    case 5:
        return "Verdana";
    default:
        *known = false;
        return nullptr;
    }
}

PixWindowRec* MeasurePixWindow() { return gMeasurePixWindow ? gMeasurePixWindow() : nullptr; }

// The system realises a font (finds its face, hints its glyphs) for each new font handle unless
// a font of the same description is still selected somewhere, and keeps only a few unused ones;
// and making a font costs more than drawing a run with it. A text in many fonts made and deleted
// a font for every run. The fonts the text calls here draw and measure with are therefore made
// once per description and kept, each selected into a memory DC of its own, so that its
// realisation and hinted glyphs are found again. They are released when the cache is full, at
// exit, and when the screen's resolution or the font settings change (ZrFreeTextFonts).
// The bytes a kept font or measure is looked up by, built without a heap call for the usual
// short texts (a heap call costs more here than the lookup).
class KeyBytes {
public:
    template <class T> KeyBytes& operator<<(T value)
    {
        Append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    KeyBytes& operator<<(const char* text)
    {
        Append(text, std::strlen(text) + 1);
        return *this;
    }
    std::string_view View() const
    {
        return big_.empty() ? std::string_view(small_, size_) : std::string_view(big_);
    }

private:
    void Append(const char* p, size_t n)
    {
        if (big_.empty() && size_ + n <= sizeof small_) {
            std::memcpy(small_ + size_, p, n);
            size_ += n;
            return;
        }
        if (big_.empty()) big_.assign(small_, size_);
        big_.append(p, n);
    }
    char small_[192];
    size_t size_ = 0;
    std::string big_;
};

// Looked up by the bytes' view, kept as strings.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view v) const { return std::hash<std::string_view> {}(v); }
};
template <class T> using KeyedBy = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;

// While a text of many runs is drawn on one pixel window (ZrBeginTextRuns to ZrEndTextRuns), its
// DC is held and each run's font stays selected until a run in another font: selecting a font
// costs more than drawing a short run with it. The DC's own font is put back at the end.
struct TextRuns {
    PixWindowRec* px = nullptr;
    HDC dc = nullptr;
    HGDIOBJ previous = nullptr;  // the DC's font before the first run's
    HFONT current = nullptr;
    int depth = 0;
};
TextRuns gRuns;

// The kept fonts are about to go: none of them may stay selected.
void PutBackRunsFont()
{
    if (gRuns.previous && gRuns.dc) SelectObject(gRuns.dc, gRuns.previous);
    gRuns.previous = nullptr;
    gRuns.current = nullptr;
}

class FontCache {
public:
    ~FontCache() { Clear(); }
    HFONT Find(const KeyBytes& key)
    {
        auto it = fonts_.find(key.View());
        if (it == fonts_.end()) return nullptr;
        it->second.used = ++clock_;
        return it->second.font;
    }
    // Takes the font over; a font no DC takes is deleted and not kept.
    HFONT Keep(const KeyBytes& key, HFONT made)
    {
        if (!made) return nullptr;
        Entry entry {made, CreateCompatibleDC(nullptr), nullptr, nullptr, nullptr, 0};
        if (!entry.dc) {
            DeleteObject(made);
            return nullptr;
        }
        // A true-colour surface: the glyphs a font keeps are those of the depth drawn on.
        BITMAPINFO bi {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = 1;
        bi.bmiHeader.biHeight = 1;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        entry.surface = CreateDIBSection(entry.dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (entry.surface) entry.previousSurface = SelectObject(entry.dc, entry.surface);
        entry.previous = SelectObject(entry.dc, made);
        // It draws once, so that the font's glyph store is made for that surface.
        TextOutA(entry.dc, 0, 0, "", 0);
        if (fonts_.size() >= kCount) ForgetLeastUsed();
        entry.used = ++clock_;
        fonts_.emplace(std::string(key.View()), entry);
        return made;
    }
    void Clear()
    {
        PutBackRunsFont();
        for (auto& [key, entry] : fonts_) Release(entry);
        fonts_.clear();
    }
    size_t Count() const { return fonts_.size(); }

private:
    // A drawing's texts at many angles and a few sizes want some hundred fonts at a time; each
    // kept font holds a DC and a surface, so they are bounded, and the quarter least used goes.
    static constexpr size_t kCount = 1536;
    struct Entry {
        HFONT font;
        HDC dc;
        HGDIOBJ previous;
        HBITMAP surface;
        HGDIOBJ previousSurface;
        uint64_t used;
    };
    static void Release(Entry& entry)
    {
        if (entry.previous) SelectObject(entry.dc, entry.previous);
        if (entry.previousSurface) SelectObject(entry.dc, entry.previousSurface);
        if (entry.surface) DeleteObject(entry.surface);
        DeleteDC(entry.dc);
        DeleteObject(entry.font);
    }
    void ForgetLeastUsed()
    {
        PutBackRunsFont();
        std::vector<uint64_t> stamps;
        stamps.reserve(fonts_.size());
        for (const auto& [key, entry] : fonts_) stamps.push_back(entry.used);
        auto quarter = stamps.begin() + stamps.size() / 4;
        std::nth_element(stamps.begin(), quarter, stamps.end());
        const uint64_t oldest = *quarter;
        for (auto it = fonts_.begin(); it != fonts_.end();) {
            if (it->second.used <= oldest) {
                Release(it->second);
                it = fonts_.erase(it);
            } else {
                ++it;
            }
        }
    }
    uint64_t clock_ = 0;
    KeyedBy<Entry> fonts_;
};

FontCache& Fonts()
{
    static FontCache fonts;
    return fonts;
}

// The same few fonts and texts are measured again and again (a drawing's labels at each step of
// its load), and each measure makes, selects and deletes a font: the answers are kept. A key
// holds all that the font is made of (font word, cell height, escapement, character set) and,
// for a device's measures, what the device measures by (its kind, resolution and mapping mode),
// so that an answer is never taken for another font or device. The table is emptied when full.
class TextMeasures {
public:
    using Key = KeyBytes;
    using Answer = std::array<int, 4>;
    const Answer* Find(const Key& key) const
    {
        auto it = answers_.find(key.View());
        return it == answers_.end() ? nullptr : &it->second;
    }
    void Put(const Key& key, const Answer& answer)
    {
        if (answers_.size() >= kCount) answers_.clear();
        answers_.insert_or_assign(std::string(key.View()), answer);
    }
    void Clear() { answers_.clear(); }

private:
    static constexpr size_t kCount = 4096;
    KeyedBy<Answer> answers_;
};

TextMeasures& Measures()
{
    static TextMeasures measures;
    return measures;
}

// What the font of a measure is made of.
TextMeasures::Key FontKey(char what, FontWord font, double height, double angle)
{
    TextMeasures::Key key;
    key << what << font << ScrnTextToCellHeight(height) << ScrnFontEscapement(angle)
        << ZrGetLanguageCharset(GetRsLanguage());
    return key;
}

// ... and what the device measures by.
TextMeasures::Key DeviceKey(char what, HDC dc, FontWord font, double height, double angle)
{
    TextMeasures::Key key = FontKey(what, font, height, angle);
    key << GetDeviceCaps(dc, TECHNOLOGY) << GetDeviceCaps(dc, LOGPIXELSY) << GetMapMode(dc);
    return key;
}

// A window's DC measures as the screen does: the key its measures are kept under, known before
// the DC is acquired (which costs more than the measure).
TextMeasures::Key WindowKey(char what, FontWord font, double height, double angle)
{
    if (gScreenDpi < 0) {
        HDC screen = GetDC(nullptr);
        gScreenDpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
        if (screen) ReleaseDC(nullptr, screen);
    }
    TextMeasures::Key key = FontKey(what, font, height, angle);
    key << int(DT_RASDISPLAY) << gScreenDpi << int(MM_TEXT);
    return key;
}

// The answer kept for a measure on the pixel window, when it is a window not acquired now.
const TextMeasures::Answer* KnownOnWindow(PixWindowRec* px, const TextMeasures::Key& key)
{
    return px->window && !px->dc ? Measures().Find(key) : nullptr;
}

// Draws text so that it inverts what lies under it: black letters on a white square, combined
// with the screen by XNOR. The square has room for the text at any angle.
void DrawInvertingText(HDC dc, HFONT font, int x, int y, const char* text, int length)
{
    HDC mem = CreateCompatibleDC(dc);
    if (!mem) return;
    SetBkMode(mem, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(mem, font);
    SetTextAlign(mem, TA_BASELINE);
    TEXTMETRICA tm = {};
    GetTextMetricsA(mem, &tm);
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(mem, text, length, &extent);
    int c = std::max(int(extent.cx), int(tm.tmAscent + tm.tmDescent));
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2 * c, 2 * c);
    if (bitmap) {
        HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
        RECT r = {0, 0, 2 * c, 2 * c};
        FillRect(mem, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        TextOutA(mem, c, c, text, length);
        BitBlt(dc, x - c, y - c, 2 * c, 2 * c, mem, 0, 0, 0x00990066);
        SelectObject(mem, oldBitmap);
        DeleteObject(bitmap);
    }
    SelectObject(mem, oldFont);
    DeleteDC(mem);
}

}  // namespace

// ---- Character sets ----

void ZrInitCharsetTable()
{
    if (gCharsets) return;
    gCharsets = new std::unordered_map<std::string, int> {
        {"polish", EASTEUROPE_CHARSET},    {"czech", EASTEUROPE_CHARSET},
        {"hungarian", EASTEUROPE_CHARSET}, {"slovak", EASTEUROPE_CHARSET},
        {"slovene", EASTEUROPE_CHARSET},   {"russian", RUSSIAN_CHARSET},
        {"ukrainian", RUSSIAN_CHARSET},    {"estonian", BALTIC_CHARSET},
        {"lithuanian", BALTIC_CHARSET},    {"latvian", BALTIC_CHARSET},
        {"turkish", TURKISH_CHARSET},      {"greek", GREEK_CHARSET},
    };
}

int ZrGetLanguageCharset(const char* language)
{
    ZrInitCharsetTable();
    if (!language) return ANSI_CHARSET;
    // Every font and measure asks, nearly always for the same language.
    static std::string lastLanguage;
    static int lastCharset = ANSI_CHARSET;
    if (!lastLanguage.empty() && lastLanguage == language) return lastCharset;
    auto it = gCharsets->find(language);
    lastCharset = it == gCharsets->end() ? ANSI_CHARSET : it->second;
    lastLanguage = language;
    return lastCharset;
}

int ZrGetLanguageCodePage(const char* language)
{
    switch (ZrGetLanguageCharset(language)) {
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 238:
        return 1250;
    default:
        return 1252;
    }
}

void ZrFreeCharsetTable()
{
    delete gCharsets;
    gCharsets = nullptr;
}

// ---- Fonts ----

double ScrnCellToTextHeight(int cellHeight) { return cellHeight / kCellPerText; }
int ScrnTextToCellHeight(double height) { return RoundToInt(height * kCellPerText); }
int ScrnCanMakeFont(int height) { return height > 3 ? 1 : 0; }

int ScrnFontEscapement(double angle)
{
    if (std::fabs(angle) < 1e-10) return 0;
    return RoundToInt(3600 - angle * 180 / std::numbers::pi * 10);
}

namespace {

HFONT MakeFontHandle(FontWord font, int cell, int escapement, int trueTypeOnly, BYTE charset)
{
    int weight = GetFontBold(font) ? FW_BOLD : FW_NORMAL;
    bool known = true;
    const char* face = FaceName(int(int16_t(font & 0xFFFF)), trueTypeOnly, &known);
    if (!known) ZR_IMPOSSIBLE_AS(kSrc);
    BYTE italic = GetFontItalic(font) ? 1 : 0;
    HFONT f = CreateFontA(cell, 0, escapement, escapement, weight, italic, 0, 0, charset,
                          trueTypeOnly ? OUT_TT_ONLY_PRECIS : OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, face);
    if (!f)
        f = CreateFontA(cell, 0, escapement, escapement, weight, italic, 0, 0, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, face);
    if (!f)
        f = CreateFontA(cell, 0, escapement, escapement, weight, italic, 0, 0, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0,
                        "MS Sans Serif");
    return f;
}

int FontCell(double height)
{
    const int cell = ScrnTextToCellHeight(height);
    return cell < 4 ? 0 : std::min(cell, 10000);
}

// The kept font of a description; the caller neither deletes it nor keeps it beyond its call.
HFONT SharedFont(FontWord font, double height, double angle, int trueTypeOnly)
{
    const int cell = FontCell(height);
    if (!cell) return nullptr;
    const int escapement = ScrnFontEscapement(angle);
    const BYTE charset = BYTE(ZrGetLanguageCharset(GetRsLanguage()));
    TextMeasures::Key key;
    key << font << cell << escapement << trueTypeOnly << charset;
    if (HFONT known = Fonts().Find(key)) return known;
    return Fonts().Keep(key, MakeFontHandle(font, cell, escapement, trueTypeOnly, charset));
}

}  // namespace

HFONT__* ZrCreateFont(FontWord font, double height, double angle, int trueTypeOnly)
{
    const int cell = FontCell(height);
    if (!cell) return nullptr;
    // The kept one of the same description holds its realisation for the caller's own.
    SharedFont(font, height, angle, trueTypeOnly);
    return MakeFontHandle(font, cell, ScrnFontEscapement(angle), trueTypeOnly,
                          BYTE(ZrGetLanguageCharset(GetRsLanguage())));
}

void ZrFreeTextFonts()
{
    Fonts().Clear();
    Measures().Clear();
    gScreenDpi = -1;
}

size_t ZrCountTextFonts() { return Fonts().Count(); }

HFONT__* ZrCreateFontUnrotated(FontWord font, double height, int trueTypeOnly)
{
    return ZrCreateFont(font, height, 0, trueTypeOnly);
}

HFONT__* ZrCreateTrueTypeFont(FontWord font, double height)
{
    return ZrCreateFont(font, height, 0, 1);
}

HFONT__* ZrSharedTrueTypeFont(FontWord font, double height)
{
    return SharedFont(font, height, 0, 1);
}

// ---- Drawing ----

void ScrnText(PixWindowRec* px, double x, double y, double height, FontWord font, const char* text,
              int opaque)
{
    if (!px || !text) {
        ZR_NIL_PTR_AS(kSrc, "ScrnText (px && text)");
        return;
    }
    if (GetRgbKind(px->lineColor) == RgbKindNone) return;
    HFONT f = SharedFont(font, height, 0, 1);
    if (!f) return;
    ScrnDrawTextWithFont(px, f, x, y, text, opaque);
}

void ScrnTextAngle(PixWindowRec* px, double x, double y, double angle, double height, FontWord font,
                   const char* text, int opaque)
{
    if (!px || !text || GetRgbKind(px->lineColor) == RgbKindNone) return;
    HFONT f = SharedFont(font, height, angle, 1);
    if (!f) return;
    ScrnDrawTextWithFont(px, f, x, y, text, opaque);
}

void ScrnTextScaled(PixWindowRec* px, double x, double y, double angle, double height,
                    double widthFactor, double oblique, FontWord font, const char* text)
{
    if (!px || !text || GetRgbKind(px->lineColor) == RgbKindNone) return;
    if (!(widthFactor > 0) || !std::isfinite(widthFactor) || !std::isfinite(oblique) ||
        std::fabs(oblique) > 1.4)
        return;
    if (std::fabs(widthFactor - 1) < 1e-9 && std::fabs(oblique) < 1e-9) {
        ScrnTextAngle(px, x, y, angle, height, font, text, 0);
        return;
    }
    HFONT f = SharedFont(font, height, 0, 1);
    if (!f) return;
    ZrAcquirePxDC(px);
    HDC dc = px->dc;
    if (dc && px->drawMode != 0) {
        // The run's own frame (x along the base line, y down) widened and sheared, then turned
        // as an escapement turns it (clockwise on the device for a positive angle).
        const double c = std::cos(angle), s = std::sin(angle), t = std::tan(oblique);
        const int mode = SetGraphicsMode(dc, GM_ADVANCED);
        XFORM before {};
        GetWorldTransform(dc, &before);
        const XFORM m {FLOAT(c * widthFactor),
                       FLOAT(s * widthFactor),
                       FLOAT(-c * t - s),
                       FLOAT(c - s * t),
                       FLOAT(x),
                       FLOAT(y)};
        SetWorldTransform(dc, &m);
        DoPxTextColor(px);
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_BASELINE);
        HGDIOBJ previous = SelectObject(dc, f);
        TextOutA(dc, 0, 0, text, int(std::strlen(text)));
        SelectObject(dc, previous);
        SetWorldTransform(dc, &before);
        SetGraphicsMode(dc, mode);
    }
    ZrReleasePxDC(px);
}

void ScrnDrawTextWithFont(PixWindowRec* px, HFONT__* font, double x, double y, const char* text,
                          int opaque)
{
    if (!px || !font || !text) return;
    ZrAcquirePxDC(px);
    if (px->dc) {
        DoPxTextColor(px);
        int length = int(std::strlen(text));
        if (px->drawMode != 0) {
            if (opaque) {
                SetBkMode(px->dc, OPAQUE);
                SetBkColor(px->dc, kOpaqueBackground);
            } else {
                SetBkMode(px->dc, TRANSPARENT);
            }
            SetTextAlign(px->dc, TA_BASELINE);
            if (gRuns.px == px && gRuns.dc == px->dc) {
                if (gRuns.current != font) {
                    HGDIOBJ previous = SelectObject(px->dc, font);
                    if (!gRuns.previous) gRuns.previous = previous;
                    gRuns.current = font;
                }
                TextOutA(px->dc, int(x), int(y), text, length);
            } else {
                HGDIOBJ previous = SelectObject(px->dc, font);
                TextOutA(px->dc, int(x), int(y), text, length);
                SelectObject(px->dc, previous);
            }
        } else {
            DrawInvertingText(px->dc, font, int(x), int(y), text, length);
        }
    }
    ZrReleasePxDC(px);
}

void ZrBeginTextRuns(PixWindowRec* px)
{
    if (!px) return;
    if (gRuns.px) {
        // Runs on another window meanwhile are drawn one by one.
        if (gRuns.px == px) gRuns.depth++;
        return;
    }
    ZrAcquirePxDC(px);
    gRuns = TextRuns {px, px->dc, nullptr, nullptr, 1};
}

void ZrEndTextRuns(PixWindowRec* px)
{
    if (!px || gRuns.px != px || --gRuns.depth > 0) return;
    if (px->dc == gRuns.dc) PutBackRunsFont();
    gRuns = TextRuns {};
    ZrReleasePxDC(px);
}

int ZrGetTextRunsClip(PixWindowRec* px, RectValue* box)
{
    if (!px || gRuns.px != px || gRuns.dc != px->dc || !px->dc) return 0;
    RECT r {};
    const int kind = GetClipBox(px->dc, &r);
    if (kind != SIMPLEREGION && kind != COMPLEXREGION) return 0;
    *box = MakeRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    return 1;
}

void ScrnSetTextJustification(PixWindowRec* px, const char* text, double extra)
{
    if (!px) return;
    mScrnBeginPaint(px, 1);
    if (px->dc) {
        int blanks = 0;
        for (const char* p = text; p && *p; ++p)
            if (*p == ' ') blanks++;
        if (blanks)
            SetTextJustification(px->dc, int(std::floor(extra)), blanks);
        else
            SetTextJustification(px->dc, 0, 0);
    }
    ZrReleasePxDC(px);
}

void ScrnFitTextToWidth(PixWindowRec* px, double height, FontWord font, const char* text,
                        double maxWidth, char** out, double* width)
{
    std::string result;
    double resultWidth = 0;
    if (px && text) {
        mScrnBeginPaint(px, 1);
        HFONT f = SharedFont(font, height, 0, 1);
        if (f && px->dc) {
            HGDIOBJ previous = SelectObject(px->dc, f);
            std::string work = text;
            while (!work.empty()) {
                SIZE s = {0, 0};
                GetTextExtentPoint32A(px->dc, work.c_str(), int(work.size()), &s);
                if (s.cx < maxWidth) {
                    result = work;
                    resultWidth = s.cx;
                    break;
                }
                work.pop_back();
            }
            SelectObject(px->dc, previous);
        }
        ZrReleasePxDC(px);
    }
    if (out) {
        *out = new char[result.size() + 1];
        std::memcpy(*out, result.c_str(), result.size() + 1);
    }
    if (width) *width = resultWidth;
}

// ---- Measures ----

int ScrnTextExtents(double height, FontWord font, const char* text, int* ascent, int* descent)
{
    int a = 0, d = 0;
    const TextMeasures::Key key = FontKey('e', font, height, 0);
    if (!text) {
        ZR_NIL_PTR_AS(kSrc, "ScrnTextExtents");
    } else if (const TextMeasures::Answer* known = Measures().Find(key)) {
        a = (*known)[0];
        d = (*known)[1];
    } else if (HFONT f = SharedFont(font, height, 0, 1)) {
        // The screen measures as any window on it does.
        HWND main = nullptr;
        HDC dc = GetDC(main);
        if (dc) {
            HGDIOBJ previous = SelectObject(dc, f);
            TEXTMETRICA tm = {};
            if (GetTextMetricsA(dc, &tm)) {
                a = tm.tmAscent;
                d = tm.tmDescent;
                Measures().Put(key, {a, d, 0, 0});
            }
            SelectObject(dc, previous);
            ReleaseDC(main, dc);
        }
    }
    if (ascent) *ascent = a;
    if (descent) *descent = d;
    return 0;
}

RectValue ScrnTextSurfaceDC(HDC__* dc, double height, FontWord font, double angle, const char* text)
{
    if (!dc || !text) {
        ZR_NIL_PTR_AS(kSrc, "ScrnTextSurface");
        return MakeRect(0, 0, 0, 0);
    }
    TextMeasures::Key key = DeviceKey('s', dc, font, height, angle);
    key << text;
    if (const TextMeasures::Answer* known = Measures().Find(key))
        return MakeRect(0, -(*known)[0], (*known)[1], (*known)[2]);
    HFONT f = SharedFont(font, height, angle, 1);
    if (!f) return MakeRect(0, 0, 0, 0);
    HGDIOBJ previous = SelectObject(dc, f);
    TEXTMETRICA tm = {};
    const bool measured = GetTextMetricsA(dc, &tm) != 0;
    SIZE s = {0, 0};
    if (GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &s) && measured)
        Measures().Put(key, {int(tm.tmAscent), int(s.cx), int(s.cy), 0});
    SelectObject(dc, previous);
    return MakeRect(0, -tm.tmAscent, s.cx, s.cy);
}

RectValue ScrnTextSurface(double height, FontWord font, double angle, const char* text)
{
    if (!text) {
        ZR_NIL_PTR_AS(kSrc, "ScrnTextSurface");
        return MakeRect(0, 0, 0, 0);
    }
    PixWindowRec* px = MeasurePixWindow();
    if (!px) return MakeRect(0, 0, 0, 0);
    TextMeasures::Key key = WindowKey('s', font, height, angle);
    key << text;
    if (const TextMeasures::Answer* known = KnownOnWindow(px, key))
        return MakeRect(0, -(*known)[0], (*known)[1], (*known)[2]);
    mScrnBeginPaint(px, 1);
    RectValue r =
        px->dc ? ScrnTextSurfaceDC(px->dc, height, font, angle, text) : MakeRect(0, 0, 0, 0);
    ZrReleasePxDC(px);
    return r;
}

void ScrnTextHeight(double height, FontWord font, double angle, const char* text, double* ascent,
                    double* descent)
{
    double a = 0, d = 0;
    if (!text) {
        ZR_NIL_PTR_AS(kSrc, "ScrnTextHeight");
    } else if (PixWindowRec* px = MeasurePixWindow()) {
        if (const TextMeasures::Answer* known =
                KnownOnWindow(px, WindowKey('h', font, height, angle))) {
            if (ascent) *ascent = (*known)[0];
            if (descent) *descent = (*known)[1];
            return;
        }
        mScrnBeginPaint(px, 1);
        if (px->dc) {
            const TextMeasures::Key key = DeviceKey('h', px->dc, font, height, angle);
            if (const TextMeasures::Answer* known = Measures().Find(key)) {
                a = (*known)[0];
                d = (*known)[1];
            } else if (HFONT f = SharedFont(font, height, angle, 1)) {
                HGDIOBJ previous = SelectObject(px->dc, f);
                TEXTMETRICA tm = {};
                if (GetTextMetricsA(px->dc, &tm)) {
                    a = -tm.tmAscent;
                    d = tm.tmDescent;
                    Measures().Put(key, {int(a), int(d), 0, 0});
                } else {
                    zprintf("## ScrnTextHeight -> GetTextMetrics failed\n");
                }
                SelectObject(px->dc, previous);
            }
        }
        ZrReleasePxDC(px);
    }
    if (ascent) *ascent = a;
    if (descent) *descent = d;
}

void ScrnTextHeightUnrotated(double height, FontWord font, const char* text, double* ascent,
                             double* descent)
{
    ScrnTextHeight(height, font, 0, text, ascent, descent);
}

void ScrnTextWidth(double height, FontWord font, double angle, const char* text, double* width)
{
    double w = 0;
    if (!text) {
        ZR_NIL_PTR_AS(kSrc, "ScrnTextWidth");
    } else if (PixWindowRec* px = MeasurePixWindow()) {
        TextMeasures::Key windowKey = WindowKey('w', font, height, angle);
        windowKey << text;
        if (const TextMeasures::Answer* known = KnownOnWindow(px, windowKey)) {
            if (width) *width = (*known)[0];
            return;
        }
        mScrnBeginPaint(px, 1);
        if (px->dc) {
            TextMeasures::Key key = DeviceKey('w', px->dc, font, height, angle);
            key << text;
            if (const TextMeasures::Answer* known = Measures().Find(key)) {
                w = (*known)[0];
            } else if (HFONT f = SharedFont(font, height, angle, 1)) {
                HGDIOBJ previous = SelectObject(px->dc, f);
                SIZE s = {0, 0};
                if (GetTextExtentPoint32A(px->dc, text, int(std::strlen(text)), &s)) {
                    w = s.cx;
                    Measures().Put(key, {int(s.cx), 0, 0, 0});
                }
                SelectObject(px->dc, previous);
            }
        }
        ZrReleasePxDC(px);
    }
    if (width) *width = w;
}

void ScrnTextWidthUnrotated(double height, FontWord font, const char* text, double* width)
{
    ScrnTextWidth(height, font, 0, text, width);
}

void ScrnSetSysFont(ZrWidget window, int bold) { ZrSetSysFont(window, bold); }

void ZrSetTextMeasurePixWindowFn(PixWindowRec* (*fn)()) { gMeasurePixWindow = fn; }
ZrTextMeasurePixWindowFn ZrGetTextMeasurePixWindowFn() { return gMeasurePixWindow; }
