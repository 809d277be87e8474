// The import dialog "Import3DPopup": the model file, zoom, unit and precision of the selected
// import, the size it will have, its materials, and Apply. It follows the selection.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/grid.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/t3d/parse3d.h"
#include "kernel/t3d/parse3dbinary.h"
#include "kernel/t3d/viz3i.h"
#include "kernel/ui/filelocation.h"
#include "kernel/ui/popup/surface.h"
#include "std/common/acad/dlgrows.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/dot3dsettings.h"
#include "std/common/t3d/import/import3d.h"
#include "std/common/t3d/import/model.h"

ZR_SOURCE_NAME("std/common/t3d/import/importpopup");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "Import3DPopup";
constexpr const char* kCustom = "...";
const char* const kZooms[] = {"1", "10", "25", "50", "100", kCustom};
const char* const kUnits[][2] = {{"MM", "1000"},
                                 {"CM", "100"},
                                 {"DM", "10"},
                                 {"METER", "1"},
                                 {"FOOT", "3.2808398950"},
                                 {"INCHES", "39.3700787401"}};
const char* const kPrecisions[][2] = {{"High", "0"}, {"Medium1Label", "1"}, {"Low", "2"}};
// A model's path field is a little wider than a drawing's.
constexpr int kPathColumns = 50;

struct State {
    int32_t precision = 0;
    double width = 0, depth = 0;
    bool hooked = false;
} gState;

const char* Rs(const char* key) { return GetRs(kPkg, key); }
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }

bool Checked(const char* box, const char* item)
{
    ZrWidget w = W(box);
    return w && ZrGetNonXCheckBoxWidget(w, item);
}

void EnableApply(int on)
{
    if (ZrWidget apply = W("ApplyButton")) ZrEnableWidget(apply, on);
}

Snapper* Selected()
{
    Snapper* obj = GetSelectObj();
    return IsImport3D(obj) ? obj : nullptr;
}

void Notice(const char* captionKey, const char* textKey)
{
    ZrDoNoticeRsCaption(kPkg, W("Window"), captionKey, textKey, 4, 1, "Ok", "_nil", "_nil");
}

// A file the import refuses by its size is told so; any other that gives no model is named.
void CouldNotLoadNotice(const char* path)
{
    char text[800];
    mSafeSPrintf(text, "%s '%s'",
                 Rs(IsImport3DFileTooLarge(path) ? "ModelFileTooLarge" : "CouldNotLoadModelFile"),
                 path);
    ZrDoNoticeCaption(kPkg, W("Window"), Rs("Import3DLoadFile"), text, 4, 1, "Ok", "_nil", "_nil");
}

void ShowSize(double w, double d, double h)
{
    ZrWidget window = W("Window");
    if (!window) return;
    char ws[256], ds[256], hs[256], text[256];
    FormatDistUnit(ws, sizeof ws, w, 1);
    FormatDistUnit(ds, sizeof ds, d, 1);
    FormatDistUnit(hs, sizeof hs, h, 1);
    mSafeSPrintf(text, "%s  %s: %s %s:%s %s:%s", Rs("3DImportSize"), Rs("Width"), ws, Rs("Depth"),
                 ds, Rs("Height"), hs);
    const int whole[] = {100};
    ZrSetPopupStatusParts(window, 1, whole);
    ZrSetPopupStatusText(window, 0, text);
}

double ZoomOfDialog()
{
    ZrWidget setting = W("ObjectZoomSetting");
    const char* label = setting ? ZrGetSettingSelectLabel(setting) : nullptr;
    if (label && std::strcmp(label, kCustom) == 0)
        return ParseImport3DZoom(ZrTextFieldInput(W("ObjectZoomTF")));
    return ParseImport3DZoom(label);
}

double UnitOfDialog()
{
    ZrWidget setting = W("UnitSetting");
    for (const auto& unit : kUnits)
        if (setting && ZrIsSelectedSettingStr(setting, unit[1])) return std::atof(unit[1]);
    return 1;
}

std::string PathOfDialog()
{
    const std::string text = ACad3PathText(kPkg, kPopup);
    return text.empty() ? text : std::string(MakeAbsolutePath(text.c_str()));
}

