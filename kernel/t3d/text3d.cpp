// Stroke-font 3D text.
#include "kernel/t3d/text3d.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/core/curve.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"
#include "kernel/t3d/extrud3d.h"
#include "kernel/t3d/glyphs.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/transform3d.h"

namespace {

// Turns a line of text into geometry in two passes: LayoutText3D finds where each byte's cell
// starts, in font units, and Text3D then builds, orients and places one glyph per visible byte.
// The Kerning state is fed the bytes in order and decides which of them move left under the glyph
// before. Glyph3D makes a single outline flat or solid and picks the direction in which its points
// run, so that mirrored glyphs still face the right way. Finished glyphs are joined into nested
// lists, and the whole is moved last.
constexpr double kPi = 3.141592653589793;
constexpr double kArcRes = 0.2617993877991494;  // 15 degrees
constexpr double kCrease = 0.3490658503988659;  // 20 degrees
constexpr double kKern = 1.6;                   // font units

// The kerning rule's flags, carried from one byte to the next.
struct Kerning {
    // hang marks an overhang waiting to be used and tuck a glyph that fits under one; test asks
    // for the pair to be checked. The two Next flags hold back what the current byte brings while
    // an earlier hang or free is still pending.
    bool free = false, hang = false, tuck = false, test = false, freeNext = false, hangNext = false;

    void FreeOrNext() { (free || hang ? freeNext : free) = true; }
    void HangOrNext() { (hang || free ? hangNext : hang) = true; }

    // 1 when the byte's glyph slides under the overhang before it.
    bool Next(unsigned char c)
    {
        // A byte outside a to z clears all flags before its own case runs. It can start a pair but
        // is never kerned itself: in "TA" the A wipes the T's overhang.
        if (c >= 'a' && c <= 'z') {
            tuck = true;
            FreeOrNext();
            test = true;
        } else {
            *this = Kerning {};
        }
        switch (c) {
        case 'A':
        case 0xC4:
        case 0xC5:
            test = true;
            tuck = true;
            FreeOrNext();
            break;
        case 'F':
            HangOrNext();
            break;
        case 'T':
        case 'V':
        case 'W':
        case 'Y':
            test = true;
            HangOrNext();
            break;
        case 'J':
        case '6':
            test = true;
            tuck = true;
            break;
        case 'L':
            free = true;
            break;
        case 'P':
        case '7':
        case '9':
        case 'j':
            hang = true;
            break;
        case 'b':
        case 'h':
        case 't':
            // Clearing test and tuck keeps these letters in their normal place after an overhang,
            // so "Tb" is not kerned.
            test = false;
            tuck = false;
            break;
        case 'd':
            free = false;
            break;
        case 'f':
            tuck = false;
            HangOrNext();
            test = false;
            break;
        case 'k':
            tuck = false;
            free = false;
            test = false;
            break;
        default:
            break;
        }
        bool kerned = false;
        if (test) {
            // In "To" the T leaves hang set. The o sets tuck and test and, as hang is pending,
            // freeNext; hang and tuck meet, the o is kerned, and freeNext moves into free. A
            // second o then finds no hang and stays in place.
            if (hang && tuck) {
                kerned = true;
                hang = hangNext;
                hangNext = false;
                free = freeNext;
                freeNext = false;
                tuck = false;
            }
            if (!(hang && free)) test = false;
        } else {
            hang = hang || hangNext;
            free = free || freeNext;
            tuck = freeNext = hangNext = false;
        }
        return kerned;
    }
};

}  // namespace

// Writes one entry per byte, spaces included, so an index into cellStart is also an index into the
// text. A null text gives an empty layout.
void LayoutText3D(const char* text, TextLayout3D* layout)
{
    *layout = TextLayout3D {};
    Kerning kerning;
    for (const char* p = text; p && *p; ++p) {
        GlyphLayout g = GetGlyphLayout(*p);
        bool kerned = kerning.Next(static_cast<unsigned char>(*p));
        double advance = g.advance - (kerned ? kKern : 0);
        // The kern moves the cell and, through advance, everything after it. If T advances 8 and o
        // 6, the o of "To" starts at 6.4 and the pen ends at 12.4.
        layout->cellStart.push_back(layout->pen - (kerned ? kKern : 0));
        layout->kerned.push_back(kerned ? 1 : 0);
        layout->pen += advance;
    }
}

