// Rooms in the real program: rectangular rooms taken from the toolbox's Rooms section and drawn
// with the mouse, one towards the lower right and one towards the upper left, cover the dragged
// rectangles and carry their labels; one undo takes the last room away with its label; a
// polygonal room closed by a double click opens its dialog on itself. Pictures of each step are
// kept.
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/harness/inproc.h"

using namespace mainwin;

namespace {

// The rooms' outline colour (numbered colour 21), also the rectangle of the toolbox picture.
constexpr unsigned kOutline = 0x9BC5E6;
// The fill of a label that is not highlighted (numbered colour 13).
constexpr unsigned kLabel = 0xDCDCDC;

// The blocks of that colour in the window right of the toolbox, in window coordinates.
std::vector<RECT> BlocksRightOf(HWND window, HWND toolbox, unsigned colour)
{
    RECT t {};
    GetWindowRect(toolbox, &t);
    RECT w {};
    GetWindowRect(window, &w);
    return planner::ColourBlocks(harness::CaptureWindow(window), colour, t.right - w.left + 2);
}

// The Rectangle entry's picture on the page: the topmost run of rows in the outline colour
// (pictures of later sections may share its columns and colour), or nothing.
std::vector<RECT> RectangleEntry(HWND toolbox)
{
    const harness::Capture page = harness::CaptureWindow(toolbox);
    const std::vector<RECT> blocks = planner::ColourBlocks(page, kOutline);
    if (blocks.empty()) return {};
    RECT run = blocks.front();
    auto rowHas = [&](int y) {
        for (int x = blocks.front().left; x <= blocks.front().right; x++)
            if ((page.pixels[size_t(y) * page.width + x] & 0xFFFFFF) == kOutline) return true;
        return false;
    };
    int y = run.top;
    while (y + 1 <= blocks.front().bottom && rowHas(y + 1)) y++;
    run.bottom = y;
    return {run};
}

// The label blocks once the drawing shows them as wanted, or the last seen after the time. The
// canvas is erased and drawn anew only after the program has answered: the Room dialog opens
// within the drop and the changed caption shows before the labels are rebuilt, so a picture
// taken at once may show the label's place blank or the label at its old size.
std::vector<RECT> LabelsWhen(HWND window, HWND toolbox,
                             const std::function<bool(const std::vector<RECT>&)>& shown)
{
    std::vector<RECT> labels;
    WaitUntil([&] {
        labels = BlocksRightOf(window, toolbox, kLabel);
        return shown(labels);
    });
    return labels;
}

// The program's popup of that title, shown, or null after the time.
HWND WaitForPopup(const char* title)
{
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
             w = FindWindowExA(nullptr, w, "zr-popup", nullptr))
            if (IsWindowVisible(w) && harness::WindowText(w) == title) found = w;
        return found != nullptr;
    });
    return found;
}

// The field on the line of the caption (the field right of it), or null.
HWND EditRightOf(HWND dialog, const std::string& caption)
{
    HWND label = harness::DescendantWithText(dialog, nullptr, caption);
    if (!label) return nullptr;
    RECT l {};
    GetWindowRect(label, &l);
    const int middle = (l.top + l.bottom) / 2;
    for (HWND w : harness::VisibleDescendants(dialog, nullptr)) {
        RECT r {};
        GetWindowRect(w, &r);
        if (r.left > l.right && r.top <= middle && middle <= r.bottom &&
            harness::ClassName(w) == "Edit")
            return w;
    }
    return nullptr;
}

// The text of the field on the line of the caption.
std::string FieldRightOf(HWND dialog, const std::string& caption)
{
    if (!harness::DescendantWithText(dialog, nullptr, caption))
        return "(no caption " + caption + ")";
    HWND field = EditRightOf(dialog, caption);
    return field ? harness::FieldText(field) : "(no field)";
}

