// The "New room" dialog's builder and its two buttons.
#include "kernel/core/ui/roomsetup.h"

#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/rswidget.h"

ZR_SOURCE_NAME("kernel/rswidget/roomsetup");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "RoomSetup";

// Reads the registry keyed by package, popup and name, which Put fills, so it finds a widget only
// after the building loop has made it.
ZrWidget Find(const char* name) { return ZrGetWidget(kPkg, kPopup, name); }

const char* Text(const char* name)
{
    const char* text = ZrTextFieldInput(Find(name));
    return text ? text : "";
}

// Gathers the fields into the waiting call's arguments and then answers it with 1. The arguments
// are looked up at press time rather than kept from the opening; when there are none, the press
// changes nothing. ReturnPopup has to stay last, because it ends the call whose arguments are
// filled here.
int PressOk(ZrWidget)
{
    PopupCallArgs* args = FindPopupCallArgs(kPkg, kPopup);
    if (!args) return 1;
    PutPopupArgStr(args, "name", Text("Name"));
    PutPopupArgReal(args, "width", ZrDistFieldInput(Find("Width")));
    PutPopupArgReal(args, "depth", ZrDistFieldInput(Find("Depth")));
    PutPopupArgInt(args, "height", ZrNumericFieldInput(Find("Height")));
    // The selection may come back as null, for the floor as for the walls; the opener then gets an
    // empty text, so both keys are present in the answer either way.
    const char* floor = ZrCheckBoxWidgetSelected2(Find("Floor"));
    PutPopupArgStr(args, "floor", floor ? floor : "");
    const char* walls = ZrGetDropDownListBoxSelection2(Find("Walls"));
    PutPopupArgStr(args, "walls", walls ? walls : "");
    PutPopupArgStr(args, "notes", Text("Notes"));
    ReturnPopup(kPkg, kPopup, 1);
    return 1;
}

// Hiding the dialog ends a call that is still open; after OK there is none left.
int CloseWindow(ZrWidget)
{
    if (IsPopupCalled(kPkg, kPopup)) CancelPopup(kPkg, kPopup);
    return 1;
}

// Cancel takes the same way out as closing the window, so both end an open call by the one test in
// CloseWindow.
int PressCancel(ZrWidget window) { return CloseWindow(window); }

// Enters a widget in two registries: the resource widgets' by its name alone, and the popup's by
// package, popup and name. Find depends on the second.
void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

}  // namespace

ZrWidget OpenRoomSetup(ZrWidget parent, PopupReturnFn returnFn, PopupCallArgs* args)
{
    ScriptDialogWindow look;
    look.closing = &CloseWindow;
    look.positionMode = 2;
    look.place = kScriptInKernel;
    look.parent = parent;
    // With no control, BeginScriptDialog returns right after making the window, and the steps
    // below put the fields straight into it.
    look.control = false;
    look.loadOnce = true;
    const ZrWidget window =
        BeginScriptDialog(kPkg, kPopup, "roomsetup.res", nullptr, nullptr, look).window;
    // The call is registered under the same package and popup that PressOk and CloseWindow look
    // up, and before the window is shown, so that a press finds it.
    PutPopupCaller(kPkg, kPopup, returnFn, args);
    // The lambdas capture nothing, which is what lets them convert to this plain function pointer;
    // the window therefore has to reach them as the argument.
    struct Step {
        const char* name;
        ZrWidget (*make)(ZrWidget parent);
    };
    // Widgets are made in the order of this table. The names are also the keys PressOk reads the
    // fields by, so a name changed here has to change there too.
    const Step steps[] = {
        {"Intro", [](ZrWidget p) { return CreateRSMessage(kPkg, kPopup, "Intro", p); }},
        {"Name",
         [](ZrWidget p) {
             return CreateRSTxtField(kPkg, kPopup, "Name", p, nullptr, nullptr, nullptr);
         }},
        {"SizeDivider",
         [](ZrWidget p) { return CreateRSDivider(kPkg, kPopup, "SizeDivider", p, 1); }},
        {"Width",
         [](ZrWidget p) {
             return CreateRSDistField(kPkg, kPopup, "Width", p, nullptr, nullptr, nullptr);
         }},
        {"Depth",
         [](ZrWidget p) {
             return CreateRSDistField(kPkg, kPopup, "Depth", p, nullptr, nullptr, nullptr);
         }},
        {"Height",
         [](ZrWidget p) {
             return CreateRSNumField(kPkg, kPopup, "Height", p, nullptr, nullptr, nullptr);
         }},
        {"Floor", [](ZrWidget p) { return CreateRSCheckBox(kPkg, kPopup, "Floor", p, nullptr); }},
        {"WallsCaption",
         [](ZrWidget p) { return CreateRSSizedMessage(kPkg, kPopup, "WallsCaption", p, 0); }},
        {"Walls",
         [](ZrWidget p) { return CreateRSDropDownListBox(kPkg, kPopup, "Walls", p, nullptr); }},
        {"Notes",
         [](ZrWidget p) {
             return CreateRSMultiLineTxtField(kPkg, kPopup, "Notes", p, 0, 1, nullptr, nullptr,
                                              nullptr);
         }},
        {"Ok", [](ZrWidget p) { return CreateRSButton(kPkg, kPopup, "Ok", p, &PressOk); }},
        {"Cancel",
         [](ZrWidget p) { return CreateRSButton(kPkg, kPopup, "Cancel", p, &PressCancel); }},
    };
    for (const Step& step : steps) {
        // Properties are reset before each widget, as BeginScriptDialog does before the window, so
        // that none starts with those of the one before.
        ResetRSWidgetProps();
        Put(step.name, step.make(window));
    }
    // Counterpart of InitForth in BeginScriptDialog. It waits until the last widget has been made
    // from its script.
    ClearForthDict();

    // args may be null, and a call without "name" leaves the field as its script made it.
    if (args && HasPopupArg(args, "name"))
        ZrSetTextFieldInput(Find("Name"), static_cast<const char*>(GetPopupArg(args, "name")));
    // Both choices start at index 0, so OK finds a selection even when the user touches neither.
    ZrSelectCheckBoxWidgetIndex2(Find("Floor"), 0, 0);
    ZrSelectDropDownListBox(Find("Walls"), 0);
    ZrPopupShow(window);
    return window;
}
