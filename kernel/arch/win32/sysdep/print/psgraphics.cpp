// The PSS operators of the graphics state, fonts, page, text, paths, pictures and graphs on the
// GDI back end. A template draws in points: the device runs in twips and the default scale of
// the graphics state is 20.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/arch/win32/sysdep/print/psops.h"
#include "kernel/arch/win32/sysdep/print/pspdf.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/geom.h"

// Implements the PSS operators: each takes its operands from the PSS value stack and either
// changes the current graphics state or the path, or sends output to the open PDF back end or else
// to GDI. Coordinates stay in template units until something is drawn; the GDI branch then maps
// them to twips with the origin, scale and rotation of that moment, while the PDF branch passes
// them on largely as given. gsave and grestore stack whole graphics states, but the path, the set
// of open metafiles and the PDF table are shared by all of them. A template has to run newpath
// before it builds a path, and setfont before GDI text appears.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/ps");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// Holds a path point in template units. Mapping waits until stroke, fill or clip, so a scale or
// rotation set after the point was added still affects it.
struct PathElem {
    double x, y;
    int32_t kind;  // 0 move, 1 line
};

// Holds the states saved by gsave, innermost last. The stack owns them and their fonts; the
// current state is not in it.
std::vector<PssGState*> gStack;
std::vector<PathElem> gPath;
// Set by newpath and cleared by PssFreePath. It tells an empty path, which may be extended, from
// no path at all, which CheckPath rejects.
bool gPathExists = false;
// Set by closepath and cleared by newpath or PssFreePath; a later moveto leaves it set. The GDI
// fill requires it.
int gPathClosed = 0;
// Owns the metafile handles that are open. PopMetaFile accepts a handle only while it is in this
// set.
std::set<void*> gOpenMetaFiles;
PssPdfBackEnd gPdf = {};
bool gPdfSet = false;

// The flag has to be tested first: without a back end the table is all null and isOpen cannot be
// called.
bool Pdf() { return gPdfSet && gPdf.isOpen() != 0; }

// Turns a template angle in radians into degrees of the opposite sense for the PDF back end: a
// quarter turn, pi/2, gives 270, and 0 gives 360, a full turn.
double Degrees(double radians) { return 360 - radians * 180 / kPi; }

PssGState* G() { return PssCurrentGState(); }

// The low 8 bits of a colour component truncated toward zero.
int ColourByte(double v)
{
    // Infinities and NaN have no integer value, so they become 0 before the cast.
    if (!std::isfinite(v)) return 0;
    // Out-of-range values wrap instead of saturating: 300 gives 44, and -1 gives 255. The fmod
    // keeps the value small enough for the integer cast.
    return int(int64_t(std::fmod(std::trunc(v), 256.0)) & 0xFF);
}

// Builds the device font from the state's face, size, style, language and angle, replacing the one
// the state owns. Later changes to these fields or to the scale do not touch the font until this
// runs again.
void SetFont(PssGState* g)
{
    if (g->font) PssGdiDeleteObject(g->font);
    g->font = nullptr;
    // The page rotation and the font's own rotation add up, so text turns along with a rotated
    // page.
    double angle = std::fmod(g->rotation + g->pendingFontRotation, kTwoPi);
    // The font height is in twips: size 12 at the default scale of 20 gives 240. A negative scale
    // still gives a positive height.
    double height = std::fabs(g->scaleY) * g->fontSize;
    if (PssDevice())
        g->font = PssGdiCreateFont(PssDevice(), g->fontFace, height, angle, g->bold, g->italic,
                                   g->underline, g->strikeout, g->language);
    // The PDF font is set in addition to the GDI one, because ascent, descent and line spacing are
    // measured on the GDI font in PDF mode too.
    if (Pdf())
        gPdf.setFont(g->fontFace, g->fontSize, g->bold, g->italic, g->underline, g->strikeout,
                     g->language);
    // Style flags and the pending rotation serve one setfont. The next font starts plain and
    // unturned unless bold, italic, rotfont and the like are given again.
    g->bold = g->italic = g->underline = g->strikeout = 0;
    // The rotation is kept apart from the pending value because the show operators still need it
    // for PDF text and for placing wrapped lines.
    g->textRotation = g->pendingFontRotation;
    g->pendingFontRotation = 0;
}

// Divisor for turning device lengths into template units. A mirrored axis still gives positive
// lengths, and a vanishing scale counts as 1, so nothing is divided by zero.
double Magnitude(double v) { return std::fabs(v) < 1e-300 ? 1 : std::fabs(v); }

bool HasFont() { return PssDevice() && G()->font; }

double TextWidth(const char* text) { return PssGdiTextWidth(PssDevice(), G()->font, text); }

// Draws at a device point already mapped by the caller. With graphics switched off nothing is
// drawn, but callers still advance the current text position, so layout that depends on it does
// not change.
void TextOut(double x, double y, const char* text)
{
    PssGState* g = G();
    if (g->graphicsEnabled)
        PssGdiTextOut(PssDevice(), g->font, x, y, text, g->alignment, g->colour);
}

void CheckPath()
{
    if (!gPathExists) PssError("missing newpath");
}

