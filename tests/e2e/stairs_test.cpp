// Stairs in the planner probe (the real program with the tests' package, whose page offers the
// stairs family when started with "stairs"), placed with the mouse: a flight, a landing
// dropped at its top takes the level the flight asks for, a second flight goes on from the
// landing, a banister dropped on the flight's side takes its length, a ramp stands apart; one
// Ctrl+Z takes the last drop back; the drawing saved and opened again holds the same. What the
// drawing holds is read from the probe's report; pictures are kept under artifacts/stairs.
#include "tests/e2e/planner.h"
#include "tests/harness/dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 10000)
{
    for (DWORD start = GetTickCount();; Sleep(50)) {
        if (condition()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
    }
}

RECT ScreenRect(HWND w)
{
    RECT r {};
    GetWindowRect(w, &r);
    return r;
}

// One object of the probe's standard report.
struct Obj {
    std::string className;
    double x = 0, y = 0, width = 0, depth = 0, height = 0, z = 0;
};

std::vector<Obj> ReadReport(const std::string& path)
{
    std::vector<Obj> objects;
    std::istringstream in(harness::ReadTextFile(path));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Obj o;
        if (fields >> o.className >> o.x >> o.y >> o.width >> o.depth >> o.height >> o.z) objects.push_back(o);
    }
    return objects;
}

// The connected areas of one colour right of a column, as bounding rectangles in the capture's
// coordinates; areas of fewer than 20 pixels are strays.
std::vector<RECT> Areas(const harness::Capture& c, unsigned colour, int fromColumn)
{
    std::vector<char> seen(c.pixels.size(), 0);
    std::vector<RECT> found;
    auto is = [&](int x, int y) {
        return x >= fromColumn && x < c.width && y >= 0 && y < c.height &&
               (c.pixels[size_t(y) * c.width + x] & 0xFFFFFF) == colour;
    };
    for (int y = 0; y < c.height; y++)
        for (int x = std::max(fromColumn, 0); x < c.width; x++) {
            if (!is(x, y) || seen[size_t(y) * c.width + x]) continue;
            RECT r {x, y, x, y};
            int count = 0;
            std::vector<POINT> stack {{x, y}};
            seen[size_t(y) * c.width + x] = 1;
            while (!stack.empty()) {
                POINT p = stack.back();
                stack.pop_back();
                count++;
                r.left = std::min(r.left, p.x);
                r.right = std::max(r.right, p.x);
                r.top = std::min(r.top, p.y);
                r.bottom = std::max(r.bottom, p.y);
                // Step lines and the walking line cross the flight: pixels up to three apart
                // join its parts.
                for (POINT d : {POINT {1, 0}, POINT {-1, 0}, POINT {0, 1}, POINT {0, -1}, POINT {0, 2}, POINT {0, -2},
                                POINT {2, 0}, POINT {-2, 0}, POINT {3, 0}, POINT {-3, 0}}) {
                    const int nx = p.x + d.x, ny = p.y + d.y;
                    if (is(nx, ny) && !seen[size_t(ny) * c.width + nx]) {
                        seen[size_t(ny) * c.width + nx] = 1;
                        stack.push_back({nx, ny});
                    }
                }
            }
            if (count >= 20) found.push_back(r);
        }
    return found;
}

std::vector<Obj> OfClass(const std::vector<Obj>& all, const std::string& className)
{
    std::vector<Obj> found;
    for (const Obj& o : all)
        if (o.className == className) found.push_back(o);
    return found;
}

class StairsE2E : public ::testing::Test {
protected:
    StairsE2E() : sandbox_(PlannerPath()) { }
    void TearDown() override { harness::Kill(process_); }

    bool Start(std::vector<std::string> args)
    {
        if (!sandbox_.Ok()) return false;
        process_ = harness::Launch(sandbox_.Exe(), args);
        window_ = process_.handle ? harness::WaitForWindow(process_, "zr-window") : nullptr;
        if (!window_) return false;
        toolbox_ = planner::Toolbox(window_);
        drawing_ = planner::Drawing(window_);
        if (!toolbox_ || !drawing_) return false;
        RECT tb = ScreenRect(toolbox_);
        area_ = ScreenRect(drawing_);
        area_.left = tb.right + 1;
        return true;
    }

