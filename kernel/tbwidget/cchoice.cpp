// The colour choice: its buttons (a horizontal choice of its own), its label, the "Other" tree
// and the value record, and the package slots it tells about "Other" and "Custom".
#include "kernel/tbwidget/cchoice.h"

#include <cstring>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/widget/choicedrop.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/cfgtables.h"
#include "kernel/pkg/pkg.h"
#include "kernel/tbwidget/registry.h"

// Builds a colour picker from a row of buttons, a label and a two-level tree of further colours,
// and keeps the picked value as texts. A press runs from ClickCChoices through the buttons to
// ColourPicked, which finds the owning choice, stores the value and tells the package through its
// slots. SetCChoiceColour puts a colour's text on the "Other" button or on the label and then
// calls the change callback. An entry picked in the tree comes back through ApplyCChoiceOther. The
// hooks and the group added last are shared by all choices, so a group's entries must follow it
// directly.
ZR_SOURCE_NAME("kernel/tbwidget/cchoice");

namespace {

// A button plays the "Other" or "Custom" part by its name, not its label, so showing a colour text
// on the "Other" button leaves its role unchanged.
constexpr const char* kOther = "Other";
constexpr const char* kCustom = "Custom";

// Leads from the buttons back to their choice, since the select callback receives just the
// HChoice. DeleteCChoice must remove the entry before the buttons are freed.
std::unordered_map<HChoice*, CChoice*>* gOwners = nullptr;
CChoiceGroup* gLastGroup = nullptr;  // the group the next AddCChoiceOtherEntry fills
CChoiceToolboxHooks gToolbox = {};
CChoiceCustomHooks gCustom = {};

bool Painting() { return IsScreenUpdateEnabled() != 0; }
bool Shown(const TbWidget* w) { return TbMayPaint(w); }

const char* CustomName(const CChoice* c)
{
    return c->customColour && gCustom.name ? gCustom.name(c->customColour) : "";
}

void FreeCustom(CChoice* c)
{
    if (c->customColour && gCustom.free) gCustom.free(c->customColour);
    c->customColour = nullptr;
}

// A choice without a host never counts as the toolbox's, even when the hook itself returns null.
bool HostedByToolbox(const CChoice* c)
{
    return c->host && gToolbox.controlWidget && c->host == gToolbox.controlWidget();
}

const char* PkgOf(const CChoice* c)
{
    if (HostedByToolbox(c) && gToolbox.activePkg) return gToolbox.activePkg();
    return GetMainPkgName();
}

// Tells the package; a slot that no package class sets does what the basic package does.
void CallSlot(const char* pkgName, int32_t slot, CChoice* c)
{
    // With no name, no package object, no class or an empty slot, fn stays null and the defaults
    // below apply: the hidden slot opens the tree, the shown slot closes the drop-down, other
    // slots do nothing.
    PkgObject* pkg = pkgName ? GetPkg(pkgName) : nullptr;
    PkgObjectHookFn fn = nullptr;
    if (pkg && pkg->klass)
        fn = reinterpret_cast<PkgObjectHookFn>(PkgSlots(static_cast<PkgClass*>(pkg->klass))[slot]);
    if (fn) {
        fn(pkg, c);
        return;
    }
    if (slot == kSlotOtherHidden) ShowCChoiceOtherTree(c->host, c);
    if (slot == kSlotOtherShown) ZrCloseChoiceDropDown();
}

void RepaintButtons(CChoice* c)
{
    if (Shown(c) && Painting()) DrawHChoice(c->colours);
}

// Goes through the childless groups before looking into folders, so a top-level entry wins over a
// child of the same name. Folders never match: with a folder "Reds" holding "Brick", "Brick" is
// found and "Reds" gives null.
const CChoiceGroup* FindPickable(const CChoice* c, const std::string& name)
{
    if (!c->groups) return nullptr;
    for (const CChoiceGroup* g : *c->groups)
        if (!g->children && g->name == name) return g;
    for (const CChoiceGroup* g : *c->groups)
        if (g->children)
            for (const CChoiceGroup* child : *g->children)
                if (child->name == name) return child;
    return nullptr;
}

// Follows list order, unlike FindPickable: a folder listed first yields its first child even if a
// childless group comes later.
const CChoiceGroup* FirstPickable(const CChoice* c)
{
    if (!c->groups) return nullptr;
    for (const CChoiceGroup* g : *c->groups) {
        if (!g->children) return g;
        if (!g->children->empty()) return g->children->front();
    }
    return nullptr;
}

void ShowOtherCaption(CChoice* c)
{
    const char* caption = GetRs("ZR", "OtherColor");
    const char* now = GetHChoiceItemLabel(c->colours, c->otherIndex);
    if (!caption || (now && std::strcmp(now, caption) == 0)) return;
    const bool paint = Shown(c);
    // Has to precede the relabelling. EraseHChoice measures the current labels, so once a long
    // colour name had become a short caption it would clear too narrow a strip and leave old
    // pixels.
    if (paint) EraseHChoice(c->colours);
    SetHChoiceItemLabel(c->colours, c->otherIndex, caption);
    if (paint) DrawHChoice(c->colours);
}

void ColourPicked(HChoice* buttons, const char* label, const char* name, int)
{
    if (!gOwners) return;
    auto it = gOwners->find(buttons);
    if (it == gOwners->end()) return;
    CChoice* c = it->second;
    const std::string pickedLabel = label ? label : "";
    const std::string picked = name ? name : "";
    const char* pkg = PkgOf(c);
    c->valueLabel = pickedLabel;
    c->valueName = picked;
    SetTbWidgetDrawable(c->label, 0);
    if (picked == kOther) {
        SetTbWidgetDrawable(c->label, 1);
        // "Other" works as a toggle: with the drop-down visible the shown slot closes it by
        // default, otherwise the hidden slot opens the tree. SetHChoiceSelIndex accepts a button
        // that is already selected, so a second press arrives here too.
        CallSlot(pkg, ZrIsChoiceDropDownVisible() ? kSlotOtherShown : kSlotOtherHidden, c);
    } else if (picked == kCustom) {
        SetTbWidgetDrawable(c->label, 1);
        // The slot runs before CustomName is read, so a name the package changes during the call
        // is the one shown.
        CallSlot(pkg, kSlotChoiceCustom, c);
        SetCChoiceColour(c, CustomName(c));
    } else if (c->otherShown) {
        // The "Other" button names an other colour in use only: a button's colour is shown by
        // that button, so "Other" takes its own caption back.
        ShowOtherCaption(c);
        if (c->changeFn) c->changeFn(c, pickedLabel.c_str());
    } else {
        SetCChoiceColour(c, pickedLabel.c_str());
    }
    // Moving to another button closes an open drop-down by default. For "Other" this is skipped,
    // or the tree opened above would be closed again at once.
    if (picked != kOther) CallSlot(pkg, kSlotOtherShown, c);
    if (picked != kCustom) CallSlot(pkg, kSlotChoiceOther, c);
}

void Free(TbWidget* w) { DeleteCChoice(static_cast<CChoice*>(w)); }
void Draw(TbWidget* w) { DrawCChoice(static_cast<CChoice*>(w)); }
int Erase(TbWidget* w) { return EraseCChoice(static_cast<CChoice*>(w)); }
RectValue Bounds(TbWidget* w) { return GetCChoiceBounds(static_cast<CChoice*>(w)); }

// The parts are drawn by their own flags, so the choice's enabled bit must be copied to them
// before each draw; their other bits stay untouched.
void CopyEnabled(CChoice* c, TbWidget* part)
{
    part->flags = (part->flags & ~uint32_t(kTbEnabled)) | (c->flags & kTbEnabled);
}

}  // namespace

