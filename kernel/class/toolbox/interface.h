// The toolbox model's plain interface: one model per process, built from config.dat on its first
// use and again after it was freed; the active group and tool, switching them, the toolbox's
// fixed layout values and redrawing parts of "ToolboxControl".
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

class CConfig;

// Builds the model on the first call; a call made while it is being built answers null.
CConfig* GetToolboxModel();
void FreeToolboxModel();

const char* GetActiveToolboxGroup();
const char* GetActiveToolboxPkg();
const char* GetFirstToolboxPkg();
int32_t SelectToolboxTab(const char* name);
int32_t SelectToolboxPkg(const char* pkg);
int32_t ActivateToolboxGroup(const char* group);
int32_t SetToolboxGroupCompact(const char* group, int32_t flag);
void RefreshToolboxTabs();
// Loads the packages of every toolbox group that holds the package and are not loaded yet, and
// redraws the toolbox window when one was loaded; answers how many were.
int32_t LoadToolboxGroupPkgs(const char* pkg);
void RefreshAllToolboxes();
void UpdateToolboxShape();

int32_t GetToolboxTabWidth();
int32_t GetToolboxTitleHeight();
int32_t GetToolboxGroupBarHeight();
void GetToolboxTitleRect(RectValue* out);
void RedrawToolboxTitle();
void RedrawToolboxGroupBarEdge();
// Puts the model's entries into the auto-hide's hooks (strip width, flat-style switch, toolbox
// redraw), leaving the others as they are; registered at start, and by whoever registers the rest.
struct ToolboxModelHooks;
void FillToolboxModelHooks(ToolboxModelHooks* hooks);
// The band that RedrawToolboxGroupBarEdge invalidates, for a toolbox of that size.
RectValue GetToolboxGroupBarEdge(int32_t width, int32_t height);
