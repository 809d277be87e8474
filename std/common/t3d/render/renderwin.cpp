// The render window.
#include "std/common/t3d/render/renderwin.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/arch/win32/sysdep/widget/comdial.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/render.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/layer.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "kernel/t3d/drivers/imagefile.h"
#include "kernel/t3d/drivers/imageoutput.h"
#include "kernel/t3d/print.h"
#include "kernel/t3d/render3d.h"
#include "kernel/ui/filelocation.h"
#include "kernel/ui/main/mainwin.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/camera/setup.h"
#include "std/common/t3d/preview/hiddenlines.h"
#include "std/common/t3d/preview/preview.h"
#include "std/common/t3d/render/jpgsetting.h"
#include "std/common/t3d/render/notice.h"
#include "std/common/t3d/render/render.h"

// Builds the window that shows a render's result and carries out the commands of its menu bar and
// context menu. Copy, paste, print and the EMF save branch on IsRenderDrawingResult: a drawing is
// taken as a Graph from GetHiddenLines, a photo from the kernel or the render image file.
// BeginRenderWindow and EndRenderWindow bracket a render and set the busy flag and the greying
// that the commands depend on. Widgets are found by name at each use, so the window can be created
// again without leaving stale handles here. Printing goes through a slot of the main package, with
// PrintRender3DImage as a function of that slot's signature.
ZR_SOURCE_NAME("std/common/t3d/render/renderwin");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "MainRenderWindow";
constexpr const char* kRsPkg = "StdCommonMainRenderWindow";
constexpr const char* kPrinter = "Windows3DPr";
constexpr const char* kJobName = "Plendor 3D-image";

// 1 between BeginRenderWindow and EndRenderWindow, whether or not the window is visible; the
// context menu greys its entries by it.
int32_t gBusy = 0;
// Nonzero while SaveRenderImage runs, so that a second call during its dialog returns at once.
int32_t gSaving = 0;
// Empty until SetRenderPictureHooks is called, so newDrawingImage must be tested for null before
// each use.
RenderPictureHooks gPictures {};

// Answers null while the window has not been created; callers test for that before using the
// widget.
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

// Registers the widget under one name in two places: the resource-widget table and the popup's own
// table, which W reads.
void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

bool HasExtension(const char* path, const char* extension)
{
    return path && HasTailEx(path, extension, 1);
}

// Shows the wait cursor for the life of a scope, so that early returns restore it too. The pop is
// made only when the push reported success, which keeps the cursor stack balanced.
struct WaitCursor {
    int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
    ~WaitCursor()
    {
        if (pushed) ZrPopCursor();
    }
};

const char* MenuLabel(const char* name) { return GetRs(kRsPkg, name); }

// A drawing can be pasted without any hook; a photo needs the registered maker of drawing images.
bool CanPaste() { return IsRenderDrawingResult() || gPictures.newDrawingImage; }

void EnablePictureItems(int32_t on)
{
    ZrWidget picture = W("PictureMenu");
    ZrWidget control = W("ControlMenu");
    for (const char* name : {"CopyMenuItem", "SaveMenuItem", "PrintMenuItem"})
        ZrEnableMenuItem(picture, name, on);
    // Paste has a condition of its own: with on = 1, a photo result and no hook registered, the
    // other entries go live and this one stays grey.
    ZrEnableMenuItem(picture, "PasteMenuItem", on && CanPaste() ? 1 : 0);
    ZrEnableMenuItem(control, "RedrawMenuItem", on);
}

void Resized(ZrWidget, int width, int height)
{
    // The canvas fills the client area. A resize can arrive before the canvas is registered, hence
    // the test.
    if (ZrWidget image = W("Image")) ZrSetWidgetSize(image, width, height);
}

// The source of copy: the setup dialog's thumbnail for a thumbnail render, else the canvas.
ZrWidget CopySource()
{
    return IsCameraThumbNail() ? ZrGetWidget(kPkg, "Camera2", "CameraThumbNail") : W("Image");
}

