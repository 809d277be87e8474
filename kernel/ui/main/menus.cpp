/*
 * Builds the main window's menu bar and runs what the user picks from it. Registered commands are
 * kept in a table keyed by item name, and that one name also finds the label, shortcut, state and
 * callback argument of an entry. BuildMainMenus creates the menus, stores their handles under
 * fixed widget names and fills several of them once. Most are refilled on opening: a list of
 * entries is made, offered to the menu hooks, then moved into the widget found by name. A picked
 * entry comes back through its menu's callback, which either runs the command of that name or
 * hands the argument to a hook for toolboxes, angles or files. Input blocking is tested on these
 * paths before anything is changed.
 */
#include "kernel/ui/main/menus.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/program.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/pref.h"
#include "kernel/core/autosave.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/recentfiles.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/help.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/status.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/pkg/pkg.h"
#include "kernel/ui/dbedit/dbedit.h"
#include "kernel/ui/main/control.h"
#include "kernel/ui/main/mainwin.h"
#include "kernel/ui/popup/objmove.h"
#include "kernel/ui/popup/printas.h"
#include "kernel/ui/popup/singlepanel.h"

ZR_SOURCE_NAME("kernel/ui/main/menus");

namespace {

// One registered hook with its filter. The flags are kept apart from the strings because a null
// filter means any name, while an empty string matches only an empty name.
struct MenuHook {
    MenuHookFn hook;
    std::string package, window, menu;
    bool anyPackage, anyWindow, anyMenu;
};
std::vector<MenuHook> gHooks;

// A table entry has a non-null run, since PutMenuCommand erases the entry when run is null. A null
// enabled counts as enabled and a null checked as unticked.
struct MenuCommand {
    MenuCommandFn run;
    MenuStateFn enabled;
    MenuStateFn checked;
};
std::map<std::string, MenuCommand> gCommands;

// Both hook sets start with null pointers, so the callers test each pointer before using it; until
// it is set, picking such an entry does nothing.
ToolboxMenuHooks gToolbox {};
AngleMenuHooks gAngle {};
// The Scale menu's entries that run commands, greyed while their command cannot act.
constexpr const char* kScaleCommands[] = {"ScaleExtentsMenuItem", "ScaleRectMenuItem"};
// Its scales, each named by its ratio; the number after the colon is the entry's argument.
constexpr const char* kScaleRatios[] = {"1:5",   "1:10",   "1:15",  "1:20",  "1:30",
                                        "1:40",  "1:50",   "1:75",  "1:100", "1:200",
                                        "1:500", "1:1000", "1:2000"};
// The kind of the last paste: 0 plain, 1 reference copy, 2 from a file. RepeatLastPaste chooses
// its command by it.
int32_t gPasteKind = 0;

const char* Label(const char* name) { return GetRs("ZRMain", name); }

// A null name passes only when the filter accepts any name.
bool Matches(const std::string& field, bool any, const char* name)
{
    return any || (name && field == name);
}

// A null item is looked up as the empty name. The pointer leads into the map and holds only until
// that entry is erased, so don't keep it across a command's run.
const MenuCommand* FindCommand(const char* item)
{
    auto it = gCommands.find(item ? item : "");
    return it == gCommands.end() ? nullptr : &it->second;
}

// The registered command's own state rule, on top of the table's.
bool CommandEnabled(const char* item)
{
    // An item without a registered command counts as disabled, which is why such entries show
    // greyed instead of failing when picked.
    const MenuCommand* c = FindCommand(item);
    return c && (!c->enabled || c->enabled());
}

bool CommandChecked(const char* item)
{
    const MenuCommand* c = FindCommand(item);
    return c && c->checked && c->checked();
}

// The menus' item callback: the argument is the item's name.
// File > Quit stores the window's place and the session's preferences first, as the close box does.
void RunItem(const char*, const char* argument)
{
    if (std::strcmp(argument, "QuitMenuItem") == 0)
        MenuQuit();
    else
        RunMenuCommand(argument);
}

// An item that runs its command through the menu's item callback.
// The key that runs the entry from the drawing, shown beside it as Windows menus show theirs.
std::string Shortcut(const char* name)
{
    // These are display texts only; nothing here binds a key. With no resource text for the Ctrl
    // key, "SaveMenuItem" gives "Ctrl+S". Names outside the table, apart from Delete, get an empty
    // text.
    static constexpr std::pair<const char*, char> kCtrl[] = {
        {"NewMenuItem", 'N'},   {"OpenMenuItem", 'O'},   {"SaveMenuItem", 'S'},
        {"PrintMenuItem", 'P'}, {"UndoMenuItem", 'Z'},   {"RedoMenuItem", 'Y'},
        {"CutMenuItem", 'X'},   {"CopyMenuItem", 'C'},   {"PasteMenuItem", 'V'},
        {"GroupMenuItem", 'G'}, {"UnGroupMenuItem", 'U'}};
    for (const auto& [entry, letter] : kCtrl)
        if (std::strcmp(name, entry) == 0) {
            const char* ctrl = Label("CtrlKeyName");
            return std::string(ctrl && *ctrl ? ctrl : "Ctrl") + "+" + letter;
        }
    if (std::strcmp(name, "DeleteMenuItem") == 0) {
        const char* del = Label("DeleteKeyName");
        return del && *del ? del : "Del";
    }
    return "";
}

// Appends one entry whose name serves as label key, shortcut key, command key and callback
// argument. The entry is active only if both the caller's condition and the command's own rule
// agree, so passing true leaves the decision to the command. The list holds the returned item.
ZrMenuItem* Item(pseq* items, const char* name, bool enabled, int defaultItem = 0,
                 const char* label = nullptr)
{
    ZrMenuItem* item =
        ZrNewContextMenuItem(nullptr, name, label ? label : Label(name), "", Shortcut(name).c_str(),
                             enabled && CommandEnabled(name) ? 1 : 0, CommandChecked(name) ? 1 : 0,
                             defaultItem, name, nullptr);
    AppendPSeq(items, item);
    return item;
}

void Separator(pseq* items)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "", "---", "", "", 1, 0, 0, nullptr, nullptr));
}

