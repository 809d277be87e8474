// The customer database dialog.
#include "dravik/main/customerdlg.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "dravik/main/colour.h"
#include "dravik/main/popupkit.h"
#include "dravik/main/quotehead.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/dibdraw.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/common/quit.h"
#include "kernel/core/piccache.h"
#include "kernel/core/ui/reload.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"

namespace {

// Runs the customer dialog over a working copy of the customer list. Showing the dialog loads the
// list and searches it for the name in the quotation information; from then on the sheet callbacks
// draw from the shared list, selection and search text, while the edit and button callbacks change
// them and repaint. Changes stay in memory until Save writes the whole list, and Use is held back
// after an edit or removal until then. The selection is an index into the list, so whatever
// reorders or shortens the list must correct it as well. Use and Cancel drop the list.
constexpr const char kPkg[] = "DravikMain";
constexpr const char kPopup[] = "CustomerDB";
constexpr const char kInfo[] = "QuotationInfo";
// What a sheet cell shows and what an edit keeps.
constexpr size_t kCellChars = 99;
// The same index as kCustomerPicture: a data sheet row is used directly as an index into the
// entry's texts.
constexpr int kPictureRow = 8;
// The picture cell and the box its picture is fitted into.
constexpr double kPictureCellWidth = 200, kPictureCellHeight = 86;
// Two pixels lower than the cell, so a picture of full height leaves one pixel free above and
// below.
constexpr double kPictureBoxWidth = 200, kPictureBoxHeight = 84;

// Resource names of the row labels, in the order of the entry's texts, since DataCell takes the
// row as index.
const char* const kDataLabels[kCustomerEntryTexts] = {
    "CustDataCust1",  "CustDataCust2",   "CustDataCust3", "CustDataDeliv1", "CustDataDeliv2",
    "CustDataDeliv3", "CustDataContact", "CustDataPhone", "CustDataPic"};
// The quotation information's customer fields, in record order.
const char* const kInfoFields[kCustomerTextCount] = {
    "CustomerNameTF",          "CustomerAddressTF",         "CustomerAreaCodeTF",
    "CustomerDeliveryNameTF",  "CustomerDeliveryAddressTF", "CustomerDeliveryAreaCodeTF",
    "CustomerContactPersonTF", "CustomerReferencePhoneTF"};

// Without a value while no list is loaded, which differs from a loaded list that has no customers.
std::optional<CustomerList> gList;
// An index into gList, not a sheet row: the list sheet's row 0 is its heading, so customer 0
// stands in row 1. -1 for none.
int32_t gSelected = -1;
std::optional<std::string> gSearch;
// Set by an edit or a removal, cleared by a successful save and by each showing.
bool gUnsaved = false;
// The one buffer behind CellText: a text it returned lasts only until the next call.
char gCell[kCellChars + 1];
// The last picture that could not be read: not tried again at every repaint.
std::string gUnreadable;

ZrWidget W(const char* name) { return DravikPopupWidget(kPopup, name); }
ZrWidget Info(const char* name) { return DravikPopupWidget(kInfo, name); }

// Does nothing when the dialog has no such widget, so the callbacks can change the state without a
// window.
void Enable(const char* name, bool on)
{
    if (ZrWidget w = W(name)) ZrEnableWidget(w, on ? 1 : 0);
}

void Repaint()
{
    for (const char* name : {"CustomerSheet", "CustomerDataSheet"})
        if (ZrWidget w = W(name)) ZrRepaintSheet(w);
}

// The range is checked at each call, so an index beyond the list gives null. The pointer goes into
// the vector: adding, removing or sorting makes it stale.
CustomerEntry* Selected()
{
    return gList && gSelected >= 0 && gSelected < static_cast<int32_t>(gList->size())
               ? &(*gList)[static_cast<size_t>(gSelected)]
               : nullptr;
}

// Sorted by name, the selected customer still selected.
void SortList()
{
    if (!gList) return;
    // Indexes are sorted instead of entries, so that the new place of the selected one can be
    // found. Names C, A, B with C selected (0) give the order 1, 2, 0, and the selection becomes
    // 2.
    std::vector<size_t> order(gList->size());
    std::iota(order.begin(), order.end(), size_t {0});
    std::stable_sort(order.begin(), order.end(),
                     [](size_t a, size_t b) { return (*gList)[a].text[0] < (*gList)[b].text[0]; });
    CustomerList sorted;
    sorted.reserve(order.size());
    int32_t selected = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        if (static_cast<int32_t>(order[i]) == gSelected) selected = static_cast<int32_t>(i);
        // Each index occurs once in the order, so no entry is moved from twice.
        sorted.push_back(std::move((*gList)[order[i]]));
    }
    *gList = std::move(sorted);
    gSelected = selected;
}

