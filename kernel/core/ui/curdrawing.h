// The current drawing: the one drawing the program edits, seated in the user interface. It owns
// the drawing window and the toolbox window, shares named flags among the file commands, maps
// canvas widgets to their window records, keeps the translators of stored symbol names, the
// change counters (unsaved changes, autosave due) and the total price. Beside it lives the
// pending status line that the update step writes. Without a record (before start-up, after
// quitting) the accessors that can answer null or 0 do so.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/hash.h"

struct CanvasWindow;
struct View;

struct CurDrawing {
    CanvasWindow* drawingWindow;  // owned
    CanvasWindow* toolboxWindow;  // owned
    char* currentToolbox;         // owned
    StrHash* toolboxObjects;      // toolbox -> (name -> Snapper); the toolbox module's tables
    StrHash* toolboxChoices;
    StrHash* toolboxWidgets;
    StrHash* namedData;        // name -> pointer word
    IntHash* windowsByWidget;  // widget -> CanvasWindow
    StrHash* enumTranslators;  // package -> translator
    int32_t changeCount;
    int32_t autosavePending;
    double totalPrice;
    int32_t priceValid;
};

// A package's translator of a stored symbol name that no longer exists.
typedef intptr_t (*EnumTranslator)(intptr_t a, intptr_t b);

// Life cycle.
void CreateCurDrawing(double toolboxZoom);
void DeleteCurDrawing();
CurDrawing* GetCurDrawing();
void RebindDrawingWidgets();

// Windows and views.
CanvasWindow* GetCurWindow();
View* GetCurView();
CanvasWindow* GetCurToolboxWindow();
View* GetCurToolboxView();
// The model rectangle of the plan that the toolbox does not cover.
RectValue GetVisiblePlanRect();
void PutCanvasWindow(CanvasWindow* w);
void ReplaceCanvasWidget(ZrWidget oldWidget, CanvasWindow* w);
void RemoveCanvasWidget(ZrWidget widget);
CanvasWindow* FindCanvasWindow(ZrWidget widget);
int32_t HasLiveDrawingObjects();
void ReshapeViewObjects();
// updateRefLayer2 of every fully alive object of the drawing window's view (after a reload).
void UpdateViewRefLayers();
double GetToolboxZoom();

// Named data and symbol translation.
void PutDrawingData(const char* name, intptr_t pointer);
intptr_t GetDrawingData(const char* name);
void PutEnumTranslator(const char* packageName, EnumTranslator fn);
intptr_t TranslateEnum(const char* packageName, intptr_t a, intptr_t b);

// Change state.
void SetDrawingModified(int32_t flag);
void SetAutosavePending(int32_t flag);
int32_t IsAutosavePending();
int32_t GetChangeCount();
// Undo registers how a change clears its redo list (unset: there is none). While an undo is
// being carried out (the object model's isUndoing) a change keeps the redo list.
typedef void (*RedoClearer)();
void SetRedoClearer(RedoClearer clear);

// Price.
void SetDrawingPrice(double price, int32_t valid);
double GetDrawingPrice();
int32_t IsDrawingPriceValid();

// Status line.
void PutStatusText(const char* text);
const char* GetStatusText();
int32_t ClearStatusText();
// A text that stays in the status line for a few seconds, in front of the texts of the objects
// the pointer passes, so that its next move does not take it away; the next press ends it.
void HoldStatusText(const char* text);
// The same for a ZR text with a %d, filled with the count by hand: a translated text is no
// format to trust.
void HoldCountText(const char* key, int32_t count);
void ReleaseHeldStatusText();
// The text of the tool in hand (the cursor object), shown in a step that brings no other text
// for as long as that object stays in hand; null takes it away.
void PutToolStatusText(const void* tool, const char* text);
int32_t ShowPriceStatus(double price, int32_t valid);
void RepeatPriceStatus();
void RefreshPackageStatus();
void FlushStatusLine();
// The package of the active toolbox page, registered by the toolbox model; unset: none, and no
// package hears of the status line.
typedef const char* (*ActiveToolboxPkgSource)();
void SetActiveToolboxPkgSource(ActiveToolboxPkgSource source);
const char* GetActiveToolboxPkgName();  // null without a source or an active page
