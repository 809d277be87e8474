// The calculation list: the standard objects of a drawing (pictures, mirrors, solids ... that list
// themselves as standard items) turned into rows of the component table "StdComponents", what the
// user typed for each row (price, discount, supplier, category, description, reference) kept
// under the row's key, and four totals of the quotation (discount percent, installation,
// delivery, VAT percent). The edits and totals travel in the drawing; the calculation sheet
// (popup/calc) shows and edits them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CalcRow {
    std::string category, description;  // raw keys of the component's tuple; may be absent
    bool hasCategory = false, hasDescription = false;
    std::string note;
    double quantity = 0;
    std::string unit;
    std::string key;  // filled when the row joins the list
};

struct CalcRowEdit {
    double price = 0;     // of one unit, never negative
    double discount = 0;  // percent, 0 to 100
    std::string supplier, category, description, reference;
};

// 1 for "StdCommon" and the packages below it, whose standard items the list prices.
int32_t IsStdSubPkg(const char* name);

// ---- The list ----

// Rebuilds the list: the objects in the selected print-area frame (all 0), the whole drawing
// (nothing selected, or all 1) or the selected object's group; sorted by key. The whole
// drawing's rows are kept and taken again while its objects, the tables and the language stay.
void GatherCalcList(int32_t all);
// A row for each standard item of the list whose component has a row in "StdComponents"; the
// others are noted as missing.
struct ItemList;
void AddCalcRowsFromItems(ItemList* items);
int32_t CountCalcRows();
// Null outside the list.
const CalcRow* GetCalcRow(int32_t index);
// "<category>_<description>", an absent text empty, at most 499 characters.
std::string GetCalcRowKey(const CalcRow* row);
void AddCalcRow(const char* category, const char* description, const char* note, double quantity,
                const char* unit);
void DeleteCalcList();
// The components of the last gathering's standard items that have no row in "StdComponents"
// (sorted, each once): they are not priced.
const std::vector<std::string>& GetCalcMissingComponents();
// A print run names them to the user once, so that no total is silently low: the run starts
// with BeginCalcPrintRun, each printout tells after its gathering.
void BeginCalcPrintRun();
void TellCalcMissingComponents();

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
// Before a save: the keys of the whole drawing's rows, whose edits the file keeps. The edits of
// rows no longer in the drawing stay in memory (an undone deletion brings its prices back) but
// are left out of the file; the list shown keeps its rows.
void PurgeCalcEdits();
// The record after the section's end marker: the edits (after a purge, those the file keeps),
// then the totals.
int32_t BinSaveCalcEdits();
// Reads the record of a file of that version; 0 when a value is missing or of another kind.
int32_t BinLoadCalcEdits(int32_t version);
