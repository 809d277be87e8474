// The quotation printout: the quotation information page of the standard package (logos, title,
// date and number, the customer, the addresses, the introduction, the terms with the total price,
// the message and the finishing text). The template quotationInfo.pss lays the page out from
// named values put into the print language and from a data file of its commands, written for
// this print only in the user's temporary folder, compiled after the template and removed.
#pragma once

#include <cstdint>
#include <string>

struct PixWindowRec;
struct PkgObject;
struct QuotationInfo;

// The longest of the four term labels (delivery terms and time, payment, validity) in
// characters, times 3: the column the terms' texts start at.
int32_t GetQuotationTabLength();

// The blocks of the data file, each "begin-list-paragraph", the command, "end-list-paragraph",
// the command again; every text escaped. The addresses and the introduction (1 to 3); the
// delivery time, the three terms and the total price when totalPrice is not 0, printed with two
// decimals (4 to 8); the message and the finishing text (9 and 10).
std::string WriteQuotationAddresses(const QuotationInfo& info);
std::string WriteQuotationTerms(const QuotationInfo& info, int32_t totalPrice, double finalPrice);
std::string WriteQuotationMessages(const QuotationInfo& info);
// The whole data file; empty without a record.
std::string MakeQuotationData(const QuotationInfo* info, int32_t totalPrice, double finalPrice);

// The named values the template reads: the logos and their scales, the web address, the tab
// length, and with a record its title, date, number and customer information.
void PutQuotationValues(const char* userLogo, const QuotationInfo* info);

// One printout of the page on the print job (a printer or spool job, a count, or the PDF page its
// caller began). Prints with the package's record and print settings; 0 when the data file could
// not be written (the user is told, and only the template's page is printed).
int32_t PrintQuotationInfo(PkgObject* settings, PixWindowRec* px);
