// The standard package's user-facing slots and the registry of its dialogs.
#include "std/common/stdui.h"

#include <cstring>
#include <map>
#include <string>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/pkg/basicpkg.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/dbedit/dbedit.h"
#include "kernel/ui/popup/angle.h"
#include "kernel/ui/popup/controlpanel/tabs.h"
#include "kernel/ui/popup/develop.h"
#include "kernel/ui/popup/editrespopup.h"
#include "kernel/ui/popup/emfexport.h"
#include "kernel/ui/popup/externalfiles.h"
#include "kernel/ui/popup/measure.h"
#include "kernel/ui/popup/objmove.h"
#include "kernel/ui/popup/passwd.h"
#include "kernel/ui/popup/previewer.h"
#include "kernel/ui/popup/previewer2.h"
#include "kernel/ui/popup/printas.h"
#include "kernel/ui/popup/shadows.h"
#include "kernel/ui/popup/singlepanel.h"
#include "kernel/ui/popup/visible.h"
#include "std/common/acad/acad3.h"
#include "std/common/background/joins.h"
#include "std/common/calc/list.h"
#include "std/common/classes.h"
#include "std/common/cloud/cloud.h"
#include "std/common/cust25d/cust25d.h"
#include "std/common/dwg/import.h"
#include "std/common/dwg/viewer.h"
#include "std/common/frame/frame.h"
#include "std/common/menus.h"
#include "std/common/popup/about.h"
#include "std/common/popup/calc.h"
#include "std/common/popup/editpopup.h"
#include "std/common/popup/picture.h"
#include "std/common/popup/printframe.h"
#include "std/common/popup/printout.h"
#include "std/common/popup/quotationpopup.h"
#include "std/common/print/listtext.h"
#include "std/common/print/pdfout.h"
#include "std/common/print/quotation.h"
#include "std/common/print/settings.h"
#include "std/common/room/roompopup.h"
#include "std/common/room/roomprefdlg.h"
#include "std/common/stdcommon.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/import/import3d.h"
#include "std/common/t3d/mtrlist.h"
#include "std/common/t3d/t3d.h"
#include "std/common/text/quenbytext.h"
#include "std/common/text/rtext.h"
#include "std/common/text/text.h"
#include "std/common/toolbox.h"

// Supplies the functions behind the standard package's user-facing slots and keeps a map from
// dialog names to the functions that open them. FillStdCommonUiSlots puts the functions into the
// package class, from where the kernel calls them. The init slot does its work once per process
// and fills the dialog map; the start dialog, the developer keys and the developer tools then open
// dialogs by name through OpenStdCommonDialog. Child packages inherit these slots, so those with
// behaviour particular to StdCommon compare the package first. ResetStdCommonUiOnce clears the
// once flags so that a package made anew can be initialised again.
ZR_SOURCE_NAME("std/common/stdui");

