// Inserting from the toolbox with the events in the order the platform sends them: the press on
// an entry, the pointer leaving the toolbox and entering the drawing, moves and clicks. Each
// click drops an object where it was, the entry goes on with a fresh one, and Escape ends.
#include <cmath>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/window/basic.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/pref.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/select/symbols.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

class ToolboxInsertTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitClassLayer();
        box_ = MakeClass("Box", GetObjCursorClass());
        PutClassGraphs(box_, NewGRect(0, 0, 0.6, 0.4, nullptr), NewGRect(0, 0, 0.6, 0.4, nullptr));
        SnapperClass* entryClass =
            NewSnapperClass(kPkg, "_BoxSelect", GetSingleSelectClass(), nullptr, nullptr);
        Graph* square = NewGRect(-0.4, -0.4, 0.8, 0.8, nullptr);
        PutClassGraphs(entryClass, square, CopyGraph(square));
        entry_ = Make(entryClass, 1, 3, 0, 0);
        InsertAndShow(GetCurToolboxView(), entry_, MakePoint(1, 3), 0);
        PutStrProp(entry_, &zsp::selectPkg, kPkg);
        PutStrProp(entry_, &zsp::selectClassName, "Box");
        PutProp(entry_, &zsp::selectLayer, 4);
        PutStrProp(entry_, &zsp::selectInfo, "Place a box");
        PutProp(entry_, &zsp::selectActive, 1);
    }
    void TearDown() override
    {
        EndAnyAnimation();
        EndRotateMode();
        ResetDrawingWindowState();
        ResetSelectState();
        CurDrawingTest::TearDown();
        FreePrefs();
    }

    static void Send(ZrWidget window, int32_t kind, PointValue sp, int32_t key = 0)
    {
        ZrEvent e = {};
        e.window = window;
        e.kind = static_cast<ZrEventKind>(kind);
        e.x = sp.x;
        e.y = sp.y;
        e.key = key;
        e.flags = key ? ZR_EVF_KEYDOWN : 0;
        DispatchInputEvent(&e);
    }
    void Toolbox(int32_t kind, PointValue sp) { Send(ToolboxWidget(), kind, sp); }
    void Drawing(int32_t kind, PointValue sp) { Send(DrawWidget(), kind, sp); }
    static PointValue OnDrawing(double x, double y)
    {
        return ModelToScreen(GetCurView(), MakePoint(x, y));
    }
    static Snapper* Cursor() { return GetCursorObj(GetCurWindow()); }

    // The boxes the drawing holds that are dropped, oldest first.
    std::vector<Snapper*> Dropped() const
    {
        std::vector<Snapper*> found;
        for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next) {
            Snapper* obj = e->link->obj;
            if (ObjClass(obj) == box_ && IsDropped(obj)) found.insert(found.begin(), obj);
        }
        return found;
    }

    SnapperClass* box_ = nullptr;
    Snapper* entry_ = nullptr;
};

TEST_F(ToolboxInsertTest, PressOnAnEntryThenClicksInTheDrawingDropBoxesUntilEscape)
{
    const PointValue onEntry = ModelToScreen(GetCurToolboxView(), MakePoint(1, 3));
    Toolbox(ZR_EV_ENTER, onEntry);
    Toolbox(ZR_EV_MOVE, onEntry);
    Toolbox(ZR_EV_DOWN, onEntry);
    Toolbox(ZR_EV_UP, onEntry);
    Snapper* first = Cursor();
    ASSERT_NE(first, nullptr) << "the press made no object to insert";
    EXPECT_EQ(ObjClass(first), box_);
    EXPECT_EQ(GetObjLayer(first), 4);

    // Leaving the toolbox for the drawing keeps the object in hand.
    Toolbox(ZR_EV_EXIT, MakePoint(119, onEntry.y));
    ASSERT_EQ(Cursor(), first) << "the object in hand was let go when the pointer left the toolbox";
    Drawing(ZR_EV_ENTER, MakePoint(0, onEntry.y));
    ASSERT_EQ(Cursor(), first);
    EXPECT_TRUE(IsInViewOf(GetCurView(), first));

    const PointValue drops[] = {{2, 3}, {5, 1}};
    for (size_t i = 0; i < 2; i++) {
        PointValue at = OnDrawing(drops[i].x, drops[i].y);
        Drawing(ZR_EV_MOVE, OnDrawing(drops[i].x - 0.5, drops[i].y - 0.5));
        Drawing(ZR_EV_MOVE, at);
        Snapper* inHand = Cursor();
        ASSERT_NE(inHand, nullptr) << i;
        EXPECT_FALSE(IsDropped(inHand)) << i;
        Drawing(ZR_EV_DOWN, at);
        Drawing(ZR_EV_UP, at);
        std::vector<Snapper*> placed = Dropped();
        ASSERT_EQ(placed.size(), i + 1) << i;
        EXPECT_EQ(placed[i], inHand) << i;
        const double tolerance = ScreenToModelDist(GetCurView(), 1);
        EXPECT_NEAR(placed[i]->p.x, drops[i].x, tolerance) << i;
        EXPECT_NEAR(placed[i]->p.y, drops[i].y, tolerance) << i;
        // The entry goes on: a fresh box follows the pointer.
        Snapper* next = Cursor();
        ASSERT_NE(next, nullptr) << i;
        EXPECT_NE(next, inHand) << i;
        EXPECT_EQ(ObjClass(next), box_) << i;
        EXPECT_TRUE(IsInViewOf(GetCurView(), next)) << i;
    }

    // Escape ends the insertion: nothing in hand, the entry let go, a click places nothing.
    Send(DrawWidget(), ZR_EV_KEY, OnDrawing(6, 2), 27);
    EXPECT_EQ(Cursor(), nullptr);
    EXPECT_EQ(GetWindowSelectObj(GetCurToolboxWindow()), nullptr);
    Drawing(ZR_EV_DOWN, OnDrawing(7, 2));
    Drawing(ZR_EV_UP, OnDrawing(7, 2));
    EXPECT_EQ(Dropped().size(), 2u);
    EXPECT_EQ(Cursor(), nullptr);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

}  // namespace
