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
// sub-menu's entry is opened with the right arrow instead, and true once the sub-menu shows.
// False when the menu has no such entry or its sub-menu does not show.
bool Walk(HWND window, const std::string& entry, bool open);

// A language's button in the flag dialog of the start and its Continue, in the wordings the
// dialog may speak (it speaks the language last chosen); a null second wording takes only the
// first.
struct FlagAnswer {
    const char* flag[2];
    const char* go[2];
};
inline constexpr FlagAnswer kEnglishAnswer {{"English", nullptr}, {"Continue", nullptr}};
inline constexpr FlagAnswer kGermanAnswer {{"German", "Deutsch"}, {"Continue", "Weiter"}};
// German chosen in a dialog that speaks German.
inline constexpr FlagAnswer kGermanInGerman {{"Deutsch", nullptr}, {"Weiter", nullptr}};

// The flag dialog of the process's start answered as its user answers it: the language's
// button, then Continue, pressed again while the dialog stays. "" once it has gone, else what went
// wrong.
std::string AnswerFlagDialog(DWORD pid, const FlagAnswer& answer);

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
    std::string Why() const;

    // The flag dialog of the start answered as its user answers it: the language's button, then
    // Continue, pressed again while the dialog stays; then the main window once it takes input
    // (a change of language builds it anew: found again). "" when done, else what went wrong.
    std::string ContinueIn(const FlagAnswer& answer);
    // English chosen, Continue.
    bool ContinueInEnglish() { return ContinueIn(kEnglishAnswer).empty(); }
    // German chosen, Continue, in either wording of the dialog.
    std::string ContinueInGerman() { return ContinueIn(kGermanAnswer); }

    // The program killed as a crash or a power cut ends it, and started again as the same user
    // with the arguments; the start-up dialogs are left to the scenario.
    bool Restart(const std::vector<std::string>& args = {});

    // A change of language builds the main window anew: its window, canvas and status bar found
    // again once the old window has gone.
    bool FindWindowAgain();

    // The window in front with the keyboard: a click on the status bar where it shows, which does
    // nothing else, and a wait until the program has made it active with its focus in it.
    void Focus();

    // The menu of the bar opened by its letter and walked along the path: each entry but the
    // last opens a sub-menu. Tried again when the menu did not open (a program still busy).
    bool Menu(char letter, const std::vector<std::string>& path);

    // File, Open (the window in front): the dialog filled in and confirmed, the drawing read in
    // once the window bears its name.
    bool Open(const std::filesystem::path& file);

    HWND Toolbox() const { return planner::Toolbox(window_); }

    // The toolbox page of the System menu's path, once its caption shows on the page.
    bool ShowPage(const std::vector<std::string>& path, const std::string& caption);

    // The places (screen) where the toolbox page shows the caption.
    std::vector<RECT> Captions(const std::string& caption, bool bold = false) const;

    // An entry of the page shown, taken by its caption (the first place, from the top, that
    // shows it, or the n-th); {-1, -1} when the page does not show it.
    POINT Entry(const std::string& caption, size_t nth = 0) const;

    // The canvas right of the toolbox, in screen coordinates.
    RECT Plan() const;

    // The window's picture once it stays the same, under the artifacts' folder.
    static void Keep(HWND window, const std::filesystem::path& file);

private:
    std::string AnswerFlags(const FlagAnswer& answer);

    harness::Installed installed_;
    harness::Process process_;
    HWND window_ = nullptr, canvas_ = nullptr, status_ = nullptr;
};

// The strip's button (screen centre) whose tip reads the text, or {-1, -1}: each button above
// the canvas pointed at until a tip shows.
POINT StripButton(Run& run, const std::string& tip);

}  // namespace shipped
