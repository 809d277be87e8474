// Tree views of class SysTreeView32 inside a container.
#include "kernel/arch/win32/sysdep/widget/treeview.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/arch/win32/sysdep/widget/win32widget.h"

#include <commctrl.h>
#include <shlobj.h>

#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/treeview");

namespace {

constexpr size_t kPathSize = 260;

std::unordered_map<HWND, TreeView*>* gTrees;
WNDPROC gContainerProc;
WNDPROC gControlProc;
int gKeyHandled;

HWND Control(TreeViewItem* item) { return item && item->tree ? item->tree->control : nullptr; }

TreeViewItem* ItemOf(HWND control, HTREEITEM handle)
{
    if (!control || !handle) return nullptr;
    TVITEMA tv = {};
    tv.mask = TVIF_PARAM | TVIF_HANDLE;
    tv.hItem = handle;
    if (!SendMessageA(control, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv))) return nullptr;
    return reinterpret_cast<TreeViewItem*>(tv.lParam);
}

TreeView* TreeOfControl(HWND control)
{
    return control ? TreeViewFromWidget(ToWidget(GetParent(control))) : nullptr;
}

int StateIndex(HWND control, HTREEITEM handle, bool* known)
{
    TVITEMA tv = {};
    tv.mask = TVIF_STATE | TVIF_HANDLE;
    tv.hItem = handle;
    tv.stateMask = TVIS_STATEIMAGEMASK;
    *known = SendMessageA(control, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv)) != 0;
    return int((tv.state & TVIS_STATEIMAGEMASK) >> 12);
}

