// The extra components dialog, built once from its layout script.
#include "dravik/main/extradlg.h"

#include <cmath>
#include <string>

#include "dravik/main/colour.h"
#include "dravik/main/extra.h"
#include "dravik/main/popupkit.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/select.h"
#include "kernel/rswidget/rswidget.h"

// Two sheets share one set of callbacks, and IsCatalogue tells which of them is calling, so the
// same functions serve the catalogue and the chosen list. No cells are stored here: they are
// formatted on demand from records fetched by row. Edits and the two buttons alter the selected
// object and then go through Changed, which rebuilds the lists, repaints and invalidates the
// price. The selection hooks refresh the dialog while it is shown. Widgets are reached by name, so
// a build has to register them before Layout runs.
ZR_SOURCE_NAME("dravik/main/extradlg");

namespace {

constexpr const char kPkg[] = "DravikMain";
constexpr const char kPopup[] = "ExtraCompPopup";
constexpr int kTextSize = 200;
constexpr int kColumns = 4;
constexpr double kEpsilon = 1e-10;

struct Column {
    int32_t width;
    const char* header;
};
// The first header is null and is never looked up: column 0 has its own branch in
// DravikExtraCellFormat, which leaves the top left cell blank.
const Column kColumnTable[kColumns] = {{20, nullptr},
                                       {100, "ListArticleLabel"},
                                       {300, "ListDescriptionLabel"},
                                       {60, "ListAmountLabel"}};

// Row 0 is the header row, so the initial 0 stands for no selection and marks nothing.
int gCatalogueColumn = 0, gCatalogueRow = 0;
int gChosenColumn = 0, gChosenRow = 0;
// One buffer serves both sheets: a cell's text lasts until the next cell is formatted.
char gText[kTextSize];

ZrWidget W(const char* name) { return DravikPopupWidget(kPopup, name); }

// Without the first test a null handle would match a null result of W.
bool IsCatalogue(ZrWidget sheet) { return sheet && sheet == W("Sheet"); }

// The text typed in the search field, entered or not.
const char* SearchField()
{
    ZrWidget field = W("SearchCellTF");
    const char* text = field ? ZrTextFieldInput(field) : nullptr;
    return text ? text : "";
}

Snapper* SelectedExtra()
{
    Snapper* obj = GetSelectObj();
    return DravikIsExtraComponents(obj) ? obj : nullptr;
}

template <class... Args> void Text(const char* format, Args... args)
{
    DravikCellText(gText, kTextSize, format, args...);
}

// Sheet row 1 is record 0, since row 0 holds the headers. Catalogue rows count within the current
// search text, so the same row can mean another article once that text changes.
const ExtraComponentRecord* RecordOf(ZrWidget sheet, int row)
{
    return IsCatalogue(sheet) ? DravikGetCatalogueRecord(row - 1, SearchField())
                              : DravikGetChosenRecord(row - 1);
}

// A resource key wins over the literal text, whose pointer is good for as long as the record is.
const char* DescriptionOf(const ExtraComponentRecord& record)
{
    return record.descriptionKey.empty() ? record.description.c_str()
                                         : GetRs(kPkg, record.descriptionKey.c_str());
}

// Does nothing while the dialog is hidden; DravikExtraPopupShown reads the selection when it is
// shown again.
void Selected(Snapper* obj, Snapper*)
{
    if (DravikIsPopupShown(kPopup)) DravikRefreshExtraPopup(obj);
}

// Null disables the sheets and Add but leaves the lists as they were, since the refresh rebuilds
// them for an extra components object alone.
void Deselected(Snapper*, Snapper*)
{
    if (DravikIsPopupShown(kPopup)) DravikRefreshExtraPopup(nullptr);
}

void Changed(Snapper* obj)
{
    DravikBuildExtraCatalogue();
    DravikRefreshExtraPopup(obj);
    InvalidatePrice();
}

// Goes back to the top because a new search can leave fewer rows than the old scroll position.
void ShowCatalogueFromStart()
{
    ZrWidget sheet = W("Sheet");
    ZrSetSheetViewStart(sheet, 0, 0);
    ZrRepaintSheet(sheet);
}

// The order matters, as later steps read positions set by earlier ones. With the catalogue's lower
// edge at 300 and an Add button 24 high, Add goes to 276 and the chosen list to 312. If that
// list's right edge is at 500, an End button 80 wide starts at 420 and a New row button 100 wide
// at 420 - 6 - 100 = 314.
void Layout()
{
    ZrWidget sheet = W("Sheet"), add = W("AddButton"), chosen = W("NewArticleSheet");
    ZrWidget end = W("EndButton"), newRow = W("NewRowButton");
    ZrSetWidgetY(add, ZrGetWidgetDown(sheet) - ZrGetWidgetHeight(add));
    // The chosen list stands under the catalogue, the buttons under it, whatever heights the
    // sheets took.
    ZrSetWidgetY(chosen, ZrGetWidgetDown(sheet) + 12);
    ZrSetWidgetPos(end, ZrGetWidgetRight(chosen) - ZrGetWidgetWidth(end),
                   ZrGetWidgetDown(chosen) + 12);
    ZrSetWidgetPos(newRow, ZrGetWidgetX(end) - 6 - ZrGetWidgetWidth(newRow), ZrGetWidgetY(end));
}

}  // namespace

