// The heads-up display: the rotation display's geometry and angle text, the stretch marker's
// picture, both drawn in the inverting mode so that a second drawing removes the first (read back
// from the drawing window's pixels), and the repaint's hide and restore.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/basic/timer.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/custom/hud/hud.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

// Checks the two overlays by comparing screen copies: a test fills the canvas white, takes a copy
// as the blank reference, calls show, hide, restore or end, and counts the pixels that changed.
// This works because inverting the same pixels twice gives the first picture back, so a leftover
// or a doubled drawing shows up as a difference. The geometry tests need no screen and compare
// computed shapes with formulas at several zooms. The overlays' state is not held in the fixture,
// so the teardown ends both overlays before the drawing goes away.
constexpr double kPi = 3.141592653589793;

// The drawing canvas's pixels, copied through a DIB section.
std::vector<uint32_t> Grab(HWND canvas, int width, int height)
{
    HDC dc = GetDC(canvas);
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so pixel (x, y) is at index y * width + x. At 32
    // bits a row needs no padding, which lets the whole block be copied as width * height values.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    // GDI may still hold the blit in its batch; without the flush the bits read directly below
    // could be stale.
    GdiFlush();
    // The bits belong to the DIB section, so they are copied out before the bitmap is deleted.
    std::vector<uint32_t> pixels(static_cast<uint32_t*>(bits),
                                 static_cast<uint32_t*>(bits) + width * height);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(canvas, dc);
    return pixels;
}

// Counts positions, not how far the colours differ, and stops at the shorter vector. Zero means
// the same picture, since the copies compared here have one size.
int CountDiffering(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) n += a[i] != b[i];
    return n;
}

class HudTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        obj_ = Place(MakeShelfClass(), 0, 0);
    }
    void TearDown() override
    {
        // Runs after a failed assertion too, so an overlay left active by one test does not reach
        // the next.
        EndRotationHud(obj_);
        EndStretchMarker(nullptr);
        CurDrawingTest::TearDown();
    }

    HWND Canvas() const { return reinterpret_cast<HWND>(DrawWidget()); }
    void ShowCanvas()
    {
        ShowWindow(GetParent(Canvas()), SW_SHOWNOACTIVATE);
        // Makes a pending paint happen now. It has to come before the white fill, or that paint
        // could later cover the fill and change the reference picture.
        UpdateWindow(GetParent(Canvas()));
        RECT r {0, 0, kDrawWidth, kDrawHeight};
        HDC dc = GetDC(Canvas());
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ReleaseDC(Canvas(), dc);
    }
    std::vector<uint32_t> Pixels() const { return Grab(Canvas(), kDrawWidth, kDrawHeight); }
    // Takes canvas pixels and answers model coordinates for the zoom in force at the call, so it
    // must be called again after the zoom changes.
    static PointValue At(double sx, double sy)
    {
        return ScreenToModel(GetCurView(), MakePoint(sx, sy));
    }

    Snapper* obj_ = nullptr;
};

