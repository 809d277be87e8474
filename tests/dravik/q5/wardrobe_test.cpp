// The wardrobes and the garment bars on sections in the hidden drawing: every wardrobe's parent,
// sizes, snaps and article key; what the first drop and a connection set in, and that neither a
// second drop nor a second connection doubles it; the drawing order; the garment bars' width rows
// and codes; the doors' clicks and the elevation pictures shut and open with the bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dravik/q5/acc/garmentbar.h"
#include "dravik/q5/acc/hanger.h"
#include "dravik/q5/cabinets/wardrobe.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/ref.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/ui/editcmd.h"
#include "kernel/core/undo/undo.h"
#include "tests/dravik/q5/cabinet_fixture.h"
#include "tests/dravik/q5/elevation.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

constexpr double kTol = 1e-9;
constexpr double kHeight = 1.9845;

double CReal(const PropertyHolder* h, EnumSym s) { return GetRealPropOrZero(h, s); }
std::string CColour(const PropertyHolder* h, EnumSym s)
{
    const char* name = DravikGetColorName(reinterpret_cast<const DravikColor*>(GetPropOrNil(h, s)));
    return name ? name : "(none)";
}

class Q5WardrobeTest : public Q5CabinetTest {
protected:
    void SetUp() override
    {
        Q5CabinetTest::SetUp();
        int32_t count = 0;
        const char* const* names = DravikQ5WardrobeNames(&count);
        for (int32_t i = 0; i < count; ++i) GetClass("DravikQ5", names[i]);
        GetClass("DravikQ5", "WardrobeGarmentBar");
        GetClass("DravikQ5", "WireShelf");
        GetClass("DravikQ5", "Hanger");
        Reports().clear();
    }
    void OpenDb(const std::string& text)
    {
        FreeAllDbs();
        const std::string db = (dir() / "wardrobe.db").string();
        std::ofstream(db, std::ios::binary) << text;
        OpenDataBase(db.c_str());
    }
    static std::string BarTable(const std::vector<std::string>& rows)
    {
        std::string tuples;
        for (const std::string& r : rows) tuples += "  (" + r + ")\n";
        return "/DravikQ5\n\n((TABLE GarmentBarLookupTable)\n (SCHEMA ((STR key)\n (INT minwidth)\n"
               " (INT maxwidth)\n (STR code)))\n (SIZE " +
               std::to_string(rows.size()) + ")\n (TUPLES\n" + tuples + "))\n";
    }
    // What is connected to the object and passes the test.
    template <class Test> static std::vector<Snapper*> Connected(Snapper* obj, Test test)
    {
        std::vector<Snapper*> out;
        for (Connect* c = GetObjConnects(obj); c; c = c->next)
            if (Snapper* o = GetConnectObj(c))
                if (test(o) && std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
        return out;
    }
    // A 0.85 section 0.6 deep on gables of 2.6: room on its uprights above and below a wardrobe.
    Bay TallSection(double x)
    {
        Snapper* plan = Make(Class("Q5Shelf"), x, 0, 0, 2);
        PutRealProp(plan, &zcs::width, 0.85);
        PutRealProp(plan, &zcs::depth, 0.6);
        PutRealProp(plan, &DravikProp::LeftHeight, 2.6);
        PutRealProp(plan, &DravikProp::RightHeight, 2.6);
        DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
        ReshapeObj(plan);
        Snapper* elev = Make(Class("Q5Shelf_25D_60"), x, 5, 0, 4);
        JoinElevation(plan, elev, 0.85, 0.6);
        ReshapeObj(elev);
        InsertAndShow(GetCurView(), plan, plan->p, 0);
        InsertAndShow(GetCurView(), elev, elev->p, 0);
        PutProp(plan, &zcp::dropped, 1);
        PutProp(elev, &zcp::dropped, 1);
        return {plan, elev};
    }
    static std::vector<Snapper*> WireShelves(Snapper* section)
    {
        return Connected(section, [&](Snapper* o) {
            return DravikQ5IsExactly(o, "WireShelf") && IsFullyAlive(o) &&
                   GetSnapNameConnect(o, &zn::left) == section;
        });
    }
};

TEST_F(Q5WardrobeTest, EveryWardrobeHangsOnItsParentWithItsSizesSnapsAndKey)
{
    struct Row {
        const char* name;
        const char* parent;
        double w;
        int32_t doorType;
        const char* key;
    } const rows[] = {
        {"EWardrobeGlass", "CabinetClass", 0.439, 7, "Q5 EWardGlassD44x208x60BeechFoil"},
        {"EWardrobePerf", "EWardrobeGlass", 0.439, 8, "Q5 EWardPerfD44x208x60BeechFoil"},
        {"EWardrobeBeech", "EWardrobeGlass", 0.439, 10, "Q5 EWardBeechD44x208x60BeechFoil"},
        {"EWardrobeDDGlass", "EWardrobeGlass", 0.829, 7, "Q5 EWardGlassDD85x208x60BeechFoil"},
        {"EWardrobeDDPerf", "EWardrobeDDGlass", 0.829, 8, "Q5 EWardPerfDD85x208x60BeechFoil"},
        {"EWardrobeDDBeech", "EWardrobeDDGlass", 0.829, 10, "Q5 EWardBeechDD85x208x60BeechFoil"},
    };
    int32_t count = 0;
    const char* const* names = DravikQ5WardrobeNames(&count);
    ASSERT_EQ(count, int32_t(std::size(rows)));
    std::string tuples;
    for (size_t i = 0; i < std::size(rows); ++i)
        tuples += "  (\"" + std::string(rows[i].key) + "\" \"" + std::to_string(910 + i) +
                  ".000.00\" \"x\" \"" + std::to_string(1000 + i) + "\" 1 \"\" \"Q5\")\n";
    OpenDb("/DravikMain\n\n((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n"
           " (STR description)\n (STR sortKey)\n (INT package)\n (STR extraDesc)\n"
           " (STR groupKey)))\n (SIZE " +
           std::to_string(std::size(rows)) + ")\n (TUPLES\n" + tuples + "))\n");
    for (int32_t i = 0; i < count; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(names[i], r.name);
        SnapperClass* klass = Class(r.name);
        ASSERT_NE(klass, nullptr);
        EXPECT_STREQ(static_cast<ClassRecord*>(klass->parent)->name, r.parent);
        EXPECT_NEAR(CReal(klass, &zcs::width), r.w, kTol);
        EXPECT_NEAR(CReal(klass, &zcs::depth), 0.6, kTol);
        EXPECT_NEAR(CReal(klass, &zcs::height), kHeight, kTol);
        EXPECT_NEAR(CReal(klass, &zcs::UpThick), 0.001, kTol);
        EXPECT_NEAR(CReal(klass, &zcs::DownThick), kHeight - 0.225, kTol);
        EXPECT_EQ(int32_t(GetPropOrNil(klass, &StdCommonProp::DoorType)), r.doorType);
        EXPECT_EQ(CColour(klass, &DravikProp::DravikColor), "MilkGlass");
        EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(klass, &DravikProp::SelectPkg)),
                     "DravikQ5Cabinets60");
        EXPECT_NEAR(klass->snapDistance2, 4.0, kTol);
        Snapper* w = Make(klass, 0, 0, 0, 4);
        ASSERT_NE(w, nullptr);
        SlotOf<void (*)(Snapper*, PointValue)>(w, kStdEnter)(w, MakePoint(0, 0));
        EndAnyAnimation();
        EXPECT_EQ(DravikIsWardrobe(w), 1);
        EXPECT_NEAR(CReal(w, &zcs::DownThick), kHeight, kTol) << "entered from the toolbox";
        // The snaps hang 0.207 below the top, half a gable out; left's marker below the bottom.
        struct Snp {
            EnumSym name;
            double x, y;
        } const snaps[] = {{&zn::left, -0.0105, 0},
                           {&zn::left2, -0.0105, -0.2205},
                           {&zn::none, -0.0105, 0.2205},
                           {&zn::right, r.w + 0.0105, 0}};
        for (const Snp& s : snaps) {
            const PointValue p = GetSnapPos(w, s.name);
            const Point3Value want = P(s.x, s.y, 0.207);
            EXPECT_NEAR(p.x, want.x, kTol);
            EXPECT_NEAR(p.y, want.y, kTol);
        }
        const Point3Value mark = P(r.w / 2, 0.6, kHeight + 0.0315);
        EXPECT_NEAR(MakePointFromFloats(FindSnap(w, &zn::left)->drawP).x, mark.x, 1e-5);
        EXPECT_NEAR(MakePointFromFloats(FindSnap(w, &zn::left)->drawP).y, mark.y, 1e-5);
        const LineValue center = GetAttachLinePos(w, &zn::center);
        EXPECT_NEAR(center.p1.y, P(0, 0, kHeight - 0.36).y, kTol);
        EXPECT_NEAR(center.p2.y, P(0, 0, 0.032).y, kTol);
        EXPECT_NE(FindAttach(w, &DravikZname::WardrobeShelves), nullptr);
        EXPECT_EQ(CColour(w, &DravikProp::FrameColor), "BeechFoil");
        EXPECT_EQ(Lines({w}, nullptr), (std::vector<std::pair<std::string, double>> {
                                           {std::to_string(910 + i) + ".000.00", 1}}));
    }
    EXPECT_EQ(CColour(Make(Class("EWardrobeBeech"), 0, 0, 0, 4), &DravikProp::DravikColor),
              "MilkGlass");
    EXPECT_EQ(DravikIsWardrobe(Make(Class("ECabinetGlass"), 0, 0, 0, 4)), 0);
}

