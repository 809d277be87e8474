// The drawing printout's rules.
#include "std/common/print/drawpage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timefmt.h"
#include "kernel/class/classinit.h"
#include "kernel/core/connect.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/printzoom.h"
#include "kernel/pkg/pkg.h"
#include "std/common/frame/frame.h"
#include "std/common/stdsyms.h"

#include <ctime>
#include <vector>

namespace {

// Prints one drawing page and works out the scale, logo sizes and texts that go with it.
// PrintDrawingPage settles the scale number, taking the frame's or the package's own and otherwise
// fitting the printable bounds to the page, then hands PrintDrawingPageWith a callback that draws.
// That function puts the named values into the print language, runs drawing.pss and calls the
// callback, all within one page. The logo helpers fall back to a default scale or an empty path,
// so a missing image does not stop the page.
constexpr double kDrawingLogoBox = 31.75;
constexpr double kListLogoBox = 38.1;

double FileLogoScale(const char* file, double defaultScale, double boxHeight)
{
    if (!file || !*file || !MayReadNamedFile(file) || !CanReadFile(file)) return defaultScale;
    DibHandle dib = ZrLoadDIB(file);
    if (!dib) return defaultScale;
    RectValue size = NullRect();
    const int ok = ZrGetDIBSize(dib, &size);
    // The size already sits in the local rectangle, so the bitmap is released here once, before
    // the checks that may return early.
    ZrFreeDIB(dib);
    // A top-down bitmap gives its height negative.
    const double height = std::fabs(size.height);
    if (!ok || height < 1) return defaultScale;
    return LogoScaleForHeight(height, defaultScale, boxHeight);
}

constexpr double kPointsPerMetre = 72 / 0.0254;

const char* Text(PkgObject* pkg, property* symbol)
{
    const char* text = pkg ? reinterpret_cast<const char*>(GetPropOrNil(pkg, symbol)) : nullptr;
    return text ? text : "";
}

bool SameName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // The loop stops at the shorter text's end, so the names match only when both end together;
    // "logo" and "logo.bmp" differ.
    return *a == *b;
}

}  // namespace

int32_t FitToPageScale(double usableWidth, double usableHeight, double boundsWidth,
                       double boundsHeight)
{
    // The negated comparisons refuse NaN along with zero and negative sizes, so a page smaller
    // than its margins gives 1.
    if (!(usableWidth > 0) || !(usableHeight > 0)) return 1;
    // With 0.204 x 0.264 usable and bounds 10 wide by 5 high, the ratios are 49.02 and 18.94;
    // 49.02 x 1.1 is 53.92, which rounds up to 54.
    const double ratio = std::max(boundsHeight / usableHeight, boundsWidth / usableWidth);
    // 10 x 1.1 is 11.000000000000002 in doubles: without the allowance it would give 12.
    const double n = std::ceil(ratio * 1.1 - 1e-9);
    // Empty bounds give a ratio of 0 and end here as 1:1, as does a drawing smaller than the page,
    // which is never enlarged.
    if (!(n >= 1)) return 1;
    // Converting a double beyond the int32_t range is undefined, hence the cap before the cast.
    return n > 1e9 ? 1000000000 : static_cast<int32_t>(n);
}

double LogoScaleForHeight(double imageHeight, double defaultScale, double boxHeight)
{
    if (!(imageHeight > 0)) return defaultScale;
    // With default 0.25 and box 31.75, a height of 100 gives 25, which fits, so the scale is
    // 0.3175; a height of 200 gives 50, so the box grows to 57.15 and the scale is 0.28575.
    const double box = imageHeight * defaultScale <= boxHeight ? boxHeight : 1.8 * boxHeight;
    return box / imageHeight;
}

double DrawingLogoScale(const char* file, double defaultScale)
{
    return FileLogoScale(file, defaultScale, kDrawingLogoBox);
}

double ListLogoScale(const char* file, double defaultScale)
{
    return FileLogoScale(file, defaultScale, kListLogoBox);
}

std::string GetMakerLogoFile(const char* userLogo)
{
    // Only the name is compared, ignoring case and folder, so a user's copy of the maker's logo
    // kept elsewhere does not make it print twice.
    if (userLogo && *userLogo) {
        char name[260];
        ModifyFileName(name, userLogo, "t");
        if (SameName(name, "velklogo_cmyk.bmp")) return "";
    }
    const char* path = ExpandFullPath("$ZR_HOME/res/logos/velklogo_cmyk.bmp");
    if (!path || !CanReadFile(path)) return "";
    return path;
}

std::string PrintDateText()
{
    char date[100] = "";
    const std::time_t now = std::time(nullptr);
    FormatDate(date, sizeof date, now);
    if (!*date) std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
    return date;
}

std::string PrintScaleText(int32_t n)
{
    char text[80];
    std::snprintf(text, sizeof text, "1:%d", n);
    return text;
}

