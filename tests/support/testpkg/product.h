// The tests' product series, never shipped: package "DravikTestSeries" below DravikMain, whose
// units list articles of the shipped catalogue (ArticleLookup) through DravikPutItemArticle, as
// a series does, so that the quotation has products to list. Two units for the end-to-end tests,
// drawn in colours of their own, and a unit for the benchmark whose articles vary with a number
// it is given (500 item keys over the catalogue).
#pragma once

#include <cstdint>

struct Snapper;
struct SnapperClass;

constexpr const char* kTestSeriesPkg = "DravikTestSeries";

struct TestProductPart {
    const char* key;  // of ArticleLookup
    double quantity;
};
struct TestProductKind {
    const char* className;
    double width, depth;
    unsigned colour;    // 0x00RRGGBB
    const char* group;  // the product group of its articles
    TestProductPart parts[3];
};
const TestProductKind* GetTestProductKinds(int32_t* count);

// The package (DravikMain first) and its classes, made on their first lookup.
void InitTestSeries();
// The units' entries and the extra components' entry on the page of the toolbox package.
void AddTestProductEntries(const char* toolboxPkg);

// The benchmark's unit: the object's articles follow its number.
SnapperClass* GetTestBenchUnitClass();
void SetTestBenchUnitNumber(Snapper* obj, int32_t number);