TEST_F(Q5WardrobeTest, TheFirstDropSetsInShelfAndBarOnceAndEachConnectionItsWireShelvesOnce)
{
    const std::string widths = (dir() / "wirewidths.db").string();
    std::ofstream(widths, std::ios::binary)
        << "/DravikQ5\n\n((TABLE WireShelfChrome60Widths)\n (SCHEMA ((STR key)\n (INT width)))\n"
           " (SIZE 1)\n (TUPLES\n  (\"01\" 85)))\n";
    OpenDataBase(widths.c_str());
    Bay bay = TallSection(0);
    Snapper* w = Hang("EWardrobeGlass", bay);
    ASSERT_NE(w, nullptr);
    Drop(w);
    const LineValue center = GetAttachLineGlobal(FindAttach(w, &zn::center));
    std::vector<Snapper*> shelves = Shelves(w);
    ASSERT_EQ(shelves.size(), 1u);
    EXPECT_NEAR(GetSnapGlobalPos(shelves[0], &zn::center).y, center.p1.y - 1.4, 1e-6);
    EXPECT_EQ(CColour(shelves[0], &DravikProp::FrameColor), "BeechFoil");
    auto bars = [&] {
        return Connected(w, [&](Snapper* o) {
            return IsWardrobeGarmentBar(o) && GetSnapNameConnect(o, &DravikZname::WardrobeBar) == w;
        });
    };
    ASSERT_EQ(bars().size(), 1u);
    Snapper* bar = bars()[0];
    EXPECT_NEAR(CReal(bar, &zcs::width), 0.439 - 0.032, kTol);
    EXPECT_NEAR(CReal(bar, &DravikProp::AccY), 0.3, kTol);
    EXPECT_EQ(CColour(bar, &DravikProp::FrameColor), "Chrome");
    // 0.35 below the upper end of the centre line: 0.382 below the wardrobe's top.
    const PointValue at = GetSnapGlobalPos(bar, &DravikZname::WardrobeBar);
    EXPECT_NEAR(at.y, center.p2.y + 0.35, 1e-6);
    EXPECT_NEAR(at.x, center.p2.x, 1e-6);
    EXPECT_TRUE(Lines({bar}, nullptr).empty()) << "the bar is sold with the wardrobe";
    Drop(w);
    EXPECT_EQ(Shelves(w).size(), 1u) << "a second drop adds no shelf";
    EXPECT_EQ(bars().size(), 1u) << "nor a bar";

    // Connected to the section: the lower hang and two wire shelves on its left upright, at
    // the upright's upper end and the wardrobe's height below it; none doubled on a second
    // connection.
    auto connected = SlotOf<void (*)(Snapper*, Snapper*)>(w, kStdConnected);
    connected(w, bay.elev);
    EXPECT_NEAR(CReal(w, &zcs::DownThick), kHeight - 0.183, kTol);
    std::vector<Snapper*> wire = WireShelves(bay.elev);
    ASSERT_EQ(wire.size(), 2u);
    // Each lands at a free place of the line and takes the compartment's width, as a wire
    // shelf placed by hand would.
    std::vector<double> ys;
    for (Snapper* s : wire) {
        EXPECT_NEAR(CReal(s, &zcs::width), 0.85, kTol);
        EXPECT_NEAR(CReal(s, &zcs::depth), 0.6, kTol);
        EXPECT_EQ(int32_t(GetPropOrNil(s, &zp::AutoInserted)), 1);
        ys.push_back(GetSnapGlobalPos(s, &zn::left).y);
    }
    EXPECT_GT(std::fabs(ys[0] - ys[1]), 0.01);
    connected(w, bay.elev);
    EXPECT_EQ(WireShelves(bay.elev).size(), 2u) << "a second connection doubles nothing";
    Snapper* second = Hang("EWardrobeDDBeech", bay, 0.1);
    ASSERT_NE(second, nullptr);
    connected(second, bay.elev);
    EXPECT_EQ(WireShelves(bay.elev).size(), 2u) << "nor a second wardrobe in the section";
    // Anything but a 2.5D section sets in nothing and keeps the hang.
    Bay other = Section(3, 0.85, 0.6);
    connected(w, other.plan);
    EXPECT_EQ(WireShelves(other.elev).size(), 0u);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(Q5WardrobeTest, TheDrawingOrderPutsTheCentreItemsFirstThenCarcassAndFronts)
{
    Bay bay = Section(0, 0.85, 0.6);
    Snapper* w = Hang("EWardrobeDDPerf", bay);
    ASSERT_NE(w, nullptr);
    Drop(w);
    ASSERT_EQ(Shelves(w).size(), 1u);
    // The shelf and the bar on the centre line are numbered from 10 on (each numbering itself
    // from the next free one); the carcass follows them, the fronts come last.
    const int32_t next = DravikQ5WardrobeStackLayers(w, 10);
    auto layerOf = [&](EnumSym gid) {
        Graph* g = FindGraphById(GetObjGraph(w), gid);
        return g ? int32_t(g->layer2) : -1;
    };
    const int32_t n = layerOf(&DravikGid::LeftEdge) - 2;
    std::vector<Snapper*> items = Shelves(w);
    for (Snapper* o : Connected(w, [](Snapper* o) { return IsWardrobeGarmentBar(o); }))
        items.push_back(o);
    ASSERT_EQ(items.size(), 2u);
    std::vector<int32_t> layers;
    for (Snapper* o : items) layers.push_back(GetObjLayer2(o));
    std::sort(layers.begin(), layers.end());
    EXPECT_GE(layers[0], 10);
    EXPECT_LT(layers[0], layers[1]);
    EXPECT_LT(layers[1], n);
    EXPECT_EQ(layerOf(&DravikGid::TopEdge), n + 4);
    EXPECT_EQ(layerOf(&DravikGid::InFront), n + 6);
    EXPECT_EQ(next, n + 7);
    // A hidden item is skipped: the carcass starts one lower.
    PutProp(Shelves(w)[0], &zp::Hidden, 1);
    DravikQ5WardrobeStackLayers(w, 10);
    EXPECT_LT(layerOf(&DravikGid::LeftEdge) - 2, n);
}

TEST_F(Q5WardrobeTest, GarmentBarWidthsFollowTheLastMatchingRowInKeyOrder)
{
    OpenDb(BarTable({"\"r2\" 480 1000 \"B\"", "\"r1\" 0 500 \"A\"", "\"r3\" 1200 1300 \"C\""}));
    struct Case {
        double length;
        int32_t allowed;
        const char* code;
    } const cases[] = {
        {0.485, 1, "B"},   // both rows hold it: r2 comes last
        {0.4794, 1, "A"},  // 479 mm
        {0.4795, 1, "B"},  // half a millimetre counts up: 480
        {0.5, 1, "B"},    {1.0, 1, "B"}, {1.0006, 0, ""}, {1.1, 0, ""},
        {1.2, 1, "C"},    {1.3, 1, "C"}, {0.0, 1, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(IsGarmentBarWidthAllowed(c.length), c.allowed);
        char code[16] = "x";
        DravikQ5GarmentBarCode(c.length, code, sizeof code);
        EXPECT_STREQ(code, c.code);
    }
    FreeAllDbs();
    EXPECT_EQ(IsGarmentBarWidthAllowed(0.485), 0) << "no table, no bar";
}

TEST_F(Q5WardrobeTest, DoorsOpenByTheirSideAndTheOpenWardrobeShowsItsBarAndBoard)
{
    constexpr int kW = 640, kH = 420;
    constexpr double kScale = 150;
    const std::string shades = (dir() / "shades.db").string();
    std::ofstream(shades, std::ios::binary)
        << "/DravikMain\n\n((TABLE DravikStdColorLookup)\n (SCHEMA ((STR key)\n (INT red)\n"
           " (INT green)\n (INT blue)))\n (SIZE 3)\n (TUPLES\n  (\"BeechFoil\" 214 178 128)\n"
           "  (\"Chrome\" 196 198 204)\n  (\"MilkGlass\" 236 236 230)))\n";
    OpenDataBase(shades.c_str());
    MemCanvas canvas(kW, kH);
    canvas.Fill(kWhite);
    // Each wardrobe with the bar its first drop sets in, the bar drawn first as its layer puts it.
    struct Shown {
        const char* name;
        double x;
        int32_t openL, openR;
    } const shown[] = {{"EWardrobeGlass", 0.05, 0, 0},
                       {"EWardrobeDDGlass", 1.0, 1, 0},
                       {"EWardrobeDDPerf", 2.45, 0, 0}};
    for (const Shown& c : shown) {
        Snapper* w = Make(Class(c.name), 0, 0, 0, 4);
        ASSERT_NE(w, nullptr);
        SlotOf<void (*)(Snapper*)>(w, kSlotInitFromToolbox)(w);
        ReshapeObj(w);
        // A click on DrawCenter's x toggles the left leaf's IsOpenR, 0.001 right of it IsOpenL.
        if (DravikQ5IsA(w, "EWardrobeDDGlass")) {
            const PointValue mid = TransformAttach(w, &zn::DrawCenter);
            auto click = SlotOf<void (*)(Snapper*, PointValue)>(w, kStdClick2);
            click(w, mid);
            EXPECT_EQ(int32_t(GetPropOrNil(w, &DravikProp::IsOpenR)), 1);
            click(w, mid);
            click(w, MakePoint(mid.x + 0.001, mid.y));
            EXPECT_EQ(int32_t(GetPropOrNil(w, &DravikProp::IsOpenL)), 1);
            click(w, MakePoint(mid.x + 0.001, mid.y));
            EXPECT_EQ(int32_t(GetPropOrNil(w, &DravikProp::IsOpenL)) +
                          int32_t(GetPropOrNil(w, &DravikProp::IsOpenR)),
                      0);
        }
        PutProp(w, &DravikProp::IsOpenL, c.openL);
        PutProp(w, &DravikProp::IsOpenR, c.openR);
        ReshapeObj(w);
        Snapper* bar = Make(Class("WardrobeGarmentBar"), 0, 0, 0, 4);
        ASSERT_NE(bar, nullptr);
        PutRealProp(bar, &zcs::width, CReal(w, &zcs::width) - 0.032);
        PutRealProp(bar, &DravikProp::AccY, 0.3);
        DravikQ5PutStdColor(bar, &DravikProp::FrameColor, "Chrome");
        ReshapeObj(bar);
        const PointValue top = GetAttachLinePos(w, &zn::center).p2;
        const PointValue snap = GetSnapPos(bar, &DravikZname::WardrobeBar);
        const PointValue at = MakePoint(c.x, 0.05);
        // In the drawing order: the carcass's own parts, the bar on the centre line, then the
        // sides, top and fronts by the numbers the wardrobe gives them.
        const int32_t next = DravikQ5WardrobeStackLayers(w, 10);
        DrawGraph(canvas.px, GetObjGraph(w), MakePoint(0, 0), at, 0, kScale, 2, kNoLayer2);
        const PointValue barAt = MakePoint(at.x + top.x - snap.x, at.y + top.y + 0.35 - snap.y);
        DrawGraph(canvas.px, GetObjGraph(bar), MakePoint(0, 0), barAt, 0, kScale, 2, -1);
        // Two hangers on the bar's line, in its right half.
        const LineValue rail = GetAttachLinePos(bar, &DravikZname::ShelfHor);
        for (double f : {0.7, 0.95}) {
            Snapper* h = Make(Class("Hanger"), 0, 0, 0, 4);
            ASSERT_NE(h, nullptr);
            DravikQ5PutStdColor(h, &DravikProp::FrameColor, "Chrome");
            ReshapeObj(h);
            const PointValue hook = GetSnapPos(h, &zn::center);
            const PointValue on = MakePoint(rail.p1.x + f * (rail.p2.x - rail.p1.x),
                                            rail.p1.y + f * (rail.p2.y - rail.p1.y));
            DrawGraph(canvas.px, GetObjGraph(h), MakePoint(0, 0),
                      MakePoint(barAt.x + on.x - hook.x, barAt.y + on.y - hook.y), 0, kScale, 2,
                      -1);
        }
        for (int32_t layer = 10; layer < next; ++layer)
            DrawGraph(canvas.px, GetObjGraph(w), MakePoint(0, 0), at, 0, kScale, 2, layer);
    }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/wardrobes25d.bmp"));
    // The pixels of the colour between the x of two drawing positions.
    auto count = [&](uint32_t colour, double x0, double x1) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = int(x0 * kScale); x < int(x1 * kScale) && x < kW; ++x)
                if ((shot[size_t(y) * kW + x] & 0xFFFFFF) == colour) ++n;
        return n;
    };
    constexpr uint32_t kChrome = 0xC4C6CC, kMilk = 0xECECE6;
    // Shut: the glass panels show, of the chrome only the knob; the bar is behind the doors.
    const int knob = count(kChrome, 0.0, 0.9);
    EXPECT_GT(count(kMilk, 0.0, 0.9), 3000);
    EXPECT_LT(knob, 60);
    // The right leaf open: the bar shows through it, the left leaf keeps its panel.
    EXPECT_GT(count(kChrome, 1.0 + 0.829 / 2, 2.3), knob + 100);
    EXPECT_GT(count(kMilk, 1.0, 1.0 + 0.829 / 2), 2000);
    // Perforated panels take palette colour 14, no milk glass; the bar is hidden again.
    EXPECT_EQ(count(kMilk, 2.4, 4.2), 0);
    EXPECT_LT(count(kChrome, 2.4, 4.2), 2 * knob + 10);
}

