// The series' computer shelf on small sections without a window: both boards where the measures
// put them with the drawer out and in, whatever the shelf's own width and depth say; its end snap,
// its drawer line moving and switched with the drawer, the plan with and without the drawer, the
// double click that moves the drawer unless a divider stands on it, the wood from the shelf
// accessory page in its key, a 1.04 m section the only width it takes, and the pictures of the
// drawer out and in; the CD rack's snap on a drawer's filing place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dravik/main/colour.h"
#include "dravik/q5/acc/cdrack.h"
#include "dravik/q5/acc/computershelf.h"
#include "dravik/q5/class/snapper/straightshelf.h"
#include "kernel/basic/enum.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/view.h"
#include "tests/dravik/q5/accbase_fixture.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

// The shared projection at rest draws a model point at (x + k y, z + k y).
constexpr double k = 0.4596194077712559;

class Q5ComputerShelf : public Q5Bays {
protected:
    void SetUp() override
    {
        Q5Bays::SetUp();
        FreeAllDbs();
        const std::string db = (dir() / "computer.db").string();
        std::ofstream(db, std::ios::binary) << kCatalogue;
        OpenDataBase(db.c_str());
        *GetProjectionContext() = InitialProjectionContext();
        view_ = MakeView(800, 600, 100, true);
    }
    static constexpr const char* kCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 2)\n"
        " (TUPLES\n"
        "  (\"Q5 ComputerShelfBeechFoil\" \"492.101.68\" \"Beech\" \"2643\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 ComputerShelfBirch\" \"492.101.69\" \"Birch\" \"2644\" 1 \"\" \"Q5\")))\n\n"
        "((TABLE DravikStdColorLookup)\n (SCHEMA ((STR key)\n (INT red)\n (INT green)\n"
        " (INT blue)))\n (SIZE 3)\n (TUPLES\n  (\"BeechFoil\" 214 170 110)\n"
        "  (\"Birch\" 232 208 160)\n  (\"Chrome\" 196 198 204)))\n\n"
        "/DravikQ5\n\n"
        "((TABLE ComputerShelfBeechFoil38Widths)\n (SCHEMA ((STR key)\n (INT width)))\n"
        " (SIZE 1)\n (TUPLES\n  (\"01\" 104)))\n";

    Snapper* Shelf(int32_t open = 1)
    {
        Snapper* shelf = New("ComputerShelf");
        if (!shelf) return nullptr;
        InsertInView(view_, shelf, shelf->p, 0);
        PutProp(shelf, &DravikProp::IsOpenDrawer, open);
        ReshapeObj(shelf);
        return shelf;
    }
    // The drawn bounds of the two boards: the drawer first, the main board over it.
    static std::vector<RectValue> Boards(Snapper* shelf)
    {
        std::vector<RectValue> out;
        const Graph* g = static_cast<const GCollection*>(GetObjGraph(shelf))->first;
        for (const Graph* b = static_cast<const GCollection*>(g)->first; b; b = b->next)
            out.push_back(GetGraphBounds(b));
        return out;
    }
    static void Click(Snapper* shelf)
    {
        SlotOf<void (*)(Snapper*, PointValue)>(shelf, kStdClick2)(shelf, MakePoint(0.5, 0.1));
    }

    View* view_ = nullptr;
};

