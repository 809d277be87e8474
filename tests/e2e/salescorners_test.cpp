// What a salesperson put into a room's corner on Dravik Design (zr.exe as ./run installs it,
// started as its new user): a room of four walls drawn on the Walls page, then a desk of the main
// series let go just inside the room's upper left corner. The desk, found as what its drop changed
// on the canvas, stands inside the room's inner faces (found by the walls' ink), its leg frames
// under its top; the series' open corner let go at the left end of a section on the upper wall,
// its place read back from the saved drawing; and what the Edit menu offers to change a placed
// product's finish, on both editions. Pictures go to artifacts/salescorners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/plankit.h"
#include "tests/e2e/roadkit.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/unixrun.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"

using namespace mainwin;
using namespace road;
namespace fs = std::filesystem;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/salescorners");

void Shot(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
}

// The canvas pixels (screen) that differ between the two pictures of it, as a bounding box; an
// empty box when none differ.
RECT Changed(HWND canvas, const harness::Capture& before, const harness::Capture& after, RECT in)
{
    RECT window {};
    GetWindowRect(canvas, &window);
    RECT box {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (LONG y = in.top; y < in.bottom; ++y)
        for (LONG x = in.left; x < in.right; ++x) {
            const int cx = x - window.left, cy = y - window.top;
            if (harness::NearColour(before.At(cx, cy), after.At(cx, cy), 16)) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    return box.left == LONG_MAX ? RECT {} : box;
}

// A room of 4 by 3 m drawn on the Walls page from the plan's upper left, and the inner faces of
// its upper and left wall: the last ink going into the room.
struct Room {
    double ppm = 0;
    POINT a {}, c {};  // the drawn outline's upper left and lower right corner
    LONG top = -1, left = -1;

    void Draw(shipped::Run& run)
    {
        ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"))
            << "no Q5 Shelves page" << harness::Seen(run.Process().pid);
        const RECT plan = run.Plan();
        ppm = 1 / MetresPerPixel();
        const LONG width = LONG(std::lround(4 * ppm)), depth = LONG(std::lround(3 * ppm));
        ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall"))
            << "no Walls page" << harness::Seen(run.Process().pid);
        const POINT wall = run.Entry("Wall");
        a = POINT {plan.left + 40, plan.top + 50};
        const POINT b {a.x + width, a.y}, d {a.x, a.y + depth};
        c = POINT {a.x + width, a.y + depth};
        DrawWall(wall, a, b);
        DrawWall(wall, POINT {b.x, b.y + 40}, c);
        DrawWall(wall, POINT {c.x - 40, c.y}, d);
        DrawWall(wall, POINT {d.x, d.y - 40}, POINT {a.x + 2, a.y + 9});
        Shot(run.Window(), "room");
        const harness::Capture room = planner::Painted(run.Canvas());
        RECT canvas {};
        GetWindowRect(run.Canvas(), &canvas);
        auto ink = [&](LONG x, LONG y) { return Ink(room.At(x - canvas.left, y - canvas.top)); };
        for (LONG y = a.y - 20; y < a.y + 40; ++y)
            if (ink(a.x + width / 2, y)) top = y;
        for (LONG x = a.x - 20; x < a.x + 40; ++x)
            if (ink(x, a.y + depth / 2)) left = x;
        ASSERT_GT(top, a.y - 20) << "no upper wall drawn" << harness::Seen(run.Process().pid);
        ASSERT_GT(left, a.x - 20) << "no left wall drawn" << harness::Seen(run.Process().pid);
    }
};

// The Edit menu's entries as the program shows them, the menu closed again; empty when it did
// not open.
std::vector<harness::SpiedMenuItem> EditMenu(shipped::Run& run)
{
    std::vector<harness::SpiedMenuItem> items;
    if (!run.Menu('E', {})) return items;
    harness::Spied shown;
    WaitUntil([&] { return harness::Spy(run.Window(), &shown) && !shown.popup.empty(); });
    items = shown.popup;
    // One Escape closes the menu; a second would reach the drawing and drop the selection.
    planner::Keys({VK_ESCAPE});
    WaitUntil([&] { return harness::Spy(run.Window(), &shown) && shown.popup.empty(); });
    return items;
}

const harness::SpiedMenuItem* Item(const std::vector<harness::SpiedMenuItem>& items,
                                   const std::string& text)
{
    for (const harness::SpiedMenuItem& item : items)
        if (item.text == text) return &item;
    return nullptr;
}

// The object let go from the page's entry in the plan's free part, then clicked: its rectangle
// (screen), selected; empty when the drop added nothing.
RECT DropAndSelect(shipped::Run& run, const std::string& entry, POINT at)
{
    const RECT plan = run.Plan();
    const POINT away {plan.right - 20, plan.bottom - 20};
    const harness::Capture before = planner::Painted(run.Canvas());
    plankit::Drop(run, run.Entry(entry), at);
    planner::ClickAt(away);
    RECT added {};
    WaitUntil([&] {
        added = plankit::Added(run.Canvas(), before, plan);
        return added.right - added.left > 10;
    });
    if (added.right - added.left <= 10) return added;
    // A section's drop also adds its elevation below it: the section is its plan block of the
    // sections' fill near the point it was let go at.
    RECT target = added;
    for (const RECT& b : Blocks(run.Canvas(), kSectionFill, at.y - 40, at.y + 40))
        if (b.left < at.x + 60 && b.right > at.x - 60) target = b;
    planner::ClickAt(planner::Centre(target));
    Sleep(500);
    return added;
}

// A piece of the main series in the saved drawing as the ring's reader gives it
// (q5road_ring_check.py places): a plan piece or an elevation section ("ref"), its class, place
// (drawing metres, y down, as the canvas shows it) and a plan piece's turn.
struct Piece {
    std::string kind, cls;
    double x = 0, y = 0, turn = 0;
};

std::vector<Piece> SavedPieces(shipped::Run& run, const std::string& name)
{
    std::vector<Piece> found;
    const fs::path saved = kArtifacts / (name + ".zr");
    std::error_code ignored;
    fs::remove(saved, ignored);
    run.Focus();
    if (!SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string()))) {
        ADD_FAILURE() << "the drawing was not saved as " << name
                      << harness::Seen(run.Process().pid);
        return found;
    }
    const std::string text = unixrun::Run(
        "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/q5road_ring_check.py") +
            " places " + unixrun::UnixPath(saved),
        kArtifacts / (name + ".txt"), 120000);
    EXPECT_NE(text.find("status 0"), std::string::npos) << text;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        int ident = 0;
        Piece p;
        if (!(in >> p.kind >> p.cls >> ident >> p.x >> p.y)) continue;
        if (p.kind == "piece" && in >> p.turn) found.push_back(p);
        if (p.kind == "ref") found.push_back(p);
    }
    return found;
}

