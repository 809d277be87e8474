#include "kernel/core/toolbox.h"

#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/core/connect.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/view.h"
#include "kernel/pkg/tblayout.h"

ZR_SOURCE_NAME("kernel/core/toolbox");

namespace {

constexpr int kVerdana = 5;

strseq* gPending = nullptr;
ToolboxTables gTables {};

template <class Fn> void ForEachValue(StrHash* table, Fn fn)
{
    if (!table) return;
    for (int b = 0; b <= table->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(table->buckets[b]); e; e = e->next) fn(e->value);
}

// Frees every inner table and the outer one after fn has seen each value.
template <class Fn> void FreeTables(StrHash** outer, Fn fn)
{
    ForEachValue(*outer, [&](intptr_t inner) {
        auto* table = reinterpret_cast<StrHash*>(inner);
        ForEachValue(table, fn);
        DeleteStrHash(table);
    });
    if (*outer) DeleteStrHash(*outer);
    *outer = nullptr;
}

}  // namespace

void QueueToolboxRebuild(const char* toolbox)
{
    if (!toolbox) return;
    if (!gPending) gPending = NewStrSeq(18);
    if (!IsInStrSeq(gPending, toolbox)) AppendStrSeq(gPending, toolbox);
}

int32_t TakeToolboxRebuild(const char* toolbox, void* take)
{
    if (!gPending || CountSeq(gPending) == 0 || !toolbox) return 0;
    if (!take || !IsInStrSeq(gPending, toolbox)) return 0;
    RemoveAllStrSeq(gPending, toolbox);
    return 1;
}

void FreeToolboxRebuilds()
{
    if (gPending) DeleteStrSeq(gPending);
    gPending = nullptr;
}

double GetToolboxItemSize() { return GetToolboxUnit() * 10; }

FontWord ToolboxFont(int32_t bold, int32_t italic) { return MakeFont(kVerdana, bold, italic); }

ToolboxTables& GetToolboxTables() { return gTables; }

StrHash* GetToolboxTable(StrHash** outer, const char* toolbox, int32_t create)
{
    if (!*outer) {
        if (!create) return nullptr;
        *outer = NewHash(16);
    }
    auto* inner = reinterpret_cast<StrHash*>(GetStrHash(*outer, toolbox));
    if (!inner && create) {
        inner = NewHash(16);
        PutStrHash(*outer, toolbox, reinterpret_cast<intptr_t>(inner));
    }
    return inner;
}

void PutToolboxObject(const char* toolbox, const char* entry, Snapper* obj)
{
    StrHash* inner = GetToolboxTable(&gTables.objects, toolbox, 0);
    if (!inner) {
        ZR_ERROR("ASSERT", "PutToolboxObject: no toolbox %s", toolbox ? toolbox : "");
        return;
    }
    PutStrHash(inner, entry, reinterpret_cast<intptr_t>(obj));
}

void FreeToolboxObjects()
{
    FreeTables(&gTables.objects, [](intptr_t value) {
        auto* obj = reinterpret_cast<Snapper*>(value);
        if (!IsAlive(obj) || !obj->klass) return;
        RemoveObjFromViews(obj);
        DeleteSnapper(obj);
    });
}

void FreeToolboxChoices()
{
    FreeTables(&gTables.choices, [](intptr_t value) {
        auto* choice = reinterpret_cast<ToolboxChoice*>(value);
        if (choice && choice->freeFn) choice->freeFn(choice);
    });
}

void FreeToolboxWidgets()
{
    FreeTables(&gTables.widgets, [](intptr_t value) {
        if (value) ZrDestroyWindow(reinterpret_cast<ZrWidget>(value));
    });
}