// A sub-menu record carried by its item; items of the sub-menu follow and name the record.
ZrMenu* SubMenu(pseq* items, const char* name, bool enabled, ZrMenuItemCB callback)
{
    // The record hangs on its item until FillMenu detaches it. Append the sub-menu's entries
    // directly after this call, before starting another sub-menu.
    ZrMenu* record = ZrNewMenu(nullptr, name, Label(name), "", callback, nullptr);
    ZrMenuItem* item =
        ZrNewMenuItem(nullptr, name, Label(name), "", "", enabled ? 1 : 0, 0, 0, nullptr, nullptr);
    item->subMenu = record;
    AppendPSeq(items, item);
    return record;
}

ZrMenuItem* SubItem(pseq* items, ZrMenu* sub, const char* name, bool enabled)
{
    ZrMenuItem* item = Item(items, name, enabled);
    // The field holds the record's address as a mark, not a real widget: the sub-menu has no
    // handle yet. FillMenu compares the mark to tell where the entry goes.
    item->menu = reinterpret_cast<ZrWidget>(sub);
    return item;
}

ZrWidget MenuWidget(const char* name) { return ZrGetWidgetExact("ZR", "Main", name); }

// Empties the menu and appends the list; the list's records belong to the menu afterwards.
void FillMenu(const char* name, pseq* items)
{
    // Without such a menu, for instance one the user level leaves out, nobody takes the records
    // over, so they are freed here, each sub-menu record before its item.
    ZrWidget menu = MenuWidget(name);
    if (!menu) {
        for (int i = items->first; i <= items->last; ++i) {
            auto* item = static_cast<ZrMenuItem*>(items->cells[i]);
            if (item && item->subMenu) ZrFreeMenu(item->subMenu);
            ZrFreeMenuItem(item);
        }
        return;
    }
    // Opening refills the same widget again and again, so the old entries must go first or they
    // would pile up.
    ZrClearMenu(menu);
    ZrMenu* lastSub = nullptr;
    ZrWidget lastSubHandle = nullptr;
    for (int i = items->first; i <= items->last; ++i) {
        auto* item = static_cast<ZrMenuItem*>(items->cells[i]);
        if (!item) continue;
        if (item->subMenu) {
            ZrMenu* sub = item->subMenu;
            // The record is taken off its item and given its real owner before the append. From
            // then on the returned handle, not the record, receives the sub-menu's entries.
            item->subMenu = nullptr;
            sub->owner = menu;
            lastSubHandle = ZrAppendSubMenu(menu, sub, item);
            ZrPutWidget("ZR", "Main", sub->name.c_str(), lastSubHandle);
            // Only the latest sub-menu is remembered. An entry marked with an earlier one would
            // land in the main menu, as an unmarked entry or separator does, so the order of the
            // list matters.
            lastSub = sub;
        } else if (lastSub && item->menu == reinterpret_cast<ZrWidget>(lastSub)) {
            ZrAppendMenuItem(lastSubHandle, item);
        } else {
            ZrAppendMenuItem(menu, item);
        }
    }
}

void Refill(const char* name, pseq* items, bool hooksDone = false)
{
    // Pass hooksDone as true when the hooks were already called in the middle of the list;
    // otherwise their entries would be added twice.
    if (!hooksDone) CallMenuHooks(GetMainPkgName(), "Main", name, items);
    FillMenu(name, items);
    // By now FillMenu has handed over or freed the records, so the list itself can go.
    DeleteSeq(items);
}

void CallHooksHere(const char* name, pseq* items)
{
    CallMenuHooks(GetMainPkgName(), "Main", name, items);
}

bool HasSelection() { return GetSelectObj() != nullptr; }
bool ClipboardHasGroup() { return ZrIsGroupOnClipboard() || ZrIsGroupRefsOnClipboard(); }

bool IsVanmor() { return IsConfigGroup("VanmorGrp") || IsConfigGroup("VanmorDev"); }

// The hook's answer wins, even a null one; the first configured group is used only while no hook
// is set. Callers must expect null.
const char* ActiveToolboxGroup()
{
    if (gToolbox.GetActiveToolboxGroup) return gToolbox.GetActiveToolboxGroup();
    return GetFirstConfigGroup();
}

}  // namespace

int32_t IsWebAddress(const char* text)
{
    if (!text) return 0;
    for (const char* scheme : {"http://", "https://"}) {
        const size_t n = std::strlen(scheme);
        // A text shorter than the scheme stops the loop at its terminating zero, which differs
        // from every scheme letter, so nothing past the end is read. The cast is needed because
        // tolower is undefined for negative char values.
        size_t i = 0;
        while (i < n && std::tolower(static_cast<unsigned char>(text[i])) == scheme[i]) i++;
        if (i == n && text[n] != 0) return 1;
    }
    return 0;
}

