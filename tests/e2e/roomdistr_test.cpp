// Room distribution in the planner probe (the real program with the tests' package): a room
// marker taken from the test package's page and numbered 7 in its dialog, double clicked, hands
// its number to the two boxes one after the other with the tags that hang on the pointer; one
// undo takes only the second box out of the room again. What the drawing holds is read from the
// probe's room report when it quits; pictures are kept under artifacts/rooms.
#include "tests/e2e/planner.h"
#include "tests/harness/dialogs.h"

#include <gtest/gtest.h>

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

    void Keep(const std::string& name)
    {
        fs::create_directories("artifacts/rooms");
        harness::SaveBmp(harness::CaptureWindow(window_), "artifacts/rooms/" + name + ".bmp");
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
        Sleep(300);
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
        Sleep(300);

        // A double click inside the marker's box, left of its handle, hangs the first tag on
        // the pointer.
        const POINT inside {at.x + 12, at.y + 6};
        planner::PointTo(inside.x, inside.y);
        harness::MouseClickAt(inside.x, inside.y);
        harness::MouseClickAt(inside.x, inside.y);
        Sleep(300);
        planner::PointTo(inside.x + 30, inside.y + 10);
        Keep(name + "-tag");
        DropTagOn(boxes[0]);
        DropTagOn(boxes[1]);
        Keep(name + "-dropped");
        harness::PostKey(drawing_, VK_ESCAPE);
        Sleep(300);
        if (undoLast) {
            SetForegroundWindow(window_);
            planner::PointTo(area_.right - 5, area_.bottom - 5);
            planner::Keys({VK_CONTROL, 'Z'});
            Sleep(500);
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
