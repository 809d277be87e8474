// The meeting point of a dialog and whoever opened it: the opener registers a return function
// and an argument record, the dialog reads its arguments there and writes its answers, and
// confirming the dialog calls the opener back. Nothing waits in between. Dialogs are named by
// package and popup name; at most one call per dialog exists at a time.
#pragma once

#include <cstdint>

#include "kernel/basic/hash.h"

struct PopupCallArgs {
    void* context;      // the opener's, handed back to its return function
    int32_t cancelled;  // 1 when a newer call of the same dialog superseded this one
    StrHash* args;      // argument name -> pointer to the value
    HashSet* copies;    // the values that are this record's own copies (typed putters)
};
typedef void (*PopupReturnFn)(void* context, PopupCallArgs* args);
typedef intptr_t (*PopupCallback)(PopupCallArgs* args);

PopupCallArgs* NewPopupCallArgs(void* context);
void DeletePopupCallArgs(PopupCallArgs* args);
// A raw pointer, owned by the caller, stored as it is.
void PutPopupArg(PopupCallArgs* args, const char* name, void* pointer);
// Typed values are private copies; storing one frees what the name held before.
void PutPopupArgStr(PopupCallArgs* args, const char* name, const char* text);
void PutPopupArgInt(PopupCallArgs* args, const char* name, int32_t value);
void PutPopupArgBool(PopupCallArgs* args, const char* name, int32_t value);
void PutPopupArgReal(PopupCallArgs* args, const char* name, double value);
void* GetPopupArg(const PopupCallArgs* args, const char* name);
int32_t HasPopupArg(const PopupCallArgs* args, const char* name);
void RemovePopupArg(PopupCallArgs* args, const char* name);

void PutPopupCaller(const char* package, const char* popup, PopupReturnFn returnFn,
                    PopupCallArgs* args);
int32_t IsPopupCalled(const char* package, const char* popup);
PopupReturnFn GetPopupReturnFn(const char* package, const char* popup);
PopupCallArgs* GetPopupCallArgs(const char* package, const char* popup);
PopupCallArgs* FindPopupCallArgs(const char* package, const char* popup);
void ReturnPopup(const char* package, const char* popup, int32_t remove);
void CancelPopup(const char* package, const char* popup);

void PutPopupCallback(const char* package, const char* popup, PopupCallback callback);
intptr_t RunPopupCallback(const char* package, const char* popup);
void PutPopupRSPkg(const char* package, const char* popup);
void ClearPopupRegistry();
