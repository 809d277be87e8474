// The stroke font's outlines: each glyph one closed contour in its cell, material always on the
// same side of it (so counters are holes, cuts have no width and nothing overlaps), no filled
// blobs where a counter belongs; and a sample line of every character kept as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/core/curve.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"
#include "kernel/t3d/glyphs.h"
#include "tests/support/report_capture.h"
#include "tests/t3d/strokefont.h"

namespace {

struct P {
    double x, y;
};

const std::string& kCharacters = kStrokeFontCharacters;

// The outline of a character in its cell, in font units (size 8 / 0.00032 gives u = 1).
constexpr double kSize = 8 / kGlyphCapFactor;

std::vector<P> CellOutline(char c)
{
    Graph* graph = GlyphGraph(c, kSize);
    Graph* path = FindGraphById(graph, &gd::GPath);
    EXPECT_NE(nullptr, path);
    Curve* curve = NewCurveFromGraph(path, 0.05);
    GlyphLayout g = GetGlyphLayout(c);
    std::vector<P> points;
    for (int i = 0; i < CurvePointCount(curve); ++i) {
        const CurvePoint* q = GetCurvePoint(curve, i);
        P p {q->x, q->y};
        if (g.transform == kGlyphMirrorX) p.x = -p.x;
        if (g.transform == kGlyphMirrorY) p.y = -p.y;
        if (g.transform == kGlyphTurn) p = P {-p.x, -p.y};
        points.push_back(P {p.x + g.shiftX, p.y + g.shiftY});
    }
    DeleteCurve(curve);
    DeleteGraph(graph);
    return points;
}

// Winding number of the closed polygon around q.
int Winding(const std::vector<P>& poly, P q)
{
    int w = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        P a = poly[i], b = poly[(i + 1) % poly.size()];
        double cross = (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y);
        if (a.y <= q.y && b.y > q.y && cross > 0) ++w;
        if (a.y > q.y && b.y <= q.y && cross < 0) --w;
    }
    return w;
}

double SegmentDistance(P a, P b, P q)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(a.x + t * dx - q.x, a.y + t * dy - q.y);
}

double BoundaryDistance(const std::vector<P>& poly, P q)
{
    double d = 1e9;
    for (size_t i = 0; i < poly.size(); ++i)
        d = std::min(d, SegmentDistance(poly[i], poly[(i + 1) % poly.size()], q));
    return d;
}

std::string Name(char c)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned char>(c));
    return text;
}

class GlyphTest : public ReportCapture {
protected:
    GlyphTest() : ReportCapture("t3d-glyphs") { }
};

TEST_F(GlyphTest, EveryGlyphIsOneClosedContourOfStrokesInItsCell)
{
    for (char c : kCharacters + "#") {
        SCOPED_TRACE(Name(c));
        // One filled path starting at the glyph's origin.
        Graph* graph = GlyphGraph(c, kSize);
        ASSERT_EQ(kGCollection, graph->kind);
        Graph* path = FindGraphById(graph, &gd::GPath);
        ASSERT_NE(nullptr, path);
        EXPECT_EQ(1, static_cast<GPath*>(path)->filled);
        DeleteGraph(graph);

        std::vector<P> poly = CellOutline(c);
        ASSERT_GE(poly.size(), 4u);
        GlyphLayout g = GetGlyphLayout(c);
        // The contour is closed: its last point is its first.
        EXPECT_NEAR(poly.front().x, poly.back().x, 1e-9);
        EXPECT_NEAR(poly.front().y, poly.back().y, 1e-9);
        poly.pop_back();
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (P p : poly) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // In its cell: from the pen to the advance, from above the cap line to the descender;
        // the dot of "i" reaches a tenth of a unit left of the pen.
        EXPECT_GE(minX, -0.1 - 1e-6);
        EXPECT_LE(maxX, g.advance + 1e-6);
        EXPECT_GE(minY, -9 - 1e-6);
        EXPECT_LE(maxY, 3.25 + 1e-6);
        // Material lies on one side of every part of the contour: the winding number is 0 or
        // one value everywhere, so counters are holes and nothing is covered twice. Strokes
        // are about 1u: no point of the glyph is far from its edge, not even where strokes meet.
        int sign = 0;
        int inside = 0;
        double deepest = 0;
        for (double y = minY + 0.0371; y < maxY; y += 0.0913)
            for (double x = minX + 0.0529; x < maxX; x += 0.0877) {
                int w = Winding(poly, P {x, y});
                if (w == 0) continue;
                ++inside;
                if (sign == 0) sign = w;
                EXPECT_EQ(sign, w) << "at " << x << ", " << y;
                if (std::abs(w) != 1) break;
                deepest = std::max(deepest, BoundaryDistance(poly, P {x, y}));
            }
        EXPECT_GT(inside, 20);
        EXPECT_EQ(1, std::abs(sign));
        EXPECT_LE(deepest, 1.2);
    }
}

