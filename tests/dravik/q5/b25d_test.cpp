// The series' elevation shelf sections in memory: the snaps and attaches of the class templates
// and of a section reshaped from its plan section (the same records, in the same order, after a
// rebuild), the fallback without a plan section, the depth offset within a run, the depth
// variants, the joins in elevation, the height limit under a desk (also on an unwind), the
// reshape guard, the tool tip and the 3D offsets of hung objects; the lists of every depth
// variant against golden files, and a picture of the elevation's ends against its reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dravik/main/reflayer.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/class/snapper/shelf25d.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/class.h"
#include "std/common/classkit.h"
#include "tests/dravik/q5/sides_fixture.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

// Depth enters both drawing axes by this factor: P adds 0.4596 of y to x and to the vertical
// coordinate. Drawing y grows downwards, so heights go into P with a minus sign. The back top of a
// gable 1.172 high at x = -0.23 is P(-0.23, 0, -1.172) = (-0.23, -1.172); 0.383 further forward it
// shifts by 0.176 to the right and down.
constexpr double kK = 0.4596194077712559;  // the oblique factor, 0.65 / sqrt(2)
constexpr double kPi = 3.141592653589793;

// A model point of the elevation as the drawing shows it.
PointValue P(double x, double y, double z) { return MakePoint(x + kK * y, kK * y + z); }

// One expected snap. Name and type are compared as symbol addresses, the position is relative to
// the object, and the angle is in radians.
struct SnapRow {
    EnumSym name;
    PointValue at;
    double angle;
    EnumSym type;
};

// One expected attach. A null type is a real expectation, namely that the attach has no type,
// while a null group means that the group is not compared. The step is checked for lines and
// ignored for points.
struct AttachRow {
    EnumSym name;
    bool line;
    PointValue p1, p2;  // p2 unused for points
    double step;
    EnumSym type;
    EnumSym group;
};

// The sizes the builders read; offsets yL and yR.
struct Shape {
    // The tests fill these seven by position: width, left and right depth, left and right height,
    // left and right depth offset. The members below keep their defaults unless a test sets them
    // by name afterwards, so a new member between these would silently shift the values of the
    // brace lists.
    double w, dL, dR, hL, hR, yL, yR;
    int commonL = 1, commonR = 1;
    double step = 0.183;
    bool wallMount = false;
};

// The snaps and attaches of a section as listed for the elevation sections, by hand.
std::vector<SnapRow> ExpectedSnaps(const Shape& s)
{
    // A common gable puts the contact at half the width; otherwise the contact moves 0.0105
    // outwards. With w = 0.65 and commonL = 0 the left contact is at -0.325 - 0.0105 = -0.3355,
    // and the spacing snap 0.2 further out at -0.5355. The stretch handles and the lines stay at
    // plain half width in both cases.
    const double xl = s.commonL ? -s.w / 2 : -s.w / 2 - 0.0105;
    const double xr = s.commonR ? s.w / 2 : s.w / 2 + 0.0105;
    // The order is part of the expectation, because ExpectLists compares by index. The stretch
    // handles sit at the top of the gable in the middle of its depth: for w = 0.46, dL = 0.383, hL
    // = 1.172 the left one is P(-0.23, 0.1915, -1.172), about (-0.142, -1.084) in the drawing.
    return {
        {&zn::left, P(xl, 0, 0), kPi, &DravikSnap::ShelfSide25DContact},
        {&zn::right, P(xr, 0, 0), 0, &DravikSnap::ShelfSide25DContact},
        {&zn::LeftSpacing, P(xl - 0.2, 0, 0), kPi, &DravikSnap::ShelfSide25DL},
        {&zn::RightSpacing, P(xr + 0.2, 0, 0), 0, &DravikSnap::ShelfSide25DR},
        {&DravikZname::InStack, P(0, s.yL, 0), kPi / 2, &zt::NilSnap},
        {&DravikZname::LeftHeightStretch, P(-s.w / 2, s.dL / 2 + s.yL, -s.hL), 3 * kPi / 2,
         &zt::NilSnap},
        {&DravikZname::RightHeightStretch, P(s.w / 2, s.dR / 2 + s.yR, -s.hR), 3 * kPi / 2,
         &zt::NilSnap},
    };
}

// Works out the attaches from the same Shape as ExpectedSnaps, in list order. The wall mounting
// lines at the end are listed for ordinary sections too; there they merely carry no type, so the
// length of the list does not depend on the kind of section.
std::vector<AttachRow> ExpectedAttaches(const Shape& s)
{
    const double xl = s.commonL ? -s.w / 2 : -s.w / 2 - 0.0105;
    const double xr = s.commonR ? s.w / 2 : s.w / 2 + 0.0105;
    // The upright lines start below the floor so that one step up from the start lies 0.0385 above
    // it whatever the step is. With 0.183 the start is z0 = 0.1445 and the next position 0.1445 -
    // 0.183 = -0.0385; with 0.0915 the start is 0.053 and the next position again -0.0385.
    const double z0 = -(0.0385 - s.step), L = -s.w / 2, R = s.w / 2;
    // The sliding line spans both gables, so it ends at the lower one: gables of 1.172 and 1.904
    // give 1.172.
    const double hMin = s.hL < s.hR ? s.hL : s.hR;
    // The second lines stand in the middle of the gables, without a step or a type.
    const double qL = s.dL / 2 + s.yL, qR = s.dR / 2 + s.yR;
    const PointValue none {0, 0};
    // The spacing points carry the type of the opposite side: the left point has ShelfSide25DR,
    // the type of the right spacing snap. That crossing lets the right side of one section meet
    // the left side of the next, and keeps left from meeting left. The contact type is the same on
    // both sides.
    return {
        {&DravikZname::LeftVert, true, P(L, s.yL, z0), P(L, s.yL, -s.hL), s.step,
         &DravikSnap::Q5ShelfLineV, &DravikZgroup::vertical},
        {&DravikZname::RightVert, true, P(R, s.yR, z0), P(R, s.yR, -s.hR), s.step,
         &DravikSnap::Q5ShelfLineVR, &DravikZgroup::vertical},
        {&DravikZname::LeftVert2, true, P(L, qL, z0), P(L, qL, -s.hL), 0, nullptr,
         &DravikZgroup::vertical},
        {&DravikZname::RightVert2, true, P(R, qR, z0), P(R, qR, -s.hR), 0, nullptr,
         &DravikZgroup::vertical},
        {&DravikZname::InStack, true, P(-(s.w - 0.025) / 2, s.yL, 0), P((s.w - 0.025) / 2, s.yL, 0),
         0, &DravikSnap::StackInStack, &DravikZgroup::InStack},
        {&DravikZname::Sliding, true, P(L, s.yL + s.dL, z0), P(L, s.yL + s.dL, -hMin), s.step,
         &DravikSnap::Q5SlidingDoor25D, &DravikZgroup::Sliding},
        {&zn::left, false, P(xl, 0, 0), none, 0, &DravikSnap::ShelfSide25DContact, nullptr},
        {&zn::right, false, P(xr, 0, 0), none, 0, &DravikSnap::ShelfSide25DContact, nullptr},
        {&zn::LeftSpacing, false, P(xl - 0.2, 0, 0), none, 0, &DravikSnap::ShelfSide25DR,
         &zg::Spacing},
        {&zn::RightSpacing, false, P(xr + 0.2, 0, 0), none, 0, &DravikSnap::ShelfSide25DL,
         &zg::Spacing},
        {&zn::DrawCenter, false, P(0, s.dL + s.yL, 0), none, 0, &zt::Draw, &zg::DrawCenter},
        {&zn::DrawLeft, false, P(L, s.yL, 0), none, 0, &zt::Draw, &zg::DrawLeft},
        {&zn::DrawRight, false, P(R, s.yR, 0), none, 0, &zt::Draw, &zg::DrawRight},
        {&zn::DrawUpRight, false, P(R, s.yR, -s.hR), none, 0, &zt::Draw, &zg::DrawUpRight},
        {&zn::DrawUpLeft, false, P(L, s.yL, -s.hL), none, 0, &zt::Draw, &zg::DrawUpLeft},
        {&zn::left2, false, P(L, s.yL, 0), none, 0, &DravikSnap::Q5Wand2Gable,
         &DravikZgroup::Wand2Gable},
        {&zn::right2, false, P(R, s.yR, 0), none, 0, &DravikSnap::Q5Wand2Gable,
         &DravikZgroup::Wand2Gable},
        {&DravikZname::LeftVertWM, true, P(L, s.yL, z0), P(L, s.yL, -s.hL), s.step,
         s.wallMount ? &DravikSnap::Q5ShelfWMLineV : nullptr, &DravikZgroup::vertical},
        {&DravikZname::RightVertWM, true, P(R, s.yR, z0), P(R, s.yR, -s.hR), s.step,
         s.wallMount ? &DravikSnap::Q5ShelfWMLineVR : nullptr, &DravikZgroup::vertical},
    };
}

