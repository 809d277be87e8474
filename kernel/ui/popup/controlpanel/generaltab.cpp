// The general tab: language and length unit, autosave, the recent-files limit, the file
// locations, price counting, the remembered printers, and the rotation and move steps shown on
// the visualization tab.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/core/recentfiles.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/construct.h"
#include "kernel/ui/filelocation.h"
#include "kernel/ui/popup/controlpanel/controlpanel.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "kernel/ui/popup/controlpanel/tabs.h"

// Builds, fills and applies the general page of the control panel. Refreshing copies the current
// settings into the widgets and the file locations into gCopy, a private copy that the sheet
// edits. Nothing chosen in the lists, fields or sheet takes effect until ApplyGeneralTab writes it
// all back, saves the preferences and asks for a reload if language or unit changed. Autosave,
// measures and movement steps belong to other parts of the program and are reached through gHooks,
// whose functions may be null. Closing drops the copy along with edits that were not applied.
ZR_SOURCE_NAME("kernel/ui/popup/controlpanel/generaltab");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kWindow = "TabbedControlPanel";
constexpr double kPi = 3.14159265358979323846;

// Starts with every function null; each one is tested before it is called, and a missing one falls
// back or does nothing.
ControlPanelHooks gHooks {};

// The sheet's editing copy of the file locations and its columns.
strpseq* gCopy = nullptr;
// The title is held as a string of its own because SheetCellOf hands out a pointer into it.
struct Column {
    std::string title;
    int width;
};
Column gColumns[3];
// 0 until RebuildSheet has measured the columns; a sheet that asks earlier gets width 0 and no
// titles.
int gHaveColumns = 0;
// In sheet rows, where 0 is the header and -1 means no selection; location i stands in row i + 1.
int gSelColumn = -1;
int gSelRow = -1;

// These three are passed by address to ReloadForChangedPrefs, gReloadDue being set along with
// either of the others.
int gLanguageChanged = 0;
int gUnitChanged = 0;
int gReloadDue = 0;

// All tabs share one set of widget names, so this also finds StepDF and StepDropDownList, which
// this page does not build.
ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kWindow, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kWindow, name, widget); }

FontWord SheetFont() { return MakeFont(4, 0, 0); }

// Measured in the user-interface face, as the browse button shows its label.
int TextWidth(const char* text)
{
    // Without the button's info the width is 0, so the button must exist before the sheet is
    // measured.
    const ButtonInfo* info = ZrGetButtonInfo(Find("FileLocationBrowseBTN"));
    int width = 0, height = 0;
    if (info) ZrButtonTextSize(info, text ? text : "", &width, &height);
    return width;
}

void FreeSheetData()
{
    // The selection and the column flag go with the copy, so no row or width outlives the data it
    // was made for.
    FreeFileLocations(gCopy);
    gCopy = nullptr;
    gHaveColumns = 0;
    gSelColumn = gSelRow = -1;
}

void SheetSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = 3;
    *rows = (gCopy ? CountSeq(gCopy) : 0) + 1;
}

void SheetCellOf(ZrWidget, int column, int row, SheetCell* cell, int)
{
    // Columns outside the three, or asked for before measuring, get no width.
    cell->width = gHaveColumns && column >= 0 && column < 3 ? gColumns[column].width : 0;
    cell->height = 14;
    cell->align = SHEET_ALIGN_LEFT;
    cell->kind = SHEET_CELL_TEXT;
    cell->editable = 0;
    cell->clip = 1;
    cell->font = SheetFont();
    cell->fontSize = 12;
    cell->buttonCallback = nullptr;
    cell->choiceCallback = nullptr;
    cell->choiceListCallback = nullptr;
    cell->text = "";
    // The header row can be neither selected nor highlighted, and shows the titles alone.
    if (row == 0) {
        cell->selectable = 0;
        cell->current = cell->selected = 0;
        cell->background = GetIndexColor(8);
        if (gHaveColumns && column >= 0 && column < 3) cell->text = gColumns[column].title.c_str();
        return;
    }
    cell->selectable = 1;
    cell->current = cell->selected = row == gSelRow;
    cell->background = GetIndexColor(row == gSelRow ? 21 : 3);
    // One less for the header: sheet row 3 shows location 2. Column 1 keeps its empty text, since
    // SheetDrawCell paints the tick there.
    const FileLocation* loc = GetFileLocationAt(gCopy, row - 1);
    if (!loc) return;
    if (column == 0) cell->text = loc->label;
    if (column == 2) cell->text = loc->path;
}

