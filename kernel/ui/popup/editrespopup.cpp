// The resource editor's window.
#include "kernel/ui/popup/editrespopup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/resdoc.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/common/quit.h"
#include "kernel/core/ui/reload.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "kernel/ui/popup/editres/copyfileaslang.h"
#include "kernel/ui/popup/editres/docrs.h"
#include "kernel/ui/popup/editres/langtree.h"
#include "kernel/ui/popup/editres/newlanguage.h"
#include "kernel/ui/popup/editres/ressheet.h"
#include "kernel/ui/popup/editres/sheetsearch.h"

// Builds the resource editor's window, lays it out and connects its controls to the sheet model,
// which holds the files, rows and texts. One static state holds the selection, the column widths
// and the resize offsets. A click leads to SelectResSheetCell, which fills the two text fields; Ok
// or an edit in the sheet leads to Commit, which stores the text and drops the selection. The
// window must be built before it is shown, and its first show registers the functions that its
// dialogs call. KeepEditResView saves the user's view before a rebuild, and the next first show
// restores it.
ZR_SOURCE_NAME("kernel/ui/popup/editrespopup");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "EditRes";
constexpr int kRowHeight = 18;
// A row is counted as 20 when the window's height is turned into rows, although its cells are
// given a height of 18.
constexpr int kRowPitch = 20;
constexpr int kBaseWidths[kResSheetColumns] = {30, 100, 30, 100, 200, 200, 0};
// Counts the terminator, so a typed text is cut to 7099 bytes.
constexpr int kEditFieldSize = 7100;

// Replaced by a fresh one at each build of the window. Row -1 means no selection and row 0 is the
// header, so code that needs a data row tests for above 0.
struct WindowState {
    int selectedColumn = -1, selectedRow = -1;
    bool firstShow = true;
    bool firstResize = true;
    int sheetOffset = 0, windowOffset = 0;
    int widths[kResSheetColumns] = {30, 100, 30, 100, 200, 200, 0};
    std::string cellText;
};

WindowState& W()
{
    static WindowState state;
    return state;
}

// Looked up by name at each use, so no pointer to a widget of an earlier build is held here. Null
// while the window has not been built.
ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
const char* Text(const char* key) { return GetRs(kPkg, key); }

TreeView* Tree() { return TreeViewFromWidget(Find("LanguageInheritTV")); }

int32_t SelectedRow() { return W().selectedRow; }

// Repaints at once because CellFormat colours the row from this state. The text fields and buttons
// are not touched; the callers see to those.
void SetSelected(int32_t column, int32_t row)
{
    W().selectedColumn = column;
    W().selectedRow = row;
    if (ZrWidget sheet = Find("ResourceData")) ZrRepaintSheet(sheet);
}

void Fields(const std::string& edit, const std::string& show)
{
    if (ZrWidget field = Find("ResourceEditMTF")) ZrSetTextFieldInput(field, edit.c_str());
    if (ZrWidget field = Find("ResourceShowMTF")) ZrSetTextFieldInput(field, show.c_str());
}

void EnableEditButtons(bool enable)
{
    ZrEnableWidget(Find("EditResOkBTN"), enable ? 1 : 0);
    ZrEnableWidget(Find("EditResCancelBTN"), enable ? 1 : 0);
}

// The buttons that follow the selection, after the whole window was enabled or disabled.
void FollowSelection()
{
    // Column 4 holds the text that gets edited, so its read-only state decides, whichever column
    // was clicked.
    const bool editable = W().selectedRow > 0 && !GetResSheetCell(4, W().selectedRow).readOnly;
    EnableEditButtons(editable);
    ZrEnableWidget(Find("AddNewLanguageBTN"), TreeViewGetCurrentItem(Tree()) ? 1 : 0);
}

void Unlock()
{
    // The control comes first: FollowSelection then switches off again what the selection does not
    // allow.
    ZrEnableWidget(Find("Control"), 1);
    FollowSelection();
}

void Lock() { ZrEnableWidget(Find("Control"), 0); }

void ReloadAfterImport() { ApplyCheckedLanguages(); }

// What the user had set up in the window when a rebuild of the user interface replaces it: the
// shown languages, the ticks, the open branches, the file and the chosen language.
struct KeptView {
    // Stays false when there was no visible window to keep; the restore then ignores the other
    // fields.
    bool kept = false;
    std::vector<std::string> languages, ticked, expanded;
    std::string file, selected, added;
};

KeptView& Kept()
{
    static KeptView kept;
    return kept;
}

std::vector<TreeViewItem*>& Visited()
{
    // The tree walk's callback captures nothing, so the items pass through this list. TreeItems
    // empties it before the walk and swaps it out afterwards.
    static std::vector<TreeViewItem*> items;
    return items;
}