// A room drawn from one corner to the other: the entry taken, the first corner pressed, the
// other dragged to and let go. The Room dialog opens on the new room with its number in the
// level-3 field; Cancel closes it, and Escape ends the toolbox's next room.
void DrawRoom(MainWindowRun& run, POINT entry, POINT from, POINT to, const std::string& number)
{
    planner::ClickAt(entry);
    planner::PointTo(from.x, from.y);
    planner::DragFromTo(from, to);
    HWND dialog = WaitForPopup("Room");
    ASSERT_NE(dialog, nullptr) << "the Room dialog did not open";
    EXPECT_EQ(FieldRightOf(dialog, "3. Room"), number);
    harness::SaveShot(harness::CaptureWindow(dialog), "artifacts/rooms-dialog-" + number + ".bmp");
    EXPECT_TRUE(harness::ClickButton(dialog, "Cancel"));
    WaitUntil([&] { return !IsWindowVisible(dialog); });
    run.Focus();
    planner::Keys({VK_ESCAPE});
    Sleep(400);
}

// The block that covers the rectangle between the two screen points, within a few pixels.
bool Covers(HWND window, const RECT& block, POINT a, POINT b)
{
    RECT w {};
    GetWindowRect(window, &w);
    const RECT want {std::min(a.x, b.x) - w.left, std::min(a.y, b.y) - w.top,
                     std::max(a.x, b.x) - w.left, std::max(a.y, b.y) - w.top};
    return std::abs(block.left - want.left) <= 4 && std::abs(block.right - want.right) <= 4 &&
           std::abs(block.top - want.top) <= 4 && std::abs(block.bottom - want.bottom) <= 4;
}

// The corners of a room 200 by 160 pixels a little right of the toolbox, clockwise from its
// upper left one.
std::vector<POINT> PolyCorners(MainWindowRun& run, HWND toolbox)
{
    RECT t {};
    GetWindowRect(toolbox, &t);
    RECT c {};
    GetWindowRect(run.Canvas(), &c);
    return {{t.right + 100, c.top + 100},
            {t.right + 300, c.top + 100},
            {t.right + 300, c.top + 260},
            {t.right + 100, c.top + 260}};
}

// A polygonal room drawn from the toolbox's poly line entry, clicked corner by corner and closed
// on the first; the Room dialog it opens answered with Cancel and the toolbox's next line ended.
// The entry lies between the rectangle's picture and the marker's yellow corner.
void DrawPolyRoom(MainWindowRun& run, HWND toolbox, const std::vector<POINT>& corners)
{
    // The page may still be painting its entries on a loaded machine.
    std::vector<RECT> rect, marks;
    WaitUntil([&] {
        rect = RectangleEntry(toolbox);
        marks = planner::ColourBlocks(harness::CaptureWindow(toolbox), 0xFFD000);
        return rect.size() == 1 && !marks.empty();
    });
    ASSERT_EQ(rect.size(), 1u);
    ASSERT_GE(marks.size(), 1u);
    const POINT rectAt = planner::Centre(planner::ToScreen(toolbox, rect[0]));
    const POINT markerAt = planner::Centre(planner::ToScreen(toolbox, marks.back()));
    const POINT lineAt {(rectAt.x + markerAt.x) / 2, rectAt.y};
    planner::ClickAt(lineAt);
    for (const POINT& p : corners) {
        planner::ClickAt(p);
        if (&p == &corners[0]) continue;
        planner::PointTo(p.x + 5, p.y + 5);  // the next line starts at the corner
        planner::PointTo(p.x, p.y);
    }
    planner::ClickAt(corners[0]);  // closing
    HWND dialog = WaitForPopup("Room");
    EXPECT_NE(dialog, nullptr) << "the Room dialog did not open on the closed room";
    if (dialog) {
        harness::ClickButton(dialog, "Cancel");
        WaitUntil([&] { return !IsWindowVisible(dialog); });
    }
    run.Focus();
    planner::Keys({VK_ESCAPE});
    Sleep(400);
}

}  // namespace