// Draws the captured lines into a new metafile; a null file name is used for the clipboard, a path
// for saving. The answer is still open and belongs to the caller, which must hand it on or close
// it. Null comes back when there is no source window, no captured drawing or no metafile.
PixWindowRec* MakeRenderDrawingMetafile(PixWindowRec* px, const char* file)
{
    if (!px) return nullptr;
    Graph* lines = GetHiddenLines();
    if (!lines) return nullptr;
    PixWindowRec* meta = NewEnhMetaFilePixWindow(px, file, nullptr, nullptr);
    if (meta)
        DrawGraph(meta, lines, MakePoint(0, 0), MakePoint(0, 0), 0, GetRenderDrawingScale(), 2, -1);
    // The graph from GetHiddenLines is the caller's to delete, also when the metafile could not be
    // made.
    DeleteGraph(lines);
    return meta;
}

void Remember(int32_t filterIndex, const char* path)
{
    // The index is put first because PutPreviewPictureSavePath also saves the preferences; in the
    // other order the new index would miss that save.
    PutPrefINT(kPkg, "PreviewPictureSaveFilterIndex", filterIndex);
    PutPreviewPictureSavePath(path);
}

// The filters of the save dialog: JPEG first, EMF only for a drawing.
strpseq* SaveFilters(bool jpegOnly)
{
    strpseq* filters = NewStrPSeq(8);
    auto add = [&](const char* key, const char* pattern) {
        AppendStrPSeq(filters, GetRs(kPkg, key), const_cast<char*>(pattern));
    };
    add("FilterJPEG", "*.jpg;*.jpeg");
    if (jpegOnly) return filters;
    // EMF takes the second place when present, so the later filters move: TGA is index 2 for a
    // drawing and 1 for a photo.
    if (IsRenderDrawingResult()) add("FilterEMF", "*.emf");
    add("FilterTGA", "*.tga");
    add("FilterDIB", "*.bmp;*.dib");
    add("FilterTIFF", "*.tif;*.tiff");
    add("FilterLWI", "*.lwi");
    add("FilterPDF", "*.pdf");
    return filters;
}

// Asks for a file; the path in the caller's buffer, false when none was chosen. The buffer is
// taken by its array type so that the default name is written with its whole size.
bool ChooseFile(char (&path)[260], int* index, bool jpegOnly, ZrWidget owner)
{
    char folder[260] = "";
    // The folder is settled in steps: the folder of the last saved picture, then the remembered
    // bitmap location if there is one, which wins, and last the absolute form of the result. If it
    // stays empty, the dialog is given no folder at all.
    ModifyFileName(folder, GetPreviewPictureSavePath(), "h");
    if (const char* remembered = GetFileLocation("Std", "BitmapPath", nullptr))
        if (*remembered) mSafeSPrintf(folder, "%s", remembered);
    if (*folder) mSafeSPrintf(folder, "%s", MakeAbsolutePath(folder));
    mSafeSPrintf(path, "%s", GetPreviewPictureSaveFileName());
    *index = GetPrefINT(kPkg, "PreviewPictureSaveFilterIndex");
    // The stored index may come from a longer list, so it is clamped to this one. With JPEG alone
    // the range is 0 to 0, and a stored 3 becomes 0.
    strpseq* filters = SaveFilters(jpegOnly);
    *index = std::clamp(*index, 0, std::max(CountSeq(filters) - 1, 0));
    const bool chosen = ZrChooseWritableSaveFile(path, owner, filters, index, "jpg",
                                                 *folder ? folder : nullptr, 1) != nullptr;
    DeleteStrPSeq(filters);
    return chosen;
}

bool IsOldControlPanel() { return GetPrefINT("ZR", "UseOldControlPanel") != 0; }

int32_t SaveImageFile(const char* path) { return SaveImageAs3D(RenderImageFileName(), path); }