// The last point added, in template units; an empty path answers (0, 0), so a relative move on a
// new path counts from the template origin.
void CurrentPoint(double* x, double* y)
{
    *x = gPath.empty() ? 0 : gPath.back().x;
    *y = gPath.empty() ? 0 : gPath.back().y;
}

void Append(double x, double y, int32_t kind)
{
    // The limit is checked before the point is stored, so the path does not grow past kPssMaxPath.
    if (gPath.size() >= size_t(kPssMaxPath)) PssError("path too long");
    gPath.push_back({x, y, kind});
}

const char* AlignName(PssSymbol* s) { return s && s->name ? s->name : ""; }

void* PopGraph()
{
    PssValue v = PssPopValue();
    if (v.kind != kPssGraph) PssError("graph expected");
    return v.p;
}

// Accepts a metafile value only while its handle is registered as open. A copy left on the value
// stack after closemetafile is rejected here instead of reaching GDI as a deleted handle.
void* PopMetaFile()
{
    PssValue v = PssPopValue();
    if (v.kind != kPssMetaFile || !gOpenMetaFiles.count(v.p)) PssError("meta file expected");
    return v.p;
}

// The placement point of a picture: the template point without the rotation.
void Place(double x, double y, double* outX, double* outY)
{
    *outX = G()->originX + x * G()->scaleX;
    *outY = G()->originY + y * G()->scaleY;
}

// A picture's path: a "#" resource as it is; otherwise with path variables expanded, and when
// not readable there, next to the template being read.
std::string PicturePath(const char* name, bool besideTemplate)
{
    char out[260];
    if (name[0] == '#') {
        mSafeStrCpy(out, name);
        return out;
    }
    ExpandPathVars(out, name);
    // The fallback needs a current template file. The joined path is not tested here, so a missing
    // picture shows up as a failure of the reader.
    if (besideTemplate && !CanReadFile(out) && PssCurrentFile()) {
        char folder[260];
        ModifyFileName(folder, PssCurrentFile(), "h");
        mSafeSPrintf(out, "%s\\%s", folder, name);
    }
    return out;
}

}  // namespace

// ---- The graphics state ----

PssGState* NewPssGState()
{
    PssGState* g = new PssGState();
    g->scaleX = g->scaleY = 20;
    g->lineWidth = 1;
    g->colour = MakeRgb(0, 0, 0);
    g->graphicsEnabled = 1;
    g->language = "default";
    g->fontSize = 12;
    return g;
}

void FreePssGState(PssGState* state)
{
    if (!state) return;
    if (state->font) PssGdiDeleteObject(state->font);
    delete state;
}

// Releases the saved states and any metafiles a template left open. The current state is not on
// the stack and is not freed here.
void PssFreeGStateStack()
{
    for (PssGState* g : gStack) FreePssGState(g);
    gStack.clear();
    for (void* mf : gOpenMetaFiles) PssGdiDeleteMetaFile(mf);
    gOpenMetaFiles.clear();
}

void PssFreePath()
{
    gPath.clear();
    // Clearing alone would keep the memory; shrinking asks for it to be given back as well.
    gPath.shrink_to_fit();
    gPathExists = false;
    gPathClosed = 0;
}

// Turns the point about the template origin, then scales, then adds the origin. With rotation
// pi/2, scale 20 and origin (0, 0), the point (10, 0) becomes (0, 200), which is downward because
// y points down.
void PssMapPoint(const PssGState* g, double x, double y, double* outX, double* outY)
{
    double c = std::cos(g->rotation), s = std::sin(g->rotation);
    *outX = g->originX + (x * c - y * s) * g->scaleX;
    *outY = g->originY + (x * s + y * c) * g->scaleY;
}

void PssOpGsave()
{
    PssGState* current = G();
    gStack.push_back(current);
    PssGState* copy = new PssGState(*current);
    // The saved state still owns this font. Without the reset, SetFont would delete it and
    // grestore would bring back a dead handle.
    copy->font = nullptr;
    PssSetCurrentGState(copy);
    SetFont(copy);
    if (Pdf()) gPdf.save();
}

void PssOpGrestore()
{
    if (gStack.empty()) PssError("graphics state stack empty");
    PssGState* saved = gStack.back();
    gStack.pop_back();
    // The current state goes together with its font. The saved one returns with its own font
    // intact, so no font has to be made again.
    FreePssGState(G());
    PssSetCurrentGState(saved);
    if (Pdf()) gPdf.restore();
}

// The origin is set, not moved, and each coordinate takes the other axis's scale: stored
// templates place their pages by it.
void PssOpTranslate()
{
    double ty = PssPopFloat();
    double tx = PssPopFloat();
    // With scaleX 20 and scaleY 40, a translate by (10, 30) sets the origin to (400, 600),
    // whatever it was before.
    G()->originX = tx * G()->scaleY;
    G()->originY = ty * G()->scaleX;
    if (Pdf()) gPdf.translate(tx, ty);
}

void PssOpScale()
{
    double sy = PssPopFloat();
    double sx = PssPopFloat();
    if (Pdf()) gPdf.scale(sx, sy);
    // Scales multiply up: 0.5 on the default 20 leaves 10 twips per unit. The origin is already in
    // twips and stays where it is.
    G()->scaleX *= sx;
    G()->scaleY *= sy;
}

