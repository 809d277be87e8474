/*
 * Builds the main window's icon strip from a fixed table and keeps its buttons in step with the
 * program's state. BuildInfoControlButtons records what it creates in gEntries, which the layout,
 * the press handler and the query functions then read. Placing and greying wait for
 * RefreshInfoControl, which works while gDirty is set and clears it at the end. A press finds its
 * table row through the widget and runs the row's command, while the two zoom buttons step the
 * view's scale directly. Marking and refreshing are handed to the update step as hooks during
 * static initialisation.
 */
#include "kernel/ui/main/control.h"

#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/window/basic.h"
#include "kernel/common/cfgtables.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/input/update.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/view.h"
#include "kernel/rswidget/construct.h"
#include "kernel/ui/main/menus.h"

ZR_SOURCE_NAME("kernel/ui/main/control");

namespace {

// kind 0: always shown; else the user-level kind that shows it.
struct StripRow {
    const char* name;  // null: a separator
    int icon;
    const char* toolTip;
    int32_t kind;
    const char* command;  // the menu item or strip command the press runs
};

// Table order is the order from left to right. A separator has a kind of its own, so its gap can
// vanish together with the buttons beside it. The zoom in and zoom out rows have a null command:
// Press handles them by name, and the refresh leaves their enabled state alone.
const StripRow kRows[] = {
    {"InfoNewButton", 132, "InfoNewToolTip", 0, "NewMenuItem"},
    {"InfoOpenButton", 135, "InfoOpenToolTip", 8, "OpenMenuItem"},
    {"InfoSaveButton", 168, "InfoSaveToolTip", 8, "SaveMenuItem"},
    {nullptr, 0, nullptr, 0, nullptr},
    {"InfoPrintButton", 150, "InfoPrintToolTip", 9, "PrintMenuItem"},
    {nullptr, 0, nullptr, 9, nullptr},
    {"InfoCopyButton", 117, "InfoCopyToolTip", 11, "CopyMenuItem"},
    {"InfoCutButton", 120, "InfoCutToolTip", 11, "CutMenuItem"},
    {"InfoPasteButton", 138, "InfoPasteToolTip", 11, "PasteMenuItem"},
    {"InfoPasteRefCopyButton", 141, "PasteRefCopy", 11, "PasteRefCopyMenuItem"},
    {"InfoDeleteButton", 123, "InfoDeleteToolTip", 11, "DeleteMenuItem"},
    {nullptr, 0, nullptr, 11, nullptr},
    {"InfoUndoButton", 177, "InfoUndoToolTip", 11, "UndoMenuItem"},
    {"InfoRedoButton", 162, "InfoRedoToolTip", 11, "RedoMenuItem"},
    {nullptr, 0, nullptr, 11, nullptr},
    {"InfoMultiSelectRectButton", 171, "MultiSelectRectToolTip", 6, "InfoMultiSelectRectButton"},
    {"InfoMultiSelectPlus1Button", 174, "MultiSelectPlus1ToolTip", 6, "InfoMultiSelectPlus1Button"},
    {"InfoGroupButton", 126, "MakeGroupToolTip", 6, "GroupMenuItem"},
    {"InfoUnGroupButton", 180, "UnGroupToolTip", 6, "UnGroupMenuItem"},
    {nullptr, 0, nullptr, 6, nullptr},
    {"InfoZoomInButton", 183, "InfoZoomInToolTip", 6, nullptr},
    {"InfoZoomOutButton", 186, "InfoZoomOutToolTip", 6, nullptr},
    {"InfoZoomRectButton", 189, "InfoZoomRectToolTip", 6, "ScaleRectMenuItem"},
    {"InfoZoomExtentsButton", 192, "InfoZoomExtentsToolTip", 6, "ScaleExtentsMenuItem"},
    {nullptr, 0, nullptr, 6, nullptr},
    {"InfoDirectFastPhotoButton", 147, "InfoDirectFastPhotoToolTip", 1,
     "InfoDirectFastPhotoButton"},
    {"InfoDirectPhotoButton", 144, "InfoDirectPhotoToolTip", 1, "InfoDirectPhotoButton"},
    {nullptr, 0, nullptr, 1, nullptr},
    {"InfoMeasureButton", 129, "InfoMeasureToolTip", 0, "InfoMeasureButton"},
    {nullptr, 0, nullptr, 0, nullptr},
};

// The row pointer stays valid because it points into kRows, which lives as long as the program. A
// button hidden by the user level is still kept, with visible false.
struct Entry {
    const StripRow* row;
    ZrWidget widget;  // null for a separator
    bool visible;
};
std::vector<Entry> gEntries;
// Starts at 1 so that the first refresh does its work even if nothing has marked the strip.
int32_t gDirty = 1;

const StripRow* RowOf(ZrWidget button)
{
    for (const Entry& e : gEntries)
        if (e.widget == button) return e.row;
    return nullptr;
}

int Press(ZrWidget button)
{
    const StripRow* row = RowOf(button);
    if (!row) return 0;
    const std::string name = row->name;
    // Every other button of the strip ends the measuring first.
    if (name != "InfoMeasureButton" && WindowHooks().setMeasureMode)
        WindowHooks().setMeasureMode(0);
    // The zoom rows must be caught by name here, because their null command may not reach
    // RunMenuCommand.
    if (name == "InfoZoomInButton")
        ZoomIn();
    else if (name == "InfoZoomOutButton")
        ZoomOut();
    else if (name == "InfoPasteRefCopyButton")
        MenuPasteRefCopy();
    else
        RunMenuCommand(row->command);
    // 15 is the length of "InfoMultiSelect", so the Rect and the Plus1 button both match on that
    // prefix.
    if (name == "InfoGroupButton" || name == "InfoUnGroupButton" ||
        name.compare(0, 15, "InfoMultiSelect") == 0)
        FlushUpdates();
    return 0;
}

ZrWidget Find(const char* name) { return ZrGetWidget("ZR", "Main", name); }

void Enable(const char* name, bool enabled)
{
    if (ZrWidget w = Find(name)) ZrEnableWidget(w, enabled ? 1 : 0);
}

// The strip's buttons side by side from x 2; a separator is an 8-pixel gap.
void LayoutStrip()
{
    // Each button starts at the right edge of the one before. If a button ends at 26, a separator
    // moves the next start to 34; a hidden button leaves x as it was, so it makes no hole.
    int x = 2;
    for (const Entry& e : gEntries) {
        if (!e.widget) {
            if (e.visible) x += 8;
            continue;
        }
        if (!e.visible) {
            ZrHideWidget(e.widget);
            continue;
        }
        ZrSetWidgetX(e.widget, x);
        ZrShowWidget(e.widget);
        x = ZrGetWidgetRight(e.widget);
    }
}

}  // namespace