void DravikExtraSheetSize(ZrWidget sheet, int32_t* columns, int32_t* rows)
{
    *columns = kColumns;
    *rows =
        (IsCatalogue(sheet) ? DravikExtraCatalogueCount(SearchField()) : DravikChosenCount()) + 1;
}

void DravikExtraCellFormat(ZrWidget sheet, int column, int row, SheetCell* cell, int)
{
    const bool catalogue = IsCatalogue(sheet);
    cell->width = column >= 0 && column < kColumns ? kColumnTable[column].width : 0;
    cell->height = 18;
    cell->clip = 1;
    // The catalogue marks a whole row, as Add works on a row; the chosen list marks a single cell.
    cell->current = cell->selected =
        row > 0 &&
        (catalogue ? row == gCatalogueRow : column == gChosenColumn && row == gChosenRow);

    bool editable = false, heading = false, italic = false;
    int32_t align = SHEET_ALIGN_CENTRE;
    // Empties the shared buffer first, as some branches below write no text and would otherwise
    // show the previous cell's.
    Text("%s", "");
    const ExtraComponentRecord* record = row > 0 ? RecordOf(sheet, row) : nullptr;
    // Has to come before the last branch, which dereferences record. Past this test record is null
    // for the header row, and the column 0 and row 0 branches take that one.
    if (row > 0 && !record) {
        heading = catalogue;
    } else if (column == 0) {
        if (row > 0) Text("%d", row);
    } else if (row == 0) {
        Text("%s", column < kColumns ? GetRs(kPkg, kColumnTable[column].header) : " ");
    } else if (column >= kColumns) {
        Text(" ");
    } else {
        // "NewArticle" is ten characters long, so this is a prefix test, and shorter keys fail it.
        // Such records have article, description and amount open for typing; other articles have
        // just the amount, by the last branch.
        editable = record->key.compare(0, 10, "NewArticle") == 0;
        if (record->article == "Title") {
            if (column == 2) {
                Text("%s", DescriptionOf(*record));
                align = SHEET_ALIGN_LEFT;
                italic = true;
            } else {
                heading = true;
            }
        } else if (column == 1) {
            Text("%s", record->article.c_str());
        } else if (column == 2) {
            Text("%s %s", DescriptionOf(*record), record->extraText.c_str());
            align = SHEET_ALIGN_LEFT;
        } else {
            SNPrintDecimal(gText, kTextSize, record->amount, 0, 1, 2);
            editable = true;
        }
    }
    cell->text = gText;
    cell->align = align;
    cell->editable = column >= 1 && row >= 1 && editable;
    // In the chosen list a cell that cannot be edited cannot be selected either. In the catalogue
    // any cell below the headers and right of the row numbers can, so that a row can be picked for
    // Add.
    cell->selectable = catalogue ? column >= 1 && row >= 1 : cell->editable;
    cell->verticalLineType = 4;
    cell->horizontalLineType = row == 0 ? 3 : 4;
    if (column == 0 && row == 0)
        cell->background = GetIndexColor(4);
    else if (heading)
        cell->background = GetIndexColor(2);
    else if (cell->editable)
        cell->background = DravikLightBlueRgb();
    else
        cell->background = row > 0 ? GetIndexColor(3) : GetIndexColor(0);
    cell->textColour = MakeRgbKind(RgbKindForeground);
    cell->fontSize = 11;
    cell->font = MakeFont(4, row == 0, italic);
}

