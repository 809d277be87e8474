// The 3D bodies of the series' other shelves and of the parts on a wire shelf, hung on a section
// of the series as the renderer gets them: each body goes through the 3D kernel's export walk into
// an OBJ file of its own, and the section with all of them into one more; readback3d_check.sh has
// assimp read each back and check that it lies inside the section it hangs on (its gables' outer
// faces, half its depth to each side, up its gables' height), the flex shelf inside the section
// widened by the depth its slant reaches beyond it.
#include <gtest/gtest.h>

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
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "tests/dravik/q5/accbase_fixture.h"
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
        fs::remove_all(out_);
        fs::create_directories(out_);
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
    Snapper* bay = Bay(0, W, D);
    ReshapeObj(bay);
    ReshapeObj(RefOf(bay));
    const Extent section {{0, -D / 2, -H}, {W + G, D / 2, 0}};
    // The flex shelf's far end reaches its far depth in front of the section.
    const double reach = FlexShelfFarDepth(D) - D;
    const Extent flex {{0, -D / 2 - reach, -H}, {W + G, D / 2 + reach, 0}};
    struct Hung {
        const char* klass;
        double up;
    } const hung[] = {{"WireShelf", 0.2},  {"MetalShelf", 0.45},   {"PerfMetalShelf", 0.6},
                      {"NewsShelf", 0.75}, {"TerminalShelf", 0.9}, {"CDShelf", 1.0},
                      {"FlexShelf", 1.1}};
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

}  // namespace
