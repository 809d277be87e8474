// The series' toolbox page: the Kelmar stands' and CD holder columns with the paper holder beside
// them, the accessory rows, and the round products and the wings in groups of their own at the end.
#include <algorithm>

#include "dravik/main/seriesclass.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/toolbox/toolbox.h"
#include "kernel/basic/rs.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/select/place.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/tbwidget/label.h"

namespace {

constexpr const char kPkg[] = "DravikPavonex";

int Whole(double v) { return static_cast<int>(v); }

bool Linked(const char* name) { return GetClass(kPkg, name) != nullptr; }

// The entry of a class of the series, when it is built.
void Entry(const Q5Page& page, const char* name, int32_t layer)
{
    if (Linked(name)) DravikSeriesSelect(page.pkg, kPkg, name, layer, 1, 0);
}

void Caption(const Q5Page& page, const char* key, const char* widget)
{
    CanvasWindow* window = GetCurToolboxWindow();
    Label* label = CreateFontLabel(window ? window->pixWin : nullptr, GetRs(page.pkg, key),
                                   Q5Units(11), 1, 0, 0, 0);
    PlaceToolboxItem(label, page.pkg, widget, 0);
}

void Row(const Q5Page& page, std::initializer_list<const char*> names, const char* reference,
         std::initializer_list<const char*> same)
{
    for (const char* name : names) Entry(page, name, 4);
    for (const char* name : same) Q5SameHeight(page, reference, name);
}

}  // namespace

intptr_t PvnBuildToolbox(PkgObject*)
{
    const Q5Page page = StartQ5Page(kPkg);
    NewToolboxRow();
    const double y0 = Whole(GetToolboxCursorY());
    Caption(page, "KelmarTbLabel", "LabelPavonexKelmar");
    const double x1 = Whole(GetToolboxCursorX());
    NewToolboxRow();
    const double y1 = Whole(GetToolboxCursorY());
    // The plain stand and the Kelmar II side by side under their caption.
    if (Linked("Kelmar")) PvnSelectKelmar(kPkg, 1, 0);
    if (Linked("KelmarII")) PvnSelectKelmarII(kPkg, 1, 0);
    const double x2 = Whole(GetToolboxCursorX());
    const double c1 = std::max(x1, x2) + 5;
    SetToolboxCursorX(c1);
    SetToolboxCursorY(y0);
    Caption(page, "CDHolderTbLabel", "LabelPavonexCDHolder");
    const double x3 = Whole(GetToolboxCursorX());
    SetToolboxCursorX(c1);
    SetToolboxCursorY(y1);
    Entry(page, "CDHolder", 4);
    const double x4 = Whole(GetToolboxCursorX());
    const double c2 = std::max(x3, x4) + 5;
    SetToolboxCursorX(c2);
    SetToolboxCursorY(y0);
    Q5Divider(page, "LabelPavonexPaperHolder", "PaperHolderTbLabel");
    SetToolboxCursorX(c2);
    SetToolboxCursorY(y1);
    Entry(page, "PaperHolder", 0);
    NewToolboxRow();
    Q5Divider(page, "LabelAccessorys", "AccessorysTbLabel");
    NewToolboxRow();
    Row(page, {"Logo", "LogoQ5"}, "Logo", {"LogoQ5"});
    NewToolboxRow();
    Row(page, {"ExtraLamp", "ExtraBarrel", "ExtraXTree", "WineBottle", "WineRack", "Shoes"},
        "ExtraLamp", {"ExtraXTree", "ExtraBarrel", "WineBottle", "WineRack", "Shoes"});
    NewToolboxRow();
    Row(page, {"CD", "Newspaper", "Towel", "HangMap"}, "Newspaper", {"CD", "Towel", "HangMap"});
    NewToolboxRow();
    Row(page, {"Garment", "Trousers", "Tie"}, "Garment", {"Trousers", "Tie"});
    // The round products have no place above: they get a group of their own.
    NewToolboxRow();
    Q5Divider(page, "LabelPavonexRound", "RoundTbLabel");
    NewToolboxRow();
    for (const char* name : {"CylinderH45", "CylinderH65", "CylinderH84"})
        if (Linked(name)) PvnSelectRound(kPkg, name, 1, 0);
    NewToolboxRow();
    for (const char* name : {"Cylinder2H45", "Cylinder2H65", "Cylinder2H84"})
        if (Linked(name)) PvnSelectRound(kPkg, name, 1, 0);
    Q5SameHeight(page, "CylinderH45", "Cylinder2H45");
    // Nor have the wings.
    NewToolboxRow();
    Q5Divider(page, "LabelPavonexWing", "WingTbLabel");
    NewToolboxRow();
    for (const char* name : {"Wing", "Wing2C1", "Wing2C2"})
        if (Linked(name)) PvnSelectRound(kPkg, name, 1, 0);
    Q5DeveloperLabel(page);
    return 0;
}