// Works in two temporary files: the picture is written as a JPEG, the JPEG is put on a single
// page, and the finished PDF is then brought to the asked path.
int32_t SavePdf(const char* path)
{
    char jpeg[260];
    if (!MakeTempFileName(jpeg)) return 0;
    mSafeStrCat(jpeg, ".jpg");
    char pdf[260];
    if (!MakeTempFileName(pdf)) return 0;
    int32_t done = 0;
    // The PDF is opened only after the JPEG has been written, since its page size is read from
    // that file.
    if (SaveImageFile(jpeg) && ZrPdfOpen(pdf, 0)) {
        double w = 0, h = 0;
        GetImageFileSize(jpeg, &w, &h);
        // The page takes the picture's pixel counts as its measures, without margins: an 800 by
        // 600 picture gives a page of 800 by 600, and the image at scale 1.0 covers it.
        ZrPdfSetPageWidth(w);
        ZrPdfSetPageHeight(h);
        ZrPdfSetRealPageSize(w, h);
        ZrPdfSetPageMargins(0, 0);
        ZrPdfBeginPage();
        ZrPDFReadImage(jpeg, 0, 0, 1.0, "left");
        ZrPdfEndPage();
        ZrPdfClose();
        // The previous file goes only when the new one is whole.
        done = GetFileSize(pdf) > 0 && RenameFile(pdf, path) ? 1 : 0;
        if (!done) done = CopyFile(pdf, path) ? 1 : 0;
    }
    // Reached after success and after a failed JPEG or PDF alike. After a successful rename the
    // temporary PDF is already gone from its old name.
    RemoveFile(jpeg);
    RemoveFile(pdf);
    return done;
}

struct JpegSave {
    bool place = false;
};

// The second half of a JPEG save, run when the quality dialog is done. The path and filter index
// come from the call arguments, since the function that asked for them may have returned.
void AfterJpgSetting(void* context, PopupCallArgs* args)
{
    // The context is only a flag: non-null means the saved picture is also to be placed in the
    // drawing.
    const bool place = context != nullptr;
    // Cancel and a newer save both leave the file unwritten and say nothing.
    if (!args || args->cancelled) return;
    const char* path = static_cast<const char*>(GetPopupArg(args, "path"));
    const auto* index = static_cast<const int32_t*>(GetPopupArg(args, "filterIndex"));
    if (!path) return;
    WaitCursor wait;
    if (!SaveImageFile(path)) {
        ShowRenderNotice("CouldNotSaveRenderedImage");
        return;
    }
    // The path is remembered only after the file was written, so a failed save does not change the
    // next default folder.
    Remember(index ? *index : 0, path);
    if (place) PlaceRenderPicture(path);
}

// Hands the rest of the save to AfterJpgSetting. Callers must not write the file or remember the
// path themselves after this call.
void AskJpegQuality(const char* path, int32_t index, bool place)
{
    // The value 1 is a mark that is never dereferenced; AfterJpgSetting only compares it with
    // null.
    PopupCallArgs* args = NewPopupCallArgs(place ? reinterpret_cast<void*>(1) : nullptr);
    PutPopupArg(args, "widget", W("Image"));
    PutPopupArgInt(args, "filterIndex", index);
    PutPopupArgStr(args, "path", path);
    // The callback and its arguments are registered before the dialog is shown, so they are in
    // place when it finishes.
    PutPopupCaller(kPkg, "JPGSetting", &AfterJpgSetting, args);
    ShowJPGSetting();
    RunPopupCallback(kPkg, "JPGSetting");
}

ZrWidget MainWindow() { return ZrGetWidget(kPkg, "Main", "Window"); }

// Answers a print job that is ready for page calls and that the caller closes with ZrClosePrinter.
// On failure the user has already been told and null is returned, so callers just skip the
// printing.
PixWindowRec* OpenRenderPrintJob()
{
    PixWindowRec* px = ZrOpenPrefPrintJob(kPkg, kPrinter, kJobName);
    if (!px) {
        // A missing or empty error key falls back to the text for a printer that does not exist.
        const char* key = ZrPrinterErrorKey();
        ZrDoNoticeText(kPkg, nullptr, GetRs(kPkg, key && *key ? key : "NoSuchPrefPrinter"), 2, 1,
                       "OkButtonLabel", "_nil", "_nil");
        return nullptr;
    }
    InitPss(px);
    return px;
}

// Changes the saved printer choice itself, so the job opened next picks the orientation up.
// Without a stored printer nothing happens.
void SetStoredOrientation(int32_t portrait)
{
    if (ZRPRINTER* printer = ZrLoadPrefPrinter(kPkg, kPrinter)) {
        ZrSetPrinterOrient(printer, portrait);
        ZrSavePrefPrinter(kPkg, kPrinter, printer);
        ZrDeletePrinter(printer);
    }
}