TEST_F(Q5ComputerShelf, TheBoardsLieWhereTheMeasuresPutThemWithTheDrawerOutOrIn)
{
    struct Case {
        int32_t open;
        double drawerY, frontY;
        int plans;
    } const cases[] = {{1, 0.45, 0.6615, 2}, {0, 0.22, 0.4315, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        Snapper* shelf = Shelf(c.open);
        ASSERT_NE(shelf, nullptr);
        for (const double size : {0.0, 0.5}) {
            // Its own width and depth change nothing.
            if (size > 0) {
                PutRealProp(shelf, &zcs::width, size);
                PutRealProp(shelf, &zcs::depth, size);
                ReshapeObj(shelf);
            }
            const std::vector<RectValue> boards = Boards(shelf);
            ASSERT_EQ(boards.size(), 2u);
            // The drawer 0.748 wide from x 0.1565, 0.423 deep in its middle (0.35 at its sides
            // reaches further across), 0.016 thick at z 0.065; the board from 0.025, 1.011 wide.
            EXPECT_NEAR(boards[0].x, 0.1565 + k * c.drawerY, 1e-6);
            EXPECT_NEAR(boards[0].x + boards[0].width, 0.9045 + k * (c.drawerY + 0.35), 1e-6);
            EXPECT_NEAR(boards[0].y, 0.065 + k * c.drawerY, 1e-6);
            EXPECT_NEAR(boards[0].y + boards[0].height, 0.081 + k * (c.drawerY + 0.423), 1e-6);
            EXPECT_NEAR(boards[1].x, 0.025, 1e-6);
            EXPECT_NEAR(boards[1].x + boards[1].width, 1.036 + k * 0.542, 1e-6);
            EXPECT_NEAR(boards[1].y, 0, 1e-6);
            EXPECT_NEAR(boards[1].y + boards[1].height, 0.019 + k * 0.679, 1e-6);
            const LineValue front = GetAttachLinePos(shelf, &DravikZname::FrontShelf);
            EXPECT_NEAR(front.p1.x, 0.1915 + k * c.frontY, 1e-9);
            EXPECT_NEAR(front.p1.y, 0.065 + k * c.frontY, 1e-9);
            EXPECT_NEAR(front.p2.x - front.p1.x, 0.678, 1e-9);
            const Snap* right = FindSnap(shelf, &zn::right);
            ASSERT_NE(right, nullptr);
            EXPECT_NEAR(right->p.x, 1.011, 1e-9);
            EXPECT_NEAR(right->p.y, 0.019, 1e-9);
        }
        // The plan: the drawer's outline only while it is out, the board's bulging to 0.679.
        Graph* plan = MakeComputerShelfPlanGraph(shelf);
        int parts = 0;
        for (const Graph* p = static_cast<const GCollection*>(plan)->first; p; p = p->next) ++parts;
        EXPECT_EQ(parts, c.plans);
        const RectValue r = GetGraphBounds(plan);
        EXPECT_NEAR(r.width, 1.011, 1e-6);
        EXPECT_NEAR(r.y, 0, 1e-6);
        EXPECT_NEAR(r.height, c.open ? 0.45 + 0.423 : 0.679, 2e-3);
        DeleteGraph(plan);
    }
}

TEST_F(Q5ComputerShelf, ADoubleClickMovesTheDrawerUnlessADividerStandsOnIt)
{
    Snapper* shelf = Shelf(1);
    ASSERT_NE(shelf, nullptr);
    // It is picked inside its board and its drawer, not beside them.
    struct Pick {
        double x, y, z;
        int hit;
    } const picks[] = {{0.5, 0.3, 0, 1}, {0.5, 0.62, 0.065, 1}, {-0.3, 0, 0, 0}, {1.2, 0.1, 0, 0}};
    for (const Pick& p : picks)
        EXPECT_EQ(IsGraphHit(GetObjGraph2(shelf), MakePoint(p.x + k * p.y, p.z + k * p.y),
                             MakePoint(0, 0), MakePoint(0, 0), 0, 1) != 0,
                  p.hit != 0)
            << p.x << " " << p.y;
    Attach* front = FindAttach(shelf, &DravikZname::FrontShelf);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(ComputerShelfDrawerFree(shelf), 1);
    Click(shelf);
    EXPECT_EQ(GetPropOrNil(shelf, &DravikProp::IsOpenDrawer), 0);
    EXPECT_EQ(IsAttachActive(FindAttach(shelf, &DravikZname::FrontShelf)) != 0, false);
    auto* plan = reinterpret_cast<Graph*>(GetObjPropOrNil(shelf, &DravikProp::Extra2d));
    ASSERT_NE(plan, nullptr);
    EXPECT_NEAR(GetGraphBounds(plan).height, 0.679, 2e-3);
    Click(shelf);
    EXPECT_EQ(GetPropOrNil(shelf, &DravikProp::IsOpenDrawer), 1);
    EXPECT_EQ(IsAttachActive(FindAttach(shelf, &DravikZname::FrontShelf)) != 0, true);
    // A divider on the drawer keeps it out.
    Snapper* divider = New("Divider");
    ASSERT_NE(divider, nullptr);
    InsertInView(view_, divider, divider->p, 0);
    ReshapeObj(divider);
    Snap* snap = FindSnap(divider, &DravikZname::ShelfAcc);
    ASSERT_NE(snap, nullptr);
    const LineValue line = GetAttachLineGlobal(FindAttach(shelf, &DravikZname::FrontShelf));
    const PointValue s = TransformObjPos(divider, snap->p);
    SetObjPos(divider, divider->p.x + line.p1.x + 0.2 - s.x, divider->p.y + line.p1.y - s.y);
    ConnectSnap(divider, shelf, snap, GetAttachZGroup(FindAttach(shelf, &DravikZname::FrontShelf)));
    EXPECT_EQ(ComputerShelfDrawerFree(shelf), 0);
    Click(shelf);
    EXPECT_EQ(GetPropOrNil(shelf, &DravikProp::IsOpenDrawer), 1) << "the divider was shut in";
}

TEST_F(Q5ComputerShelf, ItsWoodMakesItsKeyAndOnlyA104Section)
{
    Snapper* shelf = Shelf();
    ASSERT_NE(shelf, nullptr);
    DravikQ5PutStdColor(shelf, &DravikProp::FrameColor, "BeechFoil");
    EXPECT_EQ(Articles(shelf, shelf), std::vector<std::string> {"492.101.68"});
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(shelf, &DravikProp::FrameColor));
    EXPECT_EQ(DravikQ5IsStraightShelfWidth(colour, 1.04, 0.383, shelf), 1);
    EXPECT_EQ(DravikQ5IsStraightShelfWidth(colour, 0.85, 0.383, shelf), 0);
    DravikQ5PutStdColor(shelf, &DravikProp::FrameColor, "Birch");
    EXPECT_EQ(Articles(shelf, shelf), std::vector<std::string> {"492.101.69"});
}

