// The level dialog.
#include "std/common/level/manage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/level/level.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/classkit.h"
#include "std/common/level/level.h"
#include "std/common/level/leveltext.h"
#include "std/common/stdsyms.h"

ZR_SOURCE_NAME("std/common/level/manage");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "ManageStandardLevelPopup";
constexpr double kTolerance = 1e-10;
constexpr double kDefaultStorey = 2.7;
constexpr int kColumnWidths[3] = {50, 120, 120};

// The rows of the building loaded, highest first.
std::vector<std::pair<std::string, LevelRow>> gRows;
int32_t gApplying = 0;
bool gHooked = false;

const char* Rs(const char* key) { return GetRs(kPkg, key); }

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }

bool IsZero(double v) { return std::fabs(v) < kTolerance; }

void FreeRow(LevelRow& row)
{
    if (row.record) FreeLevelRecord(row.record);
    row.record = nullptr;
}

void ClearRows()
{
    for (auto& entry : gRows) FreeRow(entry.second);
    gRows.clear();
}

void SortRows()
{
    std::stable_sort(gRows.begin(), gRows.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
}

std::string KeyOf(const LevelRecord* record)
{
    char key[256];
    MakeLevelRowKey(record, key, sizeof key);
    return key;
}

Snapper* LevelOfObj(Snapper* obj) { return IsLevelText(obj) ? GetLevelOfText(obj) : obj; }

void AddLevelRow(Snapper* obj)
{
    Snapper* level = LevelOfObj(obj);
    const LevelRecord* r = GetLevelRecord(level);
    if (!r) return;
    std::string key = KeyOf(r);
    for (const auto& entry : gRows)
        if (entry.first == key) return;
    gRows.push_back({key, LevelRow {level, CopyLevelRecord(r), r->height, r->elevation}});
}

// From the lowest row up: a storey height of 0 is the gap to the row above, 2.7 at the top.
void FillZeroLevelHeights()
{
    for (int i = static_cast<int>(gRows.size()) - 1; i >= 0; i--) {
        LevelRow& row = gRows[i].second;
        if (!IsZero(row.height)) continue;
        row.height =
            i > 0 ? gRows[i - 1].second.heightFromGround - row.heightFromGround : kDefaultStorey;
    }
}

// Every row above the lowest stands on the one below it.
void RestackLevelRows()
{
    for (int i = static_cast<int>(gRows.size()) - 2; i >= 0; i--) {
        LevelRow& row = gRows[i].second;
        const LevelRow& below = gRows[i + 1].second;
        row.heightFromGround = below.heightFromGround + below.height;
        row.record->elevation = row.heightFromGround;
        row.record->height = row.height;
    }
}

void RepaintSheet()
{
    if (ZrWidget sheet = W("LevelsSheet")) ZrRepaintSheet(sheet);
}

void EnableLevelApply(int32_t on)
{
    if (ZrWidget apply = W("ApplyButton")) ZrEnableWidget(apply, on ? 1 : 0);
}

void SetLevelPopupState(int32_t modified)
{
    EnableLevelApply(modified);
    if (ZrWidget cancel = W("CancelButton")) {
        ZrSetButtonLabel(cancel, Rs("Cancel"));
        if (!modified && ZrIsWidgetVisible(cancel)) ZrSetWidgetFocus(cancel);
    }
}

void Notice(const char* key)
{
    DoNoticeRs(kPkg, key, kNoticeIconQuestion, 1, "Close", "_nil", "_nil");
}

// The reshape sequence: off the screen, out of the grid, rebuilt, back and redrawn.
void Refresh(Snapper* obj)
{
    RefreshObj(obj, [&] { ReshapeObj(obj); });
}

Snapper* LabelOf(Snapper* level)
{
    if (!FindAttach(level, &StdCommonZname::InvisibleConnect)) return nullptr;
    Snapper* label = GetAttachNameConnect(level, &StdCommonZname::InvisibleConnect);
    return label && IsFullyAlive(label) ? label : nullptr;
}

bool IsStandardLevelOrText(Snapper* obj)
{
    return obj && (IsStandardLevel(obj) || IsStandardLevel(GetLevelOfText(obj)));
}

bool Visible()
{
    ZrWidget window = W("Window");
    return window && ZrIsPopupVisible(window);
}

void GreyOut()
{
    if (ZrWidget control = W("Control")) ZrEnableChildren(control, 0);
    if (ZrWidget cancel = W("CancelButton")) ZrEnableWidget(cancel, 1);
}

// The level of the selection, selected itself.
Snapper* SelectLevelOfSelection()
{
    Snapper* s = GetSelectObj();
    if (!s) {
        SetLevelPopupState(0);
        return nullptr;
    }
    if (IsLevel(s)) {
        SetLevelPopupState(0);
        return s;
    }
    Snapper* level = nullptr;
    if (IsLevelText(s))
        level = GetLevelOfText(s);
    else
        FindLevelAt(s, &level);
    if (level && IsLevel(level)) {
        if (CanvasWindow* w = GetCurWindow()) {
            ClearSelectObj(w);
            if (auto drop = reinterpret_cast<void (*)(CanvasWindow*)>(
                    GetWindowSlot(w->klass, kWinOnCancelInsert)))
                drop(w);
        }
        if (auto select = ObjSlot<void (*)(Snapper*, PointValue)>(level, kStdSelect))
            select(level, TransformObjPos(level, MakePoint(0, 0)));
        FlushUpdates();
    }
    SetLevelPopupState(0);
    return level;
}

// ---- Hooks and callbacks ----

void OnLevelSelected(Snapper* obj, Snapper*)
{
    if (!Visible() || IsAutoInsert()) return;
    if (!IsStandardLevelOrText(obj) || gApplying) {
        GreyOut();
        return;
    }
    if (ZrWidget control = W("Control")) ZrEnableChildren(control, 1);
    LoadLevelRows(SelectLevelOfSelection());
    RepaintSheet();
}

void OnLevelDeselected(Snapper*, Snapper*)
{
    if (!Visible() || IsAutoInsert()) return;
    GreyOut();
}

void OnLevelDropped(Snapper* obj, PointValue)
{
    if (!Visible() || IsAutoInsert() || !IsStandardLevelOrText(obj) || gApplying) return;
    LoadLevelRows(SelectLevelOfSelection());
    RepaintSheet();
}

void OnLevelPopupShow(ZrWidget)
{
    if (gApplying) return;
    Snapper* s = GetSelectObj();
    if (s && (IsLevel(s) || IsLevelText(s))) {
        LoadLevelRows(s);
        RepaintSheet();
        SetLevelPopupState(0);
    }
}

void GetLevelSheetCell(ZrWidget, int column, int row, SheetCell* cell, int sizeOnly)
{
    static char text[256];
    int32_t colour = 3, editable = 1;
    GetLevelSheetCellText(column, row, text, sizeof text, &colour, &editable);
    cell->width = column >= 0 && column < 3 ? kColumnWidths[column] : 0;
    cell->height = 15;
    cell->fontSize = 11;
    cell->font = MakeFont(4, row == 0 ? 1 : 0, 0);
    cell->align = 1;
    cell->selectable = 1;
    cell->selected = 0;
    cell->current = 0;
    // A click asks for the sizes only and opens the field by this.
    cell->editable = editable;
    if (sizeOnly) return;
    cell->text = text;
    cell->background = GetIndexColor(colour);
}

void GetLevelSheetSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = 3;
    *rows = static_cast<int32_t>(gRows.size()) + 1;
}

