// The import dialog "DwgImport" and the joins of the default DWG route (see import.h).
#include "std/common/dwg/import.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/dibdraw.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/comdial.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/exportcmd.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/velkdwg.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/main/drop.h"
#include "kernel/ui/popup/controlpanel/tabs.h"
#include "libs/dwg/toolkit.h"
#include "std/common/acad/dlgrows.h"
#include "std/common/classkit.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/exportdlg.h"
#include "std/common/dwg/model.h"
#include "std/common/stdsyms.h"
#include "std/common/stdui.h"

// Runs the import dialog, which works on one drawing object at a time: a placeholder that names a
// file, or a block already placed from one. Showing the dialog or selecting an object copies that
// object's file settings into the widgets; Preview and OK go through Apply, which either rescales
// the block or imports the file and replaces the object. gTarget carries the object between these
// callbacks and is checked for being alive before it is changed. The rest supplies the thumbnail
// in the file chooser, the message dialog that both directions use, and the installation of the
// menu and drop routes.
ZR_SOURCE_NAME("std/common/dwg/popup/import");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "DwgImport";

// The object the dialog edits, null when there is none. It is not owned here and can die while the
// dialog is open, so code that changes it asks IsFullyAlive first.
Snapper* gTarget = nullptr;
// Set once the user changes scale or unit; until then Apply skips rescaling. It stays set
// afterwards, so Rescale compares the old and new scale itself.
bool gTouched = false;
bool gHooked = false;
DropRouteFn gToolkitDrop = nullptr;

const char* Rs(const char* key) { return GetRs(kPkg, key); }
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
bool Shown() { return W("Window") && ZrIsPopupVisible(W("Window")); }

// Being the right kind of object is not enough: without file info there would be nothing to show
// in the fields.
int32_t IsTarget(const Snapper* obj)
{
    return (IsDwgPlaceholder(obj) || IsDwgBlock(obj)) && GetDwgFileInfo(obj) ? 1 : 0;
}

std::string PathText() { return ACad3PathText(kPkg, kPopup); }
const char* ScaleItem() { return ACad3ScaleItem(kPkg, kPopup); }
std::string UnitItem() { return ACad3UnitItem(kPkg, kPopup); }
std::string ScaleText() { return ACad3ScaleText(kPkg, kPopup); }

// Brings labels and enabling in line with gTarget. A placeholder offers Preview and Cancel. A
// placed block offers Update and Close, because closing no longer takes anything back.
void Update()
{
    ZrWidget control = W("Control");
    if (!control) return;
    ShowACad3ScaleField(kPkg, kPopup);
    const bool alive = gTarget && IsFullyAlive(gTarget);
    if (alive && IsDwgPlaceholder(gTarget)) {
        ZrSetButtonLabel(W("PreviewButton"), Rs("Preview"));
        ZrSetButtonLabel(W("CancelButton"), Rs("Cancel"));
    } else if (alive && IsDwgBlock(gTarget)) {
        ZrSetButtonLabel(W("PreviewButton"), Rs("UpdateButtonLabel"));
        ZrSetButtonLabel(W("CancelButton"), Rs("Close"));
    } else {
        ZrSetButtonLabel(W("CancelButton"), Rs("Cancel"));
    }
    ZrEnableChildren(control, gTarget ? 1 : 0);
    // Must follow the line above, which disables the Cancel button along with the other children
    // when there is no target.
    ZrEnableWidget(W("CancelButton"), 1);
}

