// Stored printer settings and paper sizes: the printer, paper and mode that the user chose for a
// kind of printout, kept as five properties on a holder the caller names (the printout's), turned
// into the print layer's printer record when a printout starts; and the sizes of named paper
// formats from resource texts.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"

struct PropertyHolder;
struct PixWindowRec;
struct ZRPRINTER;

namespace zp {
extern property ZrPrDriver, ZrPrDevice, ZrPrSize, ZrPrDriverExtra, ZrPrMode;
}  // namespace zp

void RegisterPrinterSymbols();

// A new record (free it with ZrDeletePrinter), or null when the holder has no printer or its
// stored settings do not hold together (a settings block shorter than its sizes say, or sizes
// the block itself contradicts): the driver would read past them.
ZRPRINTER* GetPrinterSettings(const PropertyHolder* holder);
void PutPrinterSettings(PropertyHolder* holder, const ZRPRINTER* printer);
void RemovePrinterSettings(PropertyHolder* holder);
PixWindowRec* OpenPrinterJob(const PropertyHolder* holder, const char* jobName);
// A printout into the EMF spool for the printer stored on the holder; null without stored
// settings (or when the printer cannot be had: the printer error key says why).
PixWindowRec* OpenEmfSpoolPrinterForObj(const PropertyHolder* holder, const char* title);
int IsPrinterAvailable(const PropertyHolder* holder);
// Metres; zero without settings.
void GetPrinterPaperSize(const PropertyHolder* holder, double* width, double* height);
void GetPrinterPhysicalPaperSize(const PropertyHolder* holder, double* width, double* height,
                                 double offsets[2]);
// The size in metres of the paper "PaperSize<name>" of package "ZR", given in millimetres in
// landscape order; orientation "Portrait" swaps them. Zero sizes for a text without two numbers.
void GetResourcePaperSize(double* width, double* height, const char* paperName,
                          const char* orientation);