// The index is one less than the customer's sheet row, so the view starts at the row just above
// the customer.
void ShowSelectedRow()
{
    if (gSelected >= 0)
        if (ZrWidget sheet = W("CustomerSheet")) ZrSetSheetViewStart(sheet, 0, gSelected);
}

// Selecting another customer does not bring Use back either, because EnableForSelection looks at
// gUnsaved.
void MarkChanged()
{
    Enable("UseButton", false);
    Enable("SaveButton", true);
    gUnsaved = true;
}

// Leaves gUnsaved and gUnreadable as they are; DravikShowCustomerDb resets both.
void DropList()
{
    gList.reset();
    gSearch.reset();
    gSelected = -1;
}

// Cuts for display only: a longer text from the file stays whole in its entry.
const char* CellText(const std::string& text)
{
    DravikCellText(gCell, sizeof gCell, "%.*s", static_cast<int>(kCellChars), text.c_str());
    return gCell;
}

// Switches selecting and editing off, so a caller that wants either must set it after this call.
void PlainCell(SheetCell* cell, int width, int height, const char* text, rgb background, bool bold)
{
    cell->width = width;
    cell->height = height;
    cell->text = text;
    cell->background = background;
    cell->textColour = MakeRgbKind(RgbKindForeground);
    cell->font = MakeFont(4, bold ? 1 : 0, 0);
    cell->fontSize = 11;
    cell->align = SHEET_ALIGN_LEFT;
    cell->selectable = 0;
    cell->editable = 0;
    cell->current = 0;
    cell->selected = 0;
    cell->verticalLineType = 4;
    cell->horizontalLineType = 4;
}

// ---- Sheets ----

void CustomerSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = 1;
    *rows = gList ? static_cast<int32_t>(gList->size()) + 1 : 1;
}

// Row r shows customer r - 1. A row past the list gets an empty cell that cannot be selected.
void CustomerCell(ZrWidget, int column, int row, SheetCell* cell, int)
{
    if (column != 0) {
        PlainCell(cell, 0, 20, "", GetIndexColor(3), false);
        return;
    }
    if (row == 0) {
        PlainCell(cell, 200, 20, GetRs(kPkg, "CustSelectCustomerLabel"), GetIndexColor(0), true);
        return;
    }
    const bool inList = gList && row - 1 < static_cast<int>(gList->size());
    // The selected customer stands out by its background. A gSelected of -1 matches nothing here,
    // since the heading row has returned above.
    PlainCell(cell, 200, 20, inList ? CellText((*gList)[static_cast<size_t>(row - 1)].text[0]) : "",
              GetIndexColor(row - 1 == gSelected ? 21 : 3), false);
    cell->selectable = inList ? 1 : 0;
}

void CustomerTooltip(ZrWidget, int, int row, char* buffer)
{
    *buffer = 0;
    // The buffer is already empty at this point, so the heading, the rows past the list and a
    // customer without name or address give an empty tip.
    if (!gList || row < 1 || row - 1 >= static_cast<int>(gList->size())) return;
    const CustomerEntry& entry = (*gList)[static_cast<size_t>(row - 1)];
    if (entry.text[0].empty() || entry.text[1].empty()) return;
    DravikCellText(buffer, 100, "%s\n%s\n%s", entry.text[0].c_str(), entry.text[1].c_str(),
                   entry.text[2].c_str());
}

void DataSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = 2;
    *rows = kCustomerEntryTexts;
}

// In the picture row the label can be selected too, because DravikSelectCustomerDataRow looks only
// at the row: a click on either column opens the file choice.
void DataCell(ZrWidget, int column, int row, SheetCell* cell, int)
{
    const int height = row == kPictureRow ? 86 : 20;
    if (column == 0) {
        PlainCell(cell, 100, height, GetRs(kPkg, kDataLabels[row]), GetIndexColor(3), false);
        cell->selectable = row == kPictureRow ? 1 : 0;
        return;
    }
    const CustomerEntry* entry = Selected();
    // The picture row has neither text nor editing: DrawDataCell paints it and a file dialog fills
    // it.
    const bool value = column == 1 && row < kPictureRow;
    PlainCell(cell, column == 1 ? 200 : 0, height, value && entry ? CellText(entry->text[row]) : "",
              DravikLightGreenRgb(), false);
    cell->selectable = column == 1 ? 1 : 0;
    cell->editable = value ? 1 : 0;
}

