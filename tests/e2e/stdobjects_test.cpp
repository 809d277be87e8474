// The standard objects in the planner probe (the real program with the tests' package), driven
// with the mouse and the keyboard: labels, pictures, mirrors, the fire extinguisher and the grid
// taken from the test package's page and dropped on the drawing; a picture and a mirror sized in
// their dialogs, a label in its dialog, the grid by its handle, each change one undo step; the
// drawing saved and opened again unchanged; a mirror given no frame shows so when its dialog opens
// again; a drawing of version 229 opens; a building level sized by a drag gets two storeys in its
// dialog, saved, opened again and taken back by one undo; a storey height typed in that dialog's
// sheet and taken back, a furnished storey dragged and stretched by its handle; the gamma
// chart's slider and OK, applied again at the next start; a renderer content marker from the
// Import menu given its file through Browse, shown in its tip, kept when saved. What the
// drawing holds is read from the probe's report; pictures of the page, the dialogs and the
// drawing are kept under artifacts/stdobjects.
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/harness/dialogs.h"
#include "tests/support/test_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The plan colours (0x00RRGGBB): pictures and mirrors are filled with palette colour 14, the
// extinguisher's disc with palette colour 16, the grid drawn in palette colour 6.
constexpr unsigned kPictureGrey = 0x919191;
constexpr unsigned kFireexRed = 0xD27878;
constexpr unsigned kGridBlue = 0x87B1F8;
// The marker in the corner of a building level's label.
constexpr unsigned kLevelMarker = 0xFFD000;
// The inner disc of a renderer content marker.
constexpr unsigned kRpcMarker = 0xD4DFFC;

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

// The connected areas of one colour, largest extent first within a row, rows top to bottom: each
// is its bounding rectangle in the capture's coordinates. Areas of fewer than min pixels are
// strays.
std::vector<RECT> Areas(const harness::Capture& c, unsigned colour, int fromColumn = 0, int min = 4)
{
    std::vector<char> seen(c.pixels.size(), 0);
    std::vector<RECT> found;
    auto is = [&](int x, int y) {
        return x >= fromColumn && x < c.width && y >= 0 && y < c.height &&
               (c.pixels[size_t(y) * c.width + x] & 0xFFFFFF) == colour;
    };
    for (int y = 0; y < c.height; y++)
        for (int x = fromColumn; x < c.width; x++) {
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
                for (POINT d : {POINT {1, 0}, POINT {-1, 0}, POINT {0, 1}, POINT {0, -1}}) {
                    const int nx = p.x + d.x, ny = p.y + d.y;
                    if (is(nx, ny) && !seen[size_t(ny) * c.width + nx]) {
                        seen[size_t(ny) * c.width + nx] = 1;
                        stack.push_back({nx, ny});
                    }
                }
            }
            if (count >= min) found.push_back(r);
        }
    // Rows: areas whose vertical spans overlap a row's first area belong to it.
    std::sort(found.begin(), found.end(),
              [](const RECT& a, const RECT& b) { return a.top < b.top; });
    std::vector<RECT> ordered;
    while (!found.empty()) {
        const RECT first = found.front();
        std::vector<RECT> row, rest;
        for (const RECT& r : found) (r.top <= first.bottom + 6 ? row : rest).push_back(r);
        std::sort(row.begin(), row.end(),
                  [](const RECT& a, const RECT& b) { return a.left < b.left; });
        ordered.insert(ordered.end(), row.begin(), row.end());
        found = rest;
    }
    return ordered;
}

// One object of the probe's standard report.
struct StdObject {
    std::string className;
    double x = 0, y = 0, width = 0, depth = 0, height = 0, z = 0, frame = 0, textHeight = 0;
    std::string text;
};

std::vector<StdObject> ReadStdReport(const std::string& path)
{
    std::vector<StdObject> objects;
    std::istringstream in(harness::ReadTextFile(path));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        StdObject o;
        if (!(fields >> o.className >> o.x >> o.y >> o.width >> o.depth >> o.height >> o.z >>
              o.frame >> o.textHeight))
            continue;
        std::getline(fields >> std::ws, o.text);
        if (!o.text.empty() && o.text.back() == '\r') o.text.pop_back();
        objects.push_back(o);
    }
    return objects;
}

std::vector<StdObject> OfClass(const std::vector<StdObject>& all, const std::string& className)
{
    std::vector<StdObject> found;
    for (const StdObject& o : all)
        if (o.className == className) found.push_back(o);
    return found;
}

