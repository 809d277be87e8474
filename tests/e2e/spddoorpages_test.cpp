// The door page of the property window in Dravik Design, in English and German: a door set into
// a wall line from the house page in four clicks, its page opened by a double click inside it,
// made half as long again and applied, its hinges turned to the other end by the page's button;
// the plan shows each, and Ctrl+Z in the drawing takes back first the hinge, then the width;
// opened again and made an open doorway (its frame tab comes at once), Ctrl+Z brings the door
// back; "Other side" swings its leaf to the wall's other face at once, Ctrl+Z back. A roll gate
// set into the same wall and opened 50 % on its page keeps half open in the saved drawing (read
// by spdgate_check.py). Pictures go to artifacts/spddoorpages.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/spddialog.h"
#include "tests/e2e/spdsettle.h"
#include "tests/e2e/superdraw_page.h"
#include "tests/e2e/unixrun.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"

namespace spddoorpages {

using namespace mainwin;
using namespace spdpage;
namespace fs = std::filesystem;

const fs::path kOut = "artifacts/spddoorpages";

void KeepShot(HWND window, const std::string& name)
{
    fs::create_directories(kOut);
    harness::SaveShot(harness::CaptureWindow(window), (kOut / (name + ".bmp")).string());
}

struct Words {
    const Language* language;
    const char* page;
    const char* title;
    const char* doorTab;
    const char* hinge;
    const char* apply;
    const char* openTab;  // the open doorway's frame tab
    const char* side;
    const char* gateTab;
};
const Words kEn {&kEnglish, "House",     "Settings",   "Door", "Hinges to the other end",
                 "Apply",   "Open door", "Other side", "Gate"};
const Words kDe {&kGerman,
                 "Haus",
                 "Einstellungen",
                 "T\xfcr",
                 "Scharniere zur anderen Seite",
                 "\xdc"
                 "bernehmen",
                 "Offene T\xfcr",
                 "Andere Seite",
                 "Tor"};

bool TabsShow(HWND tabs, const char* label)
{
    spddialog::Front(tabs);
    const harness::Capture shot = spddialog::TabStrip(tabs);
    for (const char* face : {"Tahoma", "MS Sans Serif", "Verdana"})
        if (!harness::FindText(shot, label, false, face).empty()) return true;
    return false;
}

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

// The entry of the column (0 the door, 2 the roll gate) in the row under the doors' caption of
// the house page (before the borders', the measures' and the arrows'), in screen coordinates.
bool DoorEntry(HWND toolbox, size_t column, POINT* at)
{
    RECT tb {};
    GetWindowRect(toolbox, &tb);
    return WaitUntil([&] {
        harness::Capture page;
        if (!planner::SettledPageOf(toolbox, &page)) return false;
        const std::vector<std::pair<int, int>> rows = InkRows(page);
        std::vector<size_t> captions;
        for (size_t i = 1; i < rows.size(); i++)
            if (HasDivider(page, {rows[i].first - 2, rows[i].second + 2})) captions.push_back(i);
        if (captions.size() < 4) return false;
        const size_t caption = captions[captions.size() - 4];
        if (caption + 1 >= captions[captions.size() - 3]) return false;
        const std::pair<int, int> entry = rows[caption + 1];
        const std::vector<std::pair<int, int>> columns =
            InkColumns(page, entry.first, entry.second);
        if (columns.size() <= column) return false;
        *at = POINT {tb.left + (columns[column].first + columns[column].second) / 2,
                     tb.top + entry.first + 4};
        return true;
    });
}

// The dark pixels in the screen box from a to b.
int BoxInk(PageRun& page, POINT a, POINT b)
{
    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    RECT c {};
    GetWindowRect(page.Run().Canvas(), &c);
    int inked = 0;
    for (int y = a.y; y <= b.y; y++)
        for (int x = a.x; x <= b.x; x++) inked += Dark(shot, x - c.left, y - c.top);
    return inked;
}

long Digits(HWND field)
{
    char text[64] = {};
    SendMessageTimeoutA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 3000, nullptr);
    long n = 0;
    for (const char* c = text; *c && *c != ',' && !(c[0] == '.' && c[1] && c[2] && c[3] < '0'); ++c)
        if (*c >= '0' && *c <= '9') n = n * 10 + (*c - '0');
    return n;
}

