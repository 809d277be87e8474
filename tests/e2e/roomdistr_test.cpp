// Room distribution in the planner probe (the real program with the tests' package): a room
// marker taken from the test package's page and numbered 7 in its dialog, double clicked, hands
// its number to the two boxes one after the other with the tags that hang on the pointer; one
// undo takes only the second box out of the room again. A room counted three times and an
// alternative room: the drawing's price, computed here from the package's price table, and its
// article list, before and after the drawing is saved and opened again, with a room level
// renamed in the preferences that the reopened drawing brings back. What the drawing holds is read
// from the probe's room report when it quits; pictures are kept under artifacts/rooms.
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/harness/dialogs.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr unsigned kBoxColour = 0xDEC496;  // the test boxes' fill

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

// One line of the probe's room report: the object's class and its room's number ("-": none).
struct RoomOf {
    std::string className;
    double x = 0, y = 0;
    std::string room;
};

std::vector<RoomOf> ReadRoomReport(const std::string& path)
{
    std::vector<RoomOf> objects;
    std::istringstream in(harness::ReadTextFile(path));
    RoomOf r;
    while (in >> r.className >> r.x >> r.y >> r.room) objects.push_back(r);
    return objects;
}

class RoomDistributionE2E : public ::testing::Test {
protected:
    RoomDistributionE2E() : sandbox_(PlannerPath()) { }
    void TearDown() override { harness::Kill(process_); }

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
        hidden_ = std::max<int>(0, tb.right - area_.left + 1);
        area_.left = tb.right + 1;
        return true;
    }

    void Keep(const std::string& name)
    {
        fs::create_directories("artifacts/rooms");
        harness::SaveShot(harness::CaptureWindow(window_), "artifacts/rooms/" + name + ".bmp");
    }

    // The page's entries of the standard objects in screen coordinates (the probe's list).
    std::map<std::string, POINT> Entries()
    {
        std::map<std::string, POINT> entries;
        const std::string list = sandbox_.UserDataDir() + "\\entries.txt";
        if (!WaitUntil([&] { return !harness::ReadTextFile(list).empty(); })) return entries;
        std::istringstream in(harness::ReadTextFile(list));
        std::string name;
        POINT p {};
        while (in >> name >> p.x >> p.y) {
            ClientToScreen(toolbox_, &p);
            entries[name] = p;
        }
        return entries;
    }

    // The boxes in the drawing, in screen coordinates, once there are that many.
    std::vector<RECT> Boxes(size_t count)
    {
        const auto visible = [&](harness::Capture c) {
            for (int y = 0; y < c.height; y++)
                for (int x = 0; x < std::min(hidden_, c.width); x++)
                    c.pixels[size_t(y) * c.width + x] = 0;
            return c;
        };
        harness::Capture c = harness::CaptureWhen(drawing_, [&](const harness::Capture& p) {
            return planner::ColourBlocks(visible(p), kBoxColour).size() == count;
        });
        std::vector<RECT> found;
        for (const RECT& r : planner::ColourBlocks(visible(c), kBoxColour))
            found.push_back(planner::ToScreen(drawing_, r));
        return found;
    }

    HWND WaitForPopup(const std::string& title, DWORD timeoutMs = 10000)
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

    // The edit field on the line of the caption.
    static HWND FieldRightOf(HWND dialog, const std::string& caption)
    {
        HWND label = harness::DescendantWithText(dialog, nullptr, caption);
        if (!label) return nullptr;
        const RECT l = ScreenRect(label);
        const int middle = (l.top + l.bottom) / 2;
        for (HWND w : harness::VisibleDescendants(dialog, nullptr)) {
            const RECT r = ScreenRect(w);
            if (r.left > l.right && r.top <= middle && middle <= r.bottom &&
                harness::ClassName(w) == "Edit")
                return w;
        }
        return nullptr;
    }

    // The tag hanging on the pointer taken to the box's left side, where its attach lies, and
    // let go.
    void DropTagOn(const RECT& box)
    {
        const POINT side {box.left, (box.top + box.bottom) / 2};
        planner::PointTo(side.x - 30, side.y - 10);
        planner::PointTo(side.x - 2, side.y);
        planner::ClickAt(side);
        planner::Answers(window_);
    }

    // A field's text replaced as a user does: to its end, rubbed out, typed.
    static void Retype(HWND edit, const std::string& text)
    {
        harness::PostKey(edit, VK_END);
        for (int i = 0; i < 8; ++i) harness::PostChar(edit, '\b');
        harness::PostText(edit, text);
        Sleep(200);
    }

    // The status bar's price part: "Price: " and the amount.
    std::string PriceText()
    {
        return planner::StatusPartStartingWith(window_, process_.pid, "Price: ");
    }

    // A rectangular room drawn round the box from the page's entry, its dialog filled by the
    // step given and closed with OK; Escape ends the next room.
    bool DrawRoomRound(POINT entry, const RECT& box, const std::function<void(HWND)>& fill)
    {
        const POINT a {box.left - 25, box.top - 25}, b {box.right + 25, box.bottom + 25};
        SetForegroundWindow(window_);
        planner::ClickAt(entry);
        planner::PointTo(a.x, a.y);
        planner::DragFromTo(a, b);
        HWND dialog = WaitForPopup("Room");
        if (!dialog) return false;
        fill(dialog);
        HWND ok = harness::VisibleWithText(dialog, "Button", "OK");
        if (!ok || !WaitUntil([&] { return IsWindowEnabled(ok) != FALSE; }, 3000)) return false;
        harness::MouseClickCentre(ok);
        if (!WaitUntil([&] { return !IsWindowVisible(dialog); })) return false;
        harness::PostKey(drawing_, VK_ESCAPE);
        planner::Answers(window_);
        return true;
    }

    // The drawing saved under the path with Ctrl+S and the save dialog.
    ::testing::AssertionResult SaveAs(const std::string& path)
    {
        SetForegroundWindow(window_);
        planner::PointTo(area_.right - 5, area_.bottom - 5);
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
        return ::testing::AssertionSuccess();
    }

    // The probe's article list of the drawing when it quit: quantity by article.
    std::map<std::string, double> Articles()
    {
        std::map<std::string, double> articles;
        std::istringstream in(harness::ReadTextFile(sandbox_.UserDataDir() + "\\articles.txt"));
        std::string article;
        double quantity = 0;
        while (in >> article >> quantity) articles[article] = quantity;
        return articles;
    }

    std::vector<RoomOf> CloseAndReport()
    {
        EXPECT_EQ(harness::CloseAndWait(process_, window_), 0u);
        return ReadRoomReport(sandbox_.UserDataDir() + "\\rooms.txt");
    }

    std::vector<RoomOf> CloseUnsavedAndReport()
    {
        PostMessageA(window_, WM_CLOSE, 0, 0);
        if (HWND question = harness::WaitForDialogWithButton(process_, "Don't save", 10000))
            harness::ClickDialogButton(question, "Don't save");
        EXPECT_EQ(harness::WaitForExit(process_, 30000), 0u);
        return ReadRoomReport(sandbox_.UserDataDir() + "\\rooms.txt");
    }

    // The marker numbered 7 distributed onto both boxes, one tag after the other; with
    // undoLast one undo follows. The boxes' rooms as the probe reports them when it quits.
    std::map<std::string, std::string> Distribute(bool undoLast, const std::string& name)
    {
        std::map<std::string, std::string> roomOf;
        if (!Start({"boxes", "entries", "report"})) {
            ADD_FAILURE() << "the planner probe did not start";
            return roomOf;
        }
        const std::map<std::string, POINT> entries = Entries();
        if (entries.count("Room") != 1) {
            ADD_FAILURE() << "the page offers no room marker";
            return roomOf;
        }
        const std::vector<RECT> boxes = Boxes(2);
        if (boxes.size() != 2) {
            ADD_FAILURE() << "the probe's two boxes are not shown";
            return roomOf;
        }
        // The marker, dropped below the boxes, is numbered 7 in its dialog.
        const POINT at {(boxes[0].left + boxes[1].right) / 2, boxes[0].bottom + 150};
        SetForegroundWindow(window_);
        planner::ClickAt(entries.at("Room"));
        planner::PointTo(at.x - 20, at.y - 20);
        planner::ClickAt(at);
        HWND dialog = WaitForPopup("Room");
        HWND number = dialog ? FieldRightOf(dialog, "3. Room") : nullptr;
        if (!number) {
            ADD_FAILURE() << "the Room dialog did not open on the new marker";
            return roomOf;
        }
        harness::PostKey(number, VK_END);
        for (int i = 0; i < 6; ++i) harness::PostChar(number, '\b');
        harness::PostText(number, "7");
        HWND ok = harness::VisibleWithText(dialog, "Button", "OK");
        EXPECT_TRUE(ok && WaitUntil([&] { return IsWindowEnabled(ok) != FALSE; }, 3000))
            << "typing the number did not enable OK";
        if (ok) harness::MouseClickCentre(ok);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
        harness::PostKey(drawing_, VK_ESCAPE);
        planner::Answers(window_);

        // A double click inside the marker's box, left of its handle, hangs the first tag on
        // the pointer.
        const POINT inside {at.x + 12, at.y + 6};
        planner::PointTo(inside.x, inside.y);
        harness::MouseClickAt(inside.x, inside.y);
        harness::MouseClickAt(inside.x, inside.y);
        planner::WaitForRelease(inside);
        planner::Answers(window_);
        planner::PointTo(inside.x + 30, inside.y + 10);
        Keep(name + "-tag");
        DropTagOn(boxes[0]);
        DropTagOn(boxes[1]);
        Keep(name + "-dropped");
        harness::PostKey(drawing_, VK_ESCAPE);
        planner::Answers(window_);
        if (undoLast) {
            SetForegroundWindow(window_);
            planner::PointTo(area_.right - 5, area_.bottom - 5);
            const harness::Capture dropped = planner::Still(drawing_);
            planner::Keys({VK_CONTROL, 'Z'});
            // The close is posted and comes before input still queued: the undo seen first.
            EXPECT_TRUE(WaitUntil(
                [&] { return harness::CaptureWindow(drawing_).pixels != dropped.pixels; }, 15000))
                << "Ctrl+Z changed nothing";
            planner::Answers(window_);
            planner::Still(drawing_);
            Keep(name + "-undone");
        }
        for (const RoomOf& r : CloseUnsavedAndReport())
            if (r.className == "TestBox" || r.className == "TestWideBox")
                roomOf[r.className] = r.room;
        return roomOf;
    }

    int hidden_ = 0;
    HWND window_ = nullptr, toolbox_ = nullptr, drawing_ = nullptr;
    RECT area_ {};
    harness::Sandbox sandbox_;
    harness::Process process_;
};

}  // namespace