void SetCChoiceToolboxHooks(const CChoiceToolboxHooks& hooks) { gToolbox = hooks; }
const CChoiceToolboxHooks& GetCChoiceToolboxHooks() { return gToolbox; }
void SetCChoiceCustomHooks(const CChoiceCustomHooks& hooks) { gCustom = hooks; }

CChoice* NewCChoice(PixWindowRec* pixWin, const char* title, FontWord font, int size, double x,
                    double y, CChoiceChangeFn changeFn, HChoiceToolTipFn toolTipFn, int,
                    int keepGroups, ZrWidget host, void (*)())
{
    // CChoice gives its pointers and integers no initial values, so a plain field added to the
    // struct must be set here as well.
    auto* c = new CChoice;
    c->flags = kTbEnabled;
    c->typeName = "CChoice";
    c->pixWin = pixWin;
    c->freeFn = &Free;
    c->drawFn = &Draw;
    c->eraseFn = &Erase;
    c->boundsFn = &Bounds;
    // NewHChoice, unlike CreateHChoice, does not register the buttons. ClickHChoices,
    // RedrawHChoices and GetHChoiceToolTip therefore pass them by, and the choice serves them
    // through its own functions, tooltips included.
    c->colours = NewHChoice(pixWin, title, font, size, x, y, &ColourPicked, nullptr);
    c->label = NewLabel(pixWin, "", font, size, x, y);
    SetTbWidgetDrawable(c->label, 0);
    c->changeFn = changeFn;
    c->toolTipFn = toolTipFn;
    c->width = 200;
    // Without keepGroups the pointer stays null for good: AddCChoiceOtherGroup then reports an
    // error and ShowCChoiceOtherTree returns at once.
    c->groups = keepGroups ? new std::vector<CChoiceGroup*> : nullptr;
    if (c->groups) c->groups->reserve(8);
    c->customColour = gCustom.make ? gCustom.make() : nullptr;
    c->otherShown = 0;
    c->otherIndex = 0;
    c->host = host;
    RegisterTbWidget(kTbCChoices, c);
    if (!gOwners) gOwners = new std::unordered_map<HChoice*, CChoice*>;
    (*gOwners)[c->colours] = c;
    return c;
}

