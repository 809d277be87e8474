// The product's package sections of a drawing file.
#include "dravik/main/drawdata.h"

#include "dravik/main/adjust.h"
#include "dravik/main/popupkit.h"
#include "dravik/main/preview.h"
#include "dravik/main/printdlg.h"
#include "dravik/main/quotehead.h"
#include "dravik/main/symbols.h"

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/iobuf.h"
#include "kernel/common/pref.h"
#include "kernel/core/binload.h"
#include "kernel/core/io.h"

ZR_SOURCE_NAME("dravik/main/drawdata");

namespace {

// Files of drawing version 311 and older carried no product version: their layouts are 333's.
constexpr int32_t kFirstVersionedDrawing = 312;
constexpr int32_t kUnversionedDataVersion = 333;

int32_t gLoadVersion = DravikMainVersion;

bool IsMainPkg(PkgObject* pkg) { return pkg && pkg == GetPkg("DravikMain"); }

// The print settings a drawing stores, in their order.
struct PrintSettings {
    int32_t frame = 0;
    int32_t drwCopies = 0;
    int32_t listCopies = 0;
    std::string otherLogo;
    int32_t textHeight = 0;
    int32_t listTextHeight = 0;
};

int32_t IntOf(PkgObject* pkg, EnumSym symbol)
{
    return static_cast<int32_t>(GetPropOrNil(pkg, symbol));
}

const EnumSym kStoredPrintSettings[] = {&cCurPkgSym::frame,      &DravikProp::drwCopies,
                                        &DravikProp::listCopies, &DravikProp::otherLogo,
                                        &DravikProp::textHeight, &DravikProp::listTextHeight};

// A stored text read whole and cut to its size: a longer one leaves the stream in step. Another
// kind of value gives the empty text and stays for the next reader.
std::string GetText(size_t max)
{
    if (BinPeekByte() != kBinStrTag) return "";
    std::string text;
    if (!DravikGetWholeStr(&text)) return "";
    if (text.size() > max) text.resize(max);
    return text;
}

}  // namespace

bool DravikGetWholeStr(std::string* text)
{
    int size = 256;
    char* buffer = new char[size];
    const bool read = BinGetStr(&buffer, &size) && !BinLastError();
    if (read) *text = buffer;
    delete[] buffer;
    return read;
}

DravikDrawingData& DravikCurrentDrawingData()
{
    static DravikDrawingData data;
    return data;
}

void DravikResetDrawingData()
{
    DravikCurrentDrawingData() = DravikDrawingData();
    DravikClearAdjustments();
    // The package class's defaults answer again.
    if (PkgObject* pkg = GetPkg("DravikMain"))
        for (EnumSym symbol : kStoredPrintSettings) RemovePropIfAny(pkg, symbol);
    gLoadVersion = DravikMainVersion;
}

int32_t DravikGetLoadVersion()
{
    // Outside a read the objects are this version's: new plans never take an old file's branches.
    if (!IsLoadingDrawing() && !IsBinLoading()) gLoadVersion = DravikMainVersion;
    return gLoadVersion;
}

int32_t DravikSectionLoadVersion() { return gLoadVersion; }

intptr_t DravikSaveVersionSection(PkgObject* pkg)
{
    if (IsMainPkg(pkg)) BinPutInt(DravikMainVersion);
    return 1;
}

intptr_t DravikLoadVersionSection(PkgObject* pkg)
{
    if (!IsMainPkg(pkg)) return 1;
    gLoadVersion =
        BinLoadVersion() < kFirstVersionedDrawing ? kUnversionedDataVersion : BinGetInt();
    return 1;
}

