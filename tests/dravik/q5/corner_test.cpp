// The plan corners of the series: their snaps and attaches as class templates and on a placed
// corner, against the places worked out from the legs (0.383 deep, gables 0.021, corner sizes
// 0.0425 and 0.22506, side offsets 0.1915 in the templates and 0.1945 on a new corner); the plan
// forms on and off a wall; the heights two joined ends take, the corner keeping its own height
// table; and the switch handles that turn a wall-hung leg.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b2d.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/corner25d.h"
#include "dravik/q5/class/snapper/shelf25d.h"
#include "dravik/q5/class/snapper/shelf2d.h"
#include "dravik/q5/common.h"
#include "dravik/q5/corner.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/window/drawing.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/ref.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "tests/harness/harness.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/product_classes.h"
#include "tests/sysdep/draw/draw_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

constexpr double D = 0.383, G = 0.021;

struct CornerPlace {
    std::string name;
    double x, y;
};

std::string Short(EnumSym name)
{
    std::string full = FindEnumName(name);
    const size_t open = full.find('(');
    return open == std::string::npos ? full : full.substr(open + 1, full.size() - open - 2);
}

class Q5CornerTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        // The pointer's mode as the program starts: a handle's release goes back to the mode
        // from before its stretch, whatever an earlier test left.
        ResetCursorMode();
        SetUpProductClasses("DravikTestSeries");
        PutPkg("DravikQ5", NewPkg(NewPkgClass("DravikQ5", GetPkgClass("DravikMain"))));
        PutLazyPkgParent("DravikQ5", "DravikMain");
        const std::string db = (dir() / "tables.db").string();
        std::ofstream(db, std::ios::binary)
            << "/DravikQ5\n\n((TABLE ShelfLookupTable)\n (SCHEMA ((STR key)\n (STR cchoice)\n"
               " (STR heightTable)\n (STR widthTable)))\n (SIZE "
            << (WallHeights() ? 2 : 1) << ")\n (TUPLES\n"
            << "  (\"Chrome38\" \"\" \"Heights\" \"Widths\")"
            << (WallHeights() ? "\n  (\"Wand\" \"\" \"WandHeights\" \"Widths\")" : "") << "))\n\n"
            << "((TABLE Heights)\n (SCHEMA ((STR key)\n (STR code)\n (INT height)))\n (SIZE 3)\n"
               " (TUPLES\n  (\"01\" \"H90\" 900)\n  (\"02\" \"H117\" 1172)\n  (\"03\" \"H120\" "
               "1200)))\n"
            << (WallHeights()
                    ? "\n((TABLE WandHeights)\n (SCHEMA ((STR key)\n (STR code)\n (INT height)))\n"
                      " (SIZE 2)\n (TUPLES\n  (\"01\" \"W124\" 1240)\n  (\"02\" \"W200\" 2000)))\n"
                    : "");
        OpenDataBase(db.c_str());
        InitDravikQ5ShelfClass();
        InitQ5ShelfClass();
        PutLazyClassInit("DravikQ5", "Q5Corner1", &InitQ5Corner1Class);
        PutLazyClassInit("DravikQ5", "Q5Corner2", &InitQ5Corner2Class);
        PutLazyClassInit("DravikQ5", "DravikQ5Shelf25DClass", &InitDravikQ5Shelf25DClass);
        PutLazyClassInit("DravikQ5", "Q5Shelf_25D", &InitQ5Shelf25DClass);
        PutLazyClassInit("DravikQ5", "Q5ShelfCorner1_25D", &InitQ5ShelfCorner1_25DClass);
        PutLazyClassInit("DravikQ5", "Q5ShelfCorner2_25D", &InitQ5ShelfCorner2_25DClass);
        corner1_ = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Corner1"));
        corner2_ = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Corner2"));
        shelf_ = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf"));
        Reports().clear();
    }
    void TearDown() override
    {
        // The queued layer updates name objects of this test only.
        DravikFlushRefLayer2Queue();
        SetQ5Shelf25DHooks({});
        EndAnyAnimation();
        ResetCursorMode();
        ResetDrawingWindowState();
        ResetSelectState();
        FreeSnapperHooks();
        FreeRefTabs();
        FreeAllDbs();
        FreeDbBinding();
        CurDrawingTest::TearDown();
        FreeRsTables();
        DeleteItemClasses();
        FreePrefs();
    }

    // The catalogue's wall heights, for the tests that need them (the others' wall ends keep
    // whatever height they are given).
    virtual bool WallHeights() const { return false; }

    Snapper* Corner(SnapperClass* klass, double dist = 0.1945)
    {
        Snapper* c = Make(klass, 2, 2);
        DravikQ5PutStdColor(c, &DravikProp::FrameColor, "Chrome");
        PutRealProp(c, &DravikProp::SnapDistL, dist);
        PutRealProp(c, &DravikProp::SnapDistR, dist);
        ReshapeObj(c);
        return c;
    }
    static std::vector<CornerPlace> Snaps(const Snap* s)
    {
        std::vector<CornerPlace> out;
        for (; s; s = s->next) out.push_back({Short(GetSnapName(s)), s->p.x, s->p.y});
        return out;
    }
    static std::vector<CornerPlace> Attaches(const Attach* a)
    {
        std::vector<CornerPlace> out;
        for (; a; a = a->next) {
            const PointValue p = GetAttachPointPos(a);
            out.push_back({Short(GetAttachName(a)), p.x, p.y});
        }
        return out;
    }
    static void Check(const std::vector<CornerPlace>& got, const std::vector<CornerPlace>& want,
                      const std::string& what)
    {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].name, want[i].name) << what << " " << i;
            EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << what << " " << want[i].name;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << what << " " << want[i].name;
        }
    }
    // The snaps and attaches of a corner of size c with side offset dist, both legs up.
    static std::vector<CornerPlace> SnapsOf(double c, double dist)
    {
        const double yL = dist - D / 2, yJ = -(D / 2 + c), xR = c + dist, xR2 = c + D - dist;
        return {{"left", -G / 2, yL},
                {"right", xR, yJ - G / 2},
                {"left2", -G / 2, -yL},
                {"right2", xR2, yJ - G / 2},
                {"top", 0, 0},
                {"DeskLeft", 0, 0},
                {"DeskRight", 0, 0},
                {"SwitchLeft", c / 2, -D / 2},
                {"SwitchRight", c, -D / 2 - c / 2}};
    }
    static std::vector<CornerPlace> AttachesOf(double c, double dist, bool second)
    {
        const double yL = dist - D / 2, yJ = -(D / 2 + c), y = yJ - G / 2, xR = c + dist,
                     xR2 = c + D - dist;
        std::vector<CornerPlace> out = {{"left", -G / 2, yL},   {"right", xR, y},
                                        {"left2", -G / 2, -yL}, {"right2", xR2, y},
                                        {"TopLeft", -G / 2, 0}, {"TopRight", c + D / 2, y}};
        if (!second) {
            out.push_back({"WSupportLD", -G / 2, D / 2});
            out.push_back({"WSupportRD", c + D, y});
        }
        for (const CornerPlace& p : std::vector<CornerPlace> {{"DrawUpLeft", -G / 2, -D / 2},
                                                              {"DrawDownLeft", -G / 2, D / 2},
                                                              {"DrawUpRight", c, y},
                                                              {"DrawDownRight", c + D, y},
                                                              {"none", 0.1915, 0},
                                                              {"downLeft", 0, 0},
                                                              {"downRight", 0, 0}})
            out.push_back(p);
        if (second) {
            out.push_back({"WSupportLU", 0, -D / 2});
            out.push_back({"WSupportLD", 0, D / 2});
        }
        out.push_back({"WSupportLU", xR2 - D / 2, y});
        out.push_back({"WSupportRU", xR2 + D / 2, y});
        if (second) {
            out[out.size() - 2].name = "WSupportRU";
            out[out.size() - 1].name = "WSupportRD";
        }
        return out;
    }

    SnapperClass* corner1_ = nullptr;
    SnapperClass* corner2_ = nullptr;
    SnapperClass* shelf_ = nullptr;
};

