// The shipped editions driven as their user drives them: installed by tools/install.sh as ./run
// installs them (harness::Installed), started as a new user, the start-up dialogs answered, the
// toolbox pages shown from the System menu and their entries found by the captions the page
// writes, the menus walked by the keyboard and read inside the program (zrspy.dll).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/harness/inproc.h"
#include "tests/harness/installed.h"

namespace shipped {

using namespace mainwin;

// The highlighted entry of the menu shown, walked to with the key and chosen with Enter; a
// sub-menu's entry is opened with the right arrow instead. False when the menu has no such
// entry.
inline bool Walk(HWND window, const std::string& entry, bool open)
{
    if (!harness::HighlightMenuEntry(window, entry)) return false;
    Press(open ? VK_RIGHT : VK_RETURN);
    Sleep(200);
    return true;
}

class Run {
public:
    // The edition started as its new user starts it (the installation's own data, no
    // preferences yet, or the preferences given as package, name and value, such as a dealer's
    // user level), with the arguments; the product's flag dialog is left to the scenario.
    Run(harness::Edition edition, const std::vector<std::string>& args = {},
        const std::vector<std::array<std::string, 3>>& prefs = {})
        : installed_(edition, gProgramPath)
    {
        if (!installed_.Ok()) return;
        if (!prefs.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(installed_.UserDataDir(), ec);
            std::string text;
            for (const auto& [pkg, name, value] : prefs)
                text += pkg + '\x01' + name + '\x01' + value + "\x01\r\n";
            std::ofstream(installed_.UserDataDir() + "\\pref.dat", std::ios::binary) << text;
        }
        harness::StartDialogsKept kept;
        process_ = installed_.Launch(args);
        window_ = process_.handle ? harness::WaitForWindow(process_, "zr-window", 60000) : nullptr;
        if (!window_) return;
        WaitUntil([&] { return (canvas_ = DrawingCanvas(window_)) != nullptr; }, 15000);
        status_ = harness::FindChild(window_, "msctls_statusbar32");
    }
    ~Run() { harness::Kill(process_); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    const harness::Installed& Installation() const { return installed_; }
    const harness::Process& Process() const { return process_; }
    HWND Window() const { return window_; }
    HWND Canvas() const { return canvas_; }
    bool Ready() const { return window_ && canvas_ && status_; }
    // What is missing when not ready.
    std::string Why() const
    {
        if (!installed_.Ok()) return installed_.Why();
        if (!process_.handle) return "the installed " + installed_.ExeName() + " did not start";
        return "no main window with its drawing canvas and status bar";
    }

    // The flag dialog of the start answered: English chosen, Continue.
    bool ContinueInEnglish()
    {
        HWND flags = nullptr;
        WaitUntil([&] { return (flags = harness::StartFlagDialog(process_.pid)) != nullptr; },
                  60000);
        if (!flags) return false;
        HWND english = harness::VisibleWithText(flags, "Button", "English");
        HWND go = harness::VisibleWithText(flags, "Button", "Continue");
        if (!english || !go) return false;
        // Pressed again while the dialog stays: it shows before the program takes its input.
        const bool went = WaitUntil(
            [&] {
                SetForegroundWindow(flags);
                harness::MouseClickCentre(english);
                Sleep(300);
                harness::MouseClickCentre(go);
                return WaitUntil([&] { return !IsWindowVisible(flags); }, 3000);
            },
            60000);
        if (!went) return false;
        // The packages load before the main loop takes input.
        if (!planner::TakesInput(window_)) return false;
        Focus();
        return true;
    }

    // The program killed as a crash or a power cut ends it, and started again as the same user
    // with the arguments; the start-up dialogs are left to the scenario.
    bool Restart(const std::vector<std::string>& args = {})
    {
        harness::Kill(process_);
        window_ = canvas_ = status_ = nullptr;
        harness::StartDialogsKept kept;
        process_ = installed_.Launch(args);
        window_ = process_.handle ? harness::WaitForWindow(process_, "zr-window", 60000) : nullptr;
        if (!window_) return false;
        WaitUntil([&] { return (canvas_ = DrawingCanvas(window_)) != nullptr; }, 15000);
        status_ = harness::FindChild(window_, "msctls_statusbar32");
        return Ready();
    }

    // A change of language builds the main window anew: its window, canvas and status bar found
    // again once the old window has gone.
    bool FindWindowAgain()
    {
        const HWND old = window_;
        WaitUntil([&] { return !IsWindow(old); }, 30000);
        window_ = harness::WaitForWindow(process_, "zr-window", 30000);
        canvas_ = status_ = nullptr;
        if (!window_) return false;
        WaitUntil([&] { return (canvas_ = DrawingCanvas(window_)) != nullptr; }, 15000);
        status_ = harness::FindChild(window_, "msctls_statusbar32");
        if (Ready()) Focus();
        return Ready();
    }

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

    // The menu of the bar opened by its letter and walked along the path: each entry but the
    // last opens a sub-menu. Tried again when the menu did not open (a program still busy).
    bool Menu(char letter, const std::vector<std::string>& path)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt > 0) {
                for (int i = 0; i < 3; i++) Press(VK_ESCAPE);
                Sleep(500);
            }
            Focus();
            AltLetter(letter);
            if (!WaitForPopupMenu(process_.pid, 5000)) continue;
            bool walked = true;
            for (size_t i = 0; i < path.size() && walked; ++i)
                walked = Walk(window_, path[i], i + 1 < path.size());
            if (walked) return true;
        }
        for (int i = 0; i < 3; i++) Press(VK_ESCAPE);
        return false;
    }

    // File, Open (the window in front): the dialog filled in and confirmed, the drawing read in
    // once the window bears its name.
    bool Open(const std::filesystem::path& file)
    {
        Focus();
        AltLetter('F');
        if (!WaitForPopupMenu(process_.pid, 3000)) return false;
        Press(VK_DOWN);  // New, Open
        Press(VK_RETURN);
        HWND dialog = harness::WaitForDialog(process_);
        HWND edit = dialog ? harness::FindChild(dialog, "Edit") : nullptr;
        if (!edit) return false;
        const std::string path = harness::ToWinPath(file.string());
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        if (!harness::ClickButton(dialog, "&Open")) return false;
        return WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }) &&
               harness::WaitForText(window_, file.stem().string()) && planner::Answers(window_);
    }

    HWND Toolbox() const { return planner::Toolbox(window_); }

    // The toolbox page of the System menu's path, once its caption shows on the page.
    bool ShowPage(const std::vector<std::string>& path, const std::string& caption)
    {
        if (!Menu('S', path)) return false;
        return WaitUntil([&] { return !Captions(caption).empty(); }, 20000);
    }

    // The places (screen) where the toolbox page shows the caption.
    std::vector<RECT> Captions(const std::string& caption, bool bold = false) const
    {
        HWND toolbox = Toolbox();
        if (!toolbox) return {};
        std::vector<RECT> found;
        for (RECT r : harness::FindText(harness::CaptureWindow(toolbox), caption, bold))
            found.push_back(planner::ToScreen(toolbox, r));
        return found;
    }

    // An entry of the page shown, taken by its caption (the first place, from the top, that
    // shows it, or the n-th); {-1, -1} when the page does not show it.
    POINT Entry(const std::string& caption, size_t nth = 0) const
    {
        std::vector<RECT> found;
        WaitUntil([&] { return (found = Captions(caption)).size() > nth; }, 10000);
        if (found.size() <= nth) return POINT {-1, -1};
        std::sort(found.begin(), found.end(), [](const RECT& a, const RECT& b) {
            return a.top != b.top ? a.top < b.top : a.left < b.left;
        });
        return planner::Centre(found[nth]);
    }

    // The canvas right of the toolbox, in screen coordinates.
    RECT Plan() const
    {
        RECT canvas {}, box {};
        GetWindowRect(canvas_, &canvas);
        GetWindowRect(Toolbox(), &box);
        canvas.left = std::max(canvas.left, box.right + 1);
        return canvas;
    }

    // The window's picture once it stays the same, under the artifacts' folder.
    static void Keep(HWND window, const std::filesystem::path& file)
    {
        std::filesystem::create_directories(file.parent_path());
        std::vector<unsigned> last;
        const harness::Capture shot = harness::CaptureWhen(window, [&](const harness::Capture& c) {
            const bool same = c.pixels == last;
            last = c.pixels;
            Sleep(100);
            return same;
        });
        harness::SaveBmp(shot, file.string());
    }

private:
    harness::Installed installed_;
    harness::Process process_;
    HWND window_ = nullptr, canvas_ = nullptr, status_ = nullptr;
};

}  // namespace shipped