void Dot(PixWindowRec* px, double x, double y, rgb colour)
{
    ScrnFillRect(px, x, y, 1.0, 1.0, colour);
}

void Line(PixWindowRec* px, double x0, double y0, double x1, double y1, rgb colour)
{
    // One dot per step along the longer direction leaves no gaps. From (0,0) to (4,2) there are 4
    // steps, and the dots fall at (0,0), (1,1), (2,1), (3,2) and (4,2).
    const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)));
    for (int i = 0; i <= steps; ++i) {
        // Start and end in the same place give no steps; t is then 0 and a single dot is drawn.
        const double t = steps ? static_cast<double>(i) / steps : 0.0;
        Dot(px, std::round(x0 + (x1 - x0) * t), std::round(y0 + (y1 - y0) * t), colour);
    }
}

// The tick column: a 10-pixel square 3 pixels below the row's top, ticked when the location's
// default is in use.
void SheetDrawCell(ZrWidget, PixWindowRec* px, int column, int row, double x, double y)
{
    if (column != 1 || row < 1 || !gHaveColumns) return;
    const FileLocation* loc = GetFileLocationAt(gCopy, row - 1);
    if (!loc) return;
    const rgb black = MakeRgb(0, 0, 0);
    const double cx = x + gColumns[1].width / 2;
    // The box is centred in the column: at x 100 and width 60 the centre is 130 and the sides
    // stand at 125 and 134, ten dots counting both ends.
    const double left = cx - 5, top = y + 3;
    Line(px, left, top, left + 9, top, black);
    Line(px, left, top + 9, left + 9, top + 9, black);
    Line(px, left, top, left, top + 9, black);
    Line(px, left + 9, top, left + 9, top + 9, black);
    if (!loc->useDefault) return;
    // The tick is two strokes, from the upper right down to the lowest point and from there up to
    // the left.
    Line(px, cx + 4, y + 5, cx, y + 11, black);
    Line(px, cx, y + 11, cx - 2, y + 8, black);
}

void Browse()
{
    FileLocation* loc = GetFileLocationAt(gCopy, gSelRow - 1);
    // No location is found for the header or without a selection, and no dialog opens.
    if (loc) {
        char title[512];
        snprintf(title, sizeof title, "%s %s", GetRs(kPkg, "SpecifyPathLabel"), loc->label);
        char folder[kFileDialogPathSize + 8] = "";
        if (ChooseFolderDialog(folder, Find("Window"), title, loc->path)) {
            // The copy owns its path text, so the old one is freed before the new one is put in.
            // The program's own locations change only through ApplyFileLocations.
            free(loc->path);
            loc->path = strdup(folder);
        }
    }
    MarkControlPanelChanged();
    ZrRepaintSheet(Find("FileLocationSheet"));
}

void SheetSelected(ZrWidget sheet, int column, int row)
{
    gSelColumn = column;
    gSelRow = row;
    // The browse button works only on a row that holds a location, not on the header or the space
    // below the last one.
    const int dataRow = row >= 1 && GetFileLocationAt(gCopy, row - 1);
    ZrEnableWidget(Find("FileLocationBrowseBTN"), dataRow ? 1 : 0);
    if (dataRow && column == 1) {
        FileLocation* loc = GetFileLocationAt(gCopy, row - 1);
        // A single click in the tick column switches the use of the default on or off, in the copy
        // only.
        loc->useDefault = loc->useDefault ? 0 : 1;
        MarkControlPanelChanged();
    }
    ZrRepaintSheet(sheet);
}

