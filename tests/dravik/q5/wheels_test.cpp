// The series' wheel tokens: the kind of each class, the symbol and snaps they are drawn and fitted
// with, the kind a token hands to a connected group of sections, the fresh token left on the
// cursor, and the wheel with brakes of old drawings read as the plain one.
#include <gtest/gtest.h>

#include <string>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/geometry/wheel.h"
#include "dravik/q5/body3d.h"
#include "dravik/q5/wheels.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "kernel/t3d/obj3d.h"
#include "tests/dravik/main/graph_dump.h"
#include "tests/dravik/q5/objects_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

class Q5WheelsTest : public Q5ObjectsTest {
protected:
    void SetUp() override
    {
        Q5ObjectsTest::SetUp();
        const struct {
            const char* name;
            LazyClassInitFn init;
        } classes[] = {{"Wheel", &InitQ5WheelClass},   {"WheelA", &InitQ5WheelAClass},
                       {"WheelB", &InitQ5WheelBClass}, {"WheelCBrakes", &InitQ5WheelCBrakesClass},
                       {"WheelC", &InitQ5WheelCClass}, {"WheelD", &InitQ5WheelDClass}};
        for (const auto& c : classes) PutLazyClassInit("DravikQ5", c.name, c.init);
    }
    static SnapperClass* Wheel(const char* name)
    {
        return static_cast<SnapperClass*>(GetClass("DravikQ5", name));
    }
    // A plan section of the series 0.6 wide with side snaps and the wheel attach in its middle.
    SnapperClass* SectionClass()
    {
        auto* klass = NewSnapperClass(
            "DravikQ5", "Q5TestSection",
            static_cast<SnapperClass*>(GetClass("DravikMain", "Dravik2D")), nullptr, nullptr);
        SnapClass* snaps = NewSnapClass("DravikQ5", "Q5TestSectionSnap",
                                        static_cast<SnapClass*>(GetClass("ZR", "BasicSnapClass")));
        Snap* left = NewSnapXY("DravikQ5", snaps, nullptr, 0, 0, kPi, &zt::any, &zn::left);
        NewSnapXY("DravikQ5", snaps, left, 0.6, 0, 0, &zt::any, &zn::right);
        Attach* wheel = AttachPointXY(nullptr, &zn::center, 0.3, 0, &DravikSnap::Wheel);
        AttachAngleXY(wheel, 0.3, 0, 0, &DravikSnap::Wheel);
        PutClassSnaps(klass, left, 0.1, wheel);
        PutProp(klass, &DravikProp::WheelType, 1);
        return klass;
    }
};

// The drawn nodes (all but collections) under a node.
int Leaves(const Graph* node)
{
    if (node->kind != kGCollection) return 1;
    int n = 0;
    for (const Graph* k = static_cast<const GCollection*>(node)->first; k; k = k->next)
        n += Leaves(k);
    return n;
}

