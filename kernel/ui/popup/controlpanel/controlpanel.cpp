// The tab registry and the tabbed control panel.
#include "kernel/ui/popup/controlpanel/controlpanel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/quit.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/construct.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "kernel/ui/popup/controlpanel/tab3d.h"
#include "kernel/ui/popup/controlpanel/tabs.h"

// Keeps the registry of tabs and builds, lays out and runs the popup that shows them. Each enabled
// tab gets a page named after its registry index, which is how a tab finds its page again later.
// Showing the window runs the refresh hooks, the buttons run the apply or cancel hooks, and
// closing runs the close hooks. A setting applied by a tab may cause the panel to be rebuilt, and
// gConfirming, gReopenDue and gKeepPlace decide whether and where it then comes back. Tabs must be
// registered before the panel is built, since pages are made only then.
ZR_SOURCE_NAME("kernel/ui/popup/controlpanel/controlpanel");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kWindow = "TabbedControlPanel";

// Null until the first registration and again after FreeControlPanelTabs. Owns the tabs and their
// texts.
strpseq* gTabs = nullptr;
// While OK applies, a rebuild's reopen waits: OK closes the panel unless a tab refused.
bool gConfirming = false;
// Set while the panel stands where it stood before a rebuild: only a new opening centres it.
bool gKeepPlace = false;
// Set by Reopen when it is called during OK, along with the wanted place; PressOk reads and clears
// it.
bool gReopenDue = false;
PointValue gReopenAt {0, 0};

// Null becomes an empty text, so a tab's package and name can be compared and shown without a
// test. The registry frees the copy.
char* Copy(const char* text) { return strdup(text ? text : ""); }

ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kWindow, name); }

ZrWidget PageOf(int32_t index)
{
    char name[32];
    // Must match the name BuildPages gives the page.
    snprintf(name, sizeof name, "Tab%d", static_cast<int>(index));
    return Find(name);
}

// Every enabled tab from the last registered to the first, with its own page.
template <class Visit> void WalkBackwards(Visit visit)
{
    for (int32_t i = CountControlPanelTabs() - 1; i >= 0; --i) {
        ControlPanelTab* tab = GetControlPanelTab(i);
        // A disabled tab is passed over, while a visit that returns false ends the whole walk. The
        // page is looked up at each tab's turn, so it is current even if an earlier hook changed
        // the widgets.
        if (tab && tab->enabled && !visit(tab, PageOf(i))) return;
    }
}

// Decides when the tab control is updated: here before the refresh hooks run, in any other run
// only in LayOut after the control has its size.
bool IsSpecialRun() { return IsDeveloperMode() || IsConfigGroup("QuorvelGroup"); }

void PlaceButtonsUnderTabs()
{
    ZrWidget tabs = Find("TabControl");
    ZrWidget apply = Find("ApplyButton");
    // Without tabs there is no tab control, and the buttons keep the places they were built with.
    if (!tabs || !apply) return;
    const int32_t y = ZrGetWidgetDown(tabs) + 12;
    ZrSetWidgetPos(apply, ZrGetWidgetRight(tabs) - ZrGetWidgetWidth(apply), y);
    ZrSetWidgetY(Find("CancelButton"), y);
    ZrSetWidgetY(Find("OKButton"), y);
}

void LayOut()
{
    PlaceButtonsUnderTabs();
    // A tab that was enabled after the panel was built has no page and is left out.
    for (int32_t i = 0; i < CountControlPanelTabs(); ++i)
        if (GetControlPanelTab(i)->enabled && PageOf(i)) ZrAutoSizeContainer(PageOf(i), 5);
    if (ZrWidget tabs = Find("TabControl")) {
        ZrAutoSizeTabControl(tabs, 400, 100);
        if (!IsSpecialRun()) ZrUpdateTabControl(tabs);
    }
    // Placed a second time because sizing the tab control has moved its lower and right edges.
    PlaceButtonsUnderTabs();
    ZrWidget apply = Find("ApplyButton");
    ZrWidget cancel = Find("CancelButton");
    ZrWidget ok = Find("OKButton");
    if (apply && cancel && ok) {
        // Worked from right to left: with Apply at 300, a Cancel 60 wide goes to 234 and an OK 50
        // wide to 178.
        ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel),
                       ZrGetWidgetY(apply));
        ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), ZrGetWidgetY(apply));
    }
    // Sizes are settled from the inside outwards: pages, tab control, this control, then the
    // window.
    if (ZrWidget control = Find("Control")) ZrAutoSizeWidget(control, 6);
    if (ZrWidget window = Find("Window")) ZrFitPopupToChildren(window);
}