int SheetActivated(ZrWidget, int column, int row)
{
    // Activating the tick or the path opens the folder dialog for the selected row; the
    // description column does nothing.
    if (row >= 1 && (column == 1 || column == 2) && GetFileLocationAt(gCopy, row - 1)) Browse();
    return 1;
}

int PressBrowse(ZrWidget)
{
    Browse();
    return 0;
}

void RebuildSheet()
{
    // Edits not yet applied are lost here, since the sheet starts again from the locations in
    // force.
    FreeSheetData();
    gCopy = NewStrPSeq(10);
    CopyFileLocations(gCopy);
    // Sorted before the sheet is painted, as row numbers are used as indexes into this order from
    // here on.
    SortFileLocations(gCopy);
    const char* titles[3] = {"SheetFileLocationDescriptionLabel",
                             "SheetFileLocationActivationLabel", "SheetFileLocationPathLabel"};
    for (int c = 0; c < 3; ++c) {
        gColumns[c].title = GetRs(kPkg, titles[c]);
        // A column is as wide as its longest text plus 10: a title of 40 with labels of 55 and 70
        // gives 80. The tick column has just its title to measure.
        int widest = TextWidth(gColumns[c].title.c_str());
        for (int i = 0; i < CountSeq(gCopy); ++i) {
            const FileLocation* loc = GetFileLocationAt(gCopy, i);
            if (c == 0) widest = std::max(widest, TextWidth(loc->label));
            if (c == 2) widest = std::max(widest, TextWidth(loc->path));
        }
        gColumns[c].width = widest + 10;
    }
    gHaveColumns = 1;
    if (ZrWidget sheet = Find("FileLocationSheet")) {
        // The path column is stretched to fill the sheet: one 400 wide with a tick column of 60
        // makes it at least 315. A longer path keeps its greater width.
        gColumns[2].width =
            std::max(gColumns[2].width, ZrGetWidgetWidth(sheet) - gColumns[1].width - 25);
        ZrRepaintSheet(sheet);
    }
    // The selection was cleared above, so there is no row to browse for.
    ZrEnableWidget(Find("FileLocationBrowseBTN"), 0);
}

int PressClearPrinters(ZrWidget)
{
    ClearPrinterPrefs();
    if (gHooks.ClearPrintOutFramePrinters) gHooks.ClearPrintOutFramePrinters();
    return 0;
}

int PressUpdateMeasurements(ZrWidget)
{
    // Applied first, so that the measures are updated with the unit and language just chosen. This
    // applies all enabled tabs, not just this page.
    ApplyControlPanelNow();
    if (gHooks.UpdateMeasures) gHooks.UpdateMeasures();
    return 0;
}

void AutoSaveToggled(ZrWidget group, const char*, const char*)
{
    // The minutes can be edited only while autosave is ticked.
    ZrEnableWidget(Find("AutoSaveTimeNF"), ZrGetNonXCheckBoxWidget(group, "1") ? 1 : 0);
    MarkControlPanelChanged();
}

void LanguageChosen(ZrWidget, const char*, const char* name)
{
    // Filling the lists also sets off this callback; ignoring it then keeps a mere refresh from
    // changing the unit or counting as an edit.
    if (IsRefillingLanguageLists() || !name) return;
    ZrWidget units = Find("DistUnitDropDownList");
    const char* shown = ZrGetDropDownListBoxSelection2(units);
    // The unit shown follows the chosen language, with the unit shown so far, or metres when none
    // is, passed as the fallback. The user may still pick another before applying.
    ZrSelectDropDownListBoxStr2(units, StoredDistUnitName(name, shown ? shown : "m"));
    MarkControlPanelChanged();
}

void UnitChosen(ZrWidget, const char*, const char*)
{
    if (!IsRefillingLanguageLists()) MarkControlPanelChanged();
}

