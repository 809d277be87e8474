// Menus: the tables of menu bars, menus, numbered entries and sub-menu entries; building system
// menus from the records; the context menu; and the commands, openings and menu loops that
// window procedures route here.
#include "kernel/arch/win32/sysdep/widget/menu.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"

// Keeps records for menus and their entries beside the system menus, and finds the record again
// when the system reports a command, an opening or a selection. Creators hand out free records;
// the append functions add them to a system menu and pass them to the tables, which own them from
// then on. Commands are found by a 16-bit number and sub-menus by their handle, while changes to
// entries go by position. Clearing and freeing take the system menus down before the records and
// pictures they use. The menu loop and context menu also hold back tool tips.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/menu");

// The status bar of the main window shows the help of the entry under the pointer; it registers
// itself when it is made.
static ZrMenuHelpHooks gMenuHelp {};

// Copied whole, so a later call replaces all the hooks at once; null members are skipped by the
// helpers below.
void ZrSetMenuHelpHooks(const ZrMenuHelpHooks& hooks) { gMenuHelp = hooks; }

static void EnterMenuHelp()
{
    if (gMenuHelp.enter) gMenuHelp.enter();
}

static void ShowMenuHelp(const char* text)
{
    if (gMenuHelp.show) gMenuHelp.show(text);
}

static void ExitMenuHelp()
{
    if (gMenuHelp.exit) gMenuHelp.exit();
}

