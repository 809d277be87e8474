// The product's base classes in the real program, through the tests' series of the planner
// probe (tests/support/testpkg/series.h): a row of plan sections with their elevation objects,
// shared gables drawn and owned by the rule, a pair facing each other whose owner is the later
// made, an accessory on a shared gable and a stacked section; the same owners and drawing order
// after the drawing is saved and opened again. A wheel dragged from the series' page onto a
// section gives it its type and does not stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e.h"
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/support/testpkg/series.h"

namespace {

// A section's line of the report.
struct Section {
    double x = 0, y = 0, width = 0;
    int order = 0, wheel = 0, layer = 0;
    std::string left, right;
};

std::vector<Section> Sections(const std::string& report)
{
    std::vector<Section> out;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name, word;
        Section s;
        fields >> name;
        if (name != "TestSection") continue;
        fields >> s.x >> s.y >> s.width >> word >> s.order >> word >> s.left >> word >> s.right >>
            word >> s.wheel >> word >> s.layer;
        out.push_back(s);
    }
    std::sort(out.begin(), out.end(), [](const Section& a, const Section& b) {
        return a.x != b.x ? a.x < b.x : a.order < b.order;
    });
    return out;
}

class SeriesE2E : public ::testing::Test {
protected:
    SeriesE2E() : sandbox_(PlannerPath()) { }
    void TearDown() override { harness::Kill(process_); }

    HWND Start(std::vector<std::string> args)
    {
        process_ = harness::Launch(sandbox_.Exe(), args);
        if (!process_.handle) return nullptr;
        return harness::WaitForWindow(process_, "zr-window");
    }
    // The report once the program has quit.
    std::string Quit(HWND window)
    {
        EXPECT_EQ(planner::CloseWithoutSaving(process_, window), 0u);
        std::string text = harness::ReadTextFile(Report());
        std::filesystem::remove(Report());
        return text;
    }
    std::string Report() const { return sandbox_.UserDataDir() + "\\series.txt"; }

    harness::Sandbox sandbox_;
    harness::Process process_;
};

TEST_F(SeriesE2E, ARowKeepsItsGableOwnersAndDrawingOrderThroughSaveAndOpen)
{
    ASSERT_TRUE(sandbox_.Ok());
    HWND window = Start({"series", "report"});
    ASSERT_NE(window, nullptr);
    HWND drawing = planner::Drawing(window);
    ASSERT_NE(drawing, nullptr);
    // The plan sections and their elevation objects (3 m below them) are drawn.
    harness::Capture shot = harness::CaptureWhen(drawing, [](const harness::Capture& c) {
        return planner::ColourBlocks(c, kTestSectionColour).size() >= 2 &&
               !planner::ColourBlocks(c, kTestCarcassColour).empty();
    });
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/series-row.bmp"));
    const std::string path = sandbox_.Dir() + "\\series-row.zr";
    SetForegroundWindow(window);
    ASSERT_TRUE(mainwin::SaveDrawingAs(process_, path));
    const std::string before = Quit(window);
    const std::vector<Section> row = Sections(before);
    ASSERT_EQ(row.size(), 5u) << before;
    auto find = [&](auto match) {
        const auto found = std::find_if(row.begin(), row.end(), match);
        return found == row.end() ? Section {} : *found;
    };
    const Section first = find([](const Section& s) { return std::fabs(s.width - 0.4) < 1e-9; });
    const Section last = find([](const Section& s) { return std::fabs(s.width - 0.8) < 1e-9; });
    const Section turned = find([&](const Section& s) {
        return std::fabs(s.x - first.x) < 1e-6 && std::fabs(s.width - 0.6) < 1e-9;
    });
    const Section middle = find([&](const Section& s) {
        return std::fabs(s.x - first.x - 0.4) < 1e-6 && std::fabs(s.width - 0.6) < 1e-9;
    });
    // Facing with their left ends at equal depth: both draw, the later made owns.
    EXPECT_GT(turned.order, first.order);
    EXPECT_EQ(first.left, "10") << before;
    EXPECT_EQ(turned.left, "11") << before;
    // The deeper middle section draws and owns both gables it shares.
    EXPECT_EQ(first.right, "00") << before;
    EXPECT_EQ(middle.left, "11") << before;
    EXPECT_EQ(middle.right, "11") << before;
    EXPECT_EQ(last.left, "00") << before;
    // The row is numbered from its far end: each section after the one on its right.
    EXPECT_LT(last.layer, middle.layer);
    EXPECT_LT(middle.layer, first.layer);
    EXPECT_LT(first.layer, turned.layer);
    EXPECT_NE(before.find("TestVerticalAcc"), std::string::npos) << before;

    HWND again = Start({harness::ToWinPath(path), "series", "report", "open"});
    ASSERT_NE(again, nullptr);
    // The opened drawing's objects reported after a command.
    EXPECT_TRUE(harness::WaitForLine(Report(), "TestVerticalAcc", 60000));
    const std::string after = Quit(again);
    EXPECT_EQ(after, before);
    const std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

// Reads "<name> <x> <y>" lines of a file of the probe.
bool PlaceOf(const std::string& file, const std::string& name, POINT* at)
{
    std::istringstream in(harness::ReadTextFile(file));
    std::string n;
    int x = 0, y = 0;
    while (in >> n >> x >> y)
        if (n == name) {
            *at = POINT {x, y};
            return true;
        }
    return false;
}

TEST_F(SeriesE2E, AWheelDroppedOnASectionGivesItsTypeAndGoes)
{
    ASSERT_TRUE(sandbox_.Ok());
    HWND window = Start({"series", "report"});
    ASSERT_NE(window, nullptr);
    HWND toolbox = planner::Toolbox(window);
    HWND drawing = planner::Drawing(window);
    ASSERT_NE(toolbox, nullptr);
    ASSERT_NE(drawing, nullptr);
    harness::CaptureWhen(drawing, [](const harness::Capture& c) {
        return !planner::ColourBlocks(c, kTestCarcassColour).empty();
    });
    POINT entry {}, target {};
    ASSERT_TRUE(PlaceOf(sandbox_.UserDataDir() + "\\series-entries.txt", "TestWheel", &entry));
    ASSERT_TRUE(PlaceOf(sandbox_.UserDataDir() + "\\series-places.txt", "wheel", &target));
    RECT page {}, area {};
    GetWindowRect(toolbox, &page);
    GetWindowRect(drawing, &area);
    SetForegroundWindow(window);
    planner::ClickAt(POINT {page.left + entry.x, page.top + entry.y});
    const POINT on {area.left + target.x, area.top + target.y};
    planner::PointTo(on.x - 30, on.y + 30);
    planner::PointTo(on.x - 3, on.y + 2);
    planner::PointTo(on.x, on.y);
    Sleep(300);
    planner::ClickAt(on);
    harness::PostKey(drawing, VK_ESCAPE);
    // The drop reported: a section has the wheel's castor type.
    EXPECT_TRUE(harness::WaitForLine(Report(), "wheel 3 layer", 60000));
    harness::Capture shot = harness::CaptureWindow(drawing);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/series-wheel.bmp"));
    const std::string report = Quit(window);
    // The 0.8 section has the wheel's castor type; no wheel object stays in the drawing.
    std::vector<Section> sections = Sections(report);
    const auto last = std::find_if(sections.begin(), sections.end(), [](const Section& s) {
        return std::fabs(s.width - 0.8) < 1e-9;
    });
    ASSERT_NE(last, sections.end()) << report;
    EXPECT_EQ(last->wheel, 3) << report;
    EXPECT_EQ(report.find("TestWheel"), std::string::npos) << report;
}

}  // namespace
