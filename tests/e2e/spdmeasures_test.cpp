// Dimensions and arrows from the house page of Dravik Design, as its user puts them in, in English
// and German: a wall line drawn on the precise drawing page, an aligned measure clicked onto its
// two ends and set off below it, a line measure of two clicks beside it (its text dragged past
// its end by the text's handle and turned across the line from its context menu), a filled
// arrow dropped on
// the wall's end, the arrow undone (saved so) and redone, and the drawing saved.
// spdmeasures_check.py reads the saved drawings: the measures' texts are their lengths in
// millimetres, the aligned one the wall's, and the wall's end carries the arrow (none in the
// drawing saved after Ctrl+Z). Pictures of each step are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/superdraw_page.h"
#include "tests/e2e/unixrun.h"
#include "tests/harness/dialogs.h"

namespace spdmeasures {

using namespace spdpage;

namespace {

void Escape()
{
    planner::Keys({VK_ESCAPE});
    Sleep(300);
}

void Clicks(std::initializer_list<POINT> points)
{
    for (POINT p : points) {
        planner::PointTo(p.x, p.y);
        planner::ClickAt(p);
        Sleep(150);
    }
}

// Whether the canvas has dark ink within the reach of the point (screen coordinates).
bool InkNear(PageRun& page, POINT p, int reach)
{
    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    for (int dx = -reach; dx <= reach; dx++)
        for (int dy = -reach; dy <= reach; dy++)
            if (Dark(shot, p.x + dx - page.Canvas().left, p.y + dy - page.Canvas().top))
                return true;
    return false;
}

// The handle nearest the point within 40 pixels: a selected shape's handles are drawn as small
// yellow squares.
bool TextHandle(PageRun& page, POINT near, POINT* handle)
{
    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    const int cx = near.x - page.Canvas().left, cy = near.y - page.Canvas().top;
    long sx = 0, sy = 0, n = 0;
    for (int y = cy - 40; y <= cy + 40; y++)
        for (int x = cx - 40; x <= cx + 40; x++) {
            const unsigned p = shot.At(x, y);
            if (p == 0xFFFFFFFF) continue;
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (r > 0xD0 && g > 0xA0 && b < 0x70) {
                sx += x;
                sy += y;
                n++;
            }
        }
    if (n == 0) return false;
    *handle = POINT {static_cast<LONG>(sx / n + page.Canvas().left),
                     static_cast<LONG>(sy / n + page.Canvas().top)};
    return true;
}

}  // namespace

TEST(SpdMeasuresE2E, AWallDimensionedAndGivenAnArrowInEnglishAndGerman)
{
    for (const Language* language : {&kEnglish, &kGerman}) {
        SCOPED_TRACE(language->name);
        PageRun page(*language);
        ASSERT_TRUE(page.Open());
        const POINT nowhere = page.At(700, 600);

        // The wall: a line of 400 pixels.
        const POINT a = page.At(150, 200), b = page.At(550, 200);
        page.Pick("Line");
        Clicks({a, b});
        planner::PointTo(nowhere.x, nowhere.y);
        Escape();
        EXPECT_FALSE(InkNear(page, page.At(350, 260), 2)) << "nothing below the wall yet";

        // The measures and arrows are the house page's, in sight in a window of the usual height.
        ASSERT_TRUE(page.OpenHouse());
        Keep(page.Run().Window(), std::string("measures-house-page-") + language->name);

        // The aligned measure: the wall's two ends (caught by the snapping), then its line 60
        // pixels below.
        page.Pick("StraightMeasure");
        Clicks({a, b, page.At(350, 260)});
        planner::PointTo(nowhere.x, nowhere.y);
        Escape();
        Keep(page.Run().Window(), std::string("measures-aligned-") + language->name);
        // Its line lies below the wall, on the side clicked, at the distance the step keeps (the
        // distance field is locked once both points are taken); the extension lines run down to
        // it from the wall's ends.
        int below = 0;
        for (int dy = 6; dy <= 80 && !below; dy++)
            if (InkNear(page, page.At(350, 200 + dy), 0)) below = dy;
        EXPECT_GT(below, 0) << "no dimension line below the wall";
        EXPECT_TRUE(InkNear(page, page.At(150, 200 + below / 2), 2)) << "the first extension line";
        EXPECT_TRUE(InkNear(page, page.At(550, 200 + below / 2), 2)) << "the second extension line";
        EXPECT_FALSE(InkNear(page, page.At(350, 200 - below), 2)) << "nothing above the wall";

        // A line measure of two clicks, 250 pixels, further down.
        page.Pick("LineMeasure");
        Clicks({page.At(150, 400), page.At(400, 400)});
        planner::PointTo(nowhere.x, nowhere.y);
        Escape();
        EXPECT_TRUE(InkNear(page, page.At(275, 400), 2)) << "the line measure";

        // Chosen, the line measure shows its text's handle beside the middle of its line: the
        // text dragged past the line's end.
        planner::ClickAt(page.At(220, 400));
        Sleep(500);
        POINT text {};
        ASSERT_TRUE(WaitUntil([&] { return TextHandle(page, page.At(275, 400), &text); }))
            << "no text handle";
        planner::DragFromTo(text, POINT {page.At(470, 0).x, text.y});
        planner::PointTo(nowhere.x, nowhere.y);
        Sleep(400);
        Keep(page.Run().Window(), std::string("measures-text-dragged-") + language->name);
        // Its context menu turns the text across the line (by the item's own letter, which no
        // other item of the menu shares).
        planner::ClickAt(page.At(220, 400));
        Sleep(400);
        HWND menu = nullptr;
        for (int attempt = 0; attempt < 3 && !menu; attempt++) {
            const POINT at = page.At(220, 400);
            harness::MouseClickAt(at.x, at.y, true);
            menu = WaitForPopupMenu(page.Run().Process().pid, 3000);
        }
        ASSERT_NE(menu, nullptr) << "no context menu on the line measure";
        Keep(page.Run().Window(), std::string("measures-text-menu-") + language->name);
        planner::Keys({static_cast<WORD>(language == &kGerman ? 'D' : 'X')});
        Sleep(500);
        planner::PointTo(nowhere.x, nowhere.y);
        Keep(page.Run().Window(), std::string("measures-text-turned-") + language->name);
        planner::ClickAt(nowhere);

        // A filled arrow dropped just beside the wall's end: the end takes it.
        page.Pick("ArrowFilled15");
        Clicks({POINT {b.x + 2, b.y + 1}});
        planner::PointTo(nowhere.x, nowhere.y);
        Escape();
        Keep(page.Run().Window(), std::string("measures-arrow-") + language->name);

        // Ctrl+Z takes the arrow away (saved so), Ctrl+Y puts it back.
        planner::ClickAt(nowhere);
        planner::Keys({VK_CONTROL, 'Z'});
        Sleep(500);
        const fs::path undone =
            kArtifacts / (std::string("measures-undone-") + language->name + ".zr");
        ASSERT_TRUE(page.SaveAs(undone));
        planner::ClickAt(nowhere);
        planner::Keys({VK_CONTROL, 'Y'});
        Sleep(500);
        const fs::path saved = kArtifacts / (std::string("measures-") + language->name + ".zr");
        ASSERT_TRUE(page.SaveAs(saved));
        EXPECT_TRUE(fs::exists(saved));
        EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
    }
}

}  // namespace spdmeasures