// The selected customer's picture, read into the picture cache on first sight (which keeps
// its name in lower case, so the customer's path becomes lower case too), fitted into the cell.
void DrawDataCell(ZrWidget, PixWindowRec* px, int column, int row, double x, double y)
{
    CustomerEntry* entry = Selected();
    if (column != 1 || row != kPictureRow || !entry || !px) return;
    std::string& path = entry->text[kCustomerPicture];
    if (path.empty()) return;
    // The cache functions get a writable copy, so a change they make to the name does not touch
    // the entry before the comparison with gUnreadable.
    std::vector<char> name(path.begin(), path.end());
    name.push_back(0);
    if (!IsPictureCached(name.data(), 1)) {
        // Only one failed path is remembered. Going from one unreadable picture to another and
        // back therefore tries the first one again.
        if (path == gUnreadable || !LoadPicture(name.data(), 1)) {
            gUnreadable = path;
            return;
        }
    }
    // Does not call MarkChanged, so drawing a picture does not by itself enable Save.
    path = name.data();
    DibHandle dib = GetPicture(name.data(), 1);
    if (!dib) return;
    const RectValue size = ZrGetDIBRect(dib);
    const RectValue box = DravikFitCustomerPicture(size.width, size.height);
    if (box.width <= 0 || box.height <= 0) return;
    // The fitted box is relative to the cell; x and y move it to the cell's place in the window.
    ZrDrawDIB(px, size, MakeRect(x + box.x, y + box.y, box.width, box.height), dib, 1);
}

void SearchSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = 2;
    *rows = 1;
}

void SearchCell(ZrWidget, int column, int, SheetCell* cell, int)
{
    if (column == 0) {
        PlainCell(cell, 80, 20, GetRs(kPkg, "CustomerSearch"), GetIndexColor(3), true);
        return;
    }
    PlainCell(cell, column == 1 ? 114 : 0, 20, gSearch ? CellText(*gSearch) : "",
              DravikLightGreenRgb(), false);
    cell->selectable = column == 1 ? 1 : 0;
    cell->editable = column == 1 ? 1 : 0;
}

void NoSelect(ZrWidget, int, int) { }

void TypeCustomerSearch(ZrWidget, int, int, const char* text) { DravikSearchCustomer(text); }

// To be called after the selection or gUnsaved has changed. Save is left out, since it depends on
// changes made and not on what is selected.
void EnableForSelection()
{
    const bool chosen = Selected() != nullptr;
    Enable("RemoveButton", chosen);
    Enable("UseButton", chosen && !gUnsaved);
    Enable("CustomerDataSheet", chosen);
}

// The name is also the key by which W finds the widget later, so it must match the names used in
// the layout and in the Enable calls.
ZrWidget Put(const char* name, ZrWidget widget)
{
    return DravikPutPopupWidget(kPopup, name, widget);
}

ZrWidget Sheet(const char* name, ZrWidget parent, int columns, int rows,
               const RSSheetCallbacks& cbs)
{
    ZrWidget sheet =
        Put(name, CreateRSSheet(kPkg, kPopup, name, parent, columns, rows, 0, 0, 1, &cbs));
    ZrAutoSizeSheet(sheet, columns, rows);
    return sheet;
}

ZrWidget Button(const char* name, ZrWidget parent, ZrButtonCB press)
{
    return Put(name, CreateRSButton(kPkg, kPopup, name, parent, press));
}

// Reads the present place of the left widget, which must therefore be positioned first.
void Beside(ZrWidget w, ZrWidget left)
{
    ZrSetWidgetPos(w, ZrGetWidgetRight(left) + 6, ZrGetWidgetY(left));
}

// The order matters: each widget is placed from others that already have their final position,
// beginning with the search sheet at 10, 10.
void LayoutCustomerDb()
{
    ZrWidget search = W("CustomerSearchSheet"), list = W("CustomerSheet"),
             data = W("CustomerDataSheet");
    ZrSetWidgetPos(search, 10, 10);
    ZrSetWidgetPos(list, ZrGetWidgetX(search), ZrGetWidgetDown(search) + 12);
    Beside(data, list);
    ZrWidget cancel = W("CancelButton"), use = W("UseButton");
    // Cancel ends flush with the data sheet and Use stands 6 before it. With the data sheet ending
    // at 520, a Cancel 80 wide starts at 440 and a Use 60 wide at 374.
    ZrSetWidgetPos(cancel, ZrGetWidgetRight(data) - ZrGetWidgetWidth(cancel),
                   ZrGetWidgetDown(data) + 12);
    ZrSetWidgetPos(use, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(use), ZrGetWidgetY(cancel));
    ZrSetWidgetPos(W("SaveButton"), ZrGetWidgetX(list), ZrGetWidgetDown(list) + 12);
    Beside(W("AddButton"), W("SaveButton"));
    Beside(W("RemoveButton"), W("AddButton"));
}

