// The planner probe's quotation as a user sees it: its price on the status bar, the Company menu's
// calculation dialog with its sheets and their rows copied as text, cells typed into.
#pragma once

#include "tests/e2e/mainwin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/planner.h"
#include "tests/harness/inproc.h"

namespace quotation {

using namespace mainwin;

// The calculation sheet's columns (widths 20, 60, 290, 60, 80, 80, 100) start at these pixels of
// its client area, each 6 pixels after the last; rows are 20 pixels apart. The extra articles'
// sheets have the widths 20, 100, 300 and 60.
constexpr int kColumnX[] = {4, 30, 96, 392, 458, 544, 630};
constexpr int kExtraColumnX[] = {4, 30, 136, 442};
int RowY(int row);
// What a started program or a price recalculation may take on a busy machine.
constexpr DWORD kSlowMs = 60000;

// The window's picture once it is drawn and stays so: two pictures in a row alike.
void KeepStill(HWND window, const std::string& path);

std::string Clipboard();

bool EmptyClipboardNow();

std::string ShownPrice(double total);

// The shipped rounding rules: up to 100 to the whole unit, up to 1000 to 5, up to 10,000 up to
// the next 10.
double Rounded(double total);

class Quotation {
public:
    // A configuration given replaces the probe's config.dat; preference records given are
    // added.
    explicit Quotation(const std::vector<std::string>& args, const std::string& drawing = "",
                       const std::string& config = "", const std::string& prefs = "");
    // The same for another program than the planner probe, the shipped one for instance.
    struct Program {
        std::string path;
    };
    Quotation(const Program& program, const std::vector<std::string>& args,
              const std::string& prefs = "");
    MainWindowRun& Run() { return run_; }

    std::map<std::string, POINT> Products();

    std::string PriceText();
    bool WaitForPrice(double total);

    // Company, Calculation...: the dialog, or null; in German Firma, Kalkulation...
    HWND OpenCalc(char menu = 'C', const char* entry = "&Calculation...",
                  const char* title = "Calculation");
    // The dialog's sheets from the top down.
    static HWND Sheet(HWND dialog, int index);
    // The sheet's context menu entry chosen: its text on the clipboard.
    std::string Copy(HWND sheet, const char* entry = "Copy");
    // A cell typed into as a user does: a click opens its edit field, the text replaces what it
    // holds, Return takes it (and opens the cell below, which Escape closes again).
    bool Type(HWND sheet, int x, int y, const std::string& text);
    // The first row of the copied sheet whose article is the number.
    static int RowOf(const std::string& copied, const std::string& article);

private:
    static std::vector<std::string> WithDrawing(std::vector<std::string> args,
                                                const std::string& drawing);
    MainWindowRun run_;
};

}  // namespace quotation