void PutStateIndex(HWND control, HTREEITEM handle, int index)
{
    TVITEMA tv = {};
    tv.mask = TVIF_STATE | TVIF_HANDLE;
    tv.hItem = handle;
    tv.stateMask = TVIS_STATEIMAGEMASK;
    tv.state = INDEXTOSTATEIMAGEMASK(index);
    SendMessageA(control, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
}

HTREEITEM Next(HWND control, HTREEITEM item, UINT code)
{
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(control, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

// Sets the state on the sub-items, depth first; an item without a state image ends the walk
// below it.
void Propagate(HWND control, HTREEITEM parent, int index)
{
    for (HTREEITEM child = Next(control, parent, TVGN_CHILD); child;
         child = Next(control, child, TVGN_NEXT)) {
        bool known;
        if (StateIndex(control, child, &known) == 0) continue;
        PutStateIndex(control, child, index);
        Propagate(control, child, index);
    }
}

// The rectangle of an item's text; the message takes the item in the rectangle's place.
bool ItemTextRect(HWND control, HTREEITEM item, RECT* rect)
{
    memcpy(rect, &item, sizeof item);
    return SendMessageA(control, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(rect)) != 0;
}

int Cause(UINT action)
{
    switch (action) {
    case TVC_BYKEYBOARD:
        return kTreeCauseKeyboard;
    case TVC_BYMOUSE:
        return kTreeCauseMouse;
    case TVC_UNKNOWN:
        return kTreeCauseUnknown;
    }
    return kTreeCauseOther;
}

void ShowContextMenu(TreeView* tree, LPARAM lParam)
{
    POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (lParam == -1) {
        at = {0, 0};
    } else {
        ScreenToClient(tree->control, &at);
    }
    TVHITTESTINFO hit = {};
    hit.pt = at;
    SendMessageA(tree->control, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    TreeViewItem* item = nullptr;
    if (hit.flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT)) item = ItemOf(tree->control, hit.hItem);
    pseq* entries = NewPSeq(8);
    tree->callbacks->contextMenu(tree->container, entries, item, at.x, at.y);
    if (CountSeq(entries) > 0) {
        ZrWidget menu = ZrGetContextMenu();
        ZrMenu* lastRecord = nullptr;
        ZrWidget lastSub = nullptr;
        for (int i = entries->first; i <= entries->last; i++) {
            auto* entry = static_cast<ZrMenuItem*>(entries->cells[i]);
            if (!entry) continue;
            if (!entry->menu) entry->menu = menu;
            if (entry->menu == reinterpret_cast<ZrWidget>(lastRecord) && lastSub)
                entry->menu = lastSub;
            if (entry->subMenu) {
                lastRecord = entry->subMenu;
                std::string name = entry->subMenu->name;
                lastSub = ZrAppendSubMenu(entry->menu, entry->subMenu, entry);
                if (lastSub) ZrPutWidget("ZR", "Main", name.c_str(), lastSub);
            } else {
                ZrAppendMenuItem(entry->menu, entry);
            }
        }
        ZrTrackContextMenuAt(ToWidget(tree->control), menu, 0, at.x, at.y);
    }
    DeleteSeq(entries);
}

LRESULT Notify(TreeView* tree, NMHDR* header)
{
    switch (header->code) {
    case TVN_DELETEITEMA: {
        auto* nm = reinterpret_cast<NMTREEVIEWA*>(header);
        TreeViewFreeItem(reinterpret_cast<TreeViewItem*>(nm->itemOld.lParam));
        break;
    }
    case TVN_ITEMEXPANDINGA: {
        auto* nm = reinterpret_cast<NMTREEVIEWA*>(header);
        TreeViewItem* item = reinterpret_cast<TreeViewItem*>(nm->itemNew.lParam);
        if (tree->callbacks && tree->callbacks->expanding)
            tree->callbacks->expanding(item, TreeViewExpandFlags(nm->action));
        break;
    }
    case TVN_GETDISPINFOA: {
        auto* nm = reinterpret_cast<NMTVDISPINFOA*>(header);
        auto* item = reinterpret_cast<TreeViewItem*>(nm->item.lParam);
        if ((nm->item.mask & TVIF_TEXT) && nm->item.pszText && nm->item.cchTextMax > 0)
            mSafeStrCpyAt(kZrSourceName, __LINE__, nm->item.pszText, size_t(nm->item.cchTextMax),
                          item ? item->title.c_str() : "");
        break;
    }
    case TVN_SELCHANGEDA: {
        auto* nm = reinterpret_cast<NMTREEVIEWA*>(header);
        int cause = Cause(nm->action);
        auto* oldItem = reinterpret_cast<TreeViewItem*>(nm->itemOld.lParam);
        auto* newItem = reinterpret_cast<TreeViewItem*>(nm->itemNew.lParam);
        TreeViewCallbacks* cb = tree->callbacks;
        if (cb && cb->selectionChanged) cb->selectionChanged(oldItem, newItem, cause);
        if (cb && cb->activate && !cb->activateOnRelease) cb->activate(newItem, cause);
        break;
    }
    }
    return 0;
}

LRESULT ContainerMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZrWidget w = ToWidget(hwnd);
    TreeView* tree = TreeViewFromWidget(w);
    switch (msg) {
    case WM_DESTROY:
        if (tree) TreeViewFree(tree);
        ZrDeleteChild(w);
        break;
    case WM_SIZE:
        if (tree)
            SetWindowPos(tree->control, nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    case WM_NOTIFY:
        if (tree && reinterpret_cast<NMHDR*>(lParam)->hwndFrom == tree->control)
            return Notify(tree, reinterpret_cast<NMHDR*>(lParam));
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        if (ZrControlKeyMessage(w, msg, wParam, lParam)) return 0;
        break;
    }
    return CallWindowProcA(gContainerProc, hwnd, msg, wParam, lParam);
}

LRESULT ControlMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZrWidget w = ToWidget(hwnd);
    TreeView* tree = TreeOfControl(hwnd);
    TreeViewCallbacks* cb = tree ? tree->callbacks : nullptr;
    switch (msg) {
    case WM_SETFOCUS:
        ZrNotePopupFocus(w);
        break;
    case WM_CONTEXTMENU:
        if (cb && cb->contextMenu) {
            ShowContextMenu(tree, lParam);
            return 0;
        }
        break;
    case WM_KEYDOWN: {
        ZrNoteModifierKey(w, int(wParam), lParam, 1);
        TreeViewItem* current = TreeViewGetCurrentItem(tree);
        if (wParam == VK_RETURN && cb && cb->activate && current)
            cb->activate(current, kTreeCauseMouse);
        if (tree) {
            gKeyHandled = 0;
            ZrSendKeyEvent(tree->container, uint32_t(wParam), lParam, 1);
            if (gKeyHandled) {
                gKeyHandled = 0;
                return 1;
            }
        }
        break;
    }
    case WM_KEYUP:
        ZrNoteModifierKey(w, int(wParam), lParam, 0);
        break;
    case WM_CHAR:
        if (ZrDialogKey(w, int(wParam))) return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!tree) break;
        TVHITTESTINFO hit = {};
        hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        SendMessageA(hwnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.hItem && (hit.flags & TVHT_ONITEMSTATEICON)) {
            bool known;
            int index = StateIndex(hwnd, hit.hItem, &known);
            if (!known) break;
            int next = TreeViewToggledState(index);
            PutStateIndex(hwnd, hit.hItem, next);
            if (tree->propagateChecks) Propagate(hwnd, hit.hItem, next);
            return 0;
        }
        if (hit.hItem && (hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMRIGHT))) {
            if (hit.flags & TVHT_ONITEMRIGHT) {
                RECT text;
                if (ItemTextRect(hwnd, hit.hItem, &text))
                    lParam = MAKELPARAM((text.left + text.right) / 2, HIWORD(lParam));
            }
            LRESULT result = CallWindowProcA(gControlProc, hwnd, msg, wParam, lParam);
            TreeViewItem* current = TreeViewGetCurrentItem(tree);
            if (current && cb) {
                if (msg == WM_LBUTTONDOWN && cb->activate && !cb->activateOnRelease)
                    cb->activate(current, kTreeCauseMouse);
                else if (msg == WM_LBUTTONDBLCLK && cb->doubleClick)
                    cb->doubleClick(current);
            }
            return result;
        }
        break;
    }
    case WM_RBUTTONDOWN:
        return 0;
    case WM_LBUTTONUP:
        if (cb && cb->activate && cb->activateOnRelease) {
            TVHITTESTINFO hit = {};
            hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            SendMessageA(hwnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            TreeViewItem* current = TreeViewGetCurrentItem(tree);
            if (hit.hItem && (hit.flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT)) && current &&
                current->handle == hit.hItem)
                cb->activate(current, kTreeCauseMouse);
        }
        break;
    case WM_DESTROY:
        ZrDeleteChild(w);
        break;
    }
    return CallWindowProcA(gControlProc, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ZrTreeContainerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return ContainerMessage(hwnd, msg, wParam, lParam); });
}