void LayOut()
{
    ZrWidget misc = Find("MiscContainer");
    ZrWidget language = Find("LanguageDropDownList");
    ZrWidget unit = Find("DistUnitDropDownList");
    ZrWidget update = Find("UpdateMeasurementsButton");
    ZrWidget files = Find("FilesContainer");
    ZrWidget autoSave = Find("AutoSaveOnOffCheckBox");
    ZrWidget none = Find("NoneLabel");
    ZrWidget minutes = Find("AutoSaveTimeNF");
    ZrWidget recentMsg = Find("RecentFilesMsg");
    ZrWidget recent = Find("RecentFilesNF");
    ZrWidget where = Find("FilesLocationContainer");
    ZrWidget sheet = Find("FileLocationSheet");
    ZrWidget browse = Find("FileLocationBrowseBTN");
    ZrWidget price = Find("PriceCountCheckBox");
    ZrWidget clear = Find("ClearPrinterButton");

    ZrAutoSizeDropDownListBox(language, 0);
    ZrAutoSizeDropDownListBox(unit, 0);
    // Both lists take the width of the wider one, so their edges line up.
    const int32_t wide = std::max(ZrGetWidgetWidth(language), ZrGetWidgetWidth(unit));
    ZrSetWidgetWidth(language, wide);
    ZrSetWidgetWidth(unit, wide);
    ZrSetWidgetPos(language, 10, 20);
    ZrSetWidgetPos(unit, 10, ZrGetWidgetDown(language) + 6);
    ZrSetWidgetPos(update, 10, ZrGetWidgetDown(unit) + 6);
    ZrAutoSizeContainer(misc, 5);

    ZrSetWidgetPos(files, ZrGetWidgetRight(misc) + 6, ZrGetWidgetY(misc));
    ZrSetWidgetPos(autoSave, 10, 20);
    // The fields start right of both the message and the check box: with a message 120 wide and
    // the box ending at 160, the column is 165. The message then starts at 40 and ends 5 before
    // the fields.
    const int32_t column =
        std::max(ZrGetWidgetWidth(recentMsg) + 25, ZrGetWidgetRight(autoSave) + 5);
    ZrSetWidgetPos(none, column, ZrGetWidgetY(autoSave));
    ZrSetWidgetPos(minutes, column, ZrGetWidgetY(autoSave));
    ZrSetWidgetPos(recent, column, ZrGetWidgetDown(minutes) + 6);
    ZrSetWidgetPos(recentMsg, column - 5 - ZrGetWidgetWidth(recentMsg), ZrGetWidgetY(recent) + 2);
    ZrAutoSizeContainer(files, 5);
    // The two containers are made equally high: this one grows to the other's height if needed,
    // and the other then takes the result.
    ZrSetWidgetHeight(files, std::max(ZrGetWidgetHeight(files), ZrGetWidgetHeight(misc)));
    ZrSetWidgetHeight(misc, ZrGetWidgetHeight(files));

    // The file locations span both upper containers, so their places must be final by now.
    const int32_t width = ZrGetWidgetRight(files) - ZrGetWidgetX(misc);
    ZrSetWidgetPos(where, ZrGetWidgetX(misc),
                   std::max(ZrGetWidgetDown(misc), ZrGetWidgetDown(files)) + 12);
    ZrSetWidgetPos(sheet, 9, 20);
    // Room for the nine standard locations and the header, with the scroll bar below.
    ZrSetWidgetSize(sheet, width - 18, 16 * 10 + 22);
    ZrSetWidgetPos(browse, ZrGetWidgetRight(sheet) - ZrGetWidgetWidth(browse),
                   ZrGetWidgetDown(sheet) + 6);
    ZrSetWidgetSize(where, width, ZrGetWidgetDown(browse) + 8);

    ZrSetWidgetPos(price, ZrGetWidgetX(where), ZrGetWidgetDown(where) + 12);
    ZrSetWidgetPos(clear, ZrGetWidgetX(where), ZrGetWidgetDown(price) + 6);
}

