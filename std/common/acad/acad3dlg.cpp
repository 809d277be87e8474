// The import dialog "ACad3": the file of the selected imported drawing, its scale, its model
// space unit, whether it stays linked to its file and is shown in 3D; Test applies and stays
// open, OK applies and closes. It follows the selection while it is open.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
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
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/exportcmd.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/controlpanel/tabs.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/acadblock.h"
#include "std/common/acad/dlgrows.h"
#include "std/common/acad/graph.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"
#include "std/common/acad/preview.h"
#include "std/common/acad/route.h"
#include "std/common/acad/undo.h"
#include "std/common/dwg/dwgblock.h"

// Edits the settings of one imported drawing at a time, held in gEdited, which is taken from the
// selection when the dialog is shown and replaced when another ACad3 object is selected. Fill
// brings the drawing's values into the widgets, or the stored preferences when there is no
// drawing; ApplySettings goes the other way, loads the file if needed and rebuilds the object. OK
// and Test run ApplySettings inside one undo step and discard that step when it fails. Widgets are
// looked up by name, so Build must have run before the dialog is shown.
ZR_SOURCE_NAME("std/common/acad/acad3dlg");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "ACad3";

// Read it through Edited(), which gives null once this is no longer a live ACad3 object.
Snapper* gEdited = nullptr;
bool gHooked = false;

const char* Rs(const char* key) { return GetRs(kPkg, key); }
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }

// A box that was not built counts as unchecked.
bool Checked(const char* box, const char* item)
{
    ZrWidget w = W(box);
    return w && ZrGetNonXCheckBoxWidget(w, item);
}

void Check(const char* box, const char* item, bool on)
{
    if (ZrWidget w = W(box)) ZrSetNonXCheckBoxWidget(w, item, on ? 1 : 0);
}

// Also false before the dialog is built, which matters to the selection hooks.
bool Shown() { return W("Window") && ZrIsPopupVisible(W("Window")); }

Snapper* Edited() { return IsACad3Object(gEdited) ? gEdited : nullptr; }

std::string PathText() { return ACad3PathText(kPkg, kPopup); }
const char* ScaleItem() { return ACad3ScaleItem(kPkg, kPopup); }
std::string UnitItem() { return ACad3UnitItem(kPkg, kPopup); }

// The fallback is for a preference that was never stored; one stored as empty text is returned
// empty.
const char* PrefOr(const char* name, const char* fallback)
{
    return HasPref("Std", name) ? GetPrefSTR("Std", name) : fallback;
}

const char* DefaultUnit() { return DefaultACadModelSpaceUnit(); }

void UpdateStates()
{
    ZrWidget control = W("Control");
    // SetACad3ImportFile may come here before the dialog is built; there is nothing to update
    // then.
    if (!control) return;
    // All controls are enabled first and the Test button is then switched off for an empty path;
    // in the other order it would be enabled again.
    ZrEnableChildren(control, 1);
    ZrEnableWidget(W("TestButton"), PathText().empty() ? 0 : 1);
    ShowACad3ScaleField(kPkg, kPopup);
}

void SelectScale(double scale)
{
    const char* item = ACad3ScaleItemOf(scale);
    ZrSelectSettingStr(W("ScaleSetting"), item);
    // A scale of 25 matches no fixed item, so the custom item is selected and 25 written into the
    // text field. The format keeps up to six significant digits.
    if (std::strcmp(item, kACad3CustomScale) == 0) {
        char text[64];
        mSafeSPrintf(text, "%g", scale);
        ZrSetTextFieldInput(W("ScaleTF"), text);
    }
}

