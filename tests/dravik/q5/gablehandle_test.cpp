// The series' gable handle on small sections in a view without a window: the side from the
// pointer's direction (one function for every gable accessory), the bar and the marker against
// corners worked out from the measures, the plan mirrored about its anchor, the walled ends, the
// 0.25 m deep sections and the neighbour's gables refused, only other handles taking its room,
// and its one key whatever its colours; the binder box beside it: its side and line filter, its
// carcass on either side, the shallow sections refused, its room on a second line and its two
// articles; the spice shelf: its frame and wires on either side, its outline box, attach, plan,
// toolbox picture and key.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dravik/main/colour.h"
#include "dravik/q5/acc/gablefamily.h"
#include "dravik/q5/acc/gablehandle.h"
#include "dravik/q5/acc/ordnerbox.h"
#include "dravik/q5/acc/spiceshelf.h"
#include "dravik/q5/class/snapper/gableacc.h"
#include "dravik/q5/init.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/view.h"
#include "tests/dravik/q5/accbase_fixture.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double k = 0.4596194077712559;

int gRefusals = 0;
void CountRefusal(Snapper*, PointValue) { ++gRefusals; }

class Q5GableHandle : public Q5Bays {
protected:
    void SetUp() override
    {
        Q5Bays::SetUp();
        FreeAllDbs();
        const std::string db = (dir() / "handle.db").string();
        std::ofstream(db, std::ios::binary) << kCatalogue;
        OpenDataBase(db.c_str());
        *GetProjectionContext() = InitialProjectionContext();
        view_ = MakeView(800, 600, 100, true);
        SetStdSlot(Class("GableHandle"), kStdDontSnap, &CountRefusal);
        SetStdSlot(Class("OrdnerBox"), kStdDontSnap, &CountRefusal);
        SetStdSlot(Class("SpiceShelf"), kStdDontSnap, &CountRefusal);
        gRefusals = 0;
    }
    static constexpr const char* kCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 4)\n"
        " (TUPLES\n"
        "  (\"Q5 GableHandle\" \"492.025.10\" \"Handle\" \"2640\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 OrdnerBox\" \"492.024.36\" \"Box\" \"2641\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 OrdnerBoxShelves\" \"492.024.37\" \"Shelves\" \"2642\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 DividerChrome\" \"479.101.31\" \"Divider\" \"2468\" 1 \"\" \"Q5\")))\n\n"
        "((TABLE DravikStdColorLookup)\n (SCHEMA ((STR key)\n (INT red)\n (INT green)\n"
        " (INT blue)))\n (SIZE 2)\n (TUPLES\n  (\"Beech\" 222 184 135)\n"
        "  (\"Chrome\" 196 198 204)))\n";

    Snapper* InView(Snapper* obj)
    {
        if (obj) InsertInView(view_, obj, obj->p, 0);
        return obj;
    }
    Snapper* Section(double x, double width, double depth, int32_t leftWall = 0,
                     int32_t rightWall = 0)
    {
        Snapper* plan = Bay(x, width, depth, leftWall, rightWall);
        InView(plan);
        InView(RefOf(plan));
        return plan;
    }
    // The handle's doSnap on the line at the height (drawing y), the pointer dx beside it; joined
    // there when it snapped.
    int32_t Offer(Snapper* obj, Attach* line, double y, double dx)
    {
        const PointValue foot = GetAttachLineGlobal(line).p1;
        const SnapAngle placement {FindSnap(obj, &zn::left), 3 * kPi / 2, line,
                                   MakePoint(foot.x, y)};
        BeginAnimation_1(obj, MakePoint(0, 0), 0);
        const int32_t snapped = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            obj, kStdDoSnap)(obj, MakePoint(foot.x + dx, y), &placement);
        EndAnimation(obj);
        if (snapped) {
            ConnectSnap(obj, line->obj, FindSnap(obj, &zn::left), GetAttachZGroup(line));
            SlotOf<void (*)(Snapper*, Snapper*)>(obj, kStdConnected)(obj, line->obj);
        }
        return snapped;
    }
    Snapper* Handle()
    {
        Snapper* h = InView(New("GableHandle"));
        if (h) ReshapeObj(h);
        return h;
    }

    View* view_ = nullptr;
};

