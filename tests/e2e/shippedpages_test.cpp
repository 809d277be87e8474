// The objects that the shipped pages offer beyond the main road's walls, openings and shelf
// sections, dropped in Dravik Design (zr.exe installed as ./run installs it, started as its new
// user, level 22, a shipped price list chosen at the first start) as a user drops them: each page
// shown from the System menu, each entry found on it by the text its tip
// shows, the object let go on the plan (an accessory on the elevation of a section dropped
// first; a background's dialog, which its drop opens, closed again). The saved plan is read back by
// an independent reader of the drawing format (tests/std/common/stddrawing.py, ctest
// shipped_pages_drawing), which finds every object the scenario wrote down, and the calculation
// lists the articles of those that have one, each at the chosen list's price. A picture of each
// page and of the plan goes to artifacts/pages. A wing's elevation and the five boards its first
// drop stands on it are in the saved plan too; the wing, pulled out to 2 m, lists its 2 m article.
// The Kelmar stand's bag is switched off and on again from its context menu, its check mark
// following and its plan unchanged; both stands are listed. Two newspapers go into the gable
// page's paper holder, a towel onto a towel; a wine bottle onto the main series' wine shelf, a
// hanging file into its filing shelf and another into an opened Pralve filing drawer; the wine
// rack onto the filing shelf and a bottle into the rack, where it lies across the width. The
// free-standing plan opened again is saved again, and ctest decorations_drawing finds its
// decorations as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/pricelists.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/q5e2e.h"
#include "tests/e2e/quotation.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"

using namespace mainwin;

