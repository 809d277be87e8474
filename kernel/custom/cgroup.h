// Part lists of connected groups: the walk over a selected object's group, or over the dropped
// objects inside a print-area frame, asking every snapper once for its article items and taking in
// the groups of the reference holders the visited objects point to.
#pragma once

#include <cstdint>

struct Snapper;
struct ItemList;

typedef void (*ConnectedVisitor)(Snapper* obj);

// Depth first over all connections (broken ones too); each snapper is visited after the snappers
// first reached through it: fn, else fn2, else its class's getParts with the list.
void MapConnected(Snapper* obj, ItemList* list, ConnectedVisitor fn, ConnectedVisitor fn2);
// The same over unbroken connections; a snapper already asked in this part-list call is walked
// through but not asked again.
void MapConnectedUnbroken(Snapper* obj, ItemList* list, ConnectedVisitor fn, ConnectedVisitor fn2);
void GetSelectedGroupParts(ItemList* list);
void GetFrameAreaParts(Snapper* frame, ItemList* list);
