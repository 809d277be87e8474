// Views: the mapping between model and pixels at tiny and huge zooms, refused zooms, scales and
// origins, the stack of view points, insertion and removal of objects, zoom to a rectangle with
// the toolbox's share, and picking without a grid.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/gtext.h"
#include "tests/support/view_fixture.h"

namespace {

// Fixture for the view tests: messages go to a log in the test's own directory, and the screen is
// fixed at 3780 pixels per metre, so that scale = 3780 / zoom and zoom 75.6 stands for 1:50.
class ViewModule : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ZrSetConsoleLogDir(dirText().c_str());
        // A log left by an earlier run would let Console() find warnings that this test did not
        // cause.
        std::filesystem::remove(dir() / "c.log");
        GraphTextScreenHooks screen {};
        screen.pixelsPerMeter = [] { return 3780.0; };
        SetGraphTextScreenHooks(&screen);
    }
    void TearDown() override
    {
        // Both settings are global, so they are taken back before the base fixture goes, in the
        // reverse order of SetUp.
        SetGraphTextScreenHooks(nullptr);
        ZrSetConsoleLogDir(nullptr);
        ViewTest::TearDown();
    }
    // Reads the whole log anew on every call, so a test can look for a message right after the
    // step that should write it. If there is no log yet the result is an empty string.
    std::string Console() const
    {
        std::ifstream in(dir() / "c.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ViewModule, MappingAtTinyAndHugeZooms)
{
    View* view = MakeBareView();
    // First case by hand: 10 / 0.02 + 1000 = 1500 and 20 / 0.02 - 500 = 500. The last zoom lies
    // just below 1e8, which the limits test shows to be refused.
    struct Case {
        double zoom, ox, oy, sx, sy;
        double mx, my;  // sp / zoom + origin, worked out by hand
    } cases[] = {
        {0.02, 1000, -500, 10, 20, 1500, 500},
        {1, 0, 0, 640, 480, 640, 480},
        {75.6, -2.5, 4, 378, 756, 2.5, 14},
        {5e7, 3.25, -1.5, 100, 50, 3.250002, -1.499999},
        {99999999, 1e6, -1e6, 99999999, 0, 1e6 + 1, -1e6},
    };
    for (const Case& c : cases) {
        SetViewZoom(view, c.zoom);
        SetViewOrigin(view, c.ox, c.oy);
        ASSERT_EQ(GetViewZoom(view), c.zoom);
        PointValue m = ScreenToModel(view, MakePoint(c.sx, c.sy));
        // Rounding grows with the size of the coordinates, so the tolerance does too; the + 1
        // keeps it above zero for points near the origin.
        double tol = 1e-12 * (std::fabs(c.mx) + std::fabs(c.my) + 1);
        EXPECT_NEAR(m.x, c.mx, tol) << c.zoom;
        EXPECT_NEAR(m.y, c.my, tol) << c.zoom;
        // The way back multiplies any rounding error in m by the zoom, so the tolerance here is
        // relative to the pixel value and far wider than the one above.
        PointValue back = ModelToScreen(view, m);
        EXPECT_NEAR(back.x, c.sx, 1e-6 * (c.sx + 1)) << c.zoom;
        EXPECT_NEAR(back.y, c.sy, 1e-6 * (c.sy + 1)) << c.zoom;
        EXPECT_DOUBLE_EQ(ModelToScreenDist(view, 3), 3 * c.zoom);
        EXPECT_DOUBLE_EQ(ScreenToModelDist(view, 3), 3 / c.zoom);
        // The device box has a margin of 2 pixels on every side: the left edge moves by -2 and
        // both sizes grow by 4. At zoom 0.02 a 2 by 1 box becomes 4.04 by 4.02 pixels, so it
        // cannot shrink to nothing.
        RectValue box = ModelToDeviceBox(view, MakeRect(c.mx, c.my, 2, 1));
        EXPECT_NEAR(box.x, c.sx - 2, 1e-6 * (c.sx + 2));
        EXPECT_NEAR(box.width, static_cast<float>(2 * c.zoom + 4), 1e-6 * (2 * c.zoom + 4));
        EXPECT_NEAR(box.height, static_cast<float>(c.zoom + 4), 1e-6 * (c.zoom + 4));
    }
}

TEST_F(ViewModule, ModelRectAndHalfExtentFollowTheWindow)
{
    // 400 by 300 pixels at zoom 50 are 8 by 6 model units. The half extent is a size, not a
    // position: the origin plays no part in it.
    View* view = MakeView(400, 300, 50, false);
    SetViewOrigin(view, -1, 2);
    RectValue r = GetViewModelRect(view);
    EXPECT_DOUBLE_EQ(r.x, -1);
    EXPECT_DOUBLE_EQ(r.y, 2);
    EXPECT_FLOAT_EQ(r.width, 8);
    EXPECT_FLOAT_EQ(r.height, 6);
    PointValue half = GetViewHalfExtent(view);
    EXPECT_DOUBLE_EQ(half.x, 4);
    EXPECT_DOUBLE_EQ(half.y, 3);
}

// A refused zoom, scale or origin leaves the old value in place; it is not clamped to the nearest
// limit. That is why 0.02 is expected again after each refusal.
TEST_F(ViewModule, ZoomLimitsAndScales)
{
    View* view = MakeBareView();
    SetViewZoom(view, 0.02);
    EXPECT_EQ(GetViewZoom(view), 0.02);
    SetViewZoom(view, 0.019);
    EXPECT_EQ(GetViewZoom(view), 0.02);
    EXPECT_NE(Console().find("warning: tried to zoom to 0.019\n"), std::string::npos);
    SetViewZoom(view, 1e8);
    EXPECT_EQ(GetViewZoom(view), 0.02);
    // The expected text is built with a stream, so that 3780 / 1e8 is written in the stream's own
    // number format, as 3.78e-05.
    std::ostringstream scale;
    scale << "error: tried to zoom to scale " << 3780 / 1e8 << ", did nothing.\n";
    EXPECT_NE(Console().find(scale.str()), std::string::npos) << Console();
    // Going past the limits is logged to the console only, while a negative zoom, tried next, goes
    // to the error reports.
    EXPECT_TRUE(Reports().empty());
    SetViewZoom(view, -1);
    EXPECT_TRUE(Reported("negative zoom (-1)"));
    // NaN compares false with any bound, so a check of the form "too small or too large" would let
    // it through. It has to be caught on its own.
    SetViewZoom(view, std::nan(""));
    EXPECT_EQ(GetViewZoom(view), 0.02);

    ZoomViewScale(view, 0.0005);
    EXPECT_EQ(GetViewZoom(view), 0.02);
    EXPECT_NE(Console().find("warning: tried to zoom with scale 0.0005\n"), std::string::npos);
    ZoomViewScale(view, 50);
    EXPECT_NEAR(GetViewZoom(view), 75.6, 1e-12);
    EXPECT_NEAR(GetViewScale(view), 50, 1e-12);
    // Output redirected to a printer or metafile counts 1440 units per inch.
    PushOutputPixWin(nullptr);
    // 1440 / 0.0254 is about 56693 units per metre; divided by zoom 75.6 that gives a scale of
    // about 749.9, although the zoom itself has not changed.
    EXPECT_NEAR(GetViewScale(view), 1440 / 0.0254 / 75.6, 1e-9);
    PopOutputPixWin();

    SetViewOrigin(view, 1, 2);
    // One bad coordinate refuses the whole point: y stays 2 and does not become 5.
    SetViewOrigin(view, std::nan(""), 5);
    EXPECT_EQ(GetViewOrigin(view).x, 1);
    EXPECT_EQ(GetViewOrigin(view).y, 2);
    EXPECT_NE(Console().find("warning: tried to pan to (nan 5)\n"), std::string::npos);
}

TEST_F(ViewModule, PanAndScaleRefreshOnlyWhenAsked)
{
    View* view = MakeView(100, 100, 10, false);
    PanView(view, MakePoint(3, 4), 0);
    EXPECT_EQ(WindowOf(view)->refreshes, 0);
    // The offset is in model units, not pixels: (3, 4) + (1, -1) = (4, 3), whatever the zoom of
    // 10. The last argument decides whether the window is refreshed.
    PanViewBy(view, MakePoint(1, -1), 1);
    EXPECT_EQ(WindowOf(view)->refreshes, 1);
    EXPECT_EQ(GetViewOrigin(view).x, 4);
    EXPECT_EQ(GetViewOrigin(view).y, 3);
    SetViewScale(view, 20, 1);
    EXPECT_EQ(WindowOf(view)->refreshes, 2);
    EXPECT_NEAR(GetViewZoom(view), 3780.0 / 20, 1e-12);
}

TEST_F(ViewModule, ViewPointStackHoldsEightAndRefusesMore)
{
    View* view = MakeView(100, 100, 1, false);
    // Nine distinct view points are pushed. The ninth, with origin (8, -8) and zoom 9, finds the
    // stack full and is not stored, but it stays the current view.
    for (int i = 0; i < 9; i++) {
        SetViewOrigin(view, i, -i);
        SetViewZoom(view, i + 1);
        PushViewPoint(view);
    }
    EXPECT_EQ(view->depth, 8);
    EXPECT_TRUE(Reported("PushViewPoint: view stack bounds error"));
    // The pop matching the refused push changes nothing.
    PopViewPoint(view, 1);
    EXPECT_EQ(view->depth, 8);
    EXPECT_EQ(GetViewOrigin(view).x, 8);
    EXPECT_EQ(WindowOf(view)->refreshes, 0);
    // Saved points come back in reverse order, origin and zoom together, with one refresh for each
    // pop that changes the view: eight in all.
    for (int i = 7; i >= 0; i--) {
        PopViewPoint(view, 1);
        EXPECT_EQ(GetViewOrigin(view).x, i);
        EXPECT_EQ(GetViewOrigin(view).y, -i);
        EXPECT_EQ(GetViewZoom(view), i + 1);
    }
    int refreshes = WindowOf(view)->refreshes;
    EXPECT_EQ(refreshes, 8);
    // No saved point has origin 42, so the value shows that a pop on an empty stack neither moves
    // the view nor refreshes the window.
    SetViewOrigin(view, 42, 42);
    PopViewPoint(view, 1);
    EXPECT_EQ(view->depth, 0);
    EXPECT_EQ(GetViewOrigin(view).x, 42);
    EXPECT_EQ(WindowOf(view)->refreshes, refreshes);
}

TEST_F(ViewModule, AFullViewPointStackIsLoggedInUserMode)
{
    SetDeveloperMode(0, 0);
    View* view = MakeView(100, 100, 1, false);
    // Eight of the ten pushes are stored and two refused. The first two pops below use up the
    // refused ones, and the other eight empty the stack.
    for (int i = 0; i < 10; i++) PushViewPoint(view);
    EXPECT_EQ(view->depth, 8);
    EXPECT_FALSE(Reported("PushViewPoint"));
    for (int i = 0; i < 10; i++) PopViewPoint(view, 0);
    EXPECT_EQ(view->depth, 0);
    // A refused push still being counted would swallow this pop and leave the origin at 0, so this
    // pair checks that the count is back to zero.
    SetViewOrigin(view, 3, 4);
    PushViewPoint(view);
    SetViewOrigin(view, 0, 0);
    PopViewPoint(view, 0);
    EXPECT_EQ(GetViewOrigin(view).x, 3);
    // The mode belongs to no view, so it has to be set back for the tests that follow.
    SetDeveloperMode(1, 0);
}

TEST_F(ViewModule, InsertionNormalisesTheAngleAndLinksBothWays)
{
    View* view = MakeBareView();
    SnapperClass* klass = MakeClass("Box");
    // Angles are stored in the range from 0 up to 2 pi: -pi/2 becomes 3 pi/2, a full turn becomes
    // 0 and 7 becomes about 0.717. The results are compared exactly, so the first entry spells out
    // the arithmetic, with its detour over 8 pi.
    struct Case {
        double rot, stored;
    } cases[] = {{-kPi / 2, std::fmod(-kPi / 2 + 8 * kPi, 2 * kPi)},
                 {2 * kPi, 0},
                 {7, 7 - 2 * kPi},
                 {1.25, 1.25}};
    std::vector<Snapper*> objs;
    for (const Case& c : cases) {
        Snapper* obj = Make(klass);
        // The box gets a real width first, so the -1 found afterwards must come from the
        // insertion.
        obj->boundBox = MakeRect(0, 0, 1, 1);
        ViewLink* link = InsertInView(view, obj, MakePoint(2, 3), c.rot);
        EXPECT_EQ(GetObjViewLink(obj), link);
        EXPECT_EQ(GetObjView(obj), view);
        EXPECT_EQ(obj->boundBox.width, -1.0f);
        EXPECT_EQ(obj->p.x, 2);
        EXPECT_EQ(obj->p.y, 3);
        EXPECT_EQ(GetObjRot(obj), c.stored) << c.rot;
        objs.push_back(obj);
    }
    EXPECT_NEAR(GetObjRot(objs[0]), 3 * kPi / 2, 4e-15);
    // Newest first.
    EXPECT_EQ(view->objects->next->link->obj, objs.back());
    EXPECT_EQ(CountViewObjects(view), 4);
    EXPECT_TRUE(Reports().empty());

    // The second insertion is reported but still adds a link, giving five links for four objects.
    // It therefore takes two removals to get the object out, which leaves three.
    InsertInView(view, objs[0], MakePoint(0, 0), 0);
    EXPECT_TRUE(Reported("obj already inserted in view"));
    EXPECT_EQ(CountViewObjects(view), 5);
    RemoveFromView(objs[0], 0);
    RemoveFromView(objs[0], 0);
    EXPECT_EQ(IsInView(objs[0]), 0);
    EXPECT_EQ(CountViewObjects(view), 3);

    // The earlier report is dropped, so that the checks below see just what a removal from no view
    // at all brings up.
    Reports().clear();
    RemoveFromView(objs[0], 0);
    EXPECT_TRUE(Reported("nil arg"));
    EXPECT_TRUE(Reported("logically impossible"));
}

// An object made anew for another takes its place in the drawing order; with the old one gone
// the order is the one before. Apart views, objects out of a view and an object's own place
// change nothing.
TEST_F(ViewModule, ANewObjectTakesTheDrawingPlaceOfTheOldOne)
{
    View* view = MakeBareView();
    View* other = MakeBareView();
    SnapperClass* klass = MakeClass("Box");
    std::vector<Snapper*> objs;
    for (int i = 0; i < 4; i++) {
        objs.push_back(Make(klass));
        InsertInView(view, objs.back(), MakePoint(i, 0), 0);
    }
    std::vector<Snapper*> before = ViewOrder(view);  // newest first
    // Objects are listed newest first, so index 0 is the last in the list, 2 lies in the middle
    // and 3 is the newest of the four.
    struct Case {
        int old;  // the index of the object replaced
    } cases[] = {{0}, {2}, {3}};
    for (const Case& c : cases) {
        Snapper* fresh = Make(klass);
        InsertInView(view, fresh, MakePoint(9, 9), 0);
        Snapper* old = objs[c.old];
        // The place must be taken while the old object is still in the view; after its removal
        // there is no place left to take.
        TakeViewPlaceOf(fresh, old);
        RemoveFromView(old, 0);
        std::vector<Snapper*> expected = ViewOrder(view);
        // With the new object's pointer swapped back for the old one, the list must equal the
        // order before the exchange. Afterwards both records are brought up to date, so the next
        // round starts from the new contents.
        std::replace(expected.begin(), expected.end(), fresh, old);
        EXPECT_EQ(expected, before) << c.old;
        objs[c.old] = fresh;
        std::replace(before.begin(), before.end(), old, fresh);
    }
    const std::vector<Snapper*> now = ViewOrder(view);
    Snapper* apart = Make(klass);
    InsertInView(other, apart, MakePoint(0, 0), 0);
    Snapper* loose = Make(klass);
    // Four calls that must do nothing: the objects are in different views, the new one is in no
    // view, the old one is in no view, and both are the same object.
    TakeViewPlaceOf(apart, objs[1]);
    TakeViewPlaceOf(loose, objs[1]);
    TakeViewPlaceOf(objs[1], loose);
    TakeViewPlaceOf(objs[1], objs[1]);
    EXPECT_EQ(ViewOrder(view), now);
    EXPECT_EQ(ViewOrder(other), std::vector<Snapper*> {apart});
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ViewModule, RemovalForgetsInTheWindowUnmarksAndLeavesTheGrid)
{
    View* view = MakeView(200, 200, 20);
    SnapperClass* klass = MakeClass("Square", nullptr);
    PutClassGraphs(klass, NewGRect(0, 0, 1, 1, nullptr), nullptr);
    Snapper* obj = Show(view, klass, 2, 2);
    EXPECT_EQ(IsInGrid(obj), 1);
    MarkSnapper(obj, 0);
    EXPECT_EQ(IsMarked(obj), 1);
    // Showing and marking may have queued redraws of their own; the queue is emptied so that the
    // count at the end covers the erasing alone.
    ClearRedraw();
    RemoveFromViewErase(obj);
    EXPECT_EQ(IsInView(obj), 0);
    EXPECT_EQ(IsInGrid(obj), 0);
    EXPECT_EQ(view->marks->next, nullptr);
    EXPECT_EQ(CountGridCells(view->grid), 0);
    ASSERT_EQ(WindowOf(view)->forgotten.size(), 1u);
    EXPECT_EQ(WindowOf(view)->forgotten[0], obj);
    // The erased area is queued.
    EXPECT_EQ(CountQueuedRedraws(), 1);
}

TEST_F(ViewModule, ZoomToRectCentresAndShiftsByTheToolbox)
{
    // The hooks below are lambdas without captures, which can reach these two variables only
    // because they are static.
    static View* drawing = nullptr;
    static int printing = 0;
    View* view = MakeView(400, 200, 1, false);
    drawing = view;
    ViewWindowHooks hooks = ViewHooks();
    hooks.drawingView = [] { return drawing; };
    hooks.isPrinting = [] { return static_cast<int32_t>(printing); };
    hooks.toolboxRightEdge = [] { return 151.2; };
    SetViewWindowHooks(&hooks);
    RectValue rect = MakeRect(10, 20, 4, 2);  // centre (12, 21)
    for (int p : {0, 1}) {
        printing = p;
        // The zoom follows from the scale of 50, not from the rectangle, which gives just its
        // centre. On screen x is 11 - 200 / 75.6 - 0.5, about 7.854. When printing, the toolbox is
        // left out and the centre stays at 12.
        ZoomViewToRect(view, rect, 50, MakePoint(0.5, -0.5), 1);
        double zoom = 3780.0 / 50;
        EXPECT_NEAR(GetViewZoom(view), zoom, 1e-12);
        // The toolbox covers 151.2 pixels: 2 m at 1:50, of which half moves the centre.
        double cx = p ? 12 : 11;
        EXPECT_NEAR(GetViewOrigin(view).x, cx - 200 / zoom - 0.5, 1e-12) << p;
        EXPECT_NEAR(GetViewOrigin(view).y, 21 - 100 / zoom + 0.5, 1e-12) << p;
    }
    EXPECT_EQ(WindowOf(view)->refreshes, 2);
    drawing = nullptr;
}

TEST_F(ViewModule, BoxesOfViewContentsSkipEmptyBoxes)
{
    View* view = MakeView(100, 100, 10, false);
    SetViewOrigin(view, 7, 8);
    // A view without objects gives a box of no size at the view's origin.
    RectValue none = GetViewObjectsBox(view->window);
    EXPECT_EQ(none.x, 7);
    EXPECT_EQ(none.y, 8);
    EXPECT_EQ(none.width, 0);
    SnapperClass* klass = MakeClass("Boxed");
    PutClassGraphs(klass, NewGRect(0, 0, 2, 1, nullptr), nullptr);
    // This class has no graphs. Its object stands far off at (-50, -50), where it would pull the
    // common box along if it were counted.
    SnapperClass* empty = MakeClass("Empty");
    Show(view, klass, 1, 1);
    Show(view, empty, -50, -50);
    Show(view, klass, 4, -2);
    // The two boxes run from (1, 1) to (3, 2) and from (4, -2) to (6, -1), so together they run
    // from (1, -2) to (6, 2).
    RectValue all = GetViewObjectsBox(view->window);
    EXPECT_DOUBLE_EQ(all.x, 1);
    EXPECT_DOUBLE_EQ(all.y, -2);
    EXPECT_FLOAT_EQ(all.width, 5);
    EXPECT_FLOAT_EQ(all.height, 4);
}

TEST_F(ViewModule, PickWithoutGridPrefersMarkedSnapsThenNewestShapes)
{
    View* view = MakeView(200, 200, 20, false);
    SnapperClass* klass = MakeClass("Pad");
    PutClassGraphs(klass, nullptr, NewGRect(0, 0, 2, 2, nullptr));
    PutClassSnaps(klass, NewSnapXY(kPkg, GetSnapPattern(), nullptr, 1.5, 1.5, 0, &zt::any, &zn::up),
                  0.5, nullptr);
    Snapper* older = Show(view, klass, 0, 0);
    Snapper* newer = Show(view, klass, 1, 1);
    Snapper* obj;
    Snap* snap;
    // Pixel (30, 30) at zoom 20 is the model point (1.5, 1.5), which lies in both squares. The
    // newer one wins, and the older one's snap at that very point is not returned because its
    // object is unmarked.
    PickInWindow(view->window, MakePoint(1.5 * 20, 1.5 * 20), &obj, &snap);
    EXPECT_EQ(obj, newer);
    EXPECT_EQ(snap, nullptr);
    PickAtModelPoint(view, MakePoint(0.5, 0.5), &obj, &snap);
    EXPECT_EQ(obj, older);
    PickAtModelPoint(view, MakePoint(5, 5), &obj, &snap);
    EXPECT_EQ(obj, nullptr);

    // A marked object's snap marker under the point wins over the newer shape.
    static Graph* marker = nullptr;
    // The marker is a square of side 0.4 around the snap. It is static because the slot function
    // below cannot capture it.
    marker = NewGRect(-0.2, -0.2, 0.4, 0.4, nullptr);
    SnapClassSlots(older->snap->snapClass)[15] =
        reinterpret_cast<SnapMethod>(+[](Snap*, int32_t) { return marker; });
    MarkLink(GetObjViewLink(older));
    PickAtModelPoint(view, MakePoint(1.5, 1.5), &obj, &snap);
    EXPECT_EQ(obj, older);
    EXPECT_EQ(snap, older->snap);
    DeleteGraph(marker);
}

}  // namespace
