// The calculation list: the standard objects of a drawing (pictures, mirrors, solids ... that list
// themselves as standard items) turned into rows of the component table "StdComponents", what the
// user typed for each row (price, discount, supplier, category, description, reference) kept
// under the row's key, and four totals of the quotation (discount percent, installation,
// delivery, VAT percent). The edits and totals travel in the drawing. The calculation sheet that
// shows and edits them comes later.
#pragma once

#include <cstdint>
#include <string>

struct CalcRow {
    std::string category, description;  // raw keys of the component's tuple; may be absent
    bool hasCategory = false, hasDescription = false;
    std::string note;
    double quantity = 0;
    std::string unit;
};

struct CalcRowEdit {
    double price = 0;     // of one unit, never negative
    double discount = 0;  // percent, 0 to 100
    std::string supplier, category, description, reference;
};

// ---- The list ----

// Rebuilds the list: the objects in the selected print-area frame (all 0), the whole drawing
// (nothing selected, or all 1) or the selected object's group; sorted by key.
void GatherCalcList(int32_t all);
int32_t CountCalcRows();
// Null outside the list.
const CalcRow* GetCalcRow(int32_t index);
// "<category>_<description>", an absent text empty, at most 499 characters.
std::string GetCalcRowKey(const CalcRow* row);
void AddCalcRow(const char* category, const char* description, const char* note,
                double quantity, const char* unit);
void DeleteCalcList();

// ---- Row values (through the edit of the row's key) ----

double GetCalcRowPrice(const CalcRow* row);
double GetCalcRowDiscount(const CalcRow* row);
std::string GetCalcRowSupplier(const CalcRow* row);
std::string GetCalcRowReference(const CalcRow* row);
// The edit's text when not empty, else the row's, through the resource texts of StdCommon.
std::string GetCalcRowCategory(const CalcRow* row);
std::string GetCalcRowDescription(const CalcRow* row);
// Price x quantity less the discount.
double GetCalcRowTotal(const CalcRow* row);

// Edits by row index; a negative price is stored as 0, a discount outside 0 to 100 as 0 with the
// discount warning; a null text changes nothing.
void SetCalcRowPrice(int32_t index, double price);
void SetCalcRowDiscount(int32_t index, double percent);
void SetCalcRowSupplier(int32_t index, const char* text);
void SetCalcRowCategory(int32_t index, const char* text);
void SetCalcRowDescription(int32_t index, const char* text);
void SetCalcRowReference(int32_t index, const char* text);
int32_t CountCalcEdits();
// The edit under the key, or null.
const CalcRowEdit* FindCalcEdit(const std::string& key);

// ---- Totals (properties of the StdCommon package object) ----

double GetTotalDiscount();
double GetTotalInstallation();
double GetTotalDelivery();
double GetTotalVAT();
void PutTotalDiscount(double value);
void PutTotalInstallation(double value);
void PutTotalDelivery(double value);
void PutTotalVAT(double value);
// Preference, property and the preference file; a discount outside 0 to 100 is refused with the
// discount warning.
void SetTotalDiscount(double percent);
void SetTotalInstallation(double value);
void SetTotalDelivery(double value);
void SetTotalVAT(double value);
void LoadCalcTotalsFromPrefs();
// 0 while no edit exists; else the row totals added.
double GetCalcSum();
// The sum less the discount, plus installation and delivery.
double GetCalcPriceExclVAT();
double GetCalcFinalPrice();

// ---- The edit table and the drawing file ----

void ResetCalcEdits();
void ClearCalcEdits();
void DeleteCalcEdits();
// Rebuilds the whole drawing's list and drops the edits no row has.
void PurgeCalcEdits();
// The record after the section's end marker: the edits, then the totals.
int32_t BinSaveCalcEdits();
// Reads the record of a file of that version; 0 when a value is missing or of another kind.
int32_t BinLoadCalcEdits(int32_t version);
