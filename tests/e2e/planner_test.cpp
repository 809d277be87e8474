// The planner probe (the real program with the tests' package TestPkg): its toolbox shows the
// package's page at start, with one entry per box class side by side; pressing an entry starts
// an insertion, each click on the drawing drops a box and the entry goes on inserting until
// Escape. Pictures of the toolbox and the drawing are kept.
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/harness/inproc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/testpkg/testpkg.h"

namespace {

using planner::CloseWithoutSaving;
using planner::ColourBlocks;
using planner::DragFromTo;
using planner::Drawing;
using planner::Keys;
using planner::PointTo;
using planner::Toolbox;

// A left click where the pointer rests.
void ClickAt(int x, int y) { planner::ClickAt(POINT {x, y}); }

// The fill and line colours of the test boxes, as the package draws them (0x00RRGGBB), and the
// width of the smaller box in metres.
constexpr unsigned kBoxColour = 0xDEC496;
constexpr unsigned kBoxLineColour = 0x5A3C1E;
constexpr double kBoxWidth = 0.6;

// The same, with runs only a line or a handle apart taken as one object: a box turned upright
// has its middle line across the runs.
std::vector<RECT> ObjectBlocks(const harness::Capture& c, unsigned colour)
{
    std::vector<RECT> merged;
    for (const RECT& r : ColourBlocks(c, colour)) {
        if (!merged.empty() && r.left - merged.back().right <= 3 && r.top <= merged.back().bottom &&
            r.bottom >= merged.back().top) {
            RECT& m = merged.back();
            m.right = r.right;
            m.top = std::min(m.top, r.top);
            m.bottom = std::max(m.bottom, r.bottom);
        } else {
            merged.push_back(r);
        }
    }
    return merged;
}

POINT ScreenCentre(HWND window, const RECT& r)
{
    RECT w {};
    GetWindowRect(window, &w);
    return POINT {w.left + (r.left + r.right) / 2, w.top + (r.top + r.bottom) / 2};
}

// The left button pressed at one point and the pointer moved to another in small steps, each
// seen by the program's pointer before the next; the button stays down. A step of 3 pixels or
// less is no drag step for the program.
void PressAndMove(POINT from, POINT to, int steps = 12)
{
    planner::PressForDrag(from);
    for (int i = 1; i <= steps; i++) {
        PointTo(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    }
}

void ReleaseAt(POINT at)
{
    harness::SendMouseAt(at.x, at.y, MOUSEEVENTF_LEFTUP);
    Sleep(300);
}

// One object of the planner probe's report: class, position, rotation and width.
struct Reported {
    std::string className;
    double x = 0, y = 0, rot = 0, width = 0;
};

std::vector<Reported> ReadReport(const std::string& path)
{
    std::vector<Reported> objects;
    std::istringstream in(harness::ReadTextFile(path));
    Reported r;
    while (in >> r.className >> r.x >> r.y >> r.rot >> r.width) objects.push_back(r);
    return objects;
}

std::vector<Reported> OfClass(const std::vector<Reported>& all, const char* className)
{
    std::vector<Reported> found;
    for (const Reported& r : all)
        if (r.className == className) found.push_back(r);
    return found;
}

// How many pixels near the point show the inverse of what the other picture shows there: the
// heads-up marks are drawn by inverting what lies under them.
int InvertedNear(const harness::Capture& with, const harness::Capture& without, POINT at, int r)
{
    int count = 0;
    for (int y = std::max(0, int(at.y) - r); y < std::min(with.height, int(at.y) + r); y++)
        for (int x = std::max(0, int(at.x) - r); x < std::min(with.width, int(at.x) + r); x++) {
            size_t i = size_t(y) * with.width + x;
            if ((with.pixels[i] & 0xFFFFFF) == (~without.pixels[i] & 0xFFFFFF)) count++;
        }
    return count;
}

// The step grid of the shelf's widths, worked out here: whole steps up from the narrowest
// width, nearest step, within the limits.
double ShelfWidthFor(double w)
{
    double n = std::floor((w - kTestShelfMinWidth) / kTestShelfStep + 0.5);
    return std::clamp(kTestShelfMinWidth + n * kTestShelfStep, kTestShelfMinWidth,
                      kTestShelfMaxWidth);
}

class PlannerE2E : public ::testing::Test {
protected:
    PlannerE2E() : sandbox_(PlannerPath()) { }
    void TearDown() override { harness::Kill(process_); }

    HWND Start(std::vector<std::string> args = {})
    {
        process_ = harness::Launch(sandbox_.Exe(), args);
        if (!process_.handle) return nullptr;
        return harness::WaitForWindow(process_, "zr-window");
    }

    // The drawing's boxes right of the toolbox once the picture holds the expected count (or
    // the time is up).
    std::vector<RECT> BoxesWhen(HWND canvas, size_t count, harness::Capture* shot = nullptr,
                                const std::function<bool(const std::vector<RECT>&)>& also = nullptr)
    {
        return BlocksWhen(canvas, kBoxColour, count, shot, also);
    }

    // The same for the drawing's objects of any one colour; whole objects with merged_ set.
    std::vector<RECT>
    BlocksWhen(HWND canvas, unsigned colour, size_t count, harness::Capture* shot = nullptr,
               const std::function<bool(const std::vector<RECT>&)>& also = nullptr)
    {
        auto blocks = [this](const harness::Capture& c, unsigned colour) {
            return merged_ ? ObjectBlocks(c, colour) : ColourBlocks(c, colour);
        };
        auto visible = [&](harness::Capture p) {
            for (int y = 0; y < p.height; y++)
                for (int x = 0; x < std::min(hidden_, p.width); x++)
                    p.pixels[size_t(y) * p.width + x] = 0;
            return p;
        };
        // Taken once two pictures in a row agree: an object half painted is no answer.
        std::vector<RECT> last;
        bool lastReady = false;
        auto same = [](const std::vector<RECT>& x, const std::vector<RECT>& y) {
            return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                              [](const RECT& a, const RECT& b) {
                                  return a.left == b.left && a.top == b.top && a.right == b.right &&
                                         a.bottom == b.bottom;
                              });
        };
        harness::Capture c = harness::CaptureWhen(canvas, [&](const harness::Capture& p) {
            std::vector<RECT> b = blocks(visible(p), colour);
            const bool ready = b.size() == count && (!also || also(b));
            const bool settled = ready && lastReady && same(b, last);
            last = std::move(b);
            lastReady = ready;
            return settled;
        });
        if (shot) *shot = c;
        return blocks(visible(c), colour);
    }

    // Starts the program and finds its toolbox, drawing and the page's two entries; area_ is
    // the drawing's screen rectangle right of the toolbox.
    bool Open(std::vector<RECT>* entries, std::vector<std::string> args = {})
    {
        if (!sandbox_.Ok()) return false;
        window_ = Start(std::move(args));
        if (!window_) return false;
        toolbox_ = Toolbox(window_);
        drawing_ = Drawing(window_);
        if (!toolbox_ || !drawing_) return false;
        harness::Capture page = harness::CaptureWhen(toolbox_, [](const harness::Capture& c) {
            return ColourBlocks(c, kBoxColour).size() == 2;
        });
        *entries = ColourBlocks(page, kBoxColour);
        RECT toolboxRect {};
        GetWindowRect(toolbox_, &toolboxRect);
        GetWindowRect(drawing_, &area_);
        hidden_ = toolboxRect.right - area_.left + 1;
        area_.left = toolboxRect.right + 1;
        return entries->size() == 2;
    }

    // The shelf from the toolbox page placed with a click (the insertion ended with Escape) and
    // selected with a click, so that a press on one of its handles takes the handle; its screen
    // rectangle (of the fill).
    bool PlaceSelectedShelf(RECT* placed)
    {
        harness::Capture page = harness::CaptureWhen(toolbox_, [](const harness::Capture& c) {
            return ColourBlocks(c, kTestShelfColour).size() == 1;
        });
        std::vector<RECT> shelfEntry = ColourBlocks(page, kTestShelfColour);
        if (shelfEntry.size() != 1) {
            ADD_FAILURE() << "the shelf's entry is not on the page";
            return false;
        }
        POINT entry = ScreenCentre(toolbox_, shelfEntry[0]);
        ClickAt(entry.x, entry.y);
        const POINT drop {area_.left + (area_.right - area_.left) / 4, area_.top + 120};
        PointTo(drop.x - 20, drop.y - 20);
        ClickAt(drop.x, drop.y);
        harness::PostKey(drawing_, VK_ESCAPE);
        Sleep(300);
        PointTo(area_.right - 5, area_.bottom - 5);
        std::vector<RECT> shelves = ScreenBoxes(BlocksWhen(drawing_, kTestShelfColour, 1));
        if (shelves.size() != 1) {
            ADD_FAILURE() << "the shelf was not placed";
            return false;
        }
        *placed = shelves[0];
        SetForegroundWindow(window_);
        ClickAt((placed->left + placed->right) / 2, (placed->top + placed->bottom) / 2);
        PointTo(area_.right - 5, area_.bottom - 5);
        return true;
    }

    // The boxes in screen coordinates.
    std::vector<RECT> ScreenBoxes(const std::vector<RECT>& boxes)
    {
        RECT w {};
        GetWindowRect(drawing_, &w);
        std::vector<RECT> out;
        for (RECT r : boxes)
            out.push_back({w.left + r.left, w.top + r.top, w.left + r.right, w.top + r.bottom});
        return out;
    }

    int hidden_ = 0;       // the drawing's columns under the toolbox
    bool merged_ = false;  // objects found whole, across their lines and handles
    HWND window_ = nullptr, toolbox_ = nullptr, drawing_ = nullptr;
    RECT area_ {};

    harness::Sandbox sandbox_;
    harness::Process process_;
};

TEST_F(PlannerE2E, ToolboxShowsTheTestPackagesPage)
{
    ASSERT_TRUE(sandbox_.Ok());
    HWND window = Start();
    ASSERT_NE(window, nullptr);
    HWND toolbox = Toolbox(window);
    ASSERT_NE(toolbox, nullptr) << "no toolbox shown";

    harness::Capture page = harness::CaptureWhen(
        toolbox, [](const harness::Capture& c) { return ColourBlocks(c, kBoxColour).size() == 2; });
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(page, "artifacts/planner-toolbox.bmp"));
    std::vector<RECT> entries = ColourBlocks(page, kBoxColour);
    ASSERT_EQ(entries.size(), 2u) << "the test page's entries are not shown";
    // One row: the wide box (120 cm) right of the box (60 cm), twice as wide, equally deep.
    EXPECT_LT(entries[0].right, entries[1].left);
    double ratio = double(entries[1].right - entries[1].left + 1) /
                   double(entries[0].right - entries[0].left + 1);
    EXPECT_NEAR(ratio, 2.0, 0.15);
    EXPECT_NEAR(entries[0].bottom - entries[0].top, entries[1].bottom - entries[1].top, 1);
    EXPECT_LE(std::abs(entries[0].top - entries[1].top), 1);

