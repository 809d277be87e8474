// The price-list dialog: built once from its layout script, refilled every time it shows.
#include "dravik/main/pricelistdlg.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dravik/main/popupkit.h"
#include "dravik/main/pricelist.h"
#include "dravik/main/pricelistimport.h"
#include "dravik/main/quotation.h"
#include "dravik/main/series.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/comdial.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"

// Runs the price-list dialog from its first build to the choice being stored. Widgets are looked
// up by name at each use, so the functions share no widget pointers except the opener. Showing the
// window refills the drop-down, lays the widgets out and then compares the password field with the
// selected list. OK and Apply repeat that comparison before they apply the list, and a successful
// apply updates the run's choice, the package and the preference together.
ZR_SOURCE_NAME("dravik/main/pricelistdlg");

namespace {

constexpr const char kPkg[] = "DravikMain";
constexpr const char kPopup[] = "Pricelist";
constexpr int32_t kImportKind = 257;

// Changes only after an apply that succeeded, so a failed one leaves the earlier choice standing.
std::string gSelected;
int32_t (*gLevelCheck)(int32_t) = nullptr;
// Set by each opening, to null when there is no opener, and cleared on closing.
ZrWidget gOpener = nullptr;
// Set while the dialog opens from a window: it is shown over that window, once laid out.
bool gPlaceOverOpener = false;

// Null when no widget has that name, as before the first build or for the import widgets at a
// level that lacks them; callers test for this where it can happen.
ZrWidget W(const char* name) { return ZrGetWidget(kPkg, kPopup, name); }

// Asked while the dialog is built, so a change of level shows only after the next build.
bool ImportAllowed() { return (gLevelCheck ? gLevelCheck : &IsUserLevelAllowed)(kImportKind); }

// Never null: a missing field reads as the empty text, which callers can compare or dereference
// directly.
const char* FieldText(ZrWidget field)
{
    const char* text = field ? ZrTextFieldInput(field) : nullptr;
    return text ? text : "";
}

void ClearPassword()
{
    if (ZrWidget field = W("PasswrdTF")) ZrSetTextFieldInput(field, "");
}

// Closed, the dialog hands the keyboard back to the one it was opened from: the window system
// would give it to the main window, which then covers that dialog.
int CloseToOpener()
{
    ZrPopupHide(W("Window"));
    ZrWidget opener = gOpener;
    // Cleared before the opener is shown, so the next closing cannot return to an old one.
    gOpener = nullptr;
    // An opener that was itself closed in the meantime stays closed.
    if (opener && ZrIsPopupVisible(opener)) ZrPopupShow(opener);
    return 1;
}

ZrWidget Put(const char* name, ZrWidget widget)
{
    return DravikPutPopupWidget(kPopup, name, widget);
}

void WrongPassword()
{
    ZrDoNoticeRs(kPkg, W("Window"), "WrongPasswrd", kNoticeIconStop, 1, "Ok", nullptr, nullptr);
}

// ApplyButton open exactly when the field holds the selected list's password; the field open
// when it does not.
void ShowPasswordState()
{
    // For a list without a password the empty field is already right: Apply opens and the field is
    // locked.
    const bool right = DravikCheckSelectedPriceListPassword();
    ZrEnableWidget(W("ApplyButton"), right);
    ZrEnableWidget(W("PasswrdTF"), !right);
}

// Opens Apply whatever was typed; the text is compared only when the button is pressed.
void PasswordAccepted(ZrWidget, const void*) { ZrEnableWidget(W("ApplyButton"), 1); }

// A widget beside another on its row: gap pixels right of it.
void PlaceRightOf(ZrWidget widget, ZrWidget left, int gap)
{
    ZrSetWidgetPos(widget, ZrGetWidgetRight(left) + gap, ZrGetWidgetY(left));
}

void LayoutImport()
{
    ZrWidget field = W("ImportTXTF"), browse = W("ImportBrowseBTN"), import = W("ImportBTN");
    ZrWidget password = W("PasswrdTF");
    // These widgets exist only if the level allowed the import at build time; without them the row
    // is left out and the container ends below the password.
    if (!field || !browse || !import) return;
    ZrSetWidgetPos(field, ZrGetWidgetX(W("PasswrdMSG")), ZrGetWidgetDown(password) + 16);
    ZrSetWidgetRight(field, ZrGetWidgetRight(password));
    PlaceRightOf(browse, field, 4);
    PlaceRightOf(import, browse, 4);
}

void LayoutButtons()
{
    // Works from right to left: Apply ends at the container's right edge, then Cancel and OK
    // follow with gaps of 6. It needs the container's final size, so the container is sized first.
    ZrWidget container = W("ChangeContainer");
    ZrWidget ok = W("OkButton"), cancel = W("CancelButton"), apply = W("ApplyButton");
    ZrSetWidgetY(apply, ZrGetWidgetDown(container) + 12);
    // Moved, not stretched, to the container's right edge.
    ZrSetWidgetX(apply, ZrGetWidgetRight(container) - ZrGetWidgetWidth(apply));
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), ZrGetWidgetY(apply));
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), ZrGetWidgetY(apply));
    // When the row is wider than the container, it is laid from the left instead and the container
    // grows to match. With three buttons of 80 the row takes 252; in a container of 200, OK goes
    // to 12, Cancel to 98 and Apply to 184, and the container's right edge moves to 264.
    if (ZrGetWidgetWidth(container) >= ZrGetWidgetRight(apply) - ZrGetWidgetX(ok)) return;
    ZrSetWidgetX(ok, 12);
    PlaceRightOf(cancel, ok, 6);
    PlaceRightOf(apply, cancel, 6);
    ZrSetWidgetRight(container, ZrGetWidgetRight(apply));
}

}  // namespace

