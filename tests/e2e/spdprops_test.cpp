// The property window of the precise drawing shapes in Dravik Design, in English and German: a
// line drawn from the page, double-clicked near its start, made half as long again (the far
// end stays, the start moves), Ctrl+Z taking the whole apply back, a length that does not read
// told with nothing changed, an arc selected while the window is open bringing the arc page and
// set by its chord, and a line width applied to the whole drawing taken back by one Ctrl+Z; a
// line measure of the house page given a text and an arrow type on its page; a chain measure's
// members given a line width through "Its group". Pictures of the pages are kept.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/spddialog.h"
#include "tests/e2e/spdsettle.h"
#include "tests/e2e/superdraw_page.h"
#include "tests/harness/dialogs.h"

namespace spdprops {

using namespace mainwin;
using namespace spdpage;
using spdsettle::AppliedTo;
using spdsettle::Settled;

struct Words {
    const Language* language;
    const char* title;
    const char* generalTab;
    const char* lineTab;
    const char* arcTab;
    const char* apply;
    const char* ok;
    const char* invalid;
    const char* widest;  // the last line width
    const char* all;     // the last area of the apply-to list
    const char* lastArrow;
    const char* group;  // the second area of the apply-to list
};
const Words kWordsEn {&kEnglish, "Settings", "General",        "Line",    "Arc",
                      "Apply",   "OK",       "cannot be read", "1.00 mm", "All in the drawing",
                      "Dot",     "Its group"};
const Words kWordsDe {&kGerman,
                      "Einstellungen",
                      "Allgemein",
                      "Linie",
                      "Bogen",
                      "\xdc"
                      "bernehmen",
                      "OK",
                      "nicht lesbar",
                      "1,00 mm",
                      "Alle in der Zeichnung",
                      "Punkt",
                      "Seine Gruppe"};

const std::filesystem::path kPropsArtifacts = "artifacts/spdprops";

void Picture(HWND w, const std::string& name)
{
    spddialog::Front(w);
    fs::create_directories(kPropsArtifacts);
    harness::SaveShot(planner::Still(w), (kPropsArtifacts / (name + ".bmp")).string());
}

// The visible top-level window of the process with the title.
HWND WindowTitled(DWORD pid, const std::string& title)
{
    struct Look {
        DWORD pid;
        std::string title;
        HWND found;
    } look {pid, title, nullptr};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* l = reinterpret_cast<Look*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            char text[128] = {};
            GetWindowTextA(w, text, sizeof text);
            if (owner == l->pid && IsWindowVisible(w) && l->title == text) {
                l->found = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&look));
    return look.found;
}

// The leftmost and rightmost dark columns of the canvas's row between the screen columns from
// and to (screen x), or {-1, -1}.
std::pair<int, int> InkSpan(PageRun& page, int y, int from, int to)
{
    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    const RECT& c = page.Canvas();
    int left = -1, right = -1;
    for (int x = std::max(0, int(from - c.left)); x < shot.width && x + c.left <= to; ++x)
        for (int dy = -1; dy <= 1; ++dy)
            if (Dark(shot, x, y - c.top + dy)) {
                if (left < 0) left = x + c.left;
                right = x + c.left;
            }
    return {left, right};
}

// The same span within the pixel or two the selection's handles add.
bool SameSpan(std::pair<int, int> a, std::pair<int, int> b)
{
    return std::abs(a.first - b.first) <= 2 && std::abs(a.second - b.second) <= 2;
}

bool TabsShow(HWND tabs, const char* label)
{
    spddialog::Front(tabs);
    const harness::Capture shot = spddialog::TabStrip(tabs);
    for (const char* face : {"Tahoma", "MS Sans Serif", "Verdana"})
        if (!harness::FindText(shot, label, false, face).empty()) return true;
    return false;
}

// Ink within two pixels of the screen point.
bool InkNear(PageRun& page, POINT q)
{
    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (Dark(shot, q.x - page.Canvas().left + dx, q.y - page.Canvas().top + dy))
                return true;
    return false;
}

// The dark pixels around the screen point, 8 above and below and 1 to each side: the drawn
// width of a line through it.
int Thickness(PageRun& page, POINT q)
{
    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    int dark = 0;
    for (int dy = -8; dy <= 8; ++dy)
        dark += Dark(shot, q.x - page.Canvas().left, q.y - page.Canvas().top + dy) ? 1 : 0;
    return dark;
}

std::string Text(HWND field)
{
    char text[64] = {};
    SendMessageTimeoutA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 3000, nullptr);
    return text;
}