// The full edition: a room of four walls typed 6000 by 4000 mm with a surface in it, and beside
// it two parallel lines half a metre apart crossed by a line typed at 60 degrees. From the house
// page, clicked straight onto the corners without waiting for the tips: a horizontal and a vertical
// measure, a chain along the lower wall (its line and length text, then its total, following the
// pointer until clicked; one click for each further member, the last on the far corner), the angle
// of the crossing line and a parallel one with the first pick by the crossing, and the information
// bar's measure button between the lower corners. The measures read the typed lengths;
// spdmeasures_full_check.py reads the saved drawing (each text its measure's length, the chain's
// totals its running sums, the angle 120 degrees), the PDF button's plan and the plan printed on
// the tests' queue (each measure text printed once in both).
namespace spdmeasures {

namespace {

// The millimetres of "<label> <number> mm" in a text, the number in either language's form; -1
// when absent.
double Millimetres(const std::string& text, const std::string& label, bool german)
{
    const size_t at = text.find(label);
    if (at == std::string::npos) return -1;
    std::string number;
    size_t i = at + label.size();
    while (i < text.size() && (text[i] == ' ' || text[i] == ':')) i++;
    for (; i < text.size() && text[i] != ' '; i++) {
        const char c = text[i];
        if (german && c == '.') continue;
        number += german && c == ',' ? '.' : c;
    }
    double mm = -1;
    return std::sscanf(number.c_str(), "%lf", &mm) == 1 ? mm : -1;
}

// Whether the canvas, where it is now, has dark ink within the reach of the point.
bool InkAround(PageRun& page, POINT p, int reach)
{
    RECT canvas {};
    GetWindowRect(page.Run().Canvas(), &canvas);
    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    for (int dx = -reach; dx <= reach; dx++)
        for (int dy = -reach; dy <= reach; dy++)
            if (Dark(shot, p.x + dx - canvas.left, p.y + dy - canvas.top)) return true;
    return false;
}

// The tip a click on the point shows, once it begins with the label; "" when none does.
std::string TipOfClick(POINT at, const std::string& label)
{
    planner::ClickAt(at);
    std::string tip;
    WaitUntil([&] { return (tip = TipText()).rfind(label, 0) == 0; }, 3000);
    return tip.rfind(label, 0) == 0 ? tip : "";
}

// The tip of the first point of the row (dx across, dy down, from the point) whose click shows
// one with the label: a measure's line found where it lies.
std::string TipAlong(POINT from, int dx, int dy, int steps, const std::string& label)
{
    for (int k = 0; k < steps; k++) {
        const std::string tip = TipOfClick(POINT {from.x + k * dx, from.y + k * dy}, label);
        if (!tip.empty()) return tip;
    }
    return "";
}

// A wall typed: the line tool, a click at the start (onto the corner there), the length typed
// while the pointer shows the way, a click.
void TypedWall(PageRun& page, POINT from, POINT toward, const std::string& length,
               const char* angle = nullptr)
{
    page.Pick("Line");
    planner::ClickAt(from);
    planner::PointTo(toward.x, toward.y);
    PageRun::Type(length);
    if (angle) {
        planner::Keys({VK_TAB});
        PageRun::Type(angle);
        planner::Keys({VK_RETURN});
    } else {
        planner::ClickAt(toward);
    }
    planner::PointTo(page.At(700, 20).x, page.At(700, 20).y);
    Escape();
}

// The strip's measure button: its last one, whose tip names it.
POINT MeasureButton(PageRun& page)
{
    RECT canvas {};
    GetWindowRect(page.Run().Canvas(), &canvas);
    RECT last {};
    for (HWND button : harness::VisibleDescendants(page.Run().Window(), "Button")) {
        RECT r {};
        GetWindowRect(button, &r);
        if (r.bottom <= canvas.top && r.left > last.left) last = r;
    }
    return POINT {(last.left + last.right) / 2, (last.top + last.bottom) / 2};
}

std::string Check(const std::string& args, const fs::path& out)
{
    return unixrun::Run(
        "/usr/bin/python3 " +
            unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/spdmeasures_full_check.py") + " " +
            args,
        out, 120000);
}

// The PDFs the tests' print queue has written, by name.
std::vector<std::string> QueueFiles()
{
    const std::string listed =
        unixrun::Run("cd " + unixrun::PrintedFolder() + " && ls *.pdf 2>/dev/null; true",
                     kArtifacts / "jobs.txt");
    std::vector<std::string> files;
    std::string line;
    for (char c : listed) {
        if (c != '\n') {
            if (c != '\r') line += c;
            continue;
        }
        if (line.size() > 4 && line.compare(line.size() - 4, 4, ".pdf") == 0) files.push_back(line);
        line.clear();
    }
    return files;
}

// The titles and texts of the process's visible windows, for a wait's failure; the screen kept.
std::string OnScreen(DWORD pid, const std::string& name)
{
    Keep(GetDesktopWindow(), name);
    std::string shown;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner != pid || !IsWindowVisible(w)) continue;
        shown += " [" + harness::WindowText(w);
        const std::string text = harness::DialogStaticText(w);
        if (!text.empty()) shown += ": " + text;
        shown += "]";
    }
    return "on screen:" + shown;
}

