// The PDF print-out: the chosen parts of the print-out in one PDF file, each page on the paper
// of the printer that would print it (the drawing printer, each frame's own, the list printer),
// with bookmarks, then opened in the viewer. The pages are drawn by the same printouts as on
// paper through the print language's PDF back end.
#pragma once

#include <cstdint>
#include <string>

struct PkgObject;
struct PixWindowRec;

// The document at the path from the package's print settings: 1 when it was written or nothing
// was chosen, 0 when a part failed or the file could not be created (told to the user).
int32_t PdfPrintOut(PkgObject* pkg, const char* path);

// The quotation information's printout (the quotation's own). Like the drawing's, it begins and
// ends its pages on a printer job itself; into a PDF it draws on the page begun for it. Unset,
// the quotation information is left out of the print-out and the PrintOut dialog offers none.
// 1 when the quotation's page was printed whole; 0 when it failed (the user has been told why).
typedef int32_t (*QuotationPrintoutFn)(PkgObject* pkg, PixWindowRec* px);
void SetQuotationPrintout(QuotationPrintoutFn print);
QuotationPrintoutFn GetQuotationPrintout();

// A notice text of "ZR" used as a format with the path only when it holds exactly one "%s" and
// no other conversion; otherwise the path follows the text. At most 255 characters.
std::string FormatPathNotice(const char* text, const char* path);