TEST_F(Q5WardrobeTest, HangersTakeFreePlacesOnTheBarAndGoWhenTheyHangOnNothing)
{
    Bay bay = TallSection(0);
    Snapper* w = Hang("EWardrobeDDGlass", bay);
    ASSERT_NE(w, nullptr);
    Drop(w);
    Snapper* bar = nullptr;
    for (Snapper* o : Connected(w, [](Snapper* o) { return IsWardrobeGarmentBar(o); })) bar = o;
    ASSERT_NE(bar, nullptr);
    Attach* line = FindAttach(bar, &DravikZname::ShelfHor);
    ASSERT_NE(line, nullptr);
    const LineValue along = GetAttachLineGlobal(line);
    const PointValue mid = MakePoint((along.p1.x + along.p2.x) / 2, (along.p1.y + along.p2.y) / 2);
    auto hang = [&](PointValue at) {
        Snapper* h = Make(Class("Hanger"), at.x, at.y, 0, 4);
        EXPECT_NE(h, nullptr);
        if (!h) return h;
        DravikQ5PutStdColor(h, &DravikProp::FrameColor, "Chrome");
        ReshapeObj(h);
        InsertAndShow(GetCurView(), h, h->p, 0);
        // Where its snap puts it: the free place on the line that the other hangers leave.
        PointValue q = at;
        EXPECT_EQ(DravikQ5FreePlaceOnLine(h, line, &IsHanger, nullptr, &q), 1);
        PointValue pos {};
        double rot = 0;
        PlaceOnAttach(h, FindSnap(h, &zn::center), line, q.x, q.y, 3 * 3.141592653589793 / 2, &pos,
                      &rot);
        SetObjPos(h, pos.x, pos.y);
        ConnectSnap(h, bar, FindSnap(h, &zn::center), &zg::center);
        return h;
    };
    // Two at one point: the second moves along the line to a free place.
    Snapper* first = hang(mid);
    Snapper* second = hang(mid);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const PointValue a = GetSnapGlobalPos(first, &zn::center),
                     b = GetSnapGlobalPos(second, &zn::center);
    EXPECT_GT(std::fabs(a.x - b.x), 0.005) << "both hang at one place";
    for (const PointValue& p : {a, b}) {
        EXPECT_GE(p.x, std::min(along.p1.x, along.p2.x) - 1e-6);
        EXPECT_LE(p.x, std::max(along.p1.x, along.p2.x) + 1e-6);
    }
    EXPECT_EQ(GetSnapNameConnect(first, &zn::center), bar);
    // Listed in the frame's colour.
    const std::string key = "Q5 HangerChrome";
    OpenDb("/DravikMain\n\n((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n"
           " (STR description)\n (STR sortKey)\n (INT package)\n (STR extraDesc)\n"
           " (STR groupKey)))\n (SIZE 1)\n (TUPLES\n  (\"" +
           key + "\" \"497.000.70\" \"x\" \"5010\" 1 \"\" \"Q5\")))\n");
    EXPECT_EQ(Lines({first, second}, nullptr),
              (std::vector<std::pair<std::string, double>> {{"497.000.70", 2}}));
    // Told of a disconnection while it still hangs, a hanger stays; off the bar it goes.
    auto disconnected = SlotOf<void (*)(Snapper*, Snapper*, Snap*)>(first, kStdDisconnected);
    disconnected(first, bar, FindSnap(first, &zn::center));
    EXPECT_EQ(IsInDeadpool(first), 0);
    DisconnectPair(second, bar);
    disconnected(second, bar, FindSnap(second, &zn::center));
    EXPECT_EQ(IsInDeadpool(second), 1);
    FlushDeadpool();
    EXPECT_EQ(IsAlive(second), 0);
}