const std::string& DravikSelectedPriceList() { return gSelected; }
void DravikForgetSelectedPriceList() { gSelected.clear(); }

void SetPriceListDialogLevelCheck(int32_t (*allowed)(int32_t kind)) { gLevelCheck = allowed; }

void DravikBuildPriceListDialog()
{
    // The names given here are the ones the layout and the callbacks look up, so a renamed widget
    // must be renamed there too.
    ZrWidget control = DravikBeginPopupWindow(kPopup, "pricelist.res", &DravikReopenPriceListDialog,
                                              &DravikPriceListShown, nullptr);
    ZrWidget box = Put("ChangeContainer",
                       CreateRSContainer(kPkg, kPopup, "ChangeContainer", control, nullptr));
    Put("PricelistsDropDownMSG", CreateRSMessage(kPkg, kPopup, "PricelistsDropDownMSG", box));
    Put("PricelistsDropDown",
        CreateRSDropDownListBox(kPkg, kPopup, "PricelistsDropDown", box, &DravikPriceListSelected));
    Put("PasswrdMSG", CreateRSMessage(kPkg, kPopup, "PasswrdMSG", box));
    Put("PasswrdTF",
        CreateRSTxtField(kPkg, kPopup, "PasswrdTF", box, &PasswordAccepted, nullptr, nullptr));
    if (ImportAllowed()) {
        Put("ImportTXTF",
            CreateRSTxtField(kPkg, kPopup, "ImportTXTF", box, nullptr, nullptr, nullptr));
        Put("ImportBrowseBTN",
            CreateRSButton(kPkg, kPopup, "ImportBrowseBTN", box, &DravikPriceListBrowse));
        Put("ImportBTN", CreateRSButton(kPkg, kPopup, "ImportBTN", box, &DravikPriceListImport));
    }
    ZrAutoSizeWidget(box, 5);
    // The buttons belong to the control and not to the box, so sizing the box around its content
    // leaves them out.
    Put("OkButton", CreateRSButton(kPkg, kPopup, "OkButton", control, &DravikPriceListOk));
    Put("CancelButton",
        CreateRSButton(kPkg, kPopup, "CancelButton", control, &DravikPriceListCancel));
    Put("ApplyButton", CreateRSButton(kPkg, kPopup, "ApplyButton", control, &DravikPriceListApply));
    DravikEndPopup();
    DravikLayoutPriceListDialog();
}