// The digits of a length shown in millimetres ("1,000 mm" or "1.000 mm" with the grouping).
long Millimetres(const std::string& text)
{
    long mm = 0;
    for (char c : text)
        if (c >= '0' && c <= '9') mm = mm * 10 + (c - '0');
    return mm;
}

// The last item of a drop-down list chosen with the keyboard, as a user chooses it.
void ChooseLast(HWND list)
{
    spddialog::Front(list);
    // Opened and closed again, it holds the focus; End on the closed list chooses (Enter would
    // be the window's OK).
    spdsettle::OpenAndClose(list);
    planner::Keys({VK_END});
    spdsettle::Chosen(list, SendMessageA(list, CB_GETCOUNT, 0, 0) - 1);
}

// The visible edit fields of the window, top to bottom.
std::vector<HWND> Fields(HWND window) { return spddialog::Shown(window, "Edit"); }

void Scenario(const Words& w)
{
    PageRun page(*w.language);
    ASSERT_TRUE(page.Open());
    // A horizontal line by two clicks.
    page.Pick("Line");
    const POINT a = page.At(200, 300), b = page.At(350, 300);
    planner::ClickAt(a);
    planner::PointTo(b.x, b.y);
    planner::ClickAt(b);
    // Escape away from the line ends the tool.
    const POINT nowhere = page.At(700, 600);
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    Settled(page);
    const std::pair<int, int> before = InkSpan(page, a.y, a.x - 150, a.x + 300);
    ASSERT_GT(before.second - before.first, 50) << "the line is drawn";
    const int length = before.second - before.first;
    // A double click nearer its start than its middle picks it by its start (right on the end
    // the first click would take up the end's handle).
    const POINT near {before.first + length / 5, a.y};
    const std::string tip = TipText();
    planner::PointTo(near.x, near.y);
    harness::MouseClickAt(near.x, near.y);
    harness::MouseClickAt(near.x, near.y);
    planner::WaitForRelease(near);
    HWND window = nullptr;
    const bool opened = WaitUntil(
        [&] { return (window = WindowTitled(page.Run().Process().pid, w.title)) != nullptr; },
        10000);
    if (!opened) {
        Picture(page.Run().Window(), std::string("no-window-") + w.language->name);
        struct Titles {
            DWORD pid;
            std::string all;
        } titles {page.Run().Process().pid, ""};
        EnumWindows(
            [](HWND h, LPARAM p) -> BOOL {
                auto* t = reinterpret_cast<Titles*>(p);
                DWORD owner = 0;
                GetWindowThreadProcessId(h, &owner);
                char text[128] = {};
                GetWindowTextA(h, text, sizeof text);
                if (owner == t->pid)
                    t->all += std::string("[") + text + (IsWindowVisible(h) ? "+" : "-") + "]";
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&titles));
        ADD_FAILURE() << "the process's windows: " << titles.all << "; tip " << tip;
    }
    ASSERT_TRUE(opened) << "no window " << w.title;
    // Beside the line and the arc to come, below the line's row.
    SetWindowPos(window, nullptr, page.Canvas().left + 10, a.y + 30, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    Settled(page);
    HWND tabs = harness::FindChild(window, "SysTabControl32");
    ASSERT_NE(tabs, nullptr);
    Picture(window, std::string("general-") + w.language->name);
    ASSERT_TRUE(spddialog::ChooseTab(tabs, w.lineTab));
    Picture(window, std::string("line-") + w.language->name);
    std::vector<HWND> fields = Fields(window);
    ASSERT_GE(fields.size(), 1u);
    char text[64] = {};
    SendMessageTimeoutA(fields[0], WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 3000, nullptr);
    // The length in millimetres, the user's unit ("2,013 mm" or "2.013 mm" with the grouping).
    long shown = 0;
    for (const char* c = text; *c; ++c)
        if (*c >= '0' && *c <= '9') shown = shown * 10 + (*c - '0');
    ASSERT_GT(shown, 1000) << text;
    // Garbage first: told, the line unchanged.
    spddialog::TypeInto(fields[0], "abc");
    ASSERT_TRUE(spddialog::Click(window, w.apply));
    HWND notice = harness::WaitForDialog(page.Run().Process(), 8000);
    ASSERT_NE(notice, nullptr) << "no notice";
    EXPECT_NE(harness::DialogStaticText(notice).find(w.invalid), std::string::npos)
        << harness::DialogStaticText(notice);
    Picture(notice, std::string("notice-") + w.language->name);
    harness::ClickDialogButton(notice, w.ok);
    WaitUntil([&] { return !IsWindowVisible(notice); }, 5000);
    Settled(page);
    EXPECT_TRUE(SameSpan(InkSpan(page, a.y, a.x - 150, a.x + 300), before)) << "nothing changed";
    // One and a half times as long: the far end stays, the start moves back by half the length.
    spddialog::TypeInto(fields[0], std::to_string(shown * 3 / 2));
    EXPECT_TRUE(AppliedTo(page, window, w.apply)) << "Apply changed nothing";
    const std::pair<int, int> after = InkSpan(page, a.y, a.x - 150, a.x + 300);
    EXPECT_NEAR(after.second, before.second, 3) << "the far end stays";
    EXPECT_NEAR(after.first, before.first - length / 2, 4) << "the start moves";
    Picture(page.Run().Window(), std::string("longer-") + w.language->name);
    // Ctrl+Z in the drawing takes the apply back.
    page.Run().Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil(
        [&] { return SameSpan(InkSpan(page, a.y, a.x - 150, a.x + 300), before); }, 15000))
        << InkSpan(page, a.y, a.x - 150, a.x + 300).first << " "
        << InkSpan(page, a.y, a.x - 150, a.x + 300).second;
    // An arc selected while the window is open: its page is offered, the line's is not.
    page.Pick("ArcR");
    const POINT e = page.At(450, 500);
    planner::PointTo(e.x, e.y);
    planner::ClickAt(e);
    planner::PointTo(e.x + 100, e.y);
    PageRun::Type("1000");
    planner::ClickAt(POINT {e.x + 100, e.y});
    planner::PointTo(e.x + 60, e.y - 60);
    planner::Keys({VK_TAB});
    PageRun::Type("90");
    planner::Keys({VK_RETURN});
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    Settled(page);
    // The arc's start, on its right, its radius in pixels as the line's length shows them.
    const int radius = int(length * 1000.0 / shown + 0.5);
    const POINT onArc {e.x + radius, e.y - 1};
    planner::ClickAt(onArc);
    EXPECT_TRUE(WaitUntil([&] { return TabsShow(tabs, w.arcTab); }, 15000)) << "no arc page";
    EXPECT_FALSE(TabsShow(tabs, w.lineTab)) << "the line's page still offered";
    ASSERT_TRUE(spddialog::ChooseTab(tabs, w.arcTab));
    Picture(window, std::string("arc-") + w.language->name);
    // Its chord set to its radius: a sixth of a circle, 60 degrees, one end kept.
    std::vector<HWND> arcFields = Fields(window);
    ASSERT_GE(arcFields.size(), 4u);
    spddialog::TypeInto(arcFields[3], std::to_string(Millimetres(Text(arcFields[0]))));
    EXPECT_EQ(Text(arcFields[1]), "60.00");
    EXPECT_TRUE(AppliedTo(page, window, w.apply)) << "Apply changed nothing";
    Picture(page.Run().Window(), std::string("arc-by-chord-") + w.language->name);
    auto onArcAt = [&](double degrees) {
        const double t = degrees * 3.141592653589793 / 180;
        return InkNear(page, POINT {e.x + int(std::lround(radius * std::cos(t))),
                                    e.y - int(std::lround(radius * std::sin(t)))});
    };
    EXPECT_TRUE(onArcAt(45));
    EXPECT_NE(onArcAt(10), onArcAt(80)) << "60 of the 90 degrees are left, from one end";

    // The line again, the widest line width for the whole drawing: the line and the arc turn
    // thick, and one Ctrl+Z makes both thin again.
    const POINT lineMiddle {(before.first + before.second) / 2, a.y};
    // Between the arc's handles (its ends and its middle, at 30, 60 and 90 degrees).
    const POINT arcMiddle {e.x + int(std::lround(radius * std::cos(0.785))),
                           e.y - int(std::lround(radius * std::sin(0.785)))};
    const int thinLine = Thickness(page, lineMiddle), thinArc = Thickness(page, arcMiddle);
    EXPECT_GT(thinArc, 0) << "the arc's middle";
    planner::ClickAt(lineMiddle);
    EXPECT_TRUE(WaitUntil([&] { return TabsShow(tabs, w.lineTab); }, 15000)) << "no line page";
    ASSERT_TRUE(spddialog::ChooseTab(tabs, w.generalTab));
    std::vector<HWND> lists = spddialog::Shown(window, "ComboBox");
    ASSERT_GE(lists.size(), 3u);
    ChooseLast(lists[1]);
    EXPECT_EQ(Text(lists[1]), w.widest);
    ChooseLast(lists.back());
    EXPECT_EQ(Text(lists.back()), w.all);
    Picture(window, std::string("general-all-") + w.language->name);
    EXPECT_TRUE(AppliedTo(page, window, w.apply)) << "Apply changed nothing";
    WaitUntil(
        [&] {
            return Thickness(page, lineMiddle) > thinLine + 1 &&
                   Thickness(page, arcMiddle) > thinArc + 1;
        },
        15000);
    Picture(page.Run().Window(), std::string("applied-all-") + w.language->name);
    EXPECT_GT(Thickness(page, lineMiddle), thinLine + 1) << "the line";
    EXPECT_GT(Thickness(page, arcMiddle), thinArc + 1) << "the arc";
    page.Run().Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    WaitUntil(
        [&] {
            return Thickness(page, lineMiddle) <= thinLine && Thickness(page, arcMiddle) <= thinArc;
        },
        15000);
    Settled(page);
    EXPECT_LE(Thickness(page, lineMiddle), thinLine) << "the line, after one Ctrl+Z";
    EXPECT_LE(Thickness(page, arcMiddle), thinArc) << "the arc, after the same Ctrl+Z";
}