TEST(RoomsE2E, RectangularRoomsFollowTheDragInEveryDirectionAndUndo)
{
    // Numbered automatically, the labels read "Room: 1" and "Room: 2".
    MainWindowRun run(Record("StdCommon", "RoomAutoNr3", "1") + "\r\n");
    ASSERT_TRUE(run.Ready());
    HWND window = run.Window();
    HWND toolbox = planner::Toolbox(window);
    ASSERT_NE(toolbox, nullptr);
    std::filesystem::create_directories("artifacts");
    std::vector<RECT> entry;
    WaitUntil([&] { return (entry = RectangleEntry(toolbox)).size() == 1; });
    ASSERT_EQ(entry.size(), 1u) << "the Rectangle entry's picture";
    const POINT take = planner::Centre(planner::ToScreen(toolbox, entry[0]));
    ASSERT_TRUE(BlocksRightOf(window, toolbox, kOutline).empty());

    RECT t {};
    GetWindowRect(toolbox, &t);
    RECT c {};
    GetWindowRect(run.Canvas(), &c);
    const POINT a {t.right + 80, c.top + 120}, b {t.right + 240, c.top + 240};
    const POINT d {t.right + 420, c.top + 420}, e {t.right + 300, c.top + 320};
    DrawRoom(run, take, a, b, "1");  // towards the lower right
    // Towards the upper left: the same rectangle, its origin at its corner.
    DrawRoom(run, take, d, e, "2");
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(window), "artifacts/rooms-rect-drawn.bmp"));
    std::vector<RECT> rooms = BlocksRightOf(window, toolbox, kOutline);
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_TRUE(Covers(window, rooms[0], a, b));
    EXPECT_TRUE(Covers(window, rooms[1], d, e));
    EXPECT_EQ(BlocksRightOf(window, toolbox, kLabel).size(), 2u) << "a label for each room";

    run.Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    Sleep(500);
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(window), "artifacts/rooms-rect-undone.bmp"));
    rooms = BlocksRightOf(window, toolbox, kOutline);
    ASSERT_EQ(rooms.size(), 1u) << "one undo takes the last room";
    EXPECT_TRUE(Covers(window, rooms[0], a, b));
    EXPECT_EQ(BlocksRightOf(window, toolbox, kLabel).size(), 1u) << "and its label";
}

// The button in the label's upper right corner opens the Room dialog of its room again.
TEST(RoomsE2E, TheLabelsButtonOpensTheRoomDialog)
{
    MainWindowRun run(Record("StdCommon", "RoomAutoNr3", "1") + "\r\n");
    ASSERT_TRUE(run.Ready());
    HWND window = run.Window();
    HWND toolbox = planner::Toolbox(window);
    ASSERT_NE(toolbox, nullptr);
    std::vector<RECT> entry = RectangleEntry(toolbox);
    ASSERT_EQ(entry.size(), 1u);
    RECT t {};
    GetWindowRect(toolbox, &t);
    RECT c {};
    GetWindowRect(run.Canvas(), &c);
    const POINT a {t.right + 80, c.top + 120}, b {t.right + 240, c.top + 240};
    DrawRoom(run, planner::Centre(planner::ToScreen(toolbox, entry[0])), a, b, "1");
    const std::vector<RECT> labels =
        LabelsWhen(window, toolbox, [](const std::vector<RECT>& l) { return l.size() == 1; });
    ASSERT_EQ(labels.size(), 1u);
    RECT w {};
    GetWindowRect(window, &w);
    // Just inside the box's upper right corner, where the triangle's right angle is.
    const POINT button {w.left + labels[0].right - 8, w.top + labels[0].top + 6};
    planner::ClickAt(button);
    HWND dialog = WaitForPopup("Room");
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(window), "artifacts/rooms-label-button.bmp"));
    ASSERT_NE(dialog, nullptr) << "the label's button did not open the Room dialog";
    EXPECT_EQ(FieldRightOf(dialog, "3. Room"), "1");
    EXPECT_TRUE(harness::ClickButton(dialog, "Cancel"));
}

