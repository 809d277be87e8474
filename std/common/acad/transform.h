// The placement of a block's entities through the inserts they are drawn through: one stack for
// every walker (graphs, 3D, use counts, exports). Each element holds the whole transform from
// the block's coordinates to the drawing's, the insert and the layer its "0" entities take,
// and the stack answers whether a block is being expanded already, so that a block that
// inserts itself is drawn once.
#pragma once

#include <cstdint>

#include "std/common/acad/colour.h"
#include "std/common/acad/model.h"

// An affine transform: p' = m[i][0] x + m[i][1] y + m[i][2] z + m[i][3].
struct ACad3Transform {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    ACad3Point Apply(const ACad3Point& p) const;
    ACad3Transform Then(const ACad3Transform& inner) const;  // this after inner
};

struct ACad3InsertElement {
    ACad3Transform forward;
    const ACad3Ent* insert = nullptr;
    const ACad3LayerRec* insertLayer = nullptr;
    const ACad3BlockRec* block = nullptr;
};

// The current element (the drawing's own at the bottom, never popped).
const ACad3InsertElement& GetInsertTransform();
// Enters an insert's block, in the MINSERT cell (column, row): the extrusion's plane, the
// insertion point, the rotation, the cell's offset, the scales and the block's base point, in
// that order from the outside. 0 (nothing pushed) when the block is being expanded already.
int32_t PushInsertContext(const ACad3Ent* insert, const ACad3BlockRec* block, int32_t column,
                          int32_t row, const ACad3LayerRec* insertLayer);
void PopInsertContext();
void ClearInsertTransforms();
int32_t IsBlockBeingExpanded(const ACad3BlockRec* block);
// The colour context of the innermost insert.
ACad3InsertContext GetInsertColorContext();
// The layer an entity takes: its own, or for layer "0" inside an insert the insert's.
const ACad3LayerRec* GetEntityLayer(const ACad3Ent* ent);
