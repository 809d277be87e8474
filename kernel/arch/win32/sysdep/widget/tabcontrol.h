// Tab controls: a container holding the system's tab control, whose pages are ordinary controls
// kept in order by name. Exactly the page of the current tab is shown; pages may leave the tab
// row without being removed, and one select callback tells which page became current.
#pragma once

#include <vector>

#include "kernel/arch/win32/sysdep/os/handle.h"

typedef void (*ZrTabSelectCB)(ZrWidget tabControl, const char* label, const char* name);

// Tab indices count the visible pages only; page indices count every page.
int ZrPageIndexToTab(const std::vector<int>& visible, int page);
int ZrTabIndexToPage(const std::vector<int>& visible, int tab);

ZrWidget ZrCreateTabControl(ZrWidget parent, int x, int y, int width, int height,
                            ZrTabSelectCB select);
ZrWidget ZrGetTabControl(ZrWidget tabControl);
void ZrAppendTabControl(ZrWidget tabControl, ZrWidget page, const char* label, const char* name);
int ZrSetTabControlSize(ZrWidget tabControl, double width, double height);
int ZrAutoSizeTabControl(ZrWidget tabControl, int minWidth, int minHeight);
void ZrShowTabPage(ZrWidget tabControl, const char* name, int visible);
void ZrShowTabControlTabs(ZrWidget tabControl);
void ZrUpdateTabControl(ZrWidget tabControl);
void ZrApplyTabControlSelectCB(ZrWidget tabControl);
void ZrSelectTabControlTab(ZrWidget tabControl, int tab);
void ZrSelectTabControlTabStr(ZrWidget tabControl, const char* name);
const char* ZrGetTabControlSelection2(ZrWidget tabControl);
int ZrGetTabControlPageCount(ZrWidget tabControl);
void ZrInitTabControls();
void ZrExitTabControls();
