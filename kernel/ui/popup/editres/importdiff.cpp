// The import of differences: the rows, the choices, the merge and the popup.
#include "kernel/ui/popup/editres/importdiff.h"

#include <algorithm>
#include <cmath>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/resdb.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/cfgtables.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/editres/dialog.h"
#include "kernel/ui/popup/editres/ressheet.h"

// Turns the differences found in a parsed resource database into rows, lets a row or a whole
// column be marked, and hands the marks back to that database before it is merged into the
// editor's. The popup call's arguments feed one static DiffState: ShowImportDiffRows fills it, the
// sheet callbacks read it, ApplyImportDiff merges and then clears it. Ending the call frees the
// imported database, so arguments still needed are fetched, and the state is reset, before that.
ZR_SOURCE_NAME("kernel/ui/popup/editres/importdiff");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "ImportDiff";
constexpr int kRowHeight = 18;
constexpr const char* kTitles[4] = {"EditResCol1Label", "EditResCol3Label", "OldResource",
                                    "NewResource"};

struct DiffState {
    std::vector<ImportDiffRow> rows;
    bool listed = false;  // a row list exists (made at show, dropped by the reset)
    ResDb* current = nullptr;
    ResDb* imported = nullptr;
    const ResNamePairs* names = nullptr;
    int32_t widths[4] = {130, 130, 200, 200};
    // Height of the sheet beyond its rows; -1 until ResizeImportDiff has measured it.
    int32_t extraHeight = -1;
    // Holds the text of the cell formatted last, because the cell takes only a pointer; the next
    // CellFormat call overwrites it.
    std::string cellText;
};

DiffState& D()
{
    static DiffState state;
    return state;
}

ZrWidget Find(const char* name) { return EditResDialogWidget(kPopup, name); }
void Put(const char* name, ZrWidget widget) { PutEditResDialogWidget(kPopup, name, widget); }

PopupCallArgs* Args() { return FindPopupCallArgs(kPkg, kPopup); }

void* Arg(const char* name)
{
    PopupCallArgs* args = Args();
    return args ? GetPopupArg(args, name) : nullptr;
}

typedef void (*VoidFn)();

void Run(VoidFn fn)
{
    if (fn) fn();
}

// Forgets the rows and the borrowed databases without freeing them. Column widths and the measured
// height belong to the window and stay.
void Reset()
{
    DiffState& d = D();
    d.rows.clear();
    d.listed = false;
    d.current = d.imported = nullptr;
    d.names = nullptr;
}

// Ends the call: its return frees the parsed database.
void EndCall()
{
    if (IsPopupCalled(kPkg, kPopup)) ReturnPopup(kPkg, kPopup, 1);
}

void Hide()
{
    if (ZrWidget window = Find("Window"))
        if (ZrIsPopupVisible(window)) ZrPopupHide(window);
}

// The language's own text with the letters it stands for: the two sides are compared as written,
// but a translator reads "R\344ume" as the word it is.
std::string OwnText(ResDb* db, const std::string& key, int32_t languageId)
{
    if (!db) return "";
    auto it = db->allResData.find(key);
    ResInfo* info = it == db->allResData.end() ? nullptr : GetSomeResInfo(it->second.get());
    if (!info) return "";
    auto texts = info->langs.find(languageId);
    if (texts == info->langs.end() || texts->second.empty()) return "";
    return ResTextLetters(db, info->fileId, texts->second.rbegin()->second);
}

// Gives each listed difference its action before the merge: 0 leaves the current text, 1 takes the
// imported one. A row nobody marked counts as taken: choice 0 without an action list gives 1.
void SetActions()
{
    DiffState& d = D();
    const auto* actions = static_cast<const strpseq*>(Arg("modifiedDiffInfoActionLang"));
    const auto* show = static_cast<const int32_t*>(Arg("show"));
    // Prepared actions count only when the popup is not shown; otherwise the rows' choices decide
    // alone.
    if (show && *show) actions = nullptr;
    for (const ImportDiffRow& row : d.rows) {
        int32_t action = 1;
        if (row.choice == 1) {
            action = 0;
        } else if (actions) {
            // The list is keyed by language, so one entry covers all rows of that language that
            // are not kept. The number sits in the pointer itself.
            const char* key = GetLangKey(d.imported, row.importLanguage);
            if (const StrPair* pair = key ? FindStrPSeq(actions, key) : nullptr)
                action = int32_t(reinterpret_cast<intptr_t>(pair->value));
        }
        SetResDiffEnabled(d.imported, row.key.c_str(), row.importLanguage, action);
    }
}