// The room preferences, opened from the Room dialog: level 3 renamed to Workstation shows at once
// in the Room dialog's caption and in the room's label, which grows with its longer line.
TEST(RoomsE2E, RenamedLevelsShowInTheDialogAndTheLabel)
{
    MainWindowRun run(Record("StdCommon", "RoomAutoNr3", "1") + "\r\n");
    ASSERT_TRUE(run.Ready());
    HWND window = run.Window();
    HWND toolbox = planner::Toolbox(window);
    ASSERT_NE(toolbox, nullptr);
    std::filesystem::create_directories("artifacts");
    std::vector<RECT> entry = RectangleEntry(toolbox);
    ASSERT_EQ(entry.size(), 1u);
    RECT t {};
    GetWindowRect(toolbox, &t);
    RECT c {};
    GetWindowRect(run.Canvas(), &c);
    planner::ClickAt(planner::Centre(planner::ToScreen(toolbox, entry[0])));
    const POINT a {t.right + 80, c.top + 120}, b {t.right + 240, c.top + 240};
    planner::PointTo(a.x, a.y);
    planner::DragFromTo(a, b);
    HWND dialog = WaitForPopup("Room");
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(harness::DescendantWithText(dialog, nullptr, "3. Room"), nullptr);
    const std::vector<RECT> before =
        LabelsWhen(window, toolbox, [](const std::vector<RECT>& l) { return l.size() == 1; });
    ASSERT_EQ(before.size(), 1u);

    HWND preferences = harness::ButtonWithText(dialog, "Preferences...");
    ASSERT_NE(preferences, nullptr);
    harness::MouseClickCentre(preferences);
    HWND prefs = WaitForPopup("Position");
    ASSERT_NE(prefs, nullptr) << "the room preferences did not open";
    std::vector<HWND> lists = harness::VisibleDescendants(prefs, "ComboBox");
    ASSERT_EQ(lists.size(), 3u);
    HWND level3 = lists[2];
    const LRESULT room = SendMessageA(level3, CB_GETCURSEL, 0, 0);
    harness::PostKey(level3, VK_DOWN);  // Room is followed by Workstation
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(level3, CB_GETCURSEL, 0, 0) == room + 1; }));
    HWND ok = harness::VisibleWithText(prefs, "Button", "OK");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(ok) != FALSE; }, 3000));
    harness::MouseClickCentre(ok);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(prefs); }));
    EXPECT_TRUE(WaitUntil(
        [&] { return harness::DescendantWithText(dialog, nullptr, "3. Workstation") != nullptr; }));
    const auto width = [](const RECT& r) { return r.right - r.left; };
    const std::vector<RECT> after = LabelsWhen(window, toolbox, [&](const std::vector<RECT>& l) {
        return l.size() == 1 && width(l[0]) > width(before[0]);
    });
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(window), "artifacts/rooms-renamed.bmp"));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_GT(width(after[0]), width(before[0])) << "the label did not grow with its new line";
}

// A polygonal room clicked corner by corner: the click on the first corner closes the loop, the
// room shows its outline through the corners with its label, and its dialog opens; one undo
// takes the room away with its lines and label.
TEST(RoomsE2E, APolygonalRoomIsClickedCornerByCorner)
{
    MainWindowRun run(Record("StdCommon", "RoomAutoNr3", "1") + "\r\n");
    ASSERT_TRUE(run.Ready());
    HWND window = run.Window();
    HWND toolbox = planner::Toolbox(window);
    ASSERT_NE(toolbox, nullptr);
    std::filesystem::create_directories("artifacts");
    const std::vector<POINT> corners = PolyCorners(run, toolbox);
    DrawPolyRoom(run, toolbox, corners);
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(window), "artifacts/rooms-poly-drawn.bmp"));
    std::vector<RECT> rooms = BlocksRightOf(window, toolbox, kOutline);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_TRUE(Covers(window, rooms[0], corners[0], corners[2]));
    EXPECT_EQ(BlocksRightOf(window, toolbox, kLabel).size(), 1u);

    // The loop, its room and its label are one undo step.
    run.Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil([&] {
        return BlocksRightOf(window, toolbox, kOutline).empty() &&
               BlocksRightOf(window, toolbox, kLabel).empty();
    })) << "one undo did not take the polygonal room away";
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(window), "artifacts/rooms-poly-undone.bmp"));
}