void PssOpRotate()
{
    double a = PssPopFloat();
    // The angle is in radians and adds to the rotation in force, unlike the angles of arc, which
    // are in degrees.
    G()->rotation += a;
    if (Pdf()) gPdf.rotate(Degrees(a));
}

void PssOpSetLineWidth() { G()->lineWidth = PssPopFloat(); }

// No operator here switches dashes off again; a template gets solid lines back by grestore to a
// state saved before this.
void PssOpDashed() { G()->dashed = 1; }

void PssOpSetGray()
{
    // Gray runs from 0 to 1, so 0.5 gives 127. The components of setrgbcolor are taken as 0 to 255
    // without this factor.
    int v = ColourByte(PssPopFloat() * 255);
    G()->colour = MakeRgb(v, v, v);
}

void PssOpSetRgbColor()
{
    double b = PssPopFloat();
    double g = PssPopFloat();
    double r = PssPopFloat();
    G()->colour = MakeRgb(ColourByte(r), ColourByte(g), ColourByte(b));
}

// Holds until grestore brings back a state saved earlier. Drawing operators still take their
// operands off the stack, so the template runs on in step.
void PssOpIgnoreGraphics() { G()->graphicsEnabled = 0; }

void PssOpFindFont()
{
    G()->fontFace = PssPopStr();
    if (Pdf()) gPdf.findFont(G()->fontFace);
}

// Sets the alignment for the next show operator, which puts it back to left. An unknown name
// leaves the alignment as it was.
void PssOpAlign()
{
    const char* name = AlignName(PssPopSymbol());
    if (std::strcmp(name, "left") == 0)
        G()->alignment = 0;
    else if (std::strcmp(name, "center") == 0)
        G()->alignment = 1;
    else if (std::strcmp(name, "right") == 0)
        G()->alignment = 2;
}

void PssOpBold() { G()->bold = 1; }

void PssOpSetLang() { G()->language = PssPopStr(); }

void PssOpItalic() { G()->italic = 1; }

namespace {

// Gives the PDF stroke colour the text colour in force when underline or strikeout runs, so a
// colour set afterwards is not passed on here.
void PdfStrokeColourOfText()
{
    rgb c = G()->colour;
    if (Pdf()) gPdf.setStrokeColour(GetRgbRed(c), GetRgbGreen(c), GetRgbBlue(c));
}

}  // namespace

void PssOpUnderline()
{
    G()->underline = 1;
    PdfStrokeColourOfText();
}

void PssOpStrikeout()
{
    G()->strikeout = 1;
    PdfStrokeColourOfText();
}

void PssOpScaleFont() { G()->fontSize = PssPopFloat(); }

// Only stores the angle, in radians; it takes effect at the next setfont.
void PssOpRotFont() { G()->pendingFontRotation = PssPopFloat(); }

void PssOpSetFont() { SetFont(G()); }

// Measured in twips on the device font and divided by the scale to give template units: 200 twips
// at scale 20 push 10. Without a device the result is 0.
void PssOpStringAscent()
{
    double a = PssDevice() ? PssGdiFontAscent(PssDevice(), G()->font) : 0;
    PssPushFloat(a / Magnitude(G()->scaleY));
}

void PssOpStringDescent()
{
    double d = PssDevice() ? PssGdiFontDescent(PssDevice(), G()->font) : 0;
    PssPushFloat(d / Magnitude(G()->scaleY));
}

void PssOpFontLineSpc()
{
    double s = PssDevice() ? PssGdiFontLineSpacing(PssDevice(), G()->font) : 0;
    PssPushFloat(s / Magnitude(G()->scaleY));
}

void PssOpStringWidth()
{
    const char* text = PssPopStr();
    if (Pdf()) {
        // The back end's width is pushed undivided, while the GDI width below is in twips and has
        // to be divided by the scale.
        PssPushFloat(gPdf.stringWidth(text));
        return;
    }
    double w = PssDevice() ? TextWidth(text) : 0;
    PssPushFloat(w / Magnitude(G()->scaleX));
}

void PssOpEnumFonts()
{
    if (PssDevice()) PssGdiEnumFonts(PssDevice());
}

void PssOpPageWidth()
{
    if (Pdf()) return PssPushFloat(gPdf.pageWidth());
    PssPushFloat(PssGdiPageWidth(PssDevice()) / Magnitude(G()->scaleX));
}

void PssOpPageHeight()
{
    if (Pdf()) return PssPushFloat(gPdf.pageHeight());
    double h = ZrPssPageHeight(PssDevice());
    double s = Magnitude(G()->scaleY);
    if (PssDebugTopicOn()) zprintf("PSS: pageheight %f scale %f => %f\n", h, s, h / s);
    PssPushFloat(h / s);
}

void PssOpRealPageWidth()
{
    if (Pdf()) return PssPushFloat(gPdf.realPageWidth());
    PssPushFloat(PssGdiRealPageWidth(PssDevice()) / Magnitude(G()->scaleX));
}

void PssOpRealPageHeight()
{
    if (Pdf()) return PssPushFloat(gPdf.realPageHeight());
    PssPushFloat(PssGdiRealPageHeight(PssDevice()) / Magnitude(G()->scaleY));
}

