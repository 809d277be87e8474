// An accessory snapped and joined onto a line as a drag does: turned by the line's own angle.
#pragma once

#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "std/common/classkit.h"

inline bool DragOnto(Snapper* obj, EnumSym snapName, Attach* onto, PointValue at)
{
    const SnapAngle placement {FindSnap(obj, snapName), GetAttachLineAngle(onto), onto, at};
    auto doSnap = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(obj, kStdDoSnap);
    if (!doSnap || !doSnap(obj, at, &placement)) return false;
    PointValue p {0, 0};
    double rot = 0;
    PlaceOnAttach(obj, placement.snap, onto, at.x, at.y, placement.angle, &p, &rot);
    SetObjPos(obj, p.x, p.y);
    SetObjRot(obj, rot);
    ConnectSnap(obj, onto->obj, placement.snap, GetAttachZGroup(onto));
    return true;
}
