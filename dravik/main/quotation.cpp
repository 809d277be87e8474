// The quotation's rows kept up to date with the drawing, and the drawing's price they give.
#include "dravik/main/quotation.h"

#include <string>

#include "dravik/main/adjust.h"
#include "dravik/main/calcdlg.h"
#include "dravik/main/listbuild.h"
#include "dravik/main/price.h"
#include "dravik/main/pricelist.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/uiflags.h"

namespace {

bool gUpToDate = true;

bool IsMainPkg(PkgObject* pkg) { return pkg && pkg == GetPkg("DravikMain"); }

struct WaitCursor {
    WaitCursor() { ZrPushCursor(ZR_CURSOR_WAIT); }
    ~WaitCursor() { ZrPopCursor(); }
};

}  // namespace

std::string DravikPrintLanguageName(PkgObject* pkg)
{
    const auto* language =
        reinterpret_cast<const char*>(pkg ? GetPropOrNil(pkg, &cCurPkgSym::language) : 0);
    if (language && *language) return language;
    const char* screen = GetRsLanguage();
    return screen && *screen ? screen : "default";
}

DravikPrintLanguage::DravikPrintLanguage(const char* language)
    : language_(language && *language ? language : (GetRsLanguage() ? GetRsLanguage() : "default")),
      screen_(GetRsLanguage() ? GetRsLanguage() : "default")
{
    LoadRsLanguage(language_.c_str());
    SetRsLanguage(language_.c_str());
    LoadLanguageSettings(language_.c_str());
}

DravikPrintLanguage::~DravikPrintLanguage()
{
    SetRsLanguage(screen_.c_str());
    LoadLanguageSettings(screen_.c_str());
    UnloadRsLanguage(language_.c_str());
    MinimizeRsLangStrings();
}

void DravikInvalidateListRows() { gUpToDate = false; }

int32_t DravikAreListRowsUpToDate() { return gUpToDate ? 1 : 0; }

void DravikRebuildListRows(int32_t inPrintLanguage)
{
    PkgObject* pkg = GetPkg("DravikMain");
    if (inPrintLanguage) {
        // Loading the print language takes its time too.
        WaitCursor wait;
        DravikPrintLanguage print(DravikPrintLanguageName(pkg).c_str());
        DravikBuildListRows(pkg);
    } else {
        // The build shows the wait where it builds.
        DravikBuildListRows(pkg);
    }
    gUpToDate = true;
}

void DravikRefreshListRows(int32_t inPrintLanguage)
{
    if (gUpToDate) return;
    DravikRebuildListRows(inPrintLanguage);
    DravikRepaintCalcSheets();
}

void DravikUpdateListRows(int32_t inPrintLanguage)
{
    DravikInvalidateListRows();
    DravikRefreshListRows(inPrintLanguage);
}

void DravikShowTotalPrice(double price, int32_t valid)
{
    SetDrawingPrice(price, valid);
    ShowPriceStatus(RoundReal(GetDrawingPrice()), valid);
}

double DravikQuotationPrice() { return mArticlePriceRoundOff(DravikGetDiscountedTotal()); }

double DravikQuotationRounding()
{
    return RoundToCents(DravikQuotationPrice()) - RoundToCents(DravikGetDiscountedTotal());
}

intptr_t DravikRecalcStart(PkgObject* pkg)
{
    if (!IsMainPkg(pkg)) return 0;
    DravikInvalidateListRows();
    DravikBeginPriceRun();
    return 0;
}

// What the other packages priced (the product's own packages price nothing object by object)
// stays in the drawing's price beside the quotation's.
intptr_t DravikRecalcEnd(PkgObject* pkg, int32_t flag)
{
    if (!IsMainPkg(pkg)) return 0;
    if (!flag) {
        DravikEndPriceRun();
        return 0;
    }
    DravikTakePriceRun();
    // The dialog shows the rows in the print language: a recalculation while it is shown keeps
    // them in it, so that its headings do not change language under the user's eyes. With the
    // status line's price switched off nothing but the shown dialog waits for them.
    if (IsPriceCounted() || DravikIsCalcShown()) DravikRefreshListRows(DravikIsCalcShown());
    DravikEndPriceRun();
    DravikShowTotalPrice(GetDrawingPrice() + DravikQuotationPrice(), IsDrawingPriceValid());
    return 0;
}
