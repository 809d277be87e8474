// "DBMSM2": the tables of the current database.
#include <cstdint>

#include "kernel/arch/win32/sysdep/widget/pnllist.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/rswidget.h"
#include "kernel/ui/dbedit/dbdialog.h"
#include "kernel/ui/dbedit/dbedit.h"

ZR_SOURCE_NAME("kernel/dbms/menu2");

using namespace dbedit;

namespace {

constexpr const char* kDialog = "DBMSM2";

ZrWidget W(const char* name) { return Widget(kDialog, name); }

// Serves both the button and ActivateTable, so it tests the selection itself.
int PressOpen(ZrWidget)
{
    ZrWidget list = W("DBList");
    const int index = ZrGetPanelListSelectedIndex(list);
    if (index < 0) return 0;
    // Hidden before the table name changes, so that closing the old sheet drops its table pointer
    // and the next show fits the sheet to the new table.
    if (DBMSGetSheetTable() && IsShown("DBMSM3")) DBMSHideMenu3();
    // Takes the second text of the entry, which Show filled with the table's own name; the first
    // is the displayed label from GetRsKey and would not serve for finding the table.
    DBMSSetCurrentTableName(ZrGetPanelList2(list, index));
    DBMSShowMenu3();
    RunPopupCallback(kPkg, "DBMSM3");
    return 0;
}

void SelectTable(ZrWidget, const char*, const char*, int, int)
{
    ZrEnableWidget(W("OpenButton"), 1);
}

int ActivateTable(ZrWidget, const char*, const char*, int)
{
    PressOpen(nullptr);
    return 0;
}

void Show(ZrWidget)
{
    ZrWidget list = W("DBList");
    // The list is rebuilt from the current database on each show, so entries of an earlier
    // database do not remain.
    ZrClearPanelList(list);
    if (const DBMSDatabase* db = DBMSGetCurrentDb()) {
        // Enabled again after a show that found no database.
        ZrEnableChildren(W("Control"), 1);
        for (const DBMSTable* table : db->tables)
            ZrAppendPanelList(list, GetRsKey(table->name), table->name);
        ZrSelectPanelList(list, 0);
        ZrRedrawPanelList(list);
    } else {
        // Without a database there is nothing to choose, so Cancel alone is left usable.
        ZrEnableChildren(W("Control"), 0);
        ZrEnableWidget(W("CancelButton"), 1);
    }
    // Has to come last: enabling or disabling the children above changed this button too, and now
    // the selection decides.
    ZrEnableWidget(W("OpenButton"), ZrGetPanelListSelectedIndex(list) >= 0);
}

// The sheet shows a table chosen here, so it does not outlive this dialog.
int Close(ZrWidget)
{
    DBMSHideMenu3();
    return 1;
}

void Build()
{
    ZrWidget control = BeginDialog(kDialog, "popup/dbms/menu2.res", &Show, &Close);
    ResetRSWidgetProps();
    Put(kDialog, "DBList",
        CreateRSPanelList(kPkg, kDialog, "DBList", control, &SelectTable, &ActivateTable, nullptr));
    ResetRSWidgetProps();
    Put(kDialog, "OpenButton", CreateRSButton(kPkg, kDialog, "OpenButton", control, &PressOpen));
    ResetRSWidgetProps();
    Put(kDialog, "CancelButton",
        CreateRSButton(kPkg, kDialog, "CancelButton", control, &PressCancel));
    EndWidgets();
    // Works on registered widgets, hence after the Put calls; FitDialog follows because it needs
    // the final positions.
    PlaceListButtons(kDialog);
    FitDialog(kDialog);
}

}  // namespace

void DBMSShowMenu2()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

// Does nothing when the dialog was not built or is not shown, so callers need not test first.
void DBMSHideMenu2() { HideIfShown(kDialog); }
