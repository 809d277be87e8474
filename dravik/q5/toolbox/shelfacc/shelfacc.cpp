// The shelf accessory page: drawers, CD containers, filing drawers and wire baskets; what goes on
// and under the wire shelves (strengthenings, dividers, fronts, disc archives, mouse trays and
// the TV shelf with its wood); the sliding accessories and extra sliding doors of the plain and
// of the Pralve line with their door heights and wheel pictures; and the frame colour of the
// series' ETV and computer shelves.
#include <cstring>
#include <vector>

#include "dravik/main/symbols.h"
#include "dravik/q5/acc/computershelf.h"
#include "dravik/q5/acc/discarchive.h"
#include "dravik/q5/acc/divider.h"
#include "dravik/q5/acc/front.h"
#include "dravik/q5/acc/mouseshelf.h"
#include "dravik/q5/acc/strengthning.h"
#include "dravik/q5/acc/woodtvshelf.h"
#include "dravik/q5/cabinets/drawer.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/toolbox/toolbox.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/tbfield.h"

ZR_SOURCE_NAME("dravik/q5/toolbox/shelfacc");

namespace {

constexpr const char kPkg[] = "DravikQ5ShelfAcc";
constexpr const char kBeech[] = "BeechFoil";

void Refresh(HChoice*, const char*, const char*, int) { RefreshQ5Page(kPkg); }

// The wheel picture right of the row's entries.
void WheelPicture(const Q5Page& page, const char* name, int bitmap)
{
    char picture[200];
    mSafeSPrintfN(picture, sizeof picture, "#%d", bitmap);
    CreateToolboxPicture(page.control, kPkg, name, 1, 0, 0, picture,
                         static_cast<int>(GetToolboxCursorX() + 30),
                         static_cast<int>(GetToolboxCursorY() - 1 + 11), 45, 45);
}

const Q5ChoiceItem kDoorHeights[] = {{"H80", "H80"}, {"H117", "H117"}, {"H208", "H208"}};

void SlidingLine(const Q5Page& page, const char* choice, const char* dflt,
                 std::initializer_list<const char*> entries, std::initializer_list<int32_t> layers,
                 const char* picture, int bitmap)
{
    if (!Q5OffersAny(page, entries)) return;
    Q5FixedChoice(page, choice, "SlidingDoorHeightLabel",
                  {kDoorHeights[0], kDoorHeights[1], kDoorHeights[2]}, dflt, 5, &Refresh);
    NewToolboxRow();
    // One row, the wheel picture right of it when there is room: the page has none for more.
    auto layer = layers.begin();
    for (const char* name : entries) Q5Entry(page, name, *layer++);
    if (picture) WheelPicture(page, picture, bitmap);
}

// The plain line's entries take turns in one row, the kind choice showing one group: the glass
// doors with the rail set, the framed doors, or the second rail set and the extension. The page
// has no room for a row more, and it does not scroll.
struct PlainGroup {
    const char* item;
    std::initializer_list<const char*> entries;
};
const PlainGroup kPlainGroups[] = {
    {"SlidingGlassRow",
     {"SlidingDoor25D", "SlidingDoor25D_H117", "SlidingFreeAcc25D", "ExtraSlidingDoor",
      "ExtraSlidingDoorC2"}},
    {"SlidingFramedRow",
     {"ExtraSlidingDoorT2C1", "ExtraSlidingDoorT2C2", "ExtraSlidingDoorT2C3",
      "ExtraSlidingDoorT2C4", "ExtraSlidingDoorT2C5"}},
    {"SlidingRailsRow", {"SlidingFreeAcc2nd25D", "SlidingAcc25D"}},
};
constexpr const char kPlainKind[] = "SlidingDoorKind";

void ShowPlainGroup(const char* shown)
{
    for (const PlainGroup& group : kPlainGroups)
        for (const char* name : group.entries)
            SetToolboxEntryWanted(kPkg, name, std::strcmp(group.item, shown) == 0 ? 1 : 0);
}

void OnPlainKind(HChoice*, const char*, const char* name, int)
{
    if (name) ShowPlainGroup(name);
}

bool OffersGroup(const Q5Page& page, const PlainGroup& group)
{
    for (const char* name : group.entries)
        if (Q5Offers(page, name)) return true;
    return false;
}

void PlainSlidingLine(const Q5Page& page)
{
    bool any = false;
    for (const PlainGroup& group : kPlainGroups) any = any || OffersGroup(page, group);
    if (!any) return;
    Q5FixedChoice(page, "SlidingDoorHeight", "SlidingDoorHeightLabel",
                  {kDoorHeights[0], kDoorHeights[1], kDoorHeights[2]}, "H208", 5, &Refresh);
    // Only the groups the page has entries for are offered.
    std::vector<Q5ChoiceItem> kinds;
    for (const PlainGroup& group : kPlainGroups)
        if (OffersGroup(page, group)) kinds.push_back({group.item, group.item});
    HChoice* kind = Q5FixedChoice(page, kPlainKind, "SlidingDoorKindLabel", kinds,
                                  kinds.front().name, 5, &OnPlainKind, false);
    NewToolboxRow();
    const double x = GetToolboxCursorX(), y = GetToolboxCursorY();
    double height = 0;
    for (const PlainGroup& group : kPlainGroups) {
        SetToolboxCursorX(x);
        SetToolboxCursorY(y);
        ClearToolboxRowHeight();
        for (const char* name : group.entries) Q5Entry(page, name, 5);
        if (GetToolboxRowHeight() > height) height = GetToolboxRowHeight();
    }
    SetToolboxRowHeight(height);
    // A choice kept from an earlier build of the page may name a group it no longer has.
    const char* shown = GetHChoiceSelName(kind);
    if (!shown) {
        shown = kinds.front().name;
        SelectHChoiceNameNoRedraw(kind, shown);
    }
    ShowPlainGroup(shown);
}

}  // namespace