int AcceptLevelCellEdit(ZrWidget, int column, int row, const char* text)
{
    return OnLevelCellEdit(column, row, text);
}

void FieldAccepted(ZrWidget, const void*) { EnableLevelApply(1); }

int PressAdd(ZrWidget) { return AddLevelRows(); }
int PressApply(ZrWidget)
{
    ApplyLevelRows();
    return 0;
}
int PressOk(ZrWidget)
{
    ApplyLevelRows();
    return 1;
}
int PressCancel(ZrWidget)
{
    ClearRows();
    SetLevelPopupState(0);
    return 1;
}

void LayOut()
{
    ZrWidget count = W("AdditionalLevelsNF"), height = W("AdditionalLevelHeightDF");
    ZrWidget countMsg = W("AdditionalLevelsMSG"), heightMsg = W("AdditionalLevelHeightMSG");
    ZrWidget add = W("AddLevelsButton"), sheet = W("LevelsSheet");
    ZrWidget container = W("SettingsContainer");
    const int a = std::max(ZrGetWidgetWidth(countMsg), ZrGetWidgetWidth(heightMsg));
    ZrSetWidgetPos(count, a + 20, 12);
    ZrSetWidgetPos(countMsg, ZrGetWidgetX(count) - ZrGetWidgetWidth(countMsg) - 5,
                   ZrGetWidgetY(count) + 2);
    ZrSetWidgetPos(height, a + 20, ZrGetWidgetDown(count) + 9);
    ZrSetWidgetPos(heightMsg, ZrGetWidgetX(height) - ZrGetWidgetWidth(heightMsg) - 5,
                   ZrGetWidgetY(height) + 2);
    ZrSetWidgetPos(add, ZrGetWidgetX(height), ZrGetWidgetDown(height) + 9);
    ZrSetWidgetPos(sheet, 15, ZrGetWidgetDown(add) + 10);
    ZrAutoSizeSheet(sheet, 3, 9);
    ZrSetWidgetSize(container, ZrGetWidgetRight(sheet) + 15, ZrGetWidgetDown(sheet) + 10);
    ZrWidget apply = W("ApplyButton"), cancel = W("CancelButton"), ok = W("OkButton");
    ZrSetWidgetPos(apply, ZrGetWidgetRight(container) - ZrGetWidgetWidth(apply),
                   ZrGetWidgetDown(container) + 12);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), ZrGetWidgetY(apply));
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), ZrGetWidgetY(apply));
}

