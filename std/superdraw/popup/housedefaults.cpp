// Every field is checked before anything is stored, the frame and divider fields too; a list
// without a selection stores nothing, so the tools never meet an empty class name; divisions
// and the gate opening keep their fields' minimum; an angle that does not read keeps its stored
// value.
#include "std/superdraw/popup/housedefaults.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/common/pref.h"
#include "kernel/rswidget/popup.h"
#include "std/superdraw/popup/common.h"
#include "std/superdraw/popup/frame.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"

// Builds, fills and reads back the three tabs of the house-defaults dialog, and answers the house
// tools' questions about the stored values. One table of keys with reset values drives the reset,
// the getters' fallback and most of the list of keys that Cancel restores. For each tab, a Build
// function creates and places the widgets, a Read function copies preferences into them, and a
// Collect function checks them and queues the writes. The shared frame code receives these
// functions through kPages and kDialog, and the widgets are found again by name inside one window.
// Collect returns null on success or the name of the field that did not read, so its checks must
// come before its first queued write.
ZR_SOURCE_NAME("std/superdraw/popup/housedefaults/defaults");

namespace {

constexpr const char* kWindow = "SpdHouseDefaults";
constexpr int32_t kMax = 1000000;  // 1000 m in a distance field's thousandths
constexpr double kAngleMax = 80;   // degrees

// For a numeric row, a non-null text names the preference its reset value is taken from, and the
// number beside it is then not used by ResetValue; for a text row, text is the value itself. The
// key spellings, including THickness and AngBottom, are the stored names and are repeated as
// literals in the Read and Collect functions. A spelling that differs in one place would miss its
// row, and the getters would then return 0 for an unset key.
constexpr SpdHouseKey kKeys[] = {
    {"HouseDefaultDoorType", kSpdHouseText, "StandardDoor", 0},
    {"HouseDefaultDoorHandleType", kSpdHouseText, "HandleTypeStandard", 0},
    {"HouseDefaultWindowElevation", kSpdHouseReal, nullptr, 0.7},
    {"HouseDefaultWindowHeight", kSpdHouseReal, nullptr, 1.2},
    {"HouseDefaultDoorHeight", kSpdHouseReal, nullptr, 2.11},
    {"HouseDefaultGeneralLineType", kSpdHouseInt, nullptr, 1},
    {"HouseDefaultGeneralLineWidth", kSpdHouseInt, "DefaultGeneralLineWidth", 18},
    {"HouseDefaultInnerDoorFrameThickness", kSpdHouseReal, nullptr, 0.01},
    {"HouseDefaultOuterDoorFrameTHickness", kSpdHouseReal, nullptr, 0.02},
    {"HouseDefaultDoorThickness", kSpdHouseReal, nullptr, 0.05},
    {"HouseDefaultDoorStep", kSpdHouseInt, nullptr, 1},
    {"HouseDefaultGateOpening", kSpdHouseInt, nullptr, 0},
    {"HouseDefaultWindowType", kSpdHouseText, "DividedWindow", 0},
    {"HouseDefaultCurvedWindowType", kSpdHouseText, "CurvedDividedWindow", 0},
    {"HouseDefaultWindowDepth", kSpdHouseReal, "DefaultThickness", 0.1},
    {"HouseDefaultWindowDividerThicknessV", kSpdHouseReal, nullptr, 0.04},
    {"HouseDefaultWindowDividerThicknessH", kSpdHouseReal, nullptr, 0.04},
    {"HouseDefaultWindowOuterFrameThicknessTop", kSpdHouseReal, nullptr, 0.05},
    {"HouseDefaultWindowOuterFrameThicknessSide", kSpdHouseReal, nullptr, 0.05},
    {"HouseDefaultWindowOuterFrameThicknessBottom", kSpdHouseReal, nullptr, 0.05},
    {"HouseDefaultWindowOuterFrameAngleTop", kSpdHouseReal, nullptr, 0},
    {"HouseDefaultWindowOuterFrameAngleSide", kSpdHouseReal, nullptr, 0},
    {"HouseDefaultWindowOuterFrameAngBottom", kSpdHouseReal, nullptr, 0},
    {"HouseDefaultWindowInnerFrameThickness", kSpdHouseReal, nullptr, 0.03},
    {"HouseDefaultWindowInnerFrameDepth", kSpdHouseReal, nullptr, 0.03},
    {"HouseDefaultWindowInnerFrameEdged", kSpdHouseReal, nullptr, 0.035},
    {"HouseDefaultWindowDividerDivisionsV", kSpdHouseInt, nullptr, 2},
    {"HouseDefaultWindowDividerDivisionsH", kSpdHouseInt, nullptr, 1},
};

// These are the names stored in the preference and handed to the door tool. kDoorTypeKeys runs
// parallel to this array, so an entry added, removed or moved here needs the same change there, or
// a label would stand for the wrong class.
constexpr const char* kDoorTypes[] = {"StandardDoor", "OpenRectDoor", "MirrorDoor",
                                      "MirrorGlassDoor", "GlassDoor"};
constexpr const char* kDoorTypeKeys[] = {"HDStandardDoorLabel", "HDRectOpeningLabel",
                                         "HDMirrorDoorLabel", "HDMirrorGlassDoorLabel",
                                         "HDGlassDoorLabel"};
// The position in this array is also the number GetSpdHouseDoorHandle returns, so reordering it
// changes the handle given to new doors as well as the order of the list.
constexpr const char* kHandles[] = {"HandleTypeStandard", "HandleTypeDelux", "HandleTypeNob",
                                    "HandleTypeNone"};
constexpr const char* kHandleKeys[] = {"HDHandleTypeStandardLabel", "HDHandleTypeDeluxLabel",
                                       "HDHandleTypeNobLabel", "HDHandleTypeNoneLabel"};
constexpr const char* kWindowTypes[] = {"EllipticalWindow", "DividedWindow", "OpenRectWindow"};
constexpr const char* kWindowTypeKeys[] = {"HDEllipticalWindowTypeLabel",
                                           "HDDividedWindowTypeLabel", "HDOpenRectWindowTypeLabel"};
constexpr const char* kCurvedTypes[] = {"CurvedDividedWindow"};
// The label is shared with the straight divided window; what tells the two apart is the stored
// name, DividedWindow or CurvedDividedWindow.
constexpr const char* kCurvedTypeKeys[] = {"HDDividedWindowTypeLabel"};

// A linear search by exact, case-sensitive name. Null means the key has no reset value here, as
// with HouseDefaultCurvedWindowThick, which is missing from the table on purpose of the reset
// leaving it alone.
const SpdHouseKey* Key(const char* key)
{
    for (const SpdHouseKey& k : kKeys)
        if (std::strcmp(k.key, key) == 0) return &k;
    return nullptr;
}

// The reset value of a numeric key: a derived one follows its preference now.
double ResetValue(const SpdHouseKey& k)
{
    // The two derived names are tested before the plain number. For HouseDefaultWindowDepth the
    // result is therefore GetSpdDefaultThickness() and not the 0.1 in its row, while
    // HouseDefaultDoorHeight has no text and gives 2.11.
    if (k.text && std::strcmp(k.text, "DefaultThickness") == 0) return GetSpdDefaultThickness();
    if (k.text && std::strcmp(k.text, "DefaultGeneralLineWidth") == 0)
        return GetSpdDefaultLineWidth();
    return k.value;
}

// Returns the list's own pointer, not the one passed in, so the result stays valid after the
// preference it was read from changes. The comparison uses strcmp, so name must not be null.
const char* Listed(const char* name, const char* const* items, size_t count, const char* absent)
{
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(name, items[i]) == 0) return items[i];
    return absent;
}

