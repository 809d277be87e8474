// A small plan of the series in 3D, as the renderer gets it: a run's two sections (the first on
// castors), a corner, a desk, a free-standing desk and a cross and a wall support hung on the
// sections. Each object's body goes through the 3D kernel's export walk into an OBJ file of its
// own, and the whole plan into one more; readback3d_check.sh has assimp read each back and
// compare its extent with the one written beside it, worked out here from the objects' own
// places and measures: a section from its left gable's outer face (0.021 beyond its width) and
// half its depth to each side, up its gables' height and down by the castors' lift; the corner
// as its legs reach; the desk over its plan; the glass desk centred on its place; the supports
// within the section they hang on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dravik/main/finish3d.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/body3d.h"
#include "dravik/q5/classref.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/snap.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/material3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "std/common/dwg/export.h"
#include "tests/dravik/q5/accbase_fixture.h"
#include "tests/dravik/q5/elevation.h"
#include "tests/t3d/objwriter.h"
#include "tests/t3d/scenekit.h"

namespace {

namespace fs = std::filesystem;

constexpr double G = 0.021, D = 0.383, H = 1.172;

// An extent in the drawing's frame, z down from the floor.
struct Extent {
    double lo[3], hi[3];
};

Extent Union(const Extent& a, const Extent& b)
{
    Extent u {};
    for (int i = 0; i < 3; ++i) {
        u.lo[i] = std::min(a.lo[i], b.lo[i]);
        u.hi[i] = std::max(a.hi[i], b.hi[i]);
    }
    return u;
}

class Q5Plan3D : public Q5Bays {
protected:
    void SetUp() override
    {
        Q5Bays::SetUp();
        const std::string db = (dir() / "wheels.db").string();
        std::ofstream(db, std::ios::binary)
            << "/DravikQ5\n\n((TABLE WheelLookupTable)\n (SCHEMA ((STR key)\n (STR code)\n"
               " (FLOAT zdiff)))\n (SIZE 1)\n (TUPLES\n  (\"03\" \"WheelB\" 0.075)))\n";
        OpenDataBase(db.c_str());
        ResetSceneKit();
        UseRealKit();
        SetExportFaceting3D();
    }
    // Each test's bodies in a folder of its own, made empty first: another test's stay.
    void KeepIn(const char* folder)
    {
        out_ = fs::path(ZR_Q5_ARTIFACTS) / "q5" / folder;
        fs::remove_all(out_);
        fs::create_directories(out_);
    }
    // The series' own section, which has a body.
    SnapperClass* ShelfClass() override { return Class("Q5Shelf"); }
    void TearDown() override
    {
        RemoveSceneKit();
        Q5Bays::TearDown();
    }

    // The object's body exported and kept with the extent it must show: "exact" when assimp's
    // must equal it, "within" when it must lie inside it.
    Obj3D Keep(Snapper* obj, const char* name, const char* how, const Extent& e)
    {
        auto get3D = SlotOf<intptr_t (*)(Snapper*, int32_t)>(obj, 124);
        const auto body = static_cast<Obj3D>(get3D ? get3D(obj, 0) : 0);
        EXPECT_NE(body, Obj3D(0)) << name;
        if (!body) return body;
        Write(name, how, e, {body});
        return body;
    }
    void Write(const char* name, const char* how, const Extent& e, const std::vector<Obj3D>& bodies)
    {
        pseq* s = NewPSeq(8);
        for (Obj3D b : bodies) AppendPSeq(s, PrimAsPtr(b));
        ObjWriter w;
        ExportObj(&w, s);
        DeleteSeq(s);
        EXPECT_FALSE(w.faces.empty()) << name;
        std::ofstream(out_ / (std::string(name) + ".obj")) << w.Text();
        std::ofstream(out_ / (std::string(name) + ".extent"))
            << how << " " << e.lo[0] << " " << e.lo[1] << " " << e.lo[2] << " " << e.hi[0] << " "
            << e.hi[1] << " " << e.hi[2] << "\n";
    }
    // The accessory hung by its left snap on the line of the section's elevation object, half a
    // metre (or as asked) up the line.
    Snapper* Hang(const char* klass, Snapper* bay, EnumSym line, double up = 0.5)
    {
        Snapper* acc = New(klass);
        if (!acc) return nullptr;
        Snapper* elev = RefOf(bay);
        const PointValue foot = GetAttachLineGlobal(FindAttach(elev, line)).p1;
        const PointValue snap = GetSnapPos(acc, &zn::left);
        SetObjPos(acc, foot.x - snap.x, foot.y - up - snap.y);
        ConnectSnap(acc, elev, FindSnap(acc, &zn::left), &DravikZgroup::vertical);
        return acc;
    }

    // A section 85 cm wide and 60 cm deep on gables of the height at x, and its 2.5D elevation,
    // which is left to reshape; answers the section.
    Snapper* DeepSection(double x, double gables)
    {
        Snapper* bay = Bay(x, 0.85, 0.6);
        PutRealProp(bay, &DravikProp::LeftHeight, gables);
        PutRealProp(bay, &DravikProp::RightHeight, gables);
        ReshapeObj(bay);
        JoinElevation(bay, Make(Class("Q5Shelf_25D_60"), x, 5, 0, 4), 0.85, 0.6);
        return bay;
    }
    // The wide glass wardrobe in beech foil hung up the section's left line.
    Snapper* HangWardrobe(Snapper* bay, double up)
    {
        Snapper* wardrobe = Hang("EWardrobeDDGlass", bay, &DravikZname::LeftVert, up);
        if (!wardrobe) return nullptr;
        DravikQ5PutStdColor(wardrobe, &DravikProp::FrameColor, "BeechFoil");
        ReshapeObj(wardrobe);
        return wardrobe;
    }