// A placed polygonal room clicked on its outline shows its corner handles (the click marks its
// group); its lower right corner dragged out takes the room's outline with it, and its handle,
// gone with the corner, drags it in again.
TEST(RoomsE2E, APlacedPolygonalRoomsCornerIsDragged)
{
    MainWindowRun run(Record("StdCommon", "RoomAutoNr3", "1") + "\r\n");
    ASSERT_TRUE(run.Ready());
    HWND window = run.Window();
    HWND toolbox = planner::Toolbox(window);
    ASSERT_NE(toolbox, nullptr);
    std::filesystem::create_directories("artifacts");
    const std::vector<POINT> corners = PolyCorners(run, toolbox);
    DrawPolyRoom(run, toolbox, corners);
    planner::ClickAt(POINT {corners[1].x, (corners[1].y + corners[2].y) / 2});
    planner::PointTo(corners[2].x + 60, corners[2].y + 60);
    // The corner's handle, drawn a little behind the corner along its line: the middle of the
    // handles' yellow near it.
    const auto handleAt = [&](POINT corner) {
        POINT grip {0, 0};
        WaitUntil([&] {
            RECT w {};
            GetWindowRect(window, &w);
            const harness::Capture shot = harness::CaptureWindow(window);
            long sx = 0, sy = 0, n = 0;
            for (int y = corner.y - w.top - 10; y <= corner.y - w.top + 10; y++)
                for (int x = corner.x - w.left - 10; x <= corner.x - w.left + 10; x++)
                    if (x >= 0 && y >= 0 && x < shot.width && y < shot.height &&
                        (shot.At(x, y) & 0xFFFFFF) == 0xFFD000) {
                        sx += x;
                        sy += y;
                        n++;
                    }
            if (n) grip = POINT {w.left + sx / n, w.top + sy / n};
            return n > 0;
        });
        return grip;
    };
    // The outline runs from the upper right corner to the dragged one and on to the lower left
    // one, and the corner's old edges are gone (the handles' squares cut the outline into
    // pieces, so it is sought along the edges).
    const auto along = [](POINT a, POINT b, double f) {
        return POINT {a.x + static_cast<LONG>(std::lround((b.x - a.x) * f)),
                      a.y + static_cast<LONG>(std::lround((b.y - a.y) * f))};
    };
    const auto outlineNear = [&](const harness::Capture& shot, POINT p) {
        RECT w {};
        GetWindowRect(window, &w);
        for (int y = p.y - w.top - 2; y <= p.y - w.top + 2; y++)
            for (int x = p.x - w.left - 2; x <= p.x - w.left + 2; x++)
                if (x >= 0 && y >= 0 && x < shot.width && y < shot.height &&
                    (shot.At(x, y) & 0xFFFFFF) == kOutline)
                    return true;
        return false;
    };
    const auto follows = [&](POINT from, POINT to) {
        return WaitUntil([&] {
            const harness::Capture shot = harness::CaptureWindow(window);
            for (double f : {0.3, 0.5, 0.7})
                if (!outlineNear(shot, along(corners[1], to, f)) ||
                    !outlineNear(shot, along(to, corners[3], f)))
                    return false;
            return !outlineNear(shot, along(corners[1], from, 0.5)) &&
                   !outlineNear(shot, along(from, corners[3], 0.5));
        });
    };
    POINT grip = handleAt(corners[2]);
    ASSERT_NE(grip.x, 0) << "no handle at the corner";
    const POINT moved {corners[2].x + 80, corners[2].y + 60};
    planner::DragFromTo(grip, moved);
    planner::PointTo(moved.x + 60, moved.y + 60);
    const bool followed = follows(corners[2], moved);
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(window), "artifacts/rooms-poly-corner.bmp"));
    EXPECT_TRUE(followed) << "the room's outline did not follow its corner";
    // The handle went with the corner: it takes the corner on again.
    grip = handleAt(moved);
    ASSERT_NE(grip.x, 0) << "no handle at the moved corner";
    const POINT back {corners[2].x - 40, corners[2].y + 20};
    planner::DragFromTo(grip, back);
    planner::PointTo(back.x + 100, back.y + 80);
    const bool again = follows(moved, back);
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(window), "artifacts/rooms-poly-corner-again.bmp"));
    EXPECT_TRUE(again) << "the corner did not follow its handle a second time";
}

