// The first cabinet page: the wood-front chests and cabinets and those of the Pralve line, each
// group under its colour choice.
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

}  // namespace

intptr_t BuildCabinets38Toolbox(PkgObject*)
{
    const Q5Page page = StartQ5Page(kPkg);
    const double spacing = Q5KeySpacing(page);
    if (Q5OffersAny(page, {"ChestExtGlassDrawers", "ECabinetGlass"})) {
        Q5Divider(page, "WoodCabinetsTbLabel", "WoodCabinetsTbLabel");
        Q5FixedChoice(page, "WoodCabinetColorChoice", "WoodCabinetColorChoiceLabel",
                      {{"BeechFoil", "BeechFoil_tb"}}, "BeechFoil", spacing, &Refresh);
        Entries(page, {"ChestExtGlassDrawers", "ECabinetGlass"});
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
    Q5ParkBelowPage();
    HChoice* metal = Q5FixedChoice(page, "MetalCabinetColorChoice", "MetalCabinetColorChoiceLabel",
                                   {{"Chrome", "Chrome"}}, "Chrome", spacing, &Refresh);
    HChoice* glass = Q5FixedChoice(page, "GlassDoorColor", "GlassDoorColorLabel",
                                   {{"ClearGlass", "ClearGlass"}, {"MilkGlass", "MilkGlass"}},
                                   "ClearGlass", 5, &Refresh);
    Q5Hide(glass, 1);
    Q5Hide(metal, 1);
    Q5DeveloperLabel(page);
    return 0;
}