void Measure()
{
    Snapper* obj = Selected();
    if (!obj) return;
    const std::string path = PathOfDialog();
    const double scale = ZoomOfDialog() / UnitOfDialog();
    Import3DModel* model =
        path.empty() || !CanReadFile(path.c_str()) ? nullptr : LoadImport3DModel(path.c_str());
    double w = 0, d = 0, h = 0;
    if (model) MeasureImport3DModel(*model, scale, &w, &d, &h);
    if (ZrWidget material = W("MaterialButton"))
        ZrEnableWidget(material, model && path == GetImport3DFileName(obj).c_str() ? 1 : 0);
    gState.width = w;
    gState.depth = d;
    ShowSize(w, d, h);
}

void ShowZoomField(bool on)
{
    ZrWidget field = W("ObjectZoomTF");
    if (!field) return;
    if (on)
        ZrShowWidget(field);
    else
        ZrHideWidget(field);
}

void Fill()
{
    Snapper* obj = Selected();
    if (!obj) return;
    ZrSetTextFieldInput(W("PathTF"), GetImport3DFileName(obj).c_str());
    char text[64];
    const int32_t precision =
        static_cast<int32_t>(GetPropOrNil(obj, &StdCommonProp::ImportFile2DPrecision));
    mSafeSPrintf(text, "%d", precision / 3);
    ZrSelectSettingStr(W("PrecisionSetting"), text);
    FormatImport3DZoom(GetRealPropOrZero(obj, &StdCommonProp::ImportFileScale), text, sizeof text);
    if (ZrIsMemberSettingStr(W("ObjectZoomSetting"), text)) {
        ZrSelectSettingStrQuiet(W("ObjectZoomSetting"), text);
        ShowZoomField(false);
    } else {
        ZrSelectSettingStr(W("ObjectZoomSetting"), kCustom);
        ZrSetTextFieldInput(W("ObjectZoomTF"), text);
    }
    char unit[64];
    if (Import3DUnitItem(GetRealPropOrZero(obj, &StdCommonProp::ImportFileModelUnit), unit,
                         sizeof unit) &&
        ZrIsMemberSettingStr(W("UnitSetting"), unit))
        ZrSelectSettingStr(W("UnitSetting"), unit);
    Measure();
    EnableApply(0);
    if (ZrWidget angle = W("SmoothDot3DNF"))
        ZrEnableWidget(angle, Checked("SmoothDot3DCHB", "SmoothViz3I"));
}

void Follow(Snapper* obj, bool filling)
{
    ZrWidget window = W("Window");
    if (!window || !ZrIsPopupVisible(window) || IsAutoInsert()) return;
    const bool import = IsImport3D(obj) != 0;
    ZrEnableChildren(W("Control"), import ? 1 : 0);
    if (!import) ZrEnableWidget(W("CancelButton"), 1);
    if (import && filling) Fill();
}

void AfterSelect(Snapper* obj, Snapper*) { Follow(obj, true); }
void AfterDeselect(Snapper*, Snapper*) { Follow(nullptr, false); }
void AfterDrop(Snapper* obj, PointValue)
{
    if (IsImport3D(obj) && obj == GetSelectObj()) Follow(obj, true);
}

void LayOut();

void Shown(ZrWidget)
{
    LayOut();
    ShowZoomField(false);
    if (ZrWidget angle = W("SmoothDot3DNF")) ZrSetNumericFieldInput(angle, 0);
    EnableApply(0);
    ShowSize(0, 0, 0);
    if (ZrIsPopupVisible(W("Window"))) {
        const bool import = Selected() != nullptr;
        ZrEnableChildren(W("Control"), import ? 1 : 0);
        if (import) Fill();
    }
    EnableApply(0);
}

int ZoomChosen(ZrWidget, const char*, const char* name)
{
    const bool custom = name && std::strcmp(name, kCustom) == 0;
    ShowZoomField(custom);
    if (custom) ZrSetWidgetFocus(W("ObjectZoomTF"));
    EnableApply(1);
    Measure();
    return 0;
}

int UnitChosen(ZrWidget, const char*, const char*)
{
    EnableApply(1);
    Measure();
    return 0;
}

int PrecisionChosen(ZrWidget, const char*, const char* name)
{
    const int32_t n = name ? std::atoi(name) : -1;
    if (n >= 0 && n <= 2)
        gState.precision = n * 3;
    else
        ZR_ERROR("ERROR", "Ostravend has produced an error that should be logically impossible");
    EnableApply(1);
    return 0;
}

void ZoomTyped(ZrWidget, const void*)
{
    EnableApply(1);
    Measure();
}

void PathAccepted(ZrWidget, const void*) { EnableApply(1); }