// Makes obj the target and loads its stored settings; null empties the path and returns unit and
// scale to their defaults. Stored items that the settings do not offer are replaced before
// selecting, the scale by "1".
void Fill(Snapper* obj)
{
    gTarget = obj;
    const DwgFileInfo* info = obj ? GetDwgFileInfo(obj) : nullptr;
    std::string unit = info ? static_cast<const char*>(info->unitItem) : "";
    if (!ZrIsMemberSettingStr(W("UnitSetting2"), unit.c_str())) unit = DefaultACadModelSpaceUnit();
    ZrSelectSettingStr(W("UnitSetting2"), unit.c_str());
    std::string scale = info ? static_cast<const char*>(info->scaleItem) : "";
    if (!ZrIsMemberSettingStr(W("ScaleSetting"), scale.c_str())) scale = "1";
    ZrSelectSettingStr(W("ScaleSetting"), scale.c_str());
    if (scale == kACad3CustomScale && info) ZrSetTextFieldInput(W("ScaleTF"), info->scaleText);
    ZrSetTextFieldInput(W("PathTF"), info ? static_cast<const char*>(info->path) : "");
}

// Writes the fields back to the object. Fill reads them from there the next time, and
// IsFileChanged compares the stored path with the field, so this belongs after a successful change
// only.
void StoreSettings(Snapper* obj)
{
    PutDwgFileInfo(
        obj, DwgFileInfo(PathText().c_str(), ScaleItem(), ScaleText().c_str(), UnitItem().c_str()));
}

// Besides computing the scale this saves unit, scale and custom text as preferences, so both a
// fresh import and a rescale leave their values behind for the next dialog.
double ImportScale()
{
    const std::string unit = UnitItem();
    PutPrefSTR("Std", "ACadModelSpaceUnit", unit.c_str());
    const std::string item = ScaleItem();
    PutPrefSTR("Std", "ACadScale", item.c_str());
    const std::string text = ScaleText();
    if (item == kACad3CustomScale) PutPrefSTR("Std", "ACadScaleText", text.c_str());
    SavePrefs();
    return DwgImportScaleOf(item.c_str(), text.c_str(), unit.c_str());
}

// The binding's messages, each followed by the separator; the list is emptied.
std::string TakeExchangeMessages(const char* separator)
{
    std::string out;
    if (const strseq* texts = GetExchangeMessages())
        for (int i = texts->first; i < texts->last; i++)
            if (texts->cells[i]) out += std::string(texts->cells[i]) + separator;
    // Without emptying the list, a later failure would show these messages again.
    ClearExchangeMessages();
    return out;
}

// Why the codec keeps the file out (a release it does not read names that release), in the
// user's language; empty when it reads the file.
std::string WhyNotRead(const std::string& path)
{
    if (dwg::Drawing* d = dwg::OpenDrawing(path.c_str())) {
        dwg::CloseDrawing(d);
        return "";
    }
    const int language = std::strcmp(GetRsLanguage(), "german") == 0 ? 1 : 0;
    return dwg::ErrorMessage(dwg::LastError(), dwg::LastVersion(), language).c_str();
}