LRESULT CALLBACK ZrTreeControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return ControlMessage(hwnd, msg, wParam, lParam); });
}

TreeViewItem* MakeRoot()
{
    TreeViewItem* root = TreeViewNewItem();
    root->title = "$ROOT$";
    root->hasKey = true;
    return root;
}

void FreeImageList(TreeImageList*& list)
{
    TreeImageListFree(list);
    list = nullptr;
}

}  // namespace

int TreeViewExpandFlags(unsigned action)
{
    int flags = 0;
    if (action & TVE_COLLAPSE) flags |= 1;
    if (action & TVE_COLLAPSERESET) flags |= 2;
    if (action & TVE_EXPAND) flags |= 4;
    if (action & TVE_EXPANDPARTIAL) flags |= 8;
    if (flags & (1 | 4)) flags |= 16;
    return flags;
}

std::string TreeViewJoinPath(const std::string& parentPath, const std::string& name)
{
    std::string path = parentPath + "/" + name;
    if (path.size() > kPathSize - 1) {
        ZrDoErrorAt(kZrSourceName, __LINE__,
                    ZrFormat("mSafeStrCat: buffer overwrite, size %d written '%s'", int(kPathSize),
                             path.c_str())
                        .c_str());
        path.resize(kPathSize - 1);
    }
    return path;
}

int TreeViewToggledState(int index) { return index == 1 ? 2 : 1; }

