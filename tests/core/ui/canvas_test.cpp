// Window classes and canvas windows: registration by name, slots taken from the basic class, the
// target under the mouse, the roles an object leaves or hands on, output redirection, emptying a
// window, the 3D preview's marking and the drag outline taken off around a repaint.
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/timer.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/layer.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

int gRefreshes = 0;
int gMarked = 0;
int32_t gAutoInsert = 0;
int32_t gInvalid = 0;

intptr_t CountRefresh(CanvasWindow*)
{
    gRefreshes++;
    return 5;
}

}  // namespace

class CanvasTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        gRefreshes = gMarked = 0;
        gAutoInsert = gInvalid = 0;
        klass_ = MakeShelfClass("Box");
    }
    CanvasWindow* Win() { return GetCurWindow(); }
    SnapperClass* klass_ = nullptr;
};

TEST_F(CanvasTest, ADuplicateClassIsReportedAndReplaced)
{
    WindowClass* first = FindWindowClass("BasicWindowClass");
    ASSERT_NE(first, nullptr);
    WindowClass* second = NewWindowClass("BasicWindowClass", 0);
    EXPECT_EQ(FindWindowClass("BasicWindowClass"), second);
    EXPECT_TRUE(Reported("PutWindowClass: Window class BasicWindowClass already defined"));
    EXPECT_EQ(Reports().size(), 1u);
    EXPECT_EQ(FindWindowClass("NoSuchClass"), nullptr);
}

TEST_F(CanvasTest, ADerivedClassTakesEveryEmptySlotFromTheBasicClass)
{
    WindowClass* basic = FindWindowClass("BasicWindowClass");
    for (int32_t slot = 0; slot <= 28; slot++) SetWindowSlot(basic, slot, CountRefresh);
    WindowClass* derived = NewWindowClass("DialogPicture", 0);
    auto own = +[](CanvasWindow*, PointValue) { return intptr_t {2}; };
    SetWindowSlot(derived, kWinOnMove, own);
    InheritWindowSlots(derived, basic);
    for (int32_t slot = 0; slot < kWindowClassSlots; slot++) {
        WindowMethod expected = slot == kWinOnMove ? reinterpret_cast<WindowMethod>(own)
                                : slot <= 28       ? reinterpret_cast<WindowMethod>(CountRefresh)
                                                   : nullptr;
        EXPECT_EQ(GetWindowSlot(derived, slot), expected) << slot;
    }
}

TEST_F(CanvasTest, RefreshAnswersTheRedrawSlotWhileUpdatesAreOn)
{
    EXPECT_EQ(RefreshWindow(Win()), 0);  // no slot yet
    SetWindowSlot(Win()->klass, kWinOnRedraw, CountRefresh);
    EXPECT_EQ(RefreshWindow(Win()), 5);
    BlockScreenUpdate();
    EXPECT_EQ(RefreshWindow(Win()), 0);
    UnblockScreenUpdate();
    EXPECT_EQ(gRefreshes, 1);
}

// A view without a spatial grid is drawn at once: a redraw of an area reaches its window's class
// instead of a redraw list.
TEST_F(CanvasTest, AnUnbufferedViewHandsItsRedrawsToItsWindowsClass)
{
    HWND picture = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 60, 40, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    WindowClass* klass = NewWindowClass("UnbufferedPicture", 0);
    InheritWindowSlots(klass, FindWindowClass("BasicWindowClass"));
    SetWindowSlot(klass, kWinDrawRect, CountRefresh);
    CanvasWindow* w = NewCanvasWindow(klass, GetCurDrawing(), PixWindow(nullptr, W(picture)));
    w->view = NewView(w);
    PutCanvasWindow(w);
    RedrawViewRect(w->view, RectValue {0, 0, 1, 1}, 0);
    QueueRedrawUnclipped(w->view, RectValue {0, 0, 2, 2}, 1);
    EXPECT_EQ(gRefreshes, 2);
    // The drawing's own view keeps a list: its redraws wait for the flush.
    RedrawViewRect(GetCurView(), RectValue {0, 0, 1, 1}, 0);
    EXPECT_EQ(gRefreshes, 2);
    DeleteCanvasWindow(w);
    DestroyWindow(picture);
}