Obj3D Glyph3D(char code, double size, double depth, int32_t mirrored)
{
    // Mirroring turns the direction of the outline round, so the points are taken backwards to
    // make up for it. A negative depth does the same, and the two together cancel out.
    bool reverse = mirrored && !IsPreview3DBuild();
    if (depth < 0 && std::fabs(depth) >= 1e-10) reverse = !reverse;
    Graph* graph = GlyphGraph(code, size);
    Curve* curve = NewCurveFromGraph(FindGraphById(graph, &gd::GPath), kArcRes);
    // The outline's closing point repeats its first.
    int n = CurvePointCount(curve) - 1;
    std::vector<float> vertices;
    for (int i = 0; i < n; ++i) {
        const CurvePoint* p = GetCurvePoint(curve, reverse ? n - 1 - i : i);
        vertices.insert(vertices.end(), {float(p->x), float(p->y), 0.0f});
    }
    Obj3D glyph = 0;
    // A depth this close to 0 has no solid to build, so the outline becomes one polygon of n
    // corners.
    if (std::fabs(depth) < 1e-10) {
        std::vector<int32_t> indices;
        for (int i = 0; i < n; ++i) indices.push_back(i);
        glyph = PolygonMesh3D(1, &n, indices.data(), vertices.data());
    } else {
        // The points gather in the extruder in this order, and the call after the loop makes the
        // solid from them.
        for (int i = 0; i < n; ++i)
            AddExtrudePoint3D(vertices[size_t(i) * 3], vertices[size_t(i) * 3 + 1], 0);
        glyph = ExtrudePolygonMesh(0, 0, depth, 1, 1, kCrease, 1);
    }
    DeleteCurve(curve);
    DeleteGraph(graph);
    return glyph;
}

Obj3D Text3D(double x, double y, double z, double size, double depth, const char* text,
             const void* centre)
{
    const double u = GlyphUnit(size);
    TextLayout3D layout;
    LayoutText3D(text, &layout);
    Obj3D result = 0;
    for (size_t i = 0; i < layout.cellStart.size(); ++i) {
        const char c = text[i];
        GlyphLayout g = GetGlyphLayout(c);
        // Spaces only advance the pen.
        if (g.space) continue;
        // Only the two mirrors change the winding; half a turn keeps it, so kGlyphTurn is not
        // counted here.
        const bool mirrored = g.transform == kGlyphMirrorX || g.transform == kGlyphMirrorY;
        Obj3D glyph = Glyph3D(c, size, depth, mirrored ? 1 : 0);
        if (!glyph) continue;
        // Mirror and turn work about the glyph's own origin, so they come before the moves; done
        // later they would flip or swing the offset too.
        if (g.transform == kGlyphMirrorX) ScalePrim3D(glyph, -1, 1, 1);
        if (g.transform == kGlyphMirrorY) ScalePrim3D(glyph, 1, -1, 1);
        if (g.transform == kGlyphTurn) RotatePrim3D(glyph, 0, 0, 1, kPi);
        TranslatePrim3D(glyph, g.shiftX * u, g.shiftY * u, 0);
        TranslatePrim3D(glyph, layout.cellStart[i] * u, 0, 0);
        if (result) {
            // Each step wraps the list so far with the new glyph: three glyphs give {{a, b}, c}.
            const Obj3D pair[2] = {result, glyph};
            result = NewPrimList3D(2, pair);
        } else {
            result = glyph;
        }
    }
    // A result of 0 passes through here unharmed, as TranslatePrim3D ignores it.
    TranslatePrim3D(result, x, y, z);
    // Only whether centre is null counts; what it points to is not read. One unit is taken off the
    // pen's width before halving: pen 11, u 0.5 and depth 2 move the text by (-2.5, -2, -1).
    if (centre) TranslatePrim3D(result, -(layout.pen * u - u) / 2, -4 * u, -depth / 2);
    return result;
}