    EXPECT_EQ(harness::CloseAndWait(process_, window), 0u);
    std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("no such toolbox"), std::string::npos) << log;
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

TEST_F(PlannerE2E, ToolboxEntryInsertsBoxesUntilEscape)
{
    ASSERT_TRUE(sandbox_.Ok());
    HWND window = Start();
    ASSERT_NE(window, nullptr);
    HWND toolbox = Toolbox(window);
    HWND drawing = Drawing(window);
    ASSERT_NE(toolbox, nullptr) << "no toolbox shown";
    ASSERT_NE(drawing, nullptr);

    // The page shows the package's two entries side by side.
    harness::Capture page = harness::CaptureWhen(
        toolbox, [](const harness::Capture& c) { return ColourBlocks(c, kBoxColour).size() == 2; });
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(page, "artifacts/planner-toolbox.bmp"));
    std::vector<RECT> entries = ColourBlocks(page, kBoxColour);
    ASSERT_EQ(entries.size(), 2u) << "the test page's entries are not shown";
    RECT toolboxRect {}, area {};
    GetWindowRect(toolbox, &toolboxRect);
    GetWindowRect(drawing, &area);
    hidden_ = toolboxRect.right - area.left + 1;
    area.left = toolboxRect.right + 1;
    ASSERT_TRUE(BoxesWhen(drawing, 0).empty());

    // Press the box entry, then click twice in the drawing: two boxes.
    POINT entry = ScreenCentre(toolbox, entries[0]);
    ClickAt(entry.x, entry.y);
    const POINT drops[] = {{area.left + (area.right - area.left) / 4, area.top + 80},
                           {area.left + (area.right - area.left) * 3 / 4, area.top + 200}};
    size_t expected = 0;
    for (POINT p : drops) {
        PointTo(p.x - 20, p.y - 20);
        ClickAt(p.x, p.y);
        PointTo(area.left + 5, area.bottom - 5);
        // The next box follows the pointer into the corner, mostly out of sight.
        std::vector<RECT> boxes = BoxesWhen(drawing, ++expected);
        EXPECT_EQ(boxes.size(), expected) << "after drop " << expected;
    }

    // Escape ends the insertion: a further click places nothing.
    harness::PostKey(drawing, VK_ESCAPE);
    Sleep(300);
    ClickAt(area.left + (area.right - area.left) / 2, area.bottom - 40);
    PointTo(area.left + 5, area.bottom - 5);
    Sleep(300);
    harness::Capture shot;
    std::vector<RECT> placed = BoxesWhen(drawing, 2, &shot);
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/planner-drawing.bmp"));
    ASSERT_EQ(placed.size(), 2u);
    for (size_t i = 0; i < 2; i++) {
        POINT c = ScreenCentre(drawing, placed[i]);
        // Each box lies where its click was (the box hangs from its grip point).
        EXPECT_LT(std::abs(c.x - drops[i].x), 80) << i;
        EXPECT_LT(std::abs(c.y - drops[i].y), 80) << i;
    }

    std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