void BuildInfoControlButtons(ZrWidget infoControl)
{
    gEntries.clear();
    if (!infoControl) return;
    const bool vanmor = IsConfigGroup("VanmorGrp") || IsConfigGroup("VanmorDev");
    for (const StripRow& row : kRows) {
        const bool shown = row.kind == 0 || IsMainWindowKindAllowed(row.kind);
        if (!row.name) {
            // A hidden separator gets no entry at all, whereas a hidden button gets one below.
            // CountInfoControlEntries therefore includes hidden buttons but not hidden separators.
            if (shown) gEntries.push_back({&row, nullptr, true});
            continue;
        }
        char label[260];
        mSafeSPrintf(label, "#%d", row.icon);
        ZrWidget button = CreateButton(infoControl, Press, 0, 2, label, 0, 0, nullptr);
        // A button that could not be created is left out of gEntries, and the remaining rows are
        // still built.
        if (!button) continue;
        const char* tip = row.toolTip;
        if (vanmor && std::string(tip) == "PasteRefCopy") tip = "PasteRefCopyVanmor";
        ZrSetToolTip(button, GetRs("ZRMain", tip));
        ZrSetButtonNoFocus(button, 1);
        ZrSetButtonFlat(button, 1);
        ZrSetButtonThinBorder(button, 1);
        gEntries.push_back({&row, button, shown});
        ZrPutWidget("ZR", "Main", row.name, button);
    }
    // The buttons were all created at the same position; the mark makes the next refresh spread
    // them out and set their state.
    gDirty = 1;
}

