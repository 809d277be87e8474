// The revision-cloud dialog: the selected cloud's colour as a swatch, another colour from the
// colour chooser, applied to the selected cloud, the clouds of its group, of its room or of the
// whole drawing; every arc of a cloud takes it together. Built in code; it follows the selection
// while it is open.
#include <cstring>
#include <utility>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/rswidget/popup.h"
#include "std/common/classkit.h"
#include "std/common/cloud/cloud.h"
#include "std/common/room/room.h"
#include "std/common/stdsyms.h"

namespace {

// Builds the popup when it is first opened and keeps its widgets under fixed names, by which W
// finds them again. One pending colour, gColour, links the parts: LoadValues fills it from the
// selection, ChooseColour replaces it, PaintSwatch draws it and RecolourArc writes it to an arc.
// The selection and drop hooks bring the controls in step with the drawing while the popup is
// visible. OK and Apply hand ApplyToObj to shared area templates as the work to do for one object.
constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "RevisionCloud";

// Reaches the drawing only through RecolourArc. LoadValues overwrites it, so a colour picked but
// not applied is lost when another cloud is selected.
rgb gColour = 0;
// Outlives the window: Build runs again after the window was destroyed, and without this flag each
// run would add the three hooks once more.
bool gHooksAdded = false;

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
const char* Rs(const char* key) { return GetRs(kPkg, key); }
// The window may not exist at all, so its presence is tested before its visibility.
bool IsShown() { return W("Window") && ZrIsPopupVisible(W("Window")); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }

void Disable()
{
    ZrEnableChildren(W("Control"), 0);
    // Has to follow the line above, which turns Cancel off with the rest; the user must still be
    // able to leave.
    ZrEnableWidget(W("CancelButton"), 1);
}

void PaintSwatch(ZrWidget swatch, RectValue, int)
{
    PixWindowRec* px = ZrGetPxWindow(swatch);
    if (!px) return;
    // Only the height counts, as LayOut makes the canvas square. With a side of 20 the inner fill
    // starts at 1 and measures 18, which leaves a black frame one unit wide.
    const double side = ZrGetWidgetHeight(swatch);
    const rgb frame = MakeRgb(0, 0, 0);
    ScrnFillRectExactColor(px, 0.0, 0.0, side, side, frame);
    ScrnFillRectExactColor(px, 1.0, 1.0, side - 2, side - 2, gColour);
}

void RedrawSwatch()
{
    if (ZrWidget swatch = W("Swatch")) ZrInvalidateWidget(swatch, 1);
}

void LoadValues()
{
    ZrEnableChildren(W("Control"), 1);
    ZrEnableWidget(W("OKButton"), 1);
    // Comes after the children are enabled, since that turns Apply on as well. The colour has just
    // been read from the cloud, so there is nothing to apply yet.
    ZrEnableWidget(W("ApplyButton"), 0);
    Snapper* obj = GetSelectObj();
    if (IsRevisionCloud(obj)) gColour = static_cast<rgb>(GetPropOrNil(obj, &StdCommonProp::Color));
    RedrawSwatch();
}

int Right(const char* name) { return ZrGetWidgetRight(W(name)); }
int Bottom(const char* name) { return ZrGetWidgetY(W(name)) + ZrGetWidgetHeight(W(name)); }

void LayOut()
{
    ZrAutoSizeDropDownListBox(W("AreaListDropDown"), 0);
    // The box is as wide as the row below it: five widgets plus 45 for the gaps. Of these, 5 lie
    // between caption and list, 6 and 6 between the buttons, and the other 28 keep the list apart
    // from OK.
    const int width = ZrGetWidgetWidth(W("ApplyButton")) + ZrGetWidgetWidth(W("CancelButton")) +
                      ZrGetWidgetWidth(W("OKButton")) + ZrGetWidgetWidth(W("AreaListDropDown")) +
                      ZrGetWidgetWidth(W("AreaListMessage")) + 45;
    ZrSetWidgetPos(W("ColorButton"), 15, 12);
    const int side = ZrGetWidgetHeight(W("ColorButton"));
    ZrSetWidgetSize(W("Swatch"), side, side);
    ZrSetWidgetPos(W("Swatch"), Right("ColorButton") + 15, 12);
    ZrWidget box = W("ColorContainer");
    ZrSetWidgetSize(box, width, Bottom("ColorButton") + 12);
    const int below = ZrGetWidgetY(box) + ZrGetWidgetHeight(box) + 12;
    ZrWidget caption = W("AreaListMessage");
    ZrWidget list = W("AreaListDropDown");
    // Placed here first because the list takes its x from the caption's right edge; the y is
    // corrected once the list stands.
    ZrSetWidgetPos(caption, ZrGetWidgetX(box), below);
    ZrSetWidgetPos(list, Right("AreaListMessage") + 5, below);
    // The caption centred on the list.
    const int h = (ZrGetWidgetHeight(list) + 1) / 2 * 2;
    // h is the list's height rounded up to an even number: 21 gives 22, so a caption 13 high
    // starts 11 - 6 = 5 below the list's top.
    ZrSetWidgetPos(caption, ZrGetWidgetX(caption),
                   h / 2 + ZrGetWidgetY(list) - ZrGetWidgetHeight(caption) / 2);
    // The buttons are set from right to left, each from the x of the one placed just before, so
    // the order of these three calls matters.
    ZrSetWidgetPos(W("ApplyButton"), ZrGetWidgetX(box) + width - ZrGetWidgetWidth(W("ApplyButton")),
                   below);
    ZrSetWidgetPos(W("CancelButton"),
                   ZrGetWidgetX(W("ApplyButton")) - 6 - ZrGetWidgetWidth(W("CancelButton")), below);
    ZrSetWidgetPos(W("OKButton"),
                   ZrGetWidgetX(W("CancelButton")) - 6 - ZrGetWidgetWidth(W("OKButton")), below);
    // Each layout sets the area back to the single object, so that a wide choice such as the whole
    // drawing does not carry over.
    ZrSelectDropDownListBoxStr2(list, "SelectObj");
    ZrAutoSizeWidget(W("Control"), 6);
    ZrFitPopupToChildren(W("Window"));
}

void Shown(ZrWidget)
{
    // Without a cloud the popup still opens, with Cancel alone working; AfterSelected brings it to
    // life when a cloud is picked.
    if (!IsRevisionCloud(GetSelectObj())) {
        Disable();
        return;
    }
    ZrEnableChildren(W("Control"), 1);
    LayOut();
    LoadValues();
}

// Dropping the name makes OpenRevisionCloudPopup build a new window instead of showing one that is
// gone.
void Destroyed(ZrWidget) { ZrRemoveWidget(kPkg, kPopup, "Window"); }

int ChooseColour(ZrWidget)
{
    Snapper* obj = GetSelectObj();
    if (obj && IsAlive(obj)) {
        // The chooser starts from the colour stored in the object, not from gColour, so a second
        // pick before Apply begins at the stored colour again.
        const rgb own = static_cast<rgb>(GetPropOrNil(obj, &StdCommonProp::Color));
        gColour = ChooseColorDialog(W("Window"), own);
        RedrawSwatch();
    }
    ZrEnableWidget(W("OKButton"), 1);
    ZrEnableWidget(W("ApplyButton"), 1);
    ZrSetButtonLabel(W("CancelButton"), Rs("Cancel"));
    return 0;
}

// The colour may be unchanged, but over another area it can reach other clouds, so Apply makes
// sense again.
void AreaChosen(ZrWidget, const char*, const char*) { ZrEnableWidget(W("ApplyButton"), 1); }

void RecolourArc(Snapper* arc)
{
    // The undo record must be taken before the property changes. The colour is part of the arc's
    // path, so the arc is reshaped to show it.
    UndoChangeObj(arc);
    PutProp(arc, &StdCommonProp::Color, static_cast<intptr_t>(gColour));
    RefreshObj(arc, [&] { ReshapeObj(arc); });
}

// Every live arc of the object's cloud.
void ApplyToObj(Snapper* obj)
{
    if (!IsRevisionCloud(obj)) return;
    BeginUndoStep();
    // Null when the first arc is no longer alive; then nothing is recoloured, and the undo step is
    // still closed below.
    if (Snapper* start = GetCloudStartArc(obj)) {
        auto* set = reinterpret_cast<HashSet*>(GetPropOrNil(start, &StdCommonProp::ArcSet));
        for (Snapper* arc : GetSetMembers(set))
            if (IsRevisionCloud(arc)) RecolourArc(arc);
    }
    EndUndoStep();
    ZrEnableWidget(W("ApplyButton"), 0);
}

void AfterSelected(Snapper* obj, Snapper*)
{
    if (!IsShown() || IsAutoInsert()) return;
    if (IsRevisionCloud(obj)) {
        ZrEnableChildren(W("Control"), 1);
        LoadValues();
    } else {
        Disable();
    }
}

void AfterDeselected(Snapper*, Snapper*)
{
    if (IsShown() && !IsAutoInsert()) Disable();
}

void AfterDrop(Snapper* obj, PointValue)
{
    // The dropped object only decides whether to reload; LoadValues reads the colour from the
    // selected object.
    if (IsShown() && !IsAutoInsert() && IsRevisionCloud(obj)) LoadValues();
}

void Build();

void Build()
{
    PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenPopup<W, Build>);
    if (!gHooksAdded) {
        gHooksAdded = true;
        PutSelectedHook(&AfterSelected);
        PutDeselectedHook(&AfterDeselected);
        PutAfterDropHook(&AfterDrop);
    }
    ZrWidget window =
        ZrCreatePopup(ZrGetWidget("ZR", "Main", "Window"), 100, 100, Rs("RevisionCloudPopupLabel"),
                      1, 0, 0, 0, 0, 0, 0, 0, 0, &Shown, nullptr, &Destroyed, nullptr, nullptr);
    Put("Window", window);
    ZrWidget control = ZrCreateControl(window, 0, 0, 100, 100, "", 0, 0, nullptr, nullptr);
    Put("Control", control);
    ZrWidget box =
        ZrCreateContainerWidget(control, Rs("CreateColourLabel"), 10, 10, 300, 100, 15, nullptr);
    Put("ColorContainer", box);
    Put("ColorButton", ZrCreateButton(box, 12, 12, Rs("Color"), nullptr, 0, 0, &ChooseColour));
    Put("Swatch", ZrCreateCanvas(box, 100, 12, 20, 20, "", 0, 0, &PaintSwatch, nullptr, nullptr,
                                 nullptr, 0, 0));
    ZrAutoSizeContainer(box, 5);
    Put("AreaListMessage", ZrCreateFittedMessage(control, 10, 122, Rs("AreaListLabel"), nullptr));
    ZrWidget area = ZrCreateDropDownListBox(control, 80, 122, 130, 88, &AreaChosen);
    // Each pair holds the key of the translated label and the fixed name of the row. Rows are
    // selected by the fixed name, so this does not depend on the language.
    for (auto [label, name] : {std::pair<const char*, const char*> {"SelectObj", "SelectObj"},
                               {"SelectGroup", "Group"},
                               {"SelectRoom", "Room"},
                               {"SelectAll", "All"}})
        ZrAppendDropDownListBox(area, Rs(label), name);
    ZrSelectDropDownListBoxStr2(area, "SelectObj");
    Put("AreaListDropDown", area);
    Put("OKButton", ZrCreateButton(control, 0, 0, Rs("OkButtonLabel"), nullptr, 1, 0,
                                   &PressOkToArea<W, ApplyToObj>));
    Put("CancelButton",
        ZrCreateButton(control, 0, 0, Rs("Cancel"), nullptr, 0, 1, &ZrAllowPopupClose));
    Put("ApplyButton", ZrCreateButton(control, 0, 0, Rs("Apply"), nullptr, 0, 0,
                                      &PressApplyToArea<W, ApplyToObj>));
    // Must come last: it looks up the widgets by name and replaces the provisional positions given
    // above.
    LayOut();
}

}  // namespace

void OpenRevisionCloudPopup()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}