namespace {

constexpr uint32_t kFirstCommand = 8192;

// Menu handles travel through the interface as ZrWidget. They are not windows, so they must come
// back through here and not through ToHwnd.
HMENU ToHmenu(ZrWidget menu) { return reinterpret_cast<HMENU>(menu); }
ZrWidget MenuWidget(HMENU menu) { return reinterpret_cast<ZrWidget>(menu); }

// Destroying a menu does not free the bitmaps its entries show, so they have an owner here.
struct PictureDeleter {
    void operator()(HBITMAP__* picture) const { DeleteObject(picture); }
};
using Picture = std::unique_ptr<HBITMAP__, PictureDeleter>;

// Owns the records. An entry's subMenu pointer refers to a record held in menus and does not own
// it, so both must go together.
struct MenuTables {
    std::unordered_map<HWND, HMENU> bars;
    std::unordered_map<HMENU, std::unique_ptr<ZrMenu>> menus;
    // Numbered entries (separators too) by their 16-bit command number.
    std::unordered_map<uint16_t, std::unique_ptr<ZrMenuItem>> commands;
    // Entries that open a sub-menu, by the sub-menu they open: a key space of their own, so no
    // command number can ever be taken for one of them.
    std::unordered_map<HMENU, std::unique_ptr<ZrMenuItem>> subMenuEntries;
    // Pictures made from image files, by the command number of the entry showing them.
    std::unordered_map<uint16_t, Picture> pictures;
};

MenuTables* gTables;
// One pop-up, made on first use and then emptied and reused. It has no record in the menus table,
// which is why its commands have a callback of their own.
HMENU gContextMenu;
ZrMenuItemCB gContextCallback;
// Never reset, also not when the menus are rebuilt: a command number is not reused while the
// entries of a closed menu may still sit in the queue.
uint32_t gCounter = kFirstCommand;
// Menu loops entered and not yet left.
int gLoopCount;

// Makes the tables on first use. Functions that only look something up test gTables instead, so
// that asking creates nothing.
MenuTables& Tables()
{
    if (!gTables) gTables = new MenuTables;
    return *gTables;
}

std::string Copy(const char* text) { return text ? text : ""; }
// Keeps null apart from an empty text: ZrMenuCommand delivers an empty argument but drops an entry
// without one.
std::optional<std::string> CopyOrNone(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

bool IsSeparatorLabel(const std::string& label)
{
    return label == "---" || label == "_SEPARATOR" || label == "_separator";
}

UINT EnableFlags(int flag) { return flag ? MF_ENABLED : (MF_GRAYED | MF_DISABLED); }

// Positions, not command numbers: a search by command would also look into the sub-menus.
int PositionOfCommand(HMENU menu, uint16_t key)
{
    const int count = GetMenuItemCount(menu);
    // Separators and sub-menu entries are passed over, as their ids are not command numbers.
    for (int pos = 0; pos < count; pos++)
        if (!(GetMenuState(menu, pos, MF_BYPOSITION) & MF_SEPARATOR) && !GetSubMenu(menu, pos) &&
            GetMenuItemID(menu, pos) == key)
            return pos;
    return -1;
}

int PositionOfSubMenu(HMENU menu, HMENU subMenu)
{
    const int count = GetMenuItemCount(menu);
    for (int pos = 0; pos < count; pos++)
        if (GetSubMenu(menu, pos) == subMenu) return pos;
    return -1;
}

// Right after an append this is the new entry's position.
int LastPosition(HMENU menu) { return GetMenuItemCount(menu) - 1; }

// A missing picture leaves an entry without one.
void AppendPicture(HMENU menu, uint16_t key, HBITMAP picture)
{
    if (picture)
        AppendMenuA(menu, MF_BITMAP, key, reinterpret_cast<LPCSTR>(picture));
    else
        AppendMenuA(menu, MF_STRING, key, "");
}

// The palette and the DIB serve only the conversion and are freed here; the bitmap must live as
// long as the entry, so it goes into the pictures table under the same number. If the file can't
// be loaded, the entry is appended with an empty text.
void ZrAppendImageMenuItem(HMENU menu, uint16_t key, ZrMenuItem* item)
{
    char path[kPathBufSize];
    ExpandPathVars(path, item->imageFile->c_str());
    HBITMAP picture = nullptr;
    if (DibHandle dib = ZrLoadDIB(path)) {
        HPALETTE palette = ZrCreateDIBPalette(dib);
        picture = ZrDIBToBitmap(dib, palette, 1);
        if (palette) DeleteObject(palette);
        ZrFreeDIB(dib);
    }
    AppendPicture(menu, key, picture);
    if (picture) Tables().pictures[key].reset(picture);
}

// Acts on every recorded entry of the menu (with the name, when one is given): numbered entries
// and sub-menu entries alike.
template <class Act> void ForEntries(ZrWidget menu, const char* name, Act&& act)
{
    // The action runs while the tables are being walked, so it may change the system entry but
    // must not add or remove records.
    if (!gTables || !menu) return;
    HMENU m = ToHmenu(menu);
    auto matches = [&](const ZrMenuItem& item) {
        // An entry without a name is reached by a call for the whole menu, but not by any name,
        // not even an empty one.
        return item.menu == menu && (!name || (!item.name.empty() && item.name == name));
    };
    for (auto& [key, item] : gTables->commands)
        if (matches(*item) && !IsSeparatorLabel(item->label)) {
            int pos = PositionOfCommand(m, key);
            // The position is looked up afresh because entries may have moved; -1 means the system
            // menu no longer holds this one.
            if (pos >= 0) act(m, pos);
        }
    for (auto& [subMenu, item] : gTables->subMenuEntries)
        if (matches(*item)) {
            int pos = PositionOfSubMenu(m, subMenu);
            if (pos >= 0) act(m, pos);
        }
}

void DestroyIfMenu(HMENU menu)
{
    // Destroying a menu bar takes its drop-downs with it.
    if (menu && IsMenu(menu)) DestroyMenu(menu);
}

}  // namespace

// ---- Tables ----

void ZrInitMenus() { Tables(); }

void ZrFreeMenus()
{
    if (gTables) {
        // Every menu goes before the pictures it still shows.
        for (auto& [window, bar] : gTables->bars) {
            // The window may be gone or may show another bar by now. Detaching comes first, so
            // that no living window is left with a destroyed menu.
            if (IsWindow(window) && GetMenu(window) == bar) SetMenu(window, nullptr);
            DestroyIfMenu(bar);
        }
        for (auto& [handle, record] : gTables->menus) {
            // Drop-downs and sub-menus may have gone with their bar, so the handle is tested
            // before it is destroyed. The widget handle is removed either way.
            DestroyIfMenu(handle);
            ZrRemoveWidgetHandle(MenuWidget(handle));
        }
    }
    // Its entries may show pictures too, so it goes before the tables are deleted.
    DestroyIfMenu(gContextMenu);
    gContextMenu = nullptr;
    delete gTables;
    gTables = nullptr;
}

// ---- Records ----

ZrWidget ZrCreateMenu() { return MenuWidget(CreateMenu()); }

void ZrDestroyMenu(ZrWidget menu)
{
    if (!menu) {
        ZR_NIL_PTR("ZrDestroyMenu");
        return;
    }
    DestroyMenu(ToHmenu(menu));
}

// The caller owns the new record until ZrAppendMenu or ZrAppendSubMenu takes it. The texts are
// copied, null as empty.
ZrMenu* ZrNewMenu(ZrWidget owner, const char* name, const char* label, const char* extraText,
                  ZrMenuItemCB itemCallback, ZrMenuOpenCB openCallback)
{
    return new ZrMenu {owner, Copy(name), Copy(label), Copy(extraText), itemCallback, openCallback};
}

ZrMenuItem* ZrNewMenuItem(ZrWidget menu, const char* name, const char* label,
                          const char* statusText, const char* secondText, int enabled, int checked,
                          int defaultItem, ZrMenuEntryCB callback, const char* imageFile)
{
    // An entry of this kind acts through its plain callback and has no argument. The values follow
    // the member order of ZrMenuItem, so a new member there must be matched here and in
    // ZrNewContextMenuItem.
    return new ZrMenuItem {
        menu,    Copy(name), Copy(label), Copy(statusText), Copy(secondText), CopyOrNone(imageFile),
        enabled, checked,    defaultItem, callback,         std::nullopt,     nullptr,
        nullptr};
}

// The counterpart with an argument instead of a callback: choosing the entry passes its label and
// argument to a shared callback. A null argument makes an entry that does nothing when chosen.
ZrMenuItem* ZrNewContextMenuItem(ZrWidget menu, const char* name, const char* label,
                                 const char* statusText, const char* secondText, int enabled,
                                 int checked, int defaultItem, const char* argument,
                                 const char* imageFile)
{
    return new ZrMenuItem {menu,
                           Copy(name),
                           Copy(label),
                           Copy(statusText),
                           Copy(secondText),
                           CopyOrNone(imageFile),
                           enabled,
                           checked,
                           defaultItem,
                           nullptr,
                           CopyOrNone(argument),
                           nullptr,
                           nullptr};
}

// For records that were not appended. One already in the tables would be deleted a second time
// when they let it go.
void ZrFreeMenu(ZrMenu* record) { delete record; }
void ZrFreeMenuItem(ZrMenuItem* item) { delete item; }

// ---- Menu bars ----

void ZrInstallMenuBar(ZrWidget window, ZrWidget bar)
{
    if (!window || !bar) {
        ZR_NIL_PTR("ZrInstallMenuBar");
        return;
    }
    SetMenu(ToHwnd(window), ToHmenu(bar));
    Tables().bars[ToHwnd(window)] = ToHmenu(bar);
}

ZrWidget ZrHasMenuBar(ZrWidget window)
{
    if (!window) {
        ZR_NIL_PTR("ZrHasMenuBar");
        return nullptr;
    }
    // Answers from the bars recorded by ZrInstallMenuBar, so a menu given to the window in another
    // way is not reported.
    if (!gTables) return nullptr;
    auto it = gTables->bars.find(ToHwnd(window));
    return it == gTables->bars.end() ? nullptr : MenuWidget(it->second);
}

void ZrEnableMenu(ZrWidget window, int flag)
{
    if (!window) {
        ZR_NIL_PTR("ZrEnableMenu");
        return;
    }
    HWND hwnd = ToHwnd(window);
    HMENU bar = GetMenu(hwnd);
    if (!ZrHasMenuBar(window) || !bar || GetMenuItemCount(bar) <= 0) return;
    const int count = GetMenuItemCount(bar);
    for (int pos = 0; pos < count; pos++)
        EnableMenuItem(bar, pos, MF_BYPOSITION | EnableFlags(flag));
    // Changing the entries of a bar does not redraw it by itself.
    DrawMenuBar(hwnd);
}

// ---- Building ----

ZrWidget ZrAppendMenu(ZrWidget menu, ZrMenu* record)
{
    if (!menu || !record) {
        ZR_NIL_PTR("ZrAppendMenu");
        return nullptr;
    }
    // The label comes from the record, which the tables then own. The returned handle is the menu
    // to append entries to. On a null argument nothing is taken over and the caller keeps the
    // record.
    HMENU dropDown = CreatePopupMenu();
    AppendMenuA(ToHmenu(menu), MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(dropDown),
                record->label.c_str());
    Tables().menus[dropDown].reset(record);
    return MenuWidget(dropDown);
}

// Takes two records over: one for the menu that opens, one for the entry that opens it. Both are
// stored under the new pop-up's handle. The label comes from the menu record, the enabled state
// from the entry.
ZrWidget ZrAppendSubMenu(ZrWidget menu, ZrMenu* record, ZrMenuItem* item)
{
    if (!menu || !record || !item) {
        ZR_NIL_PTR("ZrAppendSubMenu");
        return nullptr;
    }
    // Neither a default mark nor a check mark is set on a sub-menu entry; asking for one is
    // reported.
    if (item->defaultItem)
        ZR_ERROR("ERROR", "Submenus menu entries may not be default menu choice");
    if (item->checked) ZR_ERROR("ERROR", "Submenus menu entries can't have checkmarks");
    HMENU m = ToHmenu(menu);
    HMENU subMenu = CreatePopupMenu();
    AppendMenuA(m, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(subMenu),
                record->label.c_str());
    // By position, since this entry has no command number.
    EnableMenuItem(m, LastPosition(m), MF_BYPOSITION | EnableFlags(item->enabled));
    MenuTables& tables = Tables();
    tables.menus[subMenu].reset(record);
    item->menu = menu;
    item->subMenu = record;
    tables.subMenuEntries[subMenu].reset(item);
    return MenuWidget(subMenu);
}

void ZrAppendMenuItem(ZrWidget menu, ZrMenuItem* item)
{
    if (!menu || !item) {
        ZR_NIL_PTR("ZrAppendMenuItem");
        return;
    }
    // The first entry gets 8192, the next 8193. A separator uses up a number too, for its record
    // alone: the system entry is appended with 0.
    const uint16_t key = static_cast<uint16_t>(gCounter++ & 0xFFFF);
    MenuTables& tables = Tables();
    HMENU m = ToHmenu(menu);
    item->menu = menu;
    if (IsSeparatorLabel(item->label)) {
        AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    } else {
        // A label such as "#120" names bitmap resource 120 of the program. An empty label is no
        // problem here, as its first character reads as 0.
        if (item->label[0] == '#') {
            // Shared: the program's own resource is never freed.
            int id = atoi(item->label.c_str() + 1);
            HANDLE picture = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id),
                                        IMAGE_BITMAP, 0, 0, LR_SHARED);
            AppendPicture(m, key, static_cast<HBITMAP>(picture));
        } else if (!item->imageFile || item->imageFile->empty()) {
            // The second text is the entry's shortcut key, right-aligned after a tab.
            const std::string text =
                item->secondText.empty() ? item->label : item->label + "\t" + item->secondText;
            AppendMenuA(m, MF_STRING, key, text.c_str());
        } else {
            ZrAppendImageMenuItem(m, key, item);
        }
        // The state is set by position, which works alike for text, resource and file pictures.
        const int pos = LastPosition(m);
        EnableMenuItem(m, pos, MF_BYPOSITION | EnableFlags(item->enabled));
        CheckMenuItem(m, pos, MF_BYPOSITION | (item->checked ? MF_CHECKED : MF_UNCHECKED));
        // TRUE means that pos is a position. A menu has one default entry, so the last one
        // appended as default wins.
        if (item->defaultItem) SetMenuDefaultItem(m, pos, TRUE);
    }
    // From here on the tables own the entry; the caller must not free it.
    tables.commands[key].reset(item);
}

