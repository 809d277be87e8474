// The gable accessory page: what hangs on or stands under the gables and uprights (garment
// bars, hangers, wall holders, gable plastics, brackets and terminal fittings, the Vospet supports
// with their length, wall, square and wire supports, wheels, top decorations with their lamps, the
// free-standing series' two products, the rail-to-gable piece and the wire shelves and baskets hung
// on a gable's side), and the series' desks with their desk top.
#include <algorithm>

#include "dravik/q5/acc/bracket.h"
#include "dravik/q5/acc/gablebasket.h"
#include "dravik/q5/acc/gablecdshelf.h"
#include "dravik/q5/acc/gablehandle.h"
#include "dravik/q5/acc/gablelaundrybasket.h"
#include "dravik/q5/acc/gableshelf.h"
#include "dravik/q5/acc/gabletowelshelf.h"
#include "dravik/q5/acc/ordnerbox.h"
#include "dravik/q5/acc/spiceshelf.h"
#include "dravik/q5/acc/terminalfitting.h"
#include "dravik/q5/acc/topdeco.h"
#include "dravik/q5/acc/wiresupport.h"

#include "dravik/q5/toolbox/toolbox.h"
#include "kernel/basic/rs.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/select/place.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/label.h"

namespace {

constexpr const char kPkg[] = "DravikQ5GableAcc";
constexpr const char kPavonex[] = "DravikPavonex";

void Refresh(HChoice*, const char*, const char*, int) { RefreshQ5Page(kPkg); }

// The free-standing series' block in two columns: its caption over KelmarII, then the paper
// holder's divider over its entry, 5 units right of the wider of the two.
void PavonexBlock(const Q5Page& page)
{
    // The series is made on its first use; its classes are known once it is initialised.
    if (!EnsureOnDemandPkg(kPavonex)) return;
    InitPkg(kPavonex);
    const bool kelmar = Q5Offers(page, "KelmarII", kPavonex) != 0;
    const bool paper = Q5Offers(page, "PaperHolder", kPavonex) != 0;
    if (!kelmar && !paper) return;
    NewToolboxRow();
    const double y0 = static_cast<int>(GetToolboxCursorY());
    CanvasWindow* window = GetCurToolboxWindow();
    Label* label = CreateFontLabel(window ? window->pixWin : nullptr, GetRs(kPkg, "KelmarTbLabel"),
                                   Q5Units(11), 1, 0, 0, 0);
    PlaceToolboxItem(label, kPkg, "LabelPavonexKelmar", 0);
    const double xa = static_cast<int>(GetToolboxCursorX());
    NewToolboxRow();
    const double y1 = static_cast<int>(GetToolboxCursorY());
    Q5Entry(page, "KelmarII", 0, kPavonex);
    const double xb = static_cast<int>(GetToolboxCursorX());
    const double x2 = std::max(xa, xb) + 5;
    if (!paper) return;
    SetToolboxCursorY(y0);
    SetToolboxCursorX(x2);
    Q5Divider(page, "LabelPavonexPaperHolder", "PaperHolderTbLabel");
    SetToolboxCursorY(y1);
    SetToolboxCursorX(x2);
    Q5Entry(page, "PaperHolder", 0, kPavonex);
}

// The desks under their desk top: the free-placed desk takes the top's colour, the hanging desk
// comes in black or beech and the free-standing one in milk glass, and each entry is on for its
// own colours. The choice shows with the desks, and without them too: the series reads it.
void DeskBlock(const Q5Page& page)
{
    const bool desks = Q5OffersAny(page, {"Q5Desk", "HangingDesk", "PvnDesk"}) != 0;
    if (desks) {
        NewToolboxRow();
        Q5Divider(page, "DeskTbLabelTb", "DeskTbLabel");
    }
    Q5FixedChoice(page, "DeskColor", "DeskColorLabel",
                  {{"Black", "Black"}, {"Beech", "Beech"}, {"MilkGlass", "MilkGlass"}}, "MilkGlass",
                  5, &Refresh);
    if (!desks) return;
    NewToolboxRow();
    Q5Entry(page, "Q5Desk", 1);
    Q5Entry(page, "HangingDesk", 4);
    Q5Entry(page, "PvnDesk", 1);
}

}  // namespace