void GetPrintPageSize(PixWindowRec* px, double* width, double* height)
{
    // An open PDF page takes precedence over the window. With neither, both sizes are 0, which
    // FitToPageScale later turns into 1:1.
    if (PdfIsOpen()) {
        *width = PdfPageWidth() / kPointsPerMetre;
        *height = PdfPageHeight() / kPointsPerMetre;
        return;
    }
    *width = px ? PssGdiPageWidth(px) / kTwipsPerMetre : 0;
    *height = px ? ZrPssPageHeight(px) / kTwipsPerMetre : 0;
}

void PrintDrawingPageWith(PkgObject* pkg, PixWindowRec* px, int32_t n,
                          const std::function<void()>& draw)
{
    PkgObject* std = GetPkg("StdCommon");
    if (!pkg) pkg = std;
    ZrPssPutStr("gDateLabel", GetRs("StdCommon", "Date"));
    ZrPssPutStr("gDate", PrintDateText().c_str());
    ZrPssPutFloat("cDrwLeftMargin", kDrwLeftMargin);
    ZrPssPutFloat("cDrwRightMargin", kDrwRightMargin);
    ZrPssPutFloat("cDrwUpMargin", kDrwUpMargin);
    ZrPssPutFloat("cDrwDownMargin", kDrwDownMargin);
    ZrPssPutStr("gScaleLabel", GetRs("StdCommon", "Scale"));
    ZrPssPutStr("gScale", PrintScaleText(n).c_str());
    const std::string logo = Text(std, &StdCommonProp::printDrwLogotypeFile);
    const std::string shown =
        !logo.empty() && MayReadNamedFile(logo.c_str()) && CanReadFile(logo.c_str()) ? logo : "";
    // The checked name is passed on, not the stored one: a user logo that cannot be shown counts
    // as none, and the maker's logo may still print.
    const std::string maker = GetMakerLogoFile(shown.c_str());
    ZrPssPutStr("gIncludeLogo", shown.c_str());
    ZrPssPutStr("gIncludeLogoOstravend", maker.c_str());
    ZrPssPutFloat("gLogoScale", DrawingLogoScale(shown.c_str(), 0.25));
    ZrPssPutFloat("gVelkLogoScale", maker.empty() ? 0 : DrawingLogoScale(maker.c_str(), 0.25) / 2);
    ZrPssPutStr("gDrawnByLabel", GetRs("StdCommon", "DrawnByText"));
    ZrPssPutStr("gDrawnBy", Text(pkg, &cCurPkgSym::drawnBy));
    ZrPssPutStr("gLang", GetRsLanguage() ? GetRsLanguage() : "");
    // This must be the same decision for begin and end, so it is taken once, before anything is
    // drawn.
    const bool ownPage = px && !PdfIsOpen();
    if (ownPage) ZrPssBeginPage(px);
    char path[260];
    PssCompile(ExpandPathVars(path, "$ZR_HOME/std/res/common/pss/drawing.pss"));
    draw();
    if (ownPage) ZrPssEndPage(px);
}

void PrintDrawingPage(PkgObject* pkg, PixWindowRec* px, Snapper* frame)
{
    // The scale property is read from the package below, before PrintDrawingPageWith makes its own
    // substitution for null.
    if (!pkg) pkg = GetPkg("StdCommon");
    int32_t n = frame ? static_cast<int32_t>(GetRealPropOrZero(frame, &zcp::FrameScale))
                      : static_cast<int32_t>(GetPropOrNil(pkg, &cCurPkgSym::scale));
    // A missing scale reads as 0, and the cast drops fractions, so a frame scale of 0.5 also
    // becomes 0 and is fitted instead.
    if (n <= 0) {
        double w = 0, h = 0;
        GetPrintPageSize(px, &w, &h);
        const RectValue bounds = GetPrintableViewBounds();
        n = FitToPageScale(w - kDrwLeftMargin - kDrwRightMargin, h - kDrwUpMargin - kDrwDownMargin,
                           bounds.width, bounds.height);
    }
    // Capturing by reference is sound because the callback runs before PrintDrawingPageWith
    // returns.
    PrintDrawingPageWith(pkg, px, n, [&] {
        if (frame) {
            RectValue box;
            GetPrintFrameRect(&box, frame);
            PrintDrawingBox(nullptr, px, n, box, MakePoint(0, 0), nullptr, nullptr);
        } else {
            PrintDrawing(nullptr, px, n, MakePoint(0, 0), nullptr, nullptr);
        }
    });
}

RectValue GetPrintableViewBounds()
{
    std::vector<Snapper*> objs;
    View* view = GetCurView();
    // The walk starts at the entry after the list's first, which is not looked at itself.
    if (view && view->objects)
        for (ViewEntry* e = view->objects->next; e; e = e->next) {
            Snapper* obj = e->link ? e->link->obj : nullptr;
            // Objects kept off the printer are left out, otherwise they would enlarge the bounds
            // and shrink what is printed.
            if (obj && IsAlive(obj) && !GetPropOrNil(obj, &zp::DTNotOnPrinter)) objs.push_back(obj);
        }
    RectValue box;
    GetObjSetBoundBox(&box, objs);
    return box;
}