// Goes through the public accessor because kDialog is defined further down, after the page
// functions it points to; those same functions need the dialog to find their widgets.
const SpdDefaultsDialog& D() { return SpdHouseDefaultsDialogSpec(); }
ZrWidget W(const char* name) { return ZrGetWidgetExact(kSpdPkg, kWindow, name); }

// The field's number, raised to its minimum in the field too.
int32_t AtLeast(const char* field, int32_t minimum)
{
    int32_t v = ZrNumericFieldInput(W(field));
    if (v < minimum) {
        v = minimum;
        ZrSetNumericFieldInput(W(field), v);
    }
    return v;
}

// A list's chosen item; nothing when none is chosen, so the stored name stays.
void QueueChoice(SpdPrefWrites* w, const char* key, const char* list)
{
    const char* item = SpdChosenItem(D(), list);
    if (!item || !*item) return;
    // The write runs later than this call, so the chosen name is copied into the closure. The key
    // is captured as a bare pointer and must outlive the queue, which the string literals passed
    // in this file do.
    std::string name = item;
    w->push_back([key, name] { PutPrefSTR(kSpdPkg, key, name.c_str()); });
}

// Pairs the translated label keys[i] with the stored name items[i]. The count is taken from items
// by the callers, so keys must have at least as many entries.
void Fill(ZrWidget list, const char* const* items, const char* const* keys, size_t count)
{
    for (size_t i = 0; i < count; ++i) ZrAppendDropDownListBox(list, SpdText(keys[i]), items[i]);
}

// ---- Door ----

void DoorTypeSelected(ZrWidget list, const char*, const char* name)
{
    // An open rectangular door takes no handle, so its choice greys the handle list out. Any other
    // name, and also a null one, enables it again.
    ZrEnableWidget(W("StraightDoorHandleTypeDropDown"),
                   name && std::strcmp(name, "OpenRectDoor") == 0 ? 0 : 1);
    EnableSpdDefaultsApplyOf(list);
}

