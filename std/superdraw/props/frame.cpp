// Every page of the shape is checked before anything is written, so that a field that does not
// read leaves the shape and the undo history as they were; notifications that arrive while the
// window fills its widgets are not the user's and mark nothing.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <unordered_set>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/boldmark.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/rswidget/popup.h"
#include "std/common/select/replicate.h"
#include "std/superdraw/hooks.h"
#include "std/superdraw/props/props.h"
#include "std/superdraw/spdpriv.h"

ZR_SOURCE_NAME("std/superdraw/props/frame");

namespace {

std::vector<SpdPropertyPage>* gPages = new std::vector<SpdPropertyPage>;
std::vector<int32_t>* gShown = new std::vector<int32_t>;
// The tabs the tab row holds now: rebuilt only when another set is to be shown.
std::vector<int>* gRow = new std::vector<int>;
// The shape the apply wrote, and the one that took its place: the range passes them by.
Snapper* gApplied = nullptr;
Snapper* gReplacement = nullptr;
std::unordered_set<ZrWidget>* gChanged = new std::unordered_set<ZrWidget>;
std::map<std::string, std::string>* gLastTab = new std::map<std::string, std::string>;
int32_t gApplying = 0;
int32_t gRefilling = 0;
int32_t gQuiet = 0;
bool gHooksInstalled = false;

struct Quiet {
    Quiet() { ++gQuiet; }
    ~Quiet() { --gQuiet; }
};

// A fill greys the whole dialog and enables what applies: each window ends in its state once.
struct OneEnableEach {
    OneEnableEach() { ZrBeginEnableBatch(); }
    ~OneEnableEach() { ZrEndEnableBatch(); }
};

ZrWidget W(const char* name) { return ZrGetWidgetExact(kSpdPkg, kSpdPropsWindow, name); }

const char* ClassNameOf(const Snapper* obj)
{
    return obj && obj->klass ? static_cast<const ClassRecordHead*>(obj->klass)->name : "";
}

int32_t Bottom(ZrWidget w) { return ZrGetWidgetY(w) + ZrGetWidgetHeight(w); }

void Unmark()
{
    for (ZrWidget w : *gChanged) SetSpdWidgetBold(w, 0);
    gChanged->clear();
    for (const char* label : {"SpdBasicLayerTopMSG", "SpdBasicLayerBottomMSG"})
        if (ZrWidget w = W(label)) SetSpdWidgetBold(w, 0);
}

void Grey()
{
    ZrEnableChildren(W("Control"), 0);
    ZrEnableWidget(W("CancelButton"), 1);
}

void Shown(ZrWidget)
{
    if (Snapper* obj = GetSelectObj()) FillSpdProperties(obj);
}

void Destroyed(ZrWidget)
{
    // Its widgets go with it: none stays marked.
    gChanged->clear();
    ZrRemoveWidget(kSpdPkg, kSpdPropsWindow, "Window");
}

void SelectedHook(Snapper* obj, Snapper*)
{
    if (!IsSpdPropertiesShown() || IsAutoInsert() || IsReplicating()) return;
    FillSpdProperties(obj);
}

void DeselectedHook(Snapper*, Snapper*)
{
    if (!IsSpdPropertiesShown() || IsAutoInsert() || IsReplicating()) return;
    Grey();
}

void TabSelected(ZrWidget, const char*, const char* name)
{
    if (gQuiet || !name) return;
    if (Snapper* obj = GetSelectObj()) (*gLastTab)[ClassNameOf(obj)] = name;
}

int OkPressed(ZrWidget) { return ApplySpdProperties() ? 1 : 0; }

int ApplyPressed(ZrWidget)
{
    ApplySpdProperties();
    return 0;
}

int CancelPressed(ZrWidget) { return 1; }

void Layout()
{
    ZrWidget tabs = W("TabCtrl"), list = W("AreaListDropDown"), label = W("ApplyToMSG");
    ZrWidget ok = W("OkButton"), cancel = W("CancelButton"), apply = W("ApplyButton");
    ZrAutoSizeDropDownListBox(list, 10);
    ZrSetWidgetPos(list, ZrGetWidgetRight(tabs) - ZrGetWidgetWidth(list), Bottom(tabs) + 12);
    ZrSetWidgetPos(label, ZrGetWidgetX(list) - 5 - ZrGetWidgetWidth(label),
                   ZrGetWidgetY(list) + (ZrGetWidgetHeight(list) - ZrGetWidgetHeight(label)) / 2);
    ZrSetWidgetPos(apply, ZrGetWidgetRight(list) - ZrGetWidgetWidth(apply), Bottom(list) + 12);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), ZrGetWidgetY(apply));
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), ZrGetWidgetY(apply));
    ZrSelectDropDownListBoxStr2(list, "SelectObj");
    ZrAutoSizeWidget(W("Control"), 6);
    ZrAutoSizePopup(W("Window"));
}