TEST_F(Q5CornerTest, SnapsAndAttachesOfBothKinds)
{
    struct Case {
        const char* name;
        bool second;
        double c;
    } const cases[] = {{"Q5Corner1", false, 0.0425}, {"Q5Corner2", true, 0.22506}};
    for (const Case& k : cases) {
        SnapperClass* klass = k.second ? corner2_ : corner1_;
        ASSERT_NE(klass, nullptr) << k.name;
        Check(Snaps(klass->snaps), SnapsOf(k.c, 0.1915), std::string(k.name) + " template snaps");
        Check(Attaches(klass->attaches), AttachesOf(k.c, 0.1915, k.second),
              std::string(k.name) + " template attaches");
        // A new corner reads 0.1945 until the base class resets the offsets; reshaped in place.
        Snapper* corner = Corner(klass);
        Check(Snaps(GetObjSnaps(corner)), SnapsOf(k.c, 0.1945), std::string(k.name) + " snaps");
        Check(Attaches(GetObjAttaches(corner)), AttachesOf(k.c, 0.1945, k.second),
              std::string(k.name) + " attaches");
        // Markers on left and right only on the first corner; always on left2 and right2.
        const int32_t markers[] = {!k.second, !k.second, 1, 1};
        const Snap* s = GetObjSnaps(corner);
        for (int i = 0; i < 4; ++i, s = s->next)
            EXPECT_EQ((s->flags & kSnapShowSymbol) ? 1 : 0, markers[i]) << k.name << " " << i;
        // Not on a wall: both switches idle; on a wall with its own gable each end's is live.
        for (int32_t wall : {0, 1}) {
            PutProp(corner, &DravikProp::LeftIsWand, wall);
            PutProp(corner, &DravikProp::RightIsWand, wall);
            ReshapeObj(corner);
            for (EnumSym name : {&DravikZname::SwitchLeft, &DravikZname::SwitchRight})
                EXPECT_EQ(IsSnapShown(FindSnap(corner, name)) ? 1 : 0, wall)
                    << k.name << " " << wall;
            EXPECT_EQ(IsSnapShown(FindSnap(corner, &zn::top)), 0);
        }
    }
    // The examples of the first corner with the template offsets.
    const std::vector<CornerPlace> t = Attaches(corner1_->attaches);
    EXPECT_NEAR(t[1].x, 0.234, 1e-12);
    EXPECT_NEAR(t[1].y, -0.2445, 1e-12);
    EXPECT_NEAR(t[15].x, 0.0425, 1e-12) << t[15].name;
    EXPECT_NEAR(t[16].x, 0.4255, 1e-12) << t[16].name;
    EXPECT_NEAR(Attaches(corner2_->attaches)[1].x, 0.41656, 1e-12);
    EXPECT_NEAR(Attaches(corner2_->attaches)[9].x, 0.60806, 1e-12);
}

TEST_F(Q5CornerTest, AWallLegSwitchesItsUpSideByThePointersSide)
{
    Snapper* corner = Corner(corner1_, 0.1915);
    PutProp(corner, &DravikProp::LeftIsWand, 1);
    PutProp(corner, &DravikProp::RightIsWand, 1);
    ReshapeObj(corner);
    Snap* left = FindSnap(corner, &DravikZname::SwitchLeft);
    Snap* right = FindSnap(corner, &DravikZname::SwitchRight);
    ASSERT_TRUE(left && right);
    const double c = 0.0425, yLeft = GetSnapPos(corner, &zn::left).y,
                 xRight = GetSnapPos(corner, &zn::right).x;
    PutCursorMode(kCursorModeStretch);
    auto call = [](Snap* s, int32_t slot, PointValue p) {
        reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(s->snapClass)[slot])(s, p);
    };
    call(left, kSnapBeginStretch, TransformObjPos(corner, MakePoint(c / 2, -D / 2)));
    struct Case {
        bool leftHandle;
        double x, y;
        int32_t up;
        double handleX, handleY, handleAngle;
    } const cases[] = {
        {true, c / 2, yLeft + 2e-10, 0, c / 2, D / 2, kPi / 2},
        {true, c / 2, yLeft, 1, c / 2, -D / 2, 3 * kPi / 2},
        {true, c / 2, yLeft + 5e-11, 1, c / 2, -D / 2, 3 * kPi / 2},
        {true, c / 2, yLeft + 0.1, 0, c / 2, D / 2, kPi / 2},
        {true, c / 2, yLeft - 0.1, 1, c / 2, -D / 2, 3 * kPi / 2},
    };
    for (const Case& k : cases) {
        call(left, kSnapStretch, TransformObjPos(corner, MakePoint(k.x, k.y)));
        EXPECT_EQ(GetPropOrNil(corner, &DravikProp::CornerLeftIsUp) ? 1 : 0, k.up) << k.y - yLeft;
        EXPECT_NEAR(left->p.x, k.handleX, 1e-12);
        EXPECT_NEAR(left->p.y, k.handleY, 1e-12) << "the handle moves to the up side";
        EXPECT_NEAR(left->rot, k.handleAngle, 1e-12);
    }
    call(left, kSnapDragRelease, TransformObjPos(corner, MakePoint(c / 2, yLeft - 0.1)));
    call(right, kSnapBeginStretch, TransformObjPos(corner, MakePoint(c, -D / 2 - c / 2)));
    const struct {
        double x;
        int32_t up;
        double handleX, handleAngle;
    } rights[] = {{xRight + 2e-10, 0, c + D, 0}, {xRight, 1, c, kPi}, {xRight - 0.2, 1, c, kPi}};
    for (const auto& k : rights) {
        call(right, kSnapStretch, TransformObjPos(corner, MakePoint(k.x, -0.3)));
        EXPECT_EQ(GetPropOrNil(corner, &DravikProp::CornerRightIsUp) ? 1 : 0, k.up) << k.x - xRight;
        EXPECT_NEAR(right->p.x, k.handleX, 1e-12);
        EXPECT_NEAR(right->rot, k.handleAngle, 1e-12);
    }
    call(right, kSnapDragRelease, TransformObjPos(corner, MakePoint(xRight - 0.2, -0.3)));
}

TEST_F(Q5CornerTest, TheWallFormInPlanAndTheFilledFormBehind)
{
    struct Case {
        int32_t leftWall;
        bool filled;
    } const cases[] = {{0, true}, {1, false}};
    for (const Case& k : cases) {
        Snapper* corner = Corner(corner1_);
        PutProp(corner, &DravikProp::LeftIsWand, k.leftWall);
        ReshapeObj(corner);
        const auto* plan = static_cast<const GCollection*>(GetObjGraph(corner));
        const auto* plate = static_cast<const GCollection*>(plan->first);
        const auto* outline = static_cast<const GPath*>(plate->first);
        EXPECT_EQ(outline->filled ? true : false, k.filled) << k.leftWall;
        const auto* second = static_cast<const GCollection*>(corner->graph2);
        const auto* behind =
            static_cast<const GPath*>(static_cast<const GCollection*>(second->first)->first);
        EXPECT_TRUE(behind->filled) << "the second graph keeps the filled form";
        // The label and the wheel symbol follow the uprights while the corner is not dragged.
        int kids = 0;
        bool text = false;
        for (const Graph* n = plan->first; n; n = n->next, ++kids)
            if (n->id == &gd::Text) text = true;
        EXPECT_TRUE(text);
        EXPECT_EQ(kids, 4);
    }
}