// The print dialog's drawing written by its PDF button onto A4 (English labels), then printed
// on the tests' queue, whose job is copied to `printed` once written whole.
void PrintedPdf(PageRun& page, const fs::path& pdf, const fs::path& printed)
{
    page.Run().Focus();
    ASSERT_TRUE(
        mainwin::ChooseMenuEntry(page.Run().Process(), page.Run().Window(), "&File", "&Print..."));
    HWND print = mainwin::WaitForShownPopup(page.Run().Process().pid, "Print");
    ASSERT_NE(print, nullptr) << "the print dialog did not open";
    mainwin::SetBox(print, "Quotation list", false);
    mainwin::SetBox(print, "Drawings", true);
    std::vector<HWND> printers;
    for (HWND b : harness::VisibleDescendants(print, "Button"))
        if (harness::WindowText(b) == "Printer...") printers.push_back(b);
    ASSERT_EQ(printers.size(), 2u);
    std::sort(printers.begin(), printers.end(), [](HWND x, HWND y) {
        RECT rx {}, ry {};
        GetWindowRect(x, &rx);
        GetWindowRect(y, &ry);
        return rx.left < ry.left;
    });
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(printers[0]) != 0; }, 5000));
    harness::MouseClickCentre(printers[0]);
    ASSERT_NO_FATAL_FAILURE(mainwin::ChoosePaper(page.Run().Process().pid, "A4"));
    ASSERT_NO_FATAL_FAILURE(mainwin::WritePdf(page.Run().Process(), print, pdf));
    ASSERT_FALSE(unixrun::PrintedFolder().empty()) << "no print queue (ZR_PRINTED)";
    const std::vector<std::string> before = QueueFiles();
    mainwin::PressButton(print, "Print");
    const DWORD pid = page.Run().Process().pid;
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(print); }, 120000))
        << "the print dialog stayed open; " << OnScreen(pid, "print-stayed");
    // The queue's new job, once it has stopped growing.
    std::string job;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const std::string& f : QueueFiles())
                if (std::find(before.begin(), before.end(), f) == before.end()) job = f;
            return !job.empty();
        },
        120000))
        << "the queue wrote no job; " << OnScreen(pid, "print-no-job");
    const fs::path from = fs::path(harness::ToWinPath(unixrun::PrintedFolder())) / job;
    ASSERT_TRUE(mainwin::WaitForWrittenFile(from)) << "the job stayed empty: " << job;
    // A copy of an earlier run is taken away first: this library's copy does not overwrite.
    std::error_code gone;
    fs::remove(printed, gone);
    fs::copy_file(from, printed);
}

