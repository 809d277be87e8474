// The drop-down list of a sheet's choice cell, on the drop-down window under the cell: one tree
// view of the owner's entries (grouped to any depth, the current one selected). A final choice
// (Return, or a release on the current entry) reports the entry and closes the list. One list at
// a time for all sheets.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/gdicache.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/droplist.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/sheetdrop");

namespace {

SheetDropDown* gDrop;
constexpr int kNameSize = 200;

void FreeChoiceList(pseq* list)
{
    if (!list) return;
    for (int i = 0; i < CountSeq(list); i++) {
        auto* entry = static_cast<SheetChoiceItem*>(GetPSeq(list, i));
        if (!entry) continue;
        free(entry->title);
        free(entry->name);
        FreeChoiceList(entry->subList);
        free(entry);
    }
    DeleteSeq(list);
}

void FreeRecord(SheetDropDown* record)
{
    if (record) ReleaseCachedFont(record->cell.font, record->cell.fontSize);
    delete record;
}

void Destroyed()
{
    FreeRecord(gDrop);
    gDrop = nullptr;
}

// A release outside the list brings the pressed cell's button up again.
void ReleasedOutside()
{
    if (gDrop && ZrSheetPressState()->down) ZrRepaintSheet(gDrop->sheet);
}

ZrDropListKind gKind = {"zr-SheetChoiceDropDown", &Destroyed, &ReleasedOutside, false, nullptr};

}  // namespace

SheetChoiceItem* NewSheetChoiceItem(const char* title, const char* name, pseq* subList)
{
    auto* item = static_cast<SheetChoiceItem*>(malloc(sizeof(SheetChoiceItem)));
    if (!item) return nullptr;
    item->title = CopyStr(title ? title : "");
    item->name = CopyStr(name);
    item->subList = subList;
    return item;
}

SheetDropDown* ZrGetSheetDropDown() { return gDrop; }

ZrWidget ZrCreateSheetChoiceDropDown(ZrWidget sheet, SheetInfo* record, RectValue rect,
                                     const SheetCell* cell)
{
    TreeView* tree = nullptr;
    ZrWidget window = ZrCreateDropList(&gKind, sheet, &SheetDropDownSelect, &tree);
    if (!window) return nullptr;
    auto* drop = new SheetDropDown {sheet, window, record, tree, rect, *cell};
    drop->cell.fontSize += 2;
    drop->cell.text = "";
    // The record's font word and size are the ones released when the list goes.
    HFONT font = GetCachedFont(drop->cell.font, drop->cell.fontSize);
    if (tree && tree->control)
        SendMessageA(tree->control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (gDrop) FreeRecord(gDrop);
    gDrop = drop;
    return window;
}

void OpenSheetChoiceDropDown(ZrWidget sheet, RectValue rect, const SheetCell* cell)
{
    if (!sheet || !cell) return;
    if (gDrop && IsWindowVisible(ToHwnd(gDrop->window))) {
        CloseSheetDropDown();
        return;
    }
    if (gDrop) CloseSheetDropDown();
    const SheetCell copy = *cell;
    ZrWidget window = ZrCreateSheetChoiceDropDown(sheet, ZrGetSheetInfo(sheet), rect, &copy);
    if (!window || !gDrop) return;
    TreeView* tree = gDrop->tree;
    TreeViewItem* found = nullptr;
    if (copy.choiceListCallback && tree) {
        pseq* list = NewPSeq(1);
        char name[kNameSize] = "";
        copy.choiceListCallback(sheet, list, name, kNameSize);
        name[kNameSize - 1] = 0;
        found = FillChoiceTree(tree, nullptr, nullptr, name, list);
        FreeChoiceList(list);
    }
    if (found) {
        TreeViewSelectItem(found);
        SheetDropDownSelect(found, kTreeCauseUnknown);
    }
    if (!gDrop || gDrop->window != window || !tree) return;

    POINT anchor = {int(rect.x - 2), int(rect.y + rect.height + 2)};
    POINT over = {anchor.x, int(rect.y - 2)};
    ClientToScreen(ToHwnd(sheet), &anchor);
    ClientToScreen(ToHwnd(sheet), &over);
    const int minWidth = std::max(int(rect.width) + 5, int(copy.dropDownMinWidth));
    ZrShowDropList(&gKind, tree, anchor.x, anchor.y, over.y, minWidth, copy.dropDownMaxWidth,
                   copy.dropDownMinHeight, copy.dropDownMaxListHeight);
    ZrSetWidgetFocus(ToWidget(tree->control));
}

void CloseSheetDropDown()
{
    if (gDrop) DestroyWindow(ToHwnd(gDrop->window));
}

void CloseSheetDropDownOf(ZrWidget sheet)
{
    if (gDrop && gDrop->sheet == sheet) CloseSheetDropDown();
}

TreeViewItem* FillChoiceTree(TreeView* tree, TreeViewItem* parent, TreeViewItem* found,
                             const char* currentName, pseq* list)
{
    if (!tree || !list) return found;
    for (int i = 0; i < CountSeq(list); i++) {
        auto* entry = static_cast<SheetChoiceItem*>(GetPSeq(list, i));
        if (!entry) continue;
        TreeViewItem* item = TreeViewNewItem();
        TreeViewPutItemTitle(item, entry->title);
        TreeViewPutItemKey(item, entry->name);
        TreeViewAppendItem(tree, parent, item);
        const bool group = entry->subList != nullptr;
        if (!found && !group && currentName && entry->name && strcmp(entry->name, currentName) == 0)
            found = item;
        if (group) found = FillChoiceTree(tree, item, found, currentName, entry->subList);
    }
    return found;
}

void SheetDropDownSelect(TreeViewItem* item, int cause)
{
    if (!item || !gDrop || TreeViewGetFirstChild(item)) return;
    ZrWidget window = gDrop->window;
    if (gDrop->cell.choiceCallback)
        gDrop->cell.choiceCallback(gDrop->sheet, item->title.c_str(), TreeViewGetItemName(item));
    // The tree goes on using itself after its activate callback returns: the list closes once
    // the tree's message is done.
    if (cause == kTreeCauseMouse) PostMessageA(ToHwnd(window), WM_CLOSE, 0, 0);
}
