/*
 * Opens the frame of a scripted dialog: it sets the text package, notes the reopen function, loads
 * the layout script when needed, and then makes the window and, if asked, one control inside it.
 * The script has to be loaded and Forth initialised before the first widget is made. Both widgets
 * go into the resource widgets' registry and the popup's. The Forth dictionary is left as it is on
 * return, so the opener can build further widgets into the window and clear it afterwards.
 */
#include "kernel/core/ui/scriptdlg.h"

#include <cstdio>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"

ZR_SOURCE_NAME("kernel/core/ui/scriptdlg");

namespace {

ZrWidget PutBoth(const char* pkg, const char* popup, const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(pkg, popup, name, widget);
    return widget;
}

// A lookup that gives back the very name it was asked for, "Window", means there is no such
// script; a different text is the script itself.
bool IsScriptMissing(const char* pkg, const char* popup)
{
    return std::strcmp(OpenRSScript(pkg, popup, "Window"), "Window") == 0;
}

// The script is compiled as it loads, whatever the loads before wanted.
void LoadScript(const char* script, const char* pkg, const ScriptDialogWindow& look)
{
    const int32_t previous = GetResCompile();
    SetResCompile(1);
    switch (look.place) {
    case kScriptInPackage:
        LoadPkgResFile(pkg, script, nullptr, look.loadFlags);
        break;
    case kScriptInKernel:
        LoadDrawRes(script, look.loadFlags);
        break;
    case kScriptAtPath:
        if (!LoadResFile(script, look.loadFlags))
            ZR_ERROR("ERROR", "can't open resource file '%s'\n", script);
        break;
    }
    // The three cases above break to this line, so later loads get back the compile setting they
    // had before.
    SetResCompile(previous);
}

}  // namespace

ScriptDialogFrame BeginScriptDialog(const char* pkg, const char* popup, const char* script,
                                    ReloadPopupFn reopen, ZrPopupShowCB shown,
                                    const ScriptDialogWindow& look)
{
    if (look.textParent) {
        char texts[256];
        // For package "ZR" and popup "RoomSetup" the text package is "ZRRoomSetup"; snprintf cuts
        // a name longer than 255 characters.
        std::snprintf(texts, sizeof texts, "%s%s", pkg, popup);
        PutRSPkg(texts, look.textParent);
    } else {
        PutPopupRSPkg(pkg, popup);
    }
    if (reopen) PutReloadPopup(pkg, popup, "Window", reopen);
    // Without loadOnce the script is loaded at every opening; with it, only while the lookup finds
    // none.
    if (!look.loadOnce || IsScriptMissing(pkg, popup)) LoadScript(script, pkg, look);
    InitForth();
    ScriptDialogFrame frame {};
    ResetRSWidgetProps();
    const ZrWidget parent =
        look.parent ? look.parent : ZrGetWidget(look.ownerPkg, "Main", "Window");
    frame.window = PutBoth(pkg, popup, "Window",
                           CreateRSPopup(pkg, popup, "Window", parent, shown, look.closing,
                                         look.positionMode, look.resized, nullptr));
    // The frame was value-initialised, so control is null here.
    if (!look.control) return frame;
    ResetRSWidgetProps();
    frame.control = PutBoth(pkg, popup, "Control",
                            CreateRSControl(pkg, popup, "Control", frame.window, nullptr, nullptr));
    return frame;
}