// The tree's items, parents before their children.
std::vector<TreeViewItem*> TreeItems(TreeView* tree)
{
    Visited().clear();
    TreeViewForEachItem(tree, [](TreeViewItem* item) { Visited().push_back(item); });
    std::vector<TreeViewItem*> items;
    items.swap(Visited());
    // An item's path is longer than its parent's, so sorting by length puts parents first. Items
    // with paths of equal length keep the order of the walk.
    std::stable_sort(items.begin(), items.end(), [](TreeViewItem* a, TreeViewItem* b) {
        return std::strlen(TreeViewGetItemPath(a)) < std::strlen(TreeViewGetItemPath(b));
    });
    return items;
}

void RestoreKeptView()
{
    KeptView kept;
    // The swap takes the kept view out, so it is applied once and a later show finds none.
    std::swap(kept, Kept());
    TreeView* tree = Tree();
    if (!kept.kept || !tree) return;
    // Both states are set, so a tick that the normal fill made goes away again if the user had
    // removed it.
    for (TreeViewItem* item : TreeItems(tree)) {
        const std::string key = TreeViewGetItemName(item);
        const bool ticked =
            std::find(kept.ticked.begin(), kept.ticked.end(), key) != kept.ticked.end();
        TreeViewPutItemStateImage(item, ticked ? "checked" : "unchecked");
    }
    // The paths were gathered parents first, so an outer branch is opened before those inside it.
    for (const std::string& path : kept.expanded)
        TreeViewExpandItem(TreeViewFindItem(tree, path.c_str()), 1);
    std::string chosen = kept.selected;
    // A language just added is shown and chosen, its branch opened down to it.
    if (!kept.added.empty()) {
        const std::string path = GetLanguageTreePath((kept.added + "_").c_str());
        // If the added language has no item in the tree, the earlier choice stands.
        if (TreeViewFindItem(tree, path.c_str())) chosen = path;
    }
    if (TreeViewItem* item = TreeViewFindItem(tree, chosen.c_str())) {
        for (TreeViewItem* up = TreeViewGetParentItem(item); up; up = TreeViewGetParentItem(up))
            TreeViewExpandItem(up, 1);
        TreeViewSelectItem(item);
    }
    ZrEnableWidget(Find("AddNewLanguageBTN"), TreeViewGetCurrentItem(tree) ? 1 : 0);
}

std::string ParentLanguage() { return GetSelectedTreeLanguage(); }

void ResourceDataSelect(ZrWidget, int column, int row) { SelectResSheetCell(column, row); }

void NoReturn(void*, PopupCallArgs*) { }

// ---- The sheet ----

void SheetSize(ZrWidget sheet, int32_t* columns, int32_t* rows)
{
    *columns = kResSheetColumns;
    *rows = GetResSheetLineCount() * GetResSheetLangCount() + 1;
    // A line takes one row per shown language below the header: 40 lines in 3 languages make 121
    // rows. When a shorter file or fewer languages leave the view's first row behind the end, the
    // view goes back to the top.
    if (sheet) {
        int column = 0, row = 0;
        ZrSheetViewStart(sheet, &column, &row);
        if (row >= *rows) ZrSetSheetViewStart(sheet, column, 0);
    }
}

void CellFormat(ZrWidget, int column, int row, SheetCell* cell, int)
{
    WindowState& w = W();
    const ResSheetCell content = GetResSheetCell(column, row);
    // A column outside the table gets width 0 instead of a read past the array.
    cell->width = column >= 0 && column < kResSheetColumns ? w.widths[column] : 0;
    cell->height = kRowHeight;
    cell->verticalLineType = cell->horizontalLineType = 1;
    cell->fontSize = 11;
    cell->font = MakeFont(4, content.header ? 1 : 0, 0);
    cell->align = content.align == 2 ? SHEET_ALIGN_CENTRE : SHEET_ALIGN_LEFT;
    cell->selectable = 1;
    cell->kind = SHEET_CELL_TEXT;
    cell->clip = 1;
    cell->editable = row > 0 && !content.readOnly;
    const bool selected = row > 0 && (row == w.selectedRow);
    const bool selectedCell = selected && column == w.selectedColumn;
    // The order decides: a hidden cell stays grey even in the selected row, the selection's blue
    // covers the white of read-only cells, and green is left for unselected cells that can be
    // edited.
    if (content.hidden)
        cell->background = MakeRgb(220, 220, 220);
    else if (selected)
        cell->background = MakeRgb(155, 197, 230);
    else if (content.readOnly)
        cell->background = MakeRgb(255, 255, 255);
    else
        cell->background = MakeRgb(128, 163, 135);
    cell->textColour = selectedCell ? MakeRgb(255, 255, 255) : MakeRgb(0, 0, 0);
    // The cell takes a pointer, so the text is held in the window's state; a local string would be
    // gone on return. The pointer is good until the next cell is formatted.
    w.cellText = content.hidden ? "" : content.text;
    cell->text = w.cellText.c_str();
}