void ExpectNear(PointValue got, PointValue want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

// Walks the object's two linked lists beside the expected rows. The ASSERT macros leave this
// helper and not the calling test, so a test goes on after a broken list and may report follow-up
// failures.
void ExpectLists(Snapper* obj, const Shape& shape)
{
    const std::vector<SnapRow> snaps = ExpectedSnaps(shape);
    size_t i = 0;
    for (Snap* s = GetObjSnaps(obj); s; s = s->next, ++i) {
        // Stops before the index runs past the rows when the object has too many snaps; the count
        // check after the loop catches too few. The attach loop is guarded in the same way.
        ASSERT_LT(i, snaps.size());
        const SnapRow& r = snaps[i];
        const std::string what = "snap " + std::to_string(i);
        EXPECT_EQ(GetSnapName(s), r.name) << what;
        ExpectNear(s->p, r.at, what);
        EXPECT_NEAR(s->rot, r.angle, 1e-12) << what;
        ASSERT_NE(s->types, nullptr) << what;
        // Looks at the first entry of the type list; further accepted types would not be noticed
        // here.
        EXPECT_EQ(s->types->type, r.type) << what;
    }
    EXPECT_EQ(i, snaps.size());
    const std::vector<AttachRow> attaches = ExpectedAttaches(shape);
    i = 0;
    for (Attach* a = GetObjAttaches(obj); a; a = a->next, ++i) {
        ASSERT_LT(i, attaches.size());
        const AttachRow& r = attaches[i];
        const std::string what = "attach " + std::to_string(i);
        EXPECT_EQ(GetAttachName(a), r.name) << what;
        EXPECT_EQ(GetAttachSnapType(a), r.type) << what;
        if (r.group) {
            EXPECT_EQ(GetAttachZGroup(a), r.group) << what;
        }
        if (r.line) {
            // The kind has to be settled before the data is read, since a line and a point are
            // read through different getters.
            ASSERT_EQ(AttachKindOf(a), kAttachLine) << what;
            const LineValue l = GetAttachLineData(a);
            ExpectNear(l.p1, r.p1, what + " start");
            ExpectNear(l.p2, r.p2, what + " end");
            EXPECT_NEAR(GetAttachLineStep(a), r.step, 1e-12) << what;
        } else {
            ASSERT_EQ(AttachKindOf(a), kAttachPoint) << what;
            ExpectNear(GetAttachPointPos(a), r.p1, what);
        }
    }
    EXPECT_EQ(i, attaches.size());
}

// Counts direct children of a collection and does not descend into nested ones. A null graph, or
// one that is not a collection, gives 0, so a test that expects 0 should check the graph itself
// where that matters.
int CountKind(Graph* g, int kind)
{
    int n = 0;
    if (g && g->kind == kGCollection)
        for (Graph* c = static_cast<GCollection*>(g)->first; c; c = c->next) n += c->kind == kind;
    return n;
}

// Searches depth first and returns the first text in drawing order, or null when there is none.
// The pointer refers to the text inside the graph, so it must be used before a reshape replaces
// that graph.
const char* FindText(Graph* g)
{
    if (!g) return nullptr;
    if (g->kind == kGText) return static_cast<GText*>(g)->text;
    if (g->kind != kGCollection) return nullptr;
    for (Graph* c = static_cast<GCollection*>(g)->first; c; c = c->next)
        if (const char* t = FindText(c)) return t;
    return nullptr;
}

// Shared setting of the elevation tests: it registers the elevation classes, supplies plan
// sections with RunPlan and pairs them with elevation sections through Elevation. A typical test
// makes a plan, makes its elevation, changes properties of the plan and calls ReshapeObj on the
// elevation to carry the change over.
class Q5Elevation : public Q5SidesTest {
protected:
    void SetUp() override
    {
        Q5SidesTest::SetUp();
        DravikQ5ResetRefSwitches();
        const struct {
            const char* name;
            LazyClassInitFn init;
        } classes[] = {
            {"DravikQ5Shelf25DClass", &InitDravikQ5Shelf25DClass},
            {"Q5Shelf_25D", &InitQ5Shelf25DClass},
            {"Q5Shelf_25D_25", &InitQ5Shelf25D25Class},
            {"Q5Shelf_25D_38", &InitQ5Shelf25D38Class},
            {"Q5Shelf_25D_52", &InitQ5Shelf25D52Class},
            {"Q5Shelf_25D_60", &InitQ5Shelf25D60Class},
            {"Q5Shelf_25D_38_WallMount", &InitQ5Shelf25D38WallMountClass},
        };
        // Registration by name has to come before the first GetClass for these names, which
        // Elevation and the depth variant test call. The base SetUp runs first, and the plan class
        // is made last.
        for (const auto& c : classes) PutLazyClassInit("DravikQ5", c.name, c.init);
        runPlan_ = RunPlanClass("Q5RunPlan");
    }
    void TearDown() override
    {
        // The queued layer updates name objects of this test only.
        DravikFlushRefLayer2Queue();
        // An empty set of hooks takes back whatever a test may have installed, so nothing carries
        // over into the next test. The base TearDown comes last, after the queue above has let go
        // of the objects.
        SetQ5Shelf25DHooks({});
        Q5SidesTest::TearDown();
    }

    // A plan section of the series whose side snaps and back middle (top) follow its sizes.
    SnapperClass* RunPlanClass(const char* name)
    {
        auto* klass = NewSnapperClass(
            "DravikQ5", name, static_cast<SnapperClass*>(GetClass("DravikMain", "Dravik2D")),
            nullptr, nullptr);
        // Each snap is given the one before it, which chains them as left, right, top; the class
        // then gets the head of that chain. The positions here are placeholders of a 0.6 wide
        // section, and RunPlan moves the right and top snaps for each object it makes.
        SnapClass* snaps = Pattern("DravikQ5", name);
        Snap* left = NewSnapXY("DravikQ5", snaps, nullptr, 0, 0, kPi, &zt::any, &zn::left);
        Snap* right = NewSnapXY("DravikQ5", snaps, left, 0.6, 0, 0, &zt::any, &zn::right);
        NewSnapXY("DravikQ5", snaps, right, 0.3, -0.2, 3 * kPi / 2, &zt::any, &zn::top);
        Attach* l = AttachPointXY(nullptr, &zn::left, 0, 0, &zt::any);
        AttachAngleXY(l, 0, 0, kPi, nullptr);
        PutClassSnaps(klass, left, 0.1, l);
        return klass;
    }
    // Makes a plan section with both gables common and chrome as its frame colour. The default
    // heights differ from each other, so a mix-up of left and right shows in the expected lists.
    // Without a class argument the fixture's own plan class is used.
    Snapper* RunPlan(double x, double y, double w, double d, double hl = 1.172, double hr = 1.904,
                     SnapperClass* klass = nullptr)
    {
        Snapper* p = Make(klass ? klass : runPlan_, x, y);
        PutRealProp(p, &zcs::width, w);
        PutRealProp(p, &zcs::depth, d);
        PutRealProp(p, &DravikProp::LeftHeight, hl);
        PutRealProp(p, &DravikProp::RightHeight, hr);
        PutProp(p, &DravikProp::CommonGableL, 1);
        PutProp(p, &DravikProp::CommonGableR, 1);
        DravikQ5PutStdColor(p, &DravikProp::FrameColor, "Chrome");
        // The snaps must agree with the width and depth put above. The top snap marks the back,
        // half the depth behind the section's position: for d = 0.383 it lies at y = -0.1915, and
        // the front is then at +0.1915.
        PutSnapPos2(p, &zn::right, MakePoint(w, 0));
        PutSnapPos2(p, &zn::top, MakePoint(w / 2, -d / 2));
        return p;
    }
    // The elevation section of the class for the plan section, linked both ways, not reshaped.
    Snapper* Elevation(Snapper* plan, const char* klass = "Q5Shelf_25D_38", double x = 0,
                       double y = 5)
    {
        auto* c = static_cast<SnapperClass*>(GetClass("DravikQ5", klass));
        EXPECT_NE(c, nullptr) << klass;
        Snapper* e = Make(c, x, y);
        // With a null plan no link is made, and the object keeps the lists copied from its class
        // template. With one, ref0 leads from the elevation to the plan and ref leads back; both
        // are set before a test reshapes the elevation.
        if (plan) {
            PutObjProp(e, &zp::ref0, plan);
            PutObjProp(plan, &zp::ref, e);
        }
        return e;
    }

    SnapperClass* runPlan_ = nullptr;
};

TEST_F(Q5Elevation, TheClassTemplatesExistBeforeAnySectionIsPlaced)
{
    // A new object carries copies of the templates: 0.27 wide, 0.383 deep, 0.44 high gables.
    Snapper* e = Elevation(nullptr, "Q5Shelf_25D");
    // The braces follow the order of Shape: width 0.27, both depths 0.383, both heights 0.44, no
    // offsets. The remaining members keep their defaults, so both gables count as common.
    ExpectLists(e, {0.27, 0.383, 0.383, 0.44, 0.44, 0, 0});
    // The prototype's picture: both gables and nothing else (no label, caps, floor lines or mark).
    Graph* g = e->graph;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(FindText(g), nullptr);
    EXPECT_EQ(FindGraphById(g, &DravikGid::TopDeco), nullptr);
    EXPECT_EQ(CountKind(g, kGVector), 0);
    const RectValue box = GetGraphBounds(g);
    // Paths keep single precision.
    EXPECT_NEAR(box.x, -0.135 - 0.0105, 1e-7);
    // The bounds follow from the projection. On the left the back edge counts, -0.135 - 0.0105 =
    // -0.1455; on the right the front edge counts, which the depth shifts by 0.4596 * 0.383 =
    // 0.1760, giving 0.3215. The same 0.1760 is the lowest point of the front below the back floor
    // line.
    EXPECT_NEAR(box.x + box.width, 0.135 + 0.0105 + kK * 0.383, 1e-7);
    EXPECT_NEAR(box.y, -0.44, 1e-7);
    EXPECT_NEAR(box.y + box.height, kK * 0.383, 1e-7);
}

// A second reshape has to write new values into the existing snaps and attaches. Other objects and
// connections may hold pointers to them, so equal values in newly made nodes would not be enough.
TEST_F(Q5Elevation, AReshapedSectionUpdatesItsOwnListsInPlace)
{
    Snapper* plan = RunPlan(0, 0, 0.46, 0.383);
    Snapper* e = Elevation(plan);
    ReshapeObj(e);
    ExpectLists(e, {0.46, 0.383, 0.383, 1.172, 1.904, 0, 0});
    // These addresses are taken after the first reshape, so they are the section's nodes as that
    // reshape left them; the loops at the end compare them one by one.
    std::vector<Snap*> snaps;
    std::vector<Attach*> attaches;
    for (Snap* s = GetObjSnaps(e); s; s = s->next) snaps.push_back(s);
    for (Attach* a = GetObjAttaches(e); a; a = a->next) attaches.push_back(a);
    // Wider, the left gable its neighbour's (no common gable), a line step of its own.
    PutRealProp(plan, &zcs::width, 0.65);
    PutProp(plan, &DravikProp::CommonGableL, 0);
    // The line step is put on the elevation, whereas width and common gable are put on the plan.
    // The reshape has to combine both sources: the lines now start at z = 0.053 instead of 0.1445
    // and run to the ends set by the plan's gable heights.
    PutRealProp(e, &DravikProp::AttachLineStep, 0.0915);
    ReshapeObj(e);
    Shape wider {0.65, 0.383, 0.383, 1.172, 1.904, 0, 0};
    wider.commonL = 0;
    wider.step = 0.0915;
    ExpectLists(e, wider);
    size_t i = 0;
    // The two ExpectLists calls have already held the list to the same length before and after,
    // which keeps this index inside the saved vector.
    for (Snap* s = GetObjSnaps(e); s; s = s->next) EXPECT_EQ(s, snaps[i++]);
    i = 0;
    for (Attach* a = GetObjAttaches(e); a; a = a->next) EXPECT_EQ(a, attaches[i++]);
    // The nesting depth is back at 0 after a normal reshape, and neither reshape has reported an
    // error.
    EXPECT_EQ(Q5Shelf25DReshapeDepth(), 0);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(Q5Elevation, WithoutItsPlanSectionASectionDrawsTheClassSizes)
{
    Snapper* plan = RunPlan(0, 0, 0.85, 0.52);
    Snapper* e = Elevation(plan, "Q5Shelf_25D_52");
    // This reshape runs while the plan still exists, so the one after the deletion has to replace
    // sizes already taken from the plan and not merely leave a template alone.
    ReshapeObj(e);
    DeleteSnapper(plan);
    ReshapeObj(e);
    ExpectLists(e, {0.27, 0.383, 0.383, 0.44, 0.44, 0, 0});
    EXPECT_EQ(DravikQ5RunOffset25D(e), 0);
    // A null section is accepted and has no offset.
    EXPECT_EQ(DravikQ5RunOffset25D(nullptr), 0);
    // Drawn but not owned: in line type 2, and filled with colour index 30.
    Graph* g = e->graph;
    ASSERT_NE(g, nullptr);
    Graph* sheet = FindGraphById(g, &DravikGid::LeftSheet);
    ASSERT_NE(sheet, nullptr);
    pseq* paths = NewPSeq(8);
    CollectGPaths(sheet, paths);
    ASSERT_GT(CountSeq(paths), 0);
    auto* path = static_cast<GPath*>(GetPSeq(paths, 0));
    // The mask keeps the low 24 bits of the line type, so flags in the top byte do not disturb the
    // comparison.
    EXPECT_EQ(path->lineType & 0xffffff, 2u);
    EXPECT_EQ(path->fillColor, GetIndexColor(30));
    DeleteSeq(paths);
}

// The offset says how far a section's back lies behind the foremost back of its run. It is worked
// out from the plan sections, while the run itself is walked through the joined elevations.
TEST_F(Q5Elevation, TheDepthOffsetWithinARun)
{
    struct Case {
        const char* name;
        bool frontsInLine;
        double offsetA, offsetB;
    } const cases[] = {
        {"fronts in line", true, -0.133, 0},
        {"backs in line", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A is 0.383 deep at y = 0; B, 0.25 deep, to its right.
        Snapper* a = RunPlan(0, 0, 0.46, 0.383);
        // With the fronts in line B's centre is at 0.0665, so its front is at 0.1915 like A's and
        // its back at -0.0585. A's back at -0.1915 is 0.133 behind that, hence the offset -0.133
        // for A and 0 for B. In the other case B's centre is at -0.0665, both backs are at -0.1915
        // and neither section is offset.
        const double yB = c.frontsInLine ? 0.1915 - 0.125 : -0.1915 + 0.125;
        Snapper* b = RunPlan(0.46, yB, 0.46, 0.25);
        Snapper* ea = Elevation(a, "Q5Shelf_25D_38", 0, 5);
        Snapper* eb = Elevation(b, "Q5Shelf_25D_25", 0.46, 5);
        // Both offsets depend on this join; the elevations have to be connected before either
        // offset or the run depth is asked for.
        Join(ea, &zn::right, eb, &zn::left);
        EXPECT_NEAR(DravikQ5RunOffset25D(ea), c.offsetA, 1e-12);
        EXPECT_NEAR(DravikQ5RunOffset25D(eb), c.offsetB, 1e-12);
        // The run is as deep for B as for A: both report 0.383, although B itself is only 0.25
        // deep.
        EXPECT_NEAR(Q5Shelf25DRunDepth(ea), 0.383, 1e-12);
        EXPECT_NEAR(Q5Shelf25DRunDepth(eb), 0.383, 1e-12);
        // The offset moves the section's lines back by as much.
        ReshapeObj(ea);
        const LineValue line = GetAttachLinePos(ea, &DravikZname::LeftVert);
        // For the offset -0.133 the start of the line shifts by 0.0611 to the left and up, from
        // (-0.23, 0.1445) to about (-0.2911, 0.0834).
        ExpectNear(line.p1, P(-0.23, c.offsetA, 0.1445), "LeftVert");
    }
    // A lone section: its own depth and no offset; a ring of two ends its walk.
    Snapper* lone = RunPlan(5, 0, 0.46, 0.52);
    Snapper* e = Elevation(lone, "Q5Shelf_25D_52", 5, 5);
    EXPECT_EQ(DravikQ5RunOffset25D(e), 0);
    EXPECT_NEAR(Q5Shelf25DRunDepth(e), 0.52, 1e-12);
    Snapper* p = RunPlan(8, 0.1, 0.46, 0.6);
    Snapper* q = RunPlan(9, 0, 0.46, 0.383);
    Snapper* ep = Elevation(p, "Q5Shelf_25D_60", 8, 5);
    Snapper* eq = Elevation(q, "Q5Shelf_25D_38", 8.46, 5);
    // Joined at both ends, each section leads back to the other, so the walk must notice where it
    // began or it would not end. In plan p reaches from y = -0.2 to 0.4 and q from -0.1915 to
    // 0.1915, which makes the run 0.6 deep. The offset is held to its sign alone.
    Join(ep, &zn::right, eq, &zn::left);
    Join(eq, &zn::right, ep, &zn::left);
    EXPECT_NEAR(Q5Shelf25DRunDepth(ep), 0.6, 1e-12);
    EXPECT_LE(DravikQ5RunOffset25D(ep), 0);
}

TEST_F(Q5Elevation, TheSideOffsetsLineUpTheFronts)
{
    Snapper* plan = RunPlan(0, 0, 0.46, 0.52);
    Snapper* e = Elevation(plan, "Q5Shelf_25D_52");
    struct Case {
        int alignBack, both;
        double right;
    } const cases[] = {{0, 1, 0.52 - 0.383}, {1, 1, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        PutProp(plan, &DravikProp::AlignBack, c.alignBack);
        // Starting from -1 shows that both results are really written, also where the answer is 0.
        double l = -1, r = -1;
        Q5Shelf25DSideOffsets(e, 0.52, 0.383, &l, &r, c.both);
        EXPECT_EQ(l, 0);
        EXPECT_NEAR(r, c.right, 1e-12) << c.alignBack << c.both;
    }
}

TEST_F(Q5Elevation, TheDepthVariantsByDepth)
{
    struct Case {
        double depth;
        int32_t wall;
        const char* klass;
        double thick;
        Shape prototype;
    } const cases[] = {
        {0.25, 0, "Q5Shelf_25D_25", 0.1475, {0.27, 0.25, 0.25, 0.8, 0.8, 0, 0}},
        {0.383, 0, "Q5Shelf_25D_38", 0.1475, {0.27, 0.383, 0.383, 1.17, 1.17, 0, 0}},
        {0.52, 0, "Q5Shelf_25D_52", 0.24250000000000002, {0.46, 0.52, 0.52, 2.08, 2.08, 0, 0}},
        {0.6, 0, "Q5Shelf_25D_60", 0.1475, {0.27, 0.6, 0.6, 0.44, 0.44, 0, 0}},
        {0.45, 0, "Q5Shelf_25D_38", 0.1475, {0.27, 0.383, 0.383, 1.17, 1.17, 0, 0}},
        {0.52, 1, "Q5Shelf_25D_38_WallMount", 0.1475, {0.27, 0.383, 0.383, 0.44, 0.44, 0, 0}},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.klass);
        EXPECT_STREQ(DravikQ5Shelf25DVariantFor(c.depth, c.wall), c.klass);
        auto* klass = static_cast<SnapperClass*>(GetClass("DravikQ5", c.klass));
        ASSERT_NE(klass, nullptr);
        EXPECT_DOUBLE_EQ(GetRealProp(klass, &zcs::UpThick), c.thick);
        EXPECT_DOUBLE_EQ(GetRealProp(klass, &zcs::DownThick), c.thick);
        EXPECT_EQ(GetPropOrNil(klass, &zcs::LineStepFloor), 1);
        EXPECT_EQ(klass->parent, GetClass("DravikQ5", "Q5Shelf_25D"));
        // The deep second lines of the templates lie on the inner bars.
        Snapper* e = Elevation(nullptr, c.klass);
        const double d = c.prototype.dL;
        // The two deep templates differ from ExpectedAttaches, whose second lines stand in
        // mid-gable without a type, so they are checked here by hand. For 0.52 the line lies at
        // 0.26 - 0.1195 = 0.1405, for 0.6 at 0.3 - 0.0795 = 0.2205. Depths are compared with a
        // tolerance because they are floating-point values.
        if (std::fabs(d - 0.52) < 1e-10 || std::fabs(d - 0.6) < 1e-10) {
            const double q = d / 2 - (std::fabs(d - 0.52) < 1e-10 ? 0.1195 : 0.0795);
            Attach* second = FindAttach(e, &DravikZname::LeftVert2);
            ExpectNear(GetAttachLineData(second).p1, P(-c.prototype.w / 2, q, 0.1445), "LeftVert2");
            EXPECT_EQ(GetAttachSnapType(second), &DravikSnap::Q5ShelfLineV2);
            EXPECT_NEAR(GetAttachLineStep(second), 0.183, 1e-12);
        } else {
            ExpectLists(e, c.prototype);
        }
    }
}

// The reshape leaves the ordinary lines in the list with their types; it is the state update that
// switches them off. Both steps are checked, the lists first and the activity after the slot call.
TEST_F(Q5Elevation, AWallMountedSectionOffersNothingToHangOn)
{
    Snapper* plan = RunPlan(0, 0, 0.46, 0.383);
    Snapper* e = Elevation(plan, "Q5Shelf_25D_38_WallMount");
    ReshapeObj(e);
    Shape shape {0.46, 0.383, 0.383, 1.172, 1.904, 0, 0};
    shape.wallMount = true;
    ExpectLists(e, shape);
    CallObjSlot(e, kStdUpdateStateChange);
    // The sliding line is switched off together with the four ordinary uprights. The two wall
    // mounting lines are not looked at here.
    for (EnumSym name : {&DravikZname::LeftVert, &DravikZname::LeftVert2, &DravikZname::RightVert,
                         &DravikZname::RightVert2, &DravikZname::Sliding})
        EXPECT_EQ(IsAttachActive(FindAttach(e, name)), 0);
    // An ordinary section keeps its upright lines active.
    Snapper* other = RunPlan(3, 0, 0.46, 0.383);
    Snapper* f = Elevation(other, "Q5Shelf_25D_38", 3, 5);
    ReshapeObj(f);
    CallObjSlot(f, kStdUpdateStateChange);
    EXPECT_NE(IsAttachActive(FindAttach(f, &DravikZname::LeftVert)), 0);
    EXPECT_NE(IsAttachActive(FindAttach(f, &DravikZname::RightVert)), 0);
    // The wall mounting shows no width mark; an ordinary 0.5 wide section does, at 0.21.
    PutRealProp(plan, &zcs::width, 0.5);
    PutRealProp(other, &zcs::width, 0.5);
    ReshapeObj(e);
    ReshapeObj(f);
    EXPECT_EQ(CountKind(e->graph, kGVector), 0);
    ASSERT_EQ(CountKind(f->graph, kGVector), 4);
    for (Graph* c = static_cast<GCollection*>(f->graph)->first; c; c = c->next)
        if (c->kind == kGVector) {
            // Of the four vectors the first one found is compared, and the loop then stops.
            ExpectNear(static_cast<GVector*>(c)->start, P(0.21, 0, 0), "mark");
            break;
        }
}

// Moves B so that a snap of A falls on an attach of B, then asks B for an attach at that spot and
// checks that the snap's types accept it.
TEST_F(Q5Elevation, SectionsJoinEdgeToEdgeOrBySpacing)
{
    Snapper* pa = RunPlan(0, 0, 0.46, 0.383);
    Snapper* pb = RunPlan(1, 0, 0.65, 0.383);
    Snapper* a = Elevation(pa, "Q5Shelf_25D_38", 0, 5);
    Snapper* b = Elevation(pb, "Q5Shelf_25D_38", 0, 5);
    ReshapeObj(a);
    ReshapeObj(b);
    struct Case {
        const char* name;
        double bx;  // B's centre
        EnumSym snap, attach, group;
    } const cases[] = {
        // Edge to edge: A's right contact on B's left one.
        {"contact", 0.23 + 0.325, &zn::right, &zn::left, &zg::dflt},
        // 0.4 apart: A's right spacing snap on B's left spacing point.
        {"spacing", 0.23 + 0.4 + 0.325, &zn::RightSpacing, &zn::LeftSpacing, &zg::Spacing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetObjPos(b, c.bx, 5);
        Snap* s = FindSnap(a, c.snap);
        // The snap's position is taken in global coordinates because the attach is searched on
        // another object. The tolerance of 1e-9 demands that the two points really coincide, and
        // the group keeps the contact and spacing points apart.
        const PointValue at = GetSnapGlobalPos(a, c.snap);
        Attach* found = FindAttachAt(b, at.x, at.y, kPi, c.group, 1e-9);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(GetAttachName(found), c.attach);
        EXPECT_TRUE(SnapAcceptsType(s, GetAttachSnapType(found)));
    }
    // The spacing snaps of the other side meet the other spacing type only.
    EXPECT_FALSE(SnapAcceptsType(FindSnap(a, &zn::LeftSpacing),
                                 GetAttachSnapType(FindAttach(b, &zn::LeftSpacing))));
}

// The height slot moves a wanted height to the nearest entry of the plan's table. Under the desk
// the entries above the desk's height are left out for the length of the call, after which the
// plan must have its own table back.
TEST_F(Q5Elevation, UnderADeskOnlyTheHeightsNotAboveItAreOffered)
{
    Snapper* plan = RunPlan(0, 0, 0.46, 0.383, 1.172, 1.172);
    fseq* heights = NewFSeq(4);
    for (double h : {0.27, 0.74, 1.17}) AppendFSeq(heights, h);
    // The property holds the address of the sequence as an integer, which is why later checks
    // compare addresses to see whether the table was put back.
    PutProp(plan, &DravikProp::Heights, reinterpret_cast<intptr_t>(heights));
    Snapper* e = Elevation(plan);
    ReshapeObj(e);
    // The desk's box holds the section's side snaps; it is connected to something alive.
    SnapperClass* deskClass = PlanClass("DravikQ5", "Q5Desk");
    Graph* box = NewGraph();
    AddGRect(box, -1, -1, 3, 2, &gd::None);
    PutClassGraphs(deskClass, box, nullptr);
    Snapper* desk = Make(deskClass, 0, 0);
    PutRealProp(desk, &DravikProp::LeftHeight, 0.74);
    // Slot 61 reads the wanted height and writes the allowed one through the same pointer; the
    // lambda below turns that into a plain function for the table of cases.
    auto slot = ObjSlot<int32_t (*)(Snapper*, double*)>(e, 61);
    ASSERT_NE(slot, nullptr);
    auto limit = [&](double h) {
        slot(e, &h);
        return h;
    };
    // Without the desk the whole table counts.
    EXPECT_DOUBLE_EQ(limit(1.1), 1.17);
    ConnectBoth(plan, desk, 0, &zg::dflt);
    struct Case {
        double in, out;
    } const cases[] = {{1.1, 0.74}, {0.74, 0.74}, {0.3, 0.27}, {2.0, 0.74}, {0.6, 0.74}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(limit(c.in), c.out) << c.in;
        // The same sequence with its three entries has to be there after each call. Trimming the
        // plan's table in place would pass the height check and fail this one.
        EXPECT_EQ(reinterpret_cast<fseq*>(GetPropOrNil(plan, &DravikProp::Heights)), heights);
        EXPECT_EQ(CountSeq(heights), 3);
    }
    // The table comes back also when the work unwinds; the reduced one is not the plan's.
    fseq* during = nullptr;
    EXPECT_THROW(DravikQ5WithHeightsBelow(plan, 0.74,
                                          [&] {
                                              during = reinterpret_cast<fseq*>(
                                                  GetPropOrNil(plan, &DravikProp::Heights));
                                              // A failed ASSERT returns from the lambda alone; the
                                              // throw below is then skipped and EXPECT_THROW fails
                                              // as well.
                                              ASSERT_EQ(CountSeq(during), 2);
                                              EXPECT_DOUBLE_EQ(GetFSeq(during, 1), 0.74);
                                              throw ZrUnwind(1, nullptr);
                                          }),
                 ZrUnwind);
    // Just the address is compared here. The reduced table belongs to the call that has ended, so
    // its contents must not be read any more.
    EXPECT_NE(during, heights);
    EXPECT_EQ(reinterpret_cast<fseq*>(GetPropOrNil(plan, &DravikProp::Heights)), heights);
    EXPECT_EQ(CountSeq(heights), 3);
    // A plan section without a table of its own runs the work as it is.
    Snapper* bare = RunPlan(4, 0, 0.46, 0.383);
    int runs = 0;
    DravikQ5WithHeightsBelow(bare, 0.74, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    // Running the work must not leave a table behind on a plan section that had none.
    EXPECT_FALSE(HasOwnProp(bare, &DravikProp::Heights));
}

// The reshape of A is made to call the reshape of B from inside, through a replaced slot. The
// inner call must return without rebuilding, and the nesting count must be taken back although the
// outer reshape ends by an exception.
TEST_F(Q5Elevation, AReshapeStartedInsideAnotherOnlyReturns)
{
    Snapper* pa = RunPlan(0, 0, 0.46, 0.383);
    Snapper* pb = RunPlan(2, 0, 0.46, 0.383);
    Snapper* a = Elevation(pa, "Q5Shelf_25D_38", 0, 5);
    Snapper* b = Elevation(pb, "Q5Shelf_25D_38", 2, 5);
    ReshapeObj(b);
    Graph* before = b->graph;
    // A's text alignment reshapes B while A's rebuild runs; then it unwinds.
    static Snapper* sOther = nullptr;
    // The replacement slot is a lambda without captures turned into a plain function pointer, so
    // it can reach these variables because they are static. The value -1 would mean that the slot
    // was not called.
    static int sDepthSeen = -1;
    sOther = b;
    // Slots belong to the class, and A and B are of the same class. The old method is kept so that
    // it can be put back before B is reshaped again; otherwise that reshape would run the throwing
    // replacement too.
    SnapperMethod align = ClassSlots(ObjClass(a))[98];
    SetStdSlot(
        ObjClass(a), 98, +[](Snapper*) {
            sDepthSeen = Q5Shelf25DReshapeDepth();
            ReshapeObj(sOther);
            throw ZrUnwind(1, nullptr);
        });
    EXPECT_THROW(ReshapeObj(a), ZrUnwind);
    EXPECT_EQ(sDepthSeen, 1);
    // An unchanged graph address shows that no rebuild took place; a rebuild replaces the graph,
    // as the last comparison of this test confirms.
    EXPECT_EQ(b->graph, before) << "the nested reshape rebuilt nothing";
    // The guard is back at 0: the next reshape rebuilds.
    EXPECT_EQ(Q5Shelf25DReshapeDepth(), 0);
    ClassSlots(ObjClass(a))[98] = align;
    ReshapeObj(b);
    EXPECT_NE(b->graph, before);
    // The static outlives the test, while the object it points to belongs to the fixture, so the
    // pointer is cleared.
    sOther = nullptr;
}

// The reference number is read back from the drawn graph, while the tool tip is asked through its
// slot with global points. The section stands at (1, 5), so a smaller y is higher up.
TEST_F(Q5Elevation, ToolTipAndReferenceText)
{
    Snapper* plan = RunPlan(0, 0, 0.46, 0.383, 1.172, 1.904);
    Snapper* e = Elevation(plan, "Q5Shelf_25D_38", 1, 5);
    PutProp(e, &zp::rid, 12);
    ReshapeObj(e);
    // Without the resource the key stands for its text, followed at once by the number.
    EXPECT_STREQ(FindText(e->graph), "Q5RefText12");
    auto tip = ObjSlot<void (*)(Snapper*, PointValue, char*)>(e, kBasicToolTip);
    ASSERT_NE(tip, nullptr);
    struct Case {
        double x, y;
        const char* text;
    } const cases[] = {
        {1.0, 5.0, "kept"},
        {1.0, 5.5, "kept"},
        {0.9, 4.9, "421.117.31 Gable 38x117"},
        // Exactly at the middle: the right end, whose gable has no article row here.
        {1.0, 4.9, "kept"},
    };
    for (const Case& c : cases) {
        // The buffer is filled beforehand because a tip without an answer must leave it alone,
        // which a cleared buffer could not show.
        char text[4000] = "kept";
        tip(e, MakePoint(c.x, c.y), text);
        EXPECT_STREQ(text, c.text) << c.x << " " << c.y;
    }
    // No reshape comes between this change and the next question, so the tip has to take the
    // height from the plan section. The point that found no article at 1.904 now names the 1.172
    // gable.
    PutRealProp(plan, &DravikProp::RightHeight, 1.172);
    char text[4000] = "kept";
    tip(e, MakePoint(1.0, 4.9), text);
    EXPECT_STREQ(text, "421.117.31 Gable 38x117");
}

// The main lines lie half the depth behind the front, for example -0.26 at 0.52 deep. The second
// lines have a fixed distance: -0.1195 for the 0.52 section and -0.0795 for the others, including
// 0.383, whose second line is drawn in mid-gable.
TEST_F(Q5Elevation, TheThreeDOffsetOfHungObjects)
{
    struct Case {
        double depth;
        EnumSym attach;
        double y;
    } const cases[] = {
        {0.52, &DravikZname::LeftVert2, -0.1195},  {0.383, &DravikZname::LeftVert2, -0.0795},
        {0.6, &DravikZname::LeftVert2, -0.0795},   {0.52, &DravikZname::LeftVert, -0.26},
        {0.383, &DravikZname::RightVert, -0.1915},
    };
    for (const Case& c : cases) {
        Snapper* plan = RunPlan(0, 0, 0.46, c.depth);
        Snapper* e = Elevation(plan, DravikQ5Shelf25DVariantFor(c.depth, 0));
        auto pos =
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(e, kStdGetRef3DPos);
        // The starting value 1 makes sure that the zeros expected for x and z are written by the
        // slot and not left over.
        double x = 1, y = 1, z = 1;
        pos(e, FindAttach(e, c.attach), &x, &y, &z);
        EXPECT_EQ(x, 0);
        EXPECT_NEAR(y, c.y, 1e-12) << c.depth;
        EXPECT_EQ(z, 0);
    }
}

// Position 1 takes the left gable away, 2 the right one, and 3 neither. A missing gable counts as
// height 0, so the lists keep their length and order and the entries of that side collapse to the
// floor.
TEST_F(Q5Elevation, AnExtraEndGableLosesItsGableOnThatSide)
{
    SnapperClass* anti = RunPlanClass("Q5AntiGable");
    struct Case {
        int32_t position;
        bool leftGone, rightGone;
    } const cases[] = {{1, true, false}, {2, false, true}, {3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Snapper* plan = RunPlan(3 * c.position, 0, 0.46, 0.383, 1.172, 1.904, anti);
        PutProp(plan, &DravikProp::AntiGablePos, c.position);
        Snapper* e = Elevation(plan, "Q5Shelf_25D_38", 3 * c.position, 5);
        ReshapeObj(e);
        // With one height at 0 the sliding line, which ends at the lower gable, ends at the floor
        // too: for position 1 it runs from z = 0.1445 to 0.
        ExpectLists(e, {0.46, 0.383, 0.383, c.leftGone ? 0 : 1.172, c.rightGone ? 0 : 1.904, 0, 0});
        CallObjSlot(e, kStdUpdateStateChange);
        auto off = [&](EnumSym name) { return (FindSnap(e, name)->flags & kSnapDeactivated) != 0; };
        EXPECT_EQ(off(&DravikZname::LeftHeightStretch), c.leftGone);
        EXPECT_EQ(off(&DravikZname::RightHeightStretch), c.rightGone);
        // The left line is active for position 3 alone. At position 2 it is off as well, although
        // the left gable still stands at 1.172.
        EXPECT_EQ(IsAttachActive(FindAttach(e, &DravikZname::LeftVert)) != 0, c.position == 3);
    }
}

// Nothing is dragged here; beginning and ending the stretch is enough to hand A's right height on
// to the neighbour. The plan sections stand apart at x = 0 and 2, so the neighbour is found
// through the join of the elevations.
TEST_F(Q5Elevation, EndingAStretchGivesTheNeighbourTheSameHeight)
{
    Snapper* pa = RunPlan(0, 0, 0.46, 0.383, 1.172, 1.904);
    Snapper* pb = RunPlan(2, 0, 0.46, 0.383, 1.172, 1.172);
    Snapper* a = Elevation(pa, "Q5Shelf_25D_38", 0, 5);
    Snapper* b = Elevation(pb, "Q5Shelf_25D_38", 0.46, 5);
    ReshapeObj(a);
    ReshapeObj(b);
    Join(a, &zn::right, b, &zn::left);
    auto stretchable = ObjSlot<intptr_t (*)(Snapper*, Snap*)>(a, kStdStretchable);
    EXPECT_EQ(stretchable(a, FindSnap(a, &DravikZname::LeftHeightStretch)), 1);
    EXPECT_EQ(stretchable(a, FindSnap(a, &DravikZname::RightHeightStretch)), 1);
    Snap* handle = FindSnap(a, &DravikZname::RightHeightStretch);
    using Stretch = void (*)(Snapper*, PointValue, double, Snap*);
    // Begin has to come before end: it records the handle as the current stretch snap, and end
    // clears that record after passing the height on.
    ObjSlot<Stretch>(a, kStdBeginStretchAnimation)(a, MakePoint(0, 0), 0, handle);
    EXPECT_EQ(DravikQ5CurrentStretchSnap(), handle);
    ObjSlot<Stretch>(a, kStdEndStretchAnimation)(a, MakePoint(0, 0), 0, handle);
    EXPECT_EQ(DravikQ5CurrentStretchSnap(), nullptr);
    EXPECT_DOUBLE_EQ(GetRealProp(pb, &DravikProp::LeftHeight), 1.904);
    // Only the side facing A changes, from 1.172 to 1.904 on B's left. B is not reshaped by this
    // test, so ending the stretch has to bring its lines up to date as well.
    EXPECT_DOUBLE_EQ(GetRealProp(pb, &DravikProp::RightHeight), 1.172);
    // B's elevation follows: its left line now reaches 1.904.
    ExpectNear(GetAttachLinePos(b, &DravikZname::LeftVert).p2, P(-0.23, 0, -1.904), "LeftVert");
}

// When the width grows from 0.46 to 0.65, the left line moves from -0.23 to -0.325, and an object
// connected to it has to move by the same -0.095. Its height on the line stays as it was.
TEST_F(Q5Elevation, WhatHangsOnTheLeftLineFollowsItsMove)
{
    SnapperClass* accClass = PlanClass("DravikQ5", "Q5TestHung");
    struct Case {
        const char* name;
        double newWidth;
        int32_t moves;
        double dx;
    } const cases[] = {
        {"wider", 0.65, 1, -(0.65 - 0.46) / 2},
        {"switch off", 0.65, 0, 0},
        {"same width", 0.46, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* plan = RunPlan(0, 0, 0.46, 0.383);
        Snapper* e = Elevation(plan);
        ReshapeObj(e);
        Snapper* acc = Make(accClass, -0.23, 4.5);
        ConnectBoth(e, acc, 3 * kPi / 2, &DravikZgroup::vertical);
        PutRealProp(plan, &zcs::width, c.newWidth);
        {
            // The switch holds for the lifetime of this object, and the inner block ends it right
            // after the reshape, before the positions are checked.
            DravikQ5NeighbourMoveScope moves(c.moves);
            ReshapeObj(e);
        }
        EXPECT_NEAR(acc->p.x, -0.23 + c.dx, 1e-12);
        EXPECT_NEAR(acc->p.y, 4.5, 1e-12);
        DisconnectPair(e, acc);
    }
}

}  // namespace

namespace {

// The snaps and attaches of an elevation section as text, one a line in their order: name,
// position, angle or step, type and group.
std::string ListText(Snapper* obj)
{
    // A missing symbol becomes a dash and not an empty string, so each line keeps its number of
    // words and SameLine can compare word by word.
    auto name = [](EnumSym sym) { return sym ? std::string(GetEnumName(sym)) : std::string("-"); };
    auto num = [](double v) {
        char text[32];
        // Values that would round to zero are printed as plain 0; otherwise a tiny negative
        // remainder such as -1e-9 would print as -0.000000 and cause needless differences in the
        // files.
        std::snprintf(text, sizeof text, "%.6f", std::fabs(v) < 5e-7 ? 0.0 : v);
        return std::string(text);
    };
    std::string out;
    int i = 0;
    for (Snap* s = GetObjSnaps(obj); s; s = s->next, ++i)
        out += "snap " + std::to_string(i) + " " + name(GetSnapName(s)) + " " + num(s->p.x) + " " +
               num(s->p.y) + " " + num(s->rot) + " " + name(s->types ? s->types->type : nullptr) +
               "\n";
    i = 0;
    for (Attach* a = GetObjAttaches(obj); a; a = a->next, ++i) {
        out += "attach " + std::to_string(i) + " " + name(GetAttachName(a));
        if (AttachKindOf(a) == kAttachLine) {
            const LineValue l = GetAttachLineData(a);
            out += " line " + num(l.p1.x) + " " + num(l.p1.y) + " " + num(l.p2.x) + " " +
                   num(l.p2.y) + " " + num(GetAttachLineStep(a));
        } else {
            const PointValue p = GetAttachPointPos(a);
            out += " point " + num(p.x) + " " + num(p.y);
        }
        out += " " + name(GetAttachSnapType(a)) + " " + name(GetAttachZGroup(a)) + "\n";
    }
    return out;
}

// A file that cannot be opened gives an empty string, which the golden file test takes to mean
// that there is no such file.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Equal word by word, numbers within the last printed digit.
bool SameLine(const std::string& got, const std::string& want)
{
    const std::vector<std::string> a = Words(got), b = Words(want);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char* endA = nullptr;
        char* endB = nullptr;
        const double x = std::strtod(a[i].c_str(), &endA), y = std::strtod(b[i].c_str(), &endB);
        // Both words count as numbers when strtod consumes them to the end. The tolerance lets
        // 0.123456 pass for 0.123457 but not for 0.123459. The running index is compared as a
        // number too, and an index off by one fails.
        const bool numbers = *endA == 0 && *endB == 0 && endA != a[i].c_str();
        if (numbers ? std::fabs(x - y) > 2e-6 : a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace

// The lists of every depth variant, as its template gives them and as a reshape from a plan
// section rebuilds them, against the golden files in data/lists. After a deliberate change of
// the lists, ZR_Q5_WRITE_LISTS=1 in the environment of this test writes the files anew from
// what the program makes; the change then shows in the files' diff for a reviewer.
TEST_F(Q5Elevation, TheListsOfEachDepthVariantMatchTheirGoldenFiles)
{
    struct Case {
        const char* klass;
        double depth;
    } const cases[] = {
        {"Q5Shelf_25D", 0.383},   {"Q5Shelf_25D_25", 0.25}, {"Q5Shelf_25D_38", 0.383},
        {"Q5Shelf_25D_52", 0.52}, {"Q5Shelf_25D_60", 0.6},  {"Q5Shelf_25D_38_WallMount", 0.383},
    };
    const char* write = std::getenv("ZR_Q5_WRITE_LISTS");
    // Writing takes a set, non-empty value other than 0; otherwise the test compares and leaves
    // the files alone.
    const bool writing = write && *write && std::string(write) != "0";
    const std::string folder = std::string(ZR_Q5_DATA) + "/lists";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.klass);
        std::string text = std::string("# ") + c.klass + ": the template\n";
        // Without a plan section and without a reshape, this lists what the class template gave
        // the object.
        text += ListText(Elevation(nullptr, c.klass));
        char head[160];
        std::snprintf(head, sizeof head,
                      "# reshaped from a plan section 0.65 wide, %.3f deep, gables 1.172 and "
                      "1.904\n",
                      c.depth);
        Snapper* plan = RunPlan(0, 0, 0.65, c.depth, 1.172, 1.904);
        Snapper* e = Elevation(plan, c.klass);
        ReshapeObj(e);
        text += head + ListText(e);
        const std::string path = folder + "/" + c.klass + ".txt";
        if (writing) {
            std::filesystem::create_directories(folder);
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before the file is read again below. After writing, the comparison still runs, now
            // against the new file.
            std::ofstream(path, std::ios::binary) << text;
            std::printf("wrote %s\n", path.c_str());
        }
        const std::string want = ReadText(path);
        ASSERT_FALSE(want.empty()) << "no golden file " << path;
        std::istringstream got(text), wanted(want);
        std::string a, b;
        int line = 0;
        while (true) {
            // A line is taken from both texts before either end is tested, so a text that stops
            // early is reported at the first line it lacks and not passed over.
            const bool moreA = static_cast<bool>(std::getline(got, a));
            const bool moreB = static_cast<bool>(std::getline(wanted, b));
            ++line;
            if (!moreA && !moreB) break;
            ASSERT_TRUE(moreA && moreB && SameLine(a, b))
                << path << " line " << line << "\n got: " << (moreA ? a : "(none)")
                << "\nwant: " << (moreB ? b : "(none)");
        }
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// The elevation drawn on a white canvas: a section on gables of 0.44 and 2.087 m as the object
// draws itself, then the two ends of sections hung on the wall on uprights of 1.24 and 2.0 m and
// of 2.2 m with their holders; compared with its reference by ImageMagick (q5_elevation_pictures).
TEST_F(Q5Elevation, ThePicturesOfTheLowestAndTallestGablesAndOfWallUprights)
{
    constexpr int kW = 420, kH = 320;
    constexpr double kScale = 120;
    MemCanvas canvas(kW, kH);
    const rgb fill = MakeRgb(200, 100, 50);
    Snapper* plan = RunPlan(0, 0, 0.46, 0.383, 0.44, 2.087);
    Snapper* e = Elevation(plan);
    ReshapeObj(e);
    // At 120 pixels a metre the canvas is 3.5 by 2.667 m. The floor line stands 0.22 m above the
    // lower edge, which leaves room for the front of a 0.383 deep section, drawn 0.176 m lower.
    // Gables of 2.2 m still end about 0.25 m below the top.
    const double base = kH / kScale - 0.22;
    DrawGraph(canvas.px, GetObjGraph(e), MakePoint(0, 0), MakePoint(0.55, base), 0, kScale, 2, -1);
    Graph* walls[] = {
        Q5Shelf25DSidesGraph(0.46, 0.383, 0.383, 1.24, 2.0, 1, 1, fill, 0, 0, 1, 1, 1, 1, 1, 1),
        Q5Shelf25DSidesGraph(0.46, 0.383, 0.383, 2.2, 2.2, 1, 1, fill, 0, 0, 1, 1, 1, 1, 1, 1),
    };
    // The three drawings stand at 0.55, 1.75 and 2.95 m, one in each third of 1.167 m; the ink
    // count at the end relies on that spacing.
    double x = 1.75;
    for (Graph* g : walls) {
        ASSERT_NE(g, nullptr);
        DrawGraph(canvas.px, g, MakePoint(0, 0), MakePoint(x, base), 0, kScale, 2, -1);
        // These graphs were made for this test directly and are deleted here, unlike the section's
        // own graph drawn above, which stays with its object.
        DeleteGraph(g);
        x += 1.2;
    }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    // The top byte is cleared so that a white pixel equals 0xFFFFFF exactly, which the ink count
    // below compares with.
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/elevation25d.bmp"));
    // Each of the three stands in its own part of the canvas, with ink in it.
    for (int part = 0; part < 3; ++part) {
        int inked = 0;
        for (int y = 0; y < kH; ++y)
            for (int px = part * kW / 3; px < (part + 1) * kW / 3; ++px)
                inked += capture.pixels[size_t(y) * kW + size_t(px)] != 0xFFFFFF;
        // A third of the canvas has 140 * 320 = 44800 pixels, so the limit asks for a little over
        // three percent of it to be drawn on.
        EXPECT_GT(inked, 1500) << part;
    }
}
// A click finds a section by its second graph: on its ends' boxes and its floor band, not in the
// open middle or above a gable.
TEST_F(Q5Elevation, AClickFindsTheSectionOnItsEndsAndItsFloorBand)
{
    // Unequal gables let the cases tell the ends apart: 1.5 is still on the right gable of 1.904,
    // while 1.4 is already above the left one of 1.172.
    Snapper* plan = RunPlan(0, 0, 0.46, 0.383, 1.172, 1.904);
    Snapper* e = Elevation(plan);
    ReshapeObj(e);
    struct Case {
        const char* what;
        double x, y, z;  // a model point of the section, its height z
        bool hit;
    } const cases[] = {
        {"left end", -0.23, 0.1915, 0.6, true},
        {"right end, high", 0.23, 0.1915, 1.5, true},
        {"floor band", 0, 0.383, -0.07, true},
        {"open middle", 0.05, 0, 0.6, false},
        {"above the left gable", -0.23, 0.1915, 1.4, false},
    };
    for (const Case& c : cases) {
        // The height is turned into the drawing's downward direction and the section's position
        // added. For the left end, P(-0.23, 0.1915, -0.6) is about (-0.142, -0.512), which gives
        // (-0.142, 4.488) for a section at (0, 5).
        const PointValue at = AddPoint(e->p, P(c.x, c.y, -c.z));
        EXPECT_EQ(IsGraphHit(GetObjGraph2(e), at, MakePoint(0, 0), e->p, 0, 1) != 0, c.hit)
            << c.what;
    }
}