const Piece* Of(const std::vector<Piece>& all, const std::string& cls)
{
    for (const Piece& p : all)
        if (p.cls == cls) return &p;
    return nullptr;
}

std::string Text(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") .. (" +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

}  // namespace

// A room of 4 by 3 m; a desk let go a little inside its upper left corner stands within the
// room's inner faces, both walls clear of it.
TEST(SalesCornersE2E, ADeskLetGoInARoomsCornerStandsInsideTheRoom)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish())
        << "the flag dialog of the first start did not go" << harness::Seen(run.Process().pid);
    run.Focus();

    Room room;
    ASSERT_NO_FATAL_FAILURE(room.Draw(run));
    const double ppm = room.ppm;
    const POINT a = room.a, c = room.c;
    const LONG top = room.top, left = room.left;

    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Gable accessories"}, "Desk"))
        << "no desk on the gable accessories page" << harness::Seen(run.Process().pid);
    const harness::Capture before = planner::Painted(run.Canvas());
    const POINT corner {left + 1, top + 1};
    Drop(run, run.Entry("Desk"), POINT {corner.x + 12, corner.y + 12});
    // Away from the desk, so that its handles go.
    planner::ClickAt(POINT {c.x - 60, c.y - 60});
    const RECT area {a.x - 30, a.y - 30, c.x - 80, c.y - 80};
    RECT desk {};
    const bool shown = WaitUntil([&] {
        desk = Changed(run.Canvas(), before, planner::Painted(run.Canvas()), area);
        return desk.right - desk.left > 1.5 * ppm;
    });
    Shot(run.Window(), "desk-dropped");
    ASSERT_TRUE(shown) << "no desk shows after its drop near the corner; changed " << Text(desk)
                       << harness::Seen(run.Process().pid);
    EXPECT_GT(desk.left, left) << "the desk " << Text(desk) << " stands into the left wall, face x "
                               << left;
    EXPECT_GT(desk.top, top) << "the desk " << Text(desk) << " stands into the upper wall, face y "
                             << top;
    // Its legs stand under its top: what the drop drew is the top's 0.8 m across.
    EXPECT_NEAR(double(desk.bottom - desk.top), 0.8 * ppm, 4)
        << "the desk " << Text(desk) << " draws more than its top across";
}

