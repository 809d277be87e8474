// The stroke font's sample: every character on two lines of solid 3D text, rendered by the
// built lads.dll in the hidden-line and the Gouraud style and kept as pictures for a person to
// look at. Every glyph must show where its strokes are and the spaces between words must stay
// empty, both found from the text's layout and the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/basic/colour.h"
#include "kernel/basic/seq.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"
#include "kernel/t3d/drivers/imagefile.h"
#include "kernel/t3d/glyphs.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/material3d.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/text3d.h"
#include "kernel/t3d/transform3d.h"
#include "libs/picture/picture.h"
#include "tests/t3d/scenetest.h"
#include "tests/t3d/strokefont.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.141592653589793;
// One font unit is one world unit; the glyphs stand 2u deep.
constexpr double kSize = 8 / kGlyphCapFactor;
constexpr double kDepth = 2;
constexpr double kLineGap = 14;  // baseline to baseline
constexpr double kPixelsPerUnit = 10;
constexpr double kDistance = 300;
constexpr double kTilt = 12 * kPi / 180;  // looking down on the text

const char* const kLines[] = {
    "ABCDEFGHIJKLM NOPQRSTUVWXYZ \xC4\xC5\xD6 0123456789",
    "abcdefghijklm nopqrstuvwxyz \xE4\xE5\xF6 !',-_./\\:;?[]|\xAF\xB7\xBF",
};

struct P {
    double x, y;
};

// A character's outline where the text puts it, in font units: x to the right from the line's
// start, y down from the baseline.
std::vector<P> Outline(char c, double cellStart)
{
    Graph* graph = GlyphGraph(c, kSize);
    Curve* curve = NewCurveFromGraph(FindGraphById(graph, &gd::GPath), 0.05);
    GlyphLayout g = GetGlyphLayout(c);
    std::vector<P> points;
    for (int i = 0; i < CurvePointCount(curve); ++i) {
        const CurvePoint* q = GetCurvePoint(curve, i);
        P p {q->x, q->y};
        if (g.transform == kGlyphMirrorX) p.x = -p.x;
        if (g.transform == kGlyphMirrorY) p.y = -p.y;
        if (g.transform == kGlyphTurn) p = P {-p.x, -p.y};
        points.push_back(P {p.x + g.shiftX + cellStart, p.y + g.shiftY});
    }
    DeleteCurve(curve);
    DeleteGraph(graph);
    return points;
}

bool Inside(const std::vector<P>& poly, P q)
{
    int w = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        P a = poly[i], b = poly[(i + 1) % poly.size()];
        double side = (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y);
        if (a.y <= q.y && b.y > q.y && side > 0) ++w;
        if (a.y > q.y && b.y <= q.y && side < 0) --w;
    }
    return w != 0;
}

// Points well inside the strokes: 0.3u each way is still the glyph.
std::vector<P> DeepPoints(const std::vector<P>& poly)
{
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (P p : poly) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    std::vector<P> deep;
    const double d = 0.3;
    for (double y = y0; y <= y1; y += 0.25)
        for (double x = x0; x <= x1; x += 0.25)
            if (Inside(poly, {x, y}) && Inside(poly, {x - d, y}) && Inside(poly, {x + d, y}) &&
                Inside(poly, {x, y - d}) && Inside(poly, {x, y + d}))
                deep.push_back({x, y});
    return deep;
}

// Points along the outline, a quarter unit apart.
std::vector<P> Along(const std::vector<P>& poly)
{
    std::vector<P> points;
    for (size_t i = 0; i < poly.size(); ++i) {
        P a = poly[i], b = poly[(i + 1) % poly.size()];
        int steps = int(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / 0.25));
        for (int k = 0; k < steps; ++k)
            points.push_back({a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps});
    }
    return points;
}

double Distance(const std::vector<P>& poly, P q)
{
    double best = 1e9;
    for (size_t i = 0; i < poly.size(); ++i) {
        P a = poly[i], b = poly[(i + 1) % poly.size()];
        double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
        double t = len > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / len, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy));
    }
    return best;
}

