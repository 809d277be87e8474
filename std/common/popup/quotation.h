// The quotation information: the texts a printed quotation carries (title, number, customer,
// addresses, terms, three free texts with their labels), one record that is the value of the
// structure property "StdCommon:property(StdQuotationInfo)" and travels in the drawing. The labels,
// the delivery and payment terms and the free texts are also kept as preferences, so that a new
// drawing starts with those of the last quotation. The dialog "QuotationPopup" edits it
// (popup/quotationpopup).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct QuotationInfo {
    std::string customerInfoLabel, customerAddressLabel, deliveryAddressLabel;
    std::vector<std::string> customerInfo, customerAddress, deliveryAddress;
    std::string deliveryTerms, deliveryTime, paymentTerms, validityTerms;
    std::vector<std::string> introText, messageText, finishText;
    std::string introLabel, messageLabel, finishLabel, title, number;
};

// The default record: labels and title from the resource texts, the rest empty.
QuotationInfo* NewQuotationInfo();
QuotationInfo* CopyQuotationInfo(const QuotationInfo* info);
void DeleteQuotationInfo(QuotationInfo* info);

// The package's record (null when unset), and a copy of one stored there (null empties it).
const QuotationInfo* GetQuotationInfo();
void PutQuotationInfo(const QuotationInfo* info);

// The binary form: a presence flag, then the 18 fields (texts and line lists) in record order.
void BinSaveQuotationInfo(const QuotationInfo* info);
// 1 and the record read (null for an absent one); 0 when a value is missing or no string.
int32_t BinLoadQuotationInfo(QuotationInfo** info);

// The default record with the stored preferences put in place; a stored free text is split at
// its newlines again.
QuotationInfo* NewQuotationInfoFromPrefs();
// Stores the preferences of the package's record (a default one when unset) and writes them;
// 1 when written (a failure is told to the user).
int32_t SaveQuotationPrefs();
// A free text as one preference: every line followed by a newline, at most 4,095 characters,
// ending at the last whole line that fits. Split is the inverse.
std::string JoinQuotationLines(const std::vector<std::string>& lines);
std::vector<std::string> SplitQuotationLines(const std::string& text);

// The package's record in its drawing-file section; the reader answers 0 when it failed.
void SaveQuotationInfoSection();
int32_t LoadQuotationInfoSection();
// A new drawing: the defaults and preferences.
void ResetQuotationInfo();

// The property's copy, free, save and load methods, registered with the symbols.
void RegisterQuotationInfoMethods();