TEST_F(Q5CornerTest, JoiningTakesTheHigherHeightAndKeepsTheCornersOwnTable)
{
    struct Case {
        const char* name;
        EnumSym cornerSnap, shelfAttach, cornerHeight, shelfHeight;
        double cornerBefore, shelfBefore, after;
        bool equalised;
    } const cases[] = {
        {"left to right", &zn::left, &zn::right, &DravikProp::LeftHeight, &DravikProp::RightHeight,
         0.9, 1.2, 1.2, true},
        {"right to left", &zn::right, &zn::left, &DravikProp::RightHeight, &DravikProp::LeftHeight,
         1.2, 0.9, 1.2, true},
        {"left2 to right", &zn::left2, &zn::right, &DravikProp::LeftHeight,
         &DravikProp::RightHeight, 0.9, 1.2, 0, false},
    };
    for (const Case& k : cases) {
        Snapper* corner = Corner(corner1_);
        Snapper* shelf = Make(shelf_, 0, 2);
        fseq* own = NewFSeq(2);
        AppendFSeq(own, 0.9);
        AppendFSeq(own, 1.2);
        PutProp(corner, &DravikProp::Heights, reinterpret_cast<intptr_t>(own));
        fseq* theirs = NewFSeq(3);
        for (double h : {0.9, 1.172, 1.2}) AppendFSeq(theirs, h);
        PutProp(shelf, &DravikProp::Heights, reinterpret_cast<intptr_t>(theirs));
        PutRealProp(corner, k.cornerHeight, k.cornerBefore);
        PutRealProp(shelf, k.shelfHeight, k.shelfBefore);
        reinterpret_cast<void (*)(Snapper*, Snap*, double, Attach*)>(
            ClassSlots(corner1_)[kSlotSnapped])(corner, FindSnap(corner, k.cornerSnap), 0,
                                                FindAttach(shelf, k.shelfAttach));
        if (k.equalised) {
            EXPECT_DOUBLE_EQ(GetRealProp(corner, k.cornerHeight), k.after) << k.name;
            EXPECT_DOUBLE_EQ(GetRealProp(shelf, k.shelfHeight), k.after) << k.name;
        }
        const auto* now = reinterpret_cast<const fseq*>(GetPropOrNil(corner, &DravikProp::Heights));
        EXPECT_EQ(now, own) << k.name << ": the corner's own table";
        EXPECT_NE(now, reinterpret_cast<const fseq*>(GetPropOrNil(shelf, &DravikProp::Heights)));
        ASSERT_EQ(now->last - now->first + 1, 2);
        EXPECT_DOUBLE_EQ(now->cells[now->first + 1], 1.2);
        EXPECT_EQ(reinterpret_cast<const fseq*>(GetPropOrNil(shelf, &DravikProp::Heights)), theirs)
            << "the section keeps its table";
    }
}

// A wall-hung corner fresh from the toolbox (the standing heights table, its ends at the wall
// height) let go by the free end of a placed wall section that holds the wall table: it joins
// that end and now holds the wall table. Which of its ends joins follows the side of the
// section's line the pointer is on: in front of it the end that turns the corner's other leg
// forward into the room, behind it the one that turns it back. Either way and at either end of
// the section the corner's plan starts at the outer face of the gable it shares with the section
// and reaches its leg's length (C + D = 0.4255) beyond it along the run, and across the run from
// the section's back to C (0.0425) past its front, or from its front to C behind its back: the
// left end is the right end's mirror image, nothing of the corner stands further out.
class Q5WallCornerTest : public Q5CornerTest {
protected:
    bool WallHeights() const override { return true; }
};

TEST_F(Q5WallCornerTest, AWallCornerDraggedInJoinsAPlacedWallSectionsFreeEnd)
{
    auto onTheWall = [](Snapper* s, std::initializer_list<double> table) {
        fseq* heights = NewFSeq(4);
        for (double h : table) AppendFSeq(heights, h);
        PutProp(s, &DravikProp::Heights, reinterpret_cast<intptr_t>(heights));
        PutProp(s, &DravikProp::LeftIsWand, 1);
        PutProp(s, &DravikProp::RightIsWand, 1);
        PutRealProp(s, &DravikProp::LeftHeight, 2.0);
        PutRealProp(s, &DravikProp::RightHeight, 2.0);
        ReshapeObj(s);
    };
    const double turn = 3 * kPi / 2, C = 0.0425, yJ = -(D / 2 + C);
    // The corner's plan outline (its local frame).
    const PointValue outline[] = {{0, D / 2}, {C, D / 2},  {C + D, -D / 2}, {C + D, yJ},
                                  {C, yJ},    {C, -D / 2}, {0, -D / 2}};
    // The pointer 0.01 beyond the section's end and 0.01 off its line: the section's front (its
    // local +y) is the drawing's +x here, its right end the drawing's -y.
    struct Case {
        const char* what;
        EnumSym end;     // the section's
        double offLine;  // towards the section's front
        EnumSym joins;
        double turned;  // the corner's turn against the section's
    } const cases[] = {{"right end, in front", &zn::right, 0.01, &zn::right, -kPi / 2},
                       {"right end, behind", &zn::right, -0.01, &zn::left, 0},
                       {"left end, in front", &zn::left, 0.01, &zn::left, kPi},
                       {"left end, behind", &zn::left, -0.01, &zn::right, kPi / 2}};
    double across = 1;  // each case's section on a place of its own
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const bool right = k.end == &zn::right;
        Snapper* shelf = Make(shelf_, 0, 0);
        DravikQ5PutStdColor(shelf, &DravikProp::FrameColor, "Chrome");
        PutRealProp(shelf, &zcs::width, 0.46);
        PutRealProp(shelf, &zcs::depth, D);
        onTheWall(shelf, {1.24, 2.0});
        PutProp(shelf, &DravikProp::IsWandHeights, 1);
        InsertAndShow(GetCurView(), shelf, MakePoint(across, 1), turn);
        across += 5;
        PutProp(shelf, &zcp::dropped, 1);
        PutInGrid(shelf);
        Attach* end = FindAttach(shelf, k.end);
        ASSERT_NE(end, nullptr);
        const PointValue local = GetAttachPointPos(end);
        const PointValue at = TransformObjPos(shelf, local);
        Snapper* corner = Corner(corner1_);
        onTheWall(corner, {0.9, 1.172, 1.2});
        const PointValue p = MakePoint(at.x + k.offLine, at.y + (right ? -0.01 : 0.01));
        BeginInsertAnimation(corner, p, 0, MakePoint(0, 0), 0);
        PutAnimateSnapAttach(nullptr, nullptr);
        ObjSlot<void (*)(Snapper*, PointValue)>(corner, 14)(corner, p);
        Snap* met = GetAnimateAttach() == end ? GetAnimateSnap() : nullptr;
        EXPECT_EQ(met ? GetSnapName(met) : nullptr, k.joins);
        EXPECT_NEAR(std::cos(corner->rot - turn - k.turned), 1, 1e-12);
        const auto* heights =
            reinterpret_cast<const fseq*>(GetPropOrNil(corner, &DravikProp::Heights));
        ASSERT_NE(heights, nullptr);
        ASSERT_EQ(heights->last - heights->first, 1);
        EXPECT_NEAR(heights->cells[heights->last], 2.0, 1e-12);
        // The corner's plan in the section's frame.
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (const PointValue& o : outline) {
            const PointValue q = InverseTransformObjPos(shelf, TransformObjPos(corner, o));
            x0 = std::fmin(x0, q.x);
            x1 = std::fmax(x1, q.x);
            y0 = std::fmin(y0, q.y);
            y1 = std::fmax(y1, q.y);
        }
        // The shared gable's outer face, half a gable outside the joint's centre.
        const double face = local.x + (right ? G / 2 : -G / 2);
        EXPECT_NEAR(right ? x0 : x1, face, 1e-9) << "the corner does not start at the gable";
        EXPECT_NEAR(right ? x1 - face : face - x0, C + D, 1e-9) << "the corner's reach";
        const bool front = k.offLine > 0;
        EXPECT_NEAR(y0, front ? -D / 2 : -D / 2 - C, 1e-9) << "the corner's back";
        EXPECT_NEAR(y1, front ? D / 2 + C : D / 2, 1e-9) << "the corner's front";
        EndAnyAnimation();
    }
}