CChoice* CreateToolboxCChoice(PixWindowRec* pixWin, const char* title, FontWord font, int size,
                              double x, double y, CChoiceChangeFn changeFn,
                              HChoiceToolTipFn toolTipFn, int ignored, int keepGroups)
{
    ZrWidget host = gToolbox.controlWidget ? gToolbox.controlWidget() : nullptr;
    return NewCChoice(pixWin, title, font, size, x, y, changeFn, toolTipFn, ignored, keepGroups,
                      host, nullptr);
}

void AddCChoiceColour(CChoice* choice, const char* label, const char* name)
{
    AppendHChoice(choice->colours, label, name);
    // The mark gives the button its arrow square. It depends on otherShown, which is why
    // AddCChoiceOther sets that before it adds the button.
    if (choice->otherShown && name && strcmp(name, kOther) == 0)
        choice->colours->items.back()->marked = 1;
    // A value may be set before its button exists: with valueName "red", adding the button "red"
    // selects it here. No notification is sent, so neither the change callback nor a slot runs.
    if (name && choice->valueName == name) SetHChoiceSelName(choice->colours, name);
}

void AddCChoiceOther(CChoice* choice)
{
    choice->otherShown = 1;
    // Counted before the append, so this is the index the new button will get: after three colours
    // it is 3.
    choice->otherIndex = CountHChoiceItems(choice->colours);
    AddCChoiceColour(choice, GetRs("ZR", "OtherColor"), kOther);
}