// The file into the drawing's model and a DwgBlock at the target's place; every outcome that
// the user must hear of is told. Null when nothing was placed.
Snapper* ImportIntoDrawing()
{
    if (!gTarget || !IsFullyAlive(gTarget)) return nullptr;
    const std::string path = PathText();
    PutPrefSTR("Std", "ACadFile", path.c_str());
    const double scale = ImportScale();
    if (path.empty()) {
        ShowDwgMessage("DwgLoadUnableToLoadTitle", "DwgNeedFileName", "");
        return nullptr;
    }
    // The returns for a dead target and an empty path come before this, so each push meets the pop
    // at the end.
    ZrPushCursor(ZR_CURSOR_WAIT);
    int32_t flags = 0;
    std::vector<CBlock*> missing;
    CRoot* model = GetDwgModel(true);
    CEntBlockRef* ref = ImportDwgFile(model, path.c_str(), &flags, &missing, 1.0);
    Snapper* made = nullptr;
    // Flag bits below 0x10000 are remarks that still allow the drawing to be placed; from that
    // value on it is not placed. Flags of 0x11, for instance, pass this test and lead to both
    // notices further down.
    if (ref && flags < 0x10000) {
        if (!InsertDwgBlock(ref, gTarget, scale, &flags, &made)) {
            if (flags & kDwgInsertTooNested)
                ShowDwgMessage("OpenDWGInvalidBoundBoxNoticeTitle", "OpenDWGTooManyNestedMsg", "");
            else if (flags & kDwgInsertTooBig)
                ShowDwgMessage("OpenDWGInvalidBoundBoxNoticeTitle", "OpenDWGInvalidBoundBoxMsg",
                               "");
            else if (flags & kDwgInsertEmpty)
                ShowDwgMessage("DwgInsertNotVisibleTitle", "DwgInsertNotVisible", "");
            // The file's reference is already in the model when the insertion fails. It is taken
            // out of its owning block and deleted, so that the model keeps no reference without a
            // block in the plan.
            if (auto* owner = dynamic_cast<CBlock*>(ref->GetOwner())) {
                delete owner->RemoveEntity(ref);
            }
        } else {
            if (flags & 0x10) ShowDwgMessage("DwgFileRecoverdTitle", "DwgFileRecoverdWaring", "");
            if (flags & 0x1) {
                std::string list;
                for (CBlock* b : missing)
                    if (b && b->GetXRefPath()) list += std::string(b->GetXRefPath()) + "\n";
                ShowDwgMessage("ACadLoadedDrawingMissingXRefsTitle",
                               "ACadLoadedDrawingMissingXRefs", list.c_str());
            }
            SetDrawingModified(1);
        }
    } else if (flags & kDwgFlagNoLibrary) {
        const std::string list = TakeExchangeMessages("\n");
        ShowDwgMessage("DwgLoadNoDllErrorTitle", "DwgLoadNoDllError", list.c_str());
    } else {
        // Whatever kept the file out (unreadable, a release the codec does not read, no
        // drawing in it), the user hears of it with the file's name.
        std::string detail = path + "\n" + TakeExchangeMessages("\n");
        if (const std::string why = WhyNotRead(path); !why.empty())
            detail += (detail.back() == '\n' ? "" : "\n") + why;
        ShowDwgMessage("DwgLoadUnableToLoadTitle", "DwgLoadUnableToLoad", detail.c_str());
    }
    ZrPopCursor();
    return made;
}

// Placeholders answer false here, but Apply tests for a block first and so imports them
// regardless.
bool IsFileChanged(const Snapper* obj)
{
    const DwgFileInfo* info = IsDwgBlock(obj) ? GetDwgFileInfo(obj) : nullptr;
    return info && PathText() != static_cast<const char*>(info->path);
}

// A new scale on a DwgBlock: refused (the old one kept) when the drawing would grow too big.
int32_t Rescale(Snapper* obj)
{
    DwgDataRefInfo* info = GetDwgDataRef(obj);
    // Without drawing data there is nothing to rescale, which counts as success so that OK can
    // close the dialog.
    if (!info) return 1;
    const double old = info->scale, now = ImportScale();
    if (std::fabs(old - now) < 1e-10) return 1;
    // Erasing and leaving the grid must happen while the object still has its old shape, and the
    // undo record must be taken before its data changes. Later, these steps would work with the
    // new extent and leave traces of the old one.
    EraseSnapper(obj);
    FlushGridObj(obj);
    InvalidateBoundBox(obj);
    UndoChangeObj(obj);
    // Sets the scale and moves the offset in the same proportion, so the drawing stays put
    // relative to the object. Going from 0.001 to 0.01 turns an offset of (10, 4) into (100, 40).
    // It reads the current data each time, which lets the same function restore the old scale.
    auto apply = [&](double s) {
        DwgDataRefInfo copy = *GetDwgDataRef(obj);
        copy.offset = CPoint2D(copy.offset.x * s / copy.scale, copy.offset.y * s / copy.scale);
        copy.scale = s;
        PutStructProp(obj, &zp::DwgDataRef, reinterpret_cast<intptr_t>(&copy));
        ReshapeObj(obj);
        InvalidateBoundBox(obj);
    };
    apply(now);
    const RectValue box = GetObjBoundBox(obj);
    // The size is known only after reshaping, so the new scale is tried first and undone if a side
    // exceeds 40000. The small tolerance lets a side of exactly 40000 pass.
    const bool refused = box.width - 40000 > 1e-10 || box.height - 40000 > 1e-10;
    if (refused) apply(old);
    // Done for accepted and refused scales alike, since the object was taken out of the grid and
    // erased above.
    PutInGrid(obj);
    RedrawSnapper(obj, 0);
    if (refused) {
        ShowDwgMessage("OpenDWGInvalidBoundBoxNoticeTitle", "OpenDWGInvalidBoundBoxMsg", "");
        // The zero keeps Apply from storing the refused settings on the object.
        return 0;
    }
    SetDrawingModified(1);
    ZoomToRect(GrowRect(GetObjBoundBox(obj), 4));
    return 1;
}