// Needs an earlier ZrGetContextMenu. The entry goes to the menu it was created for, which may also
// be a sub-menu of the context menu.
void ZrAppendContextMenuItem(ZrMenuItem* item)
{
    if (!gContextMenu || !item) {
        ZR_NIL_PTR("ZrAppendContextMenuItem");
        return;
    }
    ZrAppendMenuItem(item->menu, item);
}

ZrMenu* ZrGetMenu(ZrWidget owner, const char* name)
{
    if (!owner || !name) {
        ZR_NIL_PTR("ZrGetMenu");
        return nullptr;
    }
    if (!gTables) return nullptr;
    // The table has no order, so the name should be unique for its owner: among several matches it
    // is open which one is found.
    for (auto& [handle, record] : gTables->menus)
        if (record->owner == owner && record->name == name) return record.get();
    return nullptr;
}

ZrWidget ZrGetMenuWidget(ZrWidget owner, const char* name)
{
    if (!owner || !name) {
        ZR_NIL_PTR("ZrGetMenuWidget");
        return nullptr;
    }
    if (!gTables) return nullptr;
    for (auto& [handle, record] : gTables->menus)
        if (record->owner == owner && record->name == name) return MenuWidget(handle);
    return nullptr;
}

// ---- Enabling, checking, clearing ----

