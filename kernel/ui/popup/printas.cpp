// The print-as popup.
#include "kernel/ui/popup/printas.h"

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/pnllist.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/common/cfgtables.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"

// Lists the configured packages that can print and runs the print dialog of the one chosen. The
// rows come from the configuration's package hash table, filtered by Prints, and each row carries
// its package key beside its label. A double role falls to PrintSelectedCompany: the list's
// activation and the execute button both end there, and its result tells the popup whether to
// close. The window is built on the first opening and reused later, with its list filled again
// through the refresh callback.
ZR_SOURCE_NAME("kernel/ui/popup/printas");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "PrintCompanys";

ZrWidget Find(const char* name) { return ZrGetWidget(kPkg, kPopup, name); }

void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

int Activated(ZrWidget, const char*, const char*, int) { return PrintSelectedCompany(); }
int Execute(ZrWidget) { return PrintSelectedCompany(); }

// The package must exist, have a print property and have a lazy parent. The null test comes first
// because the property is read from the package object.
bool Prints(const char* name)
{
    PkgObject* pkg = GetPkg(name);
    return pkg && GetPropOrNil(pkg, &cCurPkgSym::hasPrint) && GetLazyPkgParent(name);
}

}  // namespace

void OpenPrintCompanysPopup()
{
    if (!Find("Window")) BuildPrintCompanysPopup();
    ZrPopupShow(Find("Window"));
}

void BuildPrintCompanysPopup()
{
    ScriptDialogWindow look;
    look.place = kScriptInKernel;
    const ScriptDialogFrame frame =
        BeginScriptDialog(kPkg, kPopup, "popup/printas.res", &ReopenPrintCompanysPopup,
                          &RefreshPrintCompanysPopup, look);
    ZrWidget window = frame.window, control = frame.control;
    ResetRSWidgetProps();
    Put("CompanyList",
        CreateRSPanelList(kPkg, kPopup, "CompanyList", control, nullptr, &Activated, nullptr));
    ResetRSWidgetProps();
    Put("ExecuteButton", CreateRSButton(kPkg, kPopup, "ExecuteButton", control, &Execute));
    ResetRSWidgetProps();
    Put("CancelButton", CreateRSButton(kPkg, kPopup, "CancelButton", control, &ZrAllowPopupClose));
    ClearForthDict();
    // Filled before the sizing calls below, so the list has its rows when the popup is measured.
    FillCompanyList();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

void ReopenPrintCompanysPopup(double x, double y, float, float)
{
    BuildPrintCompanysPopup();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

void RefreshPrintCompanysPopup(ZrWidget)
{
    // FillCompanyList only appends; without this each showing would add the same packages again.
    ZrClearPanelList(Find("CompanyList"));
    FillCompanyList();
}

void FillCompanyList()
{
    ZrWidget list = Find("CompanyList");
    const StrHash2* table = GetConfigPkgTable();
    if (!list || !table) return;
    // The mask is the highest bucket index, hence <=: a mask of 7 means 8 buckets, each the head
    // of a chain.
    for (int b = 0; b <= table->outer->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(table->outer->buckets[b]); e; e = e->next) {
            if (!Prints(e->key)) continue;
            // A package without a list text is shown by its key. The key is also the row's second
            // string, which PrintSelectedCompany reads back.
            const char* label = GetPkgPrintListText(e->key);
            ZrAppendPanelList(list, label ? label : e->key, e->key);
        }
    ZrSelectPanelList(list, 0);
}

int32_t CountPrintPackages()
{
    const StrHash2* table = GetConfigPkgTable();
    if (!table) return 0;
    int32_t count = 0;
    for (int b = 0; b <= table->outer->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(table->outer->buckets[b]); e; e = e->next)
            if (Prints(e->key)) count++;
    return count;
}

int PrintSelectedCompany()
{
    ZrWidget list = Find("CompanyList");
    // A negative index means no row is selected; 0 then keeps the popup open.
    if (!list || ZrGetPanelListSelectedIndex(list) < 0) return 0;
    const char* name = ZrGetPanelListSelected2(list);
    if (!name || !*name) return 0;
    RunPkgPrintDialog(name);
    return 1;
}