void DravikExtraCellSelected(ZrWidget sheet, int column, int row)
{
    if (IsCatalogue(sheet)) {
        gCatalogueColumn = column;
        gCatalogueRow = row;
    } else {
        gChosenColumn = column;
        gChosenRow = row;
    }
}

// Returns 1 when the object was changed, 0 when the text was refused or ignored. Empty text is
// ignored for article and description, but in the amount column it removes the article.
int DravikExtraCellEdited(ZrWidget sheet, int column, int row, const char* text)
{
    if (IsCatalogue(sheet)) {
        zprintf("Cant hapen Im 'SheetAcceptEditCB'\n");
        return 0;
    }
    Snapper* obj = SelectedExtra();
    const ExtraComponentRecord* record = DravikGetChosenRecord(row - 1);
    if (!obj || !record || !text) return 0;
    bool changed = false;
    if (column == 1 && *text) {
        DravikSetExtraArticle(record, text, obj);
        changed = true;
    } else if (column == 2 && *text) {
        DravikSetExtraDescription(record, text, obj);
        changed = true;
    } else if (column == 3) {
        double amount = 0;
        // Empty text skips the parser and leaves the amount at 0. So "2" sets an amount of 2, "0"
        // or an empty cell falls under kEpsilon and removes the article, and text that does not
        // parse brings the notice and changes nothing.
        if (*text && !ParseDecimal(text, &amount, 1)) {
            char notice[100];
            mSafeSPrintf(notice, "%s", GetRs(kPkg, "ExtraAmountError"));
            ZrDoNoticeCaption(kPkg, W("Window"), GetRs(kPkg, "DravikMessgeTitle"), notice, 3, 1,
                              "Continue", nullptr, nullptr);
            return 0;
        }
        if (std::fabs(amount) >= kEpsilon)
            DravikSetExtraAmount(record, amount, obj);
        else
            DravikRemoveExtraArticle(record->key.c_str(), obj);
        changed = true;
    }
    if (!changed) return 0;
    Changed(obj);
    return 1;
}

int DravikExtraAddPressed(ZrWidget)
{
    Snapper* obj = SelectedExtra();
    // The row is looked up with the search text as it stands at the press. Group headings and
    // records without an article are not added.
    const ExtraComponentRecord* record = DravikGetCatalogueRecord(gCatalogueRow - 1, SearchField());
    if (obj && record && !record->article.empty() && record->article != "Title")
        DravikAddExtraArticle(record, obj);
    Changed(obj);
    return 0;
}

int DravikExtraNewRowPressed(ZrWidget)
{
    Snapper* obj = SelectedExtra();
    if (!obj) return 0;
    DravikAddFreeExtraArticle(obj);
    Changed(obj);
    return 0;
}

void DravikExtraSearchEntered(ZrWidget, const void*)
{
    DravikSetExtraSearch(SearchField());
    ShowCatalogueFromStart();
}