    fs::path out_;
};

TEST_F(Q5Plan3D, EachBodyOfThePlanExportsWithinItsObjectsPlace)
{
    KeepIn("plan3d");
    const double lift = 0.075;
    Snapper* first = Bay(0, 0.85, D);
    PutProp(first, &DravikProp::WheelType, 3);
    Snapper* second = Bay(0.85, 0.65, D);
    ReshapeObj(first);
    ReshapeObj(second);
    const Extent firstAt {{0, -D / 2, -H - lift}, {0.85 + G, D / 2, 0}};
    const Extent secondAt {{0.85, -D / 2, -H}, {0.85 + 0.65 + G, D / 2, 0}};

    Snapper* corner = New("Q5Corner1", 3, 1);
    ASSERT_NE(corner, nullptr);
    DravikQ5PutStdColor(corner, &DravikProp::FrameColor, "Chrome");
    PutRealProp(corner, &DravikProp::SnapDistL, 0.1945);
    PutRealProp(corner, &DravikProp::SnapDistR, 0.1945);
    ReshapeObj(corner);
    SetObjPos(corner, 3, 1);
    PutRealProp(corner, &DravikProp::LeftHeight, H);
    PutRealProp(corner, &DravikProp::RightHeight, H);
    // The small corner's legs meet 0.0425 beyond the half depth.
    const double c1 = 0.0425, yJ = -(D / 2 + c1);
    const Extent cornerAt {{3 - G, 1 + yJ - G, -H}, {3 + c1 + D, 1 + D / 2, 0}};

    Snapper* desk = New("Q5Desk", 5, 0);
    ASSERT_NE(desk, nullptr);
    DravikQ5PutStdColor(desk, &DravikProp::DravikColor, "Black");
    PutRealProp(desk, &zcs::width, 1.6);
    ReshapeObj(desk);
    SetObjPos(desk, 5, 0);
    const Extent deskAt {{5, 0, -0.719}, {6.6, 0.8, 0}};

    Snapper* glass = New("PvnDesk", 8, 0);
    ASSERT_NE(glass, nullptr);
    const double gw = Real(glass, &zcs::width), gd = Real(glass, &zcs::depth),
                 gh = Real(glass, &zcs::height);
    ASSERT_GT(gw, 0);
    const Extent glassAt {{8 - gw / 2, -gd / 2, -gh}, {8 + gw / 2, gd / 2, 0}};

    Snapper* cross = Hang("Vospet", first, &DravikZname::LeftVert);
    // As wide as its bay, from upright to upright, as its drop on the bay makes it.
    if (cross) PutRealProp(cross, &zcs::width, 0.85);
    Snapper* wall = Hang("WallSupport", second, &DravikZname::LeftVert);
    ASSERT_NE(cross, nullptr);
    ASSERT_NE(wall, nullptr);

    std::vector<Obj3D> all;
    for (Obj3D b :
         {Keep(first, "section-on-castors", "exact", firstAt),
          Keep(second, "section", "exact", secondAt), Keep(corner, "corner", "exact", cornerAt),
          Keep(desk, "desk", "exact", deskAt), Keep(glass, "glass-desk", "exact", glassAt),
          Keep(cross, "cross-support", "within", firstAt),
          Keep(wall, "wall-support", "within", secondAt)})
        if (b) all.push_back(b);
    ASSERT_EQ(all.size(), 7u);
    Extent plan = firstAt;
    for (const Extent& e : {secondAt, cornerAt, deskAt, glassAt}) plan = Union(plan, e);
    Write("plan", "exact", plan, all);
    BeginPrimDelete3D();
    for (Obj3D b : all) MarkPrimForDelete3D(b);
    EndPrimDelete3D();
}

// A cabinet shut and one with its right leaf open, a shelf in the first and a kitchen cabinet
// with its sink, each hung in a bay: a cabinet from 0.021 past its bay's left gable face over
// its width, from the back to its doors 0.016 before its front (the open leaf reaching half the
// width further), the shelf inside its cabinet, the sink over the kitchen cabinet's width, all
// within the height of the bay.
TEST_F(Q5Plan3D, CabinetsTheirShelvesAndTheSinkExportWithinTheirBays)
{
    KeepIn("cabinets3d");
    // Bays whose elevation is the series' own 2.5D section, which gives the 3D positions.
    auto real = [&](double x, double width, double depth) {
        Snapper* plan = Bay(x, width, depth);
        ReshapeObj(plan);
        Snapper* elev = Make(Class(depth > 0.5 ? "Q5Shelf_25D_60" : "Q5Shelf_25D_38"), x, 5, 0, 4);
        JoinElevation(plan, elev, width, depth);
        ReshapeObj(elev);
        return plan;
    };
    Snapper* bay = real(0, 0.85, D);
    Snapper* open = real(2, 0.85, D);
    Snapper* deep = real(4, 1.04, 0.6);
    Snapper* narrow = real(6, 0.46, D);
    Snapper* vbay = real(8, 0.65, D);
    Snapper* ebay = real(10, 0.85, D);
    Snapper* bedBay = real(12, 1.04, D);
    // Hung a metre up the left upright: the cabinets reach down to nearly a quarter of a metre.
    Snapper* shut = Hang("WoodCabinetWoodDDoor", bay, &DravikZname::LeftVert, 1.0);
    Snapper* opened = Hang("WoodCabinetGlassDDoor", open, &DravikZname::LeftVert, 1.0);
    Snapper* kitchen = Hang("KitchenCabinet", deep, &DravikZname::LeftVert, 1.0);
    Snapper* chest = Hang("WoodChest", narrow, &DravikZname::LeftVert, 1.0);
    // The taller V-front cabinet hangs lower.
    Snapper* vfront = Hang("VCabinet", vbay, &DravikZname::LeftVert, 1.2);
    Snapper* ecab = Hang("ECabinetDDGlass", ebay, &DravikZname::LeftVert, 1.0);
    ASSERT_NE(ecab, nullptr);
    Snapper* bed = Hang("BedCabinet", bedBay, &DravikZname::LeftVert, 1.24);
    ASSERT_NE(bed, nullptr);
    PutProp(bed, &DravikProp::IsOpenL, 1);
    // A T2 drawer pulled out, a filing frame in it.
    Snapper* dbay = real(14, 0.46, D);
    Snapper* drawer = Hang("DrawerT2C1H36", dbay, &DravikZname::LeftVert, 1.0);
    ASSERT_NE(drawer, nullptr);
    PutRealProp(drawer, &zcs::width, 0.439);
    PutProp(drawer, &DravikProp::IsOpenDrawer, 1);
    ReshapeObj(drawer);
    Snapper* frame = New("FilingAcc");
    ASSERT_NE(frame, nullptr);
    ReshapeObj(frame);
    const PointValue filing = TransformAttach(drawer, &zn::center);
    SetObjPos(frame, filing.x, filing.y);
    ConnectSnap(frame, drawer, FindSnap(frame, &zn::center), &zg::dflt);
    // A high drawer shut, a CD rack in it.
    Snapper* rdrawer = Hang("DrawerH36", real(26, 0.46, D), &DravikZname::LeftVert, 1.0);
    ASSERT_NE(rdrawer, nullptr);
    PutRealProp(rdrawer, &zcs::width, 0.439);
    ReshapeObj(rdrawer);
    Snapper* rack = New("CDRack");
    ASSERT_NE(rack, nullptr);
    ReshapeObj(rack);
    const PointValue racked = TransformAttach(rdrawer, &zn::center);
    SetObjPos(rack, racked.x, racked.y);
    ConnectSnap(rack, rdrawer, FindSnap(rack, &zn::center), &zg::dflt);
    // A basket shelf pulled out of a Sindor section.
    Snapper* sbay = real(16, 0.65, 0.52);
    Snapper* basket = Hang("BasketShelfExt", sbay, &DravikZname::LeftVert, 1.0);
    ASSERT_NE(basket, nullptr);
    PutRealProp(basket, &zcs::depth, 0.52);
    PutProp(basket, &DravikProp::IsOpenDrawer, 1);
    ReshapeObj(basket);
    // Two chrome cabinets A, one bare, one with its door fitted.
    Snapper* bare = Hang("MetalChromeCabinetA113", real(18, 0.46, D), &DravikZname::LeftVert, 1.3);
    Snapper* chrome =
        Hang("MetalChromeCabinetA113", real(20, 0.46, D), &DravikZname::LeftVert, 1.3);
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(chrome, nullptr);
    Snapper* door = New("CabinetDoorC4");
    ASSERT_NE(door, nullptr);
    ReshapeObj(door);
    ConnectSnap(door, chrome, FindSnap(door, &zn::center), &zg::dflt);
    SlotOf<void (*)(Snapper*, Snapper*)>(door, kStdConnected)(door, chrome);
    // A wood-front carcass with its door, and a chrome shelf cabinet.
    Snapper* carcass =
        Hang("CabinetWoodSepFront63x57", real(22, 0.65, D), &DravikZname::LeftVert, 1.3);
    Snapper* shelfCab =
        Hang("MetalChromeShelfCabinetH113", real(24, 0.46, D), &DravikZname::LeftVert, 1.3);
    ASSERT_NE(carcass, nullptr);
    ASSERT_NE(shelfCab, nullptr);
    Snapper* woodDoor = New("CabinetWSF63x57Door");
    ASSERT_NE(woodDoor, nullptr);
    ReshapeObj(woodDoor);
    ConnectSnap(woodDoor, carcass, FindSnap(woodDoor, &zn::center), &zg::dflt);
    SlotOf<void (*)(Snapper*, Snapper*)>(woodDoor, kStdConnected)(woodDoor, carcass);
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(vfront, nullptr);
    ASSERT_NE(shut, nullptr);
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(kitchen, nullptr);
    PutProp(ecab, &DravikProp::IsOpenR, 1);
    for (Snapper* c : {shut, opened, kitchen, chest, vfront, ecab, bed}) {
        DravikQ5PutStdColor(c, &DravikProp::FrameColor, "BeechFoil");
        ReshapeObj(c);
    }
    PutProp(opened, &DravikProp::IsOpenL, 1);
    ReshapeObj(opened);
    // A shelf half way down the shut cabinet's centre line, and the sink on the kitchen's place.
    Snapper* shelf = New("CabShelf");
    ASSERT_NE(shelf, nullptr);
    PutRealProp(shelf, &zcs::width, 0.829 - 0.032);
    PutRealProp(shelf, &zcs::depth, 0.383 - 0.032);
    PutRealProp(shelf, &zcs::height, 0.016);
    ReshapeObj(shelf);
    const LineValue centre = GetAttachLineGlobal(FindAttach(shut, &zn::center));
    SetObjPos(shelf, (centre.p1.x + centre.p2.x) / 2, (centre.p1.y + centre.p2.y) / 2);
    ConnectSnap(shelf, shut, FindSnap(shelf, &zn::center), &zg::center);
    Snapper* sink = New("Sink");
    ASSERT_NE(sink, nullptr);
    ReshapeObj(sink);
    const PointValue place = TransformAttach(kitchen, &DravikZname::Sink);
    const PointValue snap = GetSnapPos(sink, &DravikZname::Sink);
    SetObjPos(sink, place.x - snap.x, place.y - snap.y);
    ConnectSnap(sink, kitchen, FindSnap(sink, &DravikZname::Sink), &DravikZgroup::Sink);

    const double w = 0.829, t = 0.016, e = 1e-4;
    const Extent shutAt {{G - e, -D / 2 - e, -H}, {G + w + e, D / 2 + t + e, 0}};
    const Extent openAt {{2 + G - e, -D / 2 - e, -H}, {2 + G + w + e, D / 2 + w / 2 + e, 0}};
    const Extent kitchenAt {{4 + G - e, -0.3 - e, -H}, {4 + G + 1.019 + e, 0.3 + t + e, 0}};
    const Extent shelfAt {{G, -D / 2 - e, -H}, {G + w, D / 2, 0}};
    const Extent sinkAt {{4 + G - e, -0.3 - e, -H}, {4 + G + 1.019 + e, 0.3 + e, 0}};
    const Extent chestAt {{6 + G - e, -D / 2 - e, -H}, {6 + G + 0.439 + e, D / 2 + t + e, 0}};
    // The open drawer 0.7 of its depth out of the bay, its front 0.016 before that.
    const Extent drawerAt {{14 + G - e, -D / 2 - e, -H},
                           {14 + G + 0.439 + e, D / 2 + 0.7 * D + t + e, 0}};
    // The filing frame rests on the drawer's walls, 2.5 mm beyond each.
    const Extent frameAt {{14 + G - 0.0025 - e, -D / 2 - e, -H},
                          {14 + G + 0.4415 + e, D / 2 + 0.7 * D + e, 0}};
    // The CD rack across the shut drawer's middle, inside its walls, under its top edge.
    const Extent rackAt {{26 + G + 0.0225 - e, -D / 2 - e, -H},
                         {26 + G + 0.4165 + e, D / 2 + e, 0}};
    const Extent basketAt {{16 + G - e, -0.26 - e, -H}, {16 + G + 0.629 + e, 0.26 + 0.364 + e, 0}};
    const Extent vAt {{8 + G - e, -D / 2 - e, -H}, {8 + G + 0.629 + e, D / 2 + 0.1 + t + e, 0}};
    const Extent bedAt {{12 + G - e, -D / 2 - e, -H},
                        {12 + G + 1.019 + e, -D / 2 + t + 2.1 + e, 0}};
    const Extent eAt {{10 + G - e, -D / 2 - e, -H}, {10 + G + w + e, D / 2 + w / 2 + e, 0}};
    // The tall chrome cabinets hung from the top hole: 0.0615 below the top, 1.122 high.
    const double tall = -0.0615 - 1.122;
    const Extent bareAt {{18 + G - e, -D / 2 - e, tall - e}, {18 + G + 0.439 + e, D / 2 + e, 0}};
    // The wood-front carcass and the chrome shelf cabinet end where the tall ones end.
    const Extent carcassAt {{22 + G - e, -D / 2 - e, tall - e},
                            {22 + G + 0.629 + e, D / 2 + t + e, 0}};
    const Extent shelfCabAt {{24 + G - e, -D / 2 - e, tall - e},
                             {24 + G + 0.439 + e, D / 2 + t + e, 0}};
    const Extent chromeAt {{20 + G - e, -D / 2 - e, tall - e},
                           {20 + G + 0.439 + e, D / 2 + t + e, 0}};
    float lo3[3], hi3[3];
    std::vector<Obj3D> all;
    for (Obj3D b :
         {Keep(shut, "cabinet-shut", "within", shutAt),
          Keep(opened, "cabinet-open", "within", openAt),
          Keep(kitchen, "kitchen-cabinet", "within", kitchenAt),
          Keep(shelf, "cabinet-shelf", "within", shelfAt), Keep(sink, "sink", "within", sinkAt),
          Keep(chest, "chest", "within", chestAt), Keep(vfront, "vfront", "within", vAt),
          Keep(ecab, "e-cabinet", "within", eAt), Keep(bed, "bed-out", "within", bedAt),
          Keep(drawer, "drawer-open", "within", drawerAt),
          Keep(frame, "filing-frame", "within", frameAt),
          Keep(basket, "basket-shelf-open", "within", basketAt),
          Keep(bare, "chrome-cabinet-bare", "within", bareAt),
          Keep(chrome, "chrome-cabinet-door", "within", chromeAt),
          Keep(carcass, "wood-front-door", "within", carcassAt),
          Keep(shelfCab, "chrome-shelf-cabinet", "within", shelfCabAt),
          Keep(rack, "cd-rack", "within", rackAt)})
        if (b) all.push_back(b);
    ASSERT_EQ(all.size(), 17u);
    // The rack as wide as its frame.
    GetPrimBounds3D(all[16], lo3, hi3);
    EXPECT_NEAR(hi3[0] - lo3[0], 0.394, 1e-5);
    // Low, flat: its feet 3 mm over the floor, its dividers 13 mm.
    EXPECT_NEAR(hi3[2] - lo3[2], 0.01, 1e-5);
    // The bare chrome cabinet ends at its carcass's front, the fitted door stands before it.
    GetPrimBounds3D(all[12], lo3, hi3);
    EXPECT_NEAR(hi3[1], D / 2, 1e-5);
    GetPrimBounds3D(all[13], lo3, hi3);
    EXPECT_NEAR(hi3[1], D / 2 + t, 1e-5);
    EXPECT_NEAR(hi3[0] - lo3[0], 0.439, 1e-5);
    EXPECT_NEAR(hi3[2] - lo3[2], 1.122, 1e-5);
    // The door is drawn by its cabinet: alone it has no body.
    EXPECT_EQ(SlotOf<intptr_t (*)(Snapper*, int32_t)>(door, 124)(door, 0), 0);
    // The wood-front carcass carries its door before it; the chrome shelf cabinet its own.
    for (size_t i : {size_t(14), size_t(15)}) {
        GetPrimBounds3D(all[i], lo3, hi3);
        EXPECT_NEAR(hi3[1], D / 2 + t, 1e-5) << i;
    }
    GetPrimBounds3D(all[14], lo3, hi3);
    EXPECT_NEAR(hi3[0] - lo3[0], 0.629, 1e-5);
    EXPECT_NEAR(hi3[2] - lo3[2], 0.573, 1e-5);
    EXPECT_EQ(SlotOf<intptr_t (*)(Snapper*, int32_t)>(woodDoor, 124)(woodDoor, 0), 0);
    // The open basket shelf's board 0.7 of its depth out of the section.
    float blo[3], bhi[3];
    GetPrimBounds3D(all[11], blo, bhi);
    EXPECT_NEAR(bhi[1], 0.26 + 0.364, 1e-5);
    EXPECT_NEAR(bhi[0] - blo[0], 0.629, 1e-5);
    // The open leaf reaches out of the front, the shut cabinet stays behind its doors.
    float lo[3], hi[3];
    GetPrimBounds3D(all[1], lo, hi);
    EXPECT_GT(hi[1], D / 2 + w / 2 - 0.01);
    GetPrimBounds3D(all[0], lo, hi);
    EXPECT_NEAR(hi[1], D / 2 + t, 1e-5);
    EXPECT_NEAR(lo[0], G, 1e-5);
    EXPECT_NEAR(hi[0] - lo[0], w, 1e-5);
    // The sink lies on the kitchen cabinet's top.
    float klo[3], khi[3];
    GetPrimBounds3D(all[2], klo, khi);
    GetPrimBounds3D(all[4], lo, hi);
    EXPECT_NEAR(hi[2], klo[2], 1e-5);
    EXPECT_NEAR(hi[2] - lo[2], 0.07, 1e-5);
    // The chest's fronts stand before its carcass, over its whole width less the sides.
    GetPrimBounds3D(all[5], lo, hi);
    EXPECT_NEAR(hi[1], D / 2 + t, 1e-5);
    EXPECT_NEAR(hi[0] - lo[0], 0.439, 1e-5);
    EXPECT_NEAR(hi[2] - lo[2], 0.573, 1e-5);
    // The V doors meet 0.1 before the carcass.
    GetPrimBounds3D(all[6], lo, hi);
    EXPECT_NEAR(hi[1], D / 2 + 0.1 + t, 1e-5);
    // The E cabinet's right leaf turned open about its hinge at the left side; its leaves reach
    // 0.016 below the carcass.
    GetPrimBounds3D(all[7], lo, hi);
    EXPECT_NEAR(hi[1], D / 2 + w / 2, 1e-5);
    EXPECT_NEAR(hi[0] - lo[0], w, 1e-5);
    EXPECT_NEAR(hi[2] - lo[2], 0.756 + t, 1e-5);
    // The folded-out bed's mattress reaches 2.1 from just before the back, whatever the depth.
    GetPrimBounds3D(all[8], lo, hi);
    EXPECT_NEAR(hi[1], -D / 2 + t + 2.1, 1e-5);
    EXPECT_NEAR(hi[0] - lo[0], 1.019, 1e-5);

    // A two-door wardrobe in a deep bay, its right door open, with its garment bar: the carcass
    // the wardrobe's height, the open leaf out of its front, the bar inside.
    Snapper* wbay = DeepSection(18, 2.6);
    ReshapeObj(RefOf(wbay));
    Snapper* wardrobe = Hang("EWardrobeDDGlass", wbay, &DravikZname::LeftVert, 2.3);
    ASSERT_NE(wardrobe, nullptr);
    DravikQ5PutStdColor(wardrobe, &DravikProp::FrameColor, "BeechFoil");
    PutProp(wardrobe, &DravikProp::IsOpenL, 1);
    ReshapeObj(wardrobe);
    // Its bar where the first drop sets it in: 0.35 down the centre line from its upper end.
    Snapper* bar = New("WardrobeGarmentBar");
    ASSERT_NE(bar, nullptr);
    PutRealProp(bar, &zcs::width, 0.829 - 0.032);
    PutRealProp(bar, &DravikProp::AccY, 0.3);
    DravikQ5PutStdColor(bar, &DravikProp::FrameColor, "Chrome");
    ReshapeObj(bar);
    const PointValue upper = GetAttachLineGlobal(FindAttach(wardrobe, &zn::center)).p2;
    const PointValue barSnap = GetSnapPos(bar, &DravikZname::WardrobeBar);
    SetObjPos(bar, upper.x - barSnap.x, upper.y + 0.35 - barSnap.y);
    ConnectSnap(bar, wardrobe, FindSnap(bar, &DravikZname::WardrobeBar), &zg::center);
    const double ww = 0.829, wh = 1.9845;
    const Extent wAt {{18 + G - e, -0.3 - e, -4}, {18 + G + ww + e, 0.3 + ww / 2 + 2 * t + e, 0}};
    const Obj3D wBody = Keep(wardrobe, "wardrobe", "within", wAt);
    const Obj3D barBody = Keep(bar, "wardrobe-bar", "within", wAt);
    ASSERT_NE(wBody, Obj3D(0));
    ASSERT_NE(barBody, Obj3D(0));
    float wlo[3], whi[3];
    GetPrimBounds3D(wBody, wlo, whi);
    EXPECT_NEAR(whi[0] - wlo[0], ww, 1e-5);
    EXPECT_NEAR(whi[2] - wlo[2], wh, 1e-5);
    EXPECT_NEAR(whi[1], 0.3 + ww / 2, 1e-5) << "the open leaf stands out of the front";
    EXPECT_NEAR(wlo[1], -0.3, 1e-5) << "the back at the bay's";
    GetPrimBounds3D(barBody, lo, hi);
    EXPECT_NEAR(hi[0] - lo[0], ww - 0.032, 1e-5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(lo[i], wlo[i] - 1e-5) << i;
        EXPECT_LE(hi[i], whi[i] + 1e-5) << i;
    }
    // A hanger on the bar, its rods inside the wardrobe, hanging below the bar.
    Snapper* hanger = New("Hanger");
    ASSERT_NE(hanger, nullptr);
    DravikQ5PutStdColor(hanger, &DravikProp::FrameColor, "Chrome");
    ReshapeObj(hanger);
    const LineValue rail = GetAttachLineGlobal(FindAttach(bar, &DravikZname::ShelfHor));
    const PointValue hook = GetSnapPos(hanger, &zn::center);
    SetObjPos(hanger, (rail.p1.x + rail.p2.x) / 2 - hook.x, (rail.p1.y + rail.p2.y) / 2 - hook.y);
    ConnectSnap(hanger, bar, FindSnap(hanger, &zn::center), &zg::center);
    const Obj3D hBody = Keep(hanger, "hanger", "within", wAt);
    ASSERT_NE(hBody, Obj3D(0));
    float hlo[3], hhi[3];
    GetPrimBounds3D(hBody, hlo, hhi);
    EXPECT_NEAR(hhi[0] - hlo[0], 0.007, 1e-5) << "a thin band across the bar";
    EXPECT_NEAR(hhi[1] - hlo[1], 0.405, 1e-5);
    EXPECT_NEAR(hhi[2] - hlo[2], 0.234, 1e-5);
    // z runs down: the hook at the bar's axis, the rest below the bar.
    EXPECT_NEAR(hlo[2], (lo[2] + hi[2]) / 2, 1e-5);
    EXPECT_GT(hhi[2], hi[2]) << "the hanger hangs below the bar";
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(hlo[i], wlo[i] - 1e-5) << i;
        EXPECT_LE(hhi[i], whi[i] + 1e-5) << i;
    }
    all.push_back(wBody);
    all.push_back(barBody);
    all.push_back(hBody);
    BeginPrimDelete3D();
    for (Obj3D b : all) MarkPrimForDelete3D(b);
    EndPrimDelete3D();
}

}  // namespace