TEST_F(RoomDistributionE2E, TagsHandAMarkersRoomToOneBoxAfterTheOther)
{
    std::map<std::string, std::string> roomOf = Distribute(false, "distribution");
    ASSERT_EQ(roomOf.size(), 2u) << "the report lists the two boxes";
    EXPECT_EQ(roomOf["TestBox"], "7");
    EXPECT_EQ(roomOf["TestWideBox"], "7");
}

// Each drop is its own undo step: one undo takes only the second box out of the room.
TEST_F(RoomDistributionE2E, OneUndoTakesBackOnlyTheLastTag)
{
    std::map<std::string, std::string> roomOf = Distribute(true, "distribution-undo");
    ASSERT_EQ(roomOf.size(), 2u) << "the report lists the two boxes";
    // The probe drops its box kinds left to right in this order.
    EXPECT_EQ(roomOf["TestBox"], "7");
    EXPECT_EQ(roomOf["TestWideBox"], "-");
}

// The price table's price of an article, read from the package's data base apart from the
// program.
double TablePrice(const std::string& article)
{
    std::istringstream in(
        harness::ReadTextFile(std::string(ZR_E2E_DATA) + "/../../support/testpkg/res/price.db"));
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "(\"" + article + "\" ";
        const size_t at = line.find(key);
        if (at == std::string::npos) continue;
        const size_t close = line.rfind(')');
        const size_t space = line.rfind(' ', close);
        return std::stod(line.substr(space + 1, close - space - 1));
    }
    ADD_FAILURE() << "no price of " << article;
    return 0;
}

