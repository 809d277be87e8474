// Tree views: the system's tree control inside a container, with an item record for every entry
// (title and optional key), a "/"-joined path under which each item is found again, callbacks for
// selection, activation, double click, expansion and the context menu, named image lists, state
// images that a click toggles (optionally for all sub-items), and sizing to the items.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct pseq;
struct HICON__;
struct HWND__;
struct _IMAGELIST;
struct _TREEITEM;
struct TreeView;
struct TreeViewItem;
struct ZrIcon;

typedef _TREEITEM* TreeItemHandle;

struct TreeViewCallbacks {
    void (*selectionChanged)(TreeViewItem* oldItem, TreeViewItem* newItem, int cause);
    int (*expanding)(TreeViewItem* item, int flags);
    void (*activate)(TreeViewItem* item, int cause);
    void (*doubleClick)(TreeViewItem* item);
    void (*contextMenu)(ZrWidget container, pseq* entries, TreeViewItem* item, int x, int y);
    int32_t activateOnRelease;
};

// Causes of a selection change or activation.
enum {
    kTreeCauseOther = 0,
    kTreeCauseKeyboard = 1,
    kTreeCauseMouse = 2,
    kTreeCauseUnknown = 3
};

struct TreeImageList {
    _IMAGELIST* list;
    std::unordered_map<std::string, int>* names;
};

struct TreeView {
    ZrWidget container;
    HWND__* control;
    TreeViewCallbacks* callbacks;
    int32_t propagateChecks;
    std::unordered_map<std::string, TreeViewItem*>* paths;
    TreeImageList* images;
    TreeImageList* stateImages;
};

struct TreeViewItem {
    TreeView* tree;
    TreeItemHandle handle;
    std::string title;
    std::string key;
    bool hasKey;
    std::string path;
};

// The expanding flags for the control's action code.
int TreeViewExpandFlags(unsigned action);
// The path of an item named name under a parent path ("" for the top level), cut to 259
// characters with a report.
std::string TreeViewJoinPath(const std::string& parentPath, const std::string& name);
// The state image index after a click on one showing index.
int TreeViewToggledState(int index);

TreeView* TreeViewCreate(ZrWidget parent, int x, int y, int width, int height, int border,
                         int clientEdge, int linesAtRoot, int propagateChecks,
                         const TreeViewCallbacks* callbacks);
TreeView* TreeViewCreateWithFrame(ZrWidget parent, int x, int y, int width, int height, int border,
                                  int clientEdge, const TreeViewCallbacks* callbacks);
TreeView* TreeViewCreateWithChecks(ZrWidget parent, int x, int y, int width, int height,
                                   int propagateChecks, const TreeViewCallbacks* callbacks);
TreeView* TreeViewFromWidget(ZrWidget container);
void TreeViewFree(TreeView* tree);
void TreeViewFreeAll();

TreeViewItem* TreeViewNewItem();
void TreeViewPutItemTitle(TreeViewItem* item, const char* text);
void TreeViewPutItemKey(TreeViewItem* item, const char* text);
const char* TreeViewGetItemName(TreeViewItem* item);
const char* TreeViewGetItemPath(TreeViewItem* item);
TreeViewItem* TreeViewAppendItem(TreeView* tree, TreeViewItem* parent, TreeViewItem* item);
TreeViewItem* TreeViewInsertItem(TreeView* tree, TreeViewItem* parent, TreeViewItem* item,
                                 TreeItemHandle after);
void TreeViewPutItem(TreeView* tree, TreeViewItem* item);
TreeViewItem* TreeViewFindItem(TreeView* tree, const char* path);
TreeViewItem* TreeViewGetRootItem(TreeView* tree);
TreeViewItem* TreeViewGetCurrentItem(TreeView* tree);
void TreeViewSelectItem(TreeViewItem* item);
TreeViewItem* TreeViewGetParentItem(TreeViewItem* item);
TreeViewItem* TreeViewGetFirstChild(TreeViewItem* item);
TreeViewItem* TreeViewGetNextSibling(TreeViewItem* item);
TreeViewItem* TreeViewItemFromHandle(TreeView* tree, TreeItemHandle handle);
int TreeViewIsItemExpanded(TreeViewItem* item);
// Opens (or closes) the item's branch; 0 when the item is not in a control.
int TreeViewExpandItem(TreeViewItem* item, int expand);
int TreeViewIsItemSelected(TreeViewItem* item);
int TreeViewGetItemState(TreeViewItem* item, unsigned mask, unsigned* out);
int TreeViewPutItemState(TreeViewItem* item, unsigned mask, unsigned value);
void TreeViewDeleteAllItems(TreeView* tree);
void TreeViewFreeItem(TreeViewItem* item);
void TreeViewForEachItem(TreeView* tree, void (*function)(TreeViewItem* item));

TreeImageList* TreeImageListNew(int width, int height, int count);
int TreeImageListAddIcon(TreeImageList* list, const char* name, HICON__* icon);
void TreeImageListPutName(TreeImageList* list, const char* name, int index);
int TreeImageListIndex(TreeImageList* list, const char* name);
const char* TreeImageListName(TreeImageList* list, int index);
void TreeImageListFree(TreeImageList* list);
void TreeViewPutImageList(TreeView* tree, TreeImageList* list);
void TreeViewPutStateImageList(TreeView* tree, TreeImageList* list);
TreeImageList* TreeViewGetImageList(TreeView* tree);
TreeImageList* TreeViewGetStateImageList(TreeView* tree);
int TreeViewPutItemImage(TreeViewItem* item, const char* name);
int TreeViewPutItemSelectedImage(TreeViewItem* item, const char* name);
int TreeViewPutItemStateImage(TreeViewItem* item, const char* name);
const char* TreeViewGetItemStateImage(TreeViewItem* item);
int TreeViewGetItemStateIndex(TreeViewItem* item);

void TreeViewAutoSize(TreeView* tree, int minWidth, int maxWidth, int minHeight, int maxHeight);
void TreeViewKeyHandled();