TEST_F(Q5GableHandle, TheSideFollowsTheDirectionBroughtIntoOneTurn)
{
    struct Case {
        double a;
        int32_t left;
    } const cases[] = {{0, 0},
                       {kPi / 2, 1},
                       {kPi, 0},
                       {3 * kPi / 2, 0},
                       {-kPi / 2, 0},
                       {-3 * kPi / 2, 1},
                       {2 * kPi, 0},
                       {2 * kPi + kPi / 2, 1},
                       {5 * kPi + 0.1, 0},
                       {-7 * kPi + 0.1, 0},
                       {-6 * kPi + 0.1, 1},
                       {1e-9, 1}};
    for (const Case& c : cases) EXPECT_EQ(DravikQ5SideOfAngle(c.a), c.left) << c.a;
    // The handle's wrapper: the pointer above the line point on an unturned carrier is left.
    Snapper* bay = Section(0, 0.85, 0.383);
    Attach* line = Line(bay, &DravikZname::LeftVert);
    Snapper* h = Handle();
    EXPECT_EQ(GableHandleSideFromPointer(h, MakePoint(0, 5), line, 0, MakePoint(0, 4)), 1);
    EXPECT_EQ(GableHandleSideFromPointer(h, MakePoint(0, 3), line, 0, MakePoint(0, 4)), 0);
    EXPECT_EQ(DravikQ5GableAccSide(h, MakePoint(0, 3), line, 0, MakePoint(0, 4)), 0);
}

TEST_F(Q5GableHandle, TheBarAndTheMarkerLieWhereTheMeasuresPutThem)
{
    Snapper* h = Handle();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(IsGableHandle(h), 1);
    EXPECT_EQ(IsGableHandle(nullptr), 0);
    EXPECT_EQ(GetPropOrNil(h, &DravikProp::NeedGableHoop), 0);
    for (const int32_t left : {1, 0}) {
        SCOPED_TRACE(left);
        PutProp(h, &zp::IsLeft, left);
        ReshapeObj(h);
        // Four arms and the bar; the bar x 0.2285 to 0.2605 (mirrored: -0.2605 to -0.2285), y
        // 0.013 to 0.37, z -0.15 to -0.118, drawn k y aside and up.
        const Graph* root = GetObjGraph(h);
        ASSERT_EQ(root->kind, kGCollection);
        const Graph* g = static_cast<const GCollection*>(root)->first;
        ASSERT_EQ(g->kind, kGCollection);
        std::vector<const Graph*> parts;
        for (const Graph* c = static_cast<const GCollection*>(g)->first; c; c = c->next)
            parts.push_back(c);
        ASSERT_EQ(parts.size(), 5u);
        const RectValue bar = GetGraphBounds(parts[2]);
        const double x0 = left ? 0.2285 : -0.2605;
        EXPECT_NEAR(bar.x, x0 + k * 0.013, 1e-6);
        EXPECT_NEAR(bar.x + bar.width, x0 + 0.032 + k * 0.37, 1e-6);
        EXPECT_NEAR(bar.y, -0.15 + k * 0.013, 1e-6);
        EXPECT_NEAR(bar.y + bar.height, -0.118 + k * 0.37, 1e-6);
        const Snap* first = FindSnap(h, &zn::left);
        ASSERT_NE(first, nullptr);
        EXPECT_NEAR(MakePointFromFloats(first->drawP).x, (left ? 0.25 : -0.25) + k * 0.357, 1e-6);
        EXPECT_NEAR(MakePointFromFloats(first->drawP).y, -0.118 + k * 0.357, 1e-6);
        EXPECT_NEAR(first->p.x, 0, 1e-12);
        // The plan: arms from the anchor to the bar, mirrored about it.
        Graph* plan = MakeGableHandlePlanGraph(h);
        const RectValue r = GetGraphBounds(plan);
        EXPECT_NEAR(r.x, left ? 0 : -0.266, 1e-6);
        EXPECT_NEAR(r.x + r.width, left ? 0.266 : 0, 1e-6);
        EXPECT_NEAR(r.height, 0.357, 1e-6);
        DeleteGraph(plan);
    }
}

