// Helpers of the standard classes.
#include "std/common/classkit.h"

#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/mark.h"

void ReshapeObj(Snapper* obj)
{
    if (auto reshape = ObjSlot<void (*)(Snapper*)>(obj, kStdReshape)) reshape(obj);
}

void BeginRefreshObj(Snapper* obj)
{
    EraseSnapper(obj);
    FlushGridObj(obj);
    InvalidateBoundBox(obj);
}

void EndRefreshObj(Snapper* obj)
{
    PutInGrid(obj);
    RedrawSnapper(obj, 0);
}