// A room dragged by its lower edge and let go stays selected, its label lit: the label is drawn
// once, with no copy of its box beside it (the strips right of and below the box stay white but
// for the room's outline crossing them).
TEST(RoomsE2E, ADraggedRoomsLitLabelIsDrawnOnce)
{
    MainWindowRun run(Record("StdCommon", "RoomAutoNr3", "1") + "\r\n");
    ASSERT_TRUE(run.Ready());
    HWND window = run.Window();
    HWND toolbox = planner::Toolbox(window);
    ASSERT_NE(toolbox, nullptr);
    std::filesystem::create_directories("artifacts");
    std::vector<RECT> entry = RectangleEntry(toolbox);
    ASSERT_EQ(entry.size(), 1u);
    RECT t {};
    GetWindowRect(toolbox, &t);
    RECT c {};
    GetWindowRect(run.Canvas(), &c);
    const POINT a {t.right + 80, c.top + 120}, b {t.right + 240, c.top + 240};
    DrawRoom(run, planner::Centre(planner::ToScreen(toolbox, entry[0])), a, b, "1");
    // The new room's label, unlit; the room follows the pointer, so its label will be that much
    // further.
    const std::vector<RECT> labels =
        LabelsWhen(window, toolbox, [](const std::vector<RECT>& l) { return l.size() == 1; });
    ASSERT_EQ(labels.size(), 1u);
    const POINT grip {a.x + 3 * (b.x - a.x) / 4, b.y};
    const POINT by {70, 50};
    planner::DragFromTo(grip, {grip.x + by.x, grip.y + by.y});
    RECT l = labels[0];
    OffsetRect(&l, by.x, by.y);
    const harness::Capture lit = harness::CaptureWhen(window, [&](const harness::Capture& c) {
        return harness::NearColour(c.At((l.left + l.right) / 2, l.bottom - 3), kOutline);
    });
    EXPECT_TRUE(harness::SaveShot(lit, "artifacts/rooms-rect-dragged-lit.bmp"));
    for (int x : {l.left + 2, (l.left + l.right) / 2, l.right - 2})
        ASSERT_TRUE(harness::NearColour(lit.At(x, l.bottom - 3), kOutline))
            << "the dragged room's label is not lit where expected, at " << x;
    const auto inked = [&](int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; y++)
            for (int x = left; x < right; x++) n += lit.At(x, y) != 0xFFFFFF;
        return n;
    };
    const int right = inked(l.right + 3, l.top + 12, l.right + 9, l.bottom);
    const int below = inked(l.left + 12, l.bottom + 3, l.right, l.bottom + 9);
    EXPECT_LT(right, 2 * 6 + 6) << "a copy of the label beside it";
    EXPECT_LT(below, 2 * 6 + 6) << "a copy of the label below it";
}

