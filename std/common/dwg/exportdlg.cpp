// The export dialog "DwgExport" of the default DWG route: the file (its kind by its extension),
// the version, the scale and model-space unit, the whole plan or the marked group, and what is
// written (the objects in 2D, in 3D, the imported drawings). OK stores every choice and writes
// the file through velkdwg.dll; what went wrong is told.
#include <cmath>
#include <cstdlib>
#include <string>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/file.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/io.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/custom/dwgdirect/velkdwg.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "std/common/acad/dlgrows.h"
#include "std/common/acad/zeropoint.h"
#include "std/common/dwg/export.h"
#include "std/common/dwg/exportdlg.h"
#include "std/common/dwg/import.h"

// Builds a popup once, fills its widgets from stored preferences when it is shown, and on OK turns
// their state into one DwgExportRequest. The file keeps no variables of its own between calls:
// widgets are registered by name under one package and popup, and the callbacks find them again
// through W. Item names such as "2d", "group" or "AC15" tie building, filling and reading
// together, so a renamed item must change in each of those steps. A button callback answers 0 to
// keep the dialog open and 1 to close it. Preferences are saved before the export runs, so a
// failed write does not lose the choices.
ZR_SOURCE_NAME("std/common/dwg/popup/export");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "DwgExport";

// Label key first, then the code that serves as the list item's value and as the stored
// preference. Build fills the list from this table and Fill checks the stored code against it, so
// a version added here reaches both.
const char* const kVersions[][2] = {{"Dwg2007", "AC21"}, {"Dwg2004", "AC18"}, {"Dwg2000", "AC15"},
                                    {"DwgR14", "AC14"},  {"DwgR13", "AC13"},  {"DwgR12", "AC12"}};
// The position in this array is the filter index that PressBrowse keeps within 0 to 2; a fourth
// kind needs that limit raised too.
constexpr ACad3Filter kFilters[] = {
    {"FilterDWG", "*.dwg"}, {"FilterDXF", "*.dxf"}, {"FilterDXB", "*.dxb"}};

const char* Rs(const char* key) { return GetRs(kPkg, key); }
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }

// A missing or null preference becomes an empty string, because building a std::string from a null
// pointer is undefined. Callers therefore treat "never stored" and "stored empty" alike.
std::string Pref(const char* name)
{
    return HasPref("Std", name) && GetPrefSTR("Std", name) ? GetPrefSTR("Std", name) : "";
}

std::string Text(const char* name)
{
    const char* t = W(name) ? ZrTextFieldInput(W(name)) : nullptr;
    return t ? t : "";
}

std::string PathText() { return ACad3PathText(kPkg, kPopup); }
std::string ScaleItem() { return ACad3ScaleItem(kPkg, kPopup); }

// Selects the stored item only if the setting really offers it, otherwise the fallback. With "1"
// as fallback, a stored scale that is no longer an item ends up as scale 1 instead of an empty
// selection.
void SelectIfMember(const char* setting, const std::string& item, const char* fallback)
{
    ZrWidget w = W(setting);
    if (w) ZrSelectSettingStr(w, ZrIsMemberSettingStr(w, item.c_str()) ? item.c_str() : fallback);
}

// Build, Fill and PressOk all ask this, since the "3d" item exists only when the level allows it
// and must not be set or read otherwise.
bool Allows3D() { return IsUserLevelAllowed(1) != 0; }

void Fill(ZrWidget)
{
    SelectIfMember("UnitSetting2", Pref("ACadModelSpaceUnit"), "1000");
    SelectIfMember("ScaleSetting", Pref("ACadScale"), "1");
    // Asked after the scale was selected above, because it reads the selection just made. The
    // typed text matters only for the custom item.
    if (ScaleItem() == kACad3CustomScale)
        ZrSetTextFieldInput(W("ScaleTF"), Pref("ACadScaleText").c_str());
    if (!Pref("ACadExportFile").empty())
        ZrSetTextFieldInput(W("PathTF"), Pref("ACadExportFile").c_str());
    // A stored version that is none of the list's items (written by an older build) keeps the
    // one selected: the list never shows empty.
    const std::string version = Pref("ACadExportVersion");
    for (const auto& v : kVersions)
        if (version == v[1]) ZrSelectDropDownListBoxStr2(W("VersionDropDown"), v[1]);
    const std::string range = Pref("DwgExportRange");
    // Anything other than "group", an unset preference included, means the whole plan.
    ZrSelectCheckBoxWidget(W("ExportRangeCheckBox"), range == "group" ? "group" : "all");
    // An unset preference counts as on, so a first export starts with these boxes ticked. Any
    // stored value other than "on" leaves the box clear.
    auto on = [](const char* key) {
        const std::string v = Pref(key);
        return v.empty() || v == "on" ? 1 : 0;
    };
    ZrSetNonXCheckBoxWidget(W("VlkObjectsCheckBox"), "2d", on("DwgExportVlk2d"));
    if (Allows3D()) ZrSetNonXCheckBoxWidget(W("VlkObjectsCheckBox"), "3d", on("DwgExportVlk3d"));
    ZrSetNonXCheckBoxWidget(W("CADObjectsCheckBox"), "dwg", on("DwgExportCad"));
    ShowACad3ScaleField(kPkg, kPopup);
}

