// The Help and Company menu entries.
#include "std/common/menus.h"

#include <cstring>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/common/cfgtables.h"
#include "std/common/reseditdb.h"
#include "std/common/stdui.h"

namespace {

// One menu entry. The key finds the row, names the menu item and is the resource name of its
// label. The dialog name is only used to test whether the dialog exists; open repeats it because a
// plain function pointer cannot carry it, so change both together.
struct DialogItem {
    const char* key;
    const char* dialog;
    void (*open)();
};

const DialogItem kItems[] = {
    {"HelpDeskMenuItem", "HelpDesk", [] { OpenStdCommonDialog("HelpDesk"); }},
    {"AboutMenuItem", "About", [] { OpenStdCommonDialog("About"); }},
    {"QuotationInfoMenuItem", "QuotationPopup", [] { OpenStdCommonDialog("QuotationPopup"); }},
    {"CalcSheetLabel", "Calc", [] { OpenStdCommonDialog("Calc"); }},
    {"ResEditLabel", "EditRes",
     [] {
         // The hook goes in before the dialog opens, on every click of the entry.
         InstallNewLanguageHook();
         OpenStdCommonDialog("EditRes");
     }},
};

// A key without a row in kItems adds nothing and reports nothing.
void Add(pseq* items, const char* key)
{
    for (const DialogItem& item : kItems)
        if (std::strcmp(item.key, key) == 0) {
            // Tested each time the item is made. A greyed entry also gets a null callback, so it
            // has nothing to run.
            const int enabled = HasStdCommonDialog(item.dialog);
            AppendPSeq(items, ZrNewMenuItem(nullptr, key, GetRs("StdCommon", key), "", "", enabled,
                                            0, 0, enabled ? item.open : nullptr, nullptr));
        }
}

void Separator(pseq* items)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
}

// Only the first argument may be null, which matches nothing.
bool Is(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

}  // namespace

intptr_t AddStdCommonMenus(PkgObject*, const char* window, const char* menu, void* list)
{
    auto* items = static_cast<pseq*>(list);
    if (!items || !Is(window, "Main")) return 0;
    if (Is(menu, "HelpMenu")) {
        if (ShowsStdDeveloperAids()) {
            Separator(items);
            Add(items, "HelpDeskMenuItem");
        }
        Separator(items);
        Add(items, "AboutMenuItem");
    } else if (Is(menu, "CompanyMenu")) {
        // The company entries appear only when the main package is also the first toolbox package;
        // if either name is null, the menu stays as it was.
        const char* mainPkg = GetMainPkgName();
        const char* pagePkg = GetFirstToolboxPkg();
        if (!mainPkg || !pagePkg || std::strcmp(mainPkg, pagePkg) != 0) return 0;
        Add(items, "QuotationInfoMenuItem");
        Add(items, "CalcSheetLabel");
        Separator(items);
        if (IsDeveloper()) Add(items, "ResEditLabel");
    }
    return 0;
}