void AddCChoiceOtherGroup(CChoice* choice, const char* label, const char* name)
{
    if (!choice->groups) {
        ZR_ERROR("ERROR", "CChoice %s does not define other choices",
                 choice->colours->title.c_str());
        return;
    }
    auto* g = new CChoiceGroup {label ? label : "", name ? name : "", nullptr};
    choice->groups->push_back(g);
    gLastGroup = g;
}

// Ignores the choice and table it is given and fills the group added last, whichever choice owns
// that group. The first entry turns the group into a folder, which can then no longer be picked
// itself.
void AddCChoiceOtherEntry(CChoice*, const char*, const char* label, const char* name)
{
    if (!gLastGroup) return;
    if (!gLastGroup->children) {
        gLastGroup->children = new std::vector<CChoiceGroup*>;
        gLastGroup->children->reserve(4);
    }
    gLastGroup->children->push_back(
        new CChoiceGroup {label ? label : "", name ? name : "", nullptr});
}

int CountCChoiceColours(const CChoice* choice) { return CountHChoiceItems(choice->colours); }

int HasCChoiceOther(const CChoice* choice)
{
    return HasHChoiceItem(choice->colours, kOther) || HasHChoiceItem(choice->colours, kCustom);
}

// For "Other" the button is not enough: otherName must be a pickable entry of the tree. Any other
// name is looked up among the buttons alone.
int HasCChoiceColour(const CChoice* choice, const char* name, const char* otherName)
{
    if (name && strcmp(name, kOther) == 0)
        return otherName && FindPickable(choice, otherName) ? 1 : 0;
    return HasHChoiceItem(choice->colours, name);
}

void* SetCChoiceColour(CChoice* choice, const char* text)
{
    const std::string shown = text ? text : "";
    const bool paint = Shown(choice);
    // Without AddCChoiceOther the text goes to the label; with it the text becomes the "Other"
    // button's own label. There an empty text is ignored, so the button keeps its caption, but the
    // change callback still runs.
    if (!choice->otherShown) {
        if (paint && HasCChoiceOther(choice))
            ChangeLabelText(choice->label, shown.c_str());
        else
            SetLabelText(choice->label, shown.c_str());
    } else if (!shown.empty()) {
        if (paint) EraseHChoice(choice->colours);
        SetHChoiceItemLabel(choice->colours, choice->otherIndex, shown.c_str());
        SetTbWidgetDrawable(choice->label, 0);
        if (paint) DrawHChoice(choice->colours);
    }
    if (choice->changeFn) return choice->changeFn(choice, shown.c_str());
    return choice;
}

void SelectCChoiceColour(CChoice* choice, const char* name)
{
    if (!name) return;
    // A colour with a button takes the same path as a press: the notification reaches
    // ColourPicked, which stores the value and tells the package. "Other" is kept out, because
    // there the callback would open or close the drop-down.
    if (strcmp(name, kOther) != 0 && HasHChoiceItem(choice->colours, name)) {
        SelectHChoiceNameNoRedraw(choice->colours, name);
        RepaintButtons(choice);
        return;
    }
    const CChoiceGroup* other = FindPickable(choice, name);
    if (!other) return;
    const std::string label = other->label;
    choice->otherLabel = label;
    choice->otherName = name;
    choice->valueLabel.clear();
    choice->valueName = kOther;
    if (!choice->otherShown) SetTbWidgetDrawable(choice->label, 1);
    // Selects without notifying, since ColourPicked would take this for a press on "Other". That
    // is why the value is stored by hand above and the change callback is reached through
    // SetCChoiceColour.
    TrySetHChoiceSelName(choice->colours, kOther);
    RepaintButtons(choice);
    SetCChoiceColour(choice, label.c_str());
}

void SelectCChoiceIndex(CChoice* choice, int index)
{
    const char* name = GetHChoiceItemName(choice->colours, index);
    if (!name) return;
    const std::string copy = name;
    SelectCChoiceColour(choice, copy.c_str());
    if (IsAutoTestRunning()) SelectHChoiceIndex(choice->colours, index);
}