// Delete and Cut on a hung piece take it and what hangs on it, never the section it hangs in: a
// hanger alone, the bar its hangers, the wardrobe its shelf, bar and hangers, a wire shelf itself;
// the other wire shelves stay and the section's plan still counts on its elevation. Cut puts the
// piece on the clipboard first and leaves everything when that fails.
TEST_F(Q5WardrobeTest, DeletingOrCuttingAHungPieceTakesWhatHangsOnItAndLeavesTheSection)
{
    const std::string widths = (dir() / "wirewidths.db").string();
    std::ofstream(widths, std::ios::binary)
        << "/DravikQ5\n\n((TABLE WireShelfChrome60Widths)\n (SCHEMA ((STR key)\n (INT width)))\n"
           " (SIZE 1)\n (TUPLES\n  (\"01\" 85)))\n";
    OpenDataBase(widths.c_str());
    static std::vector<Snapper*> copied;
    static int32_t copyAnswer = 1;
    const BasicClassHooks before = GetBasicClassHooks();
    BasicClassHooks hooks = before;
    hooks.copyGroupToClipboard = [](Snapper* obj, int32_t, int32_t) {
        copied.push_back(obj);
        return copyAnswer;
    };
    SetBasicClassHooks(hooks);
    enum Target {
        kHanger,
        kBar,
        kWardrobe,
        kWireShelf
    };
    enum Action {
        kDelete,
        kCut,
        kFailedCut
    };
    const struct {
        Target target;
        Action action;
    } cases[] = {{kHanger, kDelete}, {kBar, kDelete},        {kWardrobe, kDelete},
                 {kHanger, kCut},    {kBar, kCut},           {kWardrobe, kCut},
                 {kWireShelf, kCut}, {kWardrobe, kFailedCut}};
    double x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.target) + " " + std::to_string(c.action));
        Bay bay = TallSection(x += 3.0);
        // Counted as the series counts a plan's elevation: a numbered reference object.
        RemovePropIfAny(bay.plan, &zp::ref);
        NewRef("DravikQ5", "Shelves", bay.plan, bay.elev, 16);
        Snapper* w = Hang("EWardrobeDDGlass", bay);
        ASSERT_NE(w, nullptr);
        Drop(w);
        SlotOf<void (*)(Snapper*, Snapper*)>(w, kStdConnected)(w, bay.elev);
        Snapper* bar = nullptr;
        for (Snapper* o : Connected(w, [](Snapper* o) { return IsWardrobeGarmentBar(o); })) bar = o;
        ASSERT_NE(bar, nullptr);
        const LineValue rail = GetAttachLineGlobal(FindAttach(bar, &DravikZname::ShelfHor));
        std::vector<Snapper*> hangers;
        for (double f : {0.3, 0.7}) {
            Snapper* h = Make(Class("Hanger"), 0, 0, 0, 4);
            ASSERT_NE(h, nullptr);
            ReshapeObj(h);
            const PointValue hook = GetSnapPos(h, &zn::center);
            InsertAndShow(
                GetCurView(), h,
                MakePoint(rail.p1.x + f * (rail.p2.x - rail.p1.x) - hook.x, rail.p1.y - hook.y), 0);
            ConnectSnap(h, bar, FindSnap(h, &zn::center), &zg::center);
            hangers.push_back(h);
        }
        // The bar numbers its hangers for the drawing order; a hanger whose lower attach
        // leads back to the bar does not number the bar again.
        auto stack = SlotOf<int32_t (*)(Snapper*, int32_t)>(bar, kSlotUpdateStackLayer2);
        ASSERT_NE(stack, nullptr);
        EXPECT_GE(stack(bar, 10), 13);
        Snapper* shelf = Shelves(w).at(0);
        const std::vector<Snapper*> wire = WireShelves(bay.elev);
        ASSERT_EQ(wire.size(), 2u);
        Snapper* chosen = c.target == kHanger      ? hangers[0]
                          : c.target == kBar       ? bar
                          : c.target == kWireShelf ? wire[0]
                                                   : w;
        ASSERT_EQ(SlotOf<int32_t (*)(Snapper*)>(chosen, kBasicGroupDeleteOk)(chosen), 1);
        copied.clear();
        copyAnswer = c.action == kFailedCut ? 0 : 1;
        Reports().clear();
        SlotOf<void (*)(Snapper*)>(chosen,
                                   c.action == kDelete ? kBasicEditDelete : kBasicCut)(chosen);
        FlushDeadpool();
        EXPECT_EQ(copied,
                  c.action == kDelete ? std::vector<Snapper*> {} : std::vector<Snapper*> {chosen});
        const bool gone = c.action != kFailedCut;
        const Target t = gone ? c.target : kWireShelf;  // a failed cut takes nothing hung
        EXPECT_EQ(IsAlive(hangers[0]), gone && t != kWireShelf ? 0 : 1);
        EXPECT_EQ(IsAlive(hangers[1]), t == kHanger || t == kWireShelf ? 1 : 0);
        EXPECT_EQ(IsAlive(bar), t == kHanger || t == kWireShelf ? 1 : 0);
        EXPECT_EQ(IsAlive(w), t == kWardrobe ? 0 : 1);
        EXPECT_EQ(IsAlive(shelf), t == kWardrobe ? 0 : 1);
        EXPECT_EQ(IsAlive(wire[0]), gone && c.target == kWireShelf ? 0 : 1);
        EXPECT_EQ(IsFullyAlive(wire[1]), 1);
        ASSERT_EQ(IsFullyAlive(bay.elev), 1);
        EXPECT_EQ(IsFullyAlive(bay.plan), 1);
        EXPECT_EQ(GetObjPropOrNil(bay.plan, &zp::ref), bay.elev);
        EXPECT_EQ(GetPropOrNil(bay.elev, &zp::refCount), 1);
        for (const std::string& r : Reports()) EXPECT_EQ(r.find("ref0"), std::string::npos) << r;
    }
    SetBasicClassHooks(before);
}

