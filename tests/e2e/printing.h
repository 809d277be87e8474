// Printing as the user does it in the end-to-end tests: the system's print set-up given the tests'
// queue and a paper, File menu entries chosen with the arrows, the PrintOut dialog's boxes and its
// PDF button with the system's save dialog.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"

namespace mainwin {

// The combo boxes of the printers and of the paper sizes in the system's print set-up dialog.
inline constexpr int kPrinterCombo = 0x470;
inline constexpr int kPaperCombo = 0x471;

// The tests' CUPS-PDF queue, the default printer while the tests run.
inline constexpr char kTestQueue[] = "PDF";

// A visible system dialog (#32770) of the process that passes the test, or null after the time:
// a notice of the program is such a dialog too.
HWND WaitForSystemDialog(DWORD pid, harness::FunctionRef<bool(HWND)> is, DWORD timeoutMs = 10000);

// The button once it shows enabled: a dialog may show before the program has caught up with it
// (the frame dialog opens on a new frame's drop and takes its controls off grey when the frame
// is selected).
inline void PressButton(HWND dialog, const std::string& label)
{
    HWND button = nullptr;
    WaitUntil([&] {
        button = harness::VisibleWithText(dialog, "Button", label);
        return button && IsWindowEnabled(button);
    });
    ASSERT_NE(button, nullptr) << "no button " << label;
    ASSERT_TRUE(IsWindowEnabled(button)) << label << " is greyed";
    harness::MouseClickCentre(button);
    Sleep(300);
}

// A combo box's entry of that text chosen, as the list's selection change does it.
inline void ChooseEntry(HWND dialog, int id, const std::string& text)
{
    HWND combo = GetDlgItem(dialog, id);
    ASSERT_NE(combo, nullptr);
    const LRESULT item =
        SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
    ASSERT_NE(item, CB_ERR) << "no entry " << text;
    if (SendMessageA(combo, CB_GETCURSEL, 0, 0) == item) return;
    SendMessageA(combo, CB_SETCURSEL, WPARAM(item), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

// The system's print set-up: the tests' queue and the paper chosen by their names and confirmed.
inline void ChoosePaper(DWORD pid, const std::string& paper)
{
    HWND setup = WaitForSystemDialog(
        pid, [](HWND w) { return GetDlgItem(w, kPaperCombo) != nullptr; }, 60000);
    if (!setup)
        harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()),
                          "artifacts/print-setup-missing.bmp");
    ASSERT_NE(setup, nullptr) << "the print set-up did not open";
    ChooseEntry(setup, kPrinterCombo, kTestQueue);
    ChooseEntry(setup, kPaperCombo, paper);
    ASSERT_TRUE(harness::ClickDialogButton(setup, "OK"));
    WaitUntil([&] { return !IsWindow(setup) || !IsWindowVisible(setup); });
}

// The path typed into the system's save dialog and confirmed.
inline void SaveInDialog(DWORD pid, const std::string& path)
{
    HWND dialog = WaitForSystemDialog(
        pid, [](HWND w) { return harness::DescendantWithText(w, "Button", "&Save") != nullptr; });
    ASSERT_NE(dialog, nullptr) << "no save dialog";
    HWND edit = harness::FindChild(dialog, "Edit");
    ASSERT_NE(edit, nullptr);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    ASSERT_TRUE(harness::ClickButton(dialog, "&Save"));
    WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

// An entry of a menu of the bar chosen with the keyboard (the menus of another process are
// walked by the arrows): File opened, the arrows right to the menu, down to the entry.
bool ChooseMenuEntry(const harness::Process& process, HWND window, const std::string& menu,
                     const std::string& entry);

// File > New while a drawing with a file is open: chosen, and done once the window's title no
// longer names the file and the window answers a message again (the command has ended).
bool NewDrawing(const harness::Process& process, HWND window, DWORD timeoutMs = 30000);

// A check box set to the state with a click, as the user sets it.
inline void SetBox(HWND dialog, const std::string& label, bool on)
{
    HWND box = harness::VisibleWithText(dialog, "Button", label);
    ASSERT_NE(box, nullptr) << "no box " << label;
    auto checked = [&] { return (SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED) == on; };
    if (checked()) return;
    harness::MouseClickCentre(box);
    EXPECT_TRUE(WaitUntil(checked)) << label;
}

// The enabled button of that label (the dialog has two "Printer..." buttons, one greyed).
HWND EnabledButton(HWND dialog, const std::string& label);

// The file once it holds something and has stopped growing.
bool WaitForWrittenFile(const std::filesystem::path& file);

// The PDF button of the PrintOut dialog: the file chosen in the system's save dialog, written.
// Without a viewer the program says so and keeps the file.
inline void WritePdf(const harness::Process& process, HWND print, const std::filesystem::path& pdf)
{
    std::filesystem::remove(pdf);
    PressButton(print, "PDF...");
    SaveInDialog(process.pid, harness::ToWinPath(pdf.string()));
    EXPECT_TRUE(WaitForWrittenFile(pdf)) << pdf;
    // The shell's answer may take long on a busy machine: the notice is looked for until the
    // dialog's thread, done with the file, answers without one.
    const DWORD start = GetTickCount();
    HWND notice = nullptr;
    while (!(notice = harness::WaitForDialogWithButton(process, "Continue", 500)) &&
           GetTickCount() - start < 30000) {
        DWORD_PTR answer = 0;
        if (GetTickCount() - start >= 2000 &&
            SendMessageTimeoutA(print, WM_NULL, 0, 0, SMTO_NORMAL, 200, &answer) &&
            IsWindowEnabled(print))
            break;
    }
    if (notice) harness::ClickDialogButton(notice, "Continue");
}

}  // namespace mainwin