class StdObjectsE2E : public ::testing::Test {
protected:
    StdObjectsE2E() : sandbox_(PlannerPath()) { }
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
        hidden_ = std::max<int>(0, tb.right - area_.left + 1);
        area_.left = tb.right + 1;
        return true;
    }

    void Keep(const harness::Capture& c, const std::string& name)
    {
        fs::create_directories("artifacts/stdobjects");
        harness::SaveShot(c, "artifacts/stdobjects/" + name + ".bmp");
    }

    // The page's entries of the standard objects, in screen coordinates, from the probe's list
    // of where it drew them (started with "entries"); the picture of the page is kept.
    std::map<std::string, POINT> Entries()
    {
        std::map<std::string, POINT> entries;
        const std::string list = sandbox_.UserDataDir() + "\\entries.txt";
        if (!WaitUntil([&] { return !harness::ReadTextFile(list).empty(); })) return entries;
        Keep(harness::CaptureWhen(
                 toolbox_, [](const harness::Capture& c) { return !Areas(c, kFireexRed).empty(); }),
             "toolbox");
        std::istringstream in(harness::ReadTextFile(list));
        std::string name;
        POINT p {};
        while (in >> name >> p.x >> p.y) {
            ClientToScreen(toolbox_, &p);
            entries[name] = p;
        }
        return entries;
    }

    // The entry pressed and the new object dropped with a click at the point; Escape ends the
    // insertion.
    void Place(const std::map<std::string, POINT>& entries, const std::string& name, POINT at)
    {
        SetForegroundWindow(window_);
        planner::ClickAt(entries.at(name));
        planner::PointTo(at.x - 20, at.y - 20);
        // The click taken before the posted Escape, which would overtake it.
        planner::ClickTaken(at);
        harness::PostKey(drawing_, VK_ESCAPE);
        planner::PointTo(area_.right - 5, area_.bottom - 5);
    }

    // The drawing's areas of the colour right of the toolbox, once there are that many (or the
    // time is up), in screen coordinates; the picture is kept under the name.
    std::vector<RECT> AreasWhen(unsigned colour, size_t count, const std::string& keep = "")
    {
        harness::Capture c = harness::CaptureWhen(
            drawing_,
            [&](const harness::Capture& p) { return Areas(p, colour, hidden_).size() == count; },
            60000);
        if (!keep.empty()) Keep(c, keep);
        std::vector<RECT> found;
        for (const RECT& r : Areas(c, colour, hidden_))
            found.push_back(planner::ToScreen(drawing_, r));
        return found;
    }

    // A popup of the program by its title, once shown; null after the time.
    HWND WaitForPopup(const std::string& title, DWORD timeoutMs = 30000)
    {
        HWND popup = nullptr;
        WaitUntil(
            [&] {
                for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
                     w = FindWindowExA(nullptr, w, "zr-popup", nullptr)) {
                    DWORD owner = 0;
                    GetWindowThreadProcessId(w, &owner);
                    if (owner == process_.pid && IsWindowVisible(w) &&
                        harness::WindowText(w) == title)
                        popup = w;
                }
                return popup != nullptr;
            },
            timeoutMs);
        return popup;
    }

    void DoubleClickAt(POINT p)
    {
        planner::PointTo(p.x, p.y);
        harness::MouseClickAt(p.x, p.y);
        harness::MouseClickAt(p.x, p.y);
    }

    // A field's text replaced as a user does: to its end, rubbed out, typed.
    static void Retype(HWND edit, const std::string& text)
    {
        harness::PostKey(edit, VK_END);
        for (int i = 0; i < 12; ++i) harness::PostChar(edit, '\b');
        harness::PostText(edit, text);
        planner::Answers(edit);
    }

    static void ClickMiddle(HWND w) { planner::ClickAt(planner::Centre(ScreenRect(w))); }

    // The visible push or radio button with the text (a container's frame is a button too).
    static HWND ButtonWithText(HWND popup, const std::string& text)
    {
        for (HWND b : harness::VisibleDescendants(popup, "Button")) {
            const LONG type = GetWindowLongA(b, GWL_STYLE) & BS_TYPEMASK;
            if (harness::WindowText(b) == text && type != BS_GROUPBOX) return b;
        }
        return nullptr;
    }

    // The object's dialog opened with a double click on it, the fields typed in order (empty:
    // left), the radio button of that text pressed (empty: none), and OK pressed; the dialog's
    // picture is kept.
    ::testing::AssertionResult SizeInDialog(POINT on, const std::string& title,
                                            const std::vector<std::string>& fields,
                                            const std::string& radio, const std::string& keep)
    {
        SetForegroundWindow(window_);
        DoubleClickAt(on);
        HWND dialog = WaitForPopup(title);
        if (!dialog) return ::testing::AssertionFailure() << "no dialog " << title;
        std::vector<HWND> edits = harness::VisibleDescendants(dialog, "Edit");
        if (edits.size() < fields.size())
            return ::testing::AssertionFailure() << edits.size() << " fields in " << title;
        for (size_t i = 0; i < fields.size(); i++)
            if (!fields[i].empty()) Retype(edits[i], fields[i]);
        if (!radio.empty()) {
            HWND button = ButtonWithText(dialog, radio);
            if (!button) return ::testing::AssertionFailure() << "no " << radio << " in " << title;
            ClickMiddle(button);
        }
        Keep(harness::CaptureWindow(dialog), keep);
        HWND ok = ButtonWithText(dialog, "OK");
        if (!ok) return ::testing::AssertionFailure() << "no OK in " << title;
        ClickMiddle(ok);
        if (!WaitUntil([&] { return !IsWindowVisible(dialog); }, 5000))
            return ::testing::AssertionFailure() << "OK kept " << title;
        planner::PointTo(area_.right - 5, area_.bottom - 5);
        return ::testing::AssertionSuccess();
    }

    // A click on the empty drawing takes the selection away, with its handles and arrows.
    void Deselect()
    {
        SetForegroundWindow(window_);
        planner::ClickTaken(POINT {area_.right - 30, area_.bottom - 30});
        planner::PointTo(area_.right - 5, area_.bottom - 5);
    }

    void Undo()
    {
        SetForegroundWindow(window_);
        planner::Keys({VK_CONTROL, 'Z'});
    }

    void Redo()
    {
        SetForegroundWindow(window_);
        planner::Keys({VK_CONTROL, 'Y'});
    }

    // The drawing saved under the path with Ctrl+S and the save dialog.
    ::testing::AssertionResult SaveAs(const std::string& path)
    {
        SetForegroundWindow(window_);
        planner::Keys({VK_CONTROL, 'S'});
        HWND save = harness::WaitForDialogWithButton(process_, "&Save", 15000);
        if (!save) return ::testing::AssertionFailure() << "no save dialog";
        std::vector<HWND> fields = harness::Descendants(save, "Edit");
        if (fields.empty()) return ::testing::AssertionFailure() << "no name field";
        SendMessageA(fields.front(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        if (!harness::ClickDialogButton(save, "&Save"))
            return ::testing::AssertionFailure() << "no Save button";
        if (!WaitUntil([&] { return fs::exists(path) && fs::file_size(path) > 0; }))
            return ::testing::AssertionFailure() << path << " not written";
        // Saved when the title names the drawing: closing earlier would ask to save it.
        if (!harness::WaitForText(window_, fs::path(path).filename().string(), 20000))
            return ::testing::AssertionFailure()
                   << "the title does not name " << path << ": " << harness::WindowText(window_);
        return ::testing::AssertionSuccess();
    }

    // The standard objects of the drawing as the probe reports them when it quits.
    std::vector<StdObject> CloseAndReport()
    {
        EXPECT_EQ(harness::CloseAndWait(process_, window_), 0u);
        return ReadStdReport(sandbox_.UserDataDir() + "\\std-objects.txt");
    }

    // The same for a changed drawing: the question whether to save it answered "Don't save".
    std::vector<StdObject> CloseUnsavedAndReport()
    {
        PostMessageA(window_, WM_CLOSE, 0, 0);
        if (HWND question = harness::WaitForDialogWithButton(process_, "Don't save", 10000))
            harness::ClickDialogButton(question, "Don't save");
        EXPECT_EQ(harness::WaitForExit(process_, 30000), 0u);
        return ReadStdReport(sandbox_.UserDataDir() + "\\std-objects.txt");
    }

    harness::Sandbox sandbox_;
    harness::Process process_;
    HWND window_ = nullptr, toolbox_ = nullptr, drawing_ = nullptr;
    RECT area_ {};
    int hidden_ = 0;
};

// Each object from the page, dropped with a click: a picture sized in its dialog and the change
// taken back with one Ctrl+Z (every field at once, the picture kept); a mirror sized and kept; a
// label's text and height set, taken back and brought back with Ctrl+Z and Ctrl+Y; two
// extinguishers of which one Ctrl+Z takes the second; a grid. The drawing saved and opened again
// holds the same.
TEST_F(StdObjectsE2E, PlacedFromThePageAndSizedInTheirDialogsOneUndoStepEach)
{
    ASSERT_TRUE(Start({"report", "entries"}));
    std::map<std::string, POINT> entries = Entries();
    ASSERT_EQ(entries.size(), 9u) << "the page does not offer every standard object";
    auto at = [this](int x, int y) { return POINT {area_.left + x, area_.top + y}; };

    Place(entries, "NewPicture", at(120, 80));
    std::vector<RECT> greys = AreasWhen(kPictureGrey, 1, "picture-placed");
    ASSERT_EQ(greys.size(), 1u) << "the picture was not placed";
    const RECT picture = greys[0];
    ASSERT_TRUE(SizeInDialog(planner::Centre(picture), "Picture", {"800", "1500", "", "1400"},
                             "Without", "picture-dialog"));
    Deselect();
    greys = AreasWhen(kPictureGrey, 1, "picture-sized");
    ASSERT_EQ(greys.size(), 1u);
    // 1.5 m instead of 0.99 m along the wall.
    EXPECT_NEAR(double(greys[0].right - greys[0].left) / (picture.right - picture.left), 1.5 / 0.99,
                0.1);
    Undo();

    Place(entries, "NewMirror", at(120, 220));
    greys = AreasWhen(kPictureGrey, 2, "mirror-placed");
    ASSERT_EQ(greys.size(), 2u) << "the mirror was not placed";
    ASSERT_TRUE(SizeInDialog(planner::Centre(greys[1]), "Mirror", {"1200", "800", "30", "900"}, "",
                             "mirror-dialog"));

    // The label's text shows where it was dropped, whatever undo and redo gave it.
    const RECT labelArea {at(400, 40).x, at(400, 40).y, at(560, 100).x, at(560, 100).y};
    auto labelInk = [&](const std::string& keep) {
        Deselect();
        harness::Capture c = planner::Painted(drawing_);
        Keep(c, keep);
        RECT w = ScreenRect(drawing_);
        int ink = 0;
        for (int y = labelArea.top - w.top; y < labelArea.bottom - w.top; y++)
            for (int x = labelArea.left - w.left; x < labelArea.right - w.left; x++)
                if ((c.At(x, y) & 0xFFFFFF) < 0x404040) ink++;
        return ink;
    };
    Place(entries, "QuenbyText", at(420, 80));
    const int placedInk = labelInk("label-placed");
    EXPECT_GT(placedInk, 10) << "the label's text is not shown";
    ASSERT_TRUE(SizeInDialog(at(430, 75), "Label", {"Hall", "20"}, "", "label-dialog"));
    const int sizedInk = labelInk("label-sized");
    EXPECT_GT(sizedInk, placedInk) << "the larger text is not shown";
    Undo();
    EXPECT_EQ(labelInk("label-undone"), placedInk) << "undo did not show the label's text again";
    Redo();
    EXPECT_EQ(labelInk("label-redone"), sizedInk) << "redo did not show the label's text again";

    Place(entries, "Fireex", at(420, 220));
    Place(entries, "Fireex", at(480, 220));
    ASSERT_EQ(AreasWhen(kFireexRed, 2, "extinguishers").size(), 2u);
    Undo();
    EXPECT_EQ(AreasWhen(kFireexRed, 1).size(), 1u);

    // The grid: four points, the corner one joined to the axis cross; its right handle pulled
    // two spacings further gives eight points, and Ctrl+Z four again.
    Place(entries, "Grid", at(300, 320));
    std::vector<RECT> blues = AreasWhen(kGridBlue, 4, "grid-placed");
    ASSERT_EQ(blues.size(), 4u) << "the grid was not placed";
    std::sort(blues.begin(), blues.end(), [](const RECT& a, const RECT& b) {
        return (a.right - a.left) * (a.bottom - a.top) < (b.right - b.left) * (b.bottom - b.top);
    });
    LONG left = LONG_MAX, right = LONG_MIN, top = LONG_MAX, bottom = LONG_MIN;
    for (int k = 0; k < 3; k++) {
        const POINT c = planner::Centre(blues[k]);
        left = std::min(left, c.x), right = std::max(right, c.x);
        top = std::min(top, c.y), bottom = std::max(bottom, c.y);
    }
    SetForegroundWindow(window_);
    planner::ClickTaken(POINT {left, top});
    planner::PointTo(area_.right - 5, area_.bottom - 5);
    Keep(planner::Painted(drawing_), "grid-selected");
    // The handle's mark lies inside the side, half its 0.105 m from it; a metre is right - left.
    const POINT handle {right - LONG((right - left) * 0.105 / 2), (top + bottom) / 2};
    planner::DragTaken(handle, POINT {handle.x + 2 * (right - left), handle.y});
    planner::PointTo(area_.right - 5, area_.bottom - 5);
    EXPECT_EQ(AreasWhen(kGridBlue, 8, "grid-stretched").size(), 8u) << "the grid did not grow";
    Undo();
    EXPECT_EQ(AreasWhen(kGridBlue, 4, "grid-undone").size(), 4u) << "undo did not shrink it";
    harness::Capture shot = harness::CaptureWindow(drawing_);
    Keep(shot, "drawing");

    const std::string drawing = sandbox_.Dir() + "\\standard.zr";
    ASSERT_TRUE(SaveAs(drawing));
    std::vector<StdObject> before = CloseAndReport();
    // For the independent reader of the standard section (stddrawing.py read-b).
    fs::create_directories("artifacts/stdobjects");
    fs::copy_file(drawing, "artifacts/stdobjects/standard.zr",
                  fs::copy_options::overwrite_existing);

    auto check = [](const std::vector<StdObject>& objects, const char* when) {
        std::vector<StdObject> pictures = OfClass(objects, "NewPicture");
        ASSERT_EQ(pictures.size(), 1u) << when;
        // The sizing taken back whole: the class's values.
        EXPECT_NEAR(pictures[0].width, 0.99, 1e-9) << when;
        EXPECT_NEAR(pictures[0].height, 1, 1e-9) << when;
        EXPECT_NEAR(pictures[0].z, 1.2, 1e-9) << when;
        EXPECT_NEAR(pictures[0].frame, 0.05, 1e-9) << when;
        std::vector<StdObject> mirrors = OfClass(objects, "NewMirror");
        ASSERT_EQ(mirrors.size(), 1u) << when;
        EXPECT_NEAR(mirrors[0].height, 1.2, 1e-9) << when;
        EXPECT_NEAR(mirrors[0].width, 0.8, 1e-9) << when;
        EXPECT_NEAR(mirrors[0].frame, 0.03, 1e-9) << when;
        EXPECT_NEAR(mirrors[0].z, 0.9, 1e-9) << when;
        std::vector<StdObject> labels = OfClass(objects, "QuenbyText");
        ASSERT_EQ(labels.size(), 1u) << when;
        EXPECT_EQ(labels[0].text, "Hall") << when;
        EXPECT_NEAR(labels[0].textHeight, 0.2, 1e-9) << when;
        EXPECT_EQ(OfClass(objects, "Fireex").size(), 1u) << when;
        std::vector<StdObject> grids = OfClass(objects, "Grid");
        ASSERT_EQ(grids.size(), 1u) << when;
        EXPECT_NEAR(grids[0].width, 1, 1e-9) << when;
    };
    check(before, "before the save");

    ASSERT_TRUE(Start({"report", drawing}));
    EXPECT_EQ(AreasWhen(kFireexRed, 1, "reopened").size(), 1u);
    std::vector<StdObject> after = CloseAndReport();
    check(after, "after the reopen");
    ASSERT_EQ(after.size(), before.size());
    auto byPlace = [](const StdObject& a, const StdObject& b) {
        return std::tie(a.className, a.x, a.y) < std::tie(b.className, b.x, b.y);
    };
    std::sort(before.begin(), before.end(), byPlace);
    std::sort(after.begin(), after.end(), byPlace);
    for (size_t i = 0; i < after.size(); i++) {
        EXPECT_EQ(after[i].className, before[i].className) << i;
        EXPECT_NEAR(after[i].x, before[i].x, 1e-6) << i;
        EXPECT_NEAR(after[i].y, before[i].y, 1e-6) << i;
    }
    const std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

// A centred mirror from the page given no frame in its dialog: opened again, the dialog shows
// "Without" chosen and the frame width field greyed, holding the default 0.05 m as a length.
TEST_F(StdObjectsE2E, AMirrorWithoutFrameOpensItsDialogSo)
{
    ASSERT_TRUE(Start({"report", "entries"}));
    std::map<std::string, POINT> entries = Entries();
    ASSERT_EQ(entries.count("Mirror"), 1u);
    Place(entries, "Mirror", POINT {area_.left + 200, area_.top + 120});
    std::vector<RECT> greys = AreasWhen(kPictureGrey, 1, "centred-mirror");
    ASSERT_EQ(greys.size(), 1u) << "the mirror was not placed";
    ASSERT_TRUE(SizeInDialog(planner::Centre(greys[0]), "Mirror", {}, "Without", "mirror-frame"));
    Deselect();
    greys = AreasWhen(kPictureGrey, 1);
    ASSERT_EQ(greys.size(), 1u);
    SetForegroundWindow(window_);
    DoubleClickAt(planner::Centre(greys[0]));
    HWND dialog = WaitForPopup("Mirror");
    ASSERT_NE(dialog, nullptr);
    Keep(harness::CaptureWindow(dialog), "mirror-without-frame");
    HWND without = ButtonWithText(dialog, "Without");
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(SendMessageA(without, BM_GETCHECK, 0, 0), BST_CHECKED);
    std::vector<HWND> edits = harness::VisibleDescendants(dialog, "Edit");
    ASSERT_EQ(edits.size(), 4u);
    // Height, width, frame width, base height, in the order the dialog makes them.
    EXPECT_FALSE(IsWindowEnabled(edits[2])) << "the frame width can be typed in";
    EXPECT_EQ(harness::FieldText(edits[2]), "50 mm");
    ClickMiddle(ButtonWithText(dialog, "Cancel"));
    std::vector<StdObject> objects = CloseUnsavedAndReport();
    std::vector<StdObject> mirrors = OfClass(objects, "Mirror");
    ASSERT_EQ(mirrors.size(), 1u);
    EXPECT_EQ(mirrors[0].frame, 0);
}

// A drawing of version 229 (written by tests/std/common/stddrawing.py) names its objects' package
// "Standard" and one property under it: it opens with the standard package's picture, mirror
// and label, their sizes and text, and the picture's image taken into its surface.
TEST_F(StdObjectsE2E, AnOldDrawingOpensWithTheStandardPackagesClasses)
{
    const std::string drawing = sandbox_.Dir() + "\\standard-229.zr";
    ASSERT_TRUE(fs::copy_file(ZR_E2E_DATA "/standard-229.zr", drawing));
    ASSERT_TRUE(Start({"report", drawing}));
    Keep(
        harness::CaptureWhen(
            drawing_, [](const harness::Capture& c) { return Areas(c, kPictureGrey).size() == 2; }),
        "old-drawing");
    std::vector<StdObject> objects = CloseAndReport();
    std::vector<StdObject> pictures = OfClass(objects, "Picture");
    ASSERT_EQ(pictures.size(), 1u) << "the picture did not load";
    EXPECT_NEAR(pictures[0].width, 0.8, 1e-9);
    EXPECT_NEAR(pictures[0].frame, 0.04, 1e-9) << "the old package's property was not found";
    EXPECT_NEAR(pictures[0].x, 1.0, 1e-9);
    std::vector<StdObject> mirrors = OfClass(objects, "Mirror");
    ASSERT_EQ(mirrors.size(), 1u) << "the mirror did not load";
    EXPECT_NEAR(mirrors[0].width, 1.2, 1e-9);
    EXPECT_NEAR(mirrors[0].height, 0.7, 1e-9);
    std::vector<StdObject> labels = OfClass(objects, "QuenbyText");
    ASSERT_EQ(labels.size(), 1u) << "the label did not load";
    EXPECT_EQ(labels[0].text, "Old label");
    const std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("NoSuch"), std::string::npos) << log;
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

}  // namespace

// One building level of the probe's levels report.
struct LevelLine {
    std::string name;
    double elevation = 0, height = 0, length = 0, width = 0, x = 0, y = 0;
};

std::vector<LevelLine> ReadLevels(const std::string& path)
{
    std::vector<LevelLine> levels;
    std::istringstream in(harness::ReadTextFile(path));
    LevelLine l;
    while (in >> l.name >> l.elevation >> l.height >> l.length >> l.width >> l.x >> l.y)
        levels.push_back(l);
    std::sort(levels.begin(), levels.end(),
              [](const LevelLine& a, const LevelLine& b) { return a.elevation < b.elevation; });
    return levels;
}

// A building level sized by a press-drag from the page: its first drop opens the building's
// dialog, where two storeys are added and applied, each showing its label; Ctrl+Z takes the two
// back in one step and Ctrl+Y brings them again; the drawing saved holds the three storeys of one
// building, stacked 2.7 m apart at the dragged size, and so does the drawing opened again.
TEST_F(StdObjectsE2E, ABuildingSizedByDragGetsTwoStoreysInItsDialogAsOneUndoStep)
{
    ASSERT_TRUE(Start({"report", "entries", "levels"}));
    std::map<std::string, POINT> entries = Entries();
    ASSERT_EQ(entries.count("StandardLevel"), 1u) << "the page does not offer the level";
    // From the origin to the far corner: the level reaches right and down from where it is pressed.
    const POINT from {area_.left + 100, area_.top + 100}, to {area_.left + 340, area_.top + 260};
    SetForegroundWindow(window_);
    planner::ClickAt(entries.at("StandardLevel"));
    planner::PointTo(from.x - 20, from.y + 20);
    planner::DragTaken(from, to);
    HWND dialog = WaitForPopup("Levels of the building", 20000);
    ASSERT_NE(dialog, nullptr) << "the first drop did not open the building's dialog";
    Keep(harness::CaptureWindow(window_), "level-placed");
    std::vector<HWND> edits = harness::VisibleDescendants(dialog, "Edit");
    ASSERT_GE(edits.size(), 2u);
    // Levels to add, then the height of each.
    Retype(edits[0], "2");
    HWND add = ButtonWithText(dialog, "Add");
    ASSERT_NE(add, nullptr);
    ClickMiddle(add);
    Keep(planner::Painted(dialog), "level-dialog");
    HWND ok = ButtonWithText(dialog, "OK");
    ASSERT_NE(ok, nullptr);
    ClickMiddle(ok);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 10000));
    planner::PointTo(area_.right - 5, area_.bottom - 5);
    // Each storey's label shows its yellow marker.
    EXPECT_EQ(AreasWhen(kLevelMarker, 3, "level-stacked").size(), 3u) << "no three storeys";
    Undo();
    EXPECT_EQ(AreasWhen(kLevelMarker, 1, "level-undone").size(), 1u)
        << "one Ctrl+Z did not take both storeys back";
    Redo();
    EXPECT_EQ(AreasWhen(kLevelMarker, 3, "level-redone").size(), 3u);

    const std::string drawing = sandbox_.Dir() + "\\building.zr";
    ASSERT_TRUE(SaveAs(drawing));
    CloseAndReport();
    const std::string report = sandbox_.UserDataDir() + "\\levels.txt";
    const std::vector<LevelLine> saved = ReadLevels(report);
    ASSERT_FALSE(saved.empty());
    // The drag's 240 by 160 pixels: half as long again as wide, in tenths of a metre.
    const LevelLine ground = saved[0];
    EXPECT_EQ(ground.elevation, 0);
    EXPECT_GT(ground.length, 0.3);
    EXPECT_NEAR(ground.length / ground.width, 1.5, 0.15);
    EXPECT_NEAR(ground.length * 10, std::round(ground.length * 10), 1e-4);

    auto check = [&](const std::vector<LevelLine>& levels, const char* when) {
        ASSERT_EQ(levels.size(), 3u) << when;
        for (size_t i = 0; i < levels.size(); i++) {
            EXPECT_EQ(levels[i].name, ground.name) << when;
            EXPECT_NEAR(levels[i].elevation, 2.7 * i, 1e-6) << when;
            EXPECT_NEAR(levels[i].length, ground.length, 1e-6) << when;
            EXPECT_NEAR(levels[i].width, ground.width, 1e-6) << when;
        }
        // Each storey beside the one below, on the same side, a storey's width further.
        const double step1 = levels[1].y - levels[0].y, step2 = levels[2].y - levels[1].y;
        EXPECT_NEAR(std::fabs(step1), ground.width, 1e-6) << when;
        EXPECT_NEAR(step2, step1, 1e-6) << when;
    };
    check(saved, "before the save");
    std::error_code ignored;
    fs::remove(report, ignored);
    ASSERT_TRUE(Start({"report", "levels", drawing}));
    EXPECT_EQ(AreasWhen(kLevelMarker, 3, "level-reopened").size(), 3u);
    CloseAndReport();
    check(ReadLevels(report), "after the reopen");
}

