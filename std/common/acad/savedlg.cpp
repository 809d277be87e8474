// The export dialog "SaveACad3": the target file, the version and format, the scale and
// model-space unit, all objects or the selected group, the plan in 2D, its 3D faces or both. OK
// writes the drawing (nothing in the plan changes, so there is no undo step) and tells once what
// could not be written.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/file.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/dlgrows.h"
#include "std/common/acad/export.h"
#include "std/common/stdui.h"

ZR_SOURCE_NAME("std/common/acad/savedlg");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "SaveACad3";
const struct {
    const char* key;
    const char* item;
    dwg::Version version;
} kVersions[] = {{"ACad3VersionR12", "AC1009", dwg::Version::AC1009},
                 {"ACad3VersionR13", "AC1012", dwg::Version::AC1012},
                 {"ACad3VersionR14", "AC1014", dwg::Version::AC1014},
                 {"ACad3Version2000", "AC1015", dwg::Version::AC1015},
                 {"ACad3Version2004", "AC1018", dwg::Version::AC1018},
                 {"ACad3Version2007", "AC1021", dwg::Version::AC1021}};
const char* const kFormats[][2] = {
    {"ACad3FormatDWG", "DWG"}, {"ACad3FormatDXF", "DXF"}, {"ACad3FormatBinaryDXF", "BinaryDXF"}};
// Browse's filters, one for each format.
constexpr ACad3Filter kFilters[] = {
    {"FilterDWG", "*.dwg"}, {"FilterDXF", "*.dxf"}, {"ACad3FilterBinaryDXF", "*.dxf"}};

bool gReplaceConfirmed = false;

const char* Rs(const char* key) { return GetRs(kPkg, key); }
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }

const char* PrefOr(const char* name, const char* fallback)
{
    return HasPref("Std", name) ? GetPrefSTR("Std", name) : fallback;
}

std::string PathText() { return ACad3PathText(kPkg, kPopup); }

bool IsSelected(const char* setting, const char* item)
{
    return W(setting) && ZrIsSelectedSettingStr(W(setting), item);
}

// The selected item's name (the scale's label is its name).
std::string Selected(const char* setting, const char* fallback)
{
    ZrWidget w = W(setting);
    if (!w) return fallback;
    if (std::strcmp(setting, "ScaleSetting") == 0) {
        const char* label = ZrGetSettingSelectLabel(w);
        return label ? label : fallback;
    }
    for (const auto& v : kVersions)
        if (ZrIsSelectedSettingStr(w, v.item)) return v.item;
    for (const auto& f : kFormats)
        if (ZrIsSelectedSettingStr(w, f[1])) return f[1];
    for (const auto& u : kACad3Units)
        if (ZrIsSelectedSettingStr(w, u.item)) return u.item;
    for (const char* item : {"All", "Group", "2D", "3D", "2D3D"})
        if (ZrIsSelectedSettingStr(w, item)) return item;
    return fallback;
}

void SelectIfMember(const char* setting, const char* item, const char* fallback)
{
    ZrWidget w = W(setting);
    if (w) ZrSelectSettingStr(w, ZrIsMemberSettingStr(w, item) ? item : fallback);
}

// A typed ".dwg" or ".dxf" chooses the format; binary DXF stays binary.
void FormatFromExtension()
{
    const std::string now = Selected("FormatSetting", "DXF");
    ZrSelectSettingStr(W("FormatSetting"), ACad3ExportFormatFor(PathText().c_str(), now.c_str()));
}

void UpdateStates()
{
    if (!W("Control")) return;
    ZrEnableWidget(W("OKButton"), PathText().empty() ? 0 : 1);
    ShowACad3ScaleField(kPkg, kPopup);
}

void Fill()
{
    // The file and the version are this dialog's own: the default route's export dialog keeps
    // its own under other names and items.
    ZrSetTextFieldInput(W("PathTF"), PrefOr("ACadSaveFile", ""));
    SelectIfMember("VersionSetting", PrefOr("ACadVersion", "AC1015"), "AC1015");
    SelectIfMember("FormatSetting", PrefOr("ACadExportFormat", "DXF"), "DXF");
    SelectIfMember("ScaleSetting", PrefOr("ACadExportScale", "1"), "1");
    ZrSetTextFieldInput(W("ScaleTF"), PrefOr("ACadExportScaleText", ""));
    SelectIfMember("UnitSetting", PrefOr("ACadExportUnit", "1000"), "1000");
    SelectIfMember("ObjectsSetting", PrefOr("ACadExportObjects", "All"), "All");
    SelectIfMember("ContentSetting", PrefOr("ACadExportContent", "2D"), "2D");
    gReplaceConfirmed = false;
}

void LayOut();

void OnShow(ZrWidget)
{
    LayOut();
    Fill();
    UpdateStates();
}

int Chosen(ZrWidget, const char*, const char* name)
{
    UpdateStates();
    FocusACad3ScaleField(kPkg, kPopup, name);
    return 0;
}