void PssOpRealPageXMargin()
{
    if (Pdf()) {
        double x = 0, y = 0;
        gPdf.pageMargins(&x, &y);
        return PssPushFloat(x);
    }
    PssPushFloat(PssGdiPageXMargin(PssDevice()) / Magnitude(G()->scaleX));
}

void PssOpRealPageYMargin()
{
    if (Pdf()) {
        double x = 0, y = 0;
        gPdf.pageMargins(&x, &y);
        return PssPushFloat(y);
    }
    PssPushFloat(PssGdiPageYMargin(PssDevice()) / Magnitude(G()->scaleY));
}

void PssOpShowPage()
{
    if (Pdf())
        gPdf.showPage();
    else
        PssGdiShowPage(PssDevice());
    // The new page counts as empty until a drawing operator sets the flag again.
    PssSetPageHasOutput(0);
}

void PssOpNewPath()
{
    // Keeps the allocated memory, so templates that draw many paths do not allocate afresh for
    // each one.
    gPath.clear();
    if (!gPathExists) gPath.reserve(8);
    gPathExists = true;
    gPathClosed = 0;
}

// ---- Text ----

namespace {

// PDF text turned by the text rotation about (x, y), and back with the text position kept.
void PdfTurnText(double x, double y)
{
    PssGState* g = G();
    // Text that is not turned needs no save. PdfUnturnText makes the same test, so textRotation
    // must not change between the two calls or save and restore lose their balance.
    if (std::fabs(g->textRotation) < 1e-10) return;
    gPdf.save();
    gPdf.translate(x, y);
    gPdf.rotate(Degrees(g->textRotation));
    gPdf.translate(-x, -y);
}

void PdfUnturnText()
{
    if (std::fabs(G()->textRotation) < 1e-10) return;
    double x, y;
    // The position is read before the restore and set again after it, so that undoing the turn
    // does not undo the advance of the text as well.
    gPdf.getTextPos(&x, &y);
    gPdf.restore();
    gPdf.setTextPos(x, y);
}

}  // namespace

void PssOpAshow()
{
    const char* text = PssPopStr();
    double y = PssPopFloat();
    double x = PssPopFloat();
    PssGState* g = G();
    if (Pdf()) {
        gPdf.setTextVisible(g->graphicsEnabled);
        PdfTurnText(x, y);
        gPdf.showText(text, x, y, g->alignment, g->colour);
        PdfUnturnText();
        gPdf.getTextPos(&g->curX, &g->curY);
        g->alignment = 0;
        return;
    }
    PssSetPageHasOutput(1);
    if (HasFont()) {
        double mx, my;
        // The whole map, rotation included, applies to the starting point. The current position is
        // then kept in twips, whereas the PDF branch stores what the back end answers.
        PssMapPoint(g, x, y, &mx, &my);
        TextOut(mx, my, text);
        g->curX = mx + TextWidth(text);
        g->curY = my;
    }
    g->alignment = 0;
}

void PssOpRshow()
{
    const char* text = PssPopStr();
    double dy = PssPopFloat();
    double dx = PssPopFloat();
    PssGState* g = G();
    PssSetPageHasOutput(1);
    if (Pdf()) {
        gPdf.setTextVisible(g->graphicsEnabled);
        gPdf.showTextRelative(text, dx, dy, g->colour);
        gPdf.getTextPos(&g->curX, &g->curY);
    } else if (HasFont()) {
        // The offset is scaled but not rotated, and counts from the end of the last text: from
        // 2000, a dx of 5 at scale 20 starts at 2100.
        double x = g->curX + dx * g->scaleX;
        double y = g->curY + dy * g->scaleY;
        TextOut(x, y, text);
        g->curX = x + TextWidth(text);
        g->curY = y;
    }
    g->alignment = 0;
}

void PssOpNlshow()
{
    const char* text = PssPopStr();
    double dy = PssPopFloat();
    double y = PssPopFloat();
    double x = PssPopFloat();
    PssGState* g = G();
    PssSetPageHasOutput(1);
    if (G()->font) {
        bool pdf = Pdf();
        double mx = x, my = y;
        if (!pdf) {
            PssMapPoint(g, x, y, &mx, &my);
            // The line step becomes twips, 12 at scale 20 giving 240. The PDF branch keeps it in
            // template units.
            dy *= g->scaleY;
        }
        // Lines of any length: blank lines vanish, carriage returns are dropped.
        std::vector<std::string> lines;
        std::string line;
        for (const char* p = text; *p; ++p) {
            if (*p == '\n') {
                // A blank line takes no step either: "a", an empty line and "b" come out as two
                // neighbouring lines.
                if (!line.empty()) lines.push_back(line);
                line.clear();
            } else if (*p != '\r') {
                line.push_back(*p);
            }
        }
        if (!line.empty()) lines.push_back(line);
        if (pdf) {
            for (const std::string& l : lines) {
                gPdf.setTextVisible(g->graphicsEnabled);
                gPdf.showLine(l.c_str(), mx, my, g->alignment, g->colour);
                gPdf.getTextPos(&g->curX, &g->curY);
                my += dy;
            }
            g->alignment = 0;
            return;
        }
        double widest = 0;
        for (const std::string& l : lines) {
            double w = TextWidth(l.c_str()) / Magnitude(g->scaleX);
            if (w - widest >= 1e-10) widest = w;
        }
        // The offset is the widest width divided once more by the scale: stored templates are
        // laid out with this small shift.
        double offset = widest / Magnitude(g->scaleX);
        double lineX = mx + (g->alignment == 1 ? offset / 2 : g->alignment == 2 ? offset : 0);
        // Measured once for the last line, since the position that remains after the loop is the
        // one at that line's end.
        double lastWidth = lines.empty() ? 0 : TextWidth(lines.back().c_str());
        for (const std::string& l : lines) {
            TextOut(lineX, my, l.c_str());
            g->curX = lineX + lastWidth;
            g->curY = my;
            my += dy;
        }
    }
    g->alignment = 0;
}