void FillFromPrefs()
{
    const char* unit = PrefOr("ACadModelSpaceUnit", DefaultUnit());
    // A stored unit that the list does not offer is replaced by the default; the scale below is
    // treated in the same way.
    ZrSelectSettingStr(W("UnitSetting2"),
                       ZrIsMemberSettingStr(W("UnitSetting2"), unit) ? unit : DefaultUnit());
    const char* scale = PrefOr("ACadScale", "1");
    ZrSelectSettingStr(W("ScaleSetting"),
                       ZrIsMemberSettingStr(W("ScaleSetting"), scale) ? scale : "1");
    ZrSetTextFieldInput(W("ScaleTF"), PrefOr("ACadScaleText", ""));
    // Only the exact text true checks a box, so a preference never stored leaves it unchecked.
    Check("LinkToFile", "LinkToFile", std::strcmp(PrefOr("ACadLinkToFile", ""), "true") == 0);
    Check("Show3DCB", "Show3D", std::strcmp(PrefOr("ACadShow3D", ""), "true") == 0);
    ZrSetTextFieldInput(W("PathTF"), PrefOr("ACadFile", ""));
}

void Fill()
{
    // Null both without an edited object and for one that no drawing has been loaded into yet.
    ACad3DrawingRec* drawing = Edited() ? GetACad3DataDrawing(GetACad3Data(Edited())) : nullptr;
    if (!drawing) {
        FillFromPrefs();
        return;
    }
    ZrSetTextFieldInput(W("PathTF"), drawing->path.c_str());
    SelectScale(drawing->scale);
    ZrSelectSettingStr(W("UnitSetting2"), ACad3UnitItemOf(drawing->unit));
    Check("LinkToFile", "LinkToFile", drawing->linkToFile != 0);
    Check("Show3DCB", "Show3D", drawing->show3D != 0);
}

void Follow(Snapper* obj)
{
    // Automatic insertion changes the selection by itself; the dialog takes up the object only
    // when it is over.
    if (!Shown() || IsAutoInsert()) return;
    if (IsACad3Object(obj)) {
        gEdited = obj;
        ZrEnableChildren(W("Control"), 1);
        Fill();
        UpdateStates();
    } else {
        // Only the controls are greyed here; gEdited is left as it is.
        GreyACad3Dialog(kPkg, kPopup);
    }
}

void AfterSelect(Snapper* obj, Snapper*) { Follow(obj); }
void AfterDeselect(Snapper*, Snapper*)
{
    if (Shown() && !IsAutoInsert()) GreyACad3Dialog(kPkg, kPopup);
}

void LayOut();

void OnShow(ZrWidget)
{
    Snapper* selected = GetSelectObj();
    // Without a selected ACad3 object the dialog shows the preferences, and OK and Test change
    // nothing, since ApplySettings returns 0.
    gEdited = IsACad3Object(selected) ? selected : nullptr;
    LayOut();
    Fill();
    UpdateStates();
}

int ScaleChosen(ZrWidget, const char*, const char* name)
{
    // Whether the scale field is shown is settled here, before it may get the focus.
    UpdateStates();
    FocusACad3ScaleField(kPkg, kPopup, name);
    return 0;
}

int UnitChosen(ZrWidget, const char*, const char*)
{
    UpdateStates();
    return 0;
}

void Typed(ZrWidget, const void*) { UpdateStates(); }

int PressBrowse(ZrWidget)
{
    const std::string start = ACad3BrowseStart(kPkg, kPopup);
    strpseq* filters = NewACad3Filters(kPkg, kACad3ImportFilters);
    // Goes in as the filter last used and comes back as the one chosen; TakeACad3File gets it
    // together with the file.
    int index = GetPrefINT("Std", "WinDlgACadFilterInx");
    char file[kFileDialogPathSize] = "";
    const bool chosen = ChooseACad3FileWithPreview(file, W("Window"), filters, &index,
                                                   start.empty() ? nullptr : start.c_str());
    DeleteStrPSeq(filters);
    // Tested after the file dialog, during which the object may have gone. The result is then 1,
    // as when OK and Cancel close the dialog.
    if (!Edited()) return 1;
    if (chosen) {
        TakeACad3File(kPkg, kPopup, file, index);
        UpdateStates();
    }
    return 0;
}