// Lets the main package print in its own way, falling back to the StdCommon package when the main
// one is not found. Without a class or a filled slot nothing is printed.
void CallPrintSlot(PixWindowRec* px, const char* file, double w, double h, int32_t drawing)
{
    PkgObject* pkg = GetPkg(GetMainPkgName());
    if (!pkg) pkg = GetPkg(kPkg);
    auto* pkgClass = pkg ? static_cast<PkgClass*>(pkg->klass) : nullptr;
    // The slot table is untyped, so this cast must match the signature of the functions put there,
    // PrintRender3DImage among them. A parameter changed in one place must be changed in the
    // other.
    auto slot =
        pkgClass
            ? reinterpret_cast<intptr_t (*)(PkgObject*, PixWindowRec*, const char*, double, double,
                                            double, int32_t)>(PkgSlots(pkgClass)[kSlotPrint3D])
            : nullptr;
    if (slot) slot(pkg, px, file, w, h, GetPrintMargin(px), drawing);
}

}  // namespace

void ShowRenderWindow()
{
    if (!W("Window")) CreateRenderWindow();
    if (ZrWidget window = W("Window")) ZrPopupShow(window);
}

void CreateRenderWindow()
{
    ScriptDialogWindow look;
    look.closing = &CloseRenderWindowHook;
    look.resized = &Resized;
    look.positionMode = 0;
    // A menu bar and the picture instead of a control.
    look.control = false;
    const ZrWidget window =
        BeginScriptDialog(kPkg, kPopup, "popup3d/render.res", &ReloadRenderWindow, nullptr, look)
            .window;
    ResetRSWidgetProps();
    ZrWidget bar = CreateRSMenu(kPkg, kPopup, "MenuBar", window);
    Put("MenuBar", bar);
    struct Item {
        const char* name;
        ZrMenuEntryCB command;
    };
    // An item's name serves both as the key of its label and as the name by which ZrEnableMenuItem
    // finds it later, so renaming one means changing the resource and the enabling code too.
    auto menu = [&](const char* name, std::initializer_list<Item> items) {
        ZrWidget m = ZrAppendMenu(bar, ZrNewMenu(bar, name, MenuLabel(name), "", nullptr, nullptr));
        for (const Item& item : items)
            ZrAppendMenuItem(m, ZrNewMenuItem(m, item.name, MenuLabel(item.name), "", "", 1, 0, 0,
                                              item.command, nullptr));
        Put(name, m);
    };
    menu("PictureMenu", {{"CopyMenuItem", &CopyRenderImage},
                         {"PasteMenuItem", &PasteRenderImage},
                         {"SaveMenuItem", &SaveRenderImage},
                         {"PrintMenuItem", &Print3DMenu}});
    menu("ControlMenu",
         {{"CancelMenuItem", &CancelRenderMenu}, {"RedrawMenuItem", &RedrawRenderImage}});
    ZrInstallMenuBar(window, bar);
    ResetRSWidgetProps();
    Put("Image", CreateRSRenderCanvas(kPkg, kPopup, "Image", window, nullptr, nullptr,
                                      &RenderImageContextMenu));
    ClearForthDict();
    ZrWidget picture = W("PictureMenu");
    // No picture exists yet, so these entries start grey; EndRenderWindow turns them on after a
    // render. Redraw is left live.
    for (const char* name : {"CopyMenuItem", "PasteMenuItem", "SaveMenuItem", "PrintMenuItem"})
        ZrEnableMenuItem(picture, name, 0);
    ZrEnableMenuItem(W("ControlMenu"), "CancelMenuItem", 0);
}

// Builds the window anew and puts it back at its old position; the size arguments are not used.
// The picture entries are grey again afterwards.
void ReloadRenderWindow(double x, double y, float, float)
{
    CreateRenderWindow();
    if (ZrWidget window = W("Window")) {
        ZrSetWidgetPos(window, x, y);
        ZrPopupShow(window);
    }
}

void BeginRenderWindow(int32_t cancelAllowed)
{
    // Set before the visibility test, because a render into another target, such as the thumbnail,
    // must count as busy too.
    gBusy = 1;
    ZrWidget window = W("Window");
    if (!window || !ZrIsPopupVisible(window)) return;
    EnablePictureItems(0);
    ZrEnableMenuItem(W("PictureMenu"), "PasteMenuItem", 0);
    ZrEnableMenuItem(W("ControlMenu"), "CancelMenuItem", cancelAllowed);
}

