// The precise drawing page of the shipped programs as the end-to-end scenarios open it: a new
// user's start in English or German, the page chosen from the System menu, its entries found by
// the ink of their captions, its step fields, typed keys and the status line.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"
#include "tests/harness/installed.h"

namespace spdpage {

using namespace mainwin;

namespace fs = std::filesystem;

struct Language {
    const char* name;
    std::string prefs;
    const char* page;       // the System menu's entry
    const char* continue_;  // the notices' button
    const char* lineInfo;   // the line entry's tip begins so
    const char* height;
    const char* length;  // the status line of a line being drawn begins so
    const char* notice;  // the refused angle step's notice begins so
    const char* house;   // the System menu's entry of the house page
};

inline const Language kEnglish {"english",
                                "",
                                "Precise drawing",
                                "Continue",
                                "A straight line",
                                "Height",
                                "Length",
                                "The angle step must divide 360 degrees",
                                "House"};
inline const Language kGerman {"german",
                               Record("ZR", "Language", "german") + "\r\n",
                               "Pr\xe4zises Zeichnen",
                               "Fortfahren",
                               "Eine gerade Linie",
                               "H\xf6he",
                               "L\xe4nge",
                               "Das Winkelraster muss 360 Grad",
                               "Haus"};

inline const fs::path kArtifacts = "artifacts/superdraw";

void Keep(HWND window, const std::string& name);

bool Dark(const harness::Capture& c, int x, int y);

// A shipped edition, installed as ./run installs it, started by its new user: in German with
// the language chosen before (a pref.dat of the user holding it), the flag dialog answered with
// the language's button and Continue, the main window ready for input.
class Started {
public:
    Started(harness::Edition edition, const Language& language,
            const std::vector<std::string>& args);
    ~Started() { harness::Kill(process_); }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    bool Ready() const { return window_ && canvas_ && status_; }
    std::string Why() const;
    HWND Window() const { return window_; }
    HWND Canvas() const { return canvas_; }
    const harness::Process& Process() const { return process_; }
    const harness::Installed& Installation() const { return installed_; }
    void Focus();
    HWND OpenMenu(char letter);
    void CloseMenus();
    // The File menu is "Datei" in German.
    bool SaveAs(const std::string& path);

private:
    bool german_ = false;
    harness::Installed installed_;
    harness::Process process_;
    HWND window_ = nullptr, canvas_ = nullptr, status_ = nullptr;
};

// Walks the open menu down to the entry and chooses it with Enter.
inline bool Choose(Started& run, const std::string& text)
{
    harness::Spied shown;
    for (int step = 0; step < 20; ++step) {
        if (!harness::Spy(run.Window(), &shown)) break;
        for (const harness::SpiedMenuItem& item : shown.popup)
            if (item.highlighted && item.text == text) {
                Press(VK_RETURN);
                return WaitUntil([&] { return !WaitForPopupMenu(run.Process().pid, 0); }, 3000);
            }
        Press(VK_DOWN);
    }
    ADD_FAILURE() << "no entry " << text << " in "
                  << ::testing::PrintToString(harness::MenuTexts(shown.popup));
    return false;
}

// The rows of dark ink of the page, split by gaps of more than 4 rows, as (first, last).
std::vector<std::pair<int, int>> InkRows(const harness::Capture& c);

// Whether a caption's divider (a light line) runs through the right half of the rows: a line
// of pixels unlike the page's background at its right edge.
bool HasDivider(const harness::Capture& c, std::pair<int, int> rows);

// The runs of columns with dark ink in the rows, split by gaps of more than 7 columns.
std::vector<std::pair<int, int>> InkColumns(const harness::Capture& c, int top, int bottom);

// The visible tip of the process, its text; "" without one.
std::string TipText();

// The visible step fields of a toolbox page, left to right: length, then angle.
std::vector<HWND> StepFields(HWND toolbox);

// The program with the precise drawing page open: its entries found on the page by their
// captions' ink (the captions of sections run across the page with their divider), in screen
// coordinates.
class PageRun {
public:
    explicit PageRun(const Language& language, harness::Edition edition = harness::Edition::Design,
                     const std::vector<std::string>& args = {});
    bool Open();

    // The house page chosen from the System menu: the entries are then its border tool and point
    // grid, its measures and its arrows, found by their ink under its last three captions (the
    // borders in one row of two, the measures in two rows of four, the arrows in a row of four and
    // one of three).
    bool OpenHouse();

    // The step fields: length, then angle.
    std::vector<HWND> Fields() const { return StepFields(toolbox_); }
    // A step field given a value as the user types it, Enter ending it.
    void TypeInto(HWND field, const std::string& text);
    static RECT Rect(HWND w);
    void Pick(const char* entry);
    // A point of the drawing right of the toolbox.
    POINT At(int dx, int dy) const { return POINT {tb_.right + dx, canvas_.top + dy}; }
    // Keys typed as the user types them: digits, the point, a minus.
    static void Type(const std::string& text);
    bool SaveAs(const fs::path& file);
    std::string Status(const std::string& start);

    Started& Run() { return run_; }
    HWND Toolbox() const { return toolbox_; }
    const RECT& Canvas() const { return canvas_; }
    const RECT& Tb() const { return tb_; }
    const std::map<std::string, POINT>& Entries() const { return entries_; }
    const Language& Lang() const { return language_; }

private:
    bool Failed(const std::string& what)
    {
        ADD_FAILURE() << what;
        return false;
    }

    const Language& language_;
    Started run_;
    HWND toolbox_ = nullptr;
    RECT tb_ {}, canvas_ {};
    std::map<std::string, POINT> entries_;
    bool developer_ = false;
};

// The middle of the yellow handle marker the canvas shows within 10 pixels of the point (screen
// coordinates); the point itself, and shown false, when none is there.
POINT HandleMarker(PageRun& page, POINT near, bool* shown);

}  // namespace spdpage