// ---- The popup ----

void SheetSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = 4;
    *rows = D().listed ? int32_t(D().rows.size()) + 1 : 1;
}

void CellFormat(ZrWidget, int column, int row, SheetCell* cell, int)
{
    DiffState& d = D();
    cell->width = column >= 0 && column < 4 ? d.widths[column] : 0;
    cell->height = kRowHeight;
    cell->verticalLineType = cell->horizontalLineType = 1;
    cell->fontSize = 11;
    cell->font = MakeFont(4, row == 0 ? 1 : 0, 0);
    cell->textColour = MakeRgb(0, 0, 0);
    cell->background = MakeRgb(255, 255, 255);
    cell->align = SHEET_ALIGN_LEFT;
    cell->selectable = column == 2 || column == 3;
    cell->editable = 0;
    cell->kind = SHEET_CELL_TEXT;
    cell->clip = 1;
    if (row > 0 && row <= int(d.rows.size())) {
        // Sheet row 0 holds the titles, so sheet row 3 shows rows[2].
        const int32_t choice = d.rows[size_t(row - 1)].choice;
        if ((choice == 1 && column == 2) || (choice == 2 && column == 3))
            cell->background = MakeRgb(155, 197, 230);
    }
    d.cellText = ImportDiffCellText(column, row);
    cell->text = d.cellText.c_str();
}

void CellClicked(ZrWidget sheet, int column, int row)
{
    ImportDiffClick(column, row);
    ZrRepaintSheet(sheet);
}

int ApplyPressed(ZrWidget)
{
    ApplyImportDiff();
    if (ZrWidget sheet = Find("DiffInfo")) ZrRepaintSheet(sheet);
    return 0;
}

int OkPressed(ZrWidget)
{
    OkImportDiff();
    return 1;
}

int CancelPressed(ZrWidget)
{
    CancelImportDiff();
    return 1;
}

void Shown(ZrWidget) { ShowImportDiffRows(); }

int Closing(ZrWidget)
{
    // The frame's close: nothing merged.
    Run(reinterpret_cast<VoidFn>(Arg("unLockFn")));
    // The state lets go of the database before EndCall frees it; unLockFn was read above, while
    // the call still had its arguments.
    Reset();
    EndCall();
    return 1;
}

void Resized(ZrWidget window, int width, int height) { ResizeImportDiff(window, width, height); }

// Decides between showing the rows and merging at once. With "show" missing or 0 no row has been
// marked, so the prepared actions decide, or 1 where there are none.
intptr_t StartImportDiff(PopupCallArgs* args)
{
    const auto* show = args ? static_cast<const int32_t*>(GetPopupArg(args, "show")) : nullptr;
    // A popup shown already has not listed this call's rows.
    if (args && D().imported != GetPopupArg(args, "newAr")) ShowImportDiffRows();
    // An import without differences is merged at once.
    if (D().rows.empty() || !show || !*show) {
        OkImportDiff();
        Hide();
        return 0;
    }
    // Set after the listing, because ShowImportDiffRows begins with a Reset that clears the names.
    D().names = static_cast<const ResNamePairs*>(GetPopupArg(args, "copyTextsLang"));
    return 0;
}