void ApplyAutoSave()
{
    // Autosave must be able to report, start and stop; if one of these is missing, nothing is
    // changed.
    if (!gHooks.IsAutoSaveActive || !gHooks.StartAutoSave || !gHooks.StopAutoSave) return;
    const int32_t on = ZrGetNonXCheckBoxWidget(Find("AutoSaveOnOffCheckBox"), "1") ? 1 : 0;
    const int32_t minutes = ZrNumericFieldInput(Find("AutoSaveTimeNF"));
    const int32_t active = gHooks.IsAutoSaveActive() ? 1 : 0;
    // Without a way to ask for the interval, the field's own value is taken as current, and only
    // turning autosave on or off counts as a change.
    const int32_t current = gHooks.GetAutoSaveMinutes ? gHooks.GetAutoSaveMinutes() : minutes;
    // Leaves a running autosave undisturbed when nothing changed. The minutes do not matter while
    // it is off and stays off.
    if (on == active && (!on || minutes == current)) return;
    if (!on) {
        gHooks.StopAutoSave();
    } else {
        // A new interval needs a restart: going from 10 to 5 minutes stops autosave and starts it
        // again with 5.
        if (active) gHooks.StopAutoSave();
        gHooks.StartAutoSave(minutes);
    }
}

int HoldsPrinterChoice(const char*, const char* name, const char*)
{
    // Both parts must occur in the name, in this case of letters: "WindowsPrinter" matches,
    // "Windows" alone does not.
    return name && strlen(name) > 2 && strstr(name, "Windows") && strstr(name, "Pr") ? 1 : 0;
}

}  // namespace

// The whole set is replaced, so a function left null in the new one is no longer called.
void SetControlPanelHooks(const ControlPanelHooks& hooks) { gHooks = hooks; }
const ControlPanelHooks& GetControlPanelHooks() { return gHooks; }

double CurrentObjectMoveStep()
{
    // The hook's value comes first, then the preference, then 0.05; ApplyGeneralTab writes to the
    // hook or the preference by the same test.
    if (gHooks.GetObjectMoveStep) return gHooks.GetObjectMoveStep();
    return HasPref(kPkg, "ZRObjectMoveStepDF") ? GetPrefREAL(kPkg, "ZRObjectMoveStepDF") : 0.05;
}

double CurrentSnapperBasicAngle()
{
    // In degrees; ApplyGeneralTab stores it so and converts to radians only for the hook.
    return HasPref(kPkg, "SnapperBasicAngle") ? GetPrefREAL(kPkg, "SnapperBasicAngle") : 15.0;
}

void ClearPrinterPrefs() { RemovePrefPattern("*", &HoldsPrinterChoice, 1); }

