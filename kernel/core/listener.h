// Sets of (callback, data) pairs with counts, called together: whoever must hear of a change
// (a picture reloaded, a metafile printed) adds itself once per interest.
#pragma once

#include <cstdint>

struct FnHash;
typedef void (*ListenerFn)(void* argument, void* data);
struct ListenerSet {
    FnHash* entries;  // of ListenerEntry*
};
struct ListenerEntry {
    void* data;
    ListenerFn callback;
    int32_t count;
};

ListenerSet* NewListenerSet();
void AddListener(ListenerSet* set, void* data, ListenerFn callback);
int32_t RemoveListener(ListenerSet* set, void* data, ListenerFn callback);
void CallListeners(ListenerSet* set, void* argument);
void DeleteListenerSet(ListenerSet* set);