void Build()
{
    DeclareEditResDialog(kPopup, &ReopenPopup<&Find, &Build>);
    PutPopupCallback(kPkg, kPopup, &StartImportDiff);
    D().extraHeight = -1;
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &Shown, &Closing, 1, &Resized, nullptr,
                    200, 300, EditResText("ImportDiff"), 0, 0, 1, 0, 0, 0, 470, 0, 150, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 200, 300, nullptr, 0, 0);
    Put("Control", control);
    ZrWidget box = CreateContainer(control, nullptr, 10, 10, 100, 100, "");
    Put("ImportDiffContainer", box);
    ZrWidget message = CreateMessage(box, 10, 10, EditResText("ImportDiffInstruction"), nullptr);
    Put("SelectMSG", message);
    RSSheetCallbacks callbacks {};
    callbacks.select = &CellClicked;
    callbacks.cell = &CellFormat;
    callbacks.size = &SheetSize;
    ZrWidget sheet = CreateSheet(box, 4, 8, 0, 1, 1, 0, 1, &callbacks, 10,
                                 ZrGetWidgetDown(message) + 12, 200, 200);
    Put("DiffInfo", sheet);
    // The eight rows match the 8 * kRowHeight that ResizeImportDiff subtracts when it measures the
    // extra height; change both together.
    ZrAutoSizeSheet(sheet, 4, 8);
    AddEditResDialogButtons(kPopup, box, 10, &ApplyPressed, &CancelPressed, &OkPressed);
    // Needs the sheet and the OK button, so it follows the buttons; earlier it would return
    // without doing anything.
    ResizeImportDiff(window, 700, 400);
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

void OpenImportDiff() { ShowEditResDialog<&Find, &Build>(); }

// Clears the state if it still points to this database, and takes the argument out before the
// memory is freed, so neither keeps a dangling pointer.
void ImportDiffReturned(void*, PopupCallArgs* args)
{
    if (!args) return;
    auto* imported = static_cast<ResDb*>(GetPopupArg(args, "newAr"));
    if (imported == D().imported) Reset();
    RemovePopupArg(args, "newAr");
    FreeResDb(imported);
}

const std::vector<ImportDiffRow>& GetImportDiffRows() { return D().rows; }

void ShowImportDiffRows()
{
    DiffState& d = D();
    Reset();
    auto* imported = static_cast<ResDb*>(Arg("newAr"));
    if (!imported) return;
    d.imported = imported;
    d.current = static_cast<ResDb*>(Arg("orgAr"));
    // Set even when no differences follow: an empty list can still be applied, while an unlisted
    // state makes ApplyImportDiff return 0.
    d.listed = true;
    if (imported->diffs)
        for (const auto& [key, byLanguage] : *imported->diffs)
            for (const auto& [importId, diff] : byLanguage)
                d.rows.push_back(ImportDiffRow {key, importId, diff.langId, 0});
    if (ZrWidget sheet = Find("DiffInfo")) ZrRepaintSheet(sheet);
}

// Marks one row, or all rows for a click on the title row; column 2 keeps, column 3 takes, other
// columns do nothing. A choice can be switched, but returns to 0 only when the rows are listed
// again.
void ImportDiffClick(int column, int row)
{
    DiffState& d = D();
    if (column != 2 && column != 3) return;
    const int32_t choice = column == 2 ? 1 : 2;
    if (row == 0) {
        for (ImportDiffRow& r : d.rows) r.choice = choice;
    } else if (row > 0 && row <= int(d.rows.size())) {
        d.rows[size_t(row - 1)].choice = choice;
    }
}

std::string ImportDiffCellText(int column, int row)
{
    DiffState& d = D();
    if (row == 0) return column >= 0 && column < 4 ? EditResText(kTitles[column]) : "";
    if (row < 0 || row > int(d.rows.size())) return "";
    const ImportDiffRow& r = d.rows[size_t(row - 1)];
    switch (column) {
    case 0: {
        // With package "ZR" the key "ZROkLabel" is shown as "OkLabel". If the resource is not
        // found the package stays empty and the whole key is shown.
        std::string pkg;
        if (d.imported) {
            auto it = d.imported->allResData.find(r.key);
            if (it != d.imported->allResData.end()) pkg = it->second->pkg;
        }
        return r.key.compare(0, pkg.size(), pkg) == 0 ? r.key.substr(pkg.size()) : r.key;
    }
    case 1: {
        const char* key = GetLangKey(d.imported, r.importLanguage);
        const LangArch* la = key ? &d.imported->langArchs.at(key) : nullptr;
        if (!la) return "";
        std::string name = la->language;
        // There is no break, so with several entries for the language the last one wins.
        if (d.names)
            for (const auto& [language, display] : *d.names)
                if (language == la->language) name = display;
        const char* mainPkg = GetMainPkgName();
        return GetRs(mainPkg ? mainPkg : kPkg, name.c_str());
    }
    case 2:
        // Each side is read with the language id of its own database; the two ids of a row must
        // not be swapped.
        return OwnText(d.current, r.key, r.currentLanguage);
    case 3:
        return OwnText(d.imported, r.key, r.importLanguage);
    default:
        return "";
    }
}