TEST_F(GlyphTest, SharedOutlinesAndTheBarForEveryOtherByte)
{
    struct Case {
        char c;
        char same;
    } cases[] = {{'0', 'O'},    {'1', 'I'},  {'l', 'I'}, {'#', 'I'},    {'\x7F', 'I'},
                 {'\x90', 'I'}, {'\'', ','}, {'_', '-'}, {'\xAF', '-'}, {'\xB7', '.'},
                 {'\\', '/'},   {'6', '9'},  {';', ':'}, {'\xBF', '?'}, {']', '['},
                 {'b', 'p'},    {'d', 'p'},  {'q', 'p'}, {'t', 'f'},    {'u', 'n'}};
    for (const Case& k : cases) {
        SCOPED_TRACE(Name(k.c));
        Graph* a = GlyphGraph(k.c, kSize);
        Graph* b = GlyphGraph(k.same, kSize);
        Curve* ca = NewCurveFromGraph(FindGraphById(a, &gd::GPath), 0.1);
        Curve* cb = NewCurveFromGraph(FindGraphById(b, &gd::GPath), 0.1);
        ASSERT_EQ(CurvePointCount(cb), CurvePointCount(ca));
        for (int i = 0; i < CurvePointCount(ca); ++i) {
            EXPECT_DOUBLE_EQ(GetCurvePoint(cb, i)->x, GetCurvePoint(ca, i)->x);
            EXPECT_DOUBLE_EQ(GetCurvePoint(cb, i)->y, GetCurvePoint(ca, i)->y);
        }
        DeleteCurve(ca);
        DeleteCurve(cb);
        DeleteGraph(a);
        DeleteGraph(b);
    }
    // A byte without a glyph keeps the default advance.
    EXPECT_EQ(5, GetGlyphLayout('#').advance);
    EXPECT_EQ(2, GetGlyphLayout('I').advance);
}

