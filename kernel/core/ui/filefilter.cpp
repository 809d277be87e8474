#include "kernel/core/ui/filefilter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/dibdraw.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/comdial.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/cfgtables.h"
#include "kernel/core/previewFile.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/construct.h"
#include "kernel/ui/reload.h"

ZR_SOURCE_NAME("kernel/core/ui/filefilter");

namespace {

constexpr int kPictureSide = 180;
constexpr int kPictureInset = 6;

const char* Rs(const char* key)
{
    const char* text = GetRs("ZR", key);
    return text ? text : "";
}

bool InGroup(std::initializer_list<const char*> groups)
{
    for (const char* g : groups)
        if (IsConfigGroup(g)) return true;
    return false;
}

void Add(strpseq* list, const char* description, const char* pattern)
{
    AppendStrPSeq(list, description, const_cast<char*>(pattern));
}

// The official product name of the Vanmor groups, from the main package's resources.
const char* OfficialName()
{
    const char* pkg = GetMainPkgName();
    const char* name = pkg ? GetRs(pkg, "OstravendOfficialName") : nullptr;
    return name ? name : "";
}

void AddBackupPair(strpseq* list)
{
    char text[256];
    if (InGroup({"VanmorGrp", "VanmorDev"})) {
        mSafeSPrintf(text, "%s backup (*.zr~*)", OfficialName());
        Add(list, text, "*.zr~*");
    } else if (InGroup({"KordelGroup", "KrdLumo"})) {
        Add(list, "Ostravend/Plendor backup (*.zr~*)", "*.zr~*");
    } else if (InGroup({"HovlaAll", "HovlaExpress", "HovlaStd"})) {
        Add(list, "Ostravend/Orvik backup (*.zr~*)", "*.zr~*");
    } else {
        Add(list, Rs("FilterZRBackup"), Rs("FilterZRBackupPattern"));
    }
}

// ---- The preview record ----

struct PreviewRecord {
    FileDialogHook* hook;
    ZrWidget panel;
    ZrWidget picture;
    DibHandle dib;
    PreviewDataSeq* data;
};

std::unordered_map<ZrWidget, PreviewRecord*>* gPanels = nullptr;

PreviewRecord* RecordOfPanel(ZrWidget panel)
{
    if (!gPanels) return nullptr;
    auto it = gPanels->find(panel);
    return it == gPanels->end() ? nullptr : it->second;
}

void PaintPicture(ZrWidget window, RectValue, int)
{
    PreviewRecord* r = RecordOfPanel(ZrGetParentWidget(window));
    PixWindowRec* px = PixWindow(nullptr, window);
    if (!px) return;
    ZrAcquirePxDC(px);
    RectValue size {};
    double side = ZrGetWidgetClientWidth(window);
    if (r && r->dib && ZrGetDIBSize(r->dib, &size) && size.width > 0 && size.height > 0) {
        RectValue dest = FitPreviewPicture(size.width, size.height, side);
        ScrnFillRect(px, 0.0, 0.0, side, double(ZrGetWidgetClientHeight(window)), px->faceColor);
        ZrDrawDIBHalftone(px, RectValue {0, 0, size.width, size.height}, dest, r->dib);
    } else {
        ScrnFillRect(px, 0.0, 0.0, side, double(ZrGetWidgetClientHeight(window)), px->faceColor);
    }
    ZrReleasePxDC(px);
    DeletePixWindow(px);
}

void PaintPanel(ZrWidget, RectValue, int) { }

void Attach(FileDialogHook* hook, ZrWidget child)
{
    auto* r = static_cast<PreviewRecord*>(hook->data);
    r->panel = CreateControl(child, &PaintPanel, nullptr, 0, 0, 10, 10, nullptr, 0, 0);
    if (!r->panel) return;
    ZrPutWidget("ZR", "OFTemplate", "OFControl", r->panel);
    if (!gPanels) gPanels = new std::unordered_map<ZrWidget, PreviewRecord*>;
    (*gPanels)[r->panel] = r;
    r->picture = ZrCreateCanvas(r->panel, kPictureInset, kPictureInset, kPictureSide, kPictureSide,
                                "", 1, 0, &PaintPicture, nullptr, nullptr, nullptr, 0, 0);
    if (r->picture) ZrPutWidget("ZR", "OFTemplate", "OFPreview", r->picture);
    int down = r->picture ? ZrGetWidgetDown(r->picture) : kPictureSide + kPictureInset;
    ZrSetWidgetSize(r->panel, ZrGetWidgetClientWidth(child), down + kPictureInset);
}

void Select(FileDialogHook* hook, const char* path)
{
    auto* r = static_cast<PreviewRecord*>(hook->data);
    if (r->dib) ZrFreeDIB(r->dib);
    r->dib = nullptr;
    char temp[kComDialPathSize];
    if (ZrTempFileName(temp) && ExtractPreviewPicture(path, temp)) {
        r->dib = ZrLoadDIB(temp);
        std::remove(temp);
    }
    if (!r->dib) {
        char noImage[kComDialPathSize];
        mSafeSPrintf(noImage, "%s/res/draw/zrdib/bitmaps/no image.bmp", GetHomeDir());
        r->dib = ZrLoadDIB(noImage);
    }
    if (r->data) DeletePreviewDataSeq(r->data);
    r->data = NewPreviewDataSeq();
    if (!LoadDrawingPreviewData(path, r->data) && CountSeq(r->data) == 0) {
        DeletePreviewDataSeq(r->data);
        r->data = nullptr;
    }
    if (r->panel) ZrInvalidateWidget(r->panel, 1);
    if (r->picture) ZrInvalidateWidget(r->picture, 1);
}

}  // namespace