TEST_F(Q5GableHandle, WalledEndsShallowSectionsAndOtherHandlesRefuseIt)
{
    struct Case {
        double depth;
        int32_t leftWall, rightWall;
        EnumSym line;
        int32_t hangs;
    } const cases[] = {
        {0.383, 0, 0, &DravikZname::LeftVert, 1},  {0.383, 1, 0, &DravikZname::LeftVert, 0},
        {0.383, 0, 1, &DravikZname::RightVert, 0}, {0.383, 1, 0, &DravikZname::RightVert, 1},
        {0.25, 0, 0, &DravikZname::LeftVert, 0},   {0.2501, 0, 0, &DravikZname::LeftVert, 1},
    };
    double x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " " + std::to_string(c.leftWall) + " " +
                     std::to_string(c.rightWall));
        Snapper* bay = Section(x += 3, 0.85, c.depth, c.leftWall, c.rightWall);
        Attach* line = Line(bay, c.line);
        gRefusals = 0;
        EXPECT_EQ(Offer(Handle(), line, GetAttachLineGlobal(line).p1.y - 1, 0.2), c.hangs);
        EXPECT_EQ(gRefusals, c.hangs ? 0 : 1);
    }
    // A second handle let go on the first finds room beside it; a gable shelf in the way does
    // not count.
    Snapper* bay = Section(x += 3, 0.85, 0.383);
    Attach* line = Line(bay, &DravikZname::LeftVert);
    const double y = GetAttachLineGlobal(line).p1.y - 0.6;
    Snapper* first = Handle();
    ASSERT_EQ(Offer(first, line, y, 0.2), 1);
    Snapper* second = Handle();
    ASSERT_EQ(Offer(second, line, y, 0.2), 1);
    const double y1 = GetSnapGlobalPos(first, &zn::left).y,
                 y2 = GetSnapGlobalPos(second, &zn::left).y;
    EXPECT_GT(std::fabs(y1 - y2), 0.07) << "the second handle overlaps the first";
    Snapper* shelf = InView(New("GableShelf"));
    ReshapeObj(shelf);
    const PointValue foot = GetAttachLineGlobal(line).p1;
    const SnapAngle placement {FindSnap(shelf, &zn::left), 3 * kPi / 2, line,
                               MakePoint(foot.x, y - 0.4)};
    BeginAnimation_1(shelf, MakePoint(0, 0), 0);
    const int32_t shelfHung = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
        shelf, kStdDoSnap)(shelf, MakePoint(foot.x + 0.2, y - 0.4), &placement);
    EndAnimation(shelf);
    ASSERT_EQ(shelfHung, 1);
    ConnectSnap(shelf, line->obj, FindSnap(shelf, &zn::left), GetAttachZGroup(line));
    const double ys = GetSnapGlobalPos(shelf, &zn::left).y;
    Snapper* third = Handle();
    ASSERT_EQ(Offer(third, line, ys, 0.2), 1);
    EXPECT_NEAR(GetSnapGlobalPos(third, &zn::left).y, ys, 1e-9)
        << "a gable shelf took the handle's room";
}

TEST_F(Q5GableHandle, ItsKeyIsOneWhateverItsColours)
{
    Snapper* h = Handle();
    EXPECT_EQ(Articles(h, h), std::vector<std::string> {"492.025.10"});
    DravikQ5PutStdColor(h, &DravikProp::FrameColor, "Black");
    DravikQ5PutStdColor(h, &DravikProp::DravikColor, "White");
    EXPECT_EQ(Articles(h, h), std::vector<std::string> {"492.025.10"});
}

// A left-hand and a right-hand handle as they draw themselves on a white canvas, beside the line
// they hang on; compared with their reference by ImageMagick (q5_gablehandle_pictures).
TEST_F(Q5GableHandle, TheElevationPictureOfBothSides)
{
    constexpr int kW = 240, kH = 90;
    MemCanvas canvas(kW, kH);
    const double lines[] = {0.35, 1.2};
    for (const int32_t left : {1, 0}) {
        Snapper* h = Handle();
        PutProp(h, &zp::IsLeft, left);
        ReshapeObj(h);
        DrawGraph(canvas.px, GetObjGraph(h), MakePoint(0, 0), MakePoint(lines[left ? 0 : 1], 0.4),
                  0, 140, 2, -1);
    }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    // A beech bar on each half, on its arms (thin strips: their outlines).
    for (int half = 0; half < 2; ++half) {
        int beech = 0, other = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = half * kW / 2; x < (half + 1) * kW / 2; ++x) {
                beech += capture.pixels[size_t(y) * kW + x] == 0xDEB887;
                other += capture.pixels[size_t(y) * kW + x] == 0;
            }
        EXPECT_GT(beech, 40) << half;
        EXPECT_GT(other, 40) << half;
    }
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/gablehandle25d.bmp"));
}