void Build()
{
    char rsPkg[400];
    mSafeSPrintf(rsPkg, "%s%s", kSpdPkg, kSpdPropsWindow);
    if (!GetRSPkgParent(rsPkg)) PutPopupRSPkg(kSpdPkg, kSpdPropsWindow);
    PutReloadPopup(kSpdPkg, kSpdPropsWindow, "Window", [](double x, double y, float, float) {
        DestroySpdProperties();
        ShowSpdProperties();
        ZrSetWidgetPos(W("Window"), x, y);
    });
    gChanged->clear();
    ZrWidget window =
        ZrCreatePopup(ZrGetWidget("ZR", "Main", "Window"), 100, 100, SpdText("Settings"), 1, 0, 0,
                      0, 0, 0, 0, 0, 0, &Shown, nullptr, &Destroyed, nullptr, nullptr);
    PutSpdPropWidget("Window", window);
    ZrWidget control = ZrCreateControl(window, 0, 0, 0, 0, "", 0, 0, nullptr, nullptr);
    PutSpdPropWidget("Control", control);
    ZrWidget tabs = ZrCreateTabControl(control, 10, 10, 200, 200, &TabSelected);
    PutSpdPropWidget("TabCtrl", tabs);
    gShown->assign(gPages->size(), 0);
    gRow->assign(gPages->size(), 1);
    {
        Quiet quiet;
        for (const SpdPropertyPage& p : *gPages) {
            ZrWidget page =
                ZrCreateControl(ZrGetTabControl(tabs), 0, 0, 150, 150, "", 0, 0, nullptr, nullptr);
            PutSpdPropWidget(p.tabName, page);
            ZrAppendTabControl(tabs, page, SpdText(p.labelKey), p.tabName);
            if (p.build) p.build(page);
            ZrAutoSizeWidget(page, 5);
        }
        ZrAutoSizeTabControl(tabs, 240, 100);
        ZrUpdateTabControl(tabs);
        ZrApplyTabControlSelectCB(tabs);
    }
    PutSpdPropWidget("ApplyToMSG",
                     ZrCreateFittedMessage(control, 0, 0, SpdText("AreaListLabel"), nullptr));
    ZrWidget list = ZrCreateDropDownListBox(control, 0, 0, 200, 88, nullptr);
    for (auto [key, item] :
         {std::pair {"SelectObj", "SelectObj"}, std::pair {"SelectGroup", "Group"},
          std::pair {"SelectRoom", "Room"}, std::pair {"SelectAll", "All"}})
        ZrAppendDropDownListBox(list, SpdText(key), item);
    PutSpdPropWidget("AreaListDropDown", list);
    PutSpdPropWidget("OkButton", ZrCreateButton(control, 0, 0, SpdText("OkButtonLabel"), nullptr, 1,
                                                0, &OkPressed));
    PutSpdPropWidget("CancelButton", ZrCreateButton(control, 0, 0, SpdText("Cancel"), nullptr, 0, 1,
                                                    &CancelPressed));
    PutSpdPropWidget("ApplyButton",
                     ZrCreateButton(control, 0, 0, SpdText("Apply"), nullptr, 0, 0, &ApplyPressed));
    if (!gHooksInstalled) {
        PutSelectedHook(&SelectedHook);
        PutDeselectedHook(&DeselectedHook);
        gHooksInstalled = true;
    }
    Layout();
    Grey();
}

// The pages that serve the object, by index.
std::vector<size_t> Serving(const Snapper* obj)
{
    std::vector<size_t> found;
    for (size_t i = 0; i < gPages->size(); ++i)
        if ((*gPages)[i].test && (*gPages)[i].test(obj)) found.push_back(i);
    return found;
}