void Refresh(ZrWidget)
{
    if (IsSpecialRun())
        if (ZrWidget tabs = Find("TabControl")) ZrUpdateTabControl(tabs);
    // The hooks fill the pages before LayOut, as the new contents can change the sizes.
    WalkBackwards([](ControlPanelTab* tab, ZrWidget page) {
        if (tab->refresh) tab->refresh(page);
        return true;
    });
    LayOut();
    // Comes after the hooks, because filling a field may set off its change callback and turn
    // Apply on.
    EnableControlPanelApply(0);
    // Laid out at its final size, the panel opens over the middle of the main window.
    if (!gKeepPlace) ZrCentrePopupOnOwner(Find("Window"));
}

int32_t ApplyAll()
{
    ZrPushCursor(static_cast<CursorKind>(2));
    // Stays 1 when no tab has an apply hook, so OK can still close the panel.
    int32_t result = 1;
    WalkBackwards([&result](ControlPanelTab* tab, ZrWidget page) {
        if (tab->apply) result = tab->apply(page);
        // The first tab to answer 0 stops the walk. Tabs registered before it are then not
        // applied, and those already applied stay so.
        return result != 0;
    });
    ZrPopCursor();
    EnableControlPanelApply(0);
    return result;
}

void Reopen(double x, double y, float, float);

int PressOk(ZrWidget)
{
    struct Confirming {
        // Clears a request left from earlier; the destructor ends the state however the block is
        // left.
        Confirming() { gConfirming = true, gReopenDue = false; }
        ~Confirming() { gConfirming = false; }
    };
    int32_t result = 0;
    {
        Confirming confirming;
        result = ApplyAll();
    }
    // Must stand outside the block above, since Reopen would merely note the request again while
    // gConfirming is set. When all tabs applied, the panel is closing and the request is dropped.
    if (gReopenDue && !result) Reopen(gReopenAt.x, gReopenAt.y, 0, 0);
    gReopenDue = false;
    return result;
}
int PressApply(ZrWidget)
{
    // gConfirming is not set here, so a rebuild set off by Apply reopens the panel at once. The 0
    // keeps the panel open even if a tab refused.
    ApplyAll();
    return 0;
}

int PressCancel(ZrWidget)
{
    WalkBackwards([](ControlPanelTab* tab, ZrWidget page) {
        if (tab->cancel) tab->cancel(page);
        return true;
    });
    // Not zero, so the panel closes; the close hooks run separately from Close.
    return 1;
}

int Close(ZrWidget)
{
    WalkBackwards([](ControlPanelTab* tab, ZrWidget page) {
        if (tab->close) tab->close(page);
        return true;
    });
    return 1;
}

void TabSwitched(ZrWidget, const char*, const char*)
{
    // The select hook of every enabled tab runs at each switch, so a hook cannot take its call to
    // mean that its own page came to the front.
    WalkBackwards([](ControlPanelTab* tab, ZrWidget page) {
        if (tab->select) tab->select(page);
        return true;
    });
}

void BuildPages(ZrWidget control)
{
    // With no tabs registered no tab control is made, which is why the other functions test for
    // it.
    if (CountControlPanelTabs() == 0) return;
    ZrWidget tabs = CreateTabControl(control, &TabSwitched, 10, 10, 200, 200);
    ZrPutWidget(kPkg, kWindow, "TabControl", tabs);
    for (int32_t i = 0; i < CountControlPanelTabs(); ++i) {
        ControlPanelTab* tab = GetControlPanelTab(i);
        if (!tab->enabled) continue;
        char name[32];
        // The number is the registry index, not the position among visible pages: with tab 1
        // disabled the pages are Tab0 and Tab2.
        snprintf(name, sizeof name, "Tab%d", static_cast<int>(i));
        ZrWidget page =
            CreateControl(ZrGetTabControl(tabs), nullptr, nullptr, 50, 50, 100, 100, nullptr, 1, 0);
        ZrPutWidget(kPkg, kWindow, name, page);
        ZrAppendTabControl(tabs, page, GetRs(tab->package, tab->name), name);
        // The page is already stored under its name and appended, so the build hook can look it
        // up.
        if (tab->build) tab->build(tab->package, kWindow, page);
        ZrAutoSizeContainer(page, 5);
    }
    ZrAutoSizeTabControl(tabs, 400, 100);
    ZrUpdateTabControl(tabs);
    ZrApplyTabControlSelectCB(tabs);
}