void BuildHouseDoorTab(ZrWidget page)
{
    // Creation comes first and placement second: the label column and the field width are measured
    // from finished widgets, which needs the lists to be filled already.
    const SpdDefaultsDialog& d = D();
    ZrWidget box = SpdContainer(d, page, "StraightDoorContainer", "General");
    SpdLabel(d, box, "DefaultsDoorHeightMSG", "HeightLabel");
    SpdDistField(d, box, "DefaultsDoorHeightDF", 15, 0, kMax);
    SpdLabel(d, box, "DoorThicknessMSG", "ThicknessLabel");
    SpdDistField(d, box, "DoorThicknessDF", 15, 0, kMax);
    SpdLabel(d, box, "StraightDoorTypeMSG", "HDTypeLabel");
    Fill(SpdList(d, box, "StraightDoorTypeDropDown", &DoorTypeSelected), kDoorTypes, kDoorTypeKeys,
         std::size(kDoorTypes));
    SpdLabel(d, box, "StraightDoorHandleTypeMSG", "HDHandleTypeLabel");
    Fill(SpdList(d, box, "StraightDoorHandleTypeDropDown", &SpdChoiceChanged), kHandles,
         kHandleKeys, std::size(kHandles));
    SpdChecks(d, box, "StandardDoorStep", 0, 0, {{"HDStandardDoorStepLabel", "DoorStep"}});
    ZrAutoSizeContainer(box, 5);
    box = SpdContainer(d, page, "DoorFrameContainer", "HDFrameThicknessContainerLabel");
    SpdLabel(d, box, "HDStandardDoorIFThickMSG", "HDStandardDoorIFThick");
    SpdDistField(d, box, "HDStandardDoorIFThickDF", 15, 0, kMax);
    SpdLabel(d, box, "HDStandardDoorOFThickMSG", "HDStandardDoorOFThick");
    SpdDistField(d, box, "HDStandardDoorOFThickDF", 15, 0, kMax);
    ZrAutoSizeContainer(box, 5);
    box = SpdContainer(d, page, "GateDoorContainer", "HDGateLabel");
    SpdLabel(d, box, "GateOpeningMSG", "HDGateOpening");
    SpdNumField(d, box, "GateOpeningNF", 15, 0, 100);
    ZrAutoSizeContainer(box, 5);

    // The lists take their size from their entries here, before SpdWidest reads it below; measured
    // earlier, the common width would not fit the longest entry.
    ZrAutoSizeDropDownListBox(W("StraightDoorTypeDropDown"), 10);
    ZrAutoSizeDropDownListBox(W("StraightDoorHandleTypeDropDown"), 10);
    // One column serves all three boxes, so their fields line up down the page. If the widest
    // label is 120 wide, the fields start at 140.
    const int32_t column =
        SpdWidest(d, {"DefaultsDoorHeightMSG", "DoorThicknessMSG", "StraightDoorTypeMSG",
                      "StraightDoorHandleTypeMSG", "HDStandardDoorIFThickMSG",
                      "HDStandardDoorOFThickMSG", "GateOpeningMSG"}) +
        20;
    const int32_t width =
        SpdWidest(d, {"StraightDoorTypeDropDown", "StraightDoorHandleTypeDropDown"});
    for (const char* f :
         {"StraightDoorTypeDropDown", "StraightDoorHandleTypeDropDown", "DefaultsDoorHeightDF",
          "DoorThicknessDF", "HDStandardDoorIFThickDF", "HDStandardDoorOFThickDF", "GateOpeningNF"})
        ZrSetWidgetWidth(W(f), width);
    // SpdPlaceRow's result is the base for the next row, and the number added to it is the gap.
    // The count starts again at 12 for each box, because rows are placed relative to their own
    // container.
    int32_t b = SpdPlaceRow(d, "DefaultsDoorHeightMSG", "DefaultsDoorHeightDF", column, 12);
    b = SpdPlaceRow(d, "DoorThicknessMSG", "DoorThicknessDF", column, b + 9);
    b = SpdPlaceRow(d, "StraightDoorTypeMSG", "StraightDoorTypeDropDown", column, b + 12);
    b = SpdPlaceRow(d, "StraightDoorHandleTypeMSG", "StraightDoorHandleTypeDropDown", column,
                    b + 12);
    ZrWidget handles = W("StraightDoorHandleTypeDropDown"), step = W("StandardDoorStep");
    // The check box has no label in the left column, so it is aligned with the field column,
    // shifted 6 to the left of the handle list, and placed 6 below the last row.
    ZrSetWidgetPos(step, ZrGetWidgetX(handles) - 6, b + 6);
    ZrWidget first = W("StraightDoorContainer");
    ZrSetWidgetPos(first, 10, 10);
    // The width must cover whichever reaches further right, the handle list or the check box with
    // its text, plus a margin of 12. The two boxes below copy this width, so this one has to be
    // sized before them.
    ZrSetWidgetSize(first, std::max(ZrGetWidgetRight(handles), ZrGetWidgetRight(step)) + 12,
                    ZrGetWidgetY(step) + ZrGetWidgetHeight(step) + 6);
    ZrWidget frames = W("DoorFrameContainer"), gate = W("GateDoorContainer");
    b = SpdPlaceRow(d, "HDStandardDoorIFThickMSG", "HDStandardDoorIFThickDF", column, 12);
    b = SpdPlaceRow(d, "HDStandardDoorOFThickMSG", "HDStandardDoorOFThickDF", column, b + 9);
    // Each lower box hangs from the one above it. With the first box at y 10 and 150 high, this
    // one lands at 10 + 150 + 12 = 172, so the sizes must be set from the top down.
    ZrSetWidgetPos(frames, 10, ZrGetWidgetY(first) + ZrGetWidgetHeight(first) + 12);
    ZrSetWidgetSize(frames, ZrGetWidgetWidth(first), b + 12);
    b = SpdPlaceRow(d, "GateOpeningMSG", "GateOpeningNF", column, 12);
    ZrSetWidgetPos(gate, 10, ZrGetWidgetY(frames) + ZrGetWidgetHeight(frames) + 12);
    ZrSetWidgetSize(gate, ZrGetWidgetWidth(first), b + 12);
}

// The numbers go through the house getters, so an unset key shows its reset value. The step is
// stored as an integer and any non-zero value ticks the box.
void ReadHouseDoorTab()
{
    ZrSelectDropDownListBoxStr2(W("StraightDoorTypeDropDown"),
                                GetPrefSTR(kSpdPkg, "HouseDefaultDoorType"));
    ZrSelectDropDownListBoxStr2(W("StraightDoorHandleTypeDropDown"),
                                GetPrefSTR(kSpdPkg, "HouseDefaultDoorHandleType"));
    ZrSetDistFieldInput(W("DefaultsDoorHeightDF"), GetSpdHouseReal("HouseDefaultDoorHeight"));
    ZrSetDistFieldInput(W("HDStandardDoorIFThickDF"),
                        GetSpdHouseReal("HouseDefaultInnerDoorFrameThickness"));
    ZrSetDistFieldInput(W("HDStandardDoorOFThickDF"),
                        GetSpdHouseReal("HouseDefaultOuterDoorFrameTHickness"));
    ZrSetDistFieldInput(W("DoorThicknessDF"), GetSpdHouseReal("HouseDefaultDoorThickness"));
    ZrSetNumericFieldInput(W("GateOpeningNF"), GetSpdHouseInt("HouseDefaultGateOpening"));
    ZrSetNonXCheckBoxWidget(W("StandardDoorStep"), "DoorStep",
                            GetSpdHouseInt("HouseDefaultDoorStep") ? 1 : 0);
}

