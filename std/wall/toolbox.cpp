// The wall toolbox.
#include "std/wall/toolbox.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>

#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "kernel/class/select/select.h"
#include "kernel/core/lazy.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/select/place.h"
#include "kernel/custom/select/single.h"
#include "kernel/pkg/pkg.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/label.h"
#include "kernel/tbwidget/tbfield.h"
#include "std/draw/conector/conector.h"
#include "std/draw/init.h"
#include "std/draw/measure/measure.h"
#include "std/wall/apply.h"
#include "std/wall/choices.h"

namespace {

constexpr const char* kPage = "StdCommonWall";

struct Item {
    const char* labelKey;
    const char* name;
};

struct Choice {
    const char* name;
    Item items[6];
    const char* dflt;
    bool angle;  // a text field of degrees, else a distance field
    double widthCm;
    const char* prefill;  // a label key, or for angles the text itself
};

// clang-format off
const Choice kWallChoices[] = {
    {"WallDepthChoice", {{"D95", "95"}, {"D150", "150"}, {"OtherChoice", "Other"}}, "95", false, 1.2, "D95"},
    {"WallHeightChoice", {{"H2400", "2400"}, {"H2700", "2700"}, {"OtherChoice", "Other"}}, "2700", false, 1.6, "H2700"},
    {"WallLengthChoice", {{"L1200", "1200"}, {"L2400", "2400"}, {"OtherChoice", "Other"}}, "1200", false, 1.6, "L1200"},
    {"WallAngleChoice", {{"A30", "30"}, {"A45", "45"}, {"A60", "60"}, {"A90", "90"}, {"OtherChoice", "Other"}}, "45", true, 0.8, "15"},
};
const Choice kRoundWallChoices[] = {
    {"RoundWallRadiusChoice", {{"R1200", "1200"}, {"R2400", "2400"}, {"OtherChoice", "Other"}}, "1200", false, 1.6, "R1200"},
    {"RoundWallAngleChoice", {{"RA45", "45"}, {"RA60", "60"}, {"RA90", "90"}, {"RA180", "180"}, {"OtherChoice", "Other"}}, "90", true, 0.8, "90"},
};
const Choice kWindowChoices[] = {
    {"WindowLengthChoice", {{"L900", "900"}, {"L1200", "1200"}, {"OtherChoice", "Other"}}, "900", false, 1.6, "L900"},
    {"WindowHeightChoice", {{"HStd", "Std"}, {"OtherChoice", "Other"}}, "Std", false, 1.6, "L1200"},
    {"WindowStartHChoice", {{"L1050", "1050"}, {"OtherChoice", "Other"}}, "1050", false, 1.6, "L1050"},
};
const Choice kPillarChoices[] = {
    {"PillarLengthChoice", {{"L300", "300"}, {"L450", "450"}, {"OtherChoice", "Other"}}, "300", false, 1.6, "L300"},
    {"PillarDepthChoice", {{"L300", "300"}, {"L450", "450"}, {"OtherChoice", "Other"}}, "300", false, 1.6, "L300"},
    {"PillarRadiusChoice", {{"L150", "150"}, {"L300", "300"}, {"OtherChoice", "Other"}}, "150", false, 1.6, "L150"},
};
// clang-format on

// The row of each choice on the page; a page built anew replaces its entries.
std::map<const HChoice*, const Choice*>& Rows()
{
    static std::map<const HChoice*, const Choice*> rows;
    return rows;
}

void AngleFieldChanged(ZrWidget field, const void* data)
{
    auto* text = static_cast<const char*>(data);
    std::string tidy = StripTrailingNonDigit(text ? text : "");
    if (text && tidy != text) ZrSetTextFieldInput(field, tidy.c_str());
}

void Row(const Choice& c, ZrWidget parent)
{
    CanvasWindow* toolbox = GetCurToolboxWindow();
    if (!toolbox) return;
    const double unit = GetToolboxUnit();
    HChoice* choice =
        CreateHChoice(toolbox->pixWin, GetRs(kPage, (std::string(c.name) + "Label").c_str()),
                      ToolboxFont(0, 0), RoundToInt(unit * 10), 0, 0, &WallChoiceChanged, nullptr);
    Rows()[choice] = &c;
    PutToolboxChoice(kPage, c.name, choice);
    // Fixed lengths show in the user's unit; their names are millimetres.
    for (const Item& item : c.items) {
        if (!item.name) continue;
        char* end = nullptr;
        const double mm = std::strtod(item.name, &end);
        if (!c.angle && end != item.name && *end == 0)
            AppendHChoice(choice, ChoiceLengthLabel(mm / 1000).c_str(), item.name);
        else
            AppendHChoice(choice, GetRs(kPage, item.labelKey), item.name);
    }
    SelectHChoiceNameNoRedraw(choice, c.dflt);
    PlaceToolboxChoice(choice, kPage, c.name, GetRsReal(kPage, "ChoicesTab"));
    std::string field = std::string(c.name) + "TextField";
    int x = static_cast<int>(GetToolboxCursorX()), y = static_cast<int>(GetToolboxCursorY());
    if (c.angle)
        CreateToolboxTxtField(parent, kPage, field.c_str(), 0, 0, x, y, c.widthCm,
                              GetRs(kPage, "NilLabel"), nullptr, 0, 1, 0, 0, &AngleFieldChanged,
                              nullptr, nullptr);
    else if (ZrWidget other = CreateToolboxDistField(
                 parent, kPage, field.c_str(), 0, 0, x, y, c.widthCm, 0, nullptr, 0, 1000000, 0, 0,
                 0, 1, nullptr,
                 // A wall's length is checked as it is taken, before a wall is drawn with it.
                 std::strcmp(c.name, "WallLengthChoice") == 0 ? &WallLengthFieldAccepted : nullptr,
                 nullptr))
        // Empty until "Other" is first picked, which fills in the row's usual size.
        ZrSetTextFieldInput(other, "");
    NewToolboxRow();
}

// A window margin beside the window and door entries: its caption placed at the cursor, then
// its field, always shown, at the field's own height.
void MarginField(ZrWidget parent, const char* captionKey, const char* name, double fieldY)
{
    CanvasWindow* toolbox = GetCurToolboxWindow();
    if (!toolbox) return;
    Label* caption = CreateFontLabel(toolbox->pixWin, GetRs(kPage, captionKey),
                                     RoundToInt(GetToolboxUnit() * 10), 0, 0, 0, 0);
    PlaceToolboxItem(caption, kPage, captionKey, 0);
    SetToolboxCursorY(fieldY);
    CreateToolboxDistField(parent, kPage, name, 1, 0, static_cast<int>(GetToolboxCursorX()),
                           static_cast<int>(GetToolboxCursorY()), 1.6, 0, nullptr, 0, 1000000, 0, 0,
                           0, 1, nullptr, nullptr, nullptr);
}

// The two margins right of the window and door entries, between the rows at y0 and y2; the
// compact toolbox of a small screen draws them higher up.
void MarginFields(ZrWidget parent, double x1, double y0, double y2)
{
    const bool compact = IsToolboxOnSmallScreen() != 0;
    SetToolboxCursorX(x1);
    SetToolboxCursorY(compact ? y0 - 8 : y0);
    MoveToolboxCursorY(3);
    MarginField(parent, "WindowUpMarginLabel", "WindowUpMarginTextField",
                compact ? y0 - 4 : GetToolboxCursorY());
    y0 += GetRsReal(kPage, "WindowMargYSpc");
    SetToolboxCursorX(x1);
    SetToolboxCursorY(compact ? y0 - 16 : y0);
    MarginField(parent, "WindowDownMarginLabel", "WindowDownMarginTextField",
                compact ? y0 - 12 : GetToolboxCursorY());
    SetToolboxCursorY(y2);
    ClearToolboxRowHeight();
    NewToolboxRow();
}

bool HasClasses(std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (!GetClass(kPage, n)) return false;
    return true;
}

void Entry(const char* className, int32_t layer)
{
    DefSelectFromOtherPkg(kPage, kPage, className, layer, 1, 0, GetSingleSelectClass());
}

// A divider across the page at the cursor, with its caption.
void Divider(ZrWidget parent, const char* key)
{
    NewToolboxRow();
    CreateToolboxDivider(parent, kPage, key, 1, static_cast<int>(GetToolboxCursorX()),
                         static_cast<int>(GetToolboxCursorY() - 1), -1, GetRs(kPage, key),
                         ToolboxFont(1, 0), 11);
    MoveToolboxCursorY(5);
}

// The stairs family in one row under the floor, as the page's own entries follow each other: the
// flight, landing, banister and ramp that join into stairs of any shape, then the straight and
// the winding stairs in one piece.
void StairsEntries()
{
    bool any = false;
    for (const char* name : {"NewStairs", "Landing", "Banister", "Ramp", "Stairs", "RoundStair"}) {
        if (!GetClass(kPage, name)) continue;
        any = true;
        Entry(name, std::strcmp(name, "Banister") == 0 ? 2 : 1);
    }
    if (any) NewToolboxRow();
}

// The drawing package made and started before each of its entries is placed here.
void StartDrawPackage()
{
    InitStdCommonDraw();
    InitPkg("StdCommonDraw");
}

// The drawing package's measures and connector under their dividers.
void DrawEntries(ZrWidget parent)
{
    Divider(parent, "MeasureToolboxLabel");
    StartDrawPackage();
    NewToolboxRow();
    DefMeasureSelect(kPage, 1, 0);
    StartDrawPackage();
    DefMeasureDist1Select(kPage, 1, 0);
    StartDrawPackage();
    DefMeasureDist2Select(kPage, 1, 0);
    SameHeightSingleSelect(kPage, "Measure", "MeasureDist1");
    SameHeightSingleSelect(kPage, "Measure", "MeasureDist2");
    MoveToolboxCursorY(5);
    Divider(parent, "ConnectorsToolboxLabel");
    StartDrawPackage();
    NewToolboxRow();
    DefConnectorSelect(kPage, 1, 0);
}

}  // namespace