namespace {

namespace fs = std::filesystem;

const fs::path kArtifacts = fs::absolute("artifacts/pages");

// Where an object goes: the plan, or the elevation of a section dropped before it.
enum class Onto {
    kPlan,
    kGable,        // a gable's line: the elevation's left edge
    kUprightLow,   // the left upright's line, a quarter of the bay's height up
    kUprightHigh,  // the left upright's line, three quarters up
    kBayLow,       // inside the bay, a quarter of its height up
    kBayHalf,      // halfway up
    kBayHigh,      // three quarters up
    kBayTop,       // near its top
    kDeskHigh,     // at a desk's height
    kLast,         // where the object before it went: a plate onto its shelf
    kInRack,       // into the wine rack let go before it: up its bottle line
    kBeside,       // in the plan just right of the object before it, to join it
    kOnPlan,       // on the section's plan, at its middle
    kPlanLeft      // on the section's plan, at its left end
};

struct Drop {
    const char* className;  // as the saved drawing names it, with its package
    const char* tip;        // what the entry's tip shows
    Onto onto = Onto::kPlan;
    const char* article = nullptr;    // the catalogue key it lists, when it has one
    int section = 0;                  // the section it goes on: 1 the first, 2 the second
    const char* asks = nullptr;       // the title of the dialog its drop opens, when it opens one
    const char* elevation = nullptr;  // the elevation its label makes, when it labels itself
    int boards = 0;                   // the boards its elevation stands on its centre line
    double from = 0, to = 0;          // pulled out by its right handle from this width to that one
    int amount = 0;                   // how many of its article the plan lists, when checked
    bool stays = true;                // false for a token that gives its kind and goes
    bool opens = false;               // pulled out by a double click on what its drop drew
};

struct Page {
    const char* menu;   // the System menu's sub-menu holding the page, or ""
    const char* title;  // the page's entry there
    const char* file;   // its picture's name
    std::vector<Drop> drops;
};

// A plan of its own for what the scenario drops from some pages, in order: the standard page's
// objects, the walls' page's stairs, and the main series' accessories with the sections they
// hang on. The first section, 0.46 wide, takes the gable plastic and two supports; the second,
// pulled out to 0.85, the shelves that want a wider bay, the plate, the wide support and the
// hanging desk, once the desk top is black; a free desk then is black too. The hat goes on the
// person's head.
struct Plan {
    const char* file;  // the saved drawing's name
    std::vector<Page> pages;
};

const char* const kSection = "A shelf section between two gables or on the wall rail";
const char* const kKelmarTip = "Kelmar II stand, chrome, 68 cm: drop it in the plan";
const char* const kNewspaperTip = "Newspaper: lay it in a paper holder or on a board";
const char* const kTowelTip = "Folded towel: towels stack on each other";
const char* const kTiskelTip = "Tiskel section between two ladder gables: drop it in the plan";
const char* const kTiskelWireTip = "Wire shelf: drag it between two gables of an elevation";
const char* const kCDTip = "CD in its case: put it in a CD holder";
const char* const kWineRackTip =
    "Wine rack, chrome, for 4 bottles lying across: stand it on a board";

const Plan kPlans[] = {
    {"standard",
     {{"",
       "Standard",
       "standard",
       {{"StdCommon:Text", "Free text: click where it starts, then type"},
        {"StdCommon:QuenbyText", "Text label: a line of text beside what it names"},
        {"StdCommon:NewPicture", "Picture"},
        {"StdCommon:NewMirror", "Mirror"},
        {"StdCommon:Picture", "Picture, centred"},
        {"StdCommon:Mirror", "Mirror, centred"},
        {"StdCommon:Bitmap", "Background bitmap: a scanned plan at true size", Onto::kPlan, nullptr,
         0, "Background bitmap"},
        {"StdCommon:Image", "Background image: a picture sized by its zoom", Onto::kPlan, nullptr,
         0, "Background image"},
        {"StdCommon:Grid", "Grid: points to place objects on, not printed"},
        {"StdCommon:Fireex", "Fire extinguisher: stands on what lies under it"},
        {"StdCommon:CommonPeople", "Person: stands on the floor, a stair or what lies under it"},
        {"StdCommon:StdCommonHeadGearClass", "Head gear: sits on what lies under it", Onto::kLast},
        {"StdCommon:OstravendLogo",
         "Logo: stretch it along its width; a double click turns it upright"}}}}},
    {"stairs",
     {{"",
       "Walls",
       "walls",
       {{"StdCommonWall:NewStairs", "A straight flight of stairs"},
        {"StdCommonWall:Landing", "A landing between flights"},
        {"StdCommonWall:Banister", "A banister along a flight or landing"},
        {"StdCommonWall:Ramp", "A ramp without steps"},
        {"StdCommonWall:Stairs", "Straight stairs from floor to floor"},
        {"StdCommonWall:RoundStair", "Winding stairs round a post"}}}}},
    {"q5",
     {{"Q5 shelving", "Q5 Shelves", "q5-shelves", {{"DravikQ5:Q5Shelf", kSection}}},
      {"Q5 shelving",
       "Q5 Gable accessories",
       "q5-gable-accessories",
       {{"DravikQ5:GablePlast", "A milk-white plastic panel hung on a gable", Onto::kGable,
         "Q5 GablePlastMilkGlass", 1},
        {"DravikQ5:WallSupport", "A flat support hung on an upright, turned to fit a 46 bay",
         Onto::kUprightLow, "Q5 WallSupport46x66", 1},
        {"DravikQ5:SquareSupport", "A braced frame hung on an upright, as high as the bay asks",
         Onto::kUprightHigh, "Q5 SquareSupport46x65", 1},
        {"DravikQ5:Q5Desk", "A desk placed freely; sections stand beside or over it", Onto::kPlan,
         "Q5 DeskMilkGlass160"},
        {"DravikQ5:PvnDesk", "A free-standing desk with a milk-glass top", Onto::kPlan,
         "Q5 Pvndesk"}}},
      {"Q5 shelving",
       "Q5 Shelves",
       "q5-shelves",
       {{"DravikQ5:Q5Shelf", kSection},
        {"DravikQ5:WireFrame", "A chrome wire frame to lay a plate on", Onto::kBayLow,
         "Q5 WireFrame85x38Chrome", 2},
        {"DravikQ5:WoodPlate", "A beech plate laid on a wire shelf", Onto::kLast,
         "Q5 WoodPlate85x36BeechFoil", 2},
        {"DravikQ5:WireShelfPralve", "The wire shelf of the Pralve line with a raised edge",
         Onto::kBayHigh, "Q5 WireShelfPralve85x38Chrome", 2},
        {"DravikQ5:WineShelf", "A wire shelf holding bottles lying down", Onto::kBayTop,
         "Q5 WineShelf85x38Chrome", 2},
        {"DravikQ5:FilingShelf", "A wire shelf carrying suspension files", Onto::kBayHalf,
         "Q5 FilingShelf85x38Chrome", 2}}},
      // A Pralve filing drawer halfway up the 46 cm bay, pulled out.
      {"Q5 shelving",
       "Q5 Shelf accessories",
       "q5-shelf-accessories",
       {{"DravikQ5:FilingDrawerPralveC1H36",
         "A Pralve drawer 36 cm high for hanging folders, black metallic, for a 46, 65 or 85 cm "
         "bay",
         Onto::kBayHalf, "Q5 FilingDrawerPralveC1H36W46", 1, nullptr, nullptr, 0, 0, 0, 0, true,
         true}}},
      // Hanging files from the free-standing page in the open drawer and in the filing shelf's
      // rails, a wine bottle on the wine shelf, the wine rack on the filing shelf and a bottle in
      // it (the saved plan's check finds them so).
      {"Product range",
       "Pavonex free-standing",
       "pavonex-files",
       {{"DravikPavonex:HangMap", "Hanging file: hang it on a filing drawer's or shelf's rails",
         Onto::kLast},
        {"DravikPavonex:HangMap", "Hanging file: hang it on a filing drawer's or shelf's rails",
         Onto::kBayHalf, nullptr, 2},
        {"DravikPavonex:WineBottle", "Wine bottle: it lies on a wine shelf", Onto::kBayTop, nullptr,
         2},
        {"DravikPavonex:WineRack", kWineRackTip, Onto::kBayHalf, "Pvn WineRack", 2, nullptr,
         nullptr, 0, 0, 0, 1},
        {"DravikPavonex:WineBottle", "Wine bottle: it lies on a wine shelf", Onto::kInRack, nullptr,
         2}}},
      {"Q5 shelving",
       "Q5 Gable accessories",
       "q5-gable-accessories",
       {{"DravikQ5:WallSupport2", "A wide flat support hung on an upright, turned to fit a 46 bay",
         Onto::kUprightHigh, "Q5 WallSupport46x85", 2},
        {"DravikQ5:HangingDesk", "A desk hung on the uprights of an 85 bay on feet",
         Onto::kDeskHigh, "Q5 HangingDeskBlack", 2},
        {"DravikQ5:Q5Desk", "A desk placed freely; sections stand beside or over it", Onto::kPlan,
         "Q5 DeskBlack160"}}},
      {"Q5 shelving",
       "Q5 Sindor",
       "q5-sindor",
       {{"DravikQ5:Q5SindorWallMounting", "A Sindor section hung on the wall"},
        {"DravikQ5:TieHolder", "A rack of twelve pegs for ties beside an upright",
         Onto::kUprightLow, "Sindor TieHolder", 2}}},
      {"Q5 shelving",
       "Q5 Arrangements",
       "q5-arrangements",
       {{"DravikMain:ExtraComponents",
         "Extra articles: pick articles that no drawn product stands for"}}}}},
    // The free-standing series from its own page and from the gable accessories; each labels
    // itself and stands in the elevation beside the plan. Its quotation goes to PDF, and the plan
    // is opened again with the same list.
    {"pavonex",
     {{"Product range",
       "Pavonex free-standing",
       "pavonex",
       {{"DravikPavonex:KelmarII", kKelmarTip, Onto::kPlan, "Pvn KelmarII", 0, nullptr,
         "DravikPavonex:Kelmar25D"},
        {"DravikPavonex:CylinderH45", "Aluminium cylinder, 45 cm high", Onto::kPlan,
         "Pvn CylinderH45ALU", 0, nullptr, "DravikPavonex:Cylinder25D"},
        {"DravikPavonex:Cylinder2H65", "Cylinder in a chrome frame, 65 cm high", Onto::kPlan,
         "Pvn Cylinder2H65Chrome", 0, nullptr, "DravikPavonex:Cylinder25D"},
        {"DravikPavonex:Wing", "Wing, five beech boards on chrome rods: stretch it to 2 m",
         Onto::kPlan, "Pvn WingW200Chrome", 0, nullptr, "DravikPavonex:Wing25D", 5, 1, 2},
        {"DravikPavonex:Wing2C2", "Wing with milk-glass shelves on two uprights, 110 cm",
         Onto::kPlan, "Pvn Wing2C2", 0, nullptr, "DravikPavonex:Wing225D", 5},
        {"DravikPavonex:CDHolder", "CD holder, chrome, for 21 CDs", Onto::kPlan, "Pvn CDHolder"},
        {"DravikPavonex:ExtraLamp", "Table lamp: double-click switches it"},
        {"DravikPavonex:CD", kCDTip},
        {"DravikPavonex:Towel", kTowelTip},
        {"DravikPavonex:Towel", kTowelTip, Onto::kLast},
        {"DravikPavonex:Shoes", "A pair of shoes: on the floor or on a board"},
        {"DravikPavonex:WineBottle", "Wine bottle: it lies on a wine shelf"}}},
      {"Q5 shelving",
       "Q5 Gable accessories",
       "q5-gable-accessories-pavonex",
       {{"DravikPavonex:KelmarII", kKelmarTip, Onto::kPlan, "Pvn KelmarII", 0, nullptr,
         "DravikPavonex:Kelmar25D", 0, 0, 0, 2},
        {"DravikPavonex:PaperHolder", "Paper holder, chrome wire, for newspapers", Onto::kPlan,
         "Pvn PaperHolder"}}},
      // Two newspapers from the series' page laid in the gable page's paper holder, and the
      // plain Kelmar stand beside the Kelmar II.
      {"Product range",
       "Pavonex free-standing",
       "pavonex-papers",
       {{"DravikPavonex:Newspaper", kNewspaperTip, Onto::kLast},
        {"DravikPavonex:Newspaper", kNewspaperTip, Onto::kLast},
        {"DravikPavonex:Kelmar", "Kelmar stand, chrome, 68 cm: drop it in the plan", Onto::kPlan,
         "Pvn Kelmar", 0, nullptr, "DravikPavonex:Kelmar25D"}}}}},
    // The compact series from its own page: a section with its numbered elevation beside it,
    // listing its two ladder gables, a corner on the run's end with a wire shelf that becomes its
    // corner shelf, a wire shelf in each bay, a metal shelf, a wire frame with its plate, a CD
    // shelf, castors under the run, a top bar with its lamp and two free-standing CDs on the CD
    // shelf. Its quotation goes to PDF, and the plan is opened again with the same list.
    {"tiskel",
     {{"Product range",
       "Tiskel compact shelving",
       "tiskel",
       {{"DravikTiskel:TiskelUpright", kTiskelTip, Onto::kPlan, "Tiskel GableH208x19Chrome"},
        {"DravikTiskel:TiskelUpright", kTiskelTip, Onto::kBeside, "Tiskel GableH208x19Chrome"},
        // Three in a row share two of their gables (four, counted with the corner's below).
        {"DravikTiskel:TiskelUpright", kTiskelTip, Onto::kBeside, "Tiskel GableH208x19Chrome"},
        // A corner on the run's end turns it: it shares the run's last gable, takes its height
        // and lists the gable of its other face, five in all. The run's second and third bays
        // are sections 3 and 4 from here on.
        {"DravikTiskel:TiskelUprightCorner1",
         "Corner between two runs, narrow post: drop it on the end of a run", Onto::kBeside,
         "Tiskel GableH208x19Chrome", 0, nullptr, nullptr, 0, 0, 0, 5},
        // A wire shelf dragged onto the corner's line in its elevation becomes its corner shelf.
        {"DravikTiskel:CornerWireShelf1", kTiskelWireTip, Onto::kBayHalf,
         "Tiskel CornerWireShelfChrome", 2, nullptr, nullptr, 0, 0, 0, 1},
        // A wire shelf fits itself between the gables of each bay of the run.
        {"DravikTiskel:WireShelf", kTiskelWireTip, Onto::kBayHalf, "Tiskel WireShelf46x19Chrome", 1,
         nullptr, nullptr, 0, 0, 0, 3},
        {"DravikTiskel:WireShelf", kTiskelWireTip, Onto::kBayLow, "Tiskel WireShelf46x19Chrome", 3,
         nullptr, nullptr, 0, 0, 0, 3},
        {"DravikTiskel:WireShelf", kTiskelWireTip, Onto::kBayHalf, "Tiskel WireShelf46x19Chrome", 4,
         nullptr, nullptr, 0, 0, 0, 3},
        // A metal shelf above the second bay's; the CD shelf below lists one more, which it is
        // built on.
        {"DravikTiskel:MetalShelf",
         "Metal shelf with a raised edge: drag it between two gables of an elevation",
         Onto::kBayHigh, "Tiskel MetalShelf46x19Chrome", 3, nullptr, nullptr, 0, 0, 0, 2},
        // A wire frame below the first bay's wire shelf takes its glass plate, listed with the
        // frame; a CD shelf above.
        {"DravikTiskel:WireFrame",
         "Wire frame without cross wires: drag it between two gables of an elevation",
         Onto::kBayLow, "Tiskel WireFrame46x19ChromeClearGlass", 1, nullptr, nullptr, 0, 0, 0, 1},
        {"DravikTiskel:CDShelf",
         "Metal shelf with CD dividers: drag it between two gables of an elevation", Onto::kBayHigh,
         "Tiskel CDShelf46x19Chrome", 1, nullptr, nullptr, 0, 0, 0, 1},
        // Castors under the whole run: its five gables with the corner's stand on two each, ten
        // castors that the list counts in its packs of four (the clicked section alone would
        // make one pack).
        {"DravikTiskel:TiskelWheelB", "Castors B: click a section to put its run on them",
         Onto::kOnPlan, "WheelB", 1, nullptr, nullptr, 0, 0, 0, 3, false},
        // A chrome bar on the first gable's top and an arm lamp on the bar's end.
        {"DravikTiskel:Topdeco", "Chrome bar over a gable's top: click a corner of a section",
         Onto::kPlanLeft, "Tiskel TopdecoChrome20", 1, nullptr, nullptr, 0, 0, 0, 1},
        {"DravikTiskel:TopdecoLight2", "Arm lamp on a top bar: click a free end of the bar",
         Onto::kLast, "Q5 TopdecoLight2Chrome", 1, nullptr, nullptr, 0, 0, 0, 1}}},
      // Two CDs of the free-standing series let go on the CD shelf stand on it.
      {"Product range",
       "Pavonex free-standing",
       "pavonex-cds",
       {{"DravikPavonex:CD", kCDTip, Onto::kBayHigh, nullptr, 1},
        {"DravikPavonex:CD", kCDTip, Onto::kBayHigh, nullptr, 1}}}}},
};

// ---- The pictures ----

bool Dark(unsigned p)
{
    return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
}

// Runs of rows holding dark pixels, split by gaps of more than the given rows.
std::vector<RECT> InkRuns(const harness::Capture& c, RECT within, int gap)
{
    std::vector<RECT> runs;
    for (int y = std::max<int>(within.top, 0); y <= std::min<int>(within.bottom, c.height - 1);
         y++) {
        int left = -1, right = -1;
        for (int x = std::max<int>(within.left, 0); x <= std::min<int>(within.right, c.width - 1);
             x++)
            if (Dark(c.At(x, y))) {
                if (left < 0) left = x;
                right = x;
            }
        if (left < 0) continue;
        if (runs.empty() || y - runs.back().bottom > gap) {
            runs.push_back(RECT {left, y, right, y});
        } else {
            RECT& r = runs.back();
            r.bottom = y;
            r.left = std::min<LONG>(r.left, left);
            r.right = std::max<LONG>(r.right, right);
        }
    }
    return runs;
}

// The columns of ink of a row, split by gaps of more than the given columns.
std::vector<RECT> InkColumns(const harness::Capture& c, const RECT& row, int gap)
{
    std::vector<RECT> cols;
    for (int x = row.left; x <= row.right; x++) {
        bool ink = false;
        for (int y = row.top; y <= row.bottom && !ink; y++) ink = Dark(c.At(x, y));
        if (!ink) continue;
        if (cols.empty() || x - cols.back().right > gap)
            cols.push_back(RECT {x, row.top, x, row.bottom});
        else
            cols.back().right = x;
    }
    return cols;
}

// The pixels that differ between two pictures of the same size: their bounding boxes, grouped
// by gaps of more than the given pixels (rows first, then columns).
std::vector<RECT> Changed(const harness::Capture& before, const harness::Capture& after,
                          RECT within, int gap)
{
    harness::Capture diff = after;
    for (size_t i = 0; i < diff.pixels.size() && i < before.pixels.size(); ++i)
        diff.pixels[i] = before.pixels[i] == after.pixels[i] ? 0xFFFFFF : 0;
    std::vector<RECT> boxes;
    for (const RECT& run : InkRuns(diff, within, gap))
        for (const RECT& col : InkColumns(diff, run, gap)) {
            // Trim the column's rows to its own ink.
            RECT box = col;
            std::vector<RECT> rows = InkRuns(diff, col, gap);
            if (!rows.empty()) box.top = rows.front().top, box.bottom = rows.back().bottom;
            boxes.push_back(box);
        }
    return boxes;
}

std::string Seen(const std::map<std::string, POINT>& entries)
{
    std::string seen;
    for (const auto& [tip, at] : entries) seen += "[" + tip + "]";
    return seen;
}

// ---- The program ----

class ShippedPagesE2E : public ::testing::Test {
protected:
    // What an earlier run left there is not read for this one's.
    void SetUp() override
    {
        std::error_code ignored;
        fs::remove_all(kArtifacts, ignored);
        fs::create_directories(kArtifacts);
    }