intptr_t BuildGableAccToolbox(PkgObject*)
{
    const Q5Page page = StartQ5Page(kPkg);
    NewToolboxRow();
    if (Q5OffersAny(page, {"GarmentBar", "Hanger", "WallHolder", "GablePlast", "Bracket",
                           "BracketW25", "BracketW35", "TerminalFitting"})) {
        Q5Divider(page, "AccTbLabelTb", "AccTbLabel");
        NewToolboxRow();
        Q5Entry(page, "GarmentBar", 4);
        Q5Entry(page, "Hanger", 4);
        Q5Entry(page, "WallHolder", 3);
        // The gable plastic hangs on a gable's line as the others do.
        Q5Entry(page, "GablePlast", 4);
        Q5SameHeight(page, "GarmentBar", "Hanger");
        Q5SameHeight(page, "GarmentBar", "WallHolder");
        // The brackets and the terminal fitting on a row of their own.
        NewToolboxRow();
        Q5EntryBy(page, "Bracket", &SelectBracket);
        Q5EntryBy(page, "BracketW25", &SelectBracketW25);
        Q5EntryBy(page, "BracketW35", &SelectBracketW35);
        Q5EntryBy(page, "TerminalFitting", &SelectTerminalFitting);
    }
    if (Q5OffersAny(page,
                    {"Vospet", "WireSupport", "WallSupport", "WallSupport2", "SquareSupport"})) {
        NewToolboxRow();
        Q5Divider(page, "AccSupportTbLabelTb", "AccSupportTbLabel");
        if (Q5Offers(page, "Vospet")) {
            NewToolboxRow();
            Q5Entry(page, "Vospet", 3);
            MoveToolboxCursorX(5);
            Q5FixedChoice(
                page, "VospetLength", "VospetLengthLabel",
                {{"L680", "L680"}, {"L900", "L900"}, {"L1230", "L1230"}, {"L1320", "L1320"}},
                "L1320", 5, &Refresh, false);
        }
        // The wall and square supports hang on an upright line as the cross support does; the
        // wire support shares their row, so that the page keeps its last group within a
        // window's height (the toolbox does not scroll).
        NewToolboxRow();
        for (const char* name : {"WallSupport", "WallSupport2", "SquareSupport"})
            Q5Entry(page, name, 3);
        Q5EntryBy(page, "WireSupport", &SelectWireSupport);
    }
    DeskBlock(page);
    if (Q5OffersAny(page, {"Wheel", "WheelA", "WheelB", "WheelC", "WheelD"})) {
        NewToolboxRow();
        Q5Divider(page, "LabelWheelsTb", "LabelWheelsTbLabel");
        NewToolboxRow();
        for (const char* name : {"Wheel", "WheelD", "WheelB", "WheelA", "WheelC"})
            Q5Entry(page, name, 9);
    }
    if (Q5OffersAny(page, {"Topdeco", "TopdecoLight", "TopdecoLight2"})) {
        NewToolboxRow();
        Q5Divider(page, "LabelTopdecoTb", "LabelTopdecoTbLabel");
        Q5FixedChoice(page, "TopdecoColor", "TopdecoColorLabel", {{"Chrome", "Chrome"}}, "Chrome",
                      5, &Refresh);
        NewToolboxRow();
        Q5EntryBy(page, "Topdeco", &SelectTopdeco);
        Q5EntryBy(page, "TopdecoLight", &SelectTopdecoLight);
        Q5EntryBy(page, "TopdecoLight2", &SelectTopdecoLight2);
    }
    PavonexBlock(page);
    if (Q5Offers(page, "Wand2Gable")) {
        NewToolboxRow();
        Q5Divider(page, "OtherTbLabelTb", "OtherTbLabel");
        NewToolboxRow();
        Q5Entry(page, "Wand2Gable", 1);
    }
    // Hung on either side of a gable line; the shelves on one row, the baskets on the next.
    if (Q5OffersAny(page, {"GableShelf", "GableCDShelf", "GableTowelShelf", "GableBasket",
                           "GableLaundryBasket", "GableHandle", "OrdnerBox", "SpiceShelf"})) {
        NewToolboxRow();
        Q5Divider(page, "GableAccsTbLabelTb", "GableAccsTbLabel");
        NewToolboxRow();
        Q5EntryBy(page, "GableShelf", &SelectGableShelf);
        Q5EntryBy(page, "GableCDShelf", &SelectGableCDShelf);
        Q5EntryBy(page, "GableTowelShelf", &SelectGableTowelShelf);
        NewToolboxRow();
        Q5EntryBy(page, "GableBasket", &SelectGableBasket);
        Q5EntryBy(page, "GableLaundryBasket", &SelectGableLaundryBasket);
        Q5EntryBy(page, "GableHandle", &SelectGableHandle);
        Q5EntryBy(page, "OrdnerBox", &SelectOrdnerBox);
        Q5EntryBy(page, "SpiceShelf", &SelectSpiceShelf);
    }
    Q5ParkBelowPage();
    Q5DeveloperLabel(page);
    return 0;
}
