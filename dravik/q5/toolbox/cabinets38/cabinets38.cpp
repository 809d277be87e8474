// The first cabinet page: the wood-front chests and cabinets and those of the Pralve line, each
// group under its colour choice, then the door cabinets, the kitchen cabinet and its sink, each
// offered in the colours the valid-colour table allows, and the carbon and metal chests.
#include <iterator>

#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/toolbox/toolbox.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/tbwidget/hchoice.h"

namespace {

constexpr const char kPkg[] = "DravikQ5Cabinets38";

void Refresh(HChoice*, const char*, const char*, int) { RefreshQ5Page(kPkg); }

void Rows(int n)
{
    for (int i = 0; i < n; ++i) NewToolboxRow();
}

void Entries(const Q5Page& page, std::initializer_list<const char*> names)
{
    NewToolboxRow();
    for (const char* name : names) Q5Entry(page, name, 4);
}

// The rows of the door-cabinet group; the sink stands beside the kitchen cabinet.
const std::initializer_list<const char*> kCabinetRows[] = {
    {"WoodCabinetGlassDDoor", "WoodCabinetWoodDDoor", "WoodCabinetWoodDoor",
     "WoodCabinetGlassDoor"},
    {"MetalCabinetDDoorH75", "MetalCabinetDDoorH57", "MetalCabinetGDDoorH75",
     "MetalCabinetGDDoorH57"},
    {"MetalCabinetGSDoorH113", "MetalCabinetSDoorH113", "MetalCabinetGSDoorH37"},
    {"MetalWhiteCabinetA113", "MetalWhiteCabinetE57", "MetalWhiteCabinetF75"},
    {"KitchenCabinet"},
};

// The wood chests under the first row's chest and E cabinet: the narrow ones and the 25 cm deep
// one, the wide ones, the low ones.
const std::initializer_list<const char*> kWoodChestRows[] = {
    {"WoodChest", "ChestExtPerfDrawers", "ChestExtBeechDrawers", "ChestExtGlassDrawers25"},
    {"WoodChestH75", "ChestExtW85GlassDrawers", "ChestExtW85PerfDrawers",
     "ChestExtW85BeechDrawers"},
    {"ChestExtBirchDrawers", "ChestExtW65BirchDrawers", "ChestExtBirch2Drawers"},
};

// Chests no choice of the page colours: each always offered.
const std::initializer_list<const char*> kMetalChestRows[] = {
    {"ChestExtCarbonDrawers", "ChestExtW85CarbonDrawers"},
    {"MetalChest", "MetalChestGlass", "MetalChest2"},
    {"MetalWhiteChestB38", "MetalWhiteChestC38", "MetalWhiteChestD57"},
};

// A cabinet the valid-colour table of the user's market lists in some colour; which colours the
// entry takes the cabinet's own test greys as the choices change.
bool Offered(const Q5Page& page, const char* name)
{
    return Q5Offers(page, name) && DravikQ5HasValidColor(DravikQ5ValidColorTable(), name, nullptr);
}

// The choices of the metal and glass cabinets, hidden far below the page; the cursor comes back.
void HiddenChoices(const Q5Page& page, double spacing)
{
    PointValue at {};
    double height = 0;
    SaveToolboxCursor(&at, &height);
    Q5ParkBelowPage();
    HChoice* metal = Q5FixedChoice(page, "MetalCabinetColorChoice", "MetalCabinetColorChoiceLabel",
                                   {{"Chrome", "Chrome"}}, "Chrome", spacing, &Refresh);
    HChoice* glass = Q5FixedChoice(page, "GlassDoorColor", "GlassDoorColorLabel",
                                   {{"ClearGlass", "ClearGlass"}, {"MilkGlass", "MilkGlass"}},
                                   "ClearGlass", 5, &Refresh);
    Q5Hide(glass, 1);
    Q5Hide(metal, 1);
    RestoreToolboxRow(at.y, height);
    SetToolboxCursorX(at.x);
}

// The rows of entries the test lets through, each row started only when it has one.
template <class Test>
void EntryRows(const Q5Page& page, std::initializer_list<const char*> const* rows, size_t n,
               Test offered)
{
    for (size_t i = 0; i < n; ++i) {
        bool rowStarted = false;
        for (const char* name : rows[i]) {
            if (!offered(name)) continue;
            if (!rowStarted) NewToolboxRow();
            rowStarted = true;
            Q5Entry(page, name, 4);
        }
    }
}

void MetalChestGroup(const Q5Page& page)
{
    bool any = false;
    for (const auto& row : kMetalChestRows)
        for (const char* name : row) any = any || Q5Offers(page, name);
    if (!any) return;
    Rows(3);
    Q5Divider(page, "MetalChestsTbLabel", "MetalChestsTbLabel");
    EntryRows(page, kMetalChestRows, std::size(kMetalChestRows),
              [&](const char* name) { return Q5Offers(page, name) != 0; });
}

void CabinetGroup(const Q5Page& page)
{
    bool any = Q5Offers(page, "Sink");
    for (const auto& row : kCabinetRows)
        for (const char* name : row) any = any || Offered(page, name);
    if (!any) return;
    Rows(3);
    Q5Divider(page, "CabinetsTbLabel", "CabinetsTbLabel");
    for (const auto& row : kCabinetRows) {
        bool rowStarted = false;
        for (const char* name : row) {
            if (!Offered(page, name)) continue;
            if (!rowStarted) NewToolboxRow();
            rowStarted = true;
            Q5Entry(page, name, 4);
        }
        if (row.begin() != kCabinetRows[4].begin()) continue;
        if (!rowStarted) NewToolboxRow();
        Q5Entry(page, "Sink", 4);
    }
}

}  // namespace

