// The control panel: the popup "TabbedControlPanel" with one page per registered tab and the
// buttons OK, Cancel and Apply. It knows no setting itself: packages register tabs whose hooks
// build, refresh, apply, cancel and close their pages. Tabs are walked from the last registered
// to the first; a disabled tab gets no page and none of its hooks runs.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

typedef void (*TabBuildHook)(const char* package, const char* window, ZrWidget page);
typedef void (*TabHook)(ZrWidget page);
typedef int32_t (*TabApplyHook)(ZrWidget page);

struct ControlPanelTab {
    char* package;  // owns the tab's widgets and its label text
    char* name;     // the registry key and the label's resource key
    TabBuildHook build;
    TabHook refresh;
    TabApplyHook apply;  // 0: did not apply
    TabHook cancel;
    TabHook select;
    TabHook close;
    int32_t enabled;
};

// Null when a tab of that name is registered already.
ControlPanelTab* RegisterControlPanelTab(const char* package, const char* name);
// Nothing for a null tab.
void SetTabBuildHook(ControlPanelTab* tab, TabBuildHook hook);
void SetTabRefreshHook(ControlPanelTab* tab, TabHook hook);
void SetTabApplyHook(ControlPanelTab* tab, TabApplyHook hook);
void SetTabCancelHook(ControlPanelTab* tab, TabHook hook);
void SetTabSelectHook(ControlPanelTab* tab, TabHook hook);
void SetTabCloseHook(ControlPanelTab* tab, TabHook hook);
int32_t CountControlPanelTabs();
const char* GetControlPanelTabName(int32_t index);
ControlPanelTab* GetControlPanelTab(int32_t index);
// The registry's end (the program's exit; tests).
void FreeControlPanelTabs();

void EnableControlPanelApply(int32_t flag);
int32_t MarkControlPanelChanged();
// The hook forms of MarkControlPanelChanged for widget callbacks.
void MarkControlPanelChangedCB(ZrWidget widget, const char* label, const char* name);
void MarkControlPanelChangedField(ZrWidget widget, const void* value);

void ShowTabbedControlPanel();
void BuildTabbedControlPanel();
// Apply as the Apply button does; answers 0 like it.
int32_t ApplyControlPanelNow();

// The five kernel tabs in the package base class's order, the import settings tab disabled when
// it exists; packages register theirs the same way.
void RegisterKernelControlPanelTabs();

// The button presses and the close box, as the panel's widgets run them (tests).
int32_t PressControlPanelOk();
int32_t PressControlPanelCancel();
int32_t CloseControlPanel();