// Returns the name of the first distance that does not read, in the order tested, or null when all
// four did. The four checks stand before the first queued write, so a failure leaves w as it was
// passed in.
const char* CollectHouseDoorTab(SpdPrefWrites* w)
{
    double height = 0, inner = 0, outer = 0, leaf = 0;
    if (!SpdReadDist(D(), "DefaultsDoorHeightDF", &height)) return "DefaultsDoorHeightDF";
    if (!SpdReadDist(D(), "HDStandardDoorIFThickDF", &inner)) return "HDStandardDoorIFThickDF";
    if (!SpdReadDist(D(), "HDStandardDoorOFThickDF", &outer)) return "HDStandardDoorOFThickDF";
    if (!SpdReadDist(D(), "DoorThicknessDF", &leaf)) return "DoorThicknessDF";
    QueueChoice(w, "HouseDefaultDoorType", "StraightDoorTypeDropDown");
    QueueChoice(w, "HouseDefaultDoorHandleType", "StraightDoorHandleTypeDropDown");
    SpdQueueReal(w, "HouseDefaultDoorHeight", height);
    SpdQueueReal(w, "HouseDefaultInnerDoorFrameThickness", inner);
    SpdQueueReal(w, "HouseDefaultOuterDoorFrameTHickness", outer);
    SpdQueueReal(w, "HouseDefaultDoorThickness", leaf);
    // The gate opening and the step have no failing case: the number is raised to 0 if it is
    // lower, and the box yields 1 or 0.
    SpdQueueInt(w, "HouseDefaultGateOpening", AtLeast("GateOpeningNF", 0));
    SpdQueueInt(w, "HouseDefaultDoorStep",
                ZrIsCheckBoxWidgetSelected2(W("StandardDoorStep"), "DoorStep") ? 1 : 0);
    return nullptr;
}

// ---- Window ----

struct AngleField {
    const char* field;
    const char* key;
};
// The Collect function picks these rows by index, 0 for side, 1 for top and 2 for bottom.
// Reordering the table without changing it there would store the angles under each other's keys.
constexpr AngleField kAngles[] = {
    {"WindowOuterFrameAngleSideTF", "HouseDefaultWindowOuterFrameAngleSide"},
    {"WindowOuterFrameAngleTopTF", "HouseDefaultWindowOuterFrameAngleTop"},
    {"WindowOuterFrameAngleBottomTF", "HouseDefaultWindowOuterFrameAngBottom"},
};

double AngleOf(const AngleField& a)
{
    // The limits are 0 and 80 degrees, and the fallback is the stored value, or the reset value of
    // 0 if none is stored. That is why the angles have no error return in the Collect function.
    return GetAngleFieldInput(kWindow, a.field, 0, kAngleMax, GetSpdHouseReal(a.key));
}

// The accepted angle shown clamped, with two decimals.
void AngleAccepted(ZrWidget field, const void*)
{
    // One handler serves the three angle fields, so it compares widget handles to find the row it
    // was called for. A widget that matches none is left alone.
    for (const AngleField& a : kAngles)
        if (W(a.field) == field) SetAngleFieldInput(kWindow, a.field, AngleOf(a));
}

ZrWidget AngleTextField(ZrWidget parent, const char* name)
{
    // The field starts empty and gets its value from ReadHouseWindowTab. Registering it under its
    // name is what lets the layout, the Read and Collect functions and AngleAccepted reach it
    // later.
    ZrWidget field = ZrCreateTextField(parent, 0, 0, 18, "", 0, 0, nullptr, 1, &SpdFieldChanged,
                                       &AngleAccepted, nullptr);
    PutSpdDialogWidget(D(), name, field);
    return field;
}

// The distance rows of the window pages: (label, label key, field, width, minimum).
struct DistRow {
    const char* label;
    const char* key;
    const char* field;
    int width;
    // In the distance field's thousandths, like kMax. Most rows use 0; elevation and straight
    // window depth pass -kMax, so they accept negative values down to -1000 m.
    int32_t minimum;
};

void DistRows(ZrWidget box, std::initializer_list<DistRow> rows)
{
    for (const DistRow& r : rows) {
        SpdLabel(D(), box, r.label, r.key);
        SpdDistField(D(), box, r.field, r.width, r.minimum, kMax);
    }
}