void DravikLayoutPriceListDialog()
{
    ZrWidget listLabel = W("PricelistsDropDownMSG"), list = W("PricelistsDropDown");
    ZrWidget passwordLabel = W("PasswrdMSG"), password = W("PasswrdTF");
    if (!listLabel || !list || !passwordLabel || !password) return;
    // Both fields are first placed beside their own labels, to find out how far right each label
    // pushes its field.
    PlaceRightOf(list, listLabel, 6);
    ZrSetWidgetY(passwordLabel, ZrGetWidgetDown(listLabel) + 12);
    PlaceRightOf(password, passwordLabel, 6);
    // The drop-down is at least 120 wide, and the password field takes the same width so that
    // their right edges agree.
    ZrSetWidgetWidth(list, std::max(ZrGetWidgetWidth(list), 120));
    ZrSetWidgetWidth(password, ZrGetWidgetWidth(list));
    // The wider label decides the common left edge, and both labels are then set against it. With
    // labels at 10 that are 60 and 90 wide, the fields start at 76 and 106; both move to 106, the
    // first label to 40, and the second stays at 10. Repeating this gives the same places, which
    // matters because the layout runs at every showing.
    int x = std::max(ZrGetWidgetX(list), ZrGetWidgetX(password));
    ZrSetWidgetX(list, x);
    ZrSetWidgetX(password, x);
    ZrSetWidgetPos(listLabel, x - 6 - ZrGetWidgetWidth(listLabel), ZrGetWidgetY(list));
    ZrSetWidgetX(passwordLabel, x - 6 - ZrGetWidgetWidth(passwordLabel));
    LayoutImport();
    // Sizes go from the inside out: the container, the buttons placed by its edges, the control
    // around both, and last the window.
    ZrAutoSizeWidget(W("ChangeContainer"), 5);
    LayoutButtons();
    ZrAutoSizeWidget(W("Control"), 6);
    ZrAutoSizeWidget(W("Control"), 6);
    ZrAutoSizePopup(W("Window"));
}

void DravikFillPriceListDropDown()
{
    ZrWidget list = W("PricelistsDropDown");
    if (!list) return;
    // The list in use is the one stored last: a later run starts from it too, once the package
    // took it up (the calculation asks for its currency), not only once applied here.
    const bool inUse = !gSelected.empty() || DravikHasSelectedPriceList();
    // Empty when no list is in use, even if the preference still names one; the first entry is
    // then selected.
    const std::string chosen = inUse ? GetPrefSTR(kPkg, "Pricelist") : "";
    ZrClearDropDownListBox(list);
    // Must stay the first entry, because the fallback below selects index 0.
    ZrAppendDropDownListBox(list, GetRs(kPkg, "ZeroPrice"), kZeroPriceList);
    strseq* codes = NewStrSeq(4);
    strseq* labels = NewStrSeq(4);
    DravikGetPriceLists(codes, labels);
    // Codes and labels run in parallel: the same index belongs to the same list.
    for (int i = 0; i < CountSeq(codes); ++i)
        ZrAppendDropDownListBox(list, GetStrSeq(labels, i), GetStrSeq(codes, i));
    DeleteStrSeq(codes);
    DeleteStrSeq(labels);
    // The stored list may be gone, for example after an import that replaced the database;
    // ZeroPrice is selected then.
    if (!chosen.empty() && ZrIsMemberDropDownListBoxStr2(list, chosen.c_str()))
        ZrSelectDropDownListBoxStr2(list, chosen.c_str());
    else
        ZrSelectDropDownListBox(list, 0);
    ZrAutoSizeDropDownListBox(list, 100);
}

int32_t DravikCheckSelectedPriceListPassword()
{
    ZrWidget list = W("PricelistsDropDown");
    const char* code = list ? ZrGetDropDownListBoxSelection2(list) : nullptr;
    // Without a selection or a password field the answer is no, so nothing can be applied.
    if (!code || !W("PasswrdTF")) return 0;
    return DravikCheckPriceListPassword(code, FieldText(W("PasswrdTF")));
}

void DravikApplySelectedPriceList()
{
    ZrWidget list = W("PricelistsDropDown");
    const char* code = list ? ZrGetDropDownListBoxSelection2(list) : nullptr;
    if (!code) return;
    // A copy of its own, so the steps below do not depend on text held by the drop-down.
    const std::string name = code;
    ZrPushCursor(ZR_CURSOR_WAIT);
    // The three records of the choice move only together and only on success, and the preferences
    // are saved at once so that a later run finds the list.
    if (DravikApplyPriceList(name.c_str())) {
        gSelected = name;
        DravikSelectPriceList(name.c_str());
        PutPrefSTR(kPkg, "Pricelist", name.c_str());
        SavePrefs();
    }
    ZrPopCursor();
}

void DravikOpenPriceListDialog(ZrWidget opener)
{
    if (!W("Window")) DravikBuildPriceListDialog();
    gOpener = opener;
    // Only a dialog that was hidden is centred; one already open stays where the user moved it.
    gPlaceOverOpener = opener && !ZrIsPopupVisible(W("Window"));
    ZrPopupShow(W("Window"));
    // Reset after showing, so a later show by another path does not move the window again.
    gPlaceOverOpener = false;
}