intptr_t BuildCabinets38Toolbox(PkgObject*)
{
    const Q5Page page = StartQ5Page(kPkg);
    const double spacing = Q5KeySpacing(page);
    bool chests = Q5OffersAny(page, {"ChestExtGlassDrawers", "ECabinetGlass"});
    for (const auto& row : kWoodChestRows)
        for (const char* name : row) chests = chests || Offered(page, name);
    // The wood colour choice steers the wood chests and the wood door cabinets.
    if (chests || Q5OffersAny(page, {"WoodCabinetGlassDDoor", "WoodCabinetWoodDDoor",
                                     "WoodCabinetWoodDoor", "WoodCabinetGlassDoor"})) {
        Q5Divider(page, "WoodCabinetsTbLabel", "WoodCabinetsTbLabel");
        Q5FixedChoice(page, "WoodCabinetColorChoice", "WoodCabinetColorChoiceLabel",
                      {{"BeechFoil", "BeechFoil_tb"},
                       {"Birch", "Birch_tb"},
                       {"WalnutVeneer", "WalnutVeneer_tb"}},
                      "BeechFoil", spacing, &Refresh);
        if (chests) {
            Entries(page, {"ChestExtGlassDrawers", "ECabinetGlass"});
            EntryRows(page, kWoodChestRows, std::size(kWoodChestRows),
                      [&](const char* name) { return Offered(page, name); });
        }
    }
    if (Q5OffersAny(page, {"ChestPralveDrawers", "ChestPralveW85Drawers", "ECabinetPralve",
                           "ECabinetDDPralve"})) {
        Rows(3);
        Q5Divider(page, "Q5PralveCabinetsTbLabel", "Q5PralveCabinetsTbLabel");
        Q5FixedChoice(page, "PralveCabinetColorChoice", "PralveCabinetColorChoiceLabel",
                      {{"BlackMetallic", "BlackMetallic"}, {"PralveRed", "PralveRed"}},
                      "BlackMetallic", spacing, &Refresh);
        Entries(page, {"ChestPralveDrawers", "ChestPralveW85Drawers", "ECabinetPralve",
                       "ECabinetDDPralve"});
    }
    if (Q5OffersAny(page, {"ChestPralve2W63Drawers", "ECabinetDDPralve2"})) {
        Rows(1);
        Q5FixedChoice(page, "Pralve2CabinetColorChoice", "Pralve2CabinetColorChoiceLabel",
                      {{"Black", "Black"}, {"PralveRed", "PralveRed"}, {"White", "White"}}, "Black",
                      spacing, &Refresh);
        Entries(page, {"ChestPralve2W63Drawers", "ECabinetDDPralve2"});
    }
    // The glass cabinets' entries ask the glass colour as they are made.
    HiddenChoices(page, spacing);
    CabinetGroup(page);
    MetalChestGroup(page);
    Q5DeveloperLabel(page);
    return 0;
}