int ScaleChosen(ZrWidget, const char*, const char* name)
{
    ShowACad3ScaleField(kPkg, kPopup);
    FocusACad3ScaleField(kPkg, kPopup, name);
    return 0;
}

// Nothing to do at this moment: PressOk reads the unit from the widget when it needs it.
int UnitChosen(ZrWidget, const char*, const char*) { return 0; }
void Typed(ZrWidget, const void*) { }

int PressBrowse(ZrWidget)
{
    const std::string current = PathText();
    int index = GetPrefINT("Std", "WinDlgACadFilterInx");
    // The import dialog reads the same preference with its own filter list, so the index may not
    // fit the three filters here; one out of range falls back to the first, *.dwg.
    if (index < 0 || index > 2) index = 0;
    char file[kFileDialogPathSize] = "";
    // The buffer starts empty and gets a suggestion only when a path is already set.
    if (!current.empty()) ModifyFileName(file, current.c_str(), "t");
    if (ChooseACad3ExportFile(kPkg, kPopup, kFilters, &index, "dwg",
                              ACad3BrowseLocation(kPkg, kPopup), file))
        TakeACad3File(kPkg, kPopup, file, index);
    return 0;
}

// The notice's line saying why the file was not written.
const char* NotWrittenReasonKey(int32_t reason)
{
    static const char* const kKeys[] = {
        "DwgNotWrittenRefused",  "DwgNotWrittenNoFolder", "DwgNotWrittenDenied",
        "DwgNotWrittenInUse",    "DwgNotWrittenDiskFull", "DwgNotWrittenRelease",
        "DwgNotWrittenNoMemory", "DwgNotWrittenRefused",  "DwgNotWrittenNotThere"};
    return reason >= 0 && reason <= kDwgSaveNotThere ? kKeys[reason] : "DwgNotWrittenRefused";
}

// The base point: the default zero point's place and height, one made when there is none.
CPoint3D ExportOrigin()
{
    if (!GetDefaultZeroPoint()) CreateDefaultZeroPoint();
    const ZeroPointOrigin o = GetZeroPointOrigin();
    // The presence is checked even after the attempt to create a point; without one the export is
    // based at 0, 0, 0.
    return o.present ? CPoint3D(o.x, o.y, o.z) : CPoint3D(0, 0, 0);
}