TEST_F(Q5WheelsTest, EachClassIsAKindOfWheel)
{
    // The kind's symbol, as its parts give it: the foot (scaled 3) above its base plate; the
    // castors of 2, 3 and 6 each in one scaled group; the base plate alone for the brakes; the
    // two half castors of 5, the second with its brake bar.
    struct Case {
        const char* name;
        const char* parent;
        int32_t kind;
        size_t top;    // nodes under the symbol
        double scale;  // of its first node, 0 when that is no group
        int leaves;
    } const cases[] = {
        {"Wheel", "DravikWheelsClass", 1, 2, 3, 5}, {"WheelA", "Wheel", 2, 1, 2, 4},
        {"WheelB", "Wheel", 3, 1, 1.8, 3},          {"WheelCBrakes", "Wheel", 4, 1, 0, 1},
        {"WheelC", "Wheel", 5, 2, 1.15, 7},         {"WheelD", "Wheel", 6, 1, 1.8, 4}};
    for (const Case& c : cases) {
        SnapperClass* klass = Wheel(c.name);
        ASSERT_NE(klass, nullptr) << c.name;
        EXPECT_STREQ(static_cast<ClassRecord*>(klass->parent)->name, c.parent);
        Snapper* token = Make(klass);
        EXPECT_EQ(Int(token, &DravikProp::WheelType), c.kind);
        ReshapeObj(token);
        // The plan shows the product's wheel symbol of the kind; two snaps at the origin fit
        // the sections' wheel attach and the compact series' ones; no attaches.
        const auto* root = static_cast<const GCollection*>(token->graph);
        ASSERT_NE(root->first, nullptr) << c.name;
        ASSERT_EQ(root->first->kind, kGCollection) << c.name;
        const auto* symbol = static_cast<const GCollection*>(root->first);
        size_t top = 0;
        for (const Graph* k = symbol->first; k; k = k->next) ++top;
        EXPECT_EQ(top, c.top) << c.name;
        ASSERT_NE(symbol->first, nullptr) << c.name;
        EXPECT_DOUBLE_EQ(symbol->first->kind == kGCollection
                             ? static_cast<const GCollection*>(symbol->first)->scale
                             : 0,
                         c.scale)
            << c.name;
        EXPECT_EQ(Leaves(symbol), c.leaves) << c.name;
        Graph* own = DravikWheelGraph(c.kind, 1);
        EXPECT_EQ(DumpGraph(symbol), DumpGraph(own)) << c.name;
        DeleteGraph(own);
        const Snap* s = token->snap;
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->next, nullptr);
        EXPECT_EQ(s->next->next, nullptr);
        EXPECT_EQ(s->types->type, &DravikSnap::Wheel);
        EXPECT_EQ(s->next->types->type, &DravikSnap::TiskelWheel);
        EXPECT_TRUE(s->p.x == 0 && s->p.y == 0 && s->next->p.x == 0 && s->next->p.y == 0);
        EXPECT_EQ(token->attach, nullptr);
    }
}

TEST_F(Q5WheelsTest, AWheelWithBrakesReadFromAnOldDrawingIsThePlainOne)
{
    struct Case {
        const char* name;
        int32_t stored, read;
    } const cases[] = {{"WheelCBrakes", 4, 5},
                       {"Wheel", 4, 5},
                       {"WheelB", 3, 3},
                       {"Wheel", 1, 1},
                       {"WheelD", 6, 6}};
    for (const Case& c : cases) {
        Snapper* token = Make(Wheel(c.name));
        PutProp(token, &DravikProp::WheelType, c.stored);
        SlotOf<int32_t (*)(Snapper*)>(token, kStdVerifyLoad)(token);
        EXPECT_EQ(Int(token, &DravikProp::WheelType), c.read) << c.name << " " << c.stored;
    }
}

TEST_F(Q5WheelsTest, ATokenGivesItsKindToTheConnectedGroupAndLeavesAFreshOneOnTheCursor)
{
    SnapperClass* sectionClass = SectionClass();
    struct Case {
        const char* token;
        int32_t kind;
    } const cases[] = {{"WheelB", 3}, {"WheelA", 2}, {"Wheel", 1}, {"WheelD", 6}};
    for (const Case& c : cases) {
        // A run of three sections and a loose one.
        Snapper* run[3];
        for (int i = 0; i < 3; ++i) run[i] = Make(sectionClass, 0.6 * i, 0);
        for (int i = 0; i < 2; ++i) {
            ConnectSnap(run[i], run[i + 1], FindSnap(run[i], &zn::right), &zg::dflt);
            FindSnap(run[i + 1], &zn::left)->saveGroup = &zg::dflt;
        }
        Snapper* loose = Make(sectionClass, 5, 5);
        Snapper* token = Make(Wheel(c.token), 0.9, 0);
        ReshapeObj(token);
        SlotOf<void (*)(Snapper*, Snap*, double, Attach*)>(token, kSlotSnapped)(
            token, token->snap, 0, FindAttach(run[1], &zn::center));
        for (Snapper* s : run) EXPECT_EQ(Int(s, &DravikProp::WheelType), c.kind) << c.token;
        EXPECT_EQ(Int(loose, &DravikProp::WheelType), 1) << "not connected";

        // Released, the token leaves a fresh foot-class token of its kind on the cursor.
        CanvasWindow* window = GetCurWindow();
        ASSERT_NE(window, nullptr);
        SlotOf<void (*)(Snapper*, PointValue)>(token, kBasicRelease)(token, MakePoint(1, 1));
        Snapper* next = GetCursorObj(window);
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, token);
        EXPECT_EQ(ObjClass(next), Wheel("Wheel"));
        EXPECT_EQ(Int(next, &DravikProp::WheelType), c.kind);
        EXPECT_EQ(Int(next, &zcp::dropped), 0);
        ReleaseCursorObj(window);
    }
}