// The cases fit the angle pi - rho + delta, brought into one turn and rounded to whole degrees.
// For rho = -20 pi and delta = 0 that is 21 pi, which comes down to pi and gives 180.
TEST_F(HudTest, TheAngleTextIsInWholeDegreesFromZeroTo360)
{
    const double deg = kPi / 180;
    struct Case {
        double rho, delta;
        // The degree sign is the single byte B0, so the expected text is in a one-byte code page,
        // not UTF-8.
        const char* text;
    } cases[] = {
        {kPi, 0, "0\xB0"},
        {0, 0, "180\xB0"},
        {kPi / 2, 0, "90\xB0"},
        {3 * kPi / 2, 0, "270\xB0"},
        {kPi - 359.6 * deg, 0, "360\xB0"},  // rounds up, only a near 2 pi counts as 0
        {kPi + 1e-8, 0, "0\xB0"},           // just below 2 pi after normalising
        {0, 3 * kPi, "0\xB0"},
        {kPi, 0.4 * deg, "0\xB0"},
        {kPi, 45.2 * deg, "45\xB0"},
        {1.0, 2.0, "237\xB0"},  // pi - 1 + 2 = 4.1416 rad
        {-20 * kPi, 0, "180\xB0"},
    };
    for (const Case& c : cases) {
        char text[200];
        FormatRotationHudAngle(c.rho, c.delta, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.rho << " " << c.delta;
    }
}

// The arm reaches the pointer times the factor, never shorter than 1.2 cm of screen; the
// reference line is 10 cm of screen to the right; the text 1.32 cm toward 340 degrees.
TEST_F(HudTest, TheRotationPictureFollowsThePointer)
{
    double ppm = GetDevicePixelsPerMeter();
    View* view = GetCurView();
    for (double zoom : {0.05, 40.0, 50000.0}) {
        SetViewZoom(view, zoom);
        struct Case {
            double dx, dy;  // the pointer from the centre, in pixels
            double factor;
        } cases[] = {{0, 0, 1.2},  {0, 0, 1},    {100, 0, 1.2},
                     {-30, 40, 1}, {3, -4, 1.2}, {0, -300, 1}};
        // Taken after the zoom is set, so the centre stays at pixel (200, 150) in each round. The
        // pointer offsets are divided by the zoom for the same reason: the expected pixel lengths
        // then do not depend on it.
        PointValue centre = At(200, 150);
        for (const Case& c : cases) {
            PointValue p = MakePoint(centre.x + c.dx / zoom, centre.y + c.dy / zoom);
            RotationHudShape s = GetRotationHudShape(view, centre, c.factor, p);
            EXPECT_NEAR(s.centre.x, 200, 1e-6);
            EXPECT_NEAR(s.centre.y, 150, 1e-6);
            EXPECT_NEAR(s.refEnd.x - s.centre.x, 0.1 * ppm, 1e-9);
            EXPECT_EQ(s.refEnd.y, s.centre.y);
            double along = std::hypot(c.dx, c.dy);
            // The minimum applies before the factor. With ppm about 3780 it is 45.4 pixels: the
            // pointer (3, -4) is only 5 pixels away, so the arm is 45.4 * 1.2 = 54.4, while (100,
            // 0) gives 120.
            double arm = std::max(along, 0.012 * ppm) * c.factor;
            double ax = s.armEnd.x - s.centre.x, ay = s.armEnd.y - s.centre.y;
            EXPECT_NEAR(std::hypot(ax, ay), arm, 1e-6 * arm) << zoom << " " << c.dx;
            if (along > 0) {
                // A zero cross product alone would also accept an arm pointing the opposite way;
                // the positive dot product below rules that out.
                EXPECT_NEAR(ax * c.dy - ay * c.dx, 0, 1e-6 * arm * along);  // same direction
                EXPECT_GT(ax * c.dx + ay * c.dy, 0);
            } else {
                EXPECT_NEAR(ay, 0, 1e-9);  // no direction: along the reference line
            }
            EXPECT_NEAR(s.arcRadius, 0.012 * ppm, 1e-9);
            // Screen y grows downward and sin 340 is negative, so the text lies right of the
            // centre and a little above it.
            EXPECT_NEAR(s.textPos.x - s.centre.x, 1.32 * ppm / 100 * std::cos(340 * kPi / 180),
                        1e-9);
            EXPECT_NEAR(s.textPos.y - s.centre.y, 1.32 * ppm / 100 * std::sin(340 * kPi / 180),
                        1e-9);
        }
    }
}

// Drawing the same picture twice leaves one on the screen; hiding leaves none; blocked screen
// updates draw nothing and keep the state.
TEST_F(HudTest, TheRotationPictureTogglesOnTheScreen)
{
    ShowCanvas();
    std::vector<uint32_t> blank = Pixels();
    PointValue centre = At(200, 150);
    BeginRotationHud(centre, 1.2);
    EXPECT_EQ(IsRotationHudActive(), 1);
    // Beginning only makes the display active; nothing is on the screen until the first show.
    EXPECT_EQ(IsRotationHudDrawn(), 0);
    HideRotationHud(obj_);  // not drawn: nothing
    EXPECT_EQ(CountDiffering(Pixels(), blank), 0);

    ShowRotationHud(obj_, At(260, 110));
    std::vector<uint32_t> one = Pixels();
    EXPECT_GT(CountDiffering(one, blank), 50);
    EXPECT_EQ(IsRotationHudDrawn(), 1);
    // The show has to remove the earlier picture before drawing. Inverting once more alone would
    // leave a blank canvas here.
    ShowRotationHud(obj_, At(260, 110));
    EXPECT_EQ(CountDiffering(Pixels(), one), 0);
    RestoreRotationHud(obj_);  // drawn: nothing
    EXPECT_EQ(CountDiffering(Pixels(), one), 0);

    BlockScreenUpdate();
    // The remembered pointer must stay at (260, 110), where the picture still is. Had it moved to
    // (120, 200), the next show would invert the wrong place and leave remains, which the
    // comparison with the blank canvas after the hide would find.
    ShowRotationHud(obj_, At(120, 200));
    UnblockScreenUpdate();
    EXPECT_EQ(CountDiffering(Pixels(), one), 0);
    EXPECT_EQ(IsRotationHudDrawn(), 1);

    ShowRotationHud(obj_, At(150, 250));
    std::vector<uint32_t> moved = Pixels();
    EXPECT_GT(CountDiffering(moved, one), 20);
    HideRotationHud(obj_);
    EXPECT_EQ(CountDiffering(Pixels(), blank), 0);
    // No pointer is passed: the restore draws again at the last one shown, (150, 250).
    RestoreRotationHud(obj_);
    EXPECT_EQ(CountDiffering(Pixels(), moved), 0);

    // Both properties are set by hand so that their removal by the end call can be seen. The
    // picture is drawn at this point, so the end must also erase it.
    PutPointProp(obj_, InitialRotBasePointSym(), 1, 1);
    PutRealProp(obj_, InitialRotDRotSym(), 0.5);
    EndRotationHud(obj_);
    EXPECT_EQ(HasOwnProp(obj_, InitialRotBasePointSym()), 0);
    EXPECT_EQ(HasOwnProp(obj_, InitialRotDRotSym()), 0);
    EXPECT_EQ(CountDiffering(Pixels(), blank), 0);
    EXPECT_EQ(IsRotationHudActive(), 0);
    ShowRotationHud(obj_, At(260, 110));  // not active: nothing
    EXPECT_EQ(CountDiffering(Pixels(), blank), 0);
}

// The marker: two heavy crossed lines, two arrows along the x axis and two turning arrows, in
// model units of a 1.6 cm square of screen, every node without a name of its own.
TEST_F(HudTest, TheStretchMarkerPicture)
{
    double ppm = GetDevicePixelsPerMeter();
    for (double zoom : {0.05, 37.5, 80000.0}) {
        SetViewZoom(GetCurView(), zoom);
        Graph* g = NewStretchMarkerGraph(GetCurView());
        // Dividing by the zoom keeps the marker's screen size constant. With ppm about 3780, q is
        // 42.8 pixels, or 1.14 model units at zoom 37.5.
        double q = 0.008 * std::sqrt(2.0) * ppm / zoom;
        // s is the length of an arrow head, s / r half its width, and t the radius of the turning
        // arrows' arcs.
        double s = q / 4, r = 2.5, t = q / 2.5;
        std::vector<Graph*> nodes;
        for (Graph* n = static_cast<GCollection*>(g)->first; n; n = n->next) nodes.push_back(n);
        // Must stop the test on failure, because the nodes are indexed by position up to 9 below.
        // The order is the two crossed lines, then each arrow's shaft or arc followed by its head.
        ASSERT_EQ(nodes.size(), 10u);
        for (Graph* n : nodes) EXPECT_EQ(n->id, &gd::None);
        struct Line {
            int index;
            double x0, y0, x1, y1;
            int type;
        } lines[] = {{0, -q, -q, q, q, 2},
                     {1, -q, q, q, -q, 2},
                     {2, q / 2, 0, 3 * q / 4, 0, 1},
                     {4, -q / 2, 0, -3 * q / 4, 0, 1}};
        for (const Line& l : lines) {
            auto* v = static_cast<GVector*>(nodes[l.index]);
            ASSERT_EQ(v->kind, kGVector);
            // The tolerance scales with q, which runs from about 855 at zoom 0.05 to about 0.0005
            // at zoom 80000; one fixed value could not suit both.
            EXPECT_NEAR(v->start.x, l.x0, 1e-12 * q);
            EXPECT_NEAR(v->start.y, l.y0, 1e-12 * q);
            EXPECT_NEAR(v->end.x, l.x1, 1e-12 * q);
            EXPECT_NEAR(v->end.y, l.y1, 1e-12 * q);
            EXPECT_EQ(v->lineWeight, 18);
            EXPECT_EQ(v->lineType, l.type);
        }
        // The tips of the turning arrows' heads sit q / 20 inside the outermost point of their
        // arcs: -0.5q - 0.4q + 0.05q = -0.85q, and 0.85q for the mirrored one.
        double by1 = -q / 2 - t + q / 20, by2 = q / 2 + t - q / 20;
        // The first point of each head is its tip. The turning heads are lopsided: the side toward
        // the marker's middle is 1.2 times as wide as the other.
        struct Head {
            int index;
            double x[3], y[3];
        } heads[] = {
            {3, {q, q - s, q - s}, {0, -s / r, s / r}},
            {5, {-q, s - q, s - q}, {0, -s / r, s / r}},
            {7, {-q / 2, s - q / 2, s - q / 2}, {by1, by1 - s / r, by1 + 1.2 * s / r}},
            {9, {-q / 2, s - q / 2, s - q / 2}, {by2, by2 - 1.2 * s / r, by2 + s / r}},
        };
        for (const Head& h : heads) {
            auto* p = static_cast<GPath*>(nodes[h.index]);
            ASSERT_EQ(p->kind, kGPath);
            EXPECT_EQ(p->filled, 1);
            // Only the low 24 bits are compared; the top byte may hold anything.
            EXPECT_EQ(p->lineType & 0xffffffu, 1u);
            EXPECT_EQ(p->fillColor, GetIndexColor(1));
            // Through the three points, closed back at the first.
            ASSERT_EQ(p->count, 4);
            for (int i = 0; i < 4; i++) {
                EXPECT_NEAR(p->elems[i].end.x, h.x[i % 3], 1e-12 * q) << h.index;
                EXPECT_NEAR(p->elems[i].end.y, h.y[i % 3], 1e-12 * q) << h.index;
            }
        }
        auto* a1 = static_cast<GArc*>(nodes[6]);
        auto* a2 = static_cast<GArc*>(nodes[8]);
        ASSERT_EQ(a1->kind, kGArc);
        ASSERT_EQ(a2->kind, kGArc);
        EXPECT_NEAR(a1->centre.x, -t, 1e-12 * q);
        EXPECT_NEAR(a1->centre.y, -q / 2, 1e-12 * q);
        EXPECT_NEAR(a1->radius, t, 1e-12 * q);
        // The two arcs mirror each other across the x axis, so the start of one at 295 degrees
        // matches the end of the other at 360 - 295 = 65.
        EXPECT_NEAR(a1->start, 295 * kPi / 180, 1e-12);
        EXPECT_NEAR(a2->centre.y, q / 2, 1e-12 * q);
        EXPECT_NEAR(a2->end, 65 * kPi / 180, 1e-12);
        DeleteGraph(g);
    }
}

// The marker on the screen toggles like the rotation picture; its end repaints the owner's box
// grown by 0.4 on every side.
TEST_F(HudTest, TheStretchMarkerTogglesAndItsEndRepaintsTheOwner)
{
    ShowCanvas();
    Snap* snap = GetObjSnaps(obj_);
    ASSERT_NE(snap, nullptr);
    std::vector<uint32_t> blank = Pixels();
    ShowStretchMarker(snap);  // not active: nothing
    EXPECT_EQ(CountDiffering(Pixels(), blank), 0);
    // Makes the marker active at this place without drawing it; the show that follows does that.
    SetStretchMarker(snap, At(220, 160));
    ShowStretchMarker(snap);
    std::vector<uint32_t> one = Pixels();
    EXPECT_GT(CountDiffering(one, blank), 30);
    ShowStretchMarker(snap);
    EXPECT_EQ(CountDiffering(Pixels(), one), 0);
    HideStretchMarker(snap);
    EXPECT_EQ(CountDiffering(Pixels(), blank), 0);
    EXPECT_EQ(IsStretchMarkerDrawn(), 0);
    RestoreStretchMarker(snap);
    EXPECT_EQ(CountDiffering(Pixels(), one), 0);

    // Empties the queue so that the rectangles found later come from ending the marker.
    ClearRedraw();
    RectValue box = GrowRect(GetObjBoundBox(obj_), 0.4);
    // Clipped to the visible part of the model, since an area outside the view need not be queued.
    IntersectRect(&box, GetViewModelRect(GetCurView()));
    EndStretchMarker(snap);
    // The end erases the marker at once; the repaint is only queued, so it cannot be what cleaned
    // these pixels.
    EXPECT_EQ(CountDiffering(Pixels(), blank), 0);
    EXPECT_EQ(IsStretchMarkerActive(), 0);
    bool queued = false;
    // One queued rectangle must cover the whole box, with a small slack for rounding. A larger one
    // also passes, but two that cover it only together do not.
    for (const RectValue& q : GetQueuedRedraws(GetCurView()))
        queued |= q.x <= box.x + 1e-6 && q.y <= box.y + 1e-6 &&
                  q.x + q.width >= box.x + box.width - 1e-5 &&
                  q.y + q.height >= box.y + box.height - 1e-5;
    EXPECT_TRUE(queued);
    ClearRedraw();
}

// The repaint hides what is drawn and asked for, answers what was drawn, and restores just that.
TEST_F(HudTest, ARepaintHidesAndRestoresWhatWasDrawn)
{
    ShowCanvas();
    Snap* snap = GetObjSnaps(obj_);
    CanvasWindow* w = GetCurWindow();
    std::vector<uint32_t> blank = Pixels();
    struct Case {
        bool rotation, marker;  // drawn before the repaint
        int32_t askRotation, askMarker;
    } cases[] = {{true, true, 1, 1},   {true, false, 1, 1}, {false, true, 1, 1},
                 {false, false, 1, 1}, {true, true, 0, 1},  {true, true, 1, 0}};
    for (const Case& c : cases) {
        BeginRotationHud(At(200, 150), 1.2);
        if (c.rotation) ShowRotationHud(obj_, At(260, 110));
        SetStretchMarker(snap, At(100, 60));
        if (c.marker) ShowStretchMarker(snap);
        std::vector<uint32_t> before = Pixels();
        int32_t rot = c.askRotation, marker = c.askMarker;
        // Both values go in as what to hide and come back as what was drawn. In the case {true,
        // true, 0, 1} the rotation goes in as 0 and returns 1 though it stayed on the screen.
        HideHudsForPaint(w, &rot, &marker);
        EXPECT_EQ(rot, c.rotation ? 1 : 0);
        EXPECT_EQ(marker, c.marker ? 1 : 0);
        EXPECT_EQ(IsRotationHudDrawn(), c.rotation && !c.askRotation ? 1 : 0);
        EXPECT_EQ(IsStretchMarkerDrawn(), c.marker && !c.askMarker ? 1 : 0);
        // An overlay that was never hidden must be left alone here, since inverting it again would
        // erase it.
        RestoreHudsAfterPaint(w, rot, marker);
        EXPECT_EQ(IsRotationHudDrawn(), c.rotation ? 1 : 0);
        EXPECT_EQ(IsStretchMarkerDrawn(), c.marker ? 1 : 0);
        EXPECT_EQ(CountDiffering(Pixels(), before), 0);
        HideRotationHud(obj_);
        HideStretchMarker(snap);
        // Two overlapping inverted pictures can be removed in either order, and the canvas must be
        // blank again before the next case.
        EXPECT_EQ(CountDiffering(Pixels(), blank), 0);
        EndRotationHud(obj_);
    }
}

}  // namespace