void DravikReopenPriceListDialog(double x, double y, float, float)
{
    // A rebuild makes new widgets, so the old position is given back before showing. The opener is
    // kept, and closing still returns to it.
    DravikBuildPriceListDialog();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

void DravikPriceListShown(ZrWidget)
{
    // The order matters: filling changes the drop-down's width, which the layout uses, and the
    // password check needs the selection that filling made.
    DravikFillPriceListDropDown();
    DravikLayoutPriceListDialog();
    ShowPasswordState();
    // Over the calculation or the print dialog it was opened from, not off at the screen's edge.
    if (gPlaceOverOpener && gOpener) ZrCentrePopupOver(W("Window"), gOpener);
}

// Text left in the field is compared with the newly selected list's password.
void DravikPriceListSelected(ZrWidget, const char*, const char*) { ShowPasswordState(); }

int DravikPriceListOk(ZrWidget)
{
    if (!DravikCheckSelectedPriceListPassword()) {
        WrongPassword();
        ClearPassword();
        // 0 keeps the dialog open for another try, with the field emptied.
        return 0;
    }
    DravikApplySelectedPriceList();
    ClearPassword();
    DravikUpdateListRows(1);
    return CloseToOpener();
}

int DravikPriceListCancel(ZrWidget)
{
    // Only closes: a list already applied with Apply stays applied.
    ClearPassword();
    return CloseToOpener();
}

int DravikPriceListApply(ZrWidget)
{
    if (DravikCheckSelectedPriceListPassword()) {
        DravikApplySelectedPriceList();
        // Closed after use; selecting a list or the password field's callback can open it again.
        ZrEnableWidget(W("ApplyButton"), 0);
    } else {
        ZrEnableWidget(W("ApplyButton"), 0);
        WrongPassword();
        ClearPassword();
    }
    // The rows are rebuilt after a refused password as well.
    DravikUpdateListRows(1);
    return 0;
}

int DravikPriceListBrowse(ZrWidget)
{
    ZrWidget field = W("ImportTXTF");
    const char* current = FieldText(field);
    char folder[260];
    // Starts in the folder of the file already named, if that file exists, otherwise in the base
    // folder.
    if (*current && FileExists(current))
        ModifyFileName(folder, current, "h");
    else
        mSafeSPrintfN(folder, sizeof folder, "%s", GetBaseDir());
    strpseq* filters = NewStrPSeq(2);
    AppendStrPSeq(filters, GetRs(kPkg, "FilterXls"), const_cast<char*>("*.xls"));
    AppendStrPSeq(filters, GetRs(kPkg, "FilterAll"), const_cast<char*>("*.*"));
    char path[kComDialPathSize] = "";
    int index = 0;
    char* chosen = ZrChooseOpenFile(path, ZrGetWidget("ZR", "Main", "Window"), filters, &index,
                                    folder, nullptr);
    DeleteStrPSeq(filters);
    // When the user chose nothing, the field keeps its earlier text.
    if (chosen && field) {
        ZrSetTextFieldInput(field, chosen);
        ZrSetWidgetFocus(field);
    }
    return 0;
}

int DravikPriceListImport(ZrWidget)
{
    const char* path = FieldText(W("ImportTXTF"));
    if (!*path || !FileExists(path)) {
        ZrDoNoticeRs(kPkg, W("Window"), "NoSuchReadableFileLabel", kNoticeIconInfo, 1, "Continue",
                     nullptr, nullptr);
        return 0;
    }
    // The import keeps only the list it reads: the user confirms the loss of the others first.
    const std::string removed = DravikListsAnImportRemoves();
    // No question is asked when the database lists nothing or only the import's own list.
    if (!removed.empty()) {
        std::string text = GetRs(kPkg, "PriceImportReplaces");
        // The names are inserted as plain text and not through a format call, so a percent sign in
        // a label does no harm. A resource text without the mark gets the names at its end.
        size_t at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, removed);
        else
            text += " " + removed;
        const char* answer = ZrDoNoticeText(kPkg, W("Window"), text.c_str(), kNoticeIconQuestion, 2,
                                            "Yes", "No", nullptr);
        // Only an explicit Yes goes on; a notice that gives no answer counts as No.
        if (!answer || std::strcmp(answer, "Yes") != 0) return 0;
    }
    DravikImportPriceList(path);
    // Refilled whatever the result. The selected list may have been removed, so the selection, the
    // widths and the password state are all worked out again.
    DravikFillPriceListDropDown();
    DravikLayoutPriceListDialog();
    ShowPasswordState();
    return 0;
}
