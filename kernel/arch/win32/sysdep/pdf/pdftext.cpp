/*
 * Places text on the current PDF page through the library table that PdfTable returns, from single
 * strings and wrapped paragraphs to turned, slanted and fitted graph labels. PdfSetFont loads a
 * face into the shared gFont handle and sets it on the page. The drawing functions then measure
 * with that handle and the size read back from the library, so a font has to be set before text is
 * aligned or wrapped. Callers count y downwards, while the library counts it upwards, so y changes
 * sign on the way in and out. Without a table nothing is drawn and the queries return 0.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/pdf/pdf_class.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/pdftext");

namespace {

// The last font handle loaded or set. Width measures with it, so it has to be the font set on the
// page or aligned text shifts. -1 means no font.
int gFont = -1;
constexpr double kRadToDeg = 57.29577951308232;

struct FaceRow {
    const char* face;
    // Indexed by bold + 2 * italic, so the order of the four names matters.
    const char* names[4];  // regular, bold, italic, bold italic
};
const FaceRow kFaces[] = {
    {"Helvetica", {"ArialMT", "Arial-BoldMT", "Arial-ItalicMT", "Arial-BoldItalicMT"}},
    {"Arial", {"ArialMT", "Arial-BoldMT", "Arial-ItalicMT", "Arial-BoldItalicMT"}},
    {"Times",
     {"TimesNewRomanPSMT", "TimesNewRomanPS-BoldMT", "TimesNewRomanPS-ItalicMT",
      "TimesNewRomanPS-BoldItalicMT"}},
    {"Verdana", {"Verdana", "Verdana-Bold", "Verdana-Italic", "Verdana-BoldItalic"}},
    {"Courier",
     {"CourierNewPSMT", "CourierNewPS-BoldMT", "CourierNewPS-ItalicMT",
      "CourierNewPS-BoldItalicMT"}},
};

// Symbol has no row in kFaces, so its name passes through PdfFontName unchanged and
// PdfEncodingName gives it its own encoding.
const char* GraphFace(FontWord font)
{
    switch (GetFontFace(font)) {
    case 0:
        return "Times";
    case 2:
        return "Courier";
    case 3:
        return "Symbol";
    default:
        return "Helvetica";
    }
}

void SetFill(rgb colour)
{
    if (CPdfBase* t = PdfTable())
        t->PDF_setcolor("fill", "rgb", PdfColourComponent(GetRgbRed(colour)),
                        PdfColourComponent(GetRgbGreen(colour)),
                        PdfColourComponent(GetRgbBlue(colour)), 0);
}

double Width(const std::string& text, double size)
{
    CPdfBase* t = PdfTable();
    return t ? t->PDF_stringwidth(text.c_str(), gFont, size) : 0;
}

// Turns an anchor into the left edge: with x = 100 and width = 30, alignment 1 (centred) gives 85,
// alignment 2 (right) gives 70 and other values keep 100.
double Aligned(double x, double width, int alignment)
{
    return alignment == 1 ? x - width / 2 : alignment == 2 ? x - width : x;
}

}  // namespace

// The out buffer needs 32 bytes. A face without a row in kFaces is copied as it is, cut to 31
// characters, and bold and italic then have no effect. "Times" with both set takes index 3,
// "TimesNewRomanPS-BoldItalicMT".
void PdfFontName(const char* face, int bold, int italic, char* out)
{
    char name[32];
    snprintf(name, sizeof name, "%s", face ? face : "");
    const char* result = name;
    for (const FaceRow& row : kFaces)
        if (strcmp(row.face, name) == 0) result = row.names[(bold ? 1 : 0) + (italic ? 2 : 0)];
    snprintf(out, 32, "%s", result);
}

// The out buffer needs 16 bytes. Code page 1252, an unknown page and a null language keep "host",
// while 1250 gives "cp1250". The two symbol faces return before the language is looked at, because
// their glyphs do not follow a code page.
void PdfEncodingName(const char* face, const char* language, char* out)
{
    strcpy(out, "host");
    if (face && strcmp(face, "Symbol") == 0) {
        strcpy(out, "builtin");
        return;
    }
    if (face && strcmp(face, "ZapfDingbats") == 0) return;
    if (!language) return;
    int page = ZrGetLanguageCodePage(language);
    if (page != 1252 && page > 0) snprintf(out, 16, "cp%d", page);
}

void PdfLoadFont(const char* face, int bold, int italic, const char* language)
{
    CPdfBase* t = PdfTable();
    // An empty face leaves gFont as it was.
    if (!t || !face || !*face) return;
    char name[32], encoding[16];
    PdfFontName(face, bold, italic, name);
    PdfEncodingName(face, language, encoding);
    gFont = t->PDF_load_font(name, 0, encoding, "subsetting=true");
    // The replacement also drops the style and the language's encoding, so later widths are those
    // of plain Helvetica.
    if (gFont == -1) {
        zprintf("%s not found, using %s!\n", name, "Helvetica");
        gFont = t->PDF_findfont("Helvetica", "host", 0);
    }
}

// Changes gFont only. The page keeps its font until PdfSetFont runs.
void PdfFindFont(const char* face) { PdfLoadFont(face, 0, 0, nullptr); }

void PdfSetCurrentFont(int font) { gFont = font; }

void PdfSetFont(const char* face, double size, int bold, int italic, int underline, int strikeout,
                const char* language)
{
    CPdfBase* t = PdfTable();
    if (!t) return;
    t->PDF_set_parameter("underline", underline ? "true" : "false");
    t->PDF_set_parameter("strikeout", strikeout ? "true" : "false");
    PdfLoadFont(face, bold, italic, language);
    // Letters come out one unit smaller than asked: size 13 sets 12, and PdfFontSize then reads
    // 12. The floor of 0.01 keeps the size positive for requests of 1 or less.
    t->PDF_setfont(gFont, size - 1 > 0 ? size - 1 : 0.01);
}

void PdfSetTextVisible(int visible)
{
    // Text rendering mode 0 fills the glyphs. Mode 3 draws nothing but leaves the text in the
    // page, where it can still be searched and copied.
    if (CPdfBase* t = PdfTable()) t->PDF_set_value("textrendering", visible ? 0 : 3);
}

double PdfFontSize()
{
    CPdfBase* t = PdfTable();
    return t ? t->PDF_get_value("fontsize", 0) : 0;
}

double PdfTextX()
{
    CPdfBase* t = PdfTable();
    return t ? t->PDF_get_value("textx", 0) : 0;
}

double PdfTextY()
{
    CPdfBase* t = PdfTable();
    return t ? -t->PDF_get_value("texty", 0) : 0;
}

PointValue PdfGetTextPos() { return PointValue {PdfTextX(), PdfTextY()}; }

void PdfSetTextPos(double x, double y)
{
    if (CPdfBase* t = PdfTable()) t->PDF_set_text_pos(x, -y);
}

double PdfStringWidth(const char* text) { return Width(text ? text : "", PdfFontSize()); }

void PdfShowText(const char* text, double x, double y, int alignment, rgb colour)
{
    CPdfBase* t = PdfTable();
    if (!t || !text) return;
    SetFill(colour);
    double left = Aligned(x, Width(text, PdfFontSize()), alignment);
    t->PDF_show_xy(text, left, -y);
    // The link gets the left edge after alignment, not the caller's anchor: right-aligned text 50
    // wide at x = 200 links from 150.
    if (PdfWebLinkPending()) PdfLinkText(left, y);
}

void PdfShowLine(const char* text, double x, double y, int alignment, rgb colour)
{
    PdfShowText(text, x, y, alignment, colour);
}

// Offsets count from the library's current text position, which is the end of the text shown last.
// A positive dy moves down: from texty = -100, dy = 12 draws at -112, and the link gets y = 112.
void PdfShowTextRelative(const char* text, double dx, double dy, rgb colour)
{
    CPdfBase* t = PdfTable();
    if (!t || !text) return;
    double tx = t->PDF_get_value("textx", 0), ty = t->PDF_get_value("texty", 0);
    SetFill(colour);
    t->PDF_show_xy(text, tx + dx, ty - dy);
    if (PdfWebLinkPending()) PdfLinkText(tx + dx, -(ty - dy));
}

// Breaks the text into lines first and draws them afterwards. Newlines split paragraphs, a
// paragraph that fits stays untouched, and a wider one is cut into words that are packed greedily
// into lines.
void PdfShowWrapped(const char* text, double x, double y, double width, int alignment,
                    double lineDistance, rgb colour, const char* separators)
{
    CPdfBase* t = PdfTable();
    if (!t || !text) return;
    double size = PdfFontSize();
    if (width < 0 || std::fabs(width) < 1e-10) {
        if (!IsDeveloper()) return;
        ZR_ERROR("ERROR", "Ostravend has produced an error that should be logically impossible");
    }
    // At most nine separator characters are looked for, each splitting on its own, while the whole
    // string is put back between words. With ", " the text "a,b" is rejoined as "a, b", and runs
    // of separators shrink to one.
    std::string seps = separators && *separators ? std::string(separators).substr(0, 9) : " ";
    std::string sepText = separators && *separators ? separators : " ";
    t->PDF_set_value("leading", lineDistance);
    SetFill(colour);
    std::vector<std::string> lines;
    auto wider = [&](const std::string& s) { return Width(s, size) > width; };
    std::string all = text;
    size_t from = 0;
    while (true) {
        size_t nl = all.find('\n', from);
        std::string para =
            all.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
        if (para.size() > 4999) para.resize(4999);
        // An empty paragraph has width 0 and lands here, so blank lines keep their place.
        if (!wider(para)) {
            lines.push_back(para);
        } else {
            std::vector<std::string> words;
            size_t i = 0;
            while (i < para.size()) {
                while (i < para.size() && seps.find(para[i]) != std::string::npos) ++i;
                size_t j = i;
                while (j < para.size() && seps.find(para[j]) == std::string::npos) ++j;
                if (j > i) words.push_back(para.substr(i, j - i));
                i = j;
            }
            std::string buffer;
            for (size_t w = 0; w < words.size(); ++w) {
                bool last = w + 1 == words.size();
                std::string added = words[w] + (last ? " " : sepText);
                // The word goes in together with its separator before measuring, so a trailing
                // separator counts towards the width.
                buffer += added;
                if (buffer.size() > 4999) buffer.resize(4999);
                if (wider(buffer)) {
                    size_t before =
                        buffer.size() >= added.size() ? buffer.size() - added.size() : 0;
                    // With a width of 100, "aaa bbb " at 90 and "ccc " at 40 make 130: the first
                    // part becomes a line and "ccc " starts the next. If before is 0 the word is
                    // alone on its line and stays in the buffer, so a too wide word in
                    // mid-paragraph is put out whole.
                    if (before > 0) lines.push_back(buffer.substr(0, before));
                    buffer = last ? words[w] : added;
                }
            }
            if (!buffer.empty() && wider(buffer)) {
                // Only the paragraph's last rest is broken inside words.
                std::string rest = buffer;
                while (wider(rest)) {
                    // At least one character is taken per round, so the loop ends even when a
                    // single character is wider than the line.
                    size_t n = 1;
                    while (n < rest.size() && !wider(rest.substr(0, n + 1))) ++n;
                    lines.push_back(rest.substr(0, n));
                    rest = rest.substr(n);
                }
                lines.push_back(rest);
            } else if (!buffer.empty()) {
                lines.push_back(buffer);
            }
        }
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    double cy = -y;
    for (size_t i = 0; i < lines.size(); ++i) {
        t->PDF_show_xy(lines[i].c_str(), Aligned(x, Width(lines[i], size), alignment), cy);
        if (i + 1 < lines.size()) {
            // Lines step down in library coordinates: y = 100 with a distance of 12 gives -100,
            // -112, -124. After the last line no step is made, so the text position stays at its
            // end.
            cy -= lineDistance;
            t->PDF_set_text_pos(x, cy);
        }
    }
}

// Graph coordinates and heights are twentieths of a PDF unit. The + 1 offsets the unit PdfSetFont
// takes off: height 240 asks for 13 and sets 12.
void PdfGraphText(PixWindowRec* px, double x, double y, double height, FontWord font,
                  const char* text)
{
    if (!px) return;
    const char* face = GraphFace(font);
    PdfFindFont(face);
    PdfSetFont(face, height / 20 + 1, GetFontBold(font), GetFontItalic(font), 0, 0,
               GetRsLanguage());
    PdfShowText(text, x / 20, y / 20, 0, px->lineColor);
}

void PdfGraphTextRotated(PixWindowRec* px, double x, double y, double angle, double height,
                         FontWord font, const char* text)
{
    CPdfBase* t = PdfTable();
    if (!t || !px) return;
    const char* face = GraphFace(font);
    PdfFindFont(face);
    PdfSetFont(face, height / 20 + 1, GetFontBold(font), GetFontItalic(font), 0, 0,
               GetRsLanguage());
    PdfSave();
    t->PDF_translate(x / 20, -y / 20);
    // The angle is in radians and runs against the library's counterclockwise degrees: a quarter
    // turn becomes 270. The move comes first so that the text turns about its own anchor and can
    // be shown at (0, 0).
    t->PDF_rotate(360 - angle * kRadToDeg);
    PdfShowText(text, 0, 0, 0, px->lineColor);
    PdfRestore();
}

void PdfGraphTextScaled(PixWindowRec* px, double x, double y, double angle, double height,
                        double widthFactor, double oblique, FontWord font, const char* text)
{
    // The slant is in radians and its tangent grows without bound towards a quarter turn (about
    // 1.571), hence the limit of 1.4. The first test is negated so that a NaN factor is refused
    // too.
    if (!(widthFactor > 0) || !std::isfinite(widthFactor) || !std::isfinite(oblique) ||
        std::fabs(oblique) > 1.4)
        return;
    CPdfBase* t = PdfTable();
    if (!t || !px || !text) return;
    const char* face = GraphFace(font);
    PdfFindFont(face);
    PdfSetFont(face, height / 20 + 1, GetFontBold(font), GetFontItalic(font), 0, 0,
               GetRsLanguage());
    PdfSave();
    t->PDF_translate(x / 20, -y / 20);
    t->PDF_rotate(360 - angle * kRadToDeg);
    // The run's frame [[w, tan o], [0, 1]] has no call of its own: it goes as a turn, a scale
    // along the axes and a turn (its singular value decomposition).
    const double a = widthFactor, b = std::tan(oblique);
    // q + r and q - r are the two scale factors and their product equals widthFactor. For
    // widthFactor 2 and no slant, q = 1.5 and r = 0.5 give a scale of 2 by 1 with both turns 0.
    const double e = (a + 1) / 2, f = (a - 1) / 2, g = b / 2, h = -b / 2;
    const double q = std::hypot(e, h), r = std::hypot(f, g);
    const double a1 = std::atan2(g, f), a2 = std::atan2(h, e);
    if (q - r > 1e-12) {
        t->PDF_rotate((a2 + a1) / 2 * kRadToDeg);
        t->PDF_scale(q + r, q - r);
        t->PDF_rotate((a2 - a1) / 2 * kRadToDeg);
    }
    PdfShowText(text, 0, 0, 0, px->lineColor);
    PdfRestore();
}

void PdfGraphTextFitted(PixWindowRec* px, double x, double y, double angle, double height,
                        FontWord font, const char* text, double boxWidth, double boxHeight)
{
    CPdfBase* t = PdfTable();
    if (!t || !px || !text) return;
    const char* face = GraphFace(font);
    int bold = GetFontBold(font), italic = GetFontItalic(font);
    // Starts well above the nominal size and shrinks from there: height 200 begins at 20 and goes
    // on to 19.95.
    double size = height / 20 + 10;
    PdfFindFont(face);
    PdfSetFont(face, size, bold, italic, 0, 0, GetRsLanguage());
    PdfSave();
    t->PDF_translate(x / 20, -y / 20);
    t->PDF_rotate(360 - angle * kRadToDeg);
    double w = boxWidth / 20, h = boxHeight / 20;
    // The trial fits are measured blind: an invisible copy of each trial would stay in the page,
    // and readers that copy or search text would find every one of them.
    int n = t->PDF_show_boxed(text, 0, 0, w, h, "justify", "blind");
    // PDF_show_boxed returns how many characters did not fit, so 0 ends the search. It also ends
    // once the size drops below 1, and the text is then shown even if some is left over. The
    // tolerance absorbs the rounding that repeated 0.05 steps build up.
    while (n > 0 && (size > 1 || std::fabs(size - 1) < 1e-10)) {
        size -= 0.05;
        PdfSetFont(face, size, bold, italic, 0, 0, GetRsLanguage());
        n = t->PDF_show_boxed(text, 0, 0, w, h, "justify", "blind");
    }
    PdfShowText(text, 0, 0, 0, px->lineColor);
    PdfRestore();
}

// Here size is already in PDF units and goes to PdfSetFont undivided. Sizes below 1 draw nothing.
void PdfGraphTextFilled(PixWindowRec* px, double x, double y, double angle, double size,
                        FontWord font, const char* text)
{
    CPdfBase* t = PdfTable();
    if (!t || !px || !(size > 1 || std::fabs(size - 1) < 1e-10)) return;
    const char* face = GraphFace(font);
    PdfFindFont(face);
    PdfSetFont(face, size, GetFontBold(font), GetFontItalic(font), 0, 0, GetRsLanguage());
    PdfSave();
    t->PDF_translate(x / 20, -y / 20);
    t->PDF_rotate(360 - angle * kRadToDeg);
    // In the text colour, as on the screen: the fill colour is whatever the last shape left.
    PdfShowText(text, 0, 0, 0, px->lineColor);
    PdfRestore();
}
