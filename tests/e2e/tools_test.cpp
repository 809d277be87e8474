// The editing tools in the planner probe, driven with the mouse and keyboard: objects dropped on a
// box stand on its top and those dropped beside it on the floor; the colour box's paint command
// reaches the object, its group or the whole drawing, as one undo step each. What the canvas
// shows is checked in pictures (kept under artifacts/), what the objects hold in the probe's
// report of the drawing.
#include "tests/e2e/planner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/testpkg/tools.h"

namespace {

constexpr int kNoSecondLayer = 0xFFFF;
constexpr int kFloorLayer = 2;

using planner::Centre;
using planner::ClickAt;
using planner::PointTo;

// One object of the probe's report.
struct Reported {
    std::string klass;
    int layer = 0, layer2 = 0;
    double z = 0;
    int painted = 0;
    double x = 0, y = 0;  // where it stands, metres
};

std::vector<Reported> ParseReport(const std::string& text)
{
    std::vector<Reported> out;
    std::istringstream in(text);
    Reported r;
    while (in >> r.klass >> r.layer >> r.layer2 >> r.z >> r.painted >> r.x >> r.y) out.push_back(r);
    return out;
}

std::vector<Reported> OfClass(const std::vector<Reported>& all, const std::string& klass)
{
    std::vector<Reported> out;
    for (const Reported& r : all)
        if (r.klass == klass) out.push_back(r);
    return out;
}

class ToolsE2E : public ::testing::Test {
protected:
    ToolsE2E() : sandbox_(ProbeBeside("planner\\zrplan.exe")) { }
    void TearDown() override { harness::Kill(process_); }

    // Starts the probe with its report on, finds the toolbox, the drawing and the entries of the
    // colour box and the cup; area_ is the drawing's screen rectangle right of the toolbox.
    bool Open()
    {
        if (!sandbox_.Ok()) return false;
        process_ = harness::Launch(sandbox_.Exe(), {"report"});
        if (!process_.handle) return false;
        window_ = harness::WaitForWindow(process_, "zr-window");
        if (!window_) return false;
        toolbox_ = planner::Toolbox(window_);
        drawing_ = planner::Drawing(window_);
        if (!toolbox_ || !drawing_) return false;
        harness::Capture page = harness::CaptureWhen(toolbox_, [](const harness::Capture& c) {
            return planner::ColourBlocks(c, kColourBoxFill).size() == 1 &&
                   planner::ColourBlocks(c, kCupFill).size() == 1;
        });
        std::filesystem::create_directories("artifacts");
        harness::SaveShot(page, "artifacts/tools-toolbox.bmp");
        std::vector<RECT> box = planner::ColourBlocks(page, kColourBoxFill);
        std::vector<RECT> cup = planner::ColourBlocks(page, kCupFill);
        if (box.size() != 1 || cup.size() != 1) return false;
        boxEntry_ = Centre(planner::ToScreen(toolbox_, box[0]));
        cupEntry_ = Centre(planner::ToScreen(toolbox_, cup[0]));
        RECT toolboxRect {};
        GetWindowRect(toolbox_, &toolboxRect);
        GetWindowRect(drawing_, &area_);
        hidden_ = toolboxRect.right - area_.left + 1;
        area_.left = toolboxRect.right + 1;
        return true;
    }

    // The drawing's objects of a colour, in screen coordinates, once ready() holds for them (or
    // the time is up).
    std::vector<RECT> BlocksWhen(unsigned colour,
                                 const std::function<bool(const std::vector<RECT>&)>& ready,
                                 harness::Capture* shot = nullptr)
    {
        harness::Capture c = harness::CaptureWhen(drawing_, [&](const harness::Capture& p) {
            return ready(planner::ColourBlocks(p, colour, hidden_));
        });
        if (shot) *shot = c;
        std::vector<RECT> out;
        for (RECT r : planner::ColourBlocks(c, colour, hidden_))
            out.push_back(planner::ToScreen(drawing_, r));
        return out;
    }
    std::vector<RECT> BlocksWhen(unsigned colour, size_t count, harness::Capture* shot = nullptr)
    {
        return BlocksWhen(
            colour, [&](const std::vector<RECT>& b) { return b.size() == count; }, shot);
    }