// Preview (test 1, stays open) and OK.
int32_t Apply(bool test)
{
    if (!gTarget || !IsFullyAlive(gTarget)) return test ? 0 : 1;
    int32_t ok = 0;
    BeginUndoStep();
    if (IsDwgBlock(gTarget) && !IsFileChanged(gTarget)) {
        ok = gTouched ? Rescale(gTarget) : 1;
        if (ok) StoreSettings(gTarget);
    } else if (Snapper* made = ImportIntoDrawing()) {
        // The old object goes only after the new one exists, so a failed import leaves it in
        // place. The target then moves to the new block: an OK straight after a Preview finds the
        // same path and does not import again.
        UndoDeleteObj(gTarget);
        PutInDeadpool(gTarget, 1);
        StoreSettings(made);
        gTarget = made;
        ok = 1;
    }
    EndUndoStep();
    if (View* view = GetCurView()) FlushRedraw(view);
    if (test) {
        // After a first Preview the target has turned from placeholder into block, so the button
        // labels must change.
        Update();
        return 0;
    }
    if (ok) gTarget = nullptr;
    return ok;
}

int PressPreview(ZrWidget) { return Apply(true); }
int PressOk(ZrWidget) { return Apply(false); }

int PressCancel(ZrWidget)
{
    // Only an unused placeholder is taken back. After a Preview the target is a placed block,
    // which stays.
    if (gTarget && IsDwgPlaceholder(gTarget)) TakeBackImportPlaceholder(gTarget);
    gTarget = nullptr;
    return 1;
}

// ---- The open dialog's preview: the drawing's own thumbnail ----

constexpr int kPreviewW = 180, kPreviewH = 120;

// Lives on the stack of PressBrowse while the file chooser is open. The chooser's callbacks reach
// it through the hook's data, the paint callback through gPreview, as it receives no such pointer.
struct PreviewPanel {
    ZrWidget control = nullptr;
    ZrWidget canvas = nullptr;
    DibHandle dib = nullptr;
};
PreviewPanel* gPreview = nullptr;

void PaintPreview(ZrWidget window, RectValue, int)
{
    PixWindowRec* px = PixWindow(nullptr, window);
    if (!px) return;
    ZrAcquirePxDC(px);
    ScrnFillRect(px, 0.0, 0.0, double(kPreviewW), double(kPreviewH), px->faceColor);
    RectValue size {};
    if (gPreview && gPreview->dib && ZrGetDIBSize(gPreview->dib, &size) && size.width > 0 &&
        size.height > 0) {
        // Each side is capped at the panel's size and the result centred, so small pictures are
        // not enlarged. One of 100 by 60 is drawn at (40, 30) in the 180 by 120 panel.
        const double w = std::min<double>(kPreviewW, size.width),
                     h = std::min<double>(kPreviewH, size.height);
        ZrDrawDIBHalftone(px, RectValue {0, 0, size.width, size.height},
                          RectValue {(kPreviewW - w) / 2, (kPreviewH - h) / 2, float(w), float(h)},
                          gPreview->dib);
    }
    ZrReleasePxDC(px);
    DeletePixWindow(px);
}

