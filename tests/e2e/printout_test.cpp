// Printing in the real program, as a user does it: a drawing with a picture, a mirror and a
// label opened; two print-area frames taken from the standard page, each given its printer's
// paper (A3, A4) through the system's print set-up and the scale 1:50 in the frame dialog; File >
// Print with "All print areas" and the list printer chosen; the PDF button's file (read back by
// qpdf and poppler in printout_check.sh), the list saved as a text file and read back, the
// preview, whose frame page must show its border and title block, and Print on the tests' CUPS-PDF
// queue, whose files printout_check.sh reads back. In the planner probe a typed Text and a label
// tied to a box go through File > Print into a PDF, whose texts printout_check.sh reads back too.
// Pictures are kept under artifacts/printout.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"
#include "tests/support/test_printer.h"

using namespace mainwin;
namespace fs = std::filesystem;

namespace {

// The box of the topmost bluish pixels (the dotted blue rectangle of the frame's toolbox picture,
// drawn smoothed, in the page's first section; the building level's picture further down is
// bluish too), or an empty one.
RECT BlueBox(const harness::Capture& c)
{
    RECT box {INT_MAX, INT_MAX, -1, -1};
    int first = -1;
    for (int y = 0; y < c.height && (first < 0 || y <= first + 40); y++)
        for (int x = 0; x < c.width; x++) {
            const unsigned p = c.pixels[size_t(y) * c.width + x];
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (r != g || b - r < 60) continue;
            if (first < 0) first = y;
            box = RECT {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                        std::max<LONG>(box.right, x), std::max<LONG>(box.bottom, y)};
        }
    return box;
}

const fs::path kArtifacts = fs::absolute("artifacts/printout");

void Keep(HWND window, const std::string& name)
{
    fs::create_directories(kArtifacts);
    harness::SaveShot(harness::CaptureWindow(window), (kArtifacts / (name + ".bmp")).string());
}

// The program's popup of that title, shown, or null after the time.
HWND WaitForPopup(DWORD pid, const std::string& title, DWORD timeoutMs = 60000)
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

// An item of a one-row setting (equal cells) clicked.
void ClickSettingItem(HWND setting, int item, int items)
{
    RECT r {};
    GetWindowRect(setting, &r);
    const int cell = (r.right - r.left) / items;
    planner::ClickAt(POINT {r.left + cell * item + cell / 2, (r.top + r.bottom) / 2});
}

// File > Print chosen with the keyboard.
bool ChoosePrint(MainWindowRun& run)
{
    return ChooseMenuEntry(run.Process(), run.Window(), "&File", "&Print...");
}

// The nearest edit field on the row of the control, right or left of it.
HWND EditBeside(HWND dialog, HWND control, bool right)
{
    if (!control) return nullptr;
    RECT c {};
    GetWindowRect(control, &c);
    HWND best = nullptr;
    LONG nearest = LONG_MAX;
    for (HWND edit : harness::VisibleDescendants(dialog, "Edit")) {
        RECT e {};
        GetWindowRect(edit, &e);
        const LONG middle = (e.top + e.bottom) / 2;
        const LONG gap = right ? e.left - c.right : c.left - e.right;
        if (gap < 0 || middle < c.top - 4 || middle > c.bottom + 4) continue;
        if (gap < nearest) nearest = gap, best = edit;
    }
    return best;
}

// The visible controls of the class showing the text, from left to right.
std::vector<HWND> LeftToRight(HWND dialog, const char* className, const std::string& text)
{
    std::vector<HWND> found;
    for (HWND w : harness::VisibleDescendants(dialog, className))
        if (harness::WindowText(w) == text) found.push_back(w);
    std::sort(found.begin(), found.end(), [](HWND a, HWND b) {
        RECT ra {}, rb {};
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.left < rb.left;
    });
    return found;
}

// The print dialog's two printer buttons: the drawing's stands left, the list's right.
std::vector<HWND> PrinterButtons(HWND print) { return LeftToRight(print, "Button", "Printer..."); }

// The dark pixels inside the white sheet of a preview picture (its outline left out) and the
// sheet's width. The sheet is the longest run of anything but the preview's grey across the
// picture's middle row and down its middle column.
std::pair<int, int> InkOnTheSheet(const harness::Capture& c)
{
    auto paper = [&](int x, int y) { return (c.At(x, y) & 0xFFFFFF) != 0x7F7F7F; };
    auto longest = [](int n, const std::function<bool(int)>& in) {
        std::pair<int, int> best {0, -1};
        for (int from = 0; from < n;) {
            if (!in(from)) {
                from++;
                continue;
            }
            int to = from;
            while (to + 1 < n && in(to + 1)) to++;
            if (to - from > best.second - best.first) best = {from, to};
            from = to + 1;
        }
        return best;
    };
    const auto [left, right] = longest(c.width, [&](int x) { return paper(x, c.height / 2); });
    const auto [top, bottom] =
        longest(c.height, [&](int y) { return paper((left + right) / 2, y); });
    int ink = 0;
    for (int y = top + 2; y < bottom - 1; y++)
        for (int x = left + 2; x < right - 1; x++) {
            const unsigned p = c.At(x, y);
            ink += ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
        }
    return {ink, right - left};
}

}  // namespace