void ZrEnableMenuItems(ZrWidget menu, int flag)
{
    if (!menu) {
        ZR_NIL_PTR("ZrEnableMenuItems");
        return;
    }
    ForEntries(menu, nullptr, [&](HMENU m, int pos) {
        EnableMenuItem(m, pos, MF_BYPOSITION | EnableFlags(flag));
    });
}

void ZrEnableMenuItem(ZrWidget menu, const char* name, int flag)
{
    if (!menu || !name) {
        ZR_NIL_PTR("ZrEnableMenuItem");
        return;
    }
    ForEntries(menu, name, [&](HMENU m, int pos) {
        EnableMenuItem(m, pos, MF_BYPOSITION | EnableFlags(flag));
    });
}

void ZrCheckMenuItem(ZrWidget menu, const char* name, int flag)
{
    if (!menu || !name) {
        ZR_NIL_PTR("ZrCheckMenuItem");
        return;
    }
    ForEntries(menu, name, [&](HMENU m, int pos) {
        CheckMenuItem(m, pos, MF_BYPOSITION | (flag ? MF_CHECKED : MF_UNCHECKED));
    });
}

// Empties the menu but keeps its handle and its own record, so it can be filled again. Sub-menus
// are cleared in the same way and then destroyed.
void ZrClearMenu(ZrWidget menu)
{
    if (!gTables || !menu) return;
    HMENU m = ToHmenu(menu);
    // The keys are collected first, because the recursion and the erasing below change the tables
    // and would upset a walk over them.
    std::vector<uint16_t> keys;
    std::vector<HMENU> subMenus;
    for (auto& [key, item] : gTables->commands)
        if (item->menu == menu) keys.push_back(key);
    for (auto& [subMenu, item] : gTables->subMenuEntries)
        if (item->menu == menu) subMenus.push_back(subMenu);
    // The entries leave the system menu first, so none shows a freed picture or sub-menu.
    const int count = static_cast<int>(keys.size() + subMenus.size());
    // From the last position down, so that the remaining ones don't shift. The count comes from
    // the records, so the menu must hold just the recorded entries. RemoveMenu detaches a sub-menu
    // without destroying it, which the loop below relies on.
    for (int pos = count - 1; pos >= 0; pos--) RemoveMenu(m, pos, MF_BYPOSITION);
    for (HMENU subMenu : subMenus) {
        // The contents go while the handle is still valid; only then the sub-menu, its record and
        // the entry that opened it.
        ZrClearMenu(MenuWidget(subMenu));
        DestroyMenu(subMenu);
        ZrRemoveWidgetHandle(MenuWidget(subMenu));
        gTables->menus.erase(subMenu);
        gTables->subMenuEntries.erase(subMenu);
    }
    for (uint16_t key : keys) {
        gTables->commands.erase(key);
        gTables->pictures.erase(key);
    }
}

