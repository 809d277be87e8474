// The series' toolbox page: the alignment and depth choices, the section, then one group per
// kind of product hung in the sections; a group whose products are not built is left out with
// its divider and its choice, as on the main series' pages.
#include "dravik/q5/toolbox/toolbox.h"
#include "dravik/main/seriesclass.h"
#include "dravik/tiskel/classes.h"
#include "dravik/tiskel/init.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/pkg/tblayout.h"

namespace {

constexpr const char kPkg[] = "DravikTiskel";

bool Linked(const char* name) { return GetClass(kPkg, name) != nullptr; }

bool AnyLinked(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (Linked(name)) return true;
    return false;
}

void Entry(const char* name, int32_t layer)
{
    if (Linked(name)) DravikSeriesSelect(kPkg, kPkg, name, layer, 1, 0);
}

void Row(std::initializer_list<std::pair<const char*, int32_t>> entries)
{
    for (const auto& [name, layer] : entries) Entry(name, layer);
    NewToolboxRow();
}

}  // namespace

void TiskelRefreshToolbox(HChoice*, const char*, const char*, int) { RefreshToolbox(kPkg); }

intptr_t TiskelBuildToolbox(PkgObject*)
{
    const Q5Page page = StartQ5Page(kPkg);
    Q5FixedChoice(page, "AlignShelfChoice", "AlignShelfChoiceLabel",
                  {{"Front", "Front"}, {"Back", "Back"}}, "Back", 5, nullptr, false);
    // Both depths of the series: the deep sections would otherwise be out of reach.
    Q5FixedChoice(page, "ShelfDepthChoice", "ShelfDepthChoiceLabel", {{"19", "D19"}, {"37", "D37"}},
                  "19", 5, &TiskelRefreshToolbox);
    NewToolboxRow();
    Row({{"TiskelUpright", 2}});
    if (AnyLinked({"TiskelWheel", "TiskelWheelD", "TiskelWheelB"}))
        Row({{"TiskelWheel", 9}, {"TiskelWheelD", 9}, {"TiskelWheelB", 9}});
    if (AnyLinked({"WireShelf", "WireFrame", "MetalShelf", "CDShelf"})) {
        Q5Divider(page, "LabelTiskelWireShelf", "WireShelfTbLabel");
        // The plates' colour only where plates are built to take it.
        if (Linked("GlassPlate"))
            Q5FixedChoice(page, "PlateColorChoice", "PlateColorChoiceLabel",
                          {{"ClearGlass", "ClearGlass"}, {"MilkGlass", "MilkGlass"}}, "ClearGlass",
                          5, &TiskelRefreshToolbox);
        NewToolboxRow();
        Row({{"WireShelf", 4}, {"WireFrame", 4}});
        Row({{"MetalShelf", 4}, {"CDShelf", 4}});
        Q5SameHeight(page, "CDShelf", "MetalShelf");
    }
    if (AnyLinked({"MetalChest", "BathCabinetGlassDoor"})) {
        Q5Divider(page, "MetalCabinetsTbLabel", "MetalCabinetsTbLabel");
        Q5FixedChoice(page, "GlassDoorColor", "Color", {{"MilkGlass", "MilkGlass"}}, "MilkGlass", 5,
                      &TiskelRefreshToolbox);
        NewToolboxRow();
        Row({{"MetalChest", 4}, {"BathCabinetGlassDoor", 4}});
    }
    if (AnyLinked({"Topdeco", "TopdecoLight2"})) {
        Q5Divider(page, "LabelTopdecoTb", "LabelTopdecoTbLabel");
        NewToolboxRow();
        Row({{"Topdeco", 3}, {"TopdecoLight2", 4}});
    }
    // The products no other group places, at the end of the page.
    if (AnyLinked({"KosmeticShelf", "TiskelWheelA", "TiskelWheelC", "Topdeco2", "TopdecoLight",
                   "TiskelUprightCorner1", "TiskelUprightCorner2", "BathCabinetGlassDDoor",
                   "BathWashCabinet"})) {
        Q5Divider(page, "TiskelMoreTbLabel", "TiskelMoreTbLabel");
        NewToolboxRow();
        Row({{"TiskelUprightCorner1", 2}, {"TiskelUprightCorner2", 2}});
        Row({{"KosmeticShelf", 4}});
        Row({{"TiskelWheelA", 9}, {"TiskelWheelC", 9}});
        Row({{"Topdeco2", 3}, {"TopdecoLight", 4}});
        Row({{"BathCabinetGlassDDoor", 4}, {"BathWashCabinet", 4}});
    }
    Q5DeveloperLabel(page);
    return 0;
}
