// The weather of photo renderings (AdvEnviron): none, snow, fog, ground fog or light scattering,
// with the colour, distance and height of the effect, whether it spares the background, and the
// kind and density of the scattering. The renderer reads the settings written here.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/setup/advanced.h"
#include "std/common/t3d/setup/advframe.h"

ZR_SOURCE_NAME("std/common/t3d/setup/advenviron");

using namespace advdlg;

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "AdvEnviron";
// These names are at once the drop-down's items and the stored setting's values. RowsOf,
// CheckGroupOf and ExecuteAdvEnviron compare against the same spellings, so a new type has to be
// added there too.
constexpr const char* kTypes[] = {"None", "Snow", "Fog", "FogGround", "LightScattering"};
int32_t gImpossibleOnce = 0;

ZrWidget W(const char* name) { return Find(kPopup, name); }
// A null on either side compares as different, so a missing selection falls through the type tests
// below without a check of its own.
bool Is(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
const char* Chosen(const char* list)
{
    ZrWidget box = W(list);
    return box ? ZrGetDropDownListBoxSelection2(box) : nullptr;
}

// A row: its label and its control.
using Row = std::pair<const char*, const char*>;
// The order of a list is the order of its rows from top to bottom. Null, "None" and unknown names
// get the empty list. The lists are static, so the returned references stay valid.
const std::vector<Row>& RowsOf(const char* type)
{
    static const std::vector<Row> none, snow {{"SnowColorMSG", "SnowColorDropDown"}},
        fog {{"FogColorMSG", "FogColorDropDown"}, {"FogDistanceMSG", "FogDistanceDF"}},
        ground {{"FogGroundColorMSG", "FogGroundColorDropDown"},
                {"FogGroundHeightMSG", "FogGroundHeightDF"},
                {"FogGroundDistanceMSG", "FogGroundDistanceDF"}},
        scattering {{"LightScatteringTypeMSG", "ScatteringDropDown"},
                    {"LightScatteringDensityMSG", "LightScatteringDensitySlider"}};
    if (Is(type, "Snow")) return snow;
    if (Is(type, "Fog")) return fog;
    if (Is(type, "FogGround")) return ground;
    if (Is(type, "LightScattering")) return scattering;
    return none;
}
// The check box that spares the background has no label of its own, so it is kept out of the rows
// and placed beneath them by the layout. Only the two fogs have one.
const char* CheckGroupOf(const char* type)
{
    if (Is(type, "Fog")) return "FogIncludeCheckBox";
    if (Is(type, "FogGround")) return "FogGroundIncludeCheckBox";
    return nullptr;
}
// Decided by the widget's name: "FogColorDropDown" is a list, "FogDistanceDF" is not. A list named
// otherwise would get its label placed like a field's.
bool IsDropDown(const char* control) { return std::strstr(control, "DropDown") != nullptr; }

void Changed() { EnableApply(kPopup, 1); }
void ListChanged(ZrWidget, const char*, const char*) { Changed(); }
void FieldChanged(ZrWidget, const void*) { Changed(); }
void BoxChanged(ZrWidget, const char*, const char*) { Changed(); }
void SliderChanged(ZrWidget, int) { Changed(); }
// Unlike the other controls, a new type also changes which rows are visible and how large the
// dialog is.
void TypeChosen(ZrWidget, const char*, const char*)
{
    ShowAdvEnvironRows();
    Changed();
}

void Shown(ZrWidget) { FillAdvEnviron(); }
int ExecutePressed(ZrWidget) { return ExecuteAdvEnviron(); }
int ApplyPressed(ZrWidget) { return ApplyAdvEnviron(); }
// The build's layout: the stored type's rows.
void FillAndShowRows()
{
    // Filled first, because the rows are chosen from the list's selection and not from the
    // setting.
    FillAdvEnviron();
    ShowAdvEnvironRows();
}

void Message(const char* name, ZrWidget parent)
{
    ResetRSWidgetProps();
    Keep(kPopup, name, CreateRSMessage(kPkg, kPopup, name, parent));
}
void Drop(const char* name, ZrWidget parent, ZrComboBoxSelectCB select)
{
    ResetRSWidgetProps();
    Keep(kPopup, name, CreateRSDropDownListBox(kPkg, kPopup, name, parent, select));
}
void Dist(const char* name, ZrWidget parent)
{
    ResetRSWidgetProps();
    Keep(kPopup, name,
         CreateRSDistField(kPkg, kPopup, name, parent, &FieldChanged, nullptr, nullptr));
}
void Check(const char* name, ZrWidget parent)
{
    ResetRSWidgetProps();
    Keep(kPopup, name, CreateRSCheckBox(kPkg, kPopup, name, parent, &BoxChanged));
}

void SelectName(const char* list, const char* name)
{
    if (ZrWidget box = W(list)) ZrSelectDropDownListBoxStr2(box, name);
}
void SetDist(const char* name, double metres)
{
    if (ZrWidget field = W(name)) ZrSetDistFieldInput(field, metres);
}
// Reads a field, where the overload with a parent builds one. A field that is not registered reads
// as 0.
double Dist(const char* name)
{
    ZrWidget field = W(name);
    return field ? ZrDistFieldInput(field) : 0;
}
bool Ignored(const char* group)
{
    ZrWidget g = W(group);
    return g && ZrIsCheckBoxWidgetSelected2(g, "IgnoreBG");
}

}  // namespace