namespace {

// A test box of the probe's level-boxes.txt: its position, in the view's pixels too, and the
// pixels of a metre.
struct BoxLine {
    std::string className;
    double x = 0, y = 0, sx = 0, sy = 0, perMetre = 0;
};

std::vector<BoxLine> ReadLevelBoxes(const std::string& path)
{
    std::vector<BoxLine> boxes;
    std::istringstream in(harness::ReadTextFile(path));
    BoxLine b;
    while (in >> b.className >> b.x >> b.y >> b.sx >> b.sy >> b.perMetre) boxes.push_back(b);
    return boxes;
}

const BoxLine* BoxOf(const std::vector<BoxLine>& boxes, const std::string& className)
{
    for (const BoxLine& b : boxes)
        if (b.className == className) return &b;
    return nullptr;
}

std::string Describe(const std::vector<LevelLine>& levels)
{
    std::ostringstream out;
    for (const LevelLine& l : levels)
        out << "\n  " << l.name << " at " << l.elevation << " m, " << l.height << " m high, "
            << l.length << " x " << l.width << " at (" << l.x << ", " << l.y << ")";
    return levels.empty() ? "no levels" : out.str();
}

}  // namespace

// A building of two storeys whose ground storey holds a box: the ground storey's height typed
// as 3.0 in the dialog's sheet and applied raises the storey above to 3 m, and Ctrl+Z puts
// both back; the ground storey dragged takes the box and the storey above along, the other box
// stays; its left handle pulled out lengthens both storeys to the left, the right sides staying.
// Saved and opened again, the drawing printed to PDF holds the box but neither the levels nor
// their labels (levels_print_check.sh reads it with poppler and ImageMagick).
TEST_F(StdObjectsE2E, AStoreyHeightTypedInTheSheetAndTheGroundStoreyCarryingItsFurniture)
{
    ASSERT_TRUE(Start({"report", "entries", "levels", "boxes"}));
    std::map<std::string, POINT> entries = Entries();
    ASSERT_EQ(entries.count("StandardLevel"), 1u) << "the page does not offer the level";
    std::vector<RECT> boxes;
    Keep(harness::CaptureWhen(drawing_,
                              [&](const harness::Capture& c) {
                                  boxes = planner::ColourBlocks(c, planner::kBoxColour, hidden_);
                                  return boxes.size() == 2;
                              }),
         "level-furniture");
    for (RECT& b : boxes) b = planner::ToScreen(drawing_, b);
    ASSERT_EQ(boxes.size(), 2u) << "the probe's boxes are not in the drawing";
    const std::string levelsFile = sandbox_.UserDataDir() + "\\levels.txt";
    const std::string boxesFile = sandbox_.UserDataDir() + "\\level-boxes.txt";
    std::vector<LevelLine> levels;
    auto levelsWhen = [&](const std::function<bool(const std::vector<LevelLine>&)>& is) {
        return WaitUntil([&] { return is(levels = ReadLevels(levelsFile)); }, 60000);
    };
    // The narrow box (0.6 m) gives the scale; the level round it stops short of the wide one.
    const double perMetre = (boxes[0].right - boxes[0].left + 1) / 0.6;
    const POINT box = planner::Centre(boxes[0]);
    const int half = std::min<int>(int(1.2 * perMetre), boxes[1].left - box.x - 20);
    const POINT from {box.x - half, box.y - int(perMetre)};
    const POINT to {box.x + half, box.y + int(perMetre)};
    SetForegroundWindow(window_);
    planner::ClickAt(entries.at("StandardLevel"));
    planner::PointTo(from.x - 20, from.y + 20);
    planner::DragTaken(from, to);
    HWND dialog = WaitForPopup("Levels of the building", 20000);
    ASSERT_NE(dialog, nullptr) << "the first drop did not open the building's dialog";
    std::vector<HWND> edits = harness::VisibleDescendants(dialog, "Edit");
    ASSERT_GE(edits.size(), 2u);
    Retype(edits[0], "1");
    ClickMiddle(ButtonWithText(dialog, "Add"));
    HWND apply = ButtonWithText(dialog, "Apply");
    ASSERT_NE(apply, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(apply) != FALSE; }));
    ClickMiddle(apply);
    ASSERT_TRUE(levelsWhen([](const std::vector<LevelLine>& l) { return l.size() == 2; }))
        << Describe(levels);
    ASSERT_NEAR(levels[1].elevation, 2.7, 1e-6) << Describe(levels);

    // The sheet: a title row, then the storeys highest first; the storey height in the second
    // column (cells 15 pixels high, 2 apart; the first column 50 wide, 6 apart).
    HWND sheet = harness::FindChild(dialog, "zr-sheet");
    ASSERT_NE(sheet, nullptr);
    Keep(harness::CaptureWindow(dialog), "level-sheet");
    POINT groundHeight {56 + 60, 2 * 17 + 7};
    ClientToScreen(sheet, &groundHeight);
    planner::ClickAt(groundHeight);
    HWND cell = harness::WaitForChild(sheet, "Edit");
    ASSERT_NE(cell, nullptr) << "the ground storey's height cannot be typed";
    ASSERT_TRUE(WaitUntil([&] { return harness::FieldText(cell) == "2700 mm"; }))
        << "the ground storey's cell shows " << harness::FieldText(cell);
    // The sheet shows millimetres.
    Retype(cell, "3000");
    harness::PostKey(cell, VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(apply) != FALSE; }));
    Keep(harness::CaptureWindow(dialog), "level-sheet-typed");
    ClickMiddle(apply);
    EXPECT_TRUE(levelsWhen([](const std::vector<LevelLine>& l) {
        return l.size() == 2 && std::fabs(l[0].height - 3) < 1e-6 &&
               std::fabs(l[1].elevation - 3) < 1e-6;
    })) << "Apply did not raise the storey above to 3 m:"
        << Describe(levels);
    // The keys to the drawing: a click on an empty place of it first.
    Deselect();
    Undo();
    EXPECT_TRUE(levelsWhen([](const std::vector<LevelLine>& l) {
        return l.size() == 2 && std::fabs(l[0].height - 2.7) < 1e-6 &&
               std::fabs(l[1].elevation - 2.7) < 1e-6;
    })) << "Ctrl+Z did not put the storey height back:"
        << Describe(levels);
    ClickMiddle(ButtonWithText(dialog, "Cancel"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
    Deselect();
    Keep(harness::CaptureWindow(drawing_), "level-two-storeys");

    // Adding a storey zoomed to the building: the view's pixels from the probe's report of the
    // box on the ground storey (where its origin shows and what a metre is).
    auto screenOf = [&](const std::vector<BoxLine>& boxes, double x, double y) {
        const BoxLine* b = BoxOf(boxes, "TestBox");
        POINT p {LONG(std::lround(b->sx + (x - b->x) * b->perMetre)),
                 LONG(std::lround(b->sy + (y - b->y) * b->perMetre))};
        ClientToScreen(drawing_, &p);
        return p;
    };
    // The ground storey dragged by its right side, clear of the handle in its middle, a quarter
    // metre right and up (the view zoomed to the building leaves little room).
    const std::vector<LevelLine> placed = levels;
    const std::vector<BoxLine> boxesBefore = ReadLevelBoxes(boxesFile);
    ASSERT_EQ(boxesBefore.size(), 2u);
    const double metre = BoxOf(boxesBefore, "TestBox")->perMetre;
    ASSERT_GT(metre, 10) << "the view shows a metre in " << metre << " pixels";
    const LevelLine ground = placed[0];
    // A storey is taken by its outline (what stands inside it is taken by itself).
    POINT grip = screenOf(boxesBefore, ground.x + ground.length, ground.y + ground.width * 0.25);
    grip.x -= 2;
    // Selected first: a press beside what is not selected moves the view.
    SetForegroundWindow(window_);
    planner::ClickTaken(grip);
    planner::DragTaken(grip, POINT {grip.x + LONG(metre / 4), grip.y - LONG(metre / 4)});
    planner::PointTo(area_.right - 5, area_.bottom - 5);
    EXPECT_TRUE(levelsWhen([&](const std::vector<LevelLine>& l) {
        return l.size() == 2 && std::fabs(l[0].x - placed[0].x) > 0.1;
    })) << "the ground storey did not move:"
        << Describe(levels);
    Keep(harness::CaptureWindow(drawing_), "level-dragged");
    const std::vector<LevelLine> dragged = levels;
    ASSERT_EQ(dragged.size(), 2u);
    const double dx = dragged[0].x - placed[0].x, dy = dragged[0].y - placed[0].y;
    EXPECT_NEAR(dragged[1].x - placed[1].x, dx, 1e-6) << "the storey above stayed";
    EXPECT_NEAR(dragged[1].y - placed[1].y, dy, 1e-6) << "the storey above stayed";
    std::vector<BoxLine> boxesAfter;
    WaitUntil([&] {
        boxesAfter = ReadLevelBoxes(boxesFile);
        const BoxLine* moved = BoxOf(boxesAfter, "TestBox");
        return moved && std::fabs(moved->x - BoxOf(boxesBefore, "TestBox")->x - dx) < 1e-6;
    });
    const BoxLine* furniture = BoxOf(boxesAfter, "TestBox");
    const BoxLine* beside = BoxOf(boxesAfter, "TestWideBox");
    ASSERT_TRUE(furniture && beside);
    EXPECT_NEAR(furniture->x - BoxOf(boxesBefore, "TestBox")->x, dx, 1e-6)
        << "the box on the storey did not move along";
    EXPECT_NEAR(furniture->y - BoxOf(boxesBefore, "TestBox")->y, dy, 1e-6)
        << "the box on the storey did not move along";
    EXPECT_NEAR(beside->x, BoxOf(boxesBefore, "TestWideBox")->x, 1e-9) << "the other box moved";
    EXPECT_NEAR(beside->y, BoxOf(boxesBefore, "TestWideBox")->y, 1e-9) << "the other box moved";

    // Still selected, the ground storey shows its handles: the left one, at the middle of the
    // left side, pulled half a metre further left.
    const LevelLine moved = dragged[0];
    Keep(harness::CaptureWindow(drawing_), "level-selected");
    const POINT left = screenOf(boxesAfter, moved.x, moved.y + moved.width / 2);
    planner::DragTaken(POINT {left.x + 2, left.y}, POINT {left.x + 2 - LONG(metre / 2), left.y});
    planner::PointTo(area_.right - 5, area_.bottom - 5);
    EXPECT_TRUE(levelsWhen([&](const std::vector<LevelLine>& l) {
        return l.size() == 2 && l[0].length > dragged[0].length + 0.3 &&
               std::fabs(l[1].length - l[0].length) < 1e-6;
    })) << "the storeys did not both grow:"
        << Describe(levels);
    Keep(harness::CaptureWindow(drawing_), "level-stretched");
    ASSERT_EQ(levels.size(), 2u);
    for (size_t i = 0; i < levels.size(); i++) {
        // The right side stays: the origin moves left by what the storey grew.
        EXPECT_NEAR(levels[i].x + levels[i].length, dragged[i].x + dragged[i].length, 1e-6) << i;
        EXPECT_NEAR(levels[i].y, dragged[i].y, 1e-6) << i;
        EXPECT_NEAR(levels[i].width, dragged[i].width, 1e-6) << i;
    }
    const std::vector<LevelLine> stretched = levels;

    const std::string drawing = sandbox_.Dir() + "\\furnished.zr";
    ASSERT_TRUE(SaveAs(drawing));
    CloseAndReport();
    std::error_code ignored;
    fs::remove(levelsFile, ignored);

    // Opened again, in the standard planner (the product's File > Print is its own dialog): the
    // same storeys. Printed from File > Print, the drawing area alone on the tests' queue's A4,
    // into a PDF: levels never print (stdobjects_pdf_check.sh reads it, and the storeys' names
    // the test lists beside it, which the PDF must not hold).
    LoadLibraryA("winspool.drv");
    ASSERT_TRUE(WaitForTestPrinter()) << "no default printer: start the tests' queue";
    {
        std::ofstream config(sandbox_.Dir() + "\\zrdat\\config.dat", std::ios::binary);
        config << kStandardPlannerConfig;
    }
    ASSERT_TRUE(Start({"report", "levels", "stdmain", drawing}));
    AreasWhen(kLevelMarker, 1, "level-furnished-reopened");
    SetForegroundWindow(window_);
    WaitUntil([&] { return GetForegroundWindow() == window_; }, 3000);
    ASSERT_TRUE(mainwin::ChooseMenuEntry(process_, window_, "&File", "&Print..."));
    HWND print = WaitForPopup("Print");
    ASSERT_NE(print, nullptr) << "the PrintOut dialog did not open";
    mainwin::SetBox(print, "Material list", false);
    mainwin::SetBox(print, "Quotation details", false);
    HWND printer = mainwin::EnabledButton(print, "Printer...");
    ASSERT_NE(printer, nullptr);
    harness::MouseClickCentre(printer);
    ASSERT_NO_FATAL_FAILURE(mainwin::ChoosePaper(process_.pid, "A4"));
    const fs::path pdf = fs::absolute("artifacts/stdobjects/levels.pdf");
    fs::create_directories(pdf.parent_path());
    {
        std::ofstream names(pdf.parent_path() / "levels-pdf-names.txt");
        for (const LevelLine& l : stretched) names << l.name << "\n";
    }
    ASSERT_NO_FATAL_FAILURE(mainwin::WritePdf(process_, print, pdf));
    mainwin::PressButton(print, "Cancel");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(print); }));
    Keep(harness::CaptureWindow(window_), "level-printed");
    // The printer chosen for the drawing is kept with it: the end may ask to save.
    CloseUnsavedAndReport();
    levels = ReadLevels(levelsFile);
    ASSERT_EQ(levels.size(), stretched.size()) << Describe(levels);
    for (size_t i = 0; i < levels.size(); i++) {
        EXPECT_NEAR(levels[i].x, stretched[i].x, 1e-6) << i;
        EXPECT_NEAR(levels[i].length, stretched[i].length, 1e-6) << i;
        EXPECT_NEAR(levels[i].elevation, stretched[i].elevation, 1e-6) << i;
    }
    const std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

