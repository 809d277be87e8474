// The real program's main window driven as a user would: keys through the system's input (the
// menus of another process cannot be read under Wine, so they are worked by keyboard; entries are
// chosen with the arrows, as the letters of a menu's entries do not choose them there) and the
// file dialog filled in.
#pragma once

#include "tests/e2e/e2e.h"
#include "tests/harness/inproc.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace mainwin {

void Key(WORD vk, bool up);

void Press(WORD vk);

void AltLetter(char letter);

// Waits until the condition holds; answers whether it did.
bool WaitUntil(harness::FunctionRef<bool()> condition, DWORD timeoutMs = 10000);

// The program's popup of that title once it shows, or null after the time.
HWND WaitForShownPopup(DWORD pid, const std::string& title, DWORD timeoutMs = 10000);

// A cell's editor opened with a click at the sheet's client point; each text then replaces the
// cell's and its key ends it (Tab: the next cell to the right, Return: the one below), each new
// editor waited for. The last key is Escape, which closes the editor without a change.
struct CellStep {
    std::string text;
    WORD key;
};
inline void TypeIntoCells(HWND sheet, POINT at, const std::vector<CellStep>& steps)
{
    harness::PostClick(sheet, at.x, at.y);
    for (const CellStep& step : steps) {
        HWND edit = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            return (edit = harness::FindChild(sheet, "Edit")) != nullptr;
        })) << "no editor for "
            << step.text;
        if (!step.text.empty()) {
            SendMessageA(edit, EM_SETSEL, 0, -1);
            harness::PostText(edit, step.text);
            ASSERT_TRUE(WaitUntil([&] { return harness::FieldText(edit) == step.text; }))
                << harness::FieldText(edit);
        }
        if (step.key == VK_ESCAPE)
            harness::PostChar(edit, 27);
        else
            harness::PostKey(edit, step.key);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(edit); })) << "the editor stayed";
    }
}

// Eight hex digits no other run is likely to share.
std::string RunName();

// One record of a preference file: package, name and value.
std::string Record(const std::string& pkg, const std::string& name, const std::string& value);

// An entry of a window's menu (opened by its letter with the keyboard) chosen once it is not
// greyed: a render window's entries wait for the render to end.
bool ChooseUngreyedEntry(DWORD pid, HWND window, char letter, const std::string& entry,
                         DWORD timeoutMs);

// File, Save As in the process's main window (in front): the dialog filled in with the path and
// confirmed; answers whether the file was written. Menu letters do not choose entries under
// Wine; arrows do: New, Open, Save, Save As. The File menu opens with its letter in the
// program's language ('D' in German).
bool SaveDrawingAs(const harness::Process& process, const std::string& path, char fileMenu = 'F');

// The program (the shipped one unless another is named) started in a private installation, its
// main window ready for input: the canvases made, the window in front. A configuration given
// replaces the installation's config.dat.
class MainWindowRun {
public:
    explicit MainWindowRun(const std::string& prefs = "", const std::string& program = gProgramPath,
                           const std::vector<std::string>& args = {},
                           const std::string& config = "");
    ~MainWindowRun() { harness::Kill(process_); }
    MainWindowRun(const MainWindowRun&) = delete;
    MainWindowRun& operator=(const MainWindowRun&) = delete;

    bool Ready() const { return window_ && canvas_ && status_; }
    HWND Window() const { return window_; }
    HWND Canvas() const { return canvas_; }
    const harness::Process& Process() const { return process_; }
    harness::Sandbox& Sandbox() { return sandbox_; }

    // The window in front with the keyboard: a click on the status bar where it shows, which does
    // nothing else.
    void Focus();

    // A menu of the bar opened by its letter; the pop-up menu, or null.
    HWND OpenMenu(char letter);

    // Leaves the menus: the open pop-up first, then the bar.
    void CloseMenus();

    // File, Save As: the dialog filled in with the path and confirmed; answers whether the file
    // was written.
    bool SaveAs(const std::string& path, char fileMenu = 'F');

private:
    harness::Sandbox sandbox_;
    harness::Process process_;
    HWND window_ = nullptr;
    HWND canvas_ = nullptr;
    HWND status_ = nullptr;
};

// The strip's buttons left to right: the visible buttons of the window's top row.
std::vector<HWND> StripButtons(HWND window);

}  // namespace mainwin