    // Presses a toolbox entry, drops one object at each point and ends the insertion with Escape.
    void Insert(POINT entry, const std::vector<POINT>& at)
    {
        ClickAt(entry);
        for (POINT p : at) {
            PointTo(p.x - 20, p.y - 20);
            ClickAt(p);
            // The next object follows the pointer into the corner, mostly out of sight.
            PointTo(area_.left + 5, area_.bottom - 5);
        }
        harness::PostKey(drawing_, VK_ESCAPE);
        Sleep(300);
    }

    // The probe's report once ready() holds for it (or the time is up).
    std::vector<Reported> ReportWhen(const std::function<bool(const std::vector<Reported>&)>& ready)
    {
        std::vector<Reported> got;
        for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(100)) {
            got = ParseReport(
                harness::ReadTextFile(sandbox_.UserDataDir() + "\\" + kToolsReportName));
            if (ready(got)) break;
        }
        return got;
    }

    // Three colour boxes in a row, the first two joined side to side, the third well apart: the
    // first shows where the pointer holds a box; the second is dropped with its left side just
    // right of the first's, within reach of its snap. Answers them left to right.
    std::vector<RECT> PlaceColourBoxes()
    {
        const POINT first {area_.left + (area_.right - area_.left) / 4, area_.top + 150};
        ClickAt(boxEntry_);
        PointTo(first.x - 20, first.y - 20);
        ClickAt(first);
        PointTo(area_.left + 5, area_.bottom - 5);
        std::vector<RECT> one = BlocksWhen(kColourBoxFill, 1);
        if (one.size() != 1) return {};
        const POINT grip {first.x - one[0].left, first.y - one[0].top};
        const LONG w = one[0].right - one[0].left;
        for (POINT p : {POINT {one[0].right + 5 + grip.x, one[0].top + 3 + grip.y},
                        POINT {one[0].left + 4 * w + grip.x, one[0].top + grip.y}}) {
            PointTo(p.x - 20, p.y - 20);
            ClickAt(p);
            PointTo(area_.left + 5, area_.bottom - 5);
        }
        harness::PostKey(drawing_, VK_ESCAPE);
        Sleep(300);
        harness::Capture shot;
        std::vector<RECT> placed = BlocksWhen(
            kColourBoxFill,
            [](const auto& b) { return b.size() == 3 && b[1].left - b[0].right <= 3; }, &shot);
        std::filesystem::create_directories("artifacts");
        harness::SaveShot(shot, "artifacts/tools-boxes-placed.bmp");
        return placed;
    }

    void ExpectCleanLog()
    {
        std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
        EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
        EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    }

    int hidden_ = 0;  // the drawing's columns under the toolbox
    HWND window_ = nullptr, toolbox_ = nullptr, drawing_ = nullptr;
    RECT area_ {};
    POINT boxEntry_ {}, cupEntry_ {};
    harness::Sandbox sandbox_;
    harness::Process process_;
};