void FreeOnQuit() { DropList(); }

}  // namespace

int32_t DravikFindCustomer(const CustomerList& list, const char* text)
{
    const std::string wanted = text ? text : "";
    // Starting below zero lets the first customer win even with a count of 0, so a text that
    // agrees with no name still selects someone.
    int32_t best = -1, bestCount = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string& name = list[i].text[0];
        // For the text "ber", "Adam" counts 0, "Berg" 3 and "Ber" 4, as the last one ends together
        // with the text.
        int32_t count = 0;
        size_t p = 0;
        while (p < wanted.size() && p < name.size() &&
               std::tolower(static_cast<unsigned char>(wanted[p])) ==
                   std::tolower(static_cast<unsigned char>(name[p]))) {
            ++count;
            ++p;
        }
        if (p == wanted.size() && p == name.size()) ++count;
        if (count > bestCount) {
            best = static_cast<int32_t>(i);
            bestCount = count;
            if (name == wanted) break;
        }
    }
    return best;
}

RectValue DravikFitCustomerPicture(double width, double height)
{
    // Written as a negated comparison so that a NaN size is refused as well, before the divisions
    // below.
    if (!(width > 0) || !(height > 0)) return MakeRect(0, 0, 0, 0);
    // The smaller ratio makes both sides fit. 400 by 100 gives min(0.5, 0.84) = 0.5, thus 200 by
    // 50 at 0, 18. 100 by 42 gives 2, so a small picture is enlarged, to 200 by 84 at 0, 1.
    const double scale = std::min(kPictureBoxWidth / width, kPictureBoxHeight / height);
    const double w = width * scale, h = height * scale;
    return MakeRect((kPictureCellWidth - w) / 2, (kPictureCellHeight - h) / 2, w, h);
}

const CustomerList& DravikCustomerDialogList()
{
    // Static, so that the returned reference stays valid when no list is loaded. A reference to
    // the real list ends with DropList.
    static const CustomerList kNone;
    return gList ? *gList : kNone;
}

int32_t DravikSelectedCustomer() { return Selected() ? gSelected : -1; }
int32_t DravikCustomerListUnsaved() { return gUnsaved ? 1 : 0; }

void DravikSearchCustomer(const char* text)
{
    // Null counts as an empty text. That selects the first customer of the sorted list: names
    // count 0, and an empty name, which counts 1, sorts before them.
    gSearch = text ? text : "";
    gSelected = gList ? DravikFindCustomer(*gList, gSearch->c_str()) : -1;
    ShowSelectedRow();
    Enable("CustomerDataSheet", true);
    Repaint();
}

void DravikBuildCustomerDbPopup()
{
    // The popup can be built more than once, by DravikReopenCustomerDb for instance, but the quit
    // callback is to be registered a single time.
    static bool quitHooked = false;
    // The show function is handed over here, so the customers are loaded when the dialog is shown
    // and not when it is built.
    ZrWidget control = DravikBeginPopupWindow(kPopup, "customerdb.res", &DravikReopenCustomerDb,
                                              &DravikShowCustomerDb);
    RSSheetCallbacks list {};
    list.select = &DravikSelectCustomerRow;
    list.cell = &CustomerCell;
    list.size = &CustomerSize;
    list.tooltip = &CustomerTooltip;
    Sheet("CustomerSheet", control, 1, 12, list);
    RSSheetCallbacks data {};
    data.select = &DravikSelectCustomerDataRow;
    data.cell = &DataCell;
    data.size = &DataSize;
    data.acceptEdit = &DravikEditCustomerData;
    data.drawCell = &DrawDataCell;
    Sheet("CustomerDataSheet", control, 2, kCustomerEntryTexts, data);
    RSSheetCallbacks search {};
    search.select = &NoSelect;
    search.cell = &SearchCell;
    search.size = &SearchSize;
    // Typing only runs the search; accepting the text also sets the buttons and moves on to the
    // customer's data.
    search.acceptEdit = &DravikAcceptCustomerSearch;
    search.textChanged = &TypeCustomerSearch;
    Sheet("CustomerSearchSheet", control, 2, 1, search);
    Button("RemoveButton", control, &DravikRemoveCustomer);
    Button("SaveButton", control, &DravikSaveCustomers);
    Button("AddButton", control, &DravikAddCustomer);
    Button("UseButton", control, &DravikUseCustomer);
    Button("CancelButton", control, &DravikCancelCustomerDb);
    DravikEndPopup();
    // Needs all the sheets and buttons to exist, since it looks them up by name.
    LayoutCustomerDb();
    if (!quitHooked) {
        quitHooked = true;
        PutQuitCallback(&FreeOnQuit);
    }
    // Comes after the layout, because the size of the container follows from where its widgets
    // stand; the window is then sized around it.
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(W("Window"));
}