void TypedRoom(const Language& language)
{
    const std::string name = language.name;
    const bool german = name == "german";
    PageRun page(language, harness::Edition::Full);
    ASSERT_TRUE(page.Open());
    auto far = [&] { return page.At(700, 20); };

    // The room: from its lower left corner, 6000 mm right, 4000 up, 6000 left and back; the
    // first wall's 300 pixels before its length is typed tell the scale.
    POINT a = page.At(100, 500);
    page.Pick("Line");
    planner::ClickAt(a);
    planner::PointTo(a.x + 300, a.y);
    const double mmPerPx = Millimetres(page.Status(language.length), language.length, german) / 300;
    ASSERT_GT(mmPerPx, 0);
    PageRun::Type("6000");
    planner::ClickAt(POINT {a.x + 300, a.y});
    planner::PointTo(far().x, far().y);
    Escape();
    auto px = [&](double mm) { return static_cast<LONG>(std::lround(mm / mmPerPx)); };
    POINT b {a.x + px(6000), a.y}, c {b.x, b.y - px(4000)}, d {a.x, c.y};
    TypedWall(page, b, POINT {b.x, b.y - 200}, "4000");
    TypedWall(page, c, POINT {c.x - 300, c.y}, "6000");
    page.Pick("Line");
    planner::ClickAt(d);
    planner::ClickAt(a);
    planner::PointTo(far().x, far().y);
    Escape();
    page.Pick("Surface");
    planner::ClickAt(POINT {a.x + 200, a.y - 150});
    planner::PointTo(far().x, far().y);
    Escape();
    // The crossing: two lines 3000 mm long, 38 pixels apart, above the room, and one typed 1500 mm
    // at 60 degrees from below them.
    POINT e = page.At(150, 60), f = page.At(150, 98), g = page.At(200, 140);
    TypedWall(page, e, POINT {e.x + 200, e.y}, "3000");
    TypedWall(page, f, POINT {f.x + 200, f.y}, "3000");
    TypedWall(page, g, POINT {g.x + 60, g.y - 100}, "1500", "60");
    Keep(page.Run().Window(), "full-room-" + name);

    // The house page is wider: the drawing moves with the canvas's left edge.
    RECT before = page.Canvas(), after {};
    ASSERT_TRUE(page.OpenHouse());
    GetWindowRect(page.Run().Canvas(), &after);
    for (POINT* p : {&a, &b, &c, &d, &e, &f, &g}) p->x += after.left - before.left;

    // A horizontal measure clicked onto the lower corners and set below them; a vertical one onto
    // the right corners, set beside them.
    page.Pick("HorizontalMeasure");
    planner::ClickAt(a);
    planner::ClickAt(b);
    planner::ClickAt(POINT {(a.x + b.x) / 2, a.y + 60});
    planner::PointTo(far().x, far().y);
    Escape();
    page.Pick("VerticalMeasure");
    planner::ClickAt(b);
    planner::ClickAt(c);
    planner::ClickAt(POINT {b.x + 60, (b.y + c.y) / 2});
    planner::PointTo(far().x, far().y);
    Escape();
    Keep(page.Run().Window(), "full-measures-" + name);
    const std::string horizontal =
        TipAlong(POINT {(a.x + b.x) / 2 - 40, a.y + 8}, 0, 2, 40, language.length);
    EXPECT_EQ(Millimetres(horizontal, language.length, german), 6000) << horizontal;
    const std::string vertical =
        TipAlong(POINT {b.x + 8, (b.y + c.y) / 2 - 40}, 2, 0, 40, language.length);
    EXPECT_EQ(Millimetres(vertical, language.length, german), 4000) << vertical;
    planner::ClickAt(far());

    // The chain along the lower wall inside the room: its start on the corner, the first end,
    // then its line and its length text follow the pointer up to the click; its total follows
    // the pointer well off the line (drawn there), then is clicked beside the line; two more
    // ends, the last the far corner.
    page.Pick("ContinuousMeasure");
    planner::ClickAt(a);
    planner::ClickAt(POINT {a.x + 120, a.y});
    const POINT line {a.x + 200, a.y - 40};
    planner::ClickAt(line);
    const POINT off {a.x + 60, a.y - 200};
    planner::PointTo(off.x, off.y);
    EXPECT_TRUE(WaitUntil([&] { return InkAround(page, off, 40); }, 15000))
        << "the total does not follow the pointer";
    Keep(page.Run().Window(), "full-chain-total-" + name);
    planner::ClickAt(POINT {line.x, line.y - 8});
    planner::ClickAt(POINT {a.x + 300, a.y});
    planner::ClickAt(b);
    planner::PointTo(far().x, far().y);
    Escape();
    Keep(page.Run().Window(), "full-chain-" + name);

    // The angle of two edges: the first pick on the crossing line a tenth of a metre below where
    // it crosses the lower parallel line, the second on that line to the right, the arc inside.
    const double down = 60 * 3.141592653589793 / 180;
    const POINT x {LONG(g.x + std::lround((g.y - f.y) / std::tan(down))), f.y};
    page.Pick("TwoStepAngleMeasure");
    planner::ClickAt(POINT {LONG(std::lround(x.x - 100 / mmPerPx * std::cos(down))),
                            LONG(std::lround(x.y + 100 / mmPerPx * std::sin(down)))});
    planner::ClickAt(POINT {f.x + 190, f.y});
    planner::ClickAt(POINT {x.x + 30, x.y + 25});
    planner::PointTo(far().x, far().y);
    Escape();
    Keep(page.Run().Window(), "full-angle-" + name);

    // The information bar's measure button, then the lower corners: the distance between them.
    const POINT button = MeasureButton(page);
    planner::ClickAt(button);
    planner::ClickAt(a);
    planner::ClickAt(b);
    const std::string distance = german ? "Abstand:" : "Distance:";
    const std::string measured = page.Status(distance);
    EXPECT_EQ(Millimetres(measured, distance, german), 6000) << measured;
    Keep(page.Run().Window(), "full-measured-" + name);
    planner::PointTo(far().x, far().y);

    const fs::path saved = fs::absolute(kArtifacts / ("full-" + name + ".zr"));
    ASSERT_TRUE(page.SaveAs(saved));
    std::string args = unixrun::UnixPath(saved) + (german ? " german" : " english");
    if (!german) {
        const fs::path pdf = fs::absolute(kArtifacts / "full-english.pdf");
        const fs::path printed = fs::absolute(kArtifacts / "full-english-printed.pdf");
        ASSERT_NO_FATAL_FAILURE(PrintedPdf(page, pdf, printed));
        args += " " + unixrun::UnixPath(pdf) + " " + unixrun::UnixPath(printed);
    }
    const std::string read = Check(args, kArtifacts / ("full-" + name + "-check.txt"));
    EXPECT_NE(read.find("status 0"), std::string::npos) << read;
    EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
}

}  // namespace