// The tab row shown as the pages' flags say, rebuilt only when they changed (a rebuild and the
// reselection it needs cost more than the fills); then the tab in front: on a refill the one the
// user is on when it stays, else the remembered one of the class, else the first.
void ShowRow(Snapper* obj, const char* current)
{
    ZrWidget tabs = W("TabCtrl");
    std::vector<int> flags(gShown->begin(), gShown->end());
    if (flags != *gRow) {
        ZrShowTabControlTabs(tabs);
        *gRow = flags;
    }
    for (size_t i = 0; current && i < gPages->size(); ++i)
        if ((*gShown)[i] && std::strcmp((*gPages)[i].tabName, current) == 0) {
            ZrSelectTabControlTabStr(tabs, current);
            return;
        }
    auto last = gLastTab->find(ClassNameOf(obj));
    if (last != gLastTab->end())
        ZrSelectTabControlTabStr(tabs, last->second.c_str());
    else
        ZrSelectTabControlTab(tabs, 0);
}

// Each page filled and its tab shown or hidden. A refill (a choice on a page that decides which
// pages serve the shape) fills only the pages that come with it: the others keep what the user
// typed.
void FillPages(Snapper* obj, bool refill)
{
    ZrWidget tabs = W("TabCtrl");
    std::string current;
    if (refill)
        if (const char* tab = ZrGetTabControlSelection2(tabs)) current = tab;
    for (size_t i = 0; i < gPages->size(); ++i) {
        const SpdPropertyPage& p = (*gPages)[i];
        const int32_t was = (*gShown)[i];
        // Only the pages shown are filled: a hidden one is filled when a shape it serves comes.
        // A page's test may read what an earlier page's fill put in (a door's kind list).
        (*gShown)[i] = p.test && p.test(obj) ? 1 : 0;
        if (refill && was && (*gShown)[i]) continue;
        if (refill) ZrEnableWidget(W(p.tabName), 0);
        if (p.fill && (*gShown)[i]) {
            if (refill) gRefilling = 1;
            p.fill(obj);
            gRefilling = 0;
            (*gShown)[i] = p.test(obj) ? 1 : 0;
        }
        ZrShowTabPage(tabs, p.tabName, (*gShown)[i]);
        // The page itself only: its fill enabled what applies inside it.
        if ((*gShown)[i]) ZrEnableControlWindow(W(p.tabName), 1);
    }
    ShowRow(obj, refill && !current.empty() ? current.c_str() : nullptr);
}

bool AliveObj(Snapper* obj) { return obj && IsFullyAlive(obj); }

void ApplyToObj(Snapper* obj)
{
    if (!obj || !obj->klass) return;
    const bool alive = AliveObj(obj);
    // Written already (a second pass would replace a replaced door again): only redrawn.
    const bool written = alive && (obj == gApplied || obj == gReplacement);
    if (!written) UndoChangeObj(obj);
    bool any = written;
    for (size_t i = 0; i < gPages->size() && !written; ++i) {
        const SpdPropertyPage& p = (*gPages)[i];
        if ((*gShown)[i] && p.apply && p.test && p.test(obj)) {
            p.apply(obj, 1);
            any = true;
        }
    }
    if (!alive || !any) return;
    if (auto update = SpdObjSlot<void (*)(Snapper*)>(obj, kSpdUpdateStateChange)) update(obj);
    SpdRedrawInPlace(obj);
}

void Notice(const char* key, const char* button)
{
    ZrDoNoticeRsCaption(kSpdPkg, nullptr, "SpdBasic", key, kNoticeIconInfo, 1, button, "_nil",
                        "_nil");
}

}  // namespace

// ---- Registration ----

void RegisterSpdPropertyPage(const SpdPropertyPage& page)
{
    for (SpdPropertyPage& p : *gPages)
        if (std::strcmp(p.tabName, page.tabName) == 0) {
            p = page;
            return;
        }
    auto at = std::upper_bound(
        gPages->begin(), gPages->end(), page,
        [](const SpdPropertyPage& a, const SpdPropertyPage& b) { return a.order < b.order; });
    gPages->insert(at, page);
}

const std::vector<SpdPropertyPage>& GetSpdPropertyPages() { return *gPages; }

