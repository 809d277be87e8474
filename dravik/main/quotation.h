// When the quotation's rows are built, and in which language: the kernel's idle price
// recalculation marks them stale as it begins (package slot 22) and the product rebuilds them
// when it ends (slot 23), sets the drawing's price to the rounded, discounted quotation total and
// repaints the calculation dialog when it is shown. Dialogs that show or print the rows ask for
// them to be rebuilt at once, in the print language when they print them. A new drawing drops
// the quotation's adjustments (slot 29).
#pragma once

#include <cstdint>
#include <string>

#include "kernel/pkg/pkg.h"

// The print language of the package object: the language the quotation information chose, or,
// while it has chosen none (the preference "PrintLanguage" empty), the user's own, the screen's.
std::string DravikPrintLanguageName(PkgObject* pkg);

// The print language's texts and settings for the time of a build or a printout; the screen's
// come back also when it unwinds. No language given: the screen's.
class DravikPrintLanguage {
public:
    explicit DravikPrintLanguage(const char* language);
    ~DravikPrintLanguage();
    DravikPrintLanguage(const DravikPrintLanguage&) = delete;
    DravikPrintLanguage& operator=(const DravikPrintLanguage&) = delete;

private:
    std::string language_;
    std::string screen_;
};

// The rows no longer reflect the drawing.
void DravikInvalidateListRows();
int32_t DravikAreListRowsUpToDate();
// Rebuilds stale rows and repaints the calculation dialog's sheets when it is shown.
void DravikRefreshListRows(int32_t inPrintLanguage);
// Builds the rows under the wait cursor, in the package's print language when asked (the
// language's texts and number, money and sort settings loaded for the build and put back after
// it), and marks them up to date.
void DravikRebuildListRows(int32_t inPrintLanguage);
void DravikUpdateListRows(int32_t inPrintLanguage);

// The drawing's price: stored with its validity and shown rounded to a whole number.
void DravikShowTotalPrice(double price, int32_t valid);
// The price the quotation gives the drawing: its discounted total rounded by the rounding rules.
double DravikQuotationPrice();
// What the price rules add to the discounted total (negative where they round down), to the cent.
double DravikQuotationRounding();

// Slots of the package registered as "DravikMain"; any other package does nothing.
intptr_t DravikRecalcStart(PkgObject* pkg);
intptr_t DravikRecalcEnd(PkgObject* pkg, int32_t flag);