void GetCChoiceValue(CChoice* choice, CChoiceValue* out)
{
    HChoice* buttons = choice->colours;
    // A custom value without a colour record falls back to the first button if that is an ordinary
    // colour. The selection notifies ColourPicked, which renews valueLabel and valueName before
    // they are read below.
    if (choice->valueName == kCustom && !choice->customColour && !buttons->items.empty()) {
        const std::string& first = buttons->items.front()->name;
        if (first != kOther && first != kCustom) {
            SelectHChoiceIndex(buttons, 0);
            RepaintButtons(choice);
        }
    }
    // The caller borrows the choice's own strings and colour record. The pointers go stale when
    // the value changes or the choice is deleted.
    out->valueLabel = choice->valueLabel.c_str();
    out->valueName = choice->valueName.c_str();
    out->otherLabel = choice->otherLabel.c_str();
    out->otherName = choice->otherName.c_str();
    out->customColour = choice->customColour;
    // "Other" with no entry chosen yet is reported as the first pickable entry; the choice's own
    // texts stay empty.
    if (choice->valueName == kOther && choice->otherName.empty()) {
        if (const CChoiceGroup* first = FirstPickable(choice)) {
            out->otherLabel = first->label.c_str();
            out->otherName = first->name.c_str();
        }
    }
}

void SetCChoiceValue(CChoice* choice, const char* label, const char* name, const char* otherLabel,
                     const char* otherName, const void* customColour, int notify)
{
    // The texts may be the choice's own (from GetCChoiceValue): copy before replacing.
    const std::string newLabel = label ? label : "", newName = name ? name : "";
    const std::string newOtherLabel = otherLabel ? otherLabel : "";
    const std::string newOtherName = otherName ? otherName : "";
    // The colour passed in may be the choice's own record, so it is copied before FreeCustom
    // releases it.
    void* copy = customColour && gCustom.copy ? gCustom.copy(customColour) : nullptr;
    FreeCustom(choice);
    choice->customColour = copy;
    choice->valueLabel = newLabel;
    choice->valueName = newName;
    choice->otherLabel = newOtherLabel;
    choice->otherName = newOtherName;
    SetTbWidgetDrawable(choice->label, 0);
    // A name without a button leaves the old selection standing and logs nothing. It stays in
    // valueName, so AddCChoiceColour can still select it later.
    TrySetHChoiceSelName(choice->colours, newName.c_str());
    RepaintButtons(choice);
    if (newName == kOther) {
        SetTbWidgetDrawable(choice->label, 1);
        // If the tree lacks this entry, the texts stay stored but nothing is relabelled and the
        // change callback is not called.
        if (const CChoiceGroup* other = FindPickable(choice, newOtherName)) {
            const std::string text = other->label;
            SetCChoiceColour(choice, text.c_str());
        }
    } else if (newName == kCustom) {
        SetTbWidgetDrawable(choice->label, 1);
        SetCChoiceColour(choice, CustomName(choice));
    } else if (choice->otherShown) {
        ShowOtherCaption(choice);
        if (choice->changeFn) choice->changeFn(choice, newLabel.c_str());
    } else {
        SetCChoiceColour(choice, newLabel.c_str());
    }
    if (notify) {
        const char* pkg = gToolbox.activePkg ? gToolbox.activePkg() : GetMainPkgName();
        CallSlot(pkg, kSlotOtherShown, choice);
        CallSlot(pkg, kSlotChoiceOther, choice);
    }
}

// The buttons carry a shown bit of their own, and ClickHChoice turns presses away until it is set.
void ShowCChoiceParts(CChoice* choice)
{
    SetTbWidgetShownBit(choice->label, 1);
    SetTbWidgetShownBit(choice->colours, 1);
}

ZrWidget GetCChoiceHost(const CChoice* choice) { return choice->host; }