void DravikExtraSearchModeChanged(ZrWidget, const char*, const char* name)
{
    DravikSetExtraSearchMode(name && std::string(name) == "Articles" ? 1 : 0);
    ShowCatalogueFromStart();
}

void DravikRepaintExtraSheets()
{
    for (const char* name : {"Sheet", "NewArticleSheet"})
        if (ZrWidget sheet = W(name)) ZrRepaintSheet(sheet);
}

void DravikRefreshExtraPopup(Snapper* obj)
{
    const bool extra = DravikIsExtraComponents(obj) != 0;
    if (extra) {
        // The lists are rebuilt before the repaint, because the sheet callbacks read them.
        DravikBuildExtraCatalogue();
        DravikBuildChosenList(obj);
        DravikRepaintExtraSheets();
    }
    // The New row button is not among these; its handler returns early when no extra components
    // object is selected.
    for (const char* name : {"Sheet", "NewArticleSheet", "AddButton"})
        if (ZrWidget widget = W(name)) ZrEnableWidget(widget, extra);
}

void DravikExtraPopupShown(ZrWidget)
{
    if (Snapper* obj = SelectedExtra()) {
        DravikBuildExtraCatalogue();
        DravikBuildChosenList(obj);
        DravikRefreshExtraPopup(obj);
    }
}

void DravikBuildExtraPopup()
{
    ZrWidget control = DravikBeginPopupWindow(kPopup, "extra.res", &DravikReopenExtraPopup,
                                              &DravikExtraPopupShown);
    ZrWidget search =
        DravikPutPopupWidget(kPopup, "SearchContainer",
                             CreateRSContainer(kPkg, kPopup, "SearchContainer", control, nullptr));
    DravikPutPopupWidget(kPopup, "SearchCellTF",
                         CreateRSTxtField(kPkg, kPopup, "SearchCellTF", search,
                                          &DravikExtraSearchEntered, nullptr, nullptr));
    DravikPutPopupWidget(
        kPopup, "SearchCheckBox",
        CreateRSCheckBox(kPkg, kPopup, "SearchCheckBox", search, &DravikExtraSearchModeChanged));
    ZrAutoSizeWidget(search, 5);
    RSSheetCallbacks callbacks {};
    callbacks.select = &DravikExtraCellSelected;
    callbacks.cell = &DravikExtraCellFormat;
    callbacks.size = &DravikExtraSheetSize;
    callbacks.acceptEdit = &DravikExtraCellEdited;
    DravikPutPopupWidget(kPopup, "Sheet",
                         CreateRSSheet(kPkg, kPopup, "Sheet", control, 3, 10, 0, 1, 1, &callbacks));
    DravikPutPopupWidget(
        kPopup, "AddButton",
        CreateRSButton(kPkg, kPopup, "AddButton", control, &DravikExtraAddPressed));
    DravikPutPopupWidget(
        kPopup, "NewArticleSheet",
        CreateRSSheet(kPkg, kPopup, "NewArticleSheet", control, 4, 10, 0, 1, 1, &callbacks));
    DravikPutPopupWidget(
        kPopup, "NewRowButton",
        CreateRSButton(kPkg, kPopup, "NewRowButton", control, &DravikExtraNewRowPressed));
    DravikPutPopupWidget(kPopup, "EndButton",
                         CreateRSButton(kPkg, kPopup, "EndButton", control, &ZrAllowPopupClose));
    DravikEndPopup();
    // Finds the widgets by the names put above. It comes before the autosize calls so that the
    // container and the window are sized around the final positions.
    Layout();
    PutSelectedHook(&Selected);
    PutDeselectedHook(&Deselected);
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(W("Window"));
}

void DravikOpenExtraPopup()
{
    if (!W("Window")) DravikBuildExtraPopup();
    ZrPopupShow(W("Window"));
}

void DravikReopenExtraPopup(double x, double y, float, float)
{
    DravikBuildExtraPopup();
    DravikRepaintExtraSheets();
    DravikShowPopupAt(kPopup, x, y);
}