void RegisterSpdPropertyWindow()
{
    RegisterSpdGeneralPage();
    RegisterSpdShapePages();
    RegisterSpdMeasurePage();
    RegisterSpdNetWallPage();
    RegisterSpdWindowPages();
    RegisterSpdBorderPage();
    RegisterSpdDoorPages();
    SuperDrawHooks hooks = GetSuperDrawHooks();
    hooks.openProperties = &OpenSpdPropertiesAtHeight;
    hooks.refreshProperties = &RefreshSpdProperties;
    hooks.openPropertiesOnTab = &OpenSpdPropertiesOnTab;
    SetSuperDrawHooks(hooks);
}

// ---- Opening ----

void ShowSpdProperties()
{
    if (!W("Window")) Build();
    // Each opening starts on the selected object alone: a range chosen for one object never
    // carries over to the next one opened.
    ZrSelectDropDownListBoxStr2(W("AreaListDropDown"), "SelectObj");
    if (!ZrIsPopupVisible(W("Window")))
        ZrPopupShow(W("Window"));
    else if (Snapper* obj = GetSelectObj())
        FillSpdProperties(obj);
}

intptr_t OpenSpdPropertiesAtHeight()
{
    ShowSpdProperties();
    RunPopupCallback(kSpdPkg, kSpdPropsWindow);
    ZrWidget height = W("SpdBasicHeightDF");
    const char* tab = ZrGetTabControlSelection2(W("TabCtrl"));
    if (height && ZrIsWidgetEnabled(height) && tab && std::strcmp(tab, "GeneralTab") == 0)
        ZrSetWidgetFocus(height);
    return 1;
}

void OpenSpdPropertiesOnTab(const char* tabName)
{
    ShowSpdProperties();
    Snapper* obj = GetSelectObj();
    if (!obj || !tabName) return;
    for (size_t i = 0; i < gPages->size(); ++i)
        if (std::strcmp((*gPages)[i].tabName, tabName) == 0 && (*gShown)[i]) {
            Quiet quiet;
            ZrSelectTabControlTabStr(W("TabCtrl"), tabName);
            (*gLastTab)[ClassNameOf(obj)] = tabName;
        }
}

void RefreshSpdProperties()
{
    if (!IsSpdPropertiesShown()) return;
    if (Snapper* obj = GetSelectObj()) FillSpdProperties(obj);
}

int32_t IsSpdPropertiesShown()
{
    ZrWidget window = W("Window");
    return window && ZrIsPopupVisible(window) ? 1 : 0;
}

void DestroySpdProperties()
{
    ZrWidget window = W("Window");
    if (!window) return;
    if (ZrIsPopupVisible(window)) ZrPopupHide(window);
    gChanged->clear();
    ZrDestroyWindow(window);
    ZrRemoveWidget(kSpdPkg, kSpdPropsWindow, "Window");
}

int32_t IsSpdPageShown(const char* tabName)
{
    for (size_t i = 0; i < gPages->size() && i < gShown->size(); ++i)
        if (std::strcmp((*gPages)[i].tabName, tabName) == 0) return (*gShown)[i];
    return 0;
}

void ForgetSpdPropertyTabs() { gLastTab->clear(); }

ZrWidget SpdPropWidget(const char* name) { return W(name); }

void PutSpdPropWidget(const char* name, ZrWidget widget)
{
    ZrPutWidget(kSpdPkg, kSpdPropsWindow, name, widget);
}

// ---- Filling ----

void FillSpdProperties(Snapper* obj)
{
    if (gApplying || !W("Window")) return;
    Quiet quiet;
    OneEnableEach once;
    if (!obj || Serving(obj).empty()) {
        Grey();
        return;
    }
    ZrEnableChildren(W("Control"), 0);
    for (const char* name :
         {"CancelButton", "TabCtrl", "OkButton", "ApplyToMSG", "AreaListDropDown"})
        ZrEnableWidget(W(name), 1);
    Unmark();
    FillPages(obj, false);
    ZrEnableWidget(W("ApplyButton"), 0);
}

void RefillSpdPropertyPages(Snapper* obj)
{
    if (!W("Window") || !obj) return;
    Quiet quiet;
    OneEnableEach once;
    FillPages(obj, true);
}