// The shelf with its drawer out and in as it draws itself, compared with its reference by
// ImageMagick (q5_computershelf_pictures).
TEST_F(Q5ComputerShelf, TheElevationPictureWithTheDrawerOutAndIn)
{
    constexpr int kW = 400, kH = 90;
    MemCanvas canvas(kW, kH);
    for (const int32_t open : {1, 0}) {
        Graph* g = NewGraph();
        Snapper* shelf = Shelf(open);
        ASSERT_NE(shelf, nullptr);
        AppendGraph(
            g, DrawComputerShelf25D(shelf, kComputerShelfSizes, DravikGetStdColorRgb("BeechFoil")));
        DrawGraph(canvas.px, g, MakePoint(0, 0), MakePoint(open ? 0.05 : 1.5, 0.05), 0, 140, 2, -1);
        DeleteGraph(g);
    }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    for (int half = 0; half < 2; ++half) {
        int wood = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = half * kW / 2; x < (half + 1) * kW / 2; ++x)
                wood += capture.pixels[size_t(y) * kW + x] == 0xD6AA6E;
        EXPECT_GT(wood, 1000) << half;
    }
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/computershelf25d.bmp"));
}

// What stands on the pulled-out drawer is joined to the shelf at the angle and zgroup of the
// shelf's own hold on its section: the shelf's carrier stays the section's elevation all the same,
// so its plan keeps the 0.217 the second left line of a 0.6 m deep section moves it back by.
TEST_F(Q5ComputerShelf, ItsCarrierIsItsSectionWhateverStandsOnItsDrawer)
{
    SnapperClass* discClass = PavonexClass("CD");
    ASSERT_NE(discClass, nullptr);
    const struct Case {
        EnumSym line;
        double depth, back;
        bool disc, divider;
    } cases[] = {
        {&DravikZname::LeftVert2, 0.6, 0.217, false, false},
        {&DravikZname::LeftVert2, 0.6, 0.217, true, false},
        {&DravikZname::LeftVert2, 0.6, 0.217, true, true},
        {&DravikZname::LeftVert, 0.6, 0, true, false},
        {&DravikZname::LeftVert2, 0.383, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << FindEnumName(c.line) << " " << c.depth << " " << c.disc << c.divider);
        // The series' own elevation, its lines as the program has them.
        Snapper* bay = Bay(0, 1.04, c.depth);
        Snapper* elev = New("Q5Shelf_25D_38", 0, 5);
        ASSERT_NE(elev, nullptr);
        PutObjProp(elev, &zp::ref0, bay);
        PutObjProp(bay, &zp::ref, elev);
        PutRealProp(elev, &zcs::width, 1.04);
        PutRealProp(elev, &zcs::depth, c.depth);
        ReshapeObj(bay);
        ReshapeObj(elev);
        Snapper* shelf = Shelf(1);
        ASSERT_NE(shelf, nullptr);
        Attach* hold = FindAttach(elev, c.line);
        ASSERT_NE(hold, nullptr);
        const PointValue foot = GetAttachLineGlobal(hold).p1;
        const PointValue snap = GetSnapPos(shelf, &zn::left);
        SetObjPos(shelf, shelf->p.x + foot.x - snap.x, shelf->p.y + foot.y - 0.7 - snap.y);
        ConnectSnap(shelf, elev, FindSnap(shelf, &zn::left), GetAttachZGroup(hold));
        ASSERT_EQ(MatchingAttach(shelf, &zn::left), hold);
        SlotOf<void (*)(Snapper*, Snapper*)>(shelf, kStdConnected)(shelf, elev);
        Attach* front = FindAttach(shelf, &DravikZname::FrontShelf);
        ASSERT_NE(front, nullptr);
        std::vector<Snapper*> standing;
        auto stand = [&](Snapper* item, double along) {
            ReshapeObj(item);
            Snap* on = FindSnap(item, &DravikZname::ShelfAcc);
            ASSERT_NE(on, nullptr);
            const LineValue l = GetAttachLineGlobal(front);
            const PointValue s = TransformObjPos(item, on->p);
            SetObjPos(item, item->p.x + l.p1.x + along - s.x, item->p.y + l.p1.y - s.y);
            ConnectSnap(item, shelf, on, GetAttachZGroup(front));
            SlotOf<void (*)(Snapper*, Snapper*)>(shelf, kStdConnected)(shelf, item);
            standing.push_back(item);
        };
        if (c.disc) {
            Snapper* disc = Make(discClass, 0, 0, 0, 4);
            PutProp(disc, &DravikProp::CDState, 3);
            stand(disc, 0.1);
        }
        if (c.divider) stand(New("Divider"), 0.4);
        // Held alike: the lookup must tell them apart by the line under the shelf's snap.
        const Snap* left = FindSnap(shelf, &zn::left);
        EXPECT_EQ(CountConnectsAt(shelf, left->rot, left->saveGroup), int32_t(1 + standing.size()));
        EXPECT_EQ(GetSnapNameConnect(shelf, &zn::left), elev);
        Graph* plan = MakeComputerShelfPlanGraph(shelf);
        // The board's outline, the last part, starts at its hold on the section.
        const Graph* board = static_cast<const GCollection*>(plan)->first;
        while (board && board->next) board = board->next;
        ASSERT_NE(board, nullptr);
        EXPECT_NEAR(GetGraphBounds(board).y, c.back, 1e-9);
        DeleteGraph(plan);
        EXPECT_EQ(ComputerShelfDrawerFree(shelf), standing.empty() ? 1 : 0);
    }
}

TEST_F(Q5ComputerShelf, TheCDRacksSnapSitsOnAFilingPlaceFacingDown)
{
    Snap* snap = MakeCDRackSnaps(nullptr);
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->next, nullptr);
    EXPECT_EQ(GetSnapName(snap), &zn::center);
    ASSERT_NE(snap->types, nullptr);
    EXPECT_EQ(snap->types->type, &DravikSnap::FilingAcc);
    EXPECT_EQ(snap->types->next, nullptr);
    EXPECT_NEAR(snap->rot, 4.71238898038469, 1e-12);
    EXPECT_NEAR(snap->p.x, 0, 1e-12);
    EXPECT_NEAR(snap->p.y, 0, 1e-12);
    // Reshaped in place: the same snap.
    EXPECT_EQ(MakeCDRackSnaps(snap), snap);
    EXPECT_EQ(snap->next, nullptr);
    FreeSnaps(snap);
}

}  // namespace