namespace {

// The view that the hoops are put into.
View* gHoopView = nullptr;

// The gable accessories on one section of the series' own elevation, up its lines:
// a shelf, a CD shelf, a towel rail, a basket and a spice shelf reaching into the section from its
// left gable, a handle and a binder box outside it, a laundry basket with its bag outside its right
// one, each that needs one with its hoop. Each body and the whole section go into OBJ files of
// artifacts/q5/gableacc3d, each with the extent worked out from the bars where the elevation draws
// them: x from the line (the section's left end, or its width on the right), y from the section's
// back, z down from the hanging point, which lies 0.1405 less above the floor than up the line. The
// towel rail's bows and the basket's slanting wires are made of straight pieces: they must lie
// within their box grown by a millimetre.
TEST_F(Q5Plan3D, GableAccessoriesExportBesideTheirGables)
{
    KeepIn("gableacc3d");
    const double W = 0.85, x0 = 2;
    View* view = MakeView(400, 300, 100, true);
    gHoopView = view;
    ViewWindowHooks hooks = ViewHooks();
    hooks.drawingView = [] { return gHoopView; };
    SetViewWindowHooks(&hooks);
    Snapper* plan = Bay(x0, W, D);
    Snapper* elev = New("Q5Shelf_25D_38", x0, 5);
    ASSERT_NE(elev, nullptr);
    PutObjProp(elev, &zp::ref0, plan);
    PutObjProp(plan, &zp::ref, elev);
    ReshapeObj(plan);
    ReshapeObj(elev);
    struct Case {
        const char* klass;
        EnumSym line;
        int32_t left;
        const char* how;
        double lo[3], hi[3];  // the model box: x from the line, y from the back, z down
        bool hoop = true;
        double at = 0;  // its height up the line, when not the next one of the series
    } const cases[] = {
        {"GableShelf",
         &DravikZname::LeftVert,
         1,
         "exact",
         {0.021, 0.0135, -0.043},
         {0.169, 0.3695, -0.002}},
        {"GableCDShelf",
         &DravikZname::LeftVert,
         1,
         "exact",
         {0.021, 0.014, -0.042},
         {0.172, 0.369, 0}},
        {"GableTowelShelf",
         &DravikZname::LeftVert,
         1,
         "within",
         {0.02, 0.0125, -0.042},
         {0.122, 0.3705, 0}},
        {"GableBasket",
         &DravikZname::LeftVert,
         1,
         "within",
         {0.02, 0.013, -0.1508},
         {0.272, 0.37, 0.1782}},
        {"GableHandle",
         &DravikZname::LeftVert,
         0,
         "exact",
         {-0.2605, 0.013, -0.15},
         {-0.2285, 0.37, -0.118},
         false,
         0.55},
        {"OrdnerBox",
         &DravikZname::LeftVert,
         0,
         "exact",
         {-0.2505, 0, -0.03},
         {-0.0105, 0.383, 0.334},
         false,
         1.05},
        {"SpiceShelf",
         &DravikZname::LeftVert,
         1,
         "exact",
         {0.01373, -0.007, 0},
         {0.17373, 0.376, 0.007},
         false,
         0.2},
        {"GableLaundryBasket",
         &DravikZname::RightVert,
         1,
         "exact",
         {0.021, 0.008, -0.127},
         {0.4515, 0.375, 0.4655}},
    };
    std::vector<Obj3D> all;
    Extent section {{x0, -D / 2, -H}, {x0 + W + G, D / 2, 0}};
    Extent whole = section;
    double up = 0.3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.klass);
        Snapper* acc = New(c.klass);
        ASSERT_NE(acc, nullptr);
        PutProp(acc, &zp::IsLeft, c.left);
        ReshapeObj(acc);
        // Each at its own height of the left line, 0.3 m up and 0.25 m more for each before; the
        // laundry basket 0.8 m up the right one.
        if (c.line == &DravikZname::RightVert) up = 0.8;
        Attach* line = FindAttach(elev, c.line);
        ASSERT_NE(line, nullptr);
        const PointValue foot = GetAttachLineGlobal(line).p1;
        const PointValue snap = GetSnapPos(acc, &zn::left);
        const double height = c.at > 0 ? c.at : up;
        SetObjPos(acc, foot.x - snap.x, foot.y - height - snap.y);
        const double z0 = -height + 0.1405;
        ConnectSnap(acc, elev, FindSnap(acc, &zn::left), GetAttachZGroup(line));
        SlotOf<void (*)(Snapper*, Snapper*)>(acc, kStdConnected)(acc, elev);
        const double lineX = x0 + (c.line == &DravikZname::LeftVert ? 0 : W);
        const Extent e {{lineX + c.lo[0], -D / 2 + c.lo[1], z0 + c.lo[2]},
                        {lineX + c.hi[0], -D / 2 + c.hi[1], z0 + c.hi[2]}};
        if (Obj3D b = Keep(acc, c.klass, c.how, e)) all.push_back(b);
        whole = Union(whole, e);
        // The hoop: its two frames from the line to 0.0171 beyond it, y 0.007 to 0.376.
        auto* hoop = reinterpret_cast<Snapper*>(GetPropOrNil(acc, &DravikProp::GableHoop));
        if (!c.hoop) {
            EXPECT_EQ(hoop, nullptr);
            continue;
        }
        ASSERT_NE(hoop, nullptr);
        const Extent h {{lineX - 0.0029, -D / 2 + 0.007, z0 - 0.037},
                        {lineX + 0.0171, -D / 2 + 0.376, z0}};
        if (Obj3D b = Keep(hoop, (std::string(c.klass) + "-hoop").c_str(), "exact", h))
            all.push_back(b);
        whole = Union(whole, h);
        if (c.line == &DravikZname::LeftVert) up += 0.25;
    }
    ASSERT_EQ(all.size(), 13u);
    if (Obj3D s = Keep(plan, "section", "exact", section)) all.push_back(s);
    Write("section-with-gable-accessories", "within", whole, all);
    BeginPrimDelete3D();
    for (Obj3D b : all) MarkPrimForDelete3D(b);
    EndPrimDelete3D();
    gHoopView = nullptr;
}

}  // namespace