int PressBrowse(ZrWidget)
{
    char start[300] = "";
    const std::string path = PathOfDialog();
    if (!path.empty() && CanReadFile(path.c_str())) {
        char folder[260];
        mSafeSPrintf(start, "%s", ModifyFileName(folder, path.c_str(), "h"));
    } else {
        mSafeSPrintf(start, "%s", ACad3PathText(kPkg, kPopup).c_str());
    }
    if (const char* location = GetFileLocation("Std", "Import3DPath", *start ? start : nullptr))
        mSafeSPrintf(start, "%s", location);
    strpseq* filters = NewStrPSeq(8);
    const char* const keys[][2] = {{"Filter3DS", "Filter3DSPattern"},
                                   {"FilterSTL", "FilterSTLPattern"},
                                   {"FilterOstravend3D", "FilterOstravend3DPattern"},
                                   {"FilterAll", "FilterAllPattern"}};
    for (const auto& key : keys)
        AppendStrPSeq(filters, const_cast<char*>(Rs(key[0])), const_cast<char*>(Rs(key[1])));
    int index = GetPrefINT("Std", "WinDlgImport3DFilterInx");
    char file[kFileDialogPathSize] = "";
    if (ChooseFileToRead(file, W("Window"), filters, &index, start, nullptr) && *file) {
        PutPrefINT("Std", "WinDlgImport3DFilterInx", index);
        SavePrefs();
        ZrSetTextFieldInput(W("PathTF"), file);
        ZrSetWidgetFocus(W("PathTF"));
        EnableApply(1);
        Measure();
    }
    DeleteStrPSeq(filters);
    return 0;
}

int PressMaterial(ZrWidget)
{
    EnableApply(1);
    ShowSurfaceDialog();
    RunPopupCallback("ZR", "Surface");
    return 0;
}

int PressOk(ZrWidget)
{
    if (ApplyImport3DPopup()) return 1;
    ZrSetWidgetFocus(W("PathTF"));
    EnableApply(0);
    return 0;
}

int PressCancel(ZrWidget)
{
    // A developer's import that never got a file is not left behind.
    Snapper* obj = Selected();
    if (obj && IsDeveloperMode() && GetImport3DFileName(obj).empty()) {
        EraseSnapper(obj);
        PutInDeadpool(obj, 0);
        FlushUpdates();
    }
    return 1;
}

int PressExport(ZrWidget)
{
    ExportImport3DViz3I();
    return 0;
}

void SmoothToggled(ZrWidget, const char*, const char*)
{
    if (ZrWidget angle = W("SmoothDot3DNF"))
        ZrEnableWidget(angle, Checked("SmoothDot3DCHB", "SmoothViz3I"));
}

void AngleChanged(ZrWidget, const void*) { EnableApply(1); }

int PressApply(ZrWidget)
{
    if (!ApplyImport3DPopup()) ZrSetWidgetFocus(W("PathTF"));
    EnableApply(0);
    return 0;
}

