// The 3D bodies of the series' other shelves (a wood shelf among them) and of the parts on a wire
// shelf, hung on a section of the series as the renderer gets them: each body goes through the 3D
// kernel's export walk into an OBJ file of its own, and the section with all of them into one more;
// readback3d_check.sh has assimp read each back and check that it lies inside the section it hangs
// on (its gables' outer faces, half its depth to each side, up its gables' height), the flex shelf
// inside the section widened by the depth its slant reaches beyond it. Bottles on a wine shelf
// and in a wine rack lie inside a section turned in the plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dravik/main/symbols.h"
#include "dravik/q5/acc/flexshelf.h"
#include "kernel/basic/seq.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/view.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "tests/dravik/q5/accbase_fixture.h"
#include "tests/dravik/q5/dragonto.h"
#include "tests/t3d/objwriter.h"
#include "tests/t3d/scenekit.h"

namespace {

namespace fs = std::filesystem;

constexpr double G = 0.021, D = 0.383, H = 1.172, W = 0.85;

struct Extent {
    double lo[3], hi[3];
};

class Q5Shelves3D : public Q5Bays {
protected:
    void SetUp() override
    {
        Q5Bays::SetUp();
        ResetSceneKit();
        UseRealKit();
        SetExportFaceting3D();
        out_ = fs::path(ZR_Q5_ARTIFACTS) / "q5" / "shelves3d";
    }
    SnapperClass* ShelfClass() override { return Class("Q5Shelf"); }
    void TearDown() override
    {
        RemoveSceneKit();
        Q5Bays::TearDown();
    }

    void Write(const std::string& name, const Extent& e, const std::vector<Obj3D>& bodies)
    {
        pseq* s = NewPSeq(8);
        for (Obj3D b : bodies) AppendPSeq(s, PrimAsPtr(b));
        ObjWriter w;
        ExportObj(&w, s);
        DeleteSeq(s);
        EXPECT_FALSE(w.faces.empty()) << name;
        for (const ObjFace& f : w.faces)
            for (const auto& c : f.corners)
                for (double v : c) ASSERT_TRUE(std::isfinite(v)) << name;
        std::ofstream(out_ / (name + ".obj")) << w.Text();
        std::ofstream(out_ / (name + ".extent"))
            << "within " << e.lo[0] << " " << e.lo[1] << " " << e.lo[2] << " " << e.hi[0] << " "
            << e.hi[1] << " " << e.hi[2] << "\n";
    }
    static Obj3D Body(Snapper* obj)
    {
        auto get3D = SlotOf<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D);
        return static_cast<Obj3D>(get3D ? get3D(obj, 0) : 0);
    }
    // The extent of the object's body as the export walk gives it, in the frame's own plan
    // coordinates (the plan's without one); the body is kept in bodies for the test to delete.
    static Extent BodyExtent(Snapper* obj, std::vector<Obj3D>& bodies, Snapper* frame = nullptr)
    {
        Extent e {{1e9, 1e9, 1e9}, {-1e9, -1e9, -1e9}};
        const Obj3D body = Body(obj);
        EXPECT_NE(body, Obj3D(0));
        if (!body) return e;
        bodies.push_back(body);
        pseq* s = NewPSeq(1);
        AppendPSeq(s, PrimAsPtr(body));
        ObjWriter w;
        ExportObj(&w, s);
        DeleteSeq(s);
        for (const ObjFace& f : w.faces)
            for (const auto& c : f.corners) {
                double at[3] = {c[0], c[1], c[2]};
                if (frame) {
                    const PointValue p = InverseTransformObjPos(frame, MakePoint(c[0], c[1]));
                    at[0] = p.x;
                    at[1] = p.y;
                }
                for (int i = 0; i < 3; ++i) {
                    e.lo[i] = std::min(e.lo[i], at[i]);
                    e.hi[i] = std::max(e.hi[i], at[i]);
                }
            }
        return e;
    }
    // A section W wide and D deep with the series' own elevation, both shaped: a shelf hung on
    // its line is answered through that line.
    Snapper* SeriesBay()
    {
        Snapper* bay = Bay(0, W, D);
        Snapper* elev = New("Q5Shelf_25D_38", 0, 5);
        if (!elev) return nullptr;
        PutObjProp(elev, &zp::ref0, bay);
        PutObjProp(bay, &zp::ref, elev);
        PutRealProp(elev, &zcs::width, W);
        PutRealProp(elev, &zcs::depth, D);
        ReshapeObj(bay);
        ReshapeObj(elev);
        return bay;
    }
    // The shelf hung by its left snap on the section's left line, the height up the line.
    Snapper* Hang(const char* klass, Snapper* bay, double up)
    {
        Snapper* shelf = New(klass);
        if (!shelf) return nullptr;
        PutRealProp(shelf, &zcs::width, W);
        PutRealProp(shelf, &zcs::depth, D);
        DravikQ5PutStdColor(shelf, &DravikProp::FrameColor, "Chrome");
        ReshapeObj(shelf);
        Snapper* elev = RefOf(bay);
        const PointValue foot = GetAttachLineGlobal(FindAttach(elev, &DravikZname::LeftVert)).p1;
        const PointValue snap = GetSnapPos(shelf, &zn::left);
        SetObjPos(shelf, foot.x - snap.x, foot.y - up - snap.y);
        ConnectSnap(shelf, elev, FindSnap(shelf, &zn::left), &DravikZgroup::vertical);
        return shelf;
    }
    // The part put by its snap on the carrier's attach (a line: half way along) and joined there.
    Snapper* On(const char* klass, EnumSym snapName, Snapper* carrier, EnumSym attachName)
    {
        Snapper* part = New(klass);
        Attach* a = FindAttach(carrier, attachName);
        if (!part || !a || !FindSnap(part, snapName)) return nullptr;
        DravikQ5PutStdColor(part, &DravikProp::FrameColor, "Chrome");
        PointValue at = TransformAttach(carrier, attachName);
        if (IsAttachLine(a)) {
            const LineValue l = GetAttachLineGlobal(a);
            at = MakePoint((l.p1.x + l.p2.x) / 2, (l.p1.y + l.p2.y) / 2);
        }
        const PointValue s = TransformObjPos(part, FindSnap(part, snapName)->p);
        SetObjPos(part, part->p.x + at.x - s.x, part->p.y + at.y - s.y);
        ConnectSnap(part, carrier, FindSnap(part, snapName), GetAttachZGroup(a));
        ReshapeObj(part);
        return part;
    }

