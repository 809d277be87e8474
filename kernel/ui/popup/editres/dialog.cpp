// What the resource editor's dialogs share.
#include "kernel/ui/popup/editres/dialog.h"

#include <string>

#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"

ZR_SOURCE_NAME("kernel/ui/popup/editres/dialog");

namespace {
constexpr const char* kPkg = "ZR";
}  // namespace

ZrWidget EditResDialogWidget(const char* popup, const char* name)
{
    return ZrGetWidgetExact(kPkg, popup, name);
}

void PutEditResDialogWidget(const char* popup, const char* name, ZrWidget widget)
{
    ZrPutWidget(kPkg, popup, name, widget);
}

const char* EditResText(const char* key) { return GetRs(kPkg, key); }

void DeclareEditResDialog(const char* popup, ReloadPopupFn reopen)
{
    if (!GetRSPkgParent((std::string(kPkg) + popup).c_str())) PutPopupRSPkg(kPkg, popup);
    PutReloadPopup(kPkg, popup, "Window", reopen);
}

ZrWidget BeginEditResDialog(const char* popup, ReloadPopupFn reopen, ZrPopupShowCB shown,
                            ZrPopupCloseCB closing, int width, int height, const char* titleKey)
{
    DeclareEditResDialog(popup, reopen);
    ZrWidget window =
        CreatePopup(ZrGetWidget(kPkg, "Main", "Window"), shown, closing, 1, nullptr, nullptr, width,
                    height, EditResText(titleKey), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    PutEditResDialogWidget(popup, "Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, width, height, nullptr, 0, 0);
    PutEditResDialogWidget(popup, "Control", control);
    return control;
}

void AddEditResDialogButtons(const char* popup, ZrWidget box, int y, ZrButtonCB apply,
                             ZrButtonCB cancel, ZrButtonCB ok)
{
    PutEditResDialogWidget(popup, "ApplyBTN",
                           CreateButton(box, apply, 10, y, EditResText("Apply"), 0, 0, nullptr));
    PutEditResDialogWidget(popup, "CancelBTN",
                           CreateButton(box, cancel, 10, y, EditResText("Cancel"), 0, 1, nullptr));
    PutEditResDialogWidget(popup, "OkBTN",
                           CreateButton(box, ok, 10, y, EditResText("Ok"), 1, 0, nullptr));
}