// The body at (2, 1): the gables of both owned ends and the plate on them, within the corner's
// plan: x from the left gable's outer face (-0.021) to the far side of the right leg (C + D), y
// from the right gable's outer face (yJ - 0.021) to the left leg's front (D / 2); a wall upright's
// plate reaches 0.037 behind its leg. Wheels lift it all by their height. Each gable is its two
// posts and 7 rungs (0.0385 up to 1.1365 every 0.183), in the preview (quality 0) as in a photo,
// where one slab would hide what lies behind it.
TEST_F(Q5CornerTest, TheBodyStandsOnTheCornersPlan)
{
    ResetSceneKit();
    const std::string db = (dir() / "wheels.db").string();
    std::ofstream(db, std::ios::binary)
        << "/DravikQ5\n\n((TABLE WheelLookupTable)\n (SCHEMA ((STR key)\n (STR code)\n"
           " (FLOAT zdiff)))\n (SIZE 1)\n (TUPLES\n  (\"03\" \"WheelB\" 0.075)))\n";
    OpenDataBase(db.c_str());
    struct Case {
        const char* what;
        bool second;
        int32_t leftWall, wheel, quality;
        double lo[3], hi[3];
        size_t parts;
    };
    const double c1 = 0.0425, c2 = 0.22506, yJ1 = -(D / 2 + c1), yJ2 = -(D / 2 + c2);
    const Case cases[] = {
        {"gables", false, 0, 0, 0, {2 - G, 1 + yJ1 - G, -1.172}, {2 + c1 + D, 1 + D / 2, 0}, 19},
        {"gables of a photo",
         false,
         0,
         0,
         5,
         {2 - G, 1 + yJ1 - G, -1.172},
         {2 + c1 + D, 1 + D / 2, 0},
         19},
        {"second corner",
         true,
         0,
         0,
         0,
         {2 - G, 1 + yJ2 - G, -1.172},
         {2 + c2 + D, 1 + D / 2, 0},
         19},
        {"left on a wall",
         false,
         1,
         0,
         0,
         {2 - G / 2 - 0.03, 1 + yJ1 - G, -1.172},
         {2 + c1 + D, 1 + D / 2, 0},
         11},
        {"on castors",
         false,
         0,
         3,
         0,
         {2 - G, 1 + yJ1 - G, -1.172 - 0.075},
         {2 + c1 + D, 1 + D / 2, 0},
         19 + 4},
    };
    for (const Case& k : cases) {
        Snapper* corner = Corner(k.second ? corner2_ : corner1_);
        SetObjPos(corner, 2, 1);
        PutRealProp(corner, &DravikProp::LeftHeight, 1.172);
        PutRealProp(corner, &DravikProp::RightHeight, 1.172);
        PutProp(corner, &DravikProp::LeftIsWand, k.leftWall);
        PutProp(corner, &DravikProp::WheelType, k.wheel);
        auto get3D =
            reinterpret_cast<intptr_t (*)(Snapper*, int32_t)>(ClassSlots(ObjClass(corner))[124]);
        const auto body = static_cast<Obj3D>(get3D(corner, k.quality));
        ASSERT_NE(body, Obj3D(0)) << k.what;
        float lo[3], hi[3];
        GetPrimBounds3D(body, lo, hi);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], k.lo[i], 1e-5) << k.what << " axis " << i;
            EXPECT_NEAR(hi[i], k.hi[i], 1e-5) << k.what << " axis " << i;
        }
        pseq* children = GetPrimChildren3D(body);
        EXPECT_EQ(children ? static_cast<size_t>(CountSeq(children)) : 0u, k.parts) << k.what;
        if (children) DeleteSeq(children);
    }
    RemoveSceneKit();
}

// ---- The 2.5D corners ----

// The drawing of a model point of the elevation (x along the front, y the depth axis, z the
// negated height), 0.65 / sqrt 2 the oblique factor of the view at rest.
constexpr double kK = 0.65 / 1.4142135623730951;
constexpr double kPi = 3.141592653589793;
PointValue P3(double x, double y, double z) { return MakePoint(x + kK * y, kK * y + z); }

// The kinds' widths and inner squares as the corners are built.
struct Kind25D {
    const char* name;
    double W, c;
};
const Kind25D kKinds25D[] = {{"Q5ShelfCorner1_25D", 0.60318, 0.0425},
                             {"Q5ShelfCorner2_25D", 0.86126, 0.22506}};

struct Row25D {
    std::string name;
    bool line;
    PointValue p1, p2;
    double angle, step;
    EnumSym type, group;
    int active;  // -1: not checked
};

// What a corner of that kind lists, worked out from its measures: depth D of the plan corner,
// heights, whether it shares each gable, whether both ends hang on wall uprights.
std::vector<Row25D> CornerSnaps25D(const Kind25D& k, double D, double hL, double hR, double offL,
                                   double offR)
{
    const double xL = -k.W / 2 - offL, xR = k.W / 2 + offR, none = 0;
    const PointValue z {0, 0};
    return {
        {"left", false, P3(xL, -D, 0), z, kPi, none, &zt::NilSnap, nullptr, 0},
        {"right", false, P3(xR, -D, 0), z, 0, none, &zt::NilSnap, nullptr, 0},
        {"LeftSpacing", false, P3(xL - 0.2, -D, 0), z, kPi, none, &DravikSnap::ShelfSide25DL,
         &zg::Spacing, 1},
        {"RightSpacing", false, P3(xR + 0.2, -D, 0), z, 0, none, &DravikSnap::ShelfSide25DR,
         &zg::Spacing, 1},
        {"LeftHeightStretch", false, P3(-k.W / 2, 0, -hL), z, 3 * kPi / 2, none, &zt::NilSnap,
         nullptr, 1},
        {"RightHeightStretch", false, P3(k.W / 2, 0, -hR), z, 3 * kPi / 2, none, &zt::NilSnap,
         nullptr, 1},
        {"InStack", false, MakePoint(0, 0), z, 0, none, &zt::NilSnap, nullptr, 0},
    };
}

