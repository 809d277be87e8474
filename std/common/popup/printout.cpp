// The PrintOut dialog.
#include "std/common/popup/printout.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/comdial.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/pref.h"
#include "kernel/core/connect.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"
#include "std/common/frame/frame.h"
#include "std/common/print/listtext.h"
#include "std/common/print/pdfout.h"
#include "std/common/print/printrun.h"
#include "std/common/print/run.h"
#include "std/common/stdsyms.h"
#include "std/common/stdui.h"

namespace {

// Together these two names and a widget's own name form the key that W looks up and Put stores.
// The widget name is a plain string repeated in the build, fill, enable and read code, so a rename
// has to reach all of them.
constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "PrintOut";

// The rest of the code treats a null result as a widget that is not there: the helpers skip it,
// count its box as off or read its number as 0.
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
const char* Rs(const char* key) { return GetRs(kPkg, key); }
PkgObject* Pkg() { return GetPkg(kPkg); }

int32_t Int(property* symbol)
{
    PkgObject* pkg = Pkg();
    return pkg ? static_cast<int32_t>(GetPropOrNil(pkg, symbol)) : 0;
}

// The property holds the string as a pointer-sized value. A missing package or property gives an
// empty string rather than null, so callers can build a std::string from the result directly. Copy
// the text before writing the same property.
const char* Text(property* symbol)
{
    PkgObject* pkg = Pkg();
    const char* text = pkg ? reinterpret_cast<const char*>(GetPropOrNil(pkg, symbol)) : nullptr;
    return text ? text : "";
}

void Put(ZrWidget widget, const char* name) { ZrPutWidget(kPkg, kPopup, name, widget); }

// A box that does not exist counts as off.
bool Checked(const char* name) { return W(name) && ZrGetNonXCheckBoxWidget(W(name), "OnOff"); }

void Enable(const char* name, bool on)
{
    if (ZrWidget w = W(name)) ZrEnableWidget(w, on ? 1 : 0);
}

void MarkChanged() { SetDrawingModified(1); }

// ---- Enabling rules ----

// The scale list's choice in the number field: 1 when the field is to be edited.
int32_t SyncScaleField()
{
    ZrWidget setting = W("DrwScaleSetting");
    ZrWidget field = W("DrwScaleNF");
    if (!setting || !field) return 0;
    const char* item = ZrGetSettingSelectLabel(setting);
    std::string text = ZrGetTextFieldText(field) ? ZrGetTextFieldText(field) : "";
    const int32_t editable = SyncScaleFieldText(item, &text);
    ZrSetTextFieldInput(field, text.c_str());
    return editable;
}

// The drawing's own printer can be set only for the area "DrawArea"; with "Chosen" or "All" the
// name and its button are greyed. It reads the stored area, so SetPrintArea must store the new
// name before calling this. With the drawing box off it returns early and leaves the widgets as
// UpdateDrawingWidgets greyed them.
void UpdateDrawPrinterWidgets()
{
    if (!Checked("DrwCheckBox")) return;
    const std::string area = Text(&StdCommonProp::printArea);
    const bool own = area != "Chosen" && area != "All";
    Enable("DrwPrinterText", own);
    Enable("DrwPrinterSetup", own);
}

// Looks only at the drawing box, not at the print area. Each caller follows it with SetPrintArea,
// which then greys the scale and printer widgets that the area does not use; without that second
// step they would stay enabled for "Chosen" and "All".
void UpdateDrawingWidgets()
{
    const bool d = Checked("DrwCheckBox");
    for (const char* name : {"DrwAreaExlCheckBox", "DrwScaleMSG", "DrwCopiesNF", "DrwCopiesMSG",
                             "DrwPrinterSetup", "DrwPrinterText", "DrawnByTF"})
        Enable(name, d);
    // The short circuit matters: with the drawing box off, SyncScaleField is not called and the
    // number in the field stays as it is.
    Enable("DrwScaleNF", d && SyncScaleField());
}

// The quotation information prints only through the quotation's own printout: without it the
// box stays greyed and counts as off, so that nothing offers a part that would not print.
bool QuotationPrintable() { return GetQuotationPrintout() != nullptr; }

bool QuotationChosen() { return QuotationPrintable() && Checked("QuotationCheckBox"); }

// The list and the quotation share one copy count, printer and signature field, so these stay
// enabled while either is chosen. The total price belongs to the quotation alone, and saving the
// list as text to the list alone.
void UpdateListWidgets()
{
    const bool l = Checked("ListCheckBox"), q = QuotationChosen();
    for (const char* name :
         {"ListCopiesNF", "ListPrinterSetup", "ListPrinterText", "PutTogetherByTF"})
        Enable(name, l || q);
    Enable("QuotationCheckBox", QuotationPrintable());
    Enable("TotalPriceCheckBox", q);
    Enable("BrowseButton", l);
    // The list editor, the quotation editor and the calculation sheet are greyed until their
    // dialogs are registered.
    Enable("EditButton", l && HasStdCommonDialog("EditPopup"));
    Enable("QuotationButton", q && HasStdCommonDialog("QuotationPopup"));
    // The calculation sheet does not depend on what is to be printed, so no check box takes part
    // here.
    Enable("CalcButton", HasStdCommonDialog("Calc") != 0);
}

// One chosen part is enough to print, preview or export. A ticked quotation box counts only while
// the quotation can be printed, which is why this asks QuotationChosen and not the box itself.
void UpdatePrintOutButtons()
{
    const bool any = Checked("DrwCheckBox") || Checked("ListCheckBox") || QuotationChosen();
    for (const char* name : {"PrintOutButton", "PDFButton", "PreviewButton"}) Enable(name, any);
}

// One live frame is enough. Frames that are in the view's list but no longer alive do not count,
// so a list of dead frames gives false.
bool ViewHasFrame()
{
    for (Snapper* frame : GetViewPrintFrames())
        if (IsAlive(frame)) return true;
    return false;
}

// Falls back from the requested area to one that exists, then shows, enables and stores the
// result. "Chosen" needs a selected print frame and otherwise becomes "All"; "All" needs a live
// frame in the view and otherwise becomes "DrawArea". The name is taken by value because it is
// changed here, and because callers pass the text of the very property that is written at the end.
void SetPrintArea(std::string name)
{
    ZrWidget group = W("DrwAreaExlCheckBox");
    const bool f = IsPrintOutFrame(GetSelectObj()) != 0;
    const bool d = Checked("DrwCheckBox");
    if (name == "Chosen") {
        if (f && group)
            ZrSelectCheckBoxWidget2(group, "Chosen", 0);
        else
            name = "All";
    }
    const bool a = ViewHasFrame();
    // This must be a separate test after the one for "Chosen", so that both fallbacks can run in
    // one call. With nothing selected and no frame in the view, "Chosen" turns into "All" above
    // and into "DrawArea" here.
    if (name == "All") {
        if (!a) name = "DrawArea";
        if (group) ZrSelectCheckBoxWidget2(group, name.c_str(), 0);
    } else if (name == "DrawArea" && group) {
        ZrSelectCheckBoxWidget2(group, "DrawArea", 0);
    }
    // A choice can be clicked only if it would hold: "Chosen" with a print frame selected, "All"
    // with a live frame in the view. All three are greyed while the drawing box is off.
    if (group) {
        ZrActivateCheckBoxWidget(group, "DrawArea", d);
        ZrActivateCheckBoxWidget(group, "Chosen", f && d);
        ZrActivateCheckBoxWidget(group, "All", a && d);
    }
    // The dialog's scale applies to the free drawing area only, so its widgets are greyed for the
    // two frame choices.
    const bool scale = name == "DrawArea" && d;
    Enable("DrwScaleMSG", scale);
    Enable("DrwScaleSetting", scale);
    Enable("DrwScaleNF", scale && SyncScaleField());
    // Stores the area after the fallbacks, not the one asked for. The printer widgets are updated
    // next and read this value.
    if (PkgObject* pkg = Pkg()) PutStrProp(pkg, &StdCommonProp::printArea, name.c_str());
    UpdateDrawPrinterWidgets();
}

// ---- Callbacks ----

void OnDrawingCheck(ZrWidget, const char*, const char*)
{
    UpdateDrawingWidgets();
    SetPrintArea(Text(&StdCommonProp::printArea));
    UpdatePrintOutButtons();
    MarkChanged();
}

// A click that brings no name is taken as "DrawArea".
void OnPrintAreaChoice(ZrWidget, const char*, const char* name)
{
    SetPrintArea(name ? name : "DrawArea");
    MarkChanged();
}

// UpdateDrawingWidgets is called for its side effect too: through SyncScaleField it brings the
// number field in line with the item just chosen.
int OnScaleChoice(ZrWidget, const char*, const char*)
{
    UpdateDrawingWidgets();
    SetPrintArea(Text(&StdCommonProp::printArea));
    return 0;
}

// Writes the box's state to the package at once, without waiting for Print or PDF. Flags stored
// this way therefore survive Cancel, unlike typed text and numbers.
void StoreFlag(property* symbol, const char* box)
{
    if (PkgObject* pkg = Pkg()) PutProp(pkg, symbol, Checked(box) ? 1 : 0);
}

void OnListCheck(ZrWidget, const char*, const char*)
{
    StoreFlag(&cCurPkgSym::materialList, "ListCheckBox");
    UpdateListWidgets();
    UpdatePrintOutButtons();
    MarkChanged();
}

void OnQuotationCheck(ZrWidget, const char*, const char*)
{
    StoreFlag(&StdCommonProp::quotationInfo, "QuotationCheckBox");
    UpdateListWidgets();
    UpdatePrintOutButtons();
    MarkChanged();
}

void OnLogoCheck(ZrWidget, const char*, const char*)
{
    StoreFlag(&StdCommonProp::browseLogotype, "BrowseForLogotypeCheckBox");
    const bool on = Checked("BrowseForLogotypeCheckBox");
    Enable("LogoTypeFileTF", on);
    Enable("BrowseForLogotypeButton", on);
    MarkChanged();
}

void OnDrwLogoCheck(ZrWidget, const char*, const char*)
{
    StoreFlag(&StdCommonProp::drwBrowseLogotype, "DrwBrowseForLogotypeCheckBox");
    const bool on = Checked("DrwBrowseForLogotypeCheckBox");
    Enable("DrwLogoTypeFileTF", on);
    Enable("DrwBrowseForLogotypeButton", on);
    MarkChanged();
}

// Editing a field only marks the drawing as changed. The value stays in the widget until
// ReadPrintOutDialog collects it.
void MarkPrintOutChanged(ZrWidget, const void*) { MarkChanged(); }
// For the total price box, which greys nothing else and is read only by ReadPrintOutDialog.
void Nothing(ZrWidget, const char*, const char*) { }

// ---- Printers and logos ----

void ShowPrintOutPrinters()
{
    for (auto [field, pref] :
         {std::pair<const char*, const char*> {"DrwPrinterText", "WindowsDrawPr"},
          {"ListPrinterText", "WindowsListPr"}}) {
        ZRPRINTER* printer = ZrLoadPrefPrinter(kPkg, pref);
        std::string device = printer && printer->device ? printer->device : "";
        if (device.size() > 199) device.resize(199);
        if (ZrWidget w = W(field)) ZrSetTextFieldInput(w, device.c_str());
        ZrDeletePrinter(printer);
    }
}

// The caller owns both printer records, the one loaded from the preference and the one the dialog
// returns, so both are deleted here. When the dialog returns no printer the preference stays
// unchanged. The fields are refreshed from the preferences, not from the record, so they show what
// was stored.
void SetupPrinter(const char* pref)
{
    ZRPRINTER* printer = ZrLoadPrefPrinter(kPkg, pref);
    ZRPRINTER* chosen = ZrPrinterSetupDialog(W("Window"), printer);
    if (chosen) ZrSavePrefPrinter(kPkg, pref, chosen);
    ZrDeletePrinter(chosen);
    ZrDeletePrinter(printer);
    ShowPrintOutPrinters();
    MarkChanged();
}

int SetupDrawPrinter(ZrWidget)
{
    SetupPrinter("WindowsDrawPr");
    return 0;
}

int SetupListPrinter(ZrWidget)
{
    SetupPrinter("WindowsListPr");
    return 0;
}

void BrowseLogo(const char* fieldName)
{
    ZrWidget field = W(fieldName);
    if (!field) return;
    const char* current = ZrTextFieldInput(field);
    char folder[260];
    // The dialog starts in the folder of the file now in the field, provided that file can be
    // read; otherwise it starts in the home folder.
    if (current && *current && CanReadFile(current))
        ModifyFileName(folder, current, "h");
    else
        std::snprintf(folder, sizeof folder, "%s", GetHomeDir());
    strpseq* filters = NewStrPSeq(1);
    AppendStrPSeq(filters, Rs("FilterDIB"), const_cast<char*>("*.bmp"));
    int index = 0;
    char file[260] = "";
    if (SaveFileDialog(file, W("Window"), filters, &index, folder)) {
        char absolute[260];
        // The full path goes into the field, so that the logo does not depend on the current
        // directory later.
        std::snprintf(absolute, sizeof absolute, "%s", MakeAbsolutePath(file));
        ZrSetTextFieldInput(field, absolute);
        ZrSetWidgetFocus(field);
    }
    DeleteStrPSeq(filters);
}

int BrowseListLogo(ZrWidget)
{
    BrowseLogo("LogoTypeFileTF");
    return 0;
}

int BrowseDrawingLogo(ZrWidget)
{
    BrowseLogo("DrwLogoTypeFileTF");
    return 0;
}

// ---- Print, Preview, PDF ----

int PrintButton(ZrWidget)
{
    ReadPrintOutDialog(Pkg());
    const int printed = PrintOutPrint();
    if (!printed) return 0;
    // Printed with them: the printers shown are the user's from now on.
    for (const char* pref : {"WindowsDrawPr", "WindowsListPr"}) ZrConfirmPrefPrinter(kPkg, pref);
    ZrPopupHide(W("Window"));
    return 0;
}

int PreviewButton(ZrWidget)
{
    ReadPrintOutDialog(Pkg());
    return PrintOutPreview();
}

// Proposes a file name without a folder, trying three sources in order: the current drawing's name
// with its extension replaced, so "shop.dwg" would give "shop.pdf"; then the name of the last PDF;
// then, for an unnamed drawing with nothing stored, the local date and time to the minute.
std::string ProposedPdfName(const char* stored)
{
    char name[260] = "";
    const char* drawing = GetCurFileName();
    if (drawing && *drawing) {
        char base[260];
        ModifyFileName(base, drawing, "tr");
        std::snprintf(name, sizeof name, "%s.pdf", base);
    } else if (stored && *stored) {
        ModifyFileName(name, stored, "t");
    } else {
        const std::time_t now = std::time(nullptr);
        std::strftime(name, sizeof name, "%Y%m%d-%H%M.pdf", std::localtime(&now));
    }
    return name;
}

// Asks for the file before it reads the dialog, so cancelling the file choice changes neither the
// package nor the preferences. The dialog stays open after the export.
int PdfButton(ZrWidget)
{
    const std::string stored = GetPrefSTR(kPkg, "PrintPDFSavePath");
    int index = GetPrefINT(kPkg, "PrintPDFSaveFilterIndex");
    char folder[260] = "";
    if (!stored.empty()) ModifyFileName(folder, stored.c_str(), "h");
    char path[260];
    // This buffer serves both ways: it goes in with the proposed name and comes back with the
    // chosen path, which is then stored and exported to.
    std::snprintf(path, sizeof path, "%s", ProposedPdfName(stored.c_str()).c_str());
    strpseq* filters = NewStrPSeq(1);
    AppendStrPSeq(filters, Rs("FilterPDF"), const_cast<char*>("*.pdf"));
    const bool chosen = ZrChooseWritableSaveFile(path, W("Window"), filters, &index, "pdf",
                                                 *folder ? folder : nullptr, 1) != nullptr;
    DeleteStrPSeq(filters);
    if (!chosen) return 0;
    // Kept after every confirmed choice, so that the next print-out starts there.
    PutPrefSTR(kPkg, "PrintPDFSavePath", path);
    PutPrefINT(kPkg, "PrintPDFSaveFilterIndex", index);
    SavePrefs();
    ReadPrintOutDialog(Pkg());
    // ReadPrintOutDialog has just stored the interface language in this property. It is copied
    // because the same name is needed again after the export, to unload what was loaded. With no
    // language set, both steps are skipped.
    const std::string language = Text(&cCurPkgSym::language);
    if (!language.empty()) LoadRsLanguage(language.c_str());
    PdfPrintOut(Pkg(), path);
    if (!language.empty()) {
        UnloadRsLanguage(language.c_str());
        MinimizeRsLangStrings();
    }
    return 0;
}

// Only hides the window. Typed values that were not read are replaced from the package when the
// dialog is next filled, while the flags, area and printers stored by the callbacks remain.
int CancelButton(ZrWidget)
{
    ZrPopupHide(W("Window"));
    return 0;
}

// The list editor, the quotation editor and the calculation sheet; the dialog stays open.
int OpenEditPopup(ZrWidget)
{
    OpenStdCommonDialog("EditPopup");
    return 0;
}

int OpenQuotationPopup(ZrWidget)
{
    OpenStdCommonDialog("QuotationPopup");
    return 0;
}

int OpenCalc(ZrWidget)
{
    OpenStdCommonDialog("Calc");
    return 0;
}

// The list as a text file, by the package's command.
int SaveListButton(ZrWidget)
{
    SaveListTextCommand(W("Window"));
    return 0;
}

// ---- Filling ----

void FillPrintOutDialog()
{
    const std::string scale = std::to_string(Int(&cCurPkgSym::scale));
    if (ZrWidget field = W("DrwScaleNF")) ZrSetNumericFieldInput(field, Int(&cCurPkgSym::scale));
    if (ZrWidget setting = W("DrwScaleSetting"))
        ZrSelectSettingStrQuiet(
            setting, ZrIsMemberSettingStr(setting, scale.c_str()) ? scale.c_str() : "...");
    auto box = [](const char* name, property* symbol) {
        if (ZrWidget w = W(name)) ZrSetNonXCheckBoxWidget2(w, "OnOff", Int(symbol) ? 1 : 0, 0);
    };
    box("DrwCheckBox", &cCurPkgSym::drawing);
    box("DrwBrowseForLogotypeCheckBox", &StdCommonProp::drwBrowseLogotype);
    box("ListCheckBox", &cCurPkgSym::materialList);
    if (ZrWidget w = W("QuotationCheckBox"))
        ZrSetNonXCheckBoxWidget2(
            w, "OnOff", QuotationPrintable() && Int(&StdCommonProp::quotationInfo) ? 1 : 0, 0);
    box("TotalPriceCheckBox", &StdCommonProp::totalPrice);
    box("BrowseForLogotypeCheckBox", &StdCommonProp::browseLogotype);
    if (ZrWidget w = W("DrwCopiesNF")) ZrSetNumericFieldInput(w, Int(&StdCommonProp::drwCopies));
    if (ZrWidget w = W("ListCopiesNF")) ZrSetNumericFieldInput(w, Int(&StdCommonProp::listCopies));
    auto text = [](const char* name, property* symbol) {
        if (ZrWidget w = W(name)) ZrSetTextFieldInput(w, Text(symbol));
    };
    text("LogoTypeFileTF", &StdCommonProp::logotypeFile);
    text("DrwLogoTypeFileTF", &StdCommonProp::drwLogotypeFile);
    text("PutTogetherByTF", &cCurPkgSym::putTogetherBy);
    text("DrawnByTF", &cCurPkgSym::drawnBy);
    const bool list = Checked("BrowseForLogotypeCheckBox"),
               drw = Checked("DrwBrowseForLogotypeCheckBox");
    Enable("LogoTypeFileTF", list);
    Enable("BrowseForLogotypeButton", list);
    Enable("DrwLogoTypeFileTF", drw);
    Enable("DrwBrowseForLogotypeButton", drw);
}

// The default printers are stored before the printer fields are read, and the boxes are filled
// before the rules that test them. SetPrintArea comes last because it narrows what
// UpdateDrawingWidgets enabled. Asking for "Chosen" makes the dialog start with the selected frame
// if there is one, whatever area was used before.
void ShowPrintOutDialog(ZrWidget)
{
    // A user who has chosen no printer yet sees the system's default of now, as other programs do.
    for (const char* pref : {"WindowsDrawPr", "WindowsListPr"}) ZrStoreDefaultPrinter(kPkg, pref);
    FillPrintOutDialog();
    ShowPrintOutPrinters();
    UpdateDrawingWidgets();
    UpdateListWidgets();
    UpdatePrintOutButtons();
    SetPrintArea("Chosen");
}

// While the dialog is shown the print area follows the selection.
void OnPrintOutSelected(Snapper*, Snapper*)
{
    // The hook stays in place after the dialog is hidden, so without this test selecting an object
    // would change the stored print area behind the user's back. An object that is not a print
    // frame moves the area on to "All" or "DrawArea".
    if (W("Window") && ZrIsPopupVisible(W("Window"))) SetPrintArea("Chosen");
}

void OnPrintOutDeselected(Snapper*, Snapper*)
{
    // Runs the stored area through the fallbacks again and does not ask for "Chosen": "DrawArea"
    // stays as it is, while "Chosen" falls back once no print frame is selected.
    if (W("Window") && ZrIsPopupVisible(W("Window"))) SetPrintArea(Text(&StdCommonProp::printArea));
}

// ---- Building ----

struct Cursor {
    ZrWidget parent;
    int x, y;
};

ZrWidget Check(Cursor& c, const char* name, const char* labelKey, ZrCheckBoxSelectCB cb)
{
    ZrWidget w = ZrCreateCheckBoxWidget(c.parent, c.x, c.y, "", 0, 0, 0, nullptr, cb);
    ZrAppendCheckBox(w, Rs(labelKey), "OnOff");
    Put(w, name);
    c.y = ZrGetWidgetDown(w) + 6;
    return w;
}

ZrWidget Button(ZrWidget parent, int x, int y, const char* name, const char* labelKey,
                ZrButtonCB cb, int isDefault = 0, int isCancel = 0)
{
    ZrWidget w = ZrCreateButton(parent, x, y, Rs(labelKey), nullptr, isDefault, isCancel, cb);
    Put(w, name);
    return w;
}

// A message and its field on one row.
ZrWidget LabelledNumber(Cursor& c, const char* msgName, const char* labelKey, const char* name,
                        int32_t minimum, int32_t maximum)
{
    ZrWidget msg = ZrCreateFittedMessage(c.parent, c.x, c.y + 2, Rs(labelKey), nullptr);
    Put(msg, msgName);
    // Fields line up 110 to the right of the row's start unless the label is too long. With x at
    // 9, a label ending at 60 puts the field at 119, and one ending at 130 pushes it to 138.
    ZrWidget field = ZrCreateNumericField(c.parent, std::max(c.x + 110, ZrGetWidgetRight(msg) + 8),
                                          c.y, 5, "", 0, 0, minimum, maximum, nullptr, nullptr,
                                          &MarkPrintOutChanged, nullptr);
    Put(field, name);
    c.y = ZrGetWidgetDown(field) + 6;
    return field;
}

ZrWidget LabelledText(Cursor& c, const char* msgName, const char* labelKey, const char* name)
{
    ZrWidget msg = ZrCreateFittedMessage(c.parent, c.x, c.y + 2, Rs(labelKey), nullptr);
    Put(msg, msgName);
    ZrWidget field =
        ZrCreateTextField(c.parent, std::max(c.x + 110, ZrGetWidgetRight(msg) + 8), c.y, 16, "", 0,
                          0, nullptr, 1, nullptr, &MarkPrintOutChanged, nullptr);
    Put(field, name);
    c.y = ZrGetWidgetDown(field) + 6;
    return field;
}

// A read-only printer name and its set-up button.
void PrinterRow(Cursor& c, const char* textName, const char* buttonName, ZrButtonCB setup)
{
    ZrWidget text = ZrCreateTextField(c.parent, c.x + 5, c.y, 20, "", 0, 1, nullptr, 1, nullptr,
                                      &MarkPrintOutChanged, nullptr);
    Put(text, textName);
    ZrWidget button =
        Button(c.parent, ZrGetWidgetRight(text) + 6, c.y - 2, buttonName, "PrintSetupLabel", setup);
    // The button may reach lower than the text, so the next row starts below whichever ends last.
    c.y = std::max(ZrGetWidgetDown(text), ZrGetWidgetDown(button)) + 6;
}

void LogoRows(Cursor& c, const char* checkName, ZrCheckBoxSelectCB cb, const char* fieldName,
              const char* buttonName, ZrButtonCB browse)
{
    Check(c, checkName, "BrowseForFile", cb);
    ZrWidget field = ZrCreateTextField(c.parent, c.x + 5, c.y, 20, "", 0, 0, nullptr, 1, nullptr,
                                       nullptr, nullptr);
    Put(field, fieldName);
    ZrWidget button =
        Button(c.parent, ZrGetWidgetRight(field) + 6, c.y - 2, buttonName, "BrowseLabel", browse);
    c.y = std::max(ZrGetWidgetDown(field), ZrGetWidgetDown(button)) + 8;
}

// Creates the drawing container and its rows from top to bottom. The container's first size is
// only provisional; it is fitted to its contents at the end.
void BuildDrawSection(ZrWidget control)
{
    ZrWidget box =
        ZrCreateContainerWidget(control, Rs("DrawContainerLabel"), 15, 15, 100, 100, 0, nullptr);
    Put(box, "DrawContainer");
    Cursor c {box, 9, 15};
    Check(c, "DrwCheckBox", "Drawing", &OnDrawingCheck);
    ZrWidget area = ZrCreateCheckBoxWidget(box, 7, c.y, "", 1, 1, 0, nullptr, &OnPrintAreaChoice);
    // The item names here are the values that SetPrintArea compares and that are stored as the
    // print area, so they must stay the same in both places.
    ZrAppendCheckBox(area, Rs("DrawArea"), "DrawArea");
    ZrAppendCheckBox(area, Rs("ChosenFrame"), "Chosen");
    ZrAppendCheckBox(area, Rs("AllFrames"), "All");
    Put(area, "DrwAreaExlCheckBox");
    c.y = ZrGetWidgetDown(area) + 5;
    LogoRows(c, "DrwBrowseForLogotypeCheckBox", &OnDrwLogoCheck, "DrwLogoTypeFileTF",
             "DrwBrowseForLogotypeButton", &BrowseDrawingLogo);
    ZrWidget msg = ZrCreateFittedMessage(box, c.x, c.y + 4, Rs("PrintFrameScale"), nullptr);
    Put(msg, "DrwScaleMSG");
    ZrWidget setting =
        ZrCreateSetting(box, ZrGetWidgetRight(msg) + 5, c.y, "", 1, 0, 0, 1, &OnScaleChoice);
    // The label is translated but the item is named "0", the number stored for this choice.
    // FillPrintOutDialog relies on item names being the stored numbers.
    ZrAppendSettingPlain(setting, Rs("FitToPage"), "0");
    for (const char* item : {"20", "50", "..."}) ZrAppendSettingPlain(setting, item, item);
    ZrLayoutSetting(setting);
    Put(setting, "DrwScaleSetting");
    // The field takes 0 (fit to page) from the list: only its maximum is enforced on input.
    ZrWidget scale = ZrCreateNumericField(box, ZrGetWidgetRight(setting) + 5, c.y + 2, 4, "", 0, 0,
                                          1, 1000, nullptr, nullptr, &MarkPrintOutChanged, nullptr);
    Put(scale, "DrwScaleNF");
    c.y = std::max(ZrGetWidgetDown(setting), ZrGetWidgetDown(scale)) + 10;
    LabelledNumber(c, "DrwCopiesMSG", "Copies", "DrwCopiesNF", 1, 50);
    PrinterRow(c, "DrwPrinterText", "DrwPrinterSetup", &SetupDrawPrinter);
    LabelledText(c, "DrawnByMSG", "DrawnBy", "DrawnByTF");
    ZrAutoSizeContainer(box, 12);
}

void BuildListSection(ZrWidget control)
{
    // The list container is placed to the right of the drawing container, which must therefore
    // already be built and have its final width.
    ZrWidget draw = W("DrawContainer");
    ZrWidget box = ZrCreateContainerWidget(control, Rs("ListContainerLabel"),
                                           ZrGetWidgetRight(draw) + 6, 15, 100, 100, 0, nullptr);
    Put(box, "ListContainer");
    Cursor c {box, 9, 15};
    ZrWidget list = Check(c, "ListCheckBox", "MaterialList", &OnListCheck);
    ZrWidget edit = Button(box, ZrGetWidgetRight(list) + 20, ZrGetWidgetY(list), "EditButton",
                           "PrintLayoutLabel", &OpenEditPopup);
    Button(box, ZrGetWidgetRight(edit) + 4, ZrGetWidgetY(list), "BrowseButton", "PrintSaveLabel",
           &SaveListButton);
    // The buttons beside the check box may be taller than the box, so the next row starts below
    // whichever ends last.
    c.y = std::max(c.y, ZrGetWidgetDown(edit) + 6);
    ZrWidget quotation = Check(c, "QuotationCheckBox", "QuotationInformation", &OnQuotationCheck);
    Button(box, ZrGetWidgetRight(quotation) + 20, ZrGetWidgetY(quotation), "QuotationButton",
           "PrintEditLabel", &OpenQuotationPopup);
    // Indents the total price under the quotation it belongs to; the next rows go back to 9.
    c.x = 19;
    Check(c, "TotalPriceCheckBox", "TotalPrice", &Nothing);
    c.x = 9;
    LogoRows(c, "BrowseForLogotypeCheckBox", &OnLogoCheck, "LogoTypeFileTF",
             "BrowseForLogotypeButton", &BrowseListLogo);
    LabelledNumber(c, "ListCopiesMSG", "Copies", "ListCopiesNF", 1, 50);
    PrinterRow(c, "ListPrinterText", "ListPrinterSetup", &SetupListPrinter);
    LabelledText(c, "PutTogetherByMSG", "PutTogetherBy", "PutTogetherByTF");
    ZrAutoSizeContainer(box, 12);
}

// Needs both containers. They are given the height of the taller one, so that the button row can
// sit at one level below them.
void BuildButtons(ZrWidget control)
{
    ZrWidget draw = W("DrawContainer"), list = W("ListContainer");
    const int height = std::max(ZrGetWidgetHeight(draw), ZrGetWidgetHeight(list));
    ZrSetWidgetHeight(draw, height);
    ZrSetWidgetHeight(list, height);
    const int y = ZrGetWidgetDown(draw) + 10;
    Button(control, ZrGetWidgetX(draw), y, "CalcButton", "CalcSheetLabel", &OpenCalc);
    int right = ZrGetWidgetRight(list);
    struct ButtonDef {
        const char* name;
        const char* key;
        ZrButtonCB cb;
        int isDefault, isCancel;
    } const buttons[] = {{"CancelButton", "Cancel", &CancelButton, 0, 1},
                         {"PrintOutButton", "ExecPrint", &PrintButton, 1, 0},
                         {"PDFButton", "ExportToPDF", &PdfButton, 0, 0},
                         {"PreviewButton", "Preview", &PreviewButton, 0, 0}};
    // A button's width is known only once it is created, so each is created at 0 and then moved.
    // If the list container ends at 600 and two buttons are 80 wide, the first goes to 520 and the
    // second to 434, with a gap of 6 between them.
    for (const ButtonDef& b : buttons) {
        ZrWidget w = Button(control, 0, y, b.name, b.key, b.cb, b.isDefault, b.isCancel);
        right -= ZrGetWidgetWidth(w);
        ZrSetWidgetX(w, right);
        right -= 6;
    }
    ZrSetToolTip(W("PDFButton"), Rs("ExportToPDFToolTip"));
}

void BuildPrintOutDialog()
{
    if (!GetRSPkgParent("StdCommonPrintOut")) PutRSPkg("StdCommonPrintOut", kPkg);
    // The dialog can be built again by ReopenPrintOutDialog, while the selection hooks are to be
    // registered only once in the run of the program.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        PutSelectedHook(&OnPrintOutSelected);
        PutDeselectedHook(&OnPrintOutDeselected);
    }
    ZrWidget main = ZrGetWidget(kPkg, "Main", "Window");
    ZrWidget popup =
        ZrCreatePopup(main, 100, 100, Rs("PrintOutLabel"), 1, 0, 0, 0, 0, 0, 0, 0, 0,
                      &ShowPrintOutDialog, &ZrAllowPopupClose, nullptr, nullptr, nullptr);
    Put(popup, "Window");
    ZrWidget control = ZrCreateControl(popup, 0, 0, 100, 100, "", 0, 0, nullptr, nullptr);
    Put(control, "Control");
    // The order is fixed: the list section takes its position from the drawing section, and the
    // buttons take theirs from both. The control is sized after all of them, and the popup after
    // the control.
    BuildDrawSection(control);
    BuildListSection(control);
    BuildButtons(control);
    FillPrintOutDialog();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(popup);
}