// A label dragged away by its box goes alone: the room stays where it was drawn.
TEST(RoomsE2E, ALabelDraggedAwayLeavesItsRoomWhereItIs)
{
    MainWindowRun run(Record("StdCommon", "RoomAutoNr3", "1") + "\r\n");
    ASSERT_TRUE(run.Ready());
    HWND window = run.Window();
    HWND toolbox = planner::Toolbox(window);
    ASSERT_NE(toolbox, nullptr);
    std::filesystem::create_directories("artifacts");
    std::vector<RECT> entry = RectangleEntry(toolbox);
    ASSERT_EQ(entry.size(), 1u);
    RECT t {};
    GetWindowRect(toolbox, &t);
    RECT c {};
    GetWindowRect(run.Canvas(), &c);
    const POINT a {t.right + 80, c.top + 120}, b {t.right + 240, c.top + 240};
    DrawRoom(run, planner::Centre(planner::ToScreen(toolbox, entry[0])), a, b, "1");
    const std::vector<RECT> labels =
        LabelsWhen(window, toolbox, [](const std::vector<RECT>& l) { return l.size() == 1; });
    ASSERT_EQ(labels.size(), 1u);
    RECT w {};
    GetWindowRect(window, &w);
    const RECT l = labels[0];
    // By the box's left part, away from its button.
    const POINT grip {w.left + l.left + 6, w.top + (l.top + l.bottom) / 2};
    const int by = 260;
    planner::DragFromTo(grip, {grip.x + by, grip.y});
    // The label, lit or not, that far to the right; the room's outline where it was.
    bool moved = false, stayed = false;
    WaitUntil([&] {
        moved = stayed = false;
        for (unsigned colour : {kLabel, kOutline})
            for (const RECT& r : BlocksRightOf(window, toolbox, colour)) {
                moved |= std::abs(r.left - (l.left + by)) <= 3 &&
                         std::abs((r.right - r.left) - (l.right - l.left)) <= 3;
                stayed |= colour == kOutline && Covers(window, r, a, b);
            }
        return moved && stayed;
    });
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(window), "artifacts/rooms-label-dragged.bmp"));
    EXPECT_TRUE(moved) << "the label did not follow the pointer";
    EXPECT_TRUE(stayed) << "the room went with its label";
}

