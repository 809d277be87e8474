// The open dialog of the real program with its drawing preview: a drawing saved by the program is
// chosen in the dialog's file list the way a user does, and the panel beside the list shows a
// picture and the drawing's texts. An empty drawing has no picture of its own, so the shipped
// program's shows the placeholder; the planner probe (the program with the tests' package)
// saves a plan with its picture, a JPEG made by the rendering kit (kept as
// artifacts/open-dialog-plan-picture.jpg, which opendialog_check.sh has ImageMagick identify),
// and after the drawing is closed the dialog shows that picture: the plan's box in its colour.
// At the dealers' user level 20 (the probe's "level20") the title names the product data's
// version in brackets and a saved drawing's preview the full system with V6.52. Pictures of the
// dialogs are kept.
#include "tests/e2e/mainwin.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/planner.h"
#include "tests/harness/inproc.h"

using harness::Descendants;

using namespace mainwin;

namespace {

// The pixels of a capture of the dialog inside one of its children that differ from the colour.
int PixelsOtherThan(const harness::Capture& shot, HWND dialog, HWND child, unsigned colour)
{
    RECT d {}, c {};
    GetWindowRect(dialog, &d);
    GetWindowRect(child, &c);
    int count = 0;
    for (LONG y = std::max(c.top, d.top); y < std::min(c.bottom, d.bottom); ++y)
        for (LONG x = std::max(c.left, d.left); x < std::min(c.right, d.right); ++x) {
            size_t at = size_t(y - d.top) * size_t(shot.width) + size_t(x - d.left);
            if (at < shot.pixels.size() && shot.pixels[at] != colour) ++count;
        }
    return count;
}

// The top left corner of a list entry in the list's client area, asked of the program through a
// point in its own memory.
POINT ItemPosition(const harness::Process& process, HWND list, int item)
{
    POINT at {0, 0};
    HANDLE other =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process.pid);
    if (!other) return at;
    void* remote = VirtualAllocEx(other, nullptr, sizeof at, MEM_COMMIT, PAGE_READWRITE);
    if (remote) {
        SendMessageA(list, LVM_GETITEMPOSITION, item, reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(other, remote, &at, sizeof at, nullptr);
        VirtualFreeEx(other, remote, 0, MEM_RELEASE);
    }
    CloseHandle(other);
    return at;
}

std::string Where(HWND w, const char* name)
{
    RECT r {};
    GetWindowRect(w, &r);
    return std::string(name) + " " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) +
           (IsWindowVisible(w) ? " shown; " : " hidden; ");
}

unsigned ButtonFace()
{
    COLORREF c = GetSysColor(COLOR_BTNFACE);
    return (unsigned(GetRValue(c)) << 16) | (unsigned(GetGValue(c)) << 8) | GetBValue(c);
}

// The open dialog's list with the one entry of the folder selected by a click, as a user does.
::testing::AssertionResult SelectOnlyEntry(const harness::Process& process, HWND dialog)
{
    HWND list = nullptr;
    if (!WaitUntil([&] {
            list = harness::FindChild(dialog, "SysListView32");
            return list && SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 1;
        }))
        return ::testing::AssertionFailure()
               << "the folder's list does not show the drawing: "
               << (list ? SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) : -1) << " entries";
    POINT at = ItemPosition(process, list, 0);
    at.x += 12;
    at.y += 6;
    harness::PostClick(list, at.x, at.y);
    if (!WaitUntil([&] { return SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) == 1; }))
        return ::testing::AssertionFailure()
               << "the drawing was not selected, clicked at " << at.x << "," << at.y;
    return ::testing::AssertionSuccess();
}

// The preview picture section of a drawing file: the header's word 12 (words are big-endian)
// gives its offset, where a 32-bit length and the bytes follow; word 13 says it is a JPEG. Empty
// when there is none.
std::string PreviewSection(const std::string& drawing, bool* jpeg)
{
    std::ifstream in(drawing, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto word = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) v = v << 8 | uint8_t(bytes[at + i]);
        return int32_t(v);
    };
    *jpeg = word(13 * 4) != 0;
    const int32_t offset = word(12 * 4);
    const int32_t length = offset > 0 ? word(size_t(offset)) : 0;
    if (offset < 128 || length <= 0 || size_t(offset) + 4 + size_t(length) > bytes.size())
        return "";
    return bytes.substr(size_t(offset) + 4, size_t(length));
}