    fs::path out_;
};

TEST_F(Q5Shelves3D, TheShelvesAndThePartsOnAWireShelfLieInsideTheirSection)
{
    // Only this test writes the folder, afresh.
    fs::remove_all(out_);
    fs::create_directories(out_);
    Snapper* bay = SeriesBay();
    ASSERT_NE(bay, nullptr);
    const Extent section {{0, -D / 2, -H}, {W + G, D / 2, 0}};
    // The flex shelf's far end reaches its far depth in front of the section.
    const double reach = FlexShelfFarDepth(D) - D;
    const Extent flex {{0, -D / 2 - reach, -H}, {W + G, D / 2 + reach, 0}};
    struct Hung {
        const char* klass;
        double up;
    } const hung[] = {{"WireShelf", 0.2},  {"MetalShelf", 0.45},   {"PerfMetalShelf", 0.6},
                      {"NewsShelf", 0.75}, {"TerminalShelf", 0.9}, {"CDShelf", 1.0},
                      {"FlexShelf", 1.1},  {"WoodShelfC5", 0.3}};
    std::vector<Obj3D> all;
    Snapper* wire = nullptr;
    for (const Hung& h : hung) {
        Snapper* shelf = Hang(h.klass, bay, h.up);
        ASSERT_NE(shelf, nullptr) << h.klass;
        if (std::string(h.klass) == "WireShelf") wire = shelf;
        const Obj3D body = Body(shelf);
        ASSERT_NE(body, Obj3D(0)) << h.klass;
        Write(h.klass, std::string(h.klass) == "FlexShelf" ? flex : section, {body});
        all.push_back(body);
    }
    struct Part {
        const char* klass;
        EnumSym snap, attach;
    } const parts[] = {{"Strength", &zn::center, &DravikZname::Strength},
                       {"Divider", &DravikZname::ShelfAcc, &DravikZname::ShelfHor},
                       {"DiscArchive", &DravikZname::ShelfAcc, &DravikZname::ShelfHor},
                       {"Front", &zn::center, &zn::up}};
    for (const Part& p : parts) {
        Snapper* part = On(p.klass, p.snap, wire, p.attach);
        ASSERT_NE(part, nullptr) << p.klass;
        const Obj3D body = Body(part);
        ASSERT_NE(body, Obj3D(0)) << p.klass;
        Write(p.klass, section, {body});
        all.push_back(body);
    }
    Write("section", section, {Body(bay)});
    Write("section-with-shelves", flex, all);
    BeginPrimDelete3D();
    for (Obj3D b : all) MarkPrimForDelete3D(b);
    EndPrimDelete3D();
}