namespace {
// While this is null, the plain user level rule decides.
LevelKindCheckFn gLevelCheck = nullptr;
}

void SetMainWindowLevelCheck(LevelKindCheckFn check) { gLevelCheck = check; }

// The kinds are used here as gates: 8 for the file entries, 3 for import and export, with 1 also
// needed for VRML, 9 and 10 for printing, 4 for the DBMS entry, 11 and 12 for the clipboard and
// file entries of Edit, 5 for its surface entries, 6 and 7 for the whole Arrange and View menus.
int32_t IsMainWindowKindAllowed(int32_t kind)
{
    return gLevelCheck ? gLevelCheck(kind) : IsUserLevelAllowed(kind);
}

// ---- Menu hooks ----

void PutMenuHook(MenuHookFn hook, const char* package, const char* window, const char* menu)
{
    // A null filter matches any name. Nothing checks for duplicates, so a hook registered twice
    // with matching filters runs twice for the same menu.
    if (!hook) return;
    gHooks.push_back({hook, package ? package : "", window ? window : "", menu ? menu : "",
                      package == nullptr, window == nullptr, menu == nullptr});
}

void PutMenuHookForAll(MenuHookFn hook) { PutMenuHook(hook, nullptr, nullptr, nullptr); }

void FreeMenuHooks() { gHooks.clear(); }

void CallMenuHooks(const char* package, const char* window, const char* menu, pseq* items)
{
    // A hook may register another; the list is walked by index.
    for (size_t i = 0; i < gHooks.size(); ++i) {
        // Copied because a hook that registers another can make the vector reallocate and leave a
        // reference dangling. The size is read anew each round, so the new hook is called in this
        // same walk if it matches.
        const MenuHook h = gHooks[i];
        if (Matches(h.package, h.anyPackage, package) && Matches(h.window, h.anyWindow, window) &&
            Matches(h.menu, h.anyMenu, menu))
            h.hook(package, window, menu, items);
    }
    // The package's own menu entries come after those of the hooks.
    if (package && *package) AddPkgMenus(package, window, menu, items);
}

// ---- Commands ----

void PutMenuCommand(const char* item, MenuCommandFn run, MenuStateFn enabled, MenuStateFn checked)
{
    // Registering a name again replaces run and both state rules together; a null run removes the
    // command, and its entry turns grey at the next refill.
    if (!item) return;
    if (!run) {
        gCommands.erase(item);
        return;
    }
    gCommands[item] = {run, enabled, checked};
}

int32_t HasMenuCommand(const char* item) { return FindCommand(item) ? 1 : 0; }
// Tells only the command's own rule. A condition the menu's table adds, such as a needed
// selection, is not part of the answer.
int32_t IsMenuCommandEnabled(const char* item) { return CommandEnabled(item) ? 1 : 0; }

void FreeMenuCommands() { gCommands.clear(); }

// Returns the blocking code when input is blocked, 0 for an unknown item, else the command's
// result. The enabled rule is not asked here, so a command reached by another way than its menu
// entry must check for itself whether it can act, as RunUndo does.
int32_t RunMenuCommand(const char* item)
{
    if (int32_t blocked = IsInputBlocked()) return blocked;
    const MenuCommand* c = FindCommand(item);
    if (!c) return 0;
    // The table entry is not touched after this call, so a command may replace or remove
    // registrations, its own included.
    const int32_t result = c->run();
    // The tool bar follows what the command changed (a new or opened drawing has nothing to
    // undo) at once, not at the next event of the plan: the pointer may rest on the tool bar.
    if (IsInfoControlDirty()) RefreshInfoControl();
    return result;
}

int32_t MenuNew() { return RunMenuCommand("NewMenuItem"); }
int32_t MenuOpen() { return RunMenuCommand("OpenMenuItem"); }
int32_t MenuSave() { return RunMenuCommand("SaveMenuItem"); }
int32_t MenuSaveAs() { return RunMenuCommand("SaveAsMenuItem"); }
int32_t MenuPrint() { return RunMenuCommand("PrintMenuItem"); }
int32_t MenuQuit()
{
    // RunMenuCommand tests this too, but the test has to come first here: a refused quit must not
    // store the window's geometry.
    if (int32_t blocked = IsInputBlocked()) return blocked;
    SaveMainWindowGeometry();
    return RunMenuCommand("QuitMenuItem");
}
int32_t MenuUndo() { return RunMenuCommand("UndoMenuItem"); }
int32_t MenuRedo() { return RunMenuCommand("RedoMenuItem"); }
int32_t MenuCut() { return RunMenuCommand("CutMenuItem"); }
int32_t MenuCopy() { return RunMenuCommand("CopyMenuItem"); }
int32_t MenuPaste() { return RunMenuCommand("PasteMenuItem"); }
int32_t MenuPasteRefCopy()
{
    // Tested before the kind is set, so a blocked request leaves the remembered paste kind as it
    // was.
    if (int32_t blocked = IsInputBlocked()) return blocked;
    gPasteKind = 1;
    return RunMenuCommand("PasteRefCopyMenuItem");
}
int32_t MenuDelete() { return RunMenuCommand("DeleteMenuItem"); }
int32_t MenuGroup() { return RunMenuCommand("GroupMenuItem"); }
int32_t MenuUnGroup() { return RunMenuCommand("UnGroupMenuItem"); }
int32_t MenuControlPanel() { return RunMenuCommand("ControlPanelMenuItem"); }
int32_t MenuOpenAutoSave() { return RunMenuCommand("OpenAutoSaveMenuItem"); }
int32_t MenuPositioning() { return RunMenuCommand("PositioningMenuItem"); }
int32_t MenuHelp() { return RunMenuCommand("HelpOstravendMenuItem"); }
int32_t MenuWebHelp() { return RunMenuCommand("OstravendWebHelpMenuItem"); }

