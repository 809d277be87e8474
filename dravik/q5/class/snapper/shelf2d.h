// DravikQ5ShelfClass, the base of every plan section and plan corner of the series: which ends
// may join, how two joined ends take one height, which top attaches are open, and the article
// lines of the gables, uprights and wheels a section owns. Also the small section helpers the
// other series share, and the calls up into the accessory classes, which register them.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct ItemList;
struct Snap;
struct Snapper;
struct fseq;

void InitDravikQ5ShelfClass();

// ---- Heights ----
// The height rounded to the Heights of the section's main object (DravikQ5RoundToHeights).
void DravikQ5RoundToShelfHeight(Snapper* section, double* height);
double DravikQ5NearestShelfHeight(Snapper* section, double height);
// Raises the height to the first entry of a, in table order, that is not below it and stands in
// b too; unchanged when there is none.
void DravikQ5RaiseToCommonHeight(double* height, const fseq* a, const fseq* b);
// 1 when the end of the snap's owner and the end of the attach's owner can take one height.
int32_t DravikQ5CanJoinEndHeights(Snap* snap, Attach* attach);
// 1 when either end of the section hangs on a wall.
int32_t DravikQ5IsWallHung(Snapper* section);

// The section's reference when it is fully alive, else null.
Snapper* DravikQ5LiveRef(const Snapper* section);
// An object refreshed after a change of shape: off the screen and the grid, its bound box stale,
// reshaped, back in the grid and redrawn.
void DravikQ5RefreshObj(Snapper* obj);

// ---- Shared handlers of the plan sections and corners ----
void Q5ShelfDisconnected(Snapper* section, Snapper* other, Snap* snap);
void Q5ShelfRemoveRef(Snapper* section);
// Re-places what hangs at the top attach of the object that faces the neighbour.
void Q5CornerUpdateTopDecoration(Snapper* obj, Snapper* neighbour);

// ---- Section helpers other series reuse ----
// The reference reshaped, the section's activation, then its neighbours' references.
void ReshapeRefAndNeighbours(Snapper* section);
// The label centred a third along the width, 0.06 behind the axis.
void CenterLabelAtThirdWidth(Snapper* section);
// The label centred in the object's bound box.
void DravikQ5CenterTextInBoundBox(Snapper* obj);
// A corner joining lends itself the neighbour's height table only as a copy: the corner's own
// table comes back when the scope ends, also by an error, and no two objects ever hold one table.
class DravikQ5LentHeights {
public:
    DravikQ5LentHeights(Snapper* corner, const Snapper* other);
    ~DravikQ5LentHeights();
    DravikQ5LentHeights(const DravikQ5LentHeights&) = delete;
    DravikQ5LentHeights& operator=(const DravikQ5LentHeights&) = delete;

private:
    Snapper* corner_;
    fseq* own_;
};
// The dragged section at the point with the new width, reshaped.
void AnimateWidthTo(Snapper* section, PointValue p, double width);
// The spacing links of the section's reference are released when a side neighbour's reference
// does not meet it.
void DravikUnlinkStrayRefs(Snapper* section, const void* zgroup);
// For the alive neighbours at left and right: activation, then the reference reshaped.
void DravikReshapeNeighborsRef(Snapper* section);
// For the alive neighbours at left and right: activation, then the reference's state.
void DravikUpdateNeighborsActivation(Snapper* section);

// ---- Calls up into the accessory classes ----
struct DravikQ5UpHooks {
    // Re-places the items hung at the joint of the section with its neighbour.
    int32_t (*refreshJointItems)(Snapper* ref, Snapper* section, Snapper* otherRef, Snapper* other,
                                 int32_t left, int32_t mode);
};
void SetDravikQ5UpHooks(const DravikQ5UpHooks& hooks);
// Nothing happens while no accessory class is registered: no such items exist then. (The
// wall-line block goes through the elevation sections' hooks.)
int32_t DravikQ5RefreshJointItems(Snapper* ref, Snapper* section, Snapper* otherRef, Snapper* other,
                                  int32_t left, int32_t mode);

// The article lines of the section (its getParts slot), for the tests and the variants.
void DravikQ5ShelfGetParts(Snapper* section, ItemList* list);