// While a new room's far corner follows the pointer, a yellow panel beside it shows its length
// and width; the panel goes when the room is let go.
TEST(RoomsE2E, ARoomBeingDrawnShowsItsSizeInAPanel)
{
    MainWindowRun run(Record("StdCommon", "RoomAutoNr3", "1") + "\r\n");
    ASSERT_TRUE(run.Ready());
    HWND window = run.Window();
    HWND toolbox = planner::Toolbox(window);
    ASSERT_NE(toolbox, nullptr);
    std::filesystem::create_directories("artifacts");
    std::vector<RECT> entry = RectangleEntry(toolbox);
    ASSERT_EQ(entry.size(), 1u);
    RECT t {};
    GetWindowRect(toolbox, &t);
    RECT c {};
    GetWindowRect(run.Canvas(), &c);
    const POINT a {t.right + 80, c.top + 120}, b {t.right + 240, c.top + 240};
    // The panel's colour (numbered colour 10), wider than any handle of that colour.
    constexpr unsigned kPanel = 0xFFD000;
    const auto panels = [&] {
        size_t n = 0;
        for (const RECT& r : BlocksRightOf(window, toolbox, kPanel)) n += r.right - r.left > 80;
        return n;
    };
    planner::ClickAt(planner::Centre(planner::ToScreen(toolbox, entry[0])));
    planner::PressForDrag(a);
    for (int i = 1; i <= 10; i++)
        planner::PointTo(a.x + (b.x - a.x) * i / 10, a.y + (b.y - a.y) * i / 10);
    EXPECT_TRUE(WaitUntil([&] { return panels() == 1; })) << "no panel while the room is drawn";
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(window), "artifacts/rooms-rect-panel.bmp"));
    harness::SendMouseAt(b.x, b.y, MOUSEEVENTF_LEFTUP);
    HWND dialog = WaitForPopup("Room");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(harness::ClickButton(dialog, "Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return panels() == 0; })) << "the panel stayed";
}

// A polygonal room drawn beside a rectangular one that is still selected, closed by a double click
// on its last corner as the status bar says: its Room dialog opens on the new room, live, with the
// new room's number; a number typed there is what the room takes with OK. Before, the double
// click left the loop open, and the dialog showed the other room's values with every field
// greyed.
TEST(RoomsE2E, APolygonalRoomClosedBesideAnotherOpensALiveDialogOnItself)
{
    MainWindowRun run(Record("StdCommon", "RoomAutoNr3", "1") + "\r\n");
    ASSERT_TRUE(run.Ready());
    HWND window = run.Window();
    HWND toolbox = planner::Toolbox(window);
    ASSERT_NE(toolbox, nullptr);
    std::filesystem::create_directories("artifacts");
    std::vector<RECT> entry;
    WaitUntil([&] { return (entry = RectangleEntry(toolbox)).size() == 1; });
    ASSERT_EQ(entry.size(), 1u);
    RECT t {};
    GetWindowRect(toolbox, &t);
    RECT c {};
    GetWindowRect(run.Canvas(), &c);
    const POINT a {t.right + 40, c.top + 80}, b {t.right + 160, c.top + 200};
    DrawRoom(run, planner::Centre(planner::ToScreen(toolbox, entry[0])), a, b, "1");
    // The rectangle chosen again by its lower edge, then the polygon drawn right of it.
    planner::ClickAt(POINT {(a.x + b.x) / 2, b.y});
    const std::vector<POINT> corners = {
        {b.x + 120, a.y}, {b.x + 300, a.y}, {b.x + 300, a.y + 140}, {b.x + 120, a.y + 140}};
    std::vector<RECT> rect, marks;
    WaitUntil([&] {
        rect = RectangleEntry(toolbox);
        marks = planner::ColourBlocks(harness::CaptureWindow(toolbox), 0xFFD000);
        return rect.size() == 1 && !marks.empty();
    });
    ASSERT_FALSE(marks.empty());
    const POINT rectAt = planner::Centre(planner::ToScreen(toolbox, rect[0]));
    const POINT markerAt = planner::Centre(planner::ToScreen(toolbox, marks.back()));
    planner::ClickAt(POINT {(rectAt.x + markerAt.x) / 2, rectAt.y});
    // The status bar tells how the loop is closed; a double click on the last corner does.
    planner::PointTo(corners[0].x, corners[0].y);
    harness::Spied shown;
    EXPECT_TRUE(WaitUntil([&] {
        if (!harness::Spy(window, &shown)) return false;
        for (const std::string& part : shown.status)
            if (part.find("double click closes it") != std::string::npos) return true;
        return false;
    })) << "no hint how to close the room: "
        << (shown.status.empty() ? "" : shown.status[0]);
    for (const POINT& p : corners) {
        if (&p == &corners.back()) break;
        planner::ClickAt(p);
        if (&p == &corners[0]) continue;
        planner::PointTo(p.x + 5, p.y + 5);
        planner::PointTo(p.x, p.y);
    }
    const POINT last = corners.back();
    planner::PointTo(last.x, last.y);
    harness::MouseClickAt(last.x, last.y);
    harness::MouseClickAt(last.x, last.y);
    HWND dialog = WaitForPopup("Room");
    ASSERT_NE(dialog, nullptr) << "the Room dialog did not open on the closed room";
    HWND number = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        number = EditRightOf(dialog, "3. Room");
        return number && harness::FieldText(number) == "2" && IsWindowEnabled(number);
    })) << "the dialog shows "
        << FieldRightOf(dialog, "3. Room") << ", its field "
        << (number && IsWindowEnabled(number) ? "enabled" : "greyed");
    harness::SaveShot(harness::CaptureWindow(dialog), "artifacts/rooms-poly-dialog.bmp");
    harness::MouseClickCentre(number);
    SendMessageA(number, EM_SETSEL, 0, -1);
    planner::Keys({'7'});
    HWND ok = harness::VisibleWithText(dialog, "Button", "OK");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(ok) != FALSE; })) << "OK stays greyed";
    harness::MouseClickCentre(ok);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
    run.Focus();
    planner::Keys({VK_ESCAPE});
    // The polygon's label, right of the rectangle's, opens the dialog on its room again.
    const std::vector<RECT> labels =
        LabelsWhen(window, toolbox, [](const std::vector<RECT>& l) { return l.size() == 2; });
    ASSERT_EQ(labels.size(), 2u);
    const RECT& label = labels[0].left > labels[1].left ? labels[0] : labels[1];
    RECT w {};
    GetWindowRect(window, &w);
    planner::ClickAt(POINT {w.left + label.right - 8, w.top + label.top + 6});
    dialog = WaitForPopup("Room");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return FieldRightOf(dialog, "3. Room") == "7"; }))
        << FieldRightOf(dialog, "3. Room");
    EXPECT_TRUE(harness::ClickButton(dialog, "Cancel"));
}
