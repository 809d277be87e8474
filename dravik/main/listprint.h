// The quotation list on paper: the rows of the quotation (dravik/main/listrow) with their
// adjustments and totals, put through the product's templates. The template list.pss defines
// the words; a data file of word calls, one line per row and total, makes them draw the list.
// Every text of the data file is escaped, so that no room name, heading or article text can end
// its string early or run words of its own.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

struct ListRow;
struct PixWindowRec;
struct PkgObject;
struct QuotationCompany;

// List types: with prices, free texts and totals; without prices (under a drawing).
enum DravikListType : int32_t {
    kDravikPricedList = 2,
    kDravikPlainList = 3
};

// The data file's text for the current rows.
std::string DravikListData(int32_t listType);
// The room sum of a room heading and the line after it.
std::string DravikRoomSumLines(const ListRow& heading);

// A value of main.db's "print-constants"; the named values of the keys.
double DravikPrintConstant(const char* key);
void DravikPutPrintConstants(std::initializer_list<const char*> keys);

// The firm's logo as the templates get it, unexpanded: the partner brand's when the company
// chosen at login belongs to it.
std::string DravikCompanyLogoPath();

// The quotation head's values in the current language: customer, company, salesman, terms,
// the date and the labels of the head and the terms.
void DravikPutHeaderVariables();
// The company's texts on one line, those that are set, apart by bars.
std::string DravikCompanyFooter(const QuotationCompany& company);

// The named values the templates read: layout constants, labels, page count and list type.
void DravikPutListVariables(PkgObject* pkg, int32_t pageCount, int32_t listType);

// The list's pages on the page window (pageCount 0: the counting pass); the page is begun and
// ended here unless a PDF page is open. 1 when the data file was written and run.
int32_t DravikPrintListPages(PkgObject* pkg, PixWindowRec* px, int32_t pageCount, int32_t listType);
// The plain list in the lower half of the drawing page that is open.
int32_t DravikPrintListOnDrawingPage(PkgObject* pkg);