// "Price: " and the amount as the status bar shows it in English: rounded to whole units, with
// two decimals.
std::string ShownPrice(double total)
{
    char text[64];
    std::snprintf(text, sizeof text, "Price: %.2f", std::floor(total + 0.5));
    return text;
}

// A main room counted three times round the box and an alternative room round the wide box:
// the drawing's price and its article list hold the box three times and nothing of the wide
// box, also when the drawing is opened again.
TEST_F(RoomDistributionE2E, ARoomCountedThreeTimesAndAnAlternativeRoomPriceTheirBoxes)
{
    ASSERT_TRUE(Start({"boxes", "entries", "report"},
                      mainwin::Record("ZR", "CountPrice", "1") + "\r\n" +
                          mainwin::Record("StdCommon", "RoomAutoNr3", "1") + "\r\n"));
    const std::map<std::string, POINT> entries = Entries();
    ASSERT_EQ(entries.count("RectRoom"), 1u) << "the page offers no rectangular room";
    const std::vector<RECT> boxes = Boxes(2);
    ASSERT_EQ(boxes.size(), 2u);
    const double box = TablePrice("T-100"), wide = TablePrice("T-200");
    EXPECT_TRUE(WaitUntil([&] { return PriceText() == ShownPrice(box + wide); }))
        << PriceText() << " (want " << ShownPrice(box + wide) << ")";

    // Room 1 round the box counts three times.
    ASSERT_TRUE(DrawRoomRound(entries.at("RectRoom"), boxes[0], [&](HWND dialog) {
        HWND count = harness::VisibleWithText(dialog, "Button", "Count the room more than once");
        ASSERT_NE(count, nullptr) << "the dialog offers no room quantity";
        harness::MouseClickCentre(count);
        HWND number = FieldRightOf(dialog, "Number of rooms");
        ASSERT_NE(number, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(number) != FALSE; }, 3000));
        Retype(number, "3");
    }));
    EXPECT_TRUE(WaitUntil([&] { return PriceText() == ShownPrice(3 * box + wide); }))
        << PriceText() << " (want " << ShownPrice(3 * box + wide) << ")";
    Keep("quantity-main");

    // Room 1 again round the wide box, as its first alternative; level 3 is renamed in the
    // room preferences first.
    ASSERT_TRUE(DrawRoomRound(entries.at("RectRoom"), boxes[1], [&](HWND dialog) {
        HWND preferences = harness::ButtonWithText(dialog, "Preferences...");
        ASSERT_NE(preferences, nullptr);
        harness::MouseClickCentre(preferences);
        HWND prefs = WaitForPopup("Position");
        ASSERT_NE(prefs, nullptr) << "the room preferences did not open";
        std::vector<HWND> lists = harness::VisibleDescendants(prefs, "ComboBox");
        ASSERT_EQ(lists.size(), 3u);
        const LRESULT room = SendMessageA(lists[2], CB_GETCURSEL, 0, 0);
        harness::PostKey(lists[2], VK_DOWN);  // Room is followed by Workstation
        ASSERT_TRUE(
            WaitUntil([&] { return SendMessageA(lists[2], CB_GETCURSEL, 0, 0) == room + 1; }));
        HWND ok = harness::VisibleWithText(prefs, "Button", "OK");
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(ok) != FALSE; }, 3000));
        harness::MouseClickCentre(ok);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(prefs); }));
        HWND number = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (number = FieldRightOf(dialog, "3. Workstation")); }));
        Retype(number, "1");
        HWND main = harness::VisibleWithText(dialog, "Button", "Main room");
        ASSERT_NE(main, nullptr);
        harness::MouseClickCentre(main);
        HWND alt = FieldRightOf(dialog, "Alternative number");
        ASSERT_NE(alt, nullptr);
        Retype(alt, "1");
    }));
    EXPECT_TRUE(WaitUntil([&] { return PriceText() == ShownPrice(3 * box); }))
        << PriceText() << " (want " << ShownPrice(3 * box) << ")";
    Keep("quantity-alternative");

    // Saved and opened again with the preferences of a new user (level 3 is "Room" there): the
    // rooms, their members, quantity and alternative, and the renamed level come back.
    const std::string drawing = sandbox_.Dir() + "\\rooms.zr";
    ASSERT_TRUE(SaveAs(drawing));
    const std::vector<RoomOf> before = CloseAndReport();
    const std::map<std::string, double> beforeArticles = Articles();
    ASSERT_TRUE(Start({"report", drawing}, mainwin::Record("ZR", "CountPrice", "1") + "\r\n"));
    EXPECT_TRUE(WaitUntil([&] { return PriceText() == ShownPrice(3 * box); }))
        << PriceText() << " (want " << ShownPrice(3 * box) << ")";
    Keep("quantity-reopened");
    const std::vector<RoomOf> after = CloseAndReport();
    // The article list: the box's article three times, nothing of the wide box's.
    for (const auto& articles : {beforeArticles, Articles()}) {
        EXPECT_EQ(articles.size(), 1u);
        EXPECT_EQ(articles.count("T-200"), 0u) << "the alternative room's box is listed";
        ASSERT_EQ(articles.count("T-100"), 1u) << "the main room's box is not listed";
        EXPECT_DOUBLE_EQ(articles.at("T-100"), 3);
    }
    for (const auto* objects : {&before, &after}) {
        std::map<std::string, std::string> roomOf;
        for (const RoomOf& r : *objects)
            if (r.className == "TestBox" || r.className == "TestWideBox")
                roomOf[r.className] = r.room;
        EXPECT_EQ(roomOf["TestBox"], "1");
        EXPECT_EQ(roomOf["TestWideBox"], "1");
    }
    const std::string prefs = harness::ReadTextFile(sandbox_.UserDataDir() + "\\roomprefs.txt");
    EXPECT_NE(prefs.find("RoomLev3 Workstation"), std::string::npos) << prefs;
}