int32_t GetPasteKind() { return gPasteKind; }

namespace {
// Shared by the three "again" commands. Marks and selection of the current window are dropped
// before the paste, and the kind is stored before the command runs, so the command can already
// read it through GetPasteKind.
int32_t ContextPaste(int32_t kind, const char* command)
{
    if (int32_t blocked = IsInputBlocked()) return blocked;
    if (CanvasWindow* w = GetCurWindow()) {
        UnmarkAll(w);
        ClearSelectObj(w);
    }
    gPasteKind = kind;
    return RunMenuCommand(command);
}
}  // namespace

int32_t PasteAgain() { return ContextPaste(0, "PasteAgain"); }
int32_t PasteRefCopyAgain() { return ContextPaste(1, "PasteRefCopyAgain"); }
int32_t PasteFromFileAgain() { return ContextPaste(2, "PasteFromFileAgain"); }

int32_t RepeatLastPaste()
{
    // Before any paste the kind is 0, so the first repeat is a plain paste.
    switch (gPasteKind) {
    case 1:
        return PasteRefCopyAgain();
    case 2:
        return RunMenuCommand("PasteFileAgain");
    default:
        return PasteAgain();
    }
}

int32_t UseOldControlPanel()
{
    // A preference that was never stored counts as 0.
    return HasPref("ZR", "UseOldControlPanel") ? GetPrefINT("ZR", "UseOldControlPanel") : 0;
}

// ---- Refilling ----

void RebuildFileMenu()
{
    // The order of the list is the order on screen. Hook entries go in after the tool entries and
    // before the recent files, which keeps Quit last.
    pseq* items = NewPSeq(32);
    const bool files = IsMainWindowKindAllowed(8);
    Item(items, "NewMenuItem", true);
    if (files) {
        Item(items, "OpenMenuItem", true, 1);
        Item(items, "SaveMenuItem", true);
        Item(items, "SaveAsMenuItem", true);
        // Sending mails the file on disk: only a saved drawing without later changes.
        const char* file = GetCurFileName();
        Item(items, "SendToMenuItem", GetChangeCount() == 0 && file && *file);
        // Left out, not greyed, when there is no autosave file; its separator goes with it.
        if (HasAutoSaveFile()) {
            Separator(items);
            Item(items, "OpenAutoSaveMenuItem", true);
        }
    }
    Separator(items);
    if (IsMainWindowKindAllowed(3)) {
        ZrMenu* import = SubMenu(items, "ImportMenuItem", true, RunItem);
        SubItem(items, import, "ImportFromDrawingImageMenuItem", true);
        SubItem(items, import, "ImportFromACadMenuItem", true);
        SubItem(items, import, "ImportFrom3DMenuItem", true);
        SubItem(items, import, "ImportFromRPCMenuItem", true);
        ZrMenu* exportMenu = SubMenu(items, "ExportMenuItem", true, RunItem);
        SubItem(items, exportMenu, "CreateArchiveMenuItem", true);
        SubItem(items, exportMenu, "ExportToEMFMenuItem", true);
        SubItem(items, exportMenu, "ExportToACadMenuItem", true);
        if (IsMainWindowKindAllowed(1)) SubItem(items, exportMenu, "ExportToVRMLMenuItem", true);
        Separator(items);
    }
    const bool print = IsMainWindowKindAllowed(9), printOthers = IsMainWindowKindAllowed(10);
    if (print) Item(items, "PrintMenuItem", true);
    // Choosing among print packages makes sense only when there are at least two.
    if (printOthers && CountPrintPackages() > 1) Item(items, "PrintOthersMenuItem", true);
    if (print || printOthers) Separator(items);
    Item(items, "ControlPanelMenuItem", true);
    if (IsMainWindowKindAllowed(4)) Item(items, "DBMSMenuItem", true);
    Item(items, "ExternalReferencesMenuItem", true);
    if (IsDeveloperMode() || IsDebugUser()) Item(items, "ProgrammingMenuItem", true);
    if (IsDeveloperMode()) Item(items, "ResEditLabel", true);
    CallHooksHere("FileMenu", items);
    // The recent files: greyed entries stay for files that went away.
    Separator(items);
    const int count = GetRecentFileCount();
    // With no recent files the sub-menu stays visible but greyed. Its own callback is
    // OpenRecentFile, not RunItem, because its entries carry paths and not command names.
    ZrMenu* recent = SubMenu(items, "RecentFilesMenuItem", count != 0, OpenRecentFile);
    int i = 0;
    for (const char* path = GetFirstRecentFile(); path; path = GetNextRecentFile()) {
        char name[30], label[290];
        ++i;
        // The name always fits: 10 letters, at most 10 digits, 8 letters and the terminator make
        // 29 of the 30 characters.
        mSafeSPrintf(name, "RecentFile%dMenuItem", i);
        // The digit is the entry's key (1 to 9); an ampersand of the path is shown as one.
        std::string shown;
        for (const char* c = path; *c; ++c) shown += *c == '&' ? "&&" : std::string(1, *c);
        // The third file C:/R&D/a.x becomes "&3 C:/R&&D/a.x", so the key 3 picks it and one
        // ampersand is shown. From the tenth on the number has two digits and gets no key.
        mSafeSPrintf(label, i < 10 ? "&%d %s" : "%d %s", i, shown.c_str());
        // Made without Item, which would grey it: no command is registered under such a name. The
        // path is the callback's argument, and the name only identifies the entry.
        ZrMenuItem* item = ZrNewContextMenuItem(nullptr, name, label, "", "",
                                                FileExists(path) ? 1 : 0, 0, 0, path, nullptr);
        item->menu = reinterpret_cast<ZrWidget>(recent);
        AppendPSeq(items, item);
    }
    Separator(items);
    Item(items, "QuitMenuItem", true);
    // The hooks were called above, so Refill must not call them again.
    Refill("FileMenu", items, true);
}