void SheetClicked(ZrWidget, int column, int row) { SelectResSheetCell(column, row); }

int SheetCommit(ZrWidget, int, int row, const char* text)
{
    if (row > 0) {
        // Commit writes to the selected row, so the row edited in the sheet has to be selected
        // first. An edit of the header row is ignored.
        SelectResSheetCell(4, row);
        CommitEditResField(text);
    }
    return 1;
}

void SheetTooltip(ZrWidget, int column, int row, char* buffer)
{
    mSafeStrCpyN(buffer, kSheetTooltipSize, GetResSheetToolTip(column, row).c_str());
}

// ---- Buttons and fields ----

void EditAccepted(ZrWidget field, const void*)
{
    if (W().selectedRow <= 0) return;
    const char* typed = ZrTextFieldInput(field);
    // A preview: the typed text is expanded for the selected row and put into the second field.
    // Nothing is committed before Ok.
    std::vector<char> out(kEditFieldSize, 0);
    ExpandResSheetText(out.data(), kEditFieldSize, typed ? typed : "", W().selectedRow);
    if (ZrWidget show = Find("ResourceShowMTF")) ZrSetTextFieldInput(show, out.data());
}

int CancelPressed(ZrWidget)
{
    const int row = W().selectedRow;
    // Both fields go back to the model's texts, while the row stays selected and can be edited on.
    if (row > 0) Fields(GetResSheetCell(4, row).text, GetResSheetCell(5, row).text);
    return 0;
}

int OkPressed(ZrWidget)
{
    const char* typed = ZrTextFieldInput(Find("ResourceEditMTF"));
    // Copied because Commit clears the field that this pointer came from.
    std::string text = typed ? typed : "";
    text = text.substr(0, kEditFieldSize - 1);
    CommitEditResField(text.c_str());
    return 0;
}

int ApplyLanguagesPressed(ZrWidget)
{
    ApplyCheckedLanguages();
    // The number of languages sets how many rows a line takes, so the old row number may now stand
    // for another text. If the rows go line by line, row 5 belongs to the third line with 2
    // languages and to the second with 3.
    SetSelected(-1, -1);
    EnableEditButtons(false);
    return 0;
}

int NewLanguagePressed(ZrWidget)
{
    // A new language inherits from the one selected in the tree, so there must be one.
    if (GetSelectedTreeLanguage().empty()) {
        EditResNotice("AddNewLanguagePopupTitle", Text("ChooseLangToInherit"), kNoticeIconInfo);
        return 0;
    }
    OpenAddNewLanguage();
    RunPopupCallback(kPkg, "AddNewLanguage");
    return 0;
}

int ImportPressed(ZrWidget)
{
    std::string path = GetPrefSTR(kPkg, "EditResImportPath");
    char file[kFileDialogPathSize] = "";
    char folder[kPathBufSize] = "";
    // The file imported last is offered again if it can still be read, its path split into name
    // and folder. Otherwise the dialog starts with import.res and a default folder.
    if (!path.empty() && CanReadFile(path.c_str())) {
        ModifyFileName(file, path.c_str(), "t");
        ModifyFileName(folder, path.c_str(), "h");
    } else {
        mSafeStrCpy(file, "import.res");
        mSafeStrCpy(folder, ExpandFullPath("$ZR_SF_PERSONAL"));
    }
    strpseq* filters = NewStrPSeq(2);
    AppendStrPSeq(filters, Text("FilterRes"), const_cast<char*>("*.res"));
    AppendStrPSeq(filters, Text("FilterAll"), const_cast<char*>("*.*"));
    int index = GetPrefINT(kPkg, "EditResImportFilterInx");
    char* chosen = ChooseFileToRead(file, Find("Window"), filters, &index, folder, nullptr);
    DeleteStrPSeq(filters);
    // Returning before the preferences are written keeps the remembered path and filter when no
    // file was chosen.
    if (!chosen || !*chosen) return 0;
    const std::string picked = chosen;
    const int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
    PutPrefINT(kPkg, "EditResImportFilterInx", index);
    PutPrefSTR(kPkg, "EditResImportPath", picked.c_str());
    SavePrefs();
    if (pushed) ZrPopCursor();
    // The import's dialog unlocks the window when it ends.
    Lock();
    ImportIntoResSheet(picked.c_str());
    return 0;
}

int CopyFileAsLangPressed(ZrWidget)
{
    OpenCopyFileAsLang();
    RunPopupCallback(kPkg, "CopyFileAsLang");
    return 0;
}

int DocRsPressed(ZrWidget)
{
    OpenDocRs();
    RunPopupCallback(kPkg, "EditResDocRs");
    return 0;
}

int SaveAllPressed(ZrWidget)
{
    SaveAllResSheet();
    if (ZrWidget sheet = Find("ResourceData")) ZrRepaintSheet(sheet);
    return 0;
}

