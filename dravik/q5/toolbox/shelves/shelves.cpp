// The shelves page: whether a section hangs between gables or on the wall rail, its uprights,
// depth and shelf heights, the shelf alignment, the wire shelves' depth and the plates' colours,
// then the sections, corners, wire, flex, metal, terminal, CD and newspaper shelves and plates. The
// only page of the series that keeps its choices in the drawing.
#include <cstring>
#include <iterator>

#include "dravik/main/drawdata.h"
#include "dravik/q5/acc/freefloatshelf.h"
#include "dravik/q5/acc/metalshelf.h"
#include "dravik/q5/acc/newspapershelf.h"
#include "dravik/q5/acc/woodshelf.h"
#include "dravik/q5/toolbox/toolbox.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/tbwidget/cchoice.h"
#include "kernel/tbwidget/hchoice.h"

namespace {

constexpr const char kPkg[] = "DravikQ5Shelves";
constexpr const char kWand[] = "Wand";

struct HeightChoice {
    const char* name;
    const char* table;
};
// In the order they are built; they share one place on the page.
const HeightChoice kHeights[] = {
    {"ShelfHeightChrome38Choice", "ChromeShelfHeightTable38"},
    {"ShelfHeightChrome52Choice", "ChromeShelfHeightTable52"},
    {"ShelfHeightChrome60Choice", "ChromeShelfHeightTable60"},
    {"ShelfHeightChrome25Choice", "ChromeShelfHeightTable25"},
    {"ShelfHeightClear38Choice", "ClearShelfHeightTable38"},
    {"ShelfHeightClear60Choice", "ClearShelfHeightTable60"},
    {"WandHeightChromeChoice", "ChromeWandHeightTable"},
    {"ShelfHeightChromeLight38Choice", "ChromeLightShelfHeightTable38"},
};

// What the drawing keeps, in the order written: true for a plain choice, false for a colour one.
struct Stored {
    const char* name;
    bool plain;
};
const Stored kStored[] = {
    {"ShelfDepthChoice", true},
    {"ShelfHeightChrome38Choice", false},
    {"ShelfHeightChrome60Choice", false},
    {"ShelfHeightClear38Choice", false},
    {"ShelfHeightClear60Choice", false},
    {"WireShelfDepthChoice", true},
    {"WoodPlateColor", true},
    {"GlassPlateColor", true},
    {"ShelfTypeChoice", true},
    {"ShelfHeightChrome52Choice", false},
};
// Drawings of product version 100 and older hold a colour choice first, which the page no longer
// has; those up to 600 end before the last entry.
constexpr int32_t kLastColourChoiceVersion = 100;
constexpr int32_t kLastWithoutChrome52Version = 600;

bool Is(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
const char* Sel(const char* name) { return GetToolboxChoiceSelName(kPkg, name); }

void Refresh(HChoice*, const char*, const char*, int) { RefreshShelvesToolbox(); }
void* RefreshColour(CChoice* choice, const char*)
{
    RefreshShelvesToolbox();
    return choice;
}

bool PageShown()
{
    const char* current = GetCurrentToolbox();
    return Is(current, kPkg);
}

void ShowChoice(const char* name, bool shown)
{
    SetTbWidgetWanted(GetToolboxChoice(kPkg, name), shown ? 1 : 0, PageShown() ? 1 : 0, 1);
}

// With the type "Wand" the choice shows the item and is greyed; otherwise it is enabled again.
void ForceWhen(bool force, const char* choice, const char* item)
{
    TbWidget* w = GetToolboxChoice(kPkg, choice);
    if (!w) return;
    if (force) SetHChoiceSelName(static_cast<HChoice*>(w), item);
    SetTbWidgetEnabled(w, force ? 0 : 1, 1);
}

}  // namespace

void RefreshShelvesToolbox() { RefreshQ5Page(kPkg); }

const char* PickShelfHeightChoice(const char* type, const char* upright, const char* depth)
{
    if (Is(type, kWand)) return "WandHeightChromeChoice";
    if (!depth) return nullptr;
    if (Is(upright, "UprightQ5Light") && Is(depth, "38")) return "ShelfHeightChromeLight38Choice";
    if (Is(depth, "38")) return "ShelfHeightChrome38Choice";
    if (Is(depth, "25")) return "ShelfHeightChrome25Choice";
    if (Is(depth, "52")) return "ShelfHeightChrome52Choice";
    return "ShelfHeightChrome60Choice";
}

void ShowShelfHeightChoice(const char* finish, const char* depth)
{
    if (finish && depth) {
        const char* shown =
            PickShelfHeightChoice(Sel("ShelfTypeChoice"), Sel("UprightTypeChoice"), depth);
        for (const HeightChoice& h : kHeights)
            if (!Is(h.name, shown)) ShowChoice(h.name, false);
        ShowChoice(shown, true);
    }
    RefreshShelvesToolbox();
}

void UpdateShelfHeightChoices()
{
    if (Is(Sel("ShelfTypeChoice"), kWand)) {
        for (const HeightChoice& h : kHeights)
            if (!Is(h.name, "WandHeightChromeChoice")) ShowChoice(h.name, false);
        ShowChoice("WandHeightChromeChoice", true);
        return;
    }
    const char* depth = Sel("ShelfDepthChoice");
    ShowShelfHeightChoice("Chrome", depth ? depth : "38");
}

// Light uprights come only 38 deep.
void ApplyUprightToDepth()
{
    ForceWhen(Is(Sel("UprightTypeChoice"), "UprightQ5Light"), "ShelfDepthChoice", "38");
}

// The forced selections first, so that the height choice shown fits what is selected at the end.
void OnShelfTypeChanged(HChoice*, const char*, const char*, int)
{
    const bool wand = Is(Sel("ShelfTypeChoice"), kWand);
    ForceWhen(wand, "AlignShelfChoice", "Back");
    ForceWhen(wand, "UprightTypeChoice", "UprightQ5");
    // The upright forced back to the standard one frees the depth it had fixed.
    ApplyUprightToDepth();
    RefreshShelvesToolbox();
    UpdateShelfHeightChoices();
}

void OnUprightTypeChanged(HChoice*, const char*, const char*, int)
{
    ApplyUprightToDepth();
    RefreshShelvesToolbox();
    UpdateShelfHeightChoices();
}

void OnShelfDepthChanged(HChoice*, const char*, const char* name, int)
{
    ShowShelfHeightChoice("Chrome", name);
}

intptr_t BuildShelvesToolbox(PkgObject*)
{
    const Q5Page page = StartQ5Page(kPkg);
    Q5FixedChoice(page, "ShelfTypeChoice", "ShelfTypeChoiceLabel",
                  {{"Gable", "Gable"}, {kWand, kWand}}, "Gable", 5, &OnShelfTypeChanged, false);
    Q5FixedChoice(page, "UprightTypeChoice", "UprightTypeChoiceLabel",
                  {{"UprightQ5", "UprightQ5"}, {"UprightQ5Light", "UprightQ5Light"}}, "UprightQ5",
                  5, &OnUprightTypeChanged);
    // 60 deep for the sections that take the wardrobes and the deep cabinets.
    Q5FixedChoice(page, "ShelfDepthChoice", "ShelfDepthChoiceLabel",
                  {{"25", "D25"}, {"38", "D38"}, {"60", "D60"}}, "38", 5, &OnShelfDepthChanged);
    // The height choices share one place; only the one for the selections shows.
    const double y0 = static_cast<int>(GetToolboxCursorY());
    for (const HeightChoice& h : kHeights) {
        CChoice* choice =
            Q5TableChoice(page, h.name, "ShelfHeightChoiceLabel", h.table, 0, &RefreshColour);
        if (&h != &kHeights[std::size(kHeights) - 1]) SetToolboxCursorY(y0);
        if (!Is(h.name, "ShelfHeightChrome38Choice")) Q5Hide(choice, 0);
    }
    Q5FixedChoice(page, "AlignShelfChoice", "AlignShelfChoiceLabel",
                  {{"Front", "Front"}, {"Back", "Back"}}, "Back", 5, nullptr);

    if (Q5OffersAny(page,
                    {"Q5Shelf", "Q5Corner2", "Q5Corner1", "Q5ExpandingShelf", "Q5AntiGable"})) {
        NewToolboxRow();
        for (const char* name :
             {"Q5Shelf", "Q5Corner2", "Q5Corner1", "Q5ExpandingShelf", "Q5AntiGable"})
            Q5Entry(page, name, 2);
        Q5SameHeight(page, "Q5Corner2", "Q5Corner1");
        Q5SameHeight(page, "Q5Corner2", "Q5ExpandingShelf");
    }

    if (Q5OffersAny(page, {"WireShelf", "FlexShelf", "TVShelf", "WineShelf", "DVDMediaShelf",
                           "CDMediaShelf", "WireFrame", "FilingShelf", "WireShelfPralve"})) {
        NewToolboxRow();
        Q5Divider(page, "LabelQ5WireShelf", "WireShelfTbLabel");
        Q5FixedChoice(page, "WireShelfDepthChoice", "WireShelfDepthChoiceLabel",
                      {{"Auto", "Auto"}, {"25", "D25"}, {"38", "D38"}}, "Auto", 5, &Refresh);
        // Two rows in three columns; the third starts as far right of the second as the second
        // of the first.
        NewToolboxRow();
        const double x1 = static_cast<int>(GetToolboxCursorX());
        Q5Entry(page, "WireShelf", 4);
        const double x2 = static_cast<int>(GetToolboxCursorX());
        Q5Entry(page, "FlexShelf", 4);
        const double x3 = x2 + (x2 - x1) + 2;
        SetToolboxCursorX(x3);
        Q5Entry(page, "TVShelf", 4);
        NewToolboxRow();
        Q5Entry(page, "WineShelf", 4);
        SetToolboxCursorX(x2 + 1);
        Q5Entry(page, "DVDMediaShelf", 4);
        SetToolboxCursorX(x3);
        Q5Entry(page, "CDMediaShelf", 4);
        // The family's other shelves, which take their depth and place from this page too.
        if (Q5OffersAny(page, {"WireFrame", "FilingShelf", "WireShelfPralve"})) {
            NewToolboxRow();
            for (const char* name : {"WireFrame", "FilingShelf", "WireShelfPralve"})
                Q5Entry(page, name, 4);
        }
        MoveToolboxCursorY(10);
    }
    if (Q5OffersAny(page, {"MetalShelf", "MetalShelfC3", "MetalShelfC4", "MetalWhiteShelf"})) {
        NewToolboxRow();
        for (const char* name : {"MetalShelf", "MetalShelfC3", "MetalShelfC4"})
            Q5Entry(page, name, 4);
        Q5EntryBy(page, "MetalWhiteShelf", &SelectMetalWhiteShelf);
    }
    if (Q5OffersAny(page, {"PerfMetalShelf", "PerfMetalShelfC3", "PerfMetalShelfC4"})) {
        NewToolboxRow();
        for (const char* name : {"PerfMetalShelf", "PerfMetalShelfC3", "PerfMetalShelfC4"})
            Q5Entry(page, name, 4);
        MoveToolboxCursorY(10);
    }
    // The pull-out terminal and CD shelves and the newspaper rack.
    if (Q5OffersAny(page, {"TerminalShelf", "CDShelf", "NewsShelf"})) {
        NewToolboxRow();
        Q5EntryBy(page, "TerminalShelf", &SelectTerminalShelf);
        Q5EntryBy(page, "CDShelf", &SelectCDShelf);
        Q5EntryBy(page, "NewsShelf", &SelectNewsShelf);
        MoveToolboxCursorY(10);
    }
    if (Q5OffersAny(page,
                    {"WoodShelf", "WoodShelfC2", "WoodShelfC3", "WoodShelfC5", "WoodShelfC6"})) {
        NewToolboxRow();
        Q5EntryBy(page, "WoodShelf", &DefineWoodShelfSelect);
        Q5EntryBy(page, "WoodShelfC2", &DefineWoodShelfC2Select);
        Q5EntryBy(page, "WoodShelfC3", &DefineWoodShelfC3Select);
        NewToolboxRow();
        Q5EntryBy(page, "WoodShelfC5", &DefineWoodShelfC5Select);
        Q5EntryBy(page, "WoodShelfC6", &DefineWoodShelfC6Select);
    }
    Q5SameHeight(page, "FlexShelf", "WireShelf");
    Q5SameHeight(page, "FlexShelf", "TVShelf");
    Q5SameHeight(page, "WineShelf", "DVDMediaShelf");
    Q5SameHeight(page, "WineShelf", "CDMediaShelf");
    Q5SameWidth(page, "WireShelf", "WineShelf");
    Q5SameWidth(page, "WireShelf", "FlexShelf");
    Q5SameWidth(page, "WireShelf", "DVDMediaShelf");
    Q5SameWidth(page, "TVShelf", "CDMediaShelf");

    if (Q5OffersAny(page, {"GlassPlate", "WoodPlate"})) {
        NewToolboxRow();
        Q5Divider(page, "LabelGlassPlateTb", "GlassPlateTbLabel");
        Q5FixedChoice(page, "GlassPlateColor", "GlassPlateColorLabel",
                      {{"MilkGlass", "MilkGlass"}, {"BlackGlass", "BlackGlass"}}, "MilkGlass", 5,
                      &Refresh);
        NewToolboxRow();
        Q5Entry(page, "GlassPlate", 4);
        // The wood plate beside it, in the colour of the page's wood plate choice.
        Q5Entry(page, "WoodPlate", 4);
    }
    Q5ParkBelowPage();
    Q5Hide(Q5FixedChoice(page, "WoodPlateColor", "WoodPlateColorLabel",
                         {{"BeechFoil", "BeechFoil"}}, "BeechFoil", 5, &Refresh),
           0);
    Q5DeveloperLabel(page);
    return 0;
}

intptr_t SaveShelvesChoices(PkgObject*)
{
    LoadPkg(kPkg);
    for (const Stored& s : kStored) {
        if (s.plain)
            SaveToolboxChoiceSelName(kPkg, s.name);
        else
            SaveToolboxChoice(kPkg, s.name);
    }
    return 1;
}

// A value that does not read ends the part with 0 (the reader counts the failure): what follows
// it would be read out of step.
intptr_t LoadShelvesChoices(PkgObject*)
{
    LoadPkg(kPkg);
    const int32_t version = DravikGetLoadVersion();
    if (version <= kLastColourChoiceVersion && !LoadToolboxChoiceSelName(kPkg, "ShelfColorChoice"))
        return 0;
    size_t count = std::size(kStored);
    if (version <= kLastWithoutChrome52Version) --count;
    for (size_t i = 0; i < count; ++i) {
        const Stored& s = kStored[i];
        if (!(s.plain ? LoadToolboxChoiceSelName(kPkg, s.name) : LoadToolboxChoice(kPkg, s.name)))
            return 0;
    }
    return 1;
}