void AttachPreview(FileDialogHook* hook, ZrWidget child)
{
    auto* panel = static_cast<PreviewPanel*>(hook->data);
    panel->control = CreateControl(child, nullptr, nullptr, 1, 1, 10, 10, nullptr, 0, 0);
    if (!panel->control) return;
    ZrPutWidget(kPkg, "DwgImportOpen", "OFControl", panel->control);
    panel->canvas = ZrCreateCanvas(panel->control, 6, 6, kPreviewW, kPreviewH, "", 1, 1,
                                   &PaintPreview, nullptr, nullptr, nullptr, 0, 0);
    if (panel->canvas) ZrPutWidget(kPkg, "DwgImportOpen", "Preview", panel->canvas);
    ZrWidget frame = ZrGetParentWidget(child);
    const int width =
        std::max(ZrGetWidgetClientWidth(child), frame ? ZrGetWidgetClientWidth(frame) : 0);
    // As wide as the chooser's child or its parent, whichever is wider, and 132 high: the canvas
    // with 6 above and below.
    ZrSetWidgetSize(panel->control, width, 6 + kPreviewH + 6);
}

// Replaces the picture whenever another file is selected. The old one is freed and cleared first,
// so a file without a thumbnail, or no file, leaves an empty panel and not the previous drawing.
void SelectPreview(FileDialogHook* hook, const char* path)
{
    auto* panel = static_cast<PreviewPanel*>(hook->data);
    if (panel->dib) ZrFreeDIB(panel->dib);
    panel->dib = nullptr;
    DwgPreviewData* data = nullptr;
    if (path && *path) GetDwgPreview(path, &data);
    const CByteBuffer* picture = data ? data->parts[1] : nullptr;
    char temp[300];
    if (picture && picture->GetLength() > 0 && ZrTempFileName(temp)) {
        const std::string file =
            DwgPreviewBmpFile(const_cast<CByteBuffer*>(picture)->GetItem(0), picture->GetLength());
        if (!file.empty()) {
            // The stream is a temporary object, closed at the end of this statement, so the file
            // is complete on disk before ZrLoadDIB reads it.
            std::ofstream(temp, std::ios::binary).write(file.data(), std::streamsize(file.size()));
            panel->dib = ZrLoadDIB(temp);
        }
        std::remove(temp);
    }
    delete data;
    if (panel->control) ZrInvalidateWidget(panel->control, 1);
    if (panel->canvas) ZrInvalidateWidget(panel->canvas, 1);
}

int PressBrowse(ZrWidget)
{
    const std::string current = PathText();
    const std::string start = ACad3BrowseLocation(kPkg, kPopup);
    strpseq* filters = NewACad3Filters(kPkg, kACad3ImportFilters);
    int index = GetPrefINT("Std", "WinDlgACadFilterInx");
    char file[kFileDialogPathSize] = "";
    FileDialogHook* hook = ZrNewFileDialogHook();
    PreviewPanel panel;
    hook->attach = &AttachPreview;
    hook->select = &SelectPreview;
    hook->data = &panel;
    gPreview = &panel;
    const bool chosen = ChooseFileToRead(file, W("Window"), filters, &index,
                                         start.empty() ? nullptr : start.c_str(), hook) &&
                        *file;
    // Cleared before the panel goes out of scope, so a late paint finds null and not a dead
    // object. The last picture and the hook are then released here.
    gPreview = nullptr;
    if (panel.dib) ZrFreeDIB(panel.dib);
    delete hook;
    DeleteStrPSeq(filters);
    // The target may have vanished while the chooser was open; the dialog then closes without
    // taking the file.
    if (!gTarget || !IsFullyAlive(gTarget)) return 1;
    if (chosen && current != file) {
        // A placeholder takes the new file at once. A block keeps its old path until Apply,
        // because IsFileChanged needs the difference to know that an import is due.
        if (IsDwgPlaceholder(gTarget)) PutDwgFileInfo(gTarget, DwgFileInfo(file));
        TakeACad3File(kPkg, kPopup, file, index);
        Update();
    }
    return 0;
}

