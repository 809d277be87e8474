// The product's print dialog.
#include "dravik/main/printdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "dravik/main/drawprint.h"
#include "dravik/main/popupkit.h"
#include "dravik/main/printjobs.h"
#include "dravik/main/printroute.h"
#include "dravik/main/quotation.h"
#include "dravik/main/quoteinfo.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/comdial.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/core/connect.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "kernel/ui/preview/preview.h"
#include "std/common/frame/frame.h"
#include "std/common/stdsyms.h"

namespace {

// Builds the print dialog, keeps its widgets consistent with each other and starts the chosen
// output. The enabling rules read the check boxes and the current selection, and the toggle
// callbacks and selection hooks run them again after a change. Print and Preview share one route:
// field values go to the package object, the choices are read, and the spooled pages are then
// printed or shown. The PDF route takes its choices from properties on the package object, so they
// are stored there before the writer is called. Widgets are looked up by name at each use, because
// the window can be built again.
constexpr const char kPkg[] = "DravikMain";
constexpr const char kPopup[] = "PrintOut";
constexpr const char kTexts[] = "DravikMainPrintOut";
// The drawing area's choices and the one-page option, and the list's sort mode.
constexpr int32_t kAreaKind = 256;
constexpr int32_t kSortKind = 257;
// Upper limit for the scale field: an entry of 2500 is stored and shown as 1000.
constexpr int32_t kMaxScale = 1000;

ZrWidget W(const char* name) { return DravikPopupWidget(kPopup, name); }
PkgObject* Pkg() { return GetPkg(kPkg); }
bool Allowed(int32_t kind) { return IsUserLevelAllowed(kind) != 0; }

// A widget that was not created counts as unchecked, so callers can ask about boxes that exist
// only at some user levels.
bool Checked(const char* name) { return W(name) && ZrGetNonXCheckBoxWidget(W(name), "OnOff"); }
bool Enabled(const char* name) { return W(name) && ZrIsWidgetEnabled(W(name)); }
void Enable(const char* name, bool on)
{
    if (ZrWidget w = W(name)) ZrEnableWidget(w, on ? 1 : 0);
}
int32_t Number(const char* name) { return W(name) ? ZrNumericFieldInput(W(name)) : 0; }

// Gives 0 when the package is not there, so a field filled from it shows 0 instead of failing.
int32_t Int(property* symbol)
{
    PkgObject* pkg = Pkg();
    return pkg ? static_cast<int32_t>(GetPropOrNil(pkg, symbol)) : 0;
}

bool Shown() { return DravikIsPopupShown(kPopup) != 0; }

// ---- Enabling rules ----

bool FrameSelected()
{
    // The selection alone is not enough: it must be a print-out frame and still alive, or "Chosen"
    // would be offered for something that cannot be printed.
    Snapper* selected = GetSelectObj();
    return IsPrintOutFrame(selected) && IsAlive(selected);
}

std::string Area()
{
    // Without the area choices a selected print-area frame (its dialog's Print... opens this
    // dialog) is what prints, at its scale on its printer; otherwise the drawing area.
    if (!Allowed(kAreaKind) || !W("DrwAreaExlCheckBox"))
        return FrameSelected() ? "Chosen" : "DrawArea";
    const char* area = ZrCheckBoxWidgetSelected2(W("DrwAreaExlCheckBox"));
    // An exclusive group with nothing selected counts as the drawing area, so callers get a usable
    // name.
    return area && *area ? area : "DrawArea";
}

// One living frame is enough to offer "All"; dead ones in the list do not count.
bool ViewHasFrame()
{
    for (Snapper* frame : GetViewPrintFrames())
        if (IsAlive(frame)) return true;
    return false;
}

// Works from the enabled state of the two copies fields, not from the check boxes, so it must run
// after those fields were updated. With the list on and the drawings off, ListCopiesNF is enabled
// and all three buttons stay usable; with both off none is.
void UpdatePrintButtons()
{
    const bool any = Enabled("ListCopiesNF") || Enabled("DrwCopiesNF");
    for (const char* name : {"ExecuteButton", "PreviewButton", "PDFButton"}) Enable(name, any);
}

// Offers only the areas that exist now and moves the selection off one that went away. The order
// matters: "Chosen" falls back to "All" before "All" is checked. If the selected frame was the
// view's last one and is gone, the selection goes from "Chosen" to "All" to "DrawArea" in one
// pass. With drawings off (d false) the items are greyed but the selection stays, so it is still
// there when drawings are turned on again.
void UpdateAreaItems(bool d)
{
    ZrWidget group = W("DrwAreaExlCheckBox");
    if (!Allowed(kAreaKind) || !group) return;
    const bool chosen = d && FrameSelected();
    ZrActivateCheckBoxWidget(group, "Chosen", chosen);
    if (d && !chosen && ZrIsCheckBoxWidgetSelected2(group, "Chosen"))
        ZrSelectCheckBoxWidget2(group, "All", 0);
    const bool all = d && ViewHasFrame();
    ZrActivateCheckBoxWidget(group, "All", all);
    if (d && !all && ZrIsCheckBoxWidgetSelected2(group, "All"))
        ZrSelectCheckBoxWidget2(group, "DrawArea", 0);
    const bool rooms = d && !DravikViewRooms().empty();
    ZrActivateCheckBoxWidget(group, "Rooms", rooms);
    if (d && !rooms && ZrIsCheckBoxWidgetSelected2(group, "Rooms"))
        ZrSelectCheckBoxWidget2(group, "DrawArea", 0);
    ZrActivateCheckBoxWidget(group, "DrawArea", d);
}

// Frames bring their own scale and printer, so both are closed to the user for "Chosen" and "All".
// "Rooms" lies between: the scale field is off, but the drawing printer can still be set. The
// one-side option, a frame with its list on the same page, applies to frames only.
void UpdateScaleAndPrinterWidgets()
{
    const bool d = Checked("DrwCheckBox");
    const std::string a = Area();
    const bool frames = a == "Chosen" || a == "All";
    Enable("DrwScaleMSG", d && a == "DrawArea");
    Enable("DrwScaleNF", d && a == "DrawArea");
    Enable("DrwPrinterText", d && !frames);
    Enable("DrwPrinterSetup", d && !frames);
    Enable("DrwFaxCheckBox", d);
    if (Allowed(kAreaKind)) Enable("Drw1SideCheckBox", d && frames);
}

// Runs from coarse to fine: the first loop switches the whole group, then the area items are
// settled, then the scale and printer widgets are narrowed by the resulting area. With the last
// step earlier, the loop would enable the scale field again for "All".
void UpdateDrawingOptions()
{
    const bool d = Checked("DrwCheckBox");
    for (const char* name : {"DrwFrameCheckBox", "DrwScaleMSG", "DrwScaleNF", "DrwCopiesMSG",
                             "DrwCopiesNF", "DrwPrinterSetup", "DrwPrinterText"})
        Enable(name, d);
    UpdateAreaItems(d);
    // Stored after the items were refreshed, so that an area no longer there is not kept.
    if (d)
        if (PkgObject* pkg = Pkg()) PutStrProp(pkg, &StdCommonProp::printArea, Area().c_str());
    // Needs the area as UpdateAreaItems left it, since a fallback there can change which widgets
    // apply.
    UpdateScaleAndPrinterWidgets();
    UpdatePrintButtons();
}

void UpdateListOptions()
{
    const bool on = Checked("OfferListCheckBox");
    for (const char* name : {"ListCopiesNF", "ListPrinterSetup", "ListPrinterText"})
        Enable(name, on);
    UpdatePrintButtons();
}

// ---- Printers ----

void ShowPrinterNames()
{
    for (auto [field, key] :
         {std::pair<const char*, const char*> {"DrwPrinterText", "WindowsDrawPr"},
          {"ListPrinterText", "WindowsListPr"}}) {
        // The record belongs to this function; the name is copied out before it is deleted below.
        // Without a stored printer the field is emptied, so no earlier name stays visible.
        ZRPRINTER* printer = ZrLoadPrefPrinter(kPkg, key);
        std::string device = printer && printer->device ? printer->device : "";
        if (device.size() > 199) device.resize(199);
        if (ZrWidget w = W(field)) ZrSetTextFieldInput(w, device.c_str());
        ZrDeletePrinter(printer);
    }
}

// The stored printer and the one the dialog returns are separate records, both released here. A
// cancelled dialog returns none, and the preference then stays as it was.
void SetupPrinter(const char* key)
{
    ZRPRINTER* printer = ZrLoadPrefPrinter(kPkg, key);
    ZRPRINTER* chosen = ZrPrinterSetupDialog(W("Window"), printer);
    if (chosen) ZrSavePrefPrinter(kPkg, key, chosen);
    ZrDeletePrinter(chosen);
    ZrDeletePrinter(printer);
    ShowPrinterNames();
}

int SetupDrawingPrinter(ZrWidget)
{
    SetupPrinter("WindowsDrawPr");
    return 0;
}

int SetupListPrinter(ZrWidget)
{
    SetupPrinter("WindowsListPr");
    return 0;
}

// ---- Callbacks ----

void OnDrawingOptionToggled(ZrWidget, const char*, const char*) { UpdateDrawingOptions(); }
void OnOfferListToggled(ZrWidget, const char*, const char*) { UpdateListOptions(); }
// Takes effect on the package at once, unlike the frame, scale and copies fields, which are stored
// only when an output is started.
void OnFaxToggled(ZrWidget, const char*, const char*)
{
    if (PkgObject* pkg = Pkg())
        PutProp(pkg, &cCurPkgSym::fillBg, Checked("DrwFaxCheckBox") ? 1 : 0);
}
void OnSortModeChosen(ZrWidget, const char*, const char* name) { DravikSetSortMode(name); }
void OnCalcRangeChosen(ZrWidget, const char*, const char* name) { DravikSetCalcRange(name); }

void OnObjectSelected(Snapper*, Snapper* obj)
{
    // The hooks stay registered for the whole run and are called for selections made while the
    // dialog is closed too; those must not touch its widgets.
    if (!Shown()) return;
    if (Checked("DrwCheckBox") && IsPrintOutFrame(obj) && W("DrwAreaExlCheckBox") &&
        Allowed(kAreaKind)) {
        // Picking a frame in the drawing while the dialog is open means that frame is to be
        // printed. The item is activated before it is selected, and UpdateDrawingOptions then
        // stores the new area on the package.
        ZrActivateCheckBoxWidget(W("DrwAreaExlCheckBox"), "Chosen", 1);
        ZrSelectCheckBoxWidget2(W("DrwAreaExlCheckBox"), "Chosen", 0);
    }
    UpdateDrawingOptions();
}

void OnObjectDeselected(Snapper*, Snapper*)
{
    if (Shown()) UpdateDrawingOptions();
}

void SaveFramePreference()
{
    PkgObject* pkg = Pkg();
    // Only a value set on the package itself becomes a preference. SavePrefs runs either way, so
    // other pending preferences are written as well.
    if (pkg && HasOwnProp(pkg, &cCurPkgSym::frame))
        PutPrefINT(kPkg, "DrwFrame", static_cast<int>(GetPropOrNil(pkg, &cCurPkgSym::frame)));
    SavePrefs();
}

// The print language's strings held for the time of a printout and the wait cursor shown, both
// given back on every way out.
class PrintoutScope {
public:
    PrintoutScope()
    {
        ZrPushCursor(ZR_CURSOR_WAIT);
        language_ = DravikPrintLanguageName(Pkg());
        LoadRsLanguage(language_.c_str());
    }
    ~PrintoutScope()
    {
        UnloadRsLanguage(language_.c_str());
        MinimizeRsLangStrings();
        ZrPopCursor();
    }
    // A copy would unload the language and pop the cursor a second time when it is destroyed.
    PrintoutScope(const PrintoutScope&) = delete;
    PrintoutScope& operator=(const PrintoutScope&) = delete;

private:
    // Kept so that the destructor unloads exactly the language that was loaded, even if the
    // package's setting changes during the printout.
    std::string language_;
};

// Shared by Print and Preview. The fields are stored first, since the frame preference is taken
// from the package and the scale is limited on the way. The scope lasts until the spooling has
// returned. On a result of 0 both callers stop, with the dialog still open.
int32_t RunRoute()
{
    DravikTakePrintDialogValues(Pkg());
    SaveFramePreference();
    const DravikPrintChoices choices = DravikReadPrintChoices();
    PrintoutScope scope;
    return DravikSpoolPrintout(Pkg(), choices);
}

int ExecutePrintout(ZrWidget)
{
    if (!RunRoute()) return 0;
    if (PrintEmfSpoolDoc()) {
        // Printed with them: the printers shown are the user's from now on.
        for (const char* key : {"WindowsDrawPr", "WindowsListPr"}) ZrConfirmPrefPrinter(kPkg, key);
        ZrPopupHide(W("Window"));
        return 1;
    }
    // On failure the dialog stays open so that the user can choose another printer. The notice
    // appears only if the print layer gives a reason; without a key the function returns quietly.
    const char* key = ZrPrinterErrorKey();
    if (key && *key)
        ZrDoNoticeCaption(kPkg, nullptr, GetRs(kPkg, "DravikSystem"), GetRs("ZR", key), 3, 1,
                          "OkButton", "_nil", "_nil");
    return 0;
}

int PreviewPrintout(ZrWidget)
{
    if (RunRoute()) OpenEmfPreviewer();
    return 0;
}

int ExportPrintoutToPdf(ZrWidget)
{
    PkgObject* pkg = Pkg();
    DravikTakePrintDialogValues(pkg);
    if (!pkg) return 0;
    // A missing printer is told before the user names a file, not after.
    if (Checked("DrwCheckBox") && !DravikPdfPrintersReady(pkg)) return 0;
    const std::string stored = GetPrefSTR(kPkg, "PrintPDFSavePath");
    // Passed by address to the file dialog, which can change it. It is written back to the
    // preferences only after a file was chosen, so cancelling leaves the remembered filter and
    // path alone.
    int index = GetPrefINT(kPkg, "PrintPDFSaveFilterIndex");
    char folder[260] = "";
    if (!stored.empty()) {
        ModifyFileName(folder, stored.c_str(), "h");
        std::snprintf(folder, sizeof folder, "%s", MakeAbsolutePath(folder));
    }
    // The first time in the user's documents, never the program's folder.
    if (!*folder) ZrGetShellFolderPath(folder, W("Window"), 1);
    char path[260] = "";
    strpseq* filters = NewStrPSeq(1);
    AppendStrPSeq(filters, GetRs(kTexts, "FilterPDF"), const_cast<char*>("*.pdf"));
    const bool chosen = ZrChooseSaveFile(path, W("Window"), filters, &index, "pdf",
                                         *folder ? folder : nullptr) != nullptr &&
                        *path;
    // Released before the cancel check, so both ways out free it.
    DeleteStrPSeq(filters);
    if (!chosen) return 0;
    SaveFramePreference();
    // DravikWriteQuotationPdf reads these properties, not the widgets. Without this step it would
    // export what an earlier run had stored. The area needs no line here, since
    // UpdateDrawingOptions stores it at each change.
    PutProp(pkg, &cCurPkgSym::drawing, Checked("DrwCheckBox") ? 1 : 0);
    if (Allowed(kAreaKind))
        PutProp(pkg, &DravikProp::drw1side, Checked("Drw1SideCheckBox") ? 1 : 0);
    PutProp(pkg, &DravikProp::quotationList, Checked("OfferListCheckBox") ? 1 : 0);
    PutPrefINT(kPkg, "PrintPDFSaveFilterIndex", index);
    // Remembered before the file is written, so the next export starts in this folder even if this
    // one fails.
    PutPrefSTR(kPkg, "PrintPDFSavePath", path);
    SavePrefs();
    PrintoutScope scope;
    DravikWriteQuotationPdf(pkg, path, 1);
    return 0;
}

int CancelPrintout(ZrWidget)
{
    ZrPopupHide(W("Window"));
    return 0;
}

// ---- Building ----

void OnPrintDialogShown(ZrWidget)
{
    // A user who has chosen no printer yet sees the system's default of now, as other programs do.
    for (const char* key : {"WindowsDrawPr", "WindowsListPr"}) ZrStoreDefaultPrinter(kPkg, key);
    ShowPrinterNames();
    UpdateScaleAndPrinterWidgets();
    UpdatePrintButtons();
    if (!Allowed(kSortKind)) Enable("SortCheckBox", false);
}

void InitPrintDialogValues()
{
    UpdateDrawingOptions();
    UpdateListOptions();
    PkgObject* pkg = Pkg();
    View* view = GetCurView();
    // Rounded to the nearest whole number, as the field takes integers: a view scale of 49.6
    // becomes 50. Without a view the scale stored on the package is used.
    const int32_t scale =
        view ? static_cast<int32_t>(std::floor(GetViewScale(view) + 0.5)) : Int(&cCurPkgSym::scale);
    if (pkg) PutProp(pkg, &cCurPkgSym::scale, scale);
    if (ZrWidget w = W("DrwScaleNF")) ZrSetNumericFieldInput(w, scale);
    if (ZrWidget w = W("DrwCopiesNF")) ZrSetNumericFieldInput(w, Int(&DravikProp::drwCopies));
    if (ZrWidget w = W("ListCopiesNF")) ZrSetNumericFieldInput(w, Int(&DravikProp::listCopies));
    if (ZrWidget w = W("DrwFrameCheckBox"))
        ZrSetNonXCheckBoxWidget2(w, "OnOff", Int(&cCurPkgSym::frame) ? 1 : 0, 0);
    if (Allowed(kAreaKind))
        ZrSelectCheckBoxWidget2(W("SortCheckBox"),
                                Int(&DravikProp::sortMode) == 2 ? "Rooms" : "Articles", 0);
    // Any stored value other than 2 shows as "All".
    ZrSelectCheckBoxWidget2(W("CalcRangeCheckBox"),
                            Int(&DravikProp::calcRange) == 2 ? "Group" : "All", 0);
}

// Lines up the two containers and their rows after their own sizing. It works with the list on the
// left and swaps the two at the very end; since both have the same width by then, the outer edges
// the buttons are aligned to stay valid.
void LayoutPrintDialog()
{
    ZrWidget list = W("ListContainer"), draw = W("DrawContainer");
    const int width = std::max(ZrGetWidgetWidth(list), ZrGetWidgetWidth(draw));
    ZrSetWidgetWidth(list, width);
    ZrSetWidgetWidth(draw, width);
    ZrSetWidgetX(draw, ZrGetWidgetRight(list) + 12);
    ZrSetWidgetY(draw, ZrGetWidgetY(list));
    if (ZrGetWidgetHeight(list) != ZrGetWidgetHeight(draw)) {
        // The extra 16 is added only when the heights differ: 180 and 220 both become 236, while
        // two equal heights stay as they are.
        const int height = std::max(ZrGetWidgetHeight(list), ZrGetWidgetHeight(draw)) + 16;
        ZrSetWidgetHeight(list, height);
        ZrSetWidgetHeight(draw, height);
    }
    // Measured up from the container's bottom, so it must follow the height step. With a height of
    // 200 and a button of 24 the button starts at 150; a text field of 20 then starts at 154, and
    // both end at 174.
    const int setupY = ZrGetWidgetHeight(list) - 12 - ZrGetWidgetHeight(W("ListPrinterSetup")) - 14;
    const int textY = setupY + (ZrGetWidgetHeight(W("ListPrinterSetup")) -
                                ZrGetWidgetHeight(W("ListPrinterText")));
    for (const char* name : {"ListPrinterSetup", "DrwPrinterSetup"}) ZrSetWidgetY(W(name), setupY);
    for (const char* name : {"ListPrinterText", "DrwPrinterText"}) ZrSetWidgetY(W(name), textY);
    const int copiesY = std::max(ZrGetWidgetY(W("ListCopiesNF")), ZrGetWidgetY(W("DrwCopiesNF")));
    for (const char* name : {"ListCopiesNF", "DrwCopiesNF", "DrwCopiesMSG"})
        ZrSetWidgetY(W(name), copiesY);
    // The wider of the two labels decides, so that both number fields start in one column whatever
    // the language's text lengths are.
    const int fieldX =
        std::max(ZrGetWidgetRight(W("DrwCopiesMSG")), ZrGetWidgetRight(W("DrwScaleMSG"))) + 3;
    ZrSetWidgetX(W("DrwCopiesNF"), fieldX);
    ZrSetWidgetX(W("DrwScaleNF"), fieldX);
    const int scaleY = ZrGetWidgetY(W("DrwCopiesMSG")) - 12 - ZrGetWidgetHeight(W("DrwScaleNF"));
    ZrSetWidgetY(W("DrwScaleNF"), scaleY);
    ZrSetWidgetY(W("DrwScaleMSG"), scaleY);
    const int buttonY = ZrGetWidgetDown(list) + 12;
    for (const char* name : {"CancelButton", "ExecuteButton", "PreviewButton"})
        ZrSetWidgetY(W(name), buttonY);
    ZrSetWidgetX(W("QuotationButton"), ZrGetWidgetX(list));
    ZrSetWidgetY(W("QuotationButton"), buttonY);
    ZrSetWidgetX(W("CancelButton"), ZrGetWidgetRight(draw) - ZrGetWidgetWidth(W("CancelButton")));
    // The row is laid from right to left, each button 6 left of the one before. PDFButton gets its
    // height position here too, as it is not in the loop above.
    ZrWidget previous = W("CancelButton");
    for (const char* name : {"ExecuteButton", "PreviewButton", "PDFButton"}) {
        ZrWidget w = W(name);
        ZrSetWidgetX(w, ZrGetWidgetX(previous) - 6 - ZrGetWidgetWidth(w));
        ZrSetWidgetY(w, ZrGetWidgetY(previous));
        previous = w;
    }
    // The drawing stands left, the list right.
    const int listX = ZrGetWidgetX(list);
    ZrSetWidgetX(list, ZrGetWidgetX(draw));
    ZrSetWidgetX(draw, listX);
}

ZrWidget Put(const char* name, ZrWidget widget)
{
    return DravikPutPopupWidget(kPopup, name, widget);
}

ZrWidget Box(const char* name, ZrWidget parent, ZrCheckBoxSelectCB change)
{
    return Put(name, CreateRSCheckBox(kPkg, kPopup, name, parent, change));
}

ZrWidget Button(const char* name, ZrWidget parent, ZrButtonCB press)
{
    return Put(name, CreateRSButton(kPkg, kPopup, name, parent, press));
}

ZrWidget Field(const char* name, ZrWidget parent, bool number)
{
    return Put(name, number
                         ? CreateRSNumField(kPkg, kPopup, name, parent, nullptr, nullptr, nullptr)
                         : CreateRSTxtField(kPkg, kPopup, name, parent, nullptr, nullptr, nullptr));
}

void Nothing(ZrWidget, const char*, const char*) { }
int OpenQuotationInfo(ZrWidget)
{
    DravikOpenQuotationInfo();
    return 0;
}

}  // namespace