TEST(PrintOutE2E, FramesFromThePageAllToPdfPreviewTheListAsTextAndPrinted)
{
    // The printer list of this desktop's prefix is built from the tests' CUPS queue by a process
    // that loads the spooler's library: this one does before the program starts, so that the
    // program finds the queue listed.
    LoadLibraryA("winspool.drv");
    ASSERT_TRUE(WaitForTestPrinter()) << "no default printer: start the tests' queue";
    // The standard planner: in the shipped program File > Print opens the product's dialog.
    MainWindowRun run("", PlannerPath(), {"stdmain"}, kStandardPlannerConfig);
    ASSERT_TRUE(run.Ready());
    const DWORD pid = run.Process().pid;
    // A drawing with a picture and a mirror, which the material list lists.
    const std::string drawing = run.Sandbox().Dir() + "\\standard-229.zr";
    ASSERT_TRUE(fs::copy_file(ZR_E2E_DATA "/standard-229.zr", drawing));
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), drawing, &why)) << why;
    ASSERT_TRUE(harness::WaitForText(run.Window(), "standard-229"))
        << harness::WindowText(run.Window());
    run.Focus();
    HWND toolbox = planner::Toolbox(run.Window());
    ASSERT_NE(toolbox, nullptr);
    harness::Capture page = harness::CaptureWhen(
        toolbox, [](const harness::Capture& c) { return BlueBox(c).right >= 0; });
    fs::create_directories(kArtifacts);
    harness::SaveShot(page, (kArtifacts / "page.bmp").string());
    const RECT entry = BlueBox(page);
    ASSERT_GE(entry.right, 0) << "no print-area frame on the standard page";
    const POINT take = planner::Centre(planner::ToScreen(toolbox, entry));

    RECT t {}, c {};
    GetWindowRect(toolbox, &t);
    GetWindowRect(run.Canvas(), &c);
    const POINT places[] = {{t.right + 60, c.top + 60}, {t.right + 260, c.top + 90}};
    const char* papers[] = {"A3", "A4"};
    for (int i = 0; i < 2; ++i) {
        planner::ClickAt(take);
        planner::PointTo(places[i].x - 20, places[i].y - 20);
        planner::ClickAt(places[i]);
        HWND dialog = WaitForPopup(pid, "Print area");
        ASSERT_NE(dialog, nullptr) << "the frame dialog did not open";
        PressButton(dialog, "Printer...");
        ASSERT_NO_FATAL_FAILURE(ChoosePaper(pid, papers[i]));
        std::vector<HWND> settings = harness::Descendants(dialog, "zr-setting");
        ASSERT_EQ(settings.size(), 1u);
        ClickSettingItem(settings[0], 1, 4);  // "50"
        Keep(dialog, std::string("frame-dialog-") + papers[i]);
        PressButton(dialog, "OK");
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
        run.Focus();
        planner::Keys({VK_ESCAPE});
    }
    Keep(run.Window(), "frames");

    ASSERT_TRUE(ChoosePrint(run));
    HWND print = WaitForPopup(pid, "Print");
    ASSERT_NE(print, nullptr) << "the PrintOut dialog did not open";
    PressButton(print, "All print areas");
    HWND all = harness::VisibleWithText(print, "Button", "All print areas");
    EXPECT_EQ(SendMessageA(all, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The frames and the list; the quotation has a run of its own.
    SetBox(print, "Quotation details", false);
    // The frames print on their own printers: only the list's printer is chosen here.
    HWND listPrinter = EnabledButton(print, "Printer...");
    ASSERT_NE(listPrinter, nullptr);
    harness::MouseClickCentre(listPrinter);
    ASSERT_NO_FATAL_FAILURE(ChoosePaper(pid, "A4"));
    EXPECT_EQ(harness::FieldText(EditBeside(print, listPrinter, false)), kTestQueue);
    Keep(print, "printout-dialog");

    // One PDF: a page per frame on its paper, then the list (printout_check.sh reads it).
    const fs::path pdf = kArtifacts / "frames.pdf";
    ASSERT_NO_FATAL_FAILURE(WritePdf(run.Process(), print, pdf));
    // The file chosen and its filter are remembered in pref.dat: the next PDF starts there.
    const std::string prefs = harness::ReadTextFile(run.Sandbox().UserDataDir() + "\\pref.dat");
    const std::string stored = "StdCommon\x01PrintPDFSavePath\x01";
    const size_t at = prefs.find(stored);
    ASSERT_NE(at, std::string::npos) << "no PDF path in pref.dat";
    const size_t from = at + stored.size();
    const std::string path = prefs.substr(from, prefs.find('\x01', from) - from);
    EXPECT_TRUE(fs::equivalent(path, pdf)) << path;
    EXPECT_NE(prefs.find("StdCommon\x01PrintPDFSaveFilterIndex\x01"
                         "0\x01"),
              std::string::npos);

    // The list as a text file: the picture and the mirror of the drawing, each once, with the
    // sizes of its note (the picture 800 mm wide, the mirror's frame 50 mm; both 50 mm deep).
    const fs::path text = kArtifacts / "list.txt";
    fs::remove(text);
    PressButton(print, "Save as text...");
    SaveInDialog(pid, harness::ToWinPath(text.string()));
    ASSERT_TRUE(WaitForWrittenFile(text)) << text;
    const std::string rows = "Category\tDescription\tQuantity\r\n"
                             "Interior\tFramed picture 800x50 mm\t1.0 \r\n"
                             "\tWall mirror with frame 50x50 mm\t1.0 \r\n"
                             "\r\n\r\n";
    EXPECT_EQ(harness::ReadTextFile(text.string()), rows);

    // The preview: the two frames' documents and the list's, the first frame's page drawn.
    PressButton(print, "Preview");
    HWND preview = WaitForPopup(pid, "Print preview");
    ASSERT_NE(preview, nullptr) << "the preview did not open";
    std::vector<HWND> trees = harness::Descendants(preview, "SysTreeView32");
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_EQ(SendMessageA(trees[0], TVM_GETCOUNT, 0, 0), 3);
    std::vector<HWND> canvases = harness::Descendants(preview, "zr-canvas");
    ASSERT_FALSE(canvases.empty());
    int inked = 0, sheetWidth = 0;
    harness::CaptureWhen(canvases.back(), [&](const harness::Capture& shot) {
        std::tie(inked, sheetWidth) = InkOnTheSheet(shot);
        return inked > 2 * sheetWidth;
    });
    Keep(preview, "preview");
    // A blank sheet shows only its outline; the page's border and title block are more.
    EXPECT_GT(inked, 2 * sheetWidth) << "the frame's page is blank in the preview";
    harness::PostKey(canvases.back(), VK_END);
    planner::Answers(canvases.back());
    Keep(preview, "preview-list");

    // Print on the tests' queue: the frames' pages and the list, each a job of its own. The names
    // typed for the title block and the list mark this run's files among what others print
    // there; printout_check.sh waits for them, reads them back and moves them to the artifacts.
    PressButton(preview, "Close");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(preview); }));
    const std::string mark = "Tester" + std::to_string(GetCurrentProcessId()) + "x" +
                             std::to_string(GetTickCount64() % 1000000);
    for (const char* label : {"Drawn by", "Put together by"}) {
        HWND field = EditBeside(print, harness::VisibleWithText(print, "Static", label), true);
        ASSERT_NE(field, nullptr) << "no field for " << label;
        SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(mark.c_str()));
    }
    const fs::path manifest = kArtifacts / "printed.txt";
    fs::remove(manifest);
    PressButton(print, "Print");
    // The dialog closes once every part went to the printers; a notice says why not.
    HWND notice = nullptr;
    EXPECT_TRUE(WaitUntil(
        [&] {
            notice = WaitForSystemDialog(
                pid, [](HWND) { return true; }, 0);
            return notice || !IsWindowVisible(print);
        },
        120000));
    ASSERT_EQ(notice, nullptr) << harness::DialogStaticText(notice);
    ASSERT_FALSE(IsWindowVisible(print)) << "the PrintOut dialog stayed open after Print";
    std::ofstream(manifest, std::ios::binary) << mark << "\n";
}