// The dialog's settings on the edited object: its file loaded when it is new or its link
// changes, then its unit, scale and flags. 1 when applied.
int32_t ApplySettings(int32_t test)
{
    Snapper* obj = Edited();
    if (!obj) return 0;
    NoteACad3ModelChange(GetACad3Model());
    const std::string path = PathText();
    ACad3DrawingRec* drawing = GetACad3DataDrawing(GetACad3Data(obj));
    // The paths are compared as plain text, so another spelling of the same file loads it again.
    const bool fresh = !drawing || path != drawing->path;
    // Test loads as linked whatever the box says. If the box is unchecked, a following OK finds
    // link false against a linked drawing and loads the file once more, this time unlinked, before
    // PressOk splits it into blocks.
    const bool link = test || Checked("LinkToFile", "LinkToFile");
    const bool reload = fresh || (drawing && link != (drawing->linked != 0));
    // Comes before the value is replaced or edited in place, so that undo can bring back the old
    // state. If the load fails, the callers discard the step.
    UndoChangeObj(obj);
    if (reload) {
        InitACad3Route();
        ZrPushCursor(ZR_CURSOR_WAIT);
        ACad3Data loaded;
        const int32_t ok = LoadACad3File(path.c_str(), link ? 1 : 0, &loaded);
        // Stands before the test of ok, so that a failed load does not leave the wait cursor on.
        ZrPopCursor();
        if (!ok) return 0;
        PutACad3Data(obj, &loaded);
        // The object received a copy, so the loaded entities still belong to this function and are
        // released here.
        for (auto& e : loaded.ents) ACad3EntDelete(std::move(e));
    }
    // Fetched again, because PutACad3Data may have replaced the value that the earlier pointer led
    // into.
    drawing = GetACad3DataDrawing(GetACad3Data(obj));
    if (drawing) {
        // The item counts drawing units per metre, while the drawing stores metres per unit: 1000
        // becomes 0.001.
        const double m = 1 / std::atof(UnitItem().c_str());
        drawing->unitCopy = m;
        drawing->unit = m;
        drawing->scale = ParseACad3Scale(ScaleItem(), ACad3ScaleText(kPkg, kPopup).c_str());
        // Keeps the user's choice, which Fill shows again. It can differ from linked, which is
        // about how the file was loaded: after a Test with the box unchecked, linkToFile is 0
        // although the load was linked.
        drawing->linkToFile = Checked("LinkToFile", "LinkToFile") ? 1 : 0;
        drawing->show3D = Checked("Show3DCB", "Show3D") ? 1 : 0;
    }
    // Comes after the settings are stored, so that the new graph is made with them.
    RebuildACad3Object(obj);
    // A drawing newly read is shown whole, as on the default route.
    if (reload && fresh && drawing) ZoomToNewDwgBlock(GetObjBoundBox(obj));
    // A drawing newly read that the plan shows only in part (blocks nested into millions of
    // copies) says so once.
    if (reload && !test && WasLastACad3GraphCut())
        ShowACad3Notice("OpenDWGInvalidBoundBoxNoticeTitle",
                        GetRs("StdCommon", "ACad3DrawingShownInPart"), 2);
    SetDrawingModified(1);
    if (View* view = GetCurView()) FlushRedraw(view);
    return 1;
}

// Runs only after a successful OK. FillFromPrefs reads the same names and offers these settings
// for the next object without a drawing.
void StorePrefs()
{
    PutPrefSTR("Std", "ACadFile", PathText().c_str());
    PutPrefSTR("Std", "ACadScale", ScaleItem());
    PutPrefSTR("Std", "ACadScaleText", ACad3ScaleText(kPkg, kPopup).c_str());
    PutPrefSTR("Std", "ACadModelSpaceUnit", UnitItem().c_str());
    PutPrefSTR("Std", "ACadLinkToFile", Checked("LinkToFile", "LinkToFile") ? "true" : "false");
    PutPrefSTR("Std", "ACadShow3D", Checked("Show3DCB", "Show3D") ? "true" : "false");
}