TreeView* TreeViewCreate(ZrWidget parent, int x, int y, int width, int height, int border,
                         int clientEdge, int linesAtRoot, int propagateChecks,
                         const TreeViewCallbacks* callbacks)
{
    ZrWidget container =
        ZrCreateContainerWidget(parent, nullptr, x, y, width, height, ZR_WK_TREE_VIEW, nullptr);
    if (!container) return nullptr;
    WNDPROC previous = ZrReplaceWndProc(ToHwnd(container), ZrTreeContainerProc);
    if (previous != ZrTreeContainerProc) gContainerProc = previous;
    DWORD style = WS_CHILD | (ZrIsToolboxControl(parent) ? 0 : WS_VISIBLE) | TVS_HASBUTTONS |
                  TVS_HASLINES | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS |
                  (border ? WS_BORDER : 0) | (linesAtRoot ? TVS_LINESATROOT : 0);
    HWND control = CreateWindowExA(clientEdge ? WS_EX_CLIENTEDGE : 0, WC_TREEVIEWA, "Tree View",
                                   style, 0, 0, width, height, ToHwnd(container), nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    if (!control) return nullptr;
    previous = ZrReplaceWndProc(control, ZrTreeControlProc);
    if (previous != ZrTreeControlProc) gControlProc = previous;
    ZrPutChild(container, ToWidget(control), "TreeViewControl", ZR_WK_TREE_VIEW);
    auto* tree = new TreeView {};
    tree->container = container;
    tree->control = control;
    tree->propagateChecks = propagateChecks;
    tree->paths = new std::unordered_map<std::string, TreeViewItem*>;
    if (callbacks) tree->callbacks = new TreeViewCallbacks(*callbacks);
    if (!gTrees) gTrees = new std::unordered_map<HWND, TreeView*>;
    (*gTrees)[ToHwnd(container)] = tree;
    TreeViewPutItem(tree, MakeRoot());
    return tree;
}

TreeView* TreeViewCreateWithFrame(ZrWidget parent, int x, int y, int width, int height, int border,
                                  int clientEdge, const TreeViewCallbacks* callbacks)
{
    return TreeViewCreate(parent, x, y, width, height, border, clientEdge, 1, 0, callbacks);
}

TreeView* TreeViewCreateWithChecks(ZrWidget parent, int x, int y, int width, int height,
                                   int propagateChecks, const TreeViewCallbacks* callbacks)
{
    return TreeViewCreate(parent, x, y, width, height, 0, 1, 1, propagateChecks, callbacks);
}

TreeView* TreeViewFromWidget(ZrWidget container)
{
    if (!container || !gTrees) return nullptr;
    auto it = gTrees->find(ToHwnd(container));
    return it == gTrees->end() ? nullptr : it->second;
}

void TreeViewFree(TreeView* tree)
{
    if (!tree) return;
    delete tree->callbacks;
    tree->callbacks = nullptr;
    if (IsWindow(tree->control)) TreeViewDeleteAllItems(tree);
    if (gTrees) gTrees->erase(ToHwnd(tree->container));
    // What is left is the root pseudo-item and items the control no longer holds.
    std::vector<TreeViewItem*> left;
    for (auto& entry : *tree->paths) left.push_back(entry.second);
    for (TreeViewItem* item : left) TreeViewFreeItem(item);
    delete tree->paths;
    FreeImageList(tree->images);
    FreeImageList(tree->stateImages);
    delete tree;
}

void TreeViewFreeAll()
{
    while (gTrees && !gTrees->empty()) TreeViewFree(gTrees->begin()->second);
    delete gTrees;
    gTrees = nullptr;
}

TreeViewItem* TreeViewNewItem() { return new TreeViewItem {nullptr, nullptr, "", "", false, ""}; }

void TreeViewPutItemTitle(TreeViewItem* item, const char* text)
{
    if (item) item->title = text ? text : "";
}

void TreeViewPutItemKey(TreeViewItem* item, const char* text)
{
    if (!item) return;
    item->hasKey = text != nullptr;
    item->key = text ? text : "";
}

const char* TreeViewGetItemName(TreeViewItem* item)
{
    if (!item) return nullptr;
    return item->hasKey ? item->key.c_str() : item->title.c_str();
}

const char* TreeViewGetItemPath(TreeViewItem* item) { return item ? item->path.c_str() : nullptr; }

TreeViewItem* TreeViewAppendItem(TreeView* tree, TreeViewItem* parent, TreeViewItem* item)
{
    return TreeViewInsertItem(tree, parent, item, TVI_LAST);
}

TreeViewItem* TreeViewInsertItem(TreeView* tree, TreeViewItem* parent, TreeViewItem* item,
                                 TreeItemHandle after)
{
    if (!tree || !item) return nullptr;
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent && parent->handle ? parent->handle : TVI_ROOT;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = LPSTR_TEXTCALLBACKA;
    insert.item.lParam = reinterpret_cast<LPARAM>(item);
    item->tree = tree;
    item->handle = reinterpret_cast<HTREEITEM>(
        SendMessageA(tree->control, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    if (!item->handle) {
        item->tree = nullptr;
        return nullptr;
    }
    TreeViewPutItem(tree, item);
    return item;
}

void TreeViewPutItem(TreeView* tree, TreeViewItem* item)
{
    if (!tree || !item) return;
    item->tree = tree;
    TreeViewItem* parent =
        item->handle ? ItemOf(tree->control, Next(tree->control, item->handle, TVGN_PARENT))
                     : nullptr;
    if (!item->handle && item->title == "$ROOT$")
        item->path = "/";
    else
        item->path = TreeViewJoinPath(parent ? parent->path : "", TreeViewGetItemName(item));
    auto it = tree->paths->find(item->path);
    if (it != tree->paths->end() && it->second != item && IsDeveloper())
        ZrDoErrorF("ERROR", kZrSourceName, __LINE__, nullptr,
                   "TreeViewPutItem: Duplicate item path detected.\n- item %#x, title (%s), key "
                   "(%s), path (%s)\n\nEnsure that all items have unique paths!",
                   unsigned(reinterpret_cast<uintptr_t>(item)), item->title.c_str(),
                   item->hasKey ? item->key.c_str() : "(null)", item->path.c_str());
    (*tree->paths)[item->path] = item;
}

TreeViewItem* TreeViewFindItem(TreeView* tree, const char* path)
{
    if (!tree || !path) return nullptr;
    auto it = tree->paths->find(path);
    return it == tree->paths->end() ? nullptr : it->second;
}

TreeViewItem* TreeViewGetRootItem(TreeView* tree) { return TreeViewFindItem(tree, "/"); }

TreeViewItem* TreeViewGetCurrentItem(TreeView* tree)
{
    if (!tree) return nullptr;
    return ItemOf(tree->control, Next(tree->control, nullptr, TVGN_CARET));
}

void TreeViewSelectItem(TreeViewItem* item)
{
    if (HWND control = Control(item))
        SendMessageA(control, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item->handle));
}

TreeViewItem* TreeViewGetParentItem(TreeViewItem* item)
{
    HWND control = Control(item);
    return control && item->handle ? ItemOf(control, Next(control, item->handle, TVGN_PARENT))
                                   : nullptr;
}

TreeViewItem* TreeViewGetFirstChild(TreeViewItem* item)
{
    HWND control = Control(item);
    return control ? ItemOf(control, Next(control, item->handle, TVGN_CHILD)) : nullptr;
}

TreeViewItem* TreeViewGetNextSibling(TreeViewItem* item)
{
    HWND control = Control(item);
    return control && item->handle ? ItemOf(control, Next(control, item->handle, TVGN_NEXT))
                                   : nullptr;
}

TreeViewItem* TreeViewItemFromHandle(TreeView* tree, TreeItemHandle handle)
{
    return tree ? ItemOf(tree->control, handle) : nullptr;
}

int TreeViewGetItemState(TreeViewItem* item, unsigned mask, unsigned* out)
{
    HWND control = Control(item);
    if (!control || !item->handle || !out) return 0;
    TVITEMA tv = {};
    tv.mask = TVIF_STATE | TVIF_HANDLE;
    tv.hItem = item->handle;
    tv.stateMask = mask;
    if (!SendMessageA(control, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv))) return 0;
    *out = tv.state & mask;
    return 1;
}

int TreeViewPutItemState(TreeViewItem* item, unsigned mask, unsigned value)
{
    HWND control = Control(item);
    if (!control || !item->handle) return 0;
    TVITEMA tv = {};
    tv.mask = TVIF_STATE | TVIF_HANDLE;
    tv.hItem = item->handle;
    tv.stateMask = mask;
    tv.state = value;
    return int(SendMessageA(control, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv)));
}