// While the user moves or sizes the window around the canvas, its view knows it (and keeps the
// queued boxes apart).
TEST_F(CanvasTest, AViewKnowsWhenItsWindowIsMovedOrSized)
{
    ZrInitWidgetTree();
    ZrWidget top = ZrGetParentWidget(DrawWidget());
    ZrPutWidgetKind(top, ZR_WK_WINDOW);
    ASSERT_NE(ViewHooks().isMovingOrSizing, nullptr);
    EXPECT_EQ(ViewHooks().isMovingOrSizing(Win()), 0);
    ZrBeginSizeMove(top);
    EXPECT_EQ(ViewHooks().isMovingOrSizing(Win()), 1);
    ZrEndSizeMove(top);
    EXPECT_EQ(ViewHooks().isMovingOrSizing(Win()), 0);
    ZrExitWidgetTree();
}

// Graph texts measure on the drawing window's screen: at its resolution, on its own pixel window
// while output goes elsewhere, and at twips for fitted texts while output is redirected.
TEST_F(CanvasTest, TextMeasuresTakeTheDrawingWindowsScreen)
{
    EXPECT_DOUBLE_EQ(GetGraphTextScreenPixelsPerMeter(),
                     PixWindowLogPixelsX(Win()->pixWin) / 0.0254);
    MemCanvas printer(50, 40);
    EXPECT_DOUBLE_EQ(FontPointsToDevice(Win()->pixWin, 10),
                     10.0 * PixWindowLogPixelsY(Win()->pixWin) / 72);
    PushOutputPixWin(0, printer.px);
    EXPECT_DOUBLE_EQ(FontPointsToDevice(printer.px, 10), 200);
    ASSERT_NE(GetGraphTextScreenHooks().pushToCurWindow, nullptr);
    GetGraphTextScreenHooks().pushToCurWindow();
    EXPECT_EQ(GetOutputDepth(), 2);
    EXPECT_EQ(GetWindowPixWin(Win()), Win()->pixWin);
    GetGraphTextScreenHooks().popOutput();
    EXPECT_EQ(GetWindowPixWin(Win()), printer.px);
    // A measure leaves the redirection as it found it.
    RectValue r = MeasureTextByScreen(PointValue {0, 0}, 0.2, 0, 0, "Kitchen", 1, nullptr, nullptr);
    EXPECT_GT(r.width, 0);
    EXPECT_EQ(GetOutputDepth(), 1);
    PopOutputPixWinMode();
    EXPECT_EQ(GetOutputDepth(), 0);
}

TEST_F(CanvasTest, ClearingAnEmptyWindowDoesNotRefreshIt)
{
    SetWindowSlot(Win()->klass, kWinOnRedraw, CountRefresh);
    ClearWindow(Win());
    EXPECT_EQ(gRefreshes, 0);
    Snapper* obj = Place(klass_, 1, 1);
    SetSelectObj(obj, nullptr);
    SetTargetObj(Win(), obj);
    ClearWindow(Win());
    EXPECT_EQ(gRefreshes, 1);
    EXPECT_EQ(IsAlive(obj), 0);
    EXPECT_EQ(GetViewObjects(Win()), nullptr);
    EXPECT_EQ(GetTargetKind(Win()), kTargetNone);
    EXPECT_EQ(Win()->selectObj, nullptr);
    EXPECT_EQ(IsClearingWindow(), 0);
}

TEST_F(CanvasTest, DeadTargetsAreDroppedOnRead)
{
    Snapper* obj = Place(klass_, 1, 1);
    SetTargetObj(Win(), obj);
    EXPECT_EQ(GetTargetObj(Win()), obj);
    EXPECT_EQ(GetTargetSnap(Win()), nullptr);
    PutInDeadpool(obj, 0);
    FlushDeadpool();
    EXPECT_EQ(GetTargetObj(Win()), nullptr);
    EXPECT_EQ(GetTargetKind(Win()), kTargetNone);

    Snapper* other = Place(klass_, 3, 1);
    SetTargetSnap(Win(), other->snap->next);
    EXPECT_EQ(GetTargetSnap(Win()), other->snap->next);
    PutInDeadpool(other, 0);
    FlushDeadpool();  // the snaps go with their owner
    EXPECT_EQ(GetTargetSnap(Win()), nullptr);
    EXPECT_EQ(GetTargetKind(Win()), kTargetNone);
}