void DravikOpenCustomerDbPopup()
{
    // An existing window is reused; only its contents are fetched anew when it shows.
    if (!W("Window")) DravikBuildCustomerDbPopup();
    ZrPopupShow(W("Window"));
}

void DravikReopenCustomerDb(double x, double y, float, float)
{
    DravikBuildCustomerDbPopup();
    DravikShowPopupAt(kPopup, x, y);
}

void DravikShowCustomerDb(ZrWidget)
{
    // Replaces whatever list was there, along with changes that were not saved.
    gList = DravikLoadCustomerDb();
    gSelected = -1;
    gUnreadable.clear();
    if (ZrWidget name = Info("CustomerNameTF")) {
        // The name in the quotation information serves as the first search text, so the closest
        // customer is selected at once.
        const char* text = ZrTextFieldInput(name);
        DravikSearchCustomer(text ? text : "");
    }
    // Must follow the search, which enables the data sheet whatever it finds; with an empty list
    // nothing is selected and the sheet goes off again.
    Enable("CustomerDataSheet", Selected() != nullptr);
    Repaint();
    // Remove and Use go off even if the search selected a customer; clicking a row or accepting a
    // search text brings them on.
    for (const char* name : {"RemoveButton", "SaveButton", "UseButton"}) Enable(name, false);
    gUnsaved = false;
}

void DravikSelectCustomerRow(ZrWidget, int, int row)
{
    // With three customers, row 3 selects index 2, while row 0 (the heading) and row 4 clear the
    // selection.
    gSelected = gList && row >= 1 && row - 1 < static_cast<int>(gList->size()) ? row - 1 : -1;
    EnableForSelection();
    Repaint();
}

int DravikEditCustomerData(ZrWidget, int, int row, const char* text)
{
    std::string kept = text ? text : "";
    // The kept text is cut to what a cell can show, so the entry holds what the user sees.
    if (kept.size() > kCellChars) kept.resize(kCellChars);
    if (CustomerEntry* entry = Selected(); entry && row >= 0 && row < kPictureRow) {
        entry->text[row] = kept;
        if (row == 0) {
            // A changed name can move the customer. SortList also replaces the vector's contents,
            // so the entry pointer is stale from here on and must not be used again.
            SortList();
            if (ZrWidget sheet = W("CustomerSheet")) ZrRepaintSheet(sheet);
        }
    }
    MarkChanged();
    return 1;
}

void DravikSelectCustomerDataRow(ZrWidget sheet, int, int row)
{
    CustomerEntry* entry = Selected();
    if (row != kPictureRow || !entry) return;
    int filter = GetPrefINT("Std", "SurfaceTextureFilterInx");
    strpseq* filters = NewStrPSeq(1);
    AppendStrPSeq(filters, GetRs(kPkg, "FilterDIB"), const_cast<char*>("*.dib;*.bmp"));
    // The texture folder, else the personal documents.
    char file[kFileDialogPathSize] = "";
    const char* chosen =
        ChooseFileToRead(file, W("Window"), filters, &filter, GetTexturePath(), nullptr);
    DeleteStrPSeq(filters);
    bool changed = false;
    // A cancelled choice leaves the preferences, the texture path and the customer as they were.
    if (chosen && *chosen) {
        PutPrefINT("Std", "SurfaceTextureFilterInx", filter);
        SavePrefs();
        char folder[260];
        // The folder of the chosen file becomes the texture path, which the next choice is given
        // as its starting place.
        PutTexturePath(ModifyFileName(folder, chosen, "h"));
        // Must be compared before the assignment below. Choosing the path already stored does not
        // count as a change, yet clearing gUnreadable lets the file be tried again.
        changed = entry->text[kCustomerPicture] != chosen;
        gUnreadable.clear();
        entry->text[kCustomerPicture] = chosen;
    }
    if (sheet) ZrRepaintSheet(sheet);
    if (changed) MarkChanged();
}

