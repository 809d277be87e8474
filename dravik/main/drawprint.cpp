// The drawing pages of the quotation printout.
#include "dravik/main/drawprint.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "dravik/main/listprint.h"
#include "dravik/main/quotation.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/printzoom.h"
#include "kernel/pkg/pkg.h"
#include "std/common/frame/frame.h"
#include "std/common/print/drawpage.h"
#include "std/common/room/room.h"

namespace {

constexpr const char kMain[] = "DravikMain";

// The languages of the drawing's texts while it is drawn: the print language's and the screen's
// to come back to.
struct DrawingLanguages {
    std::string print, screen;
};
std::optional<DrawingLanguages> gDrawingLanguages;

// The view's objects rebuild their texts in the language now current.
void RebuildTexts()
{
    ReshapeViewObjects();
    FlushUpdates();
}

// Whatever ends the drawing, the screen's texts come back.
struct DrawingLanguageGuard {
    DrawingLanguageGuard() = default;
    DrawingLanguageGuard(const DrawingLanguageGuard&) = delete;
    DrawingLanguageGuard& operator=(const DrawingLanguageGuard&) = delete;
    ~DrawingLanguageGuard() { DravikEndDrawingLanguage(nullptr); }
};

}  // namespace

void DravikBeginDrawingLanguage(Snapper*)
{
    if (gDrawingLanguages) return;
    PkgObject* pkg = GetPkg(kMain);
    DrawingLanguages languages {DravikPrintLanguageName(pkg),
                                GetRsLanguage() ? GetRsLanguage() : "default"};
    LoadRsLanguage(languages.print.c_str());
    SetRsLanguage(languages.print.c_str());
    gDrawingLanguages = std::move(languages);
    RebuildTexts();
}

void DravikEndDrawingLanguage(Snapper*)
{
    if (!gDrawingLanguages) return;
    const DrawingLanguages languages = std::move(*gDrawingLanguages);
    gDrawingLanguages.reset();
    SetRsLanguage(languages.screen.c_str());
    UnloadRsLanguage(languages.print.c_str());
    MinimizeRsLangStrings();
    RebuildTexts();
}

int32_t DravikInDrawingLanguage() { return gDrawingLanguages ? 1 : 0; }

double DravikRoomFitZoom(double boxWidth, double boxHeight, double rectWidth, double rectHeight)
{
    const double w = rectWidth > 0 ? boxWidth / rectWidth : 0;
    const double h = rectHeight > 0 ? boxHeight / rectHeight : 0;
    return 1.1 * (w >= h ? w : h);
}

RectValue DravikRoomPrintBox(Snapper* room)
{
    RectValue box = GetObjBoundBox(room);
    for (Snapper* obj : GetSetMembers(GetRoomSet(room)))
        if (IsAlive(obj) && !GetPropOrNil(obj, &zp::DTNotOnPrinter))
            ExtendRect(&box, GetConnectedBoundBox(obj));
    return box;
}

std::vector<Snapper*> DravikViewRooms()
{
    std::vector<Snapper*> rooms;
    View* view = GetCurView();
    if (!view || !view->objects) return rooms;
    for (ViewEntry* e = view->objects->next; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (obj && IsAnyRoom(obj)) rooms.push_back(obj);
    }
    return rooms;
}

float DravikFitOtherLogoScale(const char* path)
{
    if (!path || !*path || !MayReadNamedFile(path) || !CanReadFile(path)) return 0;
    DibHandle dib = ZrLoadDIB(path);
    if (!dib) return 0;
    RectValue size = NullRect();
    const int ok = ZrGetDIBSize(dib, &size);
    ZrFreeDIB(dib);
    // A top-down bitmap gives its height negative; an empty one gives no scale.
    const float w = static_cast<float>(std::fabs(size.width));
    const float h = static_cast<float>(std::fabs(size.height));
    if (!ok || !(w >= 1) || !(h >= 1)) return 0;
    return std::min(125.0f / w, 60.0f / h);
}