int32_t DensityToSlider(double density) { return static_cast<int32_t>(std::lround(density * 100)); }

void ShowAdvEnviron() { OpenDialog(kPopup, &BuildAdvEnviron); }

// The controls of all types are built together in one container, and a change of type merely shows
// and hides them. The final layout step fills the dialog first, since the stored type decides
// which rows it places.
void BuildAdvEnviron()
{
    ZrWidget control = BeginDialog(kPopup, "popup3d/advenviron.res", &ReopenAdvEnviron, &Shown);
    ResetRSWidgetProps();
    ZrWidget box = Keep(kPopup, "WeatherContainer",
                        CreateRSContainer(kPkg, kPopup, "WeatherContainer", control, nullptr));
    Drop("FGroundTypeDropDown", box, &TypeChosen);
    Message("SnowColorMSG", box);
    Drop("SnowColorDropDown", box, &ListChanged);
    Message("FogColorMSG", box);
    Drop("FogColorDropDown", box, &ListChanged);
    Message("FogDistanceMSG", box);
    Dist("FogDistanceDF", box);
    Check("FogIncludeCheckBox", box);
    Message("FogGroundColorMSG", box);
    Drop("FogGroundColorDropDown", box, &ListChanged);
    Message("FogGroundHeightMSG", box);
    Dist("FogGroundHeightDF", box);
    Message("FogGroundDistanceMSG", box);
    Dist("FogGroundDistanceDF", box);
    Check("FogGroundIncludeCheckBox", box);
    Message("LightScatteringTypeMSG", box);
    Drop("ScatteringDropDown", box, &ListChanged);
    Message("LightScatteringDensityMSG", box);
    ResetRSWidgetProps();
    // Both of the slider's callbacks are the same function, so whichever of them runs enables
    // Apply.
    Keep(kPopup, "LightScatteringDensitySlider",
         CreateRSSlider(kPkg, kPopup, "LightScatteringDensitySlider", box, &SliderChanged,
                        &SliderChanged));
    AddButtons(kPopup, &ExecutePressed, &ApplyPressed);
    EndBuild(kPopup, &FillAndShowRows);
}

void ReopenAdvEnviron(double x, double y, float, float)
{
    RebuildAt(kPopup, &BuildAdvEnviron, x, y);
}