// Grouping from the Room dialog: the room drawn round the box is joined to it by a connector
// (Ungroup comes alive), and Ungroup takes the connector off the room again (Ungroup goes grey);
// the connector itself stays in the drawing.
TEST_F(RoomDistributionE2E, TheRoomDialogGroupsARoomWithItsBoxAndUngroupsIt)
{
    ASSERT_TRUE(Start({"boxes", "entries", "report"},
                      mainwin::Record("StdCommon", "RoomAutoNr3", "1") + "\r\n"));
    const std::map<std::string, POINT> entries = Entries();
    ASSERT_EQ(entries.count("RectRoom"), 1u) << "the page offers no rectangular room";
    const std::vector<RECT> boxes = Boxes(2);
    ASSERT_EQ(boxes.size(), 2u);
    ASSERT_TRUE(DrawRoomRound(entries.at("RectRoom"), boxes[0], [&](HWND dialog) {
        HWND group = harness::VisibleWithText(dialog, "Button", "Group");
        HWND ungroup = harness::VisibleWithText(dialog, "Button", "Ungroup");
        ASSERT_NE(group, nullptr);
        ASSERT_NE(ungroup, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(group) != FALSE; }, 3000))
            << "Group is greyed for a room with a box";
        // The dialog enables its widgets as it shows and then greys what does not apply.
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(ungroup) == FALSE; }, 3000))
            << "a new room is grouped with nothing";
        harness::MouseClickCentre(group);
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(ungroup) != FALSE; }))
            << "Group joined nothing to the room";
        Keep("grouped");
        harness::MouseClickCentre(ungroup);
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(ungroup) == FALSE; }))
            << "Ungroup left the room joined";
        Keep("ungrouped");
        HWND number = FieldRightOf(dialog, "3. Room");
        ASSERT_NE(number, nullptr);
        Retype(number, "4");
    }));
    int connectors = 0;
    std::string boxRoom;
    for (const RoomOf& r : CloseUnsavedAndReport()) {
        if (r.className == "Connector") connectors++;
        if (r.className == "TestBox") boxRoom = r.room;
    }
    EXPECT_EQ(connectors, 1) << "one connector for the room's one group of boxes";
    EXPECT_EQ(boxRoom, "4");
}