int TreeViewIsItemExpanded(TreeViewItem* item)
{
    unsigned state = 0;
    return TreeViewGetItemState(item, TVIS_EXPANDED, &state) && state ? 1 : 0;
}

int TreeViewExpandItem(TreeViewItem* item, int expand)
{
    HWND control = Control(item);
    if (!control || !item->handle) return 0;
    SendMessageA(control, TVM_EXPAND, expand ? TVE_EXPAND : TVE_COLLAPSE,
                 reinterpret_cast<LPARAM>(item->handle));
    return 1;
}

int TreeViewIsItemSelected(TreeViewItem* item)
{
    unsigned state = 0;
    return TreeViewGetItemState(item, TVIS_SELECTED, &state) && state ? 1 : 0;
}

void TreeViewDeleteAllItems(TreeView* tree)
{
    if (tree) SendMessageA(tree->control, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

void TreeViewFreeItem(TreeViewItem* item)
{
    if (!item) return;
    if (TreeView* tree = item->tree) {
        // A later item may have taken the path: that one stays registered.
        auto it = tree->paths->find(item->path);
        if (it != tree->paths->end() && it->second == item) tree->paths->erase(it);
    }
    delete item;
}

void TreeViewForEachItem(TreeView* tree, void (*function)(TreeViewItem* item))
{
    if (!tree || !function) return;
    std::vector<TreeViewItem*> items;
    for (auto& entry : *tree->paths) items.push_back(entry.second);
    for (TreeViewItem* item : items) function(item);
}

TreeImageList* TreeImageListNew(int width, int height, int count)
{
    auto* list = new TreeImageList;
    list->list = ImageList_Create(width, height, ILC_MASK | ILC_COLOR4, count, count);
    list->names = new std::unordered_map<std::string, int>;
    return list;
}

int TreeImageListAddIcon(TreeImageList* list, const char* name, HICON__* icon)
{
    if (!list || !name || !icon) return 0;
    int index = ImageList_AddIcon(list->list, icon);
    if (index < 0) return 0;
    (*list->names)[name] = index;
    return 1;
}

void TreeImageListPutName(TreeImageList* list, const char* name, int index)
{
    if (list && name) (*list->names)[name] = index;
}

int TreeImageListIndex(TreeImageList* list, const char* name)
{
    if (!list || !name) return -1;
    auto it = list->names->find(name);
    return it == list->names->end() ? -1 : it->second;
}

const char* TreeImageListName(TreeImageList* list, int index)
{
    if (!list) return nullptr;
    for (auto& entry : *list->names)
        if (entry.second == index) return entry.first.c_str();
    return nullptr;
}

void TreeImageListFree(TreeImageList* list)
{
    if (!list) return;
    if (list->list) ImageList_Destroy(list->list);
    delete list->names;
    delete list;
}

void TreeViewPutImageList(TreeView* tree, TreeImageList* list)
{
    if (!tree) return;
    if (tree->images != list) TreeImageListFree(tree->images);
    tree->images = list;
    SendMessageA(tree->control, TVM_SETIMAGELIST, TVSIL_NORMAL,
                 reinterpret_cast<LPARAM>(list ? list->list : nullptr));
}

void TreeViewPutStateImageList(TreeView* tree, TreeImageList* list)
{
    if (!tree) return;
    if (tree->stateImages != list) TreeImageListFree(tree->stateImages);
    tree->stateImages = list;
    SendMessageA(tree->control, TVM_SETIMAGELIST, TVSIL_STATE,
                 reinterpret_cast<LPARAM>(list ? list->list : nullptr));
}

TreeImageList* TreeViewGetImageList(TreeView* tree) { return tree ? tree->images : nullptr; }
TreeImageList* TreeViewGetStateImageList(TreeView* tree)
{
    return tree ? tree->stateImages : nullptr;
}

namespace {
int PutImage(TreeViewItem* item, const char* name, UINT field)
{
    HWND control = Control(item);
    if (!control || !item->handle) return 0;
    int index = TreeImageListIndex(item->tree->images, name);
    if (index < 0) return 0;
    TVITEMA tv = {};
    tv.mask = field | TVIF_HANDLE;
    tv.hItem = item->handle;
    tv.iImage = tv.iSelectedImage = index;
    return int(SendMessageA(control, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv)));
}
}  // namespace

int TreeViewPutItemImage(TreeViewItem* item, const char* name)
{
    return PutImage(item, name, TVIF_IMAGE);
}

int TreeViewPutItemSelectedImage(TreeViewItem* item, const char* name)
{
    return PutImage(item, name, TVIF_SELECTEDIMAGE);
}

int TreeViewPutItemStateImage(TreeViewItem* item, const char* name)
{
    HWND control = Control(item);
    if (!control || !item->handle) return 0;
    int index = name ? TreeImageListIndex(item->tree->stateImages, name) : 0;
    if (index < 0) return 0;
    PutStateIndex(control, item->handle, index);
    return 1;
}

int TreeViewGetItemStateIndex(TreeViewItem* item)
{
    HWND control = Control(item);
    if (!control || !item->handle) return 0;
    bool known;
    return StateIndex(control, item->handle, &known);
}

const char* TreeViewGetItemStateImage(TreeViewItem* item)
{
    if (!Control(item)) return nullptr;
    return TreeImageListName(item->tree->stateImages, TreeViewGetItemStateIndex(item));
}

void TreeViewAutoSize(TreeView* tree, int minWidth, int maxWidth, int minHeight, int maxHeight)
{
    if (!tree) return;
    HWND control = tree->control;
    int width = 0, height = 0;
    HTREEITEM first = Next(control, nullptr, TVGN_ROOT);
    auto textRect = [&](HTREEITEM item, RECT* r) { return ItemTextRect(control, item, r); };
    RECT r;
    if (first && textRect(first, &r)) {
        width = r.right;
        height = r.bottom - r.top;
    }
    bool firstSeen = false;
    std::vector<HTREEITEM> reCollapse;
    std::vector<HTREEITEM> stack;
    for (HTREEITEM top = first; top; top = Next(control, top, TVGN_NEXT)) stack.push_back(top);
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        HTREEITEM item = stack.back();
        stack.pop_back();
        HTREEITEM child = Next(control, item, TVGN_CHILD);
        if (child) {
            TVITEMA tv = {};
            tv.mask = TVIF_STATE | TVIF_HANDLE;
            tv.hItem = item;
            tv.stateMask = TVIS_EXPANDED;
            SendMessageA(control, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
            if (!(tv.state & TVIS_EXPANDED)) {
                SendMessageA(control, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
                reCollapse.push_back(item);
            }
        }
        if (textRect(item, &r)) {
            width = std::max<int>(width, r.right);
            // The first item's height was taken above.
            if (firstSeen || item != first) {
                int h = r.bottom - r.top;
                if (!maxHeight || height + h <= maxHeight) height += h;
            }
            firstSeen = true;
        }
        std::vector<HTREEITEM> children;
        for (HTREEITEM c = child; c; c = Next(control, c, TVGN_NEXT)) children.push_back(c);
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    for (auto it = reCollapse.rbegin(); it != reCollapse.rend(); ++it)
        SendMessageA(control, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(*it));
    width += GetSystemMetrics(SM_CXVSCROLL) + 6;
    if (minWidth) width = std::max(minWidth, width);
    if (maxWidth && maxWidth < width) {
        width = maxWidth;
        height += GetSystemMetrics(SM_CYHSCROLL) + 2;
    }
    height += 2;
    if (minHeight) height = std::max(minHeight, height);
    ZrSetWidgetSize(tree->container, width, height);
    if (HTREEITEM caret = Next(control, nullptr, TVGN_CARET))
        SendMessageA(control, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(caret));
}

void TreeViewKeyHandled() { gKeyHandled = 1; }