void FillAdvEnviron()
{
    const char* type = GetCameraEnvFg();
    const bool known = std::any_of(std::begin(kTypes), std::end(kTypes),
                                   [&](const char* t) { return Is(t, type); });
    // A type no item names (an edited preference file) shows as no weather.
    SelectName("FGroundTypeDropDown", known ? type : "None");
    // The three colour lists show one stored colour, as the two distance fields show one distance
    // and the two check boxes one flag. They start out equal, but an edit in one is not copied to
    // its siblings.
    for (const char* list : {"SnowColorDropDown", "FogColorDropDown", "FogGroundColorDropDown"})
        SelectName(list, GetCameraEnvFgColor());
    SelectName("ScatteringDropDown", GetCameraEnvFgScatteringType());
    SetDist("FogDistanceDF", GetCameraEnvFgDistance());
    SetDist("FogGroundDistanceDF", GetCameraEnvFgDistance());
    SetDist("FogGroundHeightDF", GetCameraEnvFgHeight());
    for (const char* group : {"FogIncludeCheckBox", "FogGroundIncludeCheckBox"})
        if (ZrWidget g = W(group))
            ZrSetNonXCheckBoxWidget2(g, "IgnoreBG", GetCameraEnvFgIgnoreBg() ? 1 : 0, 1);
    if (ZrWidget slider = W("LightScatteringDensitySlider"))
        ZrSetSliderWidgetValue(slider, DensityToSlider(GetCameraEnvFgScatteringDensity()));
    EnableApply(kPopup, 0);
}

// Hides the rows of every type before showing the chosen one's, so it need not know which type was
// shown before.
void ShowAdvEnvironRows()
{
    for (const char* type : kTypes)
        for (const Row& row : RowsOf(type)) {
            ZrHideWidget(W(row.first));
            ZrHideWidget(W(row.second));
        }
    ZrHideWidget(W("FogIncludeCheckBox"));
    ZrHideWidget(W("FogGroundIncludeCheckBox"));
    const char* type = Chosen("FGroundTypeDropDown");
    // A null selection passes this test and is laid out like "None". A name outside kTypes is
    // reported and leaves the rows hidden, with the layout not run.
    if (type && !std::any_of(std::begin(kTypes), std::end(kTypes),
                             [&](const char* t) { return Is(t, type); })) {
        ZrDoError("Ostravend has produced an error that should be logically impossible", "ERROR",
                  kZrSourceName, __LINE__, &gImpossibleOnce);
        return;
    }
    for (const Row& row : RowsOf(type)) {
        ZrShowWidget(W(row.first));
        ZrShowWidget(W(row.second));
    }
    if (const char* group = CheckGroupOf(type)) ZrShowWidget(W(group));
    LayoutAdvEnviron();
}

