/*
 * Keeps typed values behind an untyped pointer, where an entry's kind decides how its value was
 * allocated and so how it must be copied and deleted. The four NewParam functions fix that pairing
 * through NewEntry; CopyParamEntry and FreeParamEntry read it back. A set owns its entries, so
 * copying or freeing a set goes entry by entry through those two.
 */
#include "kernel/t3d/drivers/paramset.h"

#include <cstdlib>

#include "kernel/basic/cstr.h"
#include "kernel/basic/seq.h"

namespace {

// Takes ownership of value, which must come from new as the type that belongs to kind. The name is
// copied, a null one as an empty string.
ParamEntry* NewEntry(const char* name, int32_t kind, void* value)
{
    return new ParamEntry {CopyStr(name ? name : ""), kind, value};
}

}  // namespace

ParamSet* NewParamSet(const char* name)
{
    return new ParamSet {CopyStr(name ? name : ""), nullptr};
}

void FreeParamEntry(ParamEntry** entry)
{
    if (!entry || !*entry) return;
    ParamEntry* e = *entry;
    // The kind picks the type to delete as, since a delete through void* is undefined.
    if (e->kind == 3)
        delete static_cast<double*>(e->value);
    else if (e->kind >= 1 && e->kind <= 4)
        delete static_cast<int32_t*>(e->value);
    free(e->name);
    delete e;
    *entry = nullptr;
}

void FreeParamSet(ParamSet** set)
{
    if (!set || !*set) return;
    ParamSet* s = *set;
    if (s->entries) {
        for (int i = s->entries->first; i <= s->entries->last; ++i) {
            auto* entry = static_cast<ParamEntry*>(GetStrPSeq(s->entries, i)->value);
            FreeParamEntry(&entry);
        }
        DeleteStrPSeq(s->entries);
    }
    free(s->name);
    delete s;
    *set = nullptr;
}

ParamEntry* CopyParamEntry(const ParamEntry* entry)
{
    if (!entry) return nullptr;
    switch (entry->kind) {
    case 1:
    case 2:
    case 4:
        return NewEntry(entry->name, entry->kind,
                        new int32_t(*static_cast<int32_t*>(entry->value)));
    case 3:
        return NewEntry(entry->name, entry->kind, new double(*static_cast<double*>(entry->value)));
    // The type behind any other kind is not known, so there is no copy. CopyParamSet then stores
    // null under the name, which FreeParamEntry accepts.
    default:
        return nullptr;
    }
}

ParamSet* CopyParamSet(const ParamSet* set)
{
    if (!set) return nullptr;
    ParamSet* copy = NewParamSet(set->name);
    if (set->entries) {
        copy->entries = NewStrPSeq(4);
        for (int i = set->entries->first; i <= set->entries->last; ++i) {
            const StrPair* pair = GetStrPSeq(set->entries, i);
            AppendStrPSeq(copy->entries, pair->key,
                          CopyParamEntry(static_cast<const ParamEntry*>(pair->value)));
        }
    }
    return copy;
}

ParamEntry* NewParamInt(const char* name, int32_t value)
{
    return NewEntry(name, 1, new int32_t(value));
}

ParamEntry* NewParamInt2(const char* name, int32_t value)
{
    return NewEntry(name, 2, new int32_t(value));
}

ParamEntry* NewParamReal(const char* name, double value)
{
    return NewEntry(name, 3, new double(value));
}

ParamEntry* NewParamColor(const char* name, int32_t color)
{
    return NewEntry(name, 4, new int32_t(color));
}
