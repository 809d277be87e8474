// The product preferences dialog.
#include "dravik/main/prefdlg.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dravik/main/logindlg.h"
#include "dravik/main/popupkit.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/core/connect.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "kernel/t3d/state3d.h"

// Builds, fills and stores the product preferences: logo file, two text heights, company and 3D
// setting. DravikFillPref loads the fields from package properties and preferences at each show,
// and DravikPrefOk writes them back, redrawing objects or resetting materials only where a value
// changed. The user level decides whether the browse button and the 3D group are made at all, so
// code that looks these up must allow for null. Two replaceable functions stand behind the level
// check and the material reset.
ZR_SOURCE_NAME("dravik/main/popup/pref");

namespace {

constexpr const char kPkg[] = "DravikMain";
constexpr const char kPopup[] = "Pref";
constexpr const char kTexts[] = "DravikMainPref";
constexpr int32_t kLogoKind = 256;
constexpr int32_t k3DKind = 1;
constexpr int32_t kMaxTextHeight = 24;

// Null stands for the kernel's own function, here and for the material reset; passing null to the
// setters brings that back.
int32_t (*gLevelCheck)(int32_t) = nullptr;
void (*gMaterialReset)() = nullptr;

bool Allowed(int32_t kind) { return (gLevelCheck ? gLevelCheck : &IsUserLevelAllowed)(kind) != 0; }

ZrWidget W(const char* name) { return DravikPopupWidget(kPopup, name); }

PkgObject* Pkg() { return GetPkg(kPkg); }

// Gives 0 when the package cannot be found, so the fields can still be filled.
int32_t IntProp(EnumSym symbol)
{
    PkgObject* pkg = Pkg();
    return pkg ? static_cast<int32_t>(GetPropOrNil(pkg, symbol)) : 0;
}

// Never null, so that callers can hand the result straight to path expansion.
const char* StrProp(EnumSym symbol)
{
    PkgObject* pkg = Pkg();
    const auto* text = pkg ? reinterpret_cast<const char*>(GetPropOrNil(pkg, symbol)) : nullptr;
    return text ? text : "";
}

// Filling again at each show drops what was typed before an earlier Cancel.
void PrefShown(ZrWidget) { DravikFillPref(); }

// The two text-height rows, their labels right-aligned on the widest.
void BuildTextHeightRows(ZrWidget control)
{
    ZrWidget list =
        DravikPutPopupWidget(kPopup, "TextHeightList",
                             CreateRSContainer(kPkg, kPopup, "TextHeightList", control, nullptr));
    struct Row {
        const char* labelName;
        const char* fieldName;
    };
    const Row rows[] = {{"DrawingLabel", "TextHeightNF"},
                        {"MaterialListLabel", "ListTextHeightNF"}};
    std::vector<ZrWidget> labels, fields;
    int y = 12;
    for (const Row& row : rows) {
        char text[100];
        mSafeSPrintf(text, "%s", GetRs(kTexts, row.labelName));
        ZrWidget label = ZrCreateFittedMessage(list, 6, y + 3, text, nullptr);
        // A first position only, beside its own label; the fields can be lined up once both label
        // widths are known.
        ZrWidget field = ZrCreateNumericField(list, ZrGetWidgetRight(label) + 5, y, 40, "", 0, 0, 0,
                                              kMaxTextHeight, nullptr, nullptr, nullptr, nullptr);
        DravikPutPopupWidget(kPopup, row.labelName, label);
        DravikPutPopupWidget(kPopup, row.fieldName, field);
        labels.push_back(label);
        fields.push_back(field);
        // The next row starts 4 below whichever is lower, so a tall label font cannot make the
        // rows overlap.
        y = std::max(ZrGetWidgetDown(label), ZrGetWidgetDown(field)) + 4;
    }
    // With labels at 6 that are 54 and 84 wide, the right edges are 60 and 90. The first label
    // moves to 90 - 54 = 36, the second stays at 6, and both fields start at 92.
    int right = 0;
    for (ZrWidget label : labels)
        right = std::max(right, static_cast<int>(ZrGetWidgetRight(label)));
    for (size_t i = 0; i < labels.size(); ++i) {
        ZrSetWidgetX(labels[i], right - ZrGetWidgetWidth(labels[i]));
        ZrSetWidgetX(fields[i], right + 2);
    }
    ZrAutoSizeWidget(list, 5);
}

void LayoutPref()
{
    ZrWidget cancel = W("CancelButton"), ok = W("OkButton");
    // The buttons end at the rightmost edge of the content. Widgets the user level leaves out are
    // null and skipped. With an edge of 300, a Cancel button of 80 goes to 220 and an OK button of
    // 70 to 220 - 6 - 70 = 144.
    int right = 0;
    for (const char* name : {"DIBFileNameTF", "TextHeightList", "CompanyDropDown",
                             "DIBFileBrowseButton", "3DSettingsCheckBox"})
        if (ZrWidget w = W(name)) right = std::max(right, static_cast<int>(ZrGetWidgetRight(w)));
    ZrSetWidgetX(cancel, right - ZrGetWidgetWidth(cancel));
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), ZrGetWidgetY(cancel));
}

