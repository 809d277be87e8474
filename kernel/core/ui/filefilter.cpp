#include "kernel/core/ui/filefilter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/dibdraw.h"
#include "kernel/arch/win32/sysdep/draw/fonttext.h"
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
#include "kernel/core/ui/reload.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/construct.h"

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

constexpr double kPreviewTextHeight = 12;

double MeasureOnScreen(const char* text, FontWord font, double* ascent, double* descent)
{
    double width = 0;
    ScrnTextWidthUnrotated(kPreviewTextHeight, font, text, &width);
    ScrnTextHeightUnrotated(kPreviewTextHeight, font, "gM", ascent, descent);
    // The screen gives the ascent as a y upwards, below zero; the layout takes its size.
    *ascent = std::fabs(*ascent);
    *descent = std::fabs(*descent);
    return width;
}

// The panel measures its texts on itself while it paints, whatever window measures otherwise.
PixWindowRec* gPanelPx = nullptr;
PixWindowRec* PanelPx() { return gPanelPx; }
struct MeasureOnPanel {
    ZrTextMeasurePixWindowFn previous;
    explicit MeasureOnPanel(PixWindowRec* px) : previous(ZrGetTextMeasurePixWindowFn())
    {
        gPanelPx = px;
        ZrSetTextMeasurePixWindowFn(&PanelPx);
    }
    ~MeasureOnPanel()
    {
        ZrSetTextMeasurePixWindowFn(previous);
        gPanelPx = nullptr;
    }
};

void PaintPanel(ZrWidget window, RectValue, int)
{
    PreviewRecord* r = RecordOfPanel(window);
    if (!r || !r->data || !r->picture) return;
    RectValue picture {double(ZrGetWidgetX(r->picture)), double(ZrGetWidgetY(r->picture)),
                       float(ZrGetWidgetWidth(r->picture)), float(ZrGetWidgetHeight(r->picture))};
    PixWindowRec* px = PixWindow(nullptr, window);
    if (!px) return;
    ZrAcquirePxDC(px);
    MeasureOnPanel measure(px);
    for (const PreviewPanelText& t : LayoutPreviewPanel(r->data, picture, &MeasureOnScreen))
        ScrnText(px, t.x, t.y, kPreviewTextHeight, t.font, t.text.c_str(), 0);
    ZrReleasePxDC(px);
    DeletePixWindow(px);
}

// A record's text, or the resource text of its key in the named package.
std::string RecordText(const PreviewLine* line, int textIndex)
{
    const char* text = GetPreviewLineText(line, textIndex);
    const char* pkg = GetPreviewLineText(line, 2);
    if (*pkg) {
        const char* rs = GetRs(pkg, text);
        if (rs) return rs;
    }
    return text;
}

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
    // The template window takes the dialog frame's width only after this set-up: the panel takes
    // it now, or it stays as narrow as the template is here and hides the picture.
    ZrWidget frame = ZrGetParentWidget(child);
    int width = std::max(ZrGetWidgetClientWidth(child), frame ? ZrGetWidgetClientWidth(frame) : 0);
    ZrSetWidgetSize(r->panel, width, down + kPictureInset);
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

std::vector<PreviewPanelText> LayoutPreviewPanel(const strpseq* data, RectValue picture,
                                                 PreviewTextMeasure measure)
{
    std::vector<PreviewPanelText> out;
    if (!data) return out;
    const FontWord plain = MakeFont(1, 0, 0), bold = MakeFont(1, 1, 0);
    double ascent = 0, descent = 0;
    measure("gM", plain, &ascent, &descent);
    const double x0 = picture.x + picture.width + 10, y0 = picture.y + ascent;
    const double lineHeight = ascent + descent;
    const double labelMinimum = picture.width / 2;
    double x = 0, y = 0, gap = 2, widest = 0;
    auto newLine = [&] { y += lineHeight + gap; };
    auto entry = [&](int i, int32_t* code) {
        const StrPair* pair = data->cells[i];
        *code = pair && pair->key ? PreviewEntryCode(pair->key) : 0;
        return pair ? pair->value : nullptr;
    };
    for (int i = data->first; i <= data->last; i++) {
        int32_t code;
        auto* line = static_cast<const PreviewLine*>(entry(i, &code));
        if (code != 13) continue;
        double a, d;
        FontWord font =
            MakeFont(1, GetPreviewLineFlag(line, 5) ? 1 : 0, GetPreviewLineFlag(line, 6) ? 1 : 0);
        std::string label = RecordText(line, 0);
        widest = std::fmax(widest, measure(label.c_str(), font, &a, &d));
    }
    for (int i = data->first; i <= data->last; i++) {
        int32_t code;
        void* value = entry(i, &code);
        auto number = static_cast<double>(reinterpret_cast<intptr_t>(value));
        auto* line = static_cast<const PreviewLine*>(value);
        switch (code) {
        case 3:
            if (CountSeq(data) == 1) {
                char text[64];
                std::snprintf(text, sizeof text, "Ostravend kernel version %.2f", number / 100);
                out.push_back({text, x0 + x, y0 + y, bold});
                newLine();
            }
            break;
        case 4:
            gap = number;
            break;
        case 5:
            x = number;
            break;
        case 6:
            y = number;
            break;
        case 7:
            x += number;
            break;
        case 8:
            y += number;
            break;
        case 9:
        case 10:
            out.push_back({value ? static_cast<const char*>(value) : "", x0 + x, y0 + y,
                           code == 9 ? plain : bold});
            newLine();
            break;
        case 11: {
            FontWord font = MakeFont(1, GetPreviewLineFlag(line, 3) ? 1 : 0,
                                     GetPreviewLineFlag(line, 4) ? 1 : 0);
            std::string text = RecordText(line, 1);
            double lastWidth = 0;
            size_t start = 0;
            while (start <= text.size()) {
                size_t end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                std::string part = text.substr(start, end - start);
                if (!part.empty()) {
                    double a, d;
                    lastWidth = measure(part.c_str(), font, &a, &d);
                    out.push_back({part, x0 + x, y0 + y, font});
                    newLine();
                }
                start = end + 1;
            }
            if (GetPreviewLineFlag(line, 7)) {
                x = 0;
            } else {
                x += lastWidth + 4;
                y -= lineHeight + gap;
            }
            break;
        }
        case 12:
            newLine();
            break;
        case 13: {
            FontWord labelFont = MakeFont(1, GetPreviewLineFlag(line, 5) ? 1 : 0,
                                          GetPreviewLineFlag(line, 6) ? 1 : 0);
            FontWord valueFont = MakeFont(1, GetPreviewLineFlag(line, 3) ? 1 : 0,
                                          GetPreviewLineFlag(line, 4) ? 1 : 0);
            out.push_back({RecordText(line, 0), x0 + x, y0 + y, labelFont});
            double column = std::fmax(x0 + x + labelMinimum, x0 + x + widest + 8);
            out.push_back({GetPreviewLineText(line, 1), column, y0 + y, valueFont});
            newLine();
            break;
        }
        default:
            break;
        }
    }
    return out;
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