namespace {

// Layout of one wrapped text in twips: where lines start, the right limit, the running position
// and the line step. The buffer collects the current line, and finished lines wait in the list
// until all are known.
struct WrapState {
    double startX, startY;
    double rightX;
    double layoutX, layoutY;
    double dy;
    std::vector<std::string> lines;
    std::string buffer;
};

void EndLine(WrapState& w)
{
    std::string line = w.buffer;
    // Takes off one trailing blank, normally the separator after the last word, which would
    // otherwise shift centred and right-aligned lines.
    if (!line.empty() && line.back() == ' ') line.pop_back();
    w.lines.push_back(line);
    w.buffer.clear();
}

// Adds a word with its separators to the current line, or starts a new line if it does not fit.
// Nothing is drawn here; PssOpWlshow draws the collected lines afterwards.
void WrapWord(WrapState& w, const std::string& word)
{
    PssGState* g = G();
    std::string copy;
    for (char c : word) {
        // A line feed inside a word ends the line at once, with no width test for the part before
        // it. Unlike in nlshow, an empty line is kept and takes its step.
        if (c == '\n') {
            w.buffer += copy;
            w.lines.push_back(w.buffer);
            w.buffer.clear();
            g->curX = w.layoutX + TextWidth(copy.c_str());
            g->curY = w.layoutY;
            w.layoutX = w.startX;
            w.layoutY += w.dy;
            copy.clear();
            continue;
        }
        copy.push_back(c == '\t' || c == '\r' ? ' ' : c);
    }
    double width = TextWidth(copy.c_str());
    // The trailing separators count in the width. With start 0, limit 1000 and position 800, a
    // word of 250 reaches 1050, so it moves to the next line and leaves the position at 250. A
    // word wider than the box is not split.
    if (width + w.layoutX > w.rightX) {
        w.layoutX = w.startX;
        w.layoutY += w.dy;
        // The old line has to be closed before the word is added, or the word would end up on the
        // line it did not fit.
        EndLine(w);
    }
    w.buffer += copy;
    g->curX = w.layoutX + width;
    g->curY = w.layoutY;
    w.layoutX += width;
}

}  // namespace

void PssOpWlshow()
{
    std::string text = PssPopStr();
    std::string seps = PssPopStr();
    double dy = PssPopFloat();
    double width = PssPopFloat();
    double y = PssPopFloat();
    double x = PssPopFloat();
    PssGState* g = G();
    PssSetPageHasOutput(1);
    if (Pdf()) {
        gPdf.setTextVisible(g->graphicsEnabled);
        // The back end gets the point to align on: for x 50 and width 200 that is 50 for left, 150
        // for centre and 250 for right.
        double anchor = x + (g->alignment == 1 ? width / 2 : g->alignment == 2 ? width : 0);
        PdfTurnText(anchor, y);
        gPdf.showWrapped(text.c_str(), anchor, y, width, g->alignment, dy, g->colour, seps.c_str());
        PdfUnturnText();
        gPdf.getTextPos(&g->curX, &g->curY);
    } else if (HasFont()) {
        WrapState w;
        double ry;
        PssMapPoint(g, x, y, &w.startX, &w.startY);
        // The right limit is the box's other corner sent through the same map, so it can be
        // compared with the running position in twips.
        PssMapPoint(g, x + width, y, &w.rightX, &ry);
        w.dy = dy * g->scaleY;
        w.layoutX = w.startX;
        w.layoutY = w.startY;
        // Words are the runs between separators; each is laid out with the whole separator
        // string after it.
        size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && seps.find(text[i]) != std::string::npos) ++i;
            if (i >= text.size()) break;
            size_t j = i;
            while (j < text.size() && seps.find(text[j]) == std::string::npos) ++j;
            WrapWord(w, text.substr(i, j - i) + seps);
            i = j;
        }
        // With a single blank as separator this removes the one added after the last word. The
        // test keeps pop_back off an empty string when the text held no words.
        if (!w.buffer.empty()) w.buffer.pop_back();
        w.lines.push_back(w.buffer);
        double lineX = w.startX + (g->alignment == 1   ? width * g->scaleX / 2
                                   : g->alignment == 2 ? width * g->scaleX
                                                       : 0);
        double lineY = w.startY;
        // If blanks do not separate words they belong to them, and a line can begin with one. One
        // such blank is skipped so that the line starts flush.
        bool skipSpace = seps.find(' ') == std::string::npos;
        for (const std::string& line : w.lines) {
            if (g->graphicsEnabled) {
                // Each line's anchor is turned about the start of the block by the text rotation,
                // so the lines of turned text stay stacked at right angles to their direction.
                PointValue p = RotatePoint(MakePoint(lineX, lineY), MakePoint(w.startX, w.startY),
                                           g->textRotation);
                const char* t = line.c_str();
                if (skipSpace && *t == ' ') ++t;
                TextOut(p.x, p.y, t);
            }
            lineY += w.dy;
        }
    }
    g->alignment = 0;
}