// Works in two passes: first the three sub-pages are created with their boxes and rows, then
// widths are evened out and the boxes placed. The tab control is sized last, since it has to fit
// pages whose size is known only after the layout.
void BuildHouseWindowTab(ZrWidget page)
{
    const SpdDefaultsDialog& d = D();
    // The 200 by 200 size is provisional; ZrAutoSizeTabControl replaces it at the end of the
    // function.
    ZrWidget tabs = ZrCreateTabControl(page, 10, 10, 200, 200, nullptr);
    PutSpdDialogWidget(d, "WindowTabCtrl", tabs);
    ZrWidget general = SpdTabPage(d, tabs, "GeneralWindowTab", "HDGeneralWindow");
    ZrWidget frame = SpdTabPage(d, tabs, "FrameTab", "HDWindowFrame");
    ZrWidget details = SpdTabPage(d, tabs, "DetailsTab", "Details");

    ZrWidget box = SpdContainer(d, general, "Window3DContainer", "Spd3DContainerLabel");
    DistRows(box, {{"DefaultsWindowHeightMSG", "HeightLabel", "DefaultsWindowHeightDF", 15, 0},
                   {"DefaultsWindowElevationMSG", "ElevationLabel", "DefaultsWindowElevationDF", 15,
                    -kMax}});
    ZrAutoSizeContainer(box, 5);
    box = SpdContainer(d, general, "StraightWindowContainer", "StraightWindowContainerLabel");
    DistRows(box, {{"StraightWindowDepthMSG", "StraightWindowDepth", "StraightWindowDepthDF", 15,
                    -kMax}});
    SpdLabel(d, box, "StraightWindowTypeMSG", "HDTypeLabel");
    Fill(SpdList(d, box, "StraightWindowTypeDropDown", &SpdChoiceChanged), kWindowTypes,
         kWindowTypeKeys, std::size(kWindowTypes));
    ZrAutoSizeContainer(box, 5);
    box = SpdContainer(d, general, "CurvedWindowContainer", "CurvedWindowContainerLabel");
    DistRows(box,
             {{"HDDoubleArcThicknessMSG", "DoubleArcThickness", "HDDoubleArcThicknessDF", 15, 0}});
    SpdLabel(d, box, "CurvedWindowTypeMSG", "HDTypeLabel");
    Fill(SpdList(d, box, "CurvedWindowTypeDropDown", &SpdChoiceChanged), kCurvedTypes,
         kCurvedTypeKeys, std::size(kCurvedTypes));
    ZrAutoSizeContainer(box, 5);
    ZrAutoSizeContainerDefault(general);

    box = SpdContainer(d, frame, "WindowOuterFrameThicknessContainer",
                       "HDFrameThicknessContainerLabel");
    DistRows(box, {{"WindowOuterFrameThicknessSideMSG", "HDOuterFrameSideTh",
                    "WindowOuterFrameThicknessSideDF", 15, 0},
                   {"WindowOuterFrameThicknessTopMSG", "HDOuterFrameTopTh",
                    "WindowOuterFrameThicknessTopDF", 15, 0},
                   {"WindowOuterFrameThicknessBottomMSG", "HDOuterFrameBottomTh",
                    "WindowOuterFrameThicknessBottomDF", 15, 0}});
    ZrAutoSizeContainer(box, 5);
    box = SpdContainer(d, frame, "WindowOuterFrameAngleContainer", "HDDividedWindowOFAngleLabel");
    SpdLabel(d, box, "WindowOuterFrameAngleSideMSG", "HDOuterFrameSideAng");
    AngleTextField(box, "WindowOuterFrameAngleSideTF");
    SpdLabel(d, box, "WindowOuterFrameAngleTopMSG", "HDOuterFrameTopAng");
    AngleTextField(box, "WindowOuterFrameAngleTopTF");
    SpdLabel(d, box, "WindowOuterFrameAngleBottomMSG", "HDOuterFrameBottomAng");
    AngleTextField(box, "WindowOuterFrameAngleBottomTF");
    ZrAutoSizeContainer(box, 5);
    ZrAutoSizeContainerDefault(frame);

    box = SpdContainer(d, details, "WindowInnerFrameContainer", "HDDividedWindowIFLabel");
    DistRows(
        box,
        {{"WindowInnerFrameThicknessMSG", "HDInnerFrameTopTh", "WindowInnerFrameThicknessDF", 18,
          0},
         {"WindowInnerFrameDepthMSG", "HDInnerFrameSideTh", "WindowInnerFrameDepthDF", 18, 0},
         {"WindowInnerFrameEdgedMSG", "HDInnerFrameBottomTh", "WindowInnerFrameEdgedDF", 18, 0}});
    ZrAutoSizeContainer(box, 5);
    box = SpdContainer(d, details, "DividedWindowDivisionsContainer",
                       "HDDividedWindowDivisionsLabel");
    SpdLabel(d, box, "WindowDivisionsHMSG", "HDWindowDivisionH");
    SpdNumField(d, box, "WindowDivisionsHNF", 15, 1, 100);
    SpdLabel(d, box, "WindowDivisionsVMSG", "HDWindowDivisionV");
    SpdNumField(d, box, "WindowDivisionsVNF", 15, 1, 100);
    ZrAutoSizeContainer(box, 5);
    box =
        SpdContainer(d, details, "DividedWindowDivThickContainer", "HDDividedWindowDivThickLabel");
    DistRows(
        box,
        {{"WindowDividerThicknessHMSG", "HDWindowDividerThH", "WindowDividerThicknessHDF", 15, 0},
         {"WindowDividerThicknessVMSG", "HDWindowDividerThV", "WindowDividerThicknessVDF", 15, 0}});
    ZrAutoSizeContainer(box, 5);
    ZrAutoSizeContainerDefault(details);

    // The layout, sub-page by sub-page.
    ZrAutoSizeDropDownListBox(W("StraightWindowTypeDropDown"), 10);
    ZrAutoSizeDropDownListBox(W("CurvedWindowTypeDropDown"), 10);
    // The height field stands in for the distance fields of this sub-page, which are created with
    // the same width. The lists can be wider than it, depending on the translated entries, so the
    // larger of them sets the width for all six.
    int32_t width = SpdWidest(
        d, {"StraightWindowTypeDropDown", "CurvedWindowTypeDropDown", "DefaultsWindowHeightDF"});
    for (const char* f :
         {"DefaultsWindowHeightDF", "DefaultsWindowElevationDF", "StraightWindowDepthDF",
          "StraightWindowTypeDropDown", "HDDoubleArcThicknessDF", "CurvedWindowTypeDropDown"})
        ZrSetWidgetWidth(W(f), width);
    // Each row names its label, its field and the gap above it, and the last argument is the field
    // column shared by the boxes of the sub-page. Names are looked up as strings, so a renamed
    // widget has to be renamed here as well.
    SpdLayoutBoxes(d,
                   {{"Window3DContainer",
                     {{"DefaultsWindowHeightMSG", "DefaultsWindowHeightDF", 12},
                      {"DefaultsWindowElevationMSG", "DefaultsWindowElevationDF", 9}}},
                    {"StraightWindowContainer",
                     {{"StraightWindowDepthMSG", "StraightWindowDepthDF", 12},
                      {"StraightWindowTypeMSG", "StraightWindowTypeDropDown", 12}}},
                    {"CurvedWindowContainer",
                     {{"HDDoubleArcThicknessMSG", "HDDoubleArcThicknessDF", 12},
                      {"CurvedWindowTypeMSG", "CurvedWindowTypeDropDown", 12}}}},
                   SpdWidest(d, {"DefaultsWindowHeightMSG", "DefaultsWindowElevationMSG",
                                 "StraightWindowDepthMSG", "StraightWindowTypeMSG",
                                 "HDDoubleArcThicknessMSG", "CurvedWindowTypeMSG"}) +
                       20);
    // One distance field and one angle field are enough to measure, because the other fields of
    // each sort are created with the same width.
    width = SpdWidest(d, {"WindowOuterFrameThicknessSideDF", "WindowOuterFrameAngleSideTF"});
    for (const char* f : {"WindowOuterFrameThicknessSideDF", "WindowOuterFrameThicknessTopDF",
                          "WindowOuterFrameThicknessBottomDF", "WindowOuterFrameAngleSideTF",
                          "WindowOuterFrameAngleTopTF", "WindowOuterFrameAngleBottomTF"})
        ZrSetWidgetWidth(W(f), width);
    SpdLayoutBoxes(
        d,
        {{"WindowOuterFrameThicknessContainer",
          {{"WindowOuterFrameThicknessSideMSG", "WindowOuterFrameThicknessSideDF", 12},
           {"WindowOuterFrameThicknessTopMSG", "WindowOuterFrameThicknessTopDF", 9},
           {"WindowOuterFrameThicknessBottomMSG", "WindowOuterFrameThicknessBottomDF", 9}}},
         {"WindowOuterFrameAngleContainer",
          {{"WindowOuterFrameAngleSideMSG", "WindowOuterFrameAngleSideTF", 12},
           {"WindowOuterFrameAngleTopMSG", "WindowOuterFrameAngleTopTF", 9},
           {"WindowOuterFrameAngleBottomMSG", "WindowOuterFrameAngleBottomTF", 9}}}},
        SpdWidest(d, {"WindowOuterFrameThicknessSideMSG", "WindowOuterFrameThicknessTopMSG",
                      "WindowOuterFrameThicknessBottomMSG", "WindowOuterFrameAngleSideMSG",
                      "WindowOuterFrameAngleTopMSG", "WindowOuterFrameAngleBottomMSG"}) +
            40);
    // One field from each of the three boxes is measured. They differ at creation, the inner frame
    // fields being made with 18 and the others with 15, and this evens them out.
    width = SpdWidest(
        d, {"WindowInnerFrameThicknessDF", "WindowDivisionsHNF", "WindowDividerThicknessHDF"});
    for (const char* f : {"WindowInnerFrameThicknessDF", "WindowInnerFrameDepthDF",
                          "WindowInnerFrameEdgedDF", "WindowDivisionsHNF", "WindowDivisionsVNF",
                          "WindowDividerThicknessHDF", "WindowDividerThicknessVDF"})
        ZrSetWidgetWidth(W(f), width);
    SpdLayoutBoxes(
        d,
        {{"WindowInnerFrameContainer",
          {{"WindowInnerFrameThicknessMSG", "WindowInnerFrameThicknessDF", 12},
           {"WindowInnerFrameDepthMSG", "WindowInnerFrameDepthDF", 9},
           {"WindowInnerFrameEdgedMSG", "WindowInnerFrameEdgedDF", 9}}},
         {"DividedWindowDivisionsContainer",
          {{"WindowDivisionsHMSG", "WindowDivisionsHNF", 12},
           {"WindowDivisionsVMSG", "WindowDivisionsVNF", 9}}},
         {"DividedWindowDivThickContainer",
          {{"WindowDividerThicknessHMSG", "WindowDividerThicknessHDF", 12},
           {"WindowDividerThicknessVMSG", "WindowDividerThicknessVDF", 9}}}},
        SpdWidest(d, {"WindowInnerFrameThicknessMSG", "WindowInnerFrameDepthMSG",
                      "WindowInnerFrameEdgedMSG", "WindowDivisionsHMSG", "WindowDivisionsVMSG",
                      "WindowDividerThicknessHMSG", "WindowDividerThicknessVMSG"}) +
            20);
    // The pages were sized once before the layout moved and widened their contents, so they are
    // sized again here, and the tab control after them.
    for (ZrWidget p : {general, frame, details}) ZrAutoSizeContainerDefault(p);
    ZrAutoSizeTabControl(tabs, 0, 0);
    ZrUpdateTabControl(tabs);
}

