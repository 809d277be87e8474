// The Sindor page: the line's section with its shelf height and wood colour, its shelves,
// baskets and trouser holders, and the wardrobe accessories.
#include "dravik/q5/acc/woodshelf.h"
#include "dravik/q5/toolbox/toolbox.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/tbwidget/cchoice.h"

namespace {

// Builds the page from top to bottom and draws its tab icon. NewToolboxRow and the Q5 building
// blocks place things at one shared layout cursor, so the order of the calls is the layout.
// StartQ5Page must run first, because it sets that cursor and returns the page that the later
// calls take. Each object group is guarded by Q5OffersAny, so its rows and divider appear only
// when at least one of its classes is linked. A pick in either choice ends in Refresh, which
// refreshes the page by its package name.
constexpr const char kPkg[] = "DravikQ5Sindor";

void* Refresh(CChoice* choice, const char*)
{
    RefreshQ5Page(kPkg);
    return choice;
}

void Entries(const Q5Page& page, std::initializer_list<const char*> names, int32_t layer)
{
    for (const char* name : names) Q5Entry(page, name, layer);
}

}  // namespace

intptr_t BuildSindorToolbox(PkgObject*)
{
    const Q5Page page = StartQ5Page(kPkg);
    // The line's height and wood colour steer every object of the page: they are always there.
    Q5TableChoice(page, "ShelfHeightChrome52Choice", "ShelfHeightChoiceLabel",
                  "SindorChromeShelfHeightTable52", 0, &Refresh);
    // Q5Entry already skips an unlinked class by itself; the test here keeps an empty row from
    // being opened when neither class is linked.
    if (Q5OffersAny(page, {"Q5Shelf", "Q5SindorWallMounting"})) {
        NewToolboxRow();
        Q5Entry(page, "Q5Shelf", 2);
        // The line's wall-mounted section beside it.
        Q5Entry(page, "Q5SindorWallMounting", 2);
        Q5SameHeight(page, "Q5Shelf", "Q5SindorWallMounting");
    }
    // Q5TableChoice opens a row of its own, so these three rows are extra space above the wood
    // colour.
    for (int i = 0; i < 3; ++i) NewToolboxRow();
    Q5TableChoice(page, "SindorWoodColorChoice", "SindorWoodColorChoiceLabel",
                  "SindorWoodColorChoice", 0, &Refresh);
    if (Q5OffersAny(page, {"WireShelf", "WoodShelfC4"})) {
        NewToolboxRow();
        Q5Divider(page, "LabelQ5WireShelf", "WireShelfTbLabel");
        NewToolboxRow();
        Q5Entry(page, "WireShelf", 4);
        Q5EntryBy(page, "WoodShelfC4", &DefineWoodShelfC4Select);
        Q5SameHeight(page, "WireShelf", "WoodShelfC4");
    }
    if (Q5OffersAny(page, {"WireBasket2", "BasketShelfExt", "BasketShelfFix", "TrouserHolder"})) {
        NewToolboxRow();
        Q5Divider(page, "DrawerTbLabelTb", "DrawerTbLabel");
        NewToolboxRow();
        Entries(page, {"WireBasket2", "BasketShelfExt", "BasketShelfFix", "TrouserHolder"}, 4);
        // WireBasket2 is the reference of all three pairings. When it is not linked none of them
        // applies, and the other entries keep their own heights.
        Q5SameHeight(page, "WireBasket2", "BasketShelfExt");
        Q5SameHeight(page, "WireBasket2", "BasketShelfFix");
        Q5SameHeight(page, "WireBasket2", "TrouserHolder");
    }
    if (Q5OffersAny(page, {"TieHolder", "ShoeRack", "GarmentBar2", "Hanger", "WallHolder"})) {
        NewToolboxRow();
        Q5Divider(page, "AccTbLabelTb", "AccTbLabel");
        NewToolboxRow();
        Entries(page, {"TieHolder", "ShoeRack", "GarmentBar2", "Hanger"}, 4);
        Q5Entry(page, "WallHolder", 3);
        for (const char* name : {"Hanger", "WallHolder", "ShoeRack"})
            Q5SameHeight(page, "GarmentBar2", name);
    }
    Q5DeveloperLabel(page);
    return 0;
}

// The section's shape, smaller and to the right, with the line's initial over it.
Graph* MakeSindorTabIcon(Snapper* prototype)
{
    Graph* icon = NewGraph();
    Graph* shape = AddSubGraphScaled(icon, 0.25, 0.3, 0, 0.8, nullptr);
    // The shape function is taken from the prototype's class by slot number, so its signature must
    // match the cast. Without a prototype, a slot function or a graph the icon is the letter
    // alone.
    if (prototype && prototype->klass)
        if (auto fn = reinterpret_cast<Graph* (*)(Snapper*)>(
                ClassSlots(ObjClass(prototype))[kBasicToolboxShape]))
            if (Graph* g = fn(prototype)) AppendGraph(shape, g);
    // The letter gets its own unscaled subgraph, so its size 0.58 is not shrunk by the shape's
    // 0.8. It is added last to lie on top.
    Graph* letter = AddSubGraphScaled(icon, 0, 0, 0, 1, nullptr);
    AddGText(letter, 0.58, "S", 0.5, 0.4, 1, 1, 0, nullptr);
    return icon;
}