int32_t IsInfoControlDirty() { return gDirty; }

int32_t RefreshInfoControl()
{
    // None of these early returns touches gDirty, so a marked strip stays marked and a later call
    // does the work. The last three hand back the nonzero flag that stopped the refresh.
    if (!gDirty || !GetCurDrawing() || !IsScreenUpdateEnabled()) return 0;
    if (int32_t f = IsAutoTestRunning()) return f;
    if (int32_t f = IsClearingWindow()) return f;
    if (int32_t f = IsInputBlocked()) return f;
    LayoutStrip();
    // A button runs its command: greyed while the command is not registered or its own rule
    // says no; the clipboard buttons also need a selection or a group on the clipboard.
    for (const Entry& e : gEntries)
        if (e.widget && e.row->command)
            ZrEnableWidget(e.widget, IsMenuCommandEnabled(e.row->command));
    // This part must follow the loop, which has just set the same five buttons by their command
    // alone. With only a group on the clipboard the plain paste can be enabled while the reference
    // paste is greyed; with references both can be.
    const bool selection = GetSelectObj() != nullptr;
    const bool group = ZrIsGroupOnClipboard() != 0, refs = ZrIsGroupRefsOnClipboard() != 0;
    Enable("InfoCopyButton", selection && IsMenuCommandEnabled("CopyMenuItem"));
    Enable("InfoCutButton", selection && IsMenuCommandEnabled("CutMenuItem"));
    Enable("InfoDeleteButton", selection && IsMenuCommandEnabled("DeleteMenuItem"));
    Enable("InfoPasteButton", (group || refs) && IsMenuCommandEnabled("PasteMenuItem"));
    Enable("InfoPasteRefCopyButton", refs && IsMenuCommandEnabled("PasteRefCopyMenuItem"));
    gDirty = 0;
    return 0;
}

int32_t CountInfoControlEntries() { return static_cast<int32_t>(gEntries.size()); }

const char* GetInfoControlEntryName(int32_t index)
{
    // An index out of range and a separator both give the empty string.
    if (index < 0 || index >= CountInfoControlEntries()) return "";
    const StripRow* row = gEntries[index].row;
    return row->name ? row->name : "";
}

int32_t IsInfoControlEntryVisible(int32_t index)
{
    return index >= 0 && index < CountInfoControlEntries() && gEntries[index].visible ? 1 : 0;
}

// Steps of ten above 10, then steps of one: 30 gives 20, 11 gives 1, 10 gives 9, and 1 stays 1.
double ZoomInScale(double n)
{
    if (n > 10) return n - 10;
    if (n > 1) return n - 1;
    return n;
}

// Not the mirror of zooming in: below 10 the scale jumps straight to 10, so 3 gives 10, then 20,
// then 30.
double ZoomOutScale(double n) { return n < 10 ? 10 : n + 10; }

namespace {
void Zoom(double (*next)(double))
{
    View* view = GetCurView();
    if (!view) return;
    const double n = GetViewScale(view);
    // Rounded before the comparison, so zooming out from 25.4 asks for 35. Zooming in at 1 gives 1
    // again, and the drawing's scale is then not set.
    const double m = RoundToInt(next(n));
    if (m != n) SetDrawingScale(m);
}
}  // namespace

void ZoomIn() { Zoom(ZoomInScale); }
void ZoomOut() { Zoom(ZoomOutScale); }

namespace {

// The update step marks and refreshes the strip after every event and command.
bool RegisterInfoControlUpdates()
{
    UpdateStepHooks hooks {};
    hooks.refreshInfoControl = [] { return static_cast<intptr_t>(RefreshInfoControl()); };
    hooks.markInfoControlDirty = [] { gDirty = 1; };
    SetUpdateStepHooks(hooks);
    return true;
}

}  // namespace

// Initialising this constant is what makes the call; without it the update step would not get
// these hooks.
[[maybe_unused]] static const bool kInfoControlUpdatesRegistered = RegisterInfoControlUpdates();