struct DistKey {
    const char* field;
    const char* key;
};
// Shared by the Read and Collect functions, so a distance added here is shown, checked and stored
// without further code. The order decides which bad field is reported first, and a field name must
// contain Outer exactly when the field sits on the frame sub-page, because the Collect function
// picks the sub-page from that.
constexpr DistKey kWindowDists[] = {
    {"WindowDividerThicknessVDF", "HouseDefaultWindowDividerThicknessV"},
    {"WindowDividerThicknessHDF", "HouseDefaultWindowDividerThicknessH"},
    {"WindowOuterFrameThicknessTopDF", "HouseDefaultWindowOuterFrameThicknessTop"},
    {"WindowOuterFrameThicknessSideDF", "HouseDefaultWindowOuterFrameThicknessSide"},
    {"WindowOuterFrameThicknessBottomDF", "HouseDefaultWindowOuterFrameThicknessBottom"},
    {"WindowInnerFrameThicknessDF", "HouseDefaultWindowInnerFrameThickness"},
    {"WindowInnerFrameDepthDF", "HouseDefaultWindowInnerFrameDepth"},
    {"WindowInnerFrameEdgedDF", "HouseDefaultWindowInnerFrameEdged"},
};

void ReadHouseWindowTab()
{
    ZrSelectDropDownListBoxStr2(W("StraightWindowTypeDropDown"),
                                GetPrefSTR(kSpdPkg, "HouseDefaultWindowType"));
    // Unlike the straight type above, the curved type is passed through its getter, so a stored
    // name outside the list selects CurvedDividedWindow.
    ZrSelectDropDownListBoxStr2(W("CurvedWindowTypeDropDown"), GetSpdHouseCurvedWindowType());
    ZrSetDistFieldInput(W("DefaultsWindowHeightDF"), GetSpdHouseReal("HouseDefaultWindowHeight"));
    ZrSetDistFieldInput(W("DefaultsWindowElevationDF"),
                        GetSpdHouseReal("HouseDefaultWindowElevation"));
    ZrSetDistFieldInput(W("StraightWindowDepthDF"), GetSpdHouseReal("HouseDefaultWindowDepth"));
    // This key has no row in kKeys, so GetSpdHouseReal would give 0 when nothing is stored. The
    // fallback to the superdraw default thickness is therefore written out here.
    ZrSetDistFieldInput(W("HDDoubleArcThicknessDF"),
                        HasPref(kSpdPkg, "HouseDefaultCurvedWindowThick")
                            ? GetPrefREAL(kSpdPkg, "HouseDefaultCurvedWindowThick")
                            : GetSpdDefaultThickness());
    for (const DistKey& k : kWindowDists) ZrSetDistFieldInput(W(k.field), GetSpdHouseReal(k.key));
    for (const AngleField& a : kAngles)
        SetAngleFieldInput(kWindow, a.field, GetSpdHouseReal(a.key));
    ZrSetNumericFieldInput(W("WindowDivisionsVNF"),
                           GetSpdHouseInt("HouseDefaultWindowDividerDivisionsV"));
    ZrSetNumericFieldInput(W("WindowDivisionsHNF"),
                           GetSpdHouseInt("HouseDefaultWindowDividerDivisionsH"));
}

