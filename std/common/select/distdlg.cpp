// The Distribute dialog: the type of spacing (none, equal gaps between edges, equal steps between
// centres), an alignment run first and the direction. Its choices are kept on the
// multi-selection they were made for. Built in code; it follows the selection while it is open.
#include <algorithm>
#include <cstring>
#include <utility>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/common/prop.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/popup.h"
#include "std/common/select/arrange.h"
#include "std/common/select/dialogs.h"
#include "std/common/select/multisel.h"
#include "std/common/stdsyms.h"

namespace {

// Builds a popup of two drop-downs, a direction choice and three buttons, and turns what is picked
// there into calls of the alignment and distribution functions. The widgets are found by name in
// the package's widget table, so no widget pointers are kept between calls. Build creates them,
// LayOut measures and places them, and RefreshDistribute loads the choices stored on the current
// multi-selection. OK and Apply both go through Act, which runs the operations and then stores the
// type and the alignment. While gRefreshing is set, TypeChosen ignores selections made by the code
// itself.
constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "Distribute";

// Set while LayOut or RefreshDistribute changes the widgets. Both clear it at their end, so an
// early return added between would leave TypeChosen deaf to the user.
bool gRefreshing = false;

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
const char* Rs(const char* key) { return GetRs(kPkg, key); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
// The window entry is tested first because Destroyed removes it from the table; after that there
// is no popup to ask about.
bool IsShown() { return W("Window") && ZrIsPopupVisible(W("Window")); }

int X(const char* name) { return ZrGetWidgetX(W(name)); }
int Y(const char* name) { return ZrGetWidgetY(W(name)); }
int Wd(const char* name) { return ZrGetWidgetWidth(W(name)); }
int Ht(const char* name) { return ZrGetWidgetHeight(W(name)); }
int Bottom(const char* name) { return Y(name) + Ht(name); }

void EnableApply(bool on) { ZrEnableWidget(W("ApplyButton"), on ? 1 : 0); }

const char* Selected(const char* dropDown)
{
    // No selection and an empty name both become "None", so Act can compare and store the answer
    // without testing for null.
    const char* name = ZrGetDropDownListBoxSelection2(W(dropDown));
    return name && *name ? name : "None";
}

void EnableDirection(bool on) { ZrEnableChildren(W("DistributeDirContainer"), on ? 1 : 0); }

// A message right-aligned 5 pixels left of its drop-down, centred on it.
void PlaceBeside(const char* message, const char* dropDown)
{
    // With a drop-down at x = 100 and a message 80 wide, the message starts at 100 - 5 - 80 = 15
    // and ends at 95.
    ZrSetWidgetPos(W(message), X(dropDown) - 5 - Wd(message),
                   Y(dropDown) + Ht(dropDown) / 2 - Ht(message) / 2);
}

void LayOut()
{
    // The order below matters, because each position is computed from sizes and positions set
    // before it: drop-downs, messages, the settings frame, the direction frame, then the buttons.
    gRefreshing = true;
    ZrAutoSizeDropDownListBox(W("DistributeTypeDropDown"), 0);
    ZrAutoSizeDropDownListBox(W("AlignDropDown"), 0);
    // The wider message decides the column. If it is 80 wide, the drop-downs start at 100 and the
    // message itself at 15; a message 50 wide starts at 45, so both end at 95.
    const int a = std::max(Wd("DistributeTypeMessage"), Wd("AlignMessage"));
    const int wide = std::max(Wd("DistributeTypeDropDown"), Wd("AlignDropDown"));
    ZrSetWidgetPos(W("DistributeContainer"), 10, 10);
    ZrSetWidgetPos(W("DistributeTypeDropDown"), a + 20, 15);
    ZrSetWidgetPos(W("AlignDropDown"), a + 20, Bottom("DistributeTypeDropDown") + 12);
    // Both drop-downs get the width of the wider one. This comes after auto-sizing, which gives
    // each its own width, and before the settings frame is sized around them.
    for (const char* d : {"DistributeTypeDropDown", "AlignDropDown"})
        ZrSetWidgetSize(W(d), wide, Ht(d));
    PlaceBeside("DistributeTypeMessage", "DistributeTypeDropDown");
    PlaceBeside("AlignMessage", "AlignDropDown");
    ZrWidget settings = W("DistributeContainer");
    ZrSetWidgetSize(settings, ZrGetWidgetRight(W("AlignDropDown")) + 12,
                    Bottom("AlignDropDown") + 12);
    ZrWidget dir = W("DistributeDirContainer");
    ZrSetWidgetPos(W("DistributeDirCheckBox"), 7, 9);
    ZrSetWidgetPos(dir, ZrGetWidgetRight(settings) + 6, Y("DistributeContainer"));
    // The direction frame takes its height from the settings frame, so their lower edges agree and
    // the button row can be measured from either.
    ZrSetWidgetSize(dir, ZrGetWidgetRight(W("DistributeDirCheckBox")) + 8,
                    Ht("DistributeContainer"));
    const int below = Bottom("DistributeDirContainer") + 12;
    // The buttons are placed from right to left. If the direction frame ends at 400, an Apply
    // button 60 wide starts at 340, a Cancel button 60 wide at 274 and an OK button 50 wide at
    // 218.
    ZrSetWidgetPos(W("ApplyButton"), ZrGetWidgetRight(dir) - Wd("ApplyButton"), below);
    ZrSetWidgetPos(W("CancelButton"), X("ApplyButton") - 6 - Wd("CancelButton"), below);
    ZrSetWidgetPos(W("OKButton"), X("CancelButton") - 6 - Wd("OKButton"), below);
    ZrAutoSizeWidget(W("Control"), 6);
    ZrFitPopupToChildren(W("Window"));
    gRefreshing = false;
}

void Act()
{
    // All choices are read before anything runs, so the alignment and the distribution work from
    // one state of the dialog.
    const char* type = Selected("DistributeTypeDropDown");
    const char* align = Selected("AlignDropDown");
    const char* dir = ZrCheckBoxWidgetSelected2(W("DistributeDirCheckBox"));
    if (!dir) dir = "None";
    static const std::pair<const char*, int32_t> kAligns[] = {
        {"Left", kAlignLeft}, {"Right", kAlignRight}, {"Up", kAlignUp}, {"Down", kAlignDown}};
    // The alignment runs before the distribution, which therefore spaces the clusters from their
    // aligned positions. "None" matches no entry and moves nothing.
    for (auto [name, kind] : kAligns)
        if (std::strcmp(align, name) == 0) AlignMultiSelect(kind);
    const bool horizontal = std::strcmp(dir, "Horizontal") == 0;
    const bool vertical = std::strcmp(dir, "Vertical") == 0;
    const bool centres = std::strcmp(type, "Centers") == 0;
    const bool edges = std::strcmp(type, "Edges") == 0;
    // At most one of the four calls runs, since each needs one direction and one type.
    // "Horizontal" with "Edges" calls DistributeEdgesX; a type of "None" calls none of them.
    if (horizontal && centres) DistributeCentersX();
    if (horizontal && edges) DistributeEdgesX();
    if (vertical && centres) DistributeCentersY();
    if (vertical && edges) DistributeEdgesY();
    // The selection is asked for again after the operations and may be null; then the choices are
    // not stored. The direction is not among the stored ones.
    if (Snapper* multi = GetMultiSelectObj()) {
        PutStrProp(multi, &StdCommonProp::DistTypeChoice, type);
        PutStrProp(multi, &StdCommonProp::AlignChoice, align);
    }
    FlushUpdates();
}

void TypeChosen(ZrWidget, const char*, const char* name)
{
    if (gRefreshing || !name) return;
    // A direction has a meaning only with a spacing type, so "None" greys the direction frame out
    // and the other types bring it back.
    EnableDirection(std::strcmp(name, "None") != 0);
    EnableApply(true);
}

// This has no test of gRefreshing; RefreshDistribute switches Apply off as its last widget change,
// which covers calls made while it loads.
void Changed(ZrWidget, const char*, const char*) { EnableApply(true); }

int PressOk(ZrWidget)
{
    Act();
    return 1;
}

int PressApply(ZrWidget)
{
    Act();
    // Apply stays off until a choice changes again, as the current ones have just been carried
    // out.
    EnableApply(false);
    return 0;
}

void Shown(ZrWidget)
{
    LayOut();
    RefreshDistribute();
}

// With the entry gone, W("Window") finds nothing and the next Distribute builds the dialog anew.
void Destroyed(ZrWidget) { ZrRemoveWidget(kPkg, kPopup, "Window"); }

void Build();

void Reopen(double x, double y, float, float)
{
    // Build makes new widgets under the same names, so the window fetched next is the new one,
    // which is then put back at the old position.
    Build();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

ZrWidget DropDown(ZrWidget parent, ZrComboBoxSelectCB chosen,
                  std::initializer_list<std::pair<const char*, const char*>> items)
{
    ZrWidget box = ZrCreateDropDownListBox(parent, 0, 0, 120, 120, chosen);
    // In each pair the first string is the name that Selected returns and Act compares, the second
    // the resource key of the visible text. Translating the text leaves the names as they are.
    for (auto [name, key] : items) ZrAppendDropDownListBox(box, Rs(key), name);
    return box;
}

// The info control's refresh after every command.
void RefreshAfterCommand() { RefreshDistribute(); }

void Build()
{
    // The initialiser of a function's static runs once, so building the dialog again does not
    // register the refresh a second time.
    static const bool refreshing = (PutUpdateCallback(&RefreshAfterCommand), true);
    (void)refreshing;
    PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &Reopen);
    ZrWidget window =
        ZrCreatePopup(ZrGetWidget("ZR", "Main", "Window"), 100, 100, Rs("DistributeLabel"), 1, 0, 0,
                      0, 0, 0, 0, 0, 0, &Shown, nullptr, &Destroyed, nullptr, nullptr);
    Put("Window", window);
    ZrWidget control = ZrCreateControl(window, 0, 0, 100, 100, "", 0, 0, nullptr, nullptr);
    Put("Control", control);
    ZrWidget settings =
        ZrCreateContainerWidget(control, Rs("Settings"), 10, 10, 200, 80, 15, nullptr);
    Put("DistributeContainer", settings);
    Put("DistributeTypeMessage",
        ZrCreateFittedMessage(settings, 0, 0, Rs("DistributeType"), nullptr));
    Put("DistributeTypeDropDown",
        DropDown(
            settings, &TypeChosen,
            {{"None", "None"}, {"Edges", "EquidistantEdges"}, {"Centers", "EquidistantCenters"}}));
    Put("AlignMessage", ZrCreateFittedMessage(settings, 0, 0, Rs("Align"), nullptr));
    Put("AlignDropDown", DropDown(settings, &Changed,
                                  {{"None", "None2"},
                                   {"Left", "Left"},
                                   {"Right", "Right"},
                                   {"Up", "Up"},
                                   {"Down", "Down"}}));
    ZrWidget dir =
        ZrCreateContainerWidget(control, Rs("DistributeDir"), 220, 10, 120, 80, 15, nullptr);
    Put("DistributeDirContainer", dir);
    ZrWidget radio = ZrCreateCheckBoxWidget(dir, 7, 9, "", 1, 1, 0, nullptr, &Changed);
    ZrAppendCheckBox(radio, Rs("Horizontal"), "Horizontal");
    ZrAppendCheckBox(radio, Rs("Vertical"), "Vertical");
    // One direction is chosen from the start, so picking a type is enough to make Apply do
    // something.
    ZrSelectCheckBoxWidget2(radio, "Horizontal", 0);
    Put("DistributeDirCheckBox", radio);
    Put("OKButton", ZrCreateButton(control, 0, 0, Rs("OkButtonLabel"), nullptr, 1, 0, &PressOk));
    Put("CancelButton",
        ZrCreateButton(control, 0, 0, Rs("Cancel"), nullptr, 0, 1, &ZrAllowPopupClose));
    Put("ApplyButton", ZrCreateButton(control, 0, 0, Rs("Apply"), nullptr, 0, 0, &PressApply));
    LayOut();
}

}  // namespace

void Distribute()
{
    // A window that still exists is shown again with its widgets; it is built on first use or
    // after Destroyed has run.
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

int32_t RefreshDistribute()
{
    if (!IsShown()) return 0;
    gRefreshing = true;
    ZrEnableChildren(W("Control"), 1);
    // With fewer than two live clusters CanDistribute answers 0 and greys out everything, which is
    // why Cancel is switched on again right after.
    ZrEnableChildren(W("Control"), CanDistribute());
    ZrEnableWidget(W("CancelButton"), 1);
    Snapper* multi = GetMultiSelectObj();
    auto choice = [multi](EnumSym symbol) -> const char* {
        const char* name =
            multi ? reinterpret_cast<const char*>(GetPropOrNil(multi, symbol)) : nullptr;
        // A selection that has not been through this dialog, or no selection at all, shows "None"
        // in both lists.
        return name && *name ? name : "None";
    };
    const char* type = choice(&StdCommonProp::DistTypeChoice);
    ZrSelectDropDownListBoxStr2(W("DistributeTypeDropDown"), type);
    ZrSelectDropDownListBoxStr2(W("AlignDropDown"), choice(&StdCommonProp::AlignChoice));
    // Selecting the type in code goes past TypeChosen while gRefreshing is set, so the direction
    // frame has to be greyed out here.
    if (std::strcmp(type, "None") == 0) EnableDirection(false);
    EnableApply(false);
    gRefreshing = false;
    return 1;
}
