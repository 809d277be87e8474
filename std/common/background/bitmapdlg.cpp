// The background bitmap's and the background image's set-up dialogs: twins that differ in their
// value rows, the objects they serve and the record they make.
#include "std/common/background/bitmapdlg.h"

#include <string>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/hud/applyto.h"
#include "std/common/background/bitmap.h"
#include "std/common/background/dlgkit.h"
#include "std/common/stdsyms.h"

namespace {

// What tells the two dialogs apart.
struct Kind {
    // The key under which PictureWidget finds this dialog's widgets. bitmap.cpp passes the same
    // "Bitmap" and "Image" to RunPopupCallback, so both sides have to change together.
    const char* popup;
    const char* rsPkg;
    const char* titleKey;
    const char* box;
    const char* boxTitleKey;
    // Only the first rowCount entries are read; the image's second one is null.
    const PictureValueRow* rows[2];
    int rowCount;
    const char* filterPref;
    const char* folderPref;
    // Has to answer false for null: Fill passes null when the dialog is not shown.
    bool (*accepts)(const Snapper* obj);
    // The selection and drop hooks leave Apply as the fill left it (the image's).
    bool hooksKeepApply;
};

const Kind kBitmap = {"Bitmap",
                      "StdCommonBitmap",
                      "BackgroundBitmapPopupTitle",
                      "DrawingPropertiesContainer",
                      "DrawingPropertiesLabel",
                      {&kScaleRow, &kDpiRow},
                      2,
                      "WinDlgBitmapFilterInx",
                      "BitmapPath",
                      &IsBitmapObj,
                      false};
const Kind kImage = {"Image",
                     "StdCommonImage",
                     "BackgroundImagePopupTitle",
                     "ImageZoomContainer",
                     "Image",
                     {&kZoomRow, nullptr},
                     1,
                     "WinDlgImageBitmapFilterInx",
                     "ImagePath",
                     &IsImageObj,
                     true};

// The parameter is a reference, so each Kind gets its own set of functions with its own hook flag,
// and comparing the address of K with that of kBitmap tells which dialog this is.
template <const Kind& K> struct Dialog {
    static ZrWidget W(const char* name) { return PictureWidget(K.popup, name); }

    static void LayOut()
    {
        LayOutPictureFileRow(K.popup, 12);
        LayOutPictureRows(K.popup, W(K.box), K.rows, K.rowCount, 16);
        LayOutPictureBottom(K.popup, W(K.box));
    }

    static void Fill()
    {
        Snapper* obj = IsPictureDialogShown(K.popup) ? GetSelectObj() : nullptr;
        // Without an accepted object that has a record, the path is emptied and the rows show the
        // stored default settings.
        const StdBitmap* record = K.accepts(obj) ? GetStdBitmap(obj) : nullptr;
        ZrSetTextFieldInput(W("PathTF"), record && record->fileName ? record->fileName : "");
        if (&K == &kBitmap) {
            if (record) {
                ShowPictureValue(K.popup, kScaleRow, record->scale);
                ShowPictureValue(K.popup, kDpiRow, record->dpi);
            } else {
                ShowPictureText(K.popup, kScaleRow, GetBackgroundScaleSetting());
                ShowPictureText(K.popup, kDpiRow, GetBackgroundDpiSetting());
            }
        } else if (record) {
            // An image's record holds its zoom as the scale.
            ShowPictureValue(K.popup, kZoomRow, record->scale);
        } else {
            ShowPictureText(K.popup, kZoomRow, GetImageZoomSetting());
        }
    }

    static void Refill(bool disableApply)
    {
        LayOut();
        for (int i = 0; i < K.rowCount; i++) ShowPictureRowField(K.popup, *K.rows[i]);
        Fill();
        // Comes last so that it overrules whatever filling the fields did to the button.
        if (disableApply) EnablePictureApply(K.popup, false);
    }

    static void Shown(ZrWidget)
    {
        // With nothing suitable selected the dialog is disabled and its fields are not filled.
        if (!K.accepts(GetSelectObj())) {
            EnablePictureDialog(K.popup, false);
            return;
        }
        EnablePictureDialog(K.popup, true);
        Refill(true);
    }

    static void Selected(Snapper* obj, Snapper*)
    {
        if (!IsPictureDialogShown(K.popup) || IsAutoInsert()) return;
        if (!K.accepts(obj)) {
            EnablePictureDialog(K.popup, false);
            return;
        }
        EnablePictureDialog(K.popup, true);
        // For the bitmap this passes true and Apply goes off; for the image it passes false and
        // Apply keeps the state the fill gave it.
        Refill(!K.hooksKeepApply);
    }

    static void Deselected(Snapper*, Snapper*)
    {
        if (IsPictureDialogShown(K.popup) && !IsAutoInsert()) EnablePictureDialog(K.popup, false);
    }

    static void Dropped(Snapper* obj, PointValue)
    {
        if (IsPictureDialogShown(K.popup) && !IsAutoInsert() && K.accepts(obj))
            Refill(!K.hooksKeepApply);
    }

    static void Changed() { EnablePictureApply(K.popup, true); }
    static void Browse() { BrowsePictureFile(K.popup, K.filterPref, K.folderPref); }

    // The path is looked at once for the whole area, not once per object.
    static bool Ready()
    {
        if (CanReadFile(ZrTextFieldInput(W("PathTF")))) return true;
        ShowPictureNotice(K.titleKey, GetRs("StdCommon", "CouldNotLoadFile"), 4);
        return false;
    }

    static void ApplyOne(Snapper* obj)
    {
        if (!K.accepts(obj)) return;
        const std::string path = ZrTextFieldInput(W("PathTF"));
        double scale, dpi, zoom;
        if (&K == &kBitmap) {
            scale = ReadPictureValue(K.popup, kScaleRow);
            dpi = ReadPictureValue(K.popup, kDpiRow);
            zoom = 100;
        } else {
            zoom = ReadPictureValue(K.popup, kZoomRow);
            // An image counts as a scan unless its Scanned property says otherwise, so its zoom is
            // stored as a scale at 720 dpi: zoom 150 gives 150 * 0.0254 / 720 = 0.00529 m per
            // pixel by either formula of PictureExtentFor.
            scale = zoom;
            dpi = 720;
        }
        ZrPushCursor(static_cast<CursorKind>(2));
        // Taken before the property is touched, so that undo can return to the old record.
        RecordApplyUndo(obj);
        // The new record takes its cache reference before the old one is removed, so the entry of
        // an unchanged picture stays referenced meanwhile. This record is freed below, so the
        // property must hold a copy with the object as owner, which is what CopyRecord makes.
        StdBitmap* record = NewStdBitmap(obj, path.c_str(), scale, dpi, zoom);
        RemovePropIfAny(obj, &StdCommonProp::StdBitmap);
        PutStructProp(obj, &StdCommonProp::StdBitmap, reinterpret_cast<intptr_t>(record));
        FreeStdBitmap(record);
        // A picture that cannot be read still leaves the new record on the object, at its old
        // size; the user is only told.
        if (!FitToPicture(obj))
            ShowPictureNotice(K.titleKey, GetRs("StdCommon", "CannotReadImage"), 4);
        RedrawSnapper(obj, 1);
        FlushUpdates();
        ZrPopCursor();
        EnablePictureApply(K.popup, false);
    }

    static void Build()
    {
        if (!GetRSPkgParent(K.rsPkg)) PutRSPkg(K.rsPkg, "StdCommon");
        PutReloadPopup("StdCommon", K.popup, "Window", &Reopen);
        BuildPictureWindow(K.popup, K.titleKey, &Shown);
        const PictureDialogCallbacks callbacks = {&Changed, &Browse, &Ready, &ApplyOne};
        BuildPictureFileRow(K.popup, 48, false, callbacks);
        ZrWidget box = BuildPictureValueBox(K.popup, K.box, K.boxTitleKey);
        for (int i = 0; i < K.rowCount; i++) BuildPictureValueRow(K.popup, box, *K.rows[i]);
        BuildPictureButtons(K.popup, callbacks);
        static bool hooked = false;
        // Build runs again from Reopen; the flag keeps the three hooks from being added a second
        // time, which would refill the dialog twice for one event.
        if (!hooked) {
            hooked = true;
            PutSelectedHook(&Selected);
            PutDeselectedHook(&Deselected);
            PutAfterDropHook(&Dropped);
        }
        LayOut();
        ZrAutoSizePopup(W("Window"));
    }

    static void Reopen(double x, double y, float, float)
    {
        // A reload makes the window anew and shows it at the position handed in; the last two
        // arguments are not used.
        Build();
        ZrSetWidgetPos(W("Window"), x, y);
        ZrPopupShow(W("Window"));
    }

    static void Open()
    {
        // Built on first use and only shown again while the window exists, so its widgets last
        // between openings.
        if (!W("Window")) Build();
        ZrPopupShow(W("Window"));
    }
};

}  // namespace

void OpenBitmapDialog() { Dialog<kBitmap>::Open(); }
void OpenImageDialog() { Dialog<kImage>::Open(); }