// ---- Context menu ----

ZrWidget ZrGetContextMenu()
{
    // The entries of the last context menu stay until the next one is asked for, so a command that
    // arrives after the menu has closed still finds its record.
    if (gContextMenu)
        ZrClearMenu(MenuWidget(gContextMenu));
    else
        gContextMenu = CreatePopupMenu();
    return MenuWidget(gContextMenu);
}

void ZrSetContextMenuCallback(ZrMenuItemCB callback) { gContextCallback = callback; }

void ZrTrackContextMenu(ZrWidget window, ZrWidget menu, int x, int y)
{
    ZrTrackContextMenuAt(window, menu, 0, x, y);
}

void ZrTrackContextMenuAt(ZrWidget window, ZrWidget menu, int alignment, int x, int y)
{
    if (!window || !menu) {
        ZR_NIL_PTR("ZrTrackContextMenuAt");
        return;
    }
    static const UINT kAlign[] = {
        TPM_LEFTALIGN | TPM_TOPALIGN,     TPM_RIGHTALIGN | TPM_TOPALIGN,
        TPM_CENTERALIGN | TPM_TOPALIGN,   TPM_LEFTALIGN | TPM_BOTTOMALIGN,
        TPM_RIGHTALIGN | TPM_BOTTOMALIGN, TPM_CENTERALIGN | TPM_BOTTOMALIGN,
    };
    // An alignment out of range falls back to left and top; 4, for example, puts the menu's right
    // bottom corner at the point.
    if (alignment < 0 || alignment > 5) alignment = 0;
    POINT at = {x, y};
    // The point is given in the window's client area, but TrackPopupMenu takes screen coordinates.
    ClientToScreen(ToHwnd(window), &at);
    // No tip may cover the menu or open while it is up.
    ZrHideToolTip();
    ZrSuppressToolTips();
    // The choice is not returned here: the system sends it to the window as a command message.
    TrackPopupMenu(ToHmenu(menu), TPM_RIGHTBUTTON | kAlign[alignment], at.x, at.y, 0,
                   ToHwnd(window), nullptr);
    ZrAllowToolTips();
    // The open callbacks ran inside the system's menu loop.
    ZrRethrowPendingUnwind();
}