void Build();

void Reopen(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

void Build()
{
    char rsPkg[400];
    mSafeSPrintf(rsPkg, "%s%s", kPkg, kPopup);
    if (!GetRSPkgParent(rsPkg)) PutRSPkg(rsPkg, kPkg);
    PutReloadPopup(kPkg, kPopup, "Window", &Reopen);
    ClearRows();
    ZrWidget window = CreatePopup(
        ZrGetWidget("ZR", "Main", "Window"), &OnLevelPopupShow, nullptr, 1, nullptr, nullptr, 100,
        100, Rs("ManageStandardLevelPopupLabel"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 100, 100, nullptr, 0, 0);
    Put("Control", control);
    ZrWidget container = CreateContainer(control, nullptr, 10, 10, 100, 100, Rs("Settings"));
    Put("SettingsContainer", container);
    Put("AdditionalLevelsMSG",
        CreateMessage(container, 0, 0, Rs("AdditionalLevelsLabel"), nullptr));
    Put("AdditionalLevelsNF", CreateNumField(container, &FieldAccepted, nullptr, nullptr, 0, 0, 0,
                                             11, "", 0, 0, 0, 256, nullptr));
    Put("AdditionalLevelHeightMSG", CreateMessage(container, 0, 0, Rs("HeightPerLevel"), nullptr));
    Put("AdditionalLevelHeightDF", CreateDistField(container, &FieldAccepted, nullptr, nullptr, 0,
                                                   0, 0, 11, "", 0, 0, 0, 99999999, nullptr));
    Put("AddLevelsButton",
        CreateButton(container, &PressAdd, 0, 0, Rs("AddButtonLabel"), 0, 0, nullptr));
    RSSheetCallbacks callbacks {};
    callbacks.cell = &GetLevelSheetCell;
    callbacks.size = &GetLevelSheetSize;
    callbacks.acceptEdit = &AcceptLevelCellEdit;
    Put("LevelsSheet", CreateSheet(container, 3, 1, 0, 1, 0, 0, 1, &callbacks, 15, 60, 100, 100));
    ZrAutoSizeContainer(container, 5);
    Put("ApplyButton", CreateButton(control, &PressApply, 0, 0, Rs("Apply"), 0, 0, nullptr));
    Put("CancelButton", CreateButton(control, &PressCancel, 0, 0, Rs("Cancel"), 0, 1, nullptr));
    Put("OkButton", CreateButton(control, &PressOk, 0, 0, Rs("OkButtonLabel"), 1, 0, nullptr));
    if (!gHooked) {
        gHooked = true;
        PutSelectedHook(&OnLevelSelected);
        PutDeselectedHook(&OnLevelDeselected);
        PutAfterDropHook(&OnLevelDropped);
    }
    LayOut();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

int32_t ApplyRow(LevelRow& row, Snapper* ground)
{
    if (row.level && IsFullyAlive(row.level)) {
        UndoChangeObj(row.level);
        LevelRecord* r = OwnLevelRecord(row.level);
        r->elevation = row.heightFromGround;
        r->height = row.height;
        if (Snapper* label = LabelOf(row.level)) Refresh(label);
        return 1;
    }
    Snapper* added = AddLevelAbove(ground);
    if (!added) return 0;
    PutStructProp(added, &zp::FloorLevel, reinterpret_cast<intptr_t>(row.record));
    row.level = added;
    Refresh(added);
    if (Snapper* label = LabelOf(added)) Refresh(label);
    return 1;
}

}  // namespace

void ShowManageStandardLevelPopup()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
    RunPopupCallback(kPkg, kPopup);
}

int32_t IsManageLevelPopupIdle()
{
    ZrWidget apply = W("ApplyButton");
    return !Visible() || !apply || !ZrIsWidgetEnabled(apply) ? 1 : 0;
}

int32_t CountLevelRows() { return static_cast<int32_t>(gRows.size()); }

const LevelRow* GetLevelRow(int32_t index)
{
    return index >= 0 && index < CountLevelRows() ? &gRows[index].second : nullptr;
}

void MakeLevelRowKey(const LevelRecord* record, char* key, int size)
{
    mSafeSPrintfN(key, size, "%s%08d\n", record->name ? record->name : "",
                  RoundToInt(record->elevation * 1000));
}

void LoadLevelRows(Snapper* obj)
{
    if (!obj) return;
    if (ZrWidget count = W("AdditionalLevelsNF")) ZrSetNumericFieldInput(count, 1);
    ClearRows();
    Snapper* level = LevelOfObj(obj);
    if (const LevelRecord* selected = GetLevelRecord(level)) {
        for (Snapper* other : GetViewLevels()) {
            const LevelRecord* r = GetLevelRecord(other);
            if (!selected->name || (r->name && std::strcmp(r->name, selected->name) == 0))
                AddLevelRow(other);
        }
        SortRows();
        FillZeroLevelHeights();
        RestackLevelRows();
    }
    if (ZrWidget height = W("AdditionalLevelHeightDF"))
        ZrSetDistFieldInput(height, gRows.empty() ? kDefaultStorey : gRows.front().second.height);
}

int32_t OnLevelCellEdit(int32_t column, int32_t row, const char* text)
{
    double value = 0;
    if (column > 0 && row > 0 && row <= CountLevelRows() && text && ParseDist(text, &value)) {
        LevelRow& s = gRows[row - 1].second;
        LevelRow* below = row < CountLevelRows() ? &gRows[row].second : nullptr;
        const LevelRow* above = row > 1 ? &gRows[row - 2].second : nullptr;
        bool accepted = false;
        if (column == 1) {
            accepted = value > 0 && !IsZero(value);
            if (accepted) s.height = value;
        } else if (column == 2) {
            accepted = value > 0 && !IsZero(value);
            if (below)
                accepted = accepted && value > below->heightFromGround &&
                           !IsZero(value - below->heightFromGround);
            if (above)
                accepted = accepted && value < above->heightFromGround &&
                           !IsZero(value - above->heightFromGround);
            if (accepted && below) below->height = value - below->heightFromGround;
        }
        if (accepted) {
            RestackLevelRows();
            SetLevelPopupState(1);
        }
        RepaintSheet();
    }
    EnableLevelApply(1);
    return 1;
}

int32_t AddLevelRows()
{
    if (gRows.empty()) return 0;
    ZrWidget countField = W("AdditionalLevelsNF"), heightField = W("AdditionalLevelHeightDF");
    int32_t n = countField ? ZrNumericFieldInput(countField) : 0;
    n = std::min(std::max(n, 0), 256);
    const double h = heightField ? ZrDistFieldInput(heightField) : 0;
    // Storeys without a height would share one floor: refused.
    if (!heightField || ZrDistFieldInputError() || h < kTolerance) {
        Notice("LevelHeightError");
        return 0;
    }
    for (int32_t i = 0; i < n; i++) {
        const LevelRow& base = gRows.front().second;
        LevelRow row {nullptr, CopyLevelRecord(base.record), h,
                      base.heightFromGround + base.height};
        row.record->elevation = row.heightFromGround;
        row.record->height = h;
        gRows.push_back({KeyOf(row.record), row});
        SortRows();
    }
    RepaintSheet();
    SetLevelPopupState(1);
    char text[256];
    FormatDistUnit(text, sizeof text, h, 1);
    OnLevelCellEdit(1, 1, text);
    EnableLevelApply(1);
    return 0;
}

int32_t ApplyLevelRows()
{
    if (gRows.empty()) return 0;
    Snapper* ground = gRows.back().second.level;
    if (!ground || !IsFullyAlive(ground)) {
        Notice("GroundLevelDeletedInfo");
        return 1;
    }
    // A storey deleted since the rows were loaded is not made again.
    gRows.erase(std::remove_if(gRows.begin(), gRows.end(),
                               [](auto& entry) {
                                   LevelRow& row = entry.second;
                                   if (!row.level || IsFullyAlive(row.level)) return false;
                                   FreeRow(row);
                                   return true;
                               }),
                gRows.end());
    // The storeys added may not pass the building's maximum.
    const int32_t maximum =
        static_cast<int32_t>(GetPropOrNil(ground, &StdCommonProp::MaxLevelAmount));
    int32_t room = std::max(0, maximum - CountLevelsUp(ground));
    bool capped = false;
    for (int i = static_cast<int>(gRows.size()) - 1; i >= 0; i--) {
        if (gRows[i].second.level) continue;
        if (room > 0) {
            room--;
            continue;
        }
        FreeRow(gRows[i].second);
        gRows.erase(gRows.begin() + i);
        capped = true;
    }
    gApplying = 1;
    // Every storey written and made is one undo step, whatever the insertions end on their way.
    BeginUndoStep();
    BlockEndUndoStep();
    for (int i = static_cast<int>(gRows.size()) - 1; i >= 0; i--) ApplyRow(gRows[i].second, ground);
    UnblockEndUndoStep();
    EndUndoStep();
    SetDrawingModified(1);
    gApplying = 0;
    FlushUpdates();
    RepaintSheet();
    SetLevelPopupState(0);
    EnableLevelApply(0);
    if (capped) Notice("MaxLevelAmountReached");
    return 0;
}

void GetLevelSheetCellText(int32_t column, int32_t row, char* text, int size, int32_t* color,
                           int32_t* editable)
{
    text[0] = 0;
    *color = 3;
    *editable = 1;
    if (row == 0) {
        *color = 7;
        *editable = 0;
        const char* keys[3] = {nullptr, "Height", "HeightFromGround"};
        if (column > 0 && column < 3) mSafeSPrintfN(text, size, "%s", Rs(keys[column]));
        return;
    }
    const LevelRow* r = GetLevelRow(row - 1);
    if (!r) return;
    if (!r->level) *color = 31;
    if (column == 0) {
        mSafeSPrintfN(text, size, "%s %d", Rs("LevelLabel"), CountLevelRows() - row);
        *color = 5;
        *editable = 0;
    } else if (column == 1) {
        FormatDist(text, size, r->height);
    } else if (column == 2) {
        FormatDist(text, size, r->heightFromGround);
        if (!(r->heightFromGround > 0) || IsZero(r->heightFromGround)) {
            *color = 13;
            *editable = 0;
        }
    }
}

void FreeLevelRows() { ClearRows(); }