// A result of 1 closes the dialog; 0 leaves it open with its input, so that the user can correct
// the path after a failed load.
int PressOk(ZrWidget)
{
    BeginUndoStep();
    // Keeps the calls below from ending the step early, so that loading, settings and splitting
    // are undone together.
    BlockEndUndoStep();
    Snapper* obj = Edited();
    int32_t ok = ApplySettings(0);
    // A drawing not linked to its file is taken apart into blocks the user can edit one by one.
    if (ok && obj && !Checked("LinkToFile", "LinkToFile")) {
        // The merge box is built in developer mode only, so its presence is tested along with the
        // mode.
        const int32_t merge =
            IsDeveloperMode() && W("Merge3DObjects") && Checked("Merge3DObjects", "Merge3DObjects");
        SplitACad3IntoBlocks(obj, 1, merge);
    }
    if (!ok) DiscardUndoStep();
    // The block must be lifted first, or the EndUndoStep that follows would be held back as well.
    UnblockEndUndoStep();
    EndUndoStep();
    if (!ok) return 0;
    StorePrefs();
    gEdited = nullptr;
    FlushUpdates();
    return 1;
}

int PressTest(ZrWidget)
{
    BeginUndoStep();
    BlockEndUndoStep();
    // A press that arrives while the dialog is hidden counts as failed, and its empty undo step is
    // discarded.
    const int32_t ok = Shown() ? ApplySettings(1) : 0;
    if (!ok) DiscardUndoStep();
    UnblockEndUndoStep();
    EndUndoStep();
    if (ok) {
        UpdateStates();
        FlushUpdates();
    }
    return 0;
}

// Only an object without a drawing is affected. Settings that Test has already applied stay, and
// can be taken back through undo.
int PressCancel(ZrWidget)
{
    // An object no drawing came into is taken out again.
    if (Snapper* obj = Edited(); obj && !GetACad3DataDrawing(GetACad3Data(obj)))
        TakeBackImportPlaceholder(obj);
    gEdited = nullptr;
    return 1;
}

// Works from top to bottom: each part is placed under the lower edge of the one before, so the
// order of the calls matters.
void LayOut()
{
    PlaceACad3FileRow(kPkg, kPopup);
    ZrWidget box = W("PathContainer"), measure = W("MeasureContainer");
    PlaceACad3MeasureRows(kPkg, kPopup);
    ZrWidget settings = W("SettingsContainer");
    ZrSetWidgetPos(settings, ZrGetWidgetX(box), ZrGetWidgetDown(measure) + 12);
    ZrSetWidgetPos(W("LinkToFile"), 10, 16);
    ZrSetWidgetPos(W("Show3DCB"), 10, ZrGetWidgetDown(W("LinkToFile")) + 6);
    if (W("Merge3DObjects"))
        ZrSetWidgetPos(W("Merge3DObjects"), 10, ZrGetWidgetDown(W("Show3DCB")) + 6);
    // The container is sized after its boxes are placed, because its size follows from theirs.
    ZrAutoSizeContainer(settings, 5);
    const int right =
        std::max({ZrGetWidgetRight(box), ZrGetWidgetRight(measure), ZrGetWidgetRight(settings)});
    // Stretches the three containers to a common right edge: with edges at 300, 260 and 280 all
    // end at 300, and one that starts at 10 becomes 290 wide.
    for (ZrWidget c : {box, measure, settings}) ZrSetWidgetWidth(c, right - ZrGetWidgetX(c));
    PlaceACad3Buttons(kPkg, kPopup, "TestButton", ZrGetWidgetDown(settings) + 12, right);
}

