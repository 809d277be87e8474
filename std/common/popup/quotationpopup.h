// The dialog "QuotationPopup": the quotation information of the drawing in three containers side
// by side (the customer's information, address and delivery address; title, number and terms;
// the introduction, message and finishing text), each block with its label field. OK and Apply
// store the record in the drawing and its labels, terms of delivery and payment and free texts in
// the preferences; Clear empties the fields and puts the default labels back; Cancel stores
// nothing.
#pragma once

void ShowQuotationPopup();
// The fields from the package's record; the fields into a new record stored on the package.
void FillQuotationPopup();
void ClearQuotationPopup();
void ApplyQuotationPopup();