int32_t IsSpdPageFilling() { return gRefilling; }

// ---- Applying ----

int32_t ApplySpdProperties()
{
    if (!W("Window")) return 0;
    gApplying = 1;
    Snapper* obj = GetSelectObj();
    if (!AliveObj(obj)) {
        Notice("SelectObjError", "Continue");
        gApplying = 0;
        return 0;
    }
    const char* area = ZrGetDropDownListBoxSelection2(W("AreaListDropDown"));
    // Every page of the shape read first: a refusal writes nothing and opens no undo step.
    for (size_t i : Serving(obj)) {
        const SpdPropertyPage& p = (*gPages)[i];
        if (!p.apply) continue;
        if (const char* bad = p.apply(obj, 0)) {
            ZrWidget field = W(bad);
            {
                Quiet quiet;
                ZrSelectTabControlTabStr(W("TabCtrl"), p.tabName);
            }
            ZrSetWidgetFocus(field);
            Notice("InvalidValueError", "Ok");
            // The notice took the focus: back to the field to mend.
            ZrSetWidgetFocus(field);
            gApplying = 0;
            return 0;
        }
    }
    UndoChangeObj(obj);
    for (size_t i : Serving(obj))
        if ((*gPages)[i].apply) (*gPages)[i].apply(obj, 1);
    gApplied = obj;
    gReplacement = GetSelectObj() != obj ? GetSelectObj() : nullptr;
    ApplyToArea(area ? area : "SelectObj", &ApplyToObj);
    gApplied = gReplacement = nullptr;
    EndUndoStep();
    SetDrawingModified(1);
    Invalidate3DObj(obj);
    FlushUpdates();
    ZrEnableWidget(W("ApplyButton"), 0);
    Unmark();
    gApplying = 0;
    Snapper* now = GetSelectObj();
    if (now != obj || IsSpdInstance("SpdBasicWall", obj)) {
        if (now && IsSpdPropertiesShown()) FillSpdProperties(now);
    }
    return 1;
}

// ---- The changed widgets ----

int32_t IsSpdWidgetChanged(const char* name)
{
    ZrWidget w = W(name);
    return w && gChanged->count(w) ? 1 : 0;
}

void AddSpdChangedWidget(ZrWidget widget)
{
    if (!widget) return;
    gChanged->insert(widget);
    if (ZrWidget apply = W("ApplyButton")) ZrEnableWidget(apply, 1);
}

void SetSpdWidgetBold(ZrWidget widget, int32_t bold)
{
    if (!widget) return;
    // A list draws its own text: it is marked without turning bold.
    const int32_t kind = ZrGetWidgetKind(widget);
    if (kind == ZR_WK_DROP_DOWN_LIST_BOX || kind == ZR_WK_SLIDER) return;
    ZrSetWidgetTextBold(widget, bold);
}

void SpdFieldChangedCB(ZrWidget field, const void*)
{
    if (gQuiet || !field) return;
    AddSpdChangedWidget(field);
    SetSpdWidgetBold(field, 1);
}

void SpdWidgetChangedCB(ZrWidget widget, const char*, const char*)
{
    if (gQuiet || !widget) return;
    AddSpdChangedWidget(widget);
    SetSpdWidgetBold(widget, 1);
}

void SpdWidgetChangedPlainCB(ZrWidget group, const char*, const char*)
{
    if (gQuiet || !group) return;
    AddSpdChangedWidget(group);
}

int32_t IsSpdPropsQuiet() { return gQuiet; }

// ---- What the pages share ----

const void* SpdSelectedSnapName()
{
    Snap* snap = GetSelectSnap();
    return snap ? GetSnapName(snap) : nullptr;
}

bool SpdReadDistField(const char* name, double* metres)
{
    ZrWidget field = W(name);
    if (!field) return false;
    *metres = ZrDistFieldInput(field);
    return !ZrDistFieldInputError();
}

ZrWidget SpdPropContainer(ZrWidget parent, const char* name, const char* titleKey)
{
    ZrWidget box = ZrCreateContainerWidget(parent, SpdText(titleKey), 10, 10, 80, 100, 15, nullptr);
    PutSpdPropWidget(name, box);
    return box;
}