void DravikBuildPrintDialog()
{
    // The window can be built more than once, through DravikReopenPrintDialog, but the hooks must
    // be registered once, or each selection would be handled several times.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        PutSelectedHook(&OnObjectSelected);
        PutDeselectedHook(&OnObjectDeselected);
    }
    ZrWidget control =
        DravikBeginPopupWindow(kPopup, "print.res", &DravikReopenPrintDialog, &OnPrintDialogShown);
    ZrWidget list =
        Put("ListContainer", CreateRSContainer(kPkg, kPopup, "ListContainer", control, nullptr));
    Box("OfferListCheckBox", list, &OnOfferListToggled);
    Box("SortCheckBox", list, &OnSortModeChosen);
    Box("CalcRangeCheckBox", list, &OnCalcRangeChosen);
    Field("ListCopiesNF", list, true);
    Field("ListPrinterText", list, false);
    Button("ListPrinterSetup", list, &SetupListPrinter);
    ZrAutoSizeContainerDefault(list);
    ZrWidget draw =
        Put("DrawContainer", CreateRSContainer(kPkg, kPopup, "DrawContainer", control, nullptr));
    Box("DrwCheckBox", draw, &OnDrawingOptionToggled);
    Box("DrwFrameCheckBox", draw, &Nothing);
    Box("DrwFaxCheckBox", draw, &OnFaxToggled);
    // At other user levels these two widgets do not exist, which is why the code that uses them
    // checks the level or the widget first.
    if (Allowed(kAreaKind)) {
        Box("DrwAreaExlCheckBox", draw, &OnDrawingOptionToggled);
        Box("Drw1SideCheckBox", draw, &Nothing);
    }
    Put("DrwScaleMSG", CreateRSMessage(kPkg, kPopup, "DrwScaleMSG", draw));
    Field("DrwScaleNF", draw, true);
    Put("DrwCopiesMSG", CreateRSMessage(kPkg, kPopup, "DrwCopiesMSG", draw));
    Field("DrwCopiesNF", draw, true);
    Field("DrwPrinterText", draw, false);
    Button("DrwPrinterSetup", draw, &SetupDrawingPrinter);
    ZrAutoSizeContainerDefault(draw);
    Button("QuotationButton", control, &OpenQuotationInfo);
    Button("CancelButton", control, &CancelPrintout);
    Button("ExecuteButton", control, &ExecutePrintout);
    Button("PreviewButton", control, &PreviewPrintout);
    Button("PDFButton", control, &ExportPrintoutToPdf);
    ZrSetToolTip(W("PDFButton"), GetRs(kTexts, "ExportToPDFToolTip"));
    DravikEndPopup();
    // The order from here on is fixed: the layout needs all widgets with their sizes, the values
    // need the widgets, and the window is fitted last around the final positions.
    LayoutPrintDialog();
    InitPrintDialogValues();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(W("Window"));
}