// Must follow each BeginRenderWindow, also after a cancelled render, or the busy flag stays set
// and the context menu entries stay grey.
void EndRenderWindow()
{
    gBusy = 0;
    ZrWidget window = W("Window");
    if (!window || !ZrIsPopupVisible(window)) return;
    EnablePictureItems(1);
    ZrEnableMenuItem(W("ControlMenu"), "CancelMenuItem", 0);
}

int32_t IsRenderWindowBusy() { return gBusy; }

void CopyRenderImage()
{
    ZrWidget source = CopySource();
    if (!source) return;
    WaitCursor wait;
    if (IsRenderDrawingResult()) {
        // The canvas window serves as the reference for the metafile and as the clipboard's owner
        // window for the put.
        PixWindowRec* px = ZrGetPxWindow(source);
        if (PixWindowRec* meta = MakeRenderDrawingMetafile(px, nullptr))
            ZrClipboardPutPicture(px, meta);
    } else {
        CopyRenderToClipboard3D(0);
    }
}

void PasteRenderImage()
{
    WaitCursor wait;
    if (IsRenderDrawingResult())
        PasteHiddenLines();
    else
        PasteRenderImageAsPicture();
}

// Answers 1 only if the file is there once the metafile has been closed.
int32_t SaveRenderDrawingEMF(const char* file)
{
    ZrWidget source = CopySource();
    PixWindowRec* meta = MakeRenderDrawingMetafile(source ? ZrGetPxWindow(source) : nullptr, file);
    if (!meta) return 0;
    // Closing completes the metafile and gives its handle; only then is the drawing window
    // cleared.
    HENHMETAFILE__* handle = ZrCloseEnhMetaFile(meta);
    ZrClearPixWindow(meta);
    if (!handle) return 0;
    // This frees the handle only. The file on disk remains, as Windows defines for enhanced
    // metafiles.
    ZrDeleteEnhMetaFile(handle);
    return FileExists(file);
}

int32_t SaveRenderResultAs(const char* path)
{
    if (!path || !*path) return 0;
    // EMF is written from the lines only when the result is a drawing; for a photo, a name ending
    // in .emf goes on to SaveImageFile.
    if (HasExtension(path, ".emf") && IsRenderDrawingResult()) return SaveRenderDrawingEMF(path);
    if (HasExtension(path, ".pdf")) return SavePdf(path);
    return SaveImageFile(path);
}

void SaveRenderImage()
{
    if (gSaving) return;
    // Every branch below must run on to the decrement at the end; a return in between would block
    // all later saves.
    gSaving++;
    char path[260];
    int index = 0;
    if (ChooseFile(path, &index, false, MainWindow())) {
        WaitCursor wait;
        // With the old control panel preference on, a JPEG first goes through the quality dialog,
        // which then does the saving and remembering.
        if ((HasExtension(path, ".jpg") || HasExtension(path, ".jpeg")) && IsOldControlPanel()) {
            AskJpegQuality(path, index, false);
        } else if (SaveRenderResultAs(path)) {
            Remember(index, path);
        } else {
            ShowRenderNotice("CouldNotSaveRenderedImage");
        }
    }
    gSaving--;
}

// Saves the photo as a file first, then places a drawing image that refers to that path. A
// cancelled dialog or a failed save places nothing.
void PasteRenderImageAsPicture()
{
    if (!gPictures.newDrawingImage) return;
    char path[260];
    int index = 0;
    if (!ChooseFile(path, &index, true, ZrGetWidget(kPkg, "CameraPreview", "Window"))) return;
    WaitCursor wait;
    if ((HasExtension(path, ".jpg") || HasExtension(path, ".jpeg")) && IsOldControlPanel()) {
        AskJpegQuality(path, index, true);
    } else if (SaveImageFile(path)) {
        Remember(index, path);
        PlaceRenderPicture(path);
    } else {
        ShowRenderNotice("CouldNotSaveRenderedImage");
    }
}