// Passes the choices on, merges, marks the files as modified and then runs applyFn. Returns 1
// after a merge, 0 when the call, the listing or one of the databases is missing.
int32_t ApplyImportDiff()
{
    // The destructor restores the cursor at each return below, and only if the push succeeded.
    struct Wait {
        int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
        ~Wait()
        {
            if (pushed) ZrPopCursor();
        }
    } wait;
    DiffState& d = D();
    if (!Args()) return 0;
    SetActions();
    if (!d.listed || !d.current || !d.imported) return 0;
    const char* toFile = static_cast<const char*>(Arg("toFile"));
    if (toFile && *toFile) {
        ImportResDiffs(d.imported, d.current, toFile);
        MarkResSheetFileModified(InternResFileName(d.current, toFile, 0));
    } else {
        ImportAllResDiffs(d.imported, d.current);
        // A file id of the imported database means nothing in the editor's, so each file is
        // carried over by name.
        for (const auto& [id, name] : d.imported->fileNames)
            MarkResSheetFileModified(InternResFileName(d.current, name.c_str(), 0));
    }
    Run(reinterpret_cast<VoidFn>(Arg("applyFn")));
    // Clears the listing, so a second Apply, or OK after Apply, merges nothing; OK still unlocks
    // and ends the call.
    Reset();
    return 1;
}

void OkImportDiff()
{
    // Fetched first because the merge runs the caller's applyFn in between. The unlock follows
    // whether or not anything was merged.
    const auto unlock = reinterpret_cast<VoidFn>(Arg("unLockFn"));
    ApplyImportDiff();
    Run(unlock);
    EndCall();
    Hide();
}

void CancelImportDiff()
{
    const auto unlock = reinterpret_cast<VoidFn>(Arg("unLockFn"));
    Reset();
    Run(unlock);
    EndCall();
    Hide();
}

void ResizeImportDiff(ZrWidget window, int width, int height)
{
    DiffState& d = D();
    ZrWidget ok = Find("OkBTN"), cancel = Find("CancelBTN"), apply = Find("ApplyBTN");
    ZrWidget sheet = Find("DiffInfo");
    if (!ok || !sheet || (window && ZrIsMinimized(window))) return;
    // The two text columns share what the fixed ones and a margin of 100 leave: width 700 gives
    // (700 - 360) / 2 = 170 each, and a width below 360 gives 0.
    d.widths[2] = d.widths[3] = std::max(0, (width - 130 - 130 - 100) / 2);
    // Measured once, while the sheet still has the eight rows Build gave it; at another row count
    // the difference would be wrong.
    if (d.extraHeight < 0) d.extraHeight = ZrGetWidgetHeight(sheet) - 8 * kRowHeight;
    // Height 400 with a button 25 high gives 275 / 18 = 15.28, so fifteen whole rows. With five
    // differences the sheet gets only 6, titles included.
    double n = double(height - ZrGetWidgetHeight(ok) - 100) / kRowHeight;
    if (n < 1) n = 1;
    int rows = int(std::trunc(n));
    if (d.listed) rows = std::min(rows, int(d.rows.size()) + 1);
    ZrAutoSizeSheet(sheet, 4, rows);
    // Uses n with its fraction, so the sheet fills the window even when it has fewer rows.
    ZrSetWidgetHeight(sheet, kRowHeight * n + d.extraHeight);
    const int y = ZrGetWidgetDown(sheet) + 12;
    ZrSetWidgetPos(apply, ZrGetWidgetRight(sheet) - ZrGetWidgetWidth(apply), y);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), y);
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), y);
    ZrAutoSizeWidget(Find("ImportDiffContainer"), 5);
    ZrRepaintSheet(sheet);
}
