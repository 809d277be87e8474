// The product's pricing primitives: an article's price in the current price list, the rounding
// of an amount by the rules of PriceRoundingTable (main.db), the writers of one rounding rule,
// and the integer powers behind the rounding to cents.
#pragma once

#include <cstdint>

// The amount rounded by the first rule whose break value lies above it.
double mArticlePriceRoundOff(double amount);
// The article's price in PriceList (VN_PriceList for the kind "VN"); -1 when not listed, 0 for
// every listed article while ZeroPrice is current.
double DravikGetArticlePrice(const char* article, const char* kind);
// Change one attribute of one rounding rule in main.db and reload it: 1 when written.
int32_t DravikWriteRoundingText(const char* rule, const char* attribute, const char* text);
int32_t DravikWriteRoundingNumber(const char* rule, const char* attribute, double value);

double PowReal(double x, int32_t n);
int32_t PowInt(int32_t a, int32_t n);
double PowRealOf(double x, int32_t n);
double PowIntAsReal(int32_t a, int32_t n);