void PlaceRenderPicture(const char* file)
{
    View* view = GetCurView();
    if (!view || !gPictures.newDrawingImage) return;
    // The picture goes to the middle of what the view shows: x = 100 with a width of 400 gives
    // 300, and likewise for y.
    const RectValue r = GetViewModelRect(view);
    gPictures.newDrawingImage(file, 10.0, 72, 100,
                              MakePoint(r.x + r.width / 2, r.y + r.height / 2));
    FlushRedraw(view);
}

void Print3DMenu()
{
    if (SetupRenderPrinter()) Print3DResult();
}

// Answers 1 only when a printer was chosen, and stores that choice for OpenRenderPrintJob. During
// automatic tests it opens no dialog and answers 0, so Print3DMenu prints nothing.
int32_t SetupRenderPrinter()
{
    if (IsAutoTestRunning()) return 0;
    ZRPRINTER* stored = ZrLoadPrefPrinter(kPkg, kPrinter);
    ZRPRINTER* chosen = ZrPrinterSetupDialog(ZrGetWidget(kPkg, "Camera", "Window"), stored);
    int32_t confirmed = 0;
    if (chosen) {
        ZrSavePrefPrinter(kPkg, kPrinter, chosen);
        confirmed = 1;
    }
    if (stored) ZrDeletePrinter(stored);
    // The dialog may hand back the very record it was given; the comparison keeps that one from
    // being deleted twice.
    if (chosen && chosen != stored) ZrDeletePrinter(chosen);
    return confirmed;
}

void Print3DResult()
{
    if (IsAutoTestRunning()) return;
    WaitCursor wait;
    if (IsRenderDrawingResult())
        Print3DDrawing();
    else
        Print3DImage(RenderImageFileName());
}

void Print3DImage(const char* file)
{
    // The main window is disabled for the whole job. The function has no early return, so the
    // enabling at the end is reached also when no job could be opened.
    SetMainWindowEnabled(0);
    double w = 0, h = 0;
    GetImageFileSize(file, &w, &h);
    // The page follows the picture: 600 by 800 prints upright, while 800 by 600 and a square
    // picture print landscape.
    if (ZrPrefPrinterExists(kPkg, kPrinter)) SetStoredOrientation(w < h ? 1 : 0);
    if (PixWindowRec* px = OpenRenderPrintJob()) {
        CallPrintSlot(px, file, w, h, 0);
        ZrClosePrinter(px);
    }
    SetMainWindowEnabled(1);
}

void Print3DDrawing()
{
    // The orientation follows the camera's paper, not the shape of the drawing; anything but
    // "Portrait" gives landscape.
    SetStoredOrientation(std::strcmp(GetCameraPaperOrientation(), "Portrait") == 0 ? 1 : 0);
    if (PixWindowRec* px = OpenRenderPrintJob()) {
        // The file name and measures stay empty because drawing = 1 makes the slot take the lines
        // from GetHiddenLines.
        CallPrintSlot(px, "", 0.0, 0.0, 1);
        ZrClosePrinter(px);
    }
}

int32_t GetPrintMargin(PixWindowRec* printer)
{
    // Dots per inch over 0.0254 gives dots per metre, times 0.005 m. At 600 dpi that is 118.1, cut
    // to 118; without a printer the margin is 0.
    return printer ? static_cast<int32_t>(PixWindowLogPixelsY(printer) / 0.0254 * 0.005) : 0;
}

intptr_t PrintRender3DImage(PkgObject*, PixWindowRec* printer, const char* file, double w, double h,
                            double margin, int32_t drawing)
{
    if (!printer) return 0;
    const double pageW = PixWindowWidth(printer) - 2 * margin;
    const double pageH = PixWindowHeight(printer) - 2 * margin;
    // Checked before the page is begun, so margins that leave no room produce no page at all.
    if (pageW <= 0 || pageH <= 0) return 0;
    ZrPssBeginPage(printer);
    if (drawing) {
        if (Graph* lines = GetHiddenLines()) {
            const RectValue b = GetGraphBounds(lines);
            if (b.width > 0 && b.height > 0) {
                // The smaller ratio keeps the whole drawing on the page in its proportions. The
                // offset is in drawing units and is scaled by k as well, hence margin / k: with k
                // = 2 and a margin of 118, 59 units come out as 118 dots. Subtracting b.x and b.y
                // brings the drawing's corner to the margin.
                const double k = std::min(pageW / b.width, pageH / b.height);
                DrawGraph(printer, lines, MakePoint(0, 0),
                          MakePoint(margin / k - b.x, margin / k - b.y), 0, k, 2, -1);
            }
            DeleteGraph(lines);
        }
    } else if (w > 0 && h > 0) {
        // A picture of 800 by 600 on a usable area of 4000 by 6000 dots gives k = min(5, 10) = 5,
        // so it prints 4000 by 3000 from the top left margin.
        const double k = std::min(pageW / w, pageH / h);
        PrintPicture3D(file, static_cast<int32_t>(margin), static_cast<int32_t>(margin),
                       static_cast<int32_t>(w * k), static_cast<int32_t>(h * k), printer);
    }
    ZrPssEndPage(printer);
    return 1;
}

