// The door and gate pages: the door's size, leaf angles, kind and handle; one frame page per kind
// of leaf (shown by the kind chosen in the door page's list, so a choice brings up the new kind's
// frame at once); the gate's size, opening and sliding leaf. Every field is read before anything
// is written. The side and hinge buttons act at once on the apply-to range and record each door
// they turn in one undo step.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/notice.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/grid.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/hud/applyto.h"
#include "std/common/stdsyms.h"
#include "std/superdraw/popup/common.h"
#include "std/superdraw/props/props.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/window/door.h"
#include "std/superdraw/window/geom.h"

ZR_SOURCE_NAME("std/superdraw/props/doorpage");

namespace {

using superdraw::WindowPlace;

constexpr double kMaxLeafAngle = 175;  // degrees

ZrWidget W(const char* name) { return SpdPropWidget(name); }
double Real(const Snapper* obj, property* p) { return GetRealPropOrZero(obj, p); }
int32_t Int(const Snapper* obj, EnumSym p)
{
    return HasProp(obj, p) ? static_cast<int32_t>(GetProp(obj, p)) : 0;
}
void ShowDist(const char* name, double metres) { ZrSetDistFieldInput(W(name), metres); }
bool Changed(const char* name) { return IsSpdWidgetChanged(name) != 0; }
const char* ClassNameOf(const Snapper* obj)
{
    return obj && obj->klass ? static_cast<const ClassRecordHead*>(obj->klass)->name : "";
}
bool IsDoor(const Snapper* obj) { return obj && IsSpdInstance("BasicDoor", obj); }
bool IsDoubleDoor(const Snapper* obj) { return obj && IsSpdInstance("DoubleDoor", obj); }
const char* ListChoice(const char* list)
{
    ZrWidget box = W(list);
    const char* name = box ? ZrGetDropDownListBoxSelection2(box) : nullptr;
    return name && *name ? name : nullptr;
}
bool Is(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

bool SnapIs(std::initializer_list<const void*> names)
{
    const void* now = SpdSelectedSnapName();
    for (const void* n : names)
        if (now && now == n) return true;
    return false;
}

// The door's kind codes, as a double door keeps the kind of its leaves.
struct DoorKind {
    const char* name;
    const char* labelKey;
    int32_t code;
};
constexpr DoorKind kKinds[] = {{"StandardDoor", "StandardDoorTypeLabel", 0},
                               {"OpenRectDoor", "OpenRectDoorTypeLabel", 1},
                               {"MirrorDoor", "MirrorDoorTypeLabel", 3},
                               {"MirrorGlassDoor", "MirrorGlassDoorTypeLabel", 2}};
constexpr const char* kHandles[][2] = {{"StandardDoorHandle", "HandleTypeStandardLabel"},
                                       {"DoorHandle", "HandleTypeDeluxLabel"},
                                       {"DoorNob", "HandleTypeNobLabel"},
                                       {"NoDoorHandle", "HandleTypeNoneLabel"}};

const char* KindNameOfCode(int32_t code)
{
    for (const DoorKind& k : kKinds)
        if (k.code == code) return k.name;
    return "StandardDoor";
}

// Out of the grid, moved and resized, back in: the window reshapes and redraws after the apply.
void Replace(Snapper* d, PointValue p, property* key, double value)
{
    EraseSnapper(d);
    FlushGridObj(d);
    InvalidateBoundBox(d);
    SetObjPos(d, p.x, p.y);
    PutRealProp(d, key, value);
    SpdReshape(d);
    PutInGrid(d);
}

bool ReadLeafAngle(const char* name, double* radians)
{
    ZrWidget field = W(name);
    return field && ReadAngleDegrees(ZrTextFieldInput(field), 0, kMaxLeafAngle, radians) != 0;
}

// Leaving an edited angle field shows the angle read, clamped, with two decimals.
void NormaliseLeafAngle(ZrWidget field, const void*)
{
    double radians = 0;
    if (!field || !ReadAngleDegrees(ZrTextFieldInput(field), 0, kMaxLeafAngle, &radians)) return;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", radians * 180 / kSpdPi);
    ZrSetTextFieldInput(field, text);
}

void PlaceButtons(const char* first, const char* second, const char* below)
{
    ZrWidget a = W(first), b = W(second), c = W(below);
    if (!a || !b || !c) return;
    ZrFitButton(a);
    ZrFitButton(b);
    ZrSetWidgetPos(a, ZrGetWidgetX(c), ZrGetWidgetY(c) + ZrGetWidgetHeight(c) + 12);
    ZrSetWidgetPos(b, ZrGetWidgetX(c), ZrGetWidgetY(a) + ZrGetWidgetHeight(a) + 8);
}

void StackBelow(const char* below, const char* above)
{
    ZrWidget b = W(below), a = W(above);
    if (!a || !b) return;
    ZrSetWidgetPos(b, ZrGetWidgetX(a), ZrGetWidgetY(a) + ZrGetWidgetHeight(a) + 12);
    ZrSetWidgetWidth(b, std::max(ZrGetWidgetWidth(a), ZrGetWidgetWidth(b)));
}

ZrWidget Button(ZrWidget page, const char* name, const char* key, int (*press)(ZrWidget))
{
    ZrWidget b = ZrCreateButton(page, 0, 0, SpdText(key), nullptr, 0, 0, press);
    PutSpdPropWidget(name, b);
    return b;
}

// ---- The side buttons ----

int32_t gTurned = 0;

void TurnDoorSide(Snapper* obj)
{
    if (!IsDoor(obj) || !IsFullyAlive(obj)) return;
    UndoChangeObj(obj);
    superdraw::FlipDoorSwing(obj);
    ++gTurned;
}

void TurnDoorHinge(Snapper* obj)
{
    if (!IsDoor(obj) || !IsFullyAlive(obj)) return;
    UndoChangeObj(obj);
    superdraw::FlipDoorHinge(obj);
    ++gTurned;
}

void TurnSlideDoorSide(Snapper* obj)
{
    if (!obj || !IsSpdInstance("SlideDoor", obj) || !IsFullyAlive(obj)) return;
    UndoChangeObj(obj);
    superdraw::FlipSlideDoorSide(obj);
    ++gTurned;
}

void TurnSlideDoorHinge(Snapper* obj)
{
    if (!obj || !IsSpdInstance("SlideDoor", obj) || !IsFullyAlive(obj)) return;
    UndoChangeObj(obj);
    superdraw::FlipSlideDoorHinge(obj);
    ++gTurned;
}

// The range of the apply-to list turned at once, each door recorded; the page's fields and marks
// stay as they were.
int TurnRange(void (*turn)(Snapper*))
{
    if (!GetSelectObj()) {
        ZrDoNoticeRsCaption(kSpdPkg, nullptr, "SpdBasic", "SelectObjError", kNoticeIconInfo, 1,
                            "Continue", "_nil", "_nil");
        return 0;
    }
    const char* area = ListChoice("AreaListDropDown");
    gTurned = 0;
    ApplyToArea(area ? area : "SelectObj", turn);
    if (gTurned) {
        EndUndoStep();
        SetDrawingModified(1);
    }
    FlushUpdates();
    return 0;
}

int DoorSidePressed(ZrWidget) { return TurnRange(&TurnDoorSide); }
int DoorHingePressed(ZrWidget) { return TurnRange(&TurnDoorHinge); }
int SlideDoorSidePressed(ZrWidget) { return TurnRange(&TurnSlideDoorSide); }
int SlideDoorHingePressed(ZrWidget) { return TurnRange(&TurnSlideDoorHinge); }

// ---- The frame pages, one per kind ----

struct FramePage {
    const char* prefix;
    const char* tab;
    const char* tabLabel;
    const char* titleKey;
};
constexpr FramePage kFrames[] = {
    {"StandardDoor", "StandardDoorTab", "StandardDoorTabLabel", "StandardDoorContainerLabel"},
    {"MirrorDoor", "MirrorDoorTab", "MirrorDoorTabLabel", "MirrorDoorContainerLabel"},
    {"MirrorGlassDoor", "MirrorGlassDoorTab", "MirrorGlassDoorTabLabel",
     "MirrorGlassDoorContainerLabel"},
    {"GlassDoor", "GlassDoorTab", "GlassDoorTabLabel", "GlassDoorContainerLabel"}};

struct FrameNames {
    std::string box, thickMsg, thick, step, frame, innerMsg, inner, outerMsg, outer;
    explicit FrameNames(const char* p)
        : box(std::string(p) + "Container"),
          thickMsg(std::string(p) + "ThickMSG"),
          thick(std::string(p) + "ThickDF"),
          step(std::string(p) + "Step"),
          frame(std::string(p) + "FrameContainer"),
          innerMsg(std::string(p) + "IFThickMSG"),
          inner(std::string(p) + "IFThickDF"),
          outerMsg(std::string(p) + "OFThickMSG"),
          outer(std::string(p) + "OFThickDF")
    {
    }
};

// The glass door's page follows its class; the others the kind chosen in the door page's list
// (a double door shows the kind of its leaves there).
template <size_t I> int32_t TestFrame(const Snapper* obj)
{
    if (!IsDoor(obj)) return 0;
    if (I == 3) return IsSpdInstance("GlassDoor", obj) ? 1 : 0;
    return Is(ListChoice("StraightDoorTypeDropDown"), kFrames[I].prefix) ? 1 : 0;
}

template <size_t I> void BuildFrame(ZrWidget page)
{
    const FrameNames n(kFrames[I].prefix);
    ZrWidget box = SpdPropContainer(page, n.box.c_str(), kFrames[I].titleKey);
    SpdPropLabel(box, n.thickMsg.c_str(), "ThicknessLabel");
    SpdPropDistField(box, n.thick.c_str(), 0, 1000000);
    SpdPropCheck(box, n.step.c_str(), "StandardDoorStepLabel", "DoorStep");
    ZrWidget frame = SpdPropContainer(page, n.frame.c_str(), "FrameThicknessContainerLabel");
    SpdPropLabel(frame, n.innerMsg.c_str(), "StandardDoorIFThick");
    SpdPropDistField(frame, n.inner.c_str(), 0, 1000000);
    SpdPropLabel(frame, n.outerMsg.c_str(), "StandardDoorOFThick");
    SpdPropDistField(frame, n.outer.c_str(), 0, 1000000);
    const std::vector<const char*> fields {n.thick.c_str(), n.inner.c_str(), n.outer.c_str()};
    const std::vector<const char*> labels {n.thickMsg.c_str(), n.innerMsg.c_str(),
                                           n.outerMsg.c_str()};
    SpdLayoutRows(n.box.c_str(), {{n.thickMsg.c_str(), n.thick.c_str()}}, 12,
                  {n.thick.c_str(), n.inner.c_str()}, fields, n.thick.c_str(), n.thick.c_str());
    // The step box under the thickness, the container grown to hold it.
    const int32_t column = SpdWidestOf(labels) + 20;
    ZrWidget thick = W(n.thick.c_str()), step = W(n.step.c_str());
    ZrSetWidgetPos(step, column - 6, ZrGetWidgetY(thick) + ZrGetWidgetHeight(thick) + 7);
    ZrSetWidgetHeight(box, ZrGetWidgetY(step) + ZrGetWidgetHeight(step) + 6 + 12);
    SpdLayoutRows(n.frame.c_str(),
                  {{n.innerMsg.c_str(), n.inner.c_str()}, {n.outerMsg.c_str(), n.outer.c_str()}},
                  12, {n.thick.c_str(), n.inner.c_str()}, fields, n.outer.c_str(), n.outer.c_str());
    StackBelow(n.frame.c_str(), n.box.c_str());
}

template <size_t I> void FillFrame(Snapper* obj)
{
    if (!TestFrame<I>(obj)) return;
    const FrameNames n(kFrames[I].prefix);
    SpdEnableAll(n.box.c_str(), 1);
    SpdEnableAll(n.frame.c_str(), 1);
    ZrSetNonXCheckBoxWidget(W(n.step.c_str()), "DoorStep", Int(obj, &spd::DoorStep) ? 1 : 0);
    ShowDist(n.thick.c_str(), Real(obj, &spd::DoorDepth));
    ShowDist(n.inner.c_str(), Real(obj, &spd::InnerFrameThickness));
    ShowDist(n.outer.c_str(), Real(obj, &spd::OuterFrameThickness));
}

const char* ApplyFrameNamed(const FrameNames& n, Snapper* obj, int32_t write)
{
    const struct {
        const std::string& field;
        property* key;
    } rows[] = {{n.thick, &spd::DoorDepth},
                {n.inner, &spd::InnerFrameThickness},
                {n.outer, &spd::OuterFrameThickness}};
    double values[3] = {};
    for (size_t i = 0; i < 3; ++i)
        if (!SpdReadDistField(rows[i].field.c_str(), &values[i])) return rows[i].field.c_str();
    if (!write || !IsFullyAlive(obj)) return nullptr;
    if (Changed(n.step.c_str()))
        PutProp(obj, &spd::DoorStep,
                ZrIsCheckBoxWidgetSelected2(W(n.step.c_str()), "DoorStep") ? 1 : 0);
    for (size_t i = 0; i < 3; ++i)
        if (Changed(rows[i].field.c_str())) PutRealProp(obj, rows[i].key, values[i]);
    return nullptr;
}

template <size_t I> const char* ApplyFrame(Snapper* obj, int32_t write)
{
    if (!TestFrame<I>(obj)) return nullptr;
    return ApplyFrameNamed(FrameNames(kFrames[I].prefix), obj, write);
}

// The open doorway: its frame thickness (the outer frame's) and its step.
int32_t TestOpenRect(const Snapper* obj)
{
    return IsDoor(obj) && Is(ListChoice("StraightDoorTypeDropDown"), "OpenRectDoor") ? 1 : 0;
}

void BuildOpenRect(ZrWidget page)
{
    ZrWidget box = SpdPropContainer(page, "OpenRectDoorContainer", "OpenRectDoorContainerLabel");
    SpdPropLabel(box, "OpenRectDoorThickMSG", "FrameThickness");
    SpdPropDistField(box, "OpenRectDoorThickDF", 0, 1000000);
    SpdPropCheck(box, "OpenRectDoorStep", "OpenRectDoorStepLabel", "DoorStep");
    SpdLayoutRows("OpenRectDoorContainer", {{"OpenRectDoorThickMSG", "OpenRectDoorThickDF"}}, 12,
                  {"OpenRectDoorThickDF"}, {"OpenRectDoorThickDF"}, "OpenRectDoorThickDF",
                  "OpenRectDoorThickDF");
    ZrWidget thick = W("OpenRectDoorThickDF"), step = W("OpenRectDoorStep");
    ZrSetWidgetPos(step, ZrGetWidgetX(thick) - 6,
                   ZrGetWidgetY(thick) + ZrGetWidgetHeight(thick) + 7);
    ZrSetWidgetHeight(box, ZrGetWidgetY(step) + ZrGetWidgetHeight(step) + 6 + 12);
}

void FillOpenRect(Snapper* obj)
{
    if (!TestOpenRect(obj)) return;
    SpdEnableAll("OpenRectDoorContainer", 1);
    ZrSetNonXCheckBoxWidget(W("OpenRectDoorStep"), "DoorStep", Int(obj, &spd::DoorStep) ? 1 : 0);
    ShowDist("OpenRectDoorThickDF", Real(obj, &spd::OuterFrameThickness));
}

const char* ApplyOpenRectNamed(Snapper* obj, int32_t write)
{
    double thick = 0;
    if (!SpdReadDistField("OpenRectDoorThickDF", &thick)) return "OpenRectDoorThickDF";
    if (!write || !IsFullyAlive(obj)) return nullptr;
    if (Changed("OpenRectDoorStep"))
        PutProp(obj, &spd::DoorStep,
                ZrIsCheckBoxWidgetSelected2(W("OpenRectDoorStep"), "DoorStep") ? 1 : 0);
    if (Changed("OpenRectDoorThickDF")) PutRealProp(obj, &spd::OuterFrameThickness, thick);
    return nullptr;
}

const char* ApplyOpenRect(Snapper* obj, int32_t write)
{
    if (!TestOpenRect(obj)) return nullptr;
    return ApplyOpenRectNamed(obj, write);
}

// The frame values the user edited on the page of the chosen kind written into the door before
// it is replaced, so that the new door takes them along.
void WriteChosenFrame(Snapper* obj, const char* kind)
{
    if (Is(kind, "OpenRectDoor")) {
        ApplyOpenRectNamed(obj, 1);
        return;
    }
    for (const FramePage& f : kFrames)
        if (Is(kind, f.prefix)) ApplyFrameNamed(FrameNames(f.prefix), obj, 1);
}

// ---- The door page ----

int32_t TestDoor(const Snapper* obj) { return IsDoor(obj) ? 1 : 0; }

// The open-doorway kind greys what a doorway has not: the leaf angle, the handle, the buttons.
void EnableLeafRows()
{
    const int32_t leaf = Is(ListChoice("StraightDoorTypeDropDown"), "OpenRectDoor") ? 0 : 1;
    for (const char* name : {"StraightDoorAngleMSG", "StraightDoorAngleTF",
                             "StraightDoorHandleTypeMSG", "StraightDoorHandleTypeDropDown",
                             "StraightDoorChangeSideButton", "StraightDoorChangeHingeSideButton"})
        SpdEnable(name, leaf);
}

// A kind chosen by the user: the frame page of that kind comes up at once, with the door's
// values; the choice counts as changed whenever it is the user's.
void DoorTypeChosen(ZrWidget list, const char*, const char*)
{
    if (IsSpdPropsQuiet() || !list) return;
    AddSpdChangedWidget(list);
    SetSpdWidgetBold(list, 1);
    Snapper* obj = GetSelectObj();
    if (obj && IsFullyAlive(obj)) RefillSpdPropertyPages(obj);
    EnableLeafRows();
}

void BuildDoor(ZrWidget page)
{
    ZrWidget box = SpdPropContainer(page, "StraightDoorContainer", "General");
    SpdPropLabel(box, "StraightDoorWidthMSG", "Width");
    SpdPropDistField(box, "StraightDoorWidthDF", 0, 1000000);
    SpdPropLabel(box, "StraightDoorDepthMSG", "Depth");
    SpdPropDistField(box, "StraightDoorDepthDF", -1000000, 1000000);
    SpdPropLabel(box, "StraightDoorAngleMSG", "StraightDoorAngle1");
    SpdPropTextField(box, "StraightDoorAngleTF", &SpdFieldChangedCB, &NormaliseLeafAngle);
    SpdPropLabel(box, "StraightDoorAngle2MSG", "StraightDoorAngle2");
    SpdPropTextField(box, "StraightDoorAngle2TF", &SpdFieldChangedCB, &NormaliseLeafAngle);
    SpdPropLabel(box, "StraightDoorTypeMSG", "StraightDoorTypeLabel");
    ZrWidget kinds = SpdPropList(box, "StraightDoorTypeDropDown", &DoorTypeChosen);
    for (const DoorKind& k : kKinds) ZrAppendDropDownListBox(kinds, SpdText(k.labelKey), k.name);
    ZrAutoSizeDropDownListBox(kinds, 10);
    SpdPropLabel(box, "StraightDoorHandleTypeMSG", "StraightDoorHandleTypeLabel");
    ZrWidget handles = SpdPropList(box, "StraightDoorHandleTypeDropDown");
    for (const auto& h : kHandles) ZrAppendDropDownListBox(handles, SpdText(h[1]), h[0]);
    ZrAutoSizeDropDownListBox(handles, 10);
    Button(page, "StraightDoorChangeSideButton", "StraightDoorChangeSide", &DoorSidePressed);
    Button(page, "StraightDoorChangeHingeSideButton", "StraightDoorChangeHingeSide",
           &DoorHingePressed);
    const std::vector<const char*> fields {
        "StraightDoorWidthDF",  "StraightDoorDepthDF",      "StraightDoorAngleTF",
        "StraightDoorAngle2TF", "StraightDoorTypeDropDown", "StraightDoorHandleTypeDropDown"};
    // The two lists' rows stand 12 apart, the fields' 9.
    SpdLayoutRows("StraightDoorContainer",
                  {{"StraightDoorWidthMSG", "StraightDoorWidthDF"},
                   {"StraightDoorDepthMSG", "StraightDoorDepthDF"},
                   {"StraightDoorAngleMSG", "StraightDoorAngleTF"},
                   {"StraightDoorAngle2MSG", "StraightDoorAngle2TF"}},
                  12, fields, fields, "StraightDoorHandleTypeDropDown",
                  "StraightDoorHandleTypeDropDown");
    const int32_t column =
        SpdWidestOf({"StraightDoorWidthMSG", "StraightDoorDepthMSG", "StraightDoorAngleMSG",
                     "StraightDoorAngle2MSG", "StraightDoorTypeMSG", "StraightDoorHandleTypeMSG"}) +
        20;
    ZrWidget second = W("StraightDoorAngle2TF");
    int32_t bottom = SpdPlacePropRow("StraightDoorTypeMSG", "StraightDoorTypeDropDown", column,
                                     ZrGetWidgetY(second) + ZrGetWidgetHeight(second) + 12);
    bottom = SpdPlacePropRow("StraightDoorHandleTypeMSG", "StraightDoorHandleTypeDropDown", column,
                             bottom + 12);
    ZrWidget handleList = W("StraightDoorHandleTypeDropDown");
    ZrSetWidgetSize(box, ZrGetWidgetX(handleList) + ZrGetWidgetWidth(handleList) + 12, bottom + 12);
    PlaceButtons("StraightDoorChangeSideButton", "StraightDoorChangeHingeSideButton",
                 "StraightDoorContainer");
}

void FillDoor(Snapper* obj)
{
    if (!IsDoor(obj)) return;
    const bool filling = IsSpdPageFilling() != 0;
    const bool twoLeaves = IsDoubleDoor(obj);
    SpdEnableAll("StraightDoorContainer", 1);
    SpdEnable("StraightDoorChangeSideButton", 1);
    SpdEnable("StraightDoorChangeHingeSideButton", 1);
    if (!filling) {
        // Every door, a doorway too: a field never keeps the door shown before.
        ZrSetDistFieldMin(W("StraightDoorDepthDF"), Real(obj, &spd::DoorDepth));
        ShowDist("StraightDoorWidthDF", Real(obj, &zcs::width));
        ShowDist("StraightDoorDepthDF", std::fabs(Real(obj, &zcs::depth)));
        SpdWriteAngle("StraightDoorAngleTF", Real(obj, &spd::DoorAngle));
        SpdWriteAngle("StraightDoorAngle2TF", twoLeaves && HasProp(obj, &spd::DoorAngle2)
                                                  ? kSpdPi - Real(obj, &spd::DoorAngle2)
                                                  : Real(obj, &spd::DoorAngle));
        ZrWidget kinds = W("StraightDoorTypeDropDown");
        // A glass door is no kind of the list: it shows none.
        ZrSelectDropDownListBoxStr2(kinds, "");
        ZrSelectDropDownListBoxStr2(kinds, twoLeaves
                                               ? KindNameOfCode(Int(obj, &StdCommonProp::DoorType))
                                               : ClassNameOf(obj));
        const int32_t handle = Int(obj, &spd::DoorHandleType);
        ZrSelectDropDownListBox(W("StraightDoorHandleTypeDropDown"),
                                handle >= 0 && handle < 4 ? handle : 0);
    }
    SpdEnable("StraightDoorAngle2MSG", twoLeaves ? 1 : 0);
    SpdEnable("StraightDoorAngle2TF", twoLeaves ? 1 : 0);
    EnableLeafRows();
}

// The chosen kind: a double door keeps it for its leaves; a single-leaf door is replaced by a
// door of that kind in its place, inside the apply's undo step, and the new one is selected.
void ChangeDoorKind(Snapper* obj, const char* kind)
{
    if (IsDoubleDoor(obj)) {
        for (const DoorKind& k : kKinds)
            if (Is(kind, k.name)) PutProp(obj, &StdCommonProp::DoorType, k.code);
        EraseSnapper(obj);
        FlushGridObj(obj);
        InvalidateBoundBox(obj);
        SpdCallVoid(obj, kSpdUpdateStateChange);
        SpdReshape(obj);
        PutInGrid(obj);
        RedrawSnapper(obj, 0);
        return;
    }
    if (Is(ClassNameOf(obj), kind)) return;
    WriteChosenFrame(obj, kind);
    BlockEndUndoStep();
    Snapper* made = superdraw::InsertDoor(kind, obj->p, obj->rot, Real(obj, &zcs::width),
                                          Real(obj, &zcs::depth), obj);
    if (made) {
        for (EnumSym flag : {&spd::EndPUndecided, &spd::SpdNeedScaleReshape})
            RemovePropIfAny(made, flag);
        SetShapeState(made, kSpdIdle);
        PutProp(made, &zcp::dropped, 1);
        SpdRegrid(made);
        DeleteSpdObject(obj);
        SpdCallPoint(made, kSpdSelect, made->p);
    }
    UnblockEndUndoStep();
}

const char* ApplyDoor(Snapper* obj, int32_t write)
{
    if (!IsDoor(obj)) return nullptr;
    double width = 0, depth = 0, angle = 0, angle2 = 0;
    if (!SpdReadDistField("StraightDoorWidthDF", &width)) return "StraightDoorWidthDF";
    if (!SpdReadDistField("StraightDoorDepthDF", &depth)) return "StraightDoorDepthDF";
    const bool angleTyped = Changed("StraightDoorAngleTF");
    const bool angle2Typed = Changed("StraightDoorAngle2TF") && IsDoubleDoor(obj);
    if (angleTyped && !ReadLeafAngle("StraightDoorAngleTF", &angle)) return "StraightDoorAngleTF";
    if (angle2Typed && !ReadLeafAngle("StraightDoorAngle2TF", &angle2))
        return "StraightDoorAngle2TF";
    if (!write || !IsFullyAlive(obj)) return nullptr;
    const double old = Real(obj, &zcs::depth);
    if (old < 0) depth = -depth;
    const double oldWidth = Real(obj, &zcs::width);
    // A size within 1e-6 of zero is no door: left as it is.
    if (Changed("StraightDoorWidthDF") && std::fabs(width) > 1e-6 &&
        std::fabs(width - oldWidth) > 1e-12) {
        const WindowPlace at {obj->p, obj->rot, oldWidth, old};
        // The left handle keeps the far end; any other the origin.
        const PointValue p =
            SnapIs({&zn::left}) ? superdraw::WindowLocalPoint(at, at.width - width, 0) : obj->p;
        if (IsDoubleDoor(obj) && oldWidth > 1e-9) {
            // Both leaves in proportion.
            const double scale = width / oldWidth;
            PutRealProp(obj, &spd::Width1, Real(obj, &spd::Width1) * scale);
            PutRealProp(obj, &spd::Width2, Real(obj, &spd::Width2) * scale);
        }
        Replace(obj, p, &zcs::width, width);
    }
    if (Changed("StraightDoorDepthDF") && std::fabs(depth) > 1e-6) {
        const WindowPlace now {obj->p, obj->rot, Real(obj, &zcs::width), old};
        const PointValue p = SnapIs({&zn::up, &zn::upRight})
                                 ? superdraw::WindowLocalPoint(now, 0, old - depth)
                                 : obj->p;
        Replace(obj, p, &zcs::depth, depth);
    }
    if (angleTyped) PutRealProp(obj, &spd::DoorAngle, angle);
    if (angle2Typed) PutRealProp(obj, &spd::DoorAngle2, kSpdPi - angle2);
    if (Changed("StraightDoorHandleTypeDropDown"))
        if (const char* handle = ListChoice("StraightDoorHandleTypeDropDown"))
            for (int32_t i = 0; i < 4; ++i)
                if (Is(handle, kHandles[i][0])) PutProp(obj, &spd::DoorHandleType, i);
    if (Changed("StraightDoorTypeDropDown"))
        if (const char* kind = ListChoice("StraightDoorTypeDropDown")) ChangeDoorKind(obj, kind);
    return nullptr;
}

// ---- The gate page ----

int32_t TestGate(const Snapper* obj)
{
    return obj && obj->klass &&
                   (ObjClass(obj) == SpdClass("RollGate") || ObjClass(obj) == SpdClass("SlideDoor"))
               ? 1
               : 0;
}

property* OpeningKey(const Snapper* g)
{
    switch (Int(g, &spd::GateType)) {
    case 1:
        return &spd::GateOpening;
    case 2:
        return &spd::SlideDoorOpening;
    default:
        return nullptr;
    }
}

void BuildGate(ZrWidget page)
{
    ZrWidget box = SpdPropContainer(page, "GateContainer", "HDGateLabel");
    SpdPropLabel(box, "GateWidthMSG", "Width");
    SpdPropDistField(box, "GateWidthDF", 0, 1000000);
    SpdPropLabel(box, "GateDepthMSG", "Depth");
    SpdPropDistField(box, "GateDepthDF", 40, 1000000);
    SpdPropLabel(box, "GateOpeningMSG", "GateOpening");
    SpdPropNumField(box, "GateOpeningNF", 15, 0, 100);
    ZrWidget slide = SpdPropContainer(page, "SlideDoorContainer", "SlideDoorContainerLabel");
    SpdPropLabel(slide, "GateStandardDoorThickMSG", "ThicknessLabel");
    SpdPropDistField(slide, "GateStandardDoorThickDF", 0, 1000000);
    Button(page, "SlideDoorChangeSideButton", "StraightDoorChangeSide", &SlideDoorSidePressed);
    Button(page, "SlideDoorChangeOpeningSideButton", "SlideDoorChangeOpeningSide",
           &SlideDoorHingePressed);
    const std::vector<const char*> fields {"GateWidthDF", "GateDepthDF", "GateOpeningNF",
                                           "GateStandardDoorThickDF"};
    const std::vector<const char*> widest {"GateWidthDF", "GateStandardDoorThickDF"};
    SpdLayoutRows("GateContainer",
                  {{"GateWidthMSG", "GateWidthDF"},
                   {"GateDepthMSG", "GateDepthDF"},
                   {"GateOpeningMSG", "GateOpeningNF"}},
                  12, widest, fields, "GateOpeningNF", "GateOpeningNF");
    SpdLayoutRows("SlideDoorContainer", {{"GateStandardDoorThickMSG", "GateStandardDoorThickDF"}},
                  12, widest, fields, "GateStandardDoorThickDF", "GateStandardDoorThickDF");
    StackBelow("SlideDoorContainer", "GateContainer");
    PlaceButtons("SlideDoorChangeSideButton", "SlideDoorChangeOpeningSideButton",
                 "SlideDoorContainer");
}

void FillGate(Snapper* obj)
{
    if (!TestGate(obj)) return;
    property* key = OpeningKey(obj);
    SpdEnableAll("GateContainer", 1);
    ShowDist("GateWidthDF", Real(obj, &zcs::width));
    ShowDist("GateDepthDF", std::fabs(Real(obj, &zcs::depth)));
    ZrSetNumericFieldInput(W("GateOpeningNF"),
                           key ? static_cast<int32_t>(std::floor(Real(obj, key) * 100 + 0.5)) : 0);
    ShowDist("GateStandardDoorThickDF", Real(obj, &spd::DoorDepth));
    const int32_t slide = Int(obj, &spd::GateType) == 2 ? 1 : 0;
    SpdEnableAll("SlideDoorContainer", slide);
    SpdEnable("SlideDoorChangeSideButton", slide);
    SpdEnable("SlideDoorChangeOpeningSideButton", slide);
}

// An opening typed: a whole percent, above 100 taken as 100; anything else is refused.
bool ReadOpening(int32_t* percent)
{
    ZrWidget field = W("GateOpeningNF");
    int32_t v = 0;
    if (!field || !ZrReadNumericText(ZrTextFieldInput(field), &v) || v < 0) return false;
    *percent = v > 100 ? 100 : v;
    return true;
}

const char* ApplyGate(Snapper* obj, int32_t write)
{
    if (!TestGate(obj)) return nullptr;
    double width = 0, depth = 0, thick = 0;
    int32_t percent = 0;
    if (!SpdReadDistField("GateWidthDF", &width)) return "GateWidthDF";
    if (!SpdReadDistField("GateDepthDF", &depth)) return "GateDepthDF";
    const bool openingTyped = Changed("GateOpeningNF");
    if (openingTyped && !ReadOpening(&percent)) return "GateOpeningNF";
    // The leaf's thickness checked with the rest: a refusal leaves the gate as it was.
    if (!SpdReadDistField("GateStandardDoorThickDF", &thick)) return "GateStandardDoorThickDF";
    if (!write || !IsFullyAlive(obj)) return nullptr;
    const double old = Real(obj, &zcs::depth);
    if (old < 0) depth = -depth;
    if (Changed("GateWidthDF") && std::fabs(width) > 1e-6) {
        const WindowPlace at {obj->p, obj->rot, Real(obj, &zcs::width), old};
        const PointValue p = SnapIs({&zn::left, &zn::downLeft, &zn::upLeft})
                                 ? superdraw::WindowLocalPoint(at, at.width - width, 0)
                                 : obj->p;
        Replace(obj, p, &zcs::width, width);
    }
    if (Changed("GateDepthDF") && std::fabs(depth) > 1e-6) {
        const WindowPlace now {obj->p, obj->rot, Real(obj, &zcs::width), old};
        const PointValue p = SnapIs({&zn::upLeft, &zn::up, &zn::upRight})
                                 ? superdraw::WindowLocalPoint(now, 0, old - depth)
                                 : obj->p;
        Replace(obj, p, &zcs::depth, depth);
    }
    if (openingTyped)
        if (property* key = OpeningKey(obj)) PutRealProp(obj, key, percent / 100.0);
    if (Changed("GateStandardDoorThickDF")) PutRealProp(obj, &spd::DoorDepth, thick);
    return nullptr;
}

}  // namespace

void RegisterSpdDoorPages()
{
    RegisterSpdPropertyPage({14, "StraightDoorTab", "StraightDoorTabLabel", &BuildDoor, &FillDoor,
                             &ApplyDoor, &TestDoor});
    RegisterSpdPropertyPage({15, kFrames[0].tab, kFrames[0].tabLabel, &BuildFrame<0>, &FillFrame<0>,
                             &ApplyFrame<0>, &TestFrame<0>});
    RegisterSpdPropertyPage({16, "OpenRectDoorTab", "OpenRectDoorTabLabel", &BuildOpenRect,
                             &FillOpenRect, &ApplyOpenRect, &TestOpenRect});
    RegisterSpdPropertyPage({17, kFrames[1].tab, kFrames[1].tabLabel, &BuildFrame<1>, &FillFrame<1>,
                             &ApplyFrame<1>, &TestFrame<1>});
    RegisterSpdPropertyPage({18, kFrames[2].tab, kFrames[2].tabLabel, &BuildFrame<2>, &FillFrame<2>,
                             &ApplyFrame<2>, &TestFrame<2>});
    RegisterSpdPropertyPage({19, kFrames[3].tab, kFrames[3].tabLabel, &BuildFrame<3>, &FillFrame<3>,
                             &ApplyFrame<3>, &TestFrame<3>});
    RegisterSpdPropertyPage({21, "GateTab", "Gate", &BuildGate, &FillGate, &ApplyGate, &TestGate});
}