void LayOut()
{
    PlaceACad3FileRow(kPkg, kPopup);
    ZrWidget box = W("PathContainer");
    ZrWidget props = W("ObjectZoomContainer");
    ZrSetWidgetPos(props, ZrGetWidgetX(box), ZrGetWidgetDown(box) + 12);
    int widest = 0;
    for (const char* m : {"ZoomMSG", "UnitMessage", "PrecisionMSG"})
        widest = std::max(widest, static_cast<int>(ZrGetWidgetWidth(W(m))));
    const int column = 20 + widest;
    ZrPlaceLabelledRow(W("ZoomMSG"), W("ObjectZoomSetting"), column, 16);
    ZrPlaceLabelledRow(W("UnitMessage"), W("UnitSetting"), column,
                       ZrGetWidgetDown(W("ObjectZoomSetting")) + 14);
    ZrPlaceLabelledRow(W("PrecisionMSG"), W("PrecisionSetting"), column,
                       ZrGetWidgetDown(W("UnitSetting")) + 14);
    ZrWidget zoom = W("ObjectZoomSetting");
    ZrSetWidgetPos(W("ObjectZoomTF"), ZrGetWidgetRight(zoom) + 6, ZrGetWidgetY(zoom));
    ZrSetWidgetPos(W("MaterialButton"), column, ZrGetWidgetDown(W("PrecisionSetting")) + 12);
    if (ZrWidget names = W("MaterialNameCHB")) {
        ZrWidget material = W("MaterialButton");
        ZrSetWidgetPos(names, ZrGetWidgetRight(material) + 12,
                       ZrGetWidgetY(material) + ZrGetWidgetHeight(material) / 2 -
                           ZrGetWidgetHeight(names) / 2);
    }
    ZrAutoSizeContainer(props, 5);
    const int right = std::max(ZrGetWidgetRight(box), ZrGetWidgetRight(props));
    ZrSetWidgetWidth(box, right - ZrGetWidgetX(box));
    ZrSetWidgetWidth(props, right - ZrGetWidgetX(props));
    ZrWidget ok = W("OKButton"), cancel = W("CancelButton"), apply = W("ApplyButton");
    const int y = ZrGetWidgetDown(props) + 12;
    ZrSetWidgetPos(apply, right - ZrGetWidgetWidth(apply), y);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), y);
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), y);
    // The developer's row beside the buttons: export, smoothing and its angle.
    if (ZrWidget exportButton = W("ExportButton")) {
        ZrWidget smooth = W("SmoothDot3DCHB"), angle = W("SmoothDot3DNF");
        ZrSetWidgetPos(exportButton, ZrGetWidgetX(box), y);
        ZrSetWidgetPos(smooth, ZrGetWidgetRight(exportButton) + 12,
                       y + ZrGetWidgetHeight(exportButton) / 2 - ZrGetWidgetHeight(smooth) / 2);
        ZrSetWidgetPos(angle, ZrGetWidgetRight(smooth) + 6,
                       y + ZrGetWidgetHeight(exportButton) / 2 - ZrGetWidgetHeight(angle) / 2);
        // The row pushes the buttons to the right when it reaches them.
        const int shift = ZrGetWidgetRight(angle) + 12 - ZrGetWidgetX(ok);
        if (shift > 0)
            for (ZrWidget button : {ok, cancel, apply})
                ZrSetWidgetX(button, ZrGetWidgetX(button) + shift);
    }
    ZrAutoSizeWidget(W("Control"), 6);
    ZrAutoSizePopup(W("Window"));
}

void Build();

void Reopen(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

ZrWidget Setting(ZrWidget box, ZrSettingSelectCB chosen, const char* name)
{
    ZrWidget setting = CreateSetting(box, chosen, 100, 16, "", 1, 0, 0, 1);
    Put(name, setting);
    return setting;
}

void Build()
{
    char rsPkg[400];
    mSafeSPrintf(rsPkg, "%s%s", kPkg, kPopup);
    if (!GetRSPkgParent(rsPkg)) PutRSPkg(rsPkg, kPkg);
    PutReloadPopup(kPkg, kPopup, "Window", &Reopen);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &Shown, nullptr, 1, nullptr, nullptr, 400,
                    300, Rs("Import3DPopup"), 0, 0, 0, 0, 0, 1, 25, 1600, 40, 1200);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 400, 300, nullptr, 0, 0);
    Put("Control", control);
    BuildACad3FileRow(kPkg, kPopup, control, &PathAccepted, &PressBrowse, true, kPathColumns);
    ZrWidget props = CreateContainer(control, nullptr, 10, 60, 80, 100, Rs("PropertiesLabel"));
    Put("ObjectZoomContainer", props);
    Put("ZoomMSG", CreateMessage(props, 10, 16, Rs("ImageZoomLabel"), nullptr));
    ZrWidget zoom = Setting(props, &ZoomChosen, "ObjectZoomSetting");
    for (const char* item : kZooms) ZrAppendSetting(zoom, item, item, nullptr);
    Put("ObjectZoomTFLabel", CreateMessage(props, 10, 16, "", nullptr));
    Put("ObjectZoomTF",
        CreateTxtField(props, &ZoomTyped, nullptr, nullptr, 300, 16, 0, 10, "", 0, 0, nullptr, 1));
    Put("UnitMessage", CreateMessage(props, 10, 40, Rs("ModelSpaceUnit"), nullptr));
    ZrWidget unit = Setting(props, &UnitChosen, "UnitSetting");
    for (const auto& item : kUnits) ZrAppendSetting(unit, Rs(item[0]), item[1], nullptr);
    ZrSelectSettingStrQuiet(unit, "1");
    Put("PrecisionMSG", CreateMessage(props, 10, 60, Rs("2DPrecision"), nullptr));
    ZrWidget precision = Setting(props, &PrecisionChosen, "PrecisionSetting");
    for (const auto& item : kPrecisions) ZrAppendSetting(precision, Rs(item[0]), item[1], nullptr);
    ZrSelectSettingStrQuiet(precision, "0");
    Put("MaterialButton",
        CreateButton(props, &PressMaterial, 0, 0, Rs("ColorSelectTitle"), 0, 0, nullptr));
    const bool developer = IsDeveloperMode() != 0;
    if (developer) {
        ZrWidget names = CreateCheckBox(props, nullptr, 0, 0, "", 0, 0, 0, nullptr);
        ZrAppendCheckBox(names, Rs("UseMaterialName"), "MaterialName");
        Put("MaterialNameCHB", names);
    }
    Put("OKButton", CreateButton(control, &PressOk, 0, 0, Rs("OkButtonLabel"), 1, 0, nullptr));
    Put("CancelButton", CreateButton(control, &PressCancel, 0, 0, Rs("Cancel"), 0, 1, nullptr));
    Put("ApplyButton", CreateButton(control, &PressApply, 0, 0, Rs("Apply"), 0, 0, nullptr));
    if (developer) {
        Put("ExportButton",
            CreateButton(control, &PressExport, 0, 0, Rs("ExportButtonLabel"), 0, 0, nullptr));
        ZrWidget smooth = CreateCheckBox(control, &SmoothToggled, 0, 0, "", 0, 0, 0, nullptr);
        ZrAppendCheckBox(smooth, Rs("SmoothViz3ISharpAngleLabel"), "SmoothViz3I");
        Put("SmoothDot3DCHB", smooth);
        Put("SmoothDot3DNFLabel", CreateMessage(control, 0, 0, "", nullptr));
        Put("SmoothDot3DNF", CreateNumField(control, nullptr, &AngleChanged, nullptr, 0, 0, 0, 3,
                                            "", 0, 0, 0, 360000, nullptr));
    }
    if (!gState.hooked) {
        gState.hooked = true;
        PutSelectedHook(&AfterSelect);
        PutDeselectedHook(&AfterDeselect);
        PutAfterDropHook(&AfterDrop);
    }
    LayOut();
}

}  // namespace