std::vector<Row25D> CornerAttaches25D(const Kind25D& k, double D, double hL, double hR, double offL,
                                      double offR, bool walls)
{
    const double xL = -k.W / 2 - offL, xR = k.W / 2 + offR, s = walls ? 0.0915 : 0.183;
    const double p = k.c / std::sqrt(2.0), d2 = D / std::sqrt(2.0), down = 3 * kPi / 2;
    const PointValue o = P3(0, 0, 0), z {0, 0};
    return {
        {"LeftVert", true, P3(0, 0, 0.1445), P3(0, 0, -hL), down, s, &DravikSnap::Q5CornerLineV,
         &DravikZgroup::vertical, -1},
        {"left", false, P3(xL, -D, 0), z, kPi, 0, nullptr, nullptr, -1},
        {"right", false, P3(xR, -D, 0), z, 0, 0, nullptr, nullptr, -1},
        {"LeftSpacing", false, P3(xL - 0.2, -D, 0), z, kPi, 0, &DravikSnap::ShelfSide25DR,
         &zg::Spacing, 1},
        {"RightSpacing", false, P3(xR + 0.2, -D, 0), z, 0, 0, &DravikSnap::ShelfSide25DL,
         &zg::Spacing, 1},
        {"InStack", true, o, o, 0, 0, nullptr, nullptr, -1},
        {"DrawCenter", false, o, z, 0, 0, &zt::Draw, &zg::DrawCenter, -1},
        {"DrawLeft", false, o, z, 0, 0, &zt::Draw, &zg::DrawLeft, -1},
        {"RightVert", true, P3(0, 0, 0.1445), P3(0, 0, -hR), down, s, &DravikSnap::Q5WandHolderR,
         &zg::right, -1},
        {"left2", false, P3(-p, -d2, 0), z, kPi / 2, 0, &DravikSnap::Q5Wand2Gable,
         &DravikZgroup::Wand2Gable, -1},
        {"right2", false, P3(p, -d2, 0), z, kPi / 2, 0, &DravikSnap::Q5Wand2Gable,
         &DravikZgroup::Wand2Gable, -1},
    };
}

void ExpectSnaps25D(const Snap* s, const std::vector<Row25D>& want, const std::string& what)
{
    size_t i = 0;
    for (; s && i < want.size(); s = s->next, ++i) {
        const Row25D& r = want[i];
        const std::string at = what + " snap " + r.name;
        EXPECT_EQ(Short(GetSnapName(s)), r.name) << at;
        EXPECT_NEAR(s->p.x, r.p1.x, 1e-9) << at;
        EXPECT_NEAR(s->p.y, r.p1.y, 1e-9) << at;
        EXPECT_NEAR(s->rot, r.angle, 1e-12) << at;
        ASSERT_NE(s->types, nullptr) << at;
        EXPECT_EQ(s->types->type, r.type) << at;
        if (r.group) {
            EXPECT_EQ(GetSnapClassGroup(s), r.group) << at;
        }
        if (r.active >= 0) {
            EXPECT_EQ(IsSnapShown(s), r.active) << at;
        }
    }
    EXPECT_EQ(i, want.size()) << what;
    EXPECT_EQ(s, nullptr) << what << ": no more snaps";
}

void ExpectAttaches25D(const Attach* a, const std::vector<Row25D>& want, const std::string& what)
{
    size_t i = 0;
    for (; a && i < want.size(); a = a->next, ++i) {
        const Row25D& r = want[i];
        const std::string at = what + " attach " + r.name;
        EXPECT_EQ(Short(GetAttachName(a)), r.name) << at;
        EXPECT_EQ(GetAttachSnapType(a), r.type) << at;
        if (r.group) {
            EXPECT_EQ(GetAttachZGroup(a), r.group) << at;
        }
        if (r.line) {
            ASSERT_EQ(AttachKindOf(a), kAttachLine) << at;
            const LineValue l = GetAttachLineData(a);
            EXPECT_NEAR(l.p1.x, r.p1.x, 1e-9) << at;
            EXPECT_NEAR(l.p1.y, r.p1.y, 1e-9) << at;
            EXPECT_NEAR(l.p2.x, r.p2.x, 1e-9) << at;
            EXPECT_NEAR(l.p2.y, r.p2.y, 1e-9) << at;
            EXPECT_NEAR(GetAttachLineStep(a), r.step, 1e-12) << at;
        } else {
            ASSERT_EQ(AttachKindOf(a), kAttachPoint) << at;
            const PointValue p = GetAttachPointPos(a);
            EXPECT_NEAR(p.x, r.p1.x, 1e-9) << at;
            EXPECT_NEAR(p.y, r.p1.y, 1e-9) << at;
        }
        if (r.active >= 0) {
            EXPECT_EQ(IsAttachActive(a) ? 1 : 0, r.active) << at;
        }
    }
    EXPECT_EQ(i, want.size()) << what;
    EXPECT_EQ(a, nullptr) << what << ": no more attaches";
}

const char* FirstText(const Graph* g)
{
    if (!g) return nullptr;
    if (g->kind == kGText) return static_cast<const GText*>(g)->text;
    if (g->kind != kGCollection) return nullptr;
    for (const Graph* c = static_cast<const GCollection*>(g)->first; c; c = c->next)
        if (const char* t = FirstText(c)) return t;
    return nullptr;
}

// The paths of the graph; only the filled ones when asked.
int CountPaths(const Graph* g, bool filledOnly = false)
{
    if (!g) return 0;
    if (g->kind == kGPath) return !filledOnly || static_cast<const GPath*>(g)->filled ? 1 : 0;
    if (g->kind != kGCollection) return 0;
    int n = 0;
    for (const Graph* c = static_cast<const GCollection*>(g)->first; c; c = c->next)
        n += CountPaths(c, filledOnly);
    return n;
}

class Q5Corner25DTest : public Q5CornerTest {
protected:
    void SetUp() override
    {
        Q5CornerTest::SetUp();
        PutLazyClassInit("DravikQ5", "Q5Shelf_25D_38", &InitQ5Shelf25D38Class);
        *GetProjectionContext() = InitialProjectionContext();
    }
    void TearDown() override
    {
        *GetProjectionContext() = InitialProjectionContext();
        Q5CornerTest::TearDown();
    }
    // A plan corner with its ends' heights and walls, and the 2.5D corner its insertion makes.
    Snapper* Placed(bool second, double hL, double hR, int32_t wallL, int32_t wallR)
    {
        Snapper* corner = Corner(second ? corner2_ : corner1_);
        PutRealProp(corner, &DravikProp::LeftHeight, hL);
        PutRealProp(corner, &DravikProp::RightHeight, hR);
        PutProp(corner, &DravikProp::LeftIsWand, wallL);
        PutProp(corner, &DravikProp::RightIsWand, wallR);
        ReshapeObj(corner);
        reinterpret_cast<void (*)(Snapper*)>(ClassSlots(ObjClass(corner))[94])(corner);
        return reinterpret_cast<Snapper*>(GetPropOrNil(corner, &zp::ref));
    }
    static SnapperClass* Class25D(bool second)
    {
        return static_cast<SnapperClass*>(GetClass("DravikQ5", kKinds25D[second ? 1 : 0].name));
    }
};

