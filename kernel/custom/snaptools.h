// Small snapper operations that the base classes and the content packages share: a size put on
// its step grid and into its range, the neighbours moved after a stretch, the rubber line of a
// stretch snap, offsets between drawing and snapper axes, the ends of a row of connected objects,
// spacing snaps and reference objects kept in step with the neighbours, and whether a connected
// group is invisible.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Snapper;
struct Snap;

// Class slots called here, the snapper first.
enum SnapToolSlot : int32_t {
    kToolSlotDisconnect = 20,     // (snapper, snap, mode)
    kToolSlotMoveNeighbors = 44,  // (snapper, move, angle, snap name)
    kToolSlotInvisible = 86,      // (snapper) -> nonzero when invisible
};

// The value snapped to stepX and clamped to [minX, maxX] (properties of the snapper or its class).
void StepLimitLength(Snapper* obj, double* value);
void StepLimitHeight(Snapper* obj, double* value);
void StepLimitWidth(Snapper* obj, double* value);
void StepLimitDepth(Snapper* obj, double* value);

// The size change since the stretch began (X - XSave; XSave is removed) handed to the class's
// moveNeighbors as a move in drawing axes.
void MoveNeighboursAfterLength(Snapper* obj, Snap* snap);
void MoveNeighboursAfterWidth(Snapper* obj, Snap* snap);
void MoveNeighboursAfterHeight(Snapper* obj, Snap* snap);
void MoveNeighboursAfterDepth(Snapper* obj, Snap* snap);

// The rubber line is drawn and taken off by drawing it again in draw mode 0.
void ShowStretchSnapLine(Snapper* obj, PointValue p1, PointValue p2, int32_t lineType);
void EraseStretchSnapLine(Snapper* obj, int32_t lineType);
void ShowStretchSnapLine2(Snapper* obj, PointValue p1, PointValue p2);
void EraseStretchSnapLine2(Snapper* obj);

// (p + offset) in the snapper's coordinates; a local vector turned into drawing axes.
PointValue GetLocalOffset(const Snapper* obj, PointValue offset);
PointValue GetGlobalOffset(const Snapper* obj, PointValue local);

// The last non-edge snapper of the row connected to the left (right); the snapper itself when
// nothing is there.
Snapper* FindLeftChainEnd(Snapper* obj, EnumSym zgroup);
Snapper* FindRightChainEnd(Snapper* obj, EnumSym zgroup);

void ReleaseSpacingNeighbours(Snapper* obj, EnumSym zgroup);
void CheckRefSpacing(Snapper* obj, EnumSym zgroup);
void GetRefAlignedPos(Snapper* obj, Snapper* other, EnumSym zgroup, PointValue* out,
                      int32_t* found);
// Where a new reference object goes beside the reference of the object's neighbour past the edge:
// its snap left on the left neighbour's reference's snap right (that reference first let go of
// the spacing links at its row's ends), else its snap right on the right one's snap left; found 0
// and the point 0 without such a reference.
void GetRefPlaceFromNeighbours(Snapper* obj, Snapper* ref, EnumSym zgroup, PointValue* out,
                               int32_t* found);
Snapper* DetachRefSides(Snapper* obj);
void UpdateSpacingSnaps(Snapper* obj);
void UpdateSpacingSnap(Snapper* obj, EnumSym spacingName, EnumSym sideName);

int32_t IsGroupInvisible(Snapper* obj);
int32_t IsGroupInvisible2(Snapper* obj);

// Two numbers and a point returned together (the drawing primitives and walls use it).
struct RealPairPoint {
    double a;
    double b;
    PointValue p;
};
RealPairPoint* MakeRealPairPoint(RealPairPoint* out, double a, double b, PointValue p);