void PssOpLastTextPos()
{
    if (Pdf()) {
        double x, y;
        // The back end answers the page's downward y already, as the GDI path does; a second
        // negation would send templates that continue below their last text off the page.
        gPdf.getTextPos(&x, &y);
        PssPushFloat(x);
        PssPushFloat(y);
        return;
    }
    PssPushFloat(G()->curX / Magnitude(G()->scaleX));
    PssPushFloat(G()->curY / Magnitude(G()->scaleY));
}

// ---- Paths ----

void PssOpMoveTo()
{
    CheckPath();
    double y = PssPopFloat();
    double x = PssPopFloat();
    // The operands are taken off even when graphics are off, which keeps the value stack in step.
    if (G()->graphicsEnabled) Append(x, y, 0);
}

void PssOpLineTo()
{
    CheckPath();
    double y = PssPopFloat();
    double x = PssPopFloat();
    if (G()->graphicsEnabled) Append(x, y, 1);
}

void PssOpRMoveTo()
{
    CheckPath();
    double cx, cy;
    CurrentPoint(&cx, &cy);
    double dy = PssPopFloat();
    double dx = PssPopFloat();
    if (G()->graphicsEnabled) Append(cx + dx, cy + dy, 0);
}

void PssOpRLineTo()
{
    CheckPath();
    double cx, cy;
    CurrentPoint(&cx, &cy);
    double dy = PssPopFloat();
    double dx = PssPopFloat();
    if (G()->graphicsEnabled) Append(cx + dx, cy + dy, 1);
}

// Flattens the arc into line points 0.05 radians apart. They are joined to any point already on
// the path by a straight line.
void PssOpArc()
{
    CheckPath();
    double a2 = PssPopFloat() * kPi / 180;
    double a1 = PssPopFloat() * kPi / 180;
    double r = PssPopFloat();
    double y = PssPopFloat();
    double x = PssPopFloat();
    if (!G()->graphicsEnabled) return;
    // An end angle below the start gets one more turn: 270 to 90 degrees runs to 450.
    if (a1 > a2) a2 += kTwoPi;
    // The flattened arc must fit the device's point buffer.
    if ((a2 - a1) / 0.05 > 64000) PssError("arc: sweep too large");
    // The end angle itself is not added: 0 to 90 degrees gives 32 points, the last at 1.55
    // radians. Equal angles add nothing.
    for (double t = a1; t < a2; t += 0.05) Append(x + r * std::cos(t), y + r * std::sin(t), 1);
}

void PssOpClosePath()
{
    if (!G()->graphicsEnabled) return;
    CheckPath();
    if (gPath.empty()) PssError("empty path cannot be closed");
    // The closing line runs to the first point of the whole path, not to the latest moveto.
    PathElem first = gPath.front();
    Append(first.x, first.y, 1);
    gPathClosed = 1;
}

namespace {

// The path to the PDF page subpath by subpath: each ends with the paint call; settings (for
// stroke and fill) come before each subpath's first point.
void PdfWalk(void (*paint)(), bool settings)
{
    PssGState* g = G();
    int count = 0;
    for (const PathElem& e : gPath) {
        // A move with points pending ends the subpath, so it is painted before the next one
        // begins.
        if (e.kind == 0 && count > 0) {
            paint();
            count = 0;
        }
        // The first point of a subpath is sent as a move even if it is stored as a line, as when
        // arc opens the path.
        if (count == 0) {
            if (settings) {
                gPdf.setLineWidth(g->lineWidth);
                gPdf.setDashed(g->dashed);
                gPdf.setRgbColor(GetRgbRed(g->colour), GetRgbGreen(g->colour),
                                 GetRgbBlue(g->colour));
            }
            gPdf.moveTo(e.x, e.y);
        } else {
            gPdf.lineTo(e.x, e.y);
        }
        ++count;
    }
    if (count > 0) paint();
}

void PdfPrepareStroke()
{
    if (PssDevice()) {
        ScrnSetLineType(PssDevice(), 1);
        gPdf.applyPixWindow(PssDevice());
    }
}

}  // namespace