void FormatImport3DZoom(double scale, char* text, int size)
{
    const double percent = scale * 100;
    if (std::fabs(percent - std::round(percent)) < 1e-10)
        mSafeSPrintfN(text, size, "%d", static_cast<int>(std::round(percent)));
    else
        mSafeSPrintfN(text, size, "%.2f", percent);
}

const char* Import3DUnitItem(double modelUnit, char* text, int size)
{
    if (!(std::fabs(modelUnit) > 0)) return nullptr;
    const double n = 1 / modelUnit;
    if (std::fabs(n - 3.2808398950) < 1e-10) return "3.2808398950";
    if (std::fabs(n - 39.3700787401) < 1e-10) return "39.3700787401";
    mSafeSPrintfN(text, size, "%.0f", n);
    for (const auto& unit : kUnits)
        if (std::strcmp(unit[1], text) == 0) return text;
    return nullptr;
}

double ParseImport3DZoom(const char* text)
{
    double z = 0;
    if (!text || !ParseDecimal(text, &z, 1) || !std::isfinite(z) || std::fabs(z) < 1e-10) z = 100;
    return z / 100;
}

const char* Import3DSizeRefusal(double width, double depth)
{
    if (width > 1000 || depth > 1000) return "ObjectTooLarge";
    if (width < 0 || depth < 0 || std::fabs(width) < 1e-10 || std::fabs(depth) < 1e-10)
        return "FileGivesNoValidDimensions";
    return nullptr;
}

void ShowImport3DPopup()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

void OpenImport3DPopup()
{
    ShowImport3DPopup();
    RunPopupCallback(kPkg, kPopup);
}