    void Keep(const harness::Capture& c, const std::string& name)
    {
        fs::create_directories("artifacts/stairs");
        harness::SaveBmp(c, "artifacts/stairs/" + name + ".bmp");
    }

    std::map<std::string, POINT> Entries()
    {
        std::map<std::string, POINT> entries;
        const std::string list = sandbox_.UserDataDir() + "\\entries.txt";
        if (!WaitUntil([&] { return !harness::ReadTextFile(list).empty(); })) return entries;
        Keep(harness::CaptureWindow(toolbox_), "toolbox");
        std::istringstream in(harness::ReadTextFile(list));
        std::string name;
        POINT p {};
        while (in >> name >> p.x >> p.y) {
            ClientToScreen(toolbox_, &p);
            entries[name] = p;
        }
        return entries;
    }

    void Place(const std::map<std::string, POINT>& entries, const std::string& name, POINT at)
    {
        SetForegroundWindow(window_);
        planner::ClickAt(entries.at(name));
        planner::PointTo(at.x - 20, at.y - 20);
        planner::PointTo(at.x, at.y);
        planner::ClickAt(at);
        harness::PostKey(drawing_, VK_ESCAPE);
        Sleep(300);
        planner::PointTo(area_.right - 5, area_.bottom - 5);
    }

    // The drawing's areas of the colour right of the toolbox, once there are that many (or the
    // time is up), in screen coordinates; the picture is kept under the name.
    std::vector<RECT> AreasWhen(unsigned colour, size_t count, const std::string& keep)
    {
        const int hidden = int(area_.left - ScreenRect(drawing_).left);
        harness::Capture c = harness::CaptureWhen(
            drawing_, [&](const harness::Capture& p) { return Areas(p, colour, hidden).size() == count; }, 10000);
        Keep(c, keep);
        std::vector<RECT> found;
        for (const RECT& r : Areas(c, colour, hidden)) found.push_back(planner::ToScreen(drawing_, r));
        return found;
    }