// Crop, Delete and Cut on pieces hung in sections, each undone and done again: every section's
// plan keeps counting on its one elevation, the pieces go and come back alone, and nothing
// counted on is deleted (which the error log would name).
TEST_F(Q5WardrobeTest, EditingHungPiecesLeavesEachSectionCountedOnByItsPlan)
{
    const std::string widths = (dir() / "wirewidths.db").string();
    std::ofstream(widths, std::ios::binary)
        << "/DravikQ5\n\n((TABLE WireShelfChrome60Widths)\n (SCHEMA ((STR key)\n (INT width)))\n"
           " (SIZE 1)\n (TUPLES\n  (\"01\" 85)))\n";
    OpenDataBase(widths.c_str());
    ZrRegisterClipboardFormats();
    ASSERT_TRUE(ZrClearClipboard());
    const BasicClassHooks before = GetBasicClassHooks();
    RegisterEditCommands();
    const std::filesystem::path log = dir() / "log.cfg";
    enum Action {
        kCrop,
        kDelete,
        kCut
    };
    const char* const actionNames[] = {"crop", "delete", "cut"};
    const char* const pieces[] = {"TrouserHolder", "EWardrobeDDGlass"};
    for (const Action action : {kDelete, kCut, kCrop}) {
        SCOPED_TRACE(actionNames[action]);
        // The sections of this round, one for each piece, beside those of the rounds before.
        static double x = 0;
        std::vector<Bay> bays;
        std::vector<const SnapperClass*> classes;
        for (const char* piece : pieces) {
            Bay bay = TallSection(x += 3.0);
            RemovePropIfAny(bay.plan, &zp::ref);
            NewRef("DravikQ5", "Shelves", bay.plan, bay.elev, 16);
            Snapper* hung = Hang(piece, bay);
            ASSERT_NE(hung, nullptr) << piece;
            Drop(hung);
            SlotOf<void (*)(Snapper*, Snapper*)>(hung, kStdConnected)(hung, bay.elev);
            bays.push_back(bay);
            classes.push_back(ObjClass(hung));
        }
        // The pieces of a class the view holds, fully alive.
        auto shown = [](const SnapperClass* klass) {
            size_t n = 0;
            for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
                if (ObjClass(e->link->obj) == klass && IsFullyAlive(e->link->obj) &&
                    !IsInDeadpool(e->link->obj))
                    ++n;
            return n;
        };
        std::vector<size_t> placed;
        for (const SnapperClass* klass : classes) placed.push_back(shown(klass));
        // Where each piece hung: Undo brings it back on the same section at the same point.
        struct Hung {
            Snapper* section;
            PointValue at;
        };
        auto hungOn = [&](size_t i) {
            std::vector<Hung> out;
            for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next) {
                Snapper* o = e->link->obj;
                if (ObjClass(o) != classes[i] || !IsFullyAlive(o) || IsInDeadpool(o)) continue;
                out.push_back({GetSnapNameConnect(o, &zn::left), GetSnapGlobalPos(o, &zn::left)});
            }
            return out;
        };
        std::vector<std::vector<Hung>> hung;
        for (size_t i = 0; i < bays.size(); ++i) hung.push_back(hungOn(i));
        auto counted = [&](const char* when, bool gone) {
            SCOPED_TRACE(when);
            FlushDeadpool();
            for (size_t i = 0; i < bays.size(); ++i) {
                SCOPED_TRACE(pieces[i]);
                ASSERT_EQ(IsFullyAlive(bays[i].plan), 1);
                ASSERT_EQ(IsFullyAlive(bays[i].elev), 1);
                EXPECT_EQ(GetObjPropOrNil(bays[i].plan, &zp::ref), bays[i].elev);
                EXPECT_EQ(GetPropOrNil(bays[i].elev, &zp::refCount), 1);
                // Crop takes every piece of the class, Delete and Cut the chosen one.
                if (gone) {
                    EXPECT_EQ(shown(classes[i]), action == kCrop ? 0
                                                 : i == 0        ? placed[i] - 1
                                                                 : placed[i]);
                    continue;
                }
                const std::vector<Hung> now = hungOn(i);
                EXPECT_EQ(now.size(), placed[i]);
                for (const Hung& was : hung[i]) {
                    // Those of the rounds before: their sections come back rebuilt after a crop.
                    if (was.section != bays[i].elev) continue;
                    const bool back = std::any_of(now.begin(), now.end(), [&](const Hung& h) {
                        return h.section == was.section && std::fabs(h.at.x - was.at.x) < kTol &&
                               std::fabs(h.at.y - was.at.y) < kTol;
                    });
                    EXPECT_TRUE(back) << "nothing hangs at " << was.at.x << ", " << was.at.y;
                }
            }
            const std::string errors = harness::ReadTextFile(log.string());
            EXPECT_EQ(errors.find("refCount"), std::string::npos) << errors;
            for (const std::string& r : Reports()) EXPECT_EQ(r.find("ref"), std::string::npos) << r;
            Reports().clear();
        };
        counted("placed", false);
        // What the test placed is no step of the user's.
        ClearUndoHistory();
        ClearRedoHistory();
        ClearSelectObj(GetCurWindow());
        UnmarkAll(GetCurWindow());
        if (action == kCrop) {
            // The plans are kept: the pieces hung in their elevations go, as Delete takes them.
            for (const Bay& bay : bays) MarkGroup(bay.plan);
            CropCmd();
        } else {
            // The trouser holder of this round.
            Snapper* chosen = nullptr;
            for (Connect* c = GetObjConnects(bays[0].elev); c; c = c->next)
                if (Snapper* o = GetConnectObj(c))
                    if (ObjClass(o) == classes[0] && IsFullyAlive(o)) chosen = o;
            ASSERT_NE(chosen, nullptr);
            SetSelectObj(chosen, nullptr);
            if (action == kDelete)
                DeleteCmd();
            else
                CutCmd();
        }
        FlushUpdates();
        counted("done", true);
        UndoCmd();
        FlushUpdates();
        counted("undone", false);
        RedoCmd();
        FlushUpdates();
        counted("done again", true);
        UndoCmd();
        FlushUpdates();
        counted("undone again", false);
    }
    ZrClearClipboard();
    SetBasicClassHooks(before);
}