namespace {

// A wide wardrobe in a 60 cm deep section of the tallest gables (2.09), where a drop sets it: its
// snaps the rung pitch, the lowest rung's height and its own height up its line. Alone and with a
// 38 cm section joined on its right, their fronts in line as the main road plans them (the
// shallower neighbour moves the deep section's lines back): in 3D the wardrobe stands in both
// the same, its top just under the gables' top, its bottom above the floor, as drawn in 2.5D
// less the raise the 2.5D drawing gives it.
TEST_F(Q5Plan3D, AWardrobeStandsUnderItsGablesTopAloneAndBesideAShallowerSection)
{
    KeepIn("wardrobe3d");
    const double gables = 2.09, wh = 1.9845, up = 0.183 + 0.0385 + wh;
    std::vector<float> tops;
    for (bool run : {false, true}) {
        SCOPED_TRACE(run ? "beside a 38 cm section" : "alone");
        const double x = run ? 40 : 30;
        Snapper* bay = DeepSection(x, gables);
        Snapper* elev = RefOf(bay);
        if (run) {
            Snapper* next = Bay(x + 0.85, 0.46, D);
            PutRealProp(next, &DravikProp::LeftHeight, gables);
            PutRealProp(next, &DravikProp::RightHeight, gables);
            SetObjPos(next, x + 0.85, 0.3 - D / 2);
            ReshapeObj(next);
            Snapper* nelev = Make(Class("Q5Shelf_25D_38"), x + 0.85, 5, 0, 4);
            JoinElevation(next, nelev, 0.46, D);
            ReshapeObj(nelev);
            Snap* s = FindSnap(elev, &zn::right);
            ConnectSnap(elev, nelev, s, GetAttachZGroup(FindAttach(nelev, &zn::left)));
            SetStateOfSnapsAt(s, 5);
            ASSERT_NEAR(DravikQ5RunOffset25D(elev), D - 0.6, 1e-9) << "not in one run";
        }
        ReshapeObj(elev);
        Snapper* wardrobe = HangWardrobe(bay, up);
        ASSERT_NE(wardrobe, nullptr);
        auto get3D = SlotOf<intptr_t (*)(Snapper*, int32_t)>(bay, 124);
        const auto body = static_cast<Obj3D>(get3D(bay, 0));
        ASSERT_NE(body, Obj3D(0));
        // z runs down from the floor: the section from its gables' top to the floor.
        const double e = 1e-4;
        const Obj3D w =
            Keep(wardrobe, run ? "wardrobe-run" : "wardrobe-alone", "within",
                 Extent {{x + G - e, -0.3 - e, -gables}, {x + G + 0.829 + e, 0.3 + 0.1, 0}});
        ASSERT_NE(w, Obj3D(0));
        float blo[3], bhi[3], lo[3], hi[3];
        GetPrimBounds3D(body, blo, bhi);
        GetPrimBounds3D(w, lo, hi);
        EXPECT_NEAR(blo[2], -gables, 1e-5);
        EXPECT_GE(lo[2], blo[2] - 1e-5) << "the wardrobe stands above its gables";
        EXPECT_LT(lo[2], blo[2] + 0.02) << "the wardrobe hangs lower than its snaps";
        EXPECT_NEAR(hi[2] - lo[2], wh, 1e-5);
        EXPECT_LT(hi[2], 0) << "the wardrobe reaches into the floor";
        tops.push_back(lo[2]);
        BeginPrimDelete3D();
        MarkPrimForDelete3D(body);
        MarkPrimForDelete3D(w);
        EndPrimDelete3D();
    }
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_NEAR(tops[0], tops[1], 1e-5) << "the run moves the wardrobe";
}

}  // namespace

