// "DBMSM1": the databases offered for editing.
#include <cstdint>

#include "kernel/arch/win32/sysdep/widget/pnllist.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/error.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/rswidget.h"
#include "kernel/ui/dbedit/dbdialog.h"
#include "kernel/ui/dbedit/dbedit.h"

ZR_SOURCE_NAME("kernel/dbms/menu1");

using namespace dbedit;

namespace {

constexpr const char* kDialog = "DBMSM1";

ZrWidget W(const char* name) { return Widget(kDialog, name); }

void EnableOpen()
{
    // Locked, Open stays disabled until the password is given.
    ZrEnableWidget(W("OpenButton"),
                   DBMSAdminPasswdOk() && ZrGetPanelListSelectedIndex(W("DBList")) >= 0);
}

// Repeats the tests behind EnableOpen, because ActivateDb calls this directly and so bypasses the
// button's disabled state.
int PressOpen(ZrWidget)
{
    if (!DBMSAdminPasswdOk()) return 0;
    const int index = ZrGetPanelListSelectedIndex(W("DBList"));
    if (index < 0 || index >= CountEditableDbs()) return 0;
    // Unsaved edits of the database now open are not dropped without asking.
    if (!DBMSConfirmDropCurrentDb()) return 0;
    // The sheet still shows a table of the database that is about to be replaced, so it is hidden
    // before the load.
    if (DBMSGetSheetTable() && IsShown("DBMSM3")) DBMSHideMenu3();
    // The table list is filled when it is shown: hidden first, it lists the new database's.
    DBMSHideMenu2();
    // Must come before DBMSShowMenu2, whose list is filled from the current database.
    DBMSLoadCurrentDB(GetEditableDbPath(index));
    DBMSShowMenu2();
    RunPopupCallback(kPkg, "DBMSM2");
    return 0;
}

void SelectDb(ZrWidget, const char*, const char*, int, int) { EnableOpen(); }

int ActivateDb(ZrWidget, const char*, const char*, int)
{
    PressOpen(nullptr);
    return 0;
}

int PressNewPasswd(ZrWidget)
{
    DBMSChangeAdminPasswd();
    return 0;
}

void Show(ZrWidget)
{
    if (!DBMSAdminPasswdOk()) {
        // Everything is disabled, then Cancel is given back so that the dialog can still be left
        // while it is locked.
        ZrEnableChildren(W("Control"), 0);
        ZrEnableWidget(W("CancelButton"), 1);
        // With none stored there is nothing to ask: the administrator sets one first.
        if (DBMSHasAdminPasswd())
            DBMSAskAdminPasswd();
        else
            ZrEnableWidget(W("NewPasswdButton"), 1);
    }
    ZrWidget list = W("DBList");
    // Show runs again on a later opening; without clearing, the databases would be listed twice.
    ZrClearPanelList(list);
    for (int32_t i = 0; i < CountEditableDbs(); i++)
        ZrAppendPanelList(list, GetEditableDbLabel(i), GetEditableDbPackage(i));
    ZrSelectPanelList(list, 0);
    ZrRedrawPanelList(list);
    // Runs after the selection is set, because Open depends on the selected index as well as on
    // the password.
    EnableOpen();
    if (DBMSGetAdminPasswdRequired())
        ZrShowWidget(W("NewPasswdButton"));
    else
        ZrHideWidget(W("NewPasswdButton"));
}

// A cancelled question or a failed save answers 0 before anything is undone, so the password, the
// table list and the database all stay.
int Close(ZrWidget)
{
    if (!DBMSConfirmDropCurrentDb()) return 0;
    DBMSForgetAdminPasswd();
    // Hidden while the database still exists; closing the table list also hides the sheet, which
    // reads its cells from that database.
    DBMSHideMenu2();
    DBMSDeleteCurrentDb();
    return 1;
}

void Build()
{
    ZrWidget control = BeginDialog(kDialog, "popup/dbms/menu1.res", &Show, &Close);
    ResetRSWidgetProps();
    Put(kDialog, "DBList",
        CreateRSPanelList(kPkg, kDialog, "DBList", control, &SelectDb, &ActivateDb, nullptr));
    ResetRSWidgetProps();
    Put(kDialog, "OpenButton", CreateRSButton(kPkg, kDialog, "OpenButton", control, &PressOpen));
    ResetRSWidgetProps();
    Put(kDialog, "CancelButton",
        CreateRSButton(kPkg, kDialog, "CancelButton", control, &PressCancel));
    ResetRSWidgetProps();
    Put(kDialog, "NewPasswdButton",
        CreateRSButton(kPkg, kDialog, "NewPasswdButton", control, &PressNewPasswd));
    EndWidgets();
    PlaceListButtons(kDialog);
    ZrWidget list = W("DBList");
    const PointValue at = ZrGetWidgetPos(list);
    // Uses the same gap of 12 below the list as PlaceListButtons, so all three buttons share one
    // row. It has to be placed before FitDialog, which sizes the control to its children.
    ZrSetWidgetPos(W("NewPasswdButton"), at.x, at.y + ZrGetWidgetHeight(list) + 12);
    FitDialog(kDialog);
}

}  // namespace

void DBMSShowMenu1()
{
    // Built on the first call only; later calls find the registered window and just show it.
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}
