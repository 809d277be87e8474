/*
 * Keeps the user's printer choice as five properties on a holder and turns them back into a
 * printer record when something is to be printed. PutPrinterSettings and RemovePrinterSettings
 * write and clear the five together; the functions that ask about or open a printer start from
 * GetPrinterSettings, which rebuilds the record and refuses one whose settings block contradicts
 * its sizes. Each of them frees that record after use, except the EMF spool, which takes it over.
 * RegisterPrinterSymbols names the properties and their types. GetResourcePaperSize stands apart
 * and reads paper sizes from resource texts.
 */
#include "kernel/custom/print.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/common/prop.h"

ZR_SOURCE_NAME("kernel/custom/print");

namespace zp {
property ZrPrDriver, ZrPrDevice, ZrPrSize, ZrPrDriverExtra, ZrPrMode;
}  // namespace zp

namespace {

// Answers the stored text itself, not a copy, so GetPrinterSettings copies it before it goes into
// a record.
const char* StrOf(const PropertyHolder* holder, property* symbol)
{
    if (!HasProp(holder, symbol)) return nullptr;
    return reinterpret_cast<const char*>(GetProp(holder, symbol));
}

int32_t IntOf(const PropertyHolder* holder, property* symbol)
{
    return HasProp(holder, symbol) ? static_cast<int32_t>(GetProp(holder, symbol)) : 0;
}

// The settings block must be as long as its sizes say and say the same sizes of itself.
bool SettingsHoldTogether(ZRPRINTER* printer)
{
    // A holder without a stored size gives 0 through IntOf and is refused here, before anything is
    // decoded.
    if (!printer->devModeText || printer->devModeSize <= 0 || printer->driverExtraSize < 0)
        return false;
    int count = 0;
    uint8_t* bytes = UnescapeBytes(printer->devModeText, &count);
    // The sum is taken in 64 bits, since two large stored sizes would overflow an int32_t. Sizes
    // of 156 and 1000, for example, need at least 1156 decoded bytes.
    bool sound =
        bytes && int64_t(count) >= int64_t(printer->devModeSize) + printer->driverExtraSize;
    delete[] bytes;
    if (!sound) return false;
    uint8_t* block = ZrGetPrinterDevMode(printer);
    if (!block) return false;
    // dmSize and dmDriverExtra: the words after the device name and the two version words.
    uint16_t size = 0, extra = 0;
    // The device name takes 32 bytes and the two version words 4, so the sizes stand at 36 and 38.
    // They are copied out because a byte buffer promises no alignment for a uint16_t.
    std::memcpy(&size, block + 36, 2);
    std::memcpy(&extra, block + 38, 2);
    delete[] block;
    return size == printer->devModeSize && extra == printer->driverExtraSize;
}

// A null text becomes an empty one, so that the record's texts are never null. The copy is made
// with new[] and belongs to the record.
char* Copy(const char* text)
{
    size_t n = std::strlen(text ? text : "");
    char* copy = new char[n + 1];
    std::memcpy(copy, text ? text : "", n + 1);
    return copy;
}

}  // namespace

void RegisterPrinterSymbols()
{
    // Once per symbol registry: a test empties it between runs.
    if (FindEnumName(&zp::ZrPrDriver)) return;
    // The type given here must match how the value is put and read: PutStrProp and StrOf for the
    // texts, PutProp and IntOf for the sizes.
    static const PropSymbolEntry entries[] = {
        {&zp::ZrPrDriver, "ZrPrDriver", PROP_STR},
        {&zp::ZrPrDevice, "ZrPrDevice", PROP_STR},
        {&zp::ZrPrSize, "ZrPrSize", PROP_INT},
        {&zp::ZrPrDriverExtra, "ZrPrDriverExtra", PROP_INT},
        {&zp::ZrPrMode, "ZrPrMode", PROP_STR},
    };
    RegisterPropSymbols(entries, sizeof entries / sizeof entries[0], "cCurPkgSym");
}

ZRPRINTER* GetPrinterSettings(const PropertyHolder* holder)
{
    if (!holder) return nullptr;
    const char* driver = StrOf(holder, &zp::ZrPrDriver);
    // The driver's name decides whether a printer is stored at all; a missing device or mode only
    // becomes an empty text.
    if (!driver || !*driver) return nullptr;
    const char* device = StrOf(holder, &zp::ZrPrDevice);
    const char* mode = StrOf(holder, &zp::ZrPrMode);
    auto* printer = new ZRPRINTER {Copy(driver), Copy(device), IntOf(holder, &zp::ZrPrSize),
                                   IntOf(holder, &zp::ZrPrDriverExtra), Copy(mode)};
    // From here on the record owns its three texts, so a refused one goes through ZrDeletePrinter.
    if (!SettingsHoldTogether(printer)) {
        ZrDeletePrinter(printer);
        return nullptr;
    }
    return printer;
}