// Every object of the drawing window made again, so that it draws its texts at the new height.
void ReshapeViewObjectsAndRedraw()
{
    View* view = GetCurView();
    if (!view || !view->objects) return;
    // Collected before anything is touched, because erasing and reshaping may change the view's
    // list while it is being walked.
    std::vector<Snapper*> objects;
    for (ViewEntry* e = view->objects->next; e; e = e->next)
        if (e->link && e->link->obj) objects.push_back(e->link->obj);
    for (Snapper* obj : objects) {
        // Reshaping an earlier object may have ended this one since it was collected.
        if (!IsFullyAlive(obj)) continue;
        // The order counts: the object leaves the screen and the grid while its old extent still
        // holds, then its bounding box is dropped and its shape made again, and it enters the grid
        // and is drawn with the new extent.
        EraseSnapper(obj);
        FlushGridObj(obj);
        InvalidateBoundBox(obj);
        // A class may have no reshape function; its objects are still put back into the grid and
        // redrawn.
        if (auto reshape =
                reinterpret_cast<void (*)(Snapper*)>(ClassSlots(ObjClass(obj))[kSlotReshape]))
            reshape(obj);
        PutInGrid(obj);
        RedrawSnapper(obj, 0);
    }
}

}  // namespace

void SetPrefDialogLevelCheck(int32_t (*allowed)(int32_t)) { gLevelCheck = allowed; }
void SetPrefMaterialReset(void (*reset)()) { gMaterialReset = reset; }

intptr_t DravikOpenPreferences(PkgObject*)
{
    DravikShowPrefPopup();
    RunPopupCallback(kPkg, kPopup);
    return 0;
}

void DravikBuildPrefPopup()
{
    ZrWidget control = DravikBeginPopupWindow(kPopup, "pref.res", &DravikReopenPref, &PrefShown);
    DravikPutPopupWidget(kPopup, "LogoMSG", CreateRSMessage(kPkg, kPopup, "LogoMSG", control));
    DravikPutPopupWidget(
        kPopup, "DIBFileNameTF",
        CreateRSTxtField(kPkg, kPopup, "DIBFileNameTF", control, nullptr, nullptr, nullptr));
    // Belongs with DravikFillPref, which makes the file name read-only for the same levels: they
    // see the logo's path but cannot change it.
    if (Allowed(kLogoKind))
        DravikPutPopupWidget(
            kPopup, "DIBFileBrowseButton",
            CreateRSButton(kPkg, kPopup, "DIBFileBrowseButton", control, &DravikBrowseLogo));
    BuildTextHeightRows(control);
    DravikPutPopupWidget(kPopup, "CompanyMSG",
                         CreateRSMessage(kPkg, kPopup, "CompanyMSG", control));
    DravikPutPopupWidget(
        kPopup, "CompanyDropDown",
        CreateRSDropDownListBox(kPkg, kPopup, "CompanyDropDown", control, nullptr));
    if (Allowed(k3DKind))
        DravikPutPopupWidget(
            kPopup, "3DSettingsCheckBox",
            CreateRSCheckBox(kPkg, kPopup, "3DSettingsCheckBox", control, nullptr));
    DravikPutPopupWidget(kPopup, "OkButton",
                         CreateRSButton(kPkg, kPopup, "OkButton", control, &DravikPrefOk));
    DravikPutPopupWidget(kPopup, "CancelButton",
                         CreateRSButton(kPkg, kPopup, "CancelButton", control, &ZrAllowPopupClose));
    // Needs all the widgets registered, and must run before the control and the window are fitted
    // around them.
    LayoutPref();
    DravikFillPref();
    DravikEndPopup();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(W("Window"));
}

void DravikShowPrefPopup()
{
    if (!W("Window")) DravikBuildPrefPopup();
    ZrPopupShow(W("Window"));
}

void DravikReopenPref(double x, double y, float, float)
{
    // The fields are filled from the stored values again, so entries not yet confirmed with OK are
    // lost in a reload.
    DravikBuildPrefPopup();
    DravikShowPopupAt(kPopup, x, y);
}