int ReloadPressed(ZrWidget)
{
    // The order matters: edits are saved before the databases are read again, and the view is kept
    // while the old widgets can still be read. OpenEditRes at the end builds a window only if the
    // rebuild has not already made one.
    SaveAllResSheet();
    KeepEditResView(nullptr);
    if (const char* mainPkg = GetMainPkgName()) ReloadPkgDbs(mainPkg);
    ReloadUserInterface();
    OfferMainPkgLanguages();
    OpenEditRes();
    RunPopupCallback(kPkg, kPopup);
    return 0;
}

void HideDocRs()
{
    if (ZrWidget docrs = ZrGetWidgetExact(kPkg, "EditResDocRs", "Window"))
        if (ZrIsPopupVisible(docrs)) ZrPopupHide(docrs);
}

// Unsaved edits the user let go: the next show reads the files again.
void Discard()
{
    // Both steps are needed: ShowEditRes reads the arguments again only on a first show, and then
    // only if the sheet holds no unsaved edits.
    ResetResSheet();
    W().firstShow = true;
}

int ClosePressed(ZrWidget) { return CloseEditRes(); }

// Unsaved edits saved or dropped as the user answers; false when a third button ("Cancel")
// was the answer.
bool SavedOrDiscarded(const char* third)
{
    if (!IsResSheetModified()) return true;
    const char* answer =
        EditResNotice("Save", Text("SaveBeforeClose"), kNoticeIconQuestion, 1, "Yes", "No", third);
    // An answer other than Cancel or Yes counts as No and drops the edits.
    if (std::strcmp(answer, "Cancel") == 0) return false;
    if (std::strcmp(answer, "Yes") == 0)
        SaveAllResSheet();
    else
        Discard();
    return true;
}

int FrameClosing(ZrWidget)
{
    // The result is not looked at: 1 is returned whatever the answer was. CloseEditRes, in
    // contrast, stops when the answer is Cancel.
    SavedOrDiscarded("_nil");
    HideDocRs();
    return 1;
}

// ---- Showing and laying out ----

void FillEditResWindow()
{
    if (ZrWidget dd = Find("CurrentResDD")) FillResFileDropDown(dd);
    OfferMainPkgLanguages();
    // The tree is filled before the ticks are set, since they belong to its items.
    FillLanguageTree(Tree());
    CheckShownLanguages(Tree());
}

void RegisterCallers(PopupCallArgs* opener)
{
    // Copied only if the opener gave it, so an option left out stays out instead of being present
    // with a null value.
    auto pass = [opener](PopupCallArgs* args, const char* name) {
        if (opener && HasPopupArg(opener, name)) PutPopupArg(args, name, GetPopupArg(opener, name));
    };
    PopupCallArgs* edit = NewPopupCallArgs(nullptr);
    PutPopupArg(edit, "reloadAfterImport", reinterpret_cast<void*>(&ReloadAfterImport));
    PutPopupArg(edit, "unLockFn", reinterpret_cast<void*>(&Unlock));
    for (const char* name :
         {"newLangFk", "userAccess", "displayNames", "nonEditLangs", "copyTextsLang"})
        pass(edit, name);
    PutPopupCaller(kPkg, "EditRes", &NoReturn, edit);
    PopupCallArgs* search = NewPopupCallArgs(nullptr);
    // The search code asks for these by the same names and casts the functions back to its own
    // types, so a change of name or signature must be made on both sides. The widgets belong to
    // the present build, so the registration has to be repeated after a rebuild; the first show
    // does that.
    PutPopupArg(search, "sheetWidget", Find("ResourceData"));
    PutPopupArg(search, "ddWidget", Find("CurrentResDD"));
    PutPopupArg(search, "selectedY", reinterpret_cast<void*>(&SelectedRow));
    PutPopupArg(search, "setSheetSelected", reinterpret_cast<void*>(&SetSelected));
    PutPopupArg(search, "resourceDataSelect", reinterpret_cast<void*>(&ResourceDataSelect));
    PutPopupCaller(kPkg, "EditResSearch", &NoReturn, search);
    PopupCallArgs* language = NewPopupCallArgs(nullptr);
    PutPopupArg(language, "tv", Find("LanguageInheritTV"));
    PutPopupArg(language, "parentLang", reinterpret_cast<void*>(&ParentLanguage));
    PutPopupCaller(kPkg, "EditResNewLang", &NoReturn, language);
}

