// What a user does to a program and what only its own process can read back: a file dragged
// onto a window with the system's drag and drop, and the menus and status texts read inside the
// program by the hook library zrspy.dll (a menu of another process cannot be read under Wine).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace harness {

struct SpiedMenuItem {
    std::string text;      // the label, without its shortcut
    std::string shortcut;  // the key shown after the label's tab, if any
    bool separator = false;
    bool grayed = false;
    bool checked = false;
    bool subMenu = false;
    bool highlighted = false;  // the entry the keyboard stands on
    RECT rect {};              // where it shows on the screen (a pop-up menu's shown items)
};

// An item of a tree view, in the tree's order (depth first).
struct SpiedTreeItem {
    std::string text;
    int state = 0;  // the state image's index
    int depth = 0;
    RECT rect {};  // the text's, in the tree's client coordinates
};

struct Spied {
    std::vector<SpiedMenuItem> bar;    // the window's menu bar
    std::vector<SpiedMenuItem> popup;  // the pop-up menu the program shows now, if any
    std::vector<std::string> status;   // the status bar's parts, in order
    std::vector<SpiedTreeItem> tree;   // the items, when the window is a tree view
};

// Reads the window's menus and status bar (or a tree view's items) inside its process
// (zrspy.dll from beside this executable); false when the program did not answer.
bool Spy(HWND window, Spied* out);

// Whether every entry of the window's menu bar is greyed, as while the program's input is blocked
// (a render or a print under way); false when it has none or does not answer.
bool MenuBarGreyed(HWND window);

// Waits while the window's menu bar is greyed: the program drops a close sent then without a
// word, so a close waits, as a user does, until the menus are back. False when they stayed
// greyed for the whole time.
bool WaitWhileMenuBarGreyed(HWND window, DWORD timeoutMs = 120000);

// The texts of the items, separators left out.
std::vector<std::string> MenuTexts(const std::vector<SpiedMenuItem>& items);

// Walks the pop-up menu the program shows with the key (VK_DOWN or VK_UP), one step at a time,
// until the entry with the text is highlighted; false when the menu lists no such entry or the
// walk does not reach it.
bool HighlightMenuEntry(HWND window, const std::string& text, WORD key = VK_DOWN);

// Clicks the shown pop-up menu's entry with the text with the pointer, once the menu has lit it
// under the pointer; false when the menu shows no such entry, or it is greyed.
bool ClickMenuEntry(HWND window, const std::string& text);

// Drags the file onto the window with the system's drag and drop (the shell's file list, as a
// file manager offers it) and lets go over the window's middle. False when the drop did not
// take place; why then tells how the drag ended.
bool DragFileOnto(HWND target, const std::string& path, std::string* why = nullptr);

}  // namespace harness