// The length and width of the last "Rectangular room" status text the probe recorded, in
// millimetres; false without one.
bool LastRoomSize(const std::string& texts, double* length, double* width)
{
    std::istringstream in(texts);
    std::string line;
    bool found = false;
    auto number = [](const std::string& line, const std::string& word, double* value) {
        const size_t at = line.find(word + " ");
        const size_t unit = at == std::string::npos ? at : line.find(" mm", at);
        if (unit == std::string::npos) return false;
        std::string digits;
        for (size_t i = at + word.size(); i < unit; i++)
            if (std::isdigit(static_cast<unsigned char>(line[i]))) digits += line[i];
        if (digits.empty()) return false;
        *value = std::stod(digits);
        return true;
    };
    while (std::getline(in, line))
        if (line.rfind("Rectangular room | ", 0) == 0)
            found = number(line, "Length", length) && number(line, "Width", width);
    return found;
}

// A room drawn where the drawing is empty tells its size in its status text while its corner
// follows the pointer. A box dragged into it belongs to it: selected, it lights its room's label
// (numbered colour 21 rather than 13); the other box dragged in and out again belongs to none,
// and selecting it leaves the label unlit.
TEST_F(RoomDistributionE2E, ABoxDraggedIntoADrawnRoomBelongsToItUntilDraggedOut)
{
    ASSERT_TRUE(Start({"boxes", "entries", "report"},
                      mainwin::Record("StdCommon", "RoomAutoNr3", "1") + "\r\n"));
    const std::map<std::string, POINT> entries = Entries();
    ASSERT_EQ(entries.count("RectRoom"), 1u) << "the page offers no rectangular room";
    const std::vector<RECT> boxes = Boxes(2);
    ASSERT_EQ(boxes.size(), 2u);
    // The boxes are 0.6 and 1.2 m wide: the drawing's pixels per metre (each fill lies between
    // its outline's two columns).
    const double perMetre =
        (boxes[0].right - boxes[0].left + 2 + boxes[1].right - boxes[1].left + 2) / 1.8;
    const POINT a {boxes[0].left - 20, boxes[0].bottom + 70};
    const POINT b {boxes[1].right + 20, a.y + 170};
    ASSERT_LT(b.y, area_.bottom - 20) << "no room for the room below the boxes";

    // Drawn in steps from the entry; the dialog numbers it 6.
    SetForegroundWindow(window_);
    planner::ClickAt(entries.at("RectRoom"));
    planner::DragFromTo(a, b);
    HWND dialog = WaitForPopup("Room");
    ASSERT_NE(dialog, nullptr) << "the Room dialog did not open";
    HWND number = FieldRightOf(dialog, "3. Room");
    ASSERT_NE(number, nullptr);
    Retype(number, "6");
    HWND ok = harness::VisibleWithText(dialog, "Button", "OK");
    ASSERT_TRUE(ok && WaitUntil([&] { return IsWindowEnabled(ok) != FALSE; }, 3000));
    harness::MouseClickCentre(ok);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
    harness::PostKey(drawing_, VK_ESCAPE);
    planner::Answers(window_);
    double length = 0, width = 0;
    ASSERT_TRUE(LastRoomSize(harness::ReadTextFile(sandbox_.UserDataDir() + "\\status-texts.txt"),
                             &length, &width))
        << "no status text while the room was drawn";
    EXPECT_NEAR(length, 1000 * (b.x - a.x) / perMetre, 0.03 * length);
    EXPECT_NEAR(width, 1000 * (b.y - a.y) / perMetre, 0.03 * width);

    constexpr unsigned kUnlit = 0xDCDCDC;
    const auto labels = [&](unsigned colour) {
        harness::Capture c = harness::CaptureWindow(drawing_);
        for (int y = 0; y < c.height; y++)
            for (int x = 0; x < std::min(hidden_, c.width); x++)
                c.pixels[size_t(y) * c.width + x] = 0;
        return planner::ColourBlocks(c, colour).size();
    };
    const POINT away {area_.right - 40, area_.bottom - 40};
    // Each box's grip and where it goes in the room: apart, clear of the room's edges.
    const POINT box = planner::Centre(boxes[0]), wide = planner::Centre(boxes[1]);
    const POINT inside {a.x + (b.x - a.x) / 4, (a.y + b.y) / 2};
    const POINT wideInside {a.x + 2 * (b.x - a.x) / 3, (a.y + b.y) / 2};
    planner::ClickAt(away);
    EXPECT_TRUE(WaitUntil([&] { return labels(kUnlit) == 1; }))
        << "the label is lit with nothing selected";
    planner::DragFromTo(box, inside);
    planner::ClickAt(away);
    planner::ClickAt(inside);
    EXPECT_TRUE(WaitUntil([&] { return labels(kUnlit) == 0; }))
        << "the box dragged in did not light its room";
    Keep("member-dragged-in");

    planner::DragFromTo(wide, wideInside);
    planner::DragFromTo(wideInside, wide);
    planner::ClickAt(away);
    planner::ClickAt(wide);
    EXPECT_TRUE(WaitUntil([&] { return labels(kUnlit) == 1; }))
        << "the box dragged out still lights the room";
    Keep("member-dragged-out");
    std::map<std::string, std::string> roomOf;
    for (const RoomOf& r : CloseUnsavedAndReport()) roomOf[r.className] = r.room;
    EXPECT_EQ(roomOf["TestBox"], "6");
    EXPECT_EQ(roomOf["TestWideBox"], "-");
}