// The gamma chart from the page, in developer mode: its dialog's red slider dragged to six
// tenths of its track, OK: no notice, the preference is stored and the screen gamma of red is
// the slider's, green and blue staying 1 (the probe's gamma.txt); started again, the stored gamma
// is applied.
TEST_F(StdObjectsE2E, TheGammaChartsSliderAndOkSetTheScreenGammaAndStoreIt)
{
    ASSERT_TRUE(Start({"report", "entries", "gamma", "dev"}));
    const std::string gammaFile = sandbox_.UserDataDir() + "\\gamma.txt";
    // The three gammas of the probe's report, "" before there is one.
    auto gammas = [&] {
        int r = 0, g = 0, b = 0;
        if (std::sscanf(harness::ReadTextFile(gammaFile).c_str(), "%d %d %d", &r, &g, &b) != 3)
            return std::string();
        return std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
    };
    ASSERT_TRUE(WaitUntil([&] { return gammas() == "1000 1000 1000"; })) << gammas();
    std::map<std::string, POINT> entries = Entries();
    ASSERT_EQ(entries.count("GammaCorrection"), 1u) << "the page does not offer the gamma chart";
    // Dropped with a click, no Escape after it: the dialog works on the chart in the drawing.
    const POINT at {area_.left + 250, area_.top + 200};
    SetForegroundWindow(window_);
    planner::ClickAt(entries.at("GammaCorrection"));
    planner::PointTo(at.x - 20, at.y - 20);
    planner::ClickAt(at);
    HWND dialog = WaitForPopup("Gamma correction", 20000);
    ASSERT_NE(dialog, nullptr) << "the chart's drop did not open its dialog";
    // Opened beside the pointer, yet wholly on the screen.
    RECT work {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const RECT placed = ScreenRect(dialog);
    EXPECT_TRUE(placed.left >= work.left && placed.top >= work.top && placed.right <= work.right &&
                placed.bottom <= work.bottom)
        << "the dialog " << placed.left << "," << placed.top << "-" << placed.right << ","
        << placed.bottom << " reaches past the work area " << work.right << "," << work.bottom;
    auto byTop = [](std::vector<HWND> windows) {
        std::sort(windows.begin(), windows.end(),
                  [](HWND a, HWND b) { return ScreenRect(a).top < ScreenRect(b).top; });
        return windows;
    };
    const std::vector<HWND> sliders = byTop(harness::VisibleDescendants(dialog, "zr-slider"));
    ASSERT_EQ(sliders.size(), 3u);
    // The knob (10 pixels wide) at 1.0 of 0.1 to 3.0, pulled to six tenths of the track.
    const RECT track = ScreenRect(sliders[0]);
    const int length = track.right - track.left;
    const int knob = (length - 12) * 900 / 2900;
    const POINT from {track.left + knob + 5, (track.top + track.bottom) / 2};
    const POINT to {track.left + 6 + (length - 12) * 6 / 10, from.y};
    planner::DragFromTo(from, to);
    std::vector<HWND> fields = byTop(harness::VisibleDescendants(dialog, "Edit"));
    ASSERT_EQ(fields.size(), 3u);
    double red = 0;
    EXPECT_TRUE(WaitUntil([&] {
        red = std::atof(harness::FieldText(fields[0]).c_str());
        return red > 1.7 && red < 2.0;
    })) << "the red field shows "
        << harness::FieldText(fields[0]);
    EXPECT_EQ(harness::FieldText(fields[1]), harness::FieldText(fields[2]));
    Keep(harness::CaptureWindow(window_), "gamma-chart");
    Keep(harness::CaptureWindow(dialog), "gamma-dialog");
    HWND ok = ButtonWithText(dialog, "OK");
    ASSERT_NE(ok, nullptr);
    ClickMiddle(ok);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
    // A written preference file is no failure to tell.
    EXPECT_EQ(harness::WaitForDialogWithButton(process_, "Close", 1500), nullptr)
        << "a notice says the preferences were not saved";
    const std::string prefs = harness::ReadTextFile(sandbox_.UserDataDir() + "\\pref.dat");
    EXPECT_NE(prefs.find("GammaRed"), std::string::npos) << "the red gamma is not stored";
    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
    // The field shows hundredths of the slider's thousandths.
    const std::string applied = gammas();
    int r = 0, g = 0, b = 0;
    ASSERT_EQ(std::sscanf(applied.c_str(), "%d %d %d", &r, &g, &b), 3) << applied;
    EXPECT_NEAR(r, red * 1000, 5) << "OK did not set the screen gamma: " << applied;
    EXPECT_EQ(g, 1000);
    EXPECT_EQ(b, 1000);

    // Started again: the stored gamma is applied from the start (the probe's first report).
    std::error_code ignored;
    fs::remove(gammaFile, ignored);
    ASSERT_TRUE(Start({"report", "gamma", "dev"}));
    ASSERT_TRUE(WaitUntil([&] { return !gammas().empty(); }));
    const std::string restarted = gammas();
    ASSERT_EQ(std::sscanf(restarted.c_str(), "%d %d %d", &r, &g, &b), 3) << restarted;
    EXPECT_NEAR(r, red * 1000, 5) << "the stored gamma is not applied at the start: " << restarted;
    EXPECT_EQ(g, 1000);
    EXPECT_EQ(b, 1000);
    EXPECT_NE(harness::ReadTextFile(sandbox_.UserDataDir() + "\\pref.dat").find("GammaRed"),
              std::string::npos)
        << "the end of the first run took the gamma out of pref.dat";
    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
}

// The renderer content marker from File > Import: put in the middle of the view, its dialog
// opens; Browse chooses an .rpc file in the system's open dialog and OK gives it to the marker.
// The pointer resting on the marker shows the file in its tip; saved and opened again, the
// marker keeps the file and its tip.
TEST_F(StdObjectsE2E, ARendererContentMarkerFromTheImportMenuKeepsItsFile)
{
    // The marker's inner disc, which its arrow and text cut into parts: the box round them, in
    // screen coordinates (empty without any); the picture is kept under the name.
    auto markerBox = [&](const std::string& keep) {
        harness::Capture c = harness::CaptureWhen(
            drawing_,
            [&](const harness::Capture& p) { return !Areas(p, kRpcMarker, hidden_).empty(); },
            10000);
        Keep(c, keep);
        RECT box {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
        for (const RECT& r : Areas(c, kRpcMarker, hidden_)) {
            const RECT s = planner::ToScreen(drawing_, r);
            box = RECT {std::min(box.left, s.left), std::min(box.top, s.top),
                        std::max(box.right, s.right), std::max(box.bottom, s.bottom)};
        }
        return box;
    };
    const std::string content = sandbox_.Dir() + "\\tree.rpc";
    std::ofstream(content) << "renderer content of a tree\n";
    // The Import menu, which the shipped user level leaves out; ready once the probe has listed
    // the page's entries.
    ASSERT_TRUE(Start({"report", "entries", "import"}));
    ASSERT_FALSE(Entries().empty());
    SetForegroundWindow(window_);
    WaitUntil([&] { return GetForegroundWindow() == window_; }, 3000);
    ASSERT_TRUE(mainwin::ChooseMenuEntry(process_, window_, "&File", "&Import")) << [&] {
        harness::Spied shown;
        harness::Spy(window_, &shown);
        std::string texts;
        for (const harness::SpiedMenuItem& item : shown.popup) texts += " [" + item.text + "]";
        return "the File menu shows" + texts;
    }();
    ASSERT_TRUE(harness::HighlightMenuEntry(window_, "&Renderer content (RPC)..."))
        << "the Import menu offers no renderer content";
    harness::Spied import;
    ASSERT_TRUE(harness::Spy(window_, &import));
    for (const harness::SpiedMenuItem& item : import.popup)
        if (item.highlighted) {
            EXPECT_FALSE(item.grayed) << item.text << " is greyed";
        }
    mainwin::Press(VK_RETURN);
    HWND dialog = WaitForPopup("Renderer content", 20000);
    ASSERT_NE(dialog, nullptr) << "the marker's first drop did not open its dialog";
    const RECT placed = markerBox("rpc-placed");
    ASSERT_LT(placed.left, placed.right) << "no marker in the drawing";
    const POINT marker = planner::Centre(placed);
    const POINT middle = planner::Centre(ScreenRect(drawing_));
    EXPECT_LT(std::abs(marker.x - middle.x), 40) << "the marker is not in the middle of the view";
    EXPECT_LT(std::abs(marker.y - middle.y), 40) << "the marker is not in the middle of the view";

    HWND browse = ButtonWithText(dialog, "Browse...");
    ASSERT_NE(browse, nullptr);
    ClickMiddle(browse);
    HWND open = harness::WaitForDialog(process_);
    ASSERT_NE(open, nullptr) << "Browse opened no file dialog";
    HWND name = harness::FindChild(open, "Edit");
    ASSERT_NE(name, nullptr);
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(content.c_str()));
    ASSERT_TRUE(harness::ClickButton(open, "&Open"));
    const std::vector<HWND> fields = harness::VisibleDescendants(dialog, "Edit");
    ASSERT_EQ(fields.size(), 1u);
    auto same = [](std::string a, std::string b) {
        for (std::string* s : {&a, &b})
            for (char& c : *s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return a == b;
    };
    EXPECT_TRUE(WaitUntil([&] { return same(harness::FieldText(fields[0]), content); }))
        << "the dialog shows " << harness::FieldText(fields[0]);
    Keep(harness::CaptureWindow(dialog), "rpc-dialog");
    HWND ok = ButtonWithText(dialog, "OK");
    ASSERT_NE(ok, nullptr);
    ClickMiddle(ok);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));

    // The tip of the object under the resting pointer: "Renderer content file:" and the file.
    auto tipAt = [&](POINT at) {
        planner::PointTo(at.x - 12, at.y - 6);
        planner::PointTo(at.x, at.y);
        std::string shown;
        WaitUntil(
            [&] {
                for (HWND tip = FindWindowExA(nullptr, nullptr, "zr-tooltip", nullptr); tip;
                     tip = FindWindowExA(nullptr, tip, "zr-tooltip", nullptr)) {
                    DWORD owner = 0;
                    GetWindowThreadProcessId(tip, &owner);
                    if (owner == process_.pid && IsWindowVisible(tip))
                        shown = harness::WindowText(tip);
                }
                return shown.find('\n') != std::string::npos;
            },
            15000);
        return shown;
    };
    auto fileOf = [](const std::string& tip) {
        return tip.substr(tip.find('\n') == std::string::npos ? tip.size() : tip.find('\n') + 1);
    };
    std::string tip = tipAt(marker);
    Keep(harness::CaptureWindow(window_), "rpc-tooltip");
    EXPECT_EQ(tip.substr(0, tip.find('\n')), "Renderer content file:") << tip;
    EXPECT_TRUE(same(fileOf(tip), content)) << "the tip shows " << tip;

    const std::string drawing = sandbox_.Dir() + "\\content.zr";
    ASSERT_TRUE(SaveAs(drawing));
    auto fileInReport = [&](const std::vector<StdObject>& objects) {
        const std::vector<StdObject> markers = OfClass(objects, "RPCObject");
        return markers.size() == 1 ? markers[0].text : std::to_string(markers.size()) + " markers";
    };
    EXPECT_TRUE(same(fileInReport(CloseAndReport()), content));

    ASSERT_TRUE(Start({"report", drawing}));
    const RECT reopened = markerBox("rpc-reopened");
    ASSERT_LT(reopened.left, reopened.right) << "the opened drawing shows no marker";
    tip = tipAt(planner::Centre(reopened));
    EXPECT_TRUE(same(fileOf(tip), content)) << "opened again, the tip shows " << tip;
    EXPECT_TRUE(same(fileInReport(CloseAndReport()), content));
}