// The main series' open corner let go at the left end of a section on the upper wall, in front of
// the section's line: it turns into the room, its other leg going down along the left wall. The
// section is let go with room for the corner between its left end and the left wall: the
// corner's leg and notch, 0.4255 m, and 0.15 m more. Read back from the saved drawing the corner
// stands at the section's place, on the outer face of the gable they share, turned half round
// against it; on the plan it reaches its 0.4255 m beyond the section's end, from the section's
// back to past its front, clear of the left wall's inner face and of the upper wall's.
TEST(SalesCornersE2E, AnOpenCornerAtARunsLeftEndTurnsIntoTheRoomClearOfTheSideWall)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish())
        << "the flag dialog of the first start did not go" << harness::Seen(run.Process().pid);
    run.Focus();
    Room room;
    ASSERT_NO_FATAL_FAILURE(room.Draw(run));
    const double ppm = room.ppm;
    const LONG top = room.top, left = room.left;
    const POINT away {room.c.x - 60, room.c.y - 60};

    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Corner, open"))
        << "no open corner on the Q5 Shelves page" << harness::Seen(run.Process().pid);
    const double reach = 0.0425 + 0.383;
    // The section's middle: the corner's room and half the section (0.46 between its 21 mm
    // gables) from the left wall; its back (0.383 deep) 4 cm off the upper wall.
    const POINT middle {left + LONG(std::lround((0.15 + reach + 0.25) * ppm)),
                        top + LONG(std::lround(0.23 * ppm))};
    Drop(run, run.Entry("Section"), middle);
    planner::ClickAt(away);
    // The section's fill round the point it was let go at (its label splits the fill).
    RECT s {};
    const bool placed = WaitUntil([&] {
        s = RECT {};
        for (const RECT& b : Blocks(run.Canvas(), kSectionFill, top, top + LONG(0.5 * ppm)))
            if (b.right > middle.x - LONG(0.4 * ppm) && b.left < middle.x + LONG(0.4 * ppm))
                UnionRect(&s, &s, &b);
        return s.right > s.left;
    });
    Shot(run.Window(), "leftend-section");
    ASSERT_TRUE(placed) << "no section on the upper wall" << harness::Seen(run.Process().pid);
    const harness::Capture before = planner::Painted(run.Canvas());
    // The pointer 0.3 m in front of the section's line, beyond its left end.
    Drop(run, run.Entry("Corner, open"),
         POINT {s.left - 6, (s.top + s.bottom) / 2 + LONG(std::lround(0.3 * ppm))});
    planner::ClickAt(away);
    // What came left of the section, within a metre of the upper wall (clear of the elevation).
    const RECT beside {left - 40, top - 40, s.left - 1, top + LONG(ppm)};
    RECT corner {};
    const bool shown = WaitUntil([&] {
        corner = plankit::Added(run.Canvas(), before, beside);
        return corner.right - corner.left > 0.3 * ppm;
    });
    Shot(run.Window(), "leftend-corner");
    ASSERT_TRUE(shown) << "no corner at the section's left end; changed " << Text(corner)
                       << harness::Seen(run.Process().pid);
    EXPECT_GT(corner.left, left) << "the corner " << Text(corner)
                                 << " stands into the left wall, face x " << left;
    EXPECT_GT(corner.top, top) << "the corner " << Text(corner)
                               << " stands into the upper wall, face y " << top;
    EXPECT_NEAR(double(s.left - corner.left), reach * ppm, 3)
        << "the corner " << Text(corner) << " beside the section " << Text(s);
    EXPECT_GT(corner.bottom, s.bottom)
        << "the corner " << Text(corner) << " does not come forward past the section " << Text(s);

    const std::vector<Piece> pieces = SavedPieces(run, "leftend");
    const Piece* section = Of(pieces, "Q5Shelf");
    const Piece* open = Of(pieces, "Q5Corner1");
    ASSERT_TRUE(section && open) << "the drawing holds no section and open corner";
    EXPECT_NEAR(open->x, section->x, 1e-6) << "the corner is not on the shared gable's face";
    EXPECT_NEAR(open->y, section->y, 1e-6) << "the corner is not in line with the section";
    EXPECT_NEAR(std::cos(open->turn - section->turn - 3.141592653589793), 1, 1e-9)
        << "the corner turns " << open->turn << " against the section's " << section->turn;
}