std::string DravikOtherLogoFile(PkgObject* pkg)
{
    const auto* logo =
        pkg ? reinterpret_cast<const char*>(GetPropOrNil(pkg, &DravikProp::otherLogo)) : nullptr;
    if (!logo || !*logo) return "";
    char path[260];
    ExpandPathVars(path, logo);
    return MayReadNamedFile(path) && CanReadFile(path) ? path : "";
}

void DravikPutDrawingVariables(PkgObject* pkg, int32_t n, int32_t halfPage)
{
    DravikPutPrintConstants({"cDrwLeftMargin", "cDrwRightMargin", "cDrwUpMargin", "cDrwDownMargin",
                             "cDrwInfoUp", "cDrwDrvLogoX", "cDrwDrvLogoY", "cDrwDrvLogoScale",
                             "cDrwOtherLogoX", "cDrwOtherLogoY"});
    const std::string other = DravikOtherLogoFile(pkg);
    ZrPssPutStr("cOtherLogoFileName", other.c_str());
    ZrPssPutFloat("cDrwOtherLogoScale", DravikFitOtherLogoScale(other.c_str()));
    DravikPutPrintConstants({"cDrwScaleX", "cDrwScaleY", "cDrwDateX", "cDrwDateY", "cDrwTimeX",
                             "cDrwTimeY", "cDrwApprovedByX", "cDrwApprovedByY", "cDrwNumberX",
                             "cDrwNumberY", "cDrwCompanyAddressX", "cDrwCompanyAddressY",
                             "cDrwCustomerX", "cDrwCustomerY", "cDrwCustomerDY"});
    {
        DravikPrintLanguage print(DravikPrintLanguageName(pkg).c_str());
        DravikPutHeaderVariables();
        ZrPssPutStr("gScaleLabel", GetRs(kMain, "Scale"));
        ZrPssPutStr("gScale", PrintScaleText(n).c_str());
        ZrPssPutStr("gApprovedByLabel", GetRs(kMain, "ApprovedByLabel"));
        ZrPssPutStr("gNumberLabel", GetRs(kMain, "DrawingNumberLabel"));
        ZrPssPutStr("gDrawingTitle", GetRs(kMain, "Drawing"));
    }
    // The firm's logo, expanded and readable, or none: a logo that cannot be read would end the
    // template there.
    char logo[260];
    ExpandPathVars(logo, DravikCompanyLogoPath().c_str());
    ZrPssPutStr("gCompanyLogoFile", MayReadNamedFile(logo) && CanReadFile(logo) ? logo : "");
    ZrPssPutFloat("gDrawingFrame", pkg && GetPropOrNil(pkg, &cCurPkgSym::frame) ? 1 : 0);
    ZrPssPutFloat("gHalfPage", halfPage);
    // Set by the templates; a page whose templates did not run fits nothing.
    ZrPssPutFloat("gDrawRectW", 0);
    ZrPssPutFloat("gDrawRectH", 0);
}