void WallChoiceChanged(HChoice* choice, const char* label, const char* name, int)
{
    (void)label;
    auto row = Rows().find(choice);
    if (row == Rows().end()) return;
    const Choice* c = row->second;
    ZrWidget field = GetToolboxWidget(kPage, (std::string(c->name) + "TextField").c_str());
    if (!field) return;
    bool other = name && std::strcmp(name, "Other") == 0;
    if (c->angle) {
        const char* text = ZrTextFieldInput(field);
        if (!text || !*text) ZrSetTextFieldInput(field, c->prefill);
    } else {
        ZrDistFieldInput(field);
        double v = 0;
        if (ZrDistFieldInputError() && ParseDist(GetRs(kPage, c->prefill), &v))
            ZrSetDistFieldInput(field, v);
    }
    // Wanted, the field shows while its page does.
    ZrPutWidgetWanted(field, other ? 1 : 0);
    if (other) ZrSetWidgetFocus(field);
}

void ApplyOtherFieldsWanted()
{
    for (const auto& [choice, c] : Rows()) {
        ZrWidget field = GetToolboxWidget(kPage, (std::string(c->name) + "TextField").c_str());
        const char* item = GetToolboxChoiceSelName(kPage, c->name);
        if (!field) continue;
        bool other = item && std::strcmp(item, "Other") == 0;
        ZrPutWidgetWanted(field, other ? 1 : 0);
        if (!other) ZrHideWidget(field);
    }
}