void DrawCChoice(CChoice* choice)
{
    if (!Painting() || !Shown(choice)) return;
    CopyEnabled(choice, choice->colours);
    DrawHChoice(choice->colours);
    CopyEnabled(choice, choice->label);
    DrawLabel(choice->label);
}

int EraseCChoice(CChoice* choice)
{
    if (!Painting()) return 0;
    EraseHChoice(choice->colours);
    return EraseLabel(choice->label);
}

RectValue GetCChoiceBounds(CChoice* choice)
{
    RectValue r = GetHChoiceBounds(choice->colours);
    // The label takes up room just when a colour can appear there: an "Other" or "Custom" button
    // exists and the text does not go on the button itself.
    if (!choice->otherShown && HasCChoiceOther(choice))
        ExtendRect(&r, GetLabelBounds(choice->label));
    return r;
}

RectValue GetCChoiceItemsBounds(CChoice* choice) { return GetHChoiceItemsBounds(choice->colours); }

PointValue GetCChoicePopupPoint(CChoice* choice)
{
    // Just below the selected button: a box at (100, 20) with height 18 gives the point (101, 40).
    RectValue s = GetHChoiceSelBox(choice->colours);
    return MakePoint(s.x + 1, s.y + s.height + 2);
}

void ClickCChoices(ZrWidget window, double x, double y)
{
    for (TbWidget* w : TbWidgetsOf(kTbCChoices, window))
        if (Shown(w)) ClickHChoice(static_cast<CChoice*>(w)->colours, x, y);
}

void RedrawCChoices(ZrWidget window, RectValue damaged)
{
    for (TbWidget* w : TbWidgetsOf(kTbCChoices, window)) {
        auto* c = static_cast<CChoice*>(w);
        if (!Shown(c)) continue;
        CopyEnabled(c, c->colours);
        RectValue b = GetHChoiceBounds(c->colours);
        // Each part is tested against the damage by itself, so damage to the label alone does not
        // repaint the buttons.
        if (IsRectOverlap(&b, &damaged)) DrawHChoice(c->colours);
        CopyEnabled(c, c->label);
        RectValue l = GetLabelBounds(c->label);
        if (IsRectOverlap(&l, &damaged)) DrawLabel(c->label);
    }
}

int GetCChoiceToolTip(ZrWidget window, PointValue point, char* buffer, int size)
{
    for (TbWidget* w : TbWidgetsOf(kTbCChoices, window)) {
        auto* c = static_cast<CChoice*>(w);
        HChoice* buttons = c->colours;
        // These are the bounds of the last paint, so buttons moved or relabelled since then answer
        // at their old place until they are drawn again.
        if (!TbMayPaint(buttons) || !IsPointInRect(point, buttons->bounds)) continue;
        if (c->toolTipFn) {
            int index = HitHChoiceItem(buttons, point);
            // Over the title or a gap the selected button answers instead; with none selected the
            // callback gets null texts.
            if (index < 0) index = buttons->selected;
            const HChoiceItem* item = index >= 0 ? buttons->items[size_t(index)] : nullptr;
            c->toolTipFn(buttons, item ? item->label.c_str() : nullptr,
                         item ? item->name.c_str() : nullptr, point.x, point.y, buffer, size);
        }
        return 1;
    }
    return 0;
}