void Reopen(double x, double y, float, float)
{
    if (gConfirming) {
        gReopenDue = true;
        gReopenAt = PointValue {x, y};
        return;
    }
    // Set before the window is shown, because showing runs Refresh, which would otherwise centre
    // the panel. It stays set until ShowTabbedControlPanel clears it.
    gKeepPlace = true;
    BuildTabbedControlPanel();
    ZrWidget window = Find("Window");
    ZrPopupShow(window);
    // Where it stood before the rebuild, not where a new opening puts it.
    ZrSetWidgetPos(window, x, y);
}

void FreeTabsAtExit() { FreeControlPanelTabs(); }

}  // namespace

ControlPanelTab* RegisterControlPanelTab(const char* package, const char* name)
{
    if (!gTabs) {
        gTabs = NewStrPSeq(2);
        PutQuitCallback(&FreeTabsAtExit);
    }
    // The name alone is the key: two packages cannot both register a tab of the same name.
    if (IsInStrPSeq(gTabs, name ? name : "")) return nullptr;
    // Zeroed memory leaves every hook null, which the walks take as nothing to do.
    auto* tab = static_cast<ControlPanelTab*>(calloc(1, sizeof(ControlPanelTab)));
    tab->package = Copy(package);
    tab->name = Copy(name);
    tab->enabled = 1;
    AppendStrPSeq(gTabs, tab->name, tab);
    return tab;
}

void SetTabBuildHook(ControlPanelTab* tab, TabBuildHook hook)
{
    // Accepting null lets the answer of a refused registration be passed straight on, and the tab
    // registered first keeps its own hooks.
    if (tab) tab->build = hook;
}
void SetTabRefreshHook(ControlPanelTab* tab, TabHook hook)
{
    if (tab) tab->refresh = hook;
}
void SetTabApplyHook(ControlPanelTab* tab, TabApplyHook hook)
{
    if (tab) tab->apply = hook;
}
void SetTabCancelHook(ControlPanelTab* tab, TabHook hook)
{
    if (tab) tab->cancel = hook;
}
void SetTabSelectHook(ControlPanelTab* tab, TabHook hook)
{
    if (tab) tab->select = hook;
}
void SetTabCloseHook(ControlPanelTab* tab, TabHook hook)
{
    if (tab) tab->close = hook;
}

int32_t CountControlPanelTabs() { return gTabs ? CountSeq(gTabs) : 0; }

ControlPanelTab* GetControlPanelTab(int32_t index)
{
    if (index < 0 || index >= CountControlPanelTabs()) return nullptr;
    // The registry still owns the tab; the pointer is good until FreeControlPanelTabs.
    return static_cast<ControlPanelTab*>(GetStrPSeq(gTabs, index)->value);
}

const char* GetControlPanelTabName(int32_t index)
{
    const ControlPanelTab* tab = GetControlPanelTab(index);
    return tab ? tab->name : "";
}

void FreeControlPanelTabs()
{
    if (!gTabs) return;
    for (int32_t i = 0; i < CountControlPanelTabs(); ++i) {
        ControlPanelTab* tab = GetControlPanelTab(i);
        free(tab->package);
        free(tab->name);
        free(tab);
    }
    DeleteStrPSeq(gTabs);
    // Makes a second call return at once, for instance at the program's exit after an earlier
    // release.
    gTabs = nullptr;
}

void EnableControlPanelApply(int32_t flag)
{
    ZrWidget apply = Find("ApplyButton");
    // Both sides are brought to 0 or 1 before comparing, so any flag other than zero means on, and
    // a button already in that state is not touched.
    if (!apply || (ZrIsWidgetEnabled(apply) ? 1 : 0) == (flag ? 1 : 0)) return;
    ZrEnableWidget(apply, flag ? 1 : 0);
}

int32_t MarkControlPanelChanged()
{
    EnableControlPanelApply(1);
    return 1;
}

void MarkControlPanelChangedCB(ZrWidget, const char*, const char*) { MarkControlPanelChanged(); }
void MarkControlPanelChangedField(ZrWidget, const void*) { MarkControlPanelChanged(); }