void ShowEditRes(ZrWidget)
{
    PopupCallArgs* opener = FindPopupCallArgs(kPkg, "EditResPopup");
    if (opener)
        if (void* hook = GetPopupArg(opener, "newLangFk"))
            SetNewLanguageHook(reinterpret_cast<ResNewLanguageFn>(hook));
    // A build sets firstShow, and so does dropping unsaved edits. Other shows skip this set-up,
    // refill the lists and repaint the sheet.
    if (W().firstShow) {
        RegisterCallers(opener);
        ZrEnableWidget(Find("AddNewLanguageBTN"), 0);
        EnableEditButtons(false);
        SetResSheetFirstFill();
        // Edits that a rebuild of the user interface met stay (the model outlives the window).
        if (!IsResSheetModified()) ReadEditResArgs();
        if (Kept().kept) {
            // Set before the lists are filled, so that these come up with the kept file and
            // languages. The file was kept by name and gets its id anew, as a reloaded database
            // may number its files differently.
            SetResSheetFile(FindResSheetFile(Kept().file.c_str()));
            SetResSheetLanguages(Kept().languages);
        }
    }
    FillEditResWindow();
    // Placed after the fill because it works on the items of the newly filled tree.
    if (W().firstShow) RestoreKeptView();
    W().firstShow = false;
    if (ZrWidget sheet = Find("ResourceData")) ZrRepaintSheet(sheet);
}

void Resized(ZrWidget window, int width, int height)
{
    // The size of a minimized window is no use for the layout; it would shrink the sheet to its
    // smallest height.
    if (window && ZrIsMinimized(window)) return;
    ResizeEditResWindow(width, height);
}

void TreeSelected(TreeViewItem*, TreeViewItem* item, int)
{
    ZrEnableWidget(Find("AddNewLanguageBTN"), item ? 1 : 0);
}

void Below(ZrWidget w, ZrWidget above, int gap, int x)
{
    ZrSetWidgetPos(w, x, ZrGetWidgetDown(above) + gap);
}

void RightOf(ZrWidget w, ZrWidget left, int gap)
{
    ZrSetWidgetPos(w, ZrGetWidgetRight(left) + gap, ZrGetWidgetY(left));
}

void LayoutEditResWindow()
{
    ZrWidget tree = Find("LanguageInheritTV"), add = Find("AddNewLanguageBTN");
    ZrWidget apply = Find("SetNewLanguageBTN");
    ZrWidget dd = Find("CurrentResDD"), sheet = Find("ResourceData");
    ZrWidget editMsg = Find("ResourceEditMSG"), edit = Find("ResourceEditMTF");
    ZrWidget showMsg = Find("ResourceShowMSG"), show = Find("ResourceShowMTF");
    ZrWidget ok = Find("EditResOkBTN"), cancel = Find("EditResCancelBTN");
    ZrWidget container = Find("EditContainer"), inheritance = Find("InheritanceContainer");
    // Below this test, positions are read from controls placed earlier, so the steps cannot be
    // reordered freely: the first container needs its size before the second goes under it, and
    // the second needs its own before the bottom row does.
    if (!tree || !sheet || !show || !ok) return;
    Below(apply, tree, 12, 10);
    ZrSetWidgetPos(add, ZrGetWidgetRight(tree) - ZrGetWidgetWidth(add), ZrGetWidgetY(apply));
    ZrAutoSizeWidget(inheritance, 5);
    ZrSetWidgetPos(container, 10, ZrGetWidgetDown(inheritance) + 12);
    Below(sheet, dd, 12, 10);
    Below(editMsg, sheet, 12, ZrGetWidgetX(sheet));
    Below(edit, editMsg, 12, ZrGetWidgetX(sheet));
    // The second field ends flush with the sheet; the space left between the two fields holds Ok
    // and Cancel.
    ZrSetWidgetPos(show, ZrGetWidgetRight(sheet) - ZrGetWidgetWidth(show), ZrGetWidgetY(edit));
    ZrSetWidgetPos(showMsg, ZrGetWidgetX(show), ZrGetWidgetY(editMsg));
    const int gapLeft = ZrGetWidgetRight(edit), gapRight = ZrGetWidgetX(show);
    // Centred in the gap: if the first field ends at 300, the second starts at 400 and the button
    // is 60 wide, x is (300 + 400 - 60) / 2 = 320.
    const int okX = (gapLeft + gapRight - ZrGetWidgetWidth(ok)) / 2;
    const int cancelX = (gapLeft + gapRight - ZrGetWidgetWidth(cancel)) / 2;
    ZrSetWidgetPos(ok, okX, ZrGetWidgetDown(edit) - ZrGetWidgetHeight(ok));
    ZrSetWidgetPos(cancel, cancelX, ZrGetWidgetY(ok) - 12 - ZrGetWidgetHeight(cancel));
    ZrAutoSizeWidget(container, 5);
    const int y = ZrGetWidgetDown(container) + 12;
    ZrWidget import = Find("ImportToCurrentBTN"), copy = Find("CopyFileAsLangBTN");
    ZrWidget docrs = Find("DocRsBTN"), close = Find("CloseButton");
    ZrWidget save = Find("SaveAllBTN"), reload = Find("ReloadBTN");
    ZrSetWidgetPos(import, ZrGetWidgetX(container), y);
    RightOf(copy, import, 6);
    RightOf(docrs, copy, 6);
    // The right-hand group ends at the container's right edge, unless its texts (German ones
    // are longer) would then run into the left-hand group: then it follows that group, and the
    // window grows to hold the row.
    const int rightGroup =
        ZrGetWidgetWidth(reload) + 6 + ZrGetWidgetWidth(save) + 6 + ZrGetWidgetWidth(close);
    // With the container ending at 700 and a right-hand group 242 wide, the group starts at 458 as
    // long as the left-hand one ends by 440. If that one ends at 460, the group starts at 478 and
    // reaches 720.
    const int reloadX =
        std::max(ZrGetWidgetRight(container) - rightGroup, ZrGetWidgetRight(docrs) + 18);
    ZrSetWidgetPos(reload, reloadX, y);
    RightOf(save, reload, 6);
    RightOf(close, save, 6);
}

