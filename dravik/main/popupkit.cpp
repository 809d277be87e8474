// The product's dialogs built from their layout scripts.
#include "dravik/main/popupkit.h"

#include <cstdarg>
#include <cstdio>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"

// Wraps the steps the product's dialogs share when they are built from layout scripts. A build
// begins with DravikBeginPopupWindow, passes each widget through DravikPutPopupWidget as it is
// made, and finishes with DravikEndPopup, which clears the interpreter's dictionary; later code
// finds the widgets by popup and name.
ZR_SOURCE_NAME("dravik/main/popupkit");

namespace {

constexpr const char kPkg[] = "DravikMain";
constexpr int32_t kScriptFileFlags = int32_t(0x80000000u);

}  // namespace

ZrWidget DravikPutPopupWidget(const char* popup, const char* name, ZrWidget widget)
{
    // Registered twice: by bare name with the script layer, and by package, popup and name for
    // look-ups after the build. The reset keeps this widget's properties from reaching the next
    // one.
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, popup, name, widget);
    ResetRSWidgetProps();
    return widget;
}

void DravikEndPopup() { ClearForthDict(); }

ZrWidget DravikPopupWidget(const char* popup, const char* name)
{
    return ZrGetWidgetExact(kPkg, popup, name);
}

int DravikIsPopupShown(const char* popup)
{
    ZrWidget window = DravikPopupWidget(popup, "Window");
    return window && ZrIsPopupVisible(window) ? 1 : 0;
}

ZrWidget DravikBeginPopupWindow(const char* popup, const char* file, ReloadPopupFn reopen,
                                ZrPopupShowCB shown, ZrPopupCloseCB closing)
{
    char script[260];
    mSafeSPrintfN(script, sizeof script, "%s/dravik/res/main/popup/%s", GetHomeDir(), file);
    ScriptDialogWindow look;
    look.closing = closing;
    look.loadFlags = kScriptFileFlags;
    look.place = kScriptAtPath;
    ZrWidget control = BeginScriptDialog(kPkg, popup, script, reopen, shown, look).control;
    ResetRSWidgetProps();
    return control;
}

void DravikShowPopupAt(const char* popup, double x, double y)
{
    ZrWidget window = DravikPopupWidget(popup, "Window");
    // Placed before it is shown, so that it does not appear elsewhere first.
    ZrSetWidgetPos(window, x, y);
    ZrPopupShow(window);
}

void DravikCellText(char* buffer, int size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, static_cast<size_t>(size), format, args);
    va_end(args);
    // The returned length leaves out the terminating null: 12 characters into a buffer of 10 keep
    // 9 and report 3 too many.
    if (n >= size)
        ZR_ERROR("ERROR", "mysprintf: buffer owerwrite, buf[%d] by %d char", size, n + 1 - size);
}