int32_t ApplyImport3DPopup()
{
    Snapper* obj = Selected();
    if (!obj) {
        ZrDoNoticeRsCaption(kPkg, W("Window"), "MaterialChange", "SelectObjError", 2, 1, "Continue",
                            "_nil", "_nil");
        return 0;
    }
    const std::string typed = ACad3PathText(kPkg, kPopup);
    if (typed.empty()) {
        Notice("Import3DLoadFile", "NeedToEnterFileName");
        return 0;
    }
    const std::string path = MakeAbsolutePath(typed.c_str());
    if (!CanReadFile(path.c_str())) {
        CouldNotLoadNotice(path.c_str());
        return 0;
    }
    const int32_t kind = Import3DKindOf(path.c_str());
    if (!kind) {
        Notice(kPopup, "NotAValidFileExtension");
        return 0;
    }
    if (IsImport3DFileTooLarge(path.c_str())) {
        CouldNotLoadNotice(path.c_str());
        return 0;
    }
    const double zoom = ZoomOfDialog();
    Import3DModel* model = LoadImport3DModel(path.c_str());
    if (kind == Import3DModel::kSTL && (!IsBinarySTL(path.c_str()) || !model)) ShowSTLNotice();
    const double unit = UnitOfDialog();
    double w = 0, d = 0, h = 0;
    if (model) MeasureImport3DModel(*model, zoom / unit, &w, &d, &h);
    gState.width = w;
    gState.depth = d;
    ShowSize(w, d, h);
    if (const char* refusal = Import3DSizeRefusal(w, d)) {
        // A file that gives no model is named: the user sees which file failed.
        if (!model) {
            CouldNotLoadNotice(path.c_str());
        } else {
            Notice(kPopup, refusal);
        }
        return 0;
    }
    BeginUndoStep();
    UndoChangeObj(obj);
    PutImport3DSurfaces(obj, *model);
    if (ZrWidget material = W("MaterialButton")) ZrEnableWidget(material, 1);
    SetImport3DFile(path.c_str(), obj);
    PutRealProp(obj, &StdCommonProp::ImportFileScale, zoom);
    PutRealProp(obj, &StdCommonProp::ImportFileModelUnit, 1 / unit);
    PutProp(obj, &StdCommonProp::ImportFile2DPrecision, gState.precision);
    PutRealProp(obj, &zcs::width, w);
    PutRealProp(obj, &zcs::depth, d);
    RefreshObj(obj, [obj] { ReshapeObj(obj); });
    SetDrawingModified(1);
    Invalidate3DView();
    EndUndoStep();
    if (View* view = GetCurView()) FlushRedraw(view);
    // A change of the drawing: its update step shows it.
    FlushUpdates();
    return 1;
}

int32_t Import3DPartsByMaterial() { return Checked("MaterialNameCHB", "MaterialName") ? 1 : 0; }

void ExportImport3DViz3I()
{
    Snapper* obj = Selected();
    if (!obj) {
        zprintf("Select the object to export on the workarea!\n");
        return;
    }
    const std::string path = GetImport3DFileName(obj);
    // Nothing to export is said as Apply says it, not with a chooser that could write nothing.
    if (path.empty()) {
        Notice("Import3DLoadFile", "NeedToEnterFileName");
        return;
    }
    if (!CanReadFile(path.c_str()) || IsImport3DFileTooLarge(path.c_str())) {
        CouldNotLoadNotice(path.c_str());
        return;
    }
    if (Import3DKindOf(path.c_str()) == Import3DModel::kViz3I) {
        SetViz3IReadBinaryByName(path.c_str());
        if (IsViz3IReadBinary())
            Parse3DBinary(path.c_str(), 1.0, nullptr, nullptr);
        else
            Parse3D(path.c_str(), 1.0, nullptr, nullptr);
        if (const Viz3IEntity* parsed = GetViz3IRoot()) OpenViz3ISettings(parsed, path.c_str());
        FreeViz3IRoot();
        return;
    }
    char tail[260], root[260], folder[260], name[kFileDialogPathSize];
    mSafeSPrintf(name, "%s", ModifyFileName(tail, ModifyFileName(root, path.c_str(), "r"), "t"));
    ModifyFileName(folder, path.c_str(), "h");
    strpseq* filters = NewStrPSeq(4);
    AppendStrPSeq(filters, const_cast<char*>(Rs("FilterOstravend3D")),
                  const_cast<char*>(Rs("FilterOstravend3DPattern")));
    AppendStrPSeq(filters, const_cast<char*>(Rs("FilterAll")),
                  const_cast<char*>(Rs("FilterAllPattern")));
    int index = 0;
    const bool chosen = OpenFileDialog(name, W("Window"), filters, &index, "3d", folder) && *name;
    DeleteStrPSeq(filters);
    if (!chosen) return;
    const int32_t angle = W("SmoothDot3DNF") ? ZrNumericFieldInput(W("SmoothDot3DNF")) : 0;
    if (!DumpToViz3I(name, obj, Checked("SmoothDot3DCHB", "SmoothViz3I") ? 1 : 0, angle)) {
        char text[600];
        mSafeSPrintf(text, "%s '%s'", Rs("Viz3IWriteFailed"), name);
        ZrDoNoticeCaption(kPkg, W("Window"), Rs("Import3DPopup"), text, 4, 1, "Ok", "_nil", "_nil");
    }
}