// The computer shelf hung in a section of its 1.04 m: its boards lie inside the section, and the
// drawer, pulled out 45 cm from the back and 42.3 cm deep, reaches in front of it only as far.
TEST_F(Q5Shelves3D, TheComputerShelfLiesInItsSectionItsDrawerOutInFront)
{
    fs::create_directories(out_);
    constexpr double wide = 1.04, reach = 0.45 + 0.423;
    Snapper* bay = Bay(0, wide, D);
    Snapper* elev = New("Q5Shelf_25D_38", 0, 5);
    ASSERT_NE(elev, nullptr);
    PutObjProp(elev, &zp::ref0, bay);
    PutObjProp(bay, &zp::ref, elev);
    PutRealProp(elev, &zcs::width, wide);
    PutRealProp(elev, &zcs::depth, D);
    ReshapeObj(bay);
    ReshapeObj(elev);
    Snapper* shelf = New("ComputerShelf");
    ASSERT_NE(shelf, nullptr);
    ReshapeObj(shelf);
    const PointValue foot = GetAttachLineGlobal(FindAttach(elev, &DravikZname::LeftVert)).p1;
    const PointValue snap = GetSnapPos(shelf, &zn::left);
    SetObjPos(shelf, foot.x - snap.x, foot.y - 0.7 - snap.y);
    ConnectSnap(shelf, elev, FindSnap(shelf, &zn::left), &DravikZgroup::vertical);
    const Obj3D body = Body(shelf);
    ASSERT_NE(body, Obj3D(0));
    Write("ComputerShelf", {{0, -D / 2, -H}, {wide + G, -D / 2 + reach, 0}}, {body});
    BeginPrimDelete3D();
    MarkPrimForDelete3D(body);
    EndPrimDelete3D();
}

// A part on a shelf's line sits in 3D where it sits along the line, on the shelf. The section is
// the series' own plan section with its own elevation, so the shelf's carrier answers through
// the line it hangs on (its place along the line and its top come from there): the divider let go
// half way along the wire shelf's line has its posts at the shelf's middle, and it and the disc
// archive stand on the shelf's top (z grows downward: the top is the shelf's least z).
TEST_F(Q5Shelves3D, APartOnAShelfsLineSitsWhereItSitsAlongTheLineOnTheShelf)
{
    Snapper* bay = SeriesBay();
    ASSERT_NE(bay, nullptr);
    // Three steps of 0.183 up the line.
    Snapper* wire = Hang("WireShelf", bay, 3 * 0.183);
    ASSERT_NE(wire, nullptr);
    ASSERT_NE(MatchingAttach(wire, &zn::left), nullptr) << "the shelf hangs on no line";
    std::vector<Obj3D> bodies;
    const Extent shelf = BodyExtent(wire, bodies);
    EXPECT_NEAR(shelf.hi[2] - shelf.lo[2], 0.021, 2e-3);
    for (const char* klass : {"Divider", "DiscArchive"}) {
        Snapper* part = On(klass, &DravikZname::ShelfAcc, wire, &DravikZname::ShelfHor);
        ASSERT_NE(part, nullptr) << klass;
        const Extent b = BodyExtent(part, bodies);
        EXPECT_NEAR(b.hi[2], shelf.lo[2], 2e-3)
            << klass << " from " << b.lo[2] << " to " << b.hi[2] << ", the shelf from "
            << shelf.lo[2] << " to " << shelf.hi[2];
        // The divider's posts stand left of its snap, as the elevation draws them.
        if (std::string(klass) == "Divider") {
            EXPECT_NEAR(b.hi[0], (shelf.lo[0] + shelf.hi[0]) / 2, 1e-3)
                << "posts from " << b.lo[0] << " to " << b.hi[0] << ", the shelf from "
                << shelf.lo[0] << " to " << shelf.hi[0];
        }
    }
    BeginPrimDelete3D();
    for (Obj3D b : bodies) MarkPrimForDelete3D(b);
    EndPrimDelete3D();
}