void RebuildEditMenu()
{
    pseq* items = NewPSeq(32);
    const bool clip = IsMainWindowKindAllowed(11), files = IsMainWindowKindAllowed(12);
    const bool selection = HasSelection();
    // The same condition is in the command's own state rule; both must hold for the entry to be
    // active.
    Item(items, "UndoMenuItem", HasUndo() != 0);
    Item(items, "RedoMenuItem", HasRedo() != 0);
    Separator(items);
    if (clip) {
        Item(items, "CutMenuItem", selection);
        Item(items, "CopyMenuItem", selection);
    }
    if (files) Item(items, "CopyToFileMenuItem", selection);
    // A group or references to one will do for a plain paste, while the reference copy below needs
    // the references.
    if (clip) Item(items, "PasteMenuItem", ClipboardHasGroup());
    if (files) Item(items, "PasteFromFileMenuItem", true);
    if (clip) {
        Item(items, "PasteRefCopyMenuItem", ZrIsGroupRefsOnClipboard() != 0);
        Item(items, "DeleteMenuItem", selection);
        Item(items, "CropMenuItem", selection);
    }
    if (clip || files) Separator(items);
    if (IsMainWindowKindAllowed(5)) {
        AddSurfaceMenuItems(items);
        Item(items, "Custom25DMenuItem", selection);
    }
    Item(items, "RedrawMenuItem", true);
    Refill("EditMenu", items);
}

void RebuildCompanyMenu()
{
    pseq* items = NewPSeq(16);
    Item(items, "CompanyPreferencesMenuItem", true);
    Separator(items);
    // This empties the menu, so it has to come before FillCompanyMenu, which appends the groups
    // straight to the widget. Hooks for this menu therefore see the preferences entry and
    // separator, but not the groups.
    Refill("CompanyMenu", items);
    FillCompanyMenu();
}

void RebuildArrangeMenu()
{
    pseq* items = NewPSeq(16);
    const bool selection = HasSelection();
    // True leaves the state to the command's own rule; unlike Replicate, these entries are not
    // tied to a selection by the table.
    Item(items, "GroupMenuItem", true);
    Item(items, "UnGroupMenuItem", true);
    Separator(items);
    for (const char* name : {"AlignLeftMenuItem", "AlignRightMenuItem", "AlignUpMenuItem",
                             "AlignDownMenuItem", "AlignDistributeMenuItem"})
        Item(items, name, true);
    Item(items, "ReplicateMenuItem", selection);
    Separator(items);
    Item(items, "PositioningMenuItem", true);
    Refill("ArrangeMenu", items);
}

void RebuildViewMenu()
{
    pseq* items = NewPSeq(16);
    for (const char* name :
         {"AssemblePartsMenuItem", "MeasurePartsMenuItem", "LineDrawingPartsMenuItem",
          "DrawingHelpMenuItem", "ZRWallPartsMenuItem", "3DPartsMenuItem"})
        Item(items, name, true);
    Separator(items);
    // Called here so that the hooks' entries stand between the part entries and the lock entry.
    CallHooksHere("ViewMenu", items);
    Item(items, "LockSuperDrawMenuItem", true);
    Refill("ViewMenu", items, true);
}

void RebuildHelpMenu()
{
    pseq* items = NewPSeq(8);
    Item(items, "HelpOstravendMenuItem", true);
    if (!IsVanmor()) Item(items, "OstravendWebHelpMenuItem", true);
    Refill("HelpMenu", items);
}

// This menu is filled once when built, so opening it only refreshes the grey state and the tick.
void OnScaleMenuOpen()
{
    if (ZrWidget menu = MenuWidget("ScaleMenu"))
        for (const char* name : kScaleCommands)
            ZrEnableMenuItem(menu, name, IsMenuCommandEnabled(name));
    UpdateScaleMenu();
}

void UpdateScaleMenu()
{
    ZrWidget menu = MenuWidget("ScaleMenu");
    if (!menu) return;
    View* view = GetCurView();
    // Without a view the value 0 matches no entry, as the smallest is 5, and all ticks are
    // cleared.
    const double n = view ? GetViewScale(view) : 0.0;
    // Skipping the two characters "1:" leaves the number, so "1:50" is compared with 50. A scale
    // that is not in the list, such as 33, leaves every entry unticked. The tolerance allows for
    // rounding in the stored scale.
    for (const char* name : kScaleRatios)
        ZrCheckMenuItem(menu, name, std::fabs(std::atof(name + 2) - n) < 1e-6 ? 1 : 0);
}

