// The choice field's drop-down list: its record, tree, font and placement on the drop-down
// window, and the final choice written back through the field's registered operations.
#include "kernel/arch/win32/sysdep/widget/choicedrop.h"

#include "kernel/arch/win32/sysdep/draw/gdicache.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/droplist.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/choicedrop");

namespace {

ChoiceDropDown* gDrop;
ZrChoiceDropDownHooks gHooks;
// The list's font, released with the record.
FontWord gFont;
int gFontSize;
bool gFontHeld;

void FreeRecord(ChoiceDropDown* record)
{
    if (gFontHeld) ReleaseCachedFont(gFont, gFontSize);
    gFontHeld = false;
    delete record;
}

void Destroyed()
{
    FreeRecord(gDrop);
    gDrop = nullptr;
}

ZrDropListKind gKind = {"zr-CChoiceDropDown", &Destroyed, nullptr, false, nullptr};

}  // namespace

void ZrSetChoiceDropDownHooks(const ZrChoiceDropDownHooks& hooks) { gHooks = hooks; }

ZrWidget ZrOpenChoiceDropDown(ZrWidget owner, CChoice* choice)
{
    ZrCloseChoiceDropDown();
    return ZrCreateChoiceDropDown(owner, choice);
}

ZrWidget ZrCreateChoiceDropDown(ZrWidget owner, CChoice* choice)
{
    TreeView* tree = nullptr;
    ZrWidget window = ZrCreateDropList(&gKind, owner, &ZrChoiceDropDownSelect, &tree);
    if (!window) return nullptr;
    if (gDrop) FreeRecord(gDrop);
    if (tree && tree->control && gHooks.font && choice) {
        gHooks.font(choice, &gFont, &gFontSize);
        HFONT font = GetCachedFont(gFont, gFontSize);
        gFontHeld = true;
        SendMessageA(tree->control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    gDrop = new ChoiceDropDown {owner, window, choice, tree};
    return window;
}

void ZrShowChoiceDropDown(ZrWidget anchorWindow, CChoice* choice)
{
    if (!gDrop || !gDrop->tree) return;
    ZrWidget own = gHooks.window ? gHooks.window(choice) : nullptr;
    ZrWidget base = anchorWindow;
    if (!ZrIsToolboxControl(anchorWindow) && own) base = own;
    const PointValue at = gHooks.anchor ? gHooks.anchor(choice, base) : PointValue {0, 0};
    const PointValue top = gHooks.over ? gHooks.over(choice, base) : at;
    POINT anchor = {int(at.x), int(at.y)}, over = {int(top.x), int(top.y)};
    if (base) ClientToScreen(ToHwnd(base), &anchor);
    if (base) ClientToScreen(ToHwnd(base), &over);
    int minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
    if (gHooks.limits) gHooks.limits(choice, &minWidth, &maxWidth, &minHeight, &maxHeight);
    ZrShowDropList(&gKind, gDrop->tree, anchor.x, anchor.y, over.y, minWidth, maxWidth, minHeight,
                   maxHeight);
}

void ZrCloseChoiceDropDown()
{
    if (gDrop) DestroyWindow(ToHwnd(gDrop->window));
}

int ZrIsChoiceDropDownVisible() { return gDrop && IsWindowVisible(ToHwnd(gDrop->window)) ? 1 : 0; }

ChoiceDropDown* ZrGetChoiceDropDown() { return gDrop; }

TreeView* ZrGetChoiceDropDownList() { return gDrop ? gDrop->tree : nullptr; }

void ZrChoiceDropDownSelect(TreeViewItem* item, int cause)
{
    if (!item || !gDrop || TreeViewGetFirstChild(item)) return;
    ZrWidget window = gDrop->window;
    if (gHooks.setValue)
        gHooks.setValue(gDrop->choice, item->title.c_str(), TreeViewGetItemName(item));
    // The tree goes on using itself after its activate callback returns: the list closes once
    // the tree's message is done.
    if (cause == kTreeCauseMouse) PostMessageA(ToHwnd(window), WM_CLOSE, 0, 0);
}