// ---- What window procedures route here ----

void ZrRouteCommand(ZrWidget control, uint32_t commandWord)
{
    // A command that comes with a control belongs to that control; without one it is a menu
    // entry's number.
    if (control)
        ZrButtonCommand(control);
    else
        ZrMenuCommand(commandWord);
}

void ZrMenuCommand(uint32_t commandWord)
{
    // Entry numbers have 16 bits. Without this test 0x12000 would be cut to 0x2000 and run entry
    // 8192.
    if (!gTables || commandWord > 0xFFFF) return;
    auto it = gTables->commands.find(static_cast<uint16_t>(commandWord));
    if (it == gTables->commands.end()) return;
    const ZrMenuItem* item = it->second.get();
    // A plain callback comes before any argument. It may free the entry, so nothing is read from
    // the item after it returns.
    if (item->callback) {
        item->callback();
        return;
    }
    if (!item->argument) return;
    // A callback may rebuild the menu and free the entry: work from copies.
    const std::string label = item->label;
    const std::string argument = *item->argument;
    // The entry's own callback replaces the shared ones.
    if (ZrMenuItemCB own = item->argumentCallback) {
        own(label.c_str(), argument.c_str());
        return;
    }
    // Taken before any callback runs, so that the context menu test below needs no access to the
    // entry.
    HMENU menu = ToHmenu(item->menu);
    auto record = gTables->menus.find(menu);
    // The record of the menu holding the entry supplies the callback. Entries directly on the
    // context menu have no such record and are served by gContextCallback.
    if (record != gTables->menus.end() && record->second->itemCallback)
        record->second->itemCallback(label.c_str(), argument.c_str());
    if (gContextCallback && gContextMenu && menu == gContextMenu)
        gContextCallback(label.c_str(), argument.c_str());
}

void ZrMenuOpened(ZrWidget menu)
{
    if (!gTables) return;
    auto it = gTables->menus.find(ToHmenu(menu));
    if (it == gTables->menus.end()) return;
    if (ZrMenuOpenCB open = it->second->openCallback) open();
}

int ZrGetMenuItemText(ZrWidget subMenu, char* buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    // Emptied before the lookups, so a caller that ignores the result, as ZrMenuSelected does,
    // still has a valid text.
    buffer[0] = 0;
    if (!gTables) return 0;
    auto it = gTables->subMenuEntries.find(ToHmenu(subMenu));
    if (it == gTables->subMenuEntries.end()) return 0;
    mSafeStrCpyN(buffer, static_cast<size_t>(size), it->second->statusText.c_str());
    return 1;
}

// The handle is looked up as that of a sub-menu. Anything else gives an empty text, which replaces
// the help of the entry selected before.
void ZrMenuSelected(uint32_t, ZrWidget menu)
{
    if (!IsDeveloperMode()) return;
    char text[256];
    ZrGetMenuItemText(menu, text, sizeof text);
    ShowMenuHelp(text);
}

void ZrMenuLoopEntered()
{
    // Counted so that ZrMenuLoopExited can tell whether there is an entry to match.
    gLoopCount++;
    ZrHideToolTip();
    ZrSuppressToolTips();
    if (IsDeveloperMode()) {
        EnterMenuHelp();
        ShowMenuHelp("");
    }
}

void ZrMenuLoopExited()
{
    // An exit without an entry is ignored; otherwise tool tips would be allowed once more often
    // than they were suppressed.
    if (gLoopCount <= 0) return;
    gLoopCount--;
    ZrAllowToolTips();
    if (IsDeveloperMode()) ExitMenuHelp();
}