int PressOk(ZrWidget)
{
    const std::string path = PathText();
    // Nothing runs without a file: the user is told and the dialog stays open.
    if (path.empty()) {
        DoNoticeCaption(kPkg, Rs("SaveACad3Title"),
                        GetRs("StdCommonDwgExport", "NeedToEnterFileName"), 3, 1, "Ok", nullptr,
                        nullptr);
        return 0;
    }
    // No selection gives a null pointer, which is stored as an empty string; Fill then matches no
    // version and leaves the list's selection alone.
    const char* version = ZrGetDropDownListBoxSelection2(W("VersionDropDown"));
    PutPrefSTR("Std", "ACadExportVersion", version ? version : "");
    const std::string unit = ACad3UnitItem(kPkg, kPopup);
    PutPrefSTR("Std", "ACadModelSpaceUnit", unit.c_str());
    const std::string scale = ScaleItem();
    PutPrefSTR("Std", "ACadScale", scale.c_str());
    // Written only for the custom item, so choosing a listed scale keeps the last typed one for
    // later.
    if (scale == kACad3CustomScale) PutPrefSTR("Std", "ACadScaleText", Text("ScaleTF").c_str());
    const bool all = ZrIsCheckBoxWidgetSelected2(W("ExportRangeCheckBox"), "all") != 0;
    const bool cad = ZrIsCheckBoxWidgetSelected2(W("CADObjectsCheckBox"), "dwg") != 0;
    const bool with2D = ZrIsCheckBoxWidgetSelected2(W("VlkObjectsCheckBox"), "2d") != 0;
    // The level is asked first, which spares a query for a "3d" item that Build did not create.
    const bool with3D =
        Allows3D() && ZrIsCheckBoxWidgetSelected2(W("VlkObjectsCheckBox"), "3d") != 0;
    PutPrefSTR("Std", "ACadExportFile", path.c_str());
    PutPrefSTR("Std", "DwgExportRange", all ? "all" : "group");
    PutPrefSTR("Std", "DwgExportCad", cad ? "on" : "off");
    PutPrefSTR("Std", "DwgExportVlk2d", with2D ? "on" : "off");
    PutPrefSTR("Std", "DwgExportVlk3d", with3D ? "on" : "off");
    SavePrefs();
    // The library stages the file beside the target: what a refused move leaves there the next
    // start takes.
    NoteStagingFolder(path.c_str());

    DwgExportRequest r;
    r.path = path;
    r.includeImported = cad;
    r.with2D = with2D;
    r.with3D = with3D;
    r.onlyMarked = !all;
    r.versionCode = GetDwgVersionCode(version);
    r.fileKind = GetDwgFileKind(path.c_str());
    GetDwgUnitCodes(unit.c_str(), &r.measurement, &r.insertionUnits);
    // DwgImportScaleOf gives plan metres per drawing unit, the reverse of what the export frame
    // needs, hence the reciprocal below. Scale "1" with unit "1000" gives 0.001 here and 1000
    // after it, so a 5 m wall becomes 5000 units long. Scale "100" with the same unit gives 0.1
    // and then 10.
    r.frame.scale = DwgImportScaleOf(scale.c_str(), Text("ScaleTF").c_str(), unit.c_str());
    // Drawing units per plan metre: the unit over the scale.
    r.frame.scale = r.frame.scale > 0 ? 1 / r.frame.scale : 1;
    r.frame.basePoint = ExportOrigin();
    int32_t flags = 0;
    DwgExportCounts counts;
    // The wait cursor covers the export alone and is popped before a message can appear.
    ZrPushCursor(ZR_CURSOR_WAIT);
    ExportDwgFile(r, &flags, &counts);
    ZrPopCursor();
    // One of these three bits is enough to report the file as not written. They are tested first,
    // so the missing-library message appears only when none of them is set.
    if (flags & (0x20000 | 0x200000 | 0x400000)) {
        // The path, then why: what the system or the library said.
        const char* why = Rs(NotWrittenReasonKey(counts.notWritten));
        const std::string detail = path + (why ? std::string("\n") + why : std::string());
        ShowDwgMessage("DwgCantOpenFileTitle", "DwgCantOpenFile", detail.c_str());
    } else if (flags & kDwgFlagNoLibrary) {
        std::string detail;
        if (strseq* m = GetExchangeMessages())
            for (int i = 0; i < CountSeq(m); i++) detail += std::string(GetStrSeq(m, i)) + "\n";
        // The list is emptied once its texts are copied; otherwise the next message built from it
        // would repeat them.
        ClearExchangeMessages();
        ShowDwgMessage("DwgLoadNoDllErrorTitle", "DwgLoadNoDllError", detail.c_str());
    } else {
        // Written: the status line says where, so that the file can be found.
        HoldStatusText((std::string(Rs("DwgExportWritten")) + " " + path).c_str());
        // The file was written, but incompletely, so the number of omitted leaders is told in
        // addition to the status line.
        if (counts.leadersLeftOut > 0)
            ShowDwgMessage("DwgLeadersLeftOutTitle", "DwgLeadersLeftOut",
                           std::to_string(counts.leadersLeftOut).c_str());
    }
    // Reached after success and failure alike: the dialog closes in both cases, and opening it
    // again starts from the choices saved above.
    return 1;
}

int PressCancel(ZrWidget) { return 1; }