intptr_t DravikSaveDataSection(PkgObject* pkg)
{
    if (!IsMainPkg(pkg)) return 1;
    BinPutInt(DravikMainVersion);
    DravikSaveAdjustments();
    const QuotationCustomer* current = DravikCurrentQuotationCustomer();
    const QuotationCustomer customer = current ? *current : QuotationCustomer();
    for (const std::string& text : customer.text) BinPutStr(text.c_str());
    std::string conditions[kConditionTextCount];
    const QuotationConditions* terms = DravikCurrentQuotationConditions();
    DravikConditionsToStream(terms ? *terms : QuotationConditions(), conditions);
    for (const std::string& text : conditions) BinPutStr(text.c_str());
    // The selection when one was made, else the preference (asking does not select it).
    const auto* list = reinterpret_cast<const char*>(GetPropOrNil(pkg, &DravikProp::SelPricelist));
    BinPutStr(list ? list : GetPrefSTR("DravikMain", "Pricelist"));
    // The print dialog's fields as they stand when it is open.
    if (DravikIsPopupShown("PrintOut")) DravikTakePrintDialogValues(pkg);
    BinPutBool(IntOf(pkg, &cCurPkgSym::frame) ? 1 : 0);
    BinPutInt(IntOf(pkg, &DravikProp::drwCopies));
    BinPutInt(IntOf(pkg, &DravikProp::listCopies));
    const auto* logo = reinterpret_cast<const char*>(GetPropOrNil(pkg, &DravikProp::otherLogo));
    BinPutStr(logo ? logo : "");
    BinPutInt(IntOf(pkg, &DravikProp::textHeight));
    BinPutInt(IntOf(pkg, &DravikProp::listTextHeight));
    return 1;
}

intptr_t DravikLoadDataSection(PkgObject* pkg)
{
    if (!IsMainPkg(pkg)) return 1;
    int32_t v = BinGetInt();
    gLoadVersion = v;
    DravikDrawingData data;
    DravikAdjustments adjustments;
    // Damaged tables leave the drawing's data as it was.
    if (!DravikReadAdjustments(v, &adjustments)) return 0;
    QuotationCustomer customer;
    if (v >= 7)
        for (std::string& text : customer.text) text = GetText(kDravikHeadTextMax);
    std::string conditions[kConditionTextCount];
    if (v > 100)
        for (std::string& text : conditions) text = GetText(kDravikHeadTextMax);
    if (v >= 343) data.priceList = GetText(kDravikPriceListNameMax);
    PrintSettings print;
    print.frame = BinGetByte() ? 1 : 0;
    print.drwCopies = BinGetInt();
    print.listCopies = BinGetInt();
    int32_t sortMode = 0;
    if (v < 7) sortMode = BinGetInt();
    char logo[kDravikStoredTextSize];
    if (!BinGetStrInto(logo, sizeof logo) || BinLastError()) {
        ZR_ERROR("ERROR", "bad str");
        return 0;
    }
    print.otherLogo = logo;
    // Older files keep the package's text heights.
    print.textHeight = IntOf(pkg, &DravikProp::textHeight);
    print.listTextHeight = IntOf(pkg, &DravikProp::listTextHeight);
    if (v > 100) print.textHeight = BinGetInt();
    if (v > 200) print.listTextHeight = BinGetInt();
    if (BinLastError()) return 0;
    DravikCurrentDrawingData() = std::move(data);
    DravikTakeAdjustments(std::move(adjustments));
    DravikSetQuotationCustomer(customer);
    DravikSetQuotationConditions(DravikConditionsFromStream(conditions));
    if (v >= 343) DravikLoadCurrentPricelist(DravikCurrentDrawingData().priceList.c_str());
    PutProp(pkg, &cCurPkgSym::frame, print.frame);
    PutProp(pkg, &DravikProp::drwCopies, print.drwCopies);
    PutProp(pkg, &DravikProp::listCopies, print.listCopies);
    if (v < 7) PutProp(pkg, &DravikProp::sortMode, sortMode);
    PutStrProp(pkg, &DravikProp::otherLogo, print.otherLogo.c_str());
    PutProp(pkg, &DravikProp::textHeight, print.textHeight);
    PutProp(pkg, &DravikProp::listTextHeight, print.listTextHeight);
    return 1;
}

intptr_t DravikDrawingLoaded(PkgObject*, int32_t)
{
    gLoadVersion = DravikMainVersion;
    return 1;
}
