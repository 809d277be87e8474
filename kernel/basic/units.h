// Lengths and areas in the user's unit: the nine unit kinds (metric and imperial), the default
// kind of each language ("metrics.res"), the formatters FormatDist and kin, and the reader
// ParseDist. Lengths are metres and areas square metres throughout the system.
#pragma once

#include <cstdint>
#include <cstdio>

enum {
    kUnitMetre = 1,
    kUnitMillimetre = 2,
    kUnitFeetInch = 3,
    kUnitMetreFeetInch = 4,
    kUnitCentimetre = 5,
    kUnitFeetInch32 = 6,
    kUnitInch = 7,
    kUnitInch32 = 8,
    kUnitMicrometre = 9,
};

struct MetricsSettings {
    int32_t unitKind;
    int32_t reserved[3];  // read and kept
};

constexpr double kInch = 0.0254;
constexpr double kFoot = 12 * 0.0254;

MetricsSettings* NewMetricsSettings();
void ReadMetricsSettings(MetricsSettings* settings, FILE* file);
int32_t LoadMetricsSettings(const char* path);
int32_t LoadMetricsSettingsAs(const char* path, const char* cacheKey);
int32_t LoadLangMetricsSettings(const char* language);
void FreeMetricsCache();

int32_t GetDistUnit();
void SetDistUnit(int32_t kind);
const char* GetDistUnitPrefName();
const char* MakeDistUnitPrefName(const char* text);

void SPrintDistKind(char* destination, int size, int kind, double metres, int withUnit);
void SPrintDistUnit(char* destination, int size, double metres, int withUnit);
void SPrintDist(char* destination, int size, double metres);
char* FormatDist(char* destination, int size, double metres);
char* FormatDistUnit(char* destination, int size, double metres, int withUnit);
void SPrintArea(char* destination, int size, double squareMetres, int withUnit);
char* FormatArea(char* destination, int size, double squareMetres);
int32_t ParseDist(const char* text, double* metres);

// The screen test of SPrintDist and FormatArea: 1 when unit suffixes are shown. Asked of the
// platform once per run; a test may fix the width first (0: ask again).
int32_t ShowsUnitSuffix();
void SetUnitScreenWidth(int width);

// Bounded forms for arrays (the pointer-size check reports a pointer passed for an array).
char* mSPrintDist0At(const char* sourceFile, int32_t line, char* buffer, int size, double m);
void mSPrintDistAt(const char* sourceFile, int32_t line, char* buffer, int size, double m);
#define mSPrintDist0(buffer, metres) \
    mSPrintDist0At(kZrSourceName, __LINE__, (buffer), (int)sizeof(buffer), (metres))
#define mSPrintDist(buffer, metres) \
    mSPrintDistAt(kZrSourceName, __LINE__, (buffer), (int)sizeof(buffer), (metres))