namespace {

// Index into a snapper class's slot table. StdPageIcon casts the entry to a function that takes a
// Snapper and returns a Graph; the compiler cannot check this, so the number must follow the
// layout of that table.
constexpr int32_t kToolboxShapeSlot = 55;

bool gACad3SetUp = false;
// One flag for the whole process, not one per package: whichever package reaches StdInit first
// does the registration.
bool gRegistryDone = false;

// The map is a local static, built at the first call, so a registration made during static
// initialisation already finds it. Keys are copied into strings, so the caller's name need not
// outlive the call.
std::map<std::string, StdDialogOpener>& Dialogs()
{
    static std::map<std::string, StdDialogOpener> dialogs;
    return dialogs;
}

// Compares with the package registered at this moment; a null package gives false even when no
// StdCommon exists.
bool IsStdCommon(PkgObject* pkg) { return pkg && pkg == GetPkg("StdCommon"); }

// The package's own resource slot, so that a child package's override is used.
void PrepareOwnResources(PkgObject* pkg)
{
    // A package without a class, or a class whose slot is empty, is passed over.
    auto* pkgClass = pkg ? static_cast<PkgClass*>(pkg->klass) : nullptr;
    auto fn = pkgClass ? reinterpret_cast<PkgHookFn>(PkgSlots(pkgClass)[kSlotPrepareRes]) : nullptr;
    if (fn) fn(pkg);
}

intptr_t StdInit(PkgObject* pkg)
{
    if (IsStdCommon(pkg) && !gACad3SetUp) gACad3SetUp = true;
    if (gRegistryDone) return 0;
    // Set before the work, so an init that comes back to this slot while the steps below run, for
    // example by way of InitPkg, returns at once instead of registering twice.
    gRegistryDone = true;
    RunBasicPkgSlot(pkg, kSlotInit);
    PutLazyPkgParent("StdCommon", "ZR");
    PrepareOwnResources(pkg);
    RegisterStdCommonClasses();
    InstallCustom25DMenuCommand();
    NewToolbox("StdCommon");
    // The argument 1 lays the stored preferences over the built-in defaults, here and for the
    // render settings.
    ResetCameraEnv(1);
    ResetCameraSettings(1);
    InitStdCommon3D();
    InitPkg("StdCommonSuperDraw");
    PkgObject* std = GetPkg("StdCommon");
    // The record read here belongs to this function and is deleted below whether or not there was
    // a package to give it to.
    MaterialListSettings* settings = ReadMaterialListSettingsPrefs();
    if (std)
        PutStructProp(std, &StdCommonProp::MaterialListSettings,
                      reinterpret_cast<intptr_t>(settings));
    DeleteMaterialListSettings(settings);
    LoadCalcTotalsFromPrefs();
    InitPrintSettings();
    PutStdCommonDialog("QuenbyText", &ShowQuenbyTextDialog);
    PutStdCommonDialog("Text", &OpenTextDialog);
    PutStdCommonDialog("RText", &OpenRTextDialog);
    PutStdCommonDialog("PrintOut", &OpenPrintOutDialog);
    PutStdCommonDialog("PrintOutFrame", &OpenPrintFrameDialog);
    // The current hooks are read, one is changed and the set is written back, so the panel hooks
    // that others installed stay. The export hooks below start from an empty struct instead, with
    // just the one member filled.
    ControlPanelHooks panel = GetControlPanelHooks();
    panel.ClearPrintOutFramePrinters = &ClearPrintFramePrinters;
    SetControlPanelHooks(panel);
    EmfExportHooks emf {};
    emf.GetObjSetBoundBox = &GetObjSetBoundBox;
    SetEmfExportHooks(emf);
    PutStdCommonDialog("Room", &OpenRoomDialog);
    PutStdCommonDialog("RoomPref", &ShowRoomPrefDialog);
    PutStdCommonDialog("About", &ShowAboutBox);
    PutStdCommonDialog("HelpDesk", &ShowHelpDesk);
    PutStdCommonDialog("Picture", &ShowPictureDialog);
    PutStdCommonDialog("Mirror", &ShowMirrorDialog);
    PutStdCommonDialog("RevisionCloud", &OpenRevisionCloudPopup);
    PutStdCommonDialog("Calc", &ShowCalcPopup);
    PutStdCommonDialog("QuotationPopup", &ShowQuotationPopup);
    PutStdCommonDialog("EditPopup", &ShowEditPopup);
    // This popup belongs to "ZR", so the opener runs that callback itself. OpenStdCommonDialog
    // then runs the one under "StdCommon" with the same name as well.
    PutStdCommonDialog("EditRes", [] {
        OpenEditRes();
        RunPopupCallback("ZR", "EditRes");
    });
    SetQuotationPrintout(&PrintQuotationInfo);
    InstallPictureJoins();
    InstallImport3DJoins();
    InstallACad3Joins();
    InstallDwgJoins();
    return 0;
}

// Every dialog of the packages for the developer tools: built, shown and run, in order.
intptr_t StdShowEveryDialog(PkgObject*)
{
    // Opens the dialog first and runs its callback second, the same order as in
    // OpenStdCommonDialog. These popups are not in the dialog map, hence the direct function
    // pointers.
    auto run = [](void (*open)(), const char* pkg, const char* popup) {
        open();
        RunPopupCallback(pkg, popup);
    };
    DBMSAskAdminPasswd();
    run(&DBMSShowMenu1, "ZR", "DBMSM1");
    run(&DBMSShowMenu2, "ZR", "DBMSM2");
    run(&DBMSShowMenu3, "ZR", "DBMSM3");
    run(&DBMSShowMenu5, "ZR", "DBMSM5");
    run(&OpenAnglePopup, "ZR", "Angle");
    run(&OpenControlPanel, "ZR", "ControlPanel");
    run(&OpenMeasurementPopup, "ZR", "Measurement");
    run(&OpenNewPasswdPopup, "ZR", "UINewPasswd");
    run(&OpenObjectMovePopup, "ZR", "ObjectMove");
    run(&OpenPasswdPopup, "ZR", "UIPasswd");
    run(&OpenPrintCompanysPopup, "ZR", "PrintCompanys");
    run(&OpenProgrammingPopup, "ZR", "Programming");
    run(&OpenShadowsPopup, "ZR", "Shadows");
    run(&OpenVisibilityPopup, "ZR", "Visibility");
    run(&OpenWin32Previewer, "ZR", "Win32Previewer");
    run(&OpenWin32Previewer2, "ZR", "Win32Previewer2");
    // Names without a registered opener are skipped, as OpenStdCommonDialog returns 0 for them;
    // the list may thus name dialogs that StdInit does not register.
    for (const char* name : {"PrintOut",       "Calc",
                             "QuotationPopup", "EditPopup",
                             "DrawingImage",   "QuenbyText",
                             "Distribute",     "Replicate",
                             "PrintOutFrame",  "Mirror",
                             "Picture",        "Text",
                             "RText",          "Room",
                             "RoomPref",       "Camera2",
                             "Spotlight",      "Sun",
                             "AdvQTVR",        "ACad3",
                             "ACad3Color",     "Drawing3",
                             "ACad3Extrusion", "MergeLayer3",
                             "SaveACad3",      "ACad3ZeroPointSettings"})
        OpenStdCommonDialog(name);
    return 0;
}

// The page's icon: the camera's toolbox shape; the default where the camera class is missing.
void StdPageIcon(PkgObject* pkg, void** picture, char* toolboxName, char* className, double* scale)
{
    // Another package leaves the camera null, which leads to the null shape below and so to the
    // base class's default icon.
    auto* camera = IsStdCommon(pkg)
                       ? reinterpret_cast<SnapperClass*>(GetClass("StdCommon", "Olympus_OM1"))
                       : nullptr;
    auto shape = camera
                     ? reinterpret_cast<Graph* (*)(Snapper*)>(ClassSlots(camera)[kToolboxShapeSlot])
                     : nullptr;
    if (!shape) {
        PkgClass* basic = GetBasicPkgClass();
        if (auto fn =
                basic ? reinterpret_cast<PkgToolboxItemFn>(PkgSlots(basic)[kSlotDefaultToolboxItem])
                      : nullptr)
            fn(pkg, picture, toolboxName, className, scale);
        return;
    }
    // The object exists just to have its shape drawn; the picture is handed to the caller and
    // outlives it.
    Snapper* obj = NewSnapper(camera, 4);
    *picture = shape(obj);
    DeleteSnapper(obj);
    // The caller's buffers must hold at least 10 and 12 bytes for these names with their
    // terminators.
    std::strcpy(toolboxName, "StdCommon");
    std::strcpy(className, "Olympus_OM1");
    *scale = 1;
}

intptr_t StdStartDialog(PkgObject* pkg)
{
    if (!IsStdCommon(pkg)) return 0;
    // The About box comes up only when the main package also owns the first toolbox page; a
    // missing name on either side means no dialog.
    const char* mainPkg = GetMainPkgName();
    const char* pagePkg = GetFirstToolboxPkg();
    if (!mainPkg || !pagePkg || std::strcmp(mainPkg, pagePkg) != 0) return 0;
    if (!ZrGetShowAbout(1)) return 0;
    OpenStdCommonDialog("About");
    return 0;
}

// Developer keys (developer mode or a debug user, the window class checks): the keys whose
// dialogs exist open them; the database editor asks for the administrator password first, as its
// menu entry does.
intptr_t StdDeveloperKey(PkgObject* pkg, int32_t key)
{
    // Only the low byte counts: 0x164 gives 0x64, which is 'd'. Letters are matched in lower case,
    // so 'D' falls through to the default.
    switch (key & 0xff) {
    case 32:
        RunPrintTest(pkg);
        break;
    case 'd':
        DBMSShowMenu1();
        break;
    case 'o':
        OpenDwgGlobalDataViewer();
        break;
    case 'p':
        OpenStdCommonDialog("PrintOut");
        break;
    // Opened directly and not by registered name, so its callback has to be run here by hand.
    case 'x':
        OpenExternalFiles();
        RunPopupCallback("ZR", "ExternalFiles");
        break;
    default:
        break;
    }
    return 0;
}

// The printable outline of a print-area frame's page: 3 mm inside the left, right and lower
// edges, 30 mm below the upper one.
intptr_t StdPrintFrameArea(PkgObject*, void*, double width, double height)
{
    // Five points for four corners, the last repeating the first to close the outline. Lengths are
    // in metres: a page of 0.21 by 0.297 gives x from 0.003 to 0.207 and y from 0.003 to 0.267.
    // The curve is not freed here; the caller receives it as an integer.
    Curve* curve = NewCurve(5, 0.1);
    AddCurvePoint(curve, 0.003, 0.003);
    AddCurvePoint(curve, 0.003, height - 0.03);
    AddCurvePoint(curve, width - 0.003, height - 0.03);
    AddCurvePoint(curve, width - 0.003, 0.003);
    AddCurvePoint(curve, 0.003, 0.003);
    return reinterpret_cast<intptr_t>(curve);
}

// Hands the title to the base class for StdCommon and child packages alike; without a base
// function the buffer comes back as it was.
char* StdTitle(PkgObject* pkg, char* buffer)
{
    PkgClass* basic = GetBasicPkgClass();
    auto fn = basic ? reinterpret_cast<PkgBufferFn>(PkgSlots(basic)[kSlotTitle]) : nullptr;
    return fn ? fn(pkg, buffer) : buffer;
}

}  // namespace