TEST_F(Q5GableHandle, TheBinderBoxCountsOnlyTheItemsOfItsSide)
{
    Snapper* vertical = Make(
        NewSnapperClass("DravikQ5", "TestVertical", Class("VerticalAcc"), nullptr, nullptr), 0, 0);
    Snapper* leftAcc = Handle();
    Snapper* rightAcc = Handle();
    PutProp(rightAcc, &zp::IsLeft, 0);
    struct Case {
        int32_t side;
        Snapper* item;
        int32_t counts;
    } const cases[] = {{1, vertical, 1}, {0, vertical, 0}, {1, leftAcc, 1}, {0, leftAcc, 0},
                       {1, rightAcc, 0}, {0, rightAcc, 1}, {1, nullptr, 0}};
    for (const Case& c : cases) {
        OrdnerBoxSnapSide = c.side;
        EXPECT_EQ(OrdnerBoxLineFilter(c.item), c.counts) << c.side;
    }
}

TEST_F(Q5GableHandle, TheBinderBoxHangsToThePointersSideAndRefusesShallowSections)
{
    Snapper* bay = Section(0, 0.85, 0.383);
    Attach* line = Line(bay, &DravikZname::LeftVert);
    Snapper* box = InView(New("OrdnerBox"));
    ASSERT_NE(box, nullptr);
    ReshapeObj(box);
    EXPECT_EQ(GetPropOrNil(box, &zp::Hidden), 0);
    // The line checks at -+0.2205 whatever the box's own snap diff.
    PutRealProp(box, &DravikQ5Prop::VertAccSnapDiff, 0.3);
    ReshapeObj(box);
    const Snap* left2 = FindSnap(box, &zn::left2);
    ASSERT_NE(left2, nullptr);
    EXPECT_NEAR(left2->p.x, -k * 0.2205, 1e-12);
    EXPECT_NEAR(left2->p.y, 0.36 - k * 0.2205, 1e-12);
    EXPECT_NEAR(FindSnap(box, &zn::left)->p.y, 0.03, 1e-12);
    const double y = GetAttachLineGlobal(line).p1.y - 1;
    struct Side {
        double dx;
        int32_t left, block;
        double x0;
    } const sides[] = {{-0.2, 0, 2, -0.2505}, {0.2, 1, 1, 0.0105}, {-0.1, 0, 2, -0.2505}};
    for (const Side& c : sides) {
        SCOPED_TRACE(c.dx);
        gRefusals = 0;
        ASSERT_EQ(Offer(box, line, y, c.dx), 1);
        EXPECT_EQ(GetPropOrNil(box, &zp::IsLeft), c.left);
        EXPECT_EQ(GetPropOrNil(box, &DravikProp::BlockVerticalLines), c.block);
        EXPECT_NEAR(GetGraphBounds(GetObjGraph(box)).x, c.x0, 1e-6);
        DisconnectPair(box, line->obj);
    }
    struct Depth {
        double depth;
        int32_t hangs;
    } const depths[] = {{0.25, 0}, {0.25 + 5e-11, 0}, {0.2501, 1}};
    double x = 3;
    for (const Depth& c : depths) {
        Snapper* shallow = Section(x += 3, 0.85, c.depth);
        Attach* l = Line(shallow, &DravikZname::LeftVert);
        gRefusals = 0;
        Snapper* b = InView(New("OrdnerBox"));
        ReshapeObj(b);
        EXPECT_EQ(Offer(b, l, GetAttachLineGlobal(l).p1.y - 1, 0.2), c.hangs) << c.depth;
        EXPECT_EQ(gRefusals, c.hangs ? 0 : 1) << c.depth;
    }
    EXPECT_EQ(Articles(box, box), (std::vector<std::string> {"492.024.36", "492.024.37"}));
}