// The telling glyphs as the font describes them, in font units.
TEST_F(GlyphTest, TellingGlyphsHaveTheirOutlines)
{
    struct Case {
        char c;
        std::vector<P> corners;
    } cases[] = {
        {'I', {{0, 0}, {1, 0}, {1, -8}, {0, -8}}},
        {'-', {{0, 0}, {4, 0}, {4, -1}, {0, -1}}},
        {'L', {{0, 0}, {4, 0}, {4, -1}, {1, -1}, {1, -8}, {0, -8}}},
        {'T', {{0, 0}, {1, 0}, {1, -7}, {3, -7}, {3, -8}, {-2, -8}, {-2, -7}, {0, -7}}},
        {'|', {{0, 0}, {0, 1}, {1, 1}, {1, -9}, {0, -9}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(Name(k.c));
        Graph* graph = GlyphGraph(k.c, kSize);
        Curve* curve = NewCurveFromGraph(FindGraphById(graph, &gd::GPath), 0.1);
        ASSERT_EQ(int(k.corners.size()) + 1, CurvePointCount(curve));
        for (size_t i = 0; i < k.corners.size(); ++i) {
            EXPECT_NEAR(k.corners[i].x, GetCurvePoint(curve, int(i))->x, 1e-12);
            EXPECT_NEAR(k.corners[i].y, GetCurvePoint(curve, int(i))->y, 1e-12);
        }
        DeleteCurve(curve);
        DeleteGraph(graph);
    }
    // The point: a circle of radius u / 2 below its start, less one degree.
    Graph* graph = GlyphGraph('.', kSize);
    Curve* curve = NewCurveFromGraph(FindGraphById(graph, &gd::GPath), 0.05);
    for (int i = 0; i < CurvePointCount(curve); ++i) {
        const CurvePoint* p = GetCurvePoint(curve, i);
        EXPECT_NEAR(0.5, std::hypot(p->x, p->y - 0.5), 1e-9);
    }
    DeleteCurve(curve);
    DeleteGraph(graph);
    // Sizes scale the unit: a text of size s has the cap height s * 0.00032.
    graph = GlyphGraph('I', 1000);
    curve = NewCurveFromGraph(FindGraphById(graph, &gd::GPath), 0.1);
    EXPECT_NEAR(-0.32, GetCurvePoint(curve, 2)->y, 1e-12);
    DeleteCurve(curve);
    DeleteGraph(graph);
}

// A sample line of every character, filled as a person would see the font, kept as a BMP.
TEST_F(GlyphTest, SamplePictureOfEveryCharacter)
{
    constexpr int kScale = 12;  // pixels per font unit
    std::vector<std::vector<P>> outlines;
    std::vector<double> pens;
    double pen = 1;
    for (char c : kCharacters) {
        pens.push_back(pen);
        outlines.push_back(CellOutline(c));
        pen += GetGlyphLayout(c).advance;
    }
    const int width = int((pen + 1) * kScale), height = 14 * kScale;
    std::vector<uint8_t> rows(size_t(height) * size_t(width), 255);
    for (size_t g = 0; g < outlines.size(); ++g)
        for (int py = 0; py < height; ++py)
            for (int px = int(pens[g] * kScale) - 2 * kScale;
                 px < int(pens[g] * kScale) + 9 * kScale; ++px) {
                if (px < 0 || px >= width) continue;
                P q {(px + 0.5) / kScale - pens[g], (py + 0.5) / kScale - 10};
                if (Winding(outlines[g], q) != 0) rows[size_t(py) * size_t(width) + size_t(px)] = 0;
            }
    // Guides: the baseline and the cap line in grey.
    for (int px = 0; px < width; ++px)
        for (int line : {10 * kScale, 2 * kScale})
            if (rows[size_t(line) * size_t(width) + size_t(px)] == 255)
                rows[size_t(line) * size_t(width) + size_t(px)] = 180;
    std::filesystem::path dir = std::filesystem::path(ZR_T3D_ARTIFACTS) / "t3d";
    std::filesystem::create_directories(dir);
    std::filesystem::path file = dir / "stroke-font.bmp";
    FILE* f = std::fopen(file.string().c_str(), "wb");
    ASSERT_NE(nullptr, f);
    const int stride = (width * 3 + 3) & ~3;
    const uint32_t imageSize = uint32_t(stride) * uint32_t(height);
    auto put16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    auto put32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    std::fwrite("BM", 1, 2, f);
    put32(54 + imageSize);
    put32(0);
    put32(54);
    put32(40);
    put32(uint32_t(width));
    put32(uint32_t(height));
    put16(1);
    put16(24);
    put32(0);
    put32(imageSize);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    std::vector<uint8_t> line(size_t(stride), 0);
    for (int py = height - 1; py >= 0; --py) {
        for (int px = 0; px < width; ++px)
            for (int k = 0; k < 3; ++k)
                line[size_t(px) * 3 + size_t(k)] = rows[size_t(py) * size_t(width) + size_t(px)];
        std::fwrite(line.data(), 1, line.size(), f);
    }
    EXPECT_EQ(0, std::fclose(f));
    EXPECT_GT(std::filesystem::file_size(file), imageSize);
}

}  // namespace