void Scenario(const Words& w)
{
    PageRun page(*w.language);
    ASSERT_TRUE(page.Open());
    const POINT nowhere = page.At(700, 460);
    page.Pick("Line");
    for (POINT q : {page.At(100, 300), page.At(520, 300)}) {
        planner::PointTo(q.x, q.y);
        planner::ClickAt(q);
    }
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    spdsettle::Settled(page);
    page.Run().Focus();
    ASSERT_TRUE(page.Run().OpenMenu('S') && Choose(page.Run(), w.page));
    HWND toolbox = planner::Toolbox(page.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    // The house page moves the drawing: the wall's left end, found on the canvas, is x 100.
    const LONG top = page.At(0, 0).y;
    LONG wallStart = 0;
    ASSERT_TRUE(WaitUntil([&] {
        const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
        RECT c {};
        GetWindowRect(page.Run().Canvas(), &c);
        // The first of 100 dark pixels in a row: the wall, not a border.
        int run = 0;
        for (int x = 0; x < shot.width; x++) {
            run = Dark(shot, x, top + 300 - c.top) ? run + 1 : 0;
            if (run == 100) {
                wallStart = c.left + x - 99;
                return true;
            }
        }
        return false;
    })) << "no wall on the house page";
    auto at = [&](int dx, int dy) { return POINT {wallStart - 100 + dx, top + dy}; };
    POINT entry {};
    ASSERT_TRUE(DoorEntry(toolbox, 0, &entry)) << "no door entry";
    planner::PointTo(entry.x, entry.y);
    planner::ClickAt(entry);
    // Start, end, the wall's far face, then the leaf opened above the wall near its hinge.
    for (POINT q : {at(200, 300), at(280, 300), at(240, 330), at(204, 240)}) {
        planner::PointTo(q.x, q.y);
        planner::ClickAt(q);
    }
    const POINT empty = at(480, 120);
    planner::PointTo(empty.x, empty.y);
    planner::Keys({VK_ESCAPE});
    spdsettle::Settled(page);
    planner::ClickAt(empty);
    spdsettle::Settled(page);
    // The door's rightmost jamb: the last column between the wall's faces inked from face to
    // face, in one picture of the canvas.
    auto farJamb = [&] {
        const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
        RECT c {};
        GetWindowRect(page.Run().Canvas(), &c);
        for (int x = at(430, 0).x; x > at(190, 0).x; x--) {
            int inked = 0;
            for (int y = at(0, 306).y; y <= at(0, 324).y; y++)
                inked += Dark(shot, x - c.left, y - c.top);
            if (inked >= 16) return int(x);
        }
        return -1;
    };
    // The leaf's ink where it rises from a jamb: inwards of the left jamb at x, or of the
    // right one (the swing's arc stays further in up there).
    auto leafLeft = [&](int x) {
        return BoxInk(page, POINT {x - 2, at(0, 200).y}, POINT {x + 14, at(0, 240).y});
    };
    auto leafRight = [&](int x) {
        return BoxInk(page, POINT {x - 14, at(0, 200).y}, POINT {x + 2, at(0, 240).y});
    };
    const int hinge = at(200, 0).x;
    KeepShot(page.Run().Window(), std::string("door-placed-") + w.language->name);
    const int far0 = farJamb();
    ASSERT_GT(far0, hinge + 50) << "the door's far jamb";
    ASSERT_GT(leafLeft(hinge), 20) << "the leaf by the left hinge";
    ASSERT_LT(leafRight(far0), 8);
    // Opened by a double click inside the door.
    const POINT inside {(hinge + far0) / 2, at(0, 316).y};
    planner::PointTo(inside.x, inside.y);
    harness::MouseClickAt(inside.x, inside.y);
    harness::MouseClickAt(inside.x, inside.y);
    planner::WaitForRelease(inside);
    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (window = WindowTitled(page.Run().Process().pid, w.title)) != nullptr; },
        10000))
        << "no window " << w.title;
    // Over the toolbox, clear of the door.
    RECT tb {};
    GetWindowRect(toolbox, &tb);
    SetWindowPos(window, nullptr, tb.left + 10, at(0, 340).y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    spdsettle::Settled(page);
    HWND tabs = harness::FindChild(window, "SysTabControl32");
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(spddialog::ChooseTab(tabs, w.doorTab)) << w.doorTab;
    planner::Answers(window);
    KeepShot(window, std::string("door-page-") + w.language->name);
    // The width, the page's first field, half as long again.
    std::vector<HWND> fields = spddialog::Shown(window, "Edit");
    ASSERT_GE(fields.size(), 4u);
    const long width = Digits(fields[0]);
    ASSERT_GT(width, 300) << "the width in millimetres";
    spddialog::TypeInto(fields[0], std::to_string(width * 3 / 2));
    ASSERT_TRUE(spddialog::Click(window, w.apply));
    const int far1 = hinge + (far0 - hinge) * 3 / 2;
    EXPECT_TRUE(WaitUntil([&] { return std::abs(farJamb() - far1) <= 3; }, 15000))
        << "the plan shows no longer door: " << farJamb() << " for " << far1;
    KeepShot(page.Run().Window(), std::string("door-longer-") + w.language->name);
    // The hinges to the other end at once: the leaf now rises by the right jamb.
    ASSERT_TRUE(spddialog::Click(window, w.hinge)) << w.hinge;
    EXPECT_TRUE(WaitUntil([&] { return leafRight(far1) > 20 && leafLeft(hinge) < 8; }, 15000))
        << "the leaf did not move to the other end: " << leafRight(far1) << " " << leafLeft(hinge);
    EXPECT_LE(std::abs(farJamb() - far1), 3) << "the opening stays";
    KeepShot(window, std::string("door-hinged-page-") + w.language->name);
    KeepShot(page.Run().Window(), std::string("door-hinged-") + w.language->name);
    // Ctrl+Z in the drawing: first the hinge back, then the width.
    // (A click on the empty drawing first: the house page's step fields take Ctrl+Z otherwise.)
    page.Run().Focus();
    planner::PointTo(empty.x, empty.y);
    planner::ClickAt(empty);
    spdsettle::Settled(page);
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil([&] { return leafLeft(hinge) > 20 && leafRight(far1) < 8; }, 15000))
        << "Ctrl+Z left the hinges";
    EXPECT_LE(std::abs(farJamb() - far1), 3) << "the width stays for one Ctrl+Z";
    KeepShot(page.Run().Window(), std::string("door-hinge-undone-") + w.language->name);
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil([&] { return std::abs(farJamb() - far0) <= 1; }, 15000))
        << "Ctrl+Z left the width: " << farJamb() << " for " << far0;
    // The open window shows the width the door has again.
    EXPECT_TRUE(WaitUntil([&] { return Digits(fields[0]) == width; }, 15000))
        << "the window shows " << Digits(fields[0]) << " for " << width;
    KeepShot(page.Run().Window(), std::string("door-undone-") + w.language->name);
    // Opened again, the door made an open doorway: its frame tab comes with the choice, and
    // Apply puts a doorway without a leaf in its place; Ctrl+Z brings the door back.
    planner::PointTo(inside.x, inside.y);
    harness::MouseClickAt(inside.x, inside.y);
    harness::MouseClickAt(inside.x, inside.y);
    planner::WaitForRelease(inside);
    spdsettle::Settled(page);
    ASSERT_TRUE(spddialog::ChooseTab(tabs, w.doorTab)) << w.doorTab;
    EXPECT_FALSE(TabsShow(tabs, w.openTab)) << "a standard door shows no doorway tab";
    std::vector<HWND> lists = spddialog::Shown(window, "ComboBox");
    ASSERT_GE(lists.size(), 3u) << "the kind, handle and apply-to lists";
    spddialog::Front(lists[0]);
    // Opened and closed by two clicks, the list keeps the focus; the arrow key chooses the item
    // under the standard door (Enter would press the window's default button).
    spdsettle::OpenAndClose(lists[0]);
    planner::Keys({VK_DOWN});
    EXPECT_TRUE(WaitUntil([&] { return TabsShow(tabs, w.openTab); }, 15000))
        << "the doorway's frame tab did not come";
    KeepShot(window, std::string("door-doorway-chosen-") + w.language->name);
    ASSERT_TRUE(spddialog::Click(window, w.apply));
    EXPECT_TRUE(WaitUntil([&] { return leafLeft(hinge) < 8; }, 15000))
        << "the doorway has a leaf: " << leafLeft(hinge);
    EXPECT_LE(std::abs(farJamb() - far0), 1) << "in the door's place";
    KeepShot(page.Run().Window(), std::string("door-doorway-") + w.language->name);
    page.Run().Focus();
    planner::PointTo(empty.x, empty.y);
    planner::ClickAt(empty);
    spdsettle::Settled(page);
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil([&] { return leafLeft(hinge) > 20; }, 15000))
        << "Ctrl+Z left the doorway";
    KeepShot(page.Run().Window(), std::string("door-doorway-undone-") + w.language->name);
    // "Other side": the leaf swings from the wall's near face to its far face at once, by the
    // same hinge.
    auto leafBelow = [&](int x) {
        return BoxInk(page, POINT {x - 2, at(0, 340).y}, POINT {x + 14, at(0, 396).y});
    };
    ASSERT_LT(leafBelow(hinge), 8) << "a leaf below the wall before the button";
    planner::PointTo(inside.x, inside.y);
    harness::MouseClickAt(inside.x, inside.y);
    harness::MouseClickAt(inside.x, inside.y);
    planner::WaitForRelease(inside);
    spdsettle::Settled(page);
    ASSERT_TRUE(spddialog::ChooseTab(tabs, w.doorTab)) << w.doorTab;
    ASSERT_TRUE(spddialog::Click(window, w.side)) << w.side;
    EXPECT_TRUE(WaitUntil([&] { return leafBelow(hinge) > 20 && leafLeft(hinge) < 8; }, 15000))
        << "the leaf did not swing to the other side: " << leafBelow(hinge) << " "
        << leafLeft(hinge);
    EXPECT_LE(std::abs(farJamb() - far0), 1) << "the opening stays";
    KeepShot(page.Run().Window(), std::string("door-other-side-") + w.language->name);
    page.Run().Focus();
    planner::PointTo(empty.x, empty.y);
    planner::ClickAt(empty);
    spdsettle::Settled(page);
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil([&] { return leafLeft(hinge) > 20 && leafBelow(hinge) < 8; }, 15000))
        << "Ctrl+Z left the side: " << leafLeft(hinge) << " " << leafBelow(hinge);
    KeepShot(page.Run().Window(), std::string("door-side-undone-") + w.language->name);
    // A roll gate beside the door, from the house page in three clicks, opened 50 % on its page.
    // The window, in front of the page's captions and entries, dragged out of the way first as
    // the user does, and back when the gate is drawn.
    RECT placed {};
    GetWindowRect(window, &placed);
    ASSERT_TRUE(planner::DragPopupsOffPoints(page.Run().Process().pid,
                                             {POINT {tb.left + 20, placed.top + 20}}))
        << "the window stays over the house page";
    POINT gateEntry {};
    ASSERT_TRUE(DoorEntry(toolbox, 2, &gateEntry)) << "no roll gate entry";
    planner::PointTo(gateEntry.x, gateEntry.y);
    planner::ClickAt(gateEntry);
    for (POINT q : {at(360, 300), at(440, 300), at(400, 330)}) {
        planner::PointTo(q.x, q.y);
        planner::ClickAt(q);
    }
    ASSERT_TRUE(planner::DragWindowTo(window, POINT {placed.left, placed.top}));
    planner::PointTo(empty.x, empty.y);
    planner::Keys({VK_ESCAPE});
    spdsettle::Settled(page);
    planner::ClickAt(empty);
    spdsettle::Settled(page);
    const POINT gate = at(400, 316);
    planner::PointTo(gate.x, gate.y);
    harness::MouseClickAt(gate.x, gate.y);
    harness::MouseClickAt(gate.x, gate.y);
    planner::WaitForRelease(gate);
    spdsettle::Settled(page);
    ASSERT_TRUE(spddialog::ChooseTab(tabs, w.gateTab)) << w.gateTab;
    planner::Answers(window);
    // Width, depth, opening, the sliding leaf's thickness: the third field.
    fields = spddialog::Shown(window, "Edit");
    ASSERT_GE(fields.size(), 3u) << "the gate page's fields";
    EXPECT_EQ(Digits(fields[2]), 0) << "a new gate stands closed";
    spddialog::TypeInto(fields[2], "50");
    KeepShot(window, std::string("gate-page-") + w.language->name);
    EXPECT_TRUE(spdsettle::AppliedTo(page, window, w.apply)) << "Apply changed nothing";
    const fs::path saved =
        fs::absolute(kOut / (std::string("gate-half-open-") + w.language->name + ".zr"));
    ASSERT_TRUE(page.SaveAs(saved));
    const std::string read = unixrun::Run(
        "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/spdgate_check.py") + " " +
            unixrun::UnixPath(saved),
        fs::absolute(kOut / (std::string("gate-") + w.language->name + ".txt")));
    EXPECT_NE(read.find("RollGate 0.5\n"), std::string::npos) << read;
    EXPECT_NE(read.find("status 0"), std::string::npos) << read;
}

}  // namespace spddoorpages

TEST(SpdDoorPagesE2E, ADoorMadeLongerAndHingedAtTheOtherEndOnItsPageAndCtrlZInEnglish)
{
    spddoorpages::Scenario(spddoorpages::kEn);
}

TEST(SpdDoorPagesE2E, ADoorMadeLongerAndHingedAtTheOtherEndOnItsPageAndCtrlZInGerman)
{
    spddoorpages::Scenario(spddoorpages::kDe);
}