// Builds the dialog anew and shows it at the given position, with fractions cut off: 120.8 becomes
// 120.
void ReopenPrintOutDialog(double x, double y, float, float)
{
    BuildPrintOutDialog();
    ZrSetPopupPos(W("Window"), static_cast<int>(x), static_cast<int>(y));
    ZrPopupShow(W("Window"));
}

}  // namespace

void OpenPrintOutDialog()
{
    // An existing window is shown again as it is, so the widgets are built and the reload handler
    // is registered only on the first opening.
    if (!W("Window")) {
        BuildPrintOutDialog();
        PutReloadPopup(kPkg, kPopup, "Window", &ReopenPrintOutDialog);
    }
    ZrPopupShow(W("Window"));
}

// Moves the dialog's values into the package, which the print and PDF runs then work from;
// preview, print and PDF all call it first. Without a package it does nothing. A missing number
// field reads as 0 and then goes through the same clamping as a typed number.
void ReadPrintOutDialog(PkgObject* pkg)
{
    if (!pkg) return;
    auto number = [](const char* name) { return W(name) ? ZrNumericFieldInput(W(name)) : 0; };
    auto text = [](const char* name) {
        const char* t = W(name) ? ZrTextFieldInput(W(name)) : nullptr;
        return std::string(t ? t : "");
    };
    PutProp(pkg, &cCurPkgSym::drawing, Checked("DrwCheckBox") ? 1 : 0);
    PutProp(pkg, &cCurPkgSym::scale, ClampPrintScale(number("DrwScaleNF")));
    PutProp(pkg, &StdCommonProp::drwCopies, ClampCopies(number("DrwCopiesNF")));
    PutProp(pkg, &cCurPkgSym::materialList, Checked("ListCheckBox") ? 1 : 0);
    PutProp(pkg, &StdCommonProp::listCopies, ClampCopies(number("ListCopiesNF")));
    PutStrProp(pkg, &cCurPkgSym::putTogetherBy, text("PutTogetherByTF").c_str());
    PutStrProp(pkg, &cCurPkgSym::drawnBy, text("DrawnByTF").c_str());
    PutStrProp(pkg, &cCurPkgSym::language, GetRsLanguage() ? GetRsLanguage() : "");
    // Without the quotation's printout the box shows off; the setting is kept for when it prints.
    if (QuotationPrintable())
        PutProp(pkg, &StdCommonProp::quotationInfo, Checked("QuotationCheckBox") ? 1 : 0);
    for (auto [field, file, print, browse] :
         {std::tuple<const char*, property*, property*, property*> {
              "LogoTypeFileTF", &StdCommonProp::logotypeFile, &StdCommonProp::printLogotypeFile,
              &StdCommonProp::browseLogotype},
          {"DrwLogoTypeFileTF", &StdCommonProp::drwLogotypeFile,
           &StdCommonProp::printDrwLogotypeFile, &StdCommonProp::drwBrowseLogotype}}) {
        const std::string typed = text(field);
        std::string path;
        // A file that cannot be read is stored as an empty path, so the field comes up empty the
        // next time it is filled. A readable one is stored with its full path.
        if (!typed.empty() && CanReadFile(typed.c_str())) path = MakeAbsolutePath(typed.c_str());
        if (path.size() > 259) path.resize(259);
        PutStrProp(pkg, file, path.c_str());
        // Two properties are kept per logo: the path itself, and the path to print, which is empty
        // while the logo box is off. Turning the box off therefore does not lose the path. The
        // flag comes from the package, where the box's callback has already stored it.
        PutStrProp(pkg, print, GetPropOrNil(pkg, browse) ? path.c_str() : "");
    }
    PutProp(pkg, &StdCommonProp::totalPrice, Checked("TotalPriceCheckBox") ? 1 : 0);
}

// Opens the dialog by its registered name and does not call OpenPrintOutDialog directly. The
// package argument is not used, and the result is 0 in every case.
intptr_t StdPrintDialogSlot(PkgObject*)
{
    OpenStdCommonDialog(kPopup);
    return 0;
}
