// Stairs in the planner probe (the real program with the tests' package, whose page offers the
// stairs family when started with "stairs"), placed with the mouse: a flight, a landing
// dropped at its top takes the level the flight asks for, a second flight goes on from the
// landing, a banister dropped on the flight's side takes its length, a ramp stands apart; one
// Ctrl+Z takes the last drop back; the drawing saved and opened again holds the same. What the
// drawing holds is read from the probe's report; pictures are kept under artifacts/stairs.
// The dialogs opened by a double click or a context menu: the new-stairs dialog raises a flight
// and its group follows (a ramp joined at the landing stays), the landing dialog refuses an
// unreadable elevation and raises the group again, the banister dialog turns its banister to
// steel, Ctrl+Z takes each back; the straight
// stairs' dialog refuses a length that is no length and writes a width; the winding stairs'
// dialog keeps Apply greyed until a change, refuses a radius that is no length and writes a
// height. In German, a landing dropped on a flight made wider in its dialog widens to it, and the
// material list saved as text lists every kind once, priced from the calculation sheet.
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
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
        if (fields >> o.className >> o.x >> o.y >> o.width >> o.depth >> o.height >> o.z)
            objects.push_back(o);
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
                for (POINT d :
                     {POINT {1, 0}, POINT {-1, 0}, POINT {0, 1}, POINT {0, -1}, POINT {0, 2},
                      POINT {0, -2}, POINT {2, 0}, POINT {-2, 0}, POINT {3, 0}, POINT {-3, 0}}) {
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

// The flight's and landing's plan colour: the beech of their wooden steps.
constexpr unsigned kBeech = 0xE2A370;

class StairsE2E : public ::testing::Test {
protected:
    StairsE2E() : sandbox_(PlannerPath()) { }
    void TearDown() override { harness::Kill(process_); }

    // Started with the arguments and, when given, the user's preferences (pref.dat records).
    bool Start(std::vector<std::string> args, const std::string& prefs = "")
    {
        if (!sandbox_.Ok()) return false;
        if (!prefs.empty()) {
            fs::create_directories(sandbox_.UserDataDir());
            FILE* file = std::fopen((sandbox_.UserDataDir() + "\\pref.dat").c_str(), "wb");
            if (!file) return false;
            std::fwrite(prefs.data(), 1, prefs.size(), file);
            std::fclose(file);
        }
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
        harness::SaveShot(c, "artifacts/stairs/" + name + ".bmp");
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
        // Taken once the program has answered twice: a sent message comes before those posted.
        planner::Answers(window_);
        planner::Answers(window_);
        planner::PointTo(area_.right - 5, area_.bottom - 5);
    }

    // The drawing's areas of the colour right of the toolbox, once there are that many (or the
    // time is up), in screen coordinates; the picture is kept under the name.
    std::vector<RECT> AreasWhen(unsigned colour, size_t count, const std::string& keep)
    {
        const int hidden = int(area_.left - ScreenRect(drawing_).left);
        harness::Capture c = harness::CaptureWhen(
            drawing_,
            [&](const harness::Capture& p) { return Areas(p, colour, hidden).size() == count; },
            10000);
        Keep(c, keep);
        std::vector<RECT> found;
        for (const RECT& r : Areas(c, colour, hidden))
            found.push_back(planner::ToScreen(drawing_, r));
        return found;
    }

    ::testing::AssertionResult SaveAs(const std::string& path)
    {
        // Ctrl+S is pressed again when the main window did not have the keys yet.
        HWND save = nullptr;
        for (int attempt = 0; attempt < 3 && !save; attempt++) {
            SetForegroundWindow(window_);
            WaitUntil([&] { return GetForegroundWindow() == window_; }, 3000);
            planner::Keys({VK_CONTROL, 'S'});
            save = harness::WaitForDialogWithButton(process_, "&Save", 10000);
        }
        if (!save) return ::testing::AssertionFailure() << "no save dialog\n" << Log();
        std::vector<HWND> fields = harness::Descendants(save, "Edit");
        if (fields.empty()) return ::testing::AssertionFailure() << "no name field";
        SendMessageA(fields.front(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        if (!harness::ClickDialogButton(save, "&Save"))
            return ::testing::AssertionFailure() << "no Save button";
        if (!WaitUntil([&] { return fs::exists(path) && fs::file_size(path) > 0; }))
            return ::testing::AssertionFailure() << path << " not written";
        return ::testing::AssertionSuccess();
    }

    std::vector<Obj> CloseAndReport()
    {
        PostMessageA(window_, WM_CLOSE, 0, 0);
        if (HWND question = harness::WaitForDialogWithButton(process_, dontSave_, 10000))
            harness::ClickDialogButton(question, dontSave_);
        EXPECT_EQ(harness::WaitForExit(process_, 30000), 0u);
        return ReadReport(sandbox_.UserDataDir() + "\\std-objects.txt");
    }

    // A double click of the real mouse at a screen point.
    void DoubleClick(POINT p)
    {
        SetForegroundWindow(window_);
        // Nothing selected first, as after a click beside the drawing's objects.
        planner::ClickAt(POINT {area_.right - 10, area_.bottom - 10});
        planner::PointTo(p.x, p.y);
        harness::MouseClickAt(p.x, p.y);
        harness::MouseClickAt(p.x, p.y);
    }

    // The program's visible popup of that title, or null after 10 s.
    HWND WaitForPopup(const std::string& title)
    {
        HWND found = nullptr;
        WaitUntil([&] {
            for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
                 w = FindWindowExA(nullptr, w, "zr-popup", nullptr))
                if (IsWindowVisible(w) && harness::WindowText(w) == title) found = w;
            return found != nullptr;
        });
        if (found)
            WaitUntil([&] {
                return harness::VisibleDescendants(found, "Edit").size() > 0 ||
                       harness::VisibleWithText(found, "Button", "Steel") != nullptr;
            });
        return found;
    }

    // The banister along the flight's right side, from the last entry of its context menu.
    HWND OpenBanisterDialog()
    {
        const POINT banister {flight_.right + std::max<LONG>(2, Px(0.05)),
                              (flight_.top + flight_.bottom) / 2};
        SetForegroundWindow(window_);
        planner::ClickAt(banister, true);
        if (!WaitForPopupMenu(process_.pid, 3000)) return nullptr;
        planner::Keys({VK_UP});  // from the top to the last entry
        planner::Keys({VK_RETURN});
        return WaitForPopup("Banister");
    }

    // The popup's fields from the top down.
    static std::vector<HWND> Fields(HWND popup)
    {
        std::vector<HWND> fields = harness::VisibleDescendants(popup, "Edit");
        std::sort(fields.begin(), fields.end(),
                  [](HWND a, HWND b) { return ScreenRect(a).top < ScreenRect(b).top; });
        return fields;
    }

    static bool Press(HWND popup, const std::string& label)
    {
        HWND button = harness::VisibleWithText(popup, "Button", label);
        return button && PostMessageA(button, BM_CLICK, 0, 0) != 0;
    }

    // The program's log and the titles of its visible popups, to tell why a dialog did not come.
    std::string Log()
    {
        std::string popups;
        for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
             w = FindWindowExA(nullptr, w, "zr-popup", nullptr))
            if (IsWindowVisible(w)) popups += "popup \"" + harness::WindowText(w) + "\"\n";
        return popups + harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    }

    // A text that is no length, set without typing. Typed, it reaches the field, but a distance
    // field turns an unreadable text into its maximum as soon as it loses the focus (as it does
    // to a button's click), so only a text set this way reaches the dialog unread.
    static void SetText(HWND field, const std::string& text)
    {
        SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    // Typed over the field's whole text, as a user does (a field hears of its changes by keys).
    static void Type(HWND field, const std::string& text)
    {
        SendMessageA(field, EM_SETSEL, 0, -1);
        harness::PostText(field, text);
        WaitUntil([&] { return harness::FieldText(field) == text; });
    }

    // Flight, landing at its top, banister at its right side and a second flight on from the
    // landing, placed with the mouse; the flight's and landing's places are kept.
    void PlaceGroup(const std::map<std::string, POINT>& entries)
    {
        auto at = [this](int x, int y) { return POINT {area_.left + x, area_.top + y}; };
        Place(entries, "NewStairs", at(200, 440));
        std::vector<RECT> beech = AreasWhen(kBeech, 1, "flight");
        ASSERT_EQ(beech.size(), 1u) << "the flight was not placed";
        const RECT flight = flight_ = beech[0];
        // 2 m along the flight, its up edge at the top.
        perMetre_ = double(flight.bottom - flight.top) / 2.0;
        ASSERT_GT(perMetre_, 10);
        const LONG middle = (flight.left + flight.right) / 2;

        // The landing dropped over the flight's top joins it there, one flight's rise up.
        Place(entries, "Landing", POINT {middle, flight.top - Px(0.6)});
        beech = AreasWhen(kBeech, 1, "landing");
        ASSERT_EQ(beech.size(), 1u);
        const RECT both = both_ = beech[0];
        EXPECT_LT(both.top, flight.top - Px(1.0)) << "the landing did not join the flight's top";

        // A banister dropped beside the flight's right side takes its length.
        Place(entries, "Banister",
              POINT {flight.right + Px(0.1), (flight.top + flight.bottom) / 2});
        // A second flight on from the landing's far edge, its foot on the landing: dropped as the
        // first was, its top-left corner the same way from the pointer, a little short of the edge.
        const POINT grab {at(200, 440).x - flight.left, at(200, 440).y - flight.top};
        Place(entries, "NewStairs",
              POINT {middle - Px(0.6) + grab.x, both.top - Px(2.0) + grab.y - Px(0.2)});
        ASSERT_EQ(AreasWhen(kBeech, 1, "second-flight").size(), 1u)
            << "the second flight stands apart";
    }
    LONG Px(double m) const { return LONG(std::lround(m * perMetre_)); }

    // File > Print in German with the material list on: the printout dialog once it offers to
    // save the list as text, or null.
    HWND OpenGermanPrintout()
    {
        SetForegroundWindow(window_);
        mainwin::AltLetter('D');
        if (!WaitForPopupMenu(process_.pid, 5000)) {
            ADD_FAILURE() << "no File menu";
            return nullptr;
        }
        if (!harness::HighlightMenuEntry(window_, "&Drucken...")) {
            ADD_FAILURE() << "no Print entry";
            return nullptr;
        }
        mainwin::Press(VK_RETURN);
        HWND dialog = nullptr, list = nullptr;
        WaitUntil([&] {
            for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w && !list;
                 w = FindWindowExA(nullptr, w, "zr-popup", nullptr))
                if (IsWindowVisible(w) &&
                    (list = harness::VisibleWithText(w, "Button", "Materialliste")))
                    dialog = w;
            return list != nullptr;
        });
        if (!list) {
            ADD_FAILURE() << "the printout dialog did not open\n" << Log();
            return nullptr;
        }
        if (SendMessageA(list, BM_GETCHECK, 0, 0) != BST_CHECKED) harness::MouseClickCentre(list);
        HWND save = harness::VisibleWithText(dialog, "Button", "Als Text speichern...");
        if (!save || !WaitUntil([&] { return IsWindowEnabled(save) != FALSE; }, 3000)) {
            ADD_FAILURE() << "no Save as text";
            return nullptr;
        }
        return dialog;
    }

    // The material list saved as text from the printout dialog: its lines, or none.
    std::vector<std::string> SaveGermanList(HWND dialog, const std::string& path)
    {
        std::vector<std::string> lines;
        harness::MouseClickCentre(
            harness::VisibleWithText(dialog, "Button", "Als Text speichern..."));
        HWND chooser = harness::WaitForDialog(process_);
        HWND edit = chooser ? harness::FindChild(chooser, "Edit") : nullptr;
        if (!edit) {
            ADD_FAILURE() << "no file dialog";
            return lines;
        }
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        harness::ClickButton(chooser, "&Save");
        if (!WaitUntil([&] { return !harness::ReadTextFile(path).empty(); })) {
            ADD_FAILURE() << path << " not written";
            return lines;
        }
        WaitUntil([&] { return !IsWindow(chooser) || !IsWindowVisible(chooser); }, 5000);
        std::istringstream in(harness::ReadTextFile(path));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    void CloseGermanPrintout(HWND dialog)
    {
        if (HWND cancel = harness::VisibleWithText(dialog, "Button", "Abbrechen"))
            harness::MouseClickCentre(cancel);
        WaitUntil([&] { return !IsWindowVisible(dialog); }, 5000);
    }

    // The drawing's material list as the printout dialog saves it as text, in German: File,
    // Print, the material list on, Save as text. Its lines, or none.
    std::vector<std::string> GermanMaterialList(const std::string& path)
    {
        HWND dialog = OpenGermanPrintout();
        if (!dialog) return {};
        Keep(harness::CaptureWindow(dialog), "printout-german");
        std::vector<std::string> lines = SaveGermanList(dialog, path);
        CloseGermanPrintout(dialog);
        return lines;
    }

    harness::Sandbox sandbox_;
    harness::Process process_;
    HWND window_ = nullptr, toolbox_ = nullptr, drawing_ = nullptr;
    RECT area_ {};
    RECT flight_ {}, both_ {};
    double perMetre_ = 0;
    // The close question's answer in the language the program runs in.
    std::string dontSave_ = "Don't save";
};

TEST_F(StairsE2E, FlightLandingFlightAndBanisterPlacedByMouse)
{
    ASSERT_TRUE(Start({"report", "entries", "stairs"}));
    std::map<std::string, POINT> entries = Entries();
    for (const char* name : {"NewStairs", "Landing", "Banister", "Ramp"})
        ASSERT_EQ(entries.count(name), 1u) << "the page does not offer " << name;
    auto at = [this](int x, int y) { return POINT {area_.left + x, area_.top + y}; };

    PlaceGroup(entries);
    ASSERT_FALSE(HasFatalFailure());

    // A ramp apart, taken back with one Ctrl+Z.
    Place(entries, "Ramp", at(450, 200));
    Keep(harness::CaptureWindow(drawing_), "group");
    SetForegroundWindow(window_);
    planner::Keys({VK_CONTROL, 'Z'});
    planner::Answers(window_);
    Keep(planner::Still(drawing_), "ramp-undone");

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
        std::sort(flights.begin(), flights.end(),
                  [](const Obj& a, const Obj& b) { return a.z > b.z; });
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
    // A flight snapped to a landing while no object is selected leaves no end of it chosen.
    EXPECT_EQ(log.find("Obj not alive"), std::string::npos) << log;
}

// Double clicks open the dialogs. The new-stairs dialog raises the first flight by 0.5 m and
// the landing, the second flight and the banister follow; the landing dialog refuses a height
// that is no length, then raises the group by another 0.5 m; the banister dialog turns the
// banister to steel. Three Ctrl+Z put every level back; the saved drawing keeps the raised ones.
TEST_F(StairsE2E, DialogsRaiseTheGroupAndUndoPutsItBack)
{
    ASSERT_TRUE(Start({"report", "entries", "stairs"}));
    std::map<std::string, POINT> entries = Entries();
    ASSERT_EQ(entries.count("NewStairs"), 1u);
    PlaceGroup(entries);
    ASSERT_FALSE(HasFatalFailure());
    // A ramp joined at the landing's left edge, 1 m left of it: the dialogs raise the group, and
    // a ramp is not carried.
    Place(entries, "Ramp", POINT {both_.left - Px(1.0), (both_.top + flight_.top) / 2});
    const LONG middle = (flight_.left + flight_.right) / 2;
    const POINT firstFlight {middle, (flight_.top + flight_.bottom) / 2};
    // Clear of the flights' ends, whose handles lie on the landing's edges.
    const POINT landing {middle + Px(0.8), flight_.top - Px(0.6)};

    DoubleClick(firstFlight);
    HWND stairs = WaitForPopup("Flight of stairs");
    ASSERT_NE(stairs, nullptr) << "the new-stairs dialog did not open";
    planner::Answers(stairs);
    Keep(planner::Still(stairs), "new-stairs-dialog");
    std::vector<HWND> fields = Fields(stairs);
    // Height, length, step height, width and elevation, in millimetres.
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_NE(harness::FieldText(fields[0]).find("2700"), std::string::npos)
        << harness::FieldText(fields[0]);
    EXPECT_NE(harness::FieldText(fields[2]).find("180"), std::string::npos)
        << harness::FieldText(fields[2]);
    Type(fields[4], "500");
    ASSERT_TRUE(Press(stairs, "OK"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(stairs); }));

    // The landing follows: 2.52 + 0.5 up; its sizes are held by the flights.
    DoubleClick(landing);
    HWND landingDialog = WaitForPopup("Landing");
    ASSERT_NE(landingDialog, nullptr) << "the landing dialog did not open";
    fields = Fields(landingDialog);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_TRUE(WaitUntil([&] {
        return harness::FieldText(fields[2]).find("3020") != std::string::npos;
    })) << harness::FieldText(fields[2]);
    EXPECT_FALSE(IsWindowEnabled(fields[0]));
    EXPECT_FALSE(IsWindowEnabled(fields[1]));
    planner::Answers(landingDialog);
    Keep(planner::Still(landingDialog), "landing-dialog");
    // Letters typed key by key reach the field and leave the landing selected; Tab turns them
    // into the field's maximum, 1000 m.
    Type(fields[2], "high");
    EXPECT_EQ(harness::FieldText(fields[2]), "high");
    PostMessageA(fields[2], WM_CHAR, 9, 1);
    EXPECT_TRUE(WaitUntil([&] {
        return harness::FieldText(fields[2]).find("1000000") != std::string::npos;
    })) << harness::FieldText(fields[2]);
    SetText(fields[2], "high");
    ASSERT_TRUE(Press(landingDialog, "OK"));
    HWND notice = harness::WaitForDialogWithButton(process_, "Ok", 10000);
    ASSERT_NE(notice, nullptr) << "no notice for a height that is no length\n" << Log();
    EXPECT_NE(harness::DialogStaticText(notice).find("height"), std::string::npos)
        << harness::DialogStaticText(notice);
    harness::ClickDialogButton(notice, "Ok");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(landingDialog); }));

    DoubleClick(landing);
    landingDialog = WaitForPopup("Landing");
    ASSERT_NE(landingDialog, nullptr);
    fields = Fields(landingDialog);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_NE(harness::FieldText(fields[2]).find("3020"), std::string::npos)
        << "the refused text changed the landing";
    Type(fields[2], "3520");
    ASSERT_TRUE(Press(landingDialog, "Apply"));
    planner::Answers(landingDialog);
    ASSERT_TRUE(Press(landingDialog, "Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(landingDialog); }));

    HWND banisterDialog = OpenBanisterDialog();
    ASSERT_NE(banisterDialog, nullptr) << "the banister dialog did not open";
    HWND steel = harness::VisibleWithText(banisterDialog, "Button", "Steel");
    HWND wood = harness::VisibleWithText(banisterDialog, "Button", "Wood");
    ASSERT_TRUE(steel && wood);
    EXPECT_EQ(SendMessageA(wood, BM_GETCHECK, 0, 0), BST_CHECKED)
        << "a banister on stairs is wooden";
    PostMessageA(steel, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(steel, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    ASSERT_TRUE(Press(banisterDialog, "OK"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(banisterDialog); }));
    Keep(harness::CaptureWindow(drawing_), "dialogs-applied");

    const std::string drawing = sandbox_.Dir() + "\\raised.zr";
    ASSERT_TRUE(SaveAs(drawing));
    for (int i = 0; i < 3; i++) {
        SetForegroundWindow(window_);
        planner::Keys({VK_CONTROL, 'Z'});
        Sleep(500);
    }
    // The ramp's level as it joined the landing, the same before and after every raise.
    double rampZ = 0;
    auto levels = [&rampZ](const std::vector<Obj>& objs, double raise, const char* when) {
        std::vector<Obj> flights = OfClass(objs, "NewStairs");
        std::vector<Obj> landings = OfClass(objs, "Landing");
        std::vector<Obj> banisters = OfClass(objs, "Banister");
        std::vector<Obj> ramps = OfClass(objs, "Ramp");
        ASSERT_EQ(flights.size(), 2u) << when;
        ASSERT_EQ(landings.size(), 1u) << when;
        ASSERT_EQ(banisters.size(), 1u) << when;
        ASSERT_EQ(ramps.size(), 1u) << when;
        std::sort(flights.begin(), flights.end(),
                  [](const Obj& a, const Obj& b) { return a.z > b.z; });
        EXPECT_NEAR(flights[0].z, -raise, 1e-9) << when;
        EXPECT_NEAR(landings[0].z, -2.52 - raise, 1e-9) << when;
        EXPECT_NEAR(flights[1].z, -2.52 - raise, 1e-9) << when;
        EXPECT_NEAR(banisters[0].z, -raise, 1e-9) << when;
        EXPECT_NEAR(ramps[0].z, rampZ, 1e-9) << when << ": the ramp was carried";
    };
    const std::vector<Obj> undone = CloseAndReport();
    ASSERT_EQ(OfClass(undone, "Ramp").size(), 1u);
    rampZ = OfClass(undone, "Ramp")[0].z;
    // Joined at the landing: its top at the landing's (half a metre above its foot), or its foot
    // on it.
    EXPECT_TRUE(std::fabs(rampZ - (-2.52 + 0.5 - 0.18)) < 1e-9 ||
                std::fabs(rampZ - (-2.52 - 0.18)) < 1e-9)
        << rampZ << ": the ramp did not join the landing";
    levels(undone, 0, "after three Ctrl+Z");

    ASSERT_TRUE(Start({"report", drawing}));
    EXPECT_EQ(AreasWhen(kBeech, 1, "raised-reopened").size(), 1u);
    // The banister is steel now.
    banisterDialog = OpenBanisterDialog();
    ASSERT_NE(banisterDialog, nullptr);
    steel = harness::VisibleWithText(banisterDialog, "Button", "Steel");
    ASSERT_NE(steel, nullptr);
    EXPECT_EQ(SendMessageA(steel, BM_GETCHECK, 0, 0), BST_CHECKED);
    ASSERT_TRUE(Press(banisterDialog, "Cancel"));
    levels(CloseAndReport(), 1.0, "saved after the dialogs");
}

// Straight stairs placed apart: a length that is no length is refused with its notice and
// changes nothing; a width of 1.5 m is written.
TEST_F(StairsE2E, StairsDialogRefusesAndWrites)
{
    ASSERT_TRUE(Start({"report", "entries", "stairs"}));
    std::map<std::string, POINT> entries = Entries();
    ASSERT_EQ(entries.count("Stairs"), 1u) << "the page does not offer straight stairs";
    Place(entries, "Stairs", POINT {area_.left + 300, area_.top + 300});
    std::vector<RECT> beech = AreasWhen(kBeech, 1, "straight-stairs");
    ASSERT_EQ(beech.size(), 1u) << "the stairs were not placed";
    const POINT centre {(beech[0].left + beech[0].right) / 2, (beech[0].top + beech[0].bottom) / 2};

    DoubleClick(centre);
    HWND dialog = WaitForPopup("Stairs");
    ASSERT_NE(dialog, nullptr) << "the stairs dialog did not open";
    planner::Answers(dialog);
    Keep(planner::Still(dialog), "stairs-dialog");
    std::vector<HWND> fields = Fields(dialog);
    // Height, step height, length and width.
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_NE(harness::FieldText(fields[0]).find("2700"), std::string::npos)
        << harness::FieldText(fields[0]);
    Type(fields[2], "long");
    ASSERT_TRUE(Press(dialog, "OK"));
    HWND notice = harness::WaitForDialogWithButton(process_, "Ok", 10000);
    ASSERT_NE(notice, nullptr) << "no notice for a length that is no length";
    EXPECT_NE(harness::DialogStaticText(notice).find("length"), std::string::npos)
        << harness::DialogStaticText(notice);
    harness::ClickDialogButton(notice, "Ok");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));

    DoubleClick(centre);
    dialog = WaitForPopup("Stairs");
    ASSERT_NE(dialog, nullptr);
    fields = Fields(dialog);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_NE(harness::FieldText(fields[2]).find("2000"), std::string::npos)
        << "the refused length reached the stairs";
    Type(fields[3], "1500");
    ASSERT_TRUE(Press(dialog, "OK"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
    std::vector<Obj> stairs = OfClass(CloseAndReport(), "Stairs");
    ASSERT_EQ(stairs.size(), 1u);
    EXPECT_NEAR(stairs[0].width, 1.5, 1e-9);
    EXPECT_NEAR(stairs[0].depth, 2.0, 1e-9);
    EXPECT_NEAR(stairs[0].height, 2.7, 1e-9);
}

// A winding stair placed apart: Apply waits for a change; a radius that is no length is refused
// with its notice; a height of 3.5 m is written.
TEST_F(StairsE2E, RoundStairDialogWaitsForAChangeAndRefuses)
{
    ASSERT_TRUE(Start({"report", "entries", "stairs"}));
    std::map<std::string, POINT> entries = Entries();
    ASSERT_EQ(entries.count("RoundStair"), 1u) << "the page does not offer winding stairs";
    const POINT at {area_.left + 350, area_.top + 300};
    Place(entries, "RoundStair", at);
    Keep(harness::CaptureWindow(drawing_), "round-stair");

    DoubleClick(at);
    HWND dialog = WaitForPopup("Winding stairs");
    Keep(harness::CaptureWindow(drawing_), "round-stair-clicked");
    ASSERT_NE(dialog, nullptr) << "the winding stairs dialog did not open\n" << Log();
    planner::Answers(dialog);
    Keep(planner::Still(dialog), "round-stair-dialog");
    std::vector<HWND> fields = Fields(dialog);
    // Height, turns, step height and radius.
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_NE(harness::FieldText(fields[0]).find("3000"), std::string::npos)
        << harness::FieldText(fields[0]);
    HWND apply = harness::VisibleWithText(dialog, "Button", "Apply");
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(IsWindowEnabled(apply)) << "Apply before any change";
    Type(fields[0], "3500");
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(apply) != 0; }))
        << "a change leaves Apply greyed";
    Type(fields[3], "wide");
    ASSERT_TRUE(Press(dialog, "OK"));
    HWND notice = harness::WaitForDialogWithButton(process_, "Ok", 10000);
    ASSERT_NE(notice, nullptr) << "no notice for a radius that is no length";
    EXPECT_NE(harness::DialogStaticText(notice).find("radius"), std::string::npos)
        << harness::DialogStaticText(notice);
    harness::ClickDialogButton(notice, "Ok");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));

    DoubleClick(at);
    dialog = WaitForPopup("Winding stairs");
    ASSERT_NE(dialog, nullptr);
    fields = Fields(dialog);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_NE(harness::FieldText(fields[0]).find("3000"), std::string::npos)
        << "the refused dialog changed the stair";
    Type(fields[0], "3500");
    ASSERT_TRUE(Press(dialog, "OK"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
    std::vector<Obj> stairs = OfClass(CloseAndReport(), "RoundStair");
    ASSERT_EQ(stairs.size(), 1u);
    EXPECT_NEAR(stairs[0].height, 3.5, 1e-9);
}

// In German: a flight made 2.6 m wide in its dialog ("Treppenlauf"), and a landing (2.45 m) dropped
// over its top joins it and widens to it; with a banister at its side and a ramp, straight and
// winding stairs apart (two ramps of one size), the printout's material list saved as text holds
// one line for each kind with its size, in German; unit prices typed into the calculation sheet
// (opened from the printout dialog) come into the list with each line's price, and the drawing
// saved and opened again lists them the same.
TEST_F(StairsE2E, InGermanALandingWidensToItsFlightAndEveryKindListsOneLine)
{
    // In German, the material list with its unit prices and prices.
    const std::string prefs = mainwin::Record("ZR", "Language", "german") + "\r\n" +
                              mainwin::Record("StdCommon", "MtrListAtPrice", "1") + "\r\n" +
                              mainwin::Record("StdCommon", "MtrListPrice", "1") + "\r\n";
    // The standard planner: the material list and the calculation sheet are the standard
    // printout dialog's, which the product's File > Print does not open.
    {
        std::ofstream config(sandbox_.Dir() + "\\zrdat\\config.dat", std::ios::binary);
        config << kStandardPlannerConfig;
    }
    ASSERT_TRUE(Start({"report", "entries", "stairs", "stdmain"}, prefs));
    dontSave_ = "Nicht speichern";
    std::map<std::string, POINT> entries = Entries();
    for (const char* name : {"NewStairs", "Landing", "Banister", "Ramp", "Stairs", "RoundStair"})
        ASSERT_EQ(entries.count(name), 1u) << "the page does not offer " << name;
    auto at = [this](int x, int y) { return POINT {area_.left + x, area_.top + y}; };
    Place(entries, "NewStairs", at(200, 440));
    std::vector<RECT> beech = AreasWhen(kBeech, 1, "german-flight");
    ASSERT_EQ(beech.size(), 1u) << "the flight was not placed";
    flight_ = beech[0];
    perMetre_ = double(flight_.bottom - flight_.top) / 2.0;
    ASSERT_GT(perMetre_, 10);

    DoubleClick(POINT {(flight_.left + flight_.right) / 2, (flight_.top + flight_.bottom) / 2});
    HWND dialog = WaitForPopup("Treppenlauf");
    ASSERT_NE(dialog, nullptr) << "the new-stairs dialog did not open in German\n" << Log();
    planner::Answers(dialog);
    Keep(planner::Still(dialog), "new-stairs-dialog-german");
    EXPECT_NE(harness::VisibleWithText(dialog, "Button", "Abbrechen"), nullptr);
    std::vector<HWND> fields = Fields(dialog);
    ASSERT_EQ(fields.size(), 5u);
    Type(fields[3], "2600");
    ASSERT_TRUE(Press(dialog, "OK"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
    const LONG narrow = flight_.right - flight_.left;
    const int hidden = int(area_.left - ScreenRect(drawing_).left);
    harness::CaptureWhen(drawing_, [&](const harness::Capture& c) {
        const std::vector<RECT> a = Areas(c, kBeech, hidden);
        return a.size() == 1 && a[0].right - a[0].left > narrow + Px(1.0);
    });
    beech = AreasWhen(kBeech, 1, "german-wide-flight");
    ASSERT_EQ(beech.size(), 1u);
    flight_ = beech[0];
    EXPECT_NEAR(double(flight_.right - flight_.left), 2.6 * perMetre_, 4)
        << "the flight is not 2.6 m wide";

    // The landing over the flight's top joins it as wide as it is.
    Place(entries, "Landing", POINT {(flight_.left + flight_.right) / 2, flight_.top - Px(0.6)});
    beech = AreasWhen(kBeech, 1, "german-landing");
    ASSERT_EQ(beech.size(), 1u);
    EXPECT_LT(beech[0].top, flight_.top - Px(1.0)) << "the landing did not join the flight's top";
    EXPECT_NEAR(double(beech[0].right - beech[0].left), 2.6 * perMetre_, 4)
        << "the landing did not widen";
    Place(entries, "Banister", POINT {flight_.right + Px(0.1), (flight_.top + flight_.bottom) / 2});
    const LONG width = area_.right - area_.left, height = area_.bottom - area_.top;
    Place(entries, "Ramp", at(width * 55 / 100, 150));
    // A second ramp of the same size apart: the two add up to one line of two.
    Place(entries, "Ramp", at(width * 35 / 100, 150));
    Place(entries, "Stairs", at(width * 78 / 100, 150));
    Place(entries, "RoundStair", at(width * 70 / 100, height * 72 / 100));
    Keep(harness::CaptureWindow(drawing_), "german-every-kind");

    // One line for each kind, with its description from the package's components, its size
    // and its pieces, in German numbers; the unit price typed for it in the calculation sheet,
    // and its price, unit price times pieces.
    struct Kind {
        const char* line;
        const char* typed;
        const char* unitPrice;
        const char* price;
    };
    const Kind kinds[] = {
        {"Treppenlauf 2.600x2.000 mm\t1,0", "1890", "1.890,00", "1.890,00"},
        {"Treppenpodest 2.600x1.200 mm\t1,0", "640", "640,00", "640,00"},
        {"Treppengel\xe4nder ", "385", "385,00", "385,00"},
        {"Rampe 1.200x2.000 mm\t2,0", "1150", "1.150,00", "2.300,00"},
        {"Gerade Treppe, Holz 1.200x2.000 mm\t1,0", "2790", "2.790,00", "2.790,00"},
        {"Wendeltreppe, Stahl H\xf6he:3.000 mm Radius:1.000 mm\t1,0", "4120", "4.120,00",
         "4.120,00"}};
    // The line of the kind, the only one; -1 when there is none or more than one.
    auto lineOf = [](const std::vector<std::string>& lines, const Kind& kind) {
        int found = -1, count = 0;
        for (size_t i = 0; i < lines.size(); i++)
            if (lines[i].find(kind.line) != std::string::npos) found = int(i), count++;
        return count == 1 ? found : -1;
    };
    // The last two columns of the kind's line: its unit price and its price.
    auto pricesOf = [&](const std::vector<std::string>& lines, const Kind& kind) {
        const int i = lineOf(lines, kind);
        if (i < 0) return std::string("no line");
        const std::string& line = lines[size_t(i)];
        const size_t price = line.rfind('\t');
        const size_t unit = price == std::string::npos || price == 0 ? std::string::npos
                                                                     : line.rfind('\t', price - 1);
        return unit == std::string::npos ? line : line.substr(unit + 1);
    };
    HWND print = OpenGermanPrintout();
    ASSERT_NE(print, nullptr);
    Keep(harness::CaptureWindow(print), "printout-german");
    const std::vector<std::string> lines =
        SaveGermanList(print, sandbox_.Dir() + "\\stairs-list.txt");
    ASSERT_FALSE(HasFatalFailure());
    // The header, then one row of the calculation for each kind, in the sheet's order.
    std::vector<std::string> typed(std::size(kinds));
    for (const Kind& kind : kinds) {
        const int i = lineOf(lines, kind);
        EXPECT_GE(i, 1) << kind.line << " in " << ::testing::PrintToString(lines);
        if (i >= 1 && size_t(i) <= typed.size()) typed[size_t(i) - 1] = kind.typed;
        EXPECT_EQ(pricesOf(lines, kind), "0,00\t0,00")
            << kind.line << ": a price before any was typed";
    }
    ASSERT_FALSE(HasFailure()) << ::testing::PrintToString(lines);

    // The calculation sheet from the printout dialog: each row's unit price typed into its cell,
    // one row below the other (Return), the last left with Tab; the sheet closed.
    HWND calcButton = nullptr;
    for (HWND b : harness::VisibleDescendants(print, "Button"))
        if (harness::WindowText(b) == "&Kalkulationsblatt...") calcButton = b;
    ASSERT_NE(calcButton, nullptr) << "no calculation sheet button in the printout dialog";
    ASSERT_TRUE(IsWindowEnabled(calcButton));
    harness::MouseClickCentre(calcButton);
    HWND calc = mainwin::WaitForShownPopup(process_.pid, "Kalkulationsblatt");
    ASSERT_NE(calc, nullptr) << "the calculation sheet did not open\n" << Log();
    std::vector<HWND> sheets = harness::VisibleDescendants(calc, "zr-sheet");
    ASSERT_EQ(sheets.size(), 2u);
    if (ScreenRect(sheets[0]).right - ScreenRect(sheets[0]).left <
        ScreenRect(sheets[1]).right - ScreenRect(sheets[1]).left)
        std::swap(sheets[0], sheets[1]);
    // From the first row's supplier (cells begin 4 pixels in, rows 20 apart) on with Tab past
    // the category and the reference to the unit price.
    std::vector<mainwin::CellStep> steps {{"", VK_TAB}, {"", VK_TAB}, {"", VK_TAB}};
    for (size_t i = 0; i < typed.size(); i++)
        steps.push_back({typed[i], WORD(i + 1 < typed.size() ? VK_RETURN : VK_TAB)});
    steps.push_back({"", VK_ESCAPE});
    ASSERT_NO_FATAL_FAILURE(mainwin::TypeIntoCells(sheets[0], POINT {40, 29}, steps));
    planner::Answers(calc);
    Keep(planner::Still(calc), "calc-sheet-german");
    HWND close = harness::VisibleWithText(calc, "Button",
                                          "Schlie\xdf"
                                          "en");
    ASSERT_NE(close, nullptr);
    harness::MouseClickCentre(close);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(calc); }));

    const std::vector<std::string> priced =
        SaveGermanList(print, sandbox_.Dir() + "\\stairs-priced.txt");
    CloseGermanPrintout(print);
    ASSERT_FALSE(HasFatalFailure());
    for (const Kind& kind : kinds)
        EXPECT_EQ(pricesOf(priced, kind), std::string(kind.unitPrice) + "\t" + kind.price)
            << kind.line << " in " << ::testing::PrintToString(priced);

    const std::string drawing = sandbox_.Dir() + "\\stairs-priced.zr";
    ASSERT_TRUE(SaveAs(drawing));
    const std::vector<Obj> objs = CloseAndReport();
    ASSERT_EQ(OfClass(objs, "Landing").size(), 1u);
    ASSERT_EQ(OfClass(objs, "NewStairs").size(), 1u);
    EXPECT_NEAR(OfClass(objs, "NewStairs")[0].width, 2.6, 1e-9);
    EXPECT_NEAR(OfClass(objs, "Landing")[0].width, 2.6, 1e-9)
        << "the landing did not widen to the flight";
    EXPECT_NEAR(OfClass(objs, "Landing")[0].z, -2.52, 1e-9);
    for (const char* kind : {"Banister", "Stairs", "RoundStair"})
        EXPECT_EQ(OfClass(objs, kind).size(), 1u) << kind;
    EXPECT_EQ(OfClass(objs, "Ramp").size(), 2u);

    // The saved drawing opened again keeps the typed prices: its list has the same lines.
    ASSERT_TRUE(Start({"report", "stdmain", drawing}, prefs));
    ASSERT_TRUE(harness::WaitForText(window_, "stairs-priced", 20000))
        << harness::WindowText(window_);
    const std::vector<std::string> reopened =
        GermanMaterialList(sandbox_.Dir() + "\\stairs-reopened.txt");
    ASSERT_FALSE(HasFatalFailure());
    for (const Kind& kind : kinds)
        EXPECT_EQ(pricesOf(reopened, kind), std::string(kind.unitPrice) + "\t" + kind.price)
            << kind.line << " in " << ::testing::PrintToString(reopened);
    EXPECT_EQ(OfClass(CloseAndReport(), "Ramp").size(), 2u);
}

}  // namespace