    // The page from the System menu, as a user picks it; the walls' notice answered with
    // Continue when the user level shows it.
    bool ShowPage(const Page& page)
    {
        const std::vector<std::string> path = *page.menu
                                                  ? std::vector<std::string> {page.menu, page.title}
                                                  : std::vector<std::string> {page.title};
        const harness::Capture was = planner::PageShown(run_.Window());
        if (!run_.Menu('S', path)) {
            ADD_FAILURE() << "the System menu has no " << page.title;
            return false;
        }
        WaitUntil([&] { return !WaitForPopupMenu(run_.Process().pid, 0); }, 3000);
        const bool walls = std::string(page.title) == "Walls";
        if (HWND notice =
                walls ? harness::WaitForDialogWithButton(run_.Process(), "Keep this page", 1500)
                      : nullptr) {
            harness::ClickDialogButton(notice, "Keep this page");
            WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); });
        }
        toolbox_ = planner::Toolbox(run_.Window());
        if (!toolbox_) return false;
        planner::NewPageSettled(run_.Window(), was);
        // The standard page fits the toolbox's shipped width: a wider one widens the toolbox for
        // every page and covers that much more of the drawing.
        if (std::string(page.title) == "Standard") {
            const std::string texts =
                harness::ReadTextFile(run_.Installation().Home() + "\\res\\draw\\main.res");
            const size_t key = texts.find("ToolboxW");
            const size_t quote = texts.find('"', key);
            const int shipped = key == std::string::npos ? 0 : std::atoi(texts.c_str() + quote + 1);
            RECT box {};
            GetWindowRect(toolbox_, &box);
            EXPECT_GT(shipped, 0) << "no toolbox width in the installed texts";
            EXPECT_LE(box.right - box.left, shipped) << "the standard page widens the toolbox";
        }
        return true;
    }

    // The text of the program's tip while the pointer rests at the point; "" when none shows in
    // the time.
    std::string TipAt(POINT at, DWORD timeoutMs)
    {
        struct Search {
            DWORD pid;
            std::string text;
        } search {run_.Process().pid, ""};
        harness::SendMouseAt(at.x - 3, at.y);
        planner::PointTo(at.x, at.y);
        WaitUntil(
            [&] {
                search.text.clear();
                EnumWindows(
                    [](HWND window, LPARAM data) CALLBACK -> BOOL {
                        auto* s = reinterpret_cast<Search*>(data);
                        DWORD pid = 0;
                        GetWindowThreadProcessId(window, &pid);
                        if (pid == s->pid && IsWindowVisible(window) &&
                            harness::ClassName(window) == "zr-tooltip")
                            s->text = harness::WindowText(window);
                        return TRUE;
                    },
                    reinterpret_cast<LPARAM>(&search));
                return !search.text.empty();
            },
            timeoutMs);
        return search.text;
    }

    // The page's entries by the tips they show, in screen points: each row of ink taller than a
    // row of choices (a caption over a picture), each column of it pointed at on its caption,
    // until every tip asked for is found. A tip is taken for the first place it shows at: one
    // still showing from the last place cannot move it.
    std::map<std::string, POINT> FindEntries(const std::set<std::string>& wanted,
                                             const std::string& picture)
    {
        std::map<std::string, POINT> found;
        harness::Capture page;
        std::vector<RECT> runs;
        WaitUntil([&] {
            page = planner::PageOf(harness::CaptureWindow(toolbox_));
            runs = InkRuns(page, RECT {0, 0, page.width - 1, page.height - 1}, 6);
            return !runs.empty();
        });
        harness::SaveShot(page, (kArtifacts / (picture + ".bmp")).string());
        auto done = [&] {
            for (const std::string& tip : wanted)
                if (!found.count(tip)) return false;
            return true;
        };
        // Rows of captions over tall pictures first, then those over flat ones; a tip slow to
        // show on a busy machine is waited for longer the second time round.
        for (DWORD wait : {1200u, 5000u})
            for (auto [least, most] : {std::pair {18, 10000}, std::pair {12, 17}})
                for (const RECT& row : runs) {
                    const int height = row.bottom - row.top;
                    if (height < least || height > most) continue;
                    for (const RECT& col : InkColumns(page, row, 6)) {
                        if (done()) return found;
                        const int width = col.right - col.left;
                        std::vector<int> xs = {(col.left + col.right) / 2};
                        if (width > 80) xs = {col.left + width / 4, col.right - width / 4};
                        for (int x : xs) {
                            RECT spot =
                                planner::ToScreen(toolbox_, RECT {x, row.top + 5, x, row.top + 5});
                            const std::string tip = TipAt(POINT {spot.left, spot.top}, wait);
                            if (!tip.empty() && !found.count(tip))
                                found[tip] = POINT {spot.left, spot.top};
                        }
                    }
                }
        return found;
    }

    // The plan's part right of the toolbox, in the canvas's picture.
    RECT PlanArea()
    {
        RECT canvas {}, box {};
        GetWindowRect(run_.Canvas(), &canvas);
        GetWindowRect(planner::Toolbox(run_.Window()), &box);
        return RECT {box.right - canvas.left + 4, 4, canvas.right - canvas.left - 5,
                     canvas.bottom - canvas.top - 5};
    }

    static constexpr int kCell = 90;
    int Across()
    {
        const RECT plan = PlanArea();
        return std::max<int>(1, (plan.right - plan.left - 40) / kCell);
    }

    // The next free place of the plan (screen point): a grid of cells right of the toolbox. A
    // cell where the plan already draws something (an elevation reaching into it) is passed
    // over, so that the object is let go on nothing.
    POINT NextSpot()
    {
        RECT canvas {};
        GetWindowRect(run_.Canvas(), &canvas);
        const RECT plan = PlanArea();
        const int cell = kCell, across = Across();
        const harness::Capture now = harness::CaptureWindow(run_.Canvas());
        auto drawn = [&](int cx, int cy) {
            for (int y = cy - 20; y <= cy + 20; ++y)
                for (int x = cx - 20; x <= cx + 20; ++x)
                    if (x >= 0 && y >= 0 && x < now.width && y < now.height &&
                        (now.At(x, y) & 0xFFFFFF) != 0xFFFFFF)
                        return true;
            return false;
        };
        for (int skipped = 0;; ++skipped) {
            const int i = spots_++;
            const int x = plan.left + 40 + (i % across) * cell;
            const int y = plan.top + 60 + (i / across) * cell;
            if (skipped < 3 * across && drawn(x, y)) continue;
            return POINT {canvas.left + x, canvas.top + y};
        }
    }

    // The popups of the program that a drop opened, closed again as by a user who asks nothing
    // of them (a drop that opens none is given a moment to show one it should not); their titles.
    std::vector<std::string> ClosePopups(DWORD firstWait)
    {
        std::vector<std::string> titles;
        for (int round = 0; round < 3; ++round) {
            HWND popup = nullptr;
            WaitUntil(
                [&] {
                    for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
                         w = FindWindowExA(nullptr, w, "zr-popup", nullptr)) {
                        DWORD owner = 0;
                        GetWindowThreadProcessId(w, &owner);
                        if (owner == run_.Process().pid && IsWindowVisible(w)) popup = w;
                    }
                    return popup != nullptr;
                },
                round ? 300 : firstWait);
            if (!popup) return titles;
            const std::string title = harness::WindowText(popup);
            bool closed = false;
            for (const char* button : {"Cancel", "Close", "OK"})
                if (!closed && harness::ButtonWithText(popup, button))
                    closed = harness::ClickButton(popup, button);
            if (!closed) PostMessageA(popup, WM_CLOSE, 0, 0);
            WaitUntil([&] { return !IsWindow(popup) || !IsWindowVisible(popup); }, 3000);
            titles.push_back(title);
        }
        return titles;
    }

    // The entry pressed and the new object let go with a click at the point (screen); Escape
    // then drops the fresh one the cursor keeps. The titles of the dialogs it opened.
    std::vector<std::string> DropAt(POINT entry, POINT at, bool asks)
    {
        run_.Focus();
        planner::ClickAt(entry);
        planner::PointTo(at.x + 40, at.y + 20);
        planner::PointTo(at.x + 10, at.y + 5);
        planner::PointTo(at.x, at.y);
        Sleep(300);
        planner::ClickAt(at);
        const std::vector<std::string> titles = ClosePopups(asks ? 5000 : 400);
        harness::PostKey(run_.Canvas(), VK_ESCAPE);
        Sleep(300);
        Rest();
        return titles;
    }

    // The pointer where it brings no tip: on the status bar, which does nothing else.
    void Rest()
    {
        RECT bar {};
        GetWindowRect(harness::FindChild(run_.Window(), "msctls_statusbar32"), &bar);
        planner::PointTo(bar.left + 40, (bar.top + bar.bottom) / 2);
    }

    // The canvas's picture once it has changed from the one before and stays so.
    harness::Capture Settled(const harness::Capture& before)
    {
        harness::Capture last;
        harness::CaptureWhen(run_.Canvas(), [&](const harness::Capture& c) {
            const bool still = c.pixels == last.pixels && c.pixels != before.pixels;
            last = c;
            Sleep(150);
            return still;
        });
        return last;
    }

    // A section from the shelves page: its plan where it was let go, its elevation what appeared
    // away from there. Pulled out to the width asked for, a standard width at a time, by the
    // handle at its right end, the elevation following.
    struct Section {
        RECT plan {}, elevation {};  // in the canvas's picture
    };
    bool AddSection(POINT at, const harness::Capture& before, const harness::Capture& after,
                    double width)
    {
        RECT canvas {};
        GetWindowRect(run_.Canvas(), &canvas);
        const POINT local {at.x - canvas.left, at.y - canvas.top};
        Section s;
        for (const RECT& r : Changed(before, after, PlanArea(), 12)) {
            const bool here = local.x >= r.left - 12 && local.x <= r.right + 12 &&
                              local.y >= r.top - 12 && local.y <= r.bottom + 12;
            RECT& into = here ? s.plan : s.elevation;
            if (r.bottom - r.top > into.bottom - into.top) into = r;
        }
        if (s.plan.right <= s.plan.left || s.elevation.bottom <= s.elevation.top) {
            ADD_FAILURE() << "no plan and elevation of the section";
            return false;
        }
        for (double step : {0.65, 0.85}) {
            if (step > width + 1e-9) break;
            const double now = step == 0.65 ? 0.46 : 0.65;
            // The section's own box: its outline's ends on a row below its name, which runs out
            // past its right end; the handle of its width halfway down its right end.
            const RECT box = OutlineOf(harness::CaptureWindow(run_.Canvas()), s.plan);
            const double ppm = (box.right - box.left) / now;
            const int dy = (box.top + box.bottom) / 2;
            planner::ClickAt(POINT {canvas.left + (box.left + box.right) / 2, canvas.top + dy});
            Sleep(500);
            const harness::Capture was = harness::CaptureWindow(run_.Canvas());
            const POINT grip {canvas.left + box.right - 4, canvas.top + dy};
            planner::DragFromTo(grip,
                                POINT {grip.x + LONG(std::lround((step - now) * ppm)), grip.y});
            harness::PostKey(run_.Canvas(), VK_ESCAPE);
            Rest();
            const harness::Capture is = Settled(was);
            // Both drawings of the section, wider now: the ink of each place grown rightwards.
            const RECT planWas = s.plan, elevationWas = s.elevation;
            s.plan = InkAround(is, planWas, int(std::lround((step - now) * ppm)) + 20);
            s.elevation =
                InkAround(is, elevationWas, int(std::lround((step - now) * ppm * 1.5)) + 40);
            harness::SaveShot(
                is,
                (kArtifacts / ("section-" + std::to_string(int(step * 100)) + ".bmp")).string());
            if (s.elevation.right - s.elevation.left <=
                elevationWas.right - elevationWas.left + 3) {
                ADD_FAILURE() << "the section's elevation did not widen to " << step;
                return false;
            }
        }
        sections_.push_back(s);
        return true;
    }

    // An object let go at the point (screen) pulled out by the handle halfway down its right
    // end from the width it has to the one asked for; its plan wider by that much afterwards.
    void PullOut(POINT at, const harness::Capture& before, const harness::Capture& after,
                 double from, double to)
    {
        RECT canvas {};
        GetWindowRect(run_.Canvas(), &canvas);
        const POINT local {at.x - canvas.left, at.y - canvas.top};
        RECT plan {};
        for (const RECT& r : Changed(before, after, PlanArea(), 12))
            if (local.x >= r.left - 12 && local.x <= r.right + 12 && local.y >= r.top - 12 &&
                local.y <= r.bottom + 12 && r.right - r.left > plan.right - plan.left)
                plan = r;
        ASSERT_GT(plan.right - plan.left, 8) << "no plan of the object where it was let go";
        const double ppm = (plan.right - plan.left) / from;
        const int dy = (plan.top + plan.bottom) / 2;
        planner::ClickAt(POINT {canvas.left + (plan.left + plan.right) / 2, canvas.top + dy});
        Sleep(500);
        const harness::Capture was = harness::CaptureWindow(run_.Canvas());
        const POINT grip {canvas.left + plan.right - 1, canvas.top + dy};
        planner::DragFromTo(grip, POINT {grip.x + LONG(std::lround((to - from) * ppm)), grip.y});
        harness::PostKey(run_.Canvas(), VK_ESCAPE);
        Rest();
        const harness::Capture is = Settled(was);
        const RECT wider = InkAround(is, plan, int(std::lround((to - from) * ppm)) + 20);
        EXPECT_GT(wider.right - wider.left, (plan.right - plan.left) + (to - from) * ppm * 0.8)
            << "the plan did not widen to " << to;
        harness::SaveShot(is, (kArtifacts / "pulled-out.bmp").string());
    }

    // The middle of what a drop drew in and beside the section's elevation, nearest the point
    // it was let go at (screen points); none when it drew nothing there.
    POINT DrawnNear(POINT at, const harness::Capture& before, const harness::Capture& after,
                    int section)
    {
        if (section < 1 || size_t(section) > sections_.size()) return POINT {};
        RECT canvas {};
        GetWindowRect(run_.Canvas(), &canvas);
        const RECT e = sections_[size_t(section - 1)].elevation;
        const LONG w = e.right - e.left;
        const RECT around {e.left - w / 2, e.top, e.right + w / 2, e.bottom};
        const POINT local {at.x - canvas.left, at.y - canvas.top};
        RECT nearest {};
        long best = LONG_MAX;
        for (const RECT& r : Changed(before, after, around, 2)) {
            const POINT c = planner::Centre(r);
            const long d = std::labs(c.x - local.x) + std::labs(c.y - local.y);
            if (d < best) best = d, nearest = r;
        }
        if (best == LONG_MAX) return POINT {};
        const POINT c = planner::Centre(nearest);
        return POINT {canvas.left + c.x, canvas.top + c.y};
    }

    // What the drop drew in the section's elevation (DrawnNear), double-clicked until the plan
    // shows it pulled out.
    void Open(POINT at, const harness::Capture& before, const harness::Capture& after, int section)
    {
        ASSERT_GE(section, 1);
        const POINT front = DrawnNear(at, before, after, section);
        ASSERT_TRUE(front.x || front.y) << "its drop drew nothing in the elevation";
        const RECT plan = sections_[size_t(section - 1)].plan;
        const RECT around {plan.left - 10, plan.top - 3 * (plan.bottom - plan.top), plan.right + 10,
                           plan.bottom + 3 * (plan.bottom - plan.top)};
        bool out = false;
        for (int attempt = 0; attempt < 3 && !out; ++attempt) {
            run_.Focus();
            harness::MouseClickAt(front.x, front.y);
            harness::MouseClickAt(front.x, front.y);
            out = WaitUntil(
                [&] {
                    return !Changed(after, harness::CaptureWindow(run_.Canvas()), around, 2)
                                .empty();
                },
                5000);
        }
        EXPECT_TRUE(out) << "a double click did not pull it out";
        Rest();
        harness::SaveShot(harness::CaptureWindow(run_.Canvas()),
                          (kArtifacts / "pulled-out.bmp").string());
    }

    // What changed in the plan where the object was let go (canvas picture), the largest part.
    RECT PlanOfDrop(POINT at, const harness::Capture& before, const harness::Capture& after)
    {
        RECT canvas {};
        GetWindowRect(run_.Canvas(), &canvas);
        const POINT local {at.x - canvas.left, at.y - canvas.top};
        RECT found {};
        for (const RECT& r : Changed(before, after, PlanArea(), 12)) {
            const bool here = local.x >= r.left - 40 && local.x <= r.right + 40 &&
                              local.y >= r.top - 40 && local.y <= r.bottom + 40;
            if (here && r.right - r.left > found.right - found.left) found = r;
        }
        return found;
    }

    // A section's outline in the plan: the dark ends of a row near its bottom inside its box.
    static RECT OutlineOf(const harness::Capture& c, RECT box)
    {
        const int y = box.bottom - 3;
        int left = -1, right = -1;
        for (int x = box.left - 2; x <= box.right + 2; x++)
            if (Dark(c.At(x, y))) {
                if (left < 0) left = x;
                right = x;
            }
        if (left < 0 || right - left < 8) return box;
        return RECT {left, box.top, right, box.bottom};
    }

    // The dark ink of the picture around the box, reaching the given pixels further right.
    static RECT InkAround(const harness::Capture& c, RECT box, int further)
    {
        RECT within {box.left - 4, box.top - 4, box.right + further, box.bottom + 4};
        RECT ink {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
        for (int y = within.top; y <= within.bottom; y++)
            for (int x = within.left; x <= within.right; x++)
                if (Dark(c.At(x, y))) {
                    ink.left = std::min<LONG>(ink.left, x),
                    ink.right = std::max<LONG>(ink.right, x);
                    ink.top = std::min<LONG>(ink.top, y),
                    ink.bottom = std::max<LONG>(ink.bottom, y);
                }
        return ink.right >= ink.left ? ink : box;
    }

    // Where an object is let go (screen point).
    POINT Where(const Drop& d)
    {
        // A section stands far from the other one and from what the plan holds, so that it
        // joins nothing.
        if (std::string(d.className) == "DravikQ5:Q5Shelf") {
            RECT canvas {};
            GetWindowRect(run_.Canvas(), &canvas);
            const RECT plan = PlanArea();
            const double across = sections_.empty() ? 0.15 : 0.6;
            spots_ = std::max(spots_, 3 * Across());
            return POINT {canvas.left + plan.left + LONG((plan.right - plan.left) * across),
                          canvas.top + plan.top + 40};
        }
        if (d.onto == Onto::kPlan) return NextSpot();
        if (d.onto == Onto::kBeside) {
            if (lastPlan_.right <= lastPlan_.left) return POINT {};
            RECT canvas {};
            GetWindowRect(run_.Canvas(), &canvas);
            const LONG w = lastPlan_.right - lastPlan_.left;
            return POINT {canvas.left + lastPlan_.right + w / 2 + 2,
                          canvas.top + (lastPlan_.top + lastPlan_.bottom) / 2};
        }
        if (d.section < 1 || size_t(d.section) > sections_.size()) return POINT {};
        RECT canvas {};
        GetWindowRect(run_.Canvas(), &canvas);
        const RECT plan = sections_[size_t(d.section - 1)].plan;
        if (d.onto == Onto::kOnPlan)
            return POINT {canvas.left + (plan.left + plan.right) / 2,
                          canvas.top + (plan.top + plan.bottom) / 2};
        if (d.onto == Onto::kPlanLeft)
            return POINT {canvas.left + plan.left + 2, canvas.top + (plan.top + plan.bottom) / 2};
        // The uprights above the section's name.
        const RECT e = sections_[size_t(d.section - 1)].elevation;
        const int top = e.top, bottom = e.bottom - 16, middle = (e.left + e.right) / 2;
        auto up = [&](double part) { return LONG(bottom - (bottom - top) * part); };
        POINT p {};
        switch (d.onto) {
        case Onto::kGable:
            p = POINT {e.left + 1, up(0.5)};
            break;
        case Onto::kUprightLow:
            p = POINT {e.left + 3, up(0.25)};
            break;
        case Onto::kUprightHigh:
            p = POINT {e.left + 3, up(0.75)};
            break;
        case Onto::kBayLow:
            p = POINT {middle, up(0.25)};
            break;
        case Onto::kBayHalf:
            p = POINT {middle, up(0.5)};
            break;
        case Onto::kBayHigh:
            p = POINT {middle, up(0.75)};
            break;
        case Onto::kBayTop:
            p = POINT {middle, up(0.92)};
            break;
        case Onto::kDeskHigh:
            p = POINT {middle, up(0.712 / 1.9)};
            break;
        default:
            break;
        }
        return POINT {canvas.left + p.x, canvas.top + p.y};
    }

    // Up the bottle line of a wine rack let go at the point (screen) on a board of the section's
    // elevation: its middle, 0.13 m over the board and 0.04 m left of the rack's middle.
    POINT InRack(POINT rack, int section)
    {
        if (section < 1 || size_t(section) > sections_.size()) return POINT {};
        const RECT e = sections_[size_t(section - 1)].elevation;
        const double ppm = (e.bottom - 16 - e.top) / 1.9;
        return POINT {rack.x - LONG(std::lround(0.04 * ppm)),
                      rack.y - LONG(std::lround(0.13 * ppm))};
    }

    // The gable accessory page's desk top made black: on the row right above the desks' entries
    // (the free desk's caption at the point, screen), the first item after the choice's caption.
    bool ChooseDeskTop(POINT desk)
    {
        harness::Capture page = planner::PageOf(harness::CaptureWindow(toolbox_));
        RECT box {};
        GetWindowRect(toolbox_, &box);
        const int captionY = desk.y - box.top;
        RECT choice {};
        for (const RECT& r : InkRuns(page, RECT {0, 0, page.width - 1, page.height - 1}, 2))
            if (r.bottom < captionY - 8) choice = r;
        // The items' texts, without the frame the selected one is drawn in.
        const std::vector<RECT> cols = InkColumns(
            page, RECT {choice.left, choice.top + 4, choice.right, choice.bottom - 4}, 6);
        if (cols.size() < 4) {
            ADD_FAILURE() << "no desk top choice above the desks";
            return false;
        }
        planner::ClickAt(planner::Centre(planner::ToScreen(toolbox_, cols[1])));
        Sleep(500);
        Rest();
        return true;
    }

    // The "With bag" entry of the context menu opened on the stand's rim (screen point), the
    // stand chosen first: the entry as the menu shows it; false when the menu has none.
    bool BagEntry(POINT rim, harness::SpiedMenuItem* item, std::string* offered)
    {
        *offered = "no menu";
        HWND popup = nullptr;
        for (int attempt = 0; attempt < 3 && !popup; ++attempt) {
            run_.Focus();
            planner::ClickAt(rim);
            planner::ClickAt(rim, true);
            popup = WaitForPopupMenu(run_.Process().pid, 3000);
        }
        harness::Spied shown;
        return popup && WaitUntil([&] {
                   if (!harness::Spy(run_.Window(), &shown)) return false;
                   *offered = ::testing::PrintToString(harness::MenuTexts(shown.popup));
                   for (const harness::SpiedMenuItem& i : shown.popup)
                       if (i.text == "With bag") return *item = i, true;
                   return false;
               });
    }

    // The stand's bag switched off and on again from its context menu, as its check mark shows
    // each time; its plan (canvas picture) with its number, which the bag does not change, the
    // same before and after.
    void ToggleBagTwice(const RECT& plan)
    {
        ASSERT_GT(plan.right - plan.left, 8) << "no plan of the stand where it was let go";
        RECT canvas {};
        GetWindowRect(run_.Canvas(), &canvas);
        const POINT rim {canvas.left + plan.left + 1, canvas.top + (plan.top + plan.bottom) / 2};
        // Its left half: the marker of the chosen stand stands at its right, and goes with the
        // menu.
        const RECT around {plan.left - 20, plan.top - 20, (plan.left + plan.right) / 2,
                           plan.bottom + 20};
        // The stand chosen, the pointer at rest: the plan as it shows before the bag is touched.
        run_.Focus();
        planner::ClickAt(rim);
        Sleep(300);
        Rest();
        Sleep(500);
        const harness::Capture before = harness::CaptureWindow(run_.Canvas());
        const bool marks[] = {true, false, true};
        for (size_t i = 0; i < std::size(marks); ++i) {
            const bool checked = marks[i];
            SCOPED_TRACE(checked ? "with its bag" : "without its bag");
            harness::SpiedMenuItem bag;
            std::string offered;
            ASSERT_TRUE(BagEntry(rim, &bag, &offered))
                << "no With bag in the stand's context menu: " << offered;
            EXPECT_EQ(bag.checked, checked) << "the menu's check mark";
            if (i + 1 == std::size(marks)) {
                harness::SaveShot(harness::CaptureWindow(run_.Window()),
                                  (kArtifacts / "kelmar-bag-menu.bmp").string());
                Press(VK_ESCAPE);
                break;
            }
            ASSERT_TRUE(harness::HighlightMenuEntry(run_.Window(), "With bag"));
            Press(VK_RETURN);
            Sleep(800);
        }
        Sleep(300);
        Rest();
        Sleep(500);
        const harness::Capture after = harness::CaptureWindow(run_.Canvas());
        harness::SaveShot(before, (kArtifacts / "kelmar-bag-before.bmp").string());
        harness::SaveShot(after, (kArtifacts / "kelmar-bag-after.bmp").string());
        std::string moved;
        for (const RECT& r : Changed(before, after, around, 2))
            moved += " (" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
                     std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
        EXPECT_TRUE(moved.empty()) << "the plan around the stand changed with its bag:" << moved;
    }

    // The calculation's rows copied as text (Company, Calculation...).
    std::string CalculationRows()
    {
        if (!run_.Menu('C', {"&Calculation..."})) return "";
        HWND dialog = WaitForShownPopup(run_.Process().pid, "Calculation", quotation::kSlowMs);
        if (!dialog) return "";
        std::vector<HWND> sheets = harness::Descendants(dialog, "zr-sheet");
        std::sort(sheets.begin(), sheets.end(), [](HWND a, HWND b) {
            RECT ra {}, rb {};
            GetWindowRect(a, &ra);
            GetWindowRect(b, &rb);
            return ra.top < rb.top;
        });
        std::string text;
        if (!sheets.empty()) {
            quotation::EmptyClipboardNow();
            POINT p {quotation::kColumnX[2] + 20, quotation::RowY(1)};
            ClientToScreen(sheets[0], &p);
            planner::ClickAt(p, true);
            if (WaitForPopupMenu(run_.Process().pid, 5000) &&
                harness::HighlightMenuEntry(run_.Window(), "Copy")) {
                Press(VK_RETURN);
                WaitUntil([&] { return !(text = quotation::Clipboard()).empty(); }, 5000);
            }
        }
        harness::SaveShot(harness::CaptureWindow(dialog),
                          (kArtifacts / "calculation.bmp").string());
        PostMessageA(dialog, WM_CLOSE, 0, 0);
        return text;
    }

    shipped::Run run_ {harness::Edition::Design};
    HWND toolbox_ = nullptr;
    int spots_ = 0;
    std::vector<Section> sections_;
    RECT lastPlan_ {};
};

