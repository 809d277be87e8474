// Small operations the series and the product's base classes share: the series of an object, the
// main object of a part, sizes and wheels, the list and price options of the package object, the
// company and the current price list's currency.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Snapper;

// The short name of the object's series ("Q5", "Tiskel" ... "Other"): the first of the series
// packages that is the object's package or one of its ancestors.
const char* DravikGetSeriesName(const Snapper* obj);
// 1 when the package is the ancestor or one of its descendants by the package classes.
int32_t DravikIsPkgOrDescendant(const char* pkgName, const char* ancestor);
// "DravikMain" for the package and its descendants, else null.
const char* DravikMainPkgOf(const char* pkgName);
// The main object the part belongs to (ZR:property(ref0)) of a fully alive object, else null.
Snapper* DravikGetRef0(const Snapper* obj);
// 1 unless the object's class is the BasicClass found through DravikMain.
int32_t DravikIsNotBasicClass(const Snapper* obj);

// A width (height) the class does not offer becomes its first offered one; the height's
// sets LeftHeight and RightHeight.
void DravikFitWidth(Snapper* obj);
void DravikFitHeight(Snapper* obj);

// The wheel kinds of WheelType: 0 none, 1 Foot, 2 WheelA ... 6 WheelD; their names are the wheel
// articles' keys. Null for a kind outside 0 to 6; "" for none.
const char* DravikWheelName(int32_t kind);
// The height the wheel kind adds (WheelLookupTable of DravikQ5: the last row by key of its code).
double DravikGetWheelZDiff(int32_t kind);

// The list order of the package object: "Rooms" 2, "Articles" 1, other names leave it; the
// price is marked stale. Answers the update step's status.
int32_t DravikSetSortMode(const char* name);
// What is priced: "All" 1 (the drawing), any other name 2 (the selected object's group).
int32_t DravikSetCalcRange(const char* name);
// Run after every selection and deselection: with the selected group priced, the price is
// stale. Answers the range.
int32_t DravikSelectionChanged();
// The height of drawing labels in metres.
double DravikGetTextHeight();

void DravikPutCompany(const char* name);
const char* DravikGetCompany();
// The currency symbol of the current price list ("" for ZeroPrice or no list), by the list's
// currency code in the table CurrencySymbol; kept on the package object once found.
const char* DravikGetCurrencySymbol();
// The current price list of the package object, taken from the preference "Pricelist" when the
// package object has none; a change forgets the currency symbol.
const char* DravikGetSelectedPriceList();
void DravikSelectPriceList(const char* code);
// Whether a price list is current in this run: applied, taken from a drawing, or looked up for
// its currency symbol (the package object holds one).
bool DravikHasSelectedPriceList();

// The tuple keys of the package's own table in byte-wise ascending order ("09" < "10" < "100" <
// "11").
std::vector<std::string> DravikSortedTupleKeys(const char* pkg, const char* table);