// Dravik Design's information bar has the measure button too: a wall typed 6000 mm long, the
// button, its two ends; the status line gives their distance.
TEST(SpdMeasuresE2E, TheMeasureButtonMeasuresAWallOnDravikDesign)
{
    PageRun page(kEnglish);
    ASSERT_TRUE(page.Open());
    const POINT a = page.At(100, 300), far = page.At(700, 20);
    page.Pick("Line");
    planner::ClickAt(a);
    planner::PointTo(a.x + 300, a.y);
    const double mmPerPx = Millimetres(page.Status(kEnglish.length), kEnglish.length, false) / 300;
    ASSERT_GT(mmPerPx, 0);
    PageRun::Type("6000");
    planner::ClickAt(POINT {a.x + 300, a.y});
    planner::PointTo(far.x, far.y);
    Escape();
    const POINT b {a.x + static_cast<LONG>(std::lround(6000 / mmPerPx)), a.y};
    const POINT button = MeasureButton(page);
    planner::ClickAt(button);
    planner::ClickAt(a);
    planner::ClickAt(b);
    const std::string measured = page.Status("Distance:");
    EXPECT_EQ(Millimetres(measured, "Distance:", false), 6000) << measured;
    Keep(page.Run().Window(), "design-measured");
    planner::PointTo(far.x, far.y);
    Escape();
    ASSERT_TRUE(page.SaveAs(fs::absolute(kArtifacts / "design-measured.zr")));
    EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
}

TEST(SpdMeasuresE2E, ARoomTypedAndDimensionedOnTheFullEditionInEnglish) { TypedRoom(kEnglish); }

}  // namespace spdmeasures