void OnAngleMenuOpen()
{
    if (ZrWidget menu = MenuWidget("AngleMenu")) ZrEnableMenuItems(menu, HasSelection() ? 1 : 0);
}

// ---- System and Company menus ----

void AddSystemMenuItem(const char* label, const char* name)
{
    if (ZrWidget menu = MenuWidget("SystemMenu"))
        ZrAppendMenuItem(menu,
                         ZrNewContextMenuItem(menu, name, label, "", "", 1, 0, 0, name, nullptr));
}

// Returns the handle to pass to AddSubMenuItem, or null when there is no System menu. The record
// is handed out only if asked for. It gets the System menu's callback, so picks inside it select a
// toolbox in the same way.
ZrWidget AddSystemSubMenu(const char* name, const char* label, ZrMenu** subMenu)
{
    ZrWidget menu = MenuWidget("SystemMenu");
    if (!menu) return nullptr;
    ZrMenu* record = ZrNewMenu(menu, name, label, "", OnSystemMenuItem, nullptr);
    ZrMenuItem* item = ZrNewMenuItem(menu, name, label, "", "", 1, 0, 0, nullptr, nullptr);
    ZrWidget handle = ZrAppendSubMenu(menu, record, item);
    if (subMenu) *subMenu = record;
    return handle;
}

void AddSubMenuItem(const char* name, const char* label, ZrWidget subMenu)
{
    if (subMenu)
        ZrAppendMenuItem(
            subMenu, ZrNewContextMenuItem(subMenu, name, label, "", "", 1, 0, 0, name, nullptr));
}

void AddCompanyMenuItem(const char* label, const char* name)
{
    if (ZrWidget menu = MenuWidget("CompanyMenu"))
        ZrAppendMenuItem(menu,
                         ZrNewContextMenuItem(menu, name, label, "", "", 1, 0, 0, name, nullptr));
}

// BuildMainMenus gives this menu no open callback and doesn't fill it, so it keeps what the last
// call put in. Call it again when the active group or its toolboxes change.
void FillSystemMenu()
{
    ZrWidget menu = MenuWidget("SystemMenu");
    if (!menu) return;
    // Cleared before the group is looked up, so without a group or entries the menu ends up empty.
    ZrClearMenu(menu);
    const char* group = ActiveToolboxGroup();
    pseq* entries = group ? GetConfigGroupEntries(group) : nullptr;
    if (!entries) return;
    ZrWidget current = nullptr;
    // The sub-menus and how many entries each holds: one without any is greyed, as none of its
    // packages is there to choose.
    std::vector<std::pair<const char*, int>> subMenus;
    for (int i = entries->first; i <= entries->last; ++i) {
        auto* e = static_cast<ConfigGroupEntry*>(entries->cells[i]);
        if (!e || !e->name) continue;
        // A sub-menu entry becomes the target for the entries after it. Its label comes from its
        // own resource package, or from "ZR" if it names none.
        if (e->kind == kConfigSubmenuEntry) {
            const char* pkg = e->resourcePkg ? e->resourcePkg : "ZR";
            current = AddSystemSubMenu(e->name, GetRs(pkg, e->name), nullptr);
            if (current) subMenus.push_back({e->name, 0});
        } else if (HasToolbox(e->name)) {
            const char* label = GetRs(e->name, e->name);
            // The parent's name is not compared: any entry with a parent goes into the latest
            // sub-menu, so the configuration must list children right after their sub-menu. An
            // entry without a parent goes into the main menu and leaves the current sub-menu in
            // force.
            if (e->parent && current) {
                AddSubMenuItem(e->name, label, current);
                // A non-null current was always the last one pushed, so back() exists and is its
                // counter.
                subMenus.back().second++;
            } else {
                AddSystemMenuItem(label, e->name);
            }
        }
    }
    for (const auto& [name, items] : subMenus)
        if (!items) ZrEnableMenuItem(menu, name, 0);
}

// Only appends. Calling it without clearing the menu first, as RebuildCompanyMenu does, would list
// the groups twice.
void FillCompanyMenu()
{
    strseq* groups = GetConfigGroups();
    if (!groups) return;
    for (int i = groups->first; i <= groups->last; ++i)
        if (const char* g = groups->cells[i]) AddCompanyMenuItem(GetRsKey(g), g);
}

void SetToolboxMenuHooks(const ToolboxMenuHooks& hooks) { gToolbox = hooks; }

// ---- Item callbacks ----

void OnSystemMenuItem(const char*, const char* name)
{
    if (IsInputBlocked()) return;
    if (gToolbox.SelectToolboxTab && name) gToolbox.SelectToolboxTab(name);
}

void OnCompanyMenuItem(const char*, const char* name)
{
    if (!name) return;
    // The preferences entry shares this menu with the group names and is sorted out first. It
    // needs no blocking test of its own, since RunMenuCommand makes one.
    if (std::strcmp(name, "CompanyPreferencesMenuItem") == 0) {
        RunMenuCommand(name);
        return;
    }
    if (IsInputBlocked()) return;
    if (gToolbox.ActivateToolboxGroup) gToolbox.ActivateToolboxGroup(name);
}