void BuildTabbedControlPanel()
{
    // Loaded first, as the title and button labels below are read from the resources.
    LoadControlPanelTexts();
    const char* popupPkg = "ZRTabbedControlPanel";
    if (!GetRSPkgParent(popupPkg)) PutRSPkg(popupPkg, kPkg);
    PutReloadPopup(kPkg, kWindow, "Window", &Reopen);
    ZrWidget window =
        CreatePopup(ZrGetWidget(kPkg, "Main", "Window"), &Refresh, &Close, 1, nullptr, nullptr, 500,
                    200, GetRs(kPkg, "ControlPanelLabel"), 0, 0, 0, 0, 0, 0, 100, 0, 100, 0);
    ZrPutWidget(kPkg, kWindow, "Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 0, 0, nullptr, 1, 0);
    ZrPutWidget(kPkg, kWindow, "Control", control);
    BuildPages(control);
    // Provisional places; LayOut sets the final ones each time the panel is shown.
    const int32_t y = ZrGetWidgetDown(control) + 12;
    ZrWidget ok = CreateButton(control, &PressOk, ZrGetWidgetX(control), y,
                               GetRs(kPkg, "OkButtonLabel"), 1, 0, nullptr);
    ZrPutWidget(kPkg, kWindow, "OKButton", ok);
    ZrWidget cancel = CreateButton(control, &PressCancel, ZrGetWidgetRight(ok) + 6, y,
                                   GetRs(kPkg, "Cancel"), 0, 1, nullptr);
    ZrPutWidget(kPkg, kWindow, "CancelButton", cancel);
    ZrWidget apply = CreateButton(control, &PressApply, ZrGetWidgetRight(cancel) + 6, y,
                                  GetRs(kPkg, "Apply"), 0, 0, nullptr);
    ZrPutWidget(kPkg, kWindow, "ApplyButton", apply);
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

void ShowTabbedControlPanel()
{
    // A new opening is to be centred, even if the last showing came from a rebuild.
    gKeepPlace = false;
    if (!Find("Window")) BuildTabbedControlPanel();
    ZrPopupShow(Find("Window"));
}

int32_t ApplyControlPanelNow() { return PressApply(nullptr); }
int32_t PressControlPanelOk()
{
    const int32_t result = PressOk(nullptr);
    // Hides the window on a result other than zero, so a tab that refuses keeps it open.
    if (result) ZrPopupHide(Find("Window"));
    return result;
}
int32_t PressControlPanelCancel()
{
    const int32_t result = PressCancel(nullptr);
    if (result) ZrPopupHide(Find("Window"));
    return result;
}
int32_t CloseControlPanel() { return ZrPopupHide(Find("Window")); }

void RegisterKernelControlPanelTabs()
{
    // The order of registration gives the page order and numbers, from Tab0 for this tab to Tab4
    // for the import settings. The walks run the other way, so this tab is applied last of the
    // five.
    ControlPanelTab* general = RegisterControlPanelTab(kPkg, "GeneralTab");
    SetTabBuildHook(general, &BuildGeneralTab);
    SetTabRefreshHook(general, &RefreshGeneralTab);
    SetTabApplyHook(general, &ApplyGeneralTab);
    SetTabCloseHook(general, &CloseGeneralTab);
    ControlPanelTab* vis = RegisterControlPanelTab(kPkg, "VisualizationTab");
    SetTabBuildHook(vis, &BuildVisualizationTab);
    SetTabRefreshHook(vis, &RefreshVisualizationTab);
    SetTabApplyHook(vis, &ApplyVisualizationTab);
    ControlPanelTab* threeD = RegisterControlPanelTab(kPkg, "3DTab");
    SetTabBuildHook(threeD, &BuildThreeDTab);
    SetTabRefreshHook(threeD, &RefreshThreeDTab);
    SetTabApplyHook(threeD, &ApplyThreeDTab);
    ControlPanelTab* jpg = RegisterControlPanelTab(kPkg, "JpgTab");
    SetTabBuildHook(jpg, &BuildJpgTab);
    SetTabRefreshHook(jpg, &RefreshJpgTab);
    SetTabApplyHook(jpg, &ApplyJpgTab);
    ControlPanelTab* import = RegisterControlPanelTab(kPkg, "ImportSettingsTab");
    SetTabBuildHook(import, &BuildImportSettingsTab);
    SetTabRefreshHook(import, &RefreshImportSettingsTab);
    SetTabApplyHook(import, &ApplyImportSettingsTab);
    SetTabSelectHook(import, &ImportSettingsTabSelected);
    // Null when the tab was there already, and its state is then left as it was.
    if (import) import->enabled = 0;
}
