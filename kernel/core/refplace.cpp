/*
 * Hands a reference object to the automatic insertion at the caller's point or just above another
 * object's connected group.
 */
#include "kernel/core/refplace.h"

#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/group.h"
#include "kernel/core/snapper/snapper.h"

PointValue RefPlaceOverGroup(Snapper* obj, double offset)
{
    return MakePoint(obj->p.x, GetRectFarCorner(GetGroupBoundBox(obj)).y + offset);
}

void PlaceRefObjAt(Snapper* obj, Snapper* ref, double offset)
{
    if (!obj || !ref) return;
    AutoInsertCursorObj(ref, RefPlaceOverGroup(obj, offset));
}

void PlaceRefObj(Snapper* obj, Snapper* ref, int32_t overGroup, PointValue p, double offset)
{
    // With overGroup set, p is ignored and a null obj inserts nothing.
    if (!ref) return;
    if (overGroup)
        PlaceRefObjAt(obj, ref, offset);
    else
        AutoInsertCursorObj(ref, p);
}