// Text and a label in the planner probe, printed from File > Print into one PDF as a user does
// it: the Text dropped at the start typed over with umlauts; a label from the test page pressed
// on the middle of a test box and dragged away, given its text, an arrow and a colour; the list
// left out and the drawing area on the tests' queue's A4. printout_check.sh reads both texts back
// from the PDF. The box's tie point faces left: the tied label still reads upright (the probe's
// labels.txt).
TEST(PrintOutE2E, ATextAndALabelTiedToABoxFromFilePrintToPdf)
{
    LoadLibraryA("winspool.drv");
    ASSERT_TRUE(WaitForTestPrinter()) << "no default printer: start the tests' queue";
    MainWindowRun run("", PlannerPath(), {"text", "label", "boxes", "entries", "report"});
    ASSERT_TRUE(run.Ready());
    const DWORD pid = run.Process().pid;
    HWND toolbox = planner::Toolbox(run.Window());
    ASSERT_NE(toolbox, nullptr);
    for (DWORD start = GetTickCount();
         harness::WaitForWindow(run.Process(), "zr-startup", 0) && GetTickCount() - start < 30000;)
        Sleep(100);
    RECT t {}, d {};
    GetWindowRect(toolbox, &t);
    GetWindowRect(run.Canvas(), &d);
    const int hidden = t.right - d.left + 1;
    std::vector<RECT> boxes;
    harness::CaptureWhen(run.Canvas(), [&](const harness::Capture& c) {
        boxes = planner::ColourBlocks(c, planner::kBoxColour, hidden);
        return boxes.size() == 2;
    });
    ASSERT_EQ(boxes.size(), 2u) << "the probe's boxes are not in the drawing";

    // The Text holds its word selected: what is typed replaces it.
    for (char c : std::string("Gr\xfc\xdf"
                              "e")) {
        harness::PostChar(run.Canvas(), c);
    }
    planner::ClickAt(POINT {d.right - 30, d.bottom - 30});

    // The label tied to the narrow box's middle (the probe's tie point for labels, which faces
    // left), its text block dragged up and away.
    const std::map<std::string, POINT> entries =
        planner::ReadEntries(run.Sandbox().UserDataDir() + "\\entries.txt", toolbox);
    ASSERT_EQ(entries.count("RText"), 1u) << "no label entry on the test page";
    const POINT tie {d.left + (boxes[0].left + boxes[0].right) / 2,
                     d.top + (boxes[0].top + boxes[0].bottom) / 2};
    // Pressed a little left of the point: the label comes from the left and takes the turn of
    // that side, half round.
    const POINT press {tie.x - 4, tie.y};
    const POINT aside {tie.x - 60, tie.y - 70};
    planner::ClickAt(entries.at("RText"));
    planner::PointTo(press.x - 10, press.y + 10);
    planner::PointTo(press.x, press.y);
    planner::DragTaken(press, aside);
    HWND dialog = WaitForPopup(pid, "Label");
    ASSERT_NE(dialog, nullptr) << "the label's dialog did not open";
    HWND edit = nullptr;
    WaitUntil([&] { return (edit = planner::MultiLineEdit(dialog)) != nullptr; }, 60000);
    planner::Answers(dialog);
    ASSERT_NE(edit, nullptr);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    harness::PostText(edit, "L\xe4rm");
    ASSERT_TRUE(WaitUntil([&] { return harness::FieldText(edit) == "L\xe4rm"; }))
        << harness::FieldText(edit);
    HWND leader = planner::ComboRightOf(dialog, "Leader");
    ASSERT_NE(leader, nullptr);
    ASSERT_TRUE(IsWindowEnabled(leader)) << "the label is not tied: its leader cannot be chosen";
    harness::PostKey(leader, VK_DOWN);  // Dashed is followed by Arrow
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(leader, CB_GETCURSEL, 0, 0) == 1; }));
    PressButton(dialog, "Colour...");
    ASSERT_TRUE(planner::ChooseSystemColour(run.Process(), 0, 0, 255)) << "no colour dialog";
    PressButton(dialog, "OK");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
    Keep(run.Window(), "text-and-label");

    // File > Print, the product's dialog: the drawing alone (no quotation list), on the drawing
    // printer's A4, into a PDF.
    run.Focus();
    ASSERT_TRUE(ChoosePrint(run));
    HWND print = WaitForPopup(pid, "Print");
    ASSERT_NE(print, nullptr) << "the print dialog did not open";
    SetBox(print, "Quotation list", false);
    SetBox(print, "Drawings", true);
    const std::vector<HWND> printers = PrinterButtons(print);
    ASSERT_EQ(printers.size(), 2u);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(printers[0]) != 0; }, 5000));
    harness::MouseClickCentre(printers[0]);
    ASSERT_NO_FATAL_FAILURE(ChoosePaper(pid, "A4"));
    ASSERT_NO_FATAL_FAILURE(WritePdf(run.Process(), print, kArtifacts / "texts.pdf"));
    PressButton(print, "Cancel");

    // The label as the probe saw it at the end: tied to the box, arrowed, blue and upright.
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    std::istringstream labels(harness::ReadTextFile(run.Sandbox().UserDataDir() + "\\labels.txt"));
    double x = 0, y = 0, turn = -1;
    int arrow = 0;
    std::string tiedTo, colour, lines;
    ASSERT_TRUE(labels >> x >> y >> turn >> tiedTo >> arrow >> colour >> lines)
        << "no label in labels.txt";
    EXPECT_EQ(tiedTo, "TestBox");
    EXPECT_EQ(arrow, 1);
    EXPECT_EQ(colour, "0000ff");
    EXPECT_EQ(lines, "L\xe4rm");
    // Turned half round from the side it came from, give or take the pointer's last pixel.
    EXPECT_GT(std::cos(turn), 0.99) << "the tied label does not read upright: turned " << turn;
}