// The wide box dragged with the mouse close to the right side of the box snaps to it, side to
// side and level with it; Ctrl+Z puts it back where it was.
TEST_F(PlannerE2E, DraggedBoxSnapsToItsNeighbourAndUndoPutsItBack)
{
    std::vector<RECT> entries;
    ASSERT_TRUE(Open(&entries, {"boxes"}));
    std::vector<RECT> placed = ScreenBoxes(BoxesWhen(drawing_, 2));
    ASSERT_EQ(placed.size(), 2u) << "the boxes were not placed";
    const RECT fixed = placed[0], moved = placed[1];
    const LONG width = moved.right - moved.left;
    ASSERT_NEAR(double(width) / (fixed.right - fixed.left), 2.0, 0.15) << "not the wide box";
    ASSERT_GT(moved.left - fixed.right, 10) << "the boxes start joined";

    // Grab the wide box near its left side (its snap there is the one that joins) and let it
    // go with that side about 7 cm right of the box's right side and a little lower: within
    // reach of the snap, not on it.
    const LONG mid = (moved.top + moved.bottom) / 2;
    POINT grip {moved.left + 6, mid};
    POINT drop {fixed.right + 6 + width / 24, mid + 3};
    DragFromTo(grip, drop);
    PointTo(area_.right - 5, area_.bottom - 5);
    harness::Capture shot;
    // Joined side to side: the box left in place, the wide one right of it with only their two
    // outlines between, level with it.
    std::vector<RECT> after = ScreenBoxes(BoxesWhen(drawing_, 2, &shot, [&](auto& b) {
        return b[1].left - b[0].right <= 3 && std::abs(b[1].top - fixed.top) <= 1;
    }));
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/planner-snapped.bmp"));
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].left, fixed.left);
    EXPECT_EQ(after[0].top, fixed.top);
    EXPECT_GE(after[1].left - after[0].right, 1);
    EXPECT_LE(after[1].left - after[0].right, 3) << "the dragged box did not join its neighbour";
    EXPECT_NEAR(after[1].top, fixed.top, 1);
    EXPECT_NEAR(after[1].bottom, fixed.bottom, 1);
    EXPECT_NEAR(after[1].right - after[1].left, width, 1);

    SetForegroundWindow(window_);
    Keys({VK_CONTROL, 'Z'});
    std::vector<RECT> undone = ScreenBoxes(
        BoxesWhen(drawing_, 2, &shot, [&](auto& b) { return b[1].left - b[0].right > 3; }));
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/planner-undone.bmp"));
    ASSERT_EQ(undone.size(), 2u) << "undo did not part the boxes";
    for (size_t i = 0; i < 2; i++) {
        const RECT& was = placed[i];
        EXPECT_NEAR(undone[i].left, was.left, 1) << i;
        EXPECT_NEAR(undone[i].top, was.top, 1) << i;
        EXPECT_NEAR(undone[i].right, was.right, 1) << i;
        EXPECT_NEAR(undone[i].bottom, was.bottom, 1) << i;
    }

    std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

