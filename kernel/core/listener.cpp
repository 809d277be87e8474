#include "kernel/core/listener.h"

#include "kernel/basic/hash.h"

namespace {

uint32_t HashEntry(intptr_t key)
{
    auto* e = reinterpret_cast<const ListenerEntry*>(key);
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e->data)) ^
           static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e->callback));
}

int SameEntry(intptr_t stored, intptr_t given)
{
    auto* a = reinterpret_cast<const ListenerEntry*>(stored);
    auto* b = reinterpret_cast<const ListenerEntry*>(given);
    return a->data == b->data && a->callback == b->callback;
}

ListenerEntry* Find(ListenerSet* set, void* data, ListenerFn callback)
{
    ListenerEntry probe = {data, callback, 0};
    FnHashEntry* found = FindFnHashEntry(set->entries, reinterpret_cast<intptr_t>(&probe));
    return found ? reinterpret_cast<ListenerEntry*>(found->key) : nullptr;
}

}  // namespace

ListenerSet* NewListenerSet() { return new ListenerSet {NewFnHash(10, &HashEntry, &SameEntry)}; }

void AddListener(ListenerSet* set, void* data, ListenerFn callback)
{
    if (ListenerEntry* entry = Find(set, data, callback)) {
        entry->count++;
        return;
    }
    AddFnHashSet(set->entries, reinterpret_cast<intptr_t>(new ListenerEntry {data, callback, 1}));
}

int32_t RemoveListener(ListenerSet* set, void* data, ListenerFn callback)
{
    ListenerEntry* entry = Find(set, data, callback);
    if (!entry) return 0;
    if (--entry->count == 0) {
        RemoveFnHash(set->entries, reinterpret_cast<intptr_t>(entry));
        delete entry;
    }
    return 1;
}

void CallListeners(ListenerSet* set, void* argument)
{
    FnHash* table = set->entries;
    for (int b = 0; b <= table->mask; ++b)
        for (auto* e = static_cast<FnHashEntry*>(table->buckets[b]); e; e = e->next) {
            auto* entry = reinterpret_cast<ListenerEntry*>(e->key);
            if (entry->callback) entry->callback(argument, entry->data);
        }
}

void DeleteListenerSet(ListenerSet* set)
{
    if (!set) return;
    FnHash* table = set->entries;
    for (int b = 0; b <= table->mask; ++b)
        for (auto* e = static_cast<FnHashEntry*>(table->buckets[b]); e; e = e->next)
            delete reinterpret_cast<ListenerEntry*>(e->key);
    DeleteFnHash(table);
    delete set;
}