// Points in the glyph's box outside every glyph nearby it and 0.6u clear of their outlines: the
// counters and what lies between a glyph's parts (an end of a stroke's depth, seen from above,
// reaches 0.42u).
std::vector<P> OpenPoints(const std::vector<std::vector<P>>& nearby, const std::vector<P>& poly)
{
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (P p : poly) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    std::vector<P> open;
    for (double y = y0; y <= y1; y += 0.25)
        for (double x = x0; x <= x1; x += 0.25) {
            bool clear = true;
            for (const std::vector<P>& other : nearby)
                clear = clear && !other.empty() && !Inside(other, {x, y}) &&
                        Distance(other, {x, y}) >= 0.6;
            if (clear) open.push_back({x, y});
        }
    return open;
}

// The view: orthographic, looking at the middle of the text from in front and a little above, so
// that the strokes' depth shows while the zero-width cuts between their parts, all upright, are
// seen edge-on; up is -z. The angle spans the picture's width.
struct View {
    double eye[3], target[3];
    double halfAngle;
    int width, height;
    double right[3], up[3], forward[3];

    void Frame()
    {
        double len = 0;
        for (int i = 0; i < 3; ++i) len += (target[i] - eye[i]) * (target[i] - eye[i]);
        for (int i = 0; i < 3; ++i) forward[i] = (target[i] - eye[i]) / std::sqrt(len);
        const double given[3] = {0, 0, -1};
        double along = given[0] * forward[0] + given[1] * forward[1] + given[2] * forward[2];
        len = 0;
        for (int i = 0; i < 3; ++i) up[i] = given[i] - along * forward[i], len += up[i] * up[i];
        for (double& v : up) v /= std::sqrt(len);
        right[0] = forward[1] * up[2] - forward[2] * up[1];
        right[1] = forward[2] * up[0] - forward[0] * up[2];
        right[2] = forward[0] * up[1] - forward[1] * up[0];
    }
    // The picture position of a world point.
    P Pixel(const double w[3]) const
    {
        double d[3] = {w[0] - eye[0], w[1] - eye[1], w[2] - eye[2]};
        auto dot = [&d](const double* a) { return d[0] * a[0] + d[1] * a[1] + d[2] * a[2]; };
        double s = width / 2.0 / std::tan(halfAngle) / kDistance;
        return {width / 2.0 + s * dot(right), height / 2.0 - s * dot(up)};
    }
};

// The text stands upright in the x-z plane facing +y: a glyph point (x, y) of line l on the
// front face (behind = 0) or the back face (behind = 1).
void World(int line, P p, int behind, double w[3])
{
    w[0] = p.x;
    w[1] = -behind * kDepth;
    w[2] = p.y + line * kLineGap;
}

struct Picture {
    picture::Picture p;
    // Not the background: the hidden lines are black on white, the shaded text darker than the
    // white background.
    bool Ink(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= int(p.width) || y >= int(p.height)) return false;
        const uint8_t* px = p.pixels.data() + (size_t(y) * p.width + size_t(x)) * p.channels;
        return px[0] < 200 || px[1] < 200 || px[2] < 200;
    }
    bool InkNear(P c, double r) const
    {
        if (r == 0) return Ink(int(std::floor(c.x)), int(std::floor(c.y)));
        for (int y = int(std::floor(c.y - r)); y <= int(std::ceil(c.y + r)); ++y)
            for (int x = int(std::floor(c.x - r)); x <= int(std::ceil(c.x + r)); ++x)
                if (Ink(x, y)) return true;
        return false;
    }
};