// The functions have different parameter lists, and callers cast a slot back to the type they
// expect, so a function must keep the signature of its slot. Some slot names mislead:
// kSlotPrintHook receives the developer keys, kSlotFrameScale returns an outline curve, and
// kSlotRegisterPopups shows dialogs.
void FillStdCommonUiSlots(PkgClass* c)
{
    SetPkgSlot(c, kSlotInit, &StdInit);
    SetPkgSlot(c, kSlotBuildToolbox, &BuildStdCommonToolbox);
    SetPkgSlot(c, kSlotAddMenus, &AddStdCommonMenus);
    SetPkgSlot(c, kSlotRegisterPopups, &StdShowEveryDialog);
    SetPkgSlot(c, kSlotDefaultToolboxItem, &StdPageIcon);
    SetPkgSlot(c, kSlotStartDialog, &StdStartDialog);
    SetPkgSlot(c, kSlotPrintHook, &StdDeveloperKey);
    SetPkgSlot(c, kSlotFrameScale, &StdPrintFrameArea);
    SetPkgSlot(c, kSlotPrintDialog, &StdPrintDialogSlot);
    SetPkgSlot(c, kSlotTitle, &StdTitle);
}

// Registering a name again replaces its opener. Null names and openers are ignored, so a name
// found in the map has something to call.
void PutStdCommonDialog(const char* name, StdDialogOpener open)
{
    if (name && open) Dialogs()[name] = open;
}

int32_t HasStdCommonDialog(const char* name) { return name && Dialogs().count(name) ? 1 : 0; }

int32_t OpenStdCommonDialog(const char* name)
{
    // The check must come before the lookup: operator[] would insert a null opener for an unknown
    // name, and the call would then go through a null pointer.
    if (!HasStdCommonDialog(name)) return 0;
    Dialogs()[name]();
    RunPopupCallback("StdCommon", name);
    return 1;
}

// Opens without running the popup callback, unlike OpenStdCommonDialog. A different package or an
// unknown name does nothing and reports nothing.
void OpenStdCommonDialogRoute(const char* package, const char* popup)
{
    if (package && std::strcmp(package, "StdCommon") == 0 && HasStdCommonDialog(popup))
        Dialogs()[popup]();
}

// The dialog map is left as it is; the next init writes the same names over the old entries.
void ResetStdCommonUiOnce()
{
    gACad3SetUp = false;
    gRegistryDone = false;
}

int32_t ShowsStdDeveloperAids()
{
    return IsDeveloper() && GetPrefINT("ZR", "ProgDeveloperAids") ? 1 : 0;
}