void DravikFillPref()
{
    char logo[260];
    // The property may hold path variables, but the field shows the expanded path, and OK stores
    // what the field shows.
    ExpandPathVars(logo, StrProp(&DravikProp::otherLogo));
    ZrSetTextFieldInput(W("DIBFileNameTF"), logo);
    if (!Allowed(kLogoKind)) ZrSetTextFieldReadOnly(W("DIBFileNameTF"), 1);
    DravikFillCompanyDropDown(W("CompanyDropDown"));
    ZrSetNumericFieldInput(W("TextHeightNF"), IntProp(&DravikProp::textHeight));
    ZrSetNumericFieldInput(W("ListTextHeightNF"), IntProp(&DravikProp::listTextHeight));
    if (!Allowed(k3DKind)) return;
    if (ZrWidget group = W("3DSettingsCheckBox")) {
        // Each box the group has is set by comparison, so an empty or unknown setting leaves both
        // unticked.
        const std::string setting = GetPrefSTR(kPkg, "3DSetting");
        for (const char* name : {"Speed", "Quality"})
            if (ZrIsMemberCheckBoxWidget(group, name))
                ZrSetNonXCheckBoxWidget2(group, name, setting == name ? 1 : 0, 0);
    }
}

int DravikPrefOk(ZrWidget)
{
    PkgObject* pkg = Pkg();
    // Larger entries are cut to the limit: 30 is stored as 24. The comparison below uses the cut
    // value, so typing 30 over a stored 24 changes nothing.
    const int32_t height = std::min(ZrNumericFieldInput(W("TextHeightNF")), kMaxTextHeight);
    const int32_t listHeight = std::min(ZrNumericFieldInput(W("ListTextHeightNF")), kMaxTextHeight);
    const std::string logo = ZrTextFieldInput(W("DIBFileNameTF"));
    if (pkg) {
        PutStrProp(pkg, &DravikProp::otherLogo, logo.c_str());
        // Remaking all the window's objects is costly, so it happens only for a real change, and
        // after the property is set, so that they can pick up the new height.
        if (height != IntProp(&DravikProp::textHeight)) {
            PutProp(pkg, &DravikProp::textHeight, height);
            ReshapeViewObjectsAndRedraw();
        }
        // Only stored: the list's height does not alter the objects in the drawing window.
        if (listHeight != IntProp(&DravikProp::listTextHeight))
            PutProp(pkg, &DravikProp::listTextHeight, listHeight);
    }
    const char* company = ZrGetDropDownListBoxSelection2(W("CompanyDropDown"));
    DravikPutCompany(company ? company : "");
    // Kept as a preference as well; DravikBrowseLogo falls back on it when the field names no
    // readable file.
    PutPrefSTR(kPkg, "DIBpath", logo.c_str());
    if (Allowed(k3DKind))
        if (ZrWidget group = W("3DSettingsCheckBox")) {
            const std::string stored = GetPrefSTR(kPkg, "3DSetting");
            // Acts on a ticked setting that differs from the stored one: with "Speed" stored and
            // just "Quality" ticked, "Quality" is stored and the material states are reset once.
            // An unchanged setting leaves them alone.
            for (const char* name : {"Speed", "Quality"})
                if (ZrIsMemberCheckBoxWidget(group, name) && ZrGetNonXCheckBoxWidget(group, name) &&
                    stored != name) {
                    PutPrefSTR(kPkg, "3DSetting", name);
                    (gMaterialReset ? gMaterialReset : &FreeStates3D)();
                    break;
                }
        }
    SavePrefs();
    return 1;
}

int DravikBrowseLogo(ZrWidget)
{
    // Owned here: deleted right after the chooser returns, before the early exit, so that a
    // cancelled choice frees it too.
    strpseq* filters = NewStrPSeq(1);
    AppendStrPSeq(filters, GetRs(kPkg, "FilterDIB"), const_cast<char*>("*.dib;*.bmp"));
    int index = GetPrefINT(kPkg, "DIBFilterInx");
    const std::string shown = ZrTextFieldInput(W("DIBFileNameTF"));
    char folder[260] = "";
    // Starts in the folder of the file shown if that file can be read, otherwise at the stored
    // path. If that is empty too, the chooser gets null and no starting folder.
    if (!shown.empty() && FileReadable(shown.c_str()))
        ModifyFileName(folder, shown.c_str(), "h");
    else
        mSafeSPrintf(folder, "%s", GetPrefSTR(kPkg, "DIBpath"));
    char path[kFileDialogPathSize] = "";
    const bool chosen = ChooseFileToRead(path, ZrGetWidget("ZR", "Main", "Window"), filters, &index,
                                         *folder ? folder : nullptr, nullptr) &&
                        *path;
    DeleteStrPSeq(filters);
    if (!chosen) return 0;
    // The path and filter are saved at once and so outlast a Cancel of the dialog; the logo
    // property itself changes only in DravikPrefOk.
    PutPrefINT(kPkg, "DIBFilterInx", index);
    PutPrefSTR(kPkg, "DIBpath", path);
    SavePrefs();
    ZrSetTextFieldInput(W("DIBFileNameTF"), path);
    ZrSetWidgetFocus(W("DIBFileNameTF"));
    return 0;
}