// A marker chosen with a click in its box opens its Room dialog again on Enter.
TEST_F(RoomDistributionE2E, EnterOnAChosenMarkerOpensItsDialog)
{
    ASSERT_TRUE(Start({"boxes", "entries", "report"}));
    const std::map<std::string, POINT> entries = Entries();
    ASSERT_EQ(entries.count("Room"), 1u) << "the page offers no room marker";
    const std::vector<RECT> boxes = Boxes(2);
    ASSERT_EQ(boxes.size(), 2u);
    const POINT at {(boxes[0].left + boxes[1].right) / 2, boxes[0].bottom + 150};
    SetForegroundWindow(window_);
    planner::ClickAt(entries.at("Room"));
    planner::PointTo(at.x - 20, at.y - 20);
    planner::ClickAt(at);
    HWND dialog = WaitForPopup("Room");
    ASSERT_NE(dialog, nullptr) << "the Room dialog did not open on the new marker";
    ASSERT_TRUE(harness::ClickButton(dialog, "Cancel"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
    harness::PostKey(drawing_, VK_ESCAPE);
    planner::Answers(window_);
    planner::ClickAt({at.x + 12, at.y + 6});
    harness::PostKey(drawing_, VK_RETURN);
    dialog = WaitForPopup("Room");
    Keep("marker-enter");
    EXPECT_NE(dialog, nullptr) << "Enter did not open the marker's dialog";
    if (dialog) harness::ClickButton(dialog, "Cancel");
    CloseUnsavedAndReport();
}