int ScaleChosen(ZrWidget, const char*, const char* name)
{
    gTouched = true;
    Update();
    // After Update, which first brings the scale field in line with the chosen item.
    FocusACad3ScaleField(kPkg, kPopup, name);
    return 0;
}

int UnitChosen(ZrWidget, const char*, const char*)
{
    gTouched = true;
    Update();
    return 0;
}

void ScaleTyped(ZrWidget, const void*)
{
    gTouched = true;
    Update();
}

// Leaves gTouched alone, since a changed path is detected by comparison in IsFileChanged.
void PathTyped(ZrWidget, const void*) { Update(); }

void LayOut()
{
    PlaceACad3FileRow(kPkg, kPopup);
    const int right = LayOutACad3MeasureRows(kPkg, kPopup);
    PlaceACad3Buttons(kPkg, kPopup, "PreviewButton", ZrGetWidgetDown(W("MeasureContainer")) + 12,
                      right);
}

void OnShow(ZrWidget)
{
    LayOut();
    Snapper* selected = GetSelectObj();
    // If the selection is no usable object, the previous target and field contents stay as they
    // are.
    if (IsTarget(selected)) Fill(selected);
    Update();
}

void AfterSelect(Snapper* obj, Snapper*)
{
    // Selections made during automatic insertion, or while the dialog is hidden, must not switch
    // the target.
    if (!Shown() || IsAutoInsert()) return;
    if (IsTarget(obj)) {
        ZrEnableChildren(W("Control"), 1);
        Fill(obj);
        Update();
    } else {
        GreyACad3Dialog(kPkg, kPopup);
    }
}

void AfterDeselect(Snapper*, Snapper*)
{
    if (!Shown() || IsAutoInsert()) return;
    Fill(nullptr);
    Update();
}

void Build()
{
    if (!GetRSPkgParent("StdCommonDwgImport")) PutRSPkg("StdCommonDwgImport", kPkg);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenPopup<W, Build>);
    ZrWidget control =
        BuildACad3Dialog(kPkg, kPopup, "Acad3Title", &OnShow,
                         {&PathTyped, &ScaleTyped, &PressBrowse, &ScaleChosen, &UnitChosen});
    Put("PreviewButton", CreateButton(control, &PressPreview, 0, 0, Rs("Preview"), 0, 0, nullptr));
    BuildACad3Buttons(kPkg, kPopup, control, &PressOk, &PressCancel);
    // Build can run again through the reload entry above; the flag keeps the selection hooks from
    // being installed twice.
    if (!gHooked) {
        gHooked = true;
        PutSelectedHook(&AfterSelect);
        PutDeselectedHook(&AfterDeselect);
    }
    LayOut();
}

// A dropped DWG or DXF file: on the default route a placeholder at the drop point that names it.
int32_t DropDwg(const char* path, PointValue at)
{
    // Off the default route the drop goes to the handler that InstallDwgJoins found in place, or
    // is declined with 0 if there was none.
    if (!IsNewDwgRoute()) return gToolkitDrop ? gToolkitDrop(path, at) : 0;
    const std::string absolute = MakeAbsolutePath(path);
    return NewDwgPlaceholder(at, absolute.c_str()) ? 1 : 0;
}

}  // namespace

