// The material list editor.
#include "std/common/popup/editpopup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/construct.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/mtrlist.h"

namespace {

// Builds a dialog of fifteen check boxes in code and moves their states between the boxes, the
// package's settings record and the preferences. A box's group name ties the layout rows, the flag
// table and the registered widgets together, and its index in the flag table is its index in the
// record. Showing the popup fills the boxes from the record. OK and Apply write the boxes to the
// record first and the record to the preferences second, so the preferences are taken from the
// record and not from the boxes.
constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "EditPopup";
constexpr const char* kTexts = "StdCommonEditPopup";

// The check box of each flag, in record order.
struct Flag {
    const char* group;
    const char* item;
    const char* label;
};
// The position in this table is the index into the record's shown array and the argument of
// GetMaterialListPrefName, so the order must stay in step with both. DiscountCheckBox at index 6,
// for example, reads and writes shown[6].
const Flag kFlags[kMaterialListColumns] = {
    {"SupplierCheckBox", "supplier", "Supplier"},
    {"CategoryCheckBox", "category", "Category"},
    {"ReferenceCheckBox", "reference", "ProductReference"},
    {"DescriptionCheckBox", "description", "Description"},
    {"QuantityCheckBox", "quantity", "Quantity"},
    {"AtPriceCheckBox", "atprice", "aPrice"},
    {"DiscountCheckBox", "discount", "DiscountShort"},
    {"PriceCheckBox", "price", "Price"},
    {"TotPriceCheckBox", "totprice", "TotalPrice"},
    {"TotDiscountCheckBox", "totdiscount", "DiscountShort"},
    {"InstallationCheckBox", "installation", "Installation"},
    {"DeliveryCheckBox", "delivery", "Delivery"},
    {"PriceExclCheckBox", "priceexcl", "PriceExcVAT"},
    {"VatCheckBox", "vat", "VAT"},
    {"EndPriceCheckBox", "endprice", "FinalPrice"},
};

// The rows of each container, by check-box group.
const std::vector<std::vector<const char*>> kListRows = {
    {"CategoryCheckBox", "SupplierCheckBox", "DiscountCheckBox"},
    {"DescriptionCheckBox", "ReferenceCheckBox", "PriceCheckBox"},
    {"QuantityCheckBox", "AtPriceCheckBox"}};
// Together the two row tables place each of the fifteen groups once. A flag left out of both would
// get no box, and ApplyEditPopup would then store it as 0.
const std::vector<std::vector<const char*>> kTotalRows = {
    {"TotPriceCheckBox", "DeliveryCheckBox", "EndPriceCheckBox"},
    {"TotDiscountCheckBox", "PriceExclCheckBox"},
    {"InstallationCheckBox", "VatCheckBox"}};
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }

// Falls back to the key itself, so a text that is not found shows as its key and callers never get
// null.
const char* Rs(const char* key)
{
    const char* text = GetRs(kPkg, key);
    return text ? text : key;
}

// Compares the names by content and returns null for one that is not in the table. BuildRows uses
// the result unchecked, so each name in the row tables must also stand in kFlags.
const Flag* FlagOf(const char* group)
{
    for (const Flag& flag : kFlags)
        if (std::string(flag.group) == group) return &flag;
    return nullptr;
}

// Null when the package is not there or holds no record yet; callers have to check. The pointer
// refers to the package's property, so it is fetched anew for each use and not kept.
const MaterialListSettings* Settings()
{
    PkgObject* pkg = GetPkg(kPkg);
    return pkg ? reinterpret_cast<const MaterialListSettings*>(
                     GetPropOrNil(pkg, &StdCommonProp::MaterialListSettings))
               : nullptr;
}

void OnEditPopupShow(ZrWidget) { FillEditPopup(); }

// The order matters: SaveMaterialListPrefs reads the package's record, so saving before
// ApplyEditPopup would store the previous choice.
int OnEditPopupOk(ZrWidget)
{
    ApplyEditPopup();
    SaveMaterialListPrefs();
    ZrPopupHide(W("Window"));
    return 0;
}

int OnEditPopupApply(ZrWidget)
{
    ApplyEditPopup();
    SaveMaterialListPrefs();
    return 0;
}

// The boxes keep their unsaved ticks while hidden; the fill on the next show overwrites them from
// the record.
int OnEditPopupCancel(ZrWidget)
{
    ZrPopupHide(W("Window"));
    return 0;
}

// The rows of check-box groups: the first group of a row 12 pixels below the row above, each
// further one 6 pixels right of the one before.
void BuildRows(ZrWidget box, const std::vector<std::vector<const char*>>& rows)
{
    int y = 16;
    for (const auto& row : rows) {
        int x = 10, down = y;
        for (const char* group : row) {
            const Flag* flag = FlagOf(group);
            ZrWidget w = CreateCheckBox(box, nullptr, x, y, "", 0, 0, 0, nullptr);
            ZrAppendCheckBox(w, Rs(flag->label), flag->item);
            Put(group, w);
            x = ZrGetWidgetRight(w) + 6;
            // The lowest edge in the row sets where the next row starts. A row whose lowest box
            // ends at 34 puts the next one at 46.
            down = std::max(down, ZrGetWidgetDown(w));
        }
        y = down + 12;
    }
    ZrAutoSizeContainer(box, 5);
}