void BuildGeneralTab(const char* package, const char* window, ZrWidget page)
{
    (void)package;
    (void)window;
    ZrWidget misc =
        CreateContainer(page, nullptr, 5, 5, 200, 100, GetRs(kPkg, "RegionalSettingsLabel"));
    Put("MiscContainer", misc);
    Put("LanguageDropDownList", CreateDropDownListBox(misc, &LanguageChosen, 10, 20, 150, 300));
    ZrWidget unit = CreateDropDownListBox(misc, &UnitChosen, 10, 50, 150, 200);
    // The resource key of the label, then the name by which the unit is selected and compared. The
    // second must be a name DistUnitKind understands.
    static const char* const kUnits[][2] = {
        {"DistUnitM", "m"},
        {"DistUnitCM", "cm"},
        {"DistUnitMM", "mm"},
        {"DistUnitUM", "um"},
        {"DistUnitFeetAndInches", "FeetAndInches"},
        {"DistUnitFeetAndFracInches", "FeetAndFracInches"},
        {"DistUnitInches", "Inches"},
        {"DistUnitInchesAndFracInches", "InchesAndFracInches"},
        {"DistUnitMAndFeetAndInches", "MAndFeetAndInches"},
    };
    // Micrometres are offered in developer mode only.
    for (const auto& item : kUnits)
        if (strcmp(item[1], "um") != 0 || IsDeveloperMode())
            ZrAppendDropDownListBox(unit, GetRs(kPkg, item[0]), item[1]);
    ZrFitDropDownListBoxHeight(unit);
    Put("DistUnitDropDownList", unit);
    Put("UpdateMeasurementsButton", CreateButton(misc, &PressUpdateMeasurements, 10, 80,
                                                 GetRs(kPkg, "UpdateMeasurements"), 0, 0, nullptr));
    ZrAutoSizeContainer(misc, 5);

    ZrWidget files =
        CreateContainer(page, nullptr, 220, 5, 200, 100, GetRs(kPkg, "DrawingFileSettingsLabel"));
    Put("FilesContainer", files);
    ZrWidget autoSave = CreateCheckBox(files, &AutoSaveToggled, 10, 20, "", 0, 0, 0, nullptr);
    ZrAppendCheckBox(autoSave, GetRs(kPkg, "AutoSaveOnOffCBLabel"), "1");
    Put("AutoSaveOnOffCheckBox", autoSave);
    // Stands at the same place as the minutes field and is built with an empty text.
    Put("NoneLabel", CreateMessage(files, 150, 20, "", nullptr));
    Put("AutoSaveTimeNF", CreateNumField(files, &MarkControlPanelChangedField, nullptr, nullptr,
                                         150, 20, 0, 5, "", 0, 0, 1, 60, nullptr));
    Put("RecentFilesMsg", CreateMessage(files, 10, 50, GetRs(kPkg, "NoOfRecentFiles"), nullptr));
    Put("RecentFilesNF", CreateNumField(files, &MarkControlPanelChangedField, nullptr, nullptr, 150,
                                        50, 0, 5, "", 0, 0, 1, 12, nullptr));
    ZrAutoSizeContainer(files, 5);

    ZrWidget where =
        CreateContainer(page, nullptr, 5, 120, 420, 150, GetRs(kPkg, "FileLocationSettingsLabel"));
    Put("FilesLocationContainer", where);
    // The order of the entries is that of the structure's members; a null leaves that event
    // without a callback.
    const RSSheetCallbacks callbacks {
        &SheetSelected, &SheetActivated, nullptr, &SheetCellOf, &SheetSize, nullptr, &SheetDrawCell,
        nullptr,        nullptr,         nullptr, nullptr,      nullptr,    nullptr};
    Put("FileLocationSheet", CreateSheet(where, 3, 1, 0, 1, 1, 1, 1, &callbacks, 9, 20, 400, 150));
    Put("FileLocationBrowseBTN",
        CreateButton(where, &PressBrowse, 300, 180, GetRs(kPkg, "BrowseLabel"), 0, 0, nullptr));
    ZrAutoSizeContainer(where, 5);

    Put("ClearPrinterButton",
        CreateButton(page, &PressClearPrinters, 5, 330, GetRs(kPkg, "ClearPr1"), 0, 0, nullptr));
    ZrWidget price = CreateCheckBox(page, &MarkControlPanelChangedCB, 5, 300, "", 0, 0, 0, nullptr);
    ZrAppendCheckBox(price, GetRs(kPkg, "PriceCount"), "1");
    Put("PriceCountCheckBox", price);

    // Looks all widgets up by name, so it has to come after the last of them is built.
    LayOut();
    ApplyCommonPrefs();
    OfferMainPkgLanguages();
    ZrEnableWidget(Find("FileLocationBrowseBTN"), 0);
}