namespace {

// A wide wardrobe hung down the line of a 60 cm deep section of the tallest gables: at the place
// a drop sets it, at the lower places where its drawn foot comes near the floor and lower still.
// In 3D it stands on the floor or above it wherever it hangs, under its gables' top, at its own
// height.
TEST_F(Q5Plan3D, AWardrobeHungLowStandsOnTheFloor)
{
    KeepIn("wardrobelow3d");
    const double gables = 2.09, wh = 1.9845;
    const struct {
        const char* name;
        double up;
    } places[] = {{"wardrobe-top", 0.183 + 0.0385 + wh},
                  {"wardrobe-lower", 2.011},
                  {"wardrobe-lowest", 1.85}};
    double x = 30;
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        x += 10;
        Snapper* bay = DeepSection(x, gables);
        ReshapeObj(RefOf(bay));
        Snapper* wardrobe = HangWardrobe(bay, place.up);
        ASSERT_NE(wardrobe, nullptr);
        // z runs down from the floor.
        const double e = 1e-4;
        const Obj3D w = Keep(wardrobe, place.name, "within",
                             Extent {{x + G - e, -0.3 - e, -gables}, {x + G + 0.829 + e, 0.4, 0}});
        ASSERT_NE(w, Obj3D(0));
        float lo[3], hi[3];
        GetPrimBounds3D(w, lo, hi);
        EXPECT_LE(hi[2], 1e-5) << "the wardrobe reaches " << hi[2] << " m into the floor";
        EXPECT_GE(lo[2], -gables - 1e-5) << "the wardrobe stands above its gables";
        EXPECT_NEAR(hi[2] - lo[2], wh, 1e-5);
        BeginPrimDelete3D();
        MarkPrimForDelete3D(w);
        EndPrimDelete3D();
    }
}

}  // namespace