void ShowCChoiceOtherTree(ZrWidget host, CChoice* choice)
{
    if (!choice->groups) return;
    ZrOpenChoiceDropDown(host, choice);
    TreeView* tree = ZrGetChoiceDropDownList();
    if (!tree) return;
    TreeViewItem* preselect = nullptr;
    auto add = [&](TreeViewItem* parent, const CChoiceGroup* g) {
        TreeViewItem* item = TreeViewNewItem();
        TreeViewPutItemTitle(item, g->label.c_str());
        TreeViewPutItemKey(item, g->name.c_str());
        item = TreeViewAppendItem(tree, parent, item);
        // Childless groups and all children can be picked. The first one matching otherName is
        // preselected, or simply the first one while otherName is empty.
        const bool pickable = !g->children || parent;
        if (!preselect && pickable && (choice->otherName.empty() || g->name == choice->otherName))
            preselect = item;
        return item;
    };
    for (const CChoiceGroup* g : *choice->groups) {
        TreeViewItem* folder = add(nullptr, g);
        if (g->children)
            for (const CChoiceGroup* child : *g->children) add(folder, child);
    }
    if (preselect) {
        TreeViewSelectItem(preselect);
        const std::string title = preselect->title;
        const std::string key = preselect->key;
        // Opening the tree already applies the preselected entry, change callback included. This
        // comes before the drop-down is shown, as the new text can resize the button and widen the
        // toolbox.
        ApplyCChoiceOther(choice, title.c_str(), key.c_str());
    }
    ZrShowChoiceDropDown(host, choice);
    ZrSetWidgetFocus(tree->container);
}

void ApplyCChoiceOther(CChoice* choice, const char* label, const char* name)
{
    choice->otherLabel = label ? label : "";
    choice->otherName = name ? name : "";
    const std::string text = choice->otherLabel;
    SetCChoiceColour(choice, text.c_str());
    if (!HostedByToolbox(choice) || !gToolbox.innerWidth) return;
    RectValue b = GetCChoiceBounds(choice);
    const int right = int(b.x + b.width);
    // The new text may push the choice past the toolbox's edge: bounds at x 10 with width 205.5
    // give right 215, so an inner width of 200 is widened to 215.
    if (right > gToolbox.innerWidth()) {
        if (gToolbox.widen) gToolbox.widen(right);
        if (gToolbox.refresh) gToolbox.refresh();
    }
}

void DeleteCChoice(CChoice* choice)
{
    if (!choice) return;
    if (gOwners) gOwners->erase(choice->colours);
    UnregisterTbWidget(kTbCChoices, choice);
    DeleteHChoice(choice->colours);
    DeleteLabel(choice->label);
    if (choice->groups) {
        for (CChoiceGroup* g : *choice->groups) {
            // gLastGroup points at top-level groups alone, so the children need no such check.
            // Without the reset a later AddCChoiceOtherEntry would write into freed memory.
            if (g == gLastGroup) gLastGroup = nullptr;
            if (g->children)
                for (CChoiceGroup* child : *g->children) delete child;
            delete g->children;
            delete g;
        }
        delete choice->groups;
    }
    FreeCustom(choice);
    delete choice;
}

namespace {

// The "Other" drop-down reads the choice's font and places itself under the selected button;
// an entry picked there becomes the other colour.
[[maybe_unused]] const bool kDropDownHooksRegistered = [] {
    // Runs during static initialisation, so the hooks are set without a call from elsewhere.
    ZrChoiceDropDownHooks hooks = {};
    hooks.font = [](CChoice* c, FontWord* font, int* size) {
        *font = c->colours->font;
        *size = c->colours->size;
    };
    // The width of 200 set by NewCChoice allows a drop-down between 100 and 400 wide.
    hooks.limits = [](CChoice* c, int* minWidth, int* maxWidth, int* minHeight, int* maxHeight) {
        *minWidth = c->width / 2;
        *maxWidth = c->width * 2;
        *minHeight = 40;
        *maxHeight = 400;
    };
    hooks.window = [](CChoice* c) { return c->host; };
    hooks.anchor = [](CChoice* c, ZrWidget) { return GetCChoicePopupPoint(c); };
    hooks.over = [](CChoice* c, ZrWidget) {
        const RectValue s = GetHChoiceSelBox(c->colours);
        return MakePoint(s.x + 1, s.y - 2);
    };
    hooks.setValue = [](CChoice* c, const char* title, const char* name) {
        ApplyCChoiceOther(c, title, name);
    };
    ZrSetChoiceDropDownHooks(hooks);
    return true;
}();

}  // namespace
