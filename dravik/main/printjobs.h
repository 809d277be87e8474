// The quotation into one PDF file: the drawing page on the paper of the drawing printer, then
// the quotation list on the list printer's paper (A4 when no list printer is stored), with the
// bookmarks "Drawing" and "Quotation", in the package's print language.
#pragma once

#include <cstdint>

struct PkgObject;

// Paper of the list pages when no list printer is stored: A4 in metres.
constexpr double kDravikA4Width = 0.210;
constexpr double kDravikA4Height = 0.297;

// What the package object asks for (its drawing and quotationList properties) at the path;
// opened in the viewer afterwards when asked. 1 when written or nothing was asked for; 0 when a
// part failed, a drawing printer is missing, or the file could not be made (the user is told,
// and no file is left).
int32_t DravikWriteQuotationPdf(PkgObject* pkg, const char* path, int32_t openAfterwards);

// 1 when the printers the drawing pages of the package's print area need are there; otherwise
// the user is told which is missing ("NoDrawPrinterSelected", "NoFramePrinterSelected"): 0.
int32_t DravikPdfPrintersReady(PkgObject* pkg);

// 72 points per 0.0254 metres.
double DravikMetresToPoints(double metres);