void SizeTextFields()
{
    ZrWidget sheet = Find("ResourceData"), cancel = Find("EditResCancelBTN");
    // For a sheet 700 wide and a button 70 wide this is 350 - 15 - 35 = 300. Two such fields leave
    // 100 between them: the button and 15 on either side. The floor of 40 keeps the width positive
    // in a narrow window.
    const int width = ZrGetWidgetWidth(sheet) / 2 - 15 - ZrGetWidgetWidth(cancel) / 2;
    ZrSetWidgetWidth(Find("ResourceEditMTF"), std::max(width, 40));
    ZrSetWidgetWidth(Find("ResourceShowMTF"), std::max(width, 40));
}

int32_t Commit(const char* text)
{
    // Without a selected data row there is no target and the result is 0. The row is read before
    // the selection is dropped below, so a caller must select again before the next commit.
    const int row = W().selectedRow;
    if (row <= 0 || !text) return 0;
    const int32_t stored = SetResSheetText(1, row, text);
    SetSelected(-1, -1);
    EnableEditButtons(false);
    if (ZrWidget sheet = Find("ResourceData")) ZrSetWidgetFocus(sheet);
    if (ZrWidget field = Find("ResourceEditMTF")) ZrSetTextFieldInput(field, "");
    return stored;
}

}  // namespace

void OpenEditRes()
{
    // Built if it does not exist yet, otherwise just shown again. The popup runs ShowEditRes,
    // which fills the lists.
    if (!Find("Window")) BuildEditResWindow();
    ZrPopupShow(Find("Window"));
}

void KeepEditResView(const char* added)
{
    KeptView& kept = Kept();
    // Cleared first, so that a call without a visible window leaves nothing of an earlier view to
    // be restored.
    kept = KeptView();
    TreeView* tree = Tree();
    ZrWidget window = Find("Window");
    if (!tree || !window || !ZrIsPopupVisible(window)) return;
    kept.kept = true;
    kept.languages = GetResSheetLanguages();
    kept.file = GetResSheetFileName();
    kept.ticked = GatherCheckedLanguageKeys(tree);
    for (TreeViewItem* item : TreeItems(tree))
        if (TreeViewIsItemExpanded(item)) kept.expanded.push_back(TreeViewGetItemPath(item));
    // Kept as a path and not as a pointer, since the tree items do not outlast the old window.
    if (TreeViewItem* item = TreeViewGetCurrentItem(tree))
        kept.selected = TreeViewGetItemPath(item);
    kept.added = added ? added : "";
}