void Typed(ZrWidget, const void*)
{
    gReplaceConfirmed = false;
    FormatFromExtension();
    UpdateStates();
}

int PressBrowse(ZrWidget)
{
    // This dialog's own filter and folder: an import's choice does not decide the export's.
    int index = IsSelected("FormatSetting", "DWG") ? 0 : IsSelected("FormatSetting", "DXF") ? 1 : 2;
    char file[kFileDialogPathSize] = "";
    const std::string path = PathText();
    if (path.size() < sizeof file) std::strcpy(file, path.c_str());
    if (!ChooseACad3ExportFile(kPkg, kPopup, kFilters, &index, index == 0 ? "dwg" : "dxf",
                               PrefOr("ACadExportPath", ""), file))
        return 0;
    ZrSelectSettingStr(W("FormatSetting"), kFormats[std::clamp(index, 0, 2)][1]);
    char folder[260] = "";
    PutPrefSTR("Std", "ACadExportPath", ModifyFileName(folder, file, "h"));
    ZrSetTextFieldInput(W("PathTF"), file);
    // A name typed with its own extension in the file dialog outweighs the type list there.
    FormatFromExtension();
    // The file dialog asked before an existing file was chosen.
    gReplaceConfirmed = true;
    UpdateStates();
    return 0;
}

void StorePrefs()
{
    PutPrefSTR("Std", "ACadSaveFile", PathText().c_str());
    PutPrefSTR("Std", "ACadVersion", Selected("VersionSetting", "AC1015").c_str());
    PutPrefSTR("Std", "ACadExportFormat", Selected("FormatSetting", "DXF").c_str());
    PutPrefSTR("Std", "ACadExportScale", Selected("ScaleSetting", "1").c_str());
    PutPrefSTR("Std", "ACadExportScaleText", W("ScaleTF") ? ZrTextFieldInput(W("ScaleTF")) : "");
    PutPrefSTR("Std", "ACadExportUnit", Selected("UnitSetting", "1000").c_str());
    PutPrefSTR("Std", "ACadExportObjects", Selected("ObjectsSetting", "All").c_str());
    PutPrefSTR("Std", "ACadExportContent", Selected("ContentSetting", "2D").c_str());
    SavePrefs();
}

void Tell(const char* titleKey, const std::string& text)
{
    DoNoticeCaption(kPkg, Rs(titleKey), text.c_str(), 3, 1, "Ok", nullptr, nullptr);
}

int PressOk(ZrWidget)
{
    const std::string path = PathText();
    if (path.empty()) return 0;
    FormatFromExtension();
    if (!gReplaceConfirmed && FileExists(path.c_str())) {
        std::string question = Rs("ACad3ReplaceExistingFile");
        const size_t at = question.find("%s");
        if (at != std::string::npos) question.replace(at, 2, path);
        // Enter keeps the file: replacing it is the button the user has to choose.
        const char* answer = DoNoticeCaption(kPkg, Rs("SaveACad3Title"), question.c_str(), 4, 1,
                                             "KeepFile", "ReplaceFile", nullptr);
        if (!answer || std::strcmp(answer, "ReplaceFile") != 0) return 0;
    }
    ACad3ExportOptions o;
    o.path = path;
    for (const auto& v : kVersions)
        if (IsSelected("VersionSetting", v.item)) o.version = v.version;
    o.kind = IsSelected("FormatSetting", "DWG") ? dwg::FileKind::Dwg : dwg::FileKind::Dxf;
    o.binary = IsSelected("FormatSetting", "BinaryDXF");
    o.unitsPerMetre = std::atof(Selected("UnitSetting", "1000").c_str());
    o.scale = ParseACad3Scale(Selected("ScaleSetting", "1").c_str(),
                              W("ScaleTF") ? ZrTextFieldInput(W("ScaleTF")) : "");
    o.selectedOnly = IsSelected("ObjectsSetting", "Group");
    o.plan2D = !IsSelected("ContentSetting", "3D");
    o.faces3D = !IsSelected("ContentSetting", "2D");
    ZrPushCursor(ZR_CURSOR_WAIT);
    ACad3ExportReport report;
    const int32_t ok = ExportACad3File(o, &report);
    ZrPopCursor();
    if (!ok) {
        Tell("SaveACad3Title", std::string(Rs("ACad3ExportFailed")) + "\n" + report.error);
        return 0;
    }
    StorePrefs();
    HoldStatusText((std::string(Rs("DwgExportWritten")) + " " + path).c_str());
    // One summary of what the file could not hold, never a notice per entity.
    std::string left;
    for (const auto& [kind, n] : report.skipped) left += "\n" + kind + ": " + std::to_string(n);
    for (const auto& [kind, n] : report.save.droppedKinds)
        left += "\n" + std::string(kind.c_str()) + ": " + std::to_string(n);
    if (!left.empty()) Tell("SaveACad3Title", std::string(Rs("ACad3ExportLeftOut")) + left);
    return 1;
}

int PressCancel(ZrWidget) { return 1; }

