// The material list printout.
#include "std/common/print/listprint.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timefmt.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/pkg/pkg.h"
#include "std/common/calc/list.h"
#include "std/common/print/drawpage.h"
#include "std/common/print/listdata.h"
#include "std/common/print/shelfmeter.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/mtrlist.h"

// Prints the material list by running two programs in the print language: the template list.pss,
// then a data file generated from the calculation list. The layout constants and named values are
// put first, and the constants come before the values because the default logo scale is read back
// from them. The calculation list is gathered after the template has run and before the data file
// is built, since the functions in listdata.cpp read that shared list. The data file exists only
// for the length of its run.
ZR_SOURCE_NAME("std/common/print/listprint");

namespace {

// Each name is at once a key in the table "print-constants" and the variable set in the print
// language, so a rename must be made in the table and the template too.
const char* const kListConstants[] = {
    "cListLeftMargin",    "cListRightMargin",    "cListUpMargin",       "cListDownMargin",
    "cListStdLogoX",      "cListStdLogoY",       "cListStdLogoScale",   "cListDateX",
    "cListDateY",         "cListPutTogetherByX", "cListPutTogetherByY", "cListPageX",
    "cListPageY",         "cListNoteX",          "cListNoteY",          "cListAmountX",
    "cListCategoryX",     "cListDescriptionX",   "cListDescriptionW",   "cListSupplierX",
    "cListSupplierW",     "cListReferenceX",     "cListReferenceW",     "cListAtPriceX",
    "cListDiscountX",     "cListPriceX",         "cListStartY",         "cListAmountY",
    "cListCategoryY",     "cListDescriptionY",   "cListSupplierY",      "cListReferenceY",
    "cListAtPriceY",      "cListDiscountY",      "cListPriceY",         "cListTotalStartY",
    "cListTotalsHeaderX", "cListTotalsX",        "cListTotalsW",
};
// Stops the build when a name is added or dropped without the documented count of 39 being changed
// with it.
static_assert(sizeof kListConstants / sizeof kListConstants[0] == 39);

const char* Text(PkgObject* pkg, property* symbol)
{
    const char* text = pkg ? reinterpret_cast<const char*>(GetPropOrNil(pkg, symbol)) : nullptr;
    return text ? text : "";
}

void PutListValues(PkgObject* pkg, int32_t pageCount)
{
    PkgObject* std = GetPkg("StdCommon");
    // This works only after PutListConstants, which puts the value under this name.
    const double defaultScale = ZrPssGetFloat("cListStdLogoScale");
    const char* stored = Text(std, &StdCommonProp::printLogotypeFile);
    // A logo on another computer prints only once the user agreed to read it.
    const std::string logo = MayReadNamedFile(stored) ? stored : "";
    ZrPssPutStr("gIncludeLogo", logo.c_str());
    // An empty name yields the default scale unchanged, so no separate case is needed for a list
    // without a logo.
    ZrPssPutFloat("gLogoScale", ListLogoScale(logo.c_str(), defaultScale));
    ZrPssPutStr("gOstravendWWW", GetRs("StdCommon", "WWWOstravendAddress"));
    const std::string maker = GetMakerLogoFile(logo.c_str());
    ZrPssPutStr("gIncludeLogoOstravend", maker.c_str());
    // The maker's logo prints at half its fitted scale: with a default of 0.25, an image 100 high
    // fits at 0.381 and is put as 0.1905. Without the logo the scale is 0.
    ZrPssPutFloat("gVelkLogoScale",
                  maker.empty() ? 0 : ListLogoScale(maker.c_str(), defaultScale) / 2);
    ZrPssPutStr("gPageLabel", GetRs("StdCommon", "Page"));
    ZrPssPutFloat("gPageCount", pageCount);
    ZrPssPutStr("gListTitle", GetRs("StdCommon", "MaterialList"));
    ZrPssPutStr("gDate", PrintDateText().c_str());
    ZrPssPutStr("gPutTogetherByLabel", GetRs("StdCommon", "PutTogetherByText"));
    // This comes from the printed package when there is one, whereas the logo setting above is
    // read from StdCommon in either case.
    ZrPssPutStr("gPutTogetherBy", Text(pkg ? pkg : std, &cCurPkgSym::putTogetherBy));
    ZrPssPutStr("gLang", GetRsLanguage() ? GetRsLanguage() : "");
}

}  // namespace

const char* GetListConstantName(int32_t index)
{
    constexpr int32_t kCount = sizeof kListConstants / sizeof kListConstants[0];
    return index >= 0 && index < kCount ? kListConstants[index] : nullptr;
}

void PutListConstants()
{
    for (const char* name : kListConstants)
        ZrPssPutFloat(name, GetTupleFLOAT("StdCommon", "print-constants", name, "value"));
}

int32_t PrintMaterialList(PkgObject* pkg, PixWindowRec* px, int32_t pageCount)
{
    PkgObject* std = GetPkg("StdCommon");
    const auto* settings = std ? reinterpret_cast<const MaterialListSettings*>(
                                     GetPropOrNil(std, &StdCommonProp::MaterialListSettings))
                               : nullptr;
    PutListConstants();
    PutListValues(pkg, pageCount);
    // A PDF page is begun and ended by its caller.
    const bool ownPage = px && !PdfIsOpen();
    if (ownPage) ZrPssBeginPage(px);
    char path[260];
    // The template must run before the data file, whose lines use the operators it defines.
    PssCompile(ExpandPathVars(path, "$ZR_HOME/std/res/common/pss/list.pss"));
    // Clearing before gathering keeps shelf totals of an earlier run out of this one.
    ClearShelfMeters();
    GatherCalcList(0);
    TellCalcMissingComponents();
    const std::string data = WriteListDataFile(MakeListData(settings));
    // By now the template has already run, so a failure leaves a page without rows. The page is
    // still ended below, and the result is 0.
    if (data.empty())
        ZrDoErrorUnlessIgnoredF("ERROR", kZrSourceName, __LINE__, "can't open list file %s",
                                "in the temporary folder");
    else {
        PssCompile(data.c_str());
        // The file is removed only after PssCompile has returned from running it.
        RemoveFile(data.c_str());
    }
    if (ownPage) ZrPssEndPage(px);
    return data.empty() ? 0 : 1;
}