void ReopenEditRes(double x, double y, float, float)
{
    // The build sets firstShow, so the show that follows applies the kept view. The position is
    // set in between, so the window comes up in its place.
    BuildEditResWindow();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

void BuildEditResWindow()
{
    if (!GetRSPkgParent("ZREditRes")) PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenEditRes);
    WindowState& w = W();
    // Drops the selection and the resize offsets, which were measured on the widgets of the
    // earlier build, and marks the next show as the first.
    w = WindowState();
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &ShowEditRes, &FrameClosing, 1, &Resized,
                    nullptr, 760, 700, Text("EditResPopupTitle"), 0, 0, 1, 0, 0, 0, 560, 0, 560, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 760, 700, nullptr, 0, 0);
    Put("Control", control);
    // Unsaved edits must outlast a rebuild of the window, so the model is reset only when there
    // are none.
    if (!IsResSheetModified()) ResetResSheet();
    SetResSheetFirstFill();

    // Many of the positions given from here on are provisional: LayoutEditResWindow moves the
    // controls once they all exist.
    ZrWidget inheritance = CreateContainer(control, nullptr, 10, 10, 300, 160,
                                           Text("EditResInheritanceContainerLabel"));
    Put("InheritanceContainer", inheritance);
    TreeViewCallbacks callbacks {};
    callbacks.selectionChanged = &TreeSelected;
    TreeView* tree = TreeViewCreateWithChecks(inheritance, 10, 20, 250, 100, 0, &callbacks);
    // The tree's container widget is what gets stored; Tree() finds the TreeView from it again.
    if (tree) Put("LanguageInheritTV", tree->container);
    PutLanguageTreeImages(tree);
    Put("SetNewLanguageBTN", CreateButton(inheritance, &ApplyLanguagesPressed, 10, 132,
                                          Text("EditResSetNewLanguageLabel"), 1, 0, nullptr));
    ZrWidget add = CreateButton(inheritance, &NewLanguagePressed, 100, 132,
                                Text("EditResCreateNewLanguageLabel"), 0, 0, nullptr);
    ZrSetToolTip(add, Text("ChooseLangToInherit"));
    Put("AddNewLanguageBTN", add);

    ZrWidget container = CreateContainer(control, nullptr, 10, 180, 700, 400, "");
    Put("EditContainer", container);
    ZrWidget message =
        CreateMessage(container, 10, 16, Text("EditResCurrentResourceLabel"), nullptr);
    Put("CurrentResMSG", message);
    ZrWidget dd = CreateDropDownListBox(
        container,
        [](ZrWidget, const char*, const char* name) {
            // An entry's name is the file id in decimal; a null name gives 0. The selected row
            // belonged to the file shown before, so the selection is dropped and the edit buttons
            // go off with it.
            SetResSheetFile(name ? std::atoi(name) : 0);
            BuildResSheetRows(GetResSheetData(), GetResSheetFile());
            SetSelected(-1, -1);
            EnableEditButtons(false);
        },
        ZrGetWidgetRight(message) + 6, 16, 50, 200);
    Put("CurrentResDD", dd);
    // Centres the label on the list: with the list at 16, 24 high, and a label 14 high, the label
    // goes to 16 + (24 - 14) / 2 = 21.
    ZrSetWidgetY(message,
                 ZrGetWidgetY(dd) + (ZrGetWidgetHeight(dd) - ZrGetWidgetHeight(message)) / 2);
    // The sheet gets its size and cells through these callbacks, so code elsewhere shows a change
    // in the model by asking for a repaint.
    RSSheetCallbacks sheetCallbacks {};
    sheetCallbacks.select = &SheetClicked;
    sheetCallbacks.cell = &CellFormat;
    sheetCallbacks.size = &SheetSize;
    sheetCallbacks.acceptEdit = &SheetCommit;
    sheetCallbacks.tooltip = &SheetTooltip;
    sheetCallbacks.contextMenu = &FillResSheetContextMenu;
    ZrWidget sheet = CreateSheet(container, kResSheetColumns, 0, 0, 1, 1, 0, 1, &sheetCallbacks, 10,
                                 ZrGetWidgetDown(dd) + 12, 200, 200);
    Put("ResourceData", sheet);
    // The first resize also reckons with 12 rows when it measures its offsets; keep the two in
    // step.
    ZrAutoSizeSheet(sheet, kResSheetColumns, 12);
    ZrWidget editMsg =
        CreateMessage(container, 10, ZrGetWidgetDown(sheet) + 12, Text("ResourceEdit"), nullptr);
    Put("ResourceEditMSG", editMsg);
    Put("ResourceEditMTF",
        CreateMultiLineTxtField(container, 0, 1, &EditAccepted, nullptr, nullptr, 10,
                                ZrGetWidgetDown(editMsg) + 12, -300, 0, 80, "", 0, 0, nullptr));
    Put("EditResCancelBTN",
        CreateButton(container, &CancelPressed, 320, 10, Text("Cancel"), 0, 0, nullptr));
    Put("EditResOkBTN", CreateButton(container, &OkPressed, 400, 10, Text("Ok"), 0, 0, nullptr));
    ZrWidget showMsg =
        CreateMessage(container, 400, ZrGetWidgetY(editMsg), Text("ResourceShow"), nullptr);
    Put("ResourceShowMSG", showMsg);
    Put("ResourceShowMTF",
        CreateMultiLineTxtField(container, 0, 1, nullptr, nullptr, nullptr, 400,
                                ZrGetWidgetDown(showMsg) + 12, -300, 0, 80, "", 0, 1, nullptr));

    Put("ImportToCurrentBTN", CreateButton(control, &ImportPressed, 10, 600,
                                           Text("ImportToCurrentItemLabel"), 0, 0, nullptr));
    Put("CopyFileAsLangBTN", CreateButton(control, &CopyFileAsLangPressed, 100, 600,
                                          Text("CopyFileAsLangLabel"), 0, 0, nullptr));
    Put("DocRsBTN", CreateButton(control, &DocRsPressed, 200, 600, Text("DocRs"), 0, 0, nullptr));
    Put("CloseButton",
        CreateButton(control, &ClosePressed, 600, 600, Text("Close"), 0, 1, nullptr));
    Put("SaveAllBTN", CreateButton(control, &SaveAllPressed, 500, 600,
                                   Text("EditResSaveAllItemLabel"), 0, 0, nullptr));
    Put("ReloadBTN",
        CreateButton(control, &ReloadPressed, 400, 600, Text("Reload"), 0, 0, nullptr));

    // The window can be built more than once in a run, but the callback is to be added once.
    static bool resetAtQuit = false;
    if (!resetAtQuit) {
        PutQuitCallback(&ResetResSheet);
        resetAtQuit = true;
    }
    // From the inside out: the fields' widths, then the positions, then the control round them and
    // the popup round the control.
    SizeTextFields();
    LayoutEditResWindow();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
    EnableEditButtons(false);
    ZrEnableWidget(add, 0);
}

