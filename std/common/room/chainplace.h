// Placing a chain segment by segment (poly room lines, revision-cloud arcs): the first drop
// opens one undo step for the whole chain, each later segment starts at the end of the last one
// dropped, and the end of the segment in hand follows the pointer until it snaps onto the base of
// a chained segment. The object cursor's slots of a segment class run through these steps; each
// kind of chain has one record, for a single chain of that kind is drawn at a time.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct SnapAngle;

struct ChainPlacement {
    enum State : int32_t {
        kIdle = 0,
        kEndDrag = 1,
        kChainPending = 2
    };
    int32_t state = kIdle;
    Snapper* pending = nullptr;                   // the last dropped segment of an open chain
    int32_t undoBlock = 0;                        // the chain's own undo level, never below zero
    void (*reshape)(Snapper* segment) = nullptr;  // the segment's graphs from its end point
};

// The chain's undo level: raised by the drop of its first segment, so that every segment falls
// into that segment's undo step, and lowered by the closing drop or when the chain is given up.
void RaiseChainUndoBlock(ChainPlacement& chain);
void LowerChainUndoBlock(ChainPlacement& chain);

// The slots' chain steps (the object cursor class's slot is called inside them).
intptr_t ChainDragRelease(ChainPlacement& chain, Snapper* segment, PointValue p);
void ChainRelease(ChainPlacement& chain, Snapper* segment, PointValue p);
// A new segment in hand continues the open chain at its pending segment's end; a chain left
// open before ends its undo step here.
void ChainEnter(ChainPlacement& chain, Snapper* segment, PointValue p);
void ChainExit(ChainPlacement& chain, Snapper* segment, PointValue p);
void ChainDontSnap(ChainPlacement& chain, Snapper* segment, PointValue p);
int32_t ChainDoSnap(ChainPlacement& chain, Snapper* segment, PointValue p,
                    const SnapAngle* placement);
// After a segment's first drop: an open chain waits for its next segment (answers 1); a closed
// one becomes idle (answers 0) and the caller makes what the chain closes, then EndChain.
int32_t HoldOpenChain(ChainPlacement& chain, Snapper* segment, bool closed);
void EndChain(ChainPlacement& chain);
// A segment deleted: one in hand gives up the chain's undo level; answers the pending segment of
// an open chain (whose segments the caller deletes), the chain idle again.
Snapper* GiveUpChain(ChainPlacement& chain, Snapper* segment);