// Draws the path and leaves it in place, so the same path can be filled, clipped or stroked again
// until newpath.
void PssOpStroke()
{
    PssGState* g = G();
    if (Pdf()) {
        PdfPrepareStroke();
        PdfWalk(gPdf.strokePath, true);
        return;
    }
    PssSetPageHasOutput(1);
    if (!g->graphicsEnabled || !PssDevice()) return;
    // The width is in twips, taken from the x scale alone: width 1 at scale 20 is 20 twips, one
    // point.
    double width = std::fabs(g->scaleX) * g->lineWidth;
    int count = 0;
    PssGdiResetPoints();
    for (const PathElem& e : gPath) {
        if (e.kind == 0 && count > 0) {
            PssGdiStrokePoints(PssDevice(), width, g->colour, g->dashed);
            count = 0;
            // The point list is emptied between subpaths, or the next would be joined to the end
            // of the last.
            PssGdiResetPoints();
        }
        double dx, dy;
        PssMapPoint(g, e.x, e.y, &dx, &dy);
        PssGdiAddStrokePoint(dx, dy);
        ++count;
    }
    if (count > 0) PssGdiStrokePoints(PssDevice(), width, g->colour, g->dashed);
}

void PssOpFill()
{
    PssGState* g = G();
    if (Pdf()) {
        PdfPrepareStroke();
        PdfWalk(gPdf.fillStrokePath, true);
        return;
    }
    PssSetPageHasOutput(1);
    if (!g->graphicsEnabled) return;
    if (!gPathClosed) PssError("path not closed");
    if (!PssDevice()) return;
    PssGdiResetPoints();
    // All subpaths go into one point list and are filled together, unlike in stroke, where each is
    // drawn by itself.
    for (const PathElem& e : gPath) {
        double dx, dy;
        PssMapPoint(g, e.x, e.y, &dx, &dy);
        PssGdiAddFillPoint(dx, dy);
    }
    PssGdiFillPoints(PssDevice(), g->colour);
}

void PssOpClip()
{
    PssGState* g = G();
    if (Pdf()) {
        PdfWalk(gPdf.clipPath, false);
        return;
    }
    if (!g->graphicsEnabled || !PssDevice()) return;
    PssGdiResetPoints();
    for (const PathElem& e : gPath) {
        double dx, dy;
        PssMapPoint(g, e.x, e.y, &dx, &dy);
        PssGdiAddClipPoint(PssDevice(), dx, dy);
    }
    PssGdiClipPoints(PssDevice());
}

void PssOpInitClip()
{
    if (!Pdf() && G()->graphicsEnabled && PssDevice()) PssGdiResetClip(PssDevice());
}

int32_t PssPathCount() { return int32_t(gPath.size()); }

// Answers 0 for an index out of range and leaves the outputs untouched, so the caller has to test
// the result before reading them.
int PssPathElem(int32_t index, double* x, double* y, int32_t* kind)
{
    if (index < 0 || size_t(index) >= gPath.size()) return 0;
    *x = gPath[size_t(index)].x;
    *y = gPath[size_t(index)].y;
    *kind = gPath[size_t(index)].kind;
    return 1;
}

int PssPathClosed() { return gPathClosed; }

// ---- Pictures, metafiles, graphs, annotations ----

void PssOpOpenMetaFile()
{
    const char* name = PssPopStr();
    void* handle = PssGdiOpenMetaFile(name);
    if (!handle)
        PssError("(OpenMetaFile) can't read enhanced meta file (EMF) %s", ExpandFullPath(name));
    // Registering the handle makes this code its owner: closemetafile deletes it, or
    // PssFreeGStateStack if the template never closes it.
    gOpenMetaFiles.insert(handle);
    PssValue v;
    v.kind = kPssMetaFile;
    v.p = handle;
    PssPushValue(v);
}

void PssOpCloseMetaFile()
{
    void* handle = PopMetaFile();
    // The handle leaves the set before it is deleted, so PssFreeGStateStack does not delete it a
    // second time.
    gOpenMetaFiles.erase(handle);
    PssGdiDeleteMetaFile(handle);
}

void PssOpPlayMetaFile()
{
    double scale = PssPopFloat();
    double y = PssPopFloat();
    double x = PssPopFloat();
    void* handle = PopMetaFile();
    PssSetPageHasOutput(1);
    if (!G()->graphicsEnabled) return;
    if (Pdf()) {
        if (!gPdf.playMetaFile(handle, x, y, scale)) PssError("(PlayMetaFile) failed");
        return;
    }
    double px, py;
    Place(x, y, &px, &py);
    // GDI takes the scale in twips per unit, hence the factor; the PDF call above gets the
    // template's own value.
    if (!PssGdiPlayMetaFile(handle, PssDevice(), px, py, scale * G()->scaleX))
        PssError("(PlayMetaFile) failed");
}

void PssOpReadTga()
{
    int32_t n = PssPopInt();
    double width = PssPopFloat();
    const char* align = AlignName(PssPopSymbol());
    double y = PssPopFloat();
    double x = PssPopFloat();
    const char* name = PssPopStr();
    PssSetPageHasOutput(1);
    if (!G()->graphicsEnabled) return;
    if (Pdf()) {
        gPdf.readImage(name, x, y, width, align);
        return;
    }
    double px, py;
    Place(x, y, &px, &py);
    if (!PssGdiReadTga(PssDevice(), name, px, py, align, width * G()->scaleX, n))
        PssError("(readtga) can't read targa file %s", ExpandFullPath(name));
}