PointValue Middle(Attach* line)
{
    const LineValue l = GetAttachLineGlobal(line);
    return MakePoint((l.p1.x + l.p2.x) / 2, (l.p1.y + l.p2.y) / 2);
}

// Bottles in a section turned in the plan lie turned with it in 3D: one on the wine shelf's
// line along the section's depth, and those in a wine rack on a wire shelf's board across the
// section's width, each inside the section, however it is turned.
TEST_F(Q5Shelves3D, BottlesLieTurnedWithTheirTurnedSection)
{
    auto pavonex = [this](const char* name) {
        SnapperClass* klass = PavonexClass(name);
        Snapper* obj = klass ? Make(klass, 0, 0) : nullptr;
        if (obj) ReshapeObj(obj);
        return obj;
    };
    std::vector<Obj3D> bodies;
    for (double degrees : {0.0, 30.0, 90.0, 180.0}) {
        SCOPED_TRACE(degrees);
        Snapper* bay = SeriesBay();
        ASSERT_NE(bay, nullptr);
        SetObjPos(bay, 3, 2);
        SetObjRot(bay, degrees * 3.141592653589793 / 180);
        auto inside = [&](const Extent& e, const char* what) {
            EXPECT_GE(e.lo[0], -1e-6) << what;
            EXPECT_LE(e.hi[0], W + G + 1e-6) << what;
            EXPECT_GE(e.lo[1], -D / 2 - 1e-6) << what;
            EXPECT_LE(e.hi[1], D / 2 + 1e-6) << what;
        };
        Snapper* wine = Hang("WineShelf", bay, 0.6);
        ASSERT_NE(wine, nullptr);
        Snapper* lying = pavonex("WineBottle");
        ASSERT_NE(lying, nullptr);
        Attach* wineLine = FindAttach(wine, &DravikZname::WineLine);
        ASSERT_NE(wineLine, nullptr);
        ASSERT_TRUE(DragOnto(lying, &DravikZname::WineLine, wineLine, Middle(wineLine)));
        const Extent deep = BodyExtent(lying, bodies, bay);
        inside(deep, "on the wine shelf");
        EXPECT_NEAR(deep.hi[1] - deep.lo[1], 0.3, 1e-3) << "along the depth";
        EXPECT_NEAR(deep.hi[0] - deep.lo[0], 0.075, 1e-3);

        Snapper* wire = Hang("WireShelf", bay, 0.2);
        ASSERT_NE(wire, nullptr);
        Snapper* rack = pavonex("WineRack");
        ASSERT_NE(rack, nullptr);
        Attach* board = FindAttach(wire, &DravikZname::ShelfHor);
        ASSERT_TRUE(DragOnto(rack, &DravikZname::ShelfAcc, board, Middle(board)));
        const Extent frames = BodyExtent(rack, bodies, bay);
        inside(frames, "the rack");
        EXPECT_NEAR(frames.hi[0] - frames.lo[0], 0.346, 1e-3) << "the rack across the width";
        Attach* line = FindAttach(rack, &DravikZname::WineLineV);
        ASSERT_NE(line, nullptr);
        Snapper* across = pavonex("WineBottle");
        ASSERT_TRUE(DragOnto(across, &DravikZname::WineLine, line, Middle(line)));
        const Extent wide = BodyExtent(across, bodies, bay);
        inside(wide, "in the rack");
        EXPECT_NEAR(wide.hi[0] - wide.lo[0], 0.3, 1e-3) << "along the width";
        EXPECT_NEAR(wide.hi[1] - wide.lo[1], 0.075, 1e-3);
        EXPECT_GE(wide.lo[0], frames.lo[0]);
        EXPECT_LE(wide.hi[0], frames.hi[0]);
    }
    BeginPrimDelete3D();
    for (Obj3D b : bodies) MarkPrimForDelete3D(b);
    EndPrimDelete3D();
}