// A copied section with a wardrobe hung in it, pasted and undone: the paste goes whole, its
// wardrobe too, and Redo brings the pasted section back with its wardrobe hung in it.
TEST_F(Q5WardrobeTest, UndoingAPastedSectionTakesItsHungWardrobeAndRedoBringsBoth)
{
    ZrRegisterClipboardFormats();
    ASSERT_TRUE(ZrClearClipboard());
    RegisterEditCommands();
    Bay bay = TallSection(40.0);
    RemovePropIfAny(bay.plan, &zp::ref);
    NewRef("DravikQ5", "Shelves", bay.plan, bay.elev, 16);
    Snapper* hung = Hang("EWardrobeDDGlass", bay);
    ASSERT_NE(hung, nullptr);
    Drop(hung);
    SlotOf<void (*)(Snapper*, Snapper*)>(hung, kStdConnected)(hung, bay.elev);
    const SnapperClass* wardrobe = ObjClass(hung);
    auto shownNow = [] {
        FlushDeadpool();
        std::vector<Snapper*> out;
        for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
            if (IsFullyAlive(e->link->obj) && !IsInDeadpool(e->link->obj))
                out.push_back(e->link->obj);
        std::sort(out.begin(), out.end());
        return out;
    };
    // Each wardrobe shown and the section it hangs in, that section's plan counting on it.
    auto wardrobes = [&] {
        std::vector<Snapper*> plans;
        for (Snapper* o : shownNow()) {
            if (ObjClass(o) != wardrobe) continue;
            Snapper* section = GetSnapNameConnect(o, &zn::left);
            Snapper* plan = section && IsFullyAlive(section)
                                ? static_cast<Snapper*>(GetObjPropOrNil(section, &zp::ref0))
                                : nullptr;
            EXPECT_NE(plan, nullptr) << "a wardrobe hangs in no section";
            if (plan) {
                EXPECT_EQ(GetObjPropOrNil(plan, &zp::ref), section);
            }
            plans.push_back(plan);
        }
        return plans;
    };
    ASSERT_EQ(wardrobes().size(), 1u);
    ClearUndoHistory();
    ClearRedoHistory();
    ClearSelectObj(GetCurWindow());
    UnmarkAll(GetCurWindow());
    const std::vector<Snapper*> before = shownNow();
    SetSelectObj(bay.plan, nullptr);
    CopyCmd();
    ASSERT_TRUE(ZrIsGroupOnClipboard() || ZrIsGroupRefsOnClipboard());
    ClearSelectObj(GetCurWindow());
    ASSERT_EQ(PasteNext(0), 1);
    FlushUpdates();
    const std::vector<Snapper*> pasted = wardrobes();
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_NE(pasted[0], pasted[1]);
    UndoCmd();
    FlushUpdates();
    const std::vector<Snapper*> undone = shownNow();
    for (Snapper* o : undone)
        EXPECT_TRUE(std::binary_search(before.begin(), before.end(), o))
            << "left by the undone paste: " << ObjClass(o)->name;
    EXPECT_EQ(undone.size(), before.size());
    EXPECT_EQ(wardrobes().size(), 1u);
    ASSERT_EQ(HasRedo(), 1);
    RedoCmd();
    FlushUpdates();
    const std::vector<Snapper*> redone = wardrobes();
    ASSERT_EQ(redone.size(), 2u);
    EXPECT_NE(redone[0], redone[1]);
    EXPECT_EQ(shownNow().size(), 2 * before.size());
    ZrClearClipboard();
}

