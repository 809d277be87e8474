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

inline void Key(WORD vk, bool up)
{
    INPUT in {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

inline void Press(WORD vk)
{
    Key(vk, false);
    Key(vk, true);
    Sleep(60);
}

inline void AltLetter(char letter)
{
    Key(VK_MENU, false);
    Press(WORD(std::toupper(static_cast<unsigned char>(letter))));
    Key(VK_MENU, true);
    Sleep(60);
}

// Waits until the condition holds; answers whether it did.
inline bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 10000)
{
    for (DWORD waited = 0;; waited += 50) {
        if (condition()) return true;
        if (waited >= timeoutMs) return false;
        Sleep(50);
    }
}

// The program's popup of that title once it shows, or null after the time.
inline HWND WaitForShownPopup(DWORD pid, const std::string& title, DWORD timeoutMs = 10000)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
                 w = FindWindowExA(nullptr, w, "zr-popup", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                if (owner == pid && IsWindowVisible(w) && harness::WindowText(w) == title)
                    found = w;
            }
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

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

// One record of a preference file: package, name and value.
inline std::string Record(const std::string& pkg, const std::string& name, const std::string& value)
{
    return pkg + '\x01' + name + '\x01' + value + '\x01';
}

// An entry of a window's menu (opened by its letter with the keyboard) chosen once it is not
// greyed: a render window's entries wait for the render to end.
inline bool ChooseUngreyedEntry(DWORD pid, HWND window, char letter, const std::string& entry,
                                DWORD timeoutMs)
{
    auto state = [&] {
        SetForegroundWindow(window);
        if (!WaitUntil([&] { return GetForegroundWindow() == window; }, 5000)) return 0;
        AltLetter(letter);
        if (!WaitForPopupMenu(pid, 3000)) return 0;
        harness::Spied shown;
        if (harness::Spy(window, &shown))
            for (const harness::SpiedMenuItem& item : shown.popup)
                if (item.text == entry) return item.grayed ? 1 : 2;
        return 0;
    };
    int found = 0;
    WaitUntil(
        [&] {
            if ((found = state()) == 2) return true;
            for (int i = 0; i < 2; i++) Press(VK_ESCAPE);
            Sleep(300);
            return false;
        },
        timeoutMs);
    if (found != 2 || !harness::HighlightMenuEntry(window, entry)) return false;
    Press(VK_RETURN);
    return true;
}

// File, Save As in the process's main window (in front): the dialog filled in with the path and
// confirmed; answers whether the file was written. Menu letters do not choose entries under
// Wine; arrows do: New, Open, Save, Save As. The File menu opens with its letter in the
// program's language ('D' in German).
inline bool SaveDrawingAs(const harness::Process& process, const std::string& path,
                          char fileMenu = 'F')
{
    // The menu tried again when it does not open: a program still busy with what came before (a
    // render's window closing) may miss the key on a slow machine.
    HWND dialog = nullptr;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
        if (attempt > 0) {
            for (int i = 0; i < 2; i++) Press(VK_ESCAPE);
            Sleep(500);
        }
        AltLetter(fileMenu);
        if (!WaitForPopupMenu(process.pid, 5000)) continue;
        for (int i = 0; i < 3; ++i) Press(VK_DOWN);
        Press(VK_RETURN);
        dialog = harness::WaitForDialog(process);
    }
    if (!dialog) return false;
    HWND edit = harness::FindChild(dialog, "Edit");
    if (!edit) return false;
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    if (!harness::ClickButton(dialog, "&Save")) return false;
    return WaitUntil([&] { return std::filesystem::exists(path); }) &&
           WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

// The program (the shipped one unless another is named) started in a private installation, its
// main window ready for input: the canvases made, the window in front. A configuration given
// replaces the installation's config.dat.
class MainWindowRun {
public:
    explicit MainWindowRun(const std::string& prefs = "", const std::string& program = gProgramPath,
                           const std::vector<std::string>& args = {},
                           const std::string& config = "")
        : sandbox_(program)
    {
        if (!sandbox_.Ok()) return;
        if (!config.empty()) {
            FILE* file = std::fopen((sandbox_.Dir() + "\\zrdat\\config.dat").c_str(), "wb");
            if (!file) return;
            std::fwrite(config.data(), 1, config.size(), file);
            std::fclose(file);
        }
        if (!prefs.empty()) {
            std::filesystem::create_directories(sandbox_.UserDataDir());
            FILE* file = std::fopen((sandbox_.UserDataDir() + "\\pref.dat").c_str(), "wb");
            if (!file) return;
            std::fwrite(prefs.data(), 1, prefs.size(), file);
            std::fclose(file);
        }
        process_ = harness::Launch(sandbox_.Exe(), args);
        window_ = process_.handle ? harness::WaitForWindow(process_, "zr-window") : nullptr;
        if (!window_) return;
        WaitUntil([&] { return (canvas_ = DrawingCanvas(window_)) != nullptr; }, 15000);
        status_ = harness::FindChild(window_, "msctls_statusbar32");
        // The packages load before the main loop takes input: the new drawing's parts of the
        // status bar, answered by that loop, say they are there (a loaded machine takes longer).
        WaitUntil(
            [&] {
                harness::Spied shown;
                return harness::Spy(window_, &shown) && shown.status.size() > 1 &&
                       !shown.status[1].empty();
            },
            60000);
        Focus();
    }
    ~MainWindowRun() { harness::Kill(process_); }
    MainWindowRun(const MainWindowRun&) = delete;
    MainWindowRun& operator=(const MainWindowRun&) = delete;

    bool Ready() const { return window_ && canvas_ && status_; }
    HWND Window() const { return window_; }
    HWND Canvas() const { return canvas_; }
    const harness::Process& Process() const { return process_; }
    harness::Sandbox& Sandbox() { return sandbox_; }

    // The window in front with the keyboard: a click on the status bar, which does nothing else.
    void Focus()
    {
        SetForegroundWindow(window_);
        RECT r {};
        GetWindowRect(status_, &r);
        harness::MouseClickAt(r.left + 40, (r.top + r.bottom) / 2);
        WaitUntil([&] { return GetForegroundWindow() == window_; }, 3000);
        Sleep(200);
    }

    // A menu of the bar opened by its letter; the pop-up menu, or null.
    HWND OpenMenu(char letter)
    {
        AltLetter(letter);
        return WaitForPopupMenu(process_.pid, 3000);
    }

    // Leaves the menus: the open pop-up first, then the bar.
    void CloseMenus()
    {
        for (int i = 0; i < 3 && WaitForPopupMenu(process_.pid, 0); ++i) Press(VK_ESCAPE);
        Press(VK_ESCAPE);
        Sleep(200);
    }

    // File, Save As: the dialog filled in with the path and confirmed; answers whether the file
    // was written.
    bool SaveAs(const std::string& path, char fileMenu = 'F')
    {
        return SaveDrawingAs(process_, path, fileMenu);
    }

private:
    harness::Sandbox sandbox_;
    harness::Process process_;
    HWND window_ = nullptr;
    HWND canvas_ = nullptr;
    HWND status_ = nullptr;
};

}  // namespace mainwin
