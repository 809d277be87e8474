// The open dialog of the real program with its drawing preview: a drawing saved by the program is
// chosen in the dialog's file list the way a user does, and the panel beside the list shows a
// picture (the placeholder while saved drawings carry no picture of their own) and the drawing's
// texts. A picture of the dialog is kept.
#include "tests/e2e/mainwin.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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
    HWND list = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        list = harness::FindChild(dialog, "SysListView32");
        return list && SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 1;
    })) << "the folder's list does not show the drawing: "
        << (list ? SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) : -1) << " entries";
    // A click on the entry, a little inside its top left corner.
    POINT at = ItemPosition(run.Process(), list, 0);
    at.x += 12;
    at.y += 6;
    harness::PostClick(list, at.x, at.y);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) == 1; }))
        << "the drawing was not selected; the name field shows \"" << harness::WindowText(edit)
        << "\", selected entries " << SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0)
        << ", clicked at " << at.x << "," << at.y;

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
    EXPECT_TRUE(harness::SaveBmp(shot, "artifacts/open-dialog-preview.bmp"));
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