// The columns line up: each box of a column goes to the greatest x any of them needs, 6 pixels
// right of the box before it in its row, so that a long label moves the whole column.
void AlignRows(const std::vector<std::vector<const char*>>& rows)
{
    // Works from left to right because column 2 is measured from the boxes of column 1 after they
    // have moved. Rows with right edges 90, 120 and 70 in column 0 put column 1 at 126 in each row
    // that has one. Shorter rows are skipped, and a fourth column would not be aligned.
    for (size_t column = 1; column < 3; column++) {
        int x = 0;
        for (const auto& row : rows)
            if (row.size() > column) x = std::max(x, ZrGetWidgetRight(W(row[column - 1])) + 6);
        for (const auto& row : rows)
            if (row.size() > column) ZrSetWidgetX(W(row[column]), x);
    }
}

void AlignEditPopup()
{
    ZrWidget list = W("ListContainer"), totals = W("TotalContainer");
    AlignRows(kListRows);
    AlignRows(kTotalRows);
    ZrAutoSizeContainerDefault(list);
    ZrAutoSizeContainerDefault(totals);
    // Both containers were just fitted to their own contents; the wider one now sets the width of
    // both, so their right edges match.
    const int width = std::max(ZrGetWidgetWidth(list), ZrGetWidgetWidth(totals));
    ZrSetWidgetWidth(list, width);
    ZrSetWidgetWidth(totals, width);
}

void BuildEditPopup();

// Builds the widgets afresh, then restores the position handed in, which a new window would not
// have.
void ReloadEditPopup(double x, double y, float, float)
{
    BuildEditPopup();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

void BuildEditPopup()
{
    // The check keeps a rebuild from registering the text package a second time.
    if (!GetRSPkgParent(kTexts)) PutRSPkg(kTexts, kPkg);
    PutReloadPopup(kPkg, kPopup, "Window", &ReloadEditPopup);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &OnEditPopupShow, &ZrAllowPopupClose, 1,
                    nullptr, nullptr, 100, 100, Rs("EditPopupTitle"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // Widgets are registered as soon as they exist, because AlignEditPopup and the callbacks find
    // them by name.
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 0, 0, nullptr, 1, 0);
    Put("Control", control);
    ZrWidget list = CreateContainer(control, nullptr, 10, 10, 100, 100, Rs("GeneralFields"));
    Put("ListContainer", list);
    BuildRows(list, kListRows);
    ZrWidget totals = CreateContainer(control, nullptr, ZrGetWidgetX(list),
                                      ZrGetWidgetDown(list) + 12, 100, 100, Rs("TotalFields"));
    Put("TotalContainer", totals);
    BuildRows(totals, kTotalRows);
    // Has to run before the buttons are made, since they are placed from the final right and
    // bottom edges of the totals container.
    AlignEditPopup();
    ZrWidget apply = CreateButton(control, &OnEditPopupApply, 0, ZrGetWidgetDown(totals) + 12,
                                  Rs("Apply"), 0, 0, nullptr);
    Put("ApplyButton", apply);
    // The buttons are laid out from right to left, each moved once its width is known. With a
    // right edge of 300 and widths of 60, 70 and 50, Apply goes to 240, Cancel to 164 and OK to
    // 108.
    ZrSetWidgetX(apply, ZrGetWidgetRight(totals) - ZrGetWidgetWidth(apply));
    ZrWidget cancel = CreateButton(control, &OnEditPopupCancel, 0, ZrGetWidgetY(apply),
                                   Rs("Cancel"), 0, 1, nullptr);
    Put("CancelButton", cancel);
    ZrSetWidgetX(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel));
    ZrWidget ok = CreateButton(control, &OnEditPopupOk, 0, ZrGetWidgetY(apply), Rs("OkButtonLabel"),
                               1, 0, nullptr);
    Put("OkButton", ok);
    ZrSetWidgetX(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok));
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

void ShowEditPopup()
{
    if (!W("Window")) BuildEditPopup();
    ZrPopupShow(W("Window"));
}

// Without a record the boxes stay as they are, and a box that is not registered is skipped.
void FillEditPopup()
{
    const MaterialListSettings* settings = Settings();
    if (!settings) return;
    for (int32_t i = 0; i < kMaterialListColumns; i++)
        if (ZrWidget w = W(kFlags[i].group))
            ZrSetNonXCheckBoxWidget(w, kFlags[i].item, settings->shown[i] ? 1 : 0);
}

// Builds a complete new record instead of changing the old one. The drawing is marked as modified
// even when no box differs from before.
void ApplyEditPopup()
{
    PkgObject* pkg = GetPkg(kPkg);
    if (!pkg) return;
    MaterialListSettings* settings = NewMaterialListSettings();
    for (int32_t i = 0; i < kMaterialListColumns; i++) {
        ZrWidget w = W(kFlags[i].group);
        // A missing box counts as not ticked.
        settings->shown[i] = w && ZrIsCheckBoxWidgetSelected2(w, kFlags[i].item) ? 1 : 0;
    }
    PutStructProp(pkg, &StdCommonProp::MaterialListSettings, reinterpret_cast<intptr_t>(settings));
    // The working record belongs to this function; later readers get theirs through Settings().
    DeleteMaterialListSettings(settings);
    SetDrawingModified(1);
}

void SaveMaterialListPrefs()
{
    const MaterialListSettings* settings = Settings();
    if (!settings) return;
    for (int32_t i = 0; i < kMaterialListColumns; i++)
        PutPrefINT(kPkg, GetMaterialListPrefName(i), settings->shown[i]);
    SaveStdCommonPrefs();
}