// A cup dropped over a colour box stands on the box's top, in the box's layer and just above
// it; one dropped beside it stands on the floor in the class's default layers. Dragged onto the
// box, the floor's cup stands on the box as well.
TEST_F(ToolsE2E, ACupStandsOnTheBoxItIsDroppedOnAndOnTheFloorElsewhere)
{
    ASSERT_TRUE(Open());
    const LONG width = area_.right - area_.left;
    Insert(boxEntry_, {{area_.left + width / 3, area_.top + 150}});
    std::vector<RECT> boxes = BlocksWhen(kColourBoxFill, 1);
    ASSERT_EQ(boxes.size(), 1u) << "the colour box was not placed";
    const RECT box = boxes[0];

    const POINT floor {area_.left + width * 2 / 3, area_.top + 320};
    Insert(cupEntry_, {Centre(box), floor});
    harness::Capture shot;
    std::vector<RECT> cups = BlocksWhen(kCupFill, 2, &shot);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/tools-standon.bmp"));
    ASSERT_EQ(cups.size(), 2u) << "the cups were not placed";
    // The first cup shows over the box (drawn above it, so its corner inside the box is seen),
    // the second away from it.
    EXPECT_LT(cups[0].left, box.right - 4);
    EXPECT_LT(cups[0].top, box.bottom - 4);
    EXPECT_TRUE(planner::Overlap(cups[0], box));
    EXPECT_FALSE(planner::Overlap(cups[1], box));

    std::vector<Reported> report =
        ReportWhen([](const auto& r) { return OfClass(r, "TestCup").size() == 2; });
    std::vector<Reported> boxLine = OfClass(report, "TestColourBox");
    std::vector<Reported> cupLines = OfClass(report, "TestCup");
    ASSERT_EQ(boxLine.size(), 1u);
    ASSERT_EQ(cupLines.size(), 2u);
    int onBox = std::fabs(cupLines[0].z) < 1e-9 ? 1 : 0;
    const Reported& up = cupLines[onBox];
    const Reported& down = cupLines[1 - onBox];
    // The box has no second layer: the cup on it takes the first real one, drawn above it.
    ASSERT_EQ(boxLine[0].layer2, kNoSecondLayer);
    EXPECT_NEAR(up.z, kColourBoxHeight, 1e-4);
    EXPECT_EQ(up.layer, boxLine[0].layer);
    EXPECT_EQ(up.layer2, 0);
    // On the floor: the layer of things that stand on nothing (the cup's class names none) and
    // no second layer.
    EXPECT_EQ(down.z, 0.0);
    EXPECT_EQ(down.layer, kFloorLayer);
    EXPECT_EQ(down.layer2, 0);

    // The floor's cup dragged onto the box.
    const POINT onTop {box.left + (box.right - box.left) / 4, box.bottom - 4};
    planner::DragFromTo(Centre(cups[1]), onTop);
    PointTo(area_.right - 5, area_.bottom - 5);
    cups = BlocksWhen(kCupFill, [&](const auto& b) {
        return b.size() == 2 && planner::Overlap(b[0], box) && planner::Overlap(b[1], box);
    });
    EXPECT_EQ(cups.size(), 2u);
    report = ReportWhen([](const auto& r) {
        std::vector<Reported> c = OfClass(r, "TestCup");
        return c.size() == 2 && c[0].z > 0 && c[1].z > 0;
    });
    for (const Reported& cup : OfClass(report, "TestCup")) {
        EXPECT_NEAR(cup.z, kColourBoxHeight, 1e-4);
        EXPECT_EQ(cup.layer2, 0);
    }
    ExpectCleanLog();
}

// Three colour boxes, the first two joined side to side: the paint command from the first box's
// menu reaches that box, its group or every box, each apply one undo step that Ctrl+Z takes back.
TEST_F(ToolsE2E, PaintReachesTheObjectItsGroupOrTheWholeDrawing)
{
    ASSERT_TRUE(Open());
    harness::Capture shot;
    const std::vector<RECT> placed = PlaceColourBoxes();
    ASSERT_EQ(placed.size(), 3u) << "the boxes were not placed";
    ASSERT_LE(placed[1].left - placed[0].right, 3) << "the second box did not join the first";
    ASSERT_EQ(placed[0].top, placed[1].top);

    struct Case {
        const char* name;
        WORD key;        // the entry's mnemonic
        size_t painted;  // the first boxes of placed that the paint reaches
    };
    const Case cases[] = {{"object", '1', 1}, {"group", '2', 2}, {"all", '3', 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetForegroundWindow(window_);
        ClickAt(Centre(placed[0]));
        HWND menu = nullptr;
        for (int attempt = 0; attempt < 3 && !menu; attempt++) {
            ClickAt(Centre(placed[0]), true);
            menu = WaitForPopupMenu(process_.pid, 3000);
        }
        ASSERT_NE(menu, nullptr) << "no menu on the box";
        planner::Keys({c.key});
        PointTo(area_.right - 5, area_.bottom - 5);
        std::vector<RECT> green = BlocksWhen(kColourBoxPainted, c.painted, &shot);
        EXPECT_TRUE(
            harness::SaveShot(shot, std::string("artifacts/tools-paint-") + c.name + ".bmp"));
        ASSERT_EQ(green.size(), c.painted);
        for (size_t i = 0; i < c.painted; i++) {
            EXPECT_NEAR(green[i].left, placed[i].left, 1) << i;
            EXPECT_NEAR(green[i].right, placed[i].right, 1) << i;
        }
        EXPECT_EQ(BlocksWhen(kColourBoxFill, 3 - c.painted).size(), 3 - c.painted);
        std::vector<Reported> report = ReportWhen([&](const auto& r) {
            size_t n = 0;
            for (const Reported& b : OfClass(r, "TestColourBox")) n += b.painted;
            return n == c.painted;
        });
        size_t reported = 0;
        for (const Reported& b : OfClass(report, "TestColourBox")) reported += b.painted;
        EXPECT_EQ(reported, c.painted);

        // One undo step takes the whole apply back.
        SetForegroundWindow(window_);
        planner::Keys({VK_CONTROL, 'Z'});
        EXPECT_EQ(BlocksWhen(kColourBoxPainted, 0).size(), 0u);
        EXPECT_EQ(BlocksWhen(kColourBoxFill, 3).size(), 3u);
    }
    ExpectCleanLog();
}

}  // namespace

