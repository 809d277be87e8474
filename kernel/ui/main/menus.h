// The main window's nine menus (File, Edit, System, Company, Arrange, View, Scale, Angle, Help):
// building the menu bar, refilling the menus each time they open, the menu hooks through which
// packages and modules add items, the System and Company menus from config.dat, the recent
// files, and the thin handlers behind the items. Every handler refuses while input is blocked.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct pseq;
struct ZrMenu;

// Whether the user level allows a kind of feature, for the menus and the strip of buttons (null:
// IsUserLevelAllowed; a build with a fixed level answers the same for every run, so tests give a
// level of their own here).
typedef int32_t (*LevelKindCheckFn)(int32_t kind);
void SetMainWindowLevelCheck(LevelKindCheckFn check);
int32_t IsMainWindowKindAllowed(int32_t kind);

// ---- Menu hooks ----

// Appends ZrMenuItem records to items (an item of a sub-menu names that sub-menu's record as its
// menu, after the item that carries it).
typedef void (*MenuHookFn)(const char* package, const char* window, const char* menu, pseq* items);
// A null package, window or menu matches any.
void PutMenuHook(MenuHookFn hook, const char* package, const char* window, const char* menu);
void PutMenuHookForAll(MenuHookFn hook);
void FreeMenuHooks();
// Every matching hook in registration order, then the package's add-menus slot.
void CallMenuHooks(const char* package, const char* window, const char* menu, pseq* items);

// ---- Commands behind the items ----

// The drawing UI's commands reach the items through this table, keyed by item name ("NewMenuItem"
// ...): run does the work, enabled (null: always) and checked (null: never) give the item's state
// at each opening. An item whose command is not registered is shown greyed.
typedef int32_t (*MenuCommandFn)();
typedef int32_t (*MenuStateFn)();
void PutMenuCommand(const char* item, MenuCommandFn run, MenuStateFn enabled = nullptr,
                    MenuStateFn checked = nullptr);
int32_t HasMenuCommand(const char* item);
// Registered and its own rule allows it.
int32_t IsMenuCommandEnabled(const char* item);
void FreeMenuCommands();
// The input-blocked flag when refused, else the command's result (0 without a command).
int32_t RunMenuCommand(const char* item);

// The handlers the strip's buttons, the canvas's keys and its context menu call.
int32_t MenuNew();
int32_t MenuOpen();
int32_t MenuSave();
int32_t MenuSaveAs();
int32_t MenuPrint();
int32_t MenuQuit();
int32_t MenuUndo();
int32_t MenuRedo();
int32_t MenuCut();
int32_t MenuCopy();
int32_t MenuPaste();
int32_t MenuPasteRefCopy();
int32_t MenuDelete();
int32_t MenuGroup();
int32_t MenuUnGroup();
int32_t MenuControlPanel();
int32_t MenuOpenAutoSave();
int32_t MenuPositioning();
int32_t MenuHelp();
int32_t MenuWebHelp();

// The last context paste: 0 plain, 1 reference copy, 2 from a file.
int32_t GetPasteKind();
// The context menu's pastes: marks and selection cleared first, then the command registered
// under "PasteAgain", "PasteRefCopyAgain" or "PasteFromFileAgain" (the paste commands with their
// flag 1); RepeatLastPaste repeats the last kind ("PasteFileAgain" for a file: the last pasted
// file without a dialog).
int32_t PasteAgain();
int32_t PasteRefCopyAgain();
int32_t PasteFromFileAgain();
int32_t RepeatLastPaste();

// ---- Building and refilling ----

// Creates the menu bar with its menus under the window, registered under "ZR" "Main".
ZrWidget BuildMainMenus(ZrWidget window);
void RebuildFileMenu();
void RebuildEditMenu();
void RebuildCompanyMenu();
void RebuildArrangeMenu();
void RebuildViewMenu();
void RebuildHelpMenu();
// Greys the Scale menu's command entries whose command cannot act (the rectangle tool comes with
// a package), and marks the current scale.
void OnScaleMenuOpen();
// Marks the Scale menu's entry of the current view's scale and unmarks the others (none is marked
// at a scale between the entries).
void UpdateScaleMenu();
void OnAngleMenuOpen();

// The System menu from the entries of the active toolbox group; the Company menu's group items.
void FillSystemMenu();
void FillCompanyMenu();
void AddSystemMenuItem(const char* label, const char* name);
ZrWidget AddSystemSubMenu(const char* name, const char* label, ZrMenu** subMenu);
void AddSubMenuItem(const char* name, const char* label, ZrWidget subMenu);
void AddCompanyMenuItem(const char* label, const char* name);

// The toolbox model's side of the System and Company menus (unset: the first group of config.dat
// is the active one, and choosing an entry does nothing more than refuse while input is blocked).
struct ToolboxMenuHooks {
    const char* (*GetActiveToolboxGroup)();
    void (*ActivateToolboxGroup)(const char* group);
    void (*SelectToolboxTab)(const char* package);
};
void SetToolboxMenuHooks(const ToolboxMenuHooks& hooks);

// Item callbacks.
void OnSystemMenuItem(const char* label, const char* name);
void OnCompanyMenuItem(const char* label, const char* name);
void OnScaleMenuItem(const char* label, const char* argument);
void OnAngleMenuItem(const char* label, const char* argument);
void OpenRecentFile(const char* label, const char* path);

// How the Angle and Scale items act on the drawing (unset: nothing is rotated; the scale is set on
// the current view).
struct AngleMenuHooks {
    void (*RotateBy)(double degrees);
    void (*SetAngle)(double degrees);
};
void SetAngleMenuHooks(const AngleMenuHooks& hooks);

// The preference ("ZR", "UseOldControlPanel"), 0 when absent.
int32_t UseOldControlPanel();

// The drawing UI's command that opens a drawing file (offering to save a changed one first); the
// recent files and dropped drawings go through it. Unset: nothing is opened.
void SetOpenDrawingFileCommand(int32_t (*open)(const char* path));
int32_t HasOpenDrawingFileCommand();
int32_t OpenDrawingFile(const char* path);

// The commands of the kernel that exist below the drawing UI's (undo, redo, control panel, the
// autosave copies, positioning, printing for others, the database editor, help).
void RegisterMainMenuCommands();

// 1 for an "http://" or "https://" address (the web help opens nothing else).
int32_t IsWebAddress(const char* text);
