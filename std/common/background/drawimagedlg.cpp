// The drawing image's set-up dialog: the picture file, whether it is a scan (scale and dpi) or
// sized by a zoom, and where the settings go. It follows the selection while it is open.
#include <string>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "std/common/background/bitmap.h"
#include "std/common/background/dlgkit.h"
#include "std/common/background/drawimage.h"
#include "std/common/stdsyms.h"

namespace {

// Builds the set-up window on first opening or on a reload, fills it from the selected drawing
// image, and passes the entered values to SetDrawingImageSource on Apply. The widgets themselves
// hold the state: nothing is cached between filling and applying, so the tick, the path and the
// numbers are read back from the window when needed. Showing the window and selecting an object
// both end in Refill or Blank, a drop in Refill alone. An edit changes no object; it only switches
// Apply on.
constexpr const char* kPopup = "DrawingImage";
// LayOut passes this array's length as a literal 3, so a row added here needs that number raised
// too; the other uses loop over the array.
const PictureValueRow* const kRows[] = {&kScaleRow, &kDpiRow, &kZoomRow};

ZrWidget W(const char* name) { return PictureWidget(kPopup, name); }

bool IsScannedTicked() { return ZrIsCheckBoxWidgetSelected2(W("ScannedCHB"), "Scanned") != 0; }

// The preference of the "Scanned" shown for an empty drawing image, stored as 0 on first use.
int32_t GetDrwImageScannedPref()
{
    // Only a missing preference is written, so a value stored earlier survives. Ticking the box in
    // this dialog does not write it.
    if (!HasPref("StdCommon", "DrwImageScannedSetting")) {
        PutPrefINT("StdCommon", "DrwImageScannedSetting", 0);
        SavePrefs();
    }
    return GetPrefINT("StdCommon", "DrwImageScannedSetting");
}

void LayOut()
{
    LayOutPictureFileRow(kPopup, 14);
    ZrWidget check = W("ScannedCHB");
    ZrSetWidgetPos(check, 10, 10);
    // The rows start 16 below the check box: with a box 20 high at y 10, that is 10 + 20 + 16 =
    // 46.
    LayOutPictureRows(kPopup, W("SettingsContainer"), kRows, 3,
                      ZrGetWidgetY(check) + ZrGetWidgetHeight(check) + 16);
    LayOutPictureBottom(kPopup, W("SettingsContainer"));
}

// The fields of "..." first; then the scan rows while "Scanned" is ticked, the zoom row else.
void UpdateDrawingImageFields()
{
    for (const PictureValueRow* row : kRows) ShowPictureRowField(kPopup, *row);
    const bool scanned = IsScannedTicked();
    EnablePictureRow(kPopup, kScaleRow, scanned);
    EnablePictureRow(kPopup, kDpiRow, scanned);
    EnablePictureRow(kPopup, kZoomRow, !scanned);
}

void LoadDrawingImageFields()
{
    Snapper* obj = IsPictureDialogShown(kPopup) ? GetSelectObj() : nullptr;
    const StdBitmap* record = IsDrawingImage(obj) ? GetStdBitmap(obj) : nullptr;
    if (record) {
        // The field gets the absolute path whatever form the record holds, and Apply later passes
        // on the field's text.
        ZrSetTextFieldInput(W("PathTF"), MakeAbsolutePath(record->fileName));
        ShowPictureValue(kPopup, kScaleRow, record->scale);
        ShowPictureValue(kPopup, kDpiRow, record->dpi);
        ShowPictureValue(kPopup, kZoomRow, record->zoom);
    } else {
        ZrSetTextFieldInput(W("PathTF"), "");
        ShowPictureText(kPopup, kScaleRow, GetBackgroundScaleSetting());
        ShowPictureText(kPopup, kDpiRow, GetBackgroundDpiSetting());
        ShowPictureText(kPopup, kZoomRow, GetImageZoomSetting());
    }
    const int32_t scanned =
        record ? (GetPropOrNil(obj, &StdCommonProp::Scanned) ? 1 : 0) : GetDrwImageScannedPref();
    // The tick must be set before the update below, which reads it back from the widget to choose
    // the enabled rows.
    ZrSetNonXCheckBoxWidget2(W("ScannedCHB"), "Scanned", scanned, 0);
    UpdateDrawingImageFields();
}

// After a drop, enable is false and the dialog's enabled state stays as it was. The first field
// update still sees the old tick; loading sets the new one and updates again. Apply goes off last,
// as the fields then match the object.
void Refill(bool enable)
{
    if (enable) EnablePictureDialog(kPopup, true);
    LayOut();
    UpdateDrawingImageFields();
    LoadDrawingImageFields();
    EnablePictureApply(kPopup, false);
}

// Disables the dialog but leaves the last values in its fields.
void Blank() { EnablePictureDialog(kPopup, false); }

// The selection hooks ignore a hidden window, so showing it has to catch up with the current
// selection.
void DrawingImagePopupShown(ZrWidget)
{
    if (IsDrawingImage(GetSelectObj()))
        Refill(true);
    else
        Blank();
}

void DrawingImageSelectedHook(Snapper* obj, Snapper*)
{
    if (!IsPictureDialogShown(kPopup) || IsAutoInsert()) return;
    if (IsDrawingImage(obj))
        Refill(true);
    else
        Blank();
}

void DrawingImageDeselectedHook(Snapper*, Snapper*)
{
    if (IsPictureDialogShown(kPopup) && !IsAutoInsert()) Blank();
}

// The object only decides whether to refill; the values come from the current selection. Edits not
// yet applied are overwritten.
void DrawingImageDroppedHook(Snapper* obj, PointValue)
{
    if (IsPictureDialogShown(kPopup) && !IsAutoInsert() && IsDrawingImage(obj)) Refill(false);
}

void DrawingImageSettingChanged()
{
    UpdateDrawingImageFields();
    EnablePictureApply(kPopup, true);
}

void ScannedChanged(ZrWidget, const char*, const char*) { DrawingImageSettingChanged(); }

void BrowseDrawingImageFile() { BrowsePictureFile(kPopup, "WinDlgBitmapFilterInx", "BitmapPath"); }

// The path is looked at once for the whole area: one notice, nothing changed.
bool PathReady()
{
    const std::string path = ZrTextFieldInput(W("PathTF"));
    if (path.empty()) {
        ShowPictureNotice("DrawingImageNoticeTitle", GetRs("StdCommon", "NeedToEnterFileName"), 4);
        return false;
    }
    // Readability is tested first, so a missing file gets the warning icon 4, and icon 1 is left
    // for a readable file that is no picture.
    if (!CanReadFile(path.c_str())) {
        ShowDrawingImageCouldNotLoad(path.c_str(), 4);
        return false;
    }
    if (!IsPictureFile(path.c_str())) {
        ShowDrawingImageCouldNotLoad(path.c_str(), 1);
        return false;
    }
    return true;
}

void ApplyDrawingImage(Snapper* obj)
{
    if (!IsDrawingImage(obj)) return;
    const std::string path = ZrTextFieldInput(W("PathTF"));
    // All three values are passed on, whichever rows the tick has enabled.
    const double scale = ReadPictureValue(kPopup, kScaleRow);
    const double dpi = ReadPictureValue(kPopup, kDpiRow);
    const double zoom = ReadPictureValue(kPopup, kZoomRow);
    if (!SetDrawingImageSource(obj, path.c_str(), scale, dpi, zoom, IsScannedTicked() ? 1 : 0))
        ShowDrawingImageCouldNotLoad(path.c_str(), 1);
    if (View* view = GetCurView()) FlushRedraw(view);
    EnablePictureApply(kPopup, false);
}

void BuildDrawingImagePopup();

// Only the position is carried over; the last two arguments are ignored, because building sizes
// the window itself.
void ReopenDrawingImagePopup(double x, double y, float, float)
{
    BuildDrawingImagePopup();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

void BuildDrawingImagePopup()
{
    if (!GetRSPkgParent("StdCommonDrawingImage")) PutRSPkg("StdCommonDrawingImage", "StdCommon");
    PutReloadPopup("StdCommon", kPopup, "Window", &ReopenDrawingImagePopup);
    BuildPictureWindow(kPopup, "DrawingImagePopupTitle", &DrawingImagePopupShown);
    const PictureDialogCallbacks callbacks = {&DrawingImageSettingChanged, &BrowseDrawingImageFile,
                                              &PathReady, &ApplyDrawingImage};
    BuildPictureFileRow(kPopup, 50, true, callbacks);
    ZrWidget box = BuildPictureValueBox(kPopup, "SettingsContainer", "PropertiesLabel");
    ZrWidget scanned =
        ZrCreateCheckBoxWidget(box, 10, 10, nullptr, 0, 0, 0, nullptr, &ScannedChanged);
    ZrAppendCheckBox(scanned, GetRs("StdCommon", "ScannedImage"), "Scanned");
    PutPictureWidget(kPopup, "ScannedCHB", scanned);
    for (const PictureValueRow* row : kRows) BuildPictureValueRow(kPopup, box, *row);
    BuildPictureButtons(kPopup, callbacks);
    // A reload builds the window again, and without this flag each rebuild would register the
    // hooks once more.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        PutSelectedHook(&DrawingImageSelectedHook);
        PutDeselectedHook(&DrawingImageDeselectedHook);
        PutAfterDropHook(&DrawingImageDroppedHook);
    }
    LayOut();
    ZrAutoSizePopup(W("Window"));
}

}  // namespace

void OpenDrawingImagePopup()
{
    if (!W("Window")) BuildDrawingImagePopup();
    ZrPopupShow(W("Window"));
}