    ::testing::AssertionResult SaveAs(const std::string& path)
    {
        SetForegroundWindow(window_);
        planner::Keys({VK_CONTROL, 'S'});
        HWND save = harness::WaitForDialogWithButton(process_, "&Save", 15000);
        if (!save) return ::testing::AssertionFailure() << "no save dialog";
        std::vector<HWND> fields = harness::Descendants(save, "Edit");
        if (fields.empty()) return ::testing::AssertionFailure() << "no name field";
        SendMessageA(fields.front(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        if (!harness::ClickDialogButton(save, "&Save")) return ::testing::AssertionFailure() << "no Save button";
        if (!WaitUntil([&] { return fs::exists(path) && fs::file_size(path) > 0; }))
            return ::testing::AssertionFailure() << path << " not written";
        return ::testing::AssertionSuccess();
    }

    std::vector<Obj> CloseAndReport()
    {
        PostMessageA(window_, WM_CLOSE, 0, 0);
        if (HWND question = harness::WaitForDialogWithButton(process_, "Don't save", 10000))
            harness::ClickDialogButton(question, "Don't save");
        EXPECT_EQ(harness::WaitForExit(process_, 30000), 0u);
        return ReadReport(sandbox_.UserDataDir() + "\\std-objects.txt");
    }

    harness::Sandbox sandbox_;
    harness::Process process_;
    HWND window_ = nullptr, toolbox_ = nullptr, drawing_ = nullptr;
    RECT area_ {};
};

// The flight's and landing's plan colour: the beech of their wooden steps.
constexpr unsigned kBeech = 0xE2A370;

TEST_F(StairsE2E, FlightLandingFlightAndBanisterPlacedByMouse)
{
    ASSERT_TRUE(Start({"report", "entries", "stairs"}));
    std::map<std::string, POINT> entries = Entries();
    for (const char* name : {"NewStairs", "Landing", "Banister", "Ramp"})
        ASSERT_EQ(entries.count(name), 1u) << "the page does not offer " << name;
    auto at = [this](int x, int y) { return POINT {area_.left + x, area_.top + y}; };

    Place(entries, "NewStairs", at(200, 440));
    std::vector<RECT> beech = AreasWhen(kBeech, 1, "flight");
    ASSERT_EQ(beech.size(), 1u) << "the flight was not placed";
    const RECT flight = beech[0];
    // 2 m along the flight, its up edge at the top.
    const double perMetre = double(flight.bottom - flight.top) / 2.0;
    ASSERT_GT(perMetre, 10);
    auto metres = [perMetre](double m) { return LONG(std::lround(m * perMetre)); };
    const LONG middle = (flight.left + flight.right) / 2;

    // The landing dropped over the flight's top joins it there, one flight's rise up.
    Place(entries, "Landing", POINT {middle, flight.top - metres(0.6)});
    beech = AreasWhen(kBeech, 1, "landing");
    ASSERT_EQ(beech.size(), 1u);
    const RECT both = beech[0];
    EXPECT_LT(both.top, flight.top - metres(1.0)) << "the landing did not join the flight's top";

    // A banister dropped beside the flight's right side takes its length.
    Place(entries, "Banister", POINT {flight.right + metres(0.1), (flight.top + flight.bottom) / 2});
    // A second flight on from the landing's far edge, its foot on the landing: dropped as the
    // first was, its top-left corner the same way from the pointer, a little short of the edge.
    const POINT grab {at(200, 440).x - flight.left, at(200, 440).y - flight.top};
    Place(entries, "NewStairs",
          POINT {middle - metres(0.6) + grab.x, both.top - metres(2.0) + grab.y - metres(0.2)});
    ASSERT_EQ(AreasWhen(kBeech, 1, "second-flight").size(), 1u) << "the second flight stands apart";
    // A ramp apart, taken back with one Ctrl+Z.
    Place(entries, "Ramp", at(450, 200));
    Keep(harness::CaptureWindow(drawing_), "group");
    SetForegroundWindow(window_);
    planner::Keys({VK_CONTROL, 'Z'});
    Sleep(500);
    Keep(harness::CaptureWindow(drawing_), "ramp-undone");

    const std::string drawing = sandbox_.Dir() + "\\stairs.zr";
    ASSERT_TRUE(SaveAs(drawing));
    std::vector<Obj> before = CloseAndReport();
    auto check = [](const std::vector<Obj>& objs, const char* when) {
        std::vector<Obj> flights = OfClass(objs, "NewStairs");
        std::vector<Obj> landings = OfClass(objs, "Landing");
        std::vector<Obj> banisters = OfClass(objs, "Banister");
        ASSERT_EQ(flights.size(), 2u) << when;
        ASSERT_EQ(landings.size(), 1u) << when;
        ASSERT_EQ(banisters.size(), 1u) << when;
        EXPECT_EQ(OfClass(objs, "Ramp").size(), 0u) << when << ": Ctrl+Z left the ramp";
        std::sort(flights.begin(), flights.end(), [](const Obj& a, const Obj& b) { return a.z > b.z; });
        // The first flight on the floor; the landing at its top, 2.7 - 0.18 up; the second
        // flight's foot on the landing.
        EXPECT_NEAR(flights[0].z, 0, 1e-9) << when;
        EXPECT_NEAR(landings[0].z, -2.52, 1e-9) << when;
        EXPECT_NEAR(flights[1].z, -2.52, 1e-9) << when;
        EXPECT_NEAR(banisters[0].depth, 2.0, 1e-9) << when;
        EXPECT_NEAR(banisters[0].height, 2.7, 1e-9) << when;
        EXPECT_NEAR(banisters[0].z, 0, 1e-9) << when;
    };
    check(before, "before the save");

    ASSERT_TRUE(Start({"report", drawing}));
    EXPECT_EQ(AreasWhen(kBeech, 1, "reopened").size(), 1u);
    std::vector<Obj> after = CloseAndReport();
    check(after, "after the reopen");
    const std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

}  // namespace
