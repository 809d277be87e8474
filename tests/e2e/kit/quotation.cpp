// The steps declared in tests/e2e/quotation.h, compiled once for all scenarios.
#include "tests/e2e/quotation.h"

namespace quotation {

// Gives a height inside a sheet row for clicking, with rows 20 pixels apart: row 0 is at 9, row 1
// at 29.
int RowY(int row) { return 20 * row + 9; }

// Saves a picture once two captures in a row are equal, 100 ms or more apart, so that it doesn't
// show a window half drawn. The first capture has nothing to match and only serves as the basis
// for the next.
void KeepStill(HWND window, const std::string& path)
{
    std::vector<unsigned> last;
    const harness::Capture shot = harness::CaptureWhen(window, [&](const harness::Capture& c) {
        const bool same = c.pixels == last;
        last = c.pixels;
        Sleep(100);
        return same;
    });
    harness::SaveShot(shot, path);
}

std::string Clipboard()
{
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT))
        if (const char* chars = static_cast<const char*>(GlobalLock(data))) {
            // The text is copied while the memory is locked, as the pointer is not to be used
            // after unlocking. The handle belongs to the clipboard and isn't freed here.
            text = chars;
            GlobalUnlock(data);
        }
    CloseClipboard();
    return text;
}

bool EmptyClipboardNow()
{
    if (!OpenClipboard(nullptr)) return false;
    const bool ok = EmptyClipboard() != 0;
    // CloseClipboard stands first in the condition, so the clipboard is closed even when emptying
    // it failed.
    return CloseClipboard() && ok;
}

std::string ShownPrice(double total)
{
    char text[64];
    // Halves go up to the next whole number: 1234.5 is shown as "Price: 1235.00".
    std::snprintf(text, sizeof text, "Price: %.2f", std::floor(total + 0.5));
    return text;
}

// Rounds in steps that grow with the total. Below 100 it goes to the nearest whole number; below
// 1000 to the nearest 5 with the middle going down, so 102.5 gives 100 and 103 gives 105; below
// 10000 up to a full ten, so 1001 gives 1010. Larger totals stay as they are.
double Rounded(double total)
{
    if (total < 100) return std::floor(total + 0.5);
    if (total < 1000) {
        const double m = std::fmod(total, 5);
        return m > 2.5 + 1e-10 ? std::ceil(total / 5) * 5 : std::floor(total / 5) * 5;
    }
    return total < 10000 ? std::ceil(total / 10 - 1e-12) * 10 : total;
}

}  // namespace quotation

namespace quotation {

Quotation::Quotation(const std::vector<std::string>& args, const std::string& drawing,
                     const std::string& config, const std::string& prefs)
    : run_(Record("ZR", "CountPrice", "1") + "\r\n" + prefs, PlannerPath(),
           WithDrawing(args, drawing), config)
{
}

Quotation::Quotation(const Program& program, const std::vector<std::string>& args,
                     const std::string& prefs)
    : run_(Record("ZR", "CountPrice", "1") + "\r\n" + prefs, program.path, args)
{
}

std::map<std::string, POINT> Quotation::Products()
{
    std::map<std::string, POINT> at;
    const std::string path = run_.Sandbox().UserDataDir() + "\\products.txt";
    // The file is taken as complete once ExtraComponents appears in it. Reading earlier could give
    // a list that lacks products.
    WaitUntil(
        [&] { return harness::ReadTextFile(path).find("ExtraComponents") != std::string::npos; },
        kSlowMs);
    std::istringstream in(harness::ReadTextFile(path));
    std::string name;
    POINT p {};
    // Names are read up to the next blank, and the first line that doesn't fit ends the list. The
    // points are relative to the canvas and become screen points.
    while (in >> name >> p.x >> p.y) {
        ClientToScreen(run_.Canvas(), &p);
        at[name] = p;
    }
    return at;
}

std::string Quotation::PriceText()
{
    harness::Spied shown;
    if (!harness::Spy(run_.Window(), &shown)) return "";
    for (const std::string& part : shown.status)
        if (part.rfind("Price: ", 0) == 0) return part;
    return "";
}

bool Quotation::WaitForPrice(double total)
{
    // The comparison is made on the rounded text, so totals of 99.6 and 100.4 can't be told apart
    // here.
    return WaitUntil([&] { return PriceText() == ShownPrice(total); }, kSlowMs);
}

HWND Quotation::OpenCalc(char menu, const char* entry, const char* title)
{
    run_.Focus();
    if (!run_.OpenMenu(menu)) return nullptr;
    if (!harness::HighlightMenuEntry(run_.Window(), entry)) return nullptr;
    Press(VK_RETURN);
    return WaitForShownPopup(run_.Process().pid, title);
}

HWND Quotation::Sheet(HWND dialog, int index)
{
    std::vector<HWND> sheets = harness::Descendants(dialog, "zr-sheet");
    // Sorted by their top edges, so that index 0 is the uppermost sheet whatever order the windows
    // are listed in.
    std::sort(sheets.begin(), sheets.end(), [](HWND a, HWND b) {
        RECT ra {}, rb {};
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.top < rb.top;
    });
    return index < int(sheets.size()) ? sheets[size_t(index)] : nullptr;
}

std::string Quotation::Copy(HWND sheet, const char* entry)
{
    // Emptied first, so that text found afterwards comes from this copy and not from an earlier
    // one.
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

// Types a text into the cell at the given point and closes whatever field is open afterwards. The
// result says only that no field is left open, not that the sheet took the text.
bool Quotation::Type(HWND sheet, int x, int y, const std::string& text)
{
    POINT p {x, y};
    ClientToScreen(sheet, &p);
    planner::ClickAt(p);
    HWND edit = harness::WaitForChild(sheet, "Edit", kSlowMs);
    if (!edit) return false;
    // With everything selected, the first character typed replaces the old content instead of
    // adding to it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    harness::PostText(edit, text);
    // The characters are posted and arrive one by one; Return must not overtake them, or the cell
    // would get only part of the text.
    WaitUntil([&] { return harness::FieldText(edit) == text; }, kSlowMs);
    harness::PostKey(edit, VK_RETURN);
    // Return takes the text (the field goes and the cell below opens) or refuses it (the
    // field stays with its text selected).
    WaitUntil(
        [&] {
            if (!IsWindow(edit)) return true;
            // EM_GETSEL packs the start into the low word and the end into the high word. A
            // refused "12345" shows 0 and 5, while just after typing both are 5, so the state
            // before Return isn't mistaken for a refusal.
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
            // Closing one field isn't the end: the next pass looks again, in case another has
            // opened meanwhile.
            return false;
        },
        kSlowMs);
}

int Quotation::RowOf(const std::string& copied, const std::string& article)
{
    std::istringstream in(copied);
    std::string line;
    for (int row = 0; std::getline(in, line); ++row)
        if (line.find("\t" + article + "\t") != std::string::npos) return row;
    return -1;
}

std::vector<std::string> Quotation::WithDrawing(std::vector<std::string> args,
                                                const std::string& drawing)
{
    if (!drawing.empty()) args.insert(args.begin(), drawing);
    return args;
}

}  // namespace quotation