// The field that does not read, its sub-page brought to front.
const char* Invalid(const char* field, const char* subPage)
{
    // A field on a hidden sub-page could not be seen by the user, so the page is switched before
    // the name is handed back to the caller as the failure result.
    ZrSelectTabControlTabStr(W("WindowTabCtrl"), subPage);
    return field;
}

// All twelve distances are read into locals before anything is queued, so a field that fails
// leaves w unchanged. The general sub-page is tested first, then the fields of kWindowDists in
// table order.
const char* CollectHouseWindowTab(SpdPrefWrites* w)
{
    double height = 0, elevation = 0, depth = 0, thick = 0;
    if (!SpdReadDist(D(), "DefaultsWindowHeightDF", &height))
        return Invalid("DefaultsWindowHeightDF", "GeneralWindowTab");
    if (!SpdReadDist(D(), "DefaultsWindowElevationDF", &elevation))
        return Invalid("DefaultsWindowElevationDF", "GeneralWindowTab");
    if (!SpdReadDist(D(), "StraightWindowDepthDF", &depth))
        return Invalid("StraightWindowDepthDF", "GeneralWindowTab");
    if (!SpdReadDist(D(), "HDDoubleArcThicknessDF", &thick))
        return Invalid("HDDoubleArcThicknessDF", "GeneralWindowTab");
    // Runs parallel to kWindowDists: values[i] belongs to the key in row i, and the queueing loop
    // below relies on that.
    double values[std::size(kWindowDists)] = {};
    // The sub-page follows from the field name: WindowOuterFrameThicknessTopDF contains Outer and
    // opens FrameTab, while WindowDividerThicknessVDF does not and opens DetailsTab.
    for (size_t i = 0; i < std::size(kWindowDists); ++i)
        if (!SpdReadDist(D(), kWindowDists[i].field, &values[i]))
            return Invalid(kWindowDists[i].field,
                           std::strstr(kWindowDists[i].field, "Outer") ? "FrameTab" : "DetailsTab");
    QueueChoice(w, "HouseDefaultWindowType", "StraightWindowTypeDropDown");
    QueueChoice(w, "HouseDefaultCurvedWindowType", "CurvedWindowTypeDropDown");
    SpdQueueReal(w, "HouseDefaultWindowHeight", height);
    SpdQueueReal(w, "HouseDefaultWindowElevation", elevation);
    SpdQueueReal(w, "HouseDefaultWindowDepth", depth);
    SpdQueueReal(w, "HouseDefaultCurvedWindowThick", thick);
    for (size_t i = 0; i < std::size(kWindowDists); ++i)
        SpdQueueReal(w, kWindowDists[i].key, values[i]);
    const double side = AngleOf(kAngles[0]), top = AngleOf(kAngles[1]),
                 bottom = AngleOf(kAngles[2]);
    SpdQueueReal(w, "HouseDefaultWindowOuterFrameAngleTop", top);
    SpdQueueReal(w, "HouseDefaultWindowOuterFrameAngleSide", side);
    SpdQueueReal(w, "HouseDefaultWindowOuterFrameAngBottom", bottom);
    // A window has at least one division each way, so 0 is stored and shown as 1.
    SpdQueueInt(w, "HouseDefaultWindowDividerDivisionsV", AtLeast("WindowDivisionsVNF", 1));
    SpdQueueInt(w, "HouseDefaultWindowDividerDivisionsH", AtLeast("WindowDivisionsHNF", 1));
    return nullptr;
}

// ---- General ----

void BuildHouseGeneralTab(ZrWidget page)
{
    const SpdDefaultsDialog& d = D();
    SpdLineRows(d, page);
    SpdHelpLineRow(d, page);

    SpdFitLineLists(d);
    const int32_t width = SpdWidest(d, {"GeneralLineTypeDropDown", "GeneralLineWidthDropDown"});
    for (const char* f : {"GeneralLineTypeDropDown", "GeneralLineWidthDropDown"})
        ZrSetWidgetWidth(W(f), width);
    SpdLayoutBoxes(d, {SpdLineRowsBox()},
                   SpdWidest(d, {"GeneralLineTypeMSG", "GeneralLineWidthMSG"}) + 20);
    SpdPlaceHelpLineRow(d, W("GeneralSingleContainer"));
}

void ReadHouseGeneralTab()
{
    ShowSpdLineRows(D(), GetSpdHouseInt("HouseDefaultGeneralLineType"),
                    GetSpdHouseInt("HouseDefaultGeneralLineWidth"));
    ShowSpdHelpLineRow(D());
}

// These rows are choices and not typed numbers, so there is no failing field and the result is
// null in every case.
const char* CollectHouseGeneralTab(SpdPrefWrites* w)
{
    QueueSpdLineRows(D(), w, "HouseDefaultGeneralLineType", "HouseDefaultGeneralLineWidth");
    QueueSpdHelpLineRow(D(), w);
    return nullptr;
}

// ---- The frame's parts ----