// Inside the bay on its right line the box reaches over to the left line: a wire shelf there at its
// height moves it (or refuses it); outside it, on the other side, the left line does not count.
TEST_F(Q5GableHandle, TheBinderBoxInsideABayLooksForRoomOnTheLeftLineToo)
{
    struct Case {
        double dx;
        bool shelf, moved;
    } const cases[] = {{-0.2, false, false}, {-0.2, true, true}, {0.2, true, false}};
    double x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + (c.shelf ? " with a shelf" : ""));
        Snapper* bay = Section(x += 3, 0.85, 0.383);
        Attach* left = Line(bay, &DravikZname::LeftVert);
        Attach* right = Line(bay, &DravikZname::RightVert);
        const double y = GetAttachLineGlobal(left).p1.y - 0.8;
        if (c.shelf) {
            Snapper* shelf = InView(New("WireShelf"));
            ASSERT_NE(shelf, nullptr);
            PutRealProp(shelf, &zcs::width, 0.85);
            ReshapeObj(shelf);
            const PointValue foot = GetAttachLineGlobal(left).p1;
            const PointValue at = GetSnapPos(shelf, &zn::left);
            SetObjPos(shelf, foot.x - at.x, y - at.y);
            ConnectSnap(shelf, left->obj, FindSnap(shelf, &zn::left), GetAttachZGroup(left));
        }
        Snapper* box = InView(New("OrdnerBox"));
        ReshapeObj(box);
        gRefusals = 0;
        const int32_t hung = Offer(box, right, y, c.dx);
        EXPECT_EQ(hung + gRefusals, 1);
        if (!hung) {
            EXPECT_TRUE(c.moved) << "refused with nothing in its way";
            continue;
        }
        const double got = GetSnapGlobalPos(box, &zn::left).y;
        EXPECT_EQ(std::fabs(got - y) > 1e-6, c.moved) << got << " for " << y;
    }
}

// A binder box on each side of its line as it draws itself, compared with its reference by
// ImageMagick (q5_ordnerbox_pictures).
TEST_F(Q5GableHandle, TheElevationPictureOfTheBinderBox)
{
    constexpr int kW = 240, kH = 110;
    MemCanvas canvas(kW, kH);
    for (const int32_t side : {1, 0}) {
        Graph* g = DrawOrdnerBox25D(0.24, 0.383, 0.36, DravikGetStdColorRgb("Chrome"), side);
        DrawGraph(canvas.px, g, MakePoint(0, 0), MakePoint(side ? 0.1 : 1.4, 0.1), 0, 140, 2, -1);
        DeleteGraph(g);
    }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    for (int half = 0; half < 2; ++half) {
        int inked = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = half * kW / 2; x < (half + 1) * kW / 2; ++x)
                inked += capture.pixels[size_t(y) * kW + x] != 0xFFFFFF;
        EXPECT_GT(inked, 1000) << half;
    }
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/ordnerbox25d.bmp"));
}

// The drawn bounds of a box of the model frame: x + k y across, z + k y up.
void ExpectBox(const Graph* g, double x0, double x1, double y0, double y1, double z0, double z1)
{
    const RectValue r = GetGraphBounds(g);
    EXPECT_NEAR(r.x, x0 + k * y0, 1e-6);
    EXPECT_NEAR(r.x + r.width, x1 + k * y1, 1e-6);
    EXPECT_NEAR(r.y, z0 + k * y0, 1e-6);
    EXPECT_NEAR(r.y + r.height, z1 + k * y1, 1e-6);
}