// Places the widgets from top to bottom, each position computed from the measured edges of those
// already placed. The order therefore matters: a row moved earlier would read coordinates that are
// still the provisional ones from Build. It runs after the widgets have been created.
void LayOut()
{
    // The file row's box also holds the version row under the path.
    PlaceACad3FileRow(kPkg, kPopup);
    ZrWidget box = W("PathContainer");
    ZrWidget vm = W("VersionMessage"), vd = W("VersionDropDown");
    const int vy = ZrGetWidgetDown(W("PathTF")) + 12;
    ZrSetWidgetPos(vm, 14, vy + 3);
    ZrSetWidgetPos(vd, ZrGetWidgetRight(vm) + 8, vy);
    // The box must grow before the rows below it are laid out, or the version list would stick out
    // at the bottom.
    ZrSetWidgetHeight(box, ZrGetWidgetDown(vd) + 12);
    ZrWidget measure = W("MeasureContainer");
    const int right = LayOutACad3MeasureRows(kPkg, kPopup);
    ZrWidget area = W("AreaContainer"), objects = W("ExportContainer");
    const int y = ZrGetWidgetDown(measure) + 12;
    ZrSetWidgetPos(W("ExportRangeCheckBox"), 10, 18);
    ZrAutoSizeContainer(area, 5);
    ZrSetWidgetPos(area, ZrGetWidgetX(box), y);
    ZrSetWidgetWidth(area, ZrGetWidgetWidth(area) + 10);
    ZrSetWidgetPos(W("VlkObjectsMSG"), 10, 18);
    ZrSetWidgetPos(W("VlkObjectsCheckBox"), 10, ZrGetWidgetDown(W("VlkObjectsMSG")) + 4);
    ZrSetWidgetPos(W("CADObjectsMSG"), ZrGetWidgetRight(W("VlkObjectsCheckBox")) + 10, 18);
    ZrSetWidgetPos(W("CADObjectsCheckBox"), ZrGetWidgetX(W("CADObjectsMSG")),
                   ZrGetWidgetDown(W("CADObjectsMSG")) + 4);
    ZrAutoSizeContainer(objects, 5);
    // Both boxes stand side by side, so both take the height of the taller one.
    const int h = std::max(ZrGetWidgetHeight(area), ZrGetWidgetHeight(objects));
    ZrSetWidgetHeight(area, h);
    ZrSetWidgetHeight(objects, h);
    ZrSetWidgetPos(objects, ZrGetWidgetRight(area) + 5, y);
    // Stretches the box to the right edge of the measure rows, but never below its own content.
    // With its left edge at 150 and right at 400 it becomes at least 250 wide.
    ZrSetWidgetWidth(objects, std::max(ZrGetWidgetWidth(objects), right - ZrGetWidgetX(objects)));
    PlaceACad3Buttons(kPkg, kPopup, nullptr, ZrGetWidgetDown(objects) + 12,
                      ZrGetWidgetRight(objects));
}

void Build()
{
    // Links the dialog's own resource package to kPkg only if it has no parent yet, since Build
    // can run again when the popup is reloaded.
    if (!GetRSPkgParent("StdCommonDwgExport")) PutRSPkg("StdCommonDwgExport", kPkg);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenPopup<W, Build>);
    ZrWidget control = BuildACad3Dialog(kPkg, kPopup, "SaveACad3Title", &Fill,
                                        {&Typed, &Typed, &PressBrowse, &ScaleChosen, &UnitChosen});
    // The path cannot be typed; it comes from PressBrowse or from the stored preference in Fill.
    ZrSetTextFieldReadOnly(W("PathTF"), 1);
    ZrWidget box = W("PathContainer");
    Put("VersionMessage", CreateMessage(box, 10, 40, Rs("ACad3ExportVersionLabel"), nullptr));
    ZrWidget versions = ZrCreateDropDownListBox(box, 100, 40, 160, 180, nullptr);
    Put("VersionDropDown", versions);
    for (const auto& v : kVersions) ZrAppendDropDownListBox(versions, Rs(v[0]), v[1]);
    // The starting selection, which also stays in force when Fill finds no usable stored version.
    ZrSelectDropDownListBoxStr2(versions, "AC15");
    ZrWidget area = CreateContainer(control, nullptr, 10, 200, 80, 100, Rs("Area"));
    Put("AreaContainer", area);
    ZrWidget range = ZrCreateCheckBoxWidget(area, 10, 18, "", 1, 1, 0, nullptr, nullptr);
    Put("ExportRangeCheckBox", range);
    ZrAppendCheckBox(range, Rs("ExportEntireDrawingLabel"), "all");
    ZrAppendCheckBox(range, Rs("ExportSelectedGroupLabel"), "group");
    ZrWidget objects =
        CreateContainer(control, nullptr, 100, 200, 80, 100, Rs("DwgExportObjectsLabel"));
    Put("ExportContainer", objects);
    Put("VlkObjectsMSG", CreateMessage(objects, 10, 18, Rs("DwgVlkObjectsLabel"), nullptr));
    ZrWidget own = ZrCreateCheckBoxWidget(objects, 10, 36, "", 0, 1, 0, nullptr, nullptr);
    Put("VlkObjectsCheckBox", own);
    ZrAppendCheckBox(own, Rs("DwgObjects2dLabel"), "2d");
    if (Allows3D()) ZrAppendCheckBox(own, Rs("DwgObjects3dLabel"), "3d");
    Put("CADObjectsMSG", CreateMessage(objects, 120, 18, Rs("DwgCADObjectsLabel"), nullptr));
    ZrWidget cad = ZrCreateCheckBoxWidget(objects, 120, 36, "", 0, 1, 0, nullptr, nullptr);
    Put("CADObjectsCheckBox", cad);
    ZrAppendCheckBox(cad, Rs("DwgObjectsCADLabel"), "dwg");
    BuildACad3Buttons(kPkg, kPopup, control, &PressOk, &PressCancel);
    // Last, because LayOut measures widgets created throughout this function; the coordinates
    // given above are only starting values.
    LayOut();
}

}  // namespace

void ShowDwgExportDialog()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}