// The argument is "Extents", "Rect" or the number after the colon: "50" sets the scale 1:50. Text
// that is no positive number is ignored.
void OnScaleMenuItem(const char*, const char* argument)
{
    if (IsInputBlocked() || !argument) return;
    if (std::strcmp(argument, "Extents") == 0 || std::strcmp(argument, "Rect") == 0) {
        RunMenuCommand(argument[0] == 'E' ? "ScaleExtentsMenuItem" : "ScaleRectMenuItem");
        return;
    }
    const int n = std::atoi(argument);
    if (n <= 0) return;
    // Each push needs its pop, so don't return between the two.
    ZrPushCursor(static_cast<CursorKind>(2));
    SetDrawingScale(n);
    ZrPopCursor();
}

void SetAngleMenuHooks(const AngleMenuHooks& hooks) { gAngle = hooks; }

void OnAngleMenuItem(const char*, const char* argument)
{
    if (IsInputBlocked() || !argument) return;
    const int n = std::atoi(argument);
    // "-90" turns clockwise, which is +90 in the model's counter-clockwise angles.
    if (argument[0] == '+' || argument[0] == '-') {
        if (gAngle.RotateBy) gAngle.RotateBy(-n);
    } else if (gAngle.SetAngle) {
        gAngle.SetAngle(n);
    }
}

namespace {
int32_t (*gOpenFile)(const char* path) = nullptr;
}

void SetOpenDrawingFileCommand(int32_t (*open)(const char* path)) { gOpenFile = open; }
int32_t HasOpenDrawingFileCommand() { return gOpenFile ? 1 : 0; }
// Returns 0 without trying when no function is set or the path is null; HasOpenDrawingFileCommand
// tells the first case apart.
int32_t OpenDrawingFile(const char* path) { return gOpenFile && path ? gOpenFile(path) : 0; }

// The toolbox under the closing menu is not painted by the load: the main window is drawn again,
// whole, once the drawing is in.
void OpenRecentFile(const char*, const char* path)
{
    // When input is blocked the drawing stays and no redraw is made.
    if (IsInputBlocked()) return;
    OpenDrawingFile(path);
    ZrRedrawWidgetTree(ZrGetWidget("ZR", "Main", "Window"));
}

// ---- Building ----

namespace {

ZrWidget AddMenu(ZrWidget bar, const char* name, ZrMenuItemCB itemCallback, ZrMenuOpenCB open)
{
    ZrWidget menu = ZrAppendMenu(bar, ZrNewMenu(bar, name, Label(name), "", itemCallback, open));
    // MenuWidget looks the handle up under this name, so a menu that isn't stored here can never
    // be refilled.
    ZrPutWidget("ZR", "Main", name, menu);
    return menu;
}

// This entry has its own callback because OnAngleMenuItem reads its argument as a number and would
// take a command name for the angle 0.
void AnglePopupItem() { RunMenuCommand("AnglePopupMenuItem"); }

void FillScaleMenu(ZrWidget menu)
{
    // Index 5 is the first letter after "Scale": 'E' in "ScaleExtentsMenuItem", 'R' in
    // "ScaleRectMenuItem". A new command in the list needs its own case here and in
    // OnScaleMenuItem.
    for (const char* name : kScaleCommands)
        ZrAppendMenuItem(menu, ZrNewContextMenuItem(menu, name, Label(name), "", "",
                                                    IsMenuCommandEnabled(name), 0, 0,
                                                    name[5] == 'E' ? "Extents" : "Rect", nullptr));
    ZrAppendMenuItem(menu, ZrNewMenuItem(menu, "", "---", "", "", 1, 0, 0, nullptr, nullptr));
    // The entry "1:50" carries the argument "50" and is marked as the default entry. The tick is a
    // separate state, set by UpdateScaleMenu.
    for (const char* name : kScaleRatios)
        ZrAppendMenuItem(menu,
                         ZrNewContextMenuItem(menu, name, name, "", "", 1, 0,
                                              std::strcmp(name, "1:50") == 0, name + 2, nullptr));
}

void FillAngleMenu(ZrWidget menu)
{
    auto separator = [menu] {
        ZrAppendMenuItem(menu, ZrNewMenuItem(menu, "", "---", "", "", 1, 0, 0, nullptr, nullptr));
    };
    ZrAppendMenuItem(menu, ZrNewMenuItem(menu, "AnglePopupMenuItem", Label("AnglePopupMenuItem"),
                                         "", "", 1, 0, 0, AnglePopupItem, nullptr));
    separator();
    // Unsigned names are absolute angles; OnAngleMenuItem tells them from the signed steps below
    // by the first character.
    for (const char* name : {"0", "90", "180", "270"})
        ZrAppendMenuItem(menu, ZrNewContextMenuItem(menu, name, Label(name), "", "", 1, 0,
                                                    name[0] == '0', name, nullptr));
    for (char sign : {'-', '+'}) {
        separator();
        for (const char* step : {"30", "45", "60", "90", "120", "150", "180"}) {
            char name[16], label[100];
            // Gives names such as "-30", used as the argument too, so the sign must stay the first
            // character. The label puts a space after it, and only the 30 entries spell out the
            // direction, as in "- 30" followed by the word for clockwise.
            mSafeSPrintf(name, "%c%s", sign, step);
            if (std::strcmp(step, "30") == 0)
                mSafeSPrintf(label, "%c %s %s", sign, step,
                             GetRs("ZR", sign == '-' ? "Clockwise" : "CounterClockwise"));
            else
                mSafeSPrintf(label, "%c %s", sign, step);
            ZrAppendMenuItem(
                menu, ZrNewContextMenuItem(menu, name, label, "", "", 1, 0, 0, name, nullptr));
        }
    }
}

// Until the first opening a refilled menu holds its table as it is now.
void Provisional(ZrMenuOpenCB fill) { fill(); }

}  // namespace

