// The second cabinet page: the chrome metal cabinets, the fronts that fit them and the
// wood-separated fronts, in six columns taken from the widths of the first row of cabinets; then
// the wardrobes.
#include <iterator>

#include "dravik/q5/toolbox/toolbox.h"
#include "kernel/basic/geom.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/tbwidget/hchoice.h"

namespace {

// Lays the page out from top to bottom by moving the one shared toolbox cursor, so the order of
// the calls is the order on screen. The first row of cabinets has to come first: the cursor
// positions noted along it give the columns in which the fronts, doors and drawers are placed.
// Except for that first row, a group is built only when at least one of its classes is offered.
// The wardrobes ignore the columns and close the page before the developer label.
constexpr const char kPkg[] = "DravikQ5Cabinets38II";

// Callback shared by the page's colour choices; it ignores which one changed and refreshes the
// whole page.
void Refresh(HChoice*, const char*, const char*, int) { RefreshQ5Page(kPkg); }

// The fronts under the cabinets: column index 0 to 5, the last the row's door.
const char* const kFronts[4][6] = {
    {"CabinetDrawerC1", "CabinetDrawer2C1", "CabinetDoubleDoor3C1", "CabinetDoubleDoorC1",
     "CabinetDoubleDoor2C1", "CabinetDoorC1"},
    {"CabinetDrawerC4", "CabinetDrawer2C4", "CabinetDoubleDoor3C4", "CabinetDoubleDoorC4",
     "CabinetDoubleDoor2C4", "CabinetDoorC4"},
    {nullptr, nullptr, "CabinetDoubleDoor3C5", "CabinetDoubleDoorC5", "CabinetDoubleDoor2C5",
     "CabinetDoorC5"},
    {nullptr, nullptr, "CabinetDoubleDoor3C6", "CabinetDoubleDoorC6", "CabinetDoubleDoor2C6",
     "CabinetDoorC6"},
};
// The order fixes the columns: entry i starts at c[i], where the fronts of index i go. The last
// cabinet is the height reference for the other five.
const char* const kCabinets[6] = {"MetalChromeCabinetD57", "MetalChromeCabinetI38",
                                  "MetalChromeCabinetJ38", "MetalChromeCabinetE57",
                                  "MetalChromeCabinetF75", "MetalChromeCabinetA113"};

// One entry of a wood-separated row, placed by a column index rather than a cursor position.
struct Placed {
    int column;  // into the columns c0, cm, c3, c5 of the wood-separated fronts
    const char* name;
};

// The wardrobes in beech, whatever the first cabinet page's wood choice says, each offered once
// it is linked.
void WardrobeGroup(const Q5Page& page)
{
    // The first three are the single doors and the rest the double doors; the loops below split
    // the list at index 3, so a new name must keep that division.
    static const char* const kWardrobes[] = {"EWardrobeGlass",  "EWardrobePerf",
                                             "EWardrobeBeech",  "EWardrobeDDGlass",
                                             "EWardrobeDDPerf", "EWardrobeDDBeech"};
    // The shelf set counts too, so it can bring up the group without a wardrobe.
    bool any = Q5Offers(page, "WardrobeShelves");
    for (const char* name : kWardrobes) any = any || Q5Offers(page, name);
    if (!any) return;
    for (int i = 0; i < 3; ++i) NewToolboxRow();
    Q5Divider(page, "WardrobesTbLabel", "WardrobesTbLabel");
    NewToolboxRow();
    // Three to a row, the shelf set beside the single doors: the six side by side would widen the
    // toolbox for every page to some 800 pixels; a row of their own for the shelves would push the
    // double doors below the toolbox.
    for (size_t i = 0; i < 3; ++i) Q5Entry(page, kWardrobes[i], 4);
    Q5Entry(page, "WardrobeShelves", 4);
    NewToolboxRow();
    for (size_t i = 3; i < std::size(kWardrobes); ++i) Q5Entry(page, kWardrobes[i], 4);
}

}  // namespace