// An object put in the pool is no longer selected, also before the pool is flushed: reading the
// selection then reports nothing.
TEST_F(CanvasTest, APooledObjectIsNoLongerSelected)
{
    Snapper* obj = Place(klass_, 1, 1);
    SetSelectObj(obj, obj->snap);
    PutCursorObj(Win(), obj);
    PutInDeadpool(obj, 1);
    EXPECT_EQ(Win()->selectObj, nullptr);
    EXPECT_EQ(Win()->selectSnap, nullptr);
    EXPECT_EQ(Win()->cursorObj, nullptr);
    EXPECT_EQ(GetSelectSnap(), nullptr);
    FlushDeadpool();
}

TEST_F(CanvasTest, AForgottenObjectLeavesEveryRole)
{
    struct Case {
        int32_t kind;  // target kind to set
        bool select, cursor;
        bool reported;
    };
    for (const Case& c : {Case {kTargetObj, true, false, false},
                          Case {kTargetSnap, false, true, false}, Case {7, true, true, true}}) {
        Reports().clear();
        Snapper* obj = Place(klass_, 1, 1);
        if (c.kind == kTargetObj) SetTargetObj(Win(), obj);
        if (c.kind == kTargetSnap) SetTargetSnap(Win(), obj->snap);
        if (c.kind == 7) {
            Win()->targetKind = 7;
            Win()->target = obj;
        }
        if (c.select) SetSelectObj(obj, nullptr);
        if (c.cursor) PutCursorObj(Win(), obj);
        ForgetObjInWindow(Win(), obj);
        if (c.kind != 7) {
            EXPECT_EQ(GetTargetKind(Win()), kTargetNone) << c.kind;
        }
        EXPECT_EQ(Win()->selectObj, nullptr) << c.kind;
        EXPECT_EQ(Win()->cursorObj, nullptr) << c.kind;
        EXPECT_EQ(Reported("logically impossible"), c.reported) << c.kind;
        // A dropped cursor object stays in the drawing.
        EXPECT_EQ(IsInDeadpool(obj), 0) << c.kind;
        ClearTarget(Win());
    }
}

TEST_F(CanvasTest, AReplacementTakesTheRolesOfTheOld)
{
    Snapper* old = Place(klass_, 1, 1);
    Snapper* fresh = Place(klass_, 1, 1);
    SetTargetSnap(Win(), old->snap);
    SetSelectObj(old, old->snap);
    PutCursorObj(Win(), old);
    ReplaceObjInWindow(old, fresh);
    EXPECT_EQ(GetTargetKind(Win()), kTargetObj);
    EXPECT_EQ(GetTargetObj(Win()), fresh);
    EXPECT_EQ(GetSelectObj(), fresh);
    EXPECT_EQ(GetSelectSnap(), nullptr);
    EXPECT_EQ(GetCursorObj(Win()), fresh);
    DropCursorObj(Win());
}

TEST_F(CanvasTest, RedirectedOutputServesEveryWindowUntilPopped)
{
    MemCanvas printer(50, 40);
    PixWindowRec* own = Win()->pixWin;
    View* view = GetCurView();
    PointValue origin = GetViewOrigin(view);
    double zoom = GetViewZoom(view);
    ZrTextMeasurePixWindowFn measure = ZrGetTextMeasurePixWindowFn();
    ASSERT_NE(measure, nullptr) << "text is measured nowhere";
    EXPECT_EQ(measure(), own);
    PushOutputPixWin(1, printer.px);
    EXPECT_EQ(GetOutputDepth(), 1);
    EXPECT_EQ(measure(), printer.px);
    EXPECT_EQ(GetWindowPixWin(Win()), printer.px);
    EXPECT_EQ(GetWindowPixWin(GetCurToolboxWindow()), printer.px);
    EXPECT_EQ(GetWindowWidth(Win()), PixWindowWidth(printer.px));
    EXPECT_EQ(printer.px->drawMode, 1);
    SetViewZoom(view, 500);
    SetViewOrigin(view, 7, 8);
    PopOutputPixWinMode();
    EXPECT_EQ(GetOutputDepth(), 0);
    EXPECT_EQ(GetWindowPixWin(Win()), own);
    EXPECT_EQ(GetViewZoom(view), zoom);
    EXPECT_EQ(GetViewOrigin(view).x, origin.x);
    EXPECT_EQ(view->depth, 0);
    PopOutputPixWinMode();  // nothing pushed: nothing happens
    EXPECT_EQ(GetOutputDepth(), 0);
}

