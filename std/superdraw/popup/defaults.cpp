// The three pages check every field before anything is stored (the frame's two phases); the
// measure distance and gap are checked like every other distance.
#include "std/superdraw/popup/defaults.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/popup.h"
#include "std/superdraw/popup/common.h"
#include "std/superdraw/popup/frame.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/surface/surface.h"

ZR_SOURCE_NAME("std/superdraw/popup/defaults/defaults");

namespace {

constexpr const char* kWindow = "SpdDefaults";
constexpr int32_t kMax = 1000000;  // 1000 m in a distance field's thousandths

bool gShownOnce = false;

const SpdDefaultsDialog& D() { return SpdDefaultsDialogSpec(); }
ZrWidget W(const char* name) { return ZrGetWidgetExact(kSpdPkg, kWindow, name); }

double PrefOr(const char* key, double absent)
{
    return HasPref(kSpdPkg, key) ? GetPrefREAL(kSpdPkg, key) : absent;
}
int32_t PrefOr(const char* key, int32_t absent)
{
    return HasPref(kSpdPkg, key) ? GetPrefINT(kSpdPkg, key) : absent;
}

const char* Chosen(const char* list)
{
    const char* item = SpdChosenItem(D(), list);
    return item ? item : "";
}

int32_t Checked(const char* group, const char* item)
{
    return ZrIsCheckBoxWidgetSelected2(W(group), item) ? 1 : 0;
}

// The box "TextFieldList" the General and Surface pages open with: a height row (its label's
// text key given) and an elevation row; and the box as SpdLayoutBoxes lays it.
struct HeightRows {
    const char *height, *heightKey, *heightField, *elevation, *elevationField;
};

void BuildHeightRows(ZrWidget page, const HeightRows& rows)
{
    const SpdDefaultsDialog& d = D();
    ZrWidget box = SpdContainer(d, page, "TextFieldList", "Spd3DContainerLabel");
    SpdLabel(d, box, rows.height, rows.heightKey);
    SpdDistField(d, box, rows.heightField, 15, 0, kMax);
    SpdLabel(d, box, rows.elevation, "ElevationLabel");
    SpdDistField(d, box, rows.elevationField, 15, -kMax, kMax);
    ZrAutoSizeContainer(box, 5);
}

SpdBox HeightRowsBox(const HeightRows& rows)
{
    return {"TextFieldList",
            {{rows.height, rows.heightField, 12}, {rows.elevation, rows.elevationField, 9}}};
}

// ---- General ----

constexpr HeightRows kGeneralHeights = {"GeneralHeightMSG", "HeightLabel", "GeneralHeightDF",
                                        "GeneralElevationMSG", "GeneralElevationDF"};

void BuildGeneralTab(ZrWidget page)
{
    const SpdDefaultsDialog& d = D();
    BuildHeightRows(page, kGeneralHeights);
    SpdLineRows(d, page);
    ZrWidget box = SpdContainer(d, page, "GeneralDoubleContainer", "GeneralDoubleContainerLabel");
    SpdLabel(d, box, "GeneralThicknessMSG", "ThicknessLabel");
    SpdDistField(d, box, "GeneralThicknessDF", 15, 0, kMax);
    ZrAutoSizeContainer(box, 5);
    SpdHelpLineRow(d, page);

    // The layout: one column for every field of the page, one width for all of them.
    const int32_t column =
        SpdWidest(d, {"GeneralHeightMSG", "GeneralElevationMSG", "GeneralLineTypeMSG",
                      "GeneralLineWidthMSG", "GeneralThicknessMSG"}) +
        20;
    SpdFitLineLists(d);
    const int32_t width = SpdWidest(d, {"GeneralLineTypeDropDown", "GeneralLineWidthDropDown",
                                        "GeneralHeightDF", "GeneralThicknessDF"});
    for (const char* f : {"GeneralHeightDF", "GeneralElevationDF", "GeneralLineTypeDropDown",
                          "GeneralLineWidthDropDown", "GeneralThicknessDF"})
        ZrSetWidgetWidth(W(f), width);
    SpdLayoutBoxes(
        d,
        {HeightRowsBox(kGeneralHeights),
         SpdLineRowsBox(),
         {"GeneralDoubleContainer", {{"GeneralThicknessMSG", "GeneralThicknessDF", 12}}}},
        column);
    ZrWidget above = W("GeneralDoubleContainer");
    SpdPlaceHelpLineRow(d, above);
    ZrSetWidgetWidth(W("GeneralPrintOutContainer"), ZrGetWidgetWidth(above));
}

void ReadGeneralTab()
{
    ZrSetDistFieldInput(W("GeneralHeightDF"), PrefOr("DefaultGeneralHeight", 2.7));
    ZrSetDistFieldInput(W("GeneralElevationDF"), PrefOr("DefaultGeneralElevation", 0.0));
    ShowSpdLineRows(D(), PrefOr("DefaultGeneralLineType", 1),
                    PrefOr("DefaultGeneralLineWidth", 18));
    ZrSetDistFieldInput(W("GeneralThicknessDF"), GetSpdDefaultThickness());
    ShowSpdHelpLineRow(D());
}

const char* CollectGeneralTab(SpdPrefWrites* w)
{
    double height = 0, elevation = 0, thickness = 0;
    if (!SpdReadDist(D(), "GeneralHeightDF", &height)) return "GeneralHeightDF";
    if (!SpdReadDist(D(), "GeneralElevationDF", &elevation)) return "GeneralElevationDF";
    if (!SpdReadDist(D(), "GeneralThicknessDF", &thickness)) return "GeneralThicknessDF";
    SpdQueueReal(w, "DefaultGeneralHeight", height);
    SpdQueueReal(w, "DefaultGeneralElevation", elevation);
    QueueSpdLineRows(D(), w, "DefaultGeneralLineType", "DefaultGeneralLineWidth");
    QueueSpdHelpLineRow(D(), w);
    w->push_back([thickness] { SetSpdDefaultThickness(thickness); });
    return nullptr;
}

// ---- Surface ----

int SurfaceColorPressed(ZrWidget)
{
    EditSurfaceDefaults();
    return 0;
}

constexpr HeightRows kSurfaceHeights = {"SurfaceHeightMSG", "SurfaceThicknessLabel",
                                        "SurfaceHeightDF", "SurfaceElevationMSG",
                                        "SurfaceElevationDF"};

void BuildSurfaceTab(ZrWidget page)
{
    const SpdDefaultsDialog& d = D();
    BuildHeightRows(page, kSurfaceHeights);
    ZrWidget box =
        SpdContainer(d, page, "SurfaceDefaultsContainer", "SurfaceDefaultsContainerLabel");
    SpdLabel(d, box, "SurfaceLineTypeMSG", "LineTypeLabel");
    FillSpdItemList(SpdList(d, box, "SurfaceLineTypeDropDown", &SpdChoiceChanged),
                    kSpdLineTypeItems, 6);
    ZrAutoSizeContainer(box, 5);
    box = SpdContainer(d, page, "SensitivityCheckBoxContainer", "SensitivityLabel");
    SpdChecks(d, box, "SensitivityCheckBox", 1, 1,
              {{"SensitivitySpdOnly", "SpdOnly"},
               {"SensitivitySpdDoorsWindows", "SpdDoorsWindows"},
               {"SensitivityAll", "All"}});
    ZrAutoSizeContainer(box, 5);
    PutSpdDialogWidget(d, "SurfaceColorButton",
                       ZrCreateButton(page, 10, 10, SpdText("SurfaceColorButtonLabel"), nullptr, 0,
                                      0, &SurfaceColorPressed));

    const int32_t column =
        SpdWidest(d, {"SurfaceHeightMSG", "SurfaceElevationMSG", "SurfaceLineTypeMSG"}) + 20;
    ZrAutoSizeDropDownListBox(W("SurfaceLineTypeDropDown"), 10);
    const int32_t width = SpdWidest(d, {"SurfaceHeightDF", "SurfaceLineTypeDropDown"});
    for (const char* f : {"SurfaceHeightDF", "SurfaceElevationDF", "SurfaceLineTypeDropDown"})
        ZrSetWidgetWidth(W(f), width);
    SpdLayoutBoxes(
        d,
        {HeightRowsBox(kSurfaceHeights),
         {"SurfaceDefaultsContainer", {{"SurfaceLineTypeMSG", "SurfaceLineTypeDropDown", 15}}}},
        column);
    ZrWidget lines = W("SurfaceDefaultsContainer"), sens = W("SensitivityCheckBoxContainer");
    ZrWidget group = W("SensitivityCheckBox");
    ZrSetWidgetPos(sens, ZrGetWidgetX(lines), ZrGetWidgetY(lines) + ZrGetWidgetHeight(lines) + 12);
    ZrSetWidgetPos(group, 7, 18);
    ZrSetWidgetSize(sens, ZrGetWidgetRight(group) + 8,
                    ZrGetWidgetY(group) + ZrGetWidgetHeight(group) + 5);
    const int32_t right = std::max(ZrGetWidgetRight(lines), ZrGetWidgetRight(sens));
    for (const char* c : {"SurfaceDefaultsContainer", "SensitivityCheckBoxContainer"})
        ZrSetWidgetRight(W(c), right);
    ZrSetWidgetRight(ZrGetWidgetExact(kSpdPkg, kWindow, "TextFieldList"), right);
    ZrSetWidgetPos(W("SurfaceColorButton"), ZrGetWidgetX(sens),
                   ZrGetWidgetY(sens) + ZrGetWidgetHeight(sens) + 12);
}

void ReadSurfaceTab()
{
    ZrSetDistFieldInput(W("SurfaceHeightDF"), PrefOr("DefaultSurfaceHeight", 0.001));
    ZrSetDistFieldInput(W("SurfaceElevationDF"), PrefOr("DefaultSurfaceElevation", 0.0));
    ZrSelectDropDownListBoxStr2(W("SurfaceLineTypeDropDown"),
                                LineTypeName(PrefOr("DefaultSurfaceLineType", 1)));
    const int32_t s = PrefOr("SurfaceIgnoreAllButSpd", 1);
    ZrSelectCheckBoxWidget(W("SensitivityCheckBox"), s == 0   ? "All"
                                                     : s == 2 ? "SpdDoorsWindows"
                                                              : "SpdOnly");
}

const char* CollectSurfaceTab(SpdPrefWrites* w)
{
    double height = 0, elevation = 0;
    if (!SpdReadDist(D(), "SurfaceHeightDF", &height)) return "SurfaceHeightDF";
    if (!SpdReadDist(D(), "SurfaceElevationDF", &elevation)) return "SurfaceElevationDF";
    SpdQueueReal(w, "DefaultSurfaceHeight", height);
    SpdQueueReal(w, "DefaultSurfaceElevation", elevation);
    SpdQueueInt(w, "DefaultSurfaceLineType", LineTypeCode(Chosen("SurfaceLineTypeDropDown")));
    SpdQueueInt(w, "SurfaceIgnoreAllButSpd",
                Checked("SensitivityCheckBox", "All")               ? 0
                : Checked("SensitivityCheckBox", "SpdDoorsWindows") ? 2
                                                                    : 1);
    return nullptr;
}

// ---- Text ----

constexpr const char* kArrowItems[7] = {"-1", "0", "1", "2", "3", "4", "5"};
constexpr const char* kArrowKeys[7] = {"None",     "Open90", "Open15",      "Filled90",
                                       "Filled15", "Slash",  "CircleChoice"};

void BuildTextTab(ZrWidget page)
{
    const SpdDefaultsDialog& d = D();
    ZrWidget box = SpdContainer(d, page, "TextSizeContainer", "Text");
    SpdLabel(d, box, "FontSizeMSG", "FontSizeLabel");
    SpdNumField(d, box, "FontSizeNF", 15, 1, 100);
    SpdChecks(d, box, "ShowUnitCheckBox", 0, 0, {{"ShowUnit", "Show"}});
    SpdChecks(d, box, "VerticalCheckBox", 0, 0, {{"RotateVerticalMeasuresText", "vertical"}});
    SpdChecks(d, box, "HorizontalCheckBox", 0, 0, {{"RotateHorizontalMeasuresText", "horizontal"}});
    ZrAutoSizeContainer(box, 5);
    box = SpdContainer(d, page, "ArrowContainer", "Graphic");
    SpdLabel(d, box, "DistMSG", "Distance");
    SpdDistField(d, box, "MeasureDF", 20, 0, kMax);
    SpdLabel(d, box, "GapMSG", "Gap");
    SpdDistField(d, box, "MeasureGapDF", 20, 0, kMax);
    SpdLabel(d, box, "ArrowTypeMSG", "ArrowTypeLabel");
    ZrWidget arrows = SpdList(d, box, "ArrowTypeDropDown", &SpdChoiceChanged);
    for (int i = 0; i < 7; ++i)
        ZrAppendDropDownListBox(arrows, SpdText(kArrowKeys[i]), kArrowItems[i]);
    SpdLabel(d, box, "MeasureLineWidthMSG", "MeasureLineWidthLabel");
    FillSpdItemList(SpdList(d, box, "MeasureLineWidthDropDown", &SpdChoiceChanged),
                    kSpdLineWidthItems, 7);
    ZrAutoSizeContainer(box, 5);
    box = SpdContainer(d, page, "ContinuousContainer", "Continuous");
    SpdChecks(d, box, "ShowChainMeasCHB", 0, 1, {{"ShowChainMeas", "Show"}});
    SpdChecks(d, box, "ShowAccMeasCHB", 0, 1, {{"ShowAccMeas", "Show"}});
    ZrAutoSizeContainer(box, 5);

    const int32_t column =
        SpdWidest(d, {"FontSizeMSG", "DistMSG", "GapMSG", "ArrowTypeMSG", "MeasureLineWidthMSG"}) +
        20;
    ZrAutoSizeDropDownListBox(W("ArrowTypeDropDown"), 10);
    ZrAutoSizeDropDownListBox(W("MeasureLineWidthDropDown"), 10);
    const int32_t width = SpdWidest(d, {"MeasureLineWidthDropDown", "ArrowTypeDropDown",
                                        "MeasureGapDF", "MeasureDF", "FontSizeNF"});
    for (const char* f :
         {"MeasureDF", "MeasureGapDF", "MeasureLineWidthDropDown", "ArrowTypeDropDown"})
        ZrSetWidgetWidth(W(f), width);
    // The font size's row and the text check boxes under its field.
    const int32_t fieldBottom = SpdPlaceRow(d, "FontSizeMSG", "FontSizeNF", column, 12);
    ZrWidget field = W("FontSizeNF");
    int32_t x = ZrGetWidgetX(field) - 6, y = fieldBottom + 7;
    for (const char* g : {"ShowUnitCheckBox", "VerticalCheckBox", "HorizontalCheckBox"}) {
        ZrSetWidgetPos(W(g), x, y);
        y = ZrGetWidgetY(W(g)) + ZrGetWidgetHeight(W(g));
    }
    int32_t right = 0;
    for (const char* g : {"ShowUnitCheckBox", "VerticalCheckBox", "HorizontalCheckBox"})
        right = std::max(right, ZrGetWidgetRight(W(g)));
    const int32_t textHeight = y + 6;
    // The measure rows.
    int32_t bottom = SpdPlaceRow(d, "DistMSG", "MeasureDF", column, 12);
    bottom = SpdPlaceRow(d, "GapMSG", "MeasureGapDF", column, bottom + 9);
    bottom = SpdPlaceRow(d, "ArrowTypeMSG", "ArrowTypeDropDown", column, bottom + 12);
    bottom = SpdPlaceRow(d, "MeasureLineWidthMSG", "MeasureLineWidthDropDown", column, bottom + 12);
    right = std::max(right, ZrGetWidgetRight(W("MeasureDF")));
    ZrSetWidgetPos(W("ShowChainMeasCHB"), 9, 10);
    ZrWidget chain = W("ShowChainMeasCHB"), acc = W("ShowAccMeasCHB");
    ZrSetWidgetPos(acc, 9, ZrGetWidgetY(chain) + ZrGetWidgetHeight(chain));
    right = std::max({right, ZrGetWidgetRight(chain), ZrGetWidgetRight(acc)});
    // One width for the three boxes: the widest of them, so that no row is cut.
    const int32_t boxWidth = right + 12;
    ZrWidget text = W("TextSizeContainer"), graphic = W("ArrowContainer");
    ZrWidget cont = W("ContinuousContainer");
    ZrSetWidgetPos(text, 10, 10);
    ZrSetWidgetSize(text, boxWidth, textHeight);
    ZrSetWidgetPos(graphic, 10, 10 + textHeight + 12);
    ZrSetWidgetSize(graphic, boxWidth, bottom + 12);
    ZrSetWidgetPos(cont, 10, ZrGetWidgetY(graphic) + ZrGetWidgetHeight(graphic) + 12);
    ZrSetWidgetSize(cont, boxWidth, ZrGetWidgetY(acc) + ZrGetWidgetHeight(acc) + 6);
}

void ReadTextTab()
{
    ZrSetNumericFieldInput(W("FontSizeNF"), GetSpdFontSize());
    ZrSetNonXCheckBoxWidget2(W("ShowUnitCheckBox"), "Show", GetSpdShowUnit() ? 1 : 0, 0);
    ZrSetNonXCheckBoxWidget2(W("VerticalCheckBox"), "vertical", GetSpdHorTextOnVerMeasure() ? 1 : 0,
                             0);
    ZrSetNonXCheckBoxWidget2(W("HorizontalCheckBox"), "horizontal",
                             GetSpdVerTextOnHorMeasure() ? 1 : 0, 0);
    ZrSetDistFieldInput(W("MeasureDF"), GetSpdMeasureDist());
    ZrSetDistFieldInput(W("MeasureGapDF"), GetSpdMeasureGap());
    char arrow[256];
    mSafeSPrintf(arrow, "%d", GetSpdArrowType());
    ZrSelectDropDownListBoxStr2(W("ArrowTypeDropDown"), arrow);
    ZrSelectDropDownListBoxStr2(W("MeasureLineWidthDropDown"),
                                LineWidthName(PrefOr("DefaultMeasureLineWidth", 18)));
    ZrSetNonXCheckBoxWidget2(W("ShowChainMeasCHB"), "Show", GetSpdShowChainMeasure() ? 1 : 0, 0);
    ZrSetNonXCheckBoxWidget2(W("ShowAccMeasCHB"), "Show", GetSpdShowAccMeasure() ? 1 : 0, 0);
}

const char* CollectTextTab(SpdPrefWrites* w)
{
    // The field's maximum is kept by the field; its minimum is kept here, in the field too.
    ZrWidget sizeField = W("FontSizeNF");
    int32_t size = ZrNumericFieldInput(sizeField);
    if (size < 1) {
        size = 1;
        ZrSetNumericFieldInput(sizeField, size);
    }
    double dist = 0, gap = 0;
    if (!SpdReadDist(D(), "MeasureDF", &dist)) return "MeasureDF";
    if (!SpdReadDist(D(), "MeasureGapDF", &gap)) return "MeasureGapDF";
    if (gap > dist && gap - dist >= 1e-10) gap = dist;
    ZrSetDistFieldInput(W("MeasureGapDF"), gap);
    const char* arrowItem = ZrGetDropDownListBoxSelection2(W("ArrowTypeDropDown"));
    const int32_t arrow = arrowItem ? std::atoi(arrowItem) : -1;
    const int32_t unit = Checked("ShowUnitCheckBox", "Show");
    const int32_t vertical = Checked("VerticalCheckBox", "vertical");
    const int32_t horizontal = Checked("HorizontalCheckBox", "horizontal");
    const int32_t chain = Checked("ShowChainMeasCHB", "Show");
    const int32_t acc = Checked("ShowAccMeasCHB", "Show");
    const int32_t width = LineWidthCode(Chosen("MeasureLineWidthDropDown"));
    w->push_back([=] {
        SetSpdFontSize(size);
        SetSpdShowUnit(unit);
        SetSpdHorTextOnVerMeasure(vertical);
        SetSpdVerTextOnHorMeasure(horizontal);
        SetSpdMeasureDist(dist);
        SetSpdMeasureGap(gap);
        SetSpdArrowType(arrow);
        SetSpdShowChainMeasure(chain);
        SetSpdShowAccMeasure(acc);
        PutPrefINT(kSpdPkg, "DefaultMeasureLineWidth", width);
    });
    return nullptr;
}

// ---- The frame's parts ----

constexpr SpdDefaultsPage kPages[] = {
    {"GeneralTab", "General", &BuildGeneralTab, &ReadGeneralTab, &CollectGeneralTab},
    {"SurfaceTab", "Surface", &BuildSurfaceTab, &ReadSurfaceTab, &CollectSurfaceTab},
    {"TextTab", "TextSizeContainerLabel", &BuildTextTab, &ReadTextTab, &CollectTextTab},
};

constexpr const char* kKeys[] = {"DefaultGeneralHeight",
                                 "DefaultGeneralElevation",
                                 "DefaultGeneralLineType",
                                 "DefaultGeneralLineWidth",
                                 "DefaultThickness",
                                 "DefaultGeneralHelpLineOnPrintOut",
                                 "DefaultSurfaceHeight",
                                 "DefaultSurfaceElevation",
                                 "DefaultSurfaceLineType",
                                 "SurfaceIgnoreAllButSpd",
                                 "FontSize",
                                 "ShowUnit",
                                 "HorTextOnVerMeasure",
                                 "VerTextOnHorMeasure",
                                 "DefaultMeasureDist",
                                 "DefaultMeasureGap",
                                 "ArrowType",
                                 "DefaultMeasureLineWidth",
                                 "ShowChainMeasure",
                                 "ShowAccMeasure"};

void FocusHeight() { ZrSetWidgetFocus(W("GeneralHeightDF")); }

void AfterRefresh()
{
    gShownOnce = true;
    ZrEnableWidget(W("SurfaceColorButton"), GetSurfaceDefaults() ? 1 : 0);
}

void Reopen(double x, double y, float, float)
{
    BuildSpdDefaults();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

const SpdDefaultsDialog kDialog {kWindow,
                                 kPages,
                                 static_cast<int32_t>(std::size(kPages)),
                                 kKeys,
                                 static_cast<int32_t>(std::size(kKeys)),
                                 &ResetSpdDefaults,
                                 nullptr,
                                 &AfterRefresh,
                                 &FocusHeight,
                                 &Reopen};

bool Visible() { return gShownOnce && IsSpdDefaultsFrameShown(kDialog); }

}  // namespace

const SpdDefaultsDialog& SpdDefaultsDialogSpec() { return kDialog; }

ZrWidget SpdDefaultsWidget(const char* name) { return W(name); }

void BuildSpdDefaults() { BuildSpdDefaultsFrame(kDialog); }
void ShowSpdDefaults() { ShowSpdDefaultsFrame(kDialog); }

void OpenSpdDefaults()
{
    ShowSpdDefaults();
    RunPopupCallback(kSpdPkg, kWindow);
    FocusHeight();
}

int32_t ApplySpdDefaults() { return ApplySpdDefaultsFrame(kDialog); }

void ResetSpdDefaults()
{
    PutPrefREAL(kSpdPkg, "DefaultGeneralHeight", 2.7);
    PutPrefREAL(kSpdPkg, "DefaultGeneralElevation", 0);
    PutPrefINT(kSpdPkg, "DefaultGeneralLineType", 1);
    PutPrefINT(kSpdPkg, "DefaultGeneralLineWidth", 18);
    SetSpdDefaultThickness(0.1);
    PutPrefREAL(kSpdPkg, "DefaultSurfaceHeight", 0);
    PutPrefREAL(kSpdPkg, "DefaultSurfaceElevation", 0);
    PutPrefINT(kSpdPkg, "DefaultSurfaceLineType", 1);
    PutPrefINT(kSpdPkg, "SurfaceIgnoreAllButSpd", 1);
    SetSpdFontSize(12);
    SetSpdShowUnit(1);
    SetSpdHorTextOnVerMeasure(0);
    SetSpdVerTextOnHorMeasure(0);
    SetSpdMeasureDist(0.5);
    SetSpdMeasureGap(0);
    SetSpdArrowType(3);
    PutPrefINT(kSpdPkg, "DefaultMeasureLineWidth", 18);
    SetSpdShowChainMeasure(1);
    SetSpdShowAccMeasure(1);
    // The factory surfaces of new surfaces, on the class and in their file.
    if (SpdClass("Surface")) ResetSurfaceDefaults();
}

void RefreshThicknessField()
{
    if (Visible()) ZrSetDistFieldInput(W("GeneralThicknessDF"), GetSpdDefaultThickness());
}

void RefreshFontSizeField()
{
    if (Visible()) ZrSetNumericFieldInput(W("FontSizeNF"), GetSpdFontSize());
}