int32_t IsDocRsShowRefRes()
{
    ZrWidget box = ZrGetWidgetExact(kPkg, "EditResDocRs", "ShowRefResCHB");
    // The result is also 0 while the dialog with this check box does not exist.
    return box && ZrIsCheckBoxWidgetSelected2(box, "all") ? 1 : 0;
}

int32_t IsDocRsParsed()
{
    ZrWidget box = ZrGetWidgetExact(kPkg, "EditResDocRs", "ParsedResCHB");
    return box && ZrIsCheckBoxWidgetSelected2(box, "all") ? 1 : 0;
}

int32_t GetEditResSelectedRow() { return W().selectedRow; }

void SelectResSheetCell(int column, int row)
{
    if (column < 0 || row < 0) return;
    ZrWidget sheet = Find("ResourceData");
    // A click on the header sorts by that column and scrolls so that the selected row comes second
    // in view. Without a selection, -1 - 1 is raised to 0, the top.
    if (row == 0) {
        SortResSheet(column);
        if (sheet) {
            ZrSetSheetViewStart(sheet, 0, std::max(0, W().selectedRow - 1));
            ZrRepaintSheet(sheet);
        }
        return;
    }
    SetSelected(column, row);
    // Whichever column was clicked, the fields take columns 4 and 5 of the row. A read-only row
    // empties both and switches the buttons off, so no text is left from the row selected before.
    const ResSheetCell own = GetResSheetCell(4, row);
    if (own.readOnly) {
        EnableEditButtons(false);
        Fields("", "");
    } else {
        EnableEditButtons(true);
        Fields(own.text, GetResSheetCell(5, row).text);
    }
}

int32_t CommitEditResField(const char* text) { return Commit(text); }

int32_t CloseEditRes()
{
    // After Cancel the edits stay, the other dialog stays open and the result is 0.
    if (!SavedOrDiscarded("Cancel")) return 0;
    HideDocRs();
    return 1;
}

void ResizeEditResWindow(int width, int height)
{
    WindowState& w = W();
    ZrWidget control = Find("Control"), sheet = Find("ResourceData");
    if (!Find("ResourceShowMTF") || !sheet) return;
    // The two text columns share what is left after 355 is taken off: at width 760 that is (760 -
    // 355) / 2 = 202 each. A narrow window gives 0 and not a negative width.
    const int free = (width - 30 - 100 - 30 - 100 - 0 - 95) / 2;
    w.widths[4] = w.widths[5] = std::max(free, 0);
    if (w.firstResize) {
        // The first call is the yardstick: its height counts as 12 rows, and the rest is taken as
        // fixed. A window 700 high gives 700 - 240 = 460, a sheet 250 high gives 10.
        w.sheetOffset = ZrGetWidgetHeight(sheet) - kRowPitch * 12;
        w.windowOffset = height - kRowPitch * 12;
        w.firstResize = false;
    }
    // With those offsets, height 800 gives (800 - 460) / 20 = 17 rows and a sheet of 17 * 20 + 10
    // = 350, so it grows by the same 100 as the window. Fractions of a row are dropped, and at
    // least one row stays.
    double e = double(height - w.windowOffset) / kRowPitch;
    if (e < 1 && std::fabs(e - 1) > 1e-10) e = 1;
    const int rows = std::max(1, int(e));
    ZrAutoSizeSheet(sheet, kResSheetColumns, rows + 1);
    ZrSetWidgetHeight(sheet, rows * kRowPitch + w.sheetOffset);
    // The fields take their width from the sheet and the layout reads both, so these steps follow
    // the sheet's new size. The control comes last and takes the window's size.
    SizeTextFields();
    ZrRepaintSheet(sheet);
    LayoutEditResWindow();
    if (control) ZrSetWidgetSize(control, width, height);
}

int32_t GetEditResColumnWidth(int32_t column)
{
    return column >= 0 && column < kResSheetColumns ? W().widths[column] : 0;
}

// The export of missing translations in the kernel reads the editor's database and options.
[[maybe_unused]] static const bool kDocRsEditorRegistered = [] {
    // Static, so the registered address stays good after this function returns. It runs during
    // static initialization; the two check box hooks answer 0 until their dialog has been built.
    static const DocRsEditorHooks hooks {&GetResSheetData, &IsDocRsParsed, &IsDocRsShowRefRes};
    SetDocRsEditorHooks(&hooks);
    return true;
}();