void RefreshGeneralTab(ZrWidget)
{
    ZrSetNonXCheckBoxWidget2(Find("PriceCountCheckBox"), "1", IsPriceCounted(), 1);
    ZrWidget autoSave = Find("AutoSaveOnOffCheckBox");
    ZrWidget minutes = Find("AutoSaveTimeNF");
    // Tested before IsAutoSaveActive is called below, so a missing function is never run. Without
    // autosave both widgets are disabled.
    const int32_t haveAutoSave = gHooks.IsAutoSaveActive && gHooks.StartAutoSave;
    ZrSetNonXCheckBoxWidget2(autoSave, "1", haveAutoSave && gHooks.IsAutoSaveActive(), 1);
    ZrSetNumericFieldInput(minutes, gHooks.GetAutoSaveMinutes ? gHooks.GetAutoSaveMinutes() : 10);
    ZrEnableWidget(minutes, haveAutoSave && ZrGetNonXCheckBoxWidget(autoSave, "1") ? 1 : 0);
    ZrEnableWidget(autoSave, haveAutoSave ? 1 : 0);
    ZrSetNumericFieldInput(Find("RecentFilesNF"), GetMaxRecentFiles());
    char angle[32];
    // One decimal, to match the names in the list: 15 becomes "15.0" and 22.5 stays "22.5". An
    // angle the list does not have is shown as "15.0".
    snprintf(angle, sizeof angle, "%.1f", CurrentSnapperBasicAngle());
    ZrWidget steps = Find("StepDropDownList");
    ZrSelectDropDownListBoxStr2(steps,
                                ZrIsMemberDropDownListBoxStr2(steps, angle) ? angle : "15.0");
    ZrSetDistFieldInput(Find("StepDF"), CurrentObjectMoveStep());
    UpdateCountPriceCheckBoxes();
    RefillLanguageLists();
    // Comes with every refresh, so the sheet shows the locations now in force and never those of
    // an earlier opening.
    RebuildSheet();
}

int32_t ApplyGeneralTab(ZrWidget)
{
    // A negative step would move objects backwards: the field's minimum is kept.
    const double step = std::max(0.0, ZrDistFieldInput(Find("StepDF")));
    if (gHooks.SetObjectMoveStep)
        gHooks.SetObjectMoveStep(step);
    else
        PutPrefREAL(kPkg, "ZRObjectMoveStepDF", step);
    SetResCompile(0);
    SetCountPrice(ZrGetNonXCheckBoxWidget(Find("PriceCountCheckBox"), "1") ? 1 : 0);

    const char* language = ZrGetDropDownListBoxSelection2(Find("LanguageDropDownList"));
    // Compared with the language in use, so that applying without a change causes no reload.
    if (language && strcmp(language, GetRsLanguage()) != 0) {
        SetRsLanguage(language);
        LoadLanguageSettings(language);
        gLanguageChanged = gReloadDue = 1;
    }
    const char* unit = ZrGetDropDownListBoxSelection2(Find("DistUnitDropDownList"));
    // Checked after the language settings were loaded, so the unit picked in the list has the last
    // word over whatever they brought.
    if (unit && strcmp(unit, DistUnitName(GetDistUnit())) != 0) {
        SetDistUnit(DistUnitKind(unit));
        gUnitChanged = gReloadDue = 1;
    }
    ApplyAutoSave();
    SaveCommonPrefs();
    SetMaxRecentFiles(ZrNumericFieldInput(Find("RecentFilesNF")));
    double degrees = 0;
    const char* angle = ZrGetDropDownListBoxSelection2(Find("StepDropDownList"));
    // Without a selection, or with a name that is not a number, the stored angle stays.
    if (angle && sscanf(angle, "%lg", &degrees) == 1) {
        PutPrefREAL(kPkg, "SnapperBasicAngle", degrees);
        // The hook takes radians: 15 degrees become about 0.262.
        if (gHooks.PutRotateStep) gHooks.PutRotateStep(degrees * kPi / 180.0);
    }
    ApplyFileLocations(gCopy);
    // Follows all the changes above, so that one save covers them.
    SavePrefs();
    // Comes after everything was read from the widgets and the copy, because a reload may rebuild
    // the panel, and the refresh that follows replaces gCopy.
    ReloadForChangedPrefs(&gReloadDue, &gLanguageChanged, &gUnitChanged);
    if (gHooks.FlushUpdates) gHooks.FlushUpdates();
    // This tab never refuses, so it does not keep OK from closing the panel.
    return 1;
}

// Runs after OK as well as Cancel; by then OK has already applied the copy.
void CloseGeneralTab(ZrWidget) { FreeSheetData(); }
