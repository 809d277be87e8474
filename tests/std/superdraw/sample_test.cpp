// The shipped sample sketch: a room drawn from the page in lines, a polyline and a partition,
// with help lines, a polyline of help lines, reference points and a polyline of them. Drawn with
// the tools, saved and opened again unchanged; the shipped file is that drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/io.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/custom/attach/join.h"
#include "std/common/classkit.h"
#include "std/kitchen/cabinets/cabinets.h"
#include "std/kitchen/init.h"
#include "std/kitchen/symbols.h"
#include "std/superdraw/line/line2.h"
#include "tests/std/superdraw/spd_fixture.h"

namespace {

// What a placed shape is seen to be.
struct Seen {
    std::string klass;
    double x, y, rot, length;
    int32_t layer;
    bool operator==(const Seen&) const = default;
};
void PrintTo(const Seen& s, std::ostream* out)
{
    *out << s.klass << " at (" << s.x << ", " << s.y << ") rot " << s.rot << " length " << s.length
         << " layer " << s.layer;
}

class SpdSample : public SpdWindow {
protected:
    void TearDown() override
    {
        ClearDrawing();
        SpdWindow::TearDown();
    }
    // The tool's corners clicked in turn; the pointer then leaves the window.
    void Draw(const char* tool, std::vector<PointValue> corners)
    {
        ASSERT_NE(Choose(tool, corners.front()), nullptr) << tool;
        for (PointValue p : corners) Click(p);
        Exit(MakePoint(corners.back().x + 0.3, corners.back().y + 0.3));
        if (GetAnimation()) EndAnyAnimation();
        if (Cursor()) ReleaseCursorObj(W());
    }
    void DrawSample()
    {
        // The page opened, as the user opens it to draw: the drawing then holds its section.
        LoadPkg(kSpdPkg);
        // Right of the program's toolbox, which covers the drawing's first five metres.
        SetViewOrigin(GetCurView(), 5, 0);
        // The room, 3.6 by 2.4 m, as a polyline round it; a partition standing on its floor line.
        Draw("PolyLine", {MakePoint(6.1, 0.6), MakePoint(9.7, 0.6), MakePoint(9.7, 3.0),
                          MakePoint(6.1, 3.0), MakePoint(6.1, 0.6)});
        Draw("Line", {MakePoint(7.9, 0.6), MakePoint(7.9, 1.7)});
        // Help lines: the room's middle, and a polyline of two along a cupboard's outline.
        Draw("HelpLine", {MakePoint(5.8, 1.8), MakePoint(10.0, 1.8)});
        Draw("PolyHelpLine", {MakePoint(8.5, 3.0), MakePoint(8.5, 2.4), MakePoint(9.7, 2.4)});
        // Reference points: one from the room's corner, a polyline of two from the partition.
        Draw("ReferencePoint", {MakePoint(6.1, 0.6), MakePoint(6.7, 1.3)});
        Draw("PolyReferencePoint", {MakePoint(8.8, 0.9), MakePoint(9.1, 1.2), MakePoint(9.4, 1.5)});
        SetViewOrigin(GetCurView(), 0, 0);
    }
    static std::vector<Seen> Look()
    {
        std::vector<Seen> out;
        auto round = [](double v) { return std::round(v * 1e6) / 1e6; };
        for (Snapper* obj : ViewOrder(GetCurView()))
            if (IsFullyAlive(obj) && obj->klass)
                out.push_back({ObjClass(obj)->name, round(obj->p.x), round(obj->p.y),
                               round(obj->rot), round(Length(obj)), GetObjLayer(obj)});
        std::sort(out.begin(), out.end(), [](const Seen& a, const Seen& b) {
            return std::tie(a.klass, a.x, a.y, a.rot) < std::tie(b.klass, b.x, b.y, b.rot);
        });
        return out;
    }
};

TEST_F(SpdSample, EveryToolsShapeSavedAndOpenedAgainUnchanged)
{
    DrawSample();
    const std::vector<Seen> drawn = Look();
    // Every tool left its shapes: four sides and the partition, three help lines, three points.
    std::vector<std::string> classes;
    for (const Seen& s : drawn) classes.push_back(s.klass);
    for (const char* klass :
         {"Line", "PolyLine", "HelpLine", "PolyHelpLine", "ReferencePoint", "PolyReferencePoint"})
        EXPECT_NE(std::find(classes.begin(), classes.end(), klass), classes.end()) << klass;
    EXPECT_EQ(drawn.size(), 11u) << ::testing::PrintToString(drawn);
    const std::string path = (dir() / "sketch.zr").string();
    ASSERT_TRUE(SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr));
    if (const char* out = std::getenv("ZR_WRITE_SPD_SAMPLE")) {
        ASSERT_TRUE(SaveDrawing(out, 0, 0, 0, 0, nullptr)) << out;
    }
    ClearDrawing();
    EXPECT_TRUE(Look().empty());
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    EXPECT_FALSE(HadLoadDamage());
    EXPECT_EQ(Look(), drawn);
    // The shipped sample is the same drawing (ZR_WRITE_SPD_SAMPLE names a file to make it again).
    ClearDrawing();
    const std::string shipped = (Home() / "std/samples/sketch.zr").string();
    ASSERT_EQ(LoadDrawingFile(shipped.c_str(), 0), kLoadOk) << shipped;
    EXPECT_FALSE(HadLoadDamage());
    EXPECT_EQ(Look(), drawn);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The shipped house: two rooms side by side drawn as double polylines (each closed round its
// floor, its corners mitred) and a double line where the rooms meet. Saved and opened again, each
// segment keeps its corners; the shipped file is that drawing.
TEST_F(SpdSample, TheHouseOfDoublePolylinesKeepsItsCorners)
{
    LoadPkg(kSpdPkg);
    SetViewOrigin(GetCurView(), 5, 0);
    const double t = 0.2;
    auto room = [&](std::vector<PointValue> corners) {
        ASSERT_NE(Choose("PolyLine3", corners.front()), nullptr);
        Click(corners[0]);
        Move(corners[1]);
        Click(corners[1]);
        UnlockSpdInput(5);
        SetSpdInputValue(5, t);
        LockSpdInput(5);
        // The walls' second line outside the room: to the right of a counter-clockwise round.
        const PointValue side =
            MakePoint((corners[0].x + corners[1].x) / 2, (corners[0].y + corners[1].y) / 2 - 0.2);
        Move(side);
        Click(side);
        for (size_t i = 2; i < corners.size(); i++) {
            Move(corners[i]);
            Click(corners[i]);
        }
        Exit(MakePoint(corners.back().x + 0.3, corners.back().y - 0.3));
        if (GetAnimation()) EndAnyAnimation();
        if (Cursor()) ReleaseCursorObj(W());
        FlushDeadpool();
    };
    room({MakePoint(6, 1), MakePoint(10, 1), MakePoint(10, 4), MakePoint(6, 4), MakePoint(6, 1)});
    room({MakePoint(10.2, 1), MakePoint(13, 1), MakePoint(13, 4), MakePoint(10.2, 4),
          MakePoint(10.2, 1)});
    SetViewOrigin(GetCurView(), 0, 0);
    auto offsets = [] {
        std::vector<std::tuple<double, double, double, double>> out;
        auto round = [](double v) { return std::round(v * 1e6) / 1e6; };
        for (Snapper* obj : ViewOrder(GetCurView()))
            if (IsFullyAlive(obj) && obj->klass && GetPolyLine2Link(obj))
                out.emplace_back(round(obj->p.x), round(obj->p.y),
                                 round(GetPolyLine2Link(obj)->startOffset),
                                 round(GetPolyLine2Link(obj)->endOffset));
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<Seen> drawn = Look();
    const auto corners = offsets();
    ASSERT_EQ(corners.size(), 8u) << ::testing::PrintToString(drawn);
    // Every corner of a round is mitred, the first room's where it closes on its first point
    // too: the second line, the clicked path inside, is shortened by the thickness where the
    // segment starts. The second room's first click takes the first room's corner beside it,
    // so its round does not close on its first point and that one corner stays as drawn.
    int mitred = 0;
    for (const auto& c : corners) mitred += std::fabs(std::get<2>(c) - t) < 1e-6 ? 1 : 0;
    EXPECT_EQ(mitred, 7) << ::testing::PrintToString(corners);
    const std::string path = (dir() / "house.zr").string();
    ASSERT_TRUE(SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr));
    if (const char* out = std::getenv("ZR_WRITE_SPD_HOUSE")) {
        ASSERT_TRUE(SaveDrawing(out, 0, 0, 0, 0, nullptr)) << out;
    }
    for (const std::string& file : {path, (Home() / "std/samples/house.zr").string()}) {
        ClearDrawing();
        ASSERT_EQ(LoadDrawingFile(file.c_str(), 0), kLoadOk) << file;
        EXPECT_FALSE(HadLoadDamage());
        EXPECT_EQ(Look(), drawn) << file;
        EXPECT_EQ(offsets(), corners) << file;
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
    // A file whose segment lost its corner record: the load tells of the damage, and the
    // segment's corners are joined again with its neighbours.
    for (Snapper* obj : ViewOrder(GetCurView()))
        if (IsFullyAlive(obj) && obj->klass && GetPolyLine2Link(obj)) {
            RemoveProp(obj, &spd::PolyLine2);
            break;
        }
    const std::string damaged = (dir() / "house-damaged.zr").string();
    ASSERT_TRUE(SaveDrawing(damaged.c_str(), 0, 0, 0, 0, nullptr));
    ClearDrawing();
    ASSERT_EQ(LoadDrawingFile(damaged.c_str(), 0), kLoadOk);
    EXPECT_TRUE(HadLoadDamage()) << "the missing record is told";
    EXPECT_EQ(offsets(), corners) << "its corners joined again";
}

// The shipped sample kitchen: an L-shaped room drawn as a polyline, along its upper wall a run of
// five floor cabinets with the sink and the hob and a tall cabinet at its end, four wall cabinets
// over the run hung at the page's 2400 mm, two spots and a light bar on their fronts. Each
// cabinet is let go through its own drop and snapped beside the last; each light is offered to
// its cabinet's front, where it slides to a free place; each lies on its page entry's layer. Saved
// and opened again, every object keeps its place, size, height, connections and layer, and the
// run's back line is one line again; the shipped file is that drawing.
TEST_F(SpdSample, TheKitchenRunWithItsLightsSavedAndOpenedAgainUnchanged)
{
    constexpr const char* kKitchen = "StdCommonKitchen";
    constexpr double kPi = 3.141592653589793;
    LoadPkg(kSpdPkg);
    InitStdCommonKitchen();
    RegisterKitchenClasses();
    SetViewOrigin(GetCurView(), 5, 0);
    const double top = 0.6, total = 2.4;
    Draw("PolyLine",
         {MakePoint(6, top), MakePoint(10.2, top), MakePoint(10.2, 2.4), MakePoint(8.4, 2.4),
          MakePoint(8.4, 4.2), MakePoint(6, 4.2), MakePoint(6, top)});
    SetViewOrigin(GetCurView(), 0, 0);
    // Each on the layer its entry on the Kitchen page gives it: the wall and tall cabinets over
    // the floor cabinets, the lights over them.
    const KitchenPageEntry* entries = nullptr;
    const int32_t count = GetKitchenPageEntries(&entries);
    auto put = [&](const char* name, double x, double y) {
        auto* klass = static_cast<SnapperClass*>(GetClass(kKitchen, name));
        EXPECT_NE(klass, nullptr) << name;
        int32_t layer = 0;
        for (int32_t i = 0; i < count; i++)
            if (!entries[i].divider && std::string(entries[i].name) == name)
                layer = entries[i].layer;
        EXPECT_GT(layer, 0) << name << " has no entry on the Kitchen page";
        Snapper* obj = NewSnapper(klass, layer);
        InsertAndShow(GetCurView(), obj, MakePoint(x, y), 0);
        ReshapeObj(obj);
        return obj;
    };
    // Let go at x: on the floor or hung at the total height, joined to the one on its left.
    auto cabinet = [&](const char* name, Snapper* left, double x) {
        Snapper* obj = put(name, x, top);
        if (IsWallCabinetBase(obj)) PutRealProp(obj, &KitchenProp::WallCabinetTotalHeight, total);
        ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDrop)(obj, obj->p);
        if (left)
            ConnectSnap(obj, left, FindSnap(obj, &zn::left),
                        GetAttachZGroup(FindAttach(left, &zn::right)));
        CabinetUpdateStateChange(obj);
        return obj;
    };
    auto after = [](const std::vector<Snapper*>& row) {
        return row.empty() ? 6.0 : row.back()->p.x + GetRealProp(row.back(), &zcs::width);
    };
    std::vector<Snapper*> run, walls;
    for (const char* name : {"Cabinet3", "Cabinet11", "Cabinet2", "Cabinet21", "Cabinet1"})
        run.push_back(cabinet(name, run.empty() ? nullptr : run.back(), after(run)));
    cabinet("TallCabinet1", nullptr, after(run));
    for (const char* name : {"WallCabinet1", "WallCabinet2", "WallCabinet6", "WallCabinet1"})
        walls.push_back(cabinet(name, walls.empty() ? nullptr : walls.back(), after(walls)));
    // A light offered to the middle of a wall cabinet's front slides to a free place on it.
    auto light = [&](const char* name, EnumSym snap, Snapper* wall) {
        Attach* front = FindAttach(wall, &KitchenZname::WallCabinetFront);
        EXPECT_NE(front, nullptr);
        const LineValue l = GetAttachLineGlobal(front);
        const PointValue at = MakePoint((l.p1.x + l.p2.x) / 2, l.p1.y);
        Snapper* obj = put(name, at.x, at.y + 0.5);
        const SnapAngle placement {FindSnap(obj, snap), 3 * kPi / 2, front, at};
        BeginAnimation_1(obj, MakePoint(0, 0), 0);
        const int32_t snapped = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            obj, kStdDoSnap)(obj, at, &placement);
        EndAnimation(obj);
        EXPECT_EQ(snapped, 1) << name;
        if (snapped) ConnectSnap(obj, wall, FindSnap(obj, snap), GetAttachZGroup(front));
        ReshapeObj(obj);
        EXPECT_NEAR(GetRealPropOrZero(obj, &zp::z), -GetRealProp(wall, &zp::z), 1e-9)
            << name << " does not hang under its cabinet";
        return obj;
    };
    light("CabinetSpot", &zn::center, walls[0]);
    light("CabinetSpot", &zn::center, walls[3]);
    light("CabinetArmature", &zn::down, walls[1]);
    // An inner corner cabinet with its back in the corner of the room's right arm and a wall
    // corner hung above it, which takes the inner kind of the corner below; a curved corner of 60
    // degrees stands beside them.
    Snapper* corner = put("InnerCornerCabinet1", 10.2, 1.8);
    SetObjRot(corner, kPi / 2);
    ObjSlot<void (*)(Snapper*, PointValue)>(corner, kStdDrop)(corner, corner->p);
    Snapper* wallCorner = put("InnerWallCornerCabinet1", 10.2, 1.8);
    SetObjRot(wallCorner, kPi / 2);
    PutRealProp(wallCorner, &KitchenProp::WallCabinetTotalHeight, total);
    ObjSlot<void (*)(Snapper*, PointValue)>(wallCorner, kStdDrop)(wallCorner, wallCorner->p);
    Snapper* curved = put("InnerCornerCabinet3", 9, 2.35);
    PutRealProp(curved, &zcp::angle2, 11 * kPi / 6);
    ReshapeObj(curved);
    ObjSlot<void (*)(Snapper*, PointValue)>(curved, kStdDrop)(curved, curved->p);
    FlushDeadpool();

    // What each placed object is: class, place, turn, width, z, total height and connections.
    auto look = [] {
        std::vector<std::tuple<std::string, double, double, double, double, double, double, int,
                               int, double>>
            out;
        auto round = [](double v) { return std::round(v * 1e6) / 1e6; };
        for (Snapper* obj : ViewOrder(GetCurView()))
            if (IsFullyAlive(obj) && obj->klass)
                out.emplace_back(
                    ObjClass(obj)->name, round(obj->p.x), round(obj->p.y), round(obj->rot),
                    round(Length(obj)), round(GetRealPropOrZero(obj, &zp::z)),
                    round(GetRealPropOrZero(obj, &KitchenProp::WallCabinetTotalHeight)),
                    CountConnects(obj), GetObjLayer(obj),
                    round(GetRealPropOrZero(obj, &zcp::angle2)));
        std::sort(out.begin(), out.end());
        return out;
    };
    // The run's back line from the first cabinet's left to the last one's right.
    auto backLine = [&] {
        for (Snapper* obj : ViewOrder(GetCurView()))
            if (IsFullyAlive(obj) && obj->klass && ObjClass(obj)->name == std::string("Cabinet11"))
                return JoinedAttachLineGlobal(FindAttach(obj, &KitchenZname::CabinetBack));
        return LineValue {};
    };
    // Nothing selected: a selected object lies on the selection's layer.
    ClearSelectObj(GetCurWindow());
    const auto drawn = look();
    std::map<std::string, int> kinds;
    for (const auto& o : drawn) {
        const std::string& name = std::get<0>(o);
        const bool light = name == "CabinetSpot" || name == "CabinetArmature";
        kinds[light                               ? name
              : name.rfind("WallCabinet", 0) == 0 ? "wall"
              : name.rfind("TallCabinet", 0) == 0 ? "tall"
              : name.rfind("Cabinet", 0) == 0     ? "floor"
                                                  : name] += 1;
    }
    const std::map<std::string, int> wanted {{"floor", 5},
                                             {"wall", 4},
                                             {"tall", 1},
                                             {"CabinetSpot", 2},
                                             {"CabinetArmature", 1},
                                             {"PolyLine", 6},
                                             {"InnerCornerCabinet1", 1},
                                             {"InnerWallCornerCabinet1", 1},
                                             {"InnerCornerCabinet3", 1}};
    EXPECT_EQ(kinds, wanted) << "the room's six walls, the run, its wall cabinets and lights";
    double runWidth = 0;
    for (Snapper* c : run) runWidth += GetRealProp(c, &zcs::width);
    const LineValue line = backLine();
    EXPECT_NEAR(std::min(line.p1.x, line.p2.x), 6, 1e-9);
    EXPECT_NEAR(std::max(line.p1.x, line.p2.x), 6 + runWidth, 1e-9);
    for (Snapper* w : walls)
        EXPECT_NEAR(GetRealProp(w, &zp::z) + GetRealProp(w, &zcs::height), total, 1e-9);
    EXPECT_NEAR(GetRealProp(wallCorner, &zp::z) + GetRealProp(wallCorner, &zcs::height), total,
                1e-9);

    const std::string path = (dir() / "kitchen.zr").string();
    ASSERT_TRUE(SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr));
    if (const char* out = std::getenv("ZR_WRITE_KITCHEN_SAMPLE")) {
        ASSERT_TRUE(SaveDrawing(out, 0, 0, 0, 0, nullptr)) << out;
    }
    for (const std::string& file : {path, (Home() / "std/samples/kitchen.zr").string()}) {
        ClearDrawing();
        EXPECT_TRUE(look().empty());
        ASSERT_EQ(LoadDrawingFile(file.c_str(), 0), kLoadOk) << file;
        EXPECT_FALSE(HadLoadDamage());
        EXPECT_EQ(look(), drawn) << file;
        const LineValue read = backLine();
        EXPECT_NEAR(std::min(read.p1.x, read.p2.x), 6, 1e-9) << file;
        EXPECT_NEAR(std::max(read.p1.x, read.p2.x), 6 + runWidth, 1e-9) << file;
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace
