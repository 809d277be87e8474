/*
 * Steers the drawing of connected segments as a small state machine kept in the ChainPlacement
 * record that each call receives. HoldOpenChain makes a dropped segment the pending one, and
 * ChainEnter puts the next segment at its end. The first move or end snap then switches to
 * dragging the end, during which pointer moves write LinePoint instead of moving the segment.
 * Other cases go to the object cursor class's slots. The undo block is counted in the same record,
 * so raising and lowering it twice does no harm.
 */
#include "std/common/room/chainplace.h"

#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/undo/undo.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

namespace {

// Looks in the object cursor class, not in the segment's own, so a segment's handler cannot call
// itself here. Fn must match the slot's signature.
template <class Fn> Fn ParentSlot(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(GetObjCursorClass())[slot]);
}

// LinePoint is in the segment's coordinates; the answer is in drawing coordinates.
PointValue EndOf(const Snapper* segment)
{
    return TransformObjPos(segment, GetPointPropOrZero(segment, &StdCommonProp::LinePoint));
}

void Redisplay(Snapper* segment)
{
    RefreshObj(segment, [&] { ReshapeObj(segment); });
}

// A segment dragged right after its drop: its end follows the pointer.
void Settle(ChainPlacement& chain, Snapper* segment)
{
    // The end drag begins only from idle, and any other state falls back to idle. A first release
    // thus turns an undropped, animated segment's state to kEndDrag, and the next one ends it.
    chain.state = !IsDropped(segment) && IsAnimating(segment) && chain.state == chain.kIdle
                      ? chain.kEndDrag
                      : chain.kIdle;
    if (IsAnimating(segment)) AnimateReshaped(segment);
    Redisplay(segment);
}

}  // namespace

void RaiseChainUndoBlock(ChainPlacement& chain)
{
    // A chain holds one level at most: every open drop calls this, but only the first raises the
    // block.
    if (chain.undoBlock > 0) return;
    BlockEndUndoStep();
    chain.undoBlock++;
}

void LowerChainUndoBlock(ChainPlacement& chain)
{
    // Lowers only what this chain raised, so entering, leaving and giving up may all call it
    // without upsetting another holder's block.
    if (chain.undoBlock <= 0) return;
    chain.undoBlock--;
    // The step the block held open ends with it.
    if (UnblockEndUndoStep() == 0) EndUndoStep();
}

intptr_t ChainDragRelease(ChainPlacement& chain, Snapper* segment, PointValue p)
{
    Settle(chain, segment);
    // While the end is still being dragged the parent must not finish the drag; the nonzero state
    // tells the caller so.
    if (chain.state != chain.kIdle) return chain.state;
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDragRelease)(segment, p);
    return 0;
}

void ChainRelease(ChainPlacement& chain, Snapper* segment, PointValue p)
{
    Settle(chain, segment);
    if (chain.state == chain.kIdle)
        ParentSlot<void (*)(Snapper*, PointValue)>(kStdRelease)(segment, p);
}

void ChainEnter(ChainPlacement& chain, Snapper* segment, PointValue p)
{
    // The pending segment may have been deleted since its drop, so the state alone is not enough
    // to continue from it.
    const bool continuing =
        chain.state == chain.kChainPending && chain.pending && IsFullyAlive(chain.pending);
    if (!continuing) {
        chain.state = chain.kIdle;
        chain.pending = nullptr;
        LowerChainUndoBlock(chain);
    }
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdEnter)(segment, p);
    if (continuing) {
        // Set again after the parent's slot, whatever that call did to the state.
        chain.state = chain.kChainPending;
        const PointValue at = EndOf(chain.pending);
        if (auto animate = ObjSlot<void (*)(Snapper*, PointValue)>(segment, kStdAnimate))
            animate(segment, at);
        AnimatePos(segment, at);
    }
    Redisplay(segment);
}

void ChainExit(ChainPlacement& chain, Snapper* segment, PointValue p)
{
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdExit)(segment, p);
    LowerChainUndoBlock(chain);
}

void ChainDontSnap(ChainPlacement& chain, Snapper* segment, PointValue p)
{
    const bool dropped = IsDropped(segment) != 0;
    // The first move after entering only changes the state. The segment stays at the chain's end,
    // and later moves stretch it from there.
    if (!dropped && chain.state == chain.kChainPending) {
        chain.state = chain.kEndDrag;
        return;
    }
    if (dropped || chain.state != chain.kEndDrag) {
        ParentSlot<void (*)(Snapper*, PointValue)>(kStdDontSnap)(segment, p);
        // An undropped segment that gets here is idle already, so this resets a dropped one whose
        // state was left over. The reshape callback is optional.
        if (chain.state != chain.kIdle) {
            chain.state = chain.kIdle;
            AnimateReshaped(segment);
            if (chain.reshape) chain.reshape(segment);
        }
        return;
    }
    // The base stays and only the end moves: an upright segment at (2, 3) with the pointer at (5,
    // 7) gets LinePoint (3, 4).
    const PointValue local = InverseTransformObjPos(segment, p);
    PutPointProp(segment, &StdCommonProp::LinePoint, local.x, local.y);
    AnimateReshaped(segment);
    Redisplay(segment);
}

int32_t ChainDoSnap(ChainPlacement& chain, Snapper* segment, PointValue p,
                    const SnapAngle* placement)
{
    const bool dropped = IsDropped(segment) != 0;
    const bool endSnap = GetSnapName(placement->snap) == &StdCommonZname::LineEnd;
    // Any snap but the end's own would move the whole segment off the chain, so it is treated as a
    // move of the end and answers 0.
    if (!dropped && chain.state == chain.kEndDrag && !endSnap) {
        Snapper* owner = placement->attach ? placement->attach->obj : nullptr;
        // The end lands on the base of a chained segment, never on a lone one.
        const bool chained = owner && GetSnapNameConnect(owner, &StdCommonZname::LineBase);
        ChainDontSnap(chain, segment,
                      chained ? TransformAttach(owner, &StdCommonZname::LineBase) : p);
        return 0;
    }
    // The end may snap at once, before any free move. The state still has to change, and the snap
    // is made directly instead of through the parent's slot.
    if (!dropped && chain.state == chain.kChainPending && endSnap) {
        chain.state = chain.kEndDrag;
        return SnapToAttach(segment, placement->snap, placement->attach, placement->angle,
                            placement->point);
    }
    return ParentSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap)(segment, p,
                                                                                       placement);
}

int32_t HoldOpenChain(ChainPlacement& chain, Snapper* segment, bool closed)
{
    // Done for open and closed chains alike, before the state changes.
    SnapStationary(segment);
    if (!closed) {
        RaiseChainUndoBlock(chain);
        chain.state = chain.kChainPending;
        chain.pending = segment;
        return 1;
    }
    chain.state = chain.kIdle;
    chain.pending = nullptr;
    return 0;
}

// The block is lowered here and not in HoldOpenChain, so what the caller makes in between falls
// into the chain's undo step.
void EndChain(ChainPlacement& chain)
{
    LowerChainUndoBlock(chain);
    EndUndoStep();
}

Snapper* GiveUpChain(ChainPlacement& chain, Snapper* segment)
{
    // A segment in hand given up (Escape) ends the chain's undo level as leaving the window does.
    if (!IsDropped(segment)) LowerChainUndoBlock(chain);
    // The pending segment is cleared before it is returned, so a second call, such as one made
    // while the caller deletes the chain, answers null.
    Snapper* pending = chain.pending;
    chain.pending = nullptr;
    if (pending) chain.state = chain.kIdle;
    return pending;
}