intptr_t BuildCabinets38IIToolbox(PkgObject*)
{
    const Q5Page page = StartQ5Page(kPkg);
    const double spacing = Q5KeySpacing(page);
    Q5Divider(page, "MetalChromeCabinetsTbLabel", "MetalChromeCabinetsTbLabel");
    NewToolboxRow();
    // c[0] is the cursor before the first cabinet and c[i + 1] the cursor after cabinet i.
    // Starting at 10 with entries ending at 60 and 131 gives c[0] = 10, c[1] = 60, c[2] = 131.
    // Nothing starts after the sixth cabinet, so its end is not kept.
    double c[6] = {GetToolboxCursorX(), 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        Q5Entry(page, kCabinets[i], 4);
        if (i < 5) c[i + 1] = GetToolboxCursorX();
    }
    for (int i = 0; i < 5; ++i) Q5SameHeight(page, kCabinets[5], kCabinets[i]);

    bool anyFront = false;
    for (const auto& row : kFronts)
        for (const char* name : row)
            if (name && Q5Offers(page, name)) anyFront = true;
    if (anyFront) {
        NewToolboxRow();
        Q5Divider(page, "DoorsAndDrawersTbLabel", "DoorsAndDrawersTbLabel");
        for (const auto& row : kFronts) {
            NewToolboxRow();
            for (int i = 0; i < 6; ++i) {
                // A null leaves its column empty; the later entries keep their places because each
                // sets its own x.
                if (!row[i]) continue;
                // Column 0 takes the x that the new row starts with, just as c[0] did.
                if (i > 0) SetToolboxCursorX(c[i]);
                Q5Entry(page, row[i], 5);
            }
            for (int i = 0; i < 5; ++i)
                if (row[i]) Q5SameHeight(page, row[5], row[i]);
        }
    }
    // Midway between the second and third columns, cut to a whole number: 60 and 131 give 95.
    const double cm = static_cast<int>((c[1] + c[2]) / 2);
    const double columns[4] = {c[0], cm, c[3], c[5]};

    const Placed woodFronts[] = {{0, "CabinetWoodSepFront44x39"},
                                 {1, "CabinetWoodSepFront83x39"},
                                 {2, "CabinetWoodSepFront63x57"},
                                 {3, "CabinetWoodSepFront44x113"}};
    const Placed glassDoors[] = {{0, "CabinetWSF44x39GlassDoor"},
                                 {1, "CabinetWSF83x39GlassDoors"},
                                 {2, "CabinetWSF63x57GlassDoor"},
                                 {3, "CabinetWSF44x113GlassDoor"}};
    auto offersAny = [&](const Placed* list, size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (Q5Offers(page, list[i].name)) return true;
        return false;
    };
    // Sets x from the column table before each entry, so an entry's width does not shift the next
    // one.
    auto placeRow = [&](const Placed* list, size_t n, int32_t layer) {
        NewToolboxRow();
        for (size_t i = 0; i < n; ++i) {
            SetToolboxCursorX(columns[list[i].column]);
            Q5Entry(page, list[i].name, layer);
        }
    };
    MoveToolboxCursorY(6);
    if (offersAny(woodFronts, std::size(woodFronts))) {
        NewToolboxRow();
        Q5Divider(page, "CabinetsWSFTbLabel", "CabinetsWSFTbLabel");
        Q5FixedChoice(page, "CabinetWSFColorChoice", "CabinetWSFColorChoiceLabel",
                      {{"WalnutVeneer", "Walnut"}, {"White", "White"}}, "WalnutVeneer", spacing,
                      &Refresh);
        placeRow(woodFronts, std::size(woodFronts), 4);
    }
    // Doors over their drawers, column by column.
    const Placed doors[] = {{0, "CabinetWSF44x39Door"},
                            {1, "CabinetWSF83x39Doors"},
                            {2, "CabinetWSF63x57Door"},
                            {3, "CabinetWSF44x113Door"}};
    // Runs parallel to doors by index; the null marks the last door, which has no drawers under
    // it.
    const char* const drawers[] = {"CabinetWSF44x39Drawers", "CabinetWSF83x39Drawers",
                                   "CabinetWSF63x57Drawers", nullptr};
    // Drawers alone are enough to show the group.
    bool anyDoor = offersAny(doors, std::size(doors));
    for (const char* d : drawers)
        if (d && Q5Offers(page, d)) anyDoor = true;
    if (anyDoor) {
        NewToolboxRow();
        Q5Divider(page, "DoorsAndDrawersWSFTbLabel", "DoorsAndDrawersTbLabel");
        Q5FixedChoice(page, "CabWSFrontColorChoice", "CabWSFrontColorChoiceLabel",
                      {{"WalnutVeneer", "Walnut"}, {"White", "White"}}, "WalnutVeneer", spacing,
                      &Refresh);
        NewToolboxRow();
        for (size_t i = 0; i < std::size(doors); ++i) {
            SetToolboxCursorX(columns[doors[i].column]);
            if (!drawers[i]) {
                Q5Entry(page, doors[i].name, 5);
                continue;
            }
            // The drawers need a row of their own, yet the next column's door belongs level with
            // this one. With the door row at y 200, the drawers go on the row below and the cursor
            // then returns to 200. The x is not restored, since the next pass sets it from its
            // column.
            PointValue noted {};
            double height = 0;
            SaveToolboxCursor(&noted, &height);
            Q5Entry(page, doors[i].name, 5);
            NewToolboxRow();
            SetToolboxCursorX(columns[doors[i].column]);
            Q5Entry(page, drawers[i], 5);
            RestoreToolboxRow(noted.y, height);
        }
    }
    if (offersAny(glassDoors, std::size(glassDoors))) {
        MoveToolboxCursorY(15);
        Q5FixedChoice(
            page, "CabWSFrontGlassColorChoice", "CabWSFrontGlassColorChoiceLabel",
            {{"MilkGlass", "Milk"}, {"BlackGlass", "Black"}, {"ClearGlass", "ClearGlass"}},
            "MilkGlass", spacing, &Refresh);
        placeRow(glassDoors, std::size(glassDoors), 5);
    }
    WardrobeGroup(page);
    Q5DeveloperLabel(page);
    return 0;
}