ZrWidget BuildMainMenus(ZrWidget window)
{
    // Returns null if the bar can't be created. A null window is allowed: the menus are built and
    // stored but not installed.
    ZrWidget bar = ZrCreateMenu();
    if (!bar) return nullptr;
    AddMenu(bar, "FileMenu", RunItem, RebuildFileMenu);
    AddMenu(bar, "EditMenu", RunItem, RebuildEditMenu);
    AddMenu(bar, "SystemMenu", OnSystemMenuItem, nullptr);
    AddMenu(bar, "CompanyMenu", OnCompanyMenuItem, RebuildCompanyMenu);
    if (IsMainWindowKindAllowed(6)) AddMenu(bar, "ArrangeMenu", RunItem, RebuildArrangeMenu);
    if (IsMainWindowKindAllowed(7)) AddMenu(bar, "ViewMenu", RunItem, RebuildViewMenu);
    FillScaleMenu(AddMenu(bar, "ScaleMenu", OnScaleMenuItem, OnScaleMenuOpen));
    FillAngleMenu(AddMenu(bar, "AngleMenu", OnAngleMenuItem, OnAngleMenuOpen));
    AddMenu(bar, "HelpMenu", RunItem, RebuildHelpMenu);
    if (window) ZrInstallMenuBar(window, bar);
    ZrPutWidget("ZR", "Main", "MenuBar", bar);
    for (ZrMenuOpenCB fill : {RebuildFileMenu, RebuildEditMenu, RebuildCompanyMenu})
        Provisional(fill);
    // The same permission tests as when the menus were added; without its menu a rebuild would
    // only make a list and free it again.
    if (IsMainWindowKindAllowed(6)) Provisional(RebuildArrangeMenu);
    if (IsMainWindowKindAllowed(7)) Provisional(RebuildViewMenu);
    Provisional(RebuildHelpMenu);
    return bar;
}

// ---- The commands that live in the kernel already ----

namespace {

int32_t RunUndo()
{
    // Tested again because RunMenuCommand doesn't ask the state rule, and a call through MenuUndo
    // may come with nothing to undo.
    if (!HasUndo()) return 0;
    Undo();
    return 0;
}

int32_t RunRedo()
{
    if (!HasRedo()) return 0;
    Redo();
    return 0;
}

int32_t RunControlPanel()
{
    OpenControlPanel();
    return 0;
}

int32_t RunAutoSave()
{
    OpenAutoSaveFile();
    return 0;
}

int32_t RunPositioning()
{
    OpenObjectMovePopup();
    return 0;
}

int32_t RunPrintOthers()
{
    OpenPrintCompanysPopup();
    return 0;
}

// The help file of the language, else of "default". A missing one is the installation's lack,
// not the program's fault: the user is told where it was looked for. The full edition's document
// holds the same pages under its own name, so its viewer is titled as its main window is (by the
// user level).
int32_t RunHelp()
{
    char folder[260];
    // This choice overrides the document name too, so the user level matters only in the other
    // case.
    const bool vanmor = IsVanmor();
    mSafeSPrintf(folder, vanmor ? "%s/vanmor/res/main/help" : "%s/res/help", GetHomeDir());
    const char* document = GetUserLevel() == kFixedUserLevel ? "Velkhelp.chm" : "Velksys.chm";
    ShowHelpFile(folder, vanmor ? "QVHelp.chm" : document);
    return 0;
}

int32_t RunDbms()
{
    DBMSShowMenu1();
    return 0;
}

int32_t RunWebHelp()
{
    const char* address = GetRs("ZR", "WWWOstravendWebHelpAddress");
    // The address is a resource text that may be missing or changed, so only http and https reach
    // the shell, which would otherwise open whatever the text names.
    if (!IsWebAddress(address)) {
        ZR_ERROR("ERROR", "Web help address is not an http or https address: %s", address);
        return 0;
    }
    int code = 0;
    if (!ZrShellOpen(address, &code))
        DoNoticeRs("ZR", "WebHelpNoBrowser", kNoticeIconInfo, 1, "Ok", nullptr, nullptr);
    return 0;
}

int32_t HasUndoState() { return HasUndo(); }
int32_t HasRedoState() { return HasRedo(); }

// Commands given without a state rule are active whenever their menu offers them. A second call
// only replaces the same entries.
bool RegisterKernelMenuCommands()
{
    PutMenuCommand("UndoMenuItem", RunUndo, HasUndoState);
    PutMenuCommand("RedoMenuItem", RunRedo, HasRedoState);
    PutMenuCommand("ControlPanelMenuItem", RunControlPanel);
    PutMenuCommand("OpenAutoSaveMenuItem", RunAutoSave, HasAutoSaveFile);
    PutMenuCommand("PositioningMenuItem", RunPositioning);
    PutMenuCommand("PrintOthersMenuItem", RunPrintOthers);
    PutMenuCommand("HelpOstravendMenuItem", RunHelp);
    PutMenuCommand("OstravendWebHelpMenuItem", RunWebHelp);
    PutMenuCommand("DBMSMenuItem", RunDbms);
    return true;
}

}  // namespace

// Call this before BuildMainMenus; otherwise the first fill finds no commands and greys these
// entries until their menu is refilled.
void RegisterMainMenuCommands() { RegisterKernelMenuCommands(); }