// A run's elevation row taken by a gable and dragged moves whole: two sections side by side, the
// first one's left gable in the elevation pressed and dragged 0.3 m right and down; read back from
// the saved drawing both elevation sections moved by the drag and still stand side by side, and
// the plan stayed where it was. (A press in a bay's open middle takes nothing: that is where
// shelves and accessories go.)
TEST(SalesCornersE2E, AnElevationRowDraggedByAGableMovesWhole)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish())
        << "the flag dialog of the first start did not go" << harness::Seen(run.Process().pid);
    run.Focus();
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"))
        << "no Q5 Shelves page" << harness::Seen(run.Process().pid);
    const RECT plan = run.Plan();
    const double ppm = 1 / MetresPerPixel();
    const POINT away {plan.right - 10, plan.bottom - 10};
    const POINT first {plan.left + 200, plan.top + 100};
    Drop(run, run.Entry("Section"), first);
    planner::ClickAt(away);
    RECT s {};
    ASSERT_TRUE(WaitUntil([&] {
        s = RECT {};
        for (const RECT& b : Blocks(run.Canvas(), kSectionFill, first.y - 20, first.y + 20))
            UnionRect(&s, &s, &b);
        return s.right > s.left;
    })) << "no section in the plan"
        << harness::Seen(run.Process().pid);
    Drop(run, run.Entry("Section"), POINT {s.right + LONG(std::lround(0.25 * ppm)), first.y});
    planner::ClickAt(away);
    const RECT below {plan.left, first.y + 60, plan.right - 20, plan.bottom - 20};
    Elevation before;
    const bool two =
        WaitUntil([&] { return (before = FindElevation(run.Canvas(), below)).gables.size() == 3; });
    Shot(run.Window(), "row-before");
    ASSERT_TRUE(two) << "the elevation of the two sections shows " << before.gables.size()
                     << " gables, not three" << harness::Seen(run.Process().pid);
    const std::vector<Piece> was = SavedPieces(run, "row-before");

    const LONG step = LONG(std::lround(0.3 * ppm));
    const POINT grab {(before.gables[0].left + before.gables[0].right) / 2,
                      (before.top + before.bottom) / 2};
    planner::ClickAt(grab);
    Sleep(500);
    planner::DragFromTo(grab, POINT {grab.x + step, grab.y + step});
    planner::ClickAt(away);
    Elevation after;
    const bool moved = WaitUntil([&] {
        after = FindElevation(run.Canvas(), below);
        return after.gables.size() == 3 && after.gables[0].left >= before.gables[0].left + step - 2;
    });
    Shot(run.Window(), "row-dragged");
    ASSERT_TRUE(moved) << "the elevation row did not follow the drag: its first gable at "
                       << (after.gables.empty() ? -1 : after.gables[0].left) << ", was at "
                       << before.gables[0].left << harness::Seen(run.Process().pid);
    const std::vector<Piece> now = SavedPieces(run, "row-dragged");
    ASSERT_EQ(now.size(), was.size()) << "the drawing holds other pieces after the drag";
    const double shift = step / ppm;
    for (size_t i = 0; i < now.size(); ++i) {
        SCOPED_TRACE(now[i].kind + " " + now[i].cls + " " + std::to_string(i));
        ASSERT_EQ(now[i].cls, was[i].cls);
        const double by = now[i].kind == "ref" ? shift : 0;
        EXPECT_NEAR(now[i].x - was[i].x, by, 0.03) << "moved across";
        EXPECT_NEAR(now[i].y - was[i].y, by, 0.03) << "moved down";
    }
    // The two elevation sections moved by one and the same step.
    std::vector<const Piece*> rows, wasRows;
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i].kind == "ref") {
            rows.push_back(&now[i]);
            wasRows.push_back(&was[i]);
        }
    ASSERT_EQ(rows.size(), 2u) << "not two elevation sections";
    EXPECT_NEAR(rows[1]->x - rows[0]->x, wasRows[1]->x - wasRows[0]->x, 1e-6)
        << "the row's sections no longer stand side by side";
    EXPECT_NEAR(rows[1]->y - rows[0]->y, wasRows[1]->y - wasRows[0]->y, 1e-6);
}