TEST_F(Q5Corner25DTest, EachPlanCornerMakesItsOwnKindAndTheClassTestsTellThemApart)
{
    for (bool second : {false, true}) {
        Snapper* ref = Placed(second, 1.172, 1.172, 0, 0);
        ASSERT_NE(ref, nullptr) << second;
        EXPECT_EQ(ObjClass(ref), Class25D(second));
        ASSERT_NE(DravikGetRef0(ref), nullptr);
        EXPECT_EQ(ObjClass(DravikGetRef0(ref)), second ? corner2_ : corner1_);
        EXPECT_EQ(reinterpret_cast<Snapper*>(GetPropOrNil(DravikGetRef0(ref), &zp::ref)), ref);
        EXPECT_EQ(DravikQ5IsShelfCorner1_25D(ref), second ? 0 : 1);
        EXPECT_EQ(DravikQ5IsShelfCorner2_25D(ref), second ? 1 : 0);
        EXPECT_EQ(DravikQ5IsShelfCorner25DExact(ref), 1);
    }
    Snapper* section = Make(static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf_25D")), 0, 0);
    for (Snapper* other : {section, static_cast<Snapper*>(nullptr)}) {
        EXPECT_EQ(DravikQ5IsShelfCorner1_25D(other), 0);
        EXPECT_EQ(DravikQ5IsShelfCorner2_25D(other), 0);
        EXPECT_EQ(DravikQ5IsShelfCorner25DExact(other), 0);
    }
}

TEST_F(Q5Corner25DTest, SnapsAndAttachesAsTemplatesPlacedAndReshaped)
{
    for (bool second : {false, true}) {
        const Kind25D& k = kKinds25D[second ? 1 : 0];
        SnapperClass* klass = Class25D(second);
        ASSERT_NE(klass, nullptr) << k.name;
        // The templates: every depth and height 0, the ends at the half width.
        ExpectSnaps25D(klass->snaps, CornerSnaps25D(k, 0, 0, 0, 0, 0),
                       std::string(k.name) + " template");
        ExpectAttaches25D(klass->attaches, CornerAttaches25D(k, 0, 0, 0, 0, 0, false),
                          std::string(k.name) + " template");
        struct Case {
            const char* what;
            double hL, hR;
            int32_t wallL, wallR, commonL;
        } const cases[] = {
            {"gables, no shared gable", 1.172, 1.2, 0, 0, 0},
            {"one wall end", 1.172, 1.172, 1, 0, 0},
            {"both on walls, the left gable shared", 1.24, 2.0, 1, 1, 1},
        };
        for (const Case& c : cases) {
            Snapper* ref = Placed(second, c.hL, c.hR, c.wallL, c.wallR);
            ASSERT_NE(ref, nullptr);
            if (c.commonL) PutProp(ref, &DravikProp::CommonGableL, 1);
            ReshapeObj(ref);
            CallObjSlot(ref, kSlotUpdateActivation);
            const Snap* firstSnap = GetObjSnaps(ref);
            const Attach* firstAttach = GetObjAttaches(ref);
            const std::string what = std::string(k.name) + " " + c.what;
            ExpectSnaps25D(firstSnap,
                           CornerSnaps25D(k, D, c.hL, c.hR, c.commonL ? 0 : 0.0105, 0.0105), what);
            std::vector<Row25D> attaches = CornerAttaches25D(
                k, D, c.hL, c.hR, c.commonL ? 0 : 0.0105, 0.0105, c.wallL && c.wallR);
            attaches[1].active = attaches[2].active = 0;  // left and right stay off
            ExpectAttaches25D(firstAttach, attaches, what);
            // A gable-height change moves the handles and the tops of the lines, in place.
            PutRealProp(DravikGetRef0(ref), &DravikProp::LeftHeight, c.hL + 0.183);
            ReshapeObj(ref);
            EXPECT_EQ(GetObjSnaps(ref), firstSnap);
            EXPECT_EQ(GetObjAttaches(ref), firstAttach);
            ExpectSnaps25D(GetObjSnaps(ref),
                           CornerSnaps25D(k, D, c.hL + 0.183, c.hR, c.commonL ? 0 : 0.0105, 0.0105),
                           what + " reshaped");
        }
    }
    // The examples of the ends' places without a shared gable, along the front.
    const double x1 = -0.60318 / 2 - 0.0105, x2 = -0.86126 / 2 - 0.0105;
    EXPECT_NEAR(x1, -0.31209, 1e-12);
    EXPECT_NEAR(x2, -0.44113, 1e-12);
}

TEST_F(Q5Corner25DTest, TheLegsDrawTheirRungsAndBarsAtThePitchesBelowTheTop)
{
    // Rungs of a gable every 0.183 from 0.0385 below its top, bars of a wall upright every 0.0915
    // from 0.0315, as long as they stay above the floor.
    auto count = [](double first, double pitch, double h) {
        int n = 0;
        for (double z = first; z <= h + 1e-9; z += pitch) ++n;
        return n;
    };
    struct Case {
        bool second;
        int32_t walls;
        double hL, hR;
    } const cases[] = {
        {false, 0, 1.172, 1.2},
        {true, 0, 0.9, 1.2},
        {false, 1, 1.24, 2.0},
        {true, 1, 2.0, 1.24},
    };
    for (const Case& c : cases) {
        Snapper* ref = Placed(c.second, c.hL, c.hR, c.walls, c.walls);
        ASSERT_NE(ref, nullptr);
        // A gable: two posts and the middle strip, 3 faces each, and one wedge per rung; a wall
        // upright: two flanges of 3 faces and 3 faces per bar.
        int want = 0;
        for (double h : {c.hL, c.hR})
            want += c.walls ? 6 + 3 * count(0.0315, 0.0915, h) : 9 + count(0.0385, 0.183, h);
        EXPECT_EQ(CountPaths(GetObjGraph(ref)), want) << c.second << " " << c.walls;
        // The second graph: the base band's 3 faces and 2 outlines per end.
        EXPECT_EQ(CountPaths(ref->graph2), 3 + 4) << c.second << " " << c.walls;
        // Areas a click finds the corner by.
        EXPECT_EQ(CountPaths(ref->graph2, true), 3 + 4) << c.second << " " << c.walls;
    }
    EXPECT_EQ(count(0.0385, 0.183, 1.172), 7);
    EXPECT_EQ(count(0.0315, 0.0915, 1.24), 14);
}

TEST_F(Q5Corner25DTest, ThePicturesOfBothKindsOnGablesAndOnWalls)
{
    constexpr int kW = 580, kH = 300;
    constexpr double kScale = 120;
    MemCanvas canvas(kW, kH);
    int slot = 0;
    for (int32_t walls : {0, 1})
        for (bool second : {false, true}) {
            Snapper* ref = Placed(second, walls ? 1.24 : 0.9, walls ? 2.0 : 1.2, walls, walls);
            ASSERT_NE(ref, nullptr);
            // Each corner's base line 0.15 above the bottom, its centre in its quarter.
            const PointValue at {0.5 + 1.2 * slot++, kH / kScale - 0.15};
            DrawGraph(canvas.px, GetObjGraph(ref), MakePoint(0, 0), at, 0, kScale, 2, -1);
        }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    // Compared with its reference by ImageMagick (q5_corner25d_pictures).
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/corner25d.bmp"));
    RECT ink {};
    ASSERT_TRUE(canvas.InkBox(&ink));
    int inked = 0;
    for (uint32_t p : capture.pixels) inked += p != 0xFFFFFF;
    EXPECT_GT(inked, 5000);
}

TEST_F(Q5Corner25DTest, AReshapeInsideAnotherOfItsKindDoesNothingAndAnErrorFreesTheGuard)
{
    Snapper* a = Placed(false, 1.172, 1.172, 0, 0);
    Snapper* b = Placed(false, 1.172, 1.172, 0, 0);
    Snapper* c = Placed(true, 1.172, 1.172, 0, 0);
    ASSERT_TRUE(a && b && c);
    static Snapper* sInner[2] = {nullptr, nullptr};
    static Graph* sBefore[2] = {nullptr, nullptr};
    static int sDepth = -1;
    sInner[0] = b;
    sInner[1] = c;
    sBefore[0] = b->graph;
    sBefore[1] = c->graph;
    SnapperClass* klass = ObjClass(a);
    SnapperMethod align = ClassSlots(klass)[98];
    SnapperMethod align2 = ClassSlots(ObjClass(c))[98];
    // Q5ShelfCorner2_25D inherits the slot: only a's own class answers here.
    ClassSlots(ObjClass(c))[98] = reinterpret_cast<SnapperMethod>(+[](Snapper*) {});
    SetStdSlot(
        klass, 98, +[](Snapper* self) {
            if (self != sInner[0] && self != sInner[1]) {
                sDepth = Q5ShelfCorner25DReshapeDepth(0);
                ReshapeObj(sInner[0]);
                ReshapeObj(sInner[1]);
                throw ZrUnwind(1, nullptr);
            }
        });
    EXPECT_THROW(ReshapeObj(a), ZrUnwind);
    EXPECT_EQ(sDepth, 1);
    EXPECT_EQ(b->graph, sBefore[0]) << "the nested reshape of the same kind rebuilt nothing";
    EXPECT_NE(c->graph, sBefore[1]) << "the other kind has its own guard";
    EXPECT_EQ(Q5ShelfCorner25DReshapeDepth(0), 0);
    EXPECT_EQ(Q5ShelfCorner25DReshapeDepth(1), 0);
    ClassSlots(klass)[98] = align;
    ClassSlots(ObjClass(c))[98] = align2;
    ReshapeObj(b);
    EXPECT_NE(b->graph, sBefore[0]);
    sInner[0] = sInner[1] = nullptr;
}

TEST_F(Q5Corner25DTest, TheLabelToolTipAndThreeDOffsets)
{
    // Without a plan corner, ref or rid: the resource key followed by 0.
    Snapper* lone = Make(Class25D(false), 0, 0);
    ReshapeObj(lone);
    EXPECT_STREQ(FirstText(GetObjGraph(lone)), "Q5RefText0");
    PutProp(lone, &zp::rid, 12);
    ReshapeObj(lone);
    EXPECT_STREQ(FirstText(GetObjGraph(lone)), "Q5RefText12");

    const std::string db = (dir() / "gables.db").string();
    std::ofstream(db, std::ios::binary)
        << "/DravikMain\n\n((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n"
           " (STR description)\n (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR "
           "groupKey)))\n"
           " (SIZE 2)\n (TUPLES\n"
           "  (\"Q5 GableH90x38Chrome\" \"421.090.31\" \"Gable 38x90\" \"1101\" 1 \"\" \"Q5\")\n"
           "  (\"Q5 GableH117x38Chrome\" \"421.117.31\" \"Gable 38x117\" \"1102\" 1 \"\" "
           "\"Q5\")))\n";
    OpenDataBase(db.c_str());
    Snapper* ref = Placed(false, 0.9, 1.172, 0, 0);
    ASSERT_NE(ref, nullptr);
    auto tip = reinterpret_cast<void (*)(Snapper*, PointValue, char*)>(
        ClassSlots(ObjClass(ref))[kBasicToolTip]);
    const PointValue o = ref->p;
    // The leg's foot: a 0.383 leg at 45 degrees, projected.
    const double cx = o.x - kK * 0.383 / std::sqrt(2.0);
    const struct {
        double x, y;
        const char* text;
    } cases[] = {
        {cx - 0.1, o.y, "kept"},
        {cx - 0.1, o.y - 5e-11, "kept"},
        {cx - 0.1, o.y + 0.1, "kept"},
        {cx - 0.1, o.y - 0.1, "421.090.31 Gable 38x90"},
        {cx, o.y - 0.1, "421.117.31 Gable 38x117"},
        {cx - 5e-11, o.y - 0.1, "421.117.31 Gable 38x117"},
        {cx + 0.1, o.y - 0.1, "421.117.31 Gable 38x117"},
    };
    for (const auto& c : cases) {
        char text[4000] = "kept";
        tip(ref, MakePoint(c.x, c.y), text);
        EXPECT_STREQ(text, c.text) << c.x - cx << " " << c.y - o.y;
    }

    auto pos = reinterpret_cast<void (*)(Snapper*, Attach*, double*, double*, double*)>(
        ClassSlots(ObjClass(ref))[129]);
    // A line named LeftVert2 (a section's) against the corner's own line and none.
    Snapper* section = Make(static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf_25D")), 0, 0);
    const struct {
        Attach* attach;
        double y;
    } offsets[] = {{FindAttach(section, &DravikZname::LeftVert2), -0.0795},
                   {FindAttach(ref, &DravikZname::LeftVert), -0.383 / 2},
                   {nullptr, -0.383 / 2}};
    for (const auto& c : offsets) {
        double x = 1, y = 1, z = 1;
        pos(ref, c.attach, &x, &y, &z);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(z, 0);
        EXPECT_DOUBLE_EQ(y, c.y);
    }
}

TEST_F(Q5Corner25DTest, DroppingOnWallEndsLeavesAWallLineBlockAtEachLeftFirst)
{
    struct Block {
        Snapper* owner;
        double x, y;
        int32_t left;
    };
    static std::vector<Block> sBlocks;
    sBlocks.clear();
    Q5Shelf25DHooks hooks {};
    hooks.insertWandLineBlock = [](Snapper* s, double x, double y, int32_t left) {
        sBlocks.push_back({s, x, y, left});
    };
    SetQ5Shelf25DHooks(hooks);
    struct Case {
        int32_t wallL, wallR;
        std::vector<int32_t> sides;
    } const cases[] = {{1, 1, {1, 0}}, {0, 1, {0}}, {0, 0, {}}};
    for (const Case& c : cases) {
        sBlocks.clear();
        Snapper* ref = Placed(false, 1.172, 1.172, c.wallL, c.wallR);
        ASSERT_NE(ref, nullptr);
        // The insertion has dropped the reference once already.
        sBlocks.clear();
        reinterpret_cast<void (*)(Snapper*, PointValue)>(ClassSlots(ObjClass(ref))[15])(ref,
                                                                                        ref->p);
        ASSERT_EQ(sBlocks.size(), c.sides.size()) << c.wallL << c.wallR;
        for (size_t i = 0; i < c.sides.size(); ++i) {
            const LineValue line = GetAttachLineGlobal(
                FindAttach(ref, c.sides[i] ? &DravikZname::LeftVert : &DravikZname::RightVert));
            EXPECT_EQ(sBlocks[i].owner, ref);
            EXPECT_EQ(sBlocks[i].left, c.sides[i]);
            EXPECT_NEAR(sBlocks[i].x, line.p1.x, 1e-12);
            EXPECT_NEAR(sBlocks[i].y, line.p1.y - 0.2215, 1e-12);
        }
    }
}

TEST_F(Q5Corner25DTest, TheTopDecorationsSitOnTheGableAndCapTheWallUpright)
{
    Snapper* deco = Make(corner1_, 0, 0);
    DravikQ5PutStdColor(deco, &DravikProp::DravikColor, "Chrome");
    const rgb fill = DravikGetColorRgb(
        reinterpret_cast<const DravikColor*>(GetPropOrNil(deco, &DravikProp::DravikColor)));
    const double t = 0.021, h = 1.172;
    struct Face {
        double x, y, z;  // the frame origin in the model
    };
    auto paths = [](const Graph* g) {
        std::vector<const GPath*> out;
        for (const Graph* n = static_cast<const GCollection*>(g)->first; n; n = n->next)
            if (n->kind == kGPath) out.push_back(static_cast<const GPath*>(n));
        return out;
    };
    for (int32_t own : {1, 0}) {
        const GableInfo gable {1, own, h, D};
        const int32_t lineType = own ? 4 : 2;
        for (const Kind25D& k : kKinds25D) {
            // Over a gable: a bar along the leg, its faces framed at the end's corner.
            const struct {
                Graph* g;
                std::vector<Face> faces;
            } cases[] = {
                {Q5ShelfCorner25DTopDecoRight(&gable, deco, k.W, D),
                 {{k.W / 2 - t / 2, 0, -h - t / 2},
                  {k.W / 2 - t / 2, 0, -h - t / 2},
                  {k.W / 2 - t / 2, 0, -h - t / 2}}},
                {Q5ShelfCorner25DTopDecoLeft(&gable, deco, k.W, D),
                 {{-k.W / 2 + t / 2, 0, -h},
                  {-k.W / 2 + t / 2, 0, -h},
                  {-k.W / 2 + t / 2, 0, -h - t}}},
            };
            for (const auto& c : cases) {
                const std::vector<const GPath*> got = paths(c.g);
                ASSERT_EQ(got.size(), c.faces.size()) << k.name;
                for (size_t i = 0; i < got.size(); ++i) {
                    const PointValue want = P3(c.faces[i].x, c.faces[i].y, c.faces[i].z);
                    EXPECT_NEAR(got[i]->location.x, want.x, 1e-12) << k.name << " face " << i;
                    EXPECT_NEAR(got[i]->location.y, want.y, 1e-12) << k.name << " face " << i;
                    EXPECT_EQ(static_cast<int>(got[i]->lineType & 0xffffff), lineType);
                    EXPECT_EQ(got[i]->fillColor, fill);
                    EXPECT_EQ(got[i]->lineColor, GetIndexColor(GetContrastColorIndex(fill)));
                }
                DeleteGraph(c.g);
            }
            // Over a wall upright: four faces of a cap round the foot of a 0.383 leg moved back
            // by t, placed by the kind's inner end c / sqrt 2.
            for (int32_t left : {1, 0}) {
                const double r = (left ? -1 : 1) * kPi / 4, p = k.c / std::sqrt(2.0);
                const PointValue base {(left ? -p : p), -(0.383 / std::sqrt(2.0) + t)};
                const PointValue A {base.x - 0.03 * std::cos(-r), base.y - 0.03 * std::sin(-r)};
                const PointValue B {A.x + 0.06 * std::cos(-r), A.y + 0.06 * std::sin(-r)};
                const PointValue E {A.x + t * std::cos(kPi / 2 - r),
                                    A.y + t * std::sin(kPi / 2 - r)};
                Graph* g = left ? Q5ShelfCorner25DTopDecoLeftWand(&gable, deco, k.c)
                                : Q5ShelfCorner25DTopDecoRightWand(&gable, deco, k.c);
                const std::vector<const GPath*> got = paths(g);
                const PointValue at[] = {B, A, E, A};
                ASSERT_EQ(got.size(), 4u) << k.name;
                for (size_t i = 0; i < 4; ++i) {
                    const PointValue want = P3(at[i].x, at[i].y, -h - t);
                    EXPECT_NEAR(got[i]->location.x, want.x, 1e-12) << k.name << " cap " << i;
                    EXPECT_NEAR(got[i]->location.y, want.y, 1e-12) << k.name << " cap " << i;
                    EXPECT_EQ(static_cast<int>(got[i]->lineType & 0xffffff), lineType);
                    EXPECT_EQ(got[i]->fillColor, fill);
                }
                DeleteGraph(g);
            }
        }
    }
}

TEST_F(Q5Corner25DTest, TheReferenceGoesBesideTheLeftNeighboursReference)
{
    Snapper* shelf = Make(shelf_, 0, 2);
    ReshapeObj(shelf);
    Snapper* corner = Corner(corner1_);
    ConnectSnap(corner, shelf, FindSnap(corner, &zn::left), &DravikZgroup::LR2D);
    FindSnap(shelf, &zn::right)->saveGroup = &DravikZgroup::LR2D;
    ConnectSnap(shelf, corner, FindSnap(shelf, &zn::right), &DravikZgroup::LR2D);
    auto insert = [](Snapper* obj) {
        reinterpret_cast<void (*)(Snapper*)>(ClassSlots(ObjClass(obj))[94])(obj);
        return reinterpret_cast<Snapper*>(GetPropOrNil(obj, &zp::ref));
    };
    Snapper* shelfRef = insert(shelf);
    ASSERT_NE(shelfRef, nullptr);
    Snapper* cornerRef = insert(corner);
    ASSERT_NE(cornerRef, nullptr);
    EXPECT_EQ(ObjClass(cornerRef), Class25D(false));
    // The corner's reference has its snap left on the section's reference's snap right.
    const PointValue theirs = GetSnapGlobalPos(shelfRef, &zn::right);
    const PointValue mine = GetSnapGlobalPos(cornerRef, &zn::left);
    EXPECT_NEAR(mine.x, theirs.x, 1e-9);
    EXPECT_NEAR(mine.y, theirs.y, 1e-9);
}

}  // namespace

// The switch handles driven as the drawing drives them: chosen with the corner, pressed, dragged
// in small steps, let go. A drag that leaves the handle against its own direction stretches,
// and past the leg's snap that leg goes down; one across the handle turns the corner instead
// and switches nothing.
TEST_F(Q5CornerTest, AHandleDraggedFromItsPressPastTheLegsSnapPutsThatLegDown)
{
    const struct {
        EnumSym handle;
        double dx, dy;
        int32_t mode, leftUp, rightUp;
    } cases[] = {
        {&DravikZname::SwitchRight, 1, 0, kCursorModeStretch, 1, 0},
        {&DravikZname::SwitchLeft, 0, 1, kCursorModeStretch, 0, 1},
        {&DravikZname::SwitchRight, 0, -1, kCursorModeTurn, 1, 1},
    };
    auto call = [](Snap* s, int32_t slot, PointValue p) {
        reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(s->snapClass)[slot])(s, p);
    };
    for (const auto& k : cases) {
        Snapper* corner = Corner(corner1_, 0.1915);
        PutProp(corner, &DravikProp::LeftIsWand, 1);
        PutProp(corner, &DravikProp::RightIsWand, 1);
        ReshapeObj(corner);
        InsertAndShow(GetCurView(), corner, MakePoint(2, 2), 0);
        Snap* s = FindSnap(corner, k.handle);
        ASSERT_NE(s, nullptr);
        const PointValue from = s->p;
        ResetCursorMode();
        SetSelectObj(corner, s);
        call(s, kSnapPress, TransformObjPos(corner, from));
        // 0.4 m in steps of 0.02: past the leg's snap, 0.19 m from either handle.
        for (int step = 1; step <= 20; ++step)
            call(s, kSnapDrag,
                 TransformObjPos(
                     corner, MakePoint(from.x + 0.02 * step * k.dx, from.y + 0.02 * step * k.dy)));
        EXPECT_EQ(GetCursorMode(), k.mode) << GetEnumName(k.handle) << " " << k.dx << " " << k.dy;
        call(s, kSnapDragRelease,
             TransformObjPos(corner, MakePoint(from.x + 0.4 * k.dx, from.y + 0.4 * k.dy)));
        EXPECT_EQ(GetPropOrNil(corner, &DravikProp::CornerLeftIsUp) ? 1 : 0, k.leftUp)
            << GetEnumName(k.handle) << " " << k.dx << " " << k.dy;
        EXPECT_EQ(GetPropOrNil(corner, &DravikProp::CornerRightIsUp) ? 1 : 0, k.rightUp)
            << GetEnumName(k.handle) << " " << k.dx << " " << k.dy;
    }
}
