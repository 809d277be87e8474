// The popup-call registry: a call leaves the table before its return function runs, so that the
// return function may open the same dialog again.
#include "kernel/rswidget/popup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"

ZR_SOURCE_NAME("kernel/rswidget/popup");

namespace {

struct PopupCaller {
    PopupReturnFn returnFn;
    PopupCallArgs* args;  // owned
};

StrHash2* gCallers = nullptr;    // package -> popup -> PopupCaller*
StrHash2* gCallbacks = nullptr;  // package -> popup -> PopupCallback

PopupCaller* FindCaller(const char* package, const char* popup)
{
    return gCallers ? reinterpret_cast<PopupCaller*>(GetStrHash2(gCallers, package, popup))
                    : nullptr;
}

// Takes the call out of the table; the caller now owns it.
PopupCaller* TakeCaller(const char* package, const char* popup)
{
    PopupCaller* caller = FindCaller(package, popup);
    if (caller) RemoveStrHash2(gCallers, package, popup);
    return caller;
}

void FreeCaller(PopupCaller* caller)
{
    DeletePopupCallArgs(caller->args);
    delete caller;
}

void FreeCopy(PopupCallArgs* args, const char* name)
{
    if (!IsStrHashKey(args->args, name)) return;
    void* old = reinterpret_cast<void*>(GetStrHash(args->args, name));
    if (old && IsInHashSet(args->copies, reinterpret_cast<intptr_t>(old))) {
        RemoveHashSet(args->copies, reinterpret_cast<intptr_t>(old));
        free(old);
    }
}

void PutCopy(PopupCallArgs* args, const char* name, void* copy)
{
    FreeCopy(args, name);
    if (copy) PutHashSet(args->copies, reinterpret_cast<intptr_t>(copy));
    PutStrHash(args->args, name, reinterpret_cast<intptr_t>(copy));
}

template <class T> void PutValue(PopupCallArgs* args, const char* name, T value)
{
    T* copy = static_cast<T*>(malloc(sizeof(T)));
    *copy = value;
    PutCopy(args, name, copy);
}

}  // namespace

PopupCallArgs* NewPopupCallArgs(void* context)
{
    auto* args = new PopupCallArgs;
    args->context = context;
    args->cancelled = 0;
    args->args = NewHash(8);
    args->copies = NewHash(8);
    return args;
}

void DeletePopupCallArgs(PopupCallArgs* args)
{
    if (!args) return;
    args->context = nullptr;
    // The record's own copies go with it; raw pointers belong to whoever put them.
    for (int b = 0; b <= args->copies->mask; ++b)
        for (auto* e = static_cast<HashLink*>(args->copies->buckets[b]); e; e = e->next)
            free(reinterpret_cast<void*>(e->key));
    DeleteHash(args->copies);
    DeleteStrHash(args->args);
    delete args;
}

void PutPopupArg(PopupCallArgs* args, const char* name, void* pointer)
{
    // A raw pointer takes the place of an earlier copy: the copy is ours to free.
    FreeCopy(args, name);
    PutStrHash(args->args, name, reinterpret_cast<intptr_t>(pointer));
}

void PutPopupArgStr(PopupCallArgs* args, const char* name, const char* text)
{
    PutCopy(args, name, text ? CopyStr(text) : nullptr);
}

void PutPopupArgInt(PopupCallArgs* args, const char* name, int32_t value)
{
    PutValue(args, name, value);
}

void PutPopupArgBool(PopupCallArgs* args, const char* name, int32_t value)
{
    PutValue(args, name, value);
}

void PutPopupArgReal(PopupCallArgs* args, const char* name, double value)
{
    PutValue(args, name, value);
}

void* GetPopupArg(const PopupCallArgs* args, const char* name)
{
    return args ? reinterpret_cast<void*>(GetStrHash(args->args, name)) : nullptr;
}

int32_t HasPopupArg(const PopupCallArgs* args, const char* name)
{
    return args && IsStrHashKey(args->args, name) ? 1 : 0;
}