namespace {

int32_t PackageScale(PkgObject* pkg)
{
    return pkg ? static_cast<int32_t>(GetPropOrNil(pkg, &cCurPkgSym::scale)) : 0;
}

std::string Template(const char* name)
{
    char path[260];
    return ExpandPathVars(path, (std::string("$ZR_HOME/dravik/res/main/pss/") + name).c_str());
}

// The page round its drawing: the furniture of drawing.pss, the drawing, then drawing2.pss. The
// page is begun and ended here unless a PDF page is open, which its caller begins and ends.
void DrawingPage(
    PkgObject* pkg, PixWindowRec* px, int32_t n, int32_t halfPage,
    const std::function<void()>& draw, const std::function<void()>& after = [] {})
{
    DravikPutDrawingVariables(pkg, n, halfPage);
    const bool ownPage = px && !PdfIsOpen();
    if (ownPage) ZrPssBeginPage(px);
    PssCompile(Template("drawing.pss").c_str());
    {
        DrawingLanguageGuard screenAfter;
        draw();
    }
    PssCompile(Template("drawing2.pss").c_str());
    after();
    if (ownPage) ZrPssEndPage(px);
}

// The drawing rectangle the templates set, in metres.
void DrawRect(double* w, double* h)
{
    *w = ZrPssGetFloat("gDrawRectW");
    *h = ZrPssGetFloat("gDrawRectH");
}

// The drawing is centred on the page's drawing area, not on the page, whose middle lies lower
// in the area's title block margin: the shift between the two, in the drawing's metres at 1:n.
PointValue DrawRectShift(double n)
{
    const double left = DravikPrintConstant("cDrwLeftMargin");
    const double right = DravikPrintConstant("cDrwRightMargin");
    const double up = DravikPrintConstant("cDrwUpMargin");
    const double down = DravikPrintConstant("cDrwDownMargin");
    return MakePoint((left - right) / 2 * n, (up - down) / 2 * n);
}

// The drawing area in fractions of the page: what the drawing may cover, the title block's
// margin left free. The page is the area the templates set and its margins.
RectValue DrawAreaOfPage()
{
    double w = 0, h = 0;
    DrawRect(&w, &h);
    const double left = DravikPrintConstant("cDrwLeftMargin");
    const double right = DravikPrintConstant("cDrwRightMargin");
    const double up = DravikPrintConstant("cDrwUpMargin");
    const double down = DravikPrintConstant("cDrwDownMargin");
    const double width = left + w + right, height = up + h + down;
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0) return MakeRect(0, 0, 1, 1);
    return MakeRect(left / width, up / height, w / width, h / height);
}

}  // namespace

void DravikPrintDrawingPage(PkgObject* pkg, PixWindowRec* px, Snapper* area)
{
    if (IsPrintOutFrame(area)) {
        const auto n = static_cast<int32_t>(GetRealPropOrZero(area, &zcp::FrameScale));
        DrawingPage(pkg, px, n, 0, [&] {
            RectValue box;
            GetPrintFrameRect(&box, area);
            if (n > 0)
                PrintDrawingBox(nullptr, px, n, box, MakePoint(0, 0), &DravikBeginDrawingLanguage,
                                &DravikEndDrawingLanguage);
        });
        return;
    }
    // The title block keeps the package's scale also when a room is drawn at its fit.
    DrawingPage(pkg, px, PackageScale(pkg), 0, [&] {
        if (!area) {
            int32_t n = PackageScale(pkg);
            if (n <= 0) {
                // No scale chosen: the drawing fitted to the page's drawing rectangle.
                double w = 0, h = 0;
                DrawRect(&w, &h);
                const RectValue bounds = GetPrintableViewBounds();
                n = FitToPageScale(w, h, bounds.width, bounds.height);
            }
            PrintDrawingWithin(nullptr, px, n, DrawRectShift(n), DrawAreaOfPage(),
                               &DravikBeginDrawingLanguage, &DravikEndDrawingLanguage);
        } else if (IsAnyRoom(area)) {
            double w = 0, h = 0;
            DrawRect(&w, &h);
            const RectValue box = DravikRoomPrintBox(area);
            const double zoom = DravikRoomFitZoom(box.width, box.height, w, h);
            if (zoom > 0)
                PrintDrawingBox(nullptr, px, zoom, box, MakePoint(0, 0),
                                &DravikBeginDrawingLanguage, &DravikEndDrawingLanguage);
        }
    });
}

void DravikPrintDrawingAndListPage(PkgObject* pkg, PixWindowRec* px, Snapper* frame)
{
    const auto n = static_cast<int32_t>(GetRealPropOrZero(frame, &zcp::FrameScale));
    DrawingPage(
        pkg, px, n, 1,
        [&] {
            if (!IsPrintOutFrame(frame) || n <= 0) return;
            RectValue box;
            GetPrintFrameRect(&box, frame);
            box.height /= 2;
            PrintDrawingBox(nullptr, px, n, box, MakePoint(0, -box.height / 2),
                            &DravikBeginDrawingLanguage, &DravikEndDrawingLanguage);
        },
        [&] {
            if (IsPrintOutFrame(frame)) DravikPrintListOnDrawingPage(pkg);
        });
}