// Under each gable foot a small body as high as the kind lifts the section: a foot's plate, a
// castor's housing; nothing without wheels.
TEST_F(Q5WheelsTest, WheelBodiesStandUnderTheGablesAsHighAsTheyLift)
{
    const std::string db = (dir() / "wheels.db").string();
    std::ofstream(db, std::ios::binary)
        << "/DravikQ5\n\n((TABLE WheelLookupTable)\n (SCHEMA ((STR key)\n (STR code)\n"
           " (FLOAT zdiff)))\n (SIZE 3)\n (TUPLES\n  (\"01\" \"Foot\" 0.012)\n"
           "  (\"03\" \"WheelB\" 0.075)\n  (\"06\" \"WheelD\" 0.125)))\n";
    OpenDataBase(db.c_str());
    const std::vector<PointValue> feet = {{0, -0.2}, {0, 0.2}, {0.6, -0.2}, {0.6, 0.2}};
    struct Case {
        int32_t kind;
        size_t bodies;
        double side, lift;
    } const cases[] = {{0, 0, 0, 0},
                       {1, 4, 0.04, 0.012},
                       {3, 4, 0.05, 0.075},
                       {6, 4, 0.05, 0.125},
                       {2, 0, 0, 0}};  // WheelA has no row here
    for (const Case& c : cases) {
        std::vector<Q5Box> boxes;
        Q5AddWheelBoxes(&boxes, c.kind, feet);
        ASSERT_EQ(boxes.size(), c.bodies) << c.kind;
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_NEAR(boxes[i].x0, feet[i].x - c.side / 2, 1e-12);
            EXPECT_NEAR(boxes[i].x1, feet[i].x + c.side / 2, 1e-12);
            EXPECT_NEAR(boxes[i].y1 - boxes[i].y0, c.side, 1e-12);
            EXPECT_DOUBLE_EQ(boxes[i].h0, 0);
            EXPECT_NEAR(boxes[i].h1, c.lift, 1e-12) << c.kind;
            EXPECT_NE(boxes[i].finish, nullptr);
        }
        // As meshes in the section's own frame, for its body: z runs down from the floor.
        ResetSceneKit();
        std::vector<Obj3D> parts;
        Q5AppendBoxes3D(&parts, boxes, 0);
        ASSERT_EQ(parts.size(), c.bodies);
        for (size_t i = 0; i < parts.size(); ++i) {
            float lo[3], hi[3];
            GetPrimBounds3D(parts[i], lo, hi);
            EXPECT_NEAR(lo[0], feet[i].x - c.side / 2, 1e-6);
            EXPECT_NEAR(hi[1], feet[i].y + c.side / 2, 1e-6);
            EXPECT_NEAR(lo[2], -c.lift, 1e-6) << c.kind;
            EXPECT_NEAR(hi[2], 0, 1e-6);
        }
        RemoveSceneKit();
    }
}

}  // namespace