namespace {

// A quick shake of the pointer across a point while the button is held: swings of 40 pixels
// back and forth, each move about 40 ms after the last, as a hand shakes.
void ShakeAt(POINT at)
{
    for (int i = 0; i < 8; i++) {
        harness::SendMouseAt(at.x + (i % 2 ? 40 : 0), at.y, 0);
        Sleep(40);
    }
    PointTo(at.x, at.y);
}

bool Moved(const RECT& now, const RECT& was, LONG dy)
{
    return std::abs(now.left - was.left) <= 1 && std::abs(now.top - (was.top + dy)) <= 1 &&
           std::abs(now.right - was.right) <= 1;
}

// Two joined boxes: dragged plainly, the first takes its neighbour along; shaken while dragged
// back, it comes loose and moves alone, its neighbour staying where it was.
TEST_F(ToolsE2E, AShakenBoxComesLooseAndMovesAlone)
{
    ASSERT_TRUE(Open());
    const std::vector<RECT> placed = PlaceColourBoxes();
    ASSERT_EQ(placed.size(), 3u) << "the boxes were not placed";
    ASSERT_LE(placed[1].left - placed[0].right, 3) << "the second box did not join the first";
    const LONG down = 120;

    SetForegroundWindow(window_);
    POINT grip = Centre(placed[0]);
    planner::DragFromTo(grip, POINT {grip.x, grip.y + down});
    PointTo(area_.right - 5, area_.bottom - 5);
    harness::Capture shot;
    std::vector<RECT> boxes = BlocksWhen(
        kColourBoxFill,
        [&](const auto& b) {
            return b.size() == 3 && Moved(b[0], placed[0], down) && Moved(b[1], placed[1], down);
        },
        &shot);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/tools-shake-dragged-together.bmp"));
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(Moved(boxes[0], placed[0], down)) << "the dragged box did not move";
    EXPECT_TRUE(Moved(boxes[1], placed[1], down)) << "its neighbour did not come along";
    EXPECT_TRUE(Moved(boxes[2], placed[2], 0)) << "the box apart moved";

    // Back up, with a shake on the way: a few, as a user shakes again when the first is too slow.
    grip = Centre(boxes[0]);
    planner::PressForDrag(grip);
    const POINT middle {grip.x, grip.y - down / 2};
    for (int i = 1; i <= 6; i++) PointTo(grip.x, grip.y - down / 2 * i / 6);
    for (int i = 0; i < 3; i++) {
        ShakeAt(middle);
        Sleep(400);
    }
    harness::Capture shaken = harness::CaptureWindow(drawing_);
    EXPECT_TRUE(harness::SaveShot(shaken, "artifacts/tools-shake-shaking.bmp"));
    for (int i = 1; i <= 6; i++) PointTo(middle.x, middle.y - down / 2 * i / 6);
    harness::SendMouseAt(grip.x, grip.y - down, MOUSEEVENTF_LEFTUP);
    Sleep(300);
    PointTo(area_.right - 5, area_.bottom - 5);
    boxes = BlocksWhen(
        kColourBoxFill, [&](const auto& b) { return b.size() == 3 && Moved(b[0], placed[0], 0); },
        &shot);
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/tools-shake-loose.bmp"));
    std::string reportText =
        harness::ReadTextFile(sandbox_.UserDataDir() + "\\" + kToolsReportName);
    ASSERT_EQ(boxes.size(), 3u) << reportText;
    EXPECT_TRUE(Moved(boxes[0], placed[0], 0)) << "the shaken box did not move back up";
    EXPECT_TRUE(Moved(boxes[1], placed[1], down)) << "its neighbour came along: not loose";
    EXPECT_TRUE(Moved(boxes[2], placed[2], 0));
    ExpectCleanLog();
}

}  // namespace