// Puts the 14-byte BMP file header in front of a bare bitmap (info header, colour table, pixels)
// so that it can be loaded as a file. The only thing to compute is where the pixels start. Data
// that is null, too short or inconsistent gives an empty string.
std::string DwgPreviewBmpFile(const uint8_t* dib, int32_t length)
{
    // Reads a little-endian number starting from its highest byte. It does not check bounds; the
    // length test below guarantees the 40 bytes that these reads stay within.
    auto word = [&](int at, int bytes) {
        uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; i--) v = (v << 8) | dib[at + i];
        return v;
    };
    if (!dib || length < 40) return std::string();
    const uint32_t headerSize = word(0, 4);
    if (headerSize < 40 || headerSize >= uint32_t(length)) return std::string();
    const uint32_t bits = word(14, 2), compression = word(16, 4), used = word(32, 4);
    if (bits == 0 || bits > 32 || used > 256) return std::string();
    // A count of 0 means the full palette for up to 8 bits and no palette above that. Entries take
    // 4 bytes, so an 8-bit picture has 256 of them, 1024 bytes, and its pixels start at 14 + 40 +
    // 1024 = 1078. A 24-bit one without a table starts at 54.
    uint64_t table = used ? used : bits <= 8 ? (1u << bits) : 0;
    table *= 4;
    // Compression 3 means colour masks. After a plain 40-byte header they follow as three separate
    // 4-byte values, while longer headers contain them.
    if (compression == 3 && headerSize == 40) table += 12;
    const uint64_t offset = 14 + headerSize + table, size = 14 + uint64_t(length);
    if (offset > size) return std::string();
    std::string out(14, '\0');
    out[0] = 'B';
    out[1] = 'M';
    // File size at byte 2 and pixel offset at byte 10, both lowest byte first. The reserved bytes
    // between them stay zero.
    for (int i = 0; i < 4; i++) {
        out[size_t(2 + i)] = char((size >> (8 * i)) & 0xFF);
        out[size_t(10 + i)] = char((offset >> (8 * i)) & 0xFF);
    }
    out.append(reinterpret_cast<const char*>(dib), size_t(length));
    return out;
}

// Gives plan metres per drawing unit: the scale divided by the units in a metre. The typed text
// counts when the item is the custom one or null. Scale "50" with unit "1000" gives 50 × 0.001 =
// 0.05. Text that is no number, zero, negative or infinite falls back to 1 for its factor, so a
// typing mistake cannot produce a zero scale.
double DwgImportScaleOf(const char* scaleItem, const char* scaleText, const char* unitItem)
{
    const char* s =
        scaleItem && std::strcmp(scaleItem, kACad3CustomScale) != 0 ? scaleItem : scaleText;
    double scale = s ? std::atof(s) : 0;
    if (!std::isfinite(scale) || scale <= 0 || std::fabs(scale) < 1e-10) scale = 1;
    const double units = unitItem ? std::atof(unitItem) : 0;
    const double factor = !std::isfinite(units) || units <= 0 || units < 1e-10 ? 1 : 1 / units;
    return scale * factor;
}

void ShowDwgImportDialog()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

int32_t OpenDwgImport()
{
    ShowDwgImportDialog();
    RunPopupCallback(kPkg, kPopup);
    return 1;
}

void OpenDwgImportVoid() { OpenDwgImport(); }

// ---- The message dialog ----

namespace {

constexpr const char* kWarning = "DwgWarning";

ZrWidget WW(const char* name) { return ZrGetWidgetExact(kPkg, kWarning, name); }
void PutW(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kWarning, name, widget); }

// A dialog shown again starts with an empty text.
void ClearWarning()
{
    ZrSetWindowTitle(WW("Window"), "");
    ZrSetTextFieldInput(WW("WarningTF"), "");
}

void WarningShown(ZrWidget) { ClearWarning(); }

int PressWarningOk(ZrWidget)
{
    ClearWarning();
    return 1;
}

