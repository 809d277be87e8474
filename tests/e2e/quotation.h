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
inline int RowY(int row) { return 20 * row + 9; }
// What a started program or a price recalculation may take on a busy machine.
constexpr DWORD kSlowMs = 60000;

// The window's picture once it is drawn and stays so: two pictures in a row alike.
inline void KeepStill(HWND window, const std::string& path)
{
    std::vector<unsigned> last;
    const harness::Capture shot = harness::CaptureWhen(window, [&](const harness::Capture& c) {
        const bool same = c.pixels == last;
        last = c.pixels;
        Sleep(100);
        return same;
    });
    harness::SaveBmp(shot, path);
}

inline std::string Clipboard()
{
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT))
        if (const char* chars = static_cast<const char*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    CloseClipboard();
    return text;
}

inline bool EmptyClipboardNow()
{
    if (!OpenClipboard(nullptr)) return false;
    const bool ok = EmptyClipboard() != 0;
    return CloseClipboard() && ok;
}

inline std::string ShownPrice(double total)
{
    char text[64];
    std::snprintf(text, sizeof text, "Price: %.2f", std::floor(total + 0.5));
    return text;
}

// The shipped rounding rules: up to 100 to the whole unit, up to 1000 to 5, up to 10,000 up to
// the next 10.
inline double Rounded(double total)
{
    if (total < 100) return std::floor(total + 0.5);
    if (total < 1000) {
        const double m = std::fmod(total, 5);
        return m > 2.5 + 1e-10 ? std::ceil(total / 5) * 5 : std::floor(total / 5) * 5;
    }
    return total < 10000 ? std::ceil(total / 10 - 1e-12) * 10 : total;
}

class Quotation {
public:
    // A configuration given replaces the probe's config.dat; preference records given are
    // added.
    explicit Quotation(const std::vector<std::string>& args, const std::string& drawing = "",
                       const std::string& config = "", const std::string& prefs = "")
        : run_(Record("ZR", "CountPrice", "1") + "\r\n" + prefs, PlannerPath(),
               WithDrawing(args, drawing), config)
    {
    }
    // The same for another program than the planner probe, the shipped one for instance.
    struct Program {
        std::string path;
    };
    Quotation(const Program& program, const std::vector<std::string>& args,
              const std::string& prefs = "")
        : run_(Record("ZR", "CountPrice", "1") + "\r\n" + prefs, program.path, args)
    {
    }
    MainWindowRun& Run() { return run_; }

    std::map<std::string, POINT> Products()
    {
        std::map<std::string, POINT> at;
        const std::string path = run_.Sandbox().UserDataDir() + "\\products.txt";
        WaitUntil(
            [&] {
                return harness::ReadTextFile(path).find("ExtraComponents") != std::string::npos;
            },
            kSlowMs);
        std::istringstream in(harness::ReadTextFile(path));
        std::string name;
        POINT p {};
        while (in >> name >> p.x >> p.y) {
            ClientToScreen(run_.Canvas(), &p);
            at[name] = p;
        }
        return at;
    }

    std::string PriceText()
    {
        harness::Spied shown;
        if (!harness::Spy(run_.Window(), &shown)) return "";
        for (const std::string& part : shown.status)
            if (part.rfind("Price: ", 0) == 0) return part;
        return "";
    }
    bool WaitForPrice(double total)
    {
        return WaitUntil([&] { return PriceText() == ShownPrice(total); }, kSlowMs);
    }

    // Company, Calculation...: the dialog, or null; in German Firma, Kalkulation...
    HWND OpenCalc(char menu = 'C', const char* entry = "Calculation...",
                  const char* title = "Calculation")
    {
        run_.Focus();
        if (!run_.OpenMenu(menu)) return nullptr;
        if (!harness::HighlightMenuEntry(run_.Window(), entry)) return nullptr;
        Press(VK_RETURN);
        return WaitForShownPopup(run_.Process().pid, title);
    }
    // The dialog's sheets from the top down.
    static HWND Sheet(HWND dialog, int index)
    {
        std::vector<HWND> sheets = harness::Descendants(dialog, "zr-sheet");
        std::sort(sheets.begin(), sheets.end(), [](HWND a, HWND b) {
            RECT ra {}, rb {};
            GetWindowRect(a, &ra);
            GetWindowRect(b, &rb);
            return ra.top < rb.top;
        });
        return index < int(sheets.size()) ? sheets[size_t(index)] : nullptr;
    }
    // The sheet's context menu entry chosen: its text on the clipboard.
    std::string Copy(HWND sheet, const char* entry = "Copy")
    {
        EmptyClipboardNow();
        POINT p {kColumnX[2] + 20, RowY(1)};
        ClientToScreen(sheet, &p);
        planner::ClickAt(p, true);
        if (!WaitForPopupMenu(run_.Process().pid, 5000)) return "";
        if (!harness::HighlightMenuEntry(run_.Window(), entry)) return "";
        Press(VK_RETURN);
        std::string text;
        WaitUntil([&] { return !(text = Clipboard()).empty(); }, 5000);
        return text;
    }
    // A cell typed into as a user does: a click opens its edit field, the text replaces what it
    // holds, Return takes it (and opens the cell below, which Escape closes again).
    bool Type(HWND sheet, int x, int y, const std::string& text)
    {
        POINT p {x, y};
        ClientToScreen(sheet, &p);
        planner::ClickAt(p);
        HWND edit = harness::WaitForChild(sheet, "Edit", kSlowMs);
        if (!edit) return false;
        SendMessageA(edit, EM_SETSEL, 0, -1);
        harness::PostText(edit, text);
        WaitUntil([&] { return harness::FieldText(edit) == text; }, kSlowMs);
        harness::PostKey(edit, VK_RETURN);
        // Return takes the text (the field goes and the cell below opens) or refuses it (the
        // field stays with its text selected).
        WaitUntil(
            [&] {
                if (!IsWindow(edit)) return true;
                const DWORD selected = DWORD(SendMessageA(edit, EM_GETSEL, 0, 0));
                const int length = GetWindowTextLengthA(edit);
                return length > 0 && LOWORD(selected) == 0 && HIWORD(selected) == length;
            },
            kSlowMs);
        planner::Answers(sheet);
        // A field still open is closed with Escape, each one once it is there.
        return WaitUntil(
            [&] {
                HWND open = harness::FindChild(sheet, "Edit");
                if (!open || !IsWindowVisible(open)) return true;
                harness::PostChar(open, 27);
                WaitUntil([&] { return !IsWindow(open); }, 5000);
                return false;
            },
            kSlowMs);
    }
    // The first row of the copied sheet whose article is the number.
    static int RowOf(const std::string& copied, const std::string& article)
    {
        std::istringstream in(copied);
        std::string line;
        for (int row = 0; std::getline(in, line); ++row)
            if (line.find("\t" + article + "\t") != std::string::npos) return row;
        return -1;
    }

private:
    static std::vector<std::string> WithDrawing(std::vector<std::string> args,
                                                const std::string& drawing)
    {
        if (!drawing.empty()) args.insert(args.begin(), drawing);
        return args;
    }
    MainWindowRun run_;
};

}  // namespace quotation