strpseq* AddDrawingFilters(strpseq* list, int32_t withArchive)
{
    char text[256];
    if (InGroup({"VanmorGrp", "VanmorDev"})) {
        mSafeSPrintf(text, "%s (*.zr)", OfficialName());
        Add(list, text, "*.zr");
        AddBackupPair(list);
        if (withArchive) {
            mSafeSPrintf(text, "%s archive (*.zrz)", OfficialName());
            Add(list, text, Rs("FilterZRArchivePattern"));
        }
    } else if (InGroup({"KordelGroup", "KrdLumo"}) ||
               InGroup({"HovlaAll", "HovlaExpress", "HovlaStd"})) {
        bool kordel = InGroup({"KordelGroup", "KrdLumo"});
        Add(list, kordel ? "Ostravend/Plendor (*.zr)" : "Ostravend/Orvik (*.zr)", "*.zr");
        AddBackupPair(list);
        if (withArchive) Add(list, Rs("FilterZRArchive"), Rs("FilterZRArchivePattern"));
    } else {
        Add(list, Rs("FilterZR"), Rs("FilterZRPattern"));
        if (withArchive) AddArchiveFilter(list);
        AddBackupPair(list);
    }
    Add(list, Rs("FilterAll"), Rs("FilterAllPattern"));
    return list;
}

strpseq* AddArchiveFilter(strpseq* list)
{
    Add(list, Rs("FilterZRArchive"), Rs("FilterZRArchivePattern"));
    return list;
}

strpseq* AddBackupFilters(strpseq* list)
{
    AddBackupPair(list);
    Add(list, Rs("FilterAll"), Rs("FilterAllPattern"));
    return list;
}

RectValue FitPreviewPicture(double width, double height, double side)
{
    double w = side, h = side;
    if (width / height > 1.0 + 1e-10)
        h = side * height / width;
    else
        w = side * width / height;
    return RectValue {(side - w) / 2, (side - h) / 2, float(w), float(h)};
}

FileDialogHook* NewPreviewHook()
{
    FileDialogHook* hook = ZrNewFileDialogHook();
    auto* r = new PreviewRecord {};
    r->hook = hook;
    hook->attach = &Attach;
    hook->select = &Select;
    hook->data = r;
    return hook;
}

void FreePreviewHook(FileDialogHook* hook)
{
    if (!hook) return;
    auto* r = static_cast<PreviewRecord*>(hook->data);
    if (r) {
        if (gPanels && r->panel) gPanels->erase(r->panel);
        if (r->dib) ZrFreeDIB(r->dib);
        if (r->data) DeletePreviewDataSeq(r->data);
        delete r;
    }
    delete hook;
}

int32_t PreviewHookHasPicture(const FileDialogHook* hook)
{
    auto* r = hook ? static_cast<const PreviewRecord*>(hook->data) : nullptr;
    return r && r->dib ? 1 : 0;
}

int32_t PreviewHookEntryCount(const FileDialogHook* hook)
{
    auto* r = hook ? static_cast<const PreviewRecord*>(hook->data) : nullptr;
    return r && r->data ? CountSeq(r->data) : 0;
}

char* ChooseFileWithPreview(char* name, const strpseq* filters, int* filterIndex,
                            const char* folder)
{
    PreviewDataSeq* probe = NewPreviewDataSeq();
    FillPkgPreview(GetMainPkgName(), probe);
    bool offered = CountSeq(probe) > 0;
    DeletePreviewDataSeq(probe);
    FileDialogHook* hook = offered ? NewPreviewHook() : nullptr;
    char* chosen = ChooseFileToRead(name, ZrGetWidget("ZR", "Main", "Window"), filters, filterIndex,
                                    folder, hook);
    FreePreviewHook(hook);
    return chosen;
}

void FreePreviewPanels()
{
    delete gPanels;
    gPanels = nullptr;
}