class FontSampleTest : public SceneKitTest {
protected:
    void SetUp() override
    {
        SceneKitTest::SetUp();
        UseRealKit();
        Reset3D();
        RegisterImageFiles3D();
        PutLightOffset3D(0, 0, 0);
        PutClipDistances3D(0, 0);
        double widest = 0;
        for (const char* text : kLines) {
            TextLayout3D layout;
            LayoutText3D(text, &layout);
            widest = std::max(widest, layout.pen);
        }
        const double margin = 6;
        view_.width = int((widest + 2 * margin) * kPixelsPerUnit);
        view_.height = int((kLineGap + 8 + 4 + 2 * margin) * kPixelsPerUnit);
        view_.halfAngle = std::atan(view_.width / 2.0 / (kPixelsPerUnit * kDistance));
        const double middle[3] = {widest / 2, 0, (kLineGap - 8 + 4) / 2};
        const double eye[3] = {middle[0], kDistance * std::cos(kTilt),
                               middle[2] - kDistance * std::sin(kTilt)};
        std::copy(middle, middle + 3, view_.target);
        std::copy(eye, eye + 3, view_.eye);
        view_.Frame();
        PutCamera3D(eye[0], eye[1], eye[2], middle[0], middle[1], middle[2], view_.halfAngle);
        folder_ = fs::path(ZR_T3D_ARTIFACTS) / "t3d";
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        Shutdown3D();
        SceneKitTest::TearDown();
    }

    // The two lines as a run's primitives, in a dark blue; a run consumes them.
    seq* Sample()
    {
        seq* primitives = NewSeq(2);
        const float colours[9] = {0, 0, 0, 0.15f, 0.3f, 0.75f, 1, 1, 1};
        for (int line = 0; line < 2; ++line) {
            Obj3D text = Text3D(0, 0, 0, kSize, kDepth, kLines[line], nullptr);
            EXPECT_NE(text, 0u);
            // Glyph y (down) becomes world z (down), the depth goes away from the eye.
            RotatePrim3D(text, 1, 0, 0, kPi / 2);
            TranslatePrim3D(text, 0, 0, line * kLineGap);
            PutPrimPhong3D(text, colours, 0.3, 20);
            AppendSeq(primitives, int32_t(text));
        }
        return primitives;
    }

    // The hidden lines draw every glyph's outline; the shaded picture fills the strokes and
    // leaves the counters and what lies between a glyph's parts open. In both the gaps between
    // words are empty.
    void Check(const Picture& picture, const View& view, bool shaded, const char* style)
    {
        for (int line = 0; line < 2; ++line) {
            const std::string text = kLines[line];
            TextLayout3D layout;
            LayoutText3D(text.c_str(), &layout);
            std::vector<std::vector<P>> outlines;
            for (size_t i = 0; i < text.size(); ++i)
                outlines.push_back(GetGlyphLayout(text[i]).space
                                       ? std::vector<P> {}
                                       : Outline(text[i], layout.cellStart[i]));
            auto pixel = [&](P q) {
                double w[3];
                World(line, q, 0, w);
                return view.Pixel(w);
            };
            for (size_t i = 0; i < text.size(); ++i) {
                if (outlines[i].empty()) continue;
                const std::string what = std::string(style) + ": character " +
                                         std::to_string(unsigned(uint8_t(text[i]))) + " on line " +
                                         std::to_string(line);
                const std::vector<P> ink = shaded ? DeepPoints(outlines[i]) : Along(outlines[i]);
                ASSERT_FALSE(ink.empty()) << what;
                int missing = 0;
                for (P q : ink) missing += !picture.InkNear(pixel(q), shaded ? 0 : 1.5);
                EXPECT_EQ(missing, 0) << what << ", of " << ink.size() << " points";
                if (!shaded) continue;
                std::vector<std::vector<P>> nearby;
                for (size_t k = i > 0 ? i - 1 : 0; k < std::min(text.size(), i + 2); ++k)
                    if (!outlines[k].empty()) nearby.push_back(outlines[k]);
                int filled = 0;
                for (P q : OpenPoints(nearby, outlines[i])) {
                    P c = pixel(q);
                    filled += picture.Ink(int(std::floor(c.x)), int(std::floor(c.y)));
                }
                EXPECT_EQ(filled, 0) << what << ": filled where it should be open";
            }
            // A gap: from the ink before the space to the ink after it, 0.5u clear of both,
            // a unit above the caps to a unit below the descenders, in front and behind.
            for (size_t i = 0; i < text.size(); ++i) {
                if (!outlines[i].empty()) continue;
                double left = -1e9, right = 1e9;
                for (size_t k = 0; k < text.size(); ++k)
                    for (P p : outlines[k])
                        (k < i ? left = std::max(left, p.x) : right = std::min(right, p.x));
                ASSERT_GT(right - left, 1.5) << style << ": the gap after " << text[i - 1];
                int x0 = -1 << 30, x1 = 1 << 30, y0 = -1 << 30, y1 = 1 << 30;
                for (int behind = 0; behind < 2; ++behind) {
                    double a[3], b[3];
                    World(line, {left + 0.5, -9}, behind, a);
                    World(line, {right - 0.5, 4}, behind, b);
                    P pa = view.Pixel(a), pb = view.Pixel(b);
                    x0 = std::max(x0, int(std::ceil(pa.x))),
                    y0 = std::max(y0, int(std::ceil(pa.y)));
                    x1 = std::min(x1, int(std::floor(pb.x))),
                    y1 = std::min(y1, int(std::floor(pb.y)));
                }
                ASSERT_GT(x1 - x0, 3);
                ASSERT_GT(y1 - y0, 50);
                int ink = 0;
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) ink += picture.Ink(x, y);
                EXPECT_EQ(ink, 0) << style << ": the gap after '" << text[i - 1] << "' on line "
                                  << line;
            }
        }
    }

    static Picture Read(const fs::path& file, const View& view)
    {
        Picture picture;
        std::string why;
        EXPECT_TRUE(picture::ReadPictureFile(file.string(), picture.p, &why)) << file << why;
        EXPECT_EQ(picture.p.width, uint32_t(view.width));
        EXPECT_EQ(picture.p.height, uint32_t(view.height));
        return picture;
    }

    View view_ {};
    fs::path folder_;
};