void CancelRenderMenu() { StopRender3D(); }

void RedrawRenderImage()
{
    ZrWidget image = W("Image");
    if (!image) return;
    WaitCursor wait;
    ZrRenderRepaintEvent(image, 0, 0, ZrGetWidgetWidth(image), ZrGetWidgetHeight(image));
}

int CloseRenderWindowHook(ZrWidget)
{
    // A render still drawing into the window is told to stop before the window closes.
    StopRender3D();
    return 1;
}

void SetWallpaperFromRender()
{
    WaitCursor wait;
    MakeRenderWallpaper3D(0);
}

void RenderImageContextMenu(ZrWidget canvas, int x, int y)
{
    ZrWidget menu = ZrGetContextMenu();
    // The menu is put together on each click, so the entries follow the busy flag at that moment,
    // and paste also follows CanPaste.
    const int32_t free = gBusy ? 0 : 1;
    auto add = [&](const char* name, const char* label, ZrMenuEntryCB command, int32_t on) {
        ZrAppendContextMenuItem(
            ZrNewMenuItem(menu, name, label, "", "", on, 0, 0, command, nullptr));
    };
    add("CopyMenuItem", MenuLabel("CopyMenuItem"), &CopyRenderImage, free);
    add("PasteMenuItem", MenuLabel("PasteMenuItem"), &PasteRenderImage, free && CanPaste());
    add("SaveMenuItem", MenuLabel("SaveMenuItem"), &SaveRenderImage, free);
    add("PrintMenuItem", MenuLabel("PrintMenuItem"), &Print3DMenu, free);
    add("_separator", "_separator", nullptr, 1);
    add("RedrawMenuItem", MenuLabel("RedrawMenuItem"), &RedrawRenderImage, free);
    // The wallpaper entry and its separator are left out in these three configurations.
    if (!IsConfigGroup("HovlaAll") && !IsConfigGroup("HovlaExpress") &&
        !IsConfigGroup("HovlaStd")) {
        add("_separator", "_separator", nullptr, 1);
        add("SetAsWallpaperItem", GetRs("ZRMain", "SetAsWallpaperItem"), &SetWallpaperFromRender,
            free);
    }
    ZrTrackContextMenuAt(canvas, menu, 0, x, y);
}

const char* GetPreviewPictureSavePath() { return GetPrefSTR(kPkg, "PreviewPictureSavePath"); }

void PutPreviewPictureSavePath(const char* path)
{
    PutPrefSTR(kPkg, "PreviewPictureSavePath", path);
    // The preferences are written at once rather than at exit, and the user is told if that fails.
    NoticeIfPrefsUnsaved(SavePrefs());
}

const char* GetPreviewPictureSaveFileName()
{
    return GetPrefSTR(kPkg, "PreviewPictureSaveFileName");
}

void CloseRenderWindows()
{
    HideRenderSetupDialog();
    HidePreviewWindow();
    // The window is hidden, not destroyed, so ShowRenderWindow can bring the same one back.
    if (ZrWidget window = W("Window"))
        if (ZrIsPopupVisible(window)) ZrPopupHide(window);
}

// The struct is copied, so the caller's may be temporary. Menu bar entries take a change up at the
// next EndRenderWindow, the context menu at its next opening.
void SetRenderPictureHooks(const RenderPictureHooks& hooks) { gPictures = hooks; }