TEST_F(Q5GableHandle, TheSpiceShelfsFrameAndWiresLieWhereTheMeasuresPutThem)
{
    Snapper* s = InView(New("SpiceShelf"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(GetPropOrNil(s, &DravikProp::NeedGableHoop), 0);
    EXPECT_EQ(GetPropOrNil(s, &zp::Hidden), 0);
    struct Case {
        int32_t left;
        double back0, back1, outer0, inner0, wire0, wire1;
    } const cases[] = {{1, 0.01373, 0.17373, 0.16673, 0.03873, 0.04073, 0.16873},
                       {0, -0.167, -0.007, -0.167, -0.039, -0.162, -0.034}};
    const double wires[] = {0.3377, 0.2611, 0.1845, 0.1079, 0.0313};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        PutProp(s, &zp::IsLeft, c.left);
        ReshapeObj(s);
        const Graph* g = static_cast<const GCollection*>(GetObjGraph(s))->first;
        std::vector<const Graph*> parts;
        for (const Graph* p = static_cast<const GCollection*>(g)->first; p; p = p->next)
            parts.push_back(p);
        ASSERT_EQ(parts.size(), 9u);
        for (int i = 0; i < 5; ++i) ExpectBox(parts[i], c.wire0, c.wire1, wires[i], wires[i], 0, 0);
        ExpectBox(parts[5], c.back0, c.back1, -0.007, 0, 0, 0.007);
        ExpectBox(parts[6], c.outer0, c.outer0 + 0.007, 0, 0.369, 0, 0.007);
        ExpectBox(parts[7], c.inner0, c.inner0 + 0.007, 0, 0.369, 0, 0.007);
        ExpectBox(parts[8], c.back0, c.back1, 0.369, 0.376, 0, 0.007);
        // The plan reaches the height away from the anchor, to the shelf's side.
        Graph* plan = MakeSpiceShelfPlanGraph(s);
        const RectValue r = GetGraphBounds(plan);
        EXPECT_NEAR(r.x, c.left ? 0 : -0.16, 1e-6);
        EXPECT_NEAR(r.width, 0.16, 1e-6);
        EXPECT_NEAR(r.height, 0.383, 1e-6);
        DeleteGraph(plan);
        // The marker by the height, the hanging point 0.03 down.
        const Snap* first = FindSnap(s, &zn::left);
        ASSERT_NE(first, nullptr);
        EXPECT_NEAR(MakePointFromFloats(first->drawP).x, (c.left ? 0.08 : -0.08) + k * 0.383, 1e-6);
        EXPECT_NEAR(first->p.y, 0.03, 1e-9);
    }
    // The width moves nothing of the frame; it sizes the outline box and moves the attach.
    PutProp(s, &zp::IsLeft, 1);
    ReshapeObj(s);
    const RectValue before = GetGraphBounds(GetObjGraph(s));
    ExpectBox(GetObjGraph2(s), 0.0055, 0.1655, -0.0055, 0.3775, 0, 0.011);
    PutRealProp(s, &zcs::width, 0.05);
    ReshapeObj(s);
    const RectValue after = GetGraphBounds(GetObjGraph(s));
    EXPECT_NEAR(after.x, before.x, 1e-12);
    EXPECT_NEAR(after.width, before.width, 1e-12);
    ExpectBox(GetObjGraph2(s), 0.025, 0.185, -0.025, 0.358, 0, 0.05);
    ASSERT_NE(FindAttach(s, &zn::center), nullptr);
    EXPECT_NEAR(GetAttachPos(s, &zn::center).x, 0.025, 1e-9);
    // The toolbox picture: the left-hand frame four times over, whatever the side.
    PutProp(s, &zp::IsLeft, 0);
    ReshapeObj(s);
    Graph* tb = SlotOf<Graph* (*)(Snapper*)>(s, kStdToolboxShape)(s);
    const RectValue r = GetGraphBounds(tb);
    EXPECT_NEAR(r.x, 4 * (0.01373 - k * 0.007), 1e-5);
    EXPECT_NEAR(r.width, 4 * (0.16 + k * 0.383), 1e-5);
    DeleteGraph(tb);
    // One article whatever its side: the chrome divider.
    EXPECT_EQ(Articles(s, s), std::vector<std::string> {"479.101.31"});
}

TEST_F(Q5GableHandle, TheSpiceShelfHangsOnDeepSectionsOnly)
{
    double x = 0;
    for (const double depth : {0.383, 0.25}) {
        SCOPED_TRACE(depth);
        Attach* line = Line(Section(x += 3, 0.85, depth), &DravikZname::LeftVert);
        Snapper* s = InView(New("SpiceShelf"));
        ReshapeObj(s);
        gRefusals = 0;
        EXPECT_EQ(Offer(s, line, GetAttachLineGlobal(line).p1.y - 1, 0.2), depth > 0.3 ? 1 : 0);
        EXPECT_EQ(gRefusals, depth > 0.3 ? 0 : 1);
    }
}

// A spice shelf on each side of its line as it draws itself, compared with its reference by
// ImageMagick (q5_spiceshelf_pictures).
TEST_F(Q5GableHandle, TheElevationPictureOfTheSpiceShelf)
{
    constexpr int kW = 240, kH = 90;
    MemCanvas canvas(kW, kH);
    for (const int32_t side : {1, 0}) {
        Graph* g = DrawSpiceShelf25D(0.011, 0.383, 0.16, 5, DravikGetStdColorRgb("Chrome"), side);
        DrawGraph(canvas.px, g, MakePoint(0, 0), MakePoint(side ? 0.1 : 1.5, 0.1), 0, 140, 2, -1);
        DeleteGraph(g);
    }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    for (int half = 0; half < 2; ++half) {
        int inked = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = half * kW / 2; x < (half + 1) * kW / 2; ++x)
                inked += capture.pixels[size_t(y) * kW + x] != 0xFFFFFF;
        EXPECT_GT(inked, 300) << half;
    }
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/spiceshelf25d.bmp"));
}

}  // namespace