// The wide box selected with a click and deleted with the Delete key: only the other box stays;
// Ctrl+Z brings the wide box back where it was.
TEST_F(PlannerE2E, DeletedBoxComesBackWithUndo)
{
    std::vector<RECT> entries;
    ASSERT_TRUE(Open(&entries, {"boxes"}));
    std::vector<RECT> placed = ScreenBoxes(BoxesWhen(drawing_, 2));
    ASSERT_EQ(placed.size(), 2u) << "the boxes were not placed";
    const RECT wide = placed[1];

    SetForegroundWindow(window_);
    ClickAt((wide.left + wide.right) / 2, (wide.top + wide.bottom) / 2);
    PointTo(area_.right - 5, area_.bottom - 5);
    Keys({VK_DELETE});
    harness::Capture shot;
    std::vector<RECT> left = ScreenBoxes(BoxesWhen(drawing_, 1, &shot));
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/planner-deleted.bmp"));
    ASSERT_EQ(left.size(), 1u) << "Delete did not take the selected box away";
    EXPECT_EQ(left[0].left, placed[0].left);
    EXPECT_EQ(left[0].right, placed[0].right);

    Keys({VK_CONTROL, 'Z'});
    std::vector<RECT> back = ScreenBoxes(BoxesWhen(drawing_, 2, &shot));
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/planner-undeleted.bmp"));
    ASSERT_EQ(back.size(), 2u) << "undo did not bring the box back";
    for (size_t i = 0; i < 2; i++) {
        EXPECT_NEAR(back[i].left, placed[i].left, 1) << i;
        EXPECT_NEAR(back[i].top, placed[i].top, 1) << i;
        EXPECT_NEAR(back[i].right, placed[i].right, 1) << i;
        EXPECT_NEAR(back[i].bottom, placed[i].bottom, 1) << i;
    }

    std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

// The box selected with a click shows its handles; dragging the handle on its left side round
// to below the box turns the box a quarter turn about its middle (the turn goes in whole
// rotation steps); Ctrl+Z turns it back and Ctrl+Y turns it again, as the drawing then holds it.
TEST_F(PlannerE2E, BoxTurnsByItsHandleAndUndoTurnsItBack)
{
    std::vector<RECT> entries;
    merged_ = true;
    ASSERT_TRUE(Open(&entries, {"boxes", "report"}));
    std::vector<RECT> placed = ScreenBoxes(BoxesWhen(drawing_, 2));
    ASSERT_EQ(placed.size(), 2u) << "the boxes were not placed";
    const RECT box = placed[0];
    const LONG w = box.right - box.left, h = box.bottom - box.top;
    ASSERT_GT(w, h) << "the box does not lie along the drawing's x axis";
    const double ppm = (w + 1) / kBoxWidth;  // pixels per metre of the drawing
    const POINT middle {(box.left + box.right) / 2, (box.top + box.bottom) / 2};

    // Selected, the box shows the handle of its left side just inside that side.
    SetForegroundWindow(window_);
    ClickAt(middle.x, middle.y);
    PointTo(area_.right - 5, area_.bottom - 5);
    RECT canvas {};
    GetWindowRect(drawing_, &canvas);
    const POINT handle {box.left + LONG(ppm * 0.105 / 2), middle.y};
    const POINT handleInCanvas {handle.x - canvas.left, handle.y - canvas.top};
    harness::Capture selected = harness::CaptureWhen(drawing_, [&](const harness::Capture& c) {
        return (c.pixels[size_t(handleInCanvas.y) * c.width + handleInCanvas.x] & 0xFFFFFF) !=
               kBoxColour;
    });
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(selected, "artifacts/planner-box-handles.bmp"));
    ASSERT_NE(selected.pixels[size_t(handleInCanvas.y) * selected.width + handleInCanvas.x] &
                  0xFFFFFF,
              kBoxColour)
        << "no handle shown on the selected box";

    // Taken by the handle and led round to below the middle: a quarter turn.
    const POINT below {middle.x, std::min<LONG>(middle.y + 3 * w, area_.bottom - 10)};
    PressAndMove(handle, {middle.x - w, below.y});
    PointTo(below.x, below.y);
    ReleaseAt(below);
    PointTo(area_.right - 5, area_.bottom - 5);
    auto upright = [](const std::vector<RECT>& b) {
        return b[0].bottom - b[0].top > b[0].right - b[0].left;
    };
    harness::Capture shot;
    std::vector<RECT> turned = ScreenBoxes(BoxesWhen(drawing_, 2, &shot, upright));
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/planner-box-turned.bmp"));
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_NEAR(turned[0].right - turned[0].left, h, 2) << "the box did not turn";
    EXPECT_NEAR(turned[0].bottom - turned[0].top, w, 2);
    EXPECT_NEAR((turned[0].left + turned[0].right) / 2, middle.x, 2)
        << "not turned about its middle";
    EXPECT_NEAR((turned[0].top + turned[0].bottom) / 2, middle.y, 2);
    EXPECT_EQ(turned[1].left, placed[1].left) << "the other box moved";

    Keys({VK_CONTROL, 'Z'});
    std::vector<RECT> undone =
        ScreenBoxes(BoxesWhen(drawing_, 2, &shot, [&](auto& b) { return !upright(b); }));
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/planner-box-turn-undone.bmp"));
    ASSERT_EQ(undone.size(), 2u);
    EXPECT_NEAR(undone[0].left, box.left, 1);
    EXPECT_NEAR(undone[0].top, box.top, 1);
    EXPECT_NEAR(undone[0].right, box.right, 1);
    EXPECT_NEAR(undone[0].bottom, box.bottom, 1);

    Keys({VK_CONTROL, 'Y'});
    std::vector<RECT> redone = ScreenBoxes(BoxesWhen(drawing_, 2, &shot, upright));
    ASSERT_EQ(redone.size(), 2u);
    EXPECT_TRUE(upright(redone)) << "redo did not turn the box again";

    EXPECT_EQ(CloseWithoutSaving(process_, window_), 0u);
    std::vector<Reported> boxes =
        OfClass(ReadReport(sandbox_.UserDataDir() + "\\objects.txt"), "TestBox");
    ASSERT_EQ(boxes.size(), 1u) << "no report of the box";
    // A quarter turn one way or the other, exactly: whole rotation steps.
    constexpr double kPi = 3.141592653589793;
    EXPECT_NEAR(std::fabs(boxes[0].rot - kPi), kPi / 2, 1e-9) << boxes[0].rot;
    std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

// The shelf from the toolbox page, selected, stretched by the handle on its right side: while
// the handle is held the stretch marker shows at the pointer and the shelf follows in whole
// width steps, its left side in place; Ctrl+Z gives back the width it had, Ctrl+Y the new one,
// which the drawing then holds.
TEST_F(PlannerE2E, ShelfStretchesByItsHandleInWholeSteps)
{
    std::vector<RECT> entries;
    merged_ = true;
    ASSERT_TRUE(Open(&entries, {"report"}));
    RECT shelf {};
    ASSERT_TRUE(PlaceSelectedShelf(&shelf));
    // Pixels per metre: the fill lies inside the outline, one pixel in on each side.
    const double ppm = (shelf.right - shelf.left + 2) / kTestShelf.width;
    const POINT middle {(shelf.left + shelf.right) / 2, (shelf.top + shelf.bottom) / 2};
    const POINT handle {shelf.right - LONG(ppm * 0.105 / 2), middle.y};
    // Led to the right by a little over five steps: the width goes to the nearest step.
    const LONG pull = LONG(std::lround(ppm * 5.3 * kTestShelfStep));
    const POINT to {handle.x + pull, handle.y};
    // The handle keeps the pointer's distance from the shelf's left side, on the step grid.
    const double want = ShelfWidthFor((to.x - (shelf.left - 1)) / ppm);
    ASSERT_GT(want, kTestShelf.width + 4.5 * kTestShelfStep);
    // The fill of a width, or its outline (lines = 1), in pixels.
    auto pixels = [&](double width, int lines) { return width * ppm + (lines ? 1 : -1); };
    auto wideAs = [&](double width, int lines = 0) {
        return [&, width, lines](const std::vector<RECT>& b) {
            return std::abs((b[0].right - b[0].left + 1) - pixels(width, lines)) <= 2;
        };
    };
    RECT canvas {};
    GetWindowRect(drawing_, &canvas);
    const POINT toInCanvas {to.x - canvas.left, to.y + 5 - canvas.top};

    // While held, the shelf shows as its outline, which follows the handle in whole steps.
    PressAndMove(handle, to, 6);
    // One more step along the side, which leaves the width as it is; the marker then stands a
    // little off the outline's side.
    PointTo(to.x, to.y + 5);
    harness::Capture held;
    std::vector<RECT> during =
        BlocksWhen(drawing_, kTestShelfLineColour, 1, &held, wideAs(want, 1));
    ReleaseAt({to.x, to.y + 5});
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(held, "artifacts/planner-stretch-marker.bmp"));
    ASSERT_EQ(during.size(), 1u);
    EXPECT_NEAR(during[0].right - during[0].left + 1, pixels(want, 1), 2)
        << "the shelf did not follow";
    EXPECT_NEAR(during[0].left, shelf.left - canvas.left, 2) << "the left side moved";

    PointTo(area_.right - 5, area_.bottom - 5);
    harness::Capture shot;
    std::vector<RECT> stretched =
        ScreenBoxes(BlocksWhen(drawing_, kTestShelfColour, 1, &shot, wideAs(want)));
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/planner-stretched.bmp"));
    ASSERT_EQ(stretched.size(), 1u);
    EXPECT_NEAR(stretched[0].left, shelf.left, 1) << "the left side moved";
    EXPECT_NEAR(stretched[0].right - stretched[0].left + 1, pixels(want, 0), 2);
    EXPECT_NEAR(stretched[0].top, shelf.top, 1);
    EXPECT_NEAR(stretched[0].bottom, shelf.bottom, 1);
    // The marker was on the screen while the handle was held, and is gone now: the picture held
    // there the inverse of what lies there once the handle is let go.
    EXPECT_GT(InvertedNear(held, shot, toInCanvas, 50), 30) << "no stretch marker while held";

    Keys({VK_CONTROL, 'Z'});
    std::vector<RECT> undone =
        ScreenBoxes(BlocksWhen(drawing_, kTestShelfColour, 1, &shot, wideAs(kTestShelf.width)));
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/planner-stretch-undone.bmp"));
    ASSERT_EQ(undone.size(), 1u);
    EXPECT_NEAR(undone[0].left, shelf.left, 1);
    EXPECT_NEAR(undone[0].right, shelf.right, 1) << "undo did not give back the width";

    Keys({VK_CONTROL, 'Y'});
    std::vector<RECT> redone = BlocksWhen(drawing_, kTestShelfColour, 1, &shot, wideAs(want));
    ASSERT_EQ(redone.size(), 1u);
    EXPECT_NEAR(redone[0].right - redone[0].left + 1, pixels(want, 0), 2) << "redo did not stretch";

    EXPECT_EQ(CloseWithoutSaving(process_, window_), 0u);
    std::vector<Reported> found =
        OfClass(ReadReport(sandbox_.UserDataDir() + "\\objects.txt"), kTestShelf.className);
    ASSERT_EQ(found.size(), 1u) << "no report of the shelf";
    EXPECT_NEAR(found[0].width, want, 1e-9);
    std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

// While its handle is held the shelf's outline follows the pointer move by move: after each
// move the outline comes to the width of where the pointer is now, not of a place before, without
// a further event.
TEST_F(PlannerE2E, StretchedShelfOutlineFollowsEveryPointerStep)
{
    std::vector<RECT> entries;
    merged_ = true;
    ASSERT_TRUE(Open(&entries));
    RECT shelf {};
    ASSERT_TRUE(PlaceSelectedShelf(&shelf));
    const double ppm = (shelf.right - shelf.left + 2) / kTestShelf.width;
    RECT canvas {};
    GetWindowRect(drawing_, &canvas);
    // The outline's left column, on the screen; the width runs from there to the pointer.
    const LONG left = shelf.left - 1;
    const POINT handle {shelf.right - LONG(ppm * 0.105 / 2), (shelf.top + shelf.bottom) / 2};
    // Widths the pointer is led to in turn, wider and narrower, each a different whole step; the
    // pointer stands on the step, half a step from where the width would round to a neighbour.
    const double widths[] = {1.1, 1.4, 1.2, 1.7, 0.9, 0.6, 1.0};
    std::filesystem::create_directories("artifacts");

    POINT at = handle;
    double before = kTestShelf.width;
    for (size_t i = 0; i < std::size(widths); i++) {
        const double want = widths[i];
        ASSERT_NEAR(ShelfWidthFor(want), want, 1e-9);
        const POINT to {left + LONG(std::lround(want * ppm)), handle.y};
        // Three moves, the last one onto the step: the first press's moves start the stretch.
        if (i == 0)
            PressAndMove(at, to, 3);
        else
            for (int k = 1; k <= 3; k++) PointTo(at.x + (to.x - at.x) * k / 3, to.y);
        at = to;
        harness::Capture held;
        std::vector<RECT> outline =
            BlocksWhen(drawing_, kTestShelfLineColour, 1, &held, [&](const std::vector<RECT>& b) {
                return std::abs((b[0].right - b[0].left + 1) - (want * ppm + 1)) <= 2;
            });
        EXPECT_TRUE(harness::SaveShot(held, "artifacts/planner-stretch-step-" +
                                                std::to_string(i + 1) + ".bmp"));
        ASSERT_EQ(outline.size(), 1u) << "move " << i << ": no outline while held";
        const double shown = (outline[0].right - outline[0].left) / ppm;
        EXPECT_NEAR(shown, want, 0.3 * kTestShelfStep)
            << "move " << i << ": the outline shows " << shown << " m with the pointer at " << want
            << " m (and at " << before << " m before)";
        EXPECT_NEAR(outline[0].left, left - canvas.left, 2)
            << "move " << i << ": the left side moved";
        before = want;
    }
    ReleaseAt(at);

    PointTo(area_.right - 5, area_.bottom - 5);
    const double last = widths[std::size(widths) - 1];
    std::vector<RECT> stretched = BlocksWhen(drawing_, kTestShelfColour, 1, nullptr, [&](auto& b) {
        return std::abs((b[0].right - b[0].left + 1) - (last * ppm - 1)) <= 2;
    });
    ASSERT_EQ(stretched.size(), 1u);
    EXPECT_NEAR(stretched[0].right - stretched[0].left + 1, last * ppm - 1, 2)
        << "the shelf did not keep the width of the last move";
    std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

// A box dragged by its middle: after each move of the pointer, once the program has drawn it,
// the dragged outline stands where the pointer is now, as far from it as at the press.
TEST_F(PlannerE2E, DraggedBoxOutlineFollowsEveryPointerStep)
{
    std::vector<RECT> entries;
    ASSERT_TRUE(Open(&entries, {"boxes"}));
    std::vector<RECT> placed = ScreenBoxes(BoxesWhen(drawing_, 2));
    ASSERT_EQ(placed.size(), 2u) << "the boxes were not placed";
    const RECT box = placed[0], other = placed[1];
    const LONG h = box.bottom - box.top + 2;
    RECT canvas {};
    GetWindowRect(drawing_, &canvas);
    // Moves from the press, in pixels: below the other box and away from it, out of its snaps'
    // reach, each to a new place.
    const LONG below = other.bottom - box.top + 3 * h;
    const POINT moves[] = {{40, below},
                           {-20, below + h},
                           {70, below + h / 2},
                           {10, below + 3 * h},
                           {-40, below + 2 * h}};
    // The outline as the screen shows it before the move: the fill lies one pixel inside.
    const RECT start {box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
    // The drag's outline is drawn in the boxes' line colour; the other box, drawn with lines of
    // the same colour, is left out of the search.
    auto dragged = [&](const harness::Capture& c) {
        harness::Capture p = c;
        const RECT skip {other.left - canvas.left - 4, other.top - canvas.top - 4,
                         other.right - canvas.left + 4, other.bottom - canvas.top + 4};
        for (int y = 0; y < p.height; y++)
            for (int x = 0; x < p.width; x++)
                if (x < hidden_ ||
                    (x >= skip.left && x <= skip.right && y >= skip.top && y <= skip.bottom))
                    p.pixels[size_t(y) * p.width + x] = 0;
        return ColourBlocks(p, kBoxLineColour);
    };
    std::filesystem::create_directories("artifacts");

    const POINT grip = planner::Centre(box);
    POINT at = grip;
    for (size_t i = 0; i < std::size(moves); i++) {
        const POINT to {grip.x + moves[i].x, grip.y + moves[i].y};
        ASSERT_LT(to.y + h, area_.bottom) << "move " << i << " leaves the drawing";
        if (i == 0)
            PressAndMove(at, to, 3);
        else
            for (int k = 1; k <= 3; k++)
                PointTo(at.x + (to.x - at.x) * k / 3, at.y + (to.y - at.y) * k / 3);
        at = to;
        const RECT want {start.left + moves[i].x - canvas.left, start.top + moves[i].y - canvas.top,
                         start.right + moves[i].x - canvas.left,
                         start.bottom + moves[i].y - canvas.top};
        auto there = [&](const std::vector<RECT>& b) {
            return b.size() == 1 && std::abs(b[0].left - want.left) <= 2 &&
                   std::abs(b[0].top - want.top) <= 2 && std::abs(b[0].right - want.right) <= 2 &&
                   std::abs(b[0].bottom - want.bottom) <= 2;
        };
        harness::Capture shot = harness::CaptureWhen(
            drawing_, [&](const harness::Capture& c) { return there(dragged(c)); }, 10000);
        EXPECT_TRUE(harness::SaveShot(shot, "artifacts/planner-drag-step-" + std::to_string(i + 1) +
                                                ".bmp"));
        std::vector<RECT> found = dragged(shot);
        ASSERT_EQ(found.size(), 1u) << "move " << i << ": no dragged outline";
        EXPECT_TRUE(there(found)) << "move " << i << ": the outline is at (" << found[0].left
                                  << ", " << found[0].top << "), the pointer's place is ("
                                  << want.left << ", " << want.top << ")";
    }
    ReleaseAt(at);

    PointTo(area_.right - 5, area_.bottom - 5);
    const POINT last = moves[std::size(moves) - 1];
    std::vector<RECT> after = ScreenBoxes(BoxesWhen(drawing_, 2, nullptr, [&](auto& b) {
        return std::abs(b[0].top - (box.top + last.y)) <= 2 ||
               std::abs(b[1].top - (box.top + last.y)) <= 2;
    }));
    ASSERT_EQ(after.size(), 2u);
    const RECT& dropped = after[0].top == other.top ? after[1] : after[0];
    EXPECT_NEAR(dropped.left, box.left + last.x, 2) << "the box was not left where the pointer was";
    EXPECT_NEAR(dropped.top, box.top + last.y, 2);
    std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

// A wheel step while a box is dragged paints the whole drawing anew at the new scale, with the
// dragged outline taken off before and put back after: once the box is let go further on, the
// drawing holds the two boxes and no outline left behind where the box was at the wheel step.
TEST_F(PlannerE2E, AWheelStepDuringADragLeavesNoOutlineBehind)
{
    std::vector<RECT> entries;
    ASSERT_TRUE(Open(&entries, {"boxes"}));
    std::vector<RECT> placed = ScreenBoxes(BoxesWhen(drawing_, 2));
    ASSERT_EQ(placed.size(), 2u) << "the boxes were not placed";
    const RECT box = placed[0], other = placed[1];
    const LONG h = box.bottom - box.top + 2;
    const POINT grip = planner::Centre(box);
    // Below both boxes, where the wheel step happens, and then far to the side of that place.
    const POINT during {grip.x, std::max(box.bottom, other.bottom) + 2 * h};
    const POINT after {during.x + 3 * (box.right - box.left), during.y + h};
    ASSERT_LT(after.x, area_.right - 10);
    ASSERT_LT(after.y, area_.bottom - 10);

    PressAndMove(grip, during, 3);
    Sleep(300);
    PostMessageA(drawing_, WM_MOUSEWHEEL, MAKEWPARAM(MK_LBUTTON, -WHEEL_DELTA),
                 MAKELPARAM(during.x, during.y));
    Sleep(1000);
    for (int k = 1; k <= 4; k++)
        PointTo(during.x + (after.x - during.x) * k / 4, during.y + (after.y - during.y) * k / 4);
    ReleaseAt(after);
    // A click on empty space takes the dropped box's handles away.
    ClickAt(area_.right - 5, area_.bottom - 5);

    // Every pixel of the boxes' line colour right of the toolbox lies at a box's fill (the fill
    // is one pixel inside the outline, the middle line runs across it); one away from any fill
    // belongs to an outline left behind.
    harness::Capture shot = harness::CaptureWhen(drawing_, [&](const harness::Capture& c) {
        return ColourBlocks(c, kBoxColour, hidden_).size() >= 1;
    });
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/planner-wheel-during-drag.bmp"));
    auto at = [&](int x, int y) { return shot.pixels[size_t(y) * shot.width + x] & 0xFFFFFF; };
    int stray = 0;
    for (int y = 0; y < shot.height; y++)
        for (int x = hidden_ + 3; x < shot.width; x++) {
            if (at(x, y) != kBoxLineColour) continue;
            bool byFill = false;
            for (int dy = -2; dy <= 2 && !byFill; dy++)
                for (int dx = -2; dx <= 2 && !byFill; dx++) {
                    const int nx = x + dx, ny = y + dy;
                    byFill = nx >= 0 && ny >= 0 && nx < shot.width && ny < shot.height &&
                             at(nx, ny) == kBoxColour;
                }
            if (!byFill) stray++;
        }
    EXPECT_EQ(stray, 0) << "an outline was left in the drawing";
    std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

// The narrow box turned into custom 2.5D boxes from the Edit menu: two put down with two clicks
// (the next one follows the mouse after each), the chain ended by leaving the drawing; each lists
// the box's article, and so they do again after the drawing is saved and opened again.
TEST_F(PlannerE2E, CustomBoxesOfABoxKeepTheirArticlesThroughSaveAndOpen)
{
    std::vector<RECT> entries;
    ASSERT_TRUE(Open(&entries, {"boxes", "report"}));
    std::vector<RECT> placed = ScreenBoxes(BoxesWhen(drawing_, 2));
    ASSERT_EQ(placed.size(), 2u) << "the boxes were not placed";
    const RECT narrow = placed[0];
    SetForegroundWindow(window_);
    ClickAt((narrow.left + narrow.right) / 2, (narrow.top + narrow.bottom) / 2);
    PointTo(area_.right - 5, area_.bottom - 5);
    Sleep(300);

    // Edit, "Edit in 2.5D...", offered for the selected box.
    const std::string entry = "Edit in &2.5D...";
    mainwin::AltLetter('E');
    ASSERT_TRUE(WaitForPopupMenu(process_.pid, 3000)) << "no Edit menu";
    harness::Spied shown;
    ASSERT_TRUE(
        mainwin::WaitUntil([&] { return harness::Spy(window_, &shown) && !shown.popup.empty(); }));
    const auto item =
        std::find_if(shown.popup.begin(), shown.popup.end(),
                     [&](const harness::SpiedMenuItem& i) { return i.text == entry; });
    ASSERT_NE(item, shown.popup.end()) << ::testing::PrintToString(harness::MenuTexts(shown.popup));
    EXPECT_FALSE(item->grayed);
    ASSERT_TRUE(harness::HighlightMenuEntry(window_, entry, VK_UP));
    mainwin::Press(VK_RETURN);
    Sleep(300);
    const int y = area_.top + (area_.bottom - area_.top) * 3 / 4;
    for (int x : {area_.left + (area_.right - area_.left) / 3,
                  area_.left + (area_.right - area_.left) * 2 / 3}) {
        PointTo(x - 30, y - 20);
        PointTo(x, y);
        Sleep(200);
        ClickAt(x, y);
        Sleep(300);
    }
    harness::Capture shot = harness::CaptureWindow(drawing_);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/planner-custom25d.bmp"));
    // Leaving the drawing for the toolbox ends the chain.
    RECT page {};
    GetWindowRect(toolbox_, &page);
    PointTo((page.left + page.right) / 2, (page.top + page.bottom) / 2);
    Sleep(300);

    const std::string path = sandbox_.Dir() + "\\custom25d.zr";
    SetForegroundWindow(window_);
    ASSERT_TRUE(mainwin::SaveDrawingAs(process_, path));
    EXPECT_EQ(CloseWithoutSaving(process_, window_), 0u);
    const std::string report = sandbox_.UserDataDir() + "\\custom25d.txt";
    const std::string before = harness::ReadTextFile(report);
    // The narrow box's article in the test package, once per box.
    const std::string narrowArticle = "T-100 1.000000;";
    EXPECT_EQ(before, narrowArticle + "\n" + narrowArticle + "\n");
    std::filesystem::remove(report);

    window_ = Start({harness::ToWinPath(path), "report"});
    ASSERT_NE(window_, nullptr);
    Sleep(2000);
    EXPECT_EQ(CloseWithoutSaving(process_, window_), 0u);
    EXPECT_EQ(harness::ReadTextFile(report), before);
    const std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

}  // namespace

// Maximised, the toolbox reaches down to the drawing's bottom edge with its page laid out for
// that height; restored, it reaches there again.
TEST_F(PlannerE2E, TheToolboxFollowsTheWindowsHeight)
{
    ASSERT_TRUE(sandbox_.Ok());
    HWND window = Start();
    ASSERT_NE(window, nullptr);
    HWND toolbox = Toolbox(window);
    HWND drawing = Drawing(window);
    ASSERT_NE(toolbox, nullptr);
    ASSERT_NE(drawing, nullptr);
    auto bottom = [](HWND w) {
        RECT r {};
        GetWindowRect(w, &r);
        return r.bottom;
    };
    auto WaitUntil = [](const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i) Sleep(50);
        return done();
    };
    auto reaches = [&] { return bottom(toolbox) == bottom(drawing); };
    EXPECT_TRUE(WaitUntil(reaches)) << bottom(toolbox) << " above " << bottom(drawing);
    PostMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(window) != FALSE; }));
    EXPECT_TRUE(WaitUntil(reaches)) << bottom(toolbox) << " above " << bottom(drawing);
    // The whole screen: the window fills it.
    harness::Capture shot = harness::CaptureWhen(GetDesktopWindow(), [](const harness::Capture& c) {
        return ColourBlocks(c, kBoxColour).size() == 2;
    });
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/planner-maximised.bmp"));
    PostMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(window) == FALSE; }));
    EXPECT_TRUE(WaitUntil(reaches)) << bottom(toolbox) << " above " << bottom(drawing);
    EXPECT_EQ(harness::CloseAndWait(process_, window), 0u);
}