namespace {

// The series' finishes made, as the program makes them after every 3D reset, those it takes from
// the kernel's named materials found through the package's parent; the shutdown drops that
// callback again.
class Q5Finished3D : public Q5Plan3D {
protected:
    void SetUp() override
    {
        Q5Plan3D::SetUp();
        rooted_ = !GetRSPkgParent("DravikMain");
        if (rooted_) {
            PutRSPkg("", nullptr);
            PutRSPkg("DravikMain", "");
        }
        InitStates3D();
        DravikRegisterMaterialStates();
        AddPostReset3D(&DravikRegisterMaterialStates);
    }
    void TearDown() override
    {
        Shutdown3D();
        if (rooted_) PutRSPkg("DravikMain", nullptr);
        Q5Plan3D::TearDown();
    }
    bool rooted_ = false;
};

// The wardrobe in beech foil written to a DWG model with its body alone: its parts' meshes go to
// the layers of the finishes they wear, the beech's in the beech's colour, none to the plain
// "Ostravend 3D" (the layer of parts without a material).
TEST_F(Q5Finished3D, AWardrobesBodyGoesToTheLayersOfItsFinishes)
{
    Snapper* bay = DeepSection(30, 2.09);
    ReshapeObj(RefOf(bay));
    Snapper* wardrobe = HangWardrobe(bay, 0.183 + 0.0385 + 1.9845);
    ASSERT_NE(wardrobe, nullptr);
    CRoot root;
    const DwgExportCounts counts =
        ExportSnappersToModel(&root, {wardrobe}, 0, 1, DwgExportFrame {});
    EXPECT_EQ(counts.references, 1);
    std::map<std::string, int> meshes;
    for (const auto& [h, block] : root.GetBlocks())
        for (const auto& [eh, e] : block->GetEntities())
            if (e->GetType() == kDwgEntPolyFaceMesh)
                meshes[static_cast<const CLayer*>(e->GetLayer())->GetName()]++;
    std::string seen;
    for (const auto& [name, n] : meshes) seen += " '" + name + "' " + std::to_string(n);
    ASSERT_FALSE(meshes.empty()) << "the wardrobe wrote no mesh";
    // A finish's layer names it after the plain one ("Ostravend 3D " alone names none).
    const std::string plain = std::string(kDwgLayer3D) + " ";
    for (const auto& [name, n] : meshes)
        EXPECT_TRUE(name.rfind(plain, 0) == 0 &&
                    name.find_first_not_of(' ', plain.size()) != std::string::npos)
            << n << " meshes without their finish on '" << name << "':" << seen;
    const State3D* beech = FindState3D("DravikMain", Q5FinishOfColour("BeechFoil"), 0);
    ASSERT_NE(beech, nullptr);
    const std::string layer = MaterialLayerName(beech->package, beech->name);
    EXPECT_GT(meshes[layer], 0) << "nothing on " << layer << ":" << seen;
    rgb colour = 0;
    ASSERT_TRUE(GetMaterialRGB3D(beech->material, &colour));
    const CLayer* l = root.FindLayer(layer.c_str());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetColor().GetKind(), CColor::RGB);
    EXPECT_EQ(l->GetColor().GetRgb(), colour) << layer;
}

}  // namespace