// Two lone sections side by side, their elevations touching: the second's left gable line lies
// on the first's right one, so a shelf let go there takes the first's line. The shelf spans the
// second section's bay, and its board and the rack on it lie in the second section however it is
// turned, and so does a bottle in the rack, not in the first.
TEST_F(Q5Shelves3D, AShelfOnTheLineTwoTouchingElevationsShareLiesInTheSectionItSpans)
{
    std::vector<Obj3D> bodies;
    for (double degrees : {0.0, 90.0, 180.0}) {
        SCOPED_TRACE(degrees);
        View* view = MakeBareView(true);
        Snapper* first = SeriesBay();
        ASSERT_NE(first, nullptr);
        Snapper* second = SeriesBay();
        ASSERT_NE(second, nullptr);
        SetObjPos(second, W + G, 0);
        Snapper* left = RefOf(first);
        Snapper* right = RefOf(second);
        const PointValue shared = GetAttachLineGlobal(FindAttach(left, &DravikZname::RightVert)).p1;
        const PointValue own = GetAttachLineGlobal(FindAttach(right, &DravikZname::LeftVert)).p1;
        SetObjPos(right, right->p.x + shared.x - own.x, right->p.y + shared.y - own.y);
        // Placed in the drawing as the user placed them, each on its own.
        for (Snapper* obj : {first, left, second, right}) InsertInView(view, obj, obj->p, 0);
        Snapper* shelf = New("WireShelf");
        ASSERT_NE(shelf, nullptr);
        PutRealProp(shelf, &zcs::width, W);
        PutRealProp(shelf, &zcs::depth, D);
        DravikQ5PutStdColor(shelf, &DravikProp::FrameColor, "Chrome");
        ReshapeObj(shelf);
        const PointValue snap = GetSnapPos(shelf, &zn::left);
        InsertInView(view, shelf, MakePoint(shared.x - snap.x, shared.y - 0.3 - snap.y), 0);
        ConnectSnap(shelf, left, FindSnap(shelf, &zn::left), &DravikZgroup::vertical);
        Attach* on = MatchingAttach(shelf, &zn::left);
        ASSERT_NE(on, nullptr) << "the shelf hangs on no line";
        ASSERT_EQ(on->obj, left) << "the shelf took the second elevation's own line";
        Snapper* rack = nullptr;
        if (SnapperClass* klass = PavonexClass("WineRack")) rack = Make(klass, 0, 0);
        ASSERT_NE(rack, nullptr);
        ReshapeObj(rack);
        Attach* board = FindAttach(shelf, &DravikZname::ShelfHor);
        ASSERT_TRUE(DragOnto(rack, &DravikZname::ShelfAcc, board, Middle(board)));
        Snapper* bottle = nullptr;
        if (SnapperClass* klass = PavonexClass("WineBottle")) bottle = Make(klass, 0, 0);
        ASSERT_NE(bottle, nullptr);
        ReshapeObj(bottle);
        Attach* line = FindAttach(rack, &DravikZname::WineLineV);
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(DragOnto(bottle, &DravikZname::WineLine, line, Middle(line)));
        SetObjPos(second, 3, 2);
        SetObjRot(second, degrees * 3.141592653589793 / 180);
        for (Snapper* obj : {shelf, rack, bottle}) {
            const Obj3D body = Body(obj);
            ASSERT_NE(body, Obj3D(0));
            bodies.push_back(body);
            pseq* s = NewPSeq(1);
            AppendPSeq(s, PrimAsPtr(body));
            ObjWriter w;
            ExportObj(&w, s);
            DeleteSeq(s);
            ASSERT_FALSE(w.faces.empty());
            Extent e {{1e9, 1e9, 1e9}, {-1e9, -1e9, -1e9}};
            for (const ObjFace& f : w.faces)
                for (const auto& c : f.corners) {
                    const PointValue p = InverseTransformObjPos(second, MakePoint(c[0], c[1]));
                    e.lo[0] = std::min(e.lo[0], p.x);
                    e.hi[0] = std::max(e.hi[0], p.x);
                    e.lo[1] = std::min(e.lo[1], p.y);
                    e.hi[1] = std::max(e.hi[1], p.y);
                }
            const char* what = obj == shelf ? "the shelf" : obj == rack ? "the rack" : "the bottle";
            EXPECT_GE(e.lo[0], -1e-6) << what << " from " << e.lo[0] << " to " << e.hi[0];
            EXPECT_LE(e.hi[0], W + G + 1e-6) << what << " from " << e.lo[0] << " to " << e.hi[0];
            EXPECT_GE(e.lo[1], -D / 2 - 1e-6) << what << " from " << e.lo[1] << " to " << e.hi[1];
            EXPECT_LE(e.hi[1], D / 2 + 1e-6) << what << " from " << e.lo[1] << " to " << e.hi[1];
        }
    }
    BeginPrimDelete3D();
    for (Obj3D b : bodies) MarkPrimForDelete3D(b);
    EndPrimDelete3D();
}

}  // namespace