constexpr SpdDefaultsPage kPages[] = {
    {"DoorTab", "HDDoorTabLabel", &BuildHouseDoorTab, &ReadHouseDoorTab, &CollectHouseDoorTab},
    {"WindowTab", "HDWindowTabLabel", &BuildHouseWindowTab, &ReadHouseWindowTab,
     &CollectHouseWindowTab},
    {"GeneralTab", "General", &BuildHouseGeneralTab, &ReadHouseGeneralTab, &CollectHouseGeneralTab},
};

// The keys Cancel puts back: the table's, and the two the reset leaves alone.
const char* const* EditedKeys()
{
    // Filled on the first call and kept for the whole run, with an empty first slot meaning not
    // yet filled. The table has 28 rows, so the two extra keys land at 28 and 29, and the size of
    // 30 must match the count given in kDialog.
    static const char* keys[std::size(kKeys) + 2] = {};
    if (!keys[0]) {
        for (size_t i = 0; i < std::size(kKeys); ++i) keys[i] = kKeys[i].key;
        keys[std::size(kKeys)] = "HouseDefaultCurvedWindowThick";
        keys[std::size(kKeys) + 1] = "DefaultGeneralHelpLineOnPrintOut";
    }
    return keys;
}

void ResetWhenNew()
{
    // The window type stands for the whole set. If it is missing, all rows of the table are
    // written, including those that already have a stored value.
    if (!HasPref(kSpdPkg, "HouseDefaultWindowType")) ResetSpdHouseDefaults();
}

void Reopen(double x, double y, float, float)
{
    // The window is built again first, since the lookups after it must find the new one, and it is
    // moved to its old place before it is shown.
    BuildSpdHouseDefaults();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

// Ties this dialog to the shared frame. The key count must be kept equal to the size of the array
// in EditedKeys, as the frame gets a bare pointer and cannot tell the length itself.
const SpdDefaultsDialog kDialog {kWindow,
                                 kPages,
                                 static_cast<int32_t>(std::size(kPages)),
                                 EditedKeys(),
                                 static_cast<int32_t>(std::size(kKeys) + 2),
                                 &ResetSpdHouseDefaults,
                                 &ResetWhenNew,
                                 nullptr,
                                 nullptr,
                                 &Reopen,
                                 "HouseDefaultsTitle"};

}  // namespace

const SpdDefaultsDialog& SpdHouseDefaultsDialogSpec() { return kDialog; }

ZrWidget SpdHouseDefaultsWidget(const char* name) { return W(name); }

void BuildSpdHouseDefaults() { BuildSpdDefaultsFrame(kDialog); }
void ShowSpdHouseDefaults() { ShowSpdDefaultsFrame(kDialog); }

void OpenSpdHouseDefaults()
{
    ShowSpdHouseDefaults();
    RunPopupCallback(kSpdPkg, kWindow);
}

int32_t ApplySpdHouseDefaults() { return ApplySpdDefaultsFrame(kDialog); }

void ResetSpdHouseDefaults()
{
    // A derived value is resolved at this moment and stored as a plain number, so a later change
    // of the preference it came from no longer affects the house key. Text rows are written
    // straight from the table and need a non-null text.
    for (const SpdHouseKey& k : kKeys) {
        if (k.kind == kSpdHouseText)
            PutPrefSTR(kSpdPkg, k.key, k.text);
        else if (k.kind == kSpdHouseInt)
            PutPrefINT(kSpdPkg, k.key, static_cast<int32_t>(ResetValue(k)));
        else
            PutPrefREAL(kSpdPkg, k.key, ResetValue(k));
    }
}

const SpdHouseKey* GetSpdHouseKeys(int32_t* count)
{
    // The count is optional and may be null. The returned table is static and belongs to this
    // file, so callers must not free it.
    if (count) *count = static_cast<int32_t>(std::size(kKeys));
    return kKeys;
}

double GetSpdHouseReal(const char* key)
{
    // A stored value wins even if it is 0. With nothing stored, a derived key follows its source
    // preference at each call, and a key that is not in the table gives 0.
    if (HasPref(kSpdPkg, key)) return GetPrefREAL(kSpdPkg, key);
    const SpdHouseKey* k = Key(key);
    return k ? ResetValue(*k) : 0;
}

int32_t GetSpdHouseInt(const char* key)
{
    if (HasPref(kSpdPkg, key)) return GetPrefINT(kSpdPkg, key);
    const SpdHouseKey* k = Key(key);
    // The table holds its numbers as doubles, so the cast drops any fraction; integer rows should
    // carry whole numbers, as 18 for the line width.
    return k ? static_cast<int32_t>(ResetValue(*k)) : 0;
}

const char* GetSpdHouseDoorType()
{
    return Listed(GetPrefSTR(kSpdPkg, "HouseDefaultDoorType"), kDoorTypes, std::size(kDoorTypes),
                  "StandardDoor");
}

int32_t GetSpdHouseDoorHandle()
{
    const char* name = GetPrefSTR(kSpdPkg, "HouseDefaultDoorHandleType");
    // The index itself is the answer: HandleTypeNob stands third in kHandles and gives 2. A name
    // that is not found gives the same 0 as HandleTypeStandard.
    for (size_t i = 0; i < std::size(kHandles); ++i)
        if (std::strcmp(name, kHandles[i]) == 0) return static_cast<int32_t>(i);
    return 0;
}

const char* GetSpdHouseWindowType()
{
    return Listed(GetPrefSTR(kSpdPkg, "HouseDefaultWindowType"), kWindowTypes,
                  std::size(kWindowTypes), "DividedWindow");
}

const char* GetSpdHouseCurvedWindowType()
{
    // With a single entry in the list the result is the same name whether the stored one matches
    // or not; the lookup starts to matter once kCurvedTypes gets a second entry.
    return Listed(GetPrefSTR(kSpdPkg, "HouseDefaultCurvedWindowType"), kCurvedTypes,
                  std::size(kCurvedTypes), "CurvedDividedWindow");
}
