// The one-bit line picture: its lines pass the very pixels GDI's LineTo passes with a one-pixel
// pen in every direction and at every tie, it is put on the picture below in one colour through
// the clip, and it leaves out what falls outside it.
#include "kernel/arch/win32/sysdep/draw/linemask.h"

#include <cstdlib>

#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

class LineMask : public DrawTest { };

struct Seg {
    int x0, y0, x1, y1;
};

// Every slope from a centre to the squares' rings (each tie among them), and short lines in all
// directions from a fixed random sequence, as a model's facet edges are at plan scale.
std::vector<Seg> Segments()
{
    std::vector<Seg> s;
    for (int r : {1, 2, 7, 12})
        for (int i = -r; i <= r; ++i)
            for (Seg e : {Seg {0, 0, i, -r}, Seg {0, 0, i, r}, Seg {0, 0, -r, i}, Seg {0, 0, r, i}})
                s.push_back({60 + e.x0, 50 + e.y0, 60 + e.x1, 50 + e.y1});
    std::srand(68);
    for (int i = 0; i < 600; ++i) {
        int x = 5 + std::rand() % 110, y = 5 + std::rand() % 90;
        s.push_back({x, y, x + std::rand() % 21 - 10, y + std::rand() % 21 - 10});
    }
    return s;
}

void Background(MemCanvas& c)
{
    GdiFlush();
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            c.bits[y * c.width + x] = uint32_t(0x102030 + x * 0x010203 + y * 0x030100);
}

int Differ(const MemCanvas& a, const MemCanvas& b)
{
    const std::vector<uint32_t> p = a.Snapshot(), q = b.Snapshot();
    int n = 0;
    for (size_t i = 0; i < p.size(); ++i) n += (p[i] & 0xFFFFFF) != (q[i] & 0xFFFFFF);
    return n;
}

// The lines drawn with GDI, one call each, in the colour.
void DrawWithGdi(MemCanvas& c, const std::vector<Seg>& segs, rgb colour)
{
    ScrnSetPx2(c.px, 1, 18, colour);
    for (const Seg& s : segs) ScrnVectorInt(c.px, s.x0, s.y0, s.x1, s.y1);
}

TEST_F(LineMask, LinesPassTheSamePixelsAsGdi)
{
    const std::vector<Seg> segs = Segments();
    MemCanvas gdi(120, 100), mask(120, 100);
    Background(gdi);
    Background(mask);
    DrawWithGdi(gdi, segs, MakeRgb(200, 10, 90));
    ZrLineMask* m = ZrNewLineMask(0, 0, 120, 100);
    ASSERT_NE(m, nullptr);
    for (const Seg& s : segs) EXPECT_EQ(ZrLineMaskLine(m, s.x0, s.y0, s.x1, s.y1), 1);
    ZrDrawLineMask(mask.px, m, RGB(200, 10, 90));
    ZrFreeLineMask(m);
    EXPECT_EQ(Differ(gdi, mask), 0);
    int inked = 0;
    for (uint32_t p : mask.Snapshot()) inked += (p & 0xFFFFFF) == 0xC80A5A;
    EXPECT_GT(inked, 2000);  // the lines are there, and the background between them
    EXPECT_LT(inked, 120 * 100 / 2);
}

// A picture of a part of the window holds only what falls in it; the window's clip region holds.
TEST_F(LineMask, APartLeavesOutWhatFallsOutsideAndTheClipHolds)
{
    const std::vector<Seg> segs = Segments();
    const RECT part {30, 20, 30 + 47, 20 + 41}, clip {40, 0, 120, 50};
    MemCanvas gdi(120, 100), mask(120, 100);
    for (MemCanvas* c : {&gdi, &mask}) {
        Background(*c);
        HRGN r =
            CreateRectRgn(std::max(part.left, clip.left), std::max(part.top, clip.top),
                          std::min(part.right, clip.right), std::min(part.bottom, clip.bottom));
        SelectClipRgn(c->dc, r);
        DeleteObject(r);
    }
    DrawWithGdi(gdi, segs, MakeRgb(0, 0, 255));
    ZrLineMask* m =
        ZrNewLineMask(part.left, part.top, part.right - part.left, part.bottom - part.top);
    ASSERT_NE(m, nullptr);
    for (const Seg& s : segs) ZrLineMaskLine(m, s.x0, s.y0, s.x1, s.y1);
    // Only the clip region limits the blit here: the picture's own edge is the part's.
    HRGN r = CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom);
    SelectClipRgn(mask.dc, r);
    DeleteObject(r);
    ZrDrawLineMask(mask.px, m, RGB(0, 0, 255));
    ZrFreeLineMask(m);
    EXPECT_EQ(Differ(gdi, mask), 0);
    // Beyond the clip nothing changed.
    MemCanvas plain(120, 100);
    Background(plain);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x)
            if (x < clip.left || y >= clip.bottom) {
                ASSERT_EQ(mask.At(x, y), plain.At(x, y)) << x << "," << y;
            }
}

TEST_F(LineMask, AnEmptyLineDrawsNothingAndAVeryLongOneIsLeftToGdi)
{
    ZrLineMask* m = ZrNewLineMask(0, 0, 16, 16);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(ZrLineMaskLine(m, 5, 5, 5, 5), 1);
    EXPECT_EQ(ZrLineMaskLine(m, -20000, 3, 20000, 3), 0);
    EXPECT_EQ(ZrLineMaskLine(m, 40, 40, 60, 45), 1);  // wholly outside
    MemCanvas c(16, 16);
    ZrDrawLineMask(c.px, m, RGB(0, 0, 0));
    RECT ink;
    EXPECT_FALSE(c.InkBox(&ink));
    EXPECT_GT(ZrLineMaskBytes(m), 0);
    ZrFreeLineMask(m);
    EXPECT_EQ(ZrNewLineMask(0, 0, 0, 5), nullptr);
}

}  // namespace