intptr_t BuildWallToolbox(PkgObject*)
{
    ZrWidget parent = ZrGetWidget(kPage, "Main", "ToolboxControl");
    LoadPkgDbsOnce(kPage);
    StartToolboxLayout();
    if (HasClasses({"Wall"})) {
        for (const Choice& c : kWallChoices) Row(c, parent);
        Entry("Wall", 7);
        NewToolboxRow();
    }
    if (HasClasses({"RoundWall"})) {
        for (const Choice& c : kRoundWallChoices) Row(c, parent);
        Entry("RoundWall", 7);
        NewToolboxRow();
    }
    if (HasClasses({"Window", "Door"})) {
        for (const Choice& c : kWindowChoices) Row(c, parent);
        const double y0 = GetToolboxCursorY();
        NewToolboxRow();
        Entry("Window", 8);
        Entry("Door", 8);
        SameHeightSingleSelect(kPage, "Door", "Window");
        const double x1 = GetToolboxCursorX();
        NewToolboxRow();
        MarginFields(parent, x1, y0, GetToolboxCursorY());
    }
    // The pillars and the floor in one row, the pillars as high as the floor.
    const bool pillars = HasClasses({"Pillar1", "Pillar2"}), floor = HasClasses({"Floor"});
    if (pillars) {
        for (const Choice& c : kPillarChoices) Row(c, parent);
        Entry("Pillar1", 7);
        Entry("Pillar2", 7);
    }
    if (floor) DefSelectFromOtherPkg(kPage, kPage, "Floor", 0, 1, 0, GetSingleSelectClass());
    if (pillars && floor) {
        SameHeightSingleSelect(kPage, "Floor", "Pillar1");
        SameHeightSingleSelect(kPage, "Floor", "Pillar2");
    } else if (pillars) {
        SameHeightSingleSelect(kPage, "Pillar2", "Pillar1");
    }
    if (pillars || floor) NewToolboxRow();
    StairsEntries();
    DrawEntries(parent);
    // Beams are offered to developers only, beside the connector.
    if (IsDeveloper() && HasClasses({"Beam"})) Entry("Beam", 2);
    NewToolboxRow();
    return 0;
}