// Pixels of a capture of the dialog inside a child within a tolerance of the colour (0xRRGGBB).
int PixelsNear(const harness::Capture& shot, HWND dialog, HWND child, unsigned colour, int within)
{
    RECT d {}, c {};
    GetWindowRect(dialog, &d);
    GetWindowRect(child, &c);
    int count = 0;
    for (LONG y = std::max(c.top, d.top); y < std::min(c.bottom, d.bottom); ++y)
        for (LONG x = std::max(c.left, d.left); x < std::min(c.right, d.right); ++x) {
            size_t at = size_t(y - d.top) * size_t(shot.width) + size_t(x - d.left);
            if (at >= shot.pixels.size()) continue;
            bool close = true;
            for (int shift : {16, 8, 0})
                close = close && std::abs(int((shot.pixels[at] >> shift) & 255) -
                                          int((colour >> shift) & 255)) <= within;
            count += close;
        }
    return count;
}

}  // namespace

TEST(OpenDialogE2E, ChosenDrawingShowsItsPreview)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    // A folder of its own, so the drawing is the list's first and only entry.
    const std::string folder = run.Sandbox().Dir() + "\\pick";
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    const std::string drawing = folder + "\\preview.zr";
    ASSERT_TRUE(run.SaveAs(drawing)) << "File > Save As wrote no " << drawing;
    run.Focus();

    // Ctrl+O, the shortcut of File, Open.
    Key(VK_CONTROL, false);
    Press('O');
    Key(VK_CONTROL, true);
    HWND dialog = harness::WaitForDialog(run.Process());
    ASSERT_NE(dialog, nullptr) << "Ctrl+O showed no open dialog";

    // The file name field (edt1), or the edit inside its combo box (cmb13).
    HWND edit = GetDlgItem(dialog, 0x480);
    if (!edit && GetDlgItem(dialog, 0x47c))
        edit = harness::FindChild(GetDlgItem(dialog, 0x47c), "Edit");
    if (!edit) edit = harness::FindChild(dialog, "Edit");
    ASSERT_NE(edit, nullptr);
    // The dialog starts in the current drawing's folder.
    ASSERT_TRUE(SelectOnlyEntry(run.Process(), dialog))
        << "; the name field shows \"" << harness::WindowText(edit) << "\"";

    // The panel and its picture canvas, which the program adds beside the file list.
    std::vector<HWND> panels = Descendants(dialog, "zr-control");
    std::vector<HWND> pictures = Descendants(dialog, "zr-canvas");
    ASSERT_EQ(panels.size(), 1u) << "the open dialog has no preview panel";
    ASSERT_EQ(pictures.size(), 1u) << "the preview panel has no picture";
    EXPECT_TRUE(IsWindowVisible(pictures[0]));

    const unsigned face = ButtonFace();
    // The picture and the panel's texts paint in their own turns: wait for both.
    harness::Capture shot = harness::CaptureWhen(dialog, [&](const harness::Capture& c) {
        const int picture = PixelsOtherThan(c, dialog, pictures[0], face);
        return picture > 0 && PixelsOtherThan(c, dialog, panels[0], face) > picture;
    });
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/open-dialog-preview.bmp"));
    // The picture shows something besides the face colour, inside its border.
    RECT pr {};
    GetWindowRect(pictures[0], &pr);
    const int inner = (pr.right - pr.left - 4) * (pr.bottom - pr.top - 4);
    EXPECT_GT(PixelsOtherThan(shot, dialog, pictures[0], face), inner / 100)
        << "the preview picture is empty; " << Where(dialog, "dialog") << Where(panels[0], "panel")
        << Where(pictures[0], "picture") << Where(GetParent(panels[0]), "template");
    // The panel's texts (the file's version and data) stand right of the picture.
    EXPECT_GT(PixelsOtherThan(shot, dialog, panels[0], face),
              PixelsOtherThan(shot, dialog, pictures[0], face))
        << "the preview panel shows no text";

    ASSERT_TRUE(harness::ClickButton(dialog, "Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

TEST(OpenDialogE2E, PlanSavedClosedAndOpenedAgainShowsItsOwnPicture)
{
    constexpr unsigned kBoxColour = 0xDEC496;  // the tests' package fills its boxes so
    MainWindowRun run("", ProbeBeside("planner\\zrplan.exe"));
    ASSERT_TRUE(run.Ready());
    // One box from the package's page, dropped right of the toolbox.
    HWND toolbox = planner::Toolbox(run.Window());
    ASSERT_NE(toolbox, nullptr);
    harness::Capture page = harness::CaptureWhen(toolbox, [&](const harness::Capture& c) {
        return planner::ColourBlocks(c, kBoxColour).size() == 2;
    });
    std::vector<RECT> entries = planner::ColourBlocks(page, kBoxColour);
    ASSERT_EQ(entries.size(), 2u) << "the test page's entries are not shown";
    RECT toolboxRect {}, area {};
    GetWindowRect(toolbox, &toolboxRect);
    GetWindowRect(run.Canvas(), &area);
    planner::ClickAt(planner::Centre(planner::ToScreen(toolbox, entries[0])));
    const POINT drop {toolboxRect.right + (area.right - toolboxRect.right) / 2, area.top + 150};
    planner::PointTo(drop.x - 20, drop.y - 20);
    planner::ClickAt(drop);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    planner::PointTo(area.right - 5, area.bottom - 5);
    harness::Capture placed = harness::CaptureWhen(run.Canvas(), [&](const harness::Capture& c) {
        return !planner::ColourBlocks(c, kBoxColour, toolboxRect.right - area.left + 1).empty();
    });
    ASSERT_FALSE(
        planner::ColourBlocks(placed, kBoxColour, toolboxRect.right - area.left + 1).empty())
        << "the box was not placed";

    // Saved: the file carries the plan's picture as a JPEG.
    const std::string folder = run.Sandbox().Dir() + "\\pick";
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    const std::string drawing = folder + "\\plan.zr";
    ASSERT_TRUE(run.SaveAs(drawing)) << "File > Save As wrote no " << drawing;
    bool jpeg = false;
    const std::string section = PreviewSection(drawing, &jpeg);
    EXPECT_TRUE(jpeg);
    ASSERT_GT(section.size(), 100u) << "the saved plan carries no picture";
    EXPECT_EQ(section.compare(0, 3, "\xFF\xD8\xFF"), 0);
    std::filesystem::create_directories("artifacts");
    std::ofstream("artifacts/open-dialog-plan-picture.jpg", std::ios::binary) << section;

    // Closed (File, New), then opened again: the dialog shows the plan's own picture.
    run.Focus();
    ASSERT_NE(run.OpenMenu('F'), nullptr);
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] {
        harness::Capture c = harness::CaptureWindow(run.Canvas());
        return planner::ColourBlocks(c, kBoxColour, toolboxRect.right - area.left + 1).empty();
    })) << "File > New kept the plan";
    run.Focus();
    Key(VK_CONTROL, false);
    Press('O');
    Key(VK_CONTROL, true);
    HWND dialog = harness::WaitForDialog(run.Process());
    ASSERT_NE(dialog, nullptr) << "Ctrl+O showed no open dialog";
    // The dialog's name field takes the folder, and Enter shows it.
    HWND edit = GetDlgItem(dialog, 0x480);
    if (!edit && GetDlgItem(dialog, 0x47c))
        edit = harness::FindChild(GetDlgItem(dialog, 0x47c), "Edit");
    if (!edit) edit = harness::FindChild(dialog, "Edit");
    ASSERT_NE(edit, nullptr);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    harness::PostKey(edit, VK_RETURN);
    ASSERT_TRUE(SelectOnlyEntry(run.Process(), dialog));
    std::vector<HWND> pictures = Descendants(dialog, "zr-canvas");
    ASSERT_EQ(pictures.size(), 1u) << "the preview panel has no picture";
    harness::Capture shot = harness::CaptureWhen(dialog, [&](const harness::Capture& c) {
        return PixelsNear(c, dialog, pictures[0], kBoxColour, 24) > 20;
    });
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/open-dialog-plan-preview.bmp"));
    EXPECT_GT(PixelsNear(shot, dialog, pictures[0], kBoxColour, 24), 20)
        << "the preview does not show the plan's box";
    ASSERT_TRUE(harness::ClickButton(dialog, "Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

// The product at user level 20: its title, a saved drawing's preview items as the open dialog
// reads and shows them (the dialog's picture: artifacts/open-dialog-level20.bmp), and the
// database editor of that level locked until an administrator password is set.
TEST(OpenDialogE2E, AtLevelTwentyTheFullSystemIsNamed)
{
    MainWindowRun run("", ProbeBeside("planner\\zrplan.exe"), {"level20"});
    ASSERT_TRUE(run.Ready());
    const std::string title = "Ostravend V5.60 Dravik System V5.2 [6.52]";
    EXPECT_TRUE(harness::WaitForText(run.Window(), title)) << harness::WindowText(run.Window());
    const std::string folder = run.Sandbox().Dir() + "\\pick";
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    const std::string drawing = folder + "\\level20.zr";
    ASSERT_TRUE(run.SaveAs(drawing)) << "File > Save As wrote no " << drawing;
    EXPECT_TRUE(harness::WaitForText(run.Window(), "level20")) << harness::WindowText(run.Window());
    EXPECT_EQ(harness::WindowText(run.Window()).rfind(title + " - ", 0), 0u)
        << harness::WindowText(run.Window());
    std::ifstream in(drawing, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    for (const char* item : {"DravikSystem", "DrvMainVersion", "V6.52"})
        EXPECT_NE(bytes.find(item), std::string::npos) << item;
    EXPECT_EQ(bytes.find("DrvLightVersion"), std::string::npos);

    run.Focus();
    Key(VK_CONTROL, false);
    Press('O');
    Key(VK_CONTROL, true);
    HWND dialog = harness::WaitForDialog(run.Process());
    ASSERT_NE(dialog, nullptr) << "Ctrl+O showed no open dialog";
    ASSERT_TRUE(SelectOnlyEntry(run.Process(), dialog));
    std::vector<HWND> panels = Descendants(dialog, "zr-control");
    ASSERT_EQ(panels.size(), 1u) << "the open dialog has no preview panel";
    const unsigned face = ButtonFace();
    harness::Capture shot = harness::CaptureWhen(dialog, [&](const harness::Capture& c) {
        return PixelsOtherThan(c, dialog, panels[0], face) > 200;
    });
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/open-dialog-level20.bmp"));
    EXPECT_GT(PixelsOtherThan(shot, dialog, panels[0], face), 200) << "the panel shows no lines";
    ASSERT_TRUE(harness::ClickButton(dialog, "Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));

    run.Focus();
    ASSERT_NE(run.OpenMenu('F'), nullptr);
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "&Database editor..."));
    Press(VK_RETURN);
    HWND editor = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        editor = harness::WaitForWindow(run.Process(), "zr-popup", 0);
        return editor && IsWindowVisible(editor) &&
               harness::WindowText(editor) == "Database editor";
    })) << "no database editor";
    HWND open = nullptr, newPassword = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        open = harness::DescendantWithText(editor, "Button", "Open");
        newPassword = harness::DescendantWithText(editor, "Button", "Change password...");
        return open && newPassword;
    }));
    EXPECT_FALSE(IsWindowEnabled(open)) << "the catalogue's databases open without a password";
    EXPECT_TRUE(IsWindowVisible(newPassword) && IsWindowEnabled(newPassword));
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}