namespace {

// ---- The calculation sheet, the quotation and the list's columns in the standard planner ----

std::string ClipboardText()
{
    std::string text;
    if (!WaitUntil([] { return OpenClipboard(nullptr) != 0; }, 3000)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const auto* chars = static_cast<const char*>(GlobalLock(data))) text = chars;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void EmptyTheClipboard()
{
    if (!WaitUntil([] { return OpenClipboard(nullptr) != 0; }, 3000)) return;
    EmptyClipboard();
    CloseClipboard();
}

// The popup's Edit menu entry chosen with the keyboard, and the clipboard's text it left.
std::string CopyFromEditMenu(HWND popup, const std::string& entry)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(popup, &pid);
    std::string text;
    // A window just opened over a freshly loaded drawing may lose the first keys to the one
    // that had the focus: the menu is tried again then, from closed.
    for (int attempt = 0; attempt < 3 && text.empty(); attempt++) {
        if (attempt) {
            for (int i = 0; i < 3 && WaitForPopupMenu(pid, 0); ++i) Press(VK_ESCAPE);
            Sleep(300);
        }
        EmptyTheClipboard();
        SetForegroundWindow(popup);
        WaitUntil([&] { return GetForegroundWindow() == popup; }, 3000);
        AltLetter('E');
        if (!WaitForPopupMenu(pid, 3000) || !harness::HighlightMenuEntry(popup, entry)) continue;
        Press(VK_RETURN);
        WaitUntil([&] { return !(text = ClipboardText()).empty(); }, 5000);
    }
    return text;
}

// The nearest visible edit field below the control, overlapping it across.
HWND EditBelow(HWND dialog, HWND control)
{
    if (!control) return nullptr;
    RECT c {};
    GetWindowRect(control, &c);
    HWND best = nullptr;
    LONG nearest = LONG_MAX;
    for (HWND edit : harness::VisibleDescendants(dialog, "Edit")) {
        RECT e {};
        GetWindowRect(edit, &e);
        if (edit == control || e.top < c.bottom - 2 || e.right < c.left || e.left > c.right)
            continue;
        if (e.top - c.bottom < nearest) nearest = e.top - c.bottom, best = edit;
    }
    return best;
}

// The field under a label text (a static label or a label field showing the text).
HWND FieldUnder(HWND dialog, const std::string& label)
{
    HWND above = harness::VisibleWithText(dialog, "Static", label);
    if (!above)
        for (HWND edit : harness::VisibleDescendants(dialog, "Edit"))
            if (harness::FieldText(edit) == label) above = edit;
    return EditBelow(dialog, above);
}

void Type(HWND field, const std::string& text)
{
    ASSERT_NE(field, nullptr) << "no field for " << text;
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// A dialog of the program opened through a menu entry of the main window.
HWND OpenFromMenu(MainWindowRun& run, const std::string& menu, const std::string& entry,
                  const std::string& title)
{
    run.Focus();
    if (!ChooseMenuEntry(run.Process(), run.Window(), menu, entry)) return nullptr;
    return WaitForPopup(run.Process().pid, title);
}

// The material list's columns and total lines chosen in its layout dialog, opened from the
// PrintOut dialog, and OK.
void ChooseListLayout(DWORD pid, HWND print, const std::vector<std::pair<std::string, bool>>& boxes)
{
    PressButton(print, "Layout...");
    HWND layout = WaitForPopup(pid, "Material list layout");
    ASSERT_NE(layout, nullptr) << "the list layout dialog did not open";
    for (const auto& [label, on] : boxes) SetBox(layout, label, on);
    Keep(layout, "list-layout");
    PressButton(layout, "OK");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(layout); }));
}

// The status bar's price text once it shows the wanted one; the last one seen otherwise.
std::string WaitForPrice(MainWindowRun& run, const std::string& wanted)
{
    std::string shown;
    WaitUntil(
        [&] {
            shown = planner::StatusPartStartingWith(run.Window(), run.Process().pid, "Price: ");
            return shown == wanted;
        },
        20000);
    return shown;
}

