// Opening the family's dialogs: a double click on an object (not while it is dragged) or the
// setup entry of its context menu opens the dialog of its kind.
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/core/animate/animate.h"
#include "kernel/rswidget/popup.h"
#include "std/common/classkit.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/newstairs/stairsdlg.h"

namespace {

struct Kind {
    int32_t (*is)(const Snapper*);
    void (*open)();
    const char* popup;
};
const Kind kKinds[] = {
    {&IsBasicStairs, &OpenNewStairsDialog, "NewStairs"},
    {&IsLanding, &OpenLandingDialog, "Landing"},
    {&IsBanister, &OpenBanisterDialog, "Banister"},
};

const Kind* KindOf(const Snapper* obj)
{
    for (const Kind& k : kKinds)
        if (k.is(obj)) return &k;
    return nullptr;
}

// The menu's command knows no object: the one the menu was opened on is kept.
const Kind* gMenuKind = nullptr;

void Open(const Kind* kind)
{
    if (!kind) return;
    kind->open();
    RunPopupCallback("StdCommonWall", kind->popup);
}

void RunSetup() { Open(gMenuKind); }

void Click2(Snapper* obj, PointValue)
{
    if (!IsAnimating(obj)) Open(KindOf(obj));
}

intptr_t ContextMenu(Snapper* obj, pseq* items, PointValue)
{
    gMenuKind = KindOf(obj);
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items,
               ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs("StdCommonWall", "SetupMenuItem"), "",
                             "", 1, 0, 0, &RunSetup, nullptr));
    return 0;
}

}  // namespace

void SetFamilyDialogSlots(SnapperClass* klass)
{
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
}
