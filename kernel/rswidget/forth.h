// The layout language of dialogs: one small postfix interpreter whose scripts, one per widget,
// leave the widget's position, size, label, flags and item lists in the "widget-..." variables
// that the widget creators read. Scripts see the widgets made before them by name and as
// last/last2. One interpreter, used from the user-interface thread only.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct pseq;

enum ForthKind : int32_t {
    kForthNil = 0,
    kForthInt = 1,
    kForthBool = 2,
    kForthString = 3,    // value: owned char*
    kForthSymbol = 4,    // value: owned char* (the name)
    kForthPair = 5,      // value: ForthPair*
    kForthList = 6,      // value: pseq* of owned ForthValue*
    kForthWidget = 7,    // value: ZrWidget
    kForthFunction = 8,  // value: ForthWord
};

// One cell, copied by value. Strings, symbols, pairs and lists are shared and counted.
struct ForthValue {
    int32_t kind;
    intptr_t value;
};
struct ForthPair {
    ForthValue first;
    ForthValue second;
};
typedef void (*ForthWord)();

void InitForth();
void ClearForthDict();
void FreeForth();
void EvalForth(const char* text);
ForthValue GetForthValue(const char* name);
void SetForthValue(const char* name, ForthValue value);
void DefForthWord(const char* name, int32_t kind, intptr_t value);
void ForthError(const char* message);

// The widgets made so far: last and the one before it.
void PutRSWidget(const char* name, ZrWidget widget);
void SetLastRSWidget(ZrWidget widget);
ZrWidget GetLastRSWidget();

// Before each widget: every "widget-" variable takes the value of its default variable.
void ResetRSWidgetProps();
int32_t GetRSInt(const char* property);
const char* GetRSStr(const char* property);
int32_t GetRSFlag(const char* property);
pseq* GetRSList(const char* property);  // of ForthValue*
int32_t IsRSDefined(const char* property);

// The stack, for the host and for tests: the number of cells in use and a cell from the top
// (0 is the top); nil past the bottom.
int32_t GetForthDepth();
ForthValue GetForthStackCell(int32_t fromTop);
// The number of shared values alive (strings, symbols, pairs, lists): what tests check for leaks.
int32_t CountForthShared();