// What a drawing's standard section must hold (stddrawing.py check-calc): the edits typed, the
// totals and the quotation's texts; JSON strings escaped.
std::string Json(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

// In the standard planner (the standard package the main package): pictures, a mirror and an
// extinguisher placed from the page; the calculation sheet opened from the Company menu, prices,
// a discount, a supplier and a reference typed into its rows and the four totals below, the
// status price following, and "Copy the sheet" and "Copy the totals" giving the grids' text; the
// quotation details filled, the address with "(North)" and a backslash; PrintOut, whose printer
// boxes start with the default printer, with the quotation, its total price and the list (more
// columns chosen in its layout) to PDF and to the tests' CUPS queue; two columns taken out and
// the list written to PDF again; the drawing saved, opened again with its prices, totals and
// texts, and a new drawing starting from the preferences. printout_check.sh reads the PDFs, the
// printed files and the saved drawing.
TEST(PrintOutE2E, CalculationSheetQuotationAndListColumnsInTheStandardPlanner)
{
    LoadLibraryA("winspool.drv");
    ASSERT_TRUE(WaitForTestPrinter()) << "no default printer: start the tests' queue";
    // Prices counted, as the status bar shows them only then.
    MainWindowRun run(mainwin::Record("ZR", "CountPrice", "1") + "\r\n", PlannerPath(),
                      {"entries", "stdmain"}, kStandardPlannerConfig);
    ASSERT_TRUE(run.Ready());
    const DWORD pid = run.Process().pid;
    HWND toolbox = planner::Toolbox(run.Window());
    ASSERT_NE(toolbox, nullptr);
    const std::map<std::string, POINT> entries =
        planner::ReadEntries(run.Sandbox().UserDataDir() + "\\entries.txt", toolbox);
    for (const char* name : {"NewPicture", "NewMirror", "Fireex"})
        ASSERT_EQ(entries.count(name), 1u)
            << "no entry " << name
            << " in: " << harness::ReadTextFile(run.Sandbox().UserDataDir() + "\\entries.txt");
    RECT t {}, d {};
    GetWindowRect(toolbox, &t);
    GetWindowRect(run.Canvas(), &d);
    auto place = [&](const char* name, int x, int y) {
        run.Focus();
        planner::ClickAt(entries.at(name));
        planner::PointTo(t.right + x - 20, d.top + y - 20);
        planner::ClickTaken(POINT {t.right + x, d.top + y});
        harness::PostKey(run.Canvas(), VK_ESCAPE);
    };
    // Two pictures of one size: one row of two.
    place("NewPicture", 80, 80);
    place("NewPicture", 220, 80);
    place("NewMirror", 80, 220);
    place("Fireex", 260, 220);
    Keep(run.Window(), "calc-drawing");

    // The calculation sheet from the Company menu: a row for the pictures, the mirror and the
    // extinguisher (sorted by category and description).
    HWND calc = OpenFromMenu(run, "&Company", "&Calculation sheet...", "Calculation sheet");
    ASSERT_NE(calc, nullptr) << "the calculation sheet did not open";
    std::vector<HWND> sheets = harness::VisibleDescendants(calc, "zr-sheet");
    ASSERT_EQ(sheets.size(), 2u);
    auto width = [](HWND w) {
        RECT r {};
        GetWindowRect(w, &r);
        return r.right - r.left;
    };
    if (width(sheets[0]) < width(sheets[1])) std::swap(sheets[0], sheets[1]);
    HWND main = sheets[0], totals = sheets[1];
    // Cells begin 4 pixels in, each 6 pixels wider than its column; rows are 20 pixels apart.
    // The supplier of row 1, then on with Tab to the reference, the unit price and the discount.
    ASSERT_NO_FATAL_FAILURE(TypeIntoCells(main, POINT {40, 29},
                                          {{"Nordhaus (AB)", VK_TAB},
                                           {"", VK_TAB},
                                           {"P-1", VK_TAB},
                                           {"90", VK_TAB},
                                           {"10", VK_TAB},
                                           {"", VK_ESCAPE}}));
    // The mirror's and the extinguisher's unit prices, one below the other.
    ASSERT_NO_FATAL_FAILURE(TypeIntoCells(main, POINT {40, 69},
                                          {{"", VK_TAB},
                                           {"", VK_TAB},
                                           {"", VK_TAB},
                                           {"150", VK_RETURN},
                                           {"120", VK_RETURN},
                                           {"", VK_ESCAPE}}));
    // The totals: 5 % discount, 120 installation, 45 delivery, 19 % VAT.
    ASSERT_NO_FATAL_FAILURE(TypeIntoCells(totals, POINT {160, 29},
                                          {{"5", VK_RETURN},
                                           {"120", VK_RETURN},
                                           {"45", VK_RETURN},
                                           {"19", VK_RETURN},
                                           {"", VK_ESCAPE}}));
    Keep(calc, "calc-sheet");
    // 2 x 90 less 10 % + 150 + 120 = 432, less 5 % = 410.40, + 165 = 575.40, + 19 % = 684.726:
    // the status bar shows the final price rounded.
    EXPECT_EQ(WaitForPrice(run, "Price: 685.00"), "Price: 685.00");
    const std::string sheet =
        "No.\tSupplier\tCategory\tReference\tQuantity\tUnit price\tDisc. %\tPrice\t\r\n"
        "1\tNordhaus (AB)\tInterior\tP-1\t2\t90.00\t10.0\t162.00\t\r\n"
        "Description:\tFramed picture\t\t\t\t\t\t\t\r\n"
        "2\t\tInterior\t\t1\t150.00\t0.0\t150.00\t\r\n"
        "Description:\tWall mirror with frame\t\t\t\t\t\t\t\r\n"
        "3\t\tSafety\t\t1\t120.00\t0.0\t120.00\t\r\n"
        "Description:\tFire extinguisher 6 kg, powder\t\t\t\t\t\t\t\r\n";
    const std::string sums = "Total price\t432.00\t\r\nDiscount %\t5.0\t\r\n"
                             "Installation\t120.00\t\r\nDelivery\t45.00\t\r\n"
                             "Price excl. VAT\t575.40\t\r\nVAT %\t19.0\t\r\n"
                             "Final price\t684.73\t\r\n";
    EXPECT_EQ(CopyFromEditMenu(calc, "&Copy the sheet"), sheet);
    EXPECT_EQ(CopyFromEditMenu(calc, "Copy the &totals"), sums);
    PressButton(calc, "Close");

    // The quotation details: the customer's address with parentheses and a backslash.
    const std::string mark = "Q" + std::to_string(GetCurrentProcessId()) + "x" +
                             std::to_string(GetTickCount64() % 1000000);
    const std::string address = "Anna Lindqvist\r\nMain street 1\r\nTown (North) \\ 3";
    HWND quotation = OpenFromMenu(run, "&Company", "&Quotation details...", "Quotation details");
    ASSERT_NE(quotation, nullptr) << "the quotation dialog did not open";
    Type(FieldUnder(quotation, "Address"), address);
    Type(FieldUnder(quotation, "Title"), "Quotation storage wall");
    Type(FieldUnder(quotation, "Quotation no."), mark);
    Type(FieldUnder(quotation, "Delivery time"), "4 to 6 weeks");
    Type(FieldUnder(quotation, "Terms of payment"), "30 days net");
    Type(FieldUnder(quotation, "Introduction"), "Thank you for your enquiry.");
    Keep(quotation, "quotation-dialog");
    PressButton(quotation, "OK");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(quotation); }));

    // PrintOut: the list and the quotation with its total price, no drawing, on A4.
    ASSERT_TRUE(ChoosePrint(run));
    HWND print = WaitForPopup(pid, "Print");
    ASSERT_NE(print, nullptr) << "the PrintOut dialog did not open";
    SetBox(print, "Drawing", false);
    SetBox(print, "Material list", true);
    SetBox(print, "Quotation details", true);
    SetBox(print, "Total price", true);
    ASSERT_NO_FATAL_FAILURE(ChooseListLayout(pid, print,
                                             {{"Supplier", true},
                                              {"Reference", true},
                                              {"Unit price", true},
                                              {"Price", true},
                                              {"Total price", true},
                                              {"Installation", true},
                                              {"Delivery", true},
                                              {"Price excl. VAT", true},
                                              {"VAT %", true},
                                              {"Final price", true}}));
    // No printer chosen yet: both boxes start with the system's default, the tests' queue.
    const std::vector<HWND> printers = PrinterButtons(print);
    ASSERT_EQ(printers.size(), 2u);
    for (HWND button : printers) {
        HWND box = EditBeside(print, button, false);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return harness::FieldText(box) == kTestQueue; }, 5000))
            << "a printer box starts with \"" << harness::FieldText(box) << "\"";
    }
    HWND listPrinter = EnabledButton(print, "Printer...");
    ASSERT_NE(listPrinter, nullptr);
    harness::MouseClickCentre(listPrinter);
    ASSERT_NO_FATAL_FAILURE(ChoosePaper(pid, "A4"));
    Type(EditBeside(print, harness::VisibleWithText(print, "Static", "Put together by"), true),
         mark);
    Keep(print, "calc-printout-dialog");
    ASSERT_NO_FATAL_FAILURE(WritePdf(run.Process(), print, kArtifacts / "calc.pdf"));
    // Two columns taken out: the next PDF's list has neither.
    ASSERT_NO_FATAL_FAILURE(
        ChooseListLayout(pid, print, {{"Supplier", false}, {"Reference", false}}));
    ASSERT_NO_FATAL_FAILURE(WritePdf(run.Process(), print, kArtifacts / "calc-columns.pdf"));
    // And on paper: the list and the quotation, each a job on the tests' queue.
    const fs::path manifest = kArtifacts / "calc-printed.txt";
    fs::remove(manifest);
    PressButton(print, "Print");
    HWND notice = nullptr;
    EXPECT_TRUE(WaitUntil(
        [&] {
            notice = WaitForSystemDialog(
                pid, [](HWND) { return true; }, 0);
            return notice || !IsWindowVisible(print);
        },
        120000));
    ASSERT_EQ(notice, nullptr) << harness::DialogStaticText(notice);
    std::ofstream(manifest, std::ios::binary) << mark << "\n";

    // Saved, a new drawing, and the saved one opened again: prices, totals and texts are back.
    const std::string saved = run.Sandbox().Dir() + "\\calc.zr";
    run.Focus();
    planner::Keys({VK_CONTROL, 'S'});
    ASSERT_NO_FATAL_FAILURE(SaveInDialog(pid, saved));
    ASSERT_TRUE(harness::WaitForText(run.Window(), "calc", 20000))
        << harness::WindowText(run.Window());
    std::ofstream(kArtifacts / "calc-expected.json", std::ios::binary)
        << "{\"edits\": [[\"Interior_Framed picture\", 90, 10, \"Nordhaus (AB)\", \"P-1\"],"
           " [\"Interior_Wall mirror with frame\", 150, 0, \"\", \"\"],"
           " [\"Safety_Fire extinguisher 6 kg, powder\", 120, 0, \"\", \"\"]],"
           " \"quantities\": [2, 1, 1], \"totals\": [5, 120, 45, 19],"
           " \"address\": [\"Anna Lindqvist\", \"Main street 1\", "
        << Json("Town (North) \\ 3") << "], \"number\": " << Json(mark)
        << ", \"title\": \"Quotation storage wall\"}\n";
    fs::copy_file(saved, kArtifacts / "calc.zr", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(ChooseMenuEntry(run.Process(), run.Window(), "&File", "&New"));
    ASSERT_TRUE(harness::WaitForText(run.Window(), "Untitled", 10000) ||
                !harness::WaitForText(run.Window(), "calc", 0))
        << harness::WindowText(run.Window());
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), saved, &why)) << why;
    ASSERT_TRUE(harness::WaitForText(run.Window(), "calc")) << harness::WindowText(run.Window());
    calc = OpenFromMenu(run, "&Company", "&Calculation sheet...", "Calculation sheet");
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(CopyFromEditMenu(calc, "&Copy the sheet"), sheet);
    EXPECT_EQ(CopyFromEditMenu(calc, "Copy the &totals"), sums);
    PressButton(calc, "Close");
    quotation = OpenFromMenu(run, "&Company", "&Quotation details...", "Quotation details");
    ASSERT_NE(quotation, nullptr);
    EXPECT_EQ(harness::FieldText(FieldUnder(quotation, "Address")), address + "\r\n");
    EXPECT_EQ(harness::FieldText(FieldUnder(quotation, "Quotation no.")), mark);
    PressButton(quotation, "Cancel");

    // A new drawing: the totals, the terms, the title and the free text of the preferences, no
    // customer and no number.
    ASSERT_TRUE(ChooseMenuEntry(run.Process(), run.Window(), "&File", "&New"));
    quotation = OpenFromMenu(run, "&Company", "&Quotation details...", "Quotation details");
    ASSERT_NE(quotation, nullptr);
    EXPECT_EQ(harness::FieldText(FieldUnder(quotation, "Terms of payment")), "30 days net");
    EXPECT_EQ(harness::FieldText(FieldUnder(quotation, "Title")), "Quotation storage wall");
    EXPECT_EQ(harness::FieldText(FieldUnder(quotation, "Introduction")),
              "Thank you for your enquiry.\r\n");
    EXPECT_EQ(harness::FieldText(FieldUnder(quotation, "Address")), "");
    EXPECT_EQ(harness::FieldText(FieldUnder(quotation, "Quotation no.")), "");
    EXPECT_EQ(harness::FieldText(FieldUnder(quotation, "Delivery time")), "");
    Keep(quotation, "quotation-new-drawing");
    PressButton(quotation, "Cancel");
    calc = OpenFromMenu(run, "&Company", "&Calculation sheet...", "Calculation sheet");
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(CopyFromEditMenu(calc, "Copy the &totals"),
              "Total price\t0.00\t\r\nDiscount %\t5.0\t\r\nInstallation\t120.00\t\r\n"
              "Delivery\t45.00\t\r\nPrice excl. VAT\t165.00\t\r\nVAT %\t19.0\t\r\n"
              "Final price\t196.35\t\r\n");
    PressButton(calc, "Close");
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// The product's print dialog from File > Print in the planner probe with the tests' product
// units: with nothing chosen its Print, Preview and PDF buttons are greyed; both printer boxes
// start with the default printer, the tests' queue; the drawing printer set to it on A4, the PDF
// button writes the drawing page and the list into one file with the customer taken from the
// customer file through the quotation information (quoteprint_dialog_check.sh reads it back);
// with the list printer set too, Preview spools the drawing and the list and shows them; Print
// with three copies of the drawing puts them and the list on the tests' queue.
TEST(PrintOutE2E, TheQuotationPrintDialogWritesTheDrawingAndTheListToPdf)
{
    LoadLibraryA("winspool.drv");
    ASSERT_TRUE(WaitForTestPrinter()) << "no default printer: start the tests' queue";
    // The quotation information chose Swedish: the list prints in it whatever the screen's.
    MainWindowRun run(mainwin::Record("ZR", "CountPrice", "1") + "\r\n" +
                          mainwin::Record("DravikMain", "PrintLanguage", "swedish") + "\r\n",
                      PlannerPath(), {"products", "level20"});
    ASSERT_TRUE(run.Ready());
    const DWORD pid = run.Process().pid;
    const std::string placed = run.Sandbox().UserDataDir() + "\\products.txt";
    ASSERT_TRUE(WaitUntil(
        [&] { return harness::ReadTextFile(placed).find("ExtraComponents") != std::string::npos; },
        60000))
        << "the probe placed no products";

    run.Focus();
    ASSERT_TRUE(ChoosePrint(run));
    HWND print = WaitForPopup(pid, "Print");
    ASSERT_NE(print, nullptr) << "the quotation's print dialog did not open";
    SetBox(print, "Quotation list", false);
    SetBox(print, "Drawings", false);
    for (const char* label : {"Print", "Preview", "PDF..."}) {
        HWND button = harness::VisibleWithText(print, "Button", label);
        ASSERT_NE(button, nullptr) << label;
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(button); }, 5000))
            << label << " is enabled with nothing to print";
    }
    SetBox(print, "Quotation list", true);
    SetBox(print, "Drawings", true);
    HWND drawArea = harness::VisibleWithText(print, "Button", "Drawing area");
    ASSERT_NE(drawArea, nullptr);
    EXPECT_EQ(SendMessageA(drawArea, BM_GETCHECK, 0, 0), BST_CHECKED);
    // No printer chosen yet: both boxes start with the system's default, the tests' queue.
    const std::vector<HWND> printers = PrinterButtons(print);
    ASSERT_EQ(printers.size(), 2u);
    for (HWND button : printers) {
        HWND box = EditBeside(print, button, false);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return harness::FieldText(box) == kTestQueue; }, 5000))
            << "a printer box starts with \"" << harness::FieldText(box) << "\"";
    }
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(printers[0]) != 0; }, 5000));
    harness::MouseClickCentre(printers[0]);
    ASSERT_NO_FATAL_FAILURE(ChoosePaper(pid, "A4"));
    HWND drawPrinter = EditBeside(print, printers[0], false);
    ASSERT_NE(drawPrinter, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return harness::FieldText(drawPrinter) == kTestQueue; }, 5000))
        << harness::FieldText(drawPrinter);
    Keep(print, "quotation-print-dialog");

    // The head from the customer file: the quotation information opened from the print dialog,
    // its Customers... button, the customer clicked in the list and used, the information
    // executed. The customer's name carries this run's mark, by which the printed files are
    // found among those of other runs.
    const std::string mark =
        std::to_string(GetCurrentProcessId()) + "x" + std::to_string(GetTickCount64() % 1000000);
    const std::string customer = "Nordhem Bygg AB " + mark;
    std::ofstream(run.Sandbox().UserDataDir() + "\\customer.db", std::ios::binary)
        << "/DravikMain\n@VERSION 100\n\n((TABLE CustomerTable)\n (SCHEMA ((STR code (visible "
           "false))\n"
        << "          (STR cust1 (visible false))\n          (STR cust2 (visible false))\n"
        << "          (STR cust3 (visible false))\n          (STR deliv1 (visible false))\n"
        << "          (STR deliv2 (visible false))\n          (STR deliv3 (visible false))\n"
        << "          (STR contact (visible false))\n          (STR phone (visible false))\n"
        << "          (STR icon (visible false))))\n (SIZE 2)\n (TUPLES\n"
        << "  (\"" << customer << "_Hamngatan 4_211 22 Exempelhamn\" \"" << customer
        << "\" \"Hamngatan 4\" "
        << "\"211 22 Exempelhamn\" \"\" \"\" \"\" \"Eva Lind\" \"040-000 00 02\" \"\")))\n";
    PressButton(print, "Quotation information...");
    HWND info = WaitForPopup(pid, "Quotation information");
    ASSERT_NE(info, nullptr) << "the quotation information did not open";
    PressButton(info, "Customers...");
    HWND customers = WaitForPopup(pid, "Customers");
    ASSERT_NE(customers, nullptr) << "the customer dialog did not open";
    // The customer list: the lower of the two sheets at the dialog's left.
    std::vector<HWND> sheets = harness::VisibleDescendants(customers, "zr-sheet");
    ASSERT_EQ(sheets.size(), 3u);
    std::sort(sheets.begin(), sheets.end(), [](HWND a, HWND b) {
        RECT ra {}, rb {};
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.left != rb.left ? ra.left < rb.left : ra.top > rb.top;
    });
    RECT list {};
    GetWindowRect(sheets[0], &list);
    harness::MouseClickAt(list.left + 60, list.top + 30);  // the first customer, under the head
    HWND use = harness::VisibleWithText(customers, "Button", "Use");
    ASSERT_NE(use, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(use) != 0; }, 5000)) << "Use stays greyed";
    Keep(customers, "quotation-customers");
    PressButton(customers, "Use");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(customers); }));
    auto shows = [&](const std::string& text) {
        for (HWND edit : harness::VisibleDescendants(info, "Edit"))
            if (harness::FieldText(edit) == text) return true;
        return false;
    };
    for (const std::string& text : {customer, std::string("Hamngatan 4"),
                                    std::string("211 22 Exempelhamn"), std::string("Eva Lind")})
        EXPECT_TRUE(WaitUntil([&] { return shows(text); }, 5000)) << text;
    Keep(info, "quotation-info");
    PressButton(info, "OK");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(info); }));
    ASSERT_NO_FATAL_FAILURE(WritePdf(run.Process(), print, kArtifacts / "quotation-dialog.pdf"));
    EXPECT_TRUE(IsWindowVisible(print)) << "the dialog closed after the PDF";

    // Preview: the list printer set as well; the question about the price list, when this level
    // asks it, answered with Continue.
    harness::MouseClickCentre(printers[1]);
    ASSERT_NO_FATAL_FAILURE(ChoosePaper(pid, "A4"));
    PressButton(print, "Preview");
    HWND preview = nullptr, notice = nullptr;
    // Until done: the question about the price list, when this level asks it, answered with
    // Continue; any other notice kept.
    auto answering = [&](const std::function<bool()>& done) {
        bool asked = false;
        notice = nullptr;
        WaitUntil(
            [&] {
                if (HWND shown = WaitForSystemDialog(
                        pid, [](HWND) { return true; }, 0)) {
                    if (asked ||
                        !harness::DescendantWithText(shown, "Button", "Change price list")) {
                        notice = shown;
                        return true;
                    }
                    asked = true;
                    harness::ClickDialogButton(shown, "Continue");
                    WaitUntil([&] { return !IsWindow(shown) || !IsWindowVisible(shown); }, 5000);
                }
                return done();
            },
            120000);
    };
    answering([&] { return (preview = WaitForPopup(pid, "Print preview", 0)) != nullptr; });
    ASSERT_EQ(notice, nullptr) << harness::DialogStaticText(notice);
    ASSERT_NE(preview, nullptr) << "the preview did not open";
    std::vector<HWND> trees = harness::Descendants(preview, "SysTreeView32");
    ASSERT_EQ(trees.size(), 1u);
    // One job for the drawing, one for the list.
    EXPECT_EQ(SendMessageA(trees[0], TVM_GETCOUNT, 0, 0), 2);
    std::vector<HWND> canvases = harness::Descendants(preview, "zr-canvas");
    ASSERT_FALSE(canvases.empty());
    int inked = 0, sheetWidth = 0;
    harness::CaptureWhen(canvases.back(), [&](const harness::Capture& shot) {
        std::tie(inked, sheetWidth) = InkOnTheSheet(shot);
        return inked > 2 * sheetWidth;
    });
    Keep(preview, "quotation-preview");
    EXPECT_GT(inked, 2 * sheetWidth) << "the drawing page is blank in the preview";
    PressButton(preview, "Close");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(preview); }));

    // Print with three copies of the drawing: the queue's files, found by the customer's mark,
    // are read back by quoteprint_dialog_check.sh (the drawing's three pages, the list).
    std::vector<HWND> copies;
    for (HWND label : LeftToRight(print, "Static", "Copies"))
        copies.push_back(EditBeside(print, label, true));
    ASSERT_EQ(copies.size(), 2u);
    ASSERT_NE(copies[0], nullptr);
    ASSERT_NE(copies[1], nullptr);
    SendMessageA(copies[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>("3"));
    SendMessageA(copies[1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>("1"));
    const fs::path manifest = kArtifacts / "quotation-printed.txt";
    fs::remove(manifest);
    PressButton(print, "Print");
    answering([&] { return !IsWindowVisible(print); });
    ASSERT_EQ(notice, nullptr) << harness::DialogStaticText(notice);
    ASSERT_FALSE(IsWindowVisible(print)) << "the print dialog stayed open after Print";
    std::ofstream(manifest, std::ios::binary) << mark << "\n";
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}
