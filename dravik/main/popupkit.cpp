// The product's dialogs built from their layout scripts.
#include "dravik/main/popupkit.h"

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/resfile.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"

ZR_SOURCE_NAME("dravik/main/popupkit");

namespace {

constexpr const char kPkg[] = "DravikMain";
constexpr int32_t kScriptFileFlags = int32_t(0x80000000u);

}  // namespace

void DravikBeginPopup(const char* popup, const char* file, ReloadPopupFn reopen)
{
    const int32_t previous = GetResCompile();
    PutPopupRSPkg(kPkg, popup);
    PutReloadPopup(kPkg, popup, "Window", reopen);
    char script[260];
    mSafeSPrintfN(script, sizeof script, "%s/dravik/res/main/popup/%s", GetHomeDir(), file);
    SetResCompile(1);
    if (!LoadResFile(script, kScriptFileFlags))
        ZR_ERROR("ERROR", "can't open resource file '%s'\n", script);
    SetResCompile(previous);
    InitForth();
    ResetRSWidgetProps();
}

ZrWidget DravikPutPopupWidget(const char* popup, const char* name, ZrWidget widget)
{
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