void DravikShowPrintDialog()
{
    // Built on first use only; later calls show the same window with the entries the user left in
    // it.
    if (!W("Window")) DravikBuildPrintDialog();
    ZrPopupShow(W("Window"));
}

void DravikReopenPrintDialog(double x, double y, float, float)
{
    DravikBuildPrintDialog();
    DravikShowPopupAt(kPopup, x, y);
}

// Must run before an output starts, because the scale reaches the package only this way. The
// limited scale is written back so the field shows what is used. Without a package nothing is
// read, and the answer is still 1.
int32_t DravikTakePrintDialogValues(PkgObject* pkg)
{
    if (!pkg) return 1;
    PutProp(pkg, &cCurPkgSym::frame, Checked("DrwFrameCheckBox") ? 1 : 0);
    const int32_t scale = std::min(Number("DrwScaleNF"), kMaxScale);
    PutProp(pkg, &cCurPkgSym::scale, scale);
    if (ZrWidget w = W("DrwScaleNF")) ZrSetNumericFieldInput(w, scale);
    PutProp(pkg, &DravikProp::drwCopies, Number("DrwCopiesNF"));
    PutProp(pkg, &DravikProp::listCopies, Number("ListCopiesNF"));
    return 1;
}

DravikPrintChoices DravikReadPrintChoices()
{
    DravikPrintChoices c;
    c.list = Checked("OfferListCheckBox");
    c.drawings = Checked("DrwCheckBox");
    c.area = Area();
    // The level is checked first, as the box is created only where the area choices are allowed.
    c.oneSide = Allowed(kAreaKind) && Checked("Drw1SideCheckBox");
    c.drwCopies = Number("DrwCopiesNF");
    c.listCopies = Number("ListCopiesNF");
    c.askPricelist = Allowed(kSortKind);
    return c;
}

intptr_t DravikPrintDialogSlot(PkgObject*)
{
    DravikShowPrintDialog();
    RunPopupCallback(kPkg, kPopup);
    return 0;
}
