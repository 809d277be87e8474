// The plan corners of the series: their snaps and attaches as class templates and on a placed
// corner, against the places worked out from the legs (0.383 deep, gables 0.021, corner sizes
// 0.0425 and 0.22506, side offsets 0.1915 in the templates and 0.1945 on a new corner); the plan
// forms on and off a wall; the heights two joined ends take, the corner keeping its own height
// table; and the switch handles that turn a wall-hung leg.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b2d.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/shelf2d.h"
#include "dravik/q5/corner.h"
#include "kernel/basic/seq.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/window/drawing.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "tests/support/curdrawing_fixture.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "tests/support/product_classes.h"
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
        SetUpProductClasses("DravikTestSeries");
        PutPkg("DravikQ5", NewPkg(NewPkgClass("DravikQ5", GetPkgClass("DravikMain"))));
        PutLazyPkgParent("DravikQ5", "DravikMain");
        const std::string db = (dir() / "tables.db").string();
        std::ofstream(db, std::ios::binary)
            << "/DravikQ5\n\n((TABLE ShelfLookupTable)\n (SCHEMA ((STR key)\n (STR cchoice)\n"
               " (STR heightTable)\n (STR widthTable)))\n (SIZE 1)\n (TUPLES\n"
               "  (\"Chrome38\" \"\" \"Heights\" \"Widths\")))\n\n"
               "((TABLE Heights)\n (SCHEMA ((STR key)\n (STR code)\n (INT height)))\n (SIZE 3)\n"
               " (TUPLES\n  (\"01\" \"H90\" 900)\n  (\"02\" \"H117\" 1172)\n  (\"03\" \"H120\" 1200)))\n";
        OpenDataBase(db.c_str());
        InitDravikQ5ShelfClass();
        InitQ5ShelfClass();
        PutLazyClassInit("DravikQ5", "Q5Corner1", &InitQ5Corner1Class);
        PutLazyClassInit("DravikQ5", "Q5Corner2", &InitQ5Corner2Class);
        corner1_ = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Corner1"));
        corner2_ = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Corner2"));
        shelf_ = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf"));
        Reports().clear();
    }
    void TearDown() override
    {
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
    static void Check(const std::vector<CornerPlace>& got, const std::vector<CornerPlace>& want, const std::string& what)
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
        return {{"left", -G / 2, yL},      {"right", xR, yJ - G / 2},  {"left2", -G / 2, -yL},
                {"right2", xR2, yJ - G / 2}, {"top", 0, 0},            {"DeskLeft", 0, 0},
                {"DeskRight", 0, 0},       {"SwitchLeft", c / 2, -D / 2}, {"SwitchRight", c, -D / 2 - c / 2}};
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
                EXPECT_EQ(IsSnapShown(FindSnap(corner, name)) ? 1 : 0, wall) << k.name << " " << wall;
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
    const double c = 0.0425, yLeft = GetSnapPos(corner, &zn::left).y, xRight = GetSnapPos(corner, &zn::right).x;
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
        const auto* behind = static_cast<const GPath*>(static_cast<const GCollection*>(second->first)->first);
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
        {"left2 to right", &zn::left2, &zn::right, &DravikProp::LeftHeight, &DravikProp::RightHeight,
         0.9, 1.2, 0, false},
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

// The body at (2, 1): the gables of both owned ends and the plate on them, within the corner's
// plan: x from the left gable's outer face (-0.021) to the far side of the right leg (C + D), y
// from the right gable's outer face (yJ - 0.021) to the left leg's front (D / 2); a wall upright's
// plate reaches 0.037 behind its leg. Wheels lift it all by their height.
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
        int32_t leftWall, wheel;
        double lo[3], hi[3];
        size_t parts;
    };
    const double c1 = 0.0425, c2 = 0.22506, yJ1 = -(D / 2 + c1), yJ2 = -(D / 2 + c2);
    const Case cases[] = {
        {"gables", false, 0, 0, {2 - G, 1 + yJ1 - G, -1.172}, {2 + c1 + D, 1 + D / 2, 0}, 3},
        {"second corner", true, 0, 0, {2 - G, 1 + yJ2 - G, -1.172}, {2 + c2 + D, 1 + D / 2, 0}, 3},
        {"left on a wall", false, 1, 0, {2 - G / 2 - 0.03, 1 + yJ1 - G, -1.172},
         {2 + c1 + D, 1 + D / 2, 0}, 3},
        {"on castors", false, 0, 3, {2 - G, 1 + yJ1 - G, -1.172 - 0.075}, {2 + c1 + D, 1 + D / 2, 0},
         3 + 4},
    };
    for (const Case& k : cases) {
        Snapper* corner = Corner(k.second ? corner2_ : corner1_);
        SetObjPos(corner, 2, 1);
        PutRealProp(corner, &DravikProp::LeftHeight, 1.172);
        PutRealProp(corner, &DravikProp::RightHeight, 1.172);
        PutProp(corner, &DravikProp::LeftIsWand, k.leftWall);
        PutProp(corner, &DravikProp::WheelType, k.wheel);
        auto get3D = reinterpret_cast<intptr_t (*)(Snapper*, int32_t)>(ClassSlots(ObjClass(corner))[124]);
        const auto body = static_cast<Obj3D>(get3D(corner, 0));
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

}  // namespace