TEST_F(CanvasTest, ThePreviewIsMarkedOnlyWithACameraOrDuringAnInsertion)
{
    PreviewHooks preview {};
    preview.invalidate = [] { gMarked++; };
    preview.isInvalid = [] { return gInvalid; };
    SetPreviewHooks(&preview);
    ObjectModelHooks model {};
    model.isAutoInsert = [] { return gAutoInsert; };
    SetObjectModelHooks(model);
    Snapper* obj = Place(klass_, 1, 1);
    Invalidate3DObj(obj);
    Invalidate3DView();
    EXPECT_EQ(gMarked, 0);
    gAutoInsert = 1;
    Invalidate3DObj(obj);
    EXPECT_EQ(gMarked, 1);
    gAutoInsert = 0;
    Snapper* camera = Place(klass_, 0, 0);
    PutActiveCamera(camera);
    Invalidate3DObj(obj);
    Invalidate3DView();
    EXPECT_EQ(gMarked, 3);
    gInvalid = 1;  // already marked
    Invalidate3DObj(obj);
    EXPECT_EQ(gMarked, 3);
    SetClearingWindow(1);
    Invalidate3DView();
    SetClearingWindow(0);
    EXPECT_EQ(gMarked, 3);
}

TEST_F(CanvasTest, DeletingTheRecordReleasesItsWindows)
{
    Snapper* obj = Place(klass_, 1, 1);
    Snapper* loose = Make(klass_, 2, 2);
    PutCursorObj(Win(), loose);
    ZrWidget widget = DrawWidget();
    DeleteCurDrawing();
    EXPECT_EQ(GetCurDrawing(), nullptr);
    EXPECT_EQ(FindCanvasWindow(widget), nullptr);
    EXPECT_EQ(IsAlive(obj), 0);
    FlushDeadpool();
    EXPECT_EQ(IsAlive(loose), 0);
}

// A repaint of the window while its selected object is dragged takes the drag outline off first
// and puts it back after; a flush of queued areas inside that repaint leaves it off until the
// outermost repaint ends. The outline of an object that is no role of the window stays.
TEST_F(CanvasTest, ARepaintDuringADragTakesTheOutlineOffUntilTheOutermostEnds)
{
    Snapper* box = Place(klass_, 1, 1);
    View* view = GetCurView();
    SetWindowSelectObj(Win(), box, nullptr);
    BeginAnimation(box, MakePoint(0, 0), box->rot);
    ShowDragShapes();
    ASSERT_EQ(AreDragShapesDrawn(), 1);

    HideDragFeedback(view);
    EXPECT_EQ(AreDragShapesDrawn(), 0);
    RedrawViewRect(view, MakeRect(0, 0, 3, 3), 1);
    FlushRedraw(view);
    EXPECT_EQ(AreDragShapesDrawn(), 0) << "put back inside the repaint";
    ShowDragFeedback(view);
    EXPECT_EQ(AreDragShapesDrawn(), 1);
    EXPECT_EQ(IsDragShapeShown(), 1);

    // A flush of its own takes it off and puts it back.
    RedrawViewRect(view, MakeRect(0, 0, 3, 3), 1);
    FlushRedraw(view);
    EXPECT_EQ(AreDragShapesDrawn(), 1);

    ClearSelectObj(Win());
    HideDragFeedback(view);
    EXPECT_EQ(AreDragShapesDrawn(), 1);
    ShowDragFeedback(view);
    EndAnimation(box);
}