void BuildWarning()
{
    if (!GetRSPkgParent("StdCommonDwgWarning")) PutRSPkg("StdCommonDwgWarning", kPkg);
    PutReloadPopup(kPkg, kWarning, "Window", &ReopenPopup<WW, BuildWarning>);
    ZrWidget window =
        ZrCreatePopup(ZrGetWidget("ZR", "Main", "Window"), 100, 100, "", 1, 0, 0, 0, 0, 0, 0, 0, 0,
                      &WarningShown, nullptr, nullptr, nullptr, nullptr);
    PutW("Window", window);
    ZrWidget control = ZrCreateControl(window, 0, 0, 100, 100, "", 0, 0, nullptr, nullptr);
    PutW("Control", control);
    ZrWidget field = ZrCreateMultiLineTextField(control, 10, 10, 80, 16, nullptr, 0, 1, 0, 1,
                                                nullptr, nullptr, nullptr, nullptr);
    ZrSetWidgetSize(field, ZrGetWidgetWidth(field), 260);
    PutW("WarningTF", field);
    ZrWidget ok =
        ZrCreateButton(control, 0, 0, Rs("OkButtonLabel"), nullptr, 1, 0, &PressWarningOk);
    PutW("OKButton", ok);
    // Lines up the button's right edge with the field's: a field at 10 that is 80 wide and a
    // button 30 wide put it at 60.
    ZrSetWidgetPos(ok, ZrGetWidgetX(field) + ZrGetWidgetWidth(field) - ZrGetWidgetWidth(ok),
                   ZrGetWidgetY(field) + ZrGetWidgetHeight(field) + 12);
    // The control is fitted to its children first, then the popup to the control.
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

// Shows the message dialog, building it on first use, and appends to what it already says. Several
// messages from one import thus stay readable together, separated by a blank line.
void ShowDwgMessage(const char* titleKey, const char* textKey, const char* detail)
{
    if (!WW("Window")) BuildWarning();
    ZrWidget window = WW("Window");
    // Messages told while the dialog is open gather in it, the title naming the last.
    if (!ZrIsPopupVisible(window)) {
        ClearWarning();
        ZrPopupShow(window);
    }
    // WarningShown empties title and text, so the show callback has to be through before either is
    // written below; coming later it would wipe the message.
    RunPopupCallback(kPkg, kWarning);
    ZrSetWindowTitle(window, GetRs(kPkg, titleKey));
    char text[2048];
    // The resource text is passed as an argument and not as the format, so a percent sign in it is
    // harmless. The detail is appended outside the fixed buffer and may be longer.
    mSafeSPrintf(text, "%s", GetRs(kPkg, textKey));
    std::string shown = text;
    if (detail && *detail) shown += std::string("\n") + detail;
    const char* before = ZrTextFieldInput(WW("WarningTF"));
    std::string all = before && *before ? std::string(before) + "\n\n" + shown : shown;
    ZrSetTextFieldInput(WW("WarningTF"), all.c_str());
}

void RegisterDwgFileFactory()
{
    PutPropNewMethod(&StdCommonProp::DwgFile, [] {
        // Converted to the base class before becoming an integer, so that the number holds the
        // base pointer, which is what a reader casting it back to ClassPropValue expects.
        return reinterpret_cast<intptr_t>(static_cast<ClassPropValue*>(new DwgFileInfo));
    });
}

void InstallDwgJoins()
{
    InstallDwgModel();
    RegisterDwgFileFactory();
    // The current routes are read, two entries replaced and the whole put back, which leaves the
    // other routes untouched.
    ExportRoutes routes = GetExportRoutes();
    routes.dwgImport = &ImportDwgCommand;
    routes.dwgExport = &ShowDwgExportDialog;
    SetExportRoutes(routes);
    // The earlier handler is remembered only if it is not DropDwg. On a second call it would
    // otherwise store DropDwg as its own fallback, and a drop off the default route would call
    // itself without end.
    if (GetDropRoute(kDropAcad) != &DropDwg) gToolkitDrop = GetDropRoute(kDropAcad);
    PutDropRoute(kDropAcad, &DropDwg);
    PutStdCommonDialog("DwgImport", &ShowDwgImportDialog);
    PutStdCommonDialog("DwgExport", &ShowDwgExportDialog);
}
