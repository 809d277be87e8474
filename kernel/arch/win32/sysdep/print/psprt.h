// Printers: the printer record with the driver's device settings, kept in the user's
// preferences under a caller's prefix; the Print Setup dialog; orientation, copies and paper
// sizes; opening a printer as a pixel window; and the page bracket every PSS page goes through
// on a printer, a spooled metafile page, a preview page store or a counting run.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct PixWindowRec;

// Every field is owned by the record. The settings are the driver's DEVMODE block of
// devModeSize + driverExtraSize bytes in the kernel's escaped text form.
struct ZRPRINTER {
    char* driver;
    char* device;
    int32_t devModeSize;
    int32_t driverExtraSize;
    char* devModeText;
};

// Records and preferences.
ZRPRINTER* ZrNewPrinter(const char* driver, const char* device, const void* devMode);
ZRPRINTER* ZrLoadPrefPrinter(const char* package, const char* prefix);
int ZrSavePrefPrinter(const char* package, const char* prefix, ZRPRINTER* printer);
int ZrPrefPrinterExists(const char* package, const char* prefix);
int ZrPrinterExists(ZRPRINTER* printer);
int ZrDeletePrinter(ZRPRINTER* printer);
// The system's default printer with its driver's settings, or the only printer when none is the
// default; null when there is neither.
ZRPRINTER* ZrDefaultPrinter();
// Nothing chosen under the prefix yet: the system's current default printer is stored there
// (pref.dat written), marked as taken from the default, so that a later call follows a changed
// default. A printer stored by ZrSavePrefPrinter (the user's choice) stays. 1 when a printer is
// stored under the prefix afterwards.
int ZrStoreDefaultPrinter(const char* package, const char* prefix);
// The printer stored under the prefix becomes the user's (the dialog confirmed with it): it no
// longer follows the system's default.
void ZrConfirmPrefPrinter(const char* package, const char* prefix);
// A new copy of the decoded settings (2 spare bytes at the end); the caller frees it (delete[]).
uint8_t* ZrGetPrinterDevMode(ZRPRINTER* printer);
void ZrPutPrinterDevMode(ZRPRINTER* printer, const void* devMode);
int ZrSyncPrinterDevMode(ZRPRINTER* printer, int update);
ZRPRINTER* ZrPrinterSetupDialog(ZrWidget owner, ZRPRINTER* printer);

// Settings and sizes (metres).
void ZrSetPrinterOrient(ZRPRINTER* printer, int portrait);
int ZrSetPrinterCopies(ZRPRINTER* printer, int copies);
int ZrGetPrinterCopies(ZRPRINTER* printer);
int ZrPrinterPaperSize(ZRPRINTER* printer, double* width, double* height);
int ZrPrinterPhysicalPaperSize(ZRPRINTER* printer, double* width, double* height,
                               double offsets[2]);
int ZrPrefPrinterPaperSize(const char* package, const char* prefix, double* width, double* height);
int ZrPrefPrinterPhysicalPaperSize(const char* package, const char* prefix, double* width,
                                   double* height, double offsets[2]);

// Opening and closing. A failed opening answers null and leaves a resource key of the reason.
PixWindowRec* ZrPssOpenPrinter0(const char* jobName, ZRPRINTER* printer);
PixWindowRec* ZrOpenPrinterDevice(const char* jobName, ZRPRINTER* printer, int startJob);
PixWindowRec* ZrOpenPrintJob(const char* jobName, ZRPRINTER* printer);
PixWindowRec* ZrOpenPrinterNoJob(const char* jobName, ZRPRINTER* printer);
PixWindowRec* ZrOpenPrefPrinter(const char* package, const char* prefix, const char* jobName,
                                int startJob);
PixWindowRec* ZrOpenPrefPrintJob(const char* package, const char* prefix, const char* jobName);
const char* ZrPrinterErrorKey();
void ZrSetPrinterErrorKey(const char* key);
void ZrAbortPrintJob(PixWindowRec* px);
PixWindowRec* ZrClosePrinter(PixWindowRec* px);

// PSS output on a device; page sizes in metres.
void ZrPssBeginOutput(PixWindowRec* px, double pageWidth, double pageHeight);
void ZrPssSetPageScale(PixWindowRec* px);
void ZrPssEndOutput(PixWindowRec* px);
void ZrPssBeginPage(PixWindowRec* px);
void ZrPssEndPage(PixWindowRec* px);
void ZrPssSetCountPages(PixWindowRec* px);
int ZrPssEndCountPages(PixWindowRec* px);
// The scale factors of the last ZrPssSetPageScale (device page over requested page).
void ZrPssPageScale(double* horizontal, double* vertical);