// A placed product's finish, as the editions offer its change: Edit > Change material asks the
// selected object's class whether its material can change, which no class of the series or the
// kitchen answers yes to, so it stays greyed; the full edition's Edit > Change colour... reaches
// the objects with colourable parts: a kitchen cabinet's, opened as the dialog of its parts, but
// not a main-series section, whose finish is chosen on its page. Dravik Design's user level offers
// no colour change.
TEST(SalesFinishE2E, ChangeColourReachesAKitchenCabinetAndChangeMaterialStaysGreyed)
{
    fs::create_directories(kArtifacts);
    for (const harness::Edition edition : {harness::Edition::Full, harness::Edition::Design}) {
        const bool full = edition == harness::Edition::Full;
        SCOPED_TRACE(full ? "full edition" : "Dravik Design");
        shipped::Run run(edition);
        ASSERT_TRUE(run.Ready()) << run.Why();
        ASSERT_TRUE(run.ContinueInEnglish())
            << "the flag dialog of the first start did not go" << harness::Seen(run.Process().pid);
        SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
        run.Focus();
        const std::string tag = full ? "full-" : "design-";

        ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Drawers"))
            << "no Kitchen page" << harness::Seen(run.Process().pid);
        const RECT plan = run.Plan();
        const RECT cabinet = DropAndSelect(run, "Drawers", POINT {plan.left + 300, plan.top + 200});
        Shot(run.Window(), tag + "cabinet-selected");
        ASSERT_GT(cabinet.right - cabinet.left, 10)
            << "the kitchen cabinet does not show" << harness::Seen(run.Process().pid);
        std::vector<harness::SpiedMenuItem> edit = EditMenu(run);
        ASSERT_FALSE(edit.empty())
            << "the Edit menu did not open" << harness::Seen(run.Process().pid);
        // Delete is offered: the cabinet is the selection the entries ask about.
        const harness::SpiedMenuItem* remove = Item(edit, "&Delete");
        ASSERT_TRUE(remove && !remove->grayed) << "the kitchen cabinet is not selected";
        const harness::SpiedMenuItem* material = Item(edit, "Change &material");
        ASSERT_NE(material, nullptr) << ::testing::PrintToString(harness::MenuTexts(edit));
        EXPECT_TRUE(material->grayed) << "Change material is offered for the kitchen cabinet";
        const harness::SpiedMenuItem* colour = Item(edit, "Change &colour...");
        if (!full) {
            EXPECT_EQ(colour, nullptr) << "Dravik Design offers Change colour...";
        } else {
            ASSERT_NE(colour, nullptr) << ::testing::PrintToString(harness::MenuTexts(edit));
            EXPECT_FALSE(colour->grayed) << "Change colour... is greyed for the kitchen cabinet";
            ASSERT_TRUE(run.Menu('E', {"Change &colour..."})) << "no Edit > Change colour...";
            HWND dialog = WaitForShownPopup(run.Process().pid, "Change colour");
            ASSERT_NE(dialog, nullptr)
                << "Edit > Change colour... opened no dialog" << harness::Seen(run.Process().pid);
            Shot(dialog, tag + "cabinet-colours");
            // The dialog lists the cabinet's parts to colour.
            size_t offered = 0;
            for (HWND combo : harness::VisibleDescendants(dialog, "ComboBox"))
                offered += shipped::ListTexts(combo).size();
            EXPECT_GT(offered, 1u) << "the colour dialog offers nothing for the cabinet";
            HWND cancel = harness::VisibleWithText(dialog, "Button", "Cancel");
            ASSERT_NE(cancel, nullptr);
            harness::MouseClickCentre(cancel);
            EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }))
                << "Cancel left the colour dialog" << harness::Seen(run.Process().pid);
        }

        ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"))
            << "no Q5 Shelves page" << harness::Seen(run.Process().pid);
        const RECT section = DropAndSelect(run, "Section", POINT {plan.left + 500, plan.top + 420});
        Shot(run.Window(), tag + "section-selected");
        ASSERT_GT(section.right - section.left, 10)
            << "the section does not show" << harness::Seen(run.Process().pid);
        edit = EditMenu(run);
        ASSERT_FALSE(edit.empty())
            << "the Edit menu did not open" << harness::Seen(run.Process().pid);
        remove = Item(edit, "&Delete");
        ASSERT_TRUE(remove && !remove->grayed) << "the section is not selected";
        material = Item(edit, "Change &material");
        ASSERT_NE(material, nullptr) << ::testing::PrintToString(harness::MenuTexts(edit));
        EXPECT_TRUE(material->grayed) << "Change material is offered for the section";
        colour = Item(edit, "Change &colour...");
        if (full) {
            ASSERT_NE(colour, nullptr) << ::testing::PrintToString(harness::MenuTexts(edit));
            EXPECT_TRUE(colour->grayed) << "Change colour... is offered for the section";
        } else {
            EXPECT_EQ(colour, nullptr) << "Dravik Design offers Change colour...";
        }
    }
}