TEST_F(FontSampleTest, TheLinesHoldEveryCharacterOfTheFontOnce)
{
    std::string all;
    for (const char* text : kLines)
        for (const char* p = text; *p; ++p)
            if (*p != ' ') all += *p;
    std::string expected = kStrokeFontCharacters;
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}

TEST_F(FontSampleTest, HiddenLines)
{
    const fs::path file = folder_ / "stroke-font-hidden-lines.bmp";
    fs::remove(file);
    seq* primitives = Sample();
    RenderHiddenLinesMasked3D(primitives, view_.width, view_.height, view_.width, view_.height,
                              file.string().c_str(), nullptr, 0);
    DeleteSeq(primitives);
    ASSERT_TRUE(fs::exists(file));
    Check(Read(file, view_), view_, false, "hidden lines");
    EXPECT_TRUE(Scene().statusReports.empty());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(FontSampleTest, Gouraud)
{
    const fs::path tga = dir() / "gouraud.tga", file = folder_ / "stroke-font-gouraud.bmp";
    fs::remove(file);
    PutBackground3D(NewWhiteBackground3D());
    seq* lights = NewSeq(2);
    AppendSeq(lights, int32_t(GetAmbientLight3D()));
    AppendSeq(lights,
              int32_t(NewDistantLight3D(0.4, -1, 0.6, 1, MakeRgb(255, 255, 255), 256, 0, 0)));
    seq* primitives = Sample();
    RenderGouraud3D(primitives, lights, view_.width, view_.height, tga.string().c_str(), nullptr,
                    0);
    DeleteSeq(primitives);
    DeleteSeq(lights);
    // The kit renders a pixel more each way than the window shows.
    View kit = view_;
    kit.width += 1;
    kit.height += 1;
    Picture picture = Read(tga, kit);
    std::string bmp;
    ASSERT_TRUE(picture::WriteBmp(picture.p, bmp));
    std::ofstream(file, std::ios::binary) << bmp;
    Check(picture, kit, true, "Gouraud");
    EXPECT_TRUE(Scene().statusReports.empty());
    EXPECT_TRUE(Reports().empty());
}

}  // namespace
