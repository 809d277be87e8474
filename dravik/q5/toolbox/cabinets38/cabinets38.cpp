// The first cabinet page: the wood-front chests and cabinets and those of the Pralve line, each
// group under its colour choice, then the door cabinets with the carbon and metal chests, the
// kitchen cabinet and its sink, each offered in the colours the valid-colour table allows.
#include <cstring>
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

// The rows of the door-cabinet group, the chrome shelf cabinets where their rows have room (the
// page already fills the toolbox's width and height); the sink
// stands beside the kitchen cabinet, the carbon cabinets beside them.
const std::initializer_list<const char*> kCabinetRows[] = {
    {"WoodCabinetGlassDDoor", "WoodCabinetWoodDDoor", "WoodCabinetWoodDoor", "WoodCabinetGlassDoor",
     "VCabinet", "VCabinetGlass"},
    {"MetalCabinetDDoorH75", "MetalCabinetDDoorH57", "MetalCabinetGDDoorH75",
     "MetalCabinetGDDoorH57", "ChestExtCarbonDrawers", "ChestExtW85CarbonDrawers",
     "MetalChromeShelfCabinetDDH39", "MetalChromeShelfCabinetGlassDDH39"},
    {"MetalCabinetGSDoorH113", "MetalCabinetSDoorH113", "MetalCabinetGSDoorH37", "MetalChest",
     "MetalChestGlass", "MetalChest2", "MetalChromeShelfChestH56"},
    {"MetalWhiteCabinetA113", "MetalWhiteCabinetE57", "MetalWhiteCabinetF75", "MetalWhiteChestB38",
     "MetalWhiteChestC38", "MetalWhiteChestD57", "MetalWhiteCabinetG38", "MetalWhiteCabinetH38"},
    {"KitchenCabinet", "Sink", "ECabinetCarbon", "ECabinetDDCarbon", "MetalChromeShelfCabinetH113",
     "MetalChromeShelfCabinetGlassH113", "MetalChromeShelfChestH39"},
};

// The wood chests and cabinets: the narrow chests beside the first row's chest and E cabinet,
// the wide chests with the bed cabinet, the low chests with the flat-door cabinets, then the
// panel-door cabinets. The page fills the toolbox's height, so the chests and cabinets no choice
// colours join the rows of the door cabinets of their kind.
const std::initializer_list<const char*> kWoodChestRows[] = {
    {"WoodChest", "ChestExtPerfDrawers", "ChestExtBeechDrawers", "ChestExtGlassDrawers25"},
    {"WoodChestH75", "ChestExtW85GlassDrawers", "ChestExtW85PerfDrawers", "ChestExtW85BeechDrawers",
     "BedCabinet"},
    {"ChestExtBirchDrawers", "ChestExtW65BirchDrawers", "ChestExtBirch2Drawers", "ECabinetDDBirch",
     "ECabinetDDBirchW46"},
    {"ECabinetPerf", "ECabinetBeech", "ECabinetGlass25", "ECabinetDDGlass", "ECabinetDDPerf",
     "ECabinetDDBeech"},
};

// Chests and cabinets of a fixed frame, the bed cabinet (beech alone) and the sink: offered
// whenever they are linked.
bool Fixed(const char* name)
{
    static const char* const kFixed[] = {"ChestExtCarbonDrawers",
                                         "ChestExtW85CarbonDrawers",
                                         "MetalChest",
                                         "MetalChestGlass",
                                         "MetalChest2",
                                         "MetalChromeShelfCabinetH113",
                                         "MetalChromeShelfCabinetGlassH113",
                                         "MetalChromeShelfCabinetDDH39",
                                         "MetalChromeShelfCabinetGlassDDH39",
                                         "MetalChromeShelfChestH56",
                                         "MetalChromeShelfChestH39",
                                         "MetalWhiteChestB38",
                                         "MetalWhiteChestC38",
                                         "MetalWhiteChestD57",
                                         "MetalWhiteCabinetG38",
                                         "MetalWhiteCabinetH38",
                                         "ECabinetCarbon",
                                         "ECabinetDDCarbon",
                                         "BedCabinet",
                                         "Sink"};
    for (const char* f : kFixed)
        if (std::strcmp(f, name) == 0) return true;
    return false;
}

// A cabinet the valid-colour table of the user's market lists in some colour; which colours the
// entry takes the cabinet's own test greys as the choices change.
bool Offered(const Q5Page& page, const char* name)
{
    if (Fixed(name)) return Q5Offers(page, name) != 0;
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

void CabinetGroup(const Q5Page& page)
{
    bool any = false;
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
            for (size_t i = 0; i < std::size(kWoodChestRows); ++i) {
                bool rowStarted = i == 0;
                for (const char* name : kWoodChestRows[i]) {
                    if (!Offered(page, name)) continue;
                    if (!rowStarted) NewToolboxRow();
                    rowStarted = true;
                    Q5Entry(page, name, 4);
                }
            }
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
    Q5DeveloperLabel(page);
    return 0;
}
