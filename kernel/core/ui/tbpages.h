// Toolbox pages: the toolbox window shows one page at a time. A page belongs to a package (the
// page name is the package name) and holds toolbox objects (the pickable entries drawn in the
// toolbox view), choices (the toolbox's own painted widgets) and widgets (controls laid over the
// toolbox), each found by name. Showing a page hides the current one first; the state of a
// page's choices and fields is saved and loaded with the drawing.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

struct Snapper;
struct TbWidget;
struct CustCol;

void NewToolbox(const char* page);
int32_t HasToolboxPage(const char* page);
void PutToolboxChoice(const char* page, const char* name, TbWidget* choice);
TbWidget* GetToolboxChoice(const char* page, const char* name);
void PutToolboxWidget(const char* page, const char* name, ZrWidget widget);
ZrWidget GetToolboxWidget(const char* page, const char* name);
// The entry registered on the page as "_<name>Select".
Snapper* GetToolboxSelectObj(const char* page, const char* name);
const char* GetToolboxChoiceSelName(const char* page, const char* name);
const char* GetToolboxChoiceSelLabel(const char* page, const char* name);
// What the toolbox window's selected entry starts to insert (its class's repeatSelection).
void* GetToolboxSelectRepeat();
const char* GetCurrentToolbox();

// What showing a page needs of the package layer, the toolbox model and the main window. Unset
// members are left out: the page's package is not loaded, no model is told, the toolbox area
// keeps its width and counts as hidden.
struct ToolboxPageHooks {
    void (*loadPkg)(const char* page);
    void (*activatePage)(const char* page);
    void (*refreshModel)();
    void (*widenToolbox)(RectValue extentPixels);
    int32_t (*isToolboxVisible)();
};
void SetToolboxPageHooks(const ToolboxPageHooks& hooks);

void ShowToolbox(const char* page);
void HideToolbox(const char* page);
void ShowToolboxObject(Snapper* obj, int32_t show);
// Entries that share one place on their page, one of them wanted at a time: an entry not wanted
// stays out of sight when its page is shown, and shows again once wanted (at once when its page
// is the current one). 1 when the page has the entry.
int32_t SetToolboxEntryWanted(const char* page, const char* name, int32_t wanted);
int32_t IsToolboxEntryWanted(const char* page, const char* name);
// Repaints, without erasing, the page's widgets whose rectangles meet rect (toolbox pixels).
void InvalidateToolboxWidgets(const char* page, RectValue rect);
void SaveAndClearToolboxes();
void RestoreToolbox();

// The state of a colour choice: four texts and a custom colour.
struct ToolboxChoiceState {
    char* s1;
    char* s2;
    char* s3;
    char* s4;
    CustCol* custom;
};
int32_t GetToolboxChoiceState(const char* page, const char* name, ToolboxChoiceState* out);
void FreeToolboxChoiceState(ToolboxChoiceState* state);
void SetToolboxChoiceState(const char* page, const char* name, const char* s1, const char* s2,
                           const char* s3, const char* s4, const CustCol* custom, int32_t notify);
// On the current binary file.
void SaveToolboxChoice(const char* page, const char* name);
int32_t LoadToolboxChoice(const char* page, const char* name);
void SaveToolboxChoiceSelName(const char* page, const char* name);
int32_t LoadToolboxChoiceSelName(const char* page, const char* name);
void SaveToolboxFieldText(const char* page, const char* name);
int32_t LoadToolboxFieldText(const char* page, const char* name);