int DravikAcceptCustomerSearch(ZrWidget, int, int, const char* text)
{
    DravikSearchCustomer(text);
    // After the search, so that the data sheet and the buttons follow from whether a customer was
    // found.
    EnableForSelection();
    Repaint();
    // Column 1, row 0 is the customer's name, the first text that can be edited.
    if (ZrWidget data = W("CustomerDataSheet")) ZrSelectSheet(data, 1, 0);
    return 1;
}

int DravikAddCustomer(ZrWidget)
{
    if (!gList) {
        gList.emplace();
        gList->reserve(10);
    }
    gList->emplace_back();
    // Selected before sorting, so that SortList carries the selection along: after three named
    // customers the blank one goes from index 3 to 0, since an empty name sorts first.
    gSelected = static_cast<int32_t>(gList->size()) - 1;
    SortList();
    ShowSelectedRow();
    Repaint();
    Enable("CustomerDataSheet", true);
    Enable("RemoveButton", true);
    // The blank customer is not in the file yet, so it cannot be used.
    Enable("UseButton", false);
    return 0;
}

int DravikRemoveCustomer(ZrWidget)
{
    // Also guards the erase below, which needs a loaded list and an index within it.
    if (!Selected()) return 0;
    gList->erase(gList->begin() + gSelected);
    // The old index would now mean the customer after the removed one, or none at all.
    gSelected = -1;
    SortList();
    Repaint();
    Enable("SaveButton", true);
    for (const char* name : {"CustomerDataSheet", "UseButton", "RemoveButton"}) Enable(name, false);
    gUnsaved = true;
    return 0;
}

int DravikSaveCustomers(ZrWidget)
{
    // A duplicate has already been reported inside this call, so only a failed write needs a
    // notice here.
    const int32_t saved = DravikSaveCustomerDb(DravikCustomerDialogList(), W("Window"));
    if (saved == kCustomersNotWritten)
        ZrDoNoticeCaption(kPkg, W("Window"), GetRs(kPkg, "CustomerDBError"),
                          GetRs(kPkg, "CustomerDBNotWritten"), 3, 1, GetRs(kPkg, "Ok"), nullptr,
                          nullptr);
    // What was not written stays to be saved: Use would otherwise take a customer the file lacks.
    if (saved != kCustomersSaved) return 0;
    gUnsaved = false;
    Enable("SaveButton", false);
    // A customer selected while changes were pending left Use off; with the file up to date it can
    // come on.
    Enable("UseButton", Selected() != nullptr);
    return 0;
}

int DravikUseCustomer(ZrWidget)
{
    if (const CustomerEntry* entry = Selected()) {
        // kInfoFields follows the order of the entry's texts, so one index serves both. The
        // picture has no field there and is passed on below.
        for (int32_t i = 0; i < kCustomerTextCount; ++i)
            if (ZrWidget field = Info(kInfoFields[i]))
                ZrSetTextFieldInput(field, entry->text[i].c_str());
        const std::string& picture = entry->text[kCustomerPicture];
        // The picture path goes to the package property and to the stored preference, and also
        // into the preferences dialog if that is open, so its field does not keep showing the old
        // path.
        if (PkgObject* pkg = GetPkg(kPkg)) PutStrProp(pkg, &DravikProp::otherLogo, picture.c_str());
        PutPrefSTR(kPkg, "DIBpath", picture.c_str());
        SavePrefs();
        if (DravikIsPopupShown("Pref"))
            if (ZrWidget field = DravikPopupWidget("Pref", "DIBFileNameTF"))
                ZrSetTextFieldInput(field, picture.c_str());
    }
    // Only now, because entry and picture above refer into the list.
    DropList();
    // Done with or without a selected customer, so the quotation information can be worked in
    // again after the dialog closes.
    if (ZrWidget control = Info("Control")) ZrEnableChildren(control, 1);
    if (ZrWidget name = Info("CustomerNameTF")) ZrSetWidgetFocus(name);
    return 1;
}

// The file stays as it is; changes that were not saved go with the list.
int DravikCancelCustomerDb(ZrWidget)
{
    DropList();
    return 1;
}