void RemovePopupArg(PopupCallArgs* args, const char* name)
{
    // The value is not freed: a typed copy stays the record's and goes with it.
    RemoveStrHash(args->args, name);
}

void PutPopupCaller(const char* package, const char* popup, PopupReturnFn returnFn,
                    PopupCallArgs* args)
{
    if (!gCallers) gCallers = NewStrHash2(4, 4);
    if (PopupCaller* older = TakeCaller(package, popup)) {
        // The older opener learns that its call was superseded.
        older->args->cancelled = 1;
        if (older->returnFn) older->returnFn(older->args->context, older->args);
        FreeCaller(older);
    }
    PutStrHash2(gCallers, package, popup,
                reinterpret_cast<intptr_t>(new PopupCaller {returnFn, args}));
}

int32_t IsPopupCalled(const char* package, const char* popup)
{
    return FindCaller(package, popup) ? 1 : 0;
}

PopupReturnFn GetPopupReturnFn(const char* package, const char* popup)
{
    PopupCaller* caller = FindCaller(package, popup);
    return caller ? caller->returnFn : nullptr;
}

PopupCallArgs* GetPopupCallArgs(const char* package, const char* popup)
{
    if (!gCallers) return nullptr;
    PopupCaller* caller = FindCaller(package, popup);
    if (!caller) {
        ZR_ERROR("ERROR", "GetPopupCallArgs: no caller for %s %s", package, popup);
        return nullptr;
    }
    return caller->args;
}

PopupCallArgs* FindPopupCallArgs(const char* package, const char* popup)
{
    PopupCaller* caller = FindCaller(package, popup);
    return caller ? caller->args : nullptr;
}

void ReturnPopup(const char* package, const char* popup, int32_t remove)
{
    if (!gCallers) return;
    PopupCaller* caller = FindCaller(package, popup);
    if (!caller) {
        ZR_ERROR("ERROR", "ReturnPopup: no caller for %s %s", package, popup);
        return;
    }
    if (!remove) {
        if (caller->returnFn) caller->returnFn(caller->args->context, caller->args);
        return;
    }
    TakeCaller(package, popup);
    if (caller->returnFn) caller->returnFn(caller->args->context, caller->args);
    FreeCaller(caller);
}

void CancelPopup(const char* package, const char* popup)
{
    if (!gCallers) return;
    PopupCaller* caller = TakeCaller(package, popup);
    if (!caller) {
        ZR_ERROR("ERROR", "CancelPopup: no caller for %s %s", package, popup);
        return;
    }
    FreeCaller(caller);
}

void PutPopupCallback(const char* package, const char* popup, PopupCallback callback)
{
    if (!gCallbacks) gCallbacks = NewStrHash2(4, 4);
    PutStrHash2(gCallbacks, package, popup, reinterpret_cast<intptr_t>(callback));
}

intptr_t RunPopupCallback(const char* package, const char* popup)
{
    if (!gCallbacks) return 0;
    auto callback = reinterpret_cast<PopupCallback>(GetStrHash2(gCallbacks, package, popup));
    if (!callback) return 0;
    return callback(GetPopupCallArgs(package, popup));
}

void PutPopupRSPkg(const char* package, const char* popup)
{
    char name[256];
    snprintf(name, sizeof name, "%s%s", package, popup);
    PutRSPkg(name, package);
}

void ClearPopupRegistry()
{
    if (gCallers) {
        for (int b = 0; b <= gCallers->outer->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(gCallers->outer->buckets[b]); e;
                 e = e->next) {
                auto* inner = reinterpret_cast<HashTable*>(e->value);
                for (int i = 0; i <= inner->mask; ++i)
                    for (auto* c = static_cast<StrHashEntry*>(inner->buckets[i]); c; c = c->next)
                        FreeCaller(reinterpret_cast<PopupCaller*>(c->value));
            }
        DeleteStrHash2(gCallers);
        gCallers = nullptr;
    }
    if (gCallbacks) DeleteStrHash2(gCallbacks);
    gCallbacks = nullptr;
}