ZrWidget SpdPropLabel(ZrWidget parent, const char* name, const char* key)
{
    ZrWidget label = ZrCreateFittedMessage(parent, 15, 15, SpdText(key), nullptr);
    PutSpdPropWidget(name, label);
    return label;
}

ZrWidget SpdPropDistField(ZrWidget parent, const char* name, int32_t minimum, int32_t maximum,
                          void (*change)(ZrWidget, const void*))
{
    ZrWidget field = ZrCreateDistField(parent, 0, 0, 15, "", 0, 0, minimum, maximum, nullptr,
                                       change, nullptr, nullptr);
    // An unreadable text stays for the apply to tell, not silently the field's maximum.
    ZrKeepUnreadableDistText(field, 1);
    PutSpdPropWidget(name, field);
    return field;
}

ZrWidget SpdPropTextField(ZrWidget parent, const char* name, void (*change)(ZrWidget, const void*),
                          void (*accept)(ZrWidget, const void*))
{
    ZrWidget field =
        ZrCreateTextField(parent, 0, 0, 15, "", 0, 0, nullptr, 1, change, accept, nullptr);
    PutSpdPropWidget(name, field);
    return field;
}

ZrWidget SpdPropNumField(ZrWidget parent, const char* name, int width, int32_t minimum,
                         int32_t maximum)
{
    ZrWidget field = ZrCreateNumericField(parent, 0, 0, width, "", 0, 0, minimum, maximum, nullptr,
                                          &SpdFieldChangedCB, nullptr, nullptr);
    PutSpdPropWidget(name, field);
    return field;
}

ZrWidget SpdPropList(ZrWidget parent, const char* name,
                     void (*select)(ZrWidget, const char*, const char*))
{
    ZrWidget list = ZrCreateDropDownListBox(parent, 0, 0, 100, 128, select);
    PutSpdPropWidget(name, list);
    return list;
}

ZrWidget SpdPropCheck(ZrWidget parent, const char* name, const char* labelKey, const char* item)
{
    ZrWidget group =
        ZrCreateCheckBoxWidget(parent, 15, 15, "", 0, 0, 0, nullptr, &SpdWidgetChangedPlainCB);
    ZrAppendCheckBox(group, SpdText(labelKey), item);
    PutSpdPropWidget(name, group);
    return group;
}

void SpdEnable(const char* name, int32_t enable)
{
    if (ZrWidget w = W(name)) ZrEnableWidget(w, enable);
}

void SpdEnableAll(const char* name, int32_t enable)
{
    if (ZrWidget w = W(name)) {
        ZrEnableWidget(w, enable);
        ZrEnableChildren(w, enable);
    }
}

int32_t SpdWidestOf(const std::vector<const char*>& names)
{
    int32_t widest = 0;
    for (const char* n : names)
        if (ZrWidget w = W(n)) widest = std::max(widest, ZrGetWidgetWidth(w));
    return widest;
}

int32_t SpdPlacePropRow(const char* label, const char* field, int32_t column, int32_t top)
{
    ZrWidget f = W(field), l = W(label);
    ZrSetWidgetPos(f, column, top);
    ZrSetWidgetPos(l, column - ZrGetWidgetWidth(l) - 5, top);
    const int32_t h = (ZrGetWidgetHeight(l) + 1) / 2 * 2;
    ZrSetWidgetY(f, top + h / 2 - ZrGetWidgetHeight(f) / 2);
    return Bottom(f);
}

void SpdLayoutRows(const char* container, const std::vector<SpdPropRow>& rows, int32_t first,
                   const std::vector<const char*>& widthFrom,
                   const std::vector<const char*>& widthTo, const char* rightOf,
                   const char* bottomOf)
{
    std::vector<const char*> labels;
    for (const SpdPropRow& r : rows) labels.push_back(r.label);
    const int32_t column = SpdWidestOf(labels) + 20;
    const int32_t width = SpdWidestOf(widthFrom);
    for (const char* n : widthTo) ZrSetWidgetWidth(W(n), width);
    int32_t top = first;
    for (const SpdPropRow& r : rows) top = SpdPlacePropRow(r.label, r.field, column, top) + 9;
    ZrSetWidgetSize(W(container), ZrGetWidgetRight(W(rightOf)) + 12, Bottom(W(bottomOf)) + 12);
}