// A line measure from the house page, double-clicked: its page comes first (it has no general
// page); its text and arrow type changed and applied, seen again when it is picked anew.
void MeasureScenario(const Words& w)
{
    PageRun page(*w.language);
    ASSERT_TRUE(page.Open());
    ASSERT_TRUE(page.OpenHouse());
    const POINT p1 = page.At(150, 400), p2 = page.At(400, 400), nowhere = page.At(700, 600);
    page.Pick("LineMeasure");
    for (POINT q : {p1, p2}) {
        planner::PointTo(q.x, q.y);
        planner::ClickAt(q);
        Sleep(150);
    }
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    Settled(page);
    const POINT on {p1.x + 60, p1.y};
    ASSERT_TRUE(InkNear(page, on)) << "the measure's line";
    auto open = [&] {
        planner::PointTo(on.x, on.y);
        harness::MouseClickAt(on.x, on.y);
        harness::MouseClickAt(on.x, on.y);
        planner::WaitForRelease(on);
        HWND window = nullptr;
        WaitUntil([&] { return (window = WindowTitled(page.Run().Process().pid, w.title)); },
                  10000);
        return window;
    };
    HWND window = open();
    ASSERT_NE(window, nullptr) << "no window " << w.title;
    SetWindowPos(window, nullptr, page.Canvas().left + 10, p1.y + 40, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    Settled(page);
    Picture(window, std::string("measure-") + w.language->name);
    std::vector<HWND> fields = Fields(window);
    std::vector<HWND> lists = spddialog::Shown(window, "ComboBox");
    ASSERT_GE(fields.size(), 2u);
    ASSERT_GE(lists.size(), 3u);
    spddialog::TypeInto(fields[1], "bay");
    ChooseLast(lists[0]);
    EXPECT_EQ(Text(lists[0]), w.lastArrow);
    EXPECT_TRUE(AppliedTo(page, window, w.apply)) << "Apply changed nothing";
    Picture(page.Run().Window(), std::string("measure-bay-") + w.language->name);
    // Picked anew after a click elsewhere: the window shows what the measure holds.
    planner::ClickAt(nowhere);
    Settled(page);
    ASSERT_EQ(open(), window);
    EXPECT_EQ(Text(fields[1]), "bay");
    EXPECT_EQ(Text(lists[0]), w.lastArrow);
}

// A chain measure from the house page is one group, its members joined end to start; a line
// measure apart is not. The widest line width chosen on the first member's page and applied to
// its group turns every member's line thick and leaves the measure apart; one Ctrl+Z takes it
// back.
void GroupScenario(const Words& w)
{
    PageRun page(*w.language);
    ASSERT_TRUE(page.Open());
    ASSERT_TRUE(page.OpenHouse());
    const POINT nowhere = page.At(700, 600);
    auto draw = [&](const char* tool, std::vector<POINT> clicks) {
        page.Pick(tool);
        for (POINT q : clicks) {
            planner::PointTo(q.x, q.y);
            planner::ClickAt(q);
            Sleep(150);
        }
        planner::PointTo(nowhere.x, nowhere.y);
        planner::Keys({VK_ESCAPE});
        Settled(page);
    };
    // Start, end, the line's offset, the step that closes the first member, then one click for
    // the next member.
    draw("ContinuousMeasure", {page.At(120, 300), page.At(240, 300), page.At(180, 260),
                               page.At(240, 240), page.At(480, 300)});
    draw("LineMeasure", {page.At(120, 450), page.At(480, 450)});
    Picture(page.Run().Window(), std::string("group-drawn-") + w.language->name);
    // Off the middles, where the texts stand.
    const std::vector<POINT> members = {page.At(140, 260), page.At(280, 260)};
    const POINT apart = page.At(140, 450);
    std::vector<int> thin;
    for (POINT q : members) thin.push_back(Thickness(page, q));
    const int thinApart = Thickness(page, apart);
    for (int t : thin) ASSERT_GT(t, 0) << "each member's line is drawn";
    ASSERT_GT(thinApart, 0) << "the measure apart";
    const POINT on = members[0];
    planner::PointTo(on.x, on.y);
    harness::MouseClickAt(on.x, on.y);
    harness::MouseClickAt(on.x, on.y);
    planner::WaitForRelease(on);
    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (window = WindowTitled(page.Run().Process().pid, w.title)) != nullptr; },
        10000))
        << "no window " << w.title;
    // Over the toolbox, clear of the measures: it stays in front of the drawing read.
    SetWindowPos(window, nullptr, page.Canvas().left + 10, page.At(0, 100).y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    Settled(page);
    std::vector<HWND> lists = spddialog::Shown(window, "ComboBox");
    ASSERT_GE(lists.size(), 3u);
    // The line width list: the one showing a width.
    HWND widths = nullptr;
    for (size_t i = 0; i + 1 < lists.size(); ++i) {
        const std::string t = Text(lists[i]);
        if (t.find("mm") != std::string::npos || t.find("ixel") != std::string::npos)
            widths = lists[i];
    }
    ASSERT_NE(widths, nullptr) << "no line width list";
    ChooseLast(widths);
    EXPECT_EQ(Text(widths), w.widest);
    // The group: the apply-to list's second item.
    ChooseLast(lists.back());
    planner::Keys({VK_HOME});
    planner::Keys({VK_DOWN});
    WaitUntil([&] { return Text(lists.back()) == w.group; });
    EXPECT_EQ(Text(lists.back()), w.group);
    Picture(window, std::string("measure-group-") + w.language->name);
    EXPECT_TRUE(AppliedTo(page, window, w.apply)) << "Apply changed nothing";
    WaitUntil(
        [&] {
            for (size_t i = 0; i < members.size(); ++i)
                if (Thickness(page, members[i]) <= thin[i] + 1) return false;
            return true;
        },
        15000);
    Picture(page.Run().Window(), std::string("applied-group-") + w.language->name);
    for (size_t i = 0; i < members.size(); ++i)
        EXPECT_GT(Thickness(page, members[i]), thin[i] + 1) << "member " << i;
    EXPECT_LE(Thickness(page, apart), thinApart) << "the measure apart";
    page.Run().Focus();
    planner::ClickAt(nowhere);
    Settled(page);
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (size_t i = 0; i < members.size(); ++i)
                if (Thickness(page, members[i]) > thin[i]) return false;
            return true;
        },
        15000))
        << "one Ctrl+Z";
}

}  // namespace spdprops

TEST(SpdPropsE2E, ALineAndAnArcEditedInTheWindowAndTakenBackWithCtrlZInEnglish)
{
    spdprops::Scenario(spdprops::kWordsEn);
}

TEST(SpdPropsE2E, ALineAndAnArcEditedInTheWindowAndTakenBackWithCtrlZInGerman)
{
    spdprops::Scenario(spdprops::kWordsDe);
}

TEST(SpdPropsE2E, AMeasuresTextAndArrowSetOnItsPageInEnglish)
{
    spdprops::MeasureScenario(spdprops::kWordsEn);
}

TEST(SpdPropsE2E, AMeasuresTextAndArrowSetOnItsPageInGerman)
{
    spdprops::MeasureScenario(spdprops::kWordsDe);
}

TEST(SpdPropsE2E, AWidthAppliedToTheGroupReachesEveryMemberOfAChainInEnglish)
{
    spdprops::GroupScenario(spdprops::kWordsEn);
}

TEST(SpdPropsE2E, AWidthAppliedToTheGroupReachesEveryMemberOfAChainInGerman)
{
    spdprops::GroupScenario(spdprops::kWordsDe);
}