void Build()
{
    if (!GetRSPkgParent("StdCommonACad3")) PutRSPkg("StdCommonACad3", kPkg);
    // Registers Build for a reload of the dialog, so it can run more than once.
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenPopup<W, Build>);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &OnShow, nullptr, 1, nullptr, nullptr, 400,
                    300, Rs("Acad3Title"), 0, 0, 0, 0, 0, 1, 25, 1600, 40, 1200);
    Put("Window", window);
    ZrWidget control = BuildACad3ImportRows(
        kPkg, kPopup, window, {&Typed, &Typed, &PressBrowse, &ScaleChosen, &UnitChosen});
    ZrWidget settings = CreateContainer(control, nullptr, 10, 120, 80, 100, Rs("Settings"));
    Put("SettingsContainer", settings);
    ZrWidget link = CreateCheckBox(settings, nullptr, 0, 0, "", 0, 0, 0, nullptr);
    ZrAppendCheckBox(link, Rs("ACad3LinkToFileLabel"), "LinkToFile");
    Put("LinkToFile", link);
    ZrWidget show3D = CreateCheckBox(settings, nullptr, 0, 0, "", 0, 0, 0, nullptr);
    ZrAppendCheckBox(show3D, Rs("ShowACad3D"), "Show3D");
    Put("Show3DCB", show3D);
    if (IsDeveloperMode()) {
        ZrWidget merge = CreateCheckBox(settings, nullptr, 0, 0, "", 0, 0, 0, nullptr);
        ZrAppendCheckBox(merge, Rs("ACad3Merge3DObjectsLabel"), "Merge3DObjects");
        Put("Merge3DObjects", merge);
    }
    BuildACad3Buttons(kPkg, kPopup, control, &PressOk, &PressCancel);
    Put("TestButton",
        CreateButton(control, &PressTest, 0, 0, Rs("ACad3TestButtonLabel"), 0, 0, nullptr));
    // The hooks are installed only once, even when a reload builds the dialog again.
    if (!gHooked) {
        gHooked = true;
        PutSelectedHook(&AfterSelect);
        PutDeselectedHook(&AfterDeselect);
    }
    // Needs all widgets, the buttons included, and therefore comes last. OnShow repeats it at
    // every showing.
    LayOut();
}

}  // namespace

// A fixed item such as 50 is taken as it is, and the text is then ignored. With the custom item,
// or none, the text counts: 2.5 gives 2.5, while 0, -3 or an unreadable text gives 1.
double ParseACad3Scale(const char* item, const char* text)
{
    double scale = 0;
    if (item && std::strcmp(item, kACad3CustomScale) != 0) {
        scale = std::atof(item);
    } else if (!text || !ParseDecimal(text, &scale, 1) || !std::isfinite(scale)) {
        // A failed or infinite reading may have left a value in scale; 0 leads to the result 1
        // below.
        scale = 0;
    }
    return scale < 0 || std::fabs(scale) < 1e-10 ? 1 : scale;
}

// Reverses the division in ApplySettings. The tolerance allows for rounding, so that a stored
// 0.001 leads back to 1000.
const char* ACad3UnitItemOf(double metresPerUnit)
{
    for (const auto& u : kACad3Units)
        if (std::fabs(metresPerUnit - u.metres) < 1e-6) return u.item;
    return "1000";
}

// For SelectScale: 50 gives its own item, 25 the custom one.
const char* ACad3ScaleItemOf(double scale)
{
    for (const char* item : {"1", "50", "100"})
        if (std::fabs(scale - std::atof(item)) < 1e-10) return item;
    return kACad3CustomScale;
}

void ShowACad3Dialog()
{
    // Built at the first call and kept; later calls only show it, and OnShow fills it anew.
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

void OpenACad3Dialog()
{
    ShowACad3Dialog();
    RunPopupCallback(kPkg, kPopup);
}

void SetACad3ImportFile(const char* path)
{
    // The preference is stored first, so the path is kept even when the dialog is not built yet;
    // FillFromPrefs then brings it into the field. A null path clears both.
    PutPrefSTR("Std", "ACadFile", path ? path : "");
    SavePrefs();
    if (W("PathTF")) ZrSetTextFieldInput(W("PathTF"), path ? path : "");
    UpdateStates();
}
