// Menus: menu bars, their drop-downs, sub-menus and the one shared context menu, built from
// records the caller fills. Every entry gets a command number of its own (from 8192 on) and a
// chosen entry runs its callback when the owning window routes the command here. Entries that
// open a sub-menu are kept apart from the numbered entries, keyed by the sub-menu they open, so
// a sub-menu can never stand in for a numbered entry or the other way round. While a menu is
// open, tooltips are hidden and held off.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kernel/arch/win32/sysdep/os/handle.h"

// Menus and menu bars are handles like widgets, so the registry can keep them under names.
typedef void (*ZrMenuItemCB)(const char* label, const char* argument);
typedef void (*ZrMenuOpenCB)();
typedef void (*ZrMenuEntryCB)();

// A drop-down or sub-menu; belongs to the menu table once appended.
struct ZrMenu {
    ZrWidget owner;  // the menu bar or menu it hangs under; with the name it finds the record
    std::string name;
    std::string label;
    std::string extraText;
    ZrMenuItemCB itemCallback;  // for entries with an argument and no callback of their own
    ZrMenuOpenCB openCallback;  // each time the menu is about to drop down
};

// One entry; belongs to the menu tables once appended.
struct ZrMenuItem {
    ZrWidget menu;
    std::string name;
    std::string label;  // "---", "_SEPARATOR", "_separator": separator; "#301": bitmap resource 301
    std::string statusText;
    std::string secondText;
    std::optional<std::string> imageFile;  // a .bmp file shown instead of the label
    int32_t enabled;
    int32_t checked;
    int32_t defaultItem;
    ZrMenuEntryCB callback;
    std::optional<std::string> argument;
    ZrMenu* subMenu;  // set by ZrAppendSubMenu
    // The entry's own callback of its label and argument (before the menu's item callback).
    ZrMenuItemCB argumentCallback;
};

void ZrInitMenus();
void ZrFreeMenus();

ZrWidget ZrCreateMenu();
void ZrDestroyMenu(ZrWidget menu);

ZrMenu* ZrNewMenu(ZrWidget owner, const char* name, const char* label, const char* extraText,
                  ZrMenuItemCB itemCallback, ZrMenuOpenCB openCallback);
ZrMenuItem* ZrNewMenuItem(ZrWidget menu, const char* name, const char* label,
                          const char* statusText, const char* secondText, int enabled, int checked,
                          int defaultItem, ZrMenuEntryCB callback, const char* imageFile);
ZrMenuItem* ZrNewContextMenuItem(ZrWidget menu, const char* name, const char* label,
                                 const char* statusText, const char* secondText, int enabled,
                                 int checked, int defaultItem, const char* argument,
                                 const char* imageFile);
// Records never appended stay the caller's to free.
void ZrFreeMenu(ZrMenu* record);
void ZrFreeMenuItem(ZrMenuItem* item);

// Menu bars.
void ZrInstallMenuBar(ZrWidget window, ZrWidget bar);
ZrWidget ZrHasMenuBar(ZrWidget window);
void ZrEnableMenu(ZrWidget window, int flag);

// Building. Each answers the new menu's handle (null on a bad argument).
ZrWidget ZrAppendMenu(ZrWidget menu, ZrMenu* record);
ZrWidget ZrAppendSubMenu(ZrWidget menu, ZrMenu* record, ZrMenuItem* item);
void ZrAppendMenuItem(ZrWidget menu, ZrMenuItem* item);
void ZrAppendContextMenuItem(ZrMenuItem* item);

ZrMenu* ZrGetMenu(ZrWidget owner, const char* name);
ZrWidget ZrGetMenuWidget(ZrWidget owner, const char* name);

void ZrEnableMenuItems(ZrWidget menu, int flag);
void ZrEnableMenuItem(ZrWidget menu, const char* name, int flag);
void ZrCheckMenuItem(ZrWidget menu, const char* name, int flag);
void ZrClearMenu(ZrWidget menu);

// The one context menu, emptied on every call; its entries' arguments go to the callback.
ZrWidget ZrGetContextMenu();
void ZrSetContextMenuCallback(ZrMenuItemCB callback);
// Shows the menu at (x, y) in the window's client coordinates and returns when it closes; a
// chosen entry arrives later as a command message at the window. Alignment: 0 left and top at
// the point, 1 right, 2 centred, 3 bottom, 4 bottom and right, 5 bottom and centred.
void ZrTrackContextMenu(ZrWidget window, ZrWidget menu, int x, int y);
void ZrTrackContextMenuAt(ZrWidget window, ZrWidget menu, int alignment, int x, int y);

// What window procedures route here.
// The command message of any window: a control's command is a button press; one without a
// control is a chosen menu entry.
void ZrRouteCommand(ZrWidget control, uint32_t commandWord);
void ZrMenuCommand(uint32_t commandWord);
void ZrMenuOpened(ZrWidget menu);
void ZrMenuSelected(uint32_t itemAndFlags, ZrWidget menu);
void ZrMenuLoopEntered();
void ZrMenuLoopExited();

// The status text of the entry that opens the sub-menu, copied into the buffer (cut and
// reported when it does not fit); answers 1 when there is such an entry, else 0 and "".
int ZrGetMenuItemText(ZrWidget subMenu, char* buffer, int size);

// Where the help texts of menu entries go while a menu is browsed (the main window's status bar).
struct ZrMenuHelpHooks {
    void (*enter)();
    void (*show)(const char* text);
    void (*exit)();
};
void ZrSetMenuHelpHooks(const ZrMenuHelpHooks& hooks);