namespace {

// Shared by readbmp and readbmprop: who names the operator in error messages, and besideTemplate
// allows the search next to the template.
void ReadBitmap(const char* who, bool besideTemplate)
{
    double scale = PssPopFloat();
    const char* align = AlignName(PssPopSymbol());
    double y = PssPopFloat();
    double x = PssPopFloat();
    const char* name = PssPopStr();
    std::string path = PicturePath(name, besideTemplate);
    PssSetPageHasOutput(1);
    if (!G()->graphicsEnabled) return;
    if (Pdf()) {
        gPdf.readImage(path.c_str(), x, y, scale, align);
        return;
    }
    double px, py;
    Place(x, y, &px, &py);
    if (!PssGdiReadBmp(PssDevice(), path.c_str(), px, py, align, scale * G()->scaleX)) {
        if (name[0] == '#') PssError("(%s) can't find bmp %s", who, name);
        PssError("(%s) can't read bmp file %s", who, ExpandFullPath(path.c_str()));
    }
}

}  // namespace

void PssOpReadBmp() { ReadBitmap("readbmp", true); }

// On a PDF page bitmaps with a raster operation are left out, their operands on the stack.
void PssOpReadBmpRop()
{
    if (Pdf()) return;
    int saved = PssGdiGetRop();
    // The operation's name lies on top of the bitmap's operands, so it has to come off before
    // ReadBitmap takes its own.
    PssGdiSetRopByName(PssPopStr());
    try {
        ReadBitmap("readbmprop", false);
    } catch (...) {
        PssGdiSetRop(saved);
        throw;
    }
    PssGdiSetRop(saved);
}

// Graphs go to GDI devices only: on a PDF page the operands stay on the stack.
void PssOpDrawGraph()
{
    if (Pdf()) return;
    int32_t flags = PssToInt(std::floor(PssPopFloat()));
    double rotation = PssPopFloat();
    // The scale is in metres and goes straight to twips without the template's scale: 0.0254, one
    // inch, gives 1440.
    double scale = PssPopFloat() * kTwipsPerMetre;
    const char* align = AlignName(PssPopSymbol());
    double y = PssPopFloat();
    double x = PssPopFloat();
    void* graph = PopGraph();
    PssSetPageHasOutput(1);
    if (!G()->graphicsEnabled || !PssDevice()) return;
    double px, py;
    Place(x, y, &px, &py);
    PssGdiDrawGraph(PssDevice(), graph, px, py, align, scale, rotation, flags);
}

namespace {

void GraphExtent(bool width)
{
    if (Pdf()) return;
    double rotation = PssPopFloat();
    double scale = PssPopFloat() * kTwipsPerMetre;
    void* graph = PopGraph();
    double box[4] = {0, 0, 0, 0};
    const PssGraphHooks& hooks = PssGraphHooksNow();
    // Bounds that fail may have written part of the box, so it is cleared and the extent comes out
    // as 0.
    if (!hooks.bounds || !hooks.bounds(graph, rotation, scale, box))
        box[0] = box[1] = box[2] = box[3] = 0;
    if (width)
        PssPushFloat((box[2] - box[0]) / Magnitude(G()->scaleX));
    else
        PssPushFloat((box[3] - box[1]) / Magnitude(G()->scaleY));
}

}  // namespace

void PssOpGraphHeight() { GraphExtent(false); }

void PssOpGraphWidth() { GraphExtent(true); }

void PssOpPdfAnnotation()
{
    // All eight operands are taken off with or without a PDF page, so a template runs the same on
    // a GDI device, where the note is dropped.
    double open = PssPopFloat();
    const char* icon = PssPopStr();
    const char* contents = PssPopStr();
    const char* title = PssPopStr();
    double height = PssPopFloat();
    double width = PssPopFloat();
    double y = PssPopFloat();
    double x = PssPopFloat();
    if (Pdf())
        gPdf.addNote(title, contents, x, y, width, height, icon,
                     std::fabs(open - 1) < 1e-10 ? 1 : 0);
}

void PssOpWebLink()
{
    double width = PssPopFloat();
    const char* style = PssPopStr();
    const char* url = PssPopStr();
    if (Pdf()) gPdf.setWebLink(width, style, url);
}

// ---- The PDF back end ----

void SetPssPdfBackEnd(const PssPdfBackEnd& backEnd)
{
    static_assert(sizeof(PssPdfBackEnd) % sizeof(void*) == 0, "entries only");
    const size_t n = sizeof(PssPdfBackEnd) / sizeof(void*);
    uintptr_t words[sizeof(PssPdfBackEnd) / sizeof(void*)];
    // The entries are copied out as plain words so that one loop can test them all, whatever their
    // function types.
    std::memcpy(words, &backEnd, sizeof words);
    for (size_t i = 0; i < n; ++i)
        if (!words[i]) {
            ZR_ERROR("ERROR", "SetPssPdfBackEnd: entry %d missing", int(i));
            return;
        }
    gPdf = backEnd;
    gPdfSet = true;
}

void ClearPssPdfBackEnd()
{
    // Emptying the table as well as the flag leaves no old function pointers for callers of
    // PssPdf.
    gPdf = PssPdfBackEnd {};
    gPdfSet = false;
}

int PssPdfMode() { return Pdf() ? 1 : 0; }

// The table is all null while no back end is set, so callers need PssPdfMode to answer 1 before
// they call an entry.
const PssPdfBackEnd& PssPdf() { return gPdf; }