TEST_F(ShippedPagesE2E, EachOfferedObjectDropsFromItsPageIntoThePlanAndTheList)
{
    ASSERT_TRUE(run_.Ready()) << run_.Why();
    ASSERT_TRUE(run_.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    // A list other than the main road's (the euro one), so that the prices are the chosen list's.
    const std::string home = run_.Installation().Home(), code = "DE27";
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        run_.Installation().DataHome() + "\\pricelists.db", kArtifacts / "pricelists-dump.txt");
    ASSERT_TRUE(shipped::ChoosePriceList(run_, lists, code, kArtifacts / "pricelist.bmp"));
    const std::map<std::string, double>& prices = lists.price.at(code);
    const q5e2e::Catalogue catalogue(home);
    bool first = true, bagToggled = false;
    for (const Plan& plan : kPlans) {
        SCOPED_TRACE(plan.file);
        if (!first) {
            run_.Focus();
            ASSERT_TRUE(NewDrawing(run_.Process(), run_.Window()));
        }
        first = false;
        spots_ = 0;
        sections_.clear();
        std::vector<const Drop*> dropped;
        POINT last {};
        for (const Page& page : plan.pages) {
            SCOPED_TRACE(page.title);
            ASSERT_TRUE(ShowPage(page)) << "the System menu does not show " << page.title;
            std::set<std::string> wanted;
            for (const Drop& d : page.drops) wanted.insert(d.tip);
            // The free desk's entry stands under the desk top.
            const char* const desk = "A desk placed freely; sections stand beside or over it";
            if (wanted.count("A desk hung on the uprights of an 85 bay on feet"))
                wanted.insert(desk);
            const std::map<std::string, POINT> entries = FindEntries(wanted, page.file);
            for (const Drop& d : page.drops) {
                SCOPED_TRACE(d.className);
                const auto entry = entries.find(d.tip);
                ASSERT_NE(entry, entries.end()) << "the page offers no entry whose tip is " << d.tip
                                                << "; tips seen: " << Seen(entries);
                if (std::string(d.className) == "DravikQ5:HangingDesk") {
                    ASSERT_TRUE(entries.count(desk)) << "no free desk's entry";
                    ASSERT_TRUE(ChooseDeskTop(entries.at(desk)));
                }
                const POINT at = d.onto == Onto::kLast     ? last
                                 : d.onto == Onto::kInRack ? InRack(last, d.section)
                                                           : Where(d);
                ASSERT_TRUE(at.x || at.y) << "no place to let it go";
                const harness::Capture before = harness::CaptureWindow(run_.Canvas());
                const std::vector<std::string> asked = DropAt(entry->second, at, d.asks);
                EXPECT_EQ(asked,
                          d.asks ? std::vector<std::string> {d.asks} : std::vector<std::string> {})
                    << "the dialogs its drop opened";
                const harness::Capture after = Settled(before);
                std::string name = d.className;
                std::replace(name.begin(), name.end(), ':', '-');
                harness::SaveShot(after, (kArtifacts / ("dropped-" + name + ".bmp")).string());
                if (std::string(d.className) == "DravikQ5:Q5Shelf") {
                    ASSERT_TRUE(AddSection(at, before, after, sections_.empty() ? 0.46 : 0.85));
                }
                // A compact section as it comes: its plan and its elevation, not pulled out; a
                // corner likewise, whose elevation carries its corner shelf.
                if ((std::string(d.className) == "DravikTiskel:TiskelUpright" &&
                     sections_.empty()) ||
                    std::string(d.className) == "DravikTiskel:TiskelUprightCorner1") {
                    ASSERT_TRUE(AddSection(at, before, after, 0.46));
                }
                // The run's elevation goes on from its first bay's, a bay and a gable apart.
                if (std::string(d.className) == "DravikTiskel:TiskelUprightCorner1") {
                    const Section first = sections_.front();
                    const LONG step = LONG(std::lround(
                        (first.elevation.right - first.elevation.left) * 0.481 / 0.502));
                    for (LONG bay = 1; bay <= 2; ++bay) {
                        Section next = first;
                        next.elevation.left += bay * step;
                        next.elevation.right += bay * step;
                        sections_.push_back(next);
                    }
                }
                lastPlan_ = PlanOfDrop(at, before, after);
                // Each small thing of the free-standing series shows where it was let go.
                if (std::string(plan.file) == "pavonex" && d.onto == Onto::kPlan) {
                    EXPECT_GT(lastPlan_.right - lastPlan_.left, 2)
                        << "nothing drawn where it was let go";
                }
                if (std::string(d.className) == "DravikPavonex:KelmarII" && !bagToggled) {
                    bagToggled = true;
                    ASSERT_NO_FATAL_FAILURE(ToggleBagTwice(lastPlan_));
                }
                if (d.to > d.from) PullOut(at, before, after, d.from, d.to);
                if (d.opens) {
                    ASSERT_NO_FATAL_FAILURE(Open(at, before, after, d.section));
                }
                last = at;
                dropped.push_back(&d);
            }
        }
        harness::SaveShot(harness::CaptureWindow(run_.Window()),
                          (kArtifacts / (std::string(plan.file) + ".bmp")).string());
        // What the plan holds is read from its file by an independent reader; what it should hold
        // is written down beside it.
        const std::string drawing = (kArtifacts / (std::string(plan.file) + ".zr")).string();
        std::error_code ignored;
        fs::remove(drawing, ignored);
        ASSERT_TRUE(SaveDrawingAs(run_.Process(), drawing)) << "the plan was not saved";
        std::ofstream expected(kArtifacts / (std::string(plan.file) + ".expected"));
        for (const Drop* d : dropped) {
            if (!d->stays) continue;
            expected << d->className << "\n";
            if (d->elevation) expected << "DravikPavonex:Pvnref2D\n" << d->elevation << "\n";
            for (int i = 0; i < d->boards; ++i) expected << "DravikPavonex:PvnShelf\n";
        }
        // The articles in the calculation, each at the catalogue's price.
        std::vector<const Drop*> priced;
        for (const Drop* d : dropped)
            if (d->article) priced.push_back(d);
        if (priced.empty()) continue;
        const std::string copied = CalculationRows();
        const std::map<std::string, q5e2e::Row> rows = q5e2e::Rows(copied);
        for (const Drop* d : priced) {
            SCOPED_TRACE(d->className);
            const auto article = catalogue.article.find(d->article);
            ASSERT_NE(article, catalogue.article.end()) << "no catalogue row " << d->article;
            const auto price = prices.find(article->second);
            ASSERT_NE(price, prices.end()) << "the list " << code << " has no " << article->second;
            const auto row = rows.find(article->second);
            ASSERT_NE(row, rows.end())
                << "the calculation lists no " << article->second << " (" << d->article << ")\n"
                << q5e2e::Listed(rows);
            EXPECT_GT(price->second, 0);
            EXPECT_NEAR(row->second.unit, price->second, 0.005) << article->second;
            if (d->amount) {
                EXPECT_EQ(row->second.amount, d->amount) << article->second;
            }
        }
        const std::string file = plan.file;
        if (file != "tiskel" && file != "pavonex") continue;
        // The compact and the free-standing plans' quotations printed to PDF (read back by
        // q5road_pdf_check.sh against the rows written beside them), and the saved plan opened
        // again with the same list.
        ASSERT_NO_FATAL_FAILURE(
            shipped::QuotationToPdf(run_, rows, prices, catalogue, kArtifacts, plan.file));
        ASSERT_TRUE(run_.Open(drawing)) << "the saved plan did not open again";
        harness::SaveShot(planner::Still(run_.Window()),
                          (kArtifacts / (file + "-reopened.bmp")).string());
        EXPECT_EQ(q5e2e::Listed(q5e2e::Rows(CalculationRows())), q5e2e::Listed(rows)) << copied;
        // Saved again for the reader, which finds the decorations in the same states, colours
        // and places (ctest decorations_drawing).
        const std::string again = (kArtifacts / (file + "-reopened.zr")).string();
        fs::remove(again, ignored);
        run_.Focus();
        ASSERT_TRUE(SaveDrawingAs(run_.Process(), again)) << "the reopened plan was not saved";
    }
}

}  // namespace