PixWindowRec* OpenEmfSpoolPrinterForObj(const PropertyHolder* holder, const char* title)
{
    // The spool's target takes the record.
    return OpenEmfSpoolPrinterForRecord(GetPrinterSettings(holder), title);
}

void PutPrinterSettings(PropertyHolder* holder, const ZRPRINTER* printer)
{
    if (!holder || !printer) return;
    PutStrProp(holder, &zp::ZrPrDriver, printer->driver);
    PutStrProp(holder, &zp::ZrPrDevice, printer->device);
    PutProp(holder, &zp::ZrPrSize, printer->devModeSize);
    PutProp(holder, &zp::ZrPrDriverExtra, printer->driverExtraSize);
    PutStrProp(holder, &zp::ZrPrMode, printer->devModeText);
}

void RemovePrinterSettings(PropertyHolder* holder)
{
    if (!holder) return;
    for (property* symbol :
         {&zp::ZrPrDriver, &zp::ZrPrDevice, &zp::ZrPrSize, &zp::ZrPrDriverExtra, &zp::ZrPrMode})
        RemovePropIfAny(holder, symbol);
}

PixWindowRec* OpenPrinterJob(const PropertyHolder* holder, const char* jobName)
{
    ZRPRINTER* printer = GetPrinterSettings(holder);
    if (!printer) return nullptr;
    char name[32];
    // Job names are cut to 31 characters and the ending null.
    std::snprintf(name, sizeof name, "%s", jobName ? jobName : "");
    PixWindowRec* px = ZrOpenPrintJob(name, printer);
    ZrDeletePrinter(printer);
    return px;
}

int IsPrinterAvailable(const PropertyHolder* holder)
{
    ZRPRINTER* printer = GetPrinterSettings(holder);
    int available = printer && ZrPrinterExists(printer) ? 1 : 0;
    ZrDeletePrinter(printer);
    return available;
}

void GetPrinterPaperSize(const PropertyHolder* holder, double* width, double* height)
{
    double w = 0, h = 0;
    ZRPRINTER* printer = GetPrinterSettings(holder);
    // A failed query may have left one of the values set, so both go back to zero.
    if (printer && !ZrPrinterPaperSize(printer, &w, &h)) w = h = 0;
    ZrDeletePrinter(printer);
    if (width) *width = w;
    if (height) *height = h;
}

void GetPrinterPhysicalPaperSize(const PropertyHolder* holder, double* width, double* height,
                                 double offsets[2])
{
    double w = 0, h = 0, o[2] = {0, 0};
    ZRPRINTER* printer = GetPrinterSettings(holder);
    if (printer && !ZrPrinterPhysicalPaperSize(printer, &w, &h, o)) w = h = o[0] = o[1] = 0;
    ZrDeletePrinter(printer);
    if (width) *width = w;
    if (height) *height = h;
    if (offsets) {
        offsets[0] = o[0];
        offsets[1] = o[1];
    }
}

void GetResourcePaperSize(double* width, double* height, const char* paperName,
                          const char* orientation)
{
    char key[220];
    // The name is cut to 199 characters: with the 9 of "PaperSize" and the ending null that makes
    // 209, which fits the key.
    std::snprintf(key, sizeof key, "PaperSize%.199s", paperName ? paperName : "");
    const char* text = GetRs("ZR", key);
    double w = 0, h = 0;
    // Zero sizes first: the report may unwind past the rest.
    if (width) *width = 0;
    if (height) *height = 0;
    // Written as !(w > 0), the test also refuses a NaN, which w <= 0 would let through.
    if (!text || std::sscanf(text, "%lg %lg", &w, &h) != 2 || !(w > 0) || !(h > 0)) {
        ZR_ERROR("ERROR", "bad Resource paper size format");
        return;
    }
    // "297 210" with "Portrait" becomes 210 by 297, answered as 0.21 and 0.297 metres. The
    // comparison is exact; another spelling keeps the landscape order.
    if (orientation && std::strcmp(orientation, "Portrait") == 0) std::swap(w, h);
    if (width) *width = w / 1000;
    if (height) *height = h / 1000;
}