void LayoutAdvEnviron()
{
    // The lists get their widths first, because the column, the container's width and the label
    // positions below are measured from them.
    for (const char* list : {"FGroundTypeDropDown", "SnowColorDropDown", "FogColorDropDown",
                             "FogGroundColorDropDown", "ScatteringDropDown"})
        if (ZrWidget box = W(list)) ZrAutoSizeDropDownListBox(box, 10);
    ZrWidget typeList = W("FGroundTypeDropDown"), box = W("WeatherContainer");
    if (!typeList || !box) return;
    // The three buttons and the two gaps of 6 pixels that PlaceButtons leaves between them: three
    // buttons of 80 need 252.
    const int32_t buttons = ZrGetWidgetWidth(W("ExecuteButton")) +
                            ZrGetWidgetWidth(W("CancelButton")) +
                            ZrGetWidgetWidth(W("ApplyButton")) + 12;
    const char* type = Chosen("FGroundTypeDropDown");
    const std::vector<Row>& rows = RowsOf(type);
    int32_t column = 15;
    if (!rows.empty()) {
        int32_t widest = 0;
        // With labels 60 and 90 wide the controls stand at 110. A label ends 5 pixels before its
        // control, so the wider one starts at 15, the same margin the type list has when there are
        // no rows.
        for (const Row& row : rows) widest = std::max(widest, ZrGetWidgetWidth(W(row.first)));
        column = widest + 20;
    }
    ZrSetWidgetPos(typeList, column, 12);
    // Measured where the drop-down now stands, so that it always fits.
    const int32_t w0 = std::max(buttons, Right(typeList) + 12);
    if (rows.empty()) {
        // No weather keeps the container's size, yet never narrower than the buttons or the list.
        ZrSetWidgetSize(box, std::max(ZrGetWidgetWidth(box), w0),
                        std::max(ZrGetWidgetHeight(box), Bottom(typeList) + 12));
        PlaceButtons(kPopup, box);
        return;
    }
    int32_t width = w0, top = Bottom(typeList) + 12, lastBottom = top;
    for (const Row& row : rows) {
        ZrWidget label = W(row.first), control = W(row.second);
        const bool slider = Is(row.second, "LightScatteringDensitySlider");
        // The control is placed before its label, whose position is derived from it. The slider
        // stands 7 pixels further left than the other controls.
        ZrSetWidgetPos(control, slider ? column - 7 : column, top);
        if (slider) {
            // The slider's label ends right at the slider's left edge, without the gap of 5 pixels
            // the other labels have.
            ZrSetWidgetPos(label, ZrGetWidgetX(control) - ZrGetWidgetWidth(label),
                           ZrGetWidgetY(control) + 2);
        } else if (IsDropDown(row.second)) {
            // Centred on the list, with the label's height first rounded up to an even number: a
            // label 15 high counts as 16 and stands 4 pixels below the top of a list 24 high.
            const int32_t labelHeight = ZrGetWidgetHeight(label) + (ZrGetWidgetHeight(label) % 2);
            ZrSetWidgetPos(label, column - 5 - ZrGetWidgetWidth(label),
                           top + (ZrGetWidgetHeight(control) - labelHeight) / 2);
        } else {
            LabelBefore(label, control);
        }
        width = std::max(width, Right(control) + 12);
        lastBottom = Bottom(control);
        // Each row starts 9 pixels below the previous control, whatever its height; lastBottom
        // keeps the true end of the last one for the container's height.
        top = lastBottom + 9;
    }
    int32_t height = lastBottom + 12;
    if (const char* group = CheckGroupOf(type)) {
        ZrWidget g = W(group);
        // With the last control ending at 100 and a check box 20 high, the box spans 107 to 127
        // and the container becomes 133 high. This replaces the usual margin of 12 below the rows.
        ZrSetWidgetPos(g, 9, lastBottom + 7);
        width = std::max(width, Right(g) + 10);
        height = Bottom(g) + 6;
    } else if (Is(type, "LightScattering")) {
        height = lastBottom + 10;
    }
    // Sized before PlaceButtons, which aligns the buttons with the container's right and bottom
    // edges.
    ZrSetWidgetSize(box, width, height);
    PlaceButtons(kPopup, box);
}

// The type and the scattering's kind and density are written whatever the type is. Colour,
// distance, height and the background flag come from the chosen type's own controls, because
// several controls share one setting: writing them all would let the last one win over the user's
// edit. With "None" or "LightScattering" those shared settings stay as they were.
int ExecuteAdvEnviron()
{
    const char* type = Chosen("FGroundTypeDropDown");
    // With no selection the weather is stored as none.
    if (!type) type = "None";
    PutCameraEnvFg(type);
    if (const char* scattering = Chosen("ScatteringDropDown"))
        PutCameraEnvFgScatteringType(scattering);
    if (ZrWidget slider = W("LightScatteringDensitySlider"))
        PutCameraEnvFgScatteringDensity(ZrSliderWidgetValue(slider) / 100.0);
    // A list without a selection leaves the stored colour as it is.
    auto colour = [](const char* list) {
        if (const char* name = Chosen(list)) PutCameraEnvFgColor(name);
    };
    if (Is(type, "Snow")) {
        colour("SnowColorDropDown");
    } else if (Is(type, "Fog")) {
        colour("FogColorDropDown");
        PutCameraEnvFgDistance(Dist("FogDistanceDF"));
        PutCameraEnvFgIgnoreBg(Ignored("FogIncludeCheckBox") ? 1 : 0);
    } else if (Is(type, "FogGround")) {
        // The only type that writes a height; plain fog leaves the stored one alone.
        colour("FogGroundColorDropDown");
        PutCameraEnvFgDistance(Dist("FogGroundDistanceDF"));
        PutCameraEnvFgHeight(Dist("FogGroundHeightDF"));
        PutCameraEnvFgIgnoreBg(Ignored("FogGroundIncludeCheckBox") ? 1 : 0);
    }
    return 1;
}

// Writes like Execute, then disables Apply until a control changes again. The answer is 0 where
// Execute gives 1.
int ApplyAdvEnviron()
{
    ExecuteAdvEnviron();
    EnableApply(kPopup, 0);
    return 0;
}