// The shelf set: only a wardrobe takes it, and with it the wardrobe's width; its first drop sets
// in three shelves low in the door compartment, a second none; its key rounds its width.
TEST_F(Q5WardrobeTest, TheShelfSetSetsInThreeShelvesInAWardrobeOnlyOnce)
{
    Bay bay = TallSection(0);
    Snapper* w = Hang("EWardrobeDDGlass", bay);
    ASSERT_NE(w, nullptr);
    Drop(w);
    ASSERT_EQ(Shelves(w).size(), 1u);
    SnapperClass* klass = Class("WardrobeShelves");
    ASSERT_NE(klass, nullptr);
    EXPECT_STREQ(static_cast<ClassRecord*>(klass->parent)->name, "CabShelf");
    EXPECT_NEAR(CReal(klass, &zcs::width), 0.829, kTol);
    EXPECT_NEAR(CReal(klass, &zcs::height), 0.3, kTol);
    Snapper* set = Make(klass, 0, 0, 0, 4);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(DravikIsCabShelf(set), 1);
    auto doSnap = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(set, kStdDoSnap);
    // Over a section: refused, its width kept.
    Attach* upright = FindAttach(bay.elev, &DravikZname::LeftVert);
    const SnapAngle onSection {FindSnap(set, &zn::center), 0, upright, MakePoint(0, 0)};
    EXPECT_EQ(doSnap(set, MakePoint(0, 0), &onSection), 0);
    EXPECT_NEAR(CReal(set, &zcs::width), 0.829, kTol);
    // Over a narrow wardrobe it takes that width.
    Snapper* narrow = Hang("EWardrobeGlass", TallSection(3));
    ASSERT_NE(narrow, nullptr);
    Attach* narrowAt = FindAttach(narrow, &DravikZname::WardrobeShelves);
    const SnapAngle onNarrow {FindSnap(set, &zn::center), 3 * 3.141592653589793 / 2, narrowAt,
                              TransformAttach(narrow, &DravikZname::WardrobeShelves)};
    doSnap(set, TransformAttach(narrow, &DravikZname::WardrobeShelves), &onNarrow);
    EXPECT_NEAR(CReal(set, &zcs::width), 0.439, kTol);
    EndAnyAnimation();
    PutRealProp(set, &zcs::width, 0.829);
    ReshapeObj(set);

    // Hung in the wide one and dropped: shelves 0.18, 0.33 and 0.48 above the centre line's
    // lower end, of the wardrobe's size less the boards, beech; the set stays as their article.
    Attach* at = FindAttach(w, &DravikZname::WardrobeShelves);
    ASSERT_NE(at, nullptr);
    const PointValue p = TransformAttach(w, &DravikZname::WardrobeShelves);
    const PointValue own = GetSnapPos(set, &zn::center);
    InsertAndShow(GetCurView(), set, MakePoint(p.x - own.x, p.y - own.y), 0);
    ConnectSnap(set, w, FindSnap(set, &zn::center), &DravikZgroup::horizontal);
    ASSERT_EQ(GetSnapNameConnect(set, &zn::center), w);
    Drop(set);
    const double low = GetAttachLineGlobal(FindAttach(w, &zn::center)).p1.y;
    std::vector<double> heights;
    for (Snapper* s : Shelves(w)) {
        if (s == set) continue;
        heights.push_back(low - GetSnapGlobalPos(s, &zn::center).y);
        if (heights.back() > 1) continue;  // the first drop's shelf
        EXPECT_NEAR(CReal(s, &zcs::width), 0.829 - 0.032, kTol);
        EXPECT_NEAR(CReal(s, &zcs::depth), 0.6 - 0.032, kTol);
        EXPECT_NEAR(CReal(s, &zcs::height), 0.016, kTol);
        EXPECT_EQ(CColour(s, &DravikProp::FrameColor), "BeechFoil");
        EXPECT_EQ(int32_t(GetPropOrNil(s, &zp::AutoInserted)), 1);
    }
    std::sort(heights.begin(), heights.end());
    ASSERT_EQ(heights.size(), 4u);
    const double want[] = {0.18, 0.33, 0.48, 1.4};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(heights[i], want[i], 1e-6) << i;
    Drop(set);
    EXPECT_EQ(Shelves(w).size(), 5u) << "a second drop sets in nothing";

    // The key of the width in centimetres, rounded, and the frame's colour.
    OpenDb(
        "/DravikMain\n\n((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n"
        " (STR description)\n (STR sortKey)\n (INT package)\n (STR extraDesc)\n"
        " (STR groupKey)))\n (SIZE 2)\n (TUPLES\n"
        "  (\"Q5 WardrobeShelvesW83BeechFoil\" \"497.083.80\" \"x\" \"5012\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 WardrobeShelvesW82BeechFoil\" \"497.082.80\" \"x\" \"5013\" 1 \"\" \"Q5\")))\n");
    const struct {
        double width;
        const char* article;
    } keys[] = {{0.829, "497.083.80"}, {0.825, "497.083.80"}, {0.824, "497.082.80"}};
    for (const auto& k : keys) {
        PutRealProp(set, &zcs::width, k.width);
        EXPECT_EQ(Lines({set}, nullptr),
                  (std::vector<std::pair<std::string, double>> {{k.article, 1}}))
            << k.width;
    }
    EXPECT_EQ(SlotOf<intptr_t (*)(Snapper*, int32_t)>(set, kSlotGet3D)(set, 0), 0)
        << "its shelves stand in 3D, not the set";
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

}  // namespace