void LayOut()
{
    PlaceACad3FileRow(kPkg, kPopup);
    ZrWidget box = W("PathContainer");
    ZrWidget settings = W("SettingsContainer");
    ZrSetWidgetPos(settings, ZrGetWidgetX(box), ZrGetWidgetDown(box) + 12);
    const char* const rows[][2] = {
        {"VersionMessage", "VersionSetting"}, {"FormatMessage", "FormatSetting"},
        {"ScaleMessage", "ScaleSetting"},     {"UnitMessage", "UnitSetting"},
        {"ObjectsMessage", "ObjectsSetting"}, {"ContentMessage", "ContentSetting"}};
    int column = 0;
    for (const auto& r : rows) column = std::max(column, ZrGetWidgetWidth(W(r[0])));
    column += 20;
    int y = 16;
    for (const auto& r : rows) {
        ZrPlaceLabelledRow(W(r[0]), W(r[1]), column, y);
        y = ZrGetWidgetDown(W(r[1])) + 10;
    }
    ZrWidget scale = W("ScaleSetting");
    ZrSetWidgetPos(W("ScaleTF"), ZrGetWidgetRight(scale) + 6, ZrGetWidgetY(scale));
    ZrAutoSizeContainer(settings, 5);
    const int right = std::max(ZrGetWidgetRight(box), ZrGetWidgetRight(settings));
    for (ZrWidget c : {box, settings}) ZrSetWidgetWidth(c, right - ZrGetWidgetX(c));
    PlaceACad3Buttons(kPkg, kPopup, nullptr, ZrGetWidgetDown(settings) + 12, right);
}

ZrWidget Setting(ZrWidget box, const char* name, const char* label, const char* message)
{
    Put(message, CreateMessage(box, 10, 16, Rs(label), nullptr));
    ZrWidget setting = CreateSetting(box, &Chosen, 100, 16, "", 1, 0, 0, 1);
    Put(name, setting);
    return setting;
}

void Build()
{
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenPopup<W, Build>);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &OnShow, nullptr, 1, nullptr, nullptr, 400,
                    300, Rs("SaveACad3Title"), 0, 0, 0, 0, 0, 1, 25, 1600, 40, 1200);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 400, 300, nullptr, 0, 0);
    Put("Control", control);
    BuildACad3FileRow(kPkg, kPopup, control, &Typed, &PressBrowse, false, kACad3PathColumns);
    ZrWidget settings = CreateContainer(control, nullptr, 10, 60, 80, 100, Rs("Settings"));
    Put("SettingsContainer", settings);
    ZrWidget version = Setting(settings, "VersionSetting", "ACad3VersionLabel", "VersionMessage");
    for (const auto& v : kVersions) ZrAppendSetting(version, Rs(v.key), v.item, nullptr);
    ZrSelectSettingStrQuiet(version, "AC1015");
    ZrWidget format = Setting(settings, "FormatSetting", "ACad3FormatLabel", "FormatMessage");
    for (const auto& f : kFormats) ZrAppendSetting(format, Rs(f[0]), f[1], nullptr);
    ZrSelectSettingStrQuiet(format, "DXF");
    ZrWidget scale = Setting(settings, "ScaleSetting", "ScaleLabel", "ScaleMessage");
    for (const char* item : kACad3Scales) ZrAppendSetting(scale, item, item, nullptr);
    ZrSelectSettingStrQuiet(scale, "1");
    Put("ScaleTF",
        CreateTxtField(settings, &Typed, nullptr, nullptr, 300, 16, 0, 10, "", 0, 0, nullptr, 1));
    ZrWidget unit = Setting(settings, "UnitSetting", "ModelSpaceUnit", "UnitMessage");
    for (const auto& u : kACad3Units) ZrAppendSetting(unit, Rs(u.key), u.item, nullptr);
    ZrSelectSettingStrQuiet(unit, "1000");
    ZrWidget objects = Setting(settings, "ObjectsSetting", "ACad3ObjectsLabel", "ObjectsMessage");
    ZrAppendSetting(objects, Rs("ACad3ObjectsAll"), "All", nullptr);
    ZrAppendSetting(objects, Rs("ACad3ObjectsGroup"), "Group", nullptr);
    ZrSelectSettingStrQuiet(objects, "All");
    ZrWidget content = Setting(settings, "ContentSetting", "ACad3ContentLabel", "ContentMessage");
    ZrAppendSetting(content, Rs("ACad3Content2D"), "2D", nullptr);
    ZrAppendSetting(content, Rs("ACad3Export3DLabel"), "3D", nullptr);
    ZrAppendSetting(content, Rs("ACad3Content2D3D"), "2D3D", nullptr);
    ZrSelectSettingStrQuiet(content, "2D");
    BuildACad3Buttons(kPkg, kPopup, control, &PressOk, &PressCancel);
    LayOut();
}

void ShowSaveACad3Dialog()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

}  // namespace

void InstallSaveACad3Dialog() { PutStdCommonDialog(kPopup, &ShowSaveACad3Dialog); }