intptr_t BuildShelfAccToolbox(PkgObject*)
{
    const Q5Page page = StartQ5Page(kPkg);
    NewToolboxRow();
    const bool drawers =
        Q5OffersAny(page, {"DrawerH18", "Drawer2H36", "DrawerH18C2", "Drawer2H36C2"});
    const bool baskets = Q5OffersAny(page, {"FDrawer", "CDContainer", "WireBasket"});
    if (drawers || baskets) Q5Divider(page, "DrawerTbLabelTb", "DrawerTbLabel");
    if (drawers) {
        NewToolboxRow();
        Q5EntryBy(page, "DrawerH18", &DravikQ5SelectDrawerH18);
        Q5EntryBy(page, "Drawer2H36", &DravikQ5SelectDrawer2H36);
        Q5EntryBy(page, "DrawerH18C2", &DravikQ5SelectDrawerH18C2);
        Q5EntryBy(page, "Drawer2H36C2", &DravikQ5SelectDrawer2H36C2);
        // The other drawers of the series, three to a row so that the page stays narrow: the
        // high one, the T2 fronts, the Pralve line, the filing frame and the CD rack.
        const char* const others[] = {"DrawerH36",
                                      "DrawerT2C1H18",
                                      "DrawerT2C2H18",
                                      "DrawerT2C3H18",
                                      "DrawerT2C4H18",
                                      "DrawerT2C5H18",
                                      "DrawerT2C1H36",
                                      "DrawerT2C2H36",
                                      "DrawerT2C3H36",
                                      "DrawerT2C4H36",
                                      "DrawerT2C5H36",
                                      "DrawerPralveC1H18",
                                      "DrawerPralveC2H18",
                                      "FilingDrawerPralveC1H36",
                                      "FilingDrawerPralveC2H36",
                                      "FilingAcc",
                                      "CDRack"};
        int32_t inRow = 0;
        for (const char* name : others) {
            if (!Q5Offers(page, name)) continue;
            if (inRow++ % 3 == 0) NewToolboxRow();
            Q5Entry(page, name, 4);
        }
    }
    if (baskets) {
        NewToolboxRow();
        for (const char* name : {"FDrawer", "CDContainer", "WireBasket"}) Q5Entry(page, name, 4);
        Q5SameHeight(page, "FDrawer", "CDContainer");
        Q5SameHeight(page, "FDrawer", "WireBasket");
    }
    // What goes on and under the wire shelves; the TV shelf with its two woods.
    if (Q5OffersAny(page, {"Strength", "Divider", "Front", "DiscArchive", "MouseShelf", "ETVShelf",
                           "ComputerShelf"})) {
        NewToolboxRow();
        Q5Divider(page, "ShelfPartsTbLabelTb", "ShelfPartsTbLabel");
        NewToolboxRow();
        Q5EntryBy(page, "Strength", &SelectStrength);
        Q5EntryBy(page, "Divider", &SelectDivider);
        Q5EntryBy(page, "Front", &SelectFront);
        NewToolboxRow();
        Q5EntryBy(page, "DiscArchive", &SelectDiscArchive);
        Q5EntryBy(page, "MouseShelf", &SelectMouseShelf);
        // The TV and the computer shelf in the wood chosen here.
        if (Q5OffersAny(page, {"ETVShelf", "ComputerShelf"})) {
            Q5FixedChoice(page, "ETVShelfColor", "ETVShelfColorLabel",
                          {{kBeech, "BeechFoil_tb"}, {"Birch", "Birch_tb"}}, kBeech, 5, &Refresh);
            NewToolboxRow();
            Q5EntryBy(page, "ETVShelf", &SelectETVShelf);
            Q5EntryBy(page, "ComputerShelf", &SelectComputerShelf);
        }
    }
    bool plain = false;
    for (const PlainGroup& group : kPlainGroups) plain = plain || OffersGroup(page, group);
    const bool pralve = Q5OffersAny(
        page, {"SlidingFreeAccPralve25D", "ExtraSlidingDoorPralveC1", "ExtraSlidingDoorPralveC2"});
    if (plain || pralve) {
        NewToolboxRow();
        Q5Divider(page, "LabelSlidingDoorTb", "LabelSlidingDoorTbLabel");
    }
    // The doors over two sections lead the plain line: no other place names them.
    PlainSlidingLine(page);
    SlidingLine(page, "PralveSlidingDoorHeight", "H117",
                {"SlidingFreeAccPralve25D", "ExtraSlidingDoorPralveC1", "ExtraSlidingDoorPralveC2"},
                {5, 6, 6}, "SlidingWheel2DIB", 2001);
    Q5ParkBelowPage();
    Q5Hide(Q5FixedChoice(page, "SlidingDoorType", "SlidingDoorTypeLabel", {{"Glass", "Glass"}},
                         "Glass", 5, &Refresh),
           1);
    if (!Q5OffersAny(page, {"ETVShelf", "ComputerShelf"}))
        Q5Hide(Q5FixedChoice(page, "ETVShelfColor", "ETVShelfColorLabel",
                             {{kBeech, "BeechFoil_tb"}}, kBeech, 5, &Refresh),
               0);
    Q5DeveloperLabel(page);
    return 0;
}

const char* GetETVShelfColorName(const Snapper* obj)
{
    if (std::strcmp(DravikQ5SelectingToolbox(obj), kPkg) != 0 &&
        HasProp(obj, &DravikProp::SelectPkg))
        return kBeech;
    return GetToolboxChoiceSelName(kPkg, "ETVShelfColor");
}

void SetFrameColorFromShelfAcc(Snapper* obj)
{
    const char* name = GetETVShelfColorName(obj);
    DravikQ5PutStdColor(obj, &DravikProp::FrameColor, name ? name : kBeech);
}
